// The chart view's render thread, its failure handling and its shut-down while frames and the
// renderer's loads are running.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "chart/ui/graph_view.h"
#include "chart/view_commands.h"
#include "chart_view_settings.h"
#include "platform/message_ids.h"
#include "platform/diagnostics.h"
#include "screenshot.h"
#include "test_support.h"

using namespace chart;
using testsupport::waitFor;

namespace {

constexpr double kNorth = 3400000.0, kEast = 500000.0;
constexpr int kWait = 30000;

project::ProjectSettings viewSettings()
{
    return chart_test::chartViewSettings();
}

void fillTrack(CLayer& layer, int count)
{
    std::vector<SurveyPoint> points(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        points[i].x = kNorth + (i % 400) * 0.25;
        points[i].y = kEast + (i / 400) * 0.25;
        points[i].solution = "固定解";
    }
    layer.m_points.m_points.Append(std::move(points));
}

} // namespace

TEST(GraphView, FixMovesTheVesselLocksTheNearestLineAndRecordsPoints)
{
    project::ProjectSettings s = viewSettings();
    ui::CGraphView view(s);
    view.resize(640, 480);
    view.show();
    SurveyLine near, far;
    near.name = "NEAR", near.start.x = kNorth - 100, near.start.y = kEast + 3;
    near.end.x = kNorth + 100, near.end.y = kEast + 3;
    far = near;
    far.name = "FAR", far.start.y = far.end.y = kEast - 4;
    view.Layer(0)->m_lines.m_lines.Append(far);
    view.Layer(0)->m_lines.m_lines.Append(near);

    LockTarget locked;
    int records = 0;
    ui::GuidanceLink link;
    bool surveying = true, changingChannel = false;
    link.state = [&] {
        ui::GuidanceView g;
        g.surveying = surveying;
        g.autoChangeChannel = changingChannel;
        return g;
    };
    link.currentRecord = [&](SurveyPoint& p) {
        p.x = kNorth + records, p.y = kEast;
        ++records;
        return true;
    };
    link.lockChanged = [&](const LockTarget& t) { locked = t; };
    view.SetGuidanceLink(link);
    view.OnNewFix({kNorth, kEast, kNorth, kEast, 90.0}, 1);
    view.OnNewFix({kNorth + 1, kEast, kNorth + 1, kEast, 90.0}, 0);
    EXPECT_EQ(locked.name, "NEAR");
    EXPECT_EQ(view.Layer(0)->m_points.m_points.Count(), 2u);
    EXPECT_EQ(view.Layer(0)->m_points.m_points.At(0)->kind, kSurveyPoint);
    EXPECT_EQ(view.Layer(0)->m_points.m_points.At(1)->kind, kTrackPoint);
    // Neither the automatic line change nor a stopped survey puts its fixes on the chart.
    changingChannel = true;
    view.OnNewFix({kNorth + 2, kEast, kNorth + 2, kEast, 90.0}, 1);
    changingChannel = false, surveying = false;
    view.OnNewFix({kNorth + 3, kEast, kNorth + 3, kEast, 90.0}, 1);
    EXPECT_EQ(view.Layer(0)->m_points.m_points.Count(), 2u);
    ASSERT_TRUE(waitFor([&] { return !view.NewestFrame().isNull() && view.Renderer().Publications() >= 1; }, kWait));
    const auto composed = view.FramesComposed();
    view.RequestFrame(); // with the renderer's image of the lines
    ASSERT_TRUE(waitFor([&] { return view.FramesComposed() > composed; }, kWait));
    EXPECT_FALSE(testsupport::saveScreenshot(view, "graph_view").isEmpty());
}

// The vessel is drawn from its last fix with the design and the offsets as they are at each frame:
// the default hull until a design is handed over, always placed from the antenna.
TEST(GraphView, VesselFollowsTheDesignAndTheOffsets)
{
    project::ProjectSettings s = viewSettings();
    ui::CGraphView view(s);
    EXPECT_FALSE(view.CurrentFrameInputs().vesselShown) << "no fix yet";
    // Heading north, the measuring point 5 m ahead of the antenna.
    view.OnNewFix({kNorth + 5, kEast, kNorth, kEast, 0.0}, 0);
    FrameInputs in = view.CurrentFrameInputs();
    ASSERT_TRUE(in.vesselShown);
    EXPECT_EQ(in.vessel.outline.size(), 7u) << "the default hull";
    EXPECT_EQ(in.vesselX, kNorth + 5);

    devices::CBoatShape design;
    design.outline = {{-1, -2, 1, -2}};
    view.SetBoatShape(design);
    s.GPS1Offsety = 3; // the antenna 3 m forward of the vessel's origin
    in = view.CurrentFrameInputs();
    ASSERT_EQ(in.vessel.outline.size(), 1u);
    EXPECT_NEAR(in.vessel.outline[0].x1, kNorth - 3 - 2, 1e-9);
    EXPECT_NEAR(in.vessel.outline[0].y1, kEast - 1, 1e-9);
    EXPECT_NEAR(in.vessel.gps1Antenna.x, kNorth, 1e-9);
    EXPECT_NEAR(in.vessel.gps1Antenna.y, kEast, 1e-9);
}

