/*
 * Collects the names of the .lmf files in the lan folder; a folder that cannot be opened adds
 * none.
 */
#include "shell/language_manager.h"

void LanguageManager::ScanLanguageFiles(const std::filesystem::path& base)
{
    m_strFolder = base / "lan";
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(m_strFolder, ec)) {
        if (entry.path().extension() == ".lmf" && entry.is_regular_file(ec))
            m_arrFiles.push_back(entry.path().filename().string());
    }
}
