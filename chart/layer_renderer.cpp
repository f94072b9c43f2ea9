#include "chart/layer_renderer.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "chart/entity_drawing.h"
#include "chart/span_writer.h"
#include "chart/view_transform.h"

namespace chart {

namespace {

constexpr ColorRef kBlack = 0x000000;
constexpr int kThinCell = 8;           // pixels

std::uint32_t argbOf(ColorRef c)
{
    return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

// Which mark a pixel holds: kind and quality colour (the colours a survey point can have).
std::uint8_t markCode(ColorRef colour, std::int32_t kind)
{
    std::uint8_t slot = 5;
    switch (colour) {
    case 0x000000: slot = 1; break;
    case 0xFF0000: slot = 2; break;
    case 0x0000FF: slot = 3; break;
    case 0xFF00FF: slot = 4; break;
    default: break;
    }
    return std::uint8_t(slot + (kind == kTrackPoint ? 8 : 0));
}

QRectF imageClip(const QImage& image)
{
    return QRectF(-2, -2, image.width() + 4, image.height() + 4);
}

bool arcMeetsImage(const SurveyArc& arc, const WorldRect& w)
{
    const double r = arc.radius;
    return w.minX - r < arc.centre.x && arc.centre.x < w.maxX + r && w.minY - r < arc.centre.y &&
           arc.centre.y < w.maxY + r;
}

void drawPLineSegments(QPainter& painter, const CDrawSurveyBasePLine& pline, const BitmapMapping& map,
                       const WorldRect& world, bool showNodes, const QRectF& clip)
{
    const auto& v = pline.vertices;
    const std::size_t n = v.size();
    EntityPen pen(painter, pline.penStyle, pline.penWidth, pline.penColour);
    for (std::size_t i = 1; i < n; ++i) {
        if (!SegmentTouchesRect(world, v[i - 1].x, v[i - 1].y, v[i].x, v[i].y))
            continue;
        pen.Segment(map.ToBitmapF(v[i - 1].x, v[i - 1].y), map.ToBitmapF(v[i].x, v[i].y), clip);
        if (showNodes) {
            DrawNodeMark(painter, map.ToBitmap(v[i - 1].x, v[i - 1].y), i == 1);
            DrawNodeMark(painter, map.ToBitmap(v[i].x, v[i].y), false);
        }
        if (i == 1)
            DrawLabel(painter, map.ToBitmap(v[0].x, v[0].y), pline.name, pline.labelColour);
        if (i == n - 1)
            DrawLabel(painter, map.ToBitmap(v[n - 1].x, v[n - 1].y), pline.name, pline.labelColour);
    }
}

// The track line's state between survey points and the colour's codes: what every walk of the
// points shares.
struct WalkState {
    bool have = false;   // a survey point before
    bool lastIn = false; // it lay in the image, at lastPx
    QPoint lastPx;
    ColorRef colour = 0; // the colour of the point before, with its pixel and mark codes
    std::uint32_t argb = 0;
    std::uint8_t surveyCode = 0, trackCode = 0;

    void Recolour(ColorRef c)
    {
        colour = c, argb = argbOf(c);
        surveyCode = markCode(c, kSurveyPoint), trackCode = markCode(c, kTrackPoint);
    }
};

// What the lean walk of kept points writes to and which switches it follows. It is taken only
// without thinning, names and circles.
struct LeanWalk {
    std::uint32_t* bits;
    std::ptrdiff_t stride;
    std::uint8_t* marks;
    int width;
    unsigned ringColumns, ringRows; // where a ring has room on every side: x - 3 below, y - 3 below
};

// The kept points k... of a batch (their vertices from v) in order, while each is plain: inside
// the image with room for its ring, a survey or track point, and with the track line a step to a
// neighbouring pixel or none; a change of colour it takes itself. Returns the first it did not
// take, for the general step. With the track line it starts only after a survey point inside the
// image. The same pixels and stamps as the general step; apart from it, with its switches fixed,
// its state in registers and no call in its loop, a point costs far fewer instructions.
template <bool Join, bool ShowTrack>
__attribute__((noinline)) std::size_t walkLean(const LeanWalk& c, const TrackVertex* v, const PointBatch& b,
                                              std::size_t k, std::size_t kept, WalkState& state)
{
    constexpr std::uint32_t kBlackPixel = 0xFF000000u;
    // The stamps are numbered as the pixels are when the image's rows are not padded (RGB32's never
    // are): one pixel number then serves both.
    if ((Join && !(state.have && state.lastIn)) || c.stride != c.width)
        return k;
    // Everything in scalar locals: a stamp is a byte, and a byte store may alias any field of a
    // structure in memory, which would then be read again after every point.
    std::uint32_t* const bits = c.bits;
    std::uint8_t* const marks = c.marks;
    const std::ptrdiff_t stride = c.stride;
    const unsigned ringColumns = c.ringColumns, ringRows = c.ringRows;
    ColorRef colour = state.colour;
    std::uint32_t argb = state.argb;
    std::uint8_t surveyCode = state.surveyCode, trackCode = state.trackCode;
    int lastX = state.lastPx.x(), lastY = state.lastPx.y();
    std::uint32_t* lastAt = bits + std::ptrdiff_t(lastY) * stride + lastX;
    std::uint64_t ringPair = std::uint64_t(argb) << 32 | argb;
    for (; k < kept; ++k) {
        const int x = b.x[k], y = b.y[k];
        const TrackVertex& vertex = v[b.index[k]];
        // Outside (-1) fails the room test too.
        if (!(unsigned(x - 3) < ringColumns && unsigned(y - 3) < ringRows))
            break;
        if (vertex.colour != colour) { // the codes are in the state, for the general step too
            state.Recolour(vertex.colour);
            colour = state.colour, argb = state.argb;
            surveyCode = state.surveyCode, trackCode = state.trackCode;
            ringPair = std::uint64_t(argb) << 32 | argb;
        }
        const std::ptrdiff_t pixel = std::ptrdiff_t(y) * stride + x;
        std::uint8_t& stamp = marks[pixel];
        std::uint32_t* const at = bits + pixel;
        if (vertex.kind == kSurveyPoint) {
            if (Join) {
                if (x != lastX || y != lastY) {
                    // LineWithin's own shortcut for neighbouring pixels; a longer line is the
                    // general step's.
                    if (!(unsigned(x - lastX + 1) <= 2u && unsigned(y - lastY + 1) <= 2u))
                        break;
                    *lastAt = kBlackPixel, *at = kBlackPixel;
                }
                lastX = x, lastY = y, lastAt = at;
            }
            if (stamp == surveyCode)
                continue;
            stamp = surveyCode;
            SpanWriter::RingAt(at, stride, argb, ringPair);
        } else if (vertex.kind == kTrackPoint) {
            if (!ShowTrack || stamp == trackCode)
                continue;
            stamp = trackCode;
            SpanWriter::PlusAt(at, stride, argb);
        } else {
            break;
        }
    }
    if (Join)
        state.lastPx = QPoint(lastX, lastY);
    return k;
}

using LeanWalker = std::size_t (*)(const LeanWalk&, const TrackVertex*, const PointBatch&, std::size_t, std::size_t,
                                   WalkState&);

// The lean walk for the switches.
LeanWalker leanWalker(bool join, bool showTrack)
{
    static constexpr LeanWalker walkers[2][2] = {{walkLean<false, false>, walkLean<false, true>},
                                                 {walkLean<true, false>, walkLean<true, true>}};
    return walkers[join][showTrack];
}

} // namespace

// ---- BitmapMapping

BitmapMapping::BitmapMapping(const ImageExtent& e, QSize size)
    : m_minY(e.world.minY), m_maxX(e.world.maxX), m_kx(size.width() / (e.world.maxY - e.world.minY)),
      m_ky(size.height() / (e.world.maxX - e.world.minX)), m_w(size.width()), m_h(size.height())
{
}

QPoint BitmapMapping::ToBitmap(double x, double y) const
{
    const QPointF p = ToBitmapF(x, y);
    return {platform::SaturatePixel(p.x()), platform::SaturatePixel(p.y())};
}

// ---- the points pass

struct CLayerRenderer::PointsPass {
    PointsPass(CLayerRenderer& owner, QImage& image, const ImageExtent& e, const RenderSettings& s)
        : walk(owner.m_walk), map(e, image.size()), out(image), settings(s), w(image.width()), h(image.height()),
          cellColumns(w / kThinCell + 2), stamps(owner.m_stamps.data()), cells(owner.m_cells.data()),
          circleRadius(s.displayCircle ? int(std::clamp(std::trunc(s.circleRadius / e.scale), 0.0, 1e5)) : 0)
    {
        if (s.showPtNames) {
            names.emplace(&image);
            names->setFont(ChartFont());
        }
    }

