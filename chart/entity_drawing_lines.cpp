/*
 * Draws lines and polylines in a fixed order: the clipped segments, then the node marks if wanted,
 * then the name at both ends. The public functions make a Painting for a single entity and hand
 * over to the drawing_detail versions, which the layer draw calls with one Painting for many
 * entities.
 */
#include "chart/entity_drawing.h"

#include "chart/entity_drawing_detail.h"

namespace chart {

namespace drawing_detail {

void drawLineEntity(Painting& w, const SurveyLine& line, QPointF start, QPointF end, bool showNodes,
                    const QRectF& clip)
{
    // The temporary pen dies at the end of this statement, so the painter has its own state back
    // before marks and labels are drawn.
    EntityPen(w.painter, w.image, line.penStyle, line.penWidth, line.penColour).Segment(start, end, clip);
    const QPoint a = truncated(start), b = truncated(end);
    if (showNodes) {
        nodeMark(w, a, true);
        nodeMark(w, b, false);
    }
    drawLabel(w, a, line.name, line.labelColour);
    drawLabel(w, b, line.name, line.labelColour);
}

void drawPLineEntity(Painting& w, const CDrawSurveyBasePLine& pline, std::span<const QPointF> points,
                     bool showNodes, const QRectF& clip)
{
    if (!pline.onScreen)
        return;
    {
        EntityPen pen(w.painter, w.image, pline.penStyle, pline.penWidth, pline.penColour);
        // Starting at 1 keeps i - 1 in range; a single point gives no segment but still gets its
        // mark and labels.
        for (std::size_t i = 1; i < points.size(); ++i)
            pen.Segment(points[i - 1], points[i], clip);
    }
    if (showNodes)
        for (std::size_t i = 0; i < points.size(); ++i)
            nodeMark(w, truncated(points[i]), i == 0);
    if (!points.empty()) {
        drawLabel(w, truncated(points.front()), pline.name, pline.labelColour);
        drawLabel(w, truncated(points.back()), pline.name, pline.labelColour);
    }
}

} // namespace drawing_detail

using namespace drawing_detail;

void DrawLineEntity(QPainter& painter, const SurveyLine& line, QPointF start, QPointF end, bool showNodes,
                    const QRectF& clip)
{
    Painting w(painter);
    drawLineEntity(w, line, start, end, showNodes, clip);
}

void DrawPLineEntity(QPainter& painter, const CDrawSurveyBasePLine& pline, std::span<const QPointF> points,
                     bool showNodes, const QRectF& clip)
{
    Painting w(painter);
    drawPLineEntity(w, pline, points, showNodes, clip);
}

} // namespace chart
