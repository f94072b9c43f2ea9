/*
 * Stores the stake-out settings and applies the dialog's outcome to the frame's state. One walk
 * function serves both reading and writing the file. ApplyPointLayoutChoice changes only the state
 * passed in; chart commands and the saving of the settings are handed back as effects for the
 * caller to carry out.
 */
#include "shell/point_layout.h"

#include "project/config_file.h"
#include "project/settings_visitors.h"

namespace shell {
namespace {

// The writer and the reader both go through this list, so their keys cannot drift apart; a new
// setting is added here once. The config is not const because the reader assigns to it.
template <class Walker>
void walk(Walker& w, PtLayoutConfig& c)
{
    w.section("PtLayoutConfig");
    w.integer("nSelLayoutPtMode", c.nSelLayoutPtMode);
    w.fixed("dMinLayoutPrompt", c.dMinLayoutPrompt, 3);
    w.fixed("dMaxLayoutPrompt", c.dMaxLayoutPrompt, 3);
    w.integer("bSoundPrompt", c.bSoundPrompt);
}

} // namespace

bool WritePtLayoutConfig(const std::filesystem::path& folder, const PtLayoutConfig& config, std::string& error)
{
    project::CConfigFile file;
    // An empty folder would turn the path into a bare file name in the current directory, so it
    // counts as a failure.
    if (folder.empty() || !file.Open(folder / kPtLayoutConfigFile)) {
        error = "写配置参数文件错误";
        return false;
    }
    PtLayoutConfig copy = config;
    project::SettingsWriter writer(file, false);
    walk(writer, copy);
    if (!file.Close()) {
        error = file.LastError();
        return false;
    }
    return true;
}

bool ReadPtLayoutConfig(const std::filesystem::path& folder, PtLayoutConfig& config)
{
    project::CConfigFile file;
    if (folder.empty() || !file.Load(folder / kPtLayoutConfigFile))
        return false;
    project::SettingsReader reader(file);
    walk(reader, config);
    return true;
}

namespace {

// The target typed by latitude and longitude, with its plane position; false when it has none.
bool latLonTarget(const PointLayoutChoice& choice, const BLToXY& convert, chart::RefPoint& target)
{
    target = {};
    target.code = choice.llCode;
    target.point.name = choice.llName;
    target.B = choice.latitude;
    target.L = choice.longitude;
    target.H = choice.height;
    target.latLon = 1;
    // An empty convert is tested first, because calling an empty std::function throws. B and L
    // keep the typed dd.mmss values; only the plane point is converted.
    return convert && convert(choice.latitude, choice.longitude, choice.height, target.point.x, target.point.y,
                              target.point.z);
}

} // namespace

PointLayoutEffects ApplyPointLayoutChoice(StakeoutState& s, const PointLayoutChoice& choice, int operateMode,
                                          const BLToXY& convert)
{
    PointLayoutEffects effects;
    std::vector<int>& commands = effects.viewCommands;
    chart::RefPoint latLon;
    // The conversion runs before any state is touched, so a refusal can return with the previous
    // target and line lock intact.
    if (choice.outcome == PointLayoutChoice::Entered && choice.config.nSelLayoutPtMode == 2
        && !latLonTarget(choice, convert, latLon)) {
        effects.refused = true;
        commands.push_back(kVcEraseGuidanceLines);
        return effects;
    }
    if (choice.outcome == PointLayoutChoice::Left) {
        s.pointLayoutOn = 0;
        s.lineGuideOn = 1;
        s.lineLocked = 0;
        s.lineName.clear();
        s.targetSet = 0;
        // The tool is reset only if it is the stake-out pick tool, so another tool stays in use.
        // Leaving with tool 14 gives the commands 0, 30; with another tool just 30.
        if (operateMode == kStakeoutPickTool)
            commands.push_back(kVcResetTool);
    } else if (choice.outcome == PointLayoutChoice::Entered) {
        s.beeped = 0;
        s.highlighted = 0;
        switch (choice.config.nSelLayoutPtMode) {
        // No target is set in this mode; the command only asks the chart for a pick.
        case 0: commands.push_back(kVcPickStakeoutPoint); break;
        case 1:
            s.target = {};
            s.target.code = choice.code;
            s.target.point = {choice.name, choice.x, choice.y, choice.h};
            s.targetSet = 1;
            commands.push_back(kVcAddStakeoutTarget);
            break;
        case 2:
            s.target = latLon;
            s.targetSet = 1;
            commands.push_back(kVcAddStakeoutTarget);
            break;
        default: break;
        }
        s.config = choice.config;
        s.pointLayoutOn = 1;
        s.lineGuideOn = 0;
        s.lineLocked = 0;
        effects.writeConfig = true;
    }
    // A cancelled dialog gets just this command and leaves the state as it was. After an entry it
    // follows the pick or add command, as in 28, 30.
    commands.push_back(kVcEraseGuidanceLines);
    return effects;
}

} // namespace shell
