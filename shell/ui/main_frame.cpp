#include "shell/ui/main_frame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QResizeEvent>
#include <QStatusBar>
#include <utility>

#include <algorithm>

#include "platform/diagnostics.h"
#include "platform/message_ids.h"
#include "project/ui/project_dialogs.h"
#include "shell/app_globals.h"
#include "shell/command_ids.h"
#include "shell/prompt_message.h"
#include "shell/string_table.h"
#include "shell/ui/about_dlg.h"
#include "shell/ui/cool_bar.h"
#include "shell/ui/cool_tab_ctrl.h"
#include "shell/data_view_config.h"
#include "shell/ui/data_view.h"
#include "shell/ui/depth_trace.h"
#include "shell/ui/panel_host.h"
#include "shell/ui/guidance_panels.h"
#include "shell/ui/images.h"
#include "chart/ui/graph_view.h"
#include "shell/ui/placeholders.h"
#include "shell/ui/splash_wnd.h"
#include "shell/ui/toolbar_prompt_dlg.h"

CMainFrame* g_pMainFrame = nullptr;

namespace {

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

constexpr int kStatusPaneWidths[3] = {600, 300, 250};
constexpr int kInfoBarId = 123;
constexpr int kInfoTabsId = 125;
// Pixels the information bar may fall short of its part of the bottom row (the dock separator).
constexpr int kBottomRowSlack = 8;
constexpr char kCommandIdProperty[] = "commandId";

// What the project flow needs of the frame besides its dialogs. The modules keep the device tables,
// the stake-out and line-lock settings and the position state: the project steps go to them.
class FrameProjectHost : public project::ui::ProjectDialogHost {
    using Step = CFrameModule::ProjectStep;

public:
    explicit FrameProjectHost(CMainFrame& frame) : ProjectDialogHost(&frame, frame, frame), m_mainFrame(frame) {}

