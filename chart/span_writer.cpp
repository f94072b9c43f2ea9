#include "chart/span_writer.h"

#include "chart/point_batch.h"
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace chart {

namespace {

#if defined(__x86_64__)
// Rows -3 to 3 from the column three left of the centre: lanes 2-4 on the outer rows, 1 and 5 on
// the diagonal rows, 0 and 6 on the middle three. Lane 7 is never written (nor read).
__attribute__((target("avx512f,avx512vl"))) void ringWithinAvx512(std::uint32_t* bits, std::ptrdiff_t stride,
                                                                  QPoint p, std::uint32_t c)
{
    constexpr __mmask8 kOuter = 0x1C, kDiagonal = 0x22, kSides = 0x41;
    std::uint32_t* const left = bits + std::ptrdiff_t(p.y()) * stride + p.x() - 3;
    const __m256i colour = _mm256_set1_epi32(int(c));
    _mm256_mask_storeu_epi32(left - 3 * stride, kOuter, colour);
    _mm256_mask_storeu_epi32(left - 2 * stride, kDiagonal, colour);
    _mm256_mask_storeu_epi32(left - stride, kSides, colour);
    _mm256_mask_storeu_epi32(left, kSides, colour);
    _mm256_mask_storeu_epi32(left + stride, kSides, colour);
    _mm256_mask_storeu_epi32(left + 2 * stride, kDiagonal, colour);
    _mm256_mask_storeu_epi32(left + 3 * stride, kOuter, colour);
}
#endif

} // namespace

RingWriter FastestRingWriter()
{
#if defined(__x86_64__)
    if (ChartVectorWidth() == VectorWidth::kAvx512)
        return ringWithinAvx512;
#endif
    return SpanWriter::RingWithin;
}

} // namespace chart
