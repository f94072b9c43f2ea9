#include "platform/c_number.h"

#include <algorithm>
#include <charconv>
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
    return parseLeadingFinite(text).value_or(0.0);
}

std::optional<double> parseLeadingFinite(std::string_view text)
{
    bool negative = takeSign(text);
    // A second sign ("+-1") is no number for atof either; from_chars would take the '-'.
    if (text.empty() || text[0] == '+' || text[0] == '-')
        return 0.0;
    double value = 0.0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (ec == std::errc::invalid_argument)
        return 0.0;
    if (ec == std::errc::result_out_of_range)
        return beyondLargest(text.substr(0, static_cast<std::size_t>(end - text.data()))) ? std::nullopt
                                                                                          : std::optional(0.0);
    if (!std::isfinite(value))
        return std::nullopt;
    return negative ? -value : value;
}

bool readBoundedDouble(std::string_view text, double limit, double& value)
{
    const std::optional<double> read = parseLeadingFinite(text);
    value = read.value_or(0.0);
    return read && std::fabs(value) <= limit;
}

} // namespace platform
