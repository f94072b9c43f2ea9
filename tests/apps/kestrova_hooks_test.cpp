// The hooks through which the chart reaches the rest of Kestrova, as the program's own
// start-up sets them. Tests of single modules put answers into these hooks; the program a crew
// starts must fill every one of them itself, or the feature behind an empty one does nothing.
#include <gtest/gtest.h>

#include "chart/ui/graph_view.h"
#include "composed_kestrova.h"

namespace {

using apptest::ComposedKestrova;
using apptest::ModalWindows;

struct Hook {
    const char* name;
    bool set;
};

TEST(KestrovaHooks, StartUpAndAProjectLeaveNoHookOfTheChartEmpty)
{
    ComposedKestrova kestrova;
    ASSERT_TRUE(kestrova.ok());
    ModalWindows modals;
    ASSERT_TRUE(kestrova.createProject(modals, QStringLiteral("hooks")));
    const CMainFrame& frame = kestrova.frame();
    const chart::ui::CGraphView* view = chart::ui::CGraphView::FindIn(frame);
    ASSERT_NE(view, nullptr);
    const chart::ui::GuidanceLink& g = view->GuidanceLinks();
    const chart::ui::FrameStateLink& s = view->FrameStateLinks();
    const chart::ui::GraphicsFilesLink& files = view->GraphicsFilesLinks();
    const chart::ui::DrawLink& d = view->DrawLinks();
    // The progress hook of the track load is left out on purpose: without it the view shows its own
    // progress window, which the track tests watch.
    const Hook hooks[] = {
        {"CGraphView::FollowFixes", view->FollowsFixes()},
        {"GuidanceLink::state", bool(g.state)},
        {"GuidanceLink::currentRecord", bool(g.currentRecord)},
        {"GuidanceLink::lockChanged", bool(g.lockChanged)},
        {"GuidanceLink::channel", bool(g.channel)},
        {"GuidanceLink::modeChanged", bool(g.modeChanged)},
        {"GuidanceLink::depthLabels", bool(g.depthLabels)},
        {"GuidanceLink::statusText", bool(g.statusText)},
        {"FrameStateLink::graphicsChanged", bool(s.graphicsChanged)},
        {"FrameStateLink::setGraphicsChanged", bool(s.setGraphicsChanged)},
        {"FrameStateLink::operateModeChanged", bool(s.operateModeChanged)},
        {"FrameStateLink::nodesSwitched", bool(s.nodesSwitched)},
        {"FrameStateLink::loadsChanged", bool(s.loadsChanged)},
        {"GraphicsFilesLink::graphFolder", bool(files.graphFolder)},
        {"GraphicsFilesLink::toPlane", bool(files.toPlane)},
        {"GraphicsFilesLink::log", bool(files.log)},
        {"GraphicsFilesLink::warn", bool(files.warn)},
        {"GraphicsFilesLink::inform", bool(files.inform)},
        {"GraphicsFilesLink::recordFiles", bool(files.recordFiles)},
        {"GraphicsFilesLink::dataFolder", bool(files.dataFolder)},
        {"DrawLink::statusText", bool(d.statusText)},
        {"DrawLink::toWgs84", bool(d.toWgs84)},
        {"DrawLink::refPointsDeleted", bool(d.refPointsDeleted)},
        {"DrawLink::linesDeleted", bool(d.linesDeleted)},
        {"DrawLink::pickPoint", bool(d.pickPoint)},
        {"DrawLink::stakeoutPointPicked", bool(d.stakeoutPointPicked)},
        {"DrawLink::stakeoutTarget", bool(d.stakeoutTarget)},
    };
    for (const Hook& hook : hooks)
        EXPECT_TRUE(hook.set) << hook.name << " is empty in the program a crew starts";
}

} // namespace