    // Bitmap position; inside tells whether it lies in the image (then px holds it).
    static QPointF locate(const BitmapMapping& map, double lastX, double lastY, const TrackVertex& v, QPoint& px,
                          bool& inside)
    {
        const QPointF f = map.ToBitmapRaw(v.x, v.y);
        // ceil(f) in [0, w - 1] x [0, h - 1]; a cast and a compare are the ceiling there.
        inside = f.x() > -1.0 && f.y() > -1.0 && f.x() <= lastX && f.y() <= lastY;
        if (!inside)
            return f;
        const int x = int(f.x()), y = int(f.y());
        px = QPoint(x + (x < f.x()), y + (y < f.y()));
        return QPointF(px);
    }
    QPointF locate(const TrackVertex& v, QPoint& px, bool& inside) const
    {
        return locate(map, w - 1, h - 1, v, px, inside);
    }

    // The points of a run, in order. The walk keeps what it reads and the track line's state in
    // locals: the stamps are bytes, and a byte store may alias any member, so members would be read
    // again after every point.
    //
    // Batched, a batch of points is first mapped to pixels without a branch, and a point that lands
    // on the pixel of the point just before it with the same colour and kind is dropped there: its
    // mark is the one already stamped on that pixel (or the thinning cell is already taken), and its
    // track segment lies within one pixel, so drawing it changes nothing. At whole-track zoom most
    // consecutive points share a pixel, and the per-point tests for that mispredict half the time.
    //
    // A run whose points all land on one pixel (onePixel) is not mapped point by point: the batched
    // walk would keep its first point and each one whose colour or kind differs from the one before.
    void Take(const TrackVertex* vertices, const SurveyPoint* points, std::size_t count, bool dense,
              std::optional<QPoint> onePixel = std::nullopt)
    {
        const BitmapMapping m = map;
        const double lastX = w - 1, lastY = h - 1;
        const int width = w, height = h;
        std::uint32_t* const bits = out.Bits();
        const std::ptrdiff_t stride = out.Stride();
        std::uint8_t* const marks = stamps;
        const bool filter = settings.filter, join = settings.showTrackLine, showTrack = settings.showTrack;
        const bool named = names.has_value();
        // A ring is written in place when its centre has three pixels of room on every side: one
        // unsigned comparison per axis (none fits while circles stand in for rings).
        const unsigned ringColumns = settings.displayCircle ? 0u : unsigned(std::max(width - 6, 0));
        const unsigned ringRows = settings.displayCircle ? 0u : unsigned(std::max(height - 6, 0));
        const std::uint32_t black = argbOf(kBlack);
        // The colour's codes are worked out again only when it changes: the first point sets them.
        WalkState st{haveLast, lastInside, lastPixel, vertices[0].colour ^ 1u};
        QPointF lastF = last; // the last survey point's unrounded position, when outside
        // One point at its pixel (px, when inside) or its unrounded position f.
        const auto step = [&](std::size_t i, QPoint px, bool inside, QPointF f) __attribute__((always_inline)) {
            const TrackVertex& v = vertices[i];
            if (inside && filter && !takeCell(px))
                return;
            if (v.colour != st.colour)
                st.Recolour(v.colour);
            if (v.kind == kSurveyPoint) {
                if (join) {
                    // The track line from the last survey point; a segment within one pixel is not drawn.
                    if (st.have && !(inside && st.lastIn && px == st.lastPx)) {
                        if (inside && st.lastIn)
                            SpanWriter::LineWithin(bits, stride, st.lastPx, px, black);
                        else
                            out.Line(st.lastIn ? QPointF(st.lastPx) : lastF, inside ? QPointF(px) : f, black);
                    }
                    st.have = true;
                    st.lastPx = px, st.lastIn = inside;
                    if (!inside)
                        lastF = f;
                }
                if (!inside)
                    return;
                std::uint8_t& s = marks[std::size_t(px.y()) * width + px.x()];
                if (s == st.surveyCode)
                    return;
                s = st.surveyCode;
                if (named)
                    writeName(points[i], px, st.colour);
                if (unsigned(px.x() - 3) < ringColumns && unsigned(px.y() - 3) < ringRows)
                    SpanWriter::RingWithin(bits, stride, px, st.argb);
                else
                    mark(px, st.argb);
            } else if (inside && showTrack) {
                const std::uint8_t code = v.kind == kTrackPoint ? st.trackCode : markCode(st.colour, v.kind);
                std::uint8_t& s = marks[std::size_t(px.y()) * width + px.x()];
                if (s == code)
                    return;
                s = code;
                out.Plus(px, st.argb);
            }
        };
        const bool lean = !filter && !named && !settings.displayCircle;
        const LeanWalk leanTargets{bits, stride, marks, width, ringColumns, ringRows};
        const LeanWalker leanWalk = leanWalker(join, showTrack);
        // The kept points from k of a batch whose first vertex is vertices[first] that the lean walk
        // takes; returns the next for the general step.
        const auto walkPlain = [&](const PointBatch& batch, std::size_t first, std::size_t k, std::size_t kept) {
            return lean ? leanWalk(leanTargets, vertices + first, batch, k, kept, st) : k;
        };
        const bool batched = walk == PointWalk::kBatched || (walk == PointWalk::kByDensity && dense);
        if (batched && onePixel)
            walkOnePixel(*onePixel, vertices, count, step);
        else
            walkRun(batched, m, lastX, lastY, vertices, count, step, walkPlain);
        haveLast = st.have, lastInside = st.lastIn;
        last = st.lastIn ? QPointF(st.lastPx) : lastF, lastPixel = st.lastPx;
    }

