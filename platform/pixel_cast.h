#pragma once
// Pixel coordinates from computed doubles. A far-off point (a vessel outline read with absurd
// numbers, a drawing zoomed deep) gives values far beyond int, where a plain cast is undefined and in
// practice wraps to INT_MIN, sending lines across the window. Every conversion to a pixel goes
// through SaturatedPixel instead: truncated towards zero and held within +-kPixelLimit, so the point
// stays on its side of the window, and differences of two such values still fit an int.
#include <cmath>

namespace platform {

inline constexpr int kPixelLimit = 1 << 29;

// NaN gives -kPixelLimit: a point that is nowhere is put off the window.
inline int SaturatedPixel(double v)
{
    if (!(v > -kPixelLimit))
        return v > 0 ? kPixelLimit : -kPixelLimit;
    if (v > kPixelLimit)
        return kPixelLimit;
    return static_cast<int>(std::trunc(v));
}

} // namespace platform
