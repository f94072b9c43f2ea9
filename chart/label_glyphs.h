#pragma once
// Name labels written straight into the pixels of an RGB32 image in the chart font. The font's
// glyphs become coverage masks once per thread (laying out each of thousands of short names per
// frame through QPainter costs microseconds) and are blended glyph after glyph, eight pixels at a
// time (AVX2 on the chart's AVX2 path and wider, point_batch.h; SSE2 on the plain path of an
// x86-64 processor), skipping groups of eight without coverage. The result is that of
// BlendMaskScalar, bit for bit.
//
// The glyph masks are per thread: call from any painting thread; a returned glyph stays valid on
// the calling thread until its next BlendLabel.
#include <QImage>
#include <QPoint>
#include <cstdint>
#include <string_view>
#include <vector>

namespace chart {

// Coverage 0...255 per pixel, in rows padded with zeros to whole groups of eight pixels.
struct CoverageMask {
    std::vector<std::uint8_t> coverage; // h rows of stride bytes
    int w = 0, h = 0, stride = 0;
    QPoint offset; // of the top-left corner from the pen position on the baseline
};

struct LabelGlyph {
    CoverageMask mask; // cropped to the inked pixels
    std::vector<std::int16_t> weights; // the mask's blending weights as the vector blend reads them
    int advance = 0;
};

// The chart font's glyph of the UTF-16 unit c (not a surrogate).
const LabelGlyph& ChartGlyph(char16_t c);

// Alpha blending of the mask in the colour rgb with its top-left corner at (x0, y0), a pixel at a
// time: the blend every faster way must match. Pixels outside the image are left out.
void BlendMaskScalar(QImage& image, const CoverageMask& mask, int x0, int y0, QRgb rgb);

// The pixels of an RGB32 image, taken once for many labels (a QImage checks for sharing each time).
struct LabelTarget {
    std::uint32_t* bits = nullptr;
    qsizetype stride = 0; // in pixels
    int w = 0, h = 0;
};
LabelTarget LabelTargetOf(QImage& image);

// The text (no surrogates) in the chart font with its pen position on the baseline at origin.
void BlendLabel(const LabelTarget& image, QPoint origin, std::u16string_view text, QRgb rgb);
void BlendLabel(QImage& image, QPoint origin, std::u16string_view text, QRgb rgb);

} // namespace chart
