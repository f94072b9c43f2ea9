#pragma once
// Section-and-key settings files: the project settings file, the coordinate-parameter and
// control-point files, the recent-project list, the live data panel's and the stake-out settings.
//
// Reading loads the whole file and finds values by text search. Those matching rules are part of
// the format, because files written by the Windows programs are read the same way there:
// - a section runs from "[" to the next "["; its name ends at the first "]" and its body runs from
//   that "]" to the next "]" (so a "[" or "]" inside a value cuts the section);
// - sections of the same name all stay, in file order; at most 501 sections are read;
// - a key is found as the first occurrence of its text anywhere in the body, also inside a longer
//   key or a value; the value runs from the next "=" to the following "=" or line end;
// - a getter that finds nothing returns false and leaves its output alone, so a default set before
//   the read survives.
//
// Writing collects the file in memory and replaces the file whole on Close, through a temporary
// file beside it. Before it does, it reads the new text back with the rules above: a value that
// would not come back as written (a line break, "[", "]", "=", or the text of a later key) is
// refused, and so is a number that is not finite; the old file then stays as it was and
// LastError() says which key was refused.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace project {

// Why a write was refused or failed; the caller shows it.
inline constexpr std::string_view kRefusedValueMessage = "参数值含有文件无法保存的字符，文件未改写：";
inline constexpr std::string_view kNotANumberMessage = "参数值不是有效数字，文件未改写：";
inline constexpr std::string_view kWriteFailedMessage = "无法写入文件：";

// Replaces the file at path with the text (UTF-8, written in GBK) through a temporary file beside
// it; on failure the old file stays and error says why.
bool ReplaceTextFile(const std::filesystem::path& path, std::string_view text, std::string& error);

// Reads a whole file that exists as a regular file; false for an empty path or anything else.
bool ReadExistingFile(const std::filesystem::path& path, std::string& bytes);

class CConfigFile {
public:
    struct SectionData {
        std::string name;
        std::string body;
    };

    // Writing. Nothing reaches the disk before Close.
    bool Open(const std::filesystem::path& path);
    // Writes the text unchanged; "\n" becomes CR LF in the file. A line "[name]" starts a section.
    void WriteLine(std::string_view text);
    void WriteString(std::string_view key, std::string_view value);
    void WriteInt(std::string_view key, long long value);
    void WriteDouble(std::string_view key, double value, int decimals);
    // Checks the collected text and replaces the file with it; false, with LastError(), when a value
    // was refused or the file could not be written (the old file is then untouched).
    bool Close();
    const std::string& LastError() const { return m_error; }

    // Reading.
    bool Load(const std::filesystem::path& path);
    // Takes a text as Load reads it (UTF-8, LF line ends).
    void LoadText(std::string_view text);
    bool FindValue(std::string_view section, std::string_view key, std::string& out) const;
    bool GetString(std::string_view section, std::string_view key, std::string& out) const;
    bool GetInt(std::string_view section, std::string_view key, int& out) const;
    bool GetLong(std::string_view section, std::string_view key, long& out) const;
    bool GetDouble(std::string_view section, std::string_view key, double& out) const;
    const std::vector<SectionData>& Sections() const { return m_arrSections; }

private:
    struct Written {
        std::string section;
        std::string key;
        std::string value;
    };
    void writeKey(std::string_view key, std::string value);
    template <class T, class Parse>
    bool getNumber(std::string_view section, std::string_view key, T& out, Parse parse) const;

    std::vector<SectionData> m_arrSections;

    std::filesystem::path m_path;
    std::string m_text; // UTF-8, LF line ends, as the reader will see it
    std::string m_section;
    std::vector<Written> m_written;
    std::string m_error;
};

} // namespace project
