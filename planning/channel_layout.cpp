#include "planning/channel_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "planning/line_layouts.h"
#include "planning/sea_route.h"

namespace planning {

namespace {

constexpr double kCrossing = 1e-5; // a station this close to a cell corner counts as on the edge
// Along values at grid coordinates (millions of metres) carry rounding of about 1e-9 m; two values
// closer than this share of their size are one value.
constexpr double kRelativeRounding = 1e-13;

struct Frame {
    double ux = 0.0, uy = 0.0;
    double Along(const XY& p) const { return p.x * ux + p.y * uy; }
    double Across(const XY& p) const { return p.y * ux - p.x * uy; } // grows to the right
};

std::string BoundaryName(std::size_t number, int side, double width)
{
    char text[96];
    std::snprintf(text, sizeof text, "CHANNEL-%zu%d-%.3f", number, side, width);
    return text;
}

std::vector<XY> Edge(const std::vector<XY>& axis, const std::vector<XY>& boundary, double ratio)
{
    std::vector<XY> edge;
    for (std::size_t i = 0; i < boundary.size() && i < axis.size(); ++i)
        edge.push_back(XY{{}, axis[i].x + ratio * (boundary[i].x - axis[i].x),
                          axis[i].y + ratio * (boundary[i].y - axis[i].y), 0.0});
    return edge;
}

// How far apart two along values of this cell may lie from rounding alone.
double RoundingOf(const double e[5])
{
    return kRelativeRounding * std::max({1.0, std::fabs(e[0]), std::fabs(e[1]), std::fabs(e[2]), std::fabs(e[3])});
}

// The across values where the station w meets the cell's edges (the first two met), if two.
// A cross edge whose corners share one along value (the square end of a segment) is never taken as
// a crossing: it has no slope to follow, and a station on it meets both boundaries anyway. The
// interpolation stays on the edge, so a station within the crossing tolerance but beyond a corner
// takes that corner's value.
bool CellCrossing(const double e[5], const double f[5], double w, double& vMin, double& vMax)
{
    const double rounding = RoundingOf(e);
    double found[2];
    int n = 0;
    for (int i = 0; i < 4 && n < 2; ++i) {
        if ((e[i] - w) * (e[i + 1] - w) >= kCrossing)
            continue;
        const double span = e[i + 1] - e[i];
        const bool crossEdge = i == 1 || i == 3;
        if (crossEdge && std::fabs(span) <= rounding)
            continue;
        const double t = crossEdge ? std::clamp((w - e[i]) / span, 0.0, 1.0) : 0.0;
        found[n++] = f[i] + t * (f[i + 1] - f[i]);
    }
    if (n < 2)
        return false;
    vMin = std::min(found[0], found[1]);
    vMax = std::max(found[0], found[1]);
    return true;
}

} // namespace

std::size_t CountChannelLayout(const ChannelInput& in)
{
    double length = 0.0;
    for (std::size_t i = 1; i < in.axis.size(); ++i)
        length += std::hypot(in.axis[i].x - in.axis[i - 1].x, in.axis[i].y - in.axis[i - 1].y);
    // Each segment starts its stations afresh, so it may add one line beyond its share.
    const double lines = in.spacing > 0.0 ? length / in.spacing + double(in.axis.size()) + 1.0 : 0.0;
    const double fixed = 4.0 + (in.drawAxis ? 1.0 : 0.0);
    return lines + fixed < 9e18 ? std::size_t(lines + fixed) : SIZE_MAX;
}

std::vector<chart::SurveyLine> ChannelCrossLines(const std::vector<XY>& a, const OffsetSides& band, double s,
                                                 const LayoutStyle& style)
{
    std::vector<chart::SurveyLine> lines;
    const auto& lb = band.left;
    const auto& rb = band.right;
    const std::size_t m = std::min({a.size(), lb.size(), rb.size()});
    if (m < 2 || !(s > 0.0))
        return lines;
    int counter = 0;
    bool made = false;
    XY c1 = a[0], c2 = a[0];
    for (std::size_t k = 0; k + 1 < m; ++k) {
        const double dx = a[k + 1].x - a[k].x, dy = a[k + 1].y - a[k].y, length = std::hypot(dx, dy);
        const Frame fr{dx / length, dy / length};
        const double e[5] = {fr.Along(lb[k]), fr.Along(lb[k + 1]), fr.Along(rb[k + 1]), fr.Along(rb[k]),
                             fr.Along(lb[k])};
        const double fl = fr.Across(lb[k]), frr = fr.Across(rb[k]);
        const double f[5] = {fl, fl, frr, frr, fl};
        const double wS = std::max(fr.Along(c1), fr.Along(c2));
        // A station that only rounding keeps short of the segment's end is the end itself, where the
        // next segment or the final line takes over.
        const double wE = std::max(e[1], e[2]) - RoundingOf(e);
        for (double i = 0; wS + i * s < wE; ++i) {
            const double w = wS + i * s;
            double vMin = 0.0, vMax = 0.0;
            made = CellCrossing(e, f, w, vMin, vMax);
            if (!made)
                continue;
            c1 = XY{{}, fr.ux * w - vMin * fr.uy, fr.uy * w + vMin * fr.ux, 0.0};
            c2 = XY{{}, fr.ux * w - vMax * fr.uy, fr.uy * w + vMax * fr.ux, 0.0};
            lines.push_back(MakeLayoutLine(NumberedName("C", counter++), c1.x, c1.y, c2.x, c2.y, style));
        }
        if (!made)
            c1 = c2 = a[k + 1];
    }
    lines.push_back(MakeLayoutLine(NumberedName("C", counter), lb[m - 1].x, lb[m - 1].y, rb[m - 1].x, rb[m - 1].y, style));
    return lines;
}

LayoutEntities ChannelLayout(ChannelInput& in, std::size_t existingPolylines, const LayoutStyle& style)
{
    LayoutEntities out;
    if (in.drawAxis)
        out.polylines.push_back(MakeLayoutPolyline("0", in.axis, kInputLineColour));
    const OffsetSides band = OffsetBothSides(in.axis, std::fabs(in.surveyWidth) / 2.0);
    if (band.left.size() < 2)
        return out;
    const std::size_t number = existingPolylines + out.polylines.size() + 2;
    constexpr int kDotted = 2;
    out.polylines.push_back(MakeLayoutPolyline(BoundaryName(number, 1, in.surveyWidth), band.left, 0xFF0000, kDotted));
    out.polylines.push_back(MakeLayoutPolyline(BoundaryName(number, 2, in.surveyWidth), band.right, 0xFF0000, kDotted));
    const double ratio = in.fairwayWidth / in.surveyWidth;
    out.polylines.push_back(MakeLayoutPolyline("1", Edge(in.axis, band.left, ratio), kInputLineColour));
    out.polylines.push_back(MakeLayoutPolyline("3", Edge(in.axis, band.right, ratio), kInputLineColour));
    out.lines = ChannelCrossLines(in.axis, band, in.spacing, style);
    return out;
}

} // namespace planning
