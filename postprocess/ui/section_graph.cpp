/*
 * Paints shapes for the geometry engine and composes a graph from two images of the window's size.
 * DrawSection turns the loaded points into a layout, draws the grid with its labels into one layer
 * and the curve into the other, and requests a repaint. Painting then merely combines the stored
 * layers, so exposing the window costs no new layout. A resize redraws the layers once they exist.
 */
#include "postprocess/ui/section_graph.h"

#include <QPainter>
#include <QPolygon>

namespace postprocess::ui {

// A COLORREF holds red in its lowest byte, then green, then blue: 0x0000FFFF gives red 255, green
// 255, blue 0, which is yellow.
QColor ToQColor(COLORREF c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

namespace {

// The numbers follow the Windows pen styles; an unknown one draws a solid line.
Qt::PenStyle penStyle(int style)
{
    switch (style) {
    case kPenDash: return Qt::DashLine;
    case kPenDot: return Qt::DotLine;
    case 3: return Qt::DashDotLine;
    case 4: return Qt::DashDotDotLine;
    case 5: return Qt::NoPen;
    default: return Qt::SolidLine;
    }
}

} // namespace

void QtGeometryCanvas::Rectangle(int x1, int y1, int x2, int y2, const GeometryPen& pen)
{
    // save and restore keep the caller's pen and brush unchanged by this shape.
    m_painter.save();
    m_painter.setPen(QPen(ToQColor(pen.colour), pen.width, penStyle(pen.style)));
    m_painter.setBrush(Qt::NoBrush);
    // Normalizing lets the two corners come in either order.
    m_painter.drawRect(QRect(QPoint(x1, y1), QPoint(x2, y2)).normalized());
    m_painter.restore();
}

void QtGeometryCanvas::Polyline(const std::vector<std::pair<int, int>>& points, const GeometryPen& pen, bool filled,
                                COLORREF fill)
{
    QPolygon polygon;
    for (const auto& [x, y] : points)
        polygon << QPoint(x, y);
    m_painter.save();
    m_painter.setPen(QPen(ToQColor(pen.colour), pen.width, penStyle(pen.style)));
    if (filled) {
        m_painter.setBrush(ToQColor(fill));
        // drawPolygon joins the last point to the first, while the unfilled branch leaves the line
        // open.
        m_painter.drawPolygon(polygon);
    } else {
        m_painter.setBrush(Qt::NoBrush);
        m_painter.drawPolyline(polygon);
    }
    m_painter.restore();
}

C2DGraph::C2DGraph(QWidget* parent) : QWidget(parent)
{
    // Qt then skips erasing the background before a paint, which avoids flicker. It requires
    // paintEvent to cover the whole window; the composed image does so, being filled at full size
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QImage C2DGraph::Composed() const
{
    QImage out(size(), QImage::Format_RGB32);
    out.fill(m_crBackground);
    QPainter p(&out);
    // Both layers are null until the first DrawSection; until then only the background shows.
    if (!m_layerGrid.isNull())
        p.drawImage(0, 0, m_layerGrid);
    if (!m_layerCurve.isNull()) {
        // The curve is OR-ed over the grid: on a black background it lies on top.
        p.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
        // Bits combine per colour channel, so the yellow curve (255,255,0) crossing a cyan grid
        // line (0,255,255) shows white there.
        p.drawImage(0, 0, m_layerCurve);
    }
    return out;
}

void C2DGraph::paintEvent(QPaintEvent*)
{
    QPainter(this).drawImage(0, 0, Composed());
}

void C2DGraph::resizeEvent(QResizeEvent*)
{
    // The layers follow the window's size.
    if (!m_layerGrid.isNull())
        drawLayers();
}

// Changes only the data; the picture stays as it was until DrawSection is called.
void CCrossSection::LoadSectionFile()
{
    ReadSectionFile(szSectionFile, m_axisStart, m_axisEnd, m_arrPoints);
}

void CCrossSection::DrawSection()
{
    const int w = width(), h = height();
    const SectionLayout layout = LayOutSection(m_arrPoints, w, h);
    m_layerGrid = QImage(w, h, QImage::Format_RGB32);
    m_layerGrid.fill(m_crBackground);
    {
        QPainter p(&m_layerGrid);
        p.setPen(QPen(m_crGrid, 1));
        // Counts to kColumns inclusive, since n columns need n + 1 lines; the rows below do the
        // same.
        for (int k = 0; k <= SectionLayout::kColumns; ++k)
            p.drawLine(k * layout.columnWidth, 0, k * layout.columnWidth, h);
        for (int k = 0; k <= SectionLayout::kRows; ++k)
            p.drawLine(0, k * layout.rowHeight, w, k * layout.rowHeight);
        QFont font(QStringLiteral("宋体"));
        font.setPixelSize(12);
        font.setWeight(QFont::Light);
        p.setFont(font);
        p.setPen(m_crText);
        // The layout gives the top of each text, but drawText expects the baseline, hence the
        // added ascent.
        for (const SectionLabel& l : layout.distanceLabels)
            p.drawText(l.x, l.y + p.fontMetrics().ascent(), QString::fromStdString(l.text));
        // These labels read upwards. Moving the origin to the label before turning makes it rotate
        // about its own corner, and the ascent then shifts it to the right on screen. Restoring
        // each time keeps the turns from adding up.
        for (const SectionLabel& l : layout.elevationLabels) {
            p.save();
            p.translate(l.x, l.y);
            p.rotate(-90);
            p.drawText(0, p.fontMetrics().ascent(), QString::fromStdString(l.text));
            p.restore();
        }
    }
    m_layerCurve = QImage(w, h, QImage::Format_RGB32);
    m_layerCurve.fill(m_crBackground);
    // A line needs two points; with fewer, the layer stays plain background and the grid shows
    // alone.
    if (layout.curve.size() >= 2) {
        QPainter p(&m_layerCurve);
        p.setPen(QPen(QColor(255, 255, 0), 2));
        QPolygon line;
        for (const auto& [x, y] : layout.curve)
            line << QPoint(x, y);
        p.drawPolyline(line);
    }
    update();
}

} // namespace postprocess::ui