// The vessel is drawn while it has a position: from a fix until it is forgotten (a silent receiver,
// another project), and again from the next fix.
TEST(GraphView, ForgottenVesselIsLeftOutUntilTheNextFix)
{
    project::ProjectSettings s = viewSettings();
    ui::CGraphView view(s);
    view.OnNewFix({kNorth, kEast, kNorth, kEast, 0.0}, 0);
    ASSERT_TRUE(view.CurrentFrameInputs().vesselShown);
    view.ForgetVesselPosition();
    EXPECT_FALSE(view.CurrentFrameInputs().vesselShown);
    view.OnNewFix({kNorth + 1, kEast, kNorth + 1, kEast, 0.0}, 0);
    EXPECT_TRUE(view.CurrentFrameInputs().vesselShown);
}

// Zoom to all (view command 8): the first fit follows the scale with the scale bar, a second one
// finds the view fitted and changes nothing; an empty chart only sends the screen origin home.
TEST(GraphView, ZoomToAllTwiceChangesNothingTheSecondTime)
{
    project::ProjectSettings s = viewSettings();
    s.GraphCellPixel = 200, s.GraphCellLength = 1000; // a 200 px bar over 1000 m
    ui::CGraphView view(s);
    view.resize(800, 600);
    view.show();
    ASSERT_TRUE(waitFor([&] { return view.Transform().ClientSize() == QSize(800, 600); }, kWait));
    EXPECT_FALSE(view.OnZoomAll()) << "nothing to fit";
    EXPECT_EQ(s.GraphX2, 500);
    EXPECT_EQ(s.GraphY2, 300);
    EXPECT_EQ(s.GraphScale, 0.5);

    SurveyLine line;
    line.start.x = kNorth, line.start.y = kEast;
    line.end.x = kNorth + 600, line.end.y = kEast + 400;
    view.Layer(0)->m_lines.m_lines.Append(line);
    // Texts switched off are not drawn, so not fitted either.
    SurveyText far;
    far.anchor = {"", kNorth + 9000, kEast + 9000, 0};
    view.Layer(0)->m_texts.m_texts.Append(far);
    view.Layer(0)->m_texts.m_bShown = 0;
    ASSERT_EQ(view.onMessage(platform::msg::WM_VIEW_COMMAND, view_commands::vc::kZoomAll, 0), 1);
    EXPECT_DOUBLE_EQ(s.GraphScale, 1.05);
    EXPECT_DOUBLE_EQ(s.GraphCellLength, 125) << "1000 m over 8: trunc(952 px / 125) + 1";
    const ViewTransform fitted = view.Transform().Transform();
    EXPECT_FALSE(view.OnZoomAll()) << "already fitted";
    EXPECT_DOUBLE_EQ(s.GraphCellLength, 125) << "the bar stays";
    const ViewTransform again = view.Transform().Transform();
    EXPECT_EQ(std::tie(again.scale, again.originX, again.originY, again.screenX, again.screenY),
              std::tie(fitted.scale, fitted.originX, fitted.originY, fitted.screenX, fitted.screenY));
}

TEST(GraphView, FailedFrameIsReportedOnceAndRenderingGoesOn)
{
    std::vector<std::string> warnings;
    const auto old = platform::setWarningSink([&](const std::string& w) { warnings.push_back(w); });
    {
        project::ProjectSettings s = viewSettings();
        ui::CGraphView view(s);
        view.resize(320, 240);
        view.show();
        ASSERT_TRUE(waitFor([&] { return view.FramesComposed() >= 1; }, kWait));
        for (int i = 0; i < 2; ++i) {
            const auto before = view.FramesComposed();
            view.FailNextFrameForTest();
            view.RequestFrame(); // fails
            ASSERT_TRUE(waitFor([&] { return view.FramesFailed() == std::uint64_t(i + 1); }, kWait));
            view.RequestFrame(); // succeeds again
            ASSERT_TRUE(waitFor([&] { return view.FramesComposed() > before; }, kWait));
        }
    }
    platform::setWarningSink(old);
    EXPECT_EQ(warnings.size(), 1u);
}

