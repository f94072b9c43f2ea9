#include "chart/label_glyphs.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <unordered_map>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "chart/entity_drawing.h"
#include "chart/point_batch.h"

namespace chart {

namespace {

constexpr int kGroup = 8; // pixels blended at once

int paddedToGroups(int w)
{
    return (w + kGroup - 1) / kGroup * kGroup;
}

// Coverage 0...255 as a weight out of 256: 0 keeps the pixel, 255 replaces it.
std::uint32_t blendWeight(std::uint32_t alpha)
{
    return alpha + (alpha >> 7);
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
        m.w = inked.width(), m.h = inked.height(), m.stride = paddedToGroups(m.w);
        m.offset = inked.topLeft() - QPoint(pad, pad + m_metrics.ascent());
        m.coverage.assign(std::size_t(m.stride) * m.h, 0);
        for (int y = 0; y < m.h; ++y)
            std::copy_n(canvas.constScanLine(inked.top() + y) + inked.left(), m.w, m.coverage.data() + y * m.stride);
        // Per group of eight the 16-bit weights of pixels 0, 1, 4, 5 then 2, 3, 6, 7 (the order in
        // which unpacking eight pixels gives their channels), each for its four channels, times 64.
        constexpr int kOrder[kGroup] = {0, 1, 4, 5, 2, 3, 6, 7};
        g.weights.resize(m.coverage.size() * 4);
        for (std::size_t group = 0; group < m.coverage.size(); group += kGroup)
            for (int i = 0; i < kGroup; ++i)
                std::fill_n(g.weights.data() + (group + i) * 4, 4,
                            std::int16_t(blendWeight(m.coverage[group + kOrder[i]]) << 6));
        return g;
    }

    QFont m_font = ChartFont();
    QFontMetrics m_metrics{m_font};
    std::unique_ptr<LabelGlyph> m_direct[kDirect];
    std::unordered_map<char16_t, LabelGlyph> m_glyphs;
};

thread_local GlyphCache t_glyphs;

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

struct Placed {
    const LabelGlyph* glyph;
    int x; // of the pen position, from the label's
};

void blendGlyphScalar(const LabelTarget& t, const CoverageMask& m, int x0, int y0, QRgb rgb)
{
    const Visible v{std::max(0, -y0), std::min(m.h, t.h - y0), std::max(0, -x0), std::min(m.w, t.w - x0)};
    const std::uint32_t rb = rgb & 0xFF00FFu, g = rgb & 0x00FF00u;
    for (int row = v.top; row < v.bottom; ++row) {
        std::uint32_t* line = t.bits + (y0 + row) * t.stride + x0;
        const std::uint8_t* coverage = m.coverage.data() + std::size_t(row) * m.stride;
        for (int col = v.left; col < v.right; ++col)
            blendPixel(line[col], coverage[col], rb, g);
    }
}

#if !defined(__x86_64__)
// The label's glyphs one after the other, pixel by pixel where the image's edges cut them.
void blendLabelScalar(const LabelTarget& t, const Placed* placed, int count, QPoint origin, QRgb rgb)
{
    for (int i = 0; i < count; ++i) {
        const CoverageMask& m = placed[i].glyph->mask;
        blendGlyphScalar(t, m, origin.x() + placed[i].x + m.offset.x(), origin.y() + m.offset.y(), rgb);
    }
}
#endif

#if defined(__x86_64__)
// Eight pixels at once, every channel in 16 bits. (colour w + pixel (256 - w)) >> 8 is
// pixel + ((colour - pixel) w >> 8), the high half of (colour - pixel) 4 times the glyph's weight
// times 64: the same bits as blendPixel. With AVX2 in one register; with SSE2, which every x86-64
// processor has, in two halves that take the same weights.
struct Avx2Blend {
    __attribute__((target("avx2"))) explicit Avx2Blend(QRgb rgb)
        : channels(_mm256_unpacklo_epi8(_mm256_set1_epi32(int(0xFF000000u | rgb)), _mm256_setzero_si256()))
    {
    }
    __attribute__((target("avx2"))) void Eight(std::uint32_t* at, const std::int16_t* weights) const
    {
        auto* pixels = reinterpret_cast<__m256i*>(at);
        const __m256i zero = _mm256_setzero_si256();
        const __m256i p = _mm256_loadu_si256(pixels);
        const __m256i lo = mix(_mm256_unpacklo_epi8(p, zero), weights);
        const __m256i hi = mix(_mm256_unpackhi_epi8(p, zero), weights + 16);
        _mm256_storeu_si256(pixels, _mm256_or_si256(_mm256_packus_epi16(lo, hi), _mm256_set1_epi32(int(0xFF000000u))));
    }
    __attribute__((target("avx2"))) __m256i mix(__m256i p, const std::int16_t* weights) const
    {
        const __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights));
        return _mm256_add_epi16(p, _mm256_mulhi_epi16(_mm256_slli_epi16(_mm256_sub_epi16(channels, p), 2), w));
    }
    __m256i channels;
};

