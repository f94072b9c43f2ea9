#include "chart/line_lock.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "chart/chart_geometry.h"

namespace chart {

namespace {

constexpr double kSameDistance = 1e-6;

// Whether p can be within d of the segment at all: a box test that spares the exact distance for
// the many segments far from the vessel.
bool mayBeNear(const XY& p, const XY& a, const XY& b, double d)
{
    return p.x >= std::min(a.x, b.x) - d && p.x <= std::max(a.x, b.x) + d && p.y >= std::min(a.y, b.y) - d &&
           p.y <= std::max(a.y, b.y) + d;
}

// The candidate is replaced by a hit at least as near (within the tolerance).
bool nearer(const LockTarget& best, double d)
{
    return !best.found || d - best.distance <= kSameDistance;
}

} // namespace

bool DistanceToArc(const XY& p, const SurveyArc& arc, double lockDistance, double& distance)
{
    // Off the rim by more than the lock distance: no angle test needed (the far side is farther
    // still). A box of the radius's upper bound |dx| + |dy| first: most arcs of a large chart lie
    // far from the vessel, and two roots for each of them were most of a fix's search.
    const double px = p.x - arc.centre.x, py = p.y - arc.centre.y;
    const double sx = arc.startPoint.x - arc.centre.x, sy = arc.startPoint.y - arc.centre.y;
    const double reach = std::fabs(sx) + std::fabs(sy) + lockDistance + kSameDistance;
    if (std::fabs(px) > reach || std::fabs(py) > reach)
        return false;
    const double rim = std::sqrt(px * px + py * py) - std::sqrt(sx * sx + sy * sy);
    if (std::fabs(rim) - lockDistance >= kSameDistance)
        return false;
    ArcOffsetResult r;
    if (!ArcOffset(p, arc.startPoint, arc.endPoint, arc.centre, r))
        return false;
    distance = std::fabs(r.offset);
    return distance - lockDistance < kSameDistance;
}

LockTarget FindNearestLockTarget(const CLayer& layer, double x, double y, double lockDistance)
{
    LockTarget best;
    XY p;
    p.x = x, p.y = y;
    auto take = [&](double d, int kind, const std::string& name, const XY& a, const XY& b) {
        best.found = 1;
        best.kind = kind;
        best.distance = d;
        best.name = name;
        best.start = a, best.end = b;
    };
    double d = 0.0;
    for (const SurveyLine& line : *layer.m_lines.m_lines.Get())
        if (mayBeNear(p, line.start, line.end, lockDistance) &&
            IsNearLockedLine(p, line.start, line.end, lockDistance, d) && nearer(best, d))
            take(d, 1, line.name, line.start, line.end);
    for (const auto& pline : *layer.m_plines.m_plines.Get()) {
        const auto& v = pline->vertices;
        for (std::size_t i = 0; i + 1 < v.size(); ++i)
            if (mayBeNear(p, v[i], v[i + 1], lockDistance) && IsNearLockedLine(p, v[i], v[i + 1], lockDistance, d) &&
                nearer(best, d))
                take(d, 1, pline->name, v[i], v[i + 1]);
    }
    for (const SurveyArc& arc : *layer.m_arcs.m_arcs.Get())
        if (DistanceToArc(p, arc, lockDistance, d) && nearer(best, d)) {
            take(d, 2, arc.name, arc.startPoint, arc.endPoint);
            best.arc = arc;
        }
    return best;
}

ChannelBoundaries FindChannelBoundaries(const CLayer& layer)
{
    ChannelBoundaries result;
    for (const auto& pline : *layer.m_plines.m_plines.Get()) {
        const std::string& name = pline->name;
        if (name.find("CHANNEL-") == std::string::npos)
            continue;
        result.width = std::atof(name.c_str() + name.rfind('-') + 1);
        (result.found == 0 ? result.first : result.second) = pline->vertices;
        if (++result.found == 2)
            break;
    }
    return result;
}

} // namespace chart
