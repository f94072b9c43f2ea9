#include "chart/chart_frame.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "chart/entity_drawing.h"
#include "chart/graph_control.h"

namespace chart {

namespace {

constexpr int kMaxGridLines = 200;

struct WorldBox {
    double minX, minY, maxX, maxY;
};

// The world box of the window's four corners.
WorldBox windowBox(const ViewTransform& t, QSize client)
{
    WorldBox box{1e300, 1e300, -1e300, -1e300};
    const double w = client.width(), h = client.height();
    for (const QPointF c : {QPointF(0, 0), QPointF(0, h), QPointF(w, h), QPointF(w, 0)}) {
        double x = 0, y = 0;
        t.ScreenToWorld(c.x(), c.y(), x, y);
        box.minX = std::min(box.minX, x), box.maxX = std::max(box.maxX, x);
        box.minY = std::min(box.minY, y), box.maxY = std::max(box.maxY, y);
    }
    return box;
}

std::string gridText(double value, double spacing, bool north)
{
    char text[64];
    const char* format = spacing < 1 - 1e-6 ? (north ? "%.2fN" : "%.2fE") : (north ? "%.0fN" : "%.0fE");
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Calls line(a, b, value) for the grid lines of one direction, clipped to the window.
template <class Line>
void forGridLines(const ViewTransform& t, QSize client, double spacing, bool north, Line&& line)
{
    if (!(spacing > 0) || client.isEmpty())
        return;
    const WorldBox box = windowBox(t, client);
    const double lo = north ? box.minX : box.minY, hi = north ? box.maxX : box.maxY;
    const double first = std::floor(lo / spacing);
    for (int i = 0; i < kMaxGridLines && (first + i) * spacing <= hi; ++i) {
        const double v = (first + i) * spacing;
        const QPointF a = north ? t.WorldToScreenF(v, box.minY) : t.WorldToScreenF(box.maxX, v);
        const QPointF b = north ? t.WorldToScreenF(v, box.maxY) : t.WorldToScreenF(box.minX, v);
        PixelPair s{a.x(), a.y(), b.x(), b.y()};
        if (ClipSegmentF(s, 0, 0, client.width() - 1, client.height() - 1))
            line(QPointF(s.x1, s.y1), QPointF(s.x2, s.y2), v);
    }
}

// The end a label sits at: the left one of a north line, the lower one of an east line.
QPoint labelEnd(QPointF a, QPointF b, bool north)
{
    const bool first = north ? (a.x() < b.x() || (a.x() == b.x() && a.y() > b.y()))
                             : (a.y() > b.y() || (a.y() == b.y() && a.x() < b.x()));
    const QPointF p = first ? a : b;
    return QPoint(static_cast<int>(p.x()), static_cast<int>(p.y()));
}

void drawGrid(QPainter& painter, const FrameInputs& in)
{
    const QColor colour = ColourOf(in.gridColour);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);
    painter.setFont(font);
    for (bool north : {true, false}) {
        forGridLines(in.transform, in.client, in.gridSpacing, north, [&](QPointF a, QPointF b, double v) {
            if (in.showGrid) {
                painter.setPen(QPen(colour, 1, Qt::DotLine));
                painter.drawLine(a, b);
            }
            const QPoint at = labelEnd(a, b, north);
            painter.setPen(colour);
            painter.drawText(QRect(at.x(), at.y() - 13, in.labelPixels, 10), Qt::AlignBottom | Qt::AlignLeft,
                             QString::fromStdString(gridText(v, in.gridSpacing, north)));
        });
    }
}

void drawWorkRange(QPainter& painter, const FrameInputs& in)
{
    const WorldRect& r = in.workRange;
    const QPointF corners[] = {in.transform.WorldToScreenF(r.minX, r.minY), in.transform.WorldToScreenF(r.maxX, r.minY),
                               in.transform.WorldToScreenF(r.maxX, r.maxY), in.transform.WorldToScreenF(r.minX, r.maxY)};
    painter.setPen(QPen(Qt::blue, 1));
    painter.drawPolygon(corners, 4);
}

void drawVessel(QPainter& painter, const FrameInputs& in)
{
    const ViewTransform& t = in.transform;
    painter.setPen(QPen(ColourOf(in.vesselColour), 1));
    for (const WorldSegment& s : in.vesselOutline)
        painter.drawLine(t.WorldToScreen(s.x1, s.y1), t.WorldToScreen(s.x2, s.y2));
    const QPoint p = t.WorldToScreen(in.vesselX, in.vesselY);
    painter.setPen(QPen(QColor(0, 200, 255), 1));
    painter.drawRect(QRect(p.x() - 4, p.y() - 4, 8, 8));
}

void drawLock(QPainter& painter, const FrameInputs& in)
{
    painter.setPen(QPen(Qt::red, 3));
    if (in.lockKind == 1)
        painter.drawLine(in.transform.WorldToScreenF(in.lockStart.x, in.lockStart.y),
                         in.transform.WorldToScreenF(in.lockEnd.x, in.lockEnd.y));
    else if (in.lockKind == 2)
        DrawArcPolyline(painter, in.lockArc, in.transform, in.client);
}

} // namespace

std::vector<GridLabel> GridLabels(const ViewTransform& transform, QSize client, double spacing)
{
    std::vector<GridLabel> labels;
    for (bool north : {true, false})
        forGridLines(transform, client, spacing, north, [&](QPointF a, QPointF b, double v) {
            labels.push_back({gridText(v, spacing, north), labelEnd(a, b, north), north});
        });
    return labels;
}

void ComposeChartFrame(QImage& image, const FrameInputs& in, const CLayer* layer, const CGraphControl* background)
{
    if (image.size() != in.client || image.format() != QImage::Format_ARGB32_Premultiplied)
        image = QImage(in.client, QImage::Format_ARGB32_Premultiplied);
    image.fill(ColourOf(in.background));
    if (in.client.isEmpty())
        return;
    QPainter painter(&image);
    if (in.transform.IsRotated()) {
        if (layer && !in.layersBusy) {
            LayerDrawStyle style;
            style.transform = in.transform;
            style.client = in.client;
            style.points.viewScale = in.transform.scale;
            DrawLayer(painter, *layer, style);
        }
    } else if (background) {
        background->ComposeInto(painter, in.transform, in.client);
    }
    if (in.showWorkRange)
        drawWorkRange(painter, in);
    drawGrid(painter, in);
    DrawScaleBar(painter, in.client, in.transform.scale);
    if (in.vesselShown)
        drawVessel(painter, in);
    if (in.guideLine && in.vesselShown) {
        painter.setPen(QPen(Qt::darkGreen, 1, Qt::DashLine));
        painter.drawLine(in.transform.WorldToScreenF(in.vesselX, in.vesselY),
                         in.transform.WorldToScreenF(in.targetX, in.targetY));
    }
    drawLock(painter, in);
}

} // namespace chart