    void ShowPromptMessage(const std::string& text, int level) override { ::ShowPromptMessage(text, level); }
    void RefreshTitle(const std::string& projectPath) override
    {
        m_mainFrame.setWindowTitle(fromUtf8(kestrova::strings::k61209) + QStringLiteral("--") + fromUtf8(projectPath));
    }
    void SendViewCommand(int code) override
    {
        platform::sendMessage(m_mainFrame.m_pChartView, platform::msg::WM_VIEW_COMMAND, code, 0);
    }
    void SendDataViewCommand(int code) override
    {
        platform::sendMessage(m_mainFrame.m_hDataView, platform::msg::WM_DATAVIEW_COMMAND, code, 0);
    }
    bool GraphicsChanged() const override { return g_bGraphicsChanged != 0; }
    void ClearGraphicsChanged() override { g_bGraphicsChanged = 0; }
    void LoadGpsDefFile() override { m_mainFrame.NotifyProjectStep(Step::LoadGpsDefFile); }
    void LoadProjectSounderDef() override { m_mainFrame.NotifyProjectStep(Step::LoadSounderDef); }
    void ReadPtLayoutConfig(const std::filesystem::path& folder) override
    {
        m_mainFrame.ReadPtLayoutConfig(folder);
        m_mainFrame.NotifyProjectStep(Step::ReadPtLayoutConfig, folder);
        m_mainFrame.NotifyProjectStep(Step::ReadBoatShape, folder);
    }
    void ReadLineLockConfig(const std::filesystem::path& folder) override
    {
        m_mainFrame.NotifyProjectStep(Step::ReadLineLockConfig, folder);
    }
    void ResetPositionData() override { m_mainFrame.NotifyProjectStep(Step::ResetPositionData); }
    void ResetSurveyDisplay() override { m_mainFrame.ResetSurveyDisplay(); }
    void UpdateRefPointPlaneCoords() override {}
    void PostClose() override { QMetaObject::invokeMethod(&m_mainFrame, &QWidget::close, Qt::QueuedConnection); }

private:
    CMainFrame& m_mainFrame;
};

// The live values and settings the panels read, from the frame.
class FramePanelHost : public CPanelHost {
public:
    explicit FramePanelHost(CMainFrame& frame) : m_frame(frame) {}
    std::string LiveValue(std::string_view key) const override
    {
        auto it = m_frame.m_mapLiveValues.find(std::string(key));
        return it == m_frame.m_mapLiveValues.end() ? std::string() : it->second;
    }
    bool TableMode() const override { return m_frame.m_bDrawFormData != 0; }
    void SetTableMode(bool table) override { m_frame.m_bDrawFormData = table ? 1 : 0; }
    bool TakeClearSection() override { return std::exchange(m_frame.m_bClearSection, 0) != 0; }
    std::filesystem::path ProjectFolder() const override { return m_frame.m_szProjectFolder; }
    bool Recording() const override { return m_frame.m_bSurveying != 0; }
    double Draft() const override { return m_frame.m_dShipDraft; }
    bool ShowDraft() const override { return m_frame.m_bShowDraftLine != 0; }
    double ElevationMask() const override { return m_frame.m_ProjectSettings.GPS1LimitAngle; }
    unsigned DepthTextColor() const override { return unsigned(m_frame.m_ldeepFontColor); }
    const devices::MultiChnDataManager* ChannelStore() const override { return &m_frame.m_MultiChnData; }
    unsigned ChannelColor(int channel) const override { return m_frame.m_ProjectSettings.MultiChn.ChannelColor(channel); }
    devices::FixFeed* FixListeners() override { return &m_frame.m_arrFixListeners; }
    devices::FixFeed* DepthTraceFixes() override { return &m_frame.m_DepthTraceFix; }
    void SetDataViewWnd(platform::HWND hwnd) override { m_frame.SetDataViewWnd(hwnd); }
    void SetDepthTraceWnd(platform::HWND hwnd) override { m_frame.m_hDepthTraceWnd = hwnd; }

private:
    CMainFrame& m_frame;
};

// The chart view keeps its state in the frame: the graphics-changed flag that the menus, the close
// path and the project switch read, the operate mode that the tool commands tick, and the loads
// that the commands wait for, and the node display it draws by. The commands follow at once.
chart::ui::FrameStateLink ChartStateInFrame(CMainFrame& frame)
{
    chart::ui::FrameStateLink link;
    link.graphicsChanged = [] { return g_bGraphicsChanged != 0; };
    link.setGraphicsChanged = [&frame](bool changed) {
        g_bGraphicsChanged = changed ? 1 : 0;
        frame.UpdateCommandStates();
    };
    link.operateModeChanged = [&frame](int mode) {
        g_nOperateMode = mode;
        frame.UpdateCommandStates();
    };
    link.loadsChanged = [&frame](const chart::ui::ChartLoads& loads) {
        frame.m_ChartLoad = {loads.tracks, loads.dxf, loads.graphics};
        frame.UpdateCommandStates();
    };
    link.nodesSwitched = [&frame](bool on) {
        frame.m_bShowNode = on ? 1 : 0;
        frame.UpdateCommandStates();
    };
    return link;
}

} // namespace

CMainFrame::CMainFrame(const std::filesystem::path& programFolder, const std::filesystem::path& settingsFile)
    : m_SounderLink(programFolder),
      m_SurveyFileSave(*this),
      m_szProgramSettingsFile(settingsFile),
      m_link(QStringLiteral("kestrova"))
{
    m_szSoftVersion = project::kSoftVersion;
    g_pMainFrame = this;
    m_pProjectHost = std::make_unique<FrameProjectHost>(*this);
    m_pProjectSession = std::make_unique<project::ProjectSession>(*this, *this, m_SurveyFileSave, *m_pProjectHost);

    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    m_nYear = local.tm_year + 1900;
    m_nMonth = local.tm_mon + 1;
    m_nDay = local.tm_mday;

    m_SurveyFileSave.ClearAdjustPoints();
    m_SurveyFileSave.InitProjectSettingsDefaults(m_ProjectSettings);
    InitCoordSystemDefaults(m_ConvertPar);
    InitCoordParDefaults(m_CoordPar);
    // Record writers may run on any thread, and a box opened inside a writer would let the next
    // record enter it again from the box's event loop: the message travels through the event loop.
    m_SurveyFileSave.SetMessageSink([this](const project::UserMessage& message) {
        QMetaObject::invokeMethod(this, [this, message] { ReportFileMessage(message); }, Qt::QueuedConnection);
    });

    m_arrBeaconStations = BuildBeaconStationTable();
    BuildDisplayItemList();
    m_szProgramFolder = programFolder;
    ReadProgramSettings();

    setWindowTitle(fromUtf8(kestrova::strings::k61209));
}

