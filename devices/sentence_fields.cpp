#include "devices/sentence_fields.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace devices {

namespace {

bool isCSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Skips the leading white space and sign the C library accepts; returns true for a minus.
bool takeSign(std::string_view& text)
{
    std::size_t i = 0;
    while (i < text.size() && isCSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    text.remove_prefix(i);
    return negative;
}

} // namespace

int readInt(std::string_view text)
{
    const bool negative = takeSign(text);
    constexpr long long kLimit = static_cast<long long>(std::numeric_limits<int>::max()) + 1;
    long long value = 0;
    for (const char c : text) {
        if (!isDigit(c))
            break;
        value = value * 10 + (c - '0');
        if (value > kLimit)
            value = kLimit; // keeps the saturated value from growing further
    }
    if (negative)
        return static_cast<int>(-value);
    return value > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(value);
}

double readDouble(std::string_view text)
{
    const bool negative = takeSign(text);
    // Only a digit or a point may follow the sign: this refuses a second sign, "inf" and "nan".
    if (text.empty() || !(isDigit(text.front()) || text.front() == '.'))
        return 0.0;
    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (result.ec != std::errc() || !std::isfinite(value))
        return 0.0;
    return negative ? -value : value;
}

float readFloat(std::string_view text)
{
    const double value = readDouble(text);
    if (std::fabs(value) > std::numeric_limits<float>::max())
        return 0.0f;
    return static_cast<float>(value);
}

int wholeNumber(double value)
{
    if (!(value < 2147483648.0)) // also catches NaN
        return value > 0 ? std::numeric_limits<int>::max() : 0;
    if (value <= -2147483649.0)
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

double readDegreesMinutes(std::string_view text, std::size_t degreeDigits)
{
    const std::size_t split = text.size() < degreeDigits ? text.size() : degreeDigits;
    return readInt(text.substr(0, split)) + readDouble(text.substr(split)) / 60.0;
}

} // namespace devices
