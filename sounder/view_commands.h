#pragma once
// Fathomix's commands: the echogram view's ids (the same on the menus, the bars and the form buttons)
// and the rules that enable and tick them in each state of the program. The menus, the bars and the
// buttons all ask RuleOf, so they never disagree.
#include <cstdint>

namespace sounder {

struct DepthParaState;

namespace cmd {
// Device notifications.
inline constexpr unsigned SounderData = 1109;
inline constexpr unsigned TideData = 1111;
inline constexpr unsigned PipeData = 1132;
inline constexpr unsigned MarkPortData = 1133;
inline constexpr unsigned HeaveData = 1134;
inline constexpr unsigned GainDown = 1013;
inline constexpr unsigned GainUp = 1014;
// Commands.
inline constexpr unsigned New = 57600;
inline constexpr unsigned Open = 57601;
inline constexpr unsigned PageSetup = 57605;
inline constexpr unsigned Print = 57607;
inline constexpr unsigned VirtualPrint = 57609;
inline constexpr unsigned Auto = 32839;
inline constexpr unsigned Manual = 32831;
inline constexpr unsigned Mark = 32808;
inline constexpr unsigned Record = 32793;
inline constexpr unsigned Replay = 32794;
inline constexpr unsigned Deeper = 32804;
inline constexpr unsigned Shallower = 32805;
inline constexpr unsigned Sparser = 32806;
inline constexpr unsigned Denser = 32807;
inline constexpr unsigned ViewDown = 32812;
inline constexpr unsigned ViewUp = 32813;
inline constexpr unsigned DefaultView = 32815;
inline constexpr unsigned WindowAssistant = 32833;
inline constexpr unsigned Metric = 32809;
inline constexpr unsigned British = 32810;
inline constexpr unsigned ClearBeforeReplay = 32834;
inline constexpr unsigned HideMarks = 32835;
inline constexpr unsigned DisplayParameter = 32836;
inline constexpr unsigned DigitizedLine = 32837;
inline constexpr unsigned GrayMode = 32844;
inline constexpr unsigned ColorMode = 32845;
inline constexpr unsigned RecordSpeed1 = 32860;
inline constexpr unsigned RecordSpeed2 = 32861;
inline constexpr unsigned SeriesPrint = 32842;
inline constexpr unsigned Pause = 32818;
inline constexpr unsigned Speed2 = 32819;
inline constexpr unsigned Speed4 = 32820;
inline constexpr unsigned EndReplay = 32821;
inline constexpr unsigned Cycle = 32822;
inline constexpr unsigned Restore = 32826;
inline constexpr unsigned Jump = 32838;
inline constexpr unsigned RefreshParams = 40087;
// The main frame's own commands, on its menus only.
inline constexpr unsigned ExportMarks = 32848;
inline constexpr unsigned Exit = 57665;
inline constexpr unsigned EchogramView = 32781;
inline constexpr unsigned TerminalView = 32780;
inline constexpr unsigned FileBar = 59392;
inline constexpr unsigned ControlBar = 59396;
inline constexpr unsigned ReplayBar = 59397;
inline constexpr unsigned AutoRange = 32866;
inline constexpr unsigned FirmwareUpdate = 32867;
inline constexpr unsigned SurveySettings = 32771;
inline constexpr unsigned DeviceSettings = 32786;
inline constexpr unsigned SystemSettings = 32785;
inline constexpr unsigned DeviceVersion = 32779;
inline constexpr unsigned DiskInformation = 32841;
inline constexpr unsigned Cabinet = 32840;
// The automatic ruler line every 1, 2, 5 or 10 minutes.
inline constexpr unsigned RulerEvery1Min = 32891;
inline constexpr unsigned RulerEvery2Min = 32892;
inline constexpr unsigned RulerEvery5Min = 32893;
inline constexpr unsigned RulerEvery10Min = 32894;
inline constexpr unsigned LanguageAuto = 32827;
inline constexpr unsigned LanguageEnglish = 32828;
inline constexpr unsigned LanguageChinese = 32829;
// The window faces, one command each; the chosen command's id is the face stored.
inline constexpr unsigned FirstFace = 32789;
inline constexpr unsigned LastFace = 32792;
inline constexpr unsigned HelpIndex = 57670;
inline constexpr unsigned HelpContents = 57667;
inline constexpr unsigned About = 57664;
} // namespace cmd

// Replay periods in milliseconds.
inline constexpr int kReplayNormal = 80;
inline constexpr int kReplay2x = 40;
inline constexpr int kReplay4x = 20;
// A speed button sets its period, or goes back to normal when that period runs already.
inline int NextReplayPeriod(int current, int pressed) { return current == pressed ? kReplayNormal : pressed; }

// What the rules look at.
struct ViewCommandState {
    bool recording = false;
    bool replaying = false;
    bool paused = false;
    bool cycle = false;
    bool restoreSettings = true;
    bool fileOpen = false;
    bool sounderStarted = false;
    bool automaticMode = false;  // the sounder's mode while it runs (Auto, else Manual)
    bool autoEcho = false;
    bool grayMode = true;
    bool clearBeforeReplay = true;
    bool hideMarks = false;
    bool displayParameter = true;
    bool digitisedLine = true;
    bool printerReady = false;
    bool seriesPrinting = false;
    bool seriesBusy = false;
    bool pagePrinting = false;
    int replayPeriod = kReplayNormal;
    int grade = 1;          // the selected range grade, 0 automatic
    int recordSpeed = 1;
    int unitClass = 0;      // 0 metric, 1 imperial
    const DepthParaState* range = nullptr;
};

struct CommandRule {
    bool enabled = true;
    bool checkable = false;
    bool checked = false;
};

// The rule of a view command; commands without a rule are enabled and not ticked.
CommandRule RuleOf(unsigned id, const ViewCommandState& state);

// Deeper runs the next grade's command; Shallower the previous one (at 8 m the 8 m command again).
// Neither runs at grade 0 (the sounder ranges by itself) or past the table's ends.
bool DeeperEnabled(int grade);
bool ShallowerEnabled(int grade);

} // namespace sounder
