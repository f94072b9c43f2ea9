// The chart view's overlays on the user-interface thread: one beep per entry into the stake-out
// alarm radius with the rings in the frame, the measuring tool's popup and status text, the depths
// at the vessel after a depth notification, and a screenshot of the chart with them.
#include <gtest/gtest.h>

#include <QApplication>
#include <string>
#include <vector>

#include "chart/ui/distance_popup.h"
#include "chart/ui/graph_view.h"
#include "chart_view_settings.h"
#include "mouse_events.h"
#include "platform/message_ids.h"
#include "platform/ui/beep.h"
#include "screenshot.h"
#include "test_support.h"

using namespace chart;
using namespace chart::view_commands;
using testsupport::waitFor;

namespace {

constexpr double kNorth = 3400000.0, kEast = 500000.0;
constexpr int kWait = 30000;

project::ProjectSettings viewSettings()
{
    return chart_test::chartViewSettings();
}

// Counts the beeps instead of sounding them.
struct BeepCounter {
    std::vector<std::pair<int, int>> beeps;
    platform::BeepHook old =
        platform::setBeepHook([this](int hz, int ms) { beeps.emplace_back(hz, ms); });
    ~BeepCounter() { platform::setBeepHook(old); }
};

void moveMouse(QWidget& w, QPoint p, Qt::MouseButton button, QEvent::Type type)
{
    testsupport::SendMouse(w, type, p, button, type == QEvent::MouseMove ? Qt::NoButton : button);
}

struct StakeoutView {
    project::ProjectSettings s = viewSettings();
    ui::CGraphView view{s};
    ui::GuidanceView g;
    std::vector<DepthLabel> depths;
    std::string status;

    StakeoutView()
    {
        view.resize(640, 480);
        g.pointStakeout = true, g.targetActive = true;
        g.targetX = kNorth + 40, g.targetY = kEast + 60;
        g.alarm = {3, 9, true};
        ui::GuidanceLink link;
        link.state = [this] { return g; };
        link.depthLabels = [this] { return depths; };
        link.statusText = [this](const std::string& t) { status = t; };
        view.SetGuidanceLink(link);
    }
    // A fix at a distance north of the target.
    void FixAt(double distance) { view.OnNewFix({g.targetX - distance, g.targetY, g.targetX - distance, g.targetY, 0}, 0); }
};

} // namespace

TEST(GraphViewOverlays, OneBeepPerEntryAndRingsWhileInside)
{
    BeepCounter counter;
    StakeoutView v;
    struct Step {
        double distance;
        std::size_t beeps;
        bool rings;
    };
    const Step steps[] = {{20, 0, false}, {8.9, 1, true}, {2, 1, true}, {12, 1, false}, {9, 1, false}, {5, 2, true}};
    for (const Step& step : steps) {
        v.FixAt(step.distance);
        EXPECT_EQ(counter.beeps.size(), step.beeps) << step.distance;
        EXPECT_EQ(!v.view.CurrentFrameInputs().alarmRings.empty(), step.rings) << step.distance;
    }
    EXPECT_EQ(counter.beeps.front(), std::make_pair(2500, 100));
    // A new target beeps on its first approach even though the vessel never left the radius.
    v.g.targetY += 1;
    v.FixAt(4);
    EXPECT_EQ(counter.beeps.size(), 3u);
    // Sound off: the alarm still shows, silently.
    v.g.alarm.sound = false;
    v.FixAt(20);
    v.FixAt(4);
    EXPECT_EQ(counter.beeps.size(), 3u);
    EXPECT_FALSE(v.view.CurrentFrameInputs().alarmRings.empty());
    // Line guidance instead of stake-out: no alarm at all.
    v.g.pointStakeout = false, v.g.alarm.sound = true;
    v.FixAt(20);
    v.FixAt(1);
    EXPECT_EQ(counter.beeps.size(), 3u);
}

