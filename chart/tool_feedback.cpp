/*
 * Paints the unfinished input of the chart's tools over the current picture. World points go
 * through the view transform on each call, so trails and the measuring line follow the chart,
 * while the cursor and the dragged rectangle are already in pixels.
 */
#include "chart/tool_feedback.h"

namespace chart {

namespace {

void drawTrail(QPainter& painter, const DottedTrail& trail, const ViewTransform& t)
{
    std::vector<QPoint> pixels;
    pixels.reserve(trail.points.size() + 1);
    for (const XY& p : trail.points)
        pixels.push_back(t.WorldToScreen(p.x, p.y));
    // Without a clicked point there is nothing to run a rubber line from, so a cursor alone draws
    // nothing.
    if (!pixels.empty() && trail.cursor != kNoPixel)
        pixels.push_back(trail.cursor);
    // One polyline, not segment by segment: the dots run on across the corners.
    if (pixels.size() > 1)
        painter.drawPolyline(pixels.data(), int(pixels.size()));
}

} // namespace

void DrawToolFeedback(QPainter& painter, const ToolFeedback& f, const ViewTransform& t)
{
    painter.save();
    painter.setPen(QPen(Qt::black, 0, Qt::DotLine));
    drawTrail(painter, f.drawing, t);
    drawTrail(painter, f.layoutInput, t);
    if (f.dragging && f.press != kNoPixel && f.corner != kNoPixel) {
        painter.setPen(QPen(Qt::red, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(f.press, f.corner).normalized());
    }
    if (f.measureShown) {
        painter.setPen(QPen(QColor(128, 128, 255), 2));
        painter.drawLine(t.WorldToScreen(f.measureFrom.x, f.measureFrom.y),
                         t.WorldToScreen(f.measureTo.x, f.measureTo.y));
    }
    painter.restore();
}

} // namespace chart
