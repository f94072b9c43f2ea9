#include "chart/tool_feedback.h"

namespace chart {

namespace {

void drawRubber(QPainter& painter, const ToolFeedback& f, const ViewTransform& t)
{
    painter.setPen(QPen(Qt::black, 0, Qt::DotLine));
    if (!f.digitised.empty()) {
        for (std::size_t i = 0; i + 1 < f.digitised.size(); ++i)
            painter.drawLine(f.digitised[i], f.digitised[i + 1]);
        if (f.HasRubber())
            painter.drawLine(f.rubberFromFirst ? f.digitised.front() : f.digitised.back(), f.lastMouse);
    }
    if (f.layoutRubber && !f.layoutPoints.empty() && f.HasRubber())
        painter.drawLine(t.WorldToScreen(f.layoutPoints.back().x, f.layoutPoints.back().y), f.lastMouse);
}

} // namespace

void DrawToolFeedback(QPainter& painter, const ToolFeedback& f, const ViewTransform& t)
{
    painter.save();
    drawRubber(painter, f, t);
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