    // Calls step(i, px, inside, f) for the points of the run in order: every point, or (batched)
    // every point but those that would change nothing, where walkPlain(batch, first, k, kept) first
    // takes what it can of a batch's kept points from k and returns the next for step.
    template <class Step, class WalkPlain>
    __attribute__((always_inline)) static void walkRun(bool batched, const BitmapMapping& m, double lastX,
                                                       double lastY, const TrackVertex* vertices, std::size_t count,
                                                       Step& step, WalkPlain& walkPlain)
    {
        if (!batched) {
            for (std::size_t i = 0; i < count; ++i) {
                QPoint px(-1, -1);
                bool inside;
                const QPointF f = locate(m, lastX, lastY, vertices[i], px, inside);
                step(i, px, inside, f);
            }
            return;
        }
        const PixelMapping pixelMapping = m.Pixels();
        PointBatch batch;
        for (std::size_t first = 0; first < count; first += PointBatch::kSize) {
            const std::size_t n = std::min(count - first, PointBatch::kSize);
            const std::size_t kept = batch.Map(pixelMapping, vertices + first, n);
            for (std::size_t k = 0; k < kept; ++k) {
                k = walkPlain(batch, first, k, kept);
                if (k == kept)
                    break;
                const std::size_t i = first + batch.index[k];
                const bool inside = batch.x[k] >= 0;
                const QPoint px(batch.x[k], batch.y[k]);
                step(i, px, inside, inside ? QPointF() : m.ToBitmapRaw(vertices[i].x, vertices[i].y));
            }
        }
    }

