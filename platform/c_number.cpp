#include "platform/c_number.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <iterator>
#include <cmath>
#include <limits>

namespace platform {
namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Skips leading blanks and reads the sign; returns true for a minus.
bool takeSign(std::string_view& s)
{
    size_t i = 0;
    while (i < s.size() && isBlank(s[i]))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    s.remove_prefix(i);
    return negative;
}

// Whether a decimal number that a double cannot hold is too large rather than too small: the
// position of its first significant digit, counted from the decimal point, plus its exponent.
bool beyondLargest(std::string_view number)
{
    constexpr long long kExponentReach = 1'000'000; // far past any double; keeps the sum in range
    std::size_t i = 0;
    while (i < number.size() && number[i] == '0')
        ++i;
    long long magnitude = 0;
    for (; i < number.size() && number[i] >= '0' && number[i] <= '9'; ++i)
        ++magnitude;
    if (magnitude == 0 && i < number.size() && number[i] == '.') {
        for (++i; i < number.size() && number[i] == '0'; ++i)
            --magnitude;
    }
    const std::size_t e = number.find_first_of("eE");
    if (e != std::string_view::npos)
        magnitude += std::clamp(parseLeadingInt(number.substr(e + 1)), -kExponentReach, kExponentReach);
    return magnitude > 0;
}

// A plain decimal (digits with at most one point, not followed by an exponent), which nearly every
// value of a device or a file is, read without the general parser: up to 19 digits whose whole
// value a double holds exactly, at most 22 of them after the point, divided once by the exact power
// of ten. The one rounding of that division gives the nearest double, as the general parser does.
// False when the text is no such number.
bool plainDecimal(std::string_view text, double& value)
{
    constexpr std::uint64_t kExactInDouble = std::uint64_t{1} << 53;
    constexpr int kMaxDigits = 19;
    static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                              1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    std::uint64_t digits = 0;
    int count = 0;
    int afterPoint = -1;
    std::size_t i = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            if (++count > kMaxDigits)
                return false;
            digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
            afterPoint += afterPoint >= 0 ? 1 : 0;
        } else if (c == '.' && afterPoint < 0) {
            afterPoint = 0;
        } else {
            break;
        }
    }
    const int scale = std::max(afterPoint, 0);
    if (count == 0 || digits > kExactInDouble || scale >= static_cast<int>(std::size(kPowersOfTen)))
        return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E'))
        return false;
    // Whole numbers, the most common kind, skip the division (by one, which changes nothing).
    value = scale == 0 ? static_cast<double>(digits) : static_cast<double>(digits) / kPowersOfTen[scale];
    return true;
}

// atof into value; false (value 0) when the text starts with a number too large for a double, an
// infinity or a NaN. A plain result rather than an optional: this runs for every field a device
// sends, and the optional's flag byte, stored and then read back with the value, stalls the load.
bool readLeadingFinite(std::string_view text, double& value)
{
    value = 0.0;
    const bool negative = takeSign(text);
    // A second sign ("+-1") is no number for atof either; from_chars would take the '-'.
    if (text.empty() || text[0] == '+' || text[0] == '-')
        return true;
    if (!plainDecimal(text, value)) {
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
        if (ec == std::errc::invalid_argument) {
            value = 0.0;
            return true;
        }
        if (ec == std::errc::result_out_of_range) {
            value = 0.0;
            return !beyondLargest(text.substr(0, static_cast<std::size_t>(end - text.data())));
        }
        if (!std::isfinite(value)) {
            value = 0.0;
            return false;
        }
    }
    value = negative ? -value : value;
    return true;
}

} // namespace

long long parseLeadingInt(std::string_view text, int base)
{
    bool negative = takeSign(text);
    if (base == 16 && text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text.remove_prefix(2);
    unsigned long long magnitude = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    if (ec == std::errc::invalid_argument)
        return 0;
    constexpr auto max = static_cast<unsigned long long>(std::numeric_limits<long long>::max());
    if (ec == std::errc::result_out_of_range || magnitude > max)
        return negative ? std::numeric_limits<long long>::min() : std::numeric_limits<long long>::max();
    auto value = static_cast<long long>(magnitude);
    return negative ? -value : value;
}

double parseLeadingDouble(std::string_view text)
{
    double value = 0.0;
    return readLeadingFinite(text, value) ? value : 0.0;
}

std::optional<double> parseLeadingFinite(std::string_view text)
{
    double value = 0.0;
    if (!readLeadingFinite(text, value))
        return std::nullopt;
    return value;
}

std::optional<double> parseWholeFinite(std::string_view text)
{
    constexpr std::string_view kBlanks = " \t\n\r\f\v";
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return std::nullopt;
    std::string_view field = text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
    const bool negative = field[0] == '-';
    if (field[0] == '+' || field[0] == '-')
        field.remove_prefix(1);
    // Digits or a point must follow: from_chars alone would take "inf", "nan" and a second sign.
    if (field.empty() || !((field[0] >= '0' && field[0] <= '9') || field[0] == '.'))
        return std::nullopt;
    double value = 0.0;
    const char* end = field.data() + field.size();
    const auto [stop, ec] = std::from_chars(field.data(), end, value, std::chars_format::general);
    if (stop != end || ec == std::errc::invalid_argument)
        return std::nullopt;
    if (ec == std::errc::result_out_of_range) {
        if (beyondLargest(field))
            return std::nullopt;
        value = 0.0;
    }
    if (!std::isfinite(value))
        return std::nullopt;
    return negative ? -value : value;
}

std::optional<double> parseWholeFinite(std::string_view text, std::string_view unit)
{
    const std::size_t end = text.find_last_not_of(" \t\n\r\f\v");
    text = text.substr(0, end == std::string_view::npos ? 0 : end + 1);
    if (!unit.empty() && text.size() > unit.size() && text.substr(text.size() - unit.size()) == unit)
        text.remove_suffix(unit.size());
    return parseWholeFinite(text);
}

bool readBoundedDouble(std::string_view text, double limit, double& value)
{
    const std::optional<double> read = parseLeadingFinite(text);
    value = read.value_or(0.0);
    return read && std::fabs(value) <= limit;
}

namespace {

// The text without blanks at either end, and with a leading "+" taken off (from_chars reads only
// "-"); false when nothing that could be a number is left.
bool wholeNumberText(std::string_view& text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    const bool plus = !text.empty() && text.front() == '+';
    if (plus)
        text.remove_prefix(1);
    const bool minus = !text.empty() && text.front() == '-';
    // One sign at most, and a digit after it.
    return !(plus && minus) && text.size() > (minus ? 1u : 0u) && text[minus ? 1 : 0] >= '0' &&
           text[minus ? 1 : 0] <= '9';
}

} // namespace

std::optional<long long> parseWholeInt(std::string_view text)
{
    if (!wholeNumberText(text))
        return std::nullopt;
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace platform
