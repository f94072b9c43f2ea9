#pragma once
// The vessel's named offset points as the offsets dialog offers them, and which one a stored
// offset stands for.
#include <vector>

#include "devices/boat_shape.h"

namespace acquisition {

// The vessel shape's offset point: name, x, y and height z.
using OffsetPoint = devices::BoatDesignPoint;

inline constexpr double kOffsetMatchTolerance = 0.001; // metres, in each of x, y and h

// The first point (1-based) within the tolerance of the offset in all three values; 0 for none.
int MatchingOffsetPoint(const std::vector<OffsetPoint>& points, double x, double y, double h);

} // namespace acquisition
