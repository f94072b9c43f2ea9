/*
 * Writes and reads sectioned text files of key=value lines. For writing, Open resets the state,
 * WriteLine adds section headers, the Write methods add keys to a text in memory, and Close reads
 * that text back with this class's own reader before it replaces the file. For reading, Load or
 * LoadText splits the text into sections, which the Get methods then search. The reader works by
 * plain text search, so brackets, equals signs and key names inside values matter; the check in
 * Close exists for that.
 */
#include "project/config_file.h"
#include "platform/file_error.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "platform/text.h"
#include "project/number_text.h"

namespace project {
namespace {

// The reader stops after this many sections; later text is ignored.
constexpr int kMaxSections = 501;

// Drops a CR only directly before an LF; a lone CR stays, and GetString later ends the value
// there.
std::string crLfToLf(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            continue;
        out += bytes[i];
    }
    return out;
}

// Expects plain LF line ends: text that already had CR LF would come out with two CRs.
std::string lfToCrLf(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// The result points into text, so it may be used only while that text lives.
std::string_view cutAt(std::string_view text, char c)
{
    size_t pos = text.find(c);
    return pos == std::string_view::npos ? text : text.substr(0, pos);
}

} // namespace

bool ReplaceTextFile(const std::filesystem::path& path, std::string_view text, std::string& error)
{
    platform::TextFileWriter writer;
    writer.text(text);
    if (writer.commit(path))
        return true;
    error = std::string(kWriteFailedMessage) + path.string() + "（" + platform::fileErrorText(errno) + "）";
    return false;
}

bool CConfigFile::Open(const std::filesystem::path& path)
{
    // No file is touched here; the path is only kept for Close. An empty path is refused, though
    // the earlier state is cleared even then.
    m_path = path;
    m_text.clear();
    m_section.clear();
    m_written.clear();
    m_error.clear();
    return !path.empty();
}

void CConfigFile::WriteLine(std::string_view text)
{
    // Keeps the name of the section being written, since Close needs it to look up the keys: "[A]"
    // sets "A". No line end is added, so the caller supplies it.
    if (text.size() > 1 && text[0] == '[') {
        size_t close = text.find(']');
        if (close != std::string_view::npos)
            m_section = std::string(text.substr(1, close - 1));
    }
    m_text += text;
}

void CConfigFile::writeKey(std::string_view key, std::string value)
{
    m_text += key;
    m_text += '=';
    m_text += value;
    m_text += '\n';
    // Remembered for the check in Close. The value is moved away here, so this must stay after its
    // last use above.
    m_written.push_back({m_section, std::string(key), std::move(value)});
}

void CConfigFile::WriteString(std::string_view key, std::string_view value) { writeKey(key, std::string(value)); }

void CConfigFile::WriteInt(std::string_view key, long long value) { writeKey(key, FormatInt(value)); }

void CConfigFile::WriteDouble(std::string_view key, double value, int decimals)
{
    // Infinity and NaN have no readable form. The first such key is kept as the error and "0" only
    // fills the line, because Close then refuses to write the file.
    if (!std::isfinite(value)) {
        if (m_error.empty())
            m_error = std::string(kNotANumberMessage) + "[" + m_section + "] " + std::string(key);
        writeKey(key, "0");
        return;
    }
    writeKey(key, FormatFixed(value, decimals));
}

bool CConfigFile::Close()
{
    // Returns before any writing, so the file on disk keeps its former content.
    if (!m_error.empty())
        return false;
    CConfigFile check;
    check.LoadText(m_text);
    for (const Written& w : m_written) {
        std::string back;
        // Fails when a value does not survive the reader: "a=b" comes back as "a", and a line
        // break or bracket cuts it as well. A key written twice in a section with different values
        // fails too, because the first one is found.
        if (!check.GetString(w.section, w.key, back) || back != w.value) {
            // Name the value at fault: one that holds this key's text, else this key's own.
            const Written* culprit = &w;
            // Example: after Title=Depth x and A=1, a search for Depth hits the title's text and
            // takes the next equals sign, reading 1. The message then names Title, not Depth.
            for (const Written& other : m_written)
                if (&other != &w && other.section == w.section && other.value.find(w.key) != std::string::npos) {
                    culprit = &other;
                    break;
                }
            m_error = std::string(kRefusedValueMessage) + "[" + culprit->section + "] " + culprit->key;
            return false;
        }
    }
    return ReplaceTextFile(m_path, lfToCrLf(m_text), m_error);
}

bool ReadExistingFile(const std::filesystem::path& path, std::string& bytes)
{
    std::error_code ec;
    // The error_code form returns false instead of throwing, and directories are refused.
    return !path.empty() && std::filesystem::is_regular_file(path, ec) && platform::readFileBytes(path, bytes);
}

bool CConfigFile::Load(const std::filesystem::path& path)
{
    std::string bytes;
    // On failure the sections loaded earlier stay in place.
    if (!ReadExistingFile(path, bytes))
        return false;
    // Line ends can be changed before decoding because no byte of a two-byte GBK character equals
    // CR or LF.
    LoadText(platform::gbkToUtf8(crLfToLf(bytes)));
    return true;
}

void CConfigFile::LoadText(std::string_view text)
{
    m_arrSections.clear();
    // Anything before the first bracket is ignored.
    size_t pos = text.find('[');
    int stored = 0;
    while (pos != std::string_view::npos) {
        size_t next = text.find('[', pos + 1);
        std::string_view part = text.substr(pos + 1, next == std::string_view::npos ? std::string_view::npos
                                                                                   : next - pos - 1);
        // Two opening brackets in a row, or one at the very end, finish the reading; the sections
        // found so far are kept.
        if (part.empty())
            break;
        size_t close = part.find(']');
        SectionData section;
        // Without a closing bracket the whole part becomes the name and the body stays empty.
        section.name = std::string(part.substr(0, close));
        if (close != std::string_view::npos) {
            std::string_view rest = part.substr(close + 1);
            // A second closing bracket ends the body, so the text after it is not searched for
            // keys.
            section.body = std::string(cutAt(rest, ']'));
        }
        m_arrSections.push_back(std::move(section));
        if (++stored >= kMaxSections)
            break;
        pos = next;
    }
}

bool CConfigFile::FindValue(std::string_view section, std::string_view key, std::string& out) const
{
    // Sections may share a name: they are tried in file order, and the first whose body holds the
    // key decides.
    for (const SectionData& s : m_arrSections) {
        if (s.name != section)
            continue;
        // Matches the key anywhere in the body, not just at the start of a line: with FileName=x
        // before Name=y, asking for Name gives x.
        size_t at = s.body.find(key);
        if (at == std::string::npos)
            continue;
        std::string_view body = s.body;
        size_t eq = body.find('=', at + key.size());
        // A key with no equals sign after it counts as found, with an empty value.
        if (eq == std::string_view::npos) {
            out.clear();
            return true;
        }
        std::string_view value = body.substr(eq + 1);
        // The value ends at the line end or at another equals sign, whichever comes first.
        out = std::string(cutAt(cutAt(value, '='), '\n'));
        return true;
    }
    return false;
}

bool CConfigFile::GetString(std::string_view section, std::string_view key, std::string& out) const
{
    std::string value;
    if (!FindValue(section, key, value))
        return false;
    out = std::string(cutAt(cutAt(value, '\r'), '\n'));
    return true;
}

template <class T, class Parse>
bool CConfigFile::getNumber(std::string_view section, std::string_view key, T& out, Parse parse) const
{
    // When the key is missing, out is left alone, so a caller can set its default beforehand. An
    // empty value counts as present and goes to the parser.
    std::string value;
    if (!FindValue(section, key, value))
        return false;
    out = parse(value);
    return true;
}

bool CConfigFile::GetInt(std::string_view section, std::string_view key, int& out) const
{
    return getNumber(section, key, out, ParseInt);
}

bool CConfigFile::GetLong(std::string_view section, std::string_view key, long& out) const
{
    return getNumber(section, key, out, [](std::string_view v) { return platform::parseLeadingInt(v); });
}

bool CConfigFile::GetDouble(std::string_view section, std::string_view key, double& out) const
{
    return getNumber(section, key, out, platform::parseLeadingDouble);
}

} // namespace project
