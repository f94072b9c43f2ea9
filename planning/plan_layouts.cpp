/*
 * Turns point lists and dialog settings into named, coloured chart entities. Each layout puts its
 * points into a local CSeaRoute and makes entities only once the number of lines is known to be
 * within the limit, so no state outlives a call. A result of nullopt means the limit was exceeded,
 * while input too short to work on gives a value with no lines in it. The channel route depends on
 * order: its survey boundaries come first, because the strips that are counted and then cut are
 * built from their vertices.
 */
#include "planning/plan_layouts.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "geodesy/convert.h"
#include "planning/offset_polyline.h"
#include "planning/sea_route.h"

namespace planning {

namespace {

constexpr chart::ColorRef kSurveyBoundaryColour = 0xFF0000;
constexpr int kDashed = 2;
const LayoutStyle kAuxiliary{kInputLineColour}; // the channel route's lines are auxiliary coloured
constexpr double kSamePoint = 1e-6;              // m: crossings this close are one point

// The comparison is negated so that a NaN count, which compares false with everything, is refused
// as well. Counts are summed as double, where adding large ones cannot wrap around.
bool TooMany(double count) { return !(count <= double(kMaxLayoutLines)); }

std::vector<XY> Closed(std::vector<XY> ring)
{
    ring.push_back(ring.front());
    return ring;
}

// The pieces of the clipped lines, in pairs of their sorted crossings, an odd last one dropped.
// A pair that is one point (a line through a vertex, a strip of no width) is no survey line and is
// passed over.
template <class Add>
void ForEachPiece(const CSeaRoute& route, Add add)
{
    for (const auto& result : route.arrResults)
        for (std::size_t j = 0; j + 1 < result->arrPoints.size(); j += 2) {
            const XY& a = result->arrPoints[j];
            const XY& b = result->arrPoints[j + 1];
            if (std::fabs(a.x - b.x) >= kSamePoint || std::fabs(a.y - b.y) >= kSamePoint)
                add(*result, a, b);
        }
}

std::string BoundaryName(std::size_t number, int side, double width)
{
    char text[96];
    std::snprintf(text, sizeof text, "CHANNEL-%zu%d-%.3f", number, side, width);
    return text;
}

std::vector<XY> Offset(CSeaRoute& route, double width, int left)
{
    // The engine halves width, so a full width goes in. With fewer than two distinct points it
    // leaves arrOffsetLine as it was, which is why both callers test the points first.
    route.OffsetPolyline(width, left);
    return route.arrOffsetLine;
}

} // namespace

bool SwapWithNeighbour(std::vector<XY>& points, std::size_t row, int step)
{
    if (row >= points.size() || (step < 0 && row == 0) || (step > 0 && row + 1 >= points.size()))
        return false;
    std::swap(points[row], points[step < 0 ? row - 1 : row + 1]);
    return true;
}

std::vector<XY> PickedVertices(const std::vector<XY>& vertices)
{
    std::vector<XY> points;
    for (const XY& v : vertices)
        points.push_back(XY{std::to_string(points.size() + 1), v.x, v.y, 0.0});
    return points;
}

// Only consecutive repeats are dropped: A, A, A leaves one point and gives false, while A, B, A
// leaves three.
bool HasBaseLine(const std::vector<XY>& points) { return WithoutRepeats(points).size() >= 2; }

std::optional<LayoutEntities> PlanAreaLayout(const PlanAreaInput& in, chart::ColorRef planColour)
{
    LayoutEntities out;
    if (in.boundary.size() < 3)
        return out;
    const LayoutStyle style{planColour};
    CSeaRoute route;
    route.arrArea = in.boundary;
    const double azimuth = ::CConvert::ConvertAngle(in.angle, true, 10);
    // Counting and cutting take the same azimuth and spacing, so the number tested here is the
    // number of layout lines made below.
    if (TooMany(double(route.CountClipLines(azimuth, in.spacing))))
        return std::nullopt;
    route.ClipLinesToArea(azimuth, in.spacing);
    ForEachPiece(route, [&](const ResultData& line, const XY& a, const XY& b) {
        out.lines.push_back(MakeLayoutLine(NumberedName("Area", line.nIndex + 1), a.x, a.y, b.x, b.y, style));
    });
    if (in.drawBoundary)
        out.polylines.push_back(MakeLayoutPolyline("", Closed(in.boundary), kInputLineColour));
    return out;
}

std::optional<LayoutEntities> PolylineParallelLayout(const PolylineParallelInput& in, chart::ColorRef planColour)
{
    const int left = std::max(in.leftCount, 0), right = std::max(in.rightCount, 0);
    if (TooMany(double(left) + double(right)))
        return std::nullopt;
    LayoutEntities out;
    if (!HasBaseLine(in.base))
        return out;
    CSeaRoute route;
    route.arrCenterLine = in.base;
    const struct {
        const char* prefix;
        int count, left;
    } sides[] = {{"L", left, 1}, {"R", right, 0}};
    // Every offset is measured from the base, not from the line before it. The engine halves the
    // width it is given, hence the factor 2: with t = 3 and a spacing of 5 the width is 30 and the
    // line lies 15 m out.
    for (const auto& side : sides)
        for (int t = 1; t <= side.count; ++t)
            out.polylines.push_back(MakeLayoutPolyline(side.prefix + std::to_string(t),
                                                       Offset(route, 2.0 * t * in.spacing, side.left),
                                                       planColour));
    if (in.drawBase)
        out.polylines.push_back(MakeLayoutPolyline("Center", in.base, kInputLineColour));
    return out;
}

std::optional<LayoutEntities> CrossLineLayout(const CrossLineInput& in, chart::ColorRef planColour)
{
    double count = 0.0;
    // Repeats the truncation in CSeaRoute::CrossLines so that both agree: segments of 12 m and 4 m
    // at a spacing of 5 count 2 and 0, as each starts afresh. A spacing that is not positive
    // counts 0, and CrossLines makes none for it either.
    if (in.spacing > 0.0)
        for (std::size_t m = 0; m + 1 < in.base.size(); ++m)
            count += std::trunc(std::hypot(in.base[m + 1].x - in.base[m].x, in.base[m + 1].y - in.base[m].y) / in.spacing);
    if (TooMany(count))
        return std::nullopt;
    const LayoutStyle style{planColour};
    LayoutEntities out;
    if (in.drawBase && !in.base.empty())
        out.polylines.push_back(MakeLayoutPolyline("Center", in.base, kInputLineColour));
    CSeaRoute route;
    for (const XY& p : in.base)
        route.arrCenterLine.push_back(XY{{}, p.x, p.y, 0.0});
    route.CrossLines(in.leftOffset, in.rightOffset, in.spacing);
    for (const TempLine& l : route.arrCrossLines)
        out.lines.push_back(MakeLayoutLine(NumberedName("L", (long long)out.lines.size() + 1), l.start.x, l.start.y,
                                           l.end.x, l.end.y, style));
    return out;
}

namespace {

// The strip of axis segment k between the boundaries, and the azimuth across the segment.
void SegmentStrip(CSeaRoute& strip, const std::vector<XY>& axis, const ChannelRoute& r, std::size_t k, double& azimuth)
{
    // k starts at 1 and selects the segment from axis point k - 1 to k. The corners go up the left
    // side and back down the right; taking both sides in the same direction would make the ring
    // cross itself.
    strip.arrArea = {r.leftBoundary[k - 1], r.leftBoundary[k], r.rightBoundary[k], r.rightBoundary[k - 1]};
    azimuth = std::atan2(axis[k].y - axis[k - 1].y, axis[k].x - axis[k - 1].x) + std::numbers::pi / 2;
    if (azimuth > 2 * std::numbers::pi)
        azimuth -= 2 * std::numbers::pi;
}

} // namespace

std::optional<ChannelRoute> ChannelRouteLayout(const ChannelRouteInput& in, std::size_t existingPolylines)
{
    ChannelRoute r;
    // The offsets pass over repeated points; the segments' directions must come from the same points.
    const std::vector<XY> axis = WithoutRepeats(in.axis);
    if (axis.size() < 2)
        return r;
    CSeaRoute route;
    route.arrCenterLine = in.axis;
    r.leftBoundary = Offset(route, in.surveyWidth, 1);
    r.rightBoundary = Offset(route, in.surveyWidth, 0);
    // Count the survey lines of every strip first: a strip of four edges gives each line two pieces
    // at most.
    double count = double(axis.size());
    CSeaRoute strip;
    double azimuth = 0.0;
    for (std::size_t k = 1; k < axis.size(); ++k) {
        SegmentStrip(strip, axis, r, k, azimuth);
        // Three axis points with strips of 20 and 30 lines give 3 + 2 * 20 + 2 * 30 = 103. This is
        // an upper bound, as pieces of no length are passed over later.
        count += 2.0 * double(strip.CountClipLines(azimuth, in.spacing));
    }
    if (TooMany(count))
        return std::nullopt;
    const std::size_t number = existingPolylines + 1;
    auto& e = r.entities;
    e.polylines.push_back(MakeLayoutPolyline("C1", Offset(route, in.channelWidth, 1), kInputLineColour));
    e.polylines.push_back(
        MakeLayoutPolyline(BoundaryName(number, 1, in.surveyWidth), r.leftBoundary, kSurveyBoundaryColour, kDashed));
    e.polylines.push_back(MakeLayoutPolyline("C3", Offset(route, in.channelWidth, 0), kInputLineColour));
    e.polylines.push_back(
        MakeLayoutPolyline(BoundaryName(number, 2, in.surveyWidth), r.rightBoundary, kSurveyBoundaryColour, kDashed));
    e.polylines.push_back(MakeLayoutPolyline("C0", in.axis, kInputLineColour));
    // Both boundaries have one vertex per point of axis, so one index serves both; each line runs
    // from right to left.
    for (std::size_t i = 0; i < r.rightBoundary.size(); ++i)
        e.lines.push_back(MakeLayoutLine(NumberedName("C", (long long)i + 1), r.rightBoundary[i].x,
                                         r.rightBoundary[i].y, r.leftBoundary[i].x, r.leftBoundary[i].y, kAuxiliary));
    long long c = 0;
    for (std::size_t k = 1; k < axis.size(); ++k) {
        // The one engine serves every segment: its ring is replaced here and ClipLinesToArea
        // empties the former results, so pieces of two segments never mix.
        SegmentStrip(strip, axis, r, k, azimuth);
        strip.ClipLinesToArea(azimuth, in.spacing);
        ForEachPiece(strip, [&](const ResultData&, const XY& a, const XY& b) {
            e.lines.push_back(MakeLayoutLine(NumberedName("C", ++c), a.x, a.y, b.x, b.y, kAuxiliary));
        });
    }
    return r;
}

} // namespace planning
