#include "chart/label_glyphs.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <unordered_map>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "chart/entity_drawing.h"

namespace chart {

namespace {

constexpr int kGroup = 8;  // pixels blended at once
constexpr int kChunk = 16; // pixels of a glyph composed at once

int paddedToGroups(int w, int group = kGroup)
{
    return (w + group - 1) / group * group;
}

// The chart font's glyphs, made on first use.
class GlyphCache {
public:
    // Between labels: the glyphs of a label stay put while it is written.
    void Trim()
    {
        if (m_glyphs.size() > 4096)
            m_glyphs.clear();
    }

    const LabelGlyph& Get(char16_t c)
    {
        if (c < kDirect) {
            std::unique_ptr<LabelGlyph>& g = m_direct[c];
            if (!g)
                g = std::make_unique<LabelGlyph>(make(QChar(c)));
            return *g;
        }
        auto it = m_glyphs.find(c);
        if (it != m_glyphs.end())
            return it->second;
        return m_glyphs.emplace(c, make(QChar(c))).first->second;
    }

private:
    static constexpr char16_t kDirect = 128; // the characters of most names, without a hash look-up

    LabelGlyph make(QChar c) const
    {
        const int pad = m_metrics.height();
        QImage canvas(m_metrics.horizontalAdvance(c) + 2 * pad, m_metrics.height() + 2 * pad, QImage::Format_Alpha8);
        canvas.fill(0);
        {
            QPainter p(&canvas);
            p.setFont(m_font);
            p.setPen(Qt::black);
            p.drawText(pad, pad + m_metrics.ascent(), QString(c));
        }
        QRect inked;
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x)
                if (canvas.constScanLine(y)[x])
                    inked |= QRect(x, y, 1, 1);
        LabelGlyph g;
        g.advance = m_metrics.horizontalAdvance(c);
        CoverageMask& m = g.mask;
        m.w = inked.width(), m.h = inked.height(), m.stride = paddedToGroups(m.w, kChunk);
        m.offset = inked.topLeft() - QPoint(pad, pad + m_metrics.ascent());
        m.coverage.assign(std::size_t(m.stride) * m.h, 0);
        for (int y = 0; y < m.h; ++y)
            std::copy_n(canvas.constScanLine(inked.top() + y) + inked.left(), m.w, m.coverage.data() + y * m.stride);
        return g;
    }

    QFont m_font = ChartFont();
    QFontMetrics m_metrics{m_font};
    std::unique_ptr<LabelGlyph> m_direct[kDirect];
    std::unordered_map<char16_t, LabelGlyph> m_glyphs;
};

thread_local GlyphCache t_glyphs;

// Coverage 0...255 as a weight out of 256: 0 keeps the pixel, 255 replaces it.
std::uint32_t blendWeight(std::uint32_t alpha)
{
    return alpha + (alpha >> 7);
}

// One pixel; two channels at once: red and blue in one word, green in another.
inline void blendPixel(std::uint32_t& out, std::uint32_t alpha, std::uint32_t rb, std::uint32_t g)
{
    const std::uint32_t w = blendWeight(alpha), v = 256 - w;
    const std::uint32_t mrb = ((rb * w + (out & 0xFF00FFu) * v) >> 8) & 0xFF00FFu;
    const std::uint32_t mg = ((g * w + (out & 0x00FF00u) * v) >> 8) & 0x00FF00u;
    out = 0xFF000000u | mrb | mg;
}

// The rows and columns of a mask placed at (x0, y0) that lie in the image.
struct Visible {
    int top, bottom, left, right;
    bool Empty() const { return top >= bottom || left >= right; }
};

Visible visiblePart(const QImage& image, const CoverageMask& m, int x0, int y0)
{
    return {std::max(0, -y0), std::min(m.h, image.height() - y0), std::max(0, -x0),
            std::min(m.w, image.width() - x0)};
}

// The rows of the mask from its column left; pixels of [left, groupsEnd) a group of eight at a
// time, the rest up to right one at a time.
using BlendRows = void (*)(std::uint32_t* line, qsizetype stride, const std::uint8_t* coverage, int coverageStride,
                           int rows, int left, int groupsEnd, int right, QRgb rgb);

void blendRowsScalar(std::uint32_t* line, qsizetype stride, const std::uint8_t* coverage, int coverageStride,
                     int rows, int left, int, int right, QRgb rgb)
{
    const std::uint32_t rb = rgb & 0xFF00FFu, g = rgb & 0x00FF00u;
    for (int row = 0; row < rows; ++row, line += stride, coverage += coverageStride)
        for (int col = left; col < right; ++col)
            blendPixel(line[col], coverage[col], rb, g);
}

#if defined(__x86_64__)
// Coverage bytes spread over 16-bit channels as weights out of 256.
__attribute__((target("avx2"))) inline __m256i weightsOf(__m256i a)
{
    return _mm256_add_epi16(a, _mm256_srli_epi16(a, 7));
}

__attribute__((target("avx2"))) inline __m256i mixEight(__m256i colour, __m256i whole, __m256i p, __m256i w)
{
    return _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_mullo_epi16(colour, w), _mm256_mullo_epi16(p, _mm256_sub_epi16(whole, w))), 8);
}

