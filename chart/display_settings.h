#pragma once
// What the chart's pictures show besides the entities: the project's display settings (track
// points, the track line, thinning, the points' circles) and the frame's live switches and program
// colours (grid, point names, vertex nodes, background, grid and vessel colours).
//
// This is the one place where they are read: the background render of an unrotated chart, the
// layer draw of a rotated one and the frame's overlays take what these functions make, so the
// pictures cannot follow different switches.
//
// Plain values and pure functions; any thread.
#include "chart/chart_frame.h"
#include "chart/render_settings.h"
#include "project/project_settings.h"

namespace chart {

// The frame's switches and colours as its menus and the system settings leave them.
struct DisplaySwitches {
    bool showGrid = true;
    bool showPointNames = true;
    bool showNodes = true; // the frame's node display; the project keeps a copy for the next opening
    ColorRef background = 0xFFFFFF;
    ColorRef gridColour = kDefaultGridColour;
    ColorRef vesselColour = kDefaultVesselColour;
};

// The radius of the survey circle, metres: 0 while the circle is off, or when the project's radius
// is not a length (a wild radius draws nothing rather than a wild circle).
double SurveyCircleRadius(const project::ProjectSettings& project);

// The switches every drawing of the layer follows (the background render and a rotated chart's
// layer draw).
RenderSettings RenderSettingsOf(const project::ProjectSettings& project, const DisplaySwitches& display);

// A frame's display settings: the layer's (RenderSettingsOf, its background the frame's), the grid
// and the vessel's colour.
void SetFrameDisplay(FrameInputs& in, const project::ProjectSettings& project, const DisplaySwitches& display);

} // namespace chart
