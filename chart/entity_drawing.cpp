/*
 * Draws node marks, labels, segments and chains by one of two routes: pixels written straight into
 * an RGB32 image, or QPainter calls when the target or the pen rules that out. directTarget judges
 * the painter; Painting keeps its verdict for marks and labels, EntityPen for the segments and
 * chains of one pen. Both take the verdict once, at construction, so the painter's transform,
 * clipping, opacity and font must stay as they are while such an object lives. drawChain and
 * DrawClippedSegment use the pen the painter already has and test it at each call.
 */
#include "chart/entity_drawing.h"

#include <QPaintDevice>
#include <QPolygon>
#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "chart/entity_drawing_detail.h"
#include "chart/span_writer.h"

namespace chart {

namespace drawing_detail {

namespace {

bool holdsChartFont(const QPainter& painter)
{
    thread_local const QFont chartFont = ChartFont();
    // Compared once per font the painter holds (comparing QFonts is costly), not per label.
    thread_local QFont lastChartFont = chartFont;
    if (painter.font().isCopyOf(lastChartFont))
        return true;
    // A different font leaves the remembered one in place, so the next label in the chart font
    // still takes the quick test above.
    if (painter.font() != chartFont)
        return false;
    lastChartFont = painter.font();
    return true;
}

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
    // The loop draws nothing for a lone point, so it is drawn as a line from the point to itself.
    if (count == 1)
        out.Line(points[0], points[0], c);
    return true;
}

// Writes the label straight into an RGB32 image painted without a transform in the chart font;
// false when the painter is anything else (the caller then draws it through QPainter).
bool writeLabelDirectly(const Painting& w, QPoint origin, std::u16string_view text, ColorRef colour)
{
    if (!w.chartFont)
        return false;
    // Checked before any pixel is touched: one surrogate sends the whole label to QPainter, never
    // half of it.
    for (char16_t c : text)
        if (QChar::isSurrogate(c))
            return false;
    BlendLabel(w.pixels, origin, text, opaquePixel(colour));
    return true;
}

} // namespace

QString text16(const std::string& s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// The direct writers use painter coordinates as pixel indices and overwrite what is there, hence
// the demand for no transform, no clipping, full opacity and plain source-over. The device type is
// tested before the cast to QImage, which is unchecked.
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

// chartFont is computed from image, so image must be declared before it in the class: members are
// initialised in declaration order.
Painting::Painting(QPainter& p) : painter(p), image(directTarget(p)), chartFont(image && holdsChartFont(p))
{
    if (image)
        pixels = LabelTargetOf(*image);
}

void fillSquare(Painting& w, int x, int y, int size, ColorRef colour)
{
    QPainter& painter = w.painter;
    QImage* image = w.image;
    if (!image) {
        painter.fillRect(QRect(x, y, size, size), ColourOf(colour));
        return;
    }
    // Cut to the image, as the rows below are written unchecked. A square of 4 at x = -2 keeps
    // columns 0 and 1; one wholly outside gives an empty rectangle, whose bottom lies above its
    // top, and the loop does not run.
    const QRect r = QRect(x, y, size, size) & QRect(0, 0, w.pixels.w, w.pixels.h);
    const std::uint32_t c = opaquePixel(colour);
    for (int row = r.top(); row <= r.bottom(); ++row)
        std::fill_n(w.pixels.bits + row * w.pixels.stride + r.left(), r.width(), c);
}

void nodeMark(Painting& w, QPoint p, bool first)
{
    // An even size cannot be centred: a node at x = 10 covers columns 8 to 11.
    fillSquare(w, p.x() - 2, p.y() - 2, 4, first ? kGreen : kBlack);
}

void drawChain(QPainter& painter, const QPoint* chain, int count)
{
    // Kept between calls so that its memory is reused; each call overwrites the contents.
    thread_local std::vector<QPointF> points;
    points.assign(chain, chain + count);
    if (!drawThinDirectly(painter, points.data(), count))
        painter.drawPolyline(chain, count);
}

void drawLabel(Painting& w, QPoint p, const std::string& text, ColorRef colour)
{
    QPainter& painter = w.painter;
    if (text.empty() || std::abs(p.x()) > kLabelLimit || std::abs(p.y()) > kLabelLimit)
        return;
    const QPoint origin(p.x() + 6, p.y() + 10);
    // Most names are ASCII: their characters are their UTF-16 units, with no string to build.
    if (std::all_of(text.begin(), text.end(), [](char c) { return (unsigned char)c < 0x80; })) {
        // Reused by later labels on the same thread; the view passed on is good only until the
        // next resize.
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

} // namespace drawing_detail

using namespace drawing_detail;

QColor ColourOf(ColorRef c)
{
    // The low byte is red and the third is blue, the reverse of QRgb: 0xFF0000 gives pure blue.
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

QPen PenOf(std::int32_t style, std::int32_t width, ColorRef colour)
{
    static const Qt::PenStyle styles[] = {Qt::SolidLine,   Qt::DashLine,       Qt::DotLine,
                                          Qt::DashDotLine, Qt::DashDotDotLine, Qt::NoPen};
    QPen pen(ColourOf(colour));
    // Styles outside 0 to 5 fall back to solid. EntityPen's constructor repeats this rule, so the
    // two must change together.
    pen.setStyle(style >= 0 && style < 6 ? styles[style] : Qt::SolidLine);
    // A negative width becomes 0, which Qt draws as a one-pixel line under any transform.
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
        // In pixels, not bytes: an RGB32 pixel takes four.
        m_stride = m_image->bytesPerLine() / 4;
        m_right = m_image->width() - 1, m_bottom = m_image->height() - 1;
        return;
    }
    // Reached only without a direct image; the destructor tests the same m_image to pair this save
    // with its restore.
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
        // Adding 0.5 and truncating rounds to nearest because within has ruled out negatives: 10.6
        // gives 11. An end exactly on the last column, 799 in an image 800 wide, stays 799.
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
    // The cast turns a negative coordinate into a huge number, so one comparison checks both
    // edges: -1 becomes 4294967295 and fails.
    auto within = [&](QPoint p) { return unsigned(p.x()) <= unsigned(m_right) && unsigned(p.y()) <= unsigned(m_bottom); };
    std::optional<SpanWriter> out;
    auto line = [&](QPoint a, QPoint b) {
        if (within(a) && within(b)) {
            SpanWriter::LineWithin(m_bits, m_stride, a, b, m_pixel);
            return;
        }
        // Built at the first segment that leaves the image and kept for the rest of the chain; a
        // chain wholly inside never needs it.
        if (!out)
            out.emplace(*m_image);
        out->Line(a, b, m_pixel);
    };
    for (int i = 1; i < count; ++i)
        line(chain[i - 1], chain[i]);
    if (count == 1)
        line(chain[0], chain[0]);
}

void DrawScaleBar(QPainter& painter, QSize client, double viewScale)
{
    // In a window of 800 by 600, y0 is 580 and the bracket runs from x = 720 to 790, its ends
    // turned up by 6 pixels, with the text starting at (730, 570).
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

} // namespace chart
