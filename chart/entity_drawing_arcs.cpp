#include "chart/entity_drawing.h"

#include <QPolygon>
#include <algorithm>
#include <cmath>
#include <vector>

#include "chart/entity_drawing_detail.h"
#include "platform/angles.h"

namespace chart {

using namespace drawing_detail;

namespace {

using platform::kPi;
using platform::kTwoPi;
using platform::kDegToRad;

// Angles [lo, hi) of [0, 2 pi) where the circle (x = cx + r cos t, y = cy - r sin t) runs inside
// clip; room for one range per two cuts.
struct AngleRange {
    double lo, hi;
};
constexpr int kMaxRanges = 9;

int visibleAngles(QPointF c, double r, const QRectF& clip, AngleRange* inside)
{
    // A circle a pixel clear of every edge is all inside: the common case, without the cuts.
    if (c.x() - r - 1 > clip.left() && c.x() + r + 1 < clip.right() && c.y() - r - 1 > clip.top() &&
        c.y() + r + 1 < clip.bottom()) {
        inside[0] = {0.0, kTwoPi};
        return 1;
    }
    double cuts[10] = {0.0, kTwoPi};
    int n = 2;
    auto acrossX = [&](double edge) {
        const double v = (edge - c.x()) / r;
        if (std::fabs(v) <= 1.0) {
            const double t = std::acos(v);
            cuts[n++] = t;
            cuts[n++] = kTwoPi - t;
        }
    };
    auto acrossY = [&](double edge) {
        const double v = (c.y() - edge) / r;
        if (std::fabs(v) <= 1.0) {
            const double t = std::asin(v);
            cuts[n++] = t < 0 ? t + kTwoPi : t;
            cuts[n++] = kPi - t;
        }
    };
    acrossX(clip.left());
    acrossX(clip.right());
    acrossY(clip.top());
    acrossY(clip.bottom());
    for (int i = 1; i < n; ++i) // a handful: insertion
        for (int j = i; j > 0 && cuts[j] < cuts[j - 1]; --j)
            std::swap(cuts[j], cuts[j - 1]);
    int count = 0;
    for (int i = 0; i + 1 < n; ++i) {
        const double lo = cuts[i], hi = cuts[i + 1];
        if (hi <= lo)
            continue;
        const double mid = (lo + hi) / 2;
        if (!clip.contains(QPointF(c.x() + r * std::cos(mid), c.y() - r * std::sin(mid))))
            continue;
        if (count > 0 && inside[count - 1].hi == lo)
            inside[count - 1].hi = hi;
        else
            inside[count++] = {lo, hi};
    }
    return count;
}

double intoFullTurn(double a)
{
    if (a > kTwoPi)
        return a - kTwoPi;
    if (a < 0)
        return a + kTwoPi;
    return a;
}

double viewAzimuth(double azimuth, double rotation)
{
    double a = azimuth - rotation;
    if (a < 0)
        a += 360.0;
    if (a > 360.0)
        a = std::fmod(a, 360.0);
    return a;
}

} // namespace

std::pair<QPoint, QPoint> ArcMarkPoints(QPointF c, double r, double startAzimuth, double endAzimuth, double rotation)
{
    auto mark = [&](double azimuth) {
        const double a = (viewAzimuth(azimuth, rotation) - 90.0) * kDegToRad;
        return QPoint(platform::SaturatePixel(c.x() + std::trunc(r * std::cos(a) + 0.5)),
                      platform::SaturatePixel(c.y() + std::trunc(r * std::sin(a) + 0.5)));
    };
    return {mark(startAzimuth), mark(endAzimuth)};
}

namespace {

// The arc's chain, piece by piece inside clip: piece(points, count) with the points in a buffer of
// the thread that the next piece reuses. endMark: the arc's end mark point.
template <class Piece>
void forArcPieces(QPointF c, double r, double startAzimuth, double endAzimuth, double rotation, const QRectF& clip,
                  QPoint endMark, Piece&& piece)
{
    if (!(r > 0.0) || !std::isfinite(r) || !std::isfinite(c.x()) || !std::isfinite(c.y()))
        return;
    const double S = viewAzimuth(startAzimuth, rotation), E = viewAzimuth(endAzimuth, rotation);
    double a = intoFullTurn((450.0 - S) * kDegToRad);
    const double b = intoFullTurn((450.0 - E) * kDegToRad);
    if (a < b)
        a += kTwoPi;
    const double first = b + 0.9 / r;
    // The steps' cosines and sines come from the library every kExactEvery steps and from turning the
    // previous pair by one step between: sincos per step is most of an arc's cost. Their error stays
    // far below margin; a product within margin of a whole pixel is taken from the library again, so
    // every point is the one the library's values give.
    constexpr int kExactEvery = 32;
    // Arcs of one radius follow each other (a layer's arcs are mostly alike): the step is kept.
    thread_local double stepR = 0.0, stepCos = 1.0, stepSin = 0.0;
    if (r != stepR)
        stepR = r, stepCos = std::cos(1.0 / r), stepSin = std::sin(1.0 / r);
    const double margin = r * 1e-12 + 1e-9;
    auto nearWhole = [margin](double v) {
        const double f = std::fabs(v - std::trunc(v));
        return f < margin || 1.0 - f < margin;
    };
    double cosT = 0.0, sinT = 0.0;
    int sinceExact = kExactEvery;
    auto pointAt = [&](double t) {
        if (sinceExact >= kExactEvery) {
            cosT = std::cos(t), sinT = std::sin(t), sinceExact = 0;
        } else {
            const double turned = cosT * stepCos - sinT * stepSin;
            sinT = sinT * stepCos + cosT * stepSin, cosT = turned;
        }
        double x = r * cosT, y = r * sinT;
        if (sinceExact++ != 0 && (nearWhole(x) || nearWhole(y)))
            x = r * std::cos(t), y = r * std::sin(t);
        return QPoint(int(c.x() + std::trunc(x)), int(c.y() - std::trunc(y)));
    };
    AngleRange ranges[kMaxRanges];
    const int rangeCount = visibleAngles(c, r, clip, ranges);
    thread_local std::vector<QPoint> points;
    for (double shift : {0.0, kTwoPi, 2 * kTwoPi}) {
        for (int i = 0; i < rangeCount; ++i) {
            const double from = std::max(ranges[i].lo + shift, first), to = std::min(ranges[i].hi + shift, a);
            if (from >= to)
                continue;
            points.clear();
            sinceExact = kExactEvery; // each piece starts from the library's values
            long long k = (long long)std::ceil((from - first) * r);
            if (k == 0 && clip.contains(endMark))
                points.push_back(endMark); // the chain starts at the end mark
            for (double t = first + double(k) / r; t < to; t = first + double(++k) / r)
                points.push_back(pointAt(t));
            if (!points.empty())
                piece(points.data(), int(points.size()));
        }
    }
}

} // namespace

std::vector<QPolygon> ArcChain(QPointF c, double r, double startAzimuth, double endAzimuth, double rotation,
                               const QRectF& clip)
{
    std::vector<QPolygon> pieces;
    const QPoint endMark = ArcMarkPoints(c, r, startAzimuth, endAzimuth, rotation).second;
    forArcPieces(c, r, startAzimuth, endAzimuth, rotation, clip, endMark,
                 [&](const QPoint* points, int count) { pieces.emplace_back(points, points + count); });
    return pieces;
}

namespace drawing_detail {

void drawArcEntity(Painting& w, const SurveyArc& arc, QPointF centre, double r, double rotation, const QRectF& clip)
{
    if (!(r > 0.0) || !std::isfinite(r))
        return;
    const auto [start, end] = ArcMarkPoints(centre, r, arc.startAzimuth, arc.endAzimuth, rotation);
    {
        EntityPen pen(w.painter, w.image, arc.penStyle, arc.penWidth, arc.penColour);
        forArcPieces(centre, r, arc.startAzimuth, arc.endAzimuth, rotation, clip, end,
                     [&](const QPoint* points, int count) { pen.Chain(points, count); });
    }
    nodeMark(w, start, true);
    nodeMark(w, end, false);
    drawLabel(w, start, arc.name, arc.labelColour);
    drawLabel(w, end, arc.name, arc.labelColour);
}

} // namespace drawing_detail

void DrawArcEntity(QPainter& painter, const SurveyArc& arc, QPointF centre, double r, double rotation,
                   const QRectF& clip)
{
    Painting w(painter);
    drawArcEntity(w, arc, centre, r, rotation, clip);
}

void DrawArcPolyline(QPainter& painter, const SurveyArc& arc, const ViewTransform& transform, QSize client)
{
    const QRectF clip(-2, -2, client.width() + 4, client.height() + 4);
    const QPointF centre = transform.WorldToScreenF(arc.centre.x, arc.centre.y);
    const double r = arc.radius / transform.scale;
    forArcPieces(centre, r, arc.startAzimuth, arc.endAzimuth, 0.0, clip,
                 ArcMarkPoints(centre, r, arc.startAzimuth, arc.endAzimuth, 0.0).second,
                 [&](const QPoint* points, int count) { drawChain(painter, points, count); });
}

} // namespace chart
