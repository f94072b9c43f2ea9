// The frame's view and toggle commands: chart commands forwarded to the chart view, the display
// switches and speed units, the update rules of every command and the keyboard.
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <algorithm>
#include <utility>

#include "coordtools/ui/point_lib_dlg.h"
#include "platform/c_number.h"
#include "platform/message_ids.h"
#include "shell/app_globals.h"
#include "shell/command_ids.h"
#include "shell/string_table.h"
#include "shell/ui/cool_bar.h"
#include "shell/ui/depth_trace.h"
#include "shell/ui/main_frame.h"
#include "shell/ui/point_layout_dlg.h"

using namespace shell::cmd;

namespace {

// Marks an action as a command and holds its id; commandActions leaves out actions without it.
constexpr char kCommandIdProperty[] = "commandId";

// Commands that flip a switch of the frame.
constexpr int kSwitchCommands[] = {ID_SNAP_REF_POINT, ID_BOAT_CENTRED, ID_SHOW_GRID, ID_HEADING_UP,
                                   ID_SHOW_POINT_NUMBER, ID_REVERSE_LINE, ID_SHOW_INFO_VIEW, ID_SHOW_DATA_VIEW,
                                   ID_SHOW_DEPTH_BAR, ID_SPEED_KMH, ID_SPEED_KNOTS, ID_SPEED_MS, ID_STOP_RECORD,
                                   ID_CLEAR_SECTION};

// Every menu and toolbar action of a command, by the command id.
QList<QAction*> commandActions(const QWidget& frame)
{
    QList<QAction*> actions;
    for (QAction* action : frame.findChildren<QAction*>())
        if (action->property(kCommandIdProperty).isValid())
            actions.push_back(action);
    return actions;
}

// The search starts at the parent, so an object is not its own ancestor, and a null object gives
// false.
bool isAncestor(const QObject* ancestor, const QObject* object)
{
    for (const QObject* o = object ? object->parent() : nullptr; o; o = o->parent())
        if (o == ancestor)
            return true;
    return false;
}

} // namespace

// Without a chart view the command is dropped, so callers need not check for one.
void CMainFrame::SendViewCommand(int code)
{
    if (m_pChartView)
        platform::sendMessage(m_pChartView, platform::msg::WM_VIEW_COMMAND, platform::WPARAM(code), 0);
}

// Gives each known command action its handler and enables it, then starts the state updates. Call
// it once, after the menus and toolbars exist: a second call would connect the handlers again, and
// a switch would flip twice and end where it began.
void CMainFrame::connectFrameCommands()
{
    for (QAction* action : commandActions(*this)) {
        const int id = action->property(kCommandIdProperty).toInt();
        // A code of zero means the id is not a chart command, and the tests below get their turn.
        if (const int code = shell::ChartCommandCode(id)) {
            action->setEnabled(true);
            connect(action, &QAction::triggered, this, [this, code] { SendViewCommand(code); });
        } else if (std::find(std::begin(kSwitchCommands), std::end(kSwitchCommands), id) != std::end(kSwitchCommands)) {
            action->setEnabled(true);
            connect(action, &QAction::triggered, this, [this, id] { toggleSwitch(id); });
        } else if (id == ID_POINT_LAYOUT) {
            action->setEnabled(true);
            connect(action, &QAction::triggered, this, &CMainFrame::OnPointLayout);
        } else if (id == ID_TRACK_EXPORT) {
            action->setEnabled(true);
            connect(action, &QAction::triggered, this, [this] {
                if (m_pChartView)
                    platform::sendMessage(m_pChartView, platform::msg::WM_VIEW_TRACKEXPORT, 0, 0);
            });
        } else if (id == ID_INFO_LIST) {
            action->setEnabled(true);
            connect(action, &QAction::triggered, this,
                    [this] { platform::sendMessage(m_hDataView, platform::msg::WM_DATAVIEW_COMMAND, 3, 0); });
        }
    }
    // A new action group is exclusive, so checking one of these actions unchecks the others in it.
    auto* nodeDisplay = new QActionGroup(this);
    for (const int id : kNodeDisplayCommands)
        if (QAction* action = CommandAction(id))
            nodeDisplay->addAction(action);
    // The states follow the frame whenever a menu opens and, for the toolbar, a few times a second.
    for (QMenu* menu : menuBar()->findChildren<QMenu*>())
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandStates);
    connect(&m_commandStateTimer, &QTimer::timeout, this, &CMainFrame::UpdateCommandStates);
    m_commandStateTimer.start(250);
    // Installed on the application, the filter sees the events of all its objects, dialogs
    // included; handleFrameKey sorts out those that concern the frame.
    qApp->installEventFilter(this);
    UpdateCommandStates();
}

