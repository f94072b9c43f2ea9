/*
 * Keeps bracketed settings in one text and finds values in it by search. The write calls append to
 * m_out and note each pair in m_written; Close looks every pair up in the finished text before the
 * file is replaced. Reading works on m_strText, which Load or LoadText fills and FindValue
 * searches for the getters. Open has to come before the writes, since it empties what an earlier
 * round collected.
 */
#include "project/configure_file.h"

#include <cmath>

#include "platform/text.h"
#include "project/config_file.h"
#include "project/number_text.h"

namespace project {

bool CConfigureFile::Open(const std::filesystem::path& path)
{
    m_path = path;
    m_out.clear();
    m_written.clear();
    m_error.clear();
    return !path.empty();
}

void CConfigureFile::writeKey(std::string_view key, std::string value)
{
    m_out += '[';
    m_out += key;
    m_out += ']';
    m_out += value;
    m_out += "\r\n";
    // The value is moved from here, so it has to be appended to m_out first.
    m_written.emplace_back(std::string(key), std::move(value));
}

void CConfigureFile::WriteString(std::string_view key, std::string_view value) { writeKey(key, std::string(value)); }

void CConfigureFile::WriteInt(std::string_view key, long long value) { writeKey(key, FormatInt(value)); }

void CConfigureFile::WriteDouble(std::string_view key, double value)
{
    if (!std::isfinite(value)) {
        // Only the first bad key is kept for the message. The 0 written below never reaches the
        // disk, as Close gives up once m_error is set.
        if (m_error.empty())
            m_error = std::string(kNotANumberMessage) + std::string(key);
        writeKey(key, "0");
        return;
    }
    writeKey(key, FormatFixed(value, 8));
}

bool CConfigureFile::Close()
{
    if (!m_error.empty())
        return false;
    // A second object does the check, so the loaded m_strText stays as it is. A key written twice
    // with different values is refused, because the search returns the first: 1 and then 2 comes
    // back as 1.
    CConfigureFile check;
    check.LoadText(m_out);
    for (const auto& [key, value] : m_written) {
        if (check.FindValue(key) != value) {
            m_error = std::string(kRefusedValueMessage) + key;
            return false;
        }
    }
    return ReplaceTextFile(m_path, m_out, m_error);
}

bool CConfigureFile::Load(const std::filesystem::path& path)
{
    std::string bytes;
    if (!ReadExistingFile(path, bytes))
        return false;
    m_strText = platform::gbkToUtf8(bytes);
    return true;
}

std::string CConfigureFile::FindValue(std::string_view key) const
{
    if (m_strText.empty())
        return std::string();
    std::string bracketed;
    bracketed.reserve(key.size() + 2);
    bracketed += '[';
    bracketed += key;
    bracketed += ']';
    size_t at = m_strText.find(bracketed);
    if (at == std::string::npos)
        return std::string();
    // For "[nMode]2" and CR LF, start is 7 and cr is 8, which leaves "2".
    size_t start = at + bracketed.size();
    size_t cr = m_strText.find('\r', start);
    if (cr == std::string::npos)
        return std::string();
    return m_strText.substr(start, cr - start);
}

bool CConfigureFile::GetString(std::string_view key, std::string& out) const
{
    std::string value = FindValue(key);
    if (value.empty())
        return false;
    out = std::move(value);
    return true;
}

bool CConfigureFile::GetInt(std::string_view key, int& out) const
{
    std::string value = FindValue(key);
    out = value.empty() ? 0 : ParseInt(value);
    return !value.empty();
}

bool CConfigureFile::GetDouble(std::string_view key, double& out) const
{
    std::string value = FindValue(key);
    out = value.empty() ? 0.0 : platform::parseLeadingDouble(value);
    return !value.empty();
}

} // namespace project
