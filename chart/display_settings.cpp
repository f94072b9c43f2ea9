#include "chart/display_settings.h"

#include <cmath>

namespace chart {

RenderSettings RenderSettingsOf(const project::ProjectSettings& project, const DisplaySwitches& display)
{
    RenderSettings s;
    s.showTrack = project.bShowTrack != 0;
    s.showTrackLine = project.bShowTrackLine != 0;
    s.filter = project.bFilter != 0;
    s.displayCircle = project.bDisplayCircle != 0;
    // A radius from the project file that is not a length draws no circle rather than a wild one.
    s.circleRadius = std::isfinite(project.dCircleRaduis) && project.dCircleRaduis > 0 ? project.dCircleRaduis : 0.0;
    s.showNodes = project.bShowNode != 0;
    s.showPtNames = display.showPointNames;
    s.background = display.background;
    return s;
}

} // namespace chart
