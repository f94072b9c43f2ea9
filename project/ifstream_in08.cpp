/*
 * Reads a GBK file line by line and hands each line out as UTF-8. open() records the file's length
 * and getline() advances a byte position towards it, which is what eof() compares.
 */
#include "project/ifstream_in08.h"

#include <cstring>
#include <string>

#include "platform/text.h"
#include "project/gbk_text.h"

namespace project {

bool ifstream_in08::open(const std::filesystem::path& path)
{
    close();
    std::error_code ec;
    auto length = std::filesystem::file_size(path, ec);
    if (ec)
        return false;
    m_file.open(path, std::ios::binary);
    if (!m_file)
        return false;
    m_nLength = static_cast<std::int64_t>(length);
    m_nPosition = 0;
    return true;
}

void ifstream_in08::getline(char* buffer, std::size_t size)
{
    if (size == 0)
        return;
    buffer[0] = '\0';
    if (!m_file.is_open() || eof())
        return;
    std::string line;
    std::getline(m_file, line);
    // The LF is taken from the file but not stored in the line, so it is added here unless the
    // last line had none. Counting comes before the CR is dropped and the text converted, because
    // the length is in file bytes.
    m_nPosition += static_cast<std::int64_t>(line.size()) + (m_file.eof() ? 0 : 1);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    std::string utf8 = platform::gbkToUtf8(line);
    std::size_t keep = Utf8PrefixLength(utf8, size - 1);
    std::memcpy(buffer, utf8.data(), keep);
    buffer[keep] = '\0';
}

void ifstream_in08::close()
{
    if (m_file.is_open())
        m_file.close();
    m_file.clear();
    m_nLength = 0;
    m_nPosition = 0;
}

} // namespace project