// Flips the frame's own state, not the action's check mark. Qt has already toggled a checkable
// action by the time triggered arrives, so the update at the end sets the mark from the real
// state, on the menu and the toolbar alike. An unknown id changes nothing.
void CMainFrame::toggleSwitch(int id)
{
    switch (id) {
    case ID_SNAP_REF_POINT: g_bRefPointSnap = !g_bRefPointSnap; break;
    case ID_BOAT_CENTRED: m_bBoatCentred = !m_bBoatCentred; break;
    case ID_SHOW_GRID:
        // The grid is part of the chart's composed frame: repainting the window would show the old one.
        m_bShowGrid = !m_bShowGrid;
        SendViewCommand(shell::vc::VC_INVALIDATE);
        break;
    case ID_HEADING_UP:
        // Leaving heading-up turns the chart back about its centre first; entering it puts the
        // vessel's fixed pixel left of the middle and a third down, so more lies ahead of it.
        if (m_bHeadingUp) {
            SendViewCommand(shell::vc::VC_ROTATE_AT_CENTRE);
        } else {
            // For a frame 1150 wide and 900 high this gives about 500 across and 300 down.
            m_ProjectSettings.GraphX2 = width() / 2.3;
            m_ProjectSettings.GraphY2 = height() / 3;
        }
        // Flipped only after the rotation command above, which is thus sent while the frame still
        // reports heading-up; the redraw below is sent with the new state.
        m_bHeadingUp = !m_bHeadingUp;
        SendViewCommand(shell::vc::VC_INVALIDATE);
        break;
    case ID_SHOW_POINT_NUMBER:
        m_bShowPointNumber = !m_bShowPointNumber;
        SendViewCommand(shell::vc::VC_INVALIDATE);
        break;
    case ID_REVERSE_LINE: m_bReverseLine = !m_bReverseLine; break;
    case ID_SHOW_INFO_VIEW:
        m_bShowInfoView = !m_bShowInfoView;
        m_wndInfoBar->setVisible(m_bShowInfoView);
        break;
    case ID_SHOW_DATA_VIEW:
        m_bShowDataView = !m_bShowDataView;
        if (m_bShowDataView)
            m_wndSplitter->ShowPaneColumn();
        else
            m_wndSplitter->HidePaneColumn(0);
        break;
    case ID_SHOW_DEPTH_BAR:
        m_bShowDeepView = !m_bShowDeepView;
        m_wndDepthBar->setVisible(m_bShowDeepView);
        break;
    // The three unit commands set a value and do not flip one, so choosing the current unit again
    // changes nothing.
    case ID_SPEED_KMH: m_nSpeedUnit = 1; break;
    case ID_SPEED_KNOTS: m_nSpeedUnit = 2; break;
    case ID_SPEED_MS: m_nSpeedUnit = 3; break;
    case ID_STOP_RECORD:
        // The session stays connected; fixes are no longer recorded.
        m_bSurveying = 0;
        m_bRecordStopped = 1;
        break;
    case ID_CLEAR_SECTION:
        // The depth trace takes the request when it next draws.
        m_bClearSection = 1;
        if (m_pDepthTrace)
            m_pDepthTrace->update();
        break;
    default: return;
    }
    UpdateCommandStates();
}

