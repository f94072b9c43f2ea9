#pragma once
// Walkers over the keys of a section-and-key file. A file's layout is written once, as a function
// that calls section() and one typed call per key; the writer and the reader below walk the same
// function, so the two can never disagree on a key, its section or its number form.
#include <functional>
#include <string>
#include <string_view>

#include "platform/c_number.h"
#include "project/config_file.h"

namespace project {

class SettingsWriter {
public:
    // blankFirst: the file starts with an empty line.
    SettingsWriter(CConfigFile& file, bool blankFirst) : m_file(file)
    {
        if (blankFirst)
            m_file.WriteLine("\n");
    }
    void section(std::string_view name)
    {
        // Every section but the last is followed by an empty line.
        if (m_open)
            m_file.WriteLine("\n");
        m_file.WriteLine("[" + std::string(name) + "]\n");
        m_open = true;
    }
    void integer(std::string_view key, int& value) { m_file.WriteInt(key, value); }
    void fixed(std::string_view key, double& value, int decimals) { m_file.WriteDouble(key, value, decimals); }
    void text(std::string_view key, std::string& value) { m_file.WriteString(key, value); }
    // An integer kept with decimals in the file.
    void integerAsFixed(std::string_view key, int& value, int decimals) { m_file.WriteDouble(key, value, decimals); }

private:
    CConfigFile& m_file;
    bool m_open = false;
};

// A missing key leaves its field as it was.
class SettingsReader {
public:
    explicit SettingsReader(const CConfigFile& file) : m_file(file) {}
    void section(std::string_view name) { m_section = std::string(name); }
    void integer(std::string_view key, int& value) { m_file.GetInt(m_section, key, value); }
    void fixed(std::string_view key, double& value, int) { m_file.GetDouble(m_section, key, value); }
    void text(std::string_view key, std::string& value) { m_file.GetString(m_section, key, value); }
    void integerAsFixed(std::string_view key, int& value, int) { m_file.GetInt(m_section, key, value); }

private:
    const CConfigFile& m_file;
    std::string m_section;
};

// A reader that takes a number only when its whole value is one finite number within the key's
// range, and notes the first key it refused and the first one the file lacks. A refused or missing
// key leaves its field as it was.
class CheckedSettingsReader {
public:
    using RangeOf = std::function<platform::NumberRange(std::string_view key)>;
    // The ranges of the keys read with fixed() and of those read with integer().
    CheckedSettingsReader(const CConfigFile& file, RangeOf numberRange, RangeOf integerRange);

    void section(std::string_view name) { m_section = std::string(name); }
    void integer(std::string_view key, int& value);
    void fixed(std::string_view key, double& value, int decimals);
    void text(std::string_view key, std::string& value);
    // An integer written with decimals: its value must be a whole number.
    void integerAsFixed(std::string_view key, int& value, int decimals);

    // "[section] key=value" of the first refused value; empty when none was.
    const std::string& refused() const { return m_refused; }
    // "[section] key" of the first key the file lacks; empty when it had them all.
    const std::string& missing() const { return m_missing; }

private:
    bool find(std::string_view key, std::string& value);
    void refuse(std::string_view key, std::string_view value);

    const CConfigFile& m_file;
    RangeOf m_numberRange;
    RangeOf m_integerRange;
    std::string m_section;
    std::string m_refused;
    std::string m_missing;
};

} // namespace project
