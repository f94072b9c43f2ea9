/*
 * Connects the acquisition engine to the main frame: menu and toolbar actions call the engine, and
 * the engine calls back through this module for messages, status text and view commands. The
 * constructor connects the actions, links the chart if there is one and then sets the initial
 * enabling; the destructor takes the chart links off again. The chart pulls its guidance state
 * through callbacks and reports mode, lock and channel changes the same way. Settings dialogs work
 * on the frame's project settings. Free functions at the end attach the module to a frame or start
 * a survey without a user.
 */
#include "acquisition/ui/survey_module.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>

#include "acquisition/ui/chart_links.h"
#include "acquisition/ui/line_lock_set_dlg.h"
#include "acquisition/ui/satellite_view_dlg.h"
#include "acquisition/ui/settings_commands.h"
#include "chart/depth_labels.h"
#include "devices/ui/beacon_station_set.h"
#include "devices/ui/rover_radio_format.h"
#include "devices/ui/set_base.h"
#include "platform/c_number.h"
#include "platform/message_ids.h"
#include "shell/command_ids.h"

namespace acquisition::ui {

namespace {

// The length is passed explicitly because a string_view need not end in a zero byte.
QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Commands whose enabling follows the survey flags and the receiver model.
constexpr int kStateCommands[] = {ID_CONNECT,     ID_START_SURVEY, ID_PAUSE_SURVEY,         ID_STOP_SURVEY,
                                  ID_STOP_RECORD, ID_BEACON_AUTO,  ID_BEACON_STATION_SELECT};

} // namespace

// The frame itself fills four of the five roles and its save object the fifth. The sounder link
// module uses this too, so both work on the same frame.
SurveyFrameRefs FrameRefs(CMainFrame& f)
{
    return SurveyFrameRefs{.data = f, .project = f, .files = f.m_SurveyFileSave, .ports = f, .state = f};
}

// Handlers connected here capture this or the engine pointer but are bound to the lifetime of the
// frame's actions, so the module has to live as long as those actions can fire.
CSurveyModule::CSurveyModule(CMainFrame& frame)
    : m_frame(frame),
      m_engine(std::make_unique<CSurveyAcquisition>(FrameRefs(frame), *this)),
      m_runDialog([](QDialog& dialog) { return dialog.exec(); })
{
    CSurveyAcquisition* engine = m_engine.get();
    // Commands that need nothing beyond one engine call. Those that also refresh an action, or
    // open a dialog first, get their own lambdas below.
    const std::pair<int, void (CSurveyAcquisition::*)()> commands[] = {
        {ID_CONNECT, &CSurveyAcquisition::OnConnect},         {ID_START_SURVEY, &CSurveyAcquisition::OnStartSurvey},
        {ID_PAUSE_SURVEY, &CSurveyAcquisition::OnPauseSurvey}, {ID_STOP_RECORD, &CSurveyAcquisition::OnStopRecord},
        {ID_NET_CONNECT, &CSurveyAcquisition::OnNetConnect},
        {ID_NET_DISCONNECT, &CSurveyAcquisition::OnNetDisconnect},
    };
    // The init-capture copies the member pointer into the closure, which must not depend on the
    // table since that ends with the constructor.
    for (const auto& [id, handler] : commands)
        connectCommand(id, [engine, handler = handler] { (engine->*handler)(); });
    connectCommand(ID_BEACON_AUTO, [this] {
        m_engine->OnBeaconAutoMode();
        SurveyStateChanged();
    });
    connectCommand(ID_NEW_RECORD_FILE, [this] { OnNewRecordFile(); });
    connectCommand(ID_DIFF_FORMAT, [this] { OnDiffFormat(); });
    connectCommand(ID_BEACON_STATION_SELECT, [this] { OnBeaconStationSelect(); });
    connectCommand(ID_BASE_SETUP, [this] { OnBaseStationSetup(); });
    connectCommand(ID_SATELLITE_VIEW, [this] { OnSatelliteView(); });
    connectCommand(shell::cmd::ID_ADJUST_WIZARD, [this] { OnAdjustWizard(); });
    // A checkable action flips its own mark when triggered. The mark is therefore set again from
    // the mode the chart is really in, in case the engine did not switch it.
    connectCommand(ID_SELECT_LINE, [this] {
        m_engine->OnSelectLine();
        updateSelectLineCommand();
    });
    connectCommand(ID_LINE_LOCK, [this] { OnLineLock(); });
    connectCommand(ID_STOP_SURVEY, [this] { OnStopSurvey(); });
    connectCommand(ID_AUTO_LINE_CHANGE, [this] {
        m_engine->OnAutoLineChange();
        m_frame.UpdateCommandStates(); // the check mark, also when the chart found no boundaries
    });
    connectCommand(ID_PLOT_REF_POINTS, [this] { OnPlotRefPoints(); });
    // CommandAction can give null, so a frame without this action is accepted. The mark itself is
    // set by updateSelectLineCommand.
    if (QAction* select = frame.CommandAction(ID_SELECT_LINE))
        select->setCheckable(true);
    if (QAction* beaconAuto = frame.CommandAction(ID_BEACON_AUTO))
        beaconAuto->setCheckable(true);

    // The rules read settings that change outside the survey (the receiver model): menus apply
    // them again whenever they open.
    for (QMenu* menu : frame.menuBar()->findChildren<QMenu*>())
        QObject::connect(menu, &QMenu::aboutToShow, menu, [this] { SurveyStateChanged(); });

    // The space key asks for the next fix to be recorded, while there is a chart to steer by.
    auto* space = new QAction(&frame);
    space->setShortcut(QKeySequence(Qt::Key_Space));
    space->setShortcutContext(Qt::WindowShortcut);
    // An action's shortcut works only once the action belongs to a widget; being a child object of
    // the frame is not enough.
    frame.addAction(space);
    // Only raises a request flag on the frame; no record is written here.
    QObject::connect(space, &QAction::triggered, space, [&frame] {
        if (frame.m_pChartView)
            frame.m_bManualRecord = 1;
    });
    // The chart has to be in the frame by now: linkChart returns without linking when it finds
    // none.
    linkChart();
    SurveyStateChanged();
}

CSurveyModule::~CSurveyModule()
{
    // The links hold lambdas that refer to this module and its engine. They are replaced by empty
    // ones while both still exist, so that the chart cannot call into destroyed objects.
    if (chart::ui::CGraphView* view = ChartView()) {
        view->StopFollowingFixes();
        view->SetGuidanceLink({});
        view->SetGraphicsFilesLink({});
        view->SetDrawLink({});
    }
}

// Looked up at each call instead of being cached, so callers must expect null whenever the frame
// has no chart.
chart::ui::CGraphView* CSurveyModule::ChartView() const
{
    return chart::ui::CGraphView::FindIn(m_frame);
}

// Fills one GuidanceLink with callbacks in both directions. The chart asks for state, depth labels
// and the current record, and it reports lock, mode and channel boundaries back to the engine. The
// lambdas hold references, which is why the destructor has to remove the link.
void CSurveyModule::linkChart()
{
    chart::ui::CGraphView* view = ChartView();
    if (!view)
        return;
    CSurveyAcquisition& e = *m_engine;
    CMainFrame& f = m_frame;
    chart::ui::GuidanceLink link;
    // Builds a new snapshot at every call, so the chart sees current flags without being notified
    // of changes. Note that surveying asks for exactly 1, whereas the other integer flags count
    // any non-zero value as set.
    link.state = [&e, &f] {
        chart::ui::GuidanceView g;
        g.centreVessel = f.m_bBoatCentred != 0;
        g.headingUp = f.m_bHeadingUp != 0;
        g.surveying = f.m_bSurveying == 1;
        g.autoChangeChannel = e.m_bAutoLineChange != 0;
        g.pointStakeout = f.m_bPointLayoutOn != 0;
        g.targetActive = e.m_Stakeout.active != 0;
        g.targetX = e.m_Stakeout.target.point.x, g.targetY = e.m_Stakeout.target.point.y;
        g.autoSelLine = f.bAutoSelLine != 0;
        g.lockDistance = f.dLockDis;
        g.locked = e.m_LineLock.locked != 0;
        g.offset = e.m_LineLock.gps1.offset;
        g.gps2Data = e.Gps2Delivering();
        g.lockKind = e.m_LineLock.kind;
        g.lockStart = e.m_LineLock.start, g.lockEnd = e.m_LineLock.end;
        g.lockArc = e.m_LineLock.arc;
        g.alarm = {f.dMinLayoutPrompt, f.dMaxLayoutPrompt, f.bSoundPrompt != 0};
        return g;
    };
    link.depthLabels = [&f] { return chart::ChannelDepthLabels(f.m_MultiChnData, f.m_ProjectSettings.MultiChn); };
    link.statusText = [&f](const std::string& text) {
        // The chart writes to pane 1 and the engine, through SetStatusPane, to pane 2, so the two
        // do not overwrite each other.
        if (f.m_wndStatusPanes[1])
            f.m_wndStatusPanes[1]->setText(QString::fromStdString(text));
    };
    link.currentRecord = [&e](chart::SurveyPoint& point) {
        point = ChartPointOfRecord(e.m_Gps1Record);
        return true;
    };
    link.lockChanged = [&e](const chart::LockTarget& target) { ApplyLockTarget(e.m_LineLock, target); };
    // The chart can change its mode by itself, so the select-line action is refreshed from here as
    // well as from the menu command.
    link.modeChanged = [this](int mode) {
        m_engine->OnChartModeChanged(mode);
        updateSelectLineCommand();
    };
    link.channel = [&e](const chart::ChannelBoundaries& b) {
        // The chart and the engine have separate point types, so each boundary is copied point by
        // point; order and count are kept, and an empty boundary stays empty.
        auto plane = [](const std::vector<chart::XY>& v) {
            std::vector<XY> out;
            for (const chart::XY& p : v)
                out.push_back({p.x, p.y});
            return out;
        };
        e.SetChannelBoundaries(plane(b.first), plane(b.second), b.width, b.found);
    };
    view->SetGuidanceLink(std::move(link));
    // Subscribed after the guidance link is set, so a fix that reaches the view finds its
    // callbacks in place.
    view->FollowFixes(f.m_arrFixListeners);
    LinkChartFilesAndDrawing(f, e, *view);
}

// Connects the handler to every action of the frame that carries this command id, and enables it.
// Actions created later are not covered.
void CSurveyModule::connectCommand(int id, std::function<void()> handler)
{
    // The menu item and the toolbar button may be separate actions of the same command.
    for (QAction* action : m_frame.findChildren<QAction*>()) {
        // An action without the property reads as 0 here, so 0 must not be used as a command id.
        if (action->property("commandId").toInt() != id)
            continue;
        action->setEnabled(true);
        QObject::connect(action, &QAction::triggered, action, handler);
    }
}

void CSurveyModule::OnNewRecordFile()
{
    // Record files live in the project's Data folder; without a project there is nowhere to start one.
    if (m_frame.m_szDataFolder.empty())
        return;
    m_engine->StartNewRecordFile();
}

void CSurveyModule::OnDiffFormat()
{
    const auto& s = m_frame.m_ProjectSettings;
    CRoverRadioFormat dialog(s.nGPS1DifFormat, s.nGPS2DifFormat, s.nGPS2Use != 0, s.nGPS1Type, s.nGPS2Type, &m_frame);
    // The dialog works on copies of the formats; the engine gets the chosen pair only on OK.
    if (m_runDialog(dialog) == QDialog::Accepted)
        m_engine->ApplyDiffFormats(dialog.m_nGps1DiffFormat, dialog.m_nGps2DiffFormat);
}

void CSurveyModule::OnBeaconStationSelect()
{
    // The engine decides first whether the list may be shown; a refusal ends the command before a
    // dialog is built.
    if (!m_engine->MayShowBeaconStations())
        return;
    const auto& s = m_frame.m_ProjectSettings;
    // Filled by position, so the order port, baud rate, parity, byte size, stop bit has to match
    // the declaration of the struct.
    const BeaconPortSettings port{s.nGps1Port, s.nGps1Bandrate, s.nGps1Parity, s.nGps1Bytesize, s.nGps1Stopbit};
    CBeaconStationSet dialog(m_frame.m_arrBeaconStations, port, DialogServices::standard(), &m_frame);
    m_runDialog(dialog);
}

void CSurveyModule::OnSatelliteView()
{
    CSateliteInformation view(*this, m_frame.m_ProjectSettings.GPS1LimitAngle, &m_frame);
    // Accepting the satellite view means going on to the base station setup, started from the
    // position texts just shown. Closing it otherwise changes nothing.
    if (m_runDialog(view) != QDialog::Accepted)
        return;
    const SatelliteFixTexts shown = view.ShownTexts();
    OnBaseStationSetup(&shown);
}

// Runs the base station dialog and stores the result in the project settings. With shown set, the
// position comes from the satellite view; with null, from the stored settings. Interval, antenna
// height, format and station id come from the settings in both cases.
void CSurveyModule::OnBaseStationSetup(const SatelliteFixTexts* shown)
{
    auto& s = m_frame.m_ProjectSettings;
    CSetBase dialog(*this, DialogServices::standard(), &m_frame);
    if (shown) {
        const BaseStartTexts start = BaseStartTextsOf(*shown);
        dialog.m_strCoord1 = QString::fromStdString(start.latitude);
        dialog.m_strCoord2 = QString::fromStdString(start.longitude);
        dialog.m_strCoord3 = QString::fromStdString(start.height);
        dialog.m_nCoordType = CSetBase::kGeodetic;
    } else {
        // The stored numbers pass through text and back, so accepting unchanged geodetic values
        // keeps just the printed digits: a height of 12.3456 is shown as "12.346" and then stored
        // as 12.346.
        dialog.m_strCoord1 = QString::asprintf("%.8f", s.dBaseLat);
        dialog.m_strCoord2 = QString::asprintf("%.8f", s.dBaseLon);
        dialog.m_strCoord3 = QString::asprintf("%.3f", s.dBaseAlt);
    }
    dialog.m_nInterval = s.BaseInter;
    dialog.m_dAntennaHeight = s.BaseAntH;
    dialog.m_nDiffFormat = s.BaseFormat;
    dialog.m_strBaseID = QString::fromStdString(s.szBaseID);
    // The members above have to be set before this call, which brings them into the controls.
    dialog.showMembers();
    if (m_runDialog(dialog) != QDialog::Accepted)
        return;
    // The dialog took only texts that are numbers in their ranges.
    auto number = [](const QString& text) { return platform::parseWholeFinite(text.toStdString()).value_or(0.0); };
    // Geodetic texts are stored as typed. Plane coordinates are first turned into latitude,
    // longitude and height with the frame's conversion parameters, so the settings hold a geodetic
    // position whichever type was chosen.
    if (dialog.m_nCoordType == CSetBase::kGeodetic) {
        s.dBaseLat = number(dialog.m_strCoord1);
        s.dBaseLon = number(dialog.m_strCoord2);
        s.dBaseAlt = number(dialog.m_strCoord3);
    } else {
        double lat = 0, lon = 0, h = 0;
        CConvert convert;
        convert.LocalPlaneToWgs84(number(dialog.m_strCoord1), number(dialog.m_strCoord2), number(dialog.m_strCoord3),
                                  m_frame.m_ConvertPar, &lat, &lon, &h);
        // The computed angles go through ConvertAngle before they are stored, unlike typed ones;
        // the height needs no such step.
        s.dBaseLat = CConvert::ConvertAngle(lat, false, 8);
        s.dBaseLon = CConvert::ConvertAngle(lon, false, 8);
        s.dBaseAlt = h;
    }
    s.szBaseID = dialog.m_strBaseID.toStdString();
    s.BaseFormat = dialog.m_nDiffFormat;
    s.BaseInter = dialog.m_nInterval;
    s.BaseAntH = dialog.m_dAntennaHeight;
    // The settings in memory have already changed at this point. Without an open project there is
    // no file to write them to, so the values last only in memory and the user is told.
    if (m_frame.IsProjectOpen())
        m_frame.m_SurveyFileSave.WriteProjectSettings(m_frame.m_szProjectFolder, m_frame.m_szProjectFileName, s);
    else
        MessageBox(kNoProjectOpen, "提示");
}

void CSurveyModule::OnLineLock()
{
    chart::ui::CGraphView* view = ChartView();
    CLineLockSetDlg dialog(m_frame.bAutoSelLine != 0, m_frame.dLockDis, &m_frame);
    if (m_runDialog(dialog) != QDialog::Accepted)
        return;
    // The distance is passed on as text, leaving its reading to the engine. Without a chart the
    // mode given is kModeNone.
    m_engine->ApplyLineLockDialog(dialog.AutomaticChosen(), dialog.DistanceText().toStdString(),
                                  view ? view->OperateMode() : chart::ui::kModeNone);
    updateSelectLineCommand();
}

void CSurveyModule::OnPlotRefPoints()
{
    chart::ui::CGraphView* view = ChartView();
    if (!view)
        return;
    QFileDialog dialog(&m_frame, QStringLiteral("打开文件"), QString::fromStdString(m_frame.m_szDataFolder.string()),
                       QStringLiteral("原始文件(*.dat); 数据文件(*.org) (*.org *.dat)"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::HideNameFilterDetails); // the two kinds are named in the text
    // The test for an empty selection protects front() below, which requires at least one file.
    if (m_runDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // Qt keeps override cursors on a stack, so this call must be matched by exactly one restore.
    // No return may be added between the two.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const chart::PointImport read = view->PlotRefPoints(dialog.selectedFiles().front().toStdString());
    QApplication::restoreOverrideCursor();
    // A file that went between the choice and the reading: the user is told, nothing is drawn.
    if (!read.opened && !read.message.empty())
        MessageBox(read.message, "提示");
}

// Brings every select-line action in line with the frame: disabled while point layout is on,
// checked only while a chart exists and is in select-line mode.
void CSurveyModule::updateSelectLineCommand()
{
    const chart::ui::CGraphView* view = ChartView();
    for (QAction* action : m_frame.findChildren<QAction*>()) {
        if (action->property("commandId").toInt() != ID_SELECT_LINE)
            continue;
        action->setEnabled(!m_frame.m_bPointLayoutOn);
        action->setChecked(view && view->OperateMode() == chart::ui::kModeSelectLine);
    }
}

void CSurveyModule::OnStopSurvey()
{
    m_engine->OnStopSurvey();
    // Stopped: what the panels show of the last fix and depth is no longer current.
    if (!m_frame.m_bSurveying && !m_frame.m_bPaused && !m_frame.m_bConnected)
        m_frame.ClearLiveDisplay();
}

bool CSurveyModule::OnUpdateCommand(int id, shell::CommandState& state)
{
    // Answers for this one command; for other ids it returns false and leaves state untouched.
    if (id != ID_AUTO_LINE_CHANGE)
        return false;
    state = {true, true, m_engine->m_bAutoLineChange != 0};
    return true;
}

bool CSurveyModule::OnFrameStopSurvey()
{
    // Stops through the engine directly, without the clearing of the live display that the menu
    // command adds.
    m_engine->OnStopSurvey();
    return true;
}

// Does the survey's share of opening or creating a project, one step per call, in the order in
// which the frame sends them. Steps without a case do nothing here.
void CSurveyModule::OnProjectStep(ProjectStep step, const std::filesystem::path& projectFolder)
{
    // The device-file folder does not change with the project: the user rows are read again from
    // it; the position state starts afresh.
    switch (step) {
    case ProjectStep::LoadGpsDefFile:
        m_engine->m_DeviceTables.LoadGpsDefFile(m_frame.m_szUserFileFolder);
        break;
    case ProjectStep::LoadSounderDef:
        m_engine->m_DeviceTables.LoadSounderDef(m_frame.m_szUserFileFolder);
        break;
    case ProjectStep::ResetPositionData:
        m_engine->ResetPositionData();
        break;
    case ProjectStep::ReadLineLockConfig:
        // The only step here that reads from the project folder itself; the flag for automatic
        // line change is then taken over from the project.
        m_engine->ReadLineLockSettings(projectFolder);
        m_engine->TakeAutoLineChangeFromProject();
        break;
    case ProjectStep::ResetSurveyDisplay:
        // Also after a new project, whose settings the line-lock step does not read.
        m_engine->TakeAutoLineChangeFromProject();
        // A project created or opened: the vessel of the one before has no position in it.
        VesselPositionLost();
        break;
    case ProjectStep::ReadPtLayoutConfig:
        // The stake-out settings file is read by the stake-out panels' module when it is attached.
        break;
    default:
        break;
    }
}

// Stops the engine's watchdog and pressure commands when the frame goes; the destructor body deals
// only with the chart.
void CSurveyModule::OnFrameDestroy()
{
    m_engine->m_watchdog.stop();
    m_engine->m_pressureCommands.stop();
}

void CSurveyModule::MessageBox(std::string_view text, std::string_view caption)
{
    // Modal: the engine's call returns only after the user has closed the box, while other events
    // continue to be handled in the meantime.
    QMessageBox::information(&m_frame, fromUtf8(caption), fromUtf8(text));
}

void CSurveyModule::SetStatusPane(std::string_view text)
{
    if (QLabel* pane = m_frame.m_wndStatusPanes[2]) {
        pane->setText(fromUtf8(text));
        // Painted at once instead of on return to the event loop, so the text is visible even if
        // the caller goes on to block.
        pane->repaint();
    }
}

// Reapplies the engine's rules to the commands in kStateCommands and the beacon check mark. It
// only reads state, so it can be called as often as needed. The select-line action is looked after
// by updateSelectLineCommand instead.
void CSurveyModule::SurveyStateChanged()
{
    for (QAction* action : m_frame.findChildren<QAction*>()) {
        const int id = action->property("commandId").toInt();
        for (int command : kStateCommands)
            if (id == command)
                action->setEnabled(m_engine->IsCommandEnabled(id));
        if (id == ID_BEACON_AUTO)
            action->setChecked(m_engine->m_bBeaconAutoMode != 0);
    }
}

void CSurveyModule::LiveDataLost()
{
    m_frame.ClearLiveDisplay();
}

void CSurveyModule::VesselPositionLost()
{
    // Without a chart there is no drawn vessel to forget, and the call does nothing.
    if (chart::ui::CGraphView* view = ChartView())
        view->ForgetVesselPosition();
}

void CSurveyModule::SendViewCommand(int command)
{
    if (m_frame.m_pChartView)
        platform::sendMessage(m_frame.m_pChartView, platform::msg::WM_VIEW_COMMAND, command, 0);
}

void CSurveyModule::SendMarkToSounderApp(std::string_view mark)
{
    // Empty until a sender has been installed, as the sounder link module does; until then marks
    // are dropped silently.
    if (m_markSender)
        m_markSender(mark);
}

platform::HWND CSurveyModule::PointScanWindow()
{
    // The cast gives null both for no dialog and for one that is not a message receiver; either
    // way the caller gets an empty handle.
    if (auto* scan = dynamic_cast<platform::MessageReceiver*>(m_frame.m_pPointScanDlg))
        return scan->hwnd();
    return {};
}

int CSurveyModule::Gps1ModelIndex() const
{
    return m_frame.m_ProjectSettings.nGPS1Type;
}

const CDeviceTables& CSurveyModule::DeviceTables() const
{
    return m_engine->m_DeviceTables;
}

const ConvertPar& CSurveyModule::WorkingConvertPar() const
{
    return m_frame.m_ConvertPar;
}

devices::FixSubscription CSurveyModule::SetFixDialog(devices::FixListener listener)
{
    return m_frame.SetFixDialog(std::move(listener));
}

bool CSurveyModule::OpenGps1Port(int mode)
{
    return m_engine->OpenGps1Port(mode) != 0;
}

void CSurveyModule::SetFixDialogMode(int mode)
{
    m_frame.m_nFixDialogMode = mode;
    // The dialog opened the port for itself; a port the survey holds stays open.
    if (mode == 0 && !m_frame.m_bConnected && !m_frame.m_bSurveying && !m_frame.m_bPaused &&
        !m_frame.m_bRecordStopped && m_frame.m_portGps1.IsThreadAlive())
        m_frame.m_portGps1.ClosePort();
}

bool CSurveyModule::SendToGps1Port(std::string_view text)
{
    return m_frame.m_portGps1.WriteString(text);
}

CCommunication* CSurveyModule::Gps1Port()
{
    return &m_frame.m_portGps1;
}

bool StartSurveyUnattended(CMainFrame& frame, const std::filesystem::path& projectFile)
{
    // No project dialog after the handshake: the project is given.
    frame.m_SounderLink.m_bProjectDialogPending = 0;
    if (!frame.OpenProject(projectFile))
        return false;
    // The order matters: isEnabled is read anew for each command, so starting is judged by the
    // state that connecting has left behind. A missing or disabled action is skipped without a
    // message.
    for (int command : {ID_CONNECT, ID_START_SURVEY})
        if (QAction* action = frame.CommandAction(command); action && action->isEnabled())
            action->trigger();
    // Reports whether a survey is actually running, so a skipped or failed command shows up as
    // false.
    return frame.m_bSurveying != 0;
}

CSurveyModule& AttachSurveyModule(CMainFrame& frame)
{
    auto module = std::make_unique<CSurveyModule>(frame);
    // The reference is taken before the move. Ownership passes to the frame but the object stays
    // at the same address, so the reference remains valid while the frame keeps the module.
    CSurveyModule& attached = *module;
    frame.AttachModule(std::move(module));
    return attached;
}

CSurveyAcquisition& AttachSurvey(CMainFrame& frame)
{
    return AttachSurveyModule(frame).Acquisition();
}

} // namespace acquisition::ui
