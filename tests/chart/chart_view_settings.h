#pragma once
// The chart view of the view tests: 640 x 480 pixels at half a metre per pixel, the world point
// (kViewNorth, kViewEast) at the window's centre, a 50 m grid.
#include "project/project_settings.h"

namespace chart_test {

inline constexpr double kViewNorth = 3400000.0, kViewEast = 500000.0;

inline project::ProjectSettings chartViewSettings()
{
    project::ProjectSettings s;
    s.GraphScale = 0.5;
    s.GraphCellPixel = 100;
    s.GraphCellLength = 50;
    s.GraphX1 = kViewNorth, s.GraphY1 = kViewEast;
    s.GraphX2 = 320, s.GraphY2 = 240;
    return s;
}

} // namespace chart_test
