#include "chart/layer_renderer.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__x86_64__)
#include <immintrin.h>
#endif
#include <optional>

#include "chart/entity_drawing.h"
#include "chart/span_writer.h"
#include "chart/view_transform.h"

namespace chart {

namespace {

constexpr ColorRef kBlack = 0x000000;
constexpr int kThinCell = 8;           // pixels
constexpr double kTextFactor = 0.113;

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

double textScaleAt(double scale)
{
    return scale > 1e-9 ? kTextFactor / scale : 1.0;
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
    auto sat = [](double v) { return int(std::clamp(v, double(-kPixelLimit), double(kPixelLimit))); };
    return {sat(p.x()), sat(p.y())};
}

// ---- the points pass

// The pixels of the points v[0, n), as PointsPass::locate finds them: column, row and number
// (row x width + column), all -1 for a point outside the image.
struct PixelMapping {
    BitmapMapping::Terms terms;
    double lastX, lastY; // the last column and row
    int width;
};

void mapToPixelsScalar(const PixelMapping& m, const TrackVertex* v, std::size_t n, std::int32_t* columns,
                       std::int32_t* rows, std::int32_t* pixels)
{
    const BitmapMapping::Terms t = m.terms;
    for (std::size_t i = 0; i < n; ++i) {
        const double fx = (v[i].y - t.minY) * t.kx, fy = (t.maxX - v[i].x) * t.ky;
        const bool inside = (fx > -1.0) & (fy > -1.0) & (fx <= m.lastX) & (fy <= m.lastY);
        const double cx = inside ? fx : 0.0, cy = inside ? fy : 0.0;
        const std::int32_t tx = std::int32_t(cx), ty = std::int32_t(cy);
        const std::int32_t px = tx + (double(tx) < cx), py = ty + (double(ty) < cy);
        columns[i] = inside ? px : -1;
        rows[i] = inside ? py : -1;
        pixels[i] = inside ? py * m.width + px : -1;
    }
}

#if defined(__x86_64__)
// A double compare's four 64-bit lane masks as 32-bit lanes (their low halves).
__attribute__((target("avx2"))) inline __m128i narrowMask(__m256d mask)
{
    const __m256i lowHalves = _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6);
    return _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(_mm256_castpd_si256(mask), lowHalves));
}

// The same four points at a time, for processors that have AVX2: the same operations on the same
// doubles, so the same pixels.
__attribute__((target("avx2"))) void mapToPixelsAvx2(const PixelMapping& m, const TrackVertex* v, std::size_t n,
                                                    std::int32_t* columns, std::int32_t* rows, std::int32_t* pixels)
{
    const __m256d minY = _mm256_set1_pd(m.terms.minY), maxX = _mm256_set1_pd(m.terms.maxX);
    const __m256d kx = _mm256_set1_pd(m.terms.kx), ky = _mm256_set1_pd(m.terms.ky);
    const __m256d minusOne = _mm256_set1_pd(-1.0), lastX = _mm256_set1_pd(m.lastX), lastY = _mm256_set1_pd(m.lastY);
    const __m128i width = _mm_set1_epi32(m.width), none = _mm_set1_epi32(-1);
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        // (x, y) of points 0, 1 and 2, 3, then the x and the y of all four in order.
        const __m256d a = _mm256_loadu2_m128d(&v[i + 1].x, &v[i].x), b = _mm256_loadu2_m128d(&v[i + 3].x, &v[i + 2].x);
        const __m256d xs = _mm256_permute4x64_pd(_mm256_unpacklo_pd(a, b), 0xD8);
        const __m256d ys = _mm256_permute4x64_pd(_mm256_unpackhi_pd(a, b), 0xD8);
        __m256d fx = _mm256_mul_pd(_mm256_sub_pd(ys, minY), kx), fy = _mm256_mul_pd(_mm256_sub_pd(maxX, xs), ky);
        const __m256d inside =
            _mm256_and_pd(_mm256_and_pd(_mm256_cmp_pd(fx, minusOne, _CMP_GT_OQ), _mm256_cmp_pd(fy, minusOne, _CMP_GT_OQ)),
                          _mm256_and_pd(_mm256_cmp_pd(fx, lastX, _CMP_LE_OQ), _mm256_cmp_pd(fy, lastY, _CMP_LE_OQ)));
        fx = _mm256_and_pd(inside, fx), fy = _mm256_and_pd(inside, fy);
        const __m128i tx = _mm256_cvttpd_epi32(fx), ty = _mm256_cvttpd_epi32(fy);
        // A mask is -1 where the truncation fell short: subtracting it rounds up.
        const __m128i px = _mm_sub_epi32(tx, narrowMask(_mm256_cmp_pd(_mm256_cvtepi32_pd(tx), fx, _CMP_LT_OQ)));
        const __m128i py = _mm_sub_epi32(ty, narrowMask(_mm256_cmp_pd(_mm256_cvtepi32_pd(ty), fy, _CMP_LT_OQ)));
        const __m128i in = narrowMask(inside);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(columns + i), _mm_blendv_epi8(none, px, in));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(rows + i), _mm_blendv_epi8(none, py, in));
        const __m128i pixel = _mm_add_epi32(_mm_mullo_epi32(py, width), px);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i), _mm_blendv_epi8(none, pixel, in));
    }
    mapToPixelsScalar(m, v + i, n - i, columns + i, rows + i, pixels + i);
}
#endif

