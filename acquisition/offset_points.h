#pragma once
// The vessel's named offset points as the offsets dialog offers them, and which one a stored
// offset stands for.
#include <string>
#include <vector>

namespace acquisition {

struct OffsetPoint {
    std::string name;
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

inline constexpr double kOffsetMatchTolerance = 0.001; // metres, in each of x, y and h

// The first point (1-based) within the tolerance of the offset in all three values; 0 for none.
int MatchingOffsetPoint(const std::vector<OffsetPoint>& points, double x, double y, double h);

} // namespace acquisition
