#include "chart/chart_frame.h"

#include <QPainter>
#include <algorithm>
#include <array>
#include <cstdint>
#include <tuple>
#include <utility>
#include <cmath>
#include <cstdio>

#include "chart/entity_drawing.h"
#include "chart/graph_control.h"
#include "devices/boat_design_geometry.h"
#include "platform/angles.h"

namespace chart {

namespace {

constexpr int kMaxGridLines = 2000;
// A circle larger than this around a point in the window lies wholly outside any window; its
// 2*pi*r corners are not worth computing.
constexpr double kMaxCirclePixels = 20000.0;
constexpr int kAnchorRadius = 7, kGps1AntennaRadius = 7, kGps2AntennaRadius = 6, kPointHalfSquare = 4;
using platform::kPi;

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

// A pixel position rounded to the nearest pixel and saturated like the transform's own points: a
// line through a window corner keeps that corner exactly, whatever the inverse's last bit.
QPoint roundedPixel(QPointF p)
{
    return QPoint(platform::SaturatePixel(std::round(p.x())), platform::SaturatePixel(std::round(p.y())));
}

// The visible piece of a slanted grid line, first end first. The line's crossings with the four
// edge lines (bottom, left, right, top; integer pixels, truncating division) are ordered by pixel
// y, lowest on the screen first, ties keeping that order; the middle two bound the piece inside the
// window. The label goes to the lower end when it lies on the left or the bottom edge (not both),
// else to the upper one, so labels gather along the left and bottom of the window.
std::pair<QPoint, QPoint> cutToWindow(QPoint a, QPoint b, QSize client)
{
    const std::int64_t w = client.width(), h = client.height();
    const std::int64_t dx = std::int64_t(b.x()) - a.x(), dy = std::int64_t(b.y()) - a.y();
    auto atY = [&](std::int64_t y) { return QPoint(int(a.x() + (y - a.y()) * dx / dy), int(y)); };
    auto atX = [&](std::int64_t x) { return QPoint(int(x), int(a.y() + (x - a.x()) * dy / dx)); };
    std::array<QPoint, 4> cuts = {atY(h), atX(0), atX(w), atY(0)};
    std::stable_sort(cuts.begin(), cuts.end(), [](QPoint p, QPoint q) { return p.y() > q.y(); });
    const QPoint lower = cuts[1], upper = cuts[2];
    const bool onLeft = lower.x() == 0, onBottom = lower.y() == h;
    return onLeft != onBottom ? std::pair(lower, upper) : std::pair(upper, lower);
}

// Calls line(first, second, value) for the grid lines of one direction, cut to the window; the label
// of a line goes to its first end. Unslanted lines keep the ends at the window's world box,
// ordered so that north labels sit at the left edge and east labels at the bottom edge at every
// quarter turn.
template <class Line>
void forGridLines(const ViewTransform& t, QSize client, double spacing, bool north, Line&& line)
{
    if (!(spacing > 0) || client.isEmpty())
        return;
    const WorldBox box = windowBox(t, client);
    const double lo = north ? box.minX : box.minY, hi = north ? box.maxX : box.maxY;
    const double turn = t.rotation * kPi / 180.0, sinR = std::sin(turn), cosR = std::cos(turn);
    const bool quarter = std::fabs(sinR) < 1e-6 || std::fabs(cosR) < 1e-6;
    // The quarter turns at which the world box's first end lies at the right or the top edge.
    const bool exchange = north ? (std::fabs(sinR) < 1e-6 && cosR < 0) || (std::fabs(cosR) < 1e-6 && sinR < 0)
                                : (std::fabs(cosR) < 1e-6 && sinR < 0) || (std::fabs(sinR) < 1e-6 && cosR > 0);
    // Every line that crosses the window, however many that are (the cap only guards a spacing far
    // finer than a pixel).
    const double first = std::ceil(lo / spacing);
    for (int i = 0; i < kMaxGridLines && (first + i) * spacing <= hi; ++i) {
        const double v = (first + i) * spacing;
        QPoint a = roundedPixel(north ? t.WorldToScreenF(v, box.minY) : t.WorldToScreenF(box.maxX, v));
        QPoint b = roundedPixel(north ? t.WorldToScreenF(v, box.maxY) : t.WorldToScreenF(box.minX, v));
        if (!quarter && a.x() != b.x() && a.y() != b.y()) {
            std::tie(a, b) = cutToWindow(a, b, client);
            // A line of the world box's corners that misses the window: nothing of it shows.
            if (!QRect(0, 0, client.width() + 1, client.height() + 1).contains(a))
                continue;
        } else if (exchange)
            std::swap(a, b);
        line(a, b, v);
    }
}

void drawGrid(QPainter& painter, const FrameInputs& in)
{
    const QColor colour = ColourOf(in.gridColour);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);
    painter.setFont(font);
    for (bool north : {true, false}) {
        forGridLines(in.transform, in.client, in.gridSpacing, north, [&](QPoint at, QPoint b, double v) {
            if (in.showGrid) {
                painter.setPen(QPen(colour, 1, Qt::DotLine));
                painter.drawLine(at, b);
            }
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

// The vessel's circles are closed polylines of 2*pi*r chords, like the design dialog's.
void drawCircle(QPainter& painter, QPoint centre, double radius)
{
    if (!(radius >= 1.0 && radius <= kMaxCirclePixels))
        return;
    const std::vector<devices::PixelPoint> corners = devices::CirclePoints({centre.x(), centre.y()}, int(radius));
    QPolygon polygon;
    polygon.reserve(int(corners.size()));
    for (const devices::PixelPoint& c : corners)
        polygon << QPoint(c.x, c.y);
    painter.drawPolygon(polygon);
}

void drawPointSquare(QPainter& painter, QPoint p)
{
    const int d = kPointHalfSquare;
    const QPoint corners[] = {p + QPoint(-d, -d), p + QPoint(d, -d), p + QPoint(d, d), p + QPoint(-d, d)};
    painter.drawPolygon(corners, 4);
}

void drawVessel(QPainter& painter, const FrameInputs& in)
{
    const ViewTransform& t = in.transform;
    const VesselSymbol& v = in.vessel;
    auto pixel = [&t](const XY& p) { return t.WorldToScreen(p.x, p.y); };
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(ColourOf(in.vesselColour), 1));
    for (const WorldSegment& s : v.outline)
        painter.drawLine(t.WorldToScreen(s.x1, s.y1), t.WorldToScreen(s.x2, s.y2));
    painter.setPen(QPen(QColor(0, 255, 0), 1));
    for (const XY& anchor : v.anchors)
        drawCircle(painter, pixel(anchor), kAnchorRadius);
    painter.setPen(QPen(QColor(0, 0, 255), 1));
    drawCircle(painter, pixel(v.gps1Antenna), kGps1AntennaRadius);
    painter.setPen(QPen(QColor(0, 200, 255), 1));
    const QPoint point = pixel(v.gps1Point);
    drawPointSquare(painter, point);
    if (v.circleRadius > 0.0)
        drawCircle(painter, point, std::trunc(v.circleRadius / t.scale));
    if (!v.gps2Shown)
        return;
    painter.setPen(QPen(QColor(0, 0, 200), 1));
    drawCircle(painter, pixel(v.gps2Antenna), kGps2AntennaRadius);
    painter.setPen(QPen(QColor(0, 155, 155), 1));
    drawPointSquare(painter, pixel(v.gps2Point));
}

void drawDepthLabels(QPainter& painter, const FrameInputs& in)
{
    QFont font = painter.font();
    font.setPixelSize(12);
    painter.setFont(font);
    for (const DepthLabel& d : in.depthLabels) {
        const QPoint p = in.transform.WorldToScreen(d.x, d.y);
        painter.setPen(ColourOf(d.colour));
        painter.drawLine(p - QPoint(2, 0), p + QPoint(2, 0));
        painter.drawLine(p - QPoint(0, 2), p + QPoint(0, 2));
        painter.drawText(p + QPoint(6, -4), QString::fromStdString(d.text));
    }
}

void drawGuideAndAlarm(QPainter& painter, const FrameInputs& in)
{
    const QPoint target = in.transform.WorldToScreen(in.targetX, in.targetY);
    painter.setPen(QPen(Qt::red, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(in.transform.WorldToScreen(in.vesselX, in.vesselY), target);
    for (int r : in.alarmRings)
        painter.drawEllipse(target, r, r);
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
        forGridLines(transform, client, spacing, north, [&](QPoint at, QPoint, double v) {
            labels.push_back({gridText(v, spacing, north), at, north});
        });
    return labels;
}

void ComposeChartFrame(QImage& image, const FrameInputs& in, const CLayer* layer, const CGraphControl* background)
{
    // Opaque: the frame always starts from the background colour. RGB32 is also the format whose
    // pixels the chart's direct writers (labels, thin lines) fill without QPainter on a rotated chart.
    if (image.size() != in.client || image.format() != QImage::Format_RGB32)
        image = QImage(in.client, QImage::Format_RGB32);
    image.fill(ColourOf(in.layer.background));
    if (in.client.isEmpty())
        return;
    QPainter painter(&image);
    if (in.transform.IsRotated()) {
        if (layer && !in.layersBusy)
            DrawLayer(painter, *layer, {in.transform, in.client, in.layer});
    } else if (background) {
        background->ComposeInto(painter, in.transform, in.client);
    }
    if (in.showWorkRange)
        drawWorkRange(painter, in);
    drawGrid(painter, in);
    DrawScaleBar(painter, in.client, in.transform.scale);
    if (in.vesselShown && !in.depthLabels.empty())
        drawDepthLabels(painter, in);
    if (in.vesselShown)
        drawVessel(painter, in);
    if (in.guideLine && in.vesselShown)
        drawGuideAndAlarm(painter, in);
    drawLock(painter, in);
}

} // namespace chart
