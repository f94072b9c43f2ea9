#include "platform/c_number.h"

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

LeadingNumber readLeadingDouble(std::string_view text, double& value)
{
    value = 0.0;
    bool negative = takeSign(text);
    // A second sign ("+-1") is no number for atof either; from_chars would take the '-'.
    if (text.empty() || text[0] == '+' || text[0] == '-')
        return LeadingNumber::None;
    double read = 0.0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), read, std::chars_format::general);
    if (ec == std::errc::invalid_argument)
        return LeadingNumber::None;
    if (ec != std::errc() || !std::isfinite(read))
        return LeadingNumber::NotFinite;
    value = negative ? -read : read;
    return LeadingNumber::Finite;
}

bool readBoundedDouble(std::string_view text, double limit, double& value)
{
    return readLeadingDouble(text, value) != LeadingNumber::NotFinite && std::fabs(value) <= limit;
}

double parseLeadingDouble(std::string_view text)
{
    double value = 0.0;
    readLeadingDouble(text, value);
    return value;
}

} // namespace platform
