#include "chart/point_batch.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace chart {

namespace {

struct PixelOutputs {
    std::int32_t* columns;
    std::int32_t* rows;
    std::int32_t* pixels;
};

// Asks for the three cache lines of the eight vertices sixteen groups on (3 KB): a block's vertices
// span a few pages, and the processor's own prefetching stops at each page's end. Eight groups on
// was too near for memory to answer in time: a whole-track frame of 1e7 points took 49 ms, at
// sixteen 46 (at 32 and 64 groups on no better).
inline void prefetchAhead(const TrackVertex* eight)
{
    // An address, not a pointer into the block: the last groups ask past its end, which is harmless.
    const std::uintptr_t ahead = reinterpret_cast<std::uintptr_t>(eight) + 128 * sizeof(TrackVertex);
    for (std::uintptr_t line = 0; line < 3 * 64; line += 64)
        __builtin_prefetch(reinterpret_cast<const void*>(ahead + line));
}

// Column, row and pixel number (row x width + column) of v[first, n), all -1 for a point outside.
void mapToPixelsScalar(const PixelMapping& m, const TrackVertex* v, std::size_t first, std::size_t n,
                       const PixelOutputs& out)
{
    for (std::size_t i = first; i < n; ++i) {
        if ((i - first) % 8 == 0)
            prefetchAhead(&v[i]);
        const double fx = (v[i].y - m.minY) * m.kx, fy = (m.maxX - v[i].x) * m.ky;
        const bool inside = (fx > -1.0) & (fy > -1.0) & (fx <= m.lastX) & (fy <= m.lastY);
        const double cx = inside ? fx : 0.0, cy = inside ? fy : 0.0;
        const std::int32_t tx = std::int32_t(cx), ty = std::int32_t(cy);
        const std::int32_t px = tx + (double(tx) < cx), py = ty + (double(ty) < cy);
        out.columns[i] = inside ? px : -1;
        out.rows[i] = inside ? py : -1;
        out.pixels[i] = inside ? py * m.width + px : -1;
    }
}

#if defined(__x86_64__)
// The mapping's constants, held in registers for a whole batch: every store through an intrinsic may
// alias anything, so a constant read through a reference would be read and broadcast again after each.
struct Avx2Mapping {
    __attribute__((target("avx2"))) explicit Avx2Mapping(const PixelMapping& m)
        : minY(_mm256_set1_pd(m.minY)), maxX(_mm256_set1_pd(m.maxX)), kx(_mm256_set1_pd(m.kx)),
          ky(_mm256_set1_pd(m.ky)), lastColumn(_mm256_set1_epi32(int(m.lastX))),
          lastRow(_mm256_set1_epi32(int(m.lastY))), width(_mm256_set1_epi32(m.width))
    {
    }
    __m256d minY, maxX, kx, ky;
    __m256i lastColumn, lastRow, width;
};

// The pixels of eight points from their x and y, four and four: columns, rows and pixel numbers,
// all -1 outside the image, and where they lie inside (-1 lanes). The same doubles as the plain
// loop; the ceiling is taken whole, and a point lies inside exactly when its ceiling does, the
// image's edges being whole numbers. A ceiling below zero, beyond the integers or of a value that
// is not a number converts to a negative integer, which as an unsigned one lies beyond every edge.
struct Avx2Pixels {
    __m256i x, y, pixel, inside;
};

__attribute__((target("avx2"))) inline Avx2Pixels pixelsOfEight(const Avx2Mapping& c, __m256d xsLow, __m256d ysLow,
                                                                __m256d xsHigh, __m256d ysHigh)
{
    const auto ceilings = [](__m256d f) __attribute__((target("avx2"))) {
        return _mm256_cvtpd_epi32(_mm256_ceil_pd(f));
    };
    const __m256i px = _mm256_set_m128i(ceilings(_mm256_mul_pd(_mm256_sub_pd(ysHigh, c.minY), c.kx)),
                                        ceilings(_mm256_mul_pd(_mm256_sub_pd(ysLow, c.minY), c.kx)));
    const __m256i py = _mm256_set_m128i(ceilings(_mm256_mul_pd(_mm256_sub_pd(c.maxX, xsHigh), c.ky)),
                                        ceilings(_mm256_mul_pd(_mm256_sub_pd(c.maxX, xsLow), c.ky)));
    const __m256i inside = _mm256_and_si256(_mm256_cmpeq_epi32(_mm256_min_epu32(px, c.lastColumn), px),
                                            _mm256_cmpeq_epi32(_mm256_min_epu32(py, c.lastRow), py));
    const __m256i outside = _mm256_xor_si256(inside, _mm256_set1_epi32(-1));
    const __m256i pixel = _mm256_add_epi32(_mm256_mullo_epi32(py, c.width), px);
    return {_mm256_or_si256(outside, px), _mm256_or_si256(outside, py), _mm256_or_si256(outside, pixel), inside};
}

// What the eight-at-a-time walk reads and writes: the kept points' outputs and the last point.
struct KeepState {
    std::int32_t* x;
    std::int32_t* y;
    std::int32_t* index;
    std::int32_t& previous;
    ColorRef& previousColour;
    std::int32_t& previousKind;
};

// A vertex's colour and kind as one 64-bit lane, as they lie in memory.
static_assert(sizeof(TrackVertex) == 24 && offsetof(TrackVertex, colour) == 16 && offsetof(TrackVertex, kind) == 20);
std::int64_t previousColourAndKind(const KeepState& s)
{
    return std::int64_t(s.previousColour | std::uint64_t(std::uint32_t(s.previousKind)) << 32);
}

// After whole groups of eight: the last point mapped was vertex v at pixel number pixel.
void keepLast(const KeepState& s, std::int32_t pixel, const TrackVertex& v)
{
    s.previous = pixel;
    s.previousColour = v.colour, s.previousKind = v.kind;
}

// For each set of kept lanes of eight (bit k: lane k kept), the kept lanes' numbers three bits
// each, the first kept in the lowest bits: the permutation that packs them to the front.
constexpr std::array<std::uint32_t, 256> kPackLanes = [] {
    std::array<std::uint32_t, 256> table{};
    for (unsigned keep = 0; keep < 256; ++keep) {
        unsigned packed = 0, kept = 0;
        for (unsigned lane = 0; lane < 8; ++lane)
            if (keep >> lane & 1u)
                packed |= lane << (3 * kept++);
        table[keep] = packed;
    }
    return table;
}();

// Four vertices sorted into lanes: x, y, and colour with kind as one 64-bit lane.
struct Avx2Four {
    __m256d xs, ys;
    __m256i kinds;
};

// The three 32-byte loads of four vertices, x0 y0 k0 x1 | y1 k1 x2 y2 | k2 x3 y3 k3, sorted by
// blends and one permutation each.
__attribute__((target("avx2"))) inline Avx2Four sortFourAvx2(const double* d)
{
    const __m256d a = _mm256_loadu_pd(d), b = _mm256_loadu_pd(d + 4), c = _mm256_loadu_pd(d + 8);
    const __m256d xs = _mm256_permute4x64_pd(_mm256_blend_pd(_mm256_blend_pd(a, b, 0b0100), c, 0b0010),
                                             _MM_SHUFFLE(1, 2, 3, 0));
    const __m256d ys = _mm256_permute4x64_pd(_mm256_blend_pd(_mm256_blend_pd(a, b, 0b1001), c, 0b0100),
                                             _MM_SHUFFLE(2, 3, 0, 1));
    const __m256d kinds = _mm256_permute4x64_pd(_mm256_blend_pd(_mm256_blend_pd(a, b, 0b0010), c, 0b1001),
                                                _MM_SHUFFLE(3, 0, 1, 2));
    return {xs, ys, _mm256_castpd_si256(kinds)};
}

// Each of four colour-with-kind lanes equal to the one before it (lane 0: to lane 3 of before).
__attribute__((target("avx2"))) inline unsigned sameKinds(__m256i kinds, __m256i before)
{
    const int rotate = _MM_SHUFFLE(2, 1, 0, 3);
    const __m256i previous =
        _mm256_blend_epi32(_mm256_permute4x64_epi64(kinds, rotate), _mm256_permute4x64_epi64(before, rotate), 0x03);
    return unsigned(_mm256_movemask_pd(_mm256_castsi256_pd(_mm256_cmpeq_epi64(kinds, previous))));
}

// The eight-at-a-time walk with AVX2: four and four vertices sorted into lanes and mapped as
// above, each lane compared with the one before it, and the kept lanes packed to the front by a
// permutation from a table. The outputs and the count are locals while it runs, for the reason the
// constants are.
__attribute__((target("avx2"))) std::size_t mapEightsAvx2(const PixelMapping& m, const TrackVertex* v,
                                                           std::size_t n, std::size_t& keptOut, const KeepState& s)
{
    const Avx2Mapping c(m);
    std::int32_t* const xOut = s.x;
    std::int32_t* const yOut = s.y;
    std::int32_t* const indexOut = s.index;
    const __m256i rotate = _mm256_setr_epi32(7, 0, 1, 2, 3, 4, 5, 6);
    const __m256i shifts = _mm256_setr_epi32(0, 3, 6, 9, 12, 15, 18, 21);
    const __m256i seven = _mm256_set1_epi32(7), eight = _mm256_set1_epi32(8);
    __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i before = _mm256_set1_epi32(s.previous);
    __m256i beforeKinds = _mm256_set1_epi64x(previousColourAndKind(s));
    std::size_t kept = keptOut, i = 0;
    for (; i + 8 <= n; i += 8) {
        prefetchAhead(&v[i]);
        const Avx2Four low = sortFourAvx2(&v[i].x), high = sortFourAvx2(&v[i + 4].x);
        const Avx2Pixels p = pixelsOfEight(c, low.xs, low.ys, high.xs, high.ys);
        const __m256i previous = _mm256_blend_epi32(_mm256_permutevar8x32_epi32(p.pixel, rotate),
                                                    _mm256_permutevar8x32_epi32(before, rotate), 0x01);
        const unsigned samePixels = unsigned(
            _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_and_si256(p.inside, _mm256_cmpeq_epi32(p.pixel, previous)))));
        const unsigned same = samePixels & (sameKinds(low.kinds, beforeKinds) | sameKinds(high.kinds, low.kinds) << 4);
        const unsigned keep = ~same & 0xFFu;
        const __m256i pack =
            _mm256_and_si256(_mm256_srlv_epi32(_mm256_set1_epi32(int(kPackLanes[keep])), shifts), seven);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(xOut + kept), _mm256_permutevar8x32_epi32(p.x, pack));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(yOut + kept), _mm256_permutevar8x32_epi32(p.y, pack));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(indexOut + kept), _mm256_permutevar8x32_epi32(lanes, pack));
        kept += std::size_t(__builtin_popcount(keep));
        lanes = _mm256_add_epi32(lanes, eight);
        before = p.pixel, beforeKinds = high.kinds;
    }
    if (i > 0)
        keepLast(s, _mm256_extract_epi32(before, 7), v[i - 1]);
    keptOut = kept;
    return i;
}