// The weights of pixels 0, 1 | 4, 5 | 2, 3 | 6, 7 are those of the low and high halves of pixels
// 0-3 and 4-7 unpacked.
struct Sse2Blend {
    explicit Sse2Blend(QRgb rgb)
        : channels(_mm_unpacklo_epi8(_mm_set1_epi32(int(0xFF000000u | rgb)), _mm_setzero_si128()))
    {
    }
    void Eight(std::uint32_t* at, const std::int16_t* weights) const
    {
        auto* pixels = reinterpret_cast<__m128i*>(at);
        const __m128i zero = _mm_setzero_si128(), alpha = _mm_set1_epi32(int(0xFF000000u));
        const __m128i first = _mm_loadu_si128(pixels), second = _mm_loadu_si128(pixels + 1);
        const __m128i first01 = mix(_mm_unpacklo_epi8(first, zero), weights);
        const __m128i second45 = mix(_mm_unpacklo_epi8(second, zero), weights + 8);
        const __m128i first23 = mix(_mm_unpackhi_epi8(first, zero), weights + 16);
        const __m128i second67 = mix(_mm_unpackhi_epi8(second, zero), weights + 24);
        _mm_storeu_si128(pixels, _mm_or_si128(_mm_packus_epi16(first01, first23), alpha));
        _mm_storeu_si128(pixels + 1, _mm_or_si128(_mm_packus_epi16(second45, second67), alpha));
    }
    __m128i mix(__m128i p, const std::int16_t* weights) const
    {
        const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(weights));
        return _mm_add_epi16(p, _mm_mulhi_epi16(_mm_slli_epi16(_mm_sub_epi16(channels, p), 2), w));
    }
    __m128i channels;
};

// A group without coverage is skipped: a weight of 0 keeps the pixel.
template <class Blend>
__attribute__((always_inline)) inline void blendEight(const Blend& blend, std::uint32_t* at,
                                                      const std::uint8_t* coverage, const std::int16_t* weights)
{
    std::uint64_t eight;
    std::memcpy(&eight, coverage, sizeof eight);
    if (eight != 0)
        blend.Eight(at, weights);
}

// The label's glyphs one after the other; every group of eight of every glyph lies in the image.
template <class Blend>
__attribute__((always_inline)) inline void blendLabelInside(const LabelTarget& t, const Placed* placed, int count,
                                                            QPoint origin, const Blend& blend)
{
    for (int i = 0; i < count; ++i) {
        const LabelGlyph& g = *placed[i].glyph;
        const CoverageMask& m = g.mask;
        std::uint32_t* line = t.bits + (origin.y() + m.offset.y()) * t.stride + origin.x() + placed[i].x + m.offset.x();
        const std::uint8_t* coverage = m.coverage.data();
        const std::int16_t* weights = g.weights.data();
        for (int row = 0; row < m.h; ++row, line += t.stride)
            for (int col = 0; col < m.stride; col += kGroup, coverage += kGroup, weights += 4 * kGroup)
                blendEight(blend, line + col, coverage, weights);
    }
}

// The same where the image's edges cut the label: whole groups inside it by vectors, the other
// pixels one at a time.
template <class Blend>
__attribute__((always_inline)) inline void blendLabelCut(const LabelTarget& t, const Placed* placed, int count,
                                                         QPoint origin, QRgb rgb, const Blend& blend)
{
    const std::uint32_t rb = rgb & 0xFF00FFu, green = rgb & 0x00FF00u;
    for (int i = 0; i < count; ++i) {
        const LabelGlyph& g = *placed[i].glyph;
        const CoverageMask& m = g.mask;
        const int x0 = origin.x() + placed[i].x + m.offset.x(), y0 = origin.y() + m.offset.y();
        const Visible v{std::max(0, -y0), std::min(m.h, t.h - y0), std::max(0, -x0), std::min(m.w, t.w - x0)};
        for (int row = v.top; row < v.bottom; ++row) {
            std::uint32_t* line = t.bits + (y0 + row) * t.stride + x0;
            const std::uint8_t* coverage = m.coverage.data() + std::size_t(row) * m.stride;
            const std::int16_t* weights = g.weights.data() + std::size_t(row) * m.stride * 4;
            for (int col = 0; col < m.stride; col += kGroup) {
                if (col >= v.left && x0 + col + kGroup <= t.w) {
                    blendEight(blend, line + col, coverage + col, weights + col * 4);
                    continue;
                }
                for (int px = std::max(col, v.left); px < std::min(col + kGroup, v.right); ++px)
                    blendPixel(line[px], coverage[px], rb, green);
            }
        }
    }
}

