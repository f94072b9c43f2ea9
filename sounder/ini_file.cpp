/*
 * Keeps an INI file in memory as an ordered list of sections, each with its ordered entries. The
 * constructor reads the file once and turns its GBK bytes into UTF-8; lookups, setters and removal
 * then work on that list alone, and the disk changes only through save() or saveAs(). Comment
 * lines and lines without '=' are not stored, so a saved file lacks them. The number scanners and
 * the printf helper at the end hold no state.
 */
#include "sounder/ini_file.h"

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <strings.h>

#include "platform/c_number.h"
#include "platform/text.h"

namespace sounder {
namespace {

bool sameName(std::string_view a, std::string_view b)
{
    // Views carry no terminating NUL, so the sizes are compared first and bound the comparison.
    return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    // '\r' is stripped at the end only, which removes what a CR LF line end may leave behind.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Cut UTF-8 text to at most `bytes` bytes without splitting a character.
std::string cutUtf8(std::string_view text, std::size_t bytes)
{
    if (text.size() <= bytes)
        return std::string(text);
    std::size_t n = bytes;
    // text[n] is the first byte dropped. While it is a continuation byte the cut lies inside a
    // character, so it moves back to that character's lead byte. With "a" plus a three-byte
    // character and a limit of 2, n goes from 2 to 1 and "a" remains.
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        --n;
    return std::string(text.substr(0, n));
}

} // namespace

IniFile::IniFile(const std::filesystem::path& path) : m_path(path)
{
    std::string bytes;
    m_exists = platform::readFileBytes(path, bytes);
    if (!m_exists)
        return;
    const std::string text = platform::gbkToUtf8(bytes);
    // Points into m_sections, whose storage can move when a section is added. That happens only at
    // a header line, which sets the pointer anew.
    Section* current = nullptr;
    for (std::string_view line : platform::splitLines(text)) {
        line = trim(line);
        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[') {
            const auto close = line.find(']');
            // For "[Com]" close is 4, so three characters from index 1 give "Com". Without a ']'
            // the rest of the line is the name. A repeated header continues the section already
            // stored.
            current = &sectionFor(trim(line.substr(1, close == std::string_view::npos ? line.npos : close - 1)));
            continue;
        }
        const auto eq = line.find('=');
        // Entries ahead of the first header belong to no section and are dropped.
        if (!current || eq == std::string_view::npos)
            continue;
        const std::string_view key = trim(line.substr(0, eq));
        // The first of several equal keys wins; later ones are ignored. Splitting at the first '='
        // lets a value contain more of them.
        if (!find(current->name, key))
            current->entries.push_back({std::string(key), std::string(trim(line.substr(eq + 1)))});
    }
}

// The pointer stays good only until the list is next changed.
const IniFile::Entry* IniFile::find(std::string_view section, std::string_view key) const
{
    for (const Section& s : m_sections) {
        if (!sameName(s.name, section))
            continue;
        for (const Entry& e : s.entries)
            if (sameName(e.key, key))
                return &e;
    }
    return nullptr;
}

// Adds the section at the end when no name matches, which keeps names unique. Use the reference
// before another section is added or removed.
IniFile::Section& IniFile::sectionFor(std::string_view section)
{
    for (Section& s : m_sections)
        if (sameName(s.name, section))
            return s;
    m_sections.push_back({std::string(section), {}});
    return m_sections.back();
}

bool IniFile::hasKey(std::string_view section, std::string_view key) const { return find(section, key) != nullptr; }

int IniFile::getInt(std::string_view section, std::string_view key, int fallback) const
{
    const Entry* e = find(section, key);
    // A key that is present but holds no number gives 0, not the fallback.
    return e ? scanInt(e->value) : fallback;
}

std::string IniFile::getString(std::string_view section, std::string_view key, std::string_view fallback,
                               std::size_t buffer) const
{
    const Entry* e = find(section, key);
    // The fallback is cut like a stored value. Buffer sizes 0 and 1 both give an empty text; the
    // test keeps 0 - 1 from wrapping round.
    return cutUtf8(e ? std::string_view(e->value) : fallback, buffer ? buffer - 1 : 0);
}

void IniFile::setString(std::string_view section, std::string_view key, std::string_view value)
{
    Section& s = sectionFor(section);
    for (Entry& e : s.entries) {
        if (sameName(e.key, key)) {
            // Replacing the value in place keeps the entry's position and the spelling of its key.
            e.value = std::string(value);
            return;
        }
    }
    s.entries.push_back({std::string(key), std::string(value)});
}

void IniFile::setInt(std::string_view section, std::string_view key, long long value)
{
    setString(section, key, std::to_string(value));
}

void IniFile::removeSection(std::string_view section)
{
    std::erase_if(m_sections, [&](const Section& s) { return sameName(s.name, section); });
}

std::vector<std::string> IniFile::keys(std::string_view section) const
{
    std::vector<std::string> out;
    for (const Section& s : m_sections)
        if (sameName(s.name, section))
            for (const Entry& e : s.entries)
                out.push_back(e.key);
    return out;
}

bool IniFile::save() const { return saveAs(m_path); }

bool IniFile::saveAs(const std::filesystem::path& path) const
{
    platform::TextFileWriter writer;
    for (const Section& s : m_sections) {
        writer.line("[" + s.name + "]");
        for (const Entry& e : s.entries)
            writer.line(e.key + "=" + e.value);
    }
    return writer.commit(path);
}

int scanInt(std::string_view text)
{
    const long long value = platform::parseLeadingInt(text);
    // Clamped while still long long, since narrowing first would lose the high bits: 3000000000
    // becomes 2147483647.
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

double scanDouble(std::string_view text) { return platform::parseLeadingDouble(text); }

std::string format(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    va_list copy;
    // The measuring pass uses up its argument list, so it works on a copy and leaves args for the
    // writing pass.
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string out(n > 0 ? std::size_t(n) : 0, '\0');
    // The extra byte is for the NUL, which lands on the string's own terminator. A formatting
    // error makes n negative and gives an empty string.
    if (n > 0)
        std::vsnprintf(out.data(), out.size() + 1, fmt, args);
    va_end(args);
    return out;
}

} // namespace sounder
