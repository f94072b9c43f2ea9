// Every menu command of Kestrova in the window main() builds, with a project open and then with a
// survey running: each command that its update rule enables must do something a crew can see: a
// dialog or box, a window, a changed tick, state, drawing or file, or a line in the message log.
// A command that is enabled and does nothing is a command without a handler.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDirIterator>
#include <QDockWidget>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTreeWidget>

#include <map>
#include <set>

#include "acquisition/survey_acquisition.h"
#include "chart/ui/graph_view.h"
#include "composed_kestrova.h"
#include "pty_pair.h"
#include "shell/app_globals.h"
#include "shell/command_ids.h"
#include "shell/ui/data_view.h"
#include "shell/ui/toolbar_prompt_dlg.h"

namespace {

using namespace shell::cmd;

using apptest::ComposedKestrova;
using apptest::ModalWindows;

// What a crew can see of the program, taken before and after a command.
struct Look {
    std::size_t modals = 0;
    std::set<QWidget*> windows; // visible top-level windows besides the frame
    std::vector<bool> ticks;
    QStringList texts; // menu texts that follow a state
    std::vector<bool> shown; // the frame's docked bars and panels
    std::vector<QRect> places; // and where they are
    int logLines = 0;
    QStringList status;
    QString title;
    int chartMode = 0;
    std::vector<double> view; // the chart's transform
    std::vector<std::size_t> entities;
    std::vector<int> state;                  // the frame's survey and chart flags
    std::map<QString, QString> files;        // under the data root: size and time
    std::size_t sentToInstruments = 0;       // bytes the program wrote to the receiver
    bool operator==(const Look&) const = default;
};

// Every command of the menus, those of their submenus included.
std::vector<QAction*> menuCommands(CMainFrame& frame)
{
    std::vector<QAction*> actions;
    const auto collect = [&](auto& self, const QList<QAction*>& entries) -> void {
        for (QAction* a : entries) {
            if (QMenu* menu = a->menu())
                self(self, menu->actions());
            else if (!a->isSeparator())
                actions.push_back(a);
        }
    };
    collect(collect, frame.menuBar()->actions());
    return actions;
}

int commandId(const QAction* a) { return a->property("commandId").toInt(); }

// GPS1 on a pseudo-terminal at the project's port, so that connecting and surveying work; what the
// program writes to the receiver is kept.
struct ReceiverCable {
    explicit ReceiverCable(const CMainFrame& frame) : pty(frame.m_ProjectSettings.nGps1Port) {}
    std::size_t heard()
    {
        received += pty.drain(0);
        return received.size();
    }
    testsupport::PtyPair pty;
    std::string received;
};

Look look(ComposedKestrova& k, const ModalWindows& modals, ReceiverCable* cable)
{
    CMainFrame& f = k.frame();
    Look l;
    l.modals = modals.seen.size();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != &f && w->isVisible() && !w->inherits("QMenu"))
            l.windows.insert(w);
    for (QAction* a : menuCommands(f)) {
        l.ticks.push_back(a->isChecked());
        l.texts << a->text();
    }
    for (QDockWidget* dock : f.findChildren<QDockWidget*>())
        l.shown.push_back(dock->isVisible());
    for (QWidget* w : f.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        l.shown.push_back(w->isVisible());
    if (f.m_pDataView)
        l.places.push_back(f.m_pDataView->geometry());
    l.logLines = f.m_pPromptDlg->List()->topLevelItemCount();
    for (QLabel* pane : f.m_wndStatusPanes)
        l.status << (pane ? pane->text() : QString());
    l.title = f.windowTitle();
    if (auto* view = chart::ui::CGraphView::FindIn(f)) {
        l.chartMode = view->OperateMode();
        for (int i = 0; i < view->LayerCount(); ++i) {
            const auto layer = view->Layer(i);
            l.entities.insert(l.entities.end(),
                              {layer->m_points.m_points.Count(), layer->m_texts.m_texts.size(),
                               layer->m_lines.m_lines.size(), layer->m_plines.m_plines.size(),
                               layer->m_arcs.m_arcs.size(), layer->m_refPoints.m_refPoints.size()});
        }
        l.entities.push_back(std::size_t(view->LayerCount()));
    }
    const project::ProjectSettings& s = f.m_ProjectSettings;
    l.view = {s.GraphScale, s.GraphX1, s.GraphY1, s.GraphX2, s.GraphY2,
              s.m_dViewRotation, s.dMapRotate};
    l.state = {f.m_bConnected, f.m_bSurveying, f.m_bPaused, f.m_bRecordStopped, g_nOperateMode,
               g_bGraphicsChanged, f.m_bPointLayoutOn, f.m_bManualRecord, f.m_bClearSection};
    QDirIterator it(QString::fromStdString(k.folders().root().string()), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        l.files[info.filePath()] =
            QString::number(info.size()) + QLatin1Char('@') + QString::number(info.lastModified().toMSecsSinceEpoch());
    }
    l.sentToInstruments = cable ? cable->heard() : 0;
    return l;
}

// Triggers the command when it is enabled; true when it showed something. Windows it opened are
// closed again, so that the next command starts from the frame alone.
bool showsSomething(ComposedKestrova& k, ModalWindows& modals, ReceiverCable* cable, QAction* action)
{
    const Look before = look(k, modals, cable);
    action->trigger();
    // A worker or a queued step may answer a little later; what it shows is waited for.
    const bool seen = testsupport::waitFor([&] { return !(look(k, modals, cable) == before); }, 1500);
    for (QWidget* w : look(k, modals, cable).windows)
        if (!before.windows.contains(w))
            w->close();
    return seen;
}

// Triggers every enabled menu command that the filter takes and returns those that showed nothing.
// A command that showed nothing gets a second try after all the others: a choice that was already
// made (the speed unit in use) shows only once another command has changed it.
QStringList commandsWithoutEffect(ComposedKestrova& k, ModalWindows& modals, ReceiverCable* cable,
                                  const std::function<bool(int)>& take)
{
    std::vector<QAction*> silent;
    for (QAction* action : menuCommands(k.frame())) {
        k.openMenusOf(*action);
        if (take(commandId(action)) && action->isEnabled() && !showsSomething(k, modals, cable, action))
            silent.push_back(action);
    }
    QStringList still;
    for (QAction* action : silent) {
        k.openMenusOf(*action);
        if (action->isEnabled() && !showsSomething(k, modals, cable, action))
            still << QStringLiteral("%1 %2").arg(commandId(action)).arg(action->text());
    }
    return still;
}

// Commands whose whole effect lies outside what the sweep can see here; each says why.
const std::map<int, const char*> kOutsideTheSweep = {
    {ID_APP_EXIT, "closes the program; the close path has tests of its own"},
};

bool sweepable(int id) { return !kOutsideTheSweep.contains(id); }

// Soundings imported through "导入图形", so that the chart's commands have something to work on.
void importSoundings(ComposedKestrova& k, ModalWindows& modals)
{
    const QString file = QString::fromStdString((k.folders().root() / "soundings.xyz").string());
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("3380100.0,500100.0,5.2\r\n3380160.0,500180.0,6.4\r\n3380220.0,500140.0,7.1\r\n");
    out.close();
    modals.answerFile(file);
    ASSERT_TRUE(k.run(ID_IMPORT_GRAPHICS));
    // The file is read on the chart's import worker; the commands wait for its hand-over.
    ASSERT_TRUE(testsupport::waitFor([&] { return k.chartIdle(); }, 30000));
    const auto layer = chart::ui::CGraphView::FindIn(k.frame())->Layer(0);
    ASSERT_EQ(layer->m_texts.m_texts.size(), 3u);
}

TEST(KestrovaCommands, EveryCommandEnabledWithAProjectOpenDoesSomething)
{
    ComposedKestrova kestrova;
    ASSERT_TRUE(kestrova.ok());
    ModalWindows modals;
    ASSERT_TRUE(kestrova.createProject(modals, QStringLiteral("sweep")));
    importSoundings(kestrova, modals);
    // Connecting and starting are swept with the survey below; the beacon's automatic mode acts only
    // during a survey, where it is swept too.
    const QStringList silent = commandsWithoutEffect(kestrova, modals, nullptr, [](int id) {
        return sweepable(id) && id != acquisition::ID_CONNECT && id != acquisition::ID_START_SURVEY &&
               id != acquisition::ID_BEACON_AUTO;
    });
    EXPECT_TRUE(silent.isEmpty()) << "enabled, but nothing happens:\n" << silent.join(QLatin1Char('\n')).toStdString();
}

TEST(KestrovaCommands, EveryCommandEnabledWhileSurveyingDoesSomething)
{
    ComposedKestrova kestrova;
    ASSERT_TRUE(kestrova.ok());
    ModalWindows modals;
    ASSERT_TRUE(kestrova.createProject(modals, QStringLiteral("sweep")));
    importSoundings(kestrova, modals);
    ReceiverCable cable(kestrova.frame());
    ASSERT_TRUE(cable.pty.ok());
    ASSERT_TRUE(kestrova.run(acquisition::ID_START_SURVEY));
    ASSERT_TRUE(kestrova.frame().m_bSurveying) << modals.boxTexts().join(QLatin1Char('\n')).toStdString();
    // Pausing, stopping the record and stopping end the state the others are swept in: they come
    // last, each checked by the state it leaves.
    const int last[] = {acquisition::ID_PAUSE_SURVEY, acquisition::ID_STOP_RECORD, acquisition::ID_STOP_SURVEY};
    const QStringList silent = commandsWithoutEffect(kestrova, modals, &cable, [&last](int id) {
        return sweepable(id) && !std::ranges::count(last, id);
    });
    EXPECT_TRUE(silent.isEmpty()) << "enabled, but nothing happens:\n" << silent.join(QLatin1Char('\n')).toStdString();
    CMainFrame& frame = kestrova.frame();
    ASSERT_TRUE(frame.m_bSurveying);
    EXPECT_TRUE(kestrova.run(acquisition::ID_PAUSE_SURVEY));
    EXPECT_TRUE(frame.m_bPaused && !frame.m_bSurveying);
    EXPECT_TRUE(kestrova.run(acquisition::ID_START_SURVEY));
    EXPECT_TRUE(frame.m_bSurveying && !frame.m_bPaused);
    EXPECT_TRUE(kestrova.run(acquisition::ID_STOP_RECORD));
    EXPECT_TRUE(frame.m_bRecordStopped && !frame.m_bSurveying);
    EXPECT_TRUE(kestrova.run(acquisition::ID_CONNECT));
    EXPECT_TRUE(kestrova.run(acquisition::ID_STOP_SURVEY));
    EXPECT_FALSE(frame.m_bSurveying || frame.m_bConnected || frame.m_bPaused);
}

QMenu* topMenu(CMainFrame& frame, const QString& title)
{
    for (QAction* top : frame.menuBar()->actions())
        if (top->text() == title)
            return top->menu();
    return nullptr;
}

// The drawing commands are the "设计" menu's.
TEST(KestrovaCommands, DrawingCommandsSitInTheDesignMenu)
{
    ComposedKestrova kestrova;
    ASSERT_TRUE(kestrova.ok());
    QMenu* design = topMenu(kestrova.frame(), QStringLiteral("设计"));
    ASSERT_NE(design, nullptr);
    std::set<int> held;
    for (QAction* a : design->actions())
        held.insert(commandId(a));
    for (int id : {ID_DRAW_REF_POINT, ID_DRAW_LINE, ID_DRAW_POLYLINE, ID_DRAW_ARC, ID_DRAW_NOTE})
        EXPECT_TRUE(held.contains(id)) << id;
}

// The calculator's pages sit in their own submenu of "工具(&T)", the space distance after a separator.
TEST(KestrovaCommands, CalculatorPagesSitInTheirSubmenuOfTools)
{
    ComposedKestrova kestrova;
    ASSERT_TRUE(kestrova.ok());
    QMenu* tools = topMenu(kestrova.frame(), QStringLiteral("工具(&T)"));
    ASSERT_NE(tools, nullptr);
    const std::set<int> pages = {ID_COGO_FORWARD,      ID_COGO_INVERSE,           ID_COGO_ANGLE_OFFSET,  ID_COGO_OFFSET_POINT,
                                 ID_COGO_INTERSECTION, ID_COGO_SIDE_INTERSECTION, ID_COGO_SPACE_DISTANCE};
    QMenu* cogo = nullptr;
    for (QAction* a : tools->actions()) {
        EXPECT_FALSE(pages.contains(commandId(a))) << a->text().toStdString();
        if (a->text() == QStringLiteral("坐标计算工具"))
            cogo = a->menu();
    }
    ASSERT_NE(cogo, nullptr);
    QStringList entries;
    for (QAction* a : cogo->actions())
        entries << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(entries, QStringList({"坐标正算", "坐标反算", "偏角偏距计算", "偏点计算", "交会计算", "测边交会", "-", "空间距离"}));
    std::set<int> found;
    for (QAction* a : cogo->actions())
        if (!a->isSeparator())
            found.insert(commandId(a));
    EXPECT_EQ(found, pages);
}

} // namespace
