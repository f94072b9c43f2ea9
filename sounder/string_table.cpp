/*
 * Holds the program's texts in English and Chinese and returns them by number in the language now
 * chosen. One table carries general texts and menu items, a second the command prompts; both are
 * searched by the same lookup, and the row found is turned into a string by picking one of its two
 * columns. The language is a single flag shared by the whole program and read at each load, so it
 * has to be set before the texts that should follow it are loaded. Sentences about a refused or
 * out-of-range field are put together from a pattern and a field name, both taken from the first
 * table.
 */
#include "sounder/string_table.h"
#include "sounder/ini_file.h"
#include "sounder/sound_velocity.h"

#include <atomic>
#include <string_view>

namespace sounder {
namespace {

// One row of a table, filled by position: number, English, Chinese. Both text columns have the
// same type, so swapped texts still compile and simply show the wrong language. The views point at
// string literals, which live as long as the program, and the rows are compile-time constants, so
// the tables are ready before any code runs.
struct Text {
    // Must be unique within its table, as the search stops at the first match and a later row with
    // the same number would stay hidden. The same number may stand in both tables: 32839 is "Auto
    // &Survey" as a menu item and "Auto survey.\nAuto" as a prompt.
    int id;
    // Where a text serves as a format, this column and the Chinese one need the same conversions
    // in the same order, because the caller passes one list of arguments whatever the language. A
    // %d set against a %s would make the formatting read the wrong type.
    std::string_view english;
    // Word order may differ from the English only as far as the arguments keep their order:
    // "%s必须介于 %s 和 %s 之间。" still takes field, minimum, maximum.
    std::string_view chinese;
};

// Menu items are keyed by their command ids, as their prompts are in the resources.
constexpr Text kTexts[] = {
    {ids::RecordFolder, "Deep Data", "水深数据"},
    {ids::MakerName, "Braxe Surveying & Mapping", "Braxe Surveying & Mapping"},
    {ids::ReadyText, "Ready", "就绪"},
    {ids::VoltageText, "Voltage(V):", "电压（伏特）："},
    {ids::LeftSpaceText, "Left Space(M):", "剩余空间（兆）："},
    {ids::FileBarTitle, "Filebar", "标准工具栏"},
    {ids::ProgramFile, "Fathomix.exe", "Fathomix.exe"},
    {ids::LogDateFormat, "%#c %A", "%#c %A"},
    {ids::DepthFormat, "%s", "%s"},
    {ids::ReplayingSuffix, "(Replaying)", "(回放中)"},
    {ids::ReplayBarTitle, "ReplayBar", "回放工具栏"},
    {ids::ControlBarTitle, "ControlBar", "控制工具栏"},
    {ids::ExitQuestion, "Are you sure to exit %s ?", "您确定要退出%s吗？"},
    {ids::ManualFile, "Manual.chm", "Manual.chm"},
    {ids::RestartQuestion, "Application need to restart for using new language.\nAre you sure to quit now?",
     "应用程序需要重新启动，才能应用新的界面语言。\n您确认现在就退出系统吗？"},
    {ids::SurveyLine, "Surveying:Transducer draft%s,Velocity of Sound%s/s,Min. Depth%s, Max. Depth%s;",
     "测量参数:换能器吃水%s,声速%s/s,最小水深%s,最大水深%s;"},
    {ids::PowerLow, "Low", "低"},
    {ids::PowerHigh, "High", "高"},
    {ids::TransmitLine, "Transmitting:Pulse Width%.2fms,Clear Width%.1f,Power %s;", "发射参数:脉冲宽度%.2fms,清除宽度%.1f,功率%s;"},
    {ids::SensitivityLine, "Sensitivity:Gain%d,Echo Threshold%d,Survey Mode%d,TVG Curve%d;",
     "灵敏度:增益%d,回波门限%d,测量模式%d,TVG曲线%d;"},
    {ids::FilterLine, "Filter:Echo Limitation%.1f,Start Gain%d;", "滤波:回波限制%.1f,起始增益%d;"},
    {ids::AutoModeFailed, "Failed to use auto mode.",
     "自动模式启动失败。\n可能的原因：\n1. 测深仪没有开机；\n2. 通讯电缆没有连接；\n3. 串口设置不正确。"},
    {ids::ManualModeFailed, "Failed to use manual mode.",
     "手动模式启动失败。\n可能的原因：\n1. 测深仪没有开机；\n2. 通讯电缆没有连接；\n3. 串口设置不正确。"},
    {ids::ModeAutoLine, "Survey mode:Auto", "测量模式:自动"},
    {ids::ModeManualLine, "Survey mode:Manual", "测量模式:手动"},
    {ids::OpenFilter, "All Files (*.*)|*.*||", "所有文件 (*.*)|*.*||"},
    {ids::FileInfoText, "pl1,Fathomix.exe,Braxe Surveying & Mapping,", "pl1,Fathomix.exe,Braxe Surveying & Mapping,"},
    {ids::ProfileKey, "Braxe Haldon", "Braxe Haldon"},
    {ids::ExportSucceeded, "Succeed in exporting mark data.", "水深数据导出成功！"},
    {ids::AppTitle, "Fathomix", "Fathomix"},
    {ids::MaxDepthFormat, "MAX  :%s", "最深：%s"},
    {ids::MinDepthFormat, "MIN  :%s", "最浅：%s"},
    {ids::AutoGain, "Auto", "自动"},
    {ids::DraftLabel, "Draft", "吃水"},
    {ids::Milliseconds, "ms", "毫秒"},
    {ids::SettingsEntry, "Settings", "配置参数"},
    {ids::ColorModeCaption, "Color", "彩色模式"},
    {ids::GrayModeCaption, "Gray", "灰度模式"},
    {ids::MetreUnit, "m", "米"},
    {ids::FeetUnit, "feet", "英尺"},
    {ids::DepthTip, "depth", "水深"},
    {ids::IncludeMarks, "Include mark line", "定标线"},
    {ids::IncludeRulers, "Include ruler line", "标尺线"},
    {ids::IncludeSettings, "Include settings", "配置参数"},
    {ids::JumpTitle, "Jump To", "跳转到"},
    {ids::RecordingSuffix, "(Recording)", "(记录中)"},
    {ids::TvgClosed, "Close", "关闭"},
    {ids::Syncro, " - Syncro", " - 已同步"},
    {ids::Acsyncro, " - Acsyncro", " - 未同步"},
    {ids::PortClosed, "Closed", "关闭"},
    {ids::HourUnit, "Hour", "小时"},
    {ids::Querying, " - Querying", " - 查询中"},
    {ids::YearUnit, "Year", "年"},
    {ids::DayUnit, "Day", "天"},
    {ids::MinuteUnit, "Minute", "分钟"},
    {ids::VelocityUnit, "/S", "/秒"},
    {ids::PreviousVelocity, "Recording previous sound velocity", "根据上次设置声速"},
    {ids::CalibratedVelocity, "Fixed velocity calculation results", "修正声速计算结果"},
    {ids::ExportFailed, "Failed to export mark data:\n%s", "水深数据导出失败：\n%s"},
    {ids::RecordingStopped, "The pulse file cannot take more records:\n%s\nRecording has stopped.",
     "脉冲文件无法继续写入：\n%s\n记录已停止。"},
    {ids::HelpViewerMissing, "The help viewer is not installed:\n%s", "没有找到帮助查看程序：\n%s"},
    {ids::UpdaterMissing, "The firmware updater is not installed:\n%s", "没有找到固件升级程序：\n%s"},
    {ids::SettingRefused, "This %s cannot be used.", "无法使用该%s。"},
    {ids::StoredSettingsRefused, "These stored settings cannot be used; their defaults are used instead:\n%s",
     "以下保存的设置无法使用，已改用默认值：\n%s"},
    {ids::SettingOutOfRange, "The %s must lie between %s and %s.", "%s必须介于 %s 和 %s 之间。"},
    {ids::OutputTypeField, "output type", "输出类型"},
    {ids::MarkTimerField, "mark timer", "定时打标间隔"},
    {ids::TemperatureField, "temperature (-2 to 40 °C)", "温度(-2 至 40 °C)"},
    {ids::SalinityField, "salinity (0 to 45 ‰)", "盐度(0 至 45 ‰)"},
    {ids::DraftField, "draft", "吃水"},
    {ids::VelocityField, "sound velocity", "声速"},
    {ids::ShallowAlarmField, "shallow alarm depth", "浅水报警深度"},
    {ids::MaxDepthField, "maximum depth", "最大水深"},
    {ids::TopMarginField, "top margin", "上边距"},
    {ids::LeftMarginField, "left margin", "左边距"},
    {ids::RightMarginField, "right margin", "右边距"},
    {ids::BottomMarginField, "bottom margin", "下边距"},
    {ids::PrintScaleField, "horizontal scale", "横轴放大倍数"},
    {ids::PaperWidthField, "paper width", "纸张宽度"},
    {ids::PaperHeightField, "paper height", "纸张高度"},
    {ids::BaudRateField, "baud rate", "波特率"},
    {ids::DataBitsField, "data bits (5 to 8)", "数据位(5 至 8)"},
    {ids::DamagedRecords, "%s: %d damaged records (settings or ruler lines with values no sounder gives) are left out.",
     "%s: 已略过 %d 个损坏的记录(参数或标尺线记录中有测深仪不会给出的数值)。"},
    {ids::PortNameInvalid, "Invalid port name: %s", "串口名称无效: %s"},
    {ids::PortNoRights, "%s: no right to use the port (the user must be in the dialout group)",
     "%s: 没有使用该串口的权限(用户需属于 dialout 组)"},
    {ids::PortInUse, "%s: the port is in use", "%s: 串口已被占用"},
    {ids::PortMissing, "%s: the port does not exist", "%s: 串口不存在"},
    {ids::PortBadSettings, "%s: the port settings could not be applied", "%s: 串口参数设置失败"},
    {ids::PortOpenFailed, "%s: the port could not be opened: %s", "%s: 串口打开失败: %s"},
    {ids::PortDeviceLost, "%s: the device went away; it is looked for again every half second",
     "%s: 串口设备已断开, 每半秒重新查找"},
    {ids::PortDeviceBack, "%s: the device is back; receiving goes on", "%s: 串口设备已恢复, 继续接收"},
    {ids::FileOpenFailed, "Cannot open the pulse file:\n%s", "无法打开脉冲文件：\n%s"},
    {ids::IndexingProgress, "Indexing the pulse file: %d%%", "正在建立脉冲文件索引: %d%%"},
    {ids::NotPulseFile, "%s is not a pulse file (.pl1) and was not opened.", "%s 不是脉冲文件(.pl1), 未打开。"},
    {ids::NoPulseRecords, "%s holds no records and was not opened.", "%s 中没有记录, 未打开。"},

    // Menus, bars and buttons (command ids).
    {57600, "&New", "新建(&N)"},
    {57601, "&Open...\tCtrl+O", "打开(&O)...\tCtrl+O"},
    {57664, "&About Fathomix...", "关于 Fathomix(&A)..."},
    {57665, "E&xit", "退出(&X)"},
    {32827, "Auto", "自动"},
    {32828, "English", "英语"},
    {32829, "Chinese", "中文"},
    {32789, "Normal", "普通"},
    {32790, "Rose", "玫瑰"},
    {32791, "Sky Blue", "天蓝"},
    {32792, "Jade", "翡翠"},
    {32780, "&Terminal", "终端(&T)"},
    {32781, "&Sounder", "测深仪(&S)"},
    {59392, "&File Bar", "文件栏(&F)"},
    {59396, "&Control Bar", "控制栏(&C)"},
    {59397, "&Replay Bar", "回放栏(&R)"},
    {57667, "&Help Topics", "帮助主题(&H)"},
    {32785, "Communication Setting", "通讯设置"},
    {32771, "Survey Setting", "测量参数(&S)..."},
    {32786, "Device Setting", "测量参数设置"},
    {32841, "Device Information", "设备信息"},
    {32779, "Hardware Information", "硬件信息"},
    {32840, "Use Cabinet Record", "压缩记录"},
    {32891, "One minute", "1分钟"},
    {32892, "Two minute", "2分钟"},
    {32893, "Five minute", "5分钟"},
    {32894, "Ten minute", "10分钟"},
    {57670, "&Help Index", "帮助索引(&I)"},
    {ids::MenuRulerIncrement, "Ruler Increment", "标尺间隔"},
    {32848, "Export Depth File", "导出水深文件"},
    {32866, "Auto Change", "自动换挡"},
    {32867, "Firmware Update", "固件升级"},
    {32839, "Auto &Survey", "自动(&S)"},
    {32831, "&Manual Survey", "手动(&M)"},
    {32808, "&Mark", "定标(&M)"},
    {32793, "Re&cord", "记录(&C)"},
    {32794, "&Replay", "回放(&R)"},
    {32804, "Deeper", "加深"},
    {32805, "Shallower", "变浅"},
    {32818, "&Pause Replay", "暂停回放(&P)"},
    {32819, "Replay at &Twice the Speed", "2倍速回放(&T)"},
    {32820, "Replay at &Four Times the Speed", "4倍速回放(&F)"},
    {32821, "&End Replay", "回放结束(&E)"},
    {32822, "Cycle", "循环"},
    {32826, "Restore", "恢复"},
    {32838, "&Jump To...", "跳转到(&J)..."},
    {32806, "Ruler to be sparse,the max step is 100 meters.", "标尺稀疏，最大间隔100米"},
    {32807, "Ruler to be dense,the min step is 1 meter.", "标尺加密，最小间隔1米"},
    {32812, "Graphic to be down.", "图像下移"},
    {32813, "Graphic to be up.", "图像上移"},
    {32815, "Default view setting.", "默认显示设置"},
    {32833, "Window Assistant.", "窗口助手"},
    {32809, "Metric", "公制"},
    {32810, "British", "英制"},
    {32834, "Clear the screen before Replay", "回放前清屏"},
    {32835, "Hide the mark information when replaying", "回放时隐藏标记信息"},
    {32836, "Display parameter", "显示参数"},
    {32837, "Display Digitized Line", "显示数字化线"},
    {32844, "Gray", "灰度模式"},
    {32845, "Color", "彩色模式"},
    {32860, "default(X1)", "默认(X1)"},
    {32861, "    X2", "    X2"},
    {32842, "Series Print", "连续打印"},
    {57605, "Page Setup", "页面设置"},
    {57607, "Print", "打印"},
    {57609, "Virtual Print", "打印预览"},
    {ids::PageNumberFormat, "%4d of %4d", "第%4d页，共%4d页"},
    {ids::FieldCustom, "Custom", "自定义"},
    {ids::FieldDateTime, "Date and Time", "日期和时间"},
    {ids::FieldPageNumber, "Page Number", "页码"},
    {ids::ProjectText, "Project of TLQ-410", "工控型测深仪测试项目"},
    {ids::MakerText, "Braxe Haldon", "Braxe仪器公司"},
    {ids::PrinterNotRecommended, "The printer %s is not commend fittings,the function of \"Series Print\" mabey error.",
     "打印机%s不是推荐类型，连续打印可能不正常。"},
    {ids::PaperNotRecommended, "The paper %s is not commend type,the function of \"Series Print\" mabey error.",
     "纸张类型%s不是推荐类型，连续打印可能不正常。"},
    {ids::PaperTooBig, "Parameters width or height, or direction too big!", "参数宽度或高度,或方向太大!"},
    {ids::MarginPageTitle, "Margin", "页边距"},
    {ids::PaperPageTitle, "Paper", "纸张"},
    {ids::FormatPageTitle, "Format", "版式"},
    {ids::PaperTypeLabel, "paper type:", "纸张大小:"},
    {ids::PaperWidthLabel, "Width:", "宽:"},
    {ids::PaperHeightLabel, "Height:", "高:"},
    {ids::MarginGroup, "Margin", "页边距"},
    {ids::MarginLeftLabel, "Left: ", "左: "},
    {ids::MarginRightLabel, "Right:", "右:"},
    {ids::MarginTopLabel, "Top: ", "上: "},
    {ids::MarginBottomLabel, "Bottom: ", "下: "},
    {ids::OrientationGroup, "Orientation", "方向"},
    {ids::LandscapeLabel, "Landscape", "横向"},
    {ids::PortraitLabel, "Portrait", "纵向"},
    {ids::ScaleLabel, "Horizontal scale: ", "横轴放大(倍): "},
    {ids::HeaderGroup, "Header", "页眉"},
    {ids::HeaderLeftLabel, "Left:", "左:"},
    {ids::HeaderMiddleLabel, "Mid:", "中:"},
    {ids::HeaderRightLabel, "Right:", "右:"},
    {ids::FooterGroup, "Footer", "页脚"},
    {ids::FooterLeftLabel, "Left:", "左:"},
    {ids::FooterMiddleLabel, "Mid:", "中:"},
    {ids::FooterRightLabel, "Right:", "右:"},
    {ids::NoRoomForColumn, "The margins leave no room for a record column on the page.", "页边距太大，页面上放不下一列记录。"},
    {ids::MenuEchogram, "&Echogram", "回波图(&E)"},
    {ids::MenuFile, "&File", "文件(&F)"},
    {ids::MenuView, "&View", "查看(&V)"},
    {ids::MenuSetting, "&Setting", "设置(&S)"},
    {ids::MenuLanguage, "&Language", "语言(&L)"},
    {ids::MenuHelp, "&Help", "帮助(&H)"},
    {ids::MenuFace, "Face", "界面风格"},
    {ids::MenuRange, "Depth Range", "量程"},
};

// Command prompts, keyed by command id beside the menu texts above: the status text, a line feed
// and the short name a tool bar shows under the button.
constexpr Text kPrompts[] = {
    {57601, "Open an existing pulse file.\nOpen", "打开一个脉冲文件\n打开"},
    {32839, "Auto survey.\nAuto", "自动测量\n自动"},
    {32831, "Manual survey.\nManual", "手动测量\n手动"},
    {32808, "Add mark.\nMark", "添加标记\n打标"},
    {32793, "Pushed button means of recording the pulse.\nRecord", "按下表示正在记录脉冲\n记录"},
    {32804, "Bottom to be deep,500 meters max.\nDeep", "量程加深，最大500米\n加深"},
    {32805, "Bottom to be shallowed,1 meter min.\nShallow", "量程变浅，最小1米\n变浅"},
    {32813, "Graphic to be up.\nUp", "图像上移\n上移"},
    {32812, "Graphic to be down.\nDown", "图像下移\n下移"},
    {32807, "Ruler to be dense,the min step is 1 meter.\nDenser", "标尺加密，最小间隔1米\n加密"},
    {32806, "Ruler to be sparse,the max step is 100 meters.\nSparser", "标尺稀疏，最大间隔100米\n稀疏"},
    {32815, "Default view setting.\nDefault", "默认显示设置\n默认"},
    {32818, "Pause or go on with the replaying process.\nPause", "暂停或继续回放\n暂停"},
    {32819, "Replay at twice the speed.\n2X", "2倍速回放\n2X"},
    {32820, "Replay at four times the speed.\n4X", "4倍速回放\n4X"},
    {32821, "End the replaying process.\nEnd", "结束回放\n结束"},
    {32822, "Cycled the replaying process.\nCyc", "循环回放\n循环"},
    {32826, "Restore the control operation.\nRestore", "恢复控制操作\n恢复"},
    {32838, "Jump to a place of the pulse file.\nJump", "跳转到脉冲文件的某处\n跳转"},
};


// Chinese until SetChineseStrings says otherwise. It is atomic so that one thread may load a text
// while another sets the language. The constant initial value is in place before any dynamic
// initialisation, so a text loaded by another file's static object already finds it set.
std::atomic<bool> g_chinese{true};

// Takes the table by reference to an array, so its length is deduced and a new row needs no count
// to be updated; a plain pointer would not compile here. The search is linear and needs no
// sorting, so rows may be added in any place. The pointer returned refers to the static table,
// stays valid for the whole run and must not be freed.
template <std::size_t N>
const Text* lookup(const Text (&table)[N], int id)
{
    for (const Text& t : table)
        if (t.id == id)
            return &t;
    // An unknown number is an ordinary result, not an error: column turns the null into an empty
    // string and HasString into false.
    return nullptr;
}

// Tests the pointer before choosing a column, so the result of lookup can be passed in directly.
// The string returned is a copy the caller owns, and it is NUL-terminated, which the string_view
// in the table does not promise by its type; FieldRefusalText and FieldRangeText rely on that when
// they call c_str().
std::string column(const Text* t, bool chinese)
{
    return t ? std::string(chinese ? t->chinese : t->english) : std::string();
}

} // namespace

// Affects later loads only. Strings already handed out are copies and keep their language, so
// whatever shows them has to load them again.
void SetChineseStrings(bool chinese) { g_chinese = chinese; }
bool ChineseStrings() { return g_chinese; }

// Reads the flag once and leaves the search to the overload below, so both give the same text for
// the same language.
std::string LoadString(int id) { return LoadString(id, g_chinese); }

// Ignores the current language and uses the one given. Menu marks are left in: 57601 in English
// gives "&Open...\tCtrl+O" with its ampersand and tab, so a caller that wants plain text has to
// strip them. An unknown number gives an empty string; use HasString to test for the row itself.
std::string LoadString(int id, bool chinese) { return column(lookup(kTexts, id), chinese); }

// Adds the weekday only where the date text lacks it, since a long format may already contain it:
// "Monday 10:15" with "Monday" stays as it is, while "10:15" becomes "10:15 Monday".
std::string DateTimeWithWeekday(const std::string& longDateTime, const std::string& weekday)
{
    // The search compares exact characters, so a shortened "Mon" does not count as "Monday" and
    // the full name is still added. An empty weekday returns the text without a trailing blank.
    if (weekday.empty() || longDateTime.find(weekday) != std::string::npos)
        return longDateTime;
    return longDateTime + ' ' + weekday;
}

// Looks at the general table only and says nothing about prompts: 57600 has a menu text, so this
// is true, yet LoadPrompt gives an empty string for it.
bool HasString(int id) { return lookup(kTexts, id) != nullptr; }

// Puts the field's name into the refusal pattern, both in the current language: the draft field
// gives "This draft cannot be used." in English. The English field names begin in lower case
// because they land in the middle of a sentence.
std::string FieldRefusalText(int fieldId)
{
    // Each LoadString result is a temporary that lives until the end of this full expression, so
    // the c_str() pointers are good for the call to format but must not be kept beyond it.
    return format(LoadString(ids::SettingRefused).c_str(), LoadString(fieldId).c_str());
}

// The bounds come in as finished text, so the caller decides on digits and units before the call:
// draft with "0" and "9.99" gives "The draft must lie between 0 and 9.99." in English. The
// arguments must stay in the order field, minimum, maximum, which both language patterns follow.
std::string FieldRangeText(int fieldId, const std::string& min, const std::string& max)
{
    return format(LoadString(ids::SettingOutOfRange).c_str(), LoadString(fieldId).c_str(), min.c_str(), max.c_str());
}

// Returns both parts in one string, and the caller splits it at the line feed: 32819 in English
// gives "Replay at twice the speed." before it and "2X" behind it. A command with no prompt gives
// an empty string, which has no line feed to split at.
std::string LoadPrompt(int id) { return column(lookup(kPrompts, id), g_chinese); }

} // namespace sounder
