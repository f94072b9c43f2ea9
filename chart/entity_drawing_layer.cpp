/*
 * Paints a layer kind by kind, so that later kinds cover earlier ones, and skips a kind whose
 * shown switch is off. World positions go through a ScreenMapping built from the style's
 * transform; texts, points and long polylines off the client area are sorted out early. Survey
 * points arrive in batches and are thinned by sets of occupied grid cells. Lines, polylines and
 * arcs share one Painting, made after the chart font is set.
 */
#include "chart/entity_drawing.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <unordered_set>
#include <vector>

#include "chart/entity_drawing_detail.h"

namespace chart {

using namespace drawing_detail;

namespace {

// Bounds the thinning cells so that cx * 100000 + cy is a distinct key for each pair: cy stays
// within -10000...10000, a narrower span than the 100000 between two columns.
constexpr int kCellLimit = 10000;

// Cell of a thinning grid: the quotient rounded away from zero for a remainder, so -3 and 3 share.
int thinCell(int v, int cell)
{
    // The division truncates toward zero and the 1 is added for either sign: with cell 4, 0 gives
    // 0, 1 to 4 give 1, 5 gives 2, and -3 gives 0 + 1 = 1.
    return v / cell + (v % cell != 0 ? 1 : 0);
}

void drawLayerPoints(QPainter& painter, const CLayer& layer, const LayerDrawStyle& style)
{
    const CDrawSurveyPoint& points = layer.m_points;
    if (!points.m_bShown)
        return;
    const RenderSettings& settings = style.settings;
    const bool thinning = layer.m_bThinning, connect = settings.showTrackLine, showTrackPoints = settings.showTrack;
    // At least 1, since thinCell divides by it.
    const int cell = std::max(1, points.m_nThinCell.load());
    // The sets and lastJoined live outside the batch loop, so a point is thinned against, and
    // joined to, points of earlier batches too.
    std::unordered_set<long long> occupied, filtered;
    std::optional<QPoint> lastJoined;
    const ScreenMapping mapping(style.transform);
    painter.setFont(ChartFont());
    for (std::size_t first = 0;;) {
        const std::size_t n = points.m_points.ReadBatch(
            first, 4096, [&](std::size_t, const TrackVertex* v, const SurveyPoint* p, std::size_t count) {
                for (std::size_t i = 0; i < count; ++i) {
                    const QPoint at = mapping.ToScreen(v[i].x, v[i].y);
                    if (!InClient(at, style.client))
                        continue;
                    const long long key = (long long)thinCell(at.x(), 4) * 100000 + thinCell(at.y(), 4);
                    // The filter keeps the first point of a 4-pixel cell, whatever its kind: (6,
                    // 9) and (8, 12) both give 2 * 100000 + 3, so the second is dropped. It runs
                    // before the joining, so the track line passes through kept points only.
                    if (settings.filter && !filtered.insert(key).second)
                        continue;
                    if (connect && v[i].kind == kSurveyPoint) {
                        if (lastJoined)
                            painter.drawLine(*lastJoined, at);
                        lastJoined = at;
                    }
                    if (v[i].kind == kTrackPoint && !showTrackPoints)
                        continue;
                    const int cx = thinCell(at.x(), cell), cy = thinCell(at.y(), cell);
                    // Thinning comes after the joining, so a point that loses its symbol here
                    // still carries the track line.
                    if (thinning && (std::abs(cx) > kCellLimit || std::abs(cy) > kCellLimit ||
                                     !occupied.insert((long long)cx * 100000 + cy).second))
                        continue;
                    DrawSurveyPointSymbol(painter, p[i], at, settings, style.transform.scale);
                }
            });
        if (n == 0)
            break;
        first += n;
    }
}

// Whether a long polyline lies clear of clip, where neither its segments nor its node marks (which
// reach no farther than the clip's margin) show: the box of its vertices on the screen, from the
// corners of their box in the world, tells without transforming every vertex. Short ones are
// cheaper to transform.
bool offClient(const CDrawSurveyBasePLine& pline, const ScreenMapping& t, const QRectF& clip)
{
    constexpr std::size_t kLong = 16;
    constexpr double kSlack = 1.0; // for the rounding of the corners against the vertices
    if (pline.vertices.size() <= kLong)
        return false;
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (const XY& v : pline.vertices)
        minX = std::min(minX, v.x), maxX = std::max(maxX, v.x), minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
    double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
    // A rotated box has its extremes at its corners, so the box around the four mapped corners
    // encloses the whole polyline. Under rotation it may be larger than needed, which only costs a
    // full draw.
    for (const QPointF c : {t.ToScreenF(minX, minY), t.ToScreenF(minX, maxY), t.ToScreenF(maxX, minY),
                            t.ToScreenF(maxX, maxY)})
        left = std::min(left, c.x()), right = std::max(right, c.x()), top = std::min(top, c.y()),
        bottom = std::max(bottom, c.y());
    // Not finite: the full draw decides.
    return right + kSlack < clip.left() || left - kSlack > clip.right() ||
           bottom + kSlack < clip.top() || top - kSlack > clip.bottom();
}

} // namespace

void DrawLayer(QPainter& painter, const CLayer& layer, const LayerDrawStyle& style)
{
    const ScreenMapping t(style.transform);
    const QRectF clip(-2, -2, style.client.width() + 4, style.client.height() + 4);
    const double textScale = TextScaleAt(style.transform.scale);
    painter.save();
    if (layer.m_texts.m_bShown)
        for (const auto items = layer.m_texts.m_texts.Get(); const SurveyText& text : *items) {
            const QPoint at = t.ToScreen(text.anchor.x, text.anchor.y);
            if (InClient(at, style.client))
                DrawTextEntity(painter, text, at, textScale);
        }
    drawLayerPoints(painter, layer, style);
    // Painting finds out once whether the painter holds the chart font, so the font must be set
    // before w is made; drawLayerPoints returns without setting it when the points are hidden.
    painter.setFont(ChartFont());
    Painting w(painter);
    if (layer.m_lines.m_bShown)
        for (const auto items = layer.m_lines.m_lines.Get(); const SurveyLine& line : *items)
            drawLineEntity(w, line, t.ToScreenF(line.start.x, line.start.y),
                           t.ToScreenF(line.end.x, line.end.y), style.settings.showNodes, clip);
    if (layer.m_plines.m_bShown)
        for (const auto items = layer.m_plines.m_plines.Get(); const auto& pline : *items) {
            if (offClient(*pline, t, clip)) {
                // Its lines and node marks cannot show, its names still may.
                if (pline->onScreen) {
                    // front() and back() need a vertex, which is certain here: offClient is true
                    // only above 16 vertices.
                    const XY &first = pline->vertices.front(), &last = pline->vertices.back();
                    drawLabel(w, truncated(t.ToScreenF(first.x, first.y)), pline->name, pline->labelColour);
                    drawLabel(w, truncated(t.ToScreenF(last.x, last.y)), pline->name, pline->labelColour);
                }
                continue;
            }
            thread_local std::vector<QPointF> points;
            points.clear();
            for (const XY& v : pline->vertices)
                points.push_back(t.ToScreenF(v.x, v.y));
            drawPLineEntity(w, *pline, points, style.settings.showNodes, clip);
        }
    if (layer.m_arcs.m_bShown)
        for (const auto items = layer.m_arcs.m_arcs.Get(); const SurveyArc& arc : *items)
            drawArcEntity(w, arc, t.ToScreen(arc.centre.x, arc.centre.y), arc.radius / style.transform.scale,
                          style.transform.rotation, clip);
    if (layer.m_refPoints.m_bShown)
        for (const auto items = layer.m_refPoints.m_refPoints.Get(); const RefPoint& point : *items) {
            const QPoint at = t.ToScreen(point.point.x, point.point.y);
            if (InClient(at, style.client))
                DrawRefPointEntity(painter, point, at);
        }
    painter.restore();
}

} // namespace chart
