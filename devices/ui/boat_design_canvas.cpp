/*
 * Paints in layers from state it only refers to: white ground, grid, axis indicator, shape,
 * selection marks, overlay, with later layers covering earlier ones. Nothing drawn is remembered,
 * so whoever changes the shape, view or overlay must call update() afterwards, and those objects
 * must outlive the widget. In the other direction, mouse events become whole pixels and go to
 * whichever handlers are set. The one thing written back is the frame size, on which the view's
 * conversions rest.
 */
#include "devices/ui/boat_design_canvas.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <cmath>

#include "platform/pixel.h"
#include "platform/ui/gdi_font.h"

namespace devices::ui {

namespace {

const QColor kGridColour(198, 195, 198);
const QColor kAxesColour(0, 0, 255);
const QColor kMarkColour(255, 0, 0);
const QColor kPanColour(255, 125, 123);
constexpr int kMarkHalf = 8;
constexpr int kSelectionHalf = 3;
const char* const kFontFace = "宋体";

QPoint qt(PixelPoint p)
{
    return {p.x, p.y};
}

PixelPoint pixel(const QPointF& p)
{
    // Floor rather than truncation: a position of -0.5 becomes -1 and stays outside the frame,
    // where truncation would move it into column 0.
    return {platform::SaturatePixel(std::floor(p.x())), platform::SaturatePixel(std::floor(p.y()))};
}

} // namespace

CBoatDesignCanvas::CBoatDesignCanvas(const CBoatShape& shape, BoatCanvasView& view, const BoatCanvasOverlay& overlay,
                                     QWidget* parent)
    : QWidget(parent), m_shape(shape), m_view(view), m_overlay(overlay)
{
    // Qt does not erase the background under this attribute, so paintEvent has to fill the whole
    // rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, moves arrive only while a button is held. The coordinate display and the
    // rubber band between two clicks need them without one.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
}

void CBoatDesignCanvas::DrawAnchorMark(QPainter& painter, PixelPoint at)
{
    // Sets the pen but not the brush: the circle is filled with whatever brush the painter
    // carries, so callers leave it at none.
    painter.setPen(QPen(kMarkColour, 1));
    painter.drawLine(at.x, at.y - kMarkHalf, at.x, at.y + kMarkHalf);
    painter.drawLine(at.x + kMarkHalf, at.y, at.x - kMarkHalf, at.y);
    QPolygon circle;
    for (const PixelPoint& p : CirclePoints(at, kMarkHalf))
        circle << qt(p);
    painter.drawPolygon(circle);
}

void CBoatDesignCanvas::DrawOffsetMark(QPainter& painter, PixelPoint at)
{
    painter.setPen(QPen(kMarkColour, 1));
    painter.drawLine(at.x - kMarkHalf, at.y - kMarkHalf, at.x + kMarkHalf, at.y + kMarkHalf);
    painter.drawLine(at.x + kMarkHalf, at.y - kMarkHalf, at.x - kMarkHalf, at.y + kMarkHalf);
}

void CBoatDesignCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    DrawGrid(painter);
    DrawAxesIndicator(painter);
    DrawShape(painter);
    DrawSelectionMarks(painter);
    DrawOverlay(painter);
}

void CBoatDesignCanvas::DrawGrid(QPainter& painter) const
{
    painter.setFont(GdiPointFont(QString::fromUtf8(kFontFace), 8));
    const int w = m_view.width, h = m_view.height;
    for (const BoatGridLine& line : GridLines(m_view)) {
        painter.setPen(QPen(kGridColour, 1, line.axis ? Qt::SolidLine : Qt::DotLine));
        const QString label = QString::fromStdString(line.label);
        if (line.vertical) {
            painter.drawLine(line.pixel, 0, line.pixel, h);
            // The box is 30 by 10 pixels, centred on the line just above the lower edge: a line at
            // 100 in a frame 320 high gets x from 85 and y from 307. A longer label runs over the
            // box instead of being cut.
            painter.drawText(QRect(line.pixel - 15, h - 13, 30, 10), Qt::AlignCenter | Qt::TextDontClip, label);
        } else {
            painter.drawLine(0, line.pixel, w, line.pixel);
            painter.drawText(QRect(2, line.pixel - 10, 30, 10), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
                             label);
        }
    }
}

