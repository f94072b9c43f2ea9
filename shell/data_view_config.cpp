/*
 * Builds, saves and loads the data panel's settings and splits its stored rows into kind and text.
 * Saving and loading walk the same list of fixed keys, so both sides agree on names and order; the
 * rows follow as numbered keys in the same section. A row travels as one prefixed string, and
 * ParseTableRow takes it apart for display or editing.
 */
#include "shell/data_view_config.h"

#include "project/config_file.h"
#include "project/settings_visitors.h"

namespace shell {
namespace {

constexpr std::string_view kSection = "DataViewConfig";

// The fixed keys, walked alike by the reader and the writer; the rows follow them.
template <class Walker>
void walkFixedKeys(Walker& w, DataViewConfig& c)
{
    // The section is set before the keys. SaveDataViewConfig relies on it as well, since it writes
    // its rows through the same writer without naming a section again.
    w.section(kSection);
    w.text("FontName", c.fontName);
    w.integer("FontSize", c.fontSize);
    w.integer("BKColor", c.back);
    w.integer("FormColor", c.form);
    w.integer("TitleColor", c.title);
    // The key strings are part of the stored format; keep their spelling exactly, odd capitals
    // included, so that saved files still match.
    w.integer("COntentColor", c.content);
}

// Numbering starts at 0 without padding: index 0 gives "SHOW0", index 12 gives "SHOW12".
std::string showKey(size_t i)
{
    return "SHOW" + std::to_string(i);
}

// Without a carriage return find gives npos and substr keeps the whole text; "ab\rcd" becomes
// "ab".
std::string untilReturn(std::string_view text)
{
    return std::string(text.substr(0, text.find('\r')));
}

} // namespace

DataViewConfig DefaultDataViewConfig(std::string_view fontName)
{
    DataViewConfig c;
    c.fontName = fontName;
    // The lambdas add the prefixes that ParseTableRow looks for. Content texts must equal entries
    // of DisplayItemKeys, inner spaces included, because the text is also the value's key.
    auto title = [](std::string_view t) { return std::string(kTitlePrefix) + std::string(t); };
    auto content = [](std::string_view t) { return std::string(kContentPrefix) + std::string(t); };
    c.items = {title("点位质量"),   content("解算状态"), content("差分状态"), content("Pdop值"),
               content("锁定卫星"), content("时 间"),    title("航向&速度"),  content("航 向"),
               content("航 速"),    title("导航信息"),   content("当前测线"), content("测量点名"),
               title("位置&深度"),  content("水 深"),    content("低频水深"), content("坐标x"),
               content("坐标y"),    content("高程h"),    content("纬 度"),    content("经 度"),
               content("椭球高")};
    return c;
}

bool SaveDataViewConfig(const std::filesystem::path& folder, const DataViewConfig& config, std::string& error)
{
    project::CConfigFile file;
    if (folder.empty() || !file.Open(folder / kDataViewConfigFile)) {
        error = std::string(kWriteConfigFailed);
        return false;
    }
    // The shared walker takes a non-const reference because the reader fills it, so the writer
    // works on a copy.
    DataViewConfig copy = config;
    project::SettingsWriter writer(file, false);
    walkFixedKeys(writer, copy);
    for (size_t i = 0; i < copy.items.size(); ++i)
        writer.text(showKey(i), copy.items[i]);
    // Closing can fail too, so success is reported only after it.
    if (!file.Close()) {
        error = file.LastError();
        return false;
    }
    return true;
}

bool LoadDataViewConfig(const std::filesystem::path& folder, DataViewConfig& config)
{
    if (folder.empty())
        return false;
    project::CConfigFile file;
    if (!file.Load(folder / kDataViewConfigFile))
        return false;
    project::SettingsReader reader(file);
    walkFixedKeys(reader, config);
    // Cleared only once the file has loaded, so a failed load keeps the old rows; without
    // clearing, the loaded rows would be appended to them.
    config.items.clear();
    std::string value;
    // The first gap ends the list: with SHOW0, SHOW1 and SHOW3 present, two rows are read.
    for (size_t i = 0; file.GetString(kSection, showKey(i), value); ++i)
        config.items.push_back(untilReturn(value));
    return true;
}

TableRow ParseTableRow(std::string_view entry)
{
    // The length check yields an empty text for a short entry, where substr past the end would
    // throw.
    auto after = [&](size_t n) { return n < entry.size() ? untilReturn(entry.substr(n)) : std::string(); };
    // The title marker is tested first, so an entry holding both markers counts as a title.
    if (entry.find(kTitlePrefix) != std::string_view::npos)
        return {TableRow::Title, after(kTitlePrefix.size())};
    if (entry.find(kContentPrefix) != std::string_view::npos)
        return {TableRow::Content, after(kContentPrefix.size())};
    return {};
}

// The static array is built on the first call, and the returned reference stays valid afterwards.
const std::array<std::string_view, 59>& DisplayItemKeys()
{
    static const std::array<std::string_view, 59> keys = {
        "当前测线", "测量点名", "经 度",    "纬 度",    "椭球高",   "坐标x",    "坐标y",    "高程h",
        "Pdop值",   "Hdop值",   "Vdop值",   "水 深",    "可见卫星", "锁定卫星", "差分状态", "解算状态",
        "日 期",    "时 间",    "HRMS",     "VRMS",     "航 速",    "航 向",    "目标距离", "起点距离",
        "终点距离", "目标方向", "点位间隔", "基站ID",   "基站类型", "基站距离", "水底高程", "低频水深",
        // The second receiver's values.
        "经 度2",   "纬 度2",   "椭球高2",  "坐标x2",   "坐标y2",   "高程h2",   "Pdop值2",  "Hdop值2",
        "Vdop值2",  "可见卫星2", "锁定卫星2", "差分状态2", "解算状态2", "HRMS2",  "VRMS2",    "目标距离2",
        "起点距离2", "终点距离2", "目标方向2", "点位间隔2", "基站距离2",
        "潮位深度", "绞刀深度", "左舷距离", "耳轴距离", "倾斜角度", "残差"};
    return keys;
}

} // namespace shell
