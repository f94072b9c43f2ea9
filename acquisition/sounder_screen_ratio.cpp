/*
 * Converts a ratio between two parts to a slider position and back, and to percentage texts.
 */
#include "acquisition/sounder_screen_ratio.h"

#include <algorithm>
#include <cstdio>

namespace acquisition {

namespace {
std::string fixed2(double v)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}
} // namespace

int ScreenRatio::ThumbOf(double ratio)
{
    // The first part's share is ratio / (ratio + 1): ratio 3 puts the thumb at three quarters of
    // kRange, truncated.
    return static_cast<int>(ratio * kRange / (ratio + 1.0));
}

int ScreenRatio::Clamp(int thumb)
{
    return std::clamp(thumb, kMinThumb, kMaxThumb);
}

double ScreenRatio::RatioOf(int thumb)
{
    // The thumb must not equal kRange, which would make the divisor zero.
    return static_cast<double>(thumb) / (kRange - thumb);
}

ScreenRatio::Texts ScreenRatio::TextsOf(double ratio)
{
    // Ratio 3 gives "75.00", "25.00" and "3.00".
    return {fixed2(ratio / (ratio + 1.0) * 100.0), fixed2(1.0 / (ratio + 1.0) * 100.0), fixed2(ratio)};
}

} // namespace acquisition
