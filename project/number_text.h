#pragma once
// Numbers as the project files hold them: written in the C conventions (a point as the decimal
// mark) whatever the user's locale is, so a file reads the same on every machine; read with the
// platform's leading-number conversions.
#include <algorithm>
#include <climits>
#include <string>
#include <string_view>

#include "platform/c_number.h"

namespace project {

// "%d".
std::string FormatInt(long long value);
// "%.<decimals>f"; the caller makes sure the value is finite.
std::string FormatFixed(double value, int decimals);

// atoi into an int: the leading integer, clamped to the range of int.
inline int ParseInt(std::string_view text)
{
    return static_cast<int>(std::clamp<long long>(platform::parseLeadingInt(text), INT_MIN, INT_MAX));
}

} // namespace project