// Every channel in 16 bits: (colour w + pixel (256 - w)) / 256 stays below 65536, and the result
// is that of blendPixel bit for bit. A group without coverage is skipped (a weight of 0 keeps the
// pixel) and a fully covered one takes the colour (a weight of 256 replaces it).
__attribute__((target("avx2"))) void blendRowsAvx2(std::uint32_t* line, qsizetype stride,
                                                   const std::uint8_t* coverage, int coverageStride, int rows,
                                                   int left, int groupsEnd, int right, QRgb rgb)
{
    const __m256i zero = _mm256_setzero_si256(), whole = _mm256_set1_epi16(256);
    const __m256i opaque = _mm256_set1_epi32(int(0xFF000000u));
    const __m256i solid = _mm256_set1_epi32(int(0xFF000000u | rgb));
    const __m256i colour = _mm256_unpacklo_epi8(solid, zero);
    // Unpacking eight pixels into 16-bit channels gives pixels 0, 1, 4, 5 and 2, 3, 6, 7: their
    // coverage bytes, each spread over a pixel's four channels.
    const __m256i spreadLow = _mm256_setr_epi8(0, -1, 0, -1, 0, -1, 0, -1, 1, -1, 1, -1, 1, -1, 1, -1, //
                                               4, -1, 4, -1, 4, -1, 4, -1, 5, -1, 5, -1, 5, -1, 5, -1);
    const __m256i spreadHigh = _mm256_setr_epi8(2, -1, 2, -1, 2, -1, 2, -1, 3, -1, 3, -1, 3, -1, 3, -1, //
                                                6, -1, 6, -1, 6, -1, 6, -1, 7, -1, 7, -1, 7, -1, 7, -1);
    const std::uint32_t rb = rgb & 0xFF00FFu, g = rgb & 0x00FF00u;
    for (int row = 0; row < rows; ++row, line += stride, coverage += coverageStride) {
        int col = left;
        for (; col + kGroup <= groupsEnd; col += kGroup) {
            std::uint64_t eight;
            std::memcpy(&eight, coverage + col, sizeof eight);
            if (eight == 0)
                continue;
            auto* pixels = reinterpret_cast<__m256i*>(line + col);
            if (eight == ~std::uint64_t(0)) {
                _mm256_storeu_si256(pixels, solid);
                continue;
            }
            const __m256i a = _mm256_set1_epi64x(std::int64_t(eight));
            const __m256i p = _mm256_loadu_si256(pixels);
            const __m256i lo =
                mixEight(colour, whole, _mm256_unpacklo_epi8(p, zero), weightsOf(_mm256_shuffle_epi8(a, spreadLow)));
            const __m256i hi =
                mixEight(colour, whole, _mm256_unpackhi_epi8(p, zero), weightsOf(_mm256_shuffle_epi8(a, spreadHigh)));
            _mm256_storeu_si256(pixels, _mm256_or_si256(_mm256_packus_epi16(lo, hi), opaque));
        }
        for (; col < right; ++col)
            blendPixel(line[col], coverage[col], rb, g);
    }
}
#endif

BlendRows rowBlender()
{
#if defined(__x86_64__)
    if (__builtin_cpu_supports("avx2"))
        return blendRowsAvx2;
#endif
    return blendRowsScalar;
}

void blendMask(QImage& image, const CoverageMask& m, int x0, int y0, QRgb rgb)
{
    static const BlendRows blendRows = rowBlender();
    const Visible v = visiblePart(image, m, x0, y0);
    if (v.Empty())
        return;
    const qsizetype stride = image.bytesPerLine() / 4;
    auto* line = reinterpret_cast<std::uint32_t*>(image.bits()) + (y0 + v.top) * stride + x0;
    // Groups may run over the mask's width into its padding, never over the image's.
    const int groupsEnd = std::min(m.stride, image.width() - x0);
    blendRows(line, stride, m.coverage.data() + std::size_t(v.top) * m.stride, m.stride, v.bottom - v.top, v.left,
              groupsEnd, v.right, rgb);
}