// Copies what the command rules need into one plain value, so the rules do not reach into the
// frame. A new rule that depends on other state needs a field filled here.
shell::FrameCommandState CMainFrame::CommandStateNow() const
{
    shell::FrameCommandState s;
    s.surveying = m_bSurveying;
    s.paused = m_bPaused;
    s.connected = m_bConnected;
    s.recordStopped = m_bRecordStopped;
    s.projectOpen = !m_szProjectFolder.empty();
    s.chart = m_ChartLoad;
    s.operateMode = g_nOperateMode;
    s.graphicsChanged = g_bGraphicsChanged;
    s.refPointSnap = g_bRefPointSnap;
    s.boatCentred = m_bBoatCentred;
    s.showGrid = m_bShowGrid;
    s.headingUp = m_bHeadingUp;
    s.showPointNumber = m_bShowPointNumber;
    s.showNodes = m_bShowNode != 0;
    s.reverseLine = m_bReverseLine;
    s.lineLocked = m_NavInfo.locked;
    s.showInfoView = m_bShowInfoView;
    s.showDataView = m_bShowDataView;
    // Asks the bar itself and not m_bShowDeepView, so hiding it by another route is noticed too.
    // isHidden, unlike isVisible, does not report the bar as gone merely because the frame is not
    // on screen.
    s.depthBarVisible = m_wndDepthBar && !m_wndDepthBar->isHidden();
    s.speedUnit = m_nSpeedUnit;
    s.pointLayoutOn = m_bPointLayoutOn;
    s.gps1Type = m_ProjectSettings.nGPS1Type;
    s.sounderType = m_ProjectSettings.nSounderType;
    s.showTrack = m_ProjectSettings.bShowTrack;
    s.showTrackLine = m_ProjectSettings.bShowTrackLine;
    s.filter = m_ProjectSettings.bFilter;
    s.netSend = m_ProjectSettings.bNetSend;
    return s;
}

void CMainFrame::UpdateCommandStates()
{
    // One snapshot serves the whole pass, so all the actions are judged by the same state.
    const shell::FrameCommandState now = CommandStateNow();
    for (QAction* action : commandActions(*this)) {
        const int id = action->property(kCommandIdProperty).toInt();
        shell::CommandState state;
        bool decided = false;
        // Modules are asked in order and the first to decide wins; the frame's own rule is
        // consulted only if none does.
        for (const auto& module : m_modules)
            if ((decided = module->OnUpdateCommand(id, state)))
                break;
        if (!decided) {
            const auto rule = shell::CommandUpdateRule(id, now);
            // No rule for this id: the action keeps the state it has.
            if (!rule)
                continue;
            state = *rule;
        }
        action->setEnabled(state.enabled);
        action->setCheckable(state.checkable);
        // setChecked does not emit triggered, so updating the mark does not run the command.
        if (state.checkable)
            action->setChecked(state.checked);
    }
    OnUpdateInfoList();
}

void CMainFrame::OnUpdateInfoList()
{
    // The item names the form the live data panel turns into: the depth view while it is the
    // compact table, the information list otherwise.
    const std::string_view text = m_bDrawFormData ? kestrova::strings::k61657 : kestrova::strings::k61658;
    for (QAction* action : commandActions(*this))
        if (action->property(kCommandIdProperty).toInt() == ID_INFO_LIST)
            action->setText(QString::fromUtf8(text.data(), qsizetype(text.size())));
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    // Qt sends ShortcutOverride before it looks for a matching shortcut, and KeyPress only if none
    // took the key. The result of handleFrameKey is not used: the event goes on to its target
    // either way, so typing in an edit box is not swallowed.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)
        handleFrameKey(watched, event);
    return QMainWindow::eventFilter(watched, event);
}

bool CMainFrame::handleFrameKey(QObject* watched, QEvent* event)
{
    // Only keys pressed in the frame's own windows, and each press once: an event handed on to the
    // parent windows, or a key press after its shortcut check, is the same press.
    auto* widget = qobject_cast<QWidget*>(watched);
    // A dialog is a window of its own, so keys pressed in it stop here.
    if (!widget || widget->window() != this || !m_pChartView)
        return false;
    // A key that a child ignores is passed to its parent as the same event, and the filter sees it
    // again. The address alone would not prove that, since a later event can reuse it; the target
    // must also be an ancestor of the last one.
    if (event == m_lastKeyEvent && isAncestor(watched, m_lastKeyTarget)) {
        m_lastKeyTarget = watched;
        return false;
    }
    m_lastKeyEvent = event;
    m_lastKeyTarget = watched;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Only F5 has a shortcut among the frame's keys: its press never arrives when the shortcut runs,
    // so it is taken at the shortcut check, and its key press after an unused check is skipped.
    if (key->key() == Qt::Key_F5) {
        // With no shortcut in the way, F5 arrives twice. The shortcut check acts and sets
        // m_bF5Overridden; the key press then finds it set, clears it and stops here. If a
        // shortcut takes the key, no press follows and the next check acts as usual. A press
        // without a check before it finds the flag clear and acts itself.
        if (event->type() == QEvent::KeyPress && std::exchange(m_bF5Overridden, false))
            return false;
        m_bF5Overridden = event->type() == QEvent::ShortcutOverride;
    } else if (event->type() != QEvent::KeyPress) {
        // The other keys act on the press alone; acting on the shortcut check as well would run
        // them twice.
        return false;
    }
    // One key can ask for both a manual record and a view command; a view code of zero sends
    // nothing.
    const shell::KeyAction action = shell::FrameKeyAction(key->key());
    if (action.manualRecord)
        m_bManualRecord = 1;
    if (action.viewCode)
        SendViewCommand(action.viewCode);
    return false;
}

