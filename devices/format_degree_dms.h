#pragma once
// An angle written as degrees, minutes and seconds for display, as in 030°30'00.0000".
#include <string>

// Degrees with three digits, minutes with two, seconds with four decimals; a negative angle keeps
// its sign in front ("-120°15'00.0000\""), so a text that adds a hemisphere letter passes the
// magnitude. Seconds that round to 60 carry into the minutes and on into the degrees.
std::string FormatDegreeDms(double degrees);
// The same text into a caller's buffer (no allocation); returns the buffer.
inline constexpr int kDegreeDmsSize = 64;
const char* FormatDegreeDms(double degrees, char (&text)[kDegreeDmsSize]);
