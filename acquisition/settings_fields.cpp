/*
 * Reads a typed settings number strictly and supplies the message for a refusal. The checks run in
 * a fixed order (number, whole, range), so the first failure is the one reported. The caller's
 * value is written only on Ok and otherwise keeps what it held.
 */
#include "acquisition/settings_fields.h"

#include <charconv>
#include <cmath>
#include <string>

namespace acquisition {

namespace {

std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

} // namespace

FieldCheck ReadSettingsNumber(std::string_view text, double min, double max, bool whole, double& value)
{
    std::string_view t = trimmed(text);
    // from_chars accepts a minus but no plus, so one plus is removed first; without the inner test
    // "+-5" would then read as -5.
    if (!t.empty() && t.front() == '+') {
        t.remove_prefix(1);
        if (!t.empty() && t.front() == '-')
            return FieldCheck::NotANumber;
    }
    double number = 0;
    const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), number);
    // The end test refuses trailing text such as "12abc"; the finite test refuses "inf" and "nan",
    // which from_chars accepts.
    if (t.empty() || error != std::errc() || end != t.data() + t.size() || !std::isfinite(number))
        return FieldCheck::NotANumber;
    if (whole && number != std::floor(number))
        return FieldCheck::NotWhole;
    if (number < min || number > max)
        return FieldCheck::OutOfRange;
    value = number;
    return FieldCheck::Ok;
}

const char* FieldCheckMessage(FieldCheck check)
{
    switch (check) {
    case FieldCheck::Ok: return "";
    case FieldCheck::NotANumber: return "请输入一个数字。";
    case FieldCheck::NotWhole: return "请输入一个整数。";
    case FieldCheck::OutOfRange: return "请输入一个在 %1 和 %2 之间的数字。";
    }
    return "";
}

} // namespace acquisition
