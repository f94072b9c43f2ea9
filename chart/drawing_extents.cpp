#include "chart/drawing_extents.h"

#include <algorithm>
#include <cmath>

namespace chart {

void DrawingExtents::Add(double x, double y)
{
    if (!std::isfinite(x) || !std::isfinite(y))
        return;
    if (!m_any) {
        m_box = {x, y, x, y};
        m_any = true;
        return;
    }
    m_box.minX = std::min(m_box.minX, x), m_box.maxX = std::max(m_box.maxX, x);
    m_box.minY = std::min(m_box.minY, y), m_box.maxY = std::max(m_box.maxY, y);
}

void DrawingExtents::AddLayer(const CLayer& layer, bool withSurveyPoints)
{
    for (const SurveyText& t : *layer.m_texts.m_texts.Get())
        Add(t.anchor.x, t.anchor.y);
    for (const RefPoint& r : *layer.m_refPoints.m_refPoints.Get())
        Add(r.point.x, r.point.y);
    if (withSurveyPoints)
        for (std::size_t c = 0; layer.m_points.m_points.ReadChunk(c, [&](const PointChunk& b, auto&&...) {
                 Add(b.minX, b.minY);
                 Add(b.maxX, b.maxY);
             }) > 0;
             ++c) {
        }
    for (const SurveyLine& l : *layer.m_lines.m_lines.Get())
        Add(l.start.x, l.start.y), Add(l.end.x, l.end.y);
    for (const auto& p : *layer.m_plines.m_plines.Get())
        for (const XY& v : p->vertices)
            Add(v.x, v.y);
    for (const SurveyArc& a : *layer.m_arcs.m_arcs.Get()) {
        // Both corners or neither: half an arc's box would stretch the view to nothing in particular.
        const double x1 = a.centre.x - a.radius, y1 = a.centre.y - a.radius;
        const double x2 = a.centre.x + a.radius, y2 = a.centre.y + a.radius;
        if (std::isfinite(x1 + y1 + x2 + y2) && std::isfinite(x2 - x1) && std::isfinite(y2 - y1))
            Add(x1, y1), Add(x2, y2);
    }
}

} // namespace chart
