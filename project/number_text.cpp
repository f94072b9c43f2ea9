/*
 * Both writers rest on std::to_chars, which ignores the locale and writes no terminating null, so
 * the end pointer sets the length.
 */
#include "project/number_text.h"

#include <charconv>

namespace project {

std::string FormatInt(long long value)
{
    char buffer[32];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, ptr);
}

std::string FormatFixed(double value, int decimals)
{
    // The largest double has 309 integer digits; sign and point leave room for 89 decimals.
    char buffer[400];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (ec != std::errc())
        return std::string();
    return std::string(buffer, ptr);
}

} // namespace project
