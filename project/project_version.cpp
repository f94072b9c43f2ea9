/*
 * Turns version texts into three numbers and compares them part by part, so that 2014.10.1 is
 * newer than 2014.9.30. The text to compare can be taken from a settings file, with the program's
 * own version as the fallback.
 */
#include "project/project_version.h"

#include "project/config_file.h"
#include "project/number_text.h"

namespace project {

std::array<int, 3> ParseVersionTriple(std::string_view version)
{
    std::array<std::string_view, 3> parts;
    for (int i = 0; i < 2; ++i) {
        std::size_t dot = version.find('.');
        parts[i] = version.substr(0, dot);
        // Once no dot is left the rest is emptied: "2014.8" gives 2014, 8 and an empty third part.
        version = dot == std::string_view::npos ? std::string_view() : version.substr(dot + 1);
    }
    parts[2] = version.substr(0, version.find('('));
    return {ParseInt(parts[0]), ParseInt(parts[1]), ParseInt(parts[2])};
}

ProjectAge CompareProjectVersion(std::string_view projectVersion, std::string_view softVersion)
{
    auto project = ParseVersionTriple(projectVersion);
    auto soft = ParseVersionTriple(softVersion);
    if (project < soft)
        return ProjectAge::Older;
    return project == soft ? ProjectAge::Same : ProjectAge::Newer;
}

std::string ReadProjectVersion(const std::filesystem::path& settingsFile, std::string_view softVersion)
{
    CConfigFile file;
    std::string version;
    if (!file.Load(settingsFile) || !file.GetString("SoftInfo", "szSoftVersion", version))
        return std::string(softVersion);
    return version;
}

} // namespace project
