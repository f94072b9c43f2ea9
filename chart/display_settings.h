#pragma once
// What the chart's pictures show besides the entities: the project's display settings (track
// points, the track line, thinning, the points' circles, vertex nodes) and the frame's live switches
// and program colours (grid, point names, background, grid and vessel colours).
//
// Plain values and a pure function; any thread.
#include "chart/chart_frame.h"
#include "chart/layer_renderer.h"
#include "project/project_settings.h"

namespace chart {

// The frame's switches and colours as its menus and the system settings leave them.
struct DisplaySwitches {
    bool showGrid = true;
    bool showPointNames = true;
    ColorRef background = 0xFFFFFF;
    ColorRef gridColour = kDefaultGridColour;
    ColorRef vesselColour = kDefaultVesselColour;
};

// The switches the background render and a rotated chart's layer draw follow.
RenderSettings RenderSettingsOf(const project::ProjectSettings& project, const DisplaySwitches& display);

} // namespace chart
