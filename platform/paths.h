#pragma once
// Where the programs keep their files on Linux, and how paths stored by the Windows programs
// (drive letters, backslashes) are read back.
#include <filesystem>
#include <string>
#include <string_view>

namespace platform::paths {

// The user's configuration folder of the suite: $SURVEY_CONFIG_DIR, else
// $XDG_CONFIG_HOME/survey-suite, else ~/.config/survey-suite. Created when missing.
std::filesystem::path configDir();

// The data root: what the Windows programs put on drive D:. $SURVEY_DATA_ROOT, else ~/survey-data.
// Created when missing.
std::filesystem::path dataRoot();

// Overrides for tests and for the settings dialogs; an empty path goes back to the default.
void setConfigDir(const std::filesystem::path& dir);
void setDataRoot(const std::filesystem::path& dir);

// A path as stored in a file of the Windows programs, made local: both separators are accepted; a
// drive letter ("D:\...") stands for the data root; a relative path is taken against `base` (the
// project folder). A path that is already a POSIX absolute path is kept.
std::filesystem::path fromStoredPath(std::string_view stored, const std::filesystem::path& base);

// A local path as the Windows programs store it: under the data root it becomes "D:\..." with
// backslashes; any other path is kept as it stands.
std::string toStoredPath(const std::filesystem::path& path);

} // namespace platform::paths
