#pragma once
// A drawing coordinate computed in double as an int pixel, for anything drawn from a file's numbers.
#include <cmath>

namespace platform {

// Far beyond any screen or image, and twice it still fits an int.
inline constexpr int kPixelReach = 1 << 29;

// Truncated toward zero and held within [-limit, limit] (a NaN at -limit), so no absurd coordinate
// overflows an int; a limit well inside int keeps the difference of two pixels an int as well.
inline int SaturatePixel(double v, int limit = kPixelReach)
{
    if (!(v > -limit)) // also NaN
        return v > 0 ? limit : -limit;
    if (v > limit)
        return limit;
    return static_cast<int>(std::trunc(v));
}

} // namespace platform
