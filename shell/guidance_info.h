#pragma once
// The helmsman's guidance records. The frame owns one of each; acquisition fills them for every
// GPS1 fix and sends their addresses to the guidance panels (WM_LAYOUT_INFO with the stake-out
// record, WM_NAV_INFO with the line-lock record). A panel copies the record during the message
// and repaints later, so the records are plain values, copied whole.

#include "chart/survey_entities.h"

#include <string>

namespace shell {

// Point stake-out: the vessel against one target point.
struct StakeoutInfo {
    int active = 0; // 1 while a stake-out target is set
    chart::RefPoint target;
    double corrNorth = 0.0, corrEast = 0.0; // magnitudes, metres
    double dHeight = 0.0;                   // target h minus the vessel's grid height
    double distance = 0.0;                  // horizontal, metres
    double azimuth = 0.0;                   // degrees in [0, 360), vessel to target
    // northing, easting, height, distance, azimuth, time-to-go
    std::string northText, eastText, heightText, distanceText, azimuthText, timeText;
};

// One receiver's position against the locked line or arc.
struct NavResult {
    int valid = 0;
    double offset = 0.0;    // metres, positive right of the direction of travel
    double angle = 0.0;     // degrees, course minus line azimuth, not normalised
    double fromStart = 0.0; // metres, negative behind the first end
    double toEnd = 0.0;     // metres, negative beyond the second end
    double corrNorth = 0.0, corrEast = 0.0; // magnitudes to the foot on the line
    // offset, angle, from-start, to-end, northing, easting
    std::string offsetText, angleText, fromStartText, toEndText, northText, eastText;
};

// Line navigation: the locked line (kind 1) or arc (kind 2) and both receivers' results.
struct LineLockInfo {
    int locked = 0;
    int arcFlag = 0;
    int kind = 1;
    chart::SurveyArc arc;
    std::string name;
    chart::XY start, end;
    std::string speedText;
    NavResult gps1, gps2;
};

} // namespace shell