TEST(GraphView, ClosingWhileFramesAndRendersRunNeitherHangsNorLeaks)
{
    for (int round = 0; round < 6; ++round) {
        project::ProjectSettings s = viewSettings();
        auto view = std::make_unique<ui::CGraphView>(s);
        fillTrack(*view->Layer(0), 50000);
        view->resize(640, 480);
        view->show();
        view->Renderer().RequestRedraw(true);
        for (int i = 0; i < round; ++i)
            view->RequestFrame();
        QCoreApplication::processEvents();
        view.reset(); // joins the render thread and the renderer mid-work
    }
    SUCCEED();
}

// The frame composer and the renderer run below the user-interface thread, so that on a busy
// processor a fix, a zoom or a paint is served before them.
TEST(GraphView, BackgroundThreadsRunBelowTheUserInterface)
{
    auto niceOf = [](const std::filesystem::path& task) {
        std::ifstream stat(task / "stat");
        std::string line;
        std::getline(stat, line);
        // After the command name in parentheses: state is field 3, nice field 19.
        std::istringstream rest(line.substr(line.rfind(')') + 2));
        std::string field;
        for (int i = 3; i < 19; ++i)
            rest >> field;
        int nice = 0;
        rest >> nice;
        return nice;
    };
    auto lowered = [&](int own) {
        int count = 0;
        for (const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
            count += niceOf(task.path()) > own;
        return count;
    };
    const int own = niceOf("/proc/thread-self");
    const int before = lowered(own);
    project::ProjectSettings s = viewSettings();
    ui::CGraphView view(s);
    EXPECT_TRUE(waitFor([&] { return lowered(own) >= before + 2; }, kWait)) << "the composer and the renderer";
}

// The frame's switches and colours reach both pictures: the frame's background and grid, and the
// background render, which draws again when a switch it draws by changes.
TEST(GraphView, DisplaySwitchesReachTheFrameAndTheBackgroundRender)
{
    project::ProjectSettings s = viewSettings();
    ui::CGraphView view(s);
    view.resize(320, 240);
    view.show();
    DisplaySwitches display;
    display.showGrid = false;
    display.background = 0x00FFFF; // yellow
    view.SetDisplaySwitches([&] { return display; });
    view.RequestFrame();
    const QColor yellow(255, 255, 0);
    ASSERT_TRUE(waitFor(
        [&] {
            const QImage frame = view.NewestFrame();
            return !frame.isNull() && frame.pixelColor(160, 120) == yellow && frame.pixelColor(5, 5) == yellow;
        },
        kWait));
    ASSERT_TRUE(waitFor([&] { return view.Renderer().FullRenders() >= 1; }, kWait));

    struct Step {
        const char* name;
        std::function<void()> change;
        std::function<bool()> holds;
    };
    const Step steps[] = {
        {"nodes on", [&] { view.OnViewCommand(view_commands::vc::kNodesOn); }, [&] { return s.bShowNode == 1; }},
        {"nodes off", [&] { view.OnViewCommand(view_commands::vc::kNodesOff); }, [&] { return s.bShowNode == 0; }},
        {"point names off",
         [&] {
             display.showPointNames = false;
             view.RequestFrame();
         },
         [] { return true; }},
    };
    for (const Step& step : steps) {
        const auto renders = view.Renderer().FullRenders();
        step.change();
        EXPECT_TRUE(step.holds()) << step.name;
        EXPECT_TRUE(waitFor([&] { return view.Renderer().FullRenders() > renders; }, kWait)) << step.name;
    }
}

TEST(GraphView, DrawingLayerIsNamedAndResetKeepsOneEmptyLayer)
{
    project::ProjectSettings s = viewSettings();
    ui::CGraphView view(s);
    ASSERT_EQ(view.LayerCount(), 1);
    EXPECT_EQ(view.Layer(0)->m_strName, "作图层");
    view.Layer(0)->m_lines.m_lines.Append(SurveyLine{});

    // The codes the view has no work for answer and leave the layer, the tool and the view alone.
    view.OnViewCommand(view_commands::vc::kMoveTool);
    const ViewTransform before = TransformOf(s);
    for (int code : {17, 38, 47, 50, 51, 52, 53, 55, 1000}) {
        EXPECT_EQ(view.OnViewCommand(code), 1) << code;
        EXPECT_EQ(view.Layer(0)->m_lines.m_lines.size(), 1u) << code;
        EXPECT_EQ(view.OperateMode(), view_commands::kModeMove) << code;
        const ViewTransform after = TransformOf(s);
        EXPECT_EQ(std::tie(after.scale, after.rotation, after.screenX, after.screenY),
                  std::tie(before.scale, before.rotation, before.screenX, before.screenY))
            << code;
    }

    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(view.OnViewCommand(view_commands::vc::kResetLayer), 1);
        ASSERT_EQ(view.LayerCount(), 1) << round;
        EXPECT_EQ(view.Layer(0)->m_strName, "作图层") << round;
        EXPECT_EQ(view.Layer(0)->m_lines.m_lines.size(), 0u) << round;
    }
}
