#include "chart/display_settings.h"

namespace chart {

RenderSettings RenderSettingsOf(const project::ProjectSettings& project, const DisplaySwitches& display)
{
    RenderSettings s;
    s.showTrack = project.bShowTrack != 0;
    s.showTrackLine = project.bShowTrackLine != 0;
    s.filter = project.bFilter != 0;
    s.displayCircle = project.bDisplayCircle != 0;
    s.circleRadius = project.dCircleRaduis;
    s.showNodes = project.bShowNode != 0;
    s.showPtNames = display.showPointNames;
    s.background = display.background;
    return s;
}

} // namespace chart
