/*
 * Turns a click on the chart into input for the layout and planning dialogs, by two separate
 * routes. PickLayoutBaseLine works in world coordinates and tests the layer's segments against a
 * square itself; PlanPickAt takes a view pixel, leaves the search to the entity pick's hit tests
 * and lets the mode choose the message and its payload. Both hand back copies of the geometry, and
 * a miss shows in the result: nullopt from the first, msg 0 from the second.
 */
#include "chart/layout_input.h"

#include <algorithm>
#include <string>

#include "chart/chart_geometry.h"
#include "platform/message_ids.h"

namespace chart {

// The list comes by value, so renaming leaves the caller's points, such as a layer polyline's
// vertices, as they were.
std::vector<XY> NumberPoints(std::vector<XY> points)
{
    for (std::size_t i = 0; i < points.size(); ++i)
        points[i].name = std::to_string(i);
    return points;
}

std::optional<std::vector<XY>> PickLayoutBaseLine(const CLayer& layer, double x, double y, double t)
{
    const WorldRect square{x - t, y - t, x + t, y + t};
    auto meets = [&](const XY& a, const XY& b) { return SegmentTouchesRect(square, a.x, a.y, b.x, b.y); };
    // Lines come first whatever lies nearer: a straight line is the usual base of a layout.
    for (const SurveyLine& l : *layer.m_lines.m_lines.Get())
        if (meets(l.start, l.end))
            return NumberPoints({l.start, l.end});
    for (const auto& p : *layer.m_plines.m_plines.Get())
        for (std::size_t j = 0; j + 1 < p->vertices.size(); ++j)
            if (meets(p->vertices[j], p->vertices[j + 1]))
                return NumberPoints(p->vertices);
    return std::nullopt;
}

namespace {

// A polyline's segment as a line carrying the polyline's name. A vertex hit stands for the
// segment that ends there (vertex 0 for the first segment), so the dialog never gets a line
// without ends.
SurveyLine SegmentAsLine(const CDrawSurveyBasePLine& pline, const EntityPick& pick)
{
    SurveyLine line;
    line.name = pline.name;
    // A segment number serves as the index of the segment's end vertex: segment 3 gives vertices 2
    // and 3.
    const std::size_t end = pick.part == -1 ? std::size_t(pick.segment) : std::size_t(std::max(pick.part, 1));
    if (end >= 1 && end < pline.vertices.size()) {
        line.start = pline.vertices[end - 1];
        line.end = pline.vertices[end];
    }
    return line;
}

} // namespace

PlanPick PlanPickAt(const CLayer& layer, const PickView& view, QPoint pt, int mode)
{
    namespace msg = platform::msg;
    PlanPick out;
    // Returns shared ownership, so the polyline outlives the snapshot taken here.
    const auto polylineHit = [&]() -> std::shared_ptr<const CDrawSurveyBasePLine> {
        const EntityPick pick = HitTestPolyline(layer, view, pt);
        const auto plines = layer.m_plines.m_plines.Get();
        return pick.kind == kPickPolyline ? (*plines)[std::size_t(pick.index)] : nullptr;
    };
    const auto lineHit = [&]() -> std::optional<SurveyLine> {
        const EntityPick pick = HitTestLine(layer, view, pt);
        return pick.kind == kPickLine ? std::optional((*layer.m_lines.m_lines.Get())[std::size_t(pick.index)])
                                      : std::nullopt;
    };
    switch (mode) {
    case kModePickArea:
        // Two vertices enclose no area, so such a polyline counts as a miss and msg stays 0.
        if (const auto p = polylineHit(); p && p->vertices.size() > 2)
            out.msg = msg::WM_PLAN_PICKAREA, out.vertices = p->vertices;
        break;
    case kModePickLine:
        if (const auto l = lineHit()) {
            // Runs the hit test directly, since polylineHit drops the segment and vertex numbers
            // that SegmentAsLine needs.
            out.msg = msg::WM_PLAN_PICKLINE, out.line = *l;
        } else if (const EntityPick pick = HitTestPolyline(layer, view, pt); pick.kind == kPickPolyline) {
            out.msg = msg::WM_PLAN_PICKLINE;
            out.line = SegmentAsLine(*(*layer.m_plines.m_plines.Get())[std::size_t(pick.index)], pick);
        }
        break;
    case kModePickPolyline:
    case kModePickRoute:
        if (const auto p = polylineHit())
            out.msg = msg::WM_PLAN_PICKPLINE, out.vertices = p->vertices;
        break;
    case kModePickCross:
        // The reverse order of kModePickLine: with both under the click, the polyline wins.
        if (const auto p = polylineHit())
            out.msg = msg::WM_PLAN_PICKCROSSPLINE, out.vertices = p->vertices;
        else if (const auto l = lineHit())
            out.msg = msg::WM_PLAN_PICKCROSSLINE, out.line = *l;
        break;
    default: break;
    }
    return out;
}

} // namespace chart
