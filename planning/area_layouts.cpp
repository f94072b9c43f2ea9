#include "planning/area_layouts.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include "platform/angles.h"

namespace planning {

namespace {

using platform::kDegToRad;

// The frame of the area layout: u across the lines, v along them (towards the lines' direction).
struct Rotation {
    double c = 1.0, s = 0.0;
    double U(const XY& p) const { return p.x * c + p.y * s; }
    double V(const XY& p) const { return p.y * c - p.x * s; }
    double X(double u, double v) const { return u * c - v * s; }
    double Y(double u, double v) const { return v * c + u * s; }
};

struct Edge {
    double u0, v0, u1, v1; // its ends in ring order
    double lo, hi;         // the smaller and larger u
};

std::vector<Edge> RingEdges(const std::vector<XY>& ring, const Rotation& r)
{
    std::vector<Edge> edges;
    edges.reserve(ring.size());
    for (std::size_t k = 0; k < ring.size(); ++k) {
        const XY& a = ring[k];
        const XY& b = ring[(k + 1) % ring.size()];
        const double u0 = r.U(a), u1 = r.U(b);
        edges.push_back({u0, r.V(a), u1, r.V(b), std::min(u0, u1), std::max(u0, u1)});
    }
    // Swept in order of their lowest u, so each scan position looks only at the edges it may meet.
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.lo < b.lo; });
    return edges;
}

// The scan positions u0 + i·spacing below uMax: how many, as a double so that no count overflows.
double ScanCount(double u0, double uMax, double spacing)
{
    const double q = (uMax - u0) / spacing;
    return q > 0.0 ? std::ceil(q) : 0.0;
}

// The crossings of the scan position w with the active edges, sorted, an odd last one dropped.
// Edges that end below w leave the active set for good.
void Crossings(std::vector<const Edge*>& active, double w, std::vector<double>& out)
{
    out.clear();
    std::erase_if(active, [w](const Edge* e) { return e->hi < w; });
    for (const Edge* e : active)
        if (e->lo < w && w <= e->hi)
            out.push_back(e->v0 + (e->v1 - e->v0) * (w - e->u0) / (e->u1 - e->u0));
    std::sort(out.begin(), out.end());
    if (out.size() % 2 == 1)
        out.pop_back();
}

} // namespace

std::optional<LayoutEntities> AreaLayout(const AreaLayoutInput& in, const LayoutStyle& style)
{
    LayoutEntities out;
    if (in.boundary.size() < 3)
        return out;
    const double theta = (in.angle - 90.0) * kDegToRad;
    const Rotation r{std::cos(theta), std::sin(theta)};
    double uMin = r.U(in.boundary.front()), uMax = uMin;
    for (const XY& p : in.boundary) {
        uMin = std::min(uMin, r.U(p));
        uMax = std::max(uMax, r.U(p));
    }
    const bool scans = in.spacing > 0.0 && std::isfinite(in.spacing);
    const double u0 = uMin + in.spacing / 2.0;
    const double positions = scans ? ScanCount(u0, uMax, in.spacing) : 0.0;
    if (positions > double(kMaxLayoutLines))
        return std::nullopt;
    if (in.drawLine) {
        std::vector<XY> ring = in.boundary;
        ring.push_back(in.boundary.front());
        out.polylines.push_back(MakeLayoutPolyline("", std::move(ring), kInputLineColour));
    }
    const std::vector<Edge> edges = RingEdges(in.boundary, r);
    std::vector<const Edge*> active;
    std::vector<double> v;
    std::size_t next = 0;
    out.lines.reserve(std::size_t(positions));
    for (long long i = 0; i < (long long)positions; ++i) {
        const double w = u0 + double(i) * in.spacing;
        if (!(w < uMax))
            break;
        for (; next < edges.size() && edges[next].lo < w; ++next)
            active.push_back(&edges[next]);
        Crossings(active, w, v);
        for (std::size_t k = 0; k + 1 < v.size(); k += 2) {
            if (out.lines.size() >= std::size_t(kMaxLayoutLines))
                return std::nullopt; // a concave or self-crossing area with many pieces per line
            out.lines.push_back(MakeLayoutLine(NumberedName("A", (long long)out.lines.size() + 1), r.X(w, v[k]),
                                               r.Y(w, v[k]), r.X(w, v[k + 1]), r.Y(w, v[k + 1]), style));
        }
    }
    return out;
}

std::optional<LayoutEntities> PerpendicularLayout(const PerpendicularLayoutInput& in, const LayoutStyle& style)
{
    LayoutEntities out;
    if (in.base.size() < 2)
        return out;
    const double d = std::fabs(in.spacing), a = std::fabs(in.leftOffset), b = std::fabs(in.rightOffset);
    // Stations at d, 2d, ... strictly before each segment's end: ceil(L / d) - 1 of them.
    auto stations = [&](std::size_t k) {
        const double m = std::ceil(std::hypot(in.base[k + 1].x - in.base[k].x, in.base[k + 1].y - in.base[k].y) / d);
        return m > 1.0 ? m - 1.0 : 0.0;
    };
    double count = 0.0;
    if (d > 0.0)
        for (std::size_t k = 0; k + 1 < in.base.size(); ++k)
            count += stations(k);
    if (count > double(kMaxLayoutLines))
        return std::nullopt;
    if (in.drawLine)
        out.polylines.push_back(MakeLayoutPolyline("0", in.base, kInputLineColour));
    if (!(d > 0.0))
        return out;
    out.lines.reserve(std::size_t(count));
    for (std::size_t k = 0; k + 1 < in.base.size(); ++k) {
        const XY& p = in.base[k];
        const double dx = in.base[k + 1].x - p.x, dy = in.base[k + 1].y - p.y;
        const double length = std::hypot(dx, dy);
        // Angle from east towards north; the left end lies at +90 degrees of it.
        const double alpha = std::atan2(dx, dy), left = alpha + std::numbers::pi / 2, right = alpha - std::numbers::pi / 2;
        const long long m = (long long)stations(k);
        for (long long i = 1; i <= m; ++i) {
            const double t = double(i) * d / length;
            const double sx = p.x + t * dx, sy = p.y + t * dy;
            out.lines.push_back(MakeLayoutLine(NumberedName("V", (long long)out.lines.size() + 1),
                                               sx + a * std::sin(left), sy + a * std::cos(left),
                                               sx + b * std::sin(right), sy + b * std::cos(right), style));
        }
    }
    return out;
}

} // namespace planning
