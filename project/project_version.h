#pragma once
// The program version that wrote a project, compared with the running program's: year.month.day,
// each part a number ("2014.08.08", "2014.8.8(beta)" and "2014.08.08" are equal).
#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace project {

// The version texts as (year, month, day); a missing or non-numeric part counts 0.
std::array<int, 3> ParseVersionTriple(std::string_view version);

enum class ProjectAge { Older, Same, Newer };
ProjectAge CompareProjectVersion(std::string_view projectVersion, std::string_view softVersion);

// szSoftVersion of section "SoftInfo" of a settings file; the program's own version when the file
// cannot be read or has no such key.
std::string ReadProjectVersion(const std::filesystem::path& settingsFile, std::string_view softVersion);

} // namespace project
