#pragma once
// The ranges of the small settings dialogs' whole numbers, which they read through the platform's
// checked number fields.
#include <climits>

namespace acquisition {

// The chart scale of the work area is stored as an int: 1:0 up to the largest int.
inline constexpr int kMaxRangeScale = INT_MAX;
// Smoothing counts: 0 is off, a negative count means nothing.
inline constexpr int kMaxSmoothCount = INT_MAX;

} // namespace acquisition
