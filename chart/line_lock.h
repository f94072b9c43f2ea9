#pragma once
// Choosing the survey line to steer by from the first layer: the automatic lock of the nearest line,
// polyline segment or arc within the lock distance, and the channel boundaries of the automatic
// line change. Plain functions on a layer's snapshots: any thread, nothing in the layer is changed,
// and the results are copies that outlive any later change of the layer.
#include <string>
#include <vector>

#include "chart/survey_entities.h"

namespace chart {

// What a lock takes: a line or one segment of a polyline (kind 1), or an arc (kind 2).
struct LockTarget {
    int found = 0;
    int kind = 1;
    std::string name;
    XY start, end;
    SurveyArc arc;
    double distance = 0.0;
};

// Whether p lies in the arc's angle range (or the opposite one) and within lockDistance of the
// circle; distance gets |radius - distance from the centre| (radius + distance on the far side).
bool DistanceToArc(const XY& p, const SurveyArc& arc, double lockDistance, double& distance);

// The nearest of the layer's lines, polyline segments and arcs within lockDistance of (x, y). On
// equal distances (within 1e-6 m) the later one wins, whatever its kind. Nothing found: found 0.
LockTarget FindNearestLockTarget(const CLayer& layer, double x, double y, double lockDistance);

// The two channel boundaries: the first two polylines whose names contain "CHANNEL-"; the width is
// the number after the last '-' of the later one's name. found counts the boundaries (0, 1 or 2).
struct ChannelBoundaries {
    std::vector<XY> first, second;
    double width = 0.0;
    int found = 0;
};
ChannelBoundaries FindChannelBoundaries(const CLayer& layer);

} // namespace chart