CMainFrame::~CMainFrame()
{
    // The chart view, a child, outlives the frame's own members.
    if (auto* view = chart::ui::CGraphView::FindIn(*this))
        view->SetFrameStateLink({});
    OnDestroy();
    m_modules.clear();
    platform::setWarningSink({});
    unregisterReceiver();
    // The panels that read the frame through its panel host go before the host does.
    if (m_wndDepthBar)
        delete m_wndDepthBar->widget();
    m_pDepthTrace = nullptr;
    delete m_pDataView;
    m_pDataView = nullptr;
}

int CMainFrame::OnCreate()
{
    m_wndSplitter = new CSplitterWndEx(this);
    m_pPanelHost = std::make_unique<FramePanelHost>(*this);
    auto* dataView = new CDataView(*m_pPanelHost);
    m_pDataView = dataView;
    connect(dataView, &CDataView::ModeWidthChanged, this, [this](int width) {
        QList<int> sizes = m_wndSplitter->sizes();
        if (sizes.size() == 2) {
            sizes[1] += sizes[0] - width;
            sizes[0] = width;
            m_wndSplitter->setSizes(sizes);
        }
    });
    // The chart: view commands go to it; it follows the fixes once the survey links it.
    auto* chartView = new chart::ui::CGraphView(m_ProjectSettings);
    SetChartView(chartView->hwnd());
    m_wndSplitter->addWidget(dataView);
    m_wndSplitter->addWidget(chartView);
    m_wndSplitter->setStretchFactor(1, 1);
    m_wndSplitter->setSizes({m_lDataViewWidth, 1000});
    setCentralWidget(m_wndSplitter);

    buildToolBar();
    buildMenus();
    buildCoordinateCommands();
    for (int id : shell::cmd::kRemovedMenuItems) {
        // Deleting the action takes it out of every menu; the command itself stays.
        delete CommandAction(id);
    }
    buildStatusBar();
    if (!buildBars())
        return -1;
    connectFrameCommands();
    chartView->SetFrameStateLink(ChartStateInFrame(*this));
    // The chart is registered and the message log is up: its first line marks the start.
    ShowPromptMessage(kestrova::strings::k61484, 0);

    // Warnings of the platform layer go to the message log; queued, so a warning from a port's
    // thread never waits for the user-interface thread.
    platform::setWarningSink([this](const std::string& text) {
        QMetaObject::invokeMethod(this, [text] { ShowPromptMessage(text, 2); }, Qt::QueuedConnection);
    });

    m_szProjectRoot = shell::ProjectsRoot();
    m_szUserFileFolder = m_szProjectRoot;
    ReadRecentProjects();
    WriteRecentProjects();

    m_startTimer.setSingleShot(true);
    m_startTimer.setInterval(1000);
    m_startTimer.start();

    m_Languages.ScanLanguageFiles(m_szProgramFolder);
    CSplashWnd::ShowSplash(this);

    shell::StartSounderProgram(m_SounderLink.szFathomixPath, m_szProgramFolder);
    startSounderLink();
    return 0;
}

