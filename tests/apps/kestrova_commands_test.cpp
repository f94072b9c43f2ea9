// Every menu command of Kestrova in the window main() builds, with a project open and then with a
// survey running: each command that its update rule enables must do something a crew can see: a
// dialog or box, a window, a changed tick, state, drawing or file, or a line in the message log.
// A command that is enabled and does nothing is a command without a handler.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDirIterator>
#include <QDockWidget>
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
#include "shell/ui/toolbar_prompt_dlg.h"

namespace {

using apptest::ComposedKestrova;
using apptest::ModalWindows;

// What a crew can see of the program, taken before and after a command.
struct Look {
    std::size_t modals = 0;
    std::set<QWidget*> windows; // visible top-level windows besides the frame
    std::vector<bool> ticks;
    std::vector<bool> shown; // the frame's docked bars and panels
    int logLines = 0;
    QStringList status;
    QString title;
    int chartMode = 0;
    std::vector<double> view; // the chart's transform
    std::vector<std::size_t> entities;
    std::vector<int> state;                  // the frame's survey and chart flags
    std::map<QString, QString> files;        // under the data root: size and time
    bool operator==(const Look&) const = default;
};

std::vector<QAction*> menuCommands(CMainFrame& frame)
{
    std::vector<QAction*> actions;
    for (QAction* top : frame.menuBar()->actions())
        if (QMenu* menu = top->menu())
            for (QAction* a : menu->actions())
                if (!a->isSeparator())
                    actions.push_back(a);
    return actions;
}

int commandId(const QAction* a) { return a->property("commandId").toInt(); }

Look look(ComposedKestrova& k, const ModalWindows& modals)
{
    CMainFrame& f = k.frame();
    Look l;
    l.modals = modals.seen.size();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != &f && w->isVisible() && !w->inherits("QMenu"))
            l.windows.insert(w);
    for (QAction* a : menuCommands(f))
        l.ticks.push_back(a->isChecked());
    for (QDockWidget* dock : f.findChildren<QDockWidget*>())
        l.shown.push_back(dock->isVisible());
    for (QWidget* w : f.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        l.shown.push_back(w->isVisible());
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
    return l;
}

// Triggers every enabled menu command whose id the filter takes and returns those that showed
// nothing. Windows they open are closed again, so the next command starts from the frame alone.
QStringList commandsWithoutEffect(ComposedKestrova& k, ModalWindows& modals, const std::function<bool(int)>& take)
{
    QStringList silent;
    for (QAction* action : menuCommands(k.frame())) {
        const int id = commandId(action);
        k.frame().UpdateCommandStates();
        if (!take(id) || !action->isEnabled())
            continue;
        const Look before = look(k, modals);
        action->trigger();
        // A worker or a queued step may answer a little later; what it shows is waited for.
        const bool seen = testsupport::waitFor([&] { return !(look(k, modals) == before); }, 1500);
        if (!seen)
            silent << QStringLiteral("%1 %2").arg(id).arg(action->text());
        for (QWidget* w : look(k, modals).windows)
            if (!before.windows.contains(w))
                w->close();
    }
    return silent;
}

// GPS1 on a pseudo-terminal at the project's port, so that connecting and surveying work.
struct ReceiverCable {
    explicit ReceiverCable(const CMainFrame& frame) : pty(frame.m_ProjectSettings.nGps1Port) {}
    testsupport::PtyPair pty;
};

// Commands whose whole effect lies outside what the sweep can see here; each says why.
const std::map<int, const char*> kOutsideTheSweep = {
    {shell::cmd::ID_APP_EXIT, "closes the program; the close path has tests of its own"},
};

bool sweepable(int id) { return !kOutsideTheSweep.contains(id); }

TEST(KestrovaCommands, EveryCommandEnabledWithAProjectOpenDoesSomething)
{
    ComposedKestrova kestrova;
    ASSERT_TRUE(kestrova.ok());
    ModalWindows modals;
    ASSERT_TRUE(kestrova.createProject(modals, QStringLiteral("sweep")));
    const QStringList silent = commandsWithoutEffect(kestrova, modals, [](int id) {
        return sweepable(id) && id != acquisition::ID_CONNECT && id != acquisition::ID_START_SURVEY;
    });
    EXPECT_TRUE(silent.isEmpty()) << "enabled, but nothing happens:\n" << silent.join(QLatin1Char('\n')).toStdString();
}

TEST(KestrovaCommands, EveryCommandEnabledWhileSurveyingDoesSomething)
{
    ComposedKestrova kestrova;
    ASSERT_TRUE(kestrova.ok());
    ModalWindows modals;
    ASSERT_TRUE(kestrova.createProject(modals, QStringLiteral("sweep")));
    ReceiverCable cable(kestrova.frame());
    ASSERT_TRUE(cable.pty.ok());
    ASSERT_TRUE(kestrova.run(acquisition::ID_START_SURVEY));
    ASSERT_TRUE(kestrova.frame().m_bSurveying) << modals.boxTexts().join(QLatin1Char('\n')).toStdString();
    const QStringList silent = commandsWithoutEffect(kestrova, modals, [](int id) {
        return sweepable(id) && id != acquisition::ID_STOP_SURVEY;
    });
    EXPECT_TRUE(silent.isEmpty()) << "enabled, but nothing happens:\n" << silent.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(kestrova.run(acquisition::ID_STOP_SURVEY));
    EXPECT_FALSE(kestrova.frame().m_bSurveying);
}

} // namespace