// ---- Point stake-out

int CMainFrame::RunPointLayoutDialog(CPointLayoutDlg& dialog)
{
    return dialog.exec();
}

namespace {

// What the stake-out dialog gave back.
shell::PointLayoutChoice PointLayoutChoiceOf(const CPointLayoutDlg& dialog, int result)
{
    shell::PointLayoutChoice choice;
    // The exit flag is tested before the dialog result, so leaving the stake-out counts however
    // the dialog was closed.
    choice.outcome = dialog.m_bExitLayout            ? shell::PointLayoutChoice::Left
                     : result == QDialog::Accepted ? shell::PointLayoutChoice::Entered
                                                    : shell::PointLayoutChoice::Cancelled;
    choice.config = {dialog.m_nSelMode, dialog.m_dMinPrompt, dialog.m_dMaxPrompt, dialog.m_bSoundPrompt};
    choice.name = dialog.m_strName.toStdString();
    choice.code = dialog.m_strCode.toStdString();
    choice.x = dialog.m_dX;
    choice.y = dialog.m_dY;
    choice.h = dialog.m_dH;
    choice.llName = dialog.m_strLLName.toStdString();
    choice.llCode = dialog.m_strLLCode.toStdString();
    choice.latitude = dialog.m_dLatitude;
    choice.longitude = dialog.m_dLongitude;
    choice.height = dialog.m_dHeight;
    return choice;
}

} // namespace

// Shows the current settings and, if a target is set, its values. They go into one group of fields
// only, latitude and longitude or plane coordinates, according to how the target was given; the
// other group keeps the dialog's own values.
void CMainFrame::preparePointLayoutDialog(CPointLayoutDlg& dialog)
{
    dialog.m_dMaxPrompt = dMaxLayoutPrompt;
    dialog.m_dMinPrompt = dMinLayoutPrompt;
    dialog.m_nSelMode = nSelLayoutPtMode;
    dialog.m_bSoundPrompt = bSoundPrompt;
    if (m_bLayoutTargetSet) {
        const QString name = QString::fromStdString(m_LayoutTarget.point.name);
        const QString code = QString::fromStdString(m_LayoutTarget.code);
        if (m_LayoutTarget.latLon) {
            dialog.m_strLLName = name;
            dialog.m_strLLCode = code;
            dialog.m_dLatitude = m_LayoutTarget.B;
            dialog.m_dLongitude = m_LayoutTarget.L;
            dialog.m_dHeight = m_LayoutTarget.H;
        } else {
            dialog.m_strName = name;
            dialog.m_strCode = code;
            dialog.m_dX = m_LayoutTarget.point.x;
            dialog.m_dY = m_LayoutTarget.point.y;
            dialog.m_dH = m_LayoutTarget.point.z;
        }
    }
    // The library button picks from the open project's plane or latitude/longitude library.
    dialog.SetLibraryPicker([this](bool geographic, CPointLayoutDlg::LibraryPoint& point) {
        // With nothing picked the callback returns false and leaves point untouched. The row's
        // coordinates are text and are parsed in column order.
        const std::optional<coordtools::PointRow> row =
            coordtools::ui::PickLibraryPoint(LibraryFolders(), geographic, this);
        if (!row)
            return false;
        point = {QString::fromStdString(row->name), QString::fromStdString(row->code),
                 platform::parseLeadingDouble(row->first), platform::parseLeadingDouble(row->second),
                 platform::parseLeadingDouble(row->third)};
        return true;
    });
}