void CMainFrame::buildMenus()
{
    QHash<int, QAction*> toolbarActions;
    for (QAction* action : m_wndToolBar->actions())
        toolbarActions.insert(action->property(kCommandIdProperty).toInt(), action);

    const auto addItems = [&](auto& self, QMenu* popup, std::span<const shell::cmd::MenuItem> items) -> void {
        for (const shell::cmd::MenuItem& item : items) {
            if (!item.items.empty()) {
                self(self, popup->addMenu(fromUtf8(item.text)), item.items);
                continue;
            }
            if (item.id == 0) {
                popup->addSeparator();
                continue;
            }
            QAction* action = toolbarActions.value(item.id);
            if (!action) {
                action = new QAction(this);
                action->setProperty(kCommandIdProperty, item.id);
                action->setEnabled(false); // the command's work comes later
            }
            // "text\tkeys": the part after the tab is the accelerator the menu shows.
            const QString text = fromUtf8(item.text);
            action->setText(text.section(QLatin1Char('\t'), 0, 0));
            popup->addAction(action);
        }
    };
    for (const shell::cmd::Menu& menu : shell::cmd::MainMenu())
        addItems(addItems, menuBar()->addMenu(fromUtf8(menu.title)), menu.items);
    for (const shell::cmd::Accelerator& accelerator : shell::cmd::Accelerators()) {
        if (QAction* action = CommandAction(accelerator.id))
            action->setShortcut(QKeySequence(fromUtf8(accelerator.keys)));
    }

    const std::pair<int, void (CMainFrame::*)()> projectCommands[] = {
        {shell::cmd::ID_NEW_PROJECT, &CMainFrame::OnNewProject},
        {shell::cmd::ID_OPEN_PROJECT, &CMainFrame::OnOpenProject},
        {shell::cmd::ID_MODIFY_PROJECT, &CMainFrame::OnModifyProject}};
    for (const auto& [id, handler] : projectCommands) {
        QAction* action = CommandAction(id);
        action->setEnabled(true);
        connect(action, &QAction::triggered, this, handler);
    }

    QAction* about = CommandAction(shell::cmd::ID_APP_ABOUT);
    about->setEnabled(true);
    connect(about, &QAction::triggered, this, &CMainFrame::OnAppAbout);
    QAction* quit = CommandAction(shell::cmd::ID_APP_EXIT);
    quit->setEnabled(true);
    connect(quit, &QAction::triggered, this, &QWidget::close);
}

void CMainFrame::buildToolBar()
{
    m_wndToolBar = new CTrueColorToolBar(this);
    m_wndToolBar->setObjectName(QStringLiteral("toolbar59392"));
    m_wndToolBar->setIconSize(QSize(24, 24));
    for (int id : shell::cmd::ToolbarCommands()) {
        if (id == 0) {
            m_wndToolBar->addSeparator();
            continue;
        }
        QAction* action = m_wndToolBar->addAction(shell::ui::CommandIcon(id), QString());
        action->setProperty(kCommandIdProperty, id);
        action->setEnabled(id == shell::cmd::ID_APP_ABOUT);
    }
    addToolBar(Qt::TopToolBarArea, m_wndToolBar);
}

void CMainFrame::buildStatusBar()
{
    for (int i = 0; i < 3; ++i) {
        m_wndStatusPanes[i] = new QLabel(this);
        m_wndStatusPanes[i]->setFixedWidth(kStatusPaneWidths[i]);
        statusBar()->addWidget(m_wndStatusPanes[i]);
    }
    m_wndStatusPanes[0]->setText(fromUtf8(kestrova::strings::k61219) + QLatin1Char(':'));
}

