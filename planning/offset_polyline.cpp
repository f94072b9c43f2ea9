#include "planning/offset_polyline.h"

#include <cmath>
#include <cstdlib>

#include "planning/sea_route.h"

namespace planning {

namespace {

constexpr double kParallelSine = 1e-9; // segments closer to parallel than this have no junction

struct Vec {
    double x = 0.0, y = 0.0;
};

XY At(double x, double y) { return XY{{}, x, y, 0.0}; }

// Unit normal to the left of the segment a -> b; (0, 0) for a segment of no length.
Vec LeftNormal(const XY& a, const XY& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
    if (length == 0.0)
        return {};
    return {dy / length, -dx / length};
}

// The signs of the sides asked for: +1 left, -1 right.
struct Sides {
    int count = 0;
    double sign[2] = {0.0, 0.0};
};

XY Shift(const XY& p, Vec n, double d) { return At(p.x + d * n.x, p.y + d * n.y); }

// Junction at points[k + 1] of the offsets of segments k and k + 1 on the side whose normal is
// sign * left; nothing when the segments are parallel.
bool Junction(const std::vector<XY>& p, std::size_t k, double d, XY& v)
{
    const Vec n1 = LeftNormal(p[k], p[k + 1]), n2 = LeftNormal(p[k + 1], p[k + 2]);
    const XY s1 = Shift(p[k], n1, d), e1 = Shift(p[k + 1], n1, d);
    const XY s2 = Shift(p[k + 1], n2, d), e2 = Shift(p[k + 2], n2, d);
    const double a1 = s1.x - e1.x, b1 = s1.y - e1.y, a2 = s2.x - e2.x, b2 = s2.y - e2.y;
    const double den = a1 * b2 - a2 * b1;
    if (!(std::fabs(den) > kParallelSine * std::hypot(a1, b1) * std::hypot(a2, b2)))
        return false;
    v.y = (b1 * b2 * s2.x + a1 * b2 * s1.y - b1 * b2 * s1.x - a2 * b1 * s2.y) / den;
    // Go back along whichever line is further from running north, to divide by the larger value.
    v.x = std::fabs(b1) >= std::fabs(b2) ? s1.x + (v.y - s1.y) * a1 / b1 : s2.x + (v.y - s2.y) * a2 / b2;
    v.name.clear();
    v.z = 0.0;
    return true;
}

// Does v lie forward of q along the direction of a -> b?
bool Forward(const XY& v, const XY& q, const XY& a, const XY& b)
{
    return (v.x - q.x) * (b.x - a.x) > 0.0 || (v.y - q.y) * (b.y - a.y) > 0.0;
}

void Run(std::vector<XY>& p, double d, const Sides& sides, std::vector<XY>* out[2])
{
    p = WithoutRepeats(p);
    for (int s = 0; s < sides.count; ++s)
        out[s]->clear();
    if (p.size() < 2)
        return;
    auto startEnd = [&](std::size_t k) {
        const Vec n = LeftNormal(p[k], p[k + 1]);
        for (int s = 0; s < sides.count; ++s)
            *out[s] = {Shift(p[k], n, sides.sign[s] * d), Shift(p[k + 1], n, sides.sign[s] * d)};
    };
    std::size_t j = p.size() - 2; // interior points
    bool first = true;
    std::size_t k = 0;
    while (k < j) {
        XY v[2];
        bool pass = true;
        for (int s = 0; s < sides.count && pass; ++s)
            pass = Junction(p, k, sides.sign[s] * d, v[s]);
        if (first) {
            const Vec n = LeftNormal(p[k], p[k + 1]);
            for (int s = 0; s < sides.count; ++s)
                out[s]->push_back(Shift(p[k], n, sides.sign[s] * d));
            first = false;
        }
        for (int s = 0; s < sides.count && pass; ++s)
            pass = Forward(v[s], out[s]->back(), p[k], p[k + 1]);
        if (pass) {
            for (int s = 0; s < sides.count; ++s)
                out[s]->push_back(v[s]);
            ++k;
            continue;
        }
        // The bend at p[k + 1] cannot be followed (or there is none to follow): drop it and
        // work out the junction at p[k] again with its new neighbour.
        for (int s = 0; s < sides.count; ++s)
            out[s]->pop_back();
        p.erase(p.begin() + std::ptrdiff_t(k + 1));
        --j;
        if (k == 0)
            first = true;
        else
            --k;
    }
    if (j == 0) {
        startEnd(0);
        return;
    }
    const Vec n = LeftNormal(p[j], p[j + 1]);
    XY end[2];
    bool pass = true;
    for (int s = 0; s < sides.count; ++s) {
        end[s] = Shift(p[j + 1], n, sides.sign[s] * d);
        pass = pass && Forward(end[s], out[s]->back(), p[j], p[j + 1]);
    }
    if (pass) {
        for (int s = 0; s < sides.count; ++s)
            out[s]->push_back(end[s]);
    } else {
        p.pop_back(); // the last junction now ends the line and belongs to the new last point
    }
}

} // namespace

OffsetSides OffsetBothSides(std::vector<XY>& points, double d)
{
    OffsetSides result;
    std::vector<XY>* out[2] = {&result.left, &result.right};
    Run(points, d, Sides{2, {1.0, -1.0}}, out);
    return result;
}

std::vector<XY> OffsetToSide(std::vector<XY>& points, double d, Side side)
{
    std::vector<XY> result;
    std::vector<XY>* out[2] = {&result, nullptr};
    Run(points, d, Sides{1, {side == Side::kLeft ? 1.0 : -1.0, 0.0}}, out);
    return result;
}

std::shared_ptr<chart::CDrawSurveyBasePLine> MakeLayoutPolyline(std::string name, std::vector<XY> vertices,
                                                                chart::ColorRef colour, int penStyle)
{
    auto pline = std::make_shared<chart::CDrawSurveyBasePLine>();
    pline->name = std::move(name);
    pline->vertices = std::move(vertices);
    pline->penColour = colour;
    pline->penWidth = 1;
    pline->penStyle = penStyle;
    return pline;
}

chart::SurveyLine MakeLayoutLine(std::string name, double x1, double y1, double x2, double y2,
                                 const LayoutStyle& style)
{
    chart::SurveyLine line;
    line.name = std::move(name);
    line.start = At(x1, y1);
    line.end = At(x2, y2);
    line.penColour = style.planLineColour;
    line.penWidth = 1;
    line.penStyle = 0;
    line.labelColour = chart::kLabelGrey;
    return line;
}

std::size_t CountParallelLayout(const ParallelInput& in)
{
    return (in.drawBase ? 1u : 0u) + std::size_t(std::abs(in.leftCount)) + std::size_t(std::abs(in.rightCount));
}

LayoutEntities ParallelLayout(const ParallelInput& in, const LayoutStyle& style)
{
    LayoutEntities out;
    if (in.drawBase)
        out.polylines.push_back(MakeLayoutPolyline("Center", in.base, kInputLineColour));
    const struct {
        Side side;
        const char* letter;
        int count;
    } sides[] = {{Side::kLeft, "L", in.leftCount}, {Side::kRight, "R", in.rightCount}};
    for (const auto& s : sides) {
        std::vector<XY> work = in.base;
        for (int i = 1; i <= std::abs(s.count); ++i) {
            std::vector<XY> line = OffsetToSide(work, in.spacing, s.side);
            work = line;
            out.polylines.push_back(
                MakeLayoutPolyline(s.letter + std::to_string(i), std::move(line), style.planLineColour));
        }
    }
    return out;
}

} // namespace planning
