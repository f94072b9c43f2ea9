#pragma once
// Reader of the outside field program's INI-style parameter file (.par), which fills the
// coordinate-parameter record of a new project.
//
// The file is split loosely: every "[" starts a section, its name runs to the first "]" and its
// body to a second "]" or the next "[". A key is found as a case-sensitive substring of a body and
// its value is the text after the next "=", up to the following "=" or line feed. Sections of the
// same name are searched in file order. The file is GBK; values come back in UTF-8.
//
// Not thread-safe; one object serves one import on the user-interface thread.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "geodesy/convert_par.h"

namespace project {

struct CorvenalSectionData {
    std::string name;
    std::string body;
};

class CNewIniFile_Corvenal {
public:
    // Reads and splits the whole file; false when the path is empty, missing or unreadable (the
    // sections are then empty).
    bool Load(const std::filesystem::path& path);

    // False, and value unchanged, when no section of that name holds the key.
    bool GetString(std::string_view section, std::string_view key, std::string& value) const;
    bool GetInt(std::string_view section, std::string_view key, int& value) const;
    bool GetDouble(std::string_view section, std::string_view key, double& value) const;

    // Fills par from folder + name. Angles become packed dd.mmss, seven-parameter rotations arc
    // seconds and its scale ppm; a missing key keeps the field's value (before those conversions).
    // False, par untouched, when the file cannot be read.
    bool ReadConvertPar(const std::filesystem::path& folder, const std::string& name, ConvertPar& par);

    const std::vector<CorvenalSectionData>& sections() const { return m_arrSections; }

private:
    std::vector<CorvenalSectionData> m_arrSections;
};

} // namespace project
