/*
 * Saves and loads the line-lock settings through one shared visitor, so the writer and the reader
 * cannot disagree on section, keys or decimals.
 */
#include "acquisition/line_lock_config.h"

#include "project/config_file.h"
#include "project/settings_visitors.h"

namespace acquisition {

bool WriteLineLockConfig(const std::filesystem::path& folder, LineLockSettings settings, std::string* error)
{
    project::CConfigFile file;
    file.Open(folder / kLineLockConfigName);
    project::SettingsWriter writer(file, false);
    VisitLineLockConfig(writer, settings);
    // Success is known here and not at Open: the result of Close decides whether the settings
    // count as written.
    if (file.Close())
        return true;
    if (error)
        *error = file.LastError();
    return false;
}

bool ReadLineLockConfig(const std::filesystem::path& folder, LineLockSettings& settings)
{
    project::CConfigFile file;
    if (!file.Load(folder / kLineLockConfigName))
        return false;
    project::SettingsReader reader(file);
    VisitLineLockConfig(reader, settings);
    return true;
}

} // namespace acquisition
