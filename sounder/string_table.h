#pragma once
// The program's texts in its two user-interface languages, keyed by their string ids. One table
// holds both columns, so a text can never exist in one language only. The language is chosen once
// at start (SetChineseStrings) from the stored language value.
#include <string>

namespace sounder {

namespace ids {
inline constexpr int RecordFolder = 133;       // "Deep Data"
inline constexpr int MakerName = 142;          // registry key of the language value
// The status bar's own first texts of its three panes.
inline constexpr int ReadyText = 105;
inline constexpr int VoltageText = 106;
inline constexpr int LeftSpaceText = 107;
inline constexpr int FileBarTitle = 40009;
inline constexpr int ProgramFile = 40013;
inline constexpr int LogDateFormat = 40018;
inline constexpr int DepthFormat = 40026;
inline constexpr int ReplayingSuffix = 40027;
inline constexpr int ReplayBarTitle = 40031;
inline constexpr int ControlBarTitle = 40032;
inline constexpr int ExitQuestion = 40038;
inline constexpr int ManualFile = 40039;
inline constexpr int RestartQuestion = 40040;
inline constexpr int SurveyLine = 40041;
inline constexpr int PowerLow = 40042;
inline constexpr int PowerHigh = 40044;
inline constexpr int TransmitLine = 40045;
inline constexpr int SensitivityLine = 40046;
inline constexpr int FilterLine = 40047;
inline constexpr int AutoModeFailed = 40072;
inline constexpr int ManualModeFailed = 40073;
inline constexpr int ModeAutoLine = 40074;
inline constexpr int ModeManualLine = 40075;
inline constexpr int OpenFilter = 40077;
inline constexpr int FileInfoText = 40088;
inline constexpr int ProfileKey = 40089;
inline constexpr int ExportSucceeded = 40090;
inline constexpr int AppTitle = 57344;
inline constexpr int MaxDepthFormat = 61446;
inline constexpr int MinDepthFormat = 61447;
inline constexpr int RecordingSuffix = 61448;
inline constexpr int AutoGain = 40011;
inline constexpr int DraftLabel = 40029;
inline constexpr int Milliseconds = 40033;
inline constexpr int SettingsEntry = 40054;
inline constexpr int ColorModeCaption = 40064;
inline constexpr int GrayModeCaption = 40065;
inline constexpr int MetreUnit = 61449;
inline constexpr int FeetUnit = 61450;
inline constexpr int DepthTip = 61462;
inline constexpr int IncludeMarks = 1138;
inline constexpr int IncludeRulers = 1143;
inline constexpr int IncludeSettings = 1140;
inline constexpr int JumpTitle = 168;
inline constexpr int TvgClosed = 40034;
inline constexpr int Syncro = 40036;
inline constexpr int Acsyncro = 40037;
inline constexpr int PortClosed = 40048;
inline constexpr int HourUnit = 40050;
inline constexpr int Querying = 40070;
inline constexpr int YearUnit = 40080;
inline constexpr int DayUnit = 40082;
inline constexpr int MinuteUnit = 40083;
inline constexpr int VelocityUnit = 135;
inline constexpr int PreviousVelocity = 136;
inline constexpr int CalibratedVelocity = 137;
// Texts of this program's own for outcomes the original program did not report.
inline constexpr int ExportFailed = 40901;
inline constexpr int RecordingStopped = 40902;
inline constexpr int HelpViewerMissing = 40903;
inline constexpr int UpdaterMissing = 40904;
inline constexpr int FileOpenFailed = 40905;
inline constexpr int SettingRefused = 40907;     // "This %s cannot be used."
inline constexpr int SettingOutOfRange = 40944;  // "The %s must lie between %s and %s."
inline constexpr int StoredSettingsRefused = 40945; // the refused "file: [section] key=value" lines
inline constexpr int OutputTypeField = 40908;
inline constexpr int MarkTimerField = 40909;
// Serial port messages: "%s" is the port (and its device).
inline constexpr int PortNameInvalid = 40910;
inline constexpr int PortNoRights = 40911;
inline constexpr int PortInUse = 40912;
inline constexpr int PortMissing = 40913;
inline constexpr int PortBadSettings = 40914;
inline constexpr int PortOpenFailed = 40915;
// Names of typed fields, for "This %s cannot be used.".
inline constexpr int DraftField = 40930;
inline constexpr int VelocityField = 40931;
inline constexpr int ShallowAlarmField = 40932;
inline constexpr int MaxDepthField = 40933;
inline constexpr int TopMarginField = 40934;
inline constexpr int LeftMarginField = 40935;
inline constexpr int RightMarginField = 40936;
inline constexpr int BottomMarginField = 40937;
inline constexpr int PrintScaleField = 40938;
inline constexpr int PaperWidthField = 40939;
inline constexpr int PaperHeightField = 40940;
inline constexpr int BaudRateField = 40942;
inline constexpr int DataBitsField = 40943;
// "%s: %d damaged records ... are left out.": the pulse file and the count.
inline constexpr int DamagedRecords = 40941;
inline constexpr int NotPulseFile = 40960;     // "%s" is the file's name
inline constexpr int NoPulseRecords = 40969;   // "%s" is the file's name
// A port's device went away or came back: "%s" is the port and its device.
inline constexpr int PortDeviceLost = 40961;
inline constexpr int PortDeviceBack = 40962;
inline constexpr int IndexingProgress = 40963; // "%d" is the share of the file indexed, in per cent
// Titles of the menu bar's pop-ups.
inline constexpr int MenuFile = 41001;
inline constexpr int MenuView = 41002;
inline constexpr int MenuSetting = 41003;
inline constexpr int MenuLanguage = 41004;
inline constexpr int MenuHelp = 41005;
inline constexpr int MenuFace = 41006;
inline constexpr int MenuRange = 41007;
inline constexpr int MenuEchogram = 41008;
inline constexpr int MenuRulerIncrement = 41009;
// Printing: the page's fields, the setup pages and their labels, series printing.
inline constexpr int PageNumberFormat = 40017;
inline constexpr int FieldCustom = 40019;
inline constexpr int FieldDateTime = 40020;
inline constexpr int FieldPageNumber = 40021;
inline constexpr int ProjectText = 40066;
inline constexpr int MakerText = 40068;
inline constexpr int PrinterNotRecommended = 40084;
inline constexpr int PaperNotRecommended = 40085;
inline constexpr int PaperTooBig = 138;
inline constexpr int MarginPageTitle = 148;
inline constexpr int PaperPageTitle = 149;
inline constexpr int FormatPageTitle = 150;
inline constexpr int PaperTypeLabel = 219;
inline constexpr int PaperWidthLabel = 220;
inline constexpr int PaperHeightLabel = 221;
inline constexpr int MarginGroup = 222;
inline constexpr int MarginLeftLabel = 223;
inline constexpr int MarginRightLabel = 226;
inline constexpr int MarginTopLabel = 227;
inline constexpr int MarginBottomLabel = 228;
inline constexpr int OrientationGroup = 229;
inline constexpr int LandscapeLabel = 230;
inline constexpr int PortraitLabel = 231;
inline constexpr int ScaleLabel = 232;
inline constexpr int HeaderGroup = 233;
inline constexpr int HeaderLeftLabel = 234;
inline constexpr int HeaderMiddleLabel = 235;
inline constexpr int HeaderRightLabel = 236;
inline constexpr int FooterGroup = 237;
inline constexpr int FooterLeftLabel = 238;
inline constexpr int FooterMiddleLabel = 239;
inline constexpr int FooterRightLabel = 240;
inline constexpr int NoRoomForColumn = 40906;
} // namespace ids

// Chooses the column: Chinese when true, English otherwise.
void SetChineseStrings(bool chinese);
bool ChineseStrings();

// The text of the id in the current language (UTF-8); empty for an unknown id.
std::string LoadString(int id);

// The date-and-time text of string 40018 (the long date and time, then the full weekday) from the
// locale's two texts: a long date that names the day already (Chinese and English ones do) gets
// no second weekday.
std::string DateTimeWithWeekday(const std::string& longDateTime, const std::string& weekday);
// The text of the id in the given language.
std::string LoadString(int id, bool chinese);
// "This <field> cannot be used." with the name of the field whose string id is given.
std::string FieldRefusalText(int fieldId);
// "The <field> must lie between <min> and <max>.", the two ends as the field shows them.
std::string FieldRangeText(int fieldId, const std::string& min, const std::string& max);
// Whether the table has the id (for the tests of the table itself).
bool HasString(int id);
// The prompt of a command in the current language: its status text, a line feed and its short name;
// empty for a command without one.
std::string LoadPrompt(int id);

} // namespace sounder
