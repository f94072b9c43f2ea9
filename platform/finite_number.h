#pragma once
// The C library's atof on a string view, for a reader that must refuse what atof would give as an
// infinity or a NaN rather than take it as 0 (platform/c_number.h's parseLeadingDouble does that).
#include <optional>
#include <string_view>

namespace platform {

// atof's reading (leading blanks, a sign, the longest number; a text with no number reads as 0),
// but none when the text starts with a number no finite double holds ("nan", "inf", "1e999").
std::optional<double> parseLeadingFiniteDouble(std::string_view text);

} // namespace platform
