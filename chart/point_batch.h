#pragma once
// PointBatch: maps a run of track vertices to the pixels of an image and keeps, in order, only the
// points that can change it. A point inside the image on the same pixel as the point just before
// it, with the same colour and kind, is left out: at a wide zoom most consecutive fixes share a
// pixel, and testing that point by point mispredicts half the time.
//
// The mapping is the one of BitmapMapping::ToBitmapRaw followed by the ceiling, in doubles, so
// every vector width gives the same pixels as the plain loop. The chart's vector path is taken
// unless a caller (a test) asks for another. A batch belongs to one thread.
#include <cstddef>
#include <cstdint>

#include "chart/survey_entities.h"

namespace chart {

// Vector instructions the chart's drawing may use, narrowest first. The plain path uses only what
// every processor of the build's kind has (on x86-64, SSE2).
enum class VectorWidth { kScalar, kAvx2, kAvx512 };
// The widest this processor has.
VectorWidth WidestVectorWidth();
// The vector path the chart's drawing takes (points, marks, labels): the widest the processor has
// unless narrowed. Every path draws the same pixels; narrowing one measures what a processor
// without the wider instructions spends.
VectorWidth ChartVectorWidth();
// Narrows the chart's vector path for the whole process, from the next render on; a width the
// processor lacks is taken as the widest it has. Returns the path now taken.
VectorWidth SetChartVectorWidth(VectorWidth width);

// The pixels of points: column (y - minY) kx and row (maxX - x) ky, each rounded up; a point is
// inside when its pixel lies in [0, lastX] x [0, lastY]. Width is the image's, for pixel numbers.
struct PixelMapping {
    double minY, maxX, kx, ky;
    double lastX, lastY; // the last column and row
    int width;
};

struct PointBatch {
    static constexpr std::size_t kSize = 256;

    explicit PointBatch(VectorWidth width = ChartVectorWidth()) : vectors(width) {}

    // Maps the points v[0, n) (n <= kSize) and returns how many are kept; the point before v[0] is
    // the last one of the previous call.
    std::size_t Map(const PixelMapping& m, const TrackVertex* v, std::size_t n);

    // The kept points: pixel (-1, -1 when outside the image) and place in the batch.
    std::int32_t x[kSize], y[kSize], index[kSize];

private:
    // Maps and keeps whole groups of eight; returns how many points it took.
    std::size_t mapEights(const PixelMapping& m, const TrackVertex* v, std::size_t n, std::size_t& kept);

    VectorWidth vectors;
    std::int32_t columns[kSize], rows[kSize], pixels[kSize];
    // The last point mapped: pixel number (-1: outside, or none yet), colour and kind.
    std::int32_t previous = -1;
    ColorRef previousColour = 0;
    std::int32_t previousKind = 0;
};

} // namespace chart
