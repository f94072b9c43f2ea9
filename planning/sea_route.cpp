/*
 * Computes the coordinates that the layouts draw from centre lines and areas. OffsetPolyline moves
 * each segment sideways and lets JoinSide meet neighbours at a Joint, which relies on
 * IntersectLines. ClipLinesToArea works with lines written as x = slope * y + intercept:
 * scanFamily spreads them over the area, each is crossed with the edges of the ring, and its
 * crossings are sorted so that callers can take them in pairs. CountClipLines asks the same
 * scanFamily, so it answers the number that clipping will make.
 */
#include "planning/sea_route.h"

#include <cmath>
#include <limits>
#include <numbers>
#include "platform/angles.h"

namespace planning {

namespace {

constexpr double kEqual = 1e-6;    // IntersectLines: coordinates this close are one
constexpr double kFlat = 1e-10;    // ClipLinesToArea: horizontal edges, parallel lines
using platform::kHalfPi;

bool Near(double a, double b) { return std::fabs(a - b) < kEqual; }

XY Point(double x, double y) { return XY{{}, x, y, 0.0}; }

// The segment from a to b moved d metres towards azimuth s.
TempLine Shifted(const XY& a, const XY& b, double d, double s)
{
    const double dx = d * std::cos(s), dy = d * std::sin(s);
    return {Point(a.x + dx, a.y + dy), Point(b.x + dx, b.y + dy)};
}

// Joint of two consecutive shifted segments: their intersection, or where they meet end to start.
// Two parallel segments that do not meet (the polyline turns straight back) have no intersection;
// the joint is then the end of the first, so the offset keeps to its own side up to the turn.
XY Joint(const TempLine& a, const TempLine& b)
{
    const double ax = a.end.x - a.start.x, ay = a.end.y - a.start.y;
    const double bx = b.end.x - b.start.x, by = b.end.y - b.start.y;
    // cross is the product of both lengths and the sine of the bend, so comparing it with scale
    // tests the angle alone. Nearly parallel segments must stop here: IntersectLines rejects only
    // a den of exactly 0 and could answer a point far off.
    const double cross = ax * by - ay * bx;
    const double scale = std::hypot(ax, ay) * std::hypot(bx, by);
    if (std::fabs(cross) <= 1e-12 * scale)
        return Point(a.end.x, a.end.y);
    double x = 0.0, y = 0.0;
    if (!CSeaRoute::IntersectLines(a.start.x, a.start.y, a.end.x, a.end.y, b.start.x, b.start.y, b.end.x,
                                   b.end.y, &x, &y))
        return Point(a.end.x, a.end.y);
    return Point(x, y);
}

std::vector<XY> JoinSide(const std::vector<TempLine>& segs)
{
    // n segments give n + 1 vertices: the first start, n - 1 joints and the last end. Vertex i
    // therefore belongs to point i of the polyline without repeats, and ChannelRouteLayout indexes
    // its boundaries by that. segs must not be empty.
    std::vector<XY> side;
    side.reserve(segs.size() + 1);
    side.push_back(Point(segs.front().start.x, segs.front().start.y));
    for (std::size_t k = 1; k < segs.size(); ++k)
        side.push_back(Joint(segs[k - 1], segs[k]));
    side.push_back(Point(segs.back().end.x, segs.back().end.y));
    return side;
}

} // namespace

// Points count as repeated only when x and y are exactly equal, with no tolerance. A point that
// returns later, such as the closing one of a ring, stays.
std::vector<XY> WithoutRepeats(const std::vector<XY>& points)
{
    std::vector<XY> out;
    out.reserve(points.size());
    for (const XY& p : points)
        if (out.empty() || out.back().x != p.x || out.back().y != p.y)
            out.push_back(p);
    return out;
}

int CSeaRoute::IntersectLines(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                              double y4, double* x, double* y)
{
    if (Near(x1, x2) && Near(y1, y2)) {
        *x = x1, *y = y1;
        return 1;
    }
    if (Near(x1, x4) && Near(y1, y4)) {
        *x = x1, *y = y1;
        return 1;
    }
    if ((Near(x2, x3) && Near(y2, y3)) || (Near(x2, x4) && Near(y2, y4))) {
        *x = x2, *y = y2;
        return 1;
    }
    if (Near(x1, x2) && Near(x3, x4))
        return 0;
    if (Near(x3, x4) && Near(y3, y4))
        return 0;
    const double x12 = x1 - x2, y12 = y1 - y2, x34 = x3 - x4, y34 = y3 - y4;
    const double den = x12 * y34 - y12 * x34;
    if (den == 0.0)
        return 0; // parallel: no point rather than a non-finite one
    // Setting both lines to the same x leaves y. Then x is read from a line that is not flat in y;
    // when y12 is 0, den is x12 * y34, so y34 cannot be 0 there. Lines (0,-2)-(10,-2) and
    // (12,0)-(12,10) give den = 100, y = -200 / 100 = -2 and x = 12.
    const double ry = (y1 * x12 * y34 - x1 * y12 * y34 - y3 * y12 * x34 + x3 * y12 * y34) / den;
    *y = ry;
    *x = std::fabs(y12) < kEqual ? x3 + (ry - y3) * x34 / y34 : x1 + x12 * (ry - y1) / y12;
    return 1;
}

TempLine CSeaRoute::OffsetLine(const TempLine& line, double width, int left)
{
    const double a = std::atan2(line.end.y - line.start.y, line.end.x - line.start.x);
    return Shifted(line.start, line.end, width * 0.5, left ? a - kHalfPi : a + kHalfPi);
}

int CSeaRoute::OffsetPolyline(double width, int left)
{
    arrLeftLine.clear();
    arrRightLine.clear();
    arrLeftSegs.clear();
    arrRightSegs.clear();
    const std::vector<XY> p = WithoutRepeats(arrCenterLine);
    if (p.size() < 2)
        return 0;
    const double d = width * 0.5;
    for (std::size_t i = 1; i < p.size(); ++i) {
        // For (0,0), (10,0), (10,10) and width 4 the path runs north, then east. The left segments
        // lie on y = -2 and x = 12 and join at (12,-2); the right ones on y = 2 and x = 8 join at
        // (8,2).
        const double a = std::atan2(p[i].y - p[i - 1].y, p[i].x - p[i - 1].x);
        arrLeftSegs.push_back(Shifted(p[i - 1], p[i], d, a - kHalfPi));
        arrRightSegs.push_back(Shifted(p[i - 1], p[i], d, a + kHalfPi));
    }
    arrLeftLine = JoinSide(arrLeftSegs);
    arrRightLine = JoinSide(arrRightSegs);
    arrOffsetLine = left ? arrLeftLine : arrRightLine;
    return 1;
}

void CSeaRoute::CrossLines(double leftLength, double rightLength, double spacing)
{
    if (!(spacing > 0.0))
        return;
    for (std::size_t m = 0; m + 1 < arrCenterLine.size(); ++m) {
        const XY& p = arrCenterLine[m];
        const double dx = arrCenterLine[m + 1].x - p.x, dy = arrCenterLine[m + 1].y - p.y;
        const double length = std::hypot(dx, dy);
        const double a = std::atan2(dy, dx);
        // A segment of zero length counts 0, so the division by length below is never reached for
        // it.
        const double count = std::trunc(length / spacing);
        for (double i = 1; i <= count; ++i) {
            const double r = spacing * i / length;
            const XY base = Point(p.x + r * dx, p.y + r * dy);
            arrCrossLines.push_back(
                {Point(base.x + leftLength * std::cos(a - kHalfPi), base.y + leftLength * std::sin(a - kHalfPi)),
                 Point(base.x + rightLength * std::cos(a + kHalfPi), base.y + rightLength * std::sin(a + kHalfPi))});
        }
    }
}

void CSeaRoute::FanLines(const XY& centre, double startAzimuth, double stepAngle, double innerRadius,
                         double outerRadius, int count)
{
    for (int i = 0; i < count; ++i) {
        const double c = startAzimuth + i * stepAngle;
        arrFanLines.push_back({Point(centre.x + innerRadius * std::cos(c), centre.y + innerRadius * std::sin(c)),
                               Point(centre.x + outerRadius * std::cos(c), centre.y + outerRadius * std::sin(c))});
    }
}

CSeaRoute::ScanFamily CSeaRoute::scanFamily(double azimuth, double spacing) const
{
    ScanFamily f;
    // The lines' slope dx/dy is the cotangent of the azimuth, which is tan(pi / 2 - azimuth); the
    // extra full turn in 5 * kHalfPi changes nothing. Azimuth pi / 4 with a spacing of 10 gives
    // slope 1 and step 14.14: step is measured along x between intercepts, spacing square to the
    // lines.
    double d = 5.0 * kHalfPi - azimuth;
    if (d > 2.0 * std::numbers::pi)
        d -= 2.0 * std::numbers::pi;
    f.slope = std::tan(d);
    f.step = std::fabs(spacing / std::cos(d));
    if (arrArea.empty() || !(f.step > 0.0) || !std::isfinite(f.step))
        return f;
    double bMin = std::numeric_limits<double>::infinity(), bMax = -bMin;
    for (const XY& p : arrArea) {
        const double b = p.x - f.slope * p.y;
        bMin = std::min(bMin, b);
        bMax = std::max(bMax, b);
    }
    f.bMin = bMin;
    // A spread of 100 with a step of 30 gives 3 lines, at 30, 60 and 90 above bMin.
    const double count = std::trunc((bMax - bMin) / f.step);
    // A count beyond what memory could hold is reported as the largest size, never converted.
    f.count = count >= 0.0 && count < 9e18 ? std::size_t(count) : (count >= 0.0 ? SIZE_MAX : 0);
    return f;
}

std::size_t CSeaRoute::CountClipLines(double azimuth, double spacing) const
{
    return scanFamily(azimuth, spacing).count;
}

void CSeaRoute::ClipLinesToArea(double azimuth, double spacing)
{
    arrScanLines.clear();
    arrEdges.clear();
    ClearResults();
    const ScanFamily f = scanFamily(azimuth, spacing);
    if (f.count == 0)
        return;
    for (std::size_t i = 1; i <= f.count; ++i)
        arrScanLines.push_back({f.slope, f.bMin + double(i) * f.step});
    const std::size_t n = arrArea.size();
    // Edge i runs from point i - 1 to point i, and edge 0 from the last point to the first, so the
    // ring needs no repeated closing point.
    for (std::size_t i = 0; i < n; ++i) {
        const XY& p = arrArea[i == 0 ? n - 1 : i - 1];
        const XY& q = arrArea[i];
        if (std::fabs(p.y - q.y) <= kFlat)
            arrEdges.push_back({kVerticalSlope, p.y});
        else
            arrEdges.push_back({(p.x - q.x) / (p.y - q.y), (q.x * p.y - q.y * p.x) / (p.y - q.y)});
    }
    for (std::size_t j = 0; j < arrScanLines.size(); ++j) {
        const auto [k, b] = arrScanLines[j];
        // A line that meets no edge still gets its entry, so nIndex, and the numbers in names made
        // from it, match the line's place.
        auto result = std::make_unique<ResultData>();
        result->nIndex = int(j);
        for (std::size_t i = 0; i < n; ++i) {
            const XY& p = arrArea[i == 0 ? n - 1 : i - 1];
            const XY& q = arrArea[i];
            const linepar& e = arrEdges[i];
            double x = 0.0, y = 0.0;
            if (std::fabs(e.dSlope - kVerticalSlope) < kFlat) {
                y = e.dIntercept;
                x = k * y + b;
                if (x < std::min(p.x, q.x) || x > std::max(p.x, q.x))
                    continue;
            } else {
                if (std::fabs(e.dSlope - k) < kFlat)
                    continue; // parallel to the edge
                // At the crossing k * y + b equals the edge's slope * y + intercept. Line x = 7
                // and the edge (2,0)-(12,20), which is x = 0.5 * y + 2, give y = (7 - 2) / 0.5 =
                // 10, inside 0 to 20.
                y = (b - e.dIntercept) / (e.dSlope - k);
                x = e.dSlope * y + e.dIntercept;
                if (y < std::min(p.y, q.y) || y > std::max(p.y, q.y))
                    continue;
            }
            result->arrPoints.push_back(Point(x, y));
        }
        // In order of increasing y along the line. The key k * x + y grows with y on the line
        // (x = k * y + b) and, unlike y itself, still orders the points of a line that runs along
        // x, where y is one value for all of them and a concave area would be cut into wrong pairs.
        auto& pts = result->arrPoints;
        auto along = [k](const XY& p) { return k * p.x + p.y; };
        for (std::size_t a = 0; a < pts.size(); ++a)
            for (std::size_t c = a + 1; c < pts.size(); ++c)
                if (along(pts[c]) < along(pts[a]))
                    std::swap(pts[a], pts[c]);
        arrResults.push_back(std::move(result));
    }
}

} // namespace planning
