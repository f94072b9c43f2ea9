#include "chart/entity_drawing.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPolygon>
#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "chart/chart_geometry.h"
#include "chart/label_glyphs.h"
#include "chart/span_writer.h"

namespace chart {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kRad = kPi / 180.0;
constexpr ColorRef kGreen = 0x00FF00;
constexpr ColorRef kBlack = 0x000000;
constexpr ColorRef kRefPointRed = 0x0000FF;
constexpr int kMinTextHeight = 1;
constexpr int kMaxTextHeight = 24;
constexpr int kWrittenTextHeight = 10; // smaller texts stand as their outline
constexpr int kCellLimit = 10000;
constexpr int kLabelLimit = 1 << 20; // farther labels cannot reach the image

int clampToInt(double v)
{
    if (std::isnan(v)) // no place at all: as far off the image as a pixel goes, never a cast of NaN
        return -kPixelLimit;
    return int(std::clamp(v, double(-kPixelLimit), double(kPixelLimit)));
}

QPoint truncated(QPointF p)
{
    return {clampToInt(std::trunc(p.x())), clampToInt(std::trunc(p.y()))};
}

QString text16(const std::string& s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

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

// The RGB32 image that the painter paints without a transform, a clip or blending; null for
// anything else. What is drawn into it pixel by pixel must be what QPainter would draw there.
QImage* directTarget(QPainter& painter)
{
    QPaintDevice* device = painter.device();
    if (!device || device->devType() != QInternal::Image || !painter.transform().isIdentity() ||
        painter.hasClipping() || painter.compositionMode() != QPainter::CompositionMode_SourceOver ||
        painter.opacity() != 1.0)
        return nullptr;
    auto* image = static_cast<QImage*>(device);
    return image->format() == QImage::Format_RGB32 ? image : nullptr;
}

std::uint32_t opaquePixel(ColorRef c)
{
    return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

bool holdsChartFont(const QPainter& painter)
{
    thread_local const QFont chartFont = ChartFont();
    // Compared once per font the painter holds (comparing QFonts is costly), not per label.
    thread_local QFont lastChartFont = chartFont;
    if (painter.font().isCopyOf(lastChartFont))
        return true;
    if (painter.font() != chartFont)
        return false;
    lastChartFont = painter.font();
    return true;
}

// What the direct writers need of a painter, found once for many entities (asking the painter
// costs more than a label's pixels): its direct target, else null, and whether it holds the chart
// font. Valid while the painter's transform, clip, composition, opacity and font stay as they were.
struct Painting {
    explicit Painting(QPainter& p)
        : painter(p), image(directTarget(p)), chartFont(image && holdsChartFont(p))
    {
        if (image)
            pixels = LabelTargetOf(*image);
    }
    QPainter& painter;
    QImage* image;
    bool chartFont;
    LabelTarget pixels{};
};

void fillSquare(Painting& w, int x, int y, int size, ColorRef colour)
{
    QPainter& painter = w.painter;
    QImage* image = w.image;
    if (!image) {
        painter.fillRect(QRect(x, y, size, size), ColourOf(colour));
        return;
    }
    const QRect r = QRect(x, y, size, size) & QRect(0, 0, w.pixels.w, w.pixels.h);
    const std::uint32_t c = opaquePixel(colour);
    for (int row = r.top(); row <= r.bottom(); ++row)
        std::fill_n(w.pixels.bits + row * w.pixels.stride + r.left(), r.width(), c);
}

void nodeMark(Painting& w, QPoint p, bool first)
{
    fillSquare(w, p.x() - 2, p.y() - 2, 4, first ? kGreen : kBlack);
}

} // namespace

QColor ColourOf(ColorRef c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

QPen PenOf(std::int32_t style, std::int32_t width, ColorRef colour)
{
    static const Qt::PenStyle styles[] = {Qt::SolidLine,   Qt::DashLine,       Qt::DotLine,
                                          Qt::DashDotLine, Qt::DashDotDotLine, Qt::NoPen};
    QPen pen(ColourOf(colour));
    pen.setStyle(style >= 0 && style < 6 ? styles[style] : Qt::SolidLine);
    pen.setWidth(std::max(width, 0));
    return pen;
}

QFont ChartFont()
{
    QFont font;
    font.setPixelSize(15);
    return font;
}

void DrawNodeMark(QPainter& painter, QPoint p, bool first)
{
    Painting w(painter);
    nodeMark(w, p, first);
}

namespace {

// A chain of thin solid segments straight into the pixels; false when the pen or the target asks
// for QPainter.
bool drawThinDirectly(QPainter& painter, const QPointF* points, int count)
{
    const QPen& pen = painter.pen();
    if (pen.style() != Qt::SolidLine || pen.widthF() > 1.0 || pen.brush().style() != Qt::SolidPattern ||
        painter.testRenderHint(QPainter::Antialiasing))
        return false;
    QImage* image = directTarget(painter);
    if (!image)
        return false;
    SpanWriter out(*image);
    const std::uint32_t c = 0xFF000000u | pen.color().rgb();
    for (int i = 1; i < count; ++i)
        out.Line(points[i - 1], points[i], c);
    if (count == 1)
        out.Line(points[0], points[0], c);
    return true;
}

void drawChain(QPainter& painter, const QPoint* chain, int count)
{
    thread_local std::vector<QPointF> points;
    points.assign(chain, chain + count);
    if (!drawThinDirectly(painter, points.data(), count))
        painter.drawPolyline(chain, count);
}

// Writes the label straight into an RGB32 image painted without a transform in the chart font;
// false when the painter is anything else (the caller then draws it through QPainter).
bool writeLabelDirectly(const Painting& w, QPoint origin, std::u16string_view text, ColorRef colour)
{
    if (!w.chartFont)
        return false;
    for (char16_t c : text)
        if (QChar::isSurrogate(c))
            return false;
    BlendLabel(w.pixels, origin, text, opaquePixel(colour));
    return true;
}

void drawLabel(Painting& w, QPoint p, const std::string& text, ColorRef colour)
{
    QPainter& painter = w.painter;
    if (text.empty() || std::abs(p.x()) > kLabelLimit || std::abs(p.y()) > kLabelLimit)
        return;
    const QPoint origin(p.x() + 6, p.y() + 10);
    // Most names are ASCII: their characters are their UTF-16 units, with no string to build.
    if (std::all_of(text.begin(), text.end(), [](char c) { return (unsigned char)c < 0x80; })) {
        thread_local std::u16string ascii;
        ascii.resize(text.size()); // assign() from chars builds a temporary string first
        std::copy(text.begin(), text.end(), ascii.begin());
        if (writeLabelDirectly(w, origin, ascii, colour))
            return;
    }
    const QString s = text16(text);
    if (writeLabelDirectly(w, origin, {reinterpret_cast<const char16_t*>(s.utf16()), std::size_t(s.size())}, colour))
        return;
    const QPen previous = painter.pen();
    painter.setPen(ColourOf(colour));
    painter.drawText(origin, s);
    painter.setPen(previous);
}

} // namespace

void DrawLabel(QPainter& painter, QPoint p, const std::string& text, ColorRef colour)
{
    Painting w(painter);
    drawLabel(w, p, text, colour);
}

void DrawClippedSegment(QPainter& painter, QPointF a, QPointF b, const QRectF& clip)
{
    PixelPair s{a.x(), a.y(), b.x(), b.y()};
    if (!ClipSegmentF(s, clip.left(), clip.top(), clip.right(), clip.bottom()))
        return;
    const QPointF ends[] = {{s.x1, s.y1}, {s.x2, s.y2}};
    if (!drawThinDirectly(painter, ends, 2))
        painter.drawLine(ends[0], ends[1]);
}

EntityPen::EntityPen(QPainter& painter, std::int32_t style, std::int32_t width, ColorRef colour)
    : EntityPen(painter, directTarget(painter), style, width, colour)
{
}

EntityPen::EntityPen(QPainter& painter, QImage* direct, std::int32_t style, std::int32_t width, ColorRef colour)
    : m_painter(painter)
{
    const bool solid = style <= 0 || style >= 6; // PenOf's table
    if (solid && width <= 1 && !painter.testRenderHint(QPainter::Antialiasing))
        m_image = direct;
    if (m_image) {
        m_pixel = opaquePixel(colour);
        m_bits = reinterpret_cast<std::uint32_t*>(m_image->bits());
        m_stride = m_image->bytesPerLine() / 4;
        m_right = m_image->width() - 1, m_bottom = m_image->height() - 1;
        return;
    }
    painter.save();
    painter.setPen(PenOf(style, width, colour));
}

EntityPen::~EntityPen()
{
    if (!m_image)
        m_painter.restore();
}

void EntityPen::Segment(QPointF a, QPointF b, const QRectF& clip)
{
    if (!m_image) {
        DrawClippedSegment(m_painter, a, b, clip);
        return;
    }
    // Ends inside both the clip and the image are left as they are by both clippings: the line
    // between the rounded ends, straight away (NaN fails the comparisons).
    auto within = [&](QPointF p) {
        return p.x() >= std::max(clip.left(), 0.0) && p.x() <= std::min(clip.right(), double(m_right)) &&
               p.y() >= std::max(clip.top(), 0.0) && p.y() <= std::min(clip.bottom(), double(m_bottom));
    };
    if (within(a) && within(b)) {
        SpanWriter::LineWithin(m_bits, m_stride, QPoint(int(a.x() + 0.5), int(a.y() + 0.5)),
                               QPoint(int(b.x() + 0.5), int(b.y() + 0.5)), m_pixel);
        return;
    }
    PixelPair s{a.x(), a.y(), b.x(), b.y()};
    if (ClipSegmentF(s, clip.left(), clip.top(), clip.right(), clip.bottom()))
        SpanWriter(*m_image).Line({s.x1, s.y1}, {s.x2, s.y2}, m_pixel);
}

void EntityPen::Chain(const QPolygon& chain)
{
    Chain(chain.constData(), int(chain.size()));
}

void EntityPen::Chain(const QPoint* chain, int count)
{
    if (!m_image) {
        drawChain(m_painter, chain, count);
        return;
    }
    auto within = [&](QPoint p) { return unsigned(p.x()) <= unsigned(m_right) && unsigned(p.y()) <= unsigned(m_bottom); };
    std::optional<SpanWriter> out;
    auto line = [&](QPoint a, QPoint b) {
        if (within(a) && within(b)) {
            SpanWriter::LineWithin(m_bits, m_stride, a, b, m_pixel);
            return;
        }
        if (!out)
            out.emplace(*m_image);
        out->Line(a, b, m_pixel);
    };
    for (int i = 1; i < count; ++i)
        line(chain[i - 1], chain[i]);
    if (count == 1)
        line(chain[0], chain[0]);
}

namespace {

void drawLineEntity(Painting& w, const SurveyLine& line, QPointF start, QPointF end, bool showNodes,
                    const QRectF& clip)
{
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

} // namespace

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

namespace {

// The reference point's cross: two diagonals of a two-pixel pen.
void strokeRefPointCross(QPainter& painter, QPoint at)
{
    painter.save();
    painter.setPen(PenOf(0, 2, kRefPointRed));
    painter.drawLine(at + QPoint(-4, -4), at + QPoint(4, 4));
    painter.drawLine(at + QPoint(-4, 4), at + QPoint(4, -4));
    painter.restore();
}

// The pixels of the cross about its centre, as QPainter strokes it: integer positions make it the
// same pattern wherever it stands, and stroking a wide pen costs microseconds.
const std::vector<QPoint>& refPointCrossPixels()
{
    static const std::vector<QPoint> pixels = [] {
        constexpr int kCentre = 10;
        QImage canvas(2 * kCentre + 1, 2 * kCentre + 1, QImage::Format_RGB32);
        canvas.fill(Qt::white);
        {
            QPainter painter(&canvas);
            strokeRefPointCross(painter, {kCentre, kCentre});
        }
        std::vector<QPoint> inked;
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x)
                if (canvas.pixel(x, y) != QColor(Qt::white).rgb())
                    inked.emplace_back(x - kCentre, y - kCentre);
        return inked;
    }();
    return pixels;
}

} // namespace

void DrawRefPointEntity(QPainter& painter, const RefPoint& point, QPoint at)
{
    if (QImage* image = std::abs(at.x()) < kLabelLimit && std::abs(at.y()) < kLabelLimit ? directTarget(painter)
                                                                                       : nullptr) {
        SpanWriter out(*image);
        const std::uint32_t c = opaquePixel(kRefPointRed);
        for (QPoint d : refPointCrossPixels())
            out.Set(at.x() + d.x(), at.y() + d.y(), c);
    } else {
        strokeRefPointCross(painter, at);
    }
    DrawLabel(painter, at, point.point.name, kRefPointRed);
}

int TextFontHeight(double size, double textScale)
{
    const double h = std::trunc((size + 3) * textScale);
    if (!(h >= kMinTextHeight))
        return kMinTextHeight;
    return int(std::min<double>(h, kMaxTextHeight));
}

double TextRotation(double rotation)
{
    return rotation > 360.0 ? std::fmod(rotation, 360.0) : rotation;
}

namespace {

// The fonts of the texts and the widths of their strings, kept per thread: a chart has thousands
// of texts in a few fonts, and measuring a string lays it out.
class TextMeasures {
public:
    struct Face {
        QFont font;
        int height = 0, descent = 0;
    };

    const Face& FaceOf(const std::string& family, int pixelSize, bool bold)
    {
        std::string key = family;
        key.append({'\0', char(pixelSize), char(bold)});
        if (m_faces.size() > kMaxFaces)
            m_faces.clear(), m_widths.clear();
        auto it = m_faces.find(key);
        if (it == m_faces.end()) {
            Face face{QFont(text16(family))};
            face.font.setPixelSize(pixelSize);
            if (bold)
                face.font.setBold(true);
            const QFontMetrics metrics(face.font);
            face.height = metrics.height(), face.descent = metrics.descent();
            it = m_faces.emplace(std::move(key), std::move(face)).first;
        }
        return it->second;
    }

    int Width(const Face& face, const std::string& text)
    {
        if (m_widths.size() > kMaxWidths)
            m_widths.clear();
        const auto key = std::make_pair(&face, text);
        auto it = m_widths.find(key);
        if (it == m_widths.end())
            it = m_widths.emplace(key, QFontMetrics(face.font).horizontalAdvance(text16(text))).first;
        return it->second;
    }

private:
    static constexpr std::size_t kMaxFaces = 256, kMaxWidths = 1 << 16;
    struct KeyHash {
        std::size_t operator()(const std::pair<const Face*, std::string>& k) const
        {
            return std::hash<std::string>()(k.second) ^ std::hash<const void*>()(k.first);
        }
    };
    // Node-based: faces keep their addresses while others are added.
    std::unordered_map<std::string, Face> m_faces;
    std::unordered_map<std::pair<const Face*, std::string>, int, KeyHash> m_widths;
};

} // namespace

void DrawTextEntity(QPainter& painter, const SurveyText& text, QPoint anchor, double textScale)
{
    {
        Painting w(painter);
        fillSquare(w, anchor.x() - 1, anchor.y() - 1, 3, kGreen);
    }
    thread_local TextMeasures measures;
    const TextMeasures::Face& face =
        measures.FaceOf(text.font, TextFontHeight(text.size, textScale), text.style != 0);
    const int w = measures.Width(face, text.text);
    const int h = face.height;
    const double rotation = TextRotation(text.rotation);
    const bool written = h >= kWrittenTextHeight;
    const QPoint origin(anchor.x(), anchor.y() - 2);
    // A text too small to write stands as a dot or its outline: unrotated, straight into the pixels.
    if (QImage* image = written || rotation != 0.0 ? nullptr : directTarget(painter)) {
        SpanWriter out(*image);
        const std::uint32_t c = opaquePixel(text.colour);
        if (w <= 2 || h <= 2) {
            out.Set(origin.x(), origin.y(), c);
            return;
        }
        // The outline of QPainter's rectangle with a one-pixel pen: its right and bottom edges
        // one pixel outside the rectangle.
        const int left = origin.x() - w / 2, right = left + w / 2 * 2, top = origin.y() - h, bottom = origin.y();
        for (int x = left; x <= right; ++x)
            out.Set(x, top, c), out.Set(x, bottom, c);
        for (int y = top + 1; y < bottom; ++y)
            out.Set(left, y, c), out.Set(right, y, c);
        return;
    }
    painter.save();
    painter.translate(origin);
    painter.rotate(-rotation); // counter-clockwise on the screen
    painter.setFont(face.font);
    painter.setPen(ColourOf(text.colour));
    if (written) {
        painter.drawText(QPointF(-w / 2, -face.descent), text16(text.text));
    } else if (w <= 2 || h <= 2) {
        painter.drawPoint(0, 0);
    } else {
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(-w / 2, -h, w / 2 * 2, h));
    }
    painter.restore();
}

std::pair<QPoint, QPoint> ArcMarkPoints(QPointF c, double r, double startAzimuth, double endAzimuth, double rotation)
{
    auto mark = [&](double azimuth) {
        const double a = (viewAzimuth(azimuth, rotation) - 90.0) * kRad;
        return QPoint(clampToInt(c.x() + std::trunc(r * std::cos(a) + 0.5)),
                      clampToInt(c.y() + std::trunc(r * std::sin(a) + 0.5)));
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
    double a = intoFullTurn((450.0 - S) * kRad);
    const double b = intoFullTurn((450.0 - E) * kRad);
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

namespace {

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

} // namespace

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

void AppendPixelCircle(std::vector<QPoint>& dots, QPoint c, int radius)
{
    int x = radius, y = 0, err = 1 - radius;
    while (x >= y) {
        for (QPoint d : {QPoint(x, y), QPoint(y, x), QPoint(-y, x), QPoint(-x, y), QPoint(-x, -y), QPoint(-y, -x),
                         QPoint(y, -x), QPoint(x, -y)})
            dots.push_back(c + d);
        ++y;
        if (err < 0) {
            err += 2 * y + 1;
        } else {
            --x;
            err += 2 * (y - x) + 1;
        }
    }
}

int PointCircleRadius(const PointStyle& style)
{
    if (!style.displayCircle)
        return 3;
    return clampToInt(std::trunc(style.circleRadius / style.viewScale));
}

void DrawSurveyPointSymbol(QPainter& painter, const SurveyPoint& point, QPoint at, const PointStyle& style)
{
    const ColorRef colour = QualityColour(point.solution);
    painter.save();
    painter.setPen(PenOf(0, 1, colour));
    if (point.kind == kSurveyPoint) {
        std::vector<QPoint> dots;
        AppendPixelCircle(dots, at, 1);
        AppendPixelCircle(dots, at, PointCircleRadius(style));
        painter.drawPoints(dots.data(), int(dots.size()));
    }
    painter.setBrush(ColourOf(colour));
    painter.drawEllipse(QRect(at.x() - 1, at.y() - 1, 2, 2));
    painter.restore();
    if (point.kind == kSurveyPoint && style.showNames) {
        const int R = PointCircleRadius(style);
        const QPoint label = style.displayCircle ? at + QPoint(R + 3 - 6, R + 3 - 10) : at;
        DrawLabel(painter, label, point.name, colour);
    }
}

void DrawScaleBar(QPainter& painter, QSize client, double viewScale)
{
    const int R = client.width(), y0 = client.height() - 20;
    painter.save();
    painter.setPen(PenOf(0, 1, 0xFF0000));
    const QPoint bracket[] = {{R - 80, y0}, {R - 80, y0 + 6}, {R - 10, y0 + 6}, {R - 10, y0}};
    painter.drawPolyline(bracket, 4);
    QFont font("Arial");
    font.setPixelSize(16);
    painter.setFont(font);
    painter.drawText(QPoint(R - 70, y0 - 10), text16(ScaleBarText(viewScale)));
    painter.restore();
}

namespace {

// Cell of a thinning grid: the quotient rounded away from zero for a remainder, so -3 and 3 share.
int thinCell(int v, int cell)
{
    return v / cell + (v % cell != 0 ? 1 : 0);
}

void drawLayerPoints(QPainter& painter, const CLayer& layer, const LayerDrawStyle& style)
{
    const CDrawSurveyPoint& points = layer.m_points;
    if (!points.m_bShown)
        return;
    const bool thinning = layer.m_bThinning, connect = style.showTrackLine, showTrackPoints = style.showTrackPoints;
    const int cell = std::max(1, points.m_nThinCell.load());
    std::unordered_set<long long> occupied, filtered;
    std::optional<QPoint> lastJoined;
    const ScreenMapping mapping(style.transform);
    painter.setFont(ChartFont());
    for (std::size_t first = 0;;) {
        const std::size_t n = points.m_points.ReadBatch(
            first, 4096, [&](std::size_t, const TrackVertex* v, const SurveyPoint* p, std::size_t count) {
                for (std::size_t i = 0; i < count; ++i) {
                    const QPoint at = mapping.ToScreen(v[i].x, v[i].y);
                    if (!InClient(at, style.client))
                        continue;
                    const long long key = (long long)thinCell(at.x(), 4) * 100000 + thinCell(at.y(), 4);
                    if (style.filter && !filtered.insert(key).second)
                        continue;
                    if (connect && v[i].kind == kSurveyPoint) {
                        if (lastJoined)
                            painter.drawLine(*lastJoined, at);
                        lastJoined = at;
                    }
                    if (v[i].kind == kTrackPoint && !showTrackPoints)
                        continue;
                    const int cx = thinCell(at.x(), cell), cy = thinCell(at.y(), cell);
                    if (thinning && (std::abs(cx) > kCellLimit || std::abs(cy) > kCellLimit ||
                                     !occupied.insert((long long)cx * 100000 + cy).second))
                        continue;
                    DrawSurveyPointSymbol(painter, p[i], at, style.points);
                }
            });
        if (n == 0)
            break;
        first += n;
    }
}

// Whether a long polyline lies clear of clip, where neither its segments nor its node marks (which
// reach no farther than the clip's margin) show: the box of its vertices on the screen, from the
// corners of their box in the world, tells without transforming every vertex. Short ones are
// cheaper to transform.
bool offClient(const CDrawSurveyBasePLine& pline, const ScreenMapping& t, const QRectF& clip)
{
    constexpr std::size_t kLong = 16;
    constexpr double kSlack = 1.0; // for the rounding of the corners against the vertices
    if (pline.vertices.size() <= kLong)
        return false;
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (const XY& v : pline.vertices)
        minX = std::min(minX, v.x), maxX = std::max(maxX, v.x), minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
    double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
    for (const QPointF c : {t.ToScreenF(minX, minY), t.ToScreenF(minX, maxY), t.ToScreenF(maxX, minY),
                            t.ToScreenF(maxX, maxY)})
        left = std::min(left, c.x()), right = std::max(right, c.x()), top = std::min(top, c.y()),
        bottom = std::max(bottom, c.y());
    // Not finite: the full draw decides.
    return right + kSlack < clip.left() || left - kSlack > clip.right() ||
           bottom + kSlack < clip.top() || top - kSlack > clip.bottom();
}

} // namespace

void DrawLayer(QPainter& painter, const CLayer& layer, const LayerDrawStyle& style)
{
    const ScreenMapping t(style.transform);
    const QRectF clip(-2, -2, style.client.width() + 4, style.client.height() + 4);
    painter.save();
    if (layer.m_texts.m_bShown)
        for (const auto items = layer.m_texts.m_texts.Get(); const SurveyText& text : *items) {
            const QPoint at = t.ToScreen(text.anchor.x, text.anchor.y);
            if (InClient(at, style.client))
                DrawTextEntity(painter, text, at, style.textScale);
        }
    drawLayerPoints(painter, layer, style);
    painter.setFont(ChartFont());
    Painting w(painter);
    if (layer.m_lines.m_bShown)
        for (const auto items = layer.m_lines.m_lines.Get(); const SurveyLine& line : *items)
            drawLineEntity(w, line, t.ToScreenF(line.start.x, line.start.y),
                           t.ToScreenF(line.end.x, line.end.y), style.showNodes, clip);
    if (layer.m_plines.m_bShown)
        for (const auto items = layer.m_plines.m_plines.Get(); const auto& pline : *items) {
            if (offClient(*pline, t, clip)) {
                // Its lines and node marks cannot show, its names still may.
                if (pline->onScreen) {
                    const XY &first = pline->vertices.front(), &last = pline->vertices.back();
                    drawLabel(w, truncated(t.ToScreenF(first.x, first.y)), pline->name, pline->labelColour);
                    drawLabel(w, truncated(t.ToScreenF(last.x, last.y)), pline->name, pline->labelColour);
                }
                continue;
            }
            thread_local std::vector<QPointF> points;
            points.clear();
            for (const XY& v : pline->vertices)
                points.push_back(t.ToScreenF(v.x, v.y));
            drawPLineEntity(w, *pline, points, style.showNodes, clip);
        }
    if (layer.m_arcs.m_bShown)
        for (const auto items = layer.m_arcs.m_arcs.Get(); const SurveyArc& arc : *items)
            drawArcEntity(w, arc, t.ToScreen(arc.centre.x, arc.centre.y), arc.radius / style.transform.scale,
                          style.transform.rotation, clip);
    if (layer.m_refPoints.m_bShown)
        for (const auto items = layer.m_refPoints.m_refPoints.Get(); const RefPoint& point : *items) {
            const QPoint at = t.ToScreen(point.point.x, point.point.y);
            if (InClient(at, style.client))
                DrawRefPointEntity(painter, point, at);
        }
    painter.restore();
}

} // namespace chart