    // The batched walk of a run whose points all land on the pixel px inside the image.
    template <class Step>
    __attribute__((always_inline)) static void walkOnePixel(QPoint px, const TrackVertex* vertices, std::size_t count,
                                                            Step& step)
    {
        const QPointF f(px);
        step(0, px, true, f);
        for (std::size_t i = 1; i < count; ++i)
            if (vertices[i].colour != vertices[i - 1].colour || vertices[i].kind != vertices[i - 1].kind)
                step(i, px, true, f);
    }

    // The pixel inside the image that every point of the run lands on, if there is one. The mapping
    // and its rounding never decrease, so the points lie between the pixels of the box's corners.
    std::optional<QPoint> OnePixel(const PointChunk& box, const TrackVertex* vertices, std::size_t count) const
    {
        QPoint first(-1, -1), last(-1, -1);
        bool firstIn = false, lastIn = false;
        locate({box.maxX, box.minY}, first, firstIn);
        locate({box.minX, box.maxY}, last, lastIn);
        if (!firstIn || !lastIn || first != last)
            return std::nullopt;
        // The box leaves out a coordinate that is not a number; such a point lies nowhere.
        for (std::size_t i = 0; i < count; ++i)
            if (std::isnan(vertices[i].x) || std::isnan(vertices[i].y))
                return std::nullopt;
        return first;
    }