// Eight points at a time, mapped and kept in one pass: the three 64-byte loads of eight vertices
// are sorted into the x, y and colour-with-kind lanes, each lane is compared with the one before
// it, and the kept lanes are packed to the front of a register and stored whole (a compressing
// store to memory is slow on some processors). The same doubles as the plain loop.
__attribute__((target("avx512f,avx512vl"))) std::size_t mapEightsAvx512(const PixelMapping& m,
                                                                        const TrackVertex* v, std::size_t n,
                                                                        std::size_t& keptOut, const KeepState& s)
{
    std::int32_t* const xOut = s.x;
    std::int32_t* const yOut = s.y;
    std::int32_t* const indexOut = s.index;
    const __m512i xFirst = _mm512_setr_epi64(0, 3, 6, 9, 12, 15, 0, 0), xThen = _mm512_setr_epi64(0, 1, 2, 3, 4, 5, 10, 13);
    const __m512i yFirst = _mm512_setr_epi64(1, 4, 7, 10, 13, 0, 0, 0), yThen = _mm512_setr_epi64(0, 1, 2, 3, 4, 8, 11, 14);
    const __m512i cFirst = _mm512_setr_epi64(2, 5, 8, 11, 14, 0, 0, 0), cThen = _mm512_setr_epi64(0, 1, 2, 3, 4, 9, 12, 15);
    const __m512d minY = _mm512_set1_pd(m.minY), maxX = _mm512_set1_pd(m.maxX);
    const __m512d kx = _mm512_set1_pd(m.kx), ky = _mm512_set1_pd(m.ky);
    const __m256i lastColumn = _mm256_set1_epi32(int(m.lastX)), lastRow = _mm256_set1_epi32(int(m.lastY));
    const __m256i width = _mm256_set1_epi32(m.width), none = _mm256_set1_epi32(-1);
    const __m256i eight = _mm256_set1_epi32(8);
    __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i before = _mm256_set1_epi32(s.previous);
    __m512i beforeKind = _mm512_set1_epi64(previousColourAndKind(s));
    std::size_t kept = keptOut, i = 0;
    for (; i + 8 <= n; i += 8) {
        prefetchAhead(&v[i]);
        const double* d = &v[i].x;
        const __m512d a = _mm512_loadu_pd(d), b = _mm512_loadu_pd(d + 8), c = _mm512_loadu_pd(d + 16);
        const __m512d xs = _mm512_permutex2var_pd(_mm512_permutex2var_pd(a, xFirst, b), xThen, c);
        const __m512d ys = _mm512_permutex2var_pd(_mm512_permutex2var_pd(a, yFirst, b), yThen, c);
        const __m512i kinds = _mm512_castpd_si512(_mm512_permutex2var_pd(_mm512_permutex2var_pd(a, cFirst, b), cThen, c));
        const __m512d fx = _mm512_mul_pd(_mm512_sub_pd(ys, minY), kx), fy = _mm512_mul_pd(_mm512_sub_pd(maxX, xs), ky);
        // The ceilings whole, and inside where they are as unsigned numbers, as on the AVX2 path.
        constexpr int kUp = _MM_FROUND_TO_POS_INF | _MM_FROUND_NO_EXC;
        const __m256i px = _mm512_cvtpd_epi32(_mm512_roundscale_pd(fx, kUp));
        const __m256i py = _mm512_cvtpd_epi32(_mm512_roundscale_pd(fy, kUp));
        const __mmask8 inside = _mm256_cmple_epu32_mask(px, lastColumn) & _mm256_cmple_epu32_mask(py, lastRow);
        const __m256i pixels = _mm256_mask_blend_epi32(inside, none, _mm256_add_epi32(_mm256_mullo_epi32(py, width), px));
        // Each lane beside the one before it: the last of the previous eight, then lanes 0 to 6.
        const __mmask8 same = _mm256_mask_cmpeq_epi32_mask(inside, pixels, _mm256_alignr_epi32(pixels, before, 7)) &
                              _mm512_cmpeq_epi64_mask(kinds, _mm512_alignr_epi64(kinds, beforeKind, 7));
        const __mmask8 keep = __mmask8(~same);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(xOut + kept),
                            _mm256_maskz_compress_epi32(keep, _mm256_mask_blend_epi32(inside, none, px)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(yOut + kept),
                            _mm256_maskz_compress_epi32(keep, _mm256_mask_blend_epi32(inside, none, py)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(indexOut + kept), _mm256_maskz_compress_epi32(keep, lanes));
        kept += std::size_t(__builtin_popcount(keep));
        lanes = _mm256_add_epi32(lanes, eight);
        before = pixels, beforeKind = kinds;
    }
    if (i > 0)
        keepLast(s, _mm256_extract_epi32(before, 7), v[i - 1]);
    keptOut = kept;
    return i;
}
#endif

} // namespace

