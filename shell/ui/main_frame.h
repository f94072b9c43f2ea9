#pragma once
// CMainFrame: the one main window of Kestrova and the program's central object. It owns the serial
// ports, the fix records, the device tables, the project and program settings, the subscriber lists
// and the bars. Every subsystem reaches it through g_pMainFrame.
#include <QMainWindow>
#include <QTimer>
#include <ctime>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "coordtools/ui/point_lib_dlg.h"
#include "devices/communication.h"
#include "devices/fix_feed.h"
#include "devices/multichn_data_manager.h"
#include "geodesy/convert_par.h"
#include "platform/local_link.h"
#include "platform/messages.h"
#include "project/project_frame_data.h"
#include "project/project_session.h"
#include "project/survey_file_save.h"
#include "devices/beacon_station.h"
#include "devices/boat_shape.h"
#include "shell/command_rules.h"
#include "shell/frame_rules.h"
#include "shell/guidance_info.h"
#include "shell/point_layout.h"
#include "shell/language_manager.h"
#include "shell/program_settings.h"
#include "shell/sounder_link.h"
#include "shell/survey_frame_state.h"

class QLabel;
class CCoolBar;
class CCoolTabCtrl;
class CSplitterWndEx;
class CTrueColorToolBar;
class CToolBarPromptDlg;
class CToolBarNavDlg;
class CToolBarLayoutDlg;
class CDataView;
class CToolBarFathomix_DOCK;
class CPointLayoutDlg;
class CPanelHost;

// A module above the shell (the survey acquisition) attached to the frame when the program starts:
// it takes over frame messages and the survey stop, and ends before the frame's members go. The
// shell itself stays unaware of what the module is.
class CFrameModule {
public:
    virtual ~CFrameModule() = default;
    // True when the module handled the message; *result is then the frame's answer.
    virtual bool OnFrameMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam,
                                platform::LRESULT* result) { return false; }
    // True when the module stopped the survey itself.
    virtual bool OnFrameStopSurvey() { return false; }
    // The frame is being destroyed; its ports are still open.
    virtual void OnFrameDestroy() {}
    // A frame of the local link (from a peer of the same user); true when the module took it.
    virtual bool OnLinkFrame(quint32 code, const QByteArray& bytes, qint64 senderPid) { return false; }
    // The link thread found the echo-sounder program (on the user-interface thread).
    virtual void OnSounderLinked() {}
    // The state of a command whose flag the module keeps (beacon auto mode, automatic line change);
    // true when the module decided it.
    virtual bool OnUpdateCommand(int id, shell::CommandState& state) { return false; }

    // A step of opening or creating a project for the state a module keeps (device tables,
    // position state, stake-out and line-lock settings, the survey display).
    enum class ProjectStep {
        LoadGpsDefFile,
        LoadSounderDef,
        ReadPtLayoutConfig,
        ReadLineLockConfig,
        ResetPositionData,
        ResetSurveyDisplay,
        ReadBoatShape,
    };
    virtual void OnProjectStep(ProjectStep step, const std::filesystem::path& projectFolder) {}
};

// Timer that runs once, a second after the frame is created.
inline constexpr int TIMER_START_DELAY = 9999;

// A time stamp of the speed computation and the record timing.
struct FixTimeStamp {
    std::string szText;
    int nHour = 0;
    int nMinute = 0;
    double dSecond = 0.0;
    int bValid = 0;
};