TEST(GraphViewOverlays, MeasuringPopupFollowsTheCursorAndGoesWithTheTool)
{
    StakeoutView v;
    v.view.show();
    v.view.OnViewCommand(vc::kMeasureTool);
    ASSERT_EQ(v.view.OperateMode(), kModeMeasure);
    moveMouse(v.view, QPoint(320, 240), Qt::LeftButton, QEvent::MouseButtonPress);
    moveMouse(v.view, QPoint(320, 240), Qt::LeftButton, QEvent::MouseButtonRelease);
    moveMouse(v.view, QPoint(420, 240), Qt::NoButton, QEvent::MouseMove); // 50 m east
    ui::CDistanceAndAngleDlg* popup = v.view.MeasurePopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->DistanceText(), QStringLiteral("距离:50.00米"));
    EXPECT_EQ(popup->AzimuthText(), QStringLiteral("方位:90°00'0\""));
    EXPECT_EQ(v.status, "方位:90°00'0\" 距离:50.00米");
    EXPECT_EQ(popup->pos(), QPoint(420 + 3, 240 + 3)); // turned into the opposite quadrant: right, below
    EXPECT_TRUE(v.view.Feedback().measureShown);
    // The second click ends the measurement: later moves leave it as it is.
    moveMouse(v.view, QPoint(420, 240), Qt::LeftButton, QEvent::MouseButtonPress);
    moveMouse(v.view, QPoint(420, 340), Qt::NoButton, QEvent::MouseMove);
    EXPECT_EQ(popup->DistanceText(), QStringLiteral("距离:50.00米"));
    // Another tool: the popup and the line go.
    v.view.SetOperateMode(kModeNone);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_FALSE(v.view.Feedback().measureShown);
}

TEST(GraphViewOverlays, DraggedRectangleIsShownUntilTheRelease)
{
    StakeoutView v;
    v.view.show();
    v.view.OnViewCommand(vc::kZoomWindowTool);
    auto send = [&](QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons held) {
        testsupport::SendMouse(v.view, type, p, button, held);
    };
    // A red pixel at p or beside it (dotted, and a rectangle's outline runs one pixel past its corner).
    auto redAt = [](const QImage& image, QPoint p) {
        for (QPoint q : {p, p + QPoint(1, 0), p + QPoint(0, 1), p + QPoint(1, 1)})
            if (qRed(image.pixel(q)) > 200 && qGreen(image.pixel(q)) < 60)
                return true;
        return false;
    };
    send(QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, {300, 200}, Qt::NoButton, Qt::LeftButton);
    EXPECT_TRUE(redAt(v.view.grab().toImage(), {200, 100})) << "top edge";
    EXPECT_TRUE(redAt(v.view.grab().toImage(), {200, 200})) << "bottom edge, at the cursor";
    send(QEvent::MouseButtonRelease, {300, 200}, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(v.view.Feedback().dragging);
}

TEST(GraphViewOverlays, DepthsAtTheVesselAfterADepthNotification)
{
    StakeoutView v;
    v.depths = {{kNorth + 2, kEast - 3, "12.30", 0x00C000}, {kNorth + 2, kEast + 3, "11.80", 0xC00000}};
    v.FixAt(30);
    EXPECT_TRUE(v.view.CurrentFrameInputs().depthLabels.empty()); // no notification yet
    EXPECT_EQ(platform::sendMessage(v.view.hwnd(), platform::msg::WM_DEPTH_DATA, 0, 1), 1);
    EXPECT_EQ(v.view.CurrentFrameInputs().depthLabels.size(), 2u);
    platform::sendMessage(v.view.hwnd(), platform::msg::WM_DEPTH_DATA, 0, 0); // one channel again
    EXPECT_TRUE(v.view.CurrentFrameInputs().depthLabels.empty());
}

TEST(GraphViewOverlays, ScreenshotWithEveryOverlay)
{
    BeepCounter quiet;
    StakeoutView v;
    v.view.show();
    v.s.nDisRange = 1;
    v.s.dRangeXs = kNorth - 60, v.s.dRangeYw = kEast - 100, v.s.dRangeHeight = 150, v.s.dRangeWidth = 250;
    v.s.m_dViewRotation = 30;
    v.depths = {{kNorth + 32, kEast + 57, "12.30", 0x00A000}, {kNorth + 32, kEast + 63, "11.80", 0xA00000}};
    platform::sendMessage(v.view.hwnd(), platform::msg::WM_DEPTH_DATA, 0, 1);
    v.FixAt(8);
    v.view.OnViewCommand(vc::kMeasureTool);
    moveMouse(v.view, QPoint(100, 380), Qt::LeftButton, QEvent::MouseButtonPress);
    moveMouse(v.view, QPoint(220, 300), Qt::NoButton, QEvent::MouseMove);
    const auto composed = v.view.FramesComposed();
    v.view.RequestFrame();
    ASSERT_TRUE(waitFor([&] { return v.view.FramesComposed() > composed; }, kWait));
    QApplication::processEvents();
    EXPECT_FALSE(testsupport::saveScreenshot(v.view, "graph_view_overlays").isEmpty());
}
