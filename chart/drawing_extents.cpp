/*
 * Grows a box around points after turning them into the axes of a rotated view. AddLayer feeds
 * entities through Add or, for arcs, straight to addInBox, where non-finite values are dropped and
 * the box is widened. The sine and cosine fixed at construction serve both directions, so ToWorld
 * undoes exactly the turn that Add makes.
 */
#include "chart/drawing_extents.h"

#include <algorithm>
#include <cmath>
#include "platform/angles.h"

namespace chart {

namespace {

using platform::kPi;

} // namespace

DrawingExtents::DrawingExtents(double rotationDegrees)
{
    // A rotation of 0 or a non-finite one keeps cosine 1 and sine 0, so box axes and world axes
    // coincide.
    if (rotationDegrees != 0.0 && std::isfinite(rotationDegrees)) {
        m_cos = std::cos(rotationDegrees * kPi / 180.0);
        m_sin = std::sin(rotationDegrees * kPi / 180.0);
    }
}

void DrawingExtents::Add(double x, double y)
{
    // At 90 degrees the world point (10, 0) becomes about (0, -10) in the box; ToWorld brings it
    // back.
    addInBox(x * m_cos + y * m_sin, y * m_cos - x * m_sin);
}

void DrawingExtents::ToWorld(double boxX, double boxY, double& x, double& y) const
{
    x = boxX * m_cos - boxY * m_sin;
    y = boxX * m_sin + boxY * m_cos;
}

bool DrawingExtents::FirstPoint(double& x, double& y) const
{
    if (!m_any)
        return false;
    x = m_firstX, y = m_firstY;
    return true;
}

void DrawingExtents::addInBox(double u, double v)
{
    // Tested after the turn, so a product that overflows is dropped as well as a bad input.
    if (!std::isfinite(u) || !std::isfinite(v))
        return;
    if (!m_any) {
        // The first point must replace the inverted starting box: widening that box with (5, 5)
        // would leave its minimum at 1.
        m_box = {u, v, u, v};
        m_any = true;
        ToWorld(u, v, m_firstX, m_firstY);
        return;
    }
    m_box.minX = std::min(m_box.minX, u), m_box.maxX = std::max(m_box.maxX, u);
    m_box.minY = std::min(m_box.minY, v), m_box.maxY = std::max(m_box.maxY, v);
}

void DrawingExtents::AddLayer(const CLayer& layer, bool withSurveyPoints, bool shownOnly)
{
    auto counts = [shownOnly](const std::atomic<int>& shown) { return !shownOnly || shown.load() != 0; };
    if (counts(layer.m_texts.m_bShown))
        for (const SurveyText& t : *layer.m_texts.m_texts.Get())
            Add(t.anchor.x, t.anchor.y);
    if (counts(layer.m_refPoints.m_bShown))
        for (const RefPoint& r : *layer.m_refPoints.m_refPoints.Get())
            Add(r.point.x, r.point.y);
    // ReadChunk does the work inside the loop condition, and the loop ends at the first chunk
    // index for which it returns nothing above 0. Each chunk's bounds stand in for its points.
    if (withSurveyPoints && counts(layer.m_points.m_bShown))
        for (std::size_t c = 0; layer.m_points.m_points.ReadChunk(c, [&](const PointChunk& b, auto&&...) {
                 // Every corner: in a turned view any of them may be the farthest.
                 Add(b.minX, b.minY), Add(b.minX, b.maxY), Add(b.maxX, b.minY), Add(b.maxX, b.maxY);
             }) > 0;
             ++c) {
        }
    if (counts(layer.m_lines.m_bShown))
        for (const SurveyLine& l : *layer.m_lines.m_lines.Get())
            Add(l.start.x, l.start.y), Add(l.end.x, l.end.y);
    if (counts(layer.m_plines.m_bShown))
        for (const auto& p : *layer.m_plines.m_plines.Get())
            for (const XY& v : p->vertices)
                Add(v.x, v.y);
    if (!counts(layer.m_arcs.m_bShown))
        return;
    for (const SurveyArc& a : *layer.m_arcs.m_arcs.Get()) {
        // The circle's box in the box's axes; both corners or neither: half an arc's box would
        // stretch the view to nothing in particular.
        const double u = a.centre.x * m_cos + a.centre.y * m_sin, v = a.centre.y * m_cos - a.centre.x * m_sin;
        // A circle looks the same in turned axes, so only its centre is turned. Centre (100, 50)
        // with radius 20 gives the corners (80, 30) and (120, 70).
        const double u1 = u - a.radius, v1 = v - a.radius, u2 = u + a.radius, v2 = v + a.radius;
        // The sum exposes a corner that is infinite or NaN; the differences expose finite corners
        // whose width or height overflows.
        if (std::isfinite(u1 + v1 + u2 + v2) && std::isfinite(u2 - u1) && std::isfinite(v2 - v1))
            addInBox(u1, v1), addInBox(u2, v2);
    }
}

} // namespace chart
