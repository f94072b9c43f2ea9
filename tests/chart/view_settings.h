#pragma once
// The chart view's settings for the tests that click on it: one metre a pixel, no rotation, world
// (0, 0) at pixel (0, 400), so pixel (px, py) is north 400 - py, east px.
#include "project/project_settings.h"

namespace testsupport {

inline project::ProjectSettings ClickViewSettings()
{
    project::ProjectSettings s;
    s.GraphScale = 1.0;
    s.GraphCellPixel = 100;
    s.GraphCellLength = 100;
    s.GraphX1 = 0, s.GraphY1 = 0;
    s.GraphX2 = 0, s.GraphY2 = 400;
    return s;
}

} // namespace testsupport
