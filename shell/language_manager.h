#pragma once
// The language files (*.lmf) in the "lan" folder beside the program. The program only lists them.
#include <filesystem>
#include <string>
#include <vector>

class LanguageManager {
public:
    // Appends the file name of every *.lmf file in base/lan to the list (the list is not emptied).
    void ScanLanguageFiles(const std::filesystem::path& base);

    const std::filesystem::path& Folder() const { return m_strFolder; }
    const std::vector<std::string>& Files() const { return m_arrFiles; }

private:
    std::filesystem::path m_strFolder;
    std::vector<std::string> m_arrFiles;
};