// Asks for the cache lines of the pixels [x0, x1) x [y0, y1) before they are blended: a label's
// rows lie an image row apart, and waiting for each in turn is most of a label's cost.
void prefetchBox(QImage& image, int x0, int y0, int x1, int y1)
{
    x0 = std::max(x0, 0), y0 = std::max(y0, 0);
    x1 = std::min(x1, image.width()), y1 = std::min(y1, image.height());
    if (x0 >= x1)
        return;
    constexpr int kLine = 64;
    const uchar* bits = image.constBits();
    const qsizetype stride = image.bytesPerLine();
    for (int y = y0; y < y1; ++y) {
        const uchar* row = bits + y * stride;
        for (int x = x0 * 4; x < x1 * 4 + kLine - 1; x += kLine)
            __builtin_prefetch(row + std::min(x, x1 * 4 - 1), 1);
    }
}

struct Placed {
    const LabelGlyph* glyph;
    int x; // of the pen position, from the label's
};

// ORs the glyph row into the label's row; true when both ink a pixel. Rows are read and written
// in chunks of 16: the glyph's rows are padded with zeros to that, and the label's mask has room
// after its last row.
bool mergeRow(const std::uint8_t* from, std::uint8_t* to, int chunks)
{
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    int either = 0xFFFF; // pixels where one of the two is blank
    for (int i = 0; i < chunks; ++i, from += kChunk, to += kChunk) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to));
        either &= _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(a, zero), _mm_cmpeq_epi8(b, zero)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_or_si128(a, b));
    }
    return either != 0xFFFF;
#else
    bool shared = false;
    for (int col = 0; col < chunks * kChunk; ++col) {
        shared |= (from[col] != 0) & (to[col] != 0);
        to[col] |= from[col];
    }
    return shared;
#endif
}

// The label's glyphs in one mask; false when two of them share an inked pixel.
bool compose(const std::vector<Placed>& placed, QRect box, CoverageMask& m)
{
    m.w = box.width(), m.h = box.height(), m.stride = paddedToGroups(m.w);
    m.offset = box.topLeft();
    m.coverage.assign(std::size_t(m.stride) * m.h + kChunk, 0);
    bool shared = false;
    for (const Placed& p : placed) {
        const CoverageMask& g = p.glyph->mask;
        const std::uint8_t* from = g.coverage.data();
        std::uint8_t* to = m.coverage.data() + std::size_t(g.offset.y() - box.top()) * m.stride +
                           (p.x + g.offset.x() - box.left());
        const int chunks = g.stride / kChunk;
        for (int row = 0; row < g.h; ++row, from += g.stride, to += m.stride)
            shared |= mergeRow(from, to, chunks);
    }
    return !shared;
}

} // namespace

const LabelGlyph& ChartGlyph(char16_t c)
{
    return t_glyphs.Get(c);
}

void BlendMaskScalar(QImage& image, const CoverageMask& m, int x0, int y0, QRgb rgb)
{
    const Visible v = visiblePart(image, m, x0, y0);
    if (v.Empty())
        return;
    const qsizetype stride = image.bytesPerLine() / 4;
    auto* line = reinterpret_cast<std::uint32_t*>(image.bits()) + (y0 + v.top) * stride + x0;
    blendRowsScalar(line, stride, m.coverage.data() + std::size_t(v.top) * m.stride, m.stride, v.bottom - v.top,
                    v.left, v.left, v.right, rgb);
}

void BlendLabel(QImage& image, QPoint origin, std::u16string_view text, QRgb rgb)
{
    thread_local std::vector<Placed> placed;
    thread_local CoverageMask composed;
    placed.clear();
    t_glyphs.Trim();
    int x = 0, top = INT_MAX, bottom = INT_MIN, left = INT_MAX, right = INT_MIN;
    for (char16_t c : text) {
        const LabelGlyph& g = t_glyphs.Get(c);
        const CoverageMask& m = g.mask;
        if (m.w > 0) {
            placed.push_back({&g, x});
            top = std::min(top, m.offset.y()), bottom = std::max(bottom, m.offset.y() + m.h);
            left = std::min(left, x + m.offset.x()), right = std::max(right, x + m.offset.x() + m.w);
        }
        x += g.advance;
    }
    if (placed.empty())
        return;
    const QRect box(QPoint(left, top), QPoint(right - 1, bottom - 1));
    const QRect onImage = box.translated(origin) & image.rect();
    if (onImage.isEmpty())
        return;
    prefetchBox(image, onImage.left(), onImage.top(), onImage.right() + 1, onImage.bottom() + 1);
    if (compose(placed, box, composed)) {
        blendMask(image, composed, origin.x() + box.left(), origin.y() + box.top(), rgb);
        return;
    }
    for (const Placed& p : placed)
        blendMask(image, p.glyph->mask, origin.x() + p.x + p.glyph->mask.offset.x(),
                  origin.y() + p.glyph->mask.offset.y(), rgb);
}

} // namespace chart
