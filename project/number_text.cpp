#include "project/number_text.h"

#include <charconv>
#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <limits>

namespace project {
namespace {

bool isCSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view skipSpace(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && isCSpace(text[i]))
        ++i;
    return text.substr(i);
}

template <class T>
T parseInteger(std::string_view text)
{
    text = skipSpace(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // Digits are gathered as a magnitude so that the most negative value still fits.
    unsigned long long magnitude = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, magnitude);
    if (ptr == text.data())
        return 0;
    constexpr auto maxValue = static_cast<unsigned long long>(std::numeric_limits<T>::max());
    if (ec == std::errc::result_out_of_range || magnitude > maxValue + (negative ? 1 : 0))
        return negative ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
    if (negative)
        return magnitude == maxValue + 1 ? std::numeric_limits<T>::min() : -static_cast<T>(magnitude);
    return static_cast<T>(magnitude);
}

} // namespace

std::string FormatInt(long long value)
{
    char buffer[32];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, ptr);
}

std::string FormatFixed(double value, int decimals)
{
    char buffer[400];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (ec != std::errc())
        return std::string();
    return std::string(buffer, ptr);
}

int ParseInt(std::string_view text) { return parseInteger<int>(text); }

long ParseLong(std::string_view text) { return parseInteger<long>(text); }

double ParseDouble(std::string_view text)
{
    // strtod in the C locale is atof without the user's decimal mark: hexadecimal, "inf", an
    // overflow to HUGE_VAL and an underflow to 0 all behave as the files were always read.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    const std::string copy(text);
    return strtod_l(copy.c_str(), nullptr, cLocale);
}

} // namespace project