bool CMainFrame::buildBars()
{
    m_wndInfoBar = new CCoolBar(this);
    m_wndDepthBar = new CCoolBar(this);
    if (!m_wndInfoBar->Create(fromUtf8(kestrova::strings::k61223), this, QSize(300, 120), kInfoBarId) ||
        !m_wndDepthBar->Create(QStringLiteral("水深数据"), this, QSize(300, 60), kInfoBarId))
        return false;
    m_pDepthTrace = new CToolBarFathomix_DOCK(*m_pPanelHost, &m_MultiChnData, m_wndDepthBar);
    m_wndDepthBar->setWidget(m_pDepthTrace);

    m_wndInfoTabs = new CCoolTabCtrl(m_wndInfoBar);
    m_wndInfoTabs->Create(CCoolTabCtrl::TabBottom, QRect(0, 0, 100, 100), m_wndInfoBar, kInfoTabsId);
    m_pPromptDlg = new CToolBarPromptDlg;
    m_wndInfoTabs->AddDialogPage(m_pPromptDlg, fromUtf8(kestrova::strings::k61220), shell::ui::LevelImage(1));
    m_pNavDlg = new CToolBarNavDlg([this] { return m_ProjectSettings.nGPS2Use != 0; });
    m_pLayoutDlg = new CToolBarLayoutDlg;
    SetNavWnd(m_pNavDlg->hwnd());
    SetLayoutWnd(m_pLayoutDlg->hwnd());
    m_wndInfoTabs->AddDialogPage(m_pNavDlg, fromUtf8(kestrova::strings::k61221), shell::ui::LevelImage(5));
    m_wndInfoTabs->AddDialogPage(m_pLayoutDlg, fromUtf8(kestrova::strings::k61222), shell::ui::LevelImage(3));
    m_wndInfoBar->setWidget(m_wndInfoTabs);
    m_wndInfoTabs->RefreshLayout();

    addDockWidget(Qt::BottomDockWidgetArea, m_wndInfoBar);
    addDockWidget(Qt::BottomDockWidgetArea, m_wndDepthBar);
    // The depth bar sits right of the information bar.
    splitDockWidget(m_wndInfoBar, m_wndDepthBar, Qt::Horizontal);
    return true;
}

void CMainFrame::BuildDisplayItemList()
{
    m_arrDisplayItems.clear();
    for (std::string_view key : shell::DisplayItemKeys())
        m_arrDisplayItems.emplace_back(std::string(key), std::string());
    m_mapLiveValues["残差"] = std::string();
}

void CMainFrame::ResetSurveyDisplay()
{
    // The chart empties its track through the modules; the guidance pages show cleared records.
    NotifyProjectStep(CFrameModule::ProjectStep::ResetSurveyDisplay);
    m_NavInfo = shell::LineLockInfo{};
    m_LayoutInfo = shell::StakeoutInfo{};
    ClearLiveDisplay();
}

void CMainFrame::ClearLiveDisplay()
{
    // The keys stay: the survey writes its values into them again without allocating.
    for (auto& entry : m_mapLiveValues)
        entry.second.clear();
    if (m_pDataView)
        m_pDataView->ForgetLiveData();
    if (m_pDepthTrace)
        m_pDepthTrace->ForgetLiveData();
    // Empty copies, stake-out page first, then both pages (it ends on its line table): the line lock
    // and the stake-out target themselves stay for the next survey.
    const shell::LineLockInfo nav;
    const shell::StakeoutInfo layout;
    platform::sendMessage(m_hLayoutWnd, platform::msg::WM_LAYOUT_INFO, platform::WPARAM(&layout), 0);
    platform::sendMessage(m_hLayoutWnd, platform::msg::WM_NAV_INFO, platform::WPARAM(&nav), 0);
    platform::sendMessage(m_hNavWnd, platform::msg::WM_NAV_INFO, platform::WPARAM(&nav), 0);
}

void CMainFrame::startSounderLink()
{
    m_link.listen();
    // Link frames arrive on this thread; the modules take them.
    connect(&m_link, &platform::link::LocalLink::frameReceived, this,
            [this](quint32 code, const QByteArray& bytes, qint64 sender) {
                for (const auto& module : m_modules)
                    if (module->OnLinkFrame(code, bytes, sender))
                        return;
            });
    StartSounderLinkThread();
}

