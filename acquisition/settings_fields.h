#pragma once
// How the small settings dialogs read a typed number: the whole text must be one number (a leading
// "+" is allowed, "+8"), within the field's range, and whole where the field holds an integer.
// Refused texts leave the stored value alone; the dialog says why and stays open.
#include <climits>
#include <string_view>

namespace acquisition {

enum class FieldCheck { Ok, NotANumber, OutOfRange, NotWhole };

FieldCheck ReadSettingsNumber(std::string_view text, double min, double max, bool whole, double& value);

// The message a refused field shows ("" for Ok); the range message takes the two limits.
const char* FieldCheckMessage(FieldCheck check);

// The chart scale of the work area is stored as an int: 1:0 up to the largest int.
inline constexpr double kMaxRangeScale = INT_MAX;
// Smoothing counts: 0 is off, a negative count means nothing.
inline constexpr double kMaxSmoothCount = INT_MAX;

} // namespace acquisition
