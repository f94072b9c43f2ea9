/*
 * Turns the project's integer switches and the frame's own switches into drawing settings through
 * one chain: SetFrameDisplay calls RenderSettingsOf, which takes its radius from
 * SurveyCircleRadius.
 */
#include "chart/display_settings.h"

#include <cmath>

namespace chart {

double SurveyCircleRadius(const project::ProjectSettings& project)
{
    const double r = project.dCircleRaduis;
    // With the switch on, 2.5 gives 2.5, while -1, NaN and infinity give 0.
    return project.bDisplayCircle != 0 && std::isfinite(r) && r > 0 ? r : 0.0;
}

RenderSettings RenderSettingsOf(const project::ProjectSettings& project, const DisplaySwitches& display)
{
    RenderSettings s;
    s.showTrack = project.bShowTrack != 0;
    s.showTrackLine = project.bShowTrackLine != 0;
    s.filter = project.bFilter != 0;
    s.displayCircle = project.bDisplayCircle != 0;
    s.circleRadius = SurveyCircleRadius(project);
    s.showNodes = display.showNodes;
    s.showPtNames = display.showPointNames;
    s.background = display.background;
    return s;
}

void SetFrameDisplay(FrameInputs& in, const project::ProjectSettings& project, const DisplaySwitches& display)
{
    // Replaces the layer settings as a whole; members of the frame not named here stay as they
    // were.
    in.layer = RenderSettingsOf(project, display);
    in.showGrid = display.showGrid;
    in.gridColour = display.gridColour;
    in.vesselColour = display.vesselColour;
}

} // namespace chart