void CMainFrame::NotifyProjectStep(CFrameModule::ProjectStep step, const std::filesystem::path& projectFolder)
{
    for (const auto& module : m_modules)
        module->OnProjectStep(step, projectFolder);
}

void CMainFrame::StartSounderLinkThread()
{
    const QString self = m_link.identity();
    shell::SounderLinkThread::Hooks hooks;
    hooks.broadcast = [self] {
        const QByteArray identity = self.toUtf8();
        platform::link::broadcast(g_uSounderLinkMsg, std::string_view(identity.constData(), size_t(identity.size())),
                                  self, platform::survey_link::kAnnounceTimeoutMs);
    };
    hooks.prompt = [](const std::string& text, int level, platform::SendCanceller* canceller) {
        ShowPromptMessage(text, level, canceller);
    };
    // Window placement and the project dialog belong to this thread, not to the link thread. The
    // first handshake of the run brings the project dialog, after the windows are placed.
    hooks.linked = [this] {
        QMetaObject::invokeMethod(this, [this] {
            const bool projectDialog = m_SounderLink.m_bProjectDialogPending != 0;
            for (const auto& module : m_modules)
                module->OnSounderLinked();
            if (projectDialog)
                NewOrOpenProject(1, 1);
        }, Qt::QueuedConnection);
    };
    m_SounderLinkThread.Start(std::move(hooks));
}

void CMainFrame::ReadProgramSettings()
{
    shell::ReadProgramSettings(m_szProgramSettingsFile, *this, m_SounderLink);
}

void CMainFrame::WriteProgramSettings()
{
    std::string error;
    if (!shell::WriteProgramSettings(m_szProgramSettingsFile, *this, m_SounderLink, error) && !error.empty())
        ShowPromptMessage(error, 2);
}

void CMainFrame::ReportFileMessage(const project::UserMessage& message)
{
    ShowPromptMessage(message.text, 2);
    if (!m_setOpenFileMessages.insert(message.text).second)
        return;
    m_pProjectHost->MessageBox(message.text, message.caption, project::MsgButtons::Ok, message.icon);
    m_setOpenFileMessages.erase(message.text);
}

bool CMainFrame::AskYesNo(const QString& text)
{
    return QMessageBox::information(this, fromUtf8(kestrova::strings::k61256), text,
                                    QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (shell::ShouldAskSaveGraphics(g_bGraphicsChanged, m_ChartLoad) &&
        AskYesNo(fromUtf8(kestrova::strings::k61500))) {
        platform::sendMessage(m_pChartView, platform::msg::WM_VIEW_COMMAND, 16, 0);
    }
    if (IsProjectOpen()) {
        m_szAutoProject = (m_szProjectFolder / m_szProjectFileName).string();
        WriteProgramSettings();
        if (!AskYesNo(fromUtf8(shell::ExitQuestion(m_ChartLoad)))) {
            event->ignore();
            return;
        }
    }
    if (m_bSurveying || m_bPaused || m_bConnected)
        OnStopSurvey();
    event->accept();
    OnDestroy();
}

void CMainFrame::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The dock area sizes the bars by their contents until the window has been laid out on the
    // screen, which leaves the information bar a caption tall; its default height is given once that
    // is done. The depth bar shares its row.
    if (!m_bBarsSized) {
        m_bBarsSized = true;
        QMetaObject::invokeMethod(this, [this] {
            resizeDocks({m_wndInfoBar}, {m_wndInfoBar->DefaultSize().height()}, Qt::Vertical);
            shareBottomRow();
        }, Qt::QueuedConnection);
    }
}

int CMainFrame::depthBarShare() const
{
    // The guidance tables of the information bar need the width far more than the depth trace:
    // the depth bar keeps its default width only while that leaves three quarters of the row.
    return std::min(m_wndDepthBar->DefaultSize().width(), width() / 4);
}

