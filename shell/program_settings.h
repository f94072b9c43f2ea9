#pragma once
// The program settings file kestrova.sys: what belongs to the program rather than to a project (the
// project to reopen, chart colours, the depth font, the panel switches and the echo-sounder program's
// path and screen share). Bracketed keys, one a line, CR LF, GBK (project::CConfigureFile).
#include <filesystem>
#include <string>

#include "shell/sounder_link.h"

namespace shell {

inline constexpr const char* kProgramSettingsFileName = "kestrova.sys";

// The frame members that the file stores, at their defaults for a missing file.
struct ProgramSettings {
    int m_bAutoStart = 0;
    std::string m_szAutoProject;
    int m_lbkColor = 0xFFFFFF;
    int m_lgridColor = 0xC6C3C6;
    int m_lboatColor = 0x0000FF;
    int m_lPlanlineColor = 0x404080;
    int m_ldeepFontColor = 0x00FF00;
    int m_ldeepFontSize = 50;
    int m_bDrawFormData = 1;
    int m_bShowDataView = 1;
    int m_bShowDeepView = 1;
    int m_bShowInfoView = 1;
    int m_lDataViewWidth = 165;
};

// HKCU key and value where the echo-sounder program's path is kept when the file has none.
inline constexpr const char* kSounderPathKey = "SOFTWARE\\Kestrova";
inline constexpr const char* kSounderPathValue = "EchoPath";

// When the key exists, the program path becomes its EchoPath value (empty when the value is
// missing); otherwise it stays.
void ReadSounderProgramPath(SounderOtherSetting& link);

// Reads the file. A missing or unreadable file gives the defaults and leaves the sounder-link state
// alone; a missing or empty key gives that key's default (the program path then comes from the
// registry). Automatic start is always off afterwards.
void ReadProgramSettings(const std::filesystem::path& file, ProgramSettings& settings,
                         SounderOtherSetting& link);

// Rewrites the file whole (through a temporary file beside it) with every key the reader takes.
// False, with the reason in error, when it could not; the old file then stays.
bool WriteProgramSettings(const std::filesystem::path& file, const ProgramSettings& settings,
                          const SounderOtherSetting& link, std::string& error);

} // namespace shell
