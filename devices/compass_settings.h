#pragma once
// The typed heading as its dialog shows and takes it. The heading is a packed dd.mmss angle; the
// dialog's box holds at most ten characters, so the "%f" text of a heading with four or more
// integer digits loses its last decimals there.
#include <string>
#include <string_view>

inline constexpr std::size_t kCompassInputWidth = 10;

// "%f" of the value, cut to its first ten characters.
std::string CompassInputText(double packedDms);
// The decimal value at the start of the text, 0 when it holds none.
double CompassInputValue(std::string_view text);
