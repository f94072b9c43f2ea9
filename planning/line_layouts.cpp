/*
 * Computes parallel and fan survey lines as chart entities without touching a layer. Both layouts
 * check the line count before reserving memory, then build each line from its index with makeLine
 * and NumberedName. Directions are azimuths from north, so cosine goes with x and sine with y.
 */
#include "planning/line_layouts.h"

#include <cmath>
#include <cstdio>
#include <string>
#include "platform/angles.h"

namespace planning {

namespace {

using platform::kPi;

chart::SurveyLine makeLine(std::string name, double x1, double y1, double x2, double y2, chart::ColorRef colour,
                           chart::ColorRef labelColour)
{
    chart::SurveyLine line;
    line.name = std::move(name);
    line.start = {{}, x1, y1, 0.0};
    line.end = {{}, x2, y2, 0.0};
    line.penColour = colour;
    line.penWidth = 1;
    line.penStyle = 0;
    line.labelColour = labelColour;
    return line;
}

// A negative count draws nothing and must not offset the other side in the sum; long long keeps
// the sum of two large int counts from overflowing.
long long countOf(int n) { return n > 0 ? n : 0; }

} // namespace

std::string NumberedName(const char* prefix, long long n)
{
    // The padding is a minimum width, so numbers above 999 keep all their digits; snprintf cuts a
    // name at 47 characters.
    char name[48];
    std::snprintf(name, sizeof name, "%s%03lld", prefix, n);
    return name;
}

std::optional<LayoutEntities> StraightParallelLayout(const ParallelLayoutInput& in, chart::ColorRef planColour)
{
    // The base line counts too: 50000 on each side passes alone but is refused with the base line
    // drawn.
    if (countOf(in.leftCount) + countOf(in.rightCount) + (in.drawBaseLine ? 1 : 0) > kMaxLayoutLines)
        return std::nullopt;
    LayoutEntities out;
    out.lines.reserve(std::size_t(countOf(in.leftCount) + countOf(in.rightCount) + 1));
    if (in.drawBaseLine)
        out.lines.push_back(makeLine("center", in.startX, in.startY, in.endX, in.endY, planColour, planColour));
    // The azimuth (not the unit vector) carries the direction, so a base line without length still
    // has one: north, with its left towards -y.
    const double a = std::atan2(in.endY - in.startY, in.endX - in.startX);
    // Unit normal to the left, the azimuth less 90 degrees. For a base line running east it is (1,
    // 0), so with spacing 20 line L002 lies 40 m north and R002 40 m south.
    const double leftX = std::sin(a), leftY = -std::cos(a);
    const std::pair<const char*, int> sides[] = {{"L", in.leftCount}, {"R", in.rightCount}};
    for (const auto& [prefix, count] : sides) {
        const double sign = prefix[0] == 'L' ? 1.0 : -1.0;
        for (long long k = 1; k <= count; ++k) {
            const double dx = sign * leftX * k * in.spacing, dy = sign * leftY * k * in.spacing;
            out.lines.push_back(makeLine(NumberedName(prefix, k), in.startX + dx, in.startY + dy, in.endX + dx,
                                         in.endY + dy, planColour, chart::kLabelGrey));
        }
    }
    return out;
}

std::optional<LayoutEntities> FanLayout(const FanLayoutInput& in)
{
    if (countOf(in.count) > kMaxLayoutLines)
        return std::nullopt;
    LayoutEntities out;
    const double start = in.startAngle * kPi / 180.0, step = in.stepAngle * kPi / 180.0;
    out.lines.reserve(std::size_t(countOf(in.count)));
    for (long long i = 0; i < in.count; ++i) {
        // Multiplying by the index keeps rounding errors from adding up along the fan. Start 240,
        // step 5 and count 10 end at 285 degrees.
        const double az = start + double(i) * step;
        const double c = std::cos(az), s = std::sin(az);
        out.lines.push_back(makeLine(NumberedName("Arc", i + 1), in.centreX + in.innerRadius * c,
                                     in.centreY + in.innerRadius * s, in.centreX + in.outerRadius * c,
                                     in.centreY + in.outerRadius * s, 0, chart::kLabelGrey));
    }
    if (in.drawBoundary) {
        for (double radius : {in.innerRadius, in.outerRadius}) {
            // Written as a negation so that a NaN radius is skipped as well.
            if (!(radius > 0))
                continue; // no circle to draw
            chart::SurveyArc arc;
            arc.centre = {{}, in.centreX, in.centreY, 0.0};
            arc.radius = radius;
            // The arc takes its azimuths in decimal degrees, unlike the radians used for the lines
            // above.
            arc.startAzimuth = in.startAngle;
            arc.endAzimuth = in.startAngle + (double(in.count) - 1.0) * in.stepAngle;
            arc.penWidth = 1;
            arc.labelColour = chart::kLabelGrey;
            chart::CDrawSurveyArc::CompleteArc(arc);
            out.arcs.push_back(std::move(arc));
        }
    }
    return out;
}

} // namespace planning
