/*
 * Finds which named offset point a stored offset stands for, by a search in list order.
 */
#include "acquisition/offset_points.h"

#include <cmath>

namespace acquisition {

int MatchingOffsetPoint(const std::vector<OffsetPoint>& points, double x, double y, double h)
{
    for (std::size_t k = 0; k < points.size(); ++k) {
        const OffsetPoint& p = points[k];
        // All three differences must be strictly below the tolerance. Of two matching points the
        // earlier wins, and the index is raised by one so that 0 can mean none.
        if (std::fabs(x - p.x) < kOffsetMatchTolerance && std::fabs(y - p.y) < kOffsetMatchTolerance
            && std::fabs(h - p.z) < kOffsetMatchTolerance)
            return static_cast<int>(k) + 1;
    }
    return 0;
}

} // namespace acquisition