void mapToPixels(const PixelMapping& m, const TrackVertex* v, std::size_t n, std::int32_t* columns,
                 std::int32_t* rows, std::int32_t* pixels)
{
#if defined(__x86_64__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2)
        return mapToPixelsAvx2(m, v, n, columns, rows, pixels);
#endif
    mapToPixelsScalar(m, v, n, columns, rows, pixels);
}

// A batch of consecutive points mapped to their pixels, keeping in order only the points that can
// change the image: a point inside the image on the same pixel as the point just before it, with
// the same colour and kind, is left out.
struct PointBatch {
    static constexpr std::size_t kSize = 256;

    // Maps the points v[0, n) (n <= kSize) and returns how many are kept; the point before v[0] is
    // the last one of the previous call.
    std::size_t Map(const PixelMapping& m, const TrackVertex* v, std::size_t n)
    {
        mapToPixels(m, v, n, columns, rows, pixels);
        std::int32_t prev = previous;
        ColorRef prevColour = previousColour;
        std::int32_t prevKind = previousKind;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const std::int32_t pixel = pixels[i];
            const bool same =
                (pixel >= 0) & (pixel == prev) & (v[i].colour == prevColour) & (v[i].kind == prevKind);
            x[kept] = columns[i], y[kept] = rows[i], index[kept] = std::uint16_t(i);
            kept += !same;
            prev = pixel, prevColour = v[i].colour, prevKind = v[i].kind;
        }
        previous = prev, previousColour = prevColour, previousKind = prevKind;
        return kept;
    }

    std::int32_t columns[kSize], rows[kSize], pixels[kSize];
    // The kept points: pixel (-1, -1 when outside the image) and place in the batch.
    std::int32_t x[kSize], y[kSize];
    std::uint16_t index[kSize];
    // The last point mapped: pixel number (-1: outside, or none yet), colour and kind.
    std::int32_t previous = -1;
    ColorRef previousColour = 0;
    std::int32_t previousKind = 0;
};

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
    void Take(const TrackVertex* vertices, const SurveyPoint* points, std::size_t count, bool dense)
    {
        const BitmapMapping m = map;
        const double lastX = w - 1, lastY = h - 1;
        const int width = w, height = h;
        std::uint32_t* const bits = out.Bits();
        const std::ptrdiff_t stride = out.Stride();
        std::uint8_t* const marks = stamps;
        const bool filter = settings.filter, join = settings.showTrackLine, showTrack = settings.showTrack;
        const bool rings = !settings.displayCircle, named = names.has_value();
        const std::uint32_t black = argbOf(kBlack);
        bool have = haveLast, lastIn = lastInside;
        QPointF lastF = last;
        QPoint lastPx = lastPixel;
        // The colour's pixel and mark codes, worked out again only when it changes.
        ColorRef colour = vertices[0].colour ^ 1u;
        std::uint32_t argb = 0;
        std::uint8_t surveyCode = 0, trackCode = 0;
        // One point at its pixel (px, when inside) or its unrounded position f.
        const auto step = [&](std::size_t i, QPoint px, bool inside, QPointF f) __attribute__((always_inline)) {
            const TrackVertex& v = vertices[i];
            if (inside && filter && !takeCell(px))
                return;
            if (v.colour != colour) {
                colour = v.colour, argb = argbOf(colour);
                surveyCode = markCode(colour, kSurveyPoint), trackCode = markCode(colour, kTrackPoint);
            }
            if (v.kind == kSurveyPoint) {
                if (join) {
                    // The track line from the last survey point; a segment within one pixel is not drawn.
                    if (have && !(inside && lastIn && px == lastPx)) {
                        if (inside && lastIn)
                            SpanWriter::LineWithin(bits, stride, lastPx, px, black);
                        else
                            out.Line(lastF, f, black);
                    }
                    have = true;
                    lastF = f, lastPx = px, lastIn = inside;
                }
                if (!inside)
                    return;
                std::uint8_t& s = marks[std::size_t(px.y()) * width + px.x()];
                if (s == surveyCode)
                    return;
                s = surveyCode;
                if (named)
                    writeName(points[i], px, colour);
                if (rings && px.x() >= 3 && px.y() >= 3 && px.x() + 3 < width && px.y() + 3 < height)
                    SpanWriter::RingWithin(bits, stride, px, argb);
                else
                    mark(px, argb);
            } else if (inside && showTrack) {
                const std::uint8_t code = v.kind == kTrackPoint ? trackCode : markCode(colour, v.kind);
                std::uint8_t& s = marks[std::size_t(px.y()) * width + px.x()];
                if (s == code)
                    return;
                s = code;
                out.Plus(px, argb);
            }
        };
        const bool batched = walk == PointWalk::kBatched || (walk == PointWalk::kByDensity && dense);
        walkRun(batched, m, lastX, lastY, width, vertices, count, step);
        haveLast = have, lastInside = lastIn;
        last = lastF, lastPixel = lastPx;
    }

    // Calls step(i, px, inside, f) for the points of the run in order: every point, or (batched)
    // every point but those that would change nothing.
    template <class Step>
    __attribute__((always_inline)) static void walkRun(bool batched, const BitmapMapping& m, double lastX,
                                                       double lastY, int width, const TrackVertex* vertices,
                                                       std::size_t count, Step& step)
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
        const PixelMapping pixelMapping{m.RawTerms(), lastX, lastY, width};
        PointBatch batch;
        for (std::size_t first = 0; first < count; first += PointBatch::kSize) {
            const std::size_t n = std::min(count - first, PointBatch::kSize);
            const std::size_t kept = batch.Map(pixelMapping, vertices + first, n);
            for (std::size_t k = 0; k < kept; ++k) {
                const std::size_t i = first + batch.index[k];
                const bool inside = batch.x[k] >= 0;
                const QPoint px(batch.x[k], batch.y[k]);
                step(i, px, inside, inside ? QPointF(px) : m.ToBitmapRaw(vertices[i].x, vertices[i].y));
            }
        }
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
                        pass.Take(v, p, count, denseRun(box, count));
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
        const double textScale = textScaleAt(extent.scale);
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
    DrawTextEntity(painter, text, at, textScaleAt(extent.scale));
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
