#pragma once
// Numbers as the project files hold them. Written and read in the C conventions (a point as the
// decimal mark) whatever the user's locale is, so a file reads the same on every machine.
#include <string>
#include <string_view>

namespace project {

// "%d".
std::string FormatInt(long long value);
// "%.<decimals>f"; the caller makes sure the value is finite.
std::string FormatFixed(double value, int decimals);

// The conversions the stored files were always read with: leading white space and a sign are
// skipped, reading stops at the first character that does not fit, and a text without a number
// gives 0. Out-of-range integers are clamped.
int ParseInt(std::string_view text);    // atoi
long ParseLong(std::string_view text);  // atol and strtol base 10
double ParseDouble(std::string_view text); // atof

} // namespace project
