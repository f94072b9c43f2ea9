// kestrova's own settings files; the first byte picks which: the program settings (kestrova.sys)
// and the project folder's data-view (DataViewConfig, every row parsed as the panel shows it),
// point-layout (PtLayoutConfig) and line-lock (LineLockConfig) settings. Each is read, its numbers
// are finite, and it is written back and read again.
#include "acquisition/line_lock_config.h"
#include "fuzz/fuzz_support.h"
#include "platform/paths.h"
#include "shell/data_view_config.h"
#include "shell/point_layout.h"
#include "shell/program_settings.h"

#include <array>
#include <string>

namespace {

void ProgramFile(std::string_view bytes)
{
    const auto file = fuzz::WriteFile(shell::kProgramSettingsFileName, bytes);
    shell::ProgramSettings settings;
    shell::SounderOtherSetting link;
    shell::ReadProgramSettings(file, settings, link);
    fuzz::RequireFinite(link.dFathomixScrRate, "screen share");
    std::string error;
    if (shell::WriteProgramSettings(file, settings, link, error))
        shell::ReadProgramSettings(file, settings, link);
}

void DataView(std::string_view bytes)
{
    const auto folder = fuzz::WriteFile(shell::kDataViewConfigFile, bytes).parent_path();
    shell::DataViewConfig config = shell::DefaultDataViewConfig();
    if (!shell::LoadDataViewConfig(folder, config))
        return;
    for (const std::string& item : config.items)
        shell::ParseTableRow(item);
    std::string error;
    if (shell::SaveDataViewConfig(folder, config, error))
        shell::LoadDataViewConfig(folder, config);
}

void PointLayout(std::string_view bytes)
{
    const auto folder = fuzz::WriteFile(shell::kPtLayoutConfigFile, bytes).parent_path();
    shell::PtLayoutConfig config;
    if (!shell::ReadPtLayoutConfig(folder, config))
        return;
    fuzz::RequireFinite(config.dMinLayoutPrompt, "stake-out prompt distance");
    fuzz::RequireFinite(config.dMaxLayoutPrompt, "stake-out prompt distance");
    std::string error;
    if (shell::WritePtLayoutConfig(folder, config, error))
        shell::ReadPtLayoutConfig(folder, config);
}

void LineLock(std::string_view bytes)
{
    const auto folder = fuzz::WriteFile(acquisition::kLineLockConfigName, bytes).parent_path();
    acquisition::LineLockSettings settings;
    if (!acquisition::ReadLineLockConfig(folder, settings))
        return;
    fuzz::RequireFinite(settings.dLockDis, "line-lock distance");
    std::string error;
    if (acquisition::WriteLineLockConfig(folder, settings, &error))
        acquisition::ReadLineLockConfig(folder, settings);
}

constexpr std::array kReaders{ProgramFile, DataView, PointLayout, LineLock};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The registry the program path may come from is the scratch folder's.
    static const bool redirected = [] {
        platform::paths::setConfigDir(fuzz::SideFolder());
        return true;
    }();
    (void)redirected;
    return fuzz::RunPicked(kReaders, data, size);
}