// Runs the dialog and applies its outcome. The stake-out members are copied into a state value,
// ApplyPointLayoutChoice works on that copy, and the result is copied back before anything is
// saved or redrawn. A new stake-out member has to be added on both the way in and the way out.
void CMainFrame::OnPointLayout()
{
    CPointLayoutDlg dialog(this);
    preparePointLayoutDialog(dialog);
    const int result = RunPointLayoutDialog(dialog);

    // Filled by position, so the order must follow the fields of StakeoutState; the inner braces
    // are mode, minimum, maximum and sound.
    shell::StakeoutState state{{nSelLayoutPtMode, dMinLayoutPrompt, dMaxLayoutPrompt, bSoundPrompt},
                               m_bPointLayoutOn, m_bLineGuideOn, m_bLayoutTargetSet, m_bLayoutBeeped,
                               m_bLayoutHighlighted, m_LayoutTarget, m_NavInfo.locked, m_NavInfo.name};
    const shell::PointLayoutEffects effects = shell::ApplyPointLayoutChoice(
        state, PointLayoutChoiceOf(dialog, result), g_nOperateMode,
        [this](double b, double l, double h, double& x, double& y, double& z) {
            return ConvertPointBLToXY(b, l, h, x, y, z);
        });
    // A refusal only adds a message; the steps below still run with whatever the state then holds.
    if (effects.refused) {
        const std::string_view text = shell::kLatLonTargetRefused;
        QMessageBox::information(this, QStringLiteral("提示"), QString::fromUtf8(text.data(), qsizetype(text.size())));
    }
    nSelLayoutPtMode = state.config.nSelLayoutPtMode;
    dMinLayoutPrompt = state.config.dMinLayoutPrompt;
    dMaxLayoutPrompt = state.config.dMaxLayoutPrompt;
    bSoundPrompt = state.config.bSoundPrompt;
    m_bPointLayoutOn = state.pointLayoutOn;
    m_bLineGuideOn = state.lineGuideOn;
    m_bLayoutTargetSet = state.targetSet;
    m_bLayoutBeeped = state.beeped;
    m_bLayoutHighlighted = state.highlighted;
    m_LayoutTarget = state.target;
    // The guidance of every fix stakes out this target while it is set.
    m_LayoutInfo.active = m_bLayoutTargetSet;
    // The guidance works from its own copy of the target, so it has to be renewed together with
    // m_LayoutTarget.
    m_LayoutInfo.target = m_LayoutTarget;
    m_NavInfo.locked = state.lineLocked;
    m_NavInfo.name = state.lineName;
    // A failed write shows its own message and does not stop the rest: the new settings stay in
    // force for this run.
    if (effects.writeConfig)
        WritePtLayoutConfig(m_szProjectFolder);
    // Sent after the members are updated, so a view that reads the frame while handling them finds
    // the new target.
    for (int code : effects.viewCommands)
        SendViewCommand(code);
    UpdateCommandStates();
}

// Returns 1 when the settings were written, and 0 after telling the user that they were not.
int CMainFrame::WritePtLayoutConfig(const std::filesystem::path& projectFolder)
{
    std::string error;
    if (shell::WritePtLayoutConfig(projectFolder, {nSelLayoutPtMode, dMinLayoutPrompt, dMaxLayoutPrompt, bSoundPrompt},
                                   error))
        return 1;
    QMessageBox::information(this, QStringLiteral("提示"), QStringLiteral("写配置参数文件错误"));
    return 0;
}

int CMainFrame::ReadPtLayoutConfig(const std::filesystem::path& projectFolder)
{
    // Starts from the current settings, so a value the reader leaves alone stays as it is. The
    // members are assigned only after a successful read; on failure they are unchanged and the
    // result is 0, without a message.
    shell::PtLayoutConfig config{nSelLayoutPtMode, dMinLayoutPrompt, dMaxLayoutPrompt, bSoundPrompt};
    if (!shell::ReadPtLayoutConfig(projectFolder, config))
        return 0;
    nSelLayoutPtMode = config.nSelLayoutPtMode;
    dMinLayoutPrompt = config.dMinLayoutPrompt;
    dMaxLayoutPrompt = config.dMaxLayoutPrompt;
    bSoundPrompt = config.bSoundPrompt;
    return 1;
}