VectorWidth WidestVectorWidth()
{
#if defined(__x86_64__)
    static const VectorWidth widest = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl")
                                          ? VectorWidth::kAvx512
                                      : __builtin_cpu_supports("avx2") ? VectorWidth::kAvx2
                                                                       : VectorWidth::kScalar;
    return widest;
#else
    return VectorWidth::kScalar;
#endif
}

namespace {
// The narrowed path, or none (the widest): constant-initialised, so right before any constructor.
constexpr int kWidest = -1;
std::atomic<int> g_chartWidth{kWidest};
} // namespace

VectorWidth ChartVectorWidth()
{
    const int width = g_chartWidth.load(std::memory_order_relaxed);
    return width == kWidest ? WidestVectorWidth() : VectorWidth(width);
}

VectorWidth SetChartVectorWidth(VectorWidth width)
{
    const VectorWidth taken = std::min(width, WidestVectorWidth());
    g_chartWidth.store(int(taken), std::memory_order_relaxed);
    return taken;
}

std::size_t PointBatch::mapEights(const PixelMapping& m, const TrackVertex* v, std::size_t n, std::size_t& kept)
{
#if defined(__x86_64__)
    if (vectors == VectorWidth::kAvx512)
        return mapEightsAvx512(m, v, n, kept, {x, y, index, previous, previousColour, previousKind});
    if (vectors == VectorWidth::kAvx2)
        return mapEightsAvx2(m, v, n, kept, {x, y, index, previous, previousColour, previousKind});
#endif
    (void)m, (void)v, (void)n, (void)kept;
    return 0;
}

std::size_t PointBatch::Map(const PixelMapping& m, const TrackVertex* v, std::size_t n)
{
    std::size_t kept = 0;
    const std::size_t first = mapEights(m, v, n, kept);
    mapToPixelsScalar(m, v, first, n, {columns, rows, pixels});
    std::int32_t prev = previous;
    ColorRef prevColour = previousColour;
    std::int32_t prevKind = previousKind;
    for (std::size_t i = first; i < n; ++i) {
        const std::int32_t pixel = pixels[i];
        const bool same = (pixel >= 0) & (pixel == prev) & (v[i].colour == prevColour) & (v[i].kind == prevKind);
        x[kept] = columns[i], y[kept] = rows[i], index[kept] = std::int32_t(i);
        kept += !same;
        prev = pixel, prevColour = v[i].colour, prevKind = v[i].kind;
    }
    previous = prev, previousColour = prevColour, previousKind = prevKind;
    return kept;
}

} // namespace chart