// A bow arrow and a starboard arrow in the lower-left corner.
void CBoatDesignCanvas::DrawAxesIndicator(QPainter& painter) const
{
    // All positions count from the lower-left corner, so the indicator stays there at any frame
    // height. With a height of 320 both arrows start at (32, 294).
    const int l = 0, b = m_view.height;
    painter.setPen(QPen(kAxesColour, 1));
    painter.drawLine(l + 32, b - 46, l + 32, b - 26);
    painter.drawLine(l + 32, b - 26, l + 52, b - 26);
    painter.setBrush(kAxesColour);
    painter.drawPolygon(QPolygon({QPoint(l + 30, b - 44), QPoint(l + 34, b - 44), QPoint(l + 32, b - 48)}));
    painter.drawPolygon(QPolygon({QPoint(l + 50, b - 28), QPoint(l + 50, b - 24), QPoint(l + 54, b - 26)}));
    // Reset because DrawShape comes next with the same painter, and the anchor circles would
    // otherwise be filled blue.
    painter.setBrush(Qt::NoBrush);
    painter.setFont(GdiPointFont(QString::fromUtf8(kFontFace), 9));
    const QFontMetrics metrics(painter.font());
    // The texts' top-left corners are given; Qt draws from the base line.
    const auto text = [&](int x, int y, const char* s) {
        painter.drawText(x, y + metrics.ascent(), QString::fromUtf8(s));
    };
    text(l + 27, b - 74, "船");
    text(l + 27, b - 62, "头");
    text(l + 58, b - 32, "右舷");
}

void CBoatDesignCanvas::DrawShape(QPainter& painter) const
{
    painter.setPen(QPen(Qt::black, 1));
    for (const BoatDesignShape& s : m_shape.outline)
        painter.drawLine(qt(m_view.ModelToPixel(s.x1, s.y1)), qt(m_view.ModelToPixel(s.x2, s.y2)));
    for (const BoatDesignPoint& a : m_shape.anchors)
        DrawAnchorMark(painter, m_view.ModelToPixel(a.x, a.y));
    for (const BoatDesignPoint& o : m_shape.offsets)
        DrawOffsetMark(painter, m_view.ModelToPixel(o.x, o.y));
}

void CBoatDesignCanvas::DrawSelectionMarks(QPainter& painter) const
{
    const BoatShapeItem& c = m_shape.current;
    std::vector<PixelPoint> marks;
    // Kinds 11 and 12 carry a segment just as kind 1 does, so both ends are marked for all three.
    // The marks follow the copy in current, not the lists, so the two must be kept in step. Kind 0
    // draws nothing.
    if (c.kind == 1 || c.kind == 11 || c.kind == 12) {
        marks.push_back(m_view.ModelToPixel(c.segment.x1, c.segment.y1));
        marks.push_back(m_view.ModelToPixel(c.segment.x2, c.segment.y2));
    } else if (c.kind == 2 || c.kind == 3) {
        marks.push_back(m_view.ModelToPixel(c.point.x, c.point.y));
    }
    // Both corners of this rectangle are inclusive, which makes a square of 7 by 7 pixels around
    // the point.
    for (const PixelPoint& p : marks)
        painter.fillRect(QRect(QPoint(p.x - kSelectionHalf, p.y - kSelectionHalf),
                               QPoint(p.x + kSelectionHalf, p.y + kSelectionHalf)),
                         Qt::black);
}

void CBoatDesignCanvas::DrawOverlay(QPainter& painter) const
{
    // These points are frame pixels already and skip ModelToPixel, so they do not follow a change
    // of zoom or centre.
    if (m_overlay.rubberBand) {
        painter.setPen(QPen(Qt::black, 1));
        painter.drawLine(qt(m_overlay.bandFrom), qt(m_overlay.bandTo));
    }
    if (m_overlay.panLine) {
        painter.setPen(QPen(kPanColour, 1, Qt::DotLine));
        painter.drawLine(qt(m_overlay.panFrom), qt(m_overlay.panTo));
    }
}

void CBoatDesignCanvas::resizeEvent(QResizeEvent* event)
{
    // Kept equal to the widget, since the grid and the axis indicator are laid out by the view's
    // size, not by the widget's own.
    m_view.width = width();
    m_view.height = height();
    QWidget::resizeEvent(event);
}

void CBoatDesignCanvas::mousePressEvent(QMouseEvent* event)
{
    // Each handler is tested because calling an empty std::function throws. Other buttons are
    // dropped.
    if (event->button() == Qt::LeftButton && onLeftDown)
        onLeftDown(pixel(event->position()));
    else if (event->button() == Qt::RightButton && onRightDown)
        onRightDown(pixel(event->position()));
}

void CBoatDesignCanvas::mouseMoveEvent(QMouseEvent* event)
{
    if (onMove)
        onMove(pixel(event->position()));
}

void CBoatDesignCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && onLeftUp)
        onLeftUp(pixel(event->position()));
}

} // namespace devices::ui