class CMainFrame : public QMainWindow,
                   public platform::MessageReceiver,
                   public project::ProjectFrameData,
                   public project::OpenProjectData,
                   public shell::ProgramSettings,
                   public shell::InstrumentPorts,
                   public shell::SurveyFrameState {
    Q_OBJECT
public:
    // programFolder: the folder of the program file; settingsFile: the program settings file.
    explicit CMainFrame(const std::filesystem::path& programFolder, const std::filesystem::path& settingsFile);
    ~CMainFrame() override;

    // Builds the bars, panels and menus and starts the echo-sounder program and the link thread.
    // 0, or -1 when a bar cannot be made.
    int OnCreate();

    void ReadProgramSettings();
    void WriteProgramSettings();

    // The stop-survey command, as far as the shell needs it at close: the survey flags are cleared,
    // the project settings written and the waiting records flushed.
    void OnStopSurvey();
    // Destruction of the window: project settings, then every open port in a fixed order. Runs once.
    void OnDestroy();
    void OnAppAbout();

    bool IsProjectOpen() const { return !m_szProjectFolder.empty(); }

    // The project flow: the project menu's commands, the project dialog at start-up, opening,
    // creating and modifying a project and the recent-project list.
    void NewOrOpenProject(int bAtStartUp, int nMode);
    void OnNewProject();
    void OnOpenProject();
    void OnModifyProject();
    bool OpenProject(const std::filesystem::path& path);
    int CreateProject(const std::string& name, int bTemplate);
    int ReadRecentProjects();
    int WriteRecentProjects();
    project::ProjectSession& ProjectFlow() { return *m_pProjectSession; }
    // Not surveying, connected or paused: the project and instrument commands may run.
    bool IsFrameIdle() const;
    std::filesystem::path ProgramSettingsFile() const { return m_szProgramSettingsFile; }

    // Subscriber lists.
    // A fix listener stays subscribed while its subscription lives.
    [[nodiscard]] devices::FixSubscription AddFixListener(devices::FixListener listener)
    {
        return m_arrFixListeners.subscribe(std::move(listener));
    }
    void AddDepthListener(platform::HWND hwnd) { m_arrDepthListeners.add(hwnd); }
    void AddMultiChnListener(platform::HWND hwnd) { m_arrMultiChnListeners.add(hwnd); }
    void AddCompassListener(platform::HWND hwnd) { m_arrCompassListeners.add(hwnd); }
    void SetChartView(platform::HWND hwnd) { m_pChartView = hwnd; }
    void SetDataViewWnd(platform::HWND hwnd) { m_hDataView = hwnd; }
    void SetLayoutWnd(platform::HWND hwnd) { m_hLayoutWnd = hwnd; }
    void SetNavWnd(platform::HWND hwnd) { m_hNavWnd = hwnd; }
    // The one listener that alone gets the fixes while the fix-dialog mode is 1; it replaces the one
    // before.
    [[nodiscard]] devices::FixSubscription SetFixDialog(devices::FixListener listener)
    {
        m_FixDialog.clear();
        return m_FixDialog.subscribe(std::move(listener));
    }

    platform::LRESULT onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam) override;

    QAction* CommandAction(int id) const;

    // The echo-sounder link: this program's link identity, the search thread and its (re)start.
    QString LinkIdentity() const { return m_link.identity(); }
    shell::SounderLinkThread& SounderLinkThread() { return m_SounderLinkThread; }
    void StartSounderLinkThread();

    // Attaches a module; the frame owns it and destroys it first.
    void AttachModule(std::unique_ptr<CFrameModule> module) { m_modules.push_back(std::move(module)); }
    // Tells every module of a project step.
    void NotifyProjectStep(CFrameModule::ProjectStep step, const std::filesystem::path& projectFolder = {});

    // Windows and bars.
    CTrueColorToolBar* m_wndToolBar = nullptr;
    QLabel* m_wndStatusPanes[3] = {};
    CSplitterWndEx* m_wndSplitter = nullptr;
    CCoolBar* m_wndInfoBar = nullptr;
    CCoolTabCtrl* m_wndInfoTabs = nullptr;
    CCoolBar* m_wndDepthBar = nullptr;
    CToolBarPromptDlg* m_pPromptDlg = nullptr;

    // The echo-sounder link; constructed first, so it is destroyed last.
    shell::SounderOtherSetting m_SounderLink;

    // DECODERS: m_gps1Text, m_gps2Text (CGpsData), m_gps1Binary, m_gps2Binary, m_gps1Bestposb,
    // m_gps2Bestposb, m_gps1Csi, m_gps2Csi, m_gps1Compass, m_gps2Compass, m_compassData,
    // m_CurrentSounder, m_CurrentFix and the second fix record, the smoothing arrays, the record
    // structures under construction, m_MultiChnData, m_arrGpsDevices, m_arrUserGpsDevices,
    // m_arrSounderFormats, m_arrUserSounderFormats, m_Converter,
    // m_SocketClient and m_RProcess come with the decoders and the acquisition work.

    CToolBarNavDlg* m_pNavDlg = nullptr;
    CToolBarLayoutDlg* m_pLayoutDlg = nullptr;
    CDataView* m_pDataView = nullptr;
    CToolBarFathomix_DOCK* m_pDepthTrace = nullptr;
    std::unique_ptr<CPanelHost> m_pPanelHost;
    // Clears the survey display: the chart's track (through the modules) and the guidance records,
    // which are sent to the pages, and the live display.
    void ResetSurveyDisplay();
    // The live data panel, the depth trace and the guidance pages let go of the last fix and depth
    // (the survey has stopped, or another project is open); the live values are emptied.
    void ClearLiveDisplay();

    // ---- View and toggle commands (frame_commands.cpp)
    // Applies the update rules to every command's action (menus and toolbar).
    void UpdateCommandStates();
    // The information-list item's text follows the live data panel's form.
    void OnUpdateInfoList();
    shell::FrameCommandState CommandStateNow() const;
    // Sends a WM_VIEW_COMMAND code to the chart view, when there is one.
    void SendViewCommand(int code);
    int m_bClearSection = 0;

    // ---- Point stake-out (frame_commands.cpp)
    // The stake-out command: runs the dialog, enters or leaves stake-out, writes the settings file
    // on entering.
    void OnPointLayout();
    int WritePtLayoutConfig(const std::filesystem::path& projectFolder);
    int ReadPtLayoutConfig(const std::filesystem::path& projectFolder);
    chart::RefPoint m_LayoutTarget;
    int m_bLayoutTargetSet = 0;
    int m_bLayoutBeeped = 0;
    int m_bLayoutHighlighted = 0;
    // Plane position of a point given by latitude and longitude (dd.mmss) and ellipsoidal height in
    // the open project's coordinate system, height fitting applied; false when it cannot be converted.
    bool ConvertPointBLToXY(double latDms, double lonDms, double height, double& x, double& y, double& h) const;
    // Runs the stake-out dialog; tests answer it.
    virtual int RunPointLayoutDialog(CPointLayoutDlg& dialog);


    // Subscriber lists (those of the fix, the tilt angle and the compass come with the survey state).
    platform::ReceiverList m_arrDepthListeners;
    platform::ReceiverList m_arrMultiChnListeners;

    // Acquisition state (the survey's own part is shell::SurveyFrameState).
    FixTimeStamp m_timeStamps[3];
    std::vector<double> m_arrPendingPressure;
    // The live values a table row can show, with empty texts, in the order the settings offer them.
    std::vector<std::pair<std::string, std::string>> m_arrDisplayItems;
    void BuildDisplayItemList();

    std::vector<sbxstruct> m_arrBeaconStations;

    // The vessel's equipment offset points (antennas, transducer, survey point), copies of the live
    // vessel shape's; the offsets dialog picks from them by name.
    std::vector<devices::BoatDesignPoint> m_arrBoatOffsets;
    const std::vector<devices::BoatDesignPoint>& BoatOffsets() const { return m_arrBoatOffsets; }

    // Project.
    // The open project's paths, coordinate parameters and recent list are project::OpenProjectData.
    project::CSurveyFileSave m_SurveyFileSave;
    // Control-point solution states, plane and height (0 none, 1 translation or constant offset, 2
    // four-parameter set or fitted surface); set by the control-point library.
    int m_nPlaneFitMode = 0;
    int m_nHeightFitMode = 0;
    int nSelLayoutPtMode = 0;
    double dMinLayoutPrompt = 3.0;
    double dMaxLayoutPrompt = 9.0;
    int bSoundPrompt = 1;
    double m_dAntPhaseOffset = 0.014;

    // Program settings: the members of shell::ProgramSettings, plus the program's folder.
    std::filesystem::path m_szProgramFolder;

    // View switches (speed unit and guidance switches come with the survey state).
    int m_bShowGrid = 1;
    int m_bShowPointNumber = 1;
    int m_bBoatCentred = 0;
    int m_bHeadingUp = 0;

    QWidget* m_pPointScanDlg = nullptr;
    LanguageManager m_Languages;

    // What the chart view is loading (the view reports each load at its start and end); the close
    // questions and the commands that wait for a load read it.
    shell::ChartLoadState m_ChartLoad;

    // Coordinate commands (settings and tools menus); they need an open project.
    void OnCoordSystemSetup();
    void OnCoordLib();
    void OnLatLonLibrary();
    void OnSolveParameters();
    void OnBrowseParameters();
    void OnCoordConvert();
    // Copies the working parameters into the project's set and writes the parameter file.
    void CommitCoordPar();
    coordtools::ui::LibraryFolders LibraryFolders() const;
    // The calibration wizard's state: the second page follows the first.
    int m_bAdjustNextPage = 0;

    // Asks a yes/no question with the caption "提示"; true for yes. Tests answer it.
    virtual bool AskYesNo(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildMenus();
    void buildCoordinateCommands();
    // The stake-out dialog with the frame's settings, target and library picker.
    void preparePointLayoutDialog(CPointLayoutDlg& dialog);
    void connectFrameCommands();
    void toggleSwitch(int id);
    bool handleFrameKey(QObject* watched, QEvent* event);
    void buildToolBar();
    void buildStatusBar();
    bool buildBars();
    void startSounderLink();
    // The bottom row's share between the information bar and the depth bar.
    int depthBarShare() const;
    void shareBottomRow();
    // Messages of the project files: to the message log, and to the surveyor in a box.
    void ReportFileMessage(const project::UserMessage& message);

    std::filesystem::path m_szProgramSettingsFile;
    QTimer m_startTimer;
    platform::link::LocalLink m_link;
    shell::SounderLinkThread m_SounderLinkThread;
    bool m_bDestroyed = false;
    bool m_bBarsSized = false;
    std::vector<std::unique_ptr<CFrameModule>> m_modules;
    std::unique_ptr<project::ProjectHost> m_pProjectHost;
    std::unique_ptr<project::ProjectSession> m_pProjectSession;
    QTimer m_commandStateTimer;
    // The key event the frame last acted on and the window it went to (a key event travels up the
    // parent chain; the frame acts once per key press).
    const QEvent* m_lastKeyEvent = nullptr;
    QObject* m_lastKeyTarget = nullptr;
    bool m_bF5Overridden = false;
    // File messages whose box is open; the same message does not stack a second box.
    std::set<std::string> m_setOpenFileMessages;
};

// The main frame; set by its constructor.
extern CMainFrame* g_pMainFrame;