void CMainFrame::shareBottomRow()
{
    const int depth = depthBarShare();
    resizeDocks({m_wndInfoBar, m_wndDepthBar}, {width() - depth, depth}, Qt::Horizontal);
}

void CMainFrame::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // A window placed again beside the sounder program, or made narrower, shares the row again when
    // the information bar has lost its part; a crew that widened the bar keeps it so.
    if (m_bBarsSized && event->oldSize().width() != event->size().width())
        QMetaObject::invokeMethod(this, [this] {
            if (m_wndInfoBar->width() < width() - depthBarShare() - kBottomRowSlack)
                shareBottomRow();
        }, Qt::QueuedConnection);
}

void CMainFrame::OnStopSurvey()
{
    for (const auto& module : m_modules)
        if (module->OnFrameStopSurvey())
            return;
    m_bSurveying = 0;
    m_bPaused = 0;
    m_bConnected = 0;
    m_bRecordStopped = 0;
    m_bSurveyStarted = 0;
    m_bPortsRequested = 0;
    if (IsProjectOpen())
        m_SurveyFileSave.WriteProjectSettings(m_szProjectFolder, m_szProjectFileName, m_ProjectSettings);
    m_SurveyFileSave.WriteOrgRecords({}, project::OrgFileStruct{}, true, true);
    m_SurveyFileSave.WriteOrgRecords({}, project::OrgFileStruct{}, false, true);
}

void CMainFrame::OnDestroy()
{
    if (m_bDestroyed)
        return;
    m_bDestroyed = true;
    for (const auto& module : m_modules)
        module->OnFrameDestroy();
    // The link thread works on the frame: it ends before anything else goes.
    m_SounderLinkThread.Stop();
    m_startTimer.stop();
    if (IsProjectOpen())
        m_SurveyFileSave.WriteProjectSettings(m_szProjectFolder, m_szProjectFileName, m_ProjectSettings);
    for (CCommunication* port : {&m_portGps1, &m_portGpsForward, &m_portGps2, &m_portSpare, &m_portCompass,
                                 &m_portMarkOut, &m_portInclinometer, &m_portPressure}) {
        if (port->IsThreadAlive())
            port->ClosePort();
    }
}

bool CMainFrame::IsFrameIdle() const
{
    return !m_bSurveying && !m_bConnected && !m_bPaused;
}

void CMainFrame::NewOrOpenProject(int bAtStartUp, int nMode)
{
    m_SounderLink.m_bProjectDialogPending = 0;
    m_pProjectSession->NewOrOpenProject(bAtStartUp, nMode);
}

void CMainFrame::OnNewProject()
{
    if (IsFrameIdle())
        NewOrOpenProject(0, 0);
}

void CMainFrame::OnOpenProject()
{
    if (IsFrameIdle())
        NewOrOpenProject(0, 1);
}

void CMainFrame::OnModifyProject()
{
    if (IsFrameIdle())
        m_pProjectSession->OnModifyProject();
}

bool CMainFrame::OpenProject(const std::filesystem::path& path)
{
    return m_pProjectSession->OpenProject(path);
}

int CMainFrame::CreateProject(const std::string& name, int bTemplate)
{
    return m_pProjectSession->CreateProject(name, bTemplate);
}

int CMainFrame::ReadRecentProjects()
{
    return m_pProjectSession->ReadRecentProjects();
}

int CMainFrame::WriteRecentProjects()
{
    return m_pProjectSession->WriteRecentProjects();
}

void CMainFrame::OnAppAbout()
{
    CAboutDlg about(this);
    about.exec();
}

platform::LRESULT CMainFrame::onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam)
{
    platform::LRESULT result = 0;
    for (const auto& module : m_modules)
        if (module->OnFrameMessage(msg, wParam, lParam, &result))
            return result;
    return 0;
}

QAction* CMainFrame::CommandAction(int id) const
{
    for (QAction* action : findChildren<QAction*>()) {
        if (action->property(kCommandIdProperty).toInt() == id)
            return action;
    }
    return nullptr;
}