    void JoinOnly(const TrackVertex& v)
    {
        QPoint px(-1, -1);
        bool inside;
        const QPointF f = locate(v, px, inside);
        joinTo(f, px, inside);
    }

    void mark(QPoint px, std::uint32_t argb)
    {
        if (settings.displayCircle) {
            out.Circle(px, 1, argb);
            out.Circle(px, circleRadius, argb);
        } else {
            out.Ring(px, argb);
        }
    }

    // Cells as the thinning counts them: (ceil(x / 8), ceil(y / 8)).
    bool takeCell(QPoint px)
    {
        const int u = (px.x() + kThinCell - 1) / kThinCell, v = (px.y() + kThinCell - 1) / kThinCell;
        std::uint8_t& cell = cells[std::size_t(v) * cellColumns + u];
        if (cell)
            return false;
        cell = 1;
        return true;
    }

    // The track line from the last survey point; a segment within one pixel is not drawn.
    void joinTo(QPointF f, QPoint px, bool inside)
    {
        if (haveLast && !(inside && lastInside && px == lastPixel))
            out.Line(last, f, argbOf(kBlack));
        haveLast = true;
        last = f, lastPixel = px, lastInside = inside;
    }

    void writeName(const SurveyPoint& point, QPoint px, ColorRef colour)
    {
        const QPoint at = settings.displayCircle ? px + QPoint(circleRadius + 3 - 6, circleRadius + 3 - 10) : px;
        DrawLabel(*names, at, point.name, colour);
    }

