// The chart view's cursor follows its operate mode: set when a command enters a mode, again at
// every press, move and release, and kept across a middle-button pan that returns to its tool.
#include <gtest/gtest.h>

#include "chart/ui/graph_view.h"
#include "mouse_events.h"
#include "view_settings.h"

using namespace chart;
using namespace chart::view_commands;

namespace {

using testsupport::SendMouse;

struct CursorView {
    project::ProjectSettings settings = testsupport::ClickViewSettings();
    ui::CGraphView view{settings};
    CursorView()
    {
        view.resize(640, 480);
        view.show();
    }
    Qt::CursorShape shape() const { return view.cursor().shape(); }
};

} // namespace

TEST(GraphViewCursor, CommandsThatEnterAModeShowItsCursor)
{
    struct Case {
        const char* name;
        int code;
        int mode;
        Qt::CursorShape shape;
    };
    const Case cases[] = {
        {"zoom window", vc::kZoomWindowTool, kModeZoomWindow, Qt::CrossCursor},
        {"pan", vc::kPanTool, kModePan, Qt::OpenHandCursor},
        {"measure", vc::kMeasureTool, kModeMeasure, Qt::CrossCursor},
        {"select line", vc::kSelectLineMode, kModeSelectLine, Qt::PointingHandCursor},
        {"single delete", vc::kSingleDeleteMode, kModeSingleDelete, Qt::PointingHandCursor},
        {"stake-out point", vc::kPickStakeoutPoint, kModePickStakeout, Qt::PointingHandCursor},
        {"attributes", vc::kAttributesTool, kModeAttributes, Qt::PointingHandCursor},
        {"move", vc::kMoveTool, kModeMove, Qt::PointingHandCursor},
        {"area delete", vc::kAreaDeleteTool, kModeAreaDelete, Qt::CrossCursor},
        {"rectangle", vc::kRectangleTool, kModeRectangle, Qt::CrossCursor},
        {"reset", vc::kResetTool, kModeNone, Qt::ArrowCursor},
    };
    CursorView v;
    for (const Case& c : cases) {
        v.view.OnViewCommand(c.code);
        EXPECT_EQ(v.view.OperateMode(), c.mode) << c.name;
        EXPECT_EQ(v.shape(), c.shape) << c.name;
    }
    // A layout dialog puts the chart in its point input, then in its base-line pick.
    v.view.SetOperateMode(DigitiseMode(LayoutKind::kArea));
    EXPECT_EQ(v.shape(), Qt::CrossCursor);
    v.view.SetOperateMode(PickMode(LayoutKind::kArea));
    EXPECT_EQ(v.shape(), Qt::PointingHandCursor);
}

TEST(GraphViewCursor, PressMoveAndReleaseSetTheModeCursorAgain)
{
    CursorView v;
    v.view.OnViewCommand(vc::kPanTool);
    // Something else (a wait cursor left behind) changed it: the next move puts the mode's back.
    v.view.setCursor(Qt::WaitCursor);
    SendMouse(v.view, QEvent::MouseMove, {100, 100}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(v.shape(), Qt::OpenHandCursor);
    // The hand closes while it drags the chart and opens again when it lets go.
    SendMouse(v.view, QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(v.shape(), Qt::ClosedHandCursor);
    SendMouse(v.view, QEvent::MouseMove, {130, 110}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(v.settings.GraphX2, 30);
    EXPECT_EQ(v.shape(), Qt::ClosedHandCursor);
    v.view.setCursor(Qt::WaitCursor);
    SendMouse(v.view, QEvent::MouseButtonRelease, {130, 110}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(v.shape(), Qt::OpenHandCursor);
}

TEST(GraphViewCursor, MiddleButtonPansAndReturnsToPanOrMeasureOnly)
{
    struct Case {
        const char* name;
        int mode;
        int modeAfter;
        Qt::CursorShape shapeAfter;
    };
    const Case cases[] = {
        {"pan", kModePan, kModePan, Qt::OpenHandCursor},
        {"measure", kModeMeasure, kModeMeasure, Qt::CrossCursor},
        {"attributes", kModeAttributes, kModeNone, Qt::ArrowCursor},
        {"line input", kModeDrawLine, kModeNone, Qt::ArrowCursor},
        {"none", kModeNone, kModeNone, Qt::ArrowCursor},
    };
    for (const Case& c : cases) {
        CursorView v;
        std::vector<int> modes; // the program's copy of the mode
        ui::GuidanceLink link;
        link.modeChanged = [&](int mode) { modes.push_back(mode); };
        v.view.SetGuidanceLink(link);
        v.view.SetOperateMode(c.mode);
        SendMouse(v.view, QEvent::MouseButtonPress, {200, 200}, Qt::MiddleButton, Qt::MiddleButton);
        EXPECT_EQ(v.view.OperateMode(), kModePan) << c.name;
        EXPECT_EQ(v.shape(), Qt::ClosedHandCursor) << c.name;
        SendMouse(v.view, QEvent::MouseMove, {190, 240}, Qt::NoButton, Qt::MiddleButton);
        EXPECT_EQ(v.settings.GraphX2, -10) << c.name;
        EXPECT_EQ(v.settings.GraphY2, 440) << c.name;
        SendMouse(v.view, QEvent::MouseButtonRelease, {190, 240}, Qt::MiddleButton, Qt::NoButton);
        EXPECT_EQ(v.view.OperateMode(), c.modeAfter) << c.name;
        EXPECT_EQ(v.shape(), c.shapeAfter) << c.name;
        ASSERT_FALSE(modes.empty()) << c.name;
        EXPECT_EQ(modes.back(), c.modeAfter) << c.name << ": the program's copy follows";
    }
}
