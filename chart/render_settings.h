#pragma once
// The display switches that every drawing of the first layer follows, on an unrotated chart (the
// background render) and on a rotated one (the frame's own layer draw) alike. They are made in one
// place only, RenderSettingsOf (display_settings.h), from the project's settings and the frame's
// switches; the drawing code reads them and never takes a switch from anywhere else.
//
// Plain values; any thread.
#include "chart/survey_entities.h"

namespace chart {

struct RenderSettings {
    bool showTrack = true;      // track points (kind 1)
    bool showTrackLine = false; // join the survey points
    bool filter = false;        // one point per thinning cell
    bool displayCircle = false;
    double circleRadius = 0.0;  // metres
    bool showNodes = false;
    bool showPtNames = true;
    ColorRef background = 0xFFFFFF;
    bool operator==(const RenderSettings&) const = default;
};

} // namespace chart
