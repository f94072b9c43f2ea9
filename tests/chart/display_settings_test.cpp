// The project's display settings and the frame's switches, as the chart's renders read them.
#include <gtest/gtest.h>

#include <cmath>

#include "chart/display_settings.h"

using namespace chart;

TEST(DisplaySettings, ProjectSettingsAndFrameSwitchesMakeTheRenderSettings)
{
    project::ProjectSettings p;
    p.bShowTrack = 0, p.bShowTrackLine = 1, p.bFilter = 1, p.bDisplayCircle = 1, p.dCircleRaduis = 2.5;
    p.bShowNode = 0; // the project's copy: the frame's switch is the one drawn
    DisplaySwitches d;
    d.showPointNames = false, d.showNodes = true, d.background = 0x123456;
    const RenderSettings r = RenderSettingsOf(p, d);
    EXPECT_FALSE(r.showTrack);
    EXPECT_TRUE(r.showTrackLine);
    EXPECT_TRUE(r.filter);
    EXPECT_TRUE(r.displayCircle);
    EXPECT_EQ(r.circleRadius, 2.5);
    EXPECT_TRUE(r.showNodes);
    EXPECT_FALSE(r.showPtNames);
    EXPECT_EQ(r.background, 0x123456u);

    p.bShowTrack = 1, p.bShowTrackLine = 0, p.bFilter = 0, p.bDisplayCircle = 0, p.bShowNode = 1;
    d.showPointNames = true, d.showNodes = false;
    const RenderSettings q = RenderSettingsOf(p, d);
    EXPECT_TRUE(q.showTrack && !q.showTrackLine && !q.filter && !q.displayCircle && !q.showNodes && q.showPtNames);
    EXPECT_FALSE(q == r); // a change the background render must notice

    for (const double radius : {-1.0, std::nan(""), HUGE_VAL}) {
        p.dCircleRaduis = radius;
        EXPECT_EQ(RenderSettingsOf(p, d).circleRadius, 0.0) << radius;
    }
}

// The survey circle's radius, as the points' circles and the vessel's take it.
TEST(DisplaySettings, SurveyCircleOnlyWhenShownAndALength)
{
    const struct {
        int shown;
        double radius, expected;
    } cases[] = {{1, 2.5, 2.5}, {5, 2.5, 2.5}, {0, 2.5, 0.0}, {1, 0.0, 0.0}, {1, -1.0, 0.0},
                 {1, std::nan(""), 0.0}, {1, HUGE_VAL, 0.0}, {1, -HUGE_VAL, 0.0}};
    for (const auto& c : cases) {
        project::ProjectSettings p;
        p.bDisplayCircle = c.shown, p.dCircleRaduis = c.radius;
        EXPECT_EQ(SurveyCircleRadius(p), c.expected) << c.shown << " " << c.radius;
        EXPECT_EQ(RenderSettingsOf(p, {}).circleRadius, c.expected) << c.shown << " " << c.radius;
    }
}