    PointWalk walk;
    BitmapMapping map;
    SpanWriter out;
    const RenderSettings& settings;
    int w, h, cellColumns;
    std::uint8_t* stamps;
    std::uint8_t* cells;
    int circleRadius;
    std::optional<QPainter> names;
    bool haveLast = false, lastInside = false;
    QPointF last;
    QPoint lastPixel;
};

bool CLayerRenderer::drawPoints(QImage& image, const ImageExtent& extent, const CLayer& layer,
                                const RenderSettings& settings, const KeepGoing& keepGoing)
{
    const std::size_t pixels = std::size_t(image.width()) * image.height();
    m_stamps.resize(pixels);
    std::memset(m_stamps.data(), 0, pixels);
    if (settings.filter)
        m_cells.assign(std::size_t(image.width() / kThinCell + 2) * (image.height() / kThinCell + 2), 0);
    PointsPass pass(*this, image, extent, settings);
    // A run of points whose box misses the image draws nothing: only the track line into and out
    // of it can show.
    const double slack = 2 * extent.scale;
    const WorldRect& w = extent.world;
    // About a point a pixel or more along the run's box.
    auto denseRun = [&](const PointChunk& c, std::size_t count) {
        return double(count) * extent.scale >= std::max(c.maxX - c.minX, c.maxY - c.minY);
    };
    auto missesImage = [&](const PointChunk& c) {
        return c.maxX < w.minX - slack || c.minX > w.maxX + slack || c.maxY < w.minY - slack || c.minY > w.maxY + slack;
    };
    for (std::size_t chunk = 0;; ++chunk) {
        if (!keepGoing())
            return false;
        const std::size_t n = layer.m_points.m_points.ReadChunk(
            chunk, [&](const PointChunk& box, const TrackVertex* v, const SurveyPoint* p, std::size_t count) {
                if (!missesImage(box)) {
                    if (count > 0)
                        pass.Take(v, p, count, denseRun(box, count), pass.OnePixel(box, v, count));
                } else if (settings.showTrackLine && box.firstSurvey >= 0) {
                    pass.JoinOnly(v[box.firstSurvey]);
                    pass.JoinOnly(v[box.lastSurvey]);
                }
            });
        if (n == 0)
            return true;
    }
}

// ---- full render

bool CLayerRenderer::RenderAll(QImage& image, const ImageExtent& extent, const CLayer& layer,
                               const RenderSettings& s, bool withPoints, const KeepGoing& keepGoing)
{
    image.fill(ColourOf(s.background));
    const BitmapMapping map(extent, image.size());
    const QRectF clip = imageClip(image);
    {
        QPainter painter(&image);
        painter.setFont(ChartFont());
        for (const auto items = layer.m_lines.m_lines.Get(); const SurveyLine& line : *items) {
            if (!keepGoing())
                return false;
            if (SegmentTouchesRect(extent.world, line.start.x, line.start.y, line.end.x, line.end.y))
                DrawLineEntity(painter, line, map.ToBitmapF(line.start.x, line.start.y),
                               map.ToBitmapF(line.end.x, line.end.y), s.showNodes, clip);
        }
        for (const auto items = layer.m_plines.m_plines.Get(); const auto& pline : *items) {
            if (!keepGoing())
                return false;
            drawPLineSegments(painter, *pline, map, extent.world, s.showNodes, clip);
        }
        const double textScale = TextScaleAt(extent.scale);
        for (const auto items = layer.m_texts.m_texts.Get(); const SurveyText& text : *items) {
            if (!keepGoing())
                return false;
            const QPoint at = map.ToBitmap(text.anchor.x, text.anchor.y);
            if (map.Inside(at))
                DrawTextEntity(painter, text, at, textScale);
        }
        for (const auto items = layer.m_refPoints.m_refPoints.Get(); const RefPoint& point : *items) {
            if (!keepGoing())
                return false;
            const QPoint at = map.ToBitmap(point.point.x, point.point.y);
            if (map.Inside(at))
                DrawRefPointEntity(painter, point, at);
        }
        for (const auto items = layer.m_arcs.m_arcs.Get(); const SurveyArc& arc : *items) {
            if (!keepGoing())
                return false;
            if (arcMeetsImage(arc, extent.world))
                DrawArcEntity(painter, arc, map.ToBitmapF(arc.centre.x, arc.centre.y), arc.radius / extent.scale, 0.0,
                              clip);
        }
    }
    return !withPoints || drawPoints(image, extent, layer, s, keepGoing);
}

void CLayerRenderer::DrawLinesAndPLines(QImage& image, const ImageExtent& extent, const CLayer& layer,
                                        const RenderSettings& s)
{
    const BitmapMapping map(extent, image.size());
    const QRectF clip = imageClip(image);
    QPainter painter(&image);
    painter.setFont(ChartFont());
    for (const auto items = layer.m_plines.m_plines.Get(); const auto& pline : *items)
        drawPLineSegments(painter, *pline, map, extent.world, s.showNodes, clip);
    for (const auto items = layer.m_lines.m_lines.Get(); const SurveyLine& line : *items)
        if (SegmentTouchesRect(extent.world, line.start.x, line.start.y, line.end.x, line.end.y))
            DrawLineEntity(painter, line, map.ToBitmapF(line.start.x, line.start.y),
                           map.ToBitmapF(line.end.x, line.end.y), s.showNodes, clip);
}

// ---- single entities

void CLayerRenderer::AddTrackPoint(QImage& image, const ImageExtent& extent, const RenderSettings& s,
                                   const SurveyPoint& point, const SurveyPoint& previous)
{
    const std::size_t pixels = std::size_t(image.width()) * image.height();
    if (m_stamps.size() != pixels)
        m_stamps.assign(pixels, 0);
    RenderSettings single = s;
    single.filter = false; // one point: nothing to thin
    PointsPass pass(*this, image, extent, single);
    const ColorRef colour = QualityColour(point.solution);
    if (s.showTrackLine)
        pass.JoinOnly({previous.x, previous.y, colour, kSurveyPoint});
    const QPoint px = pass.map.ToBitmap(point.x, point.y);
    if (pass.map.Inside(px))
        pass.stamps[std::size_t(px.y()) * image.width() + px.x()] = 0; // a new point is always drawn
    const TrackVertex vertex{point.x, point.y, colour, point.kind};
    pass.Take(&vertex, &point, 1, false);
}

bool CLayerRenderer::AddNode(QImage& image, const ImageExtent& extent, double x, double y, ColorRef colour)
{
    const BitmapMapping map(extent, image.size());
    const QPoint px = map.ToBitmap(x, y);
    if (!map.Inside(px))
        return false;
    SpanWriter(image).Plus(px, argbOf(colour));
    return true;
}

void CLayerRenderer::AddLine(QImage& image, const ImageExtent& extent, const RenderSettings& s, const SurveyLine& line)
{
    if (!SegmentTouchesRect(extent.world, line.start.x, line.start.y, line.end.x, line.end.y))
        return;
    const BitmapMapping map(extent, image.size());
    QPainter painter(&image);
    painter.setFont(ChartFont());
    DrawLineEntity(painter, line, map.ToBitmapF(line.start.x, line.start.y), map.ToBitmapF(line.end.x, line.end.y),
                   s.showNodes, imageClip(image));
}

void CLayerRenderer::AddText(QImage& image, const ImageExtent& extent, const SurveyText& text)
{
    const BitmapMapping map(extent, image.size());
    const QPoint at = map.ToBitmap(text.anchor.x, text.anchor.y);
    if (!map.Inside(at))
        return;
    QPainter painter(&image);
    DrawTextEntity(painter, text, at, TextScaleAt(extent.scale));
}

void CLayerRenderer::AddRefPoint(QImage& image, const ImageExtent& extent, const RefPoint& point)
{
    const BitmapMapping map(extent, image.size());
    const QPoint at = map.ToBitmap(point.point.x, point.point.y);
    if (!map.Inside(at))
        return;
    QPainter painter(&image);
    painter.setFont(ChartFont());
    DrawRefPointEntity(painter, point, at);
}

void CLayerRenderer::AddArc(QImage& image, const ImageExtent& extent, const SurveyArc& arc)
{
    if (!arcMeetsImage(arc, extent.world))
        return;
    const BitmapMapping map(extent, image.size());
    QPainter painter(&image);
    painter.setFont(ChartFont());
    DrawArcEntity(painter, arc, map.ToBitmapF(arc.centre.x, arc.centre.y), arc.radius / extent.scale, 0.0,
                  imageClip(image));
}

} // namespace chart
