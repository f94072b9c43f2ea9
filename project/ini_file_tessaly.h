#pragma once
// Importer of the older navigation product's project file (.spj) into a new project's settings and
// coordinate parameters.
//
// The older file is read loosely, the way its own program read it: a section starts at the first
// line that contains its name anywhere; a key is looked up from the line after it on, through any
// later sections to the end of the file, skipping lines with "[" and taking the first line whose
// key part (before the first "=") contains the key as a substring. So "nGps" is answered by an
// "nGpsOut=" line that comes first. Values are trimmed of spaces. The file is GBK, read as a whole
// when opened.
//
// One object serves one import on the user-interface thread.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "geodesy/convert_par.h"
#include "project/project_settings.h"

namespace project {

class CIniFile_Tessaly {
public:
    virtual ~CIniFile_Tessaly() = default;

    // Reads folder + fileName into both records; false, neither touched, when it cannot be read.
    bool ImportOldProject(const std::filesystem::path& folder, const std::string& fileName, ConvertPar* pCoord,
                          ProjectSettings* pSettings);

    // Whether a line contains the section name.
    bool FindSection(std::string_view section, std::size_t* lineAfter = nullptr) const;
    // False, *pValue unchanged, when the key is not found behind its section line.
    bool GetInt(std::string_view section, std::string_view key, int* pValue) const;
    bool GetString(std::string_view section, std::string_view key, std::string* pValue) const;
    static std::string TrimSpaces(std::string_view text);

    // Opens the file for the lookups; false when it cannot be read.
    bool Open(const std::filesystem::path& path);

private:
    std::vector<std::string> m_lines;
};

} // namespace project