// The label by vectors: inside when every group of eight of every glyph lies in the image.
template <class Blend>
__attribute__((always_inline)) inline void blendLabelVectors(const LabelTarget& t, const Placed* placed, int count,
                                                             QPoint origin, QRgb rgb, bool inside)
{
    const Blend blend(rgb);
    if (inside)
        blendLabelInside(t, placed, count, origin, blend);
    else
        blendLabelCut(t, placed, count, origin, rgb, blend);
}

__attribute__((target("avx2"))) void blendLabelAvx2(const LabelTarget& t, const Placed* placed, int count,
                                                    QPoint origin, QRgb rgb, bool inside)
{
    blendLabelVectors<Avx2Blend>(t, placed, count, origin, rgb, inside);
}

void blendLabelSse2(const LabelTarget& t, const Placed* placed, int count, QPoint origin, QRgb rgb, bool inside)
{
    blendLabelVectors<Sse2Blend>(t, placed, count, origin, rgb, inside);
}
#endif

// Asks for the cache line of a pixel. On x86-64 as an instruction the compiler must keep: GCC
// dropped a loop of __builtin_prefetch with nothing else in it as a loop without effect.
inline void prefetchPixel(const std::uint32_t* pixel)
{
#if defined(__x86_64__)
    asm volatile("prefetcht0 %0" : : "m"(*pixel));
#else
    __builtin_prefetch(pixel, 1);
#endif
}

// Asks for the cache lines of the pixels [x0, x1) x [y0, y1) before they are blended: a label's
// rows lie an image row apart, and waiting for each in turn is most of a label's cost.
void prefetchBox(const LabelTarget& t, int x0, int y0, int x1, int y1)
{
    constexpr int kLine = 64 / 4;
    for (int y = y0; y < y1; ++y) {
        const std::uint32_t* row = t.bits + y * t.stride;
        for (int x = x0; x < x1 + kLine - 1; x += kLine)
            prefetchPixel(row + std::min(x, x1 - 1));
    }
}

// The inked glyphs of the text from its pen position; their box.
QRect placeGlyphs(std::u16string_view text, std::vector<Placed>& placed)
{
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
    return placed.empty() ? QRect() : QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

} // namespace

const LabelGlyph& ChartGlyph(char16_t c)
{
    return t_glyphs.Get(c);
}

LabelTarget LabelTargetOf(QImage& image)
{
    return {reinterpret_cast<std::uint32_t*>(image.bits()), image.bytesPerLine() / 4, image.width(), image.height()};
}

void BlendMaskScalar(QImage& image, const CoverageMask& m, int x0, int y0, QRgb rgb)
{
    blendGlyphScalar(LabelTargetOf(image), m, x0, y0, rgb);
}

void BlendLabel(const LabelTarget& t, QPoint origin, std::u16string_view text, QRgb rgb)
{
    thread_local std::vector<Placed> placed;
    const QRect box = placeGlyphs(text, placed).translated(origin);
    const int left = std::max(box.left(), 0), top = std::max(box.top(), 0);
    const int right = std::min(box.right() + 1, t.w), bottom = std::min(box.bottom() + 1, t.h);
    if (left >= right || top >= bottom)
        return;
    prefetchBox(t, left, top, right, bottom);
    // Glyph after glyph: where two share a pixel, it is blended twice, as it always was.
#if defined(__x86_64__)
    // A glyph's last group reaches at most a group past the label's box.
    const bool inside = box.left() >= 0 && box.top() >= 0 && box.right() + kGroup < t.w && box.bottom() < t.h;
    if (ChartVectorWidth() >= VectorWidth::kAvx2)
        blendLabelAvx2(t, placed.data(), int(placed.size()), origin, rgb, inside);
    else
        blendLabelSse2(t, placed.data(), int(placed.size()), origin, rgb, inside);
#else
    blendLabelScalar(t, placed.data(), int(placed.size()), origin, rgb);
#endif
}

void BlendLabel(QImage& image, QPoint origin, std::u16string_view text, QRgb rgb)
{
    BlendLabel(LabelTargetOf(image), origin, text, rgb);
}

} // namespace chart
