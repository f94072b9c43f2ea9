#pragma once
// Settings files of bracketed keys, one per line: "[key]value" and CR LF, without sections (the
// program settings file). A key is found as the first "[key]" anywhere in the file and its value
// runs to the next CR, so a last line without CR LF has an empty value; an empty value and a
// missing key are the same to every getter.
//
// Writing collects the file and replaces it whole on Close, after reading it back with those rules:
// a value that would not come back as written, or a number that is not finite, is refused and the
// old file stays (LastError() names the key).
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace project {

class CConfigureFile {
public:
    bool Open(const std::filesystem::path& path);
    void WriteString(std::string_view key, std::string_view value);
    void WriteInt(std::string_view key, long long value);
    void WriteDouble(std::string_view key, double value);
    bool Close();
    const std::string& LastError() const { return m_error; }

    bool Load(const std::filesystem::path& path);
    void LoadText(std::string_view text) { m_strText = std::string(text); }
    std::string FindValue(std::string_view key) const;
    bool GetString(std::string_view key, std::string& out) const;
    // Both set their output to 0 when the value is empty.
    bool GetInt(std::string_view key, int& out) const;
    bool GetDouble(std::string_view key, double& out) const;

private:
    void writeKey(std::string_view key, std::string value);

    std::string m_strText;

    std::filesystem::path m_path;
    std::string m_out;
    std::vector<std::pair<std::string, std::string>> m_written;
    std::string m_error;
};

} // namespace project
