/*
 * Reads settings key by key, parsing and range-checking numbers before they reach the caller's
 * field. The typed calls fetch their text through find(), which looks in the section set last, so
 * section() must come before the keys it covers. Failures don't stop the walk: the first missing
 * key and first refused value are kept for the caller to ask about afterwards.
 */
#include "project/settings_visitors.h"

#include <cmath>
#include <utility>

namespace project {

CheckedSettingsReader::CheckedSettingsReader(const CConfigFile& file, RangeOf numberRange, RangeOf integerRange)
    : m_file(file), m_numberRange(std::move(numberRange)), m_integerRange(std::move(integerRange))
{
}

bool CheckedSettingsReader::find(std::string_view key, std::string& value)
{
    if (m_file.GetString(m_section, key, value))
        return true;
    if (m_missing.empty())
        m_missing = "[" + m_section + "] " + std::string(key);
    return false;
}

void CheckedSettingsReader::refuse(std::string_view key, std::string_view value)
{
    if (m_refused.empty())
        m_refused = "[" + m_section + "] " + std::string(key) + "=" + std::string(value);
}

void CheckedSettingsReader::integer(std::string_view key, int& value)
{
    std::string text;
    if (!find(key, text))
        return;
    const std::optional<long long> number = platform::parseWholeInt(text);
    // The range is tested on the wide number, before the cast to int below, so the supplied range
    // must itself fit an int.
    if (!number || !m_integerRange(key).holds(static_cast<double>(*number)))
        return refuse(key, text);
    value = static_cast<int>(*number);
}

void CheckedSettingsReader::fixed(std::string_view key, double& value, int)
{
    std::string text;
    if (!find(key, text))
        return;
    const std::optional<double> number = platform::parseWholeFinite(text);
    if (!number || !m_numberRange(key).holds(*number))
        return refuse(key, text);
    value = *number;
}

void CheckedSettingsReader::text(std::string_view key, std::string& value)
{
    std::string text;
    if (find(key, text))
        value = std::move(text);
}

void CheckedSettingsReader::integerAsFixed(std::string_view key, int& value, int)
{
    std::string text;
    if (!find(key, text))
        return;
    const std::optional<double> number = platform::parseWholeFinite(text);
    // "3.00" passes as 3, while "3.50" differs from its truncated value and is refused.
    if (!number || *number != std::trunc(*number) || !m_integerRange(key).holds(*number))
        return refuse(key, text);
    value = static_cast<int>(*number);
}

} // namespace project
