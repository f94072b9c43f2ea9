#pragma once
// The program's INI settings files (Config.ini, Settings.ini, Beta.ini, Test.ini): GBK text with
// CR LF line ends, sections and keys compared without regard to case, read with the rules of the
// Windows profile functions (an integer is its leading digits, else 0; a text is cut to its
// buffer). Writing keeps the file's other sections, keys and their order, and replaces the file
// atomically.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace sounder {

class IniFile {
public:
    IniFile() = default;
    // Reads the file; a missing file gives an empty one (exists() tells which).
    explicit IniFile(const std::filesystem::path& path);

    bool exists() const { return m_exists; }
    const std::filesystem::path& path() const { return m_path; }

    bool hasKey(std::string_view section, std::string_view key) const;
    // GetPrivateProfileInt: the value's leading decimal integer (with sign), else 0; the fallback
    // when the key is missing.
    int getInt(std::string_view section, std::string_view key, int fallback) const;
    // GetPrivateProfileString into a buffer of `buffer` bytes: at most buffer - 1 bytes, never
    // cutting a character in two.
    std::string getString(std::string_view section, std::string_view key, std::string_view fallback,
                          std::size_t buffer = 4096) const;

    void setString(std::string_view section, std::string_view key, std::string_view value);
    void setInt(std::string_view section, std::string_view key, long long value);
    void removeSection(std::string_view section);
    std::vector<std::string> keys(std::string_view section) const;

    // Writes the file (GBK, CR LF) in place of the old one; false when it could not be written.
    bool save() const;
    bool saveAs(const std::filesystem::path& path) const;

private:
    struct Entry {
        std::string key;
        std::string value;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };
    const Entry* find(std::string_view section, std::string_view key) const;
    Section& sectionFor(std::string_view section);

    std::filesystem::path m_path;
    bool m_exists = false;
    std::vector<Section> m_sections;
};

// The leading-number rules of the C library on stored texts (platform/c_number.h), as int and
// double: 0 when the text starts with no number; an integer beyond int is clamped.
int scanInt(std::string_view text);
double scanDouble(std::string_view text);

// printf into a std::string.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

} // namespace sounder
