/*
 * Moves the program settings between their file and the frame's structures. Reading starts from
 * the defaults and lays the stored keys over them, then settles the sounder path and screen rate,
 * with the registry as second source for the path. Writing puts out the whole set and learns the
 * outcome at the close.
 */
#include "shell/program_settings.h"

#include "platform/registry.h"
#include "project/configure_file.h"

namespace shell {
namespace {

// A key that is missing or empty keeps the default already in place; 0 is a value.
void readInt(const project::CConfigureFile& file, const char* key, int& member)
{
    // The value goes through a local, so a failed read cannot disturb the default in member.
    int value = 0;
    if (file.GetInt(key, value))
        member = value;
}

} // namespace

void ReadSounderProgramPath(SounderOtherSetting& link)
{
    using platform::registry::Root;
    // Without this test the empty fallback of readString would wipe a path already held whenever
    // the key is absent.
    if (!platform::registry::keyExists(Root::CurrentUser, kSounderPathKey))
        return;
    link.szFathomixPath = platform::registry::readString(Root::CurrentUser, kSounderPathKey, kSounderPathValue, "");
}

void ReadProgramSettings(const std::filesystem::path& file, ProgramSettings& settings, SounderOtherSetting& link)
{
    // The reset comes before the load, so a failed load still hands back defaults and nothing of
    // the caller's earlier settings shows through.
    settings = ProgramSettings{};
    project::CConfigureFile config;
    if (!config.Load(file))
        return;

    // A stored 1 has no effect, as the member is set to 0 further down. A later write therefore
    // stores 0 unless the member is set in between.
    readInt(config, "bAutoStart", settings.m_bAutoStart);
    config.GetString("szAutoProject", settings.m_szAutoProject);
    readInt(config, "lbkColor", settings.m_lbkColor);
    readInt(config, "lgridColor", settings.m_lgridColor);
    readInt(config, "lboatColor", settings.m_lboatColor);
    readInt(config, "lPlanlineColor", settings.m_lPlanlineColor);
    readInt(config, "ldeepFontColor", settings.m_ldeepFontColor);
    readInt(config, "ldeepFontSize", settings.m_ldeepFontSize);
    readInt(config, "bDrawFormData", settings.m_bDrawFormData);
    readInt(config, "bShowDataView", settings.m_bShowDataView);
    readInt(config, "bShowDeepView", settings.m_bShowDeepView);
    readInt(config, "bShowInfoView", settings.m_bShowInfoView);
    readInt(config, "lDataViewWidth", settings.m_lDataViewWidth);
    // The frame never opens the last project by itself at start.
    settings.m_bAutoStart = 0;

    if (!config.GetString("szFathomixPath", link.szFathomixPath))
        ReadSounderProgramPath(link);
    double rate = 0.0;
    // A missing rate gives the default, not the rate link held before.
    link.dFathomixScrRate = config.GetDouble("dFathomixScrRate", rate) ? rate : kDefaultScreenRate;
}

// The key names are repeated here and in ReadProgramSettings and must match. As the file is
// rewritten whole, a key left out here is lost at the next write and reads as its default
// afterwards.
bool WriteProgramSettings(const std::filesystem::path& file, const ProgramSettings& settings,
                          const SounderOtherSetting& link, std::string& error)
{
    project::CConfigureFile config;
    config.Open(file);
    config.WriteInt("bAutoStart", settings.m_bAutoStart);
    config.WriteString("szAutoProject", settings.m_szAutoProject);
    config.WriteInt("lbkColor", settings.m_lbkColor);
    config.WriteInt("lgridColor", settings.m_lgridColor);
    config.WriteInt("lboatColor", settings.m_lboatColor);
    config.WriteInt("lPlanlineColor", settings.m_lPlanlineColor);
    config.WriteInt("ldeepFontColor", settings.m_ldeepFontColor);
    config.WriteInt("ldeepFontSize", settings.m_ldeepFontSize);
    config.WriteString("szFathomixPath", link.szFathomixPath);
    config.WriteDouble("dFathomixScrRate", link.dFathomixScrRate);
    // The panel layout keys follow the ten classic ones, so they survive the first close.
    config.WriteInt("bDrawFormData", settings.m_bDrawFormData);
    config.WriteInt("bShowDataView", settings.m_bShowDataView);
    config.WriteInt("bShowDeepView", settings.m_bShowDeepView);
    config.WriteInt("bShowInfoView", settings.m_bShowInfoView);
    config.WriteInt("lDataViewWidth", settings.m_lDataViewWidth);
    // Close is the one call whose result is checked. On success error is emptied, so no earlier
    // reason lingers.
    const bool ok = config.Close();
    error = ok ? std::string() : config.LastError();
    return ok;
}

} // namespace shell
