#pragma once
// The kestrova frame's structures the survey works on, without a frame, for the fuzz targets that
// drive the survey's intake: a project in the scratch folder, GPS1 an NMEA receiver, messages kept
// to themselves. The computer's clock is never set (records would set it from their times) and the
// link with the sounder program lives in the scratch folder, so no frame reaches a running program.
//
// Threads: one input at a time, on one thread.
#include <QCoreApplication>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "acquisition/survey_acquisition.h"
#include "fuzz/fuzz_support.h"
#include "platform/paths.h"
#include "platform/system_clock.h"

namespace fuzz {

struct SurveyMembers : project::ProjectFrameData,
                       project::OpenProjectData,
                       shell::InstrumentPorts,
                       shell::SurveyFrameState {
    project::CSurveyFileSave files{*this};

    explicit SurveyMembers(const std::filesystem::path& folder)
    {
        files.SetMessageSink([](const project::UserMessage&) {});
        files.InitProjectSettingsDefaults(m_ProjectSettings);
        m_szProjectFolder = m_szDataFolder = m_szAdjustFolder = m_szUserFileFolder = folder;
        m_szProjectFileName = "survey.tak";
        ConvertPar& par = m_ConvertPar;
        InitCoordSystemDefaults(par);
        par.dDa = 6378137.0, par.dDf = 298.257223563, par.dTCenter = 114.0, par.dTy = 500000;
        m_ProjectSettings.nGPS1Use = 1;
        m_ProjectSettings.nGPS1Format = 0;
        m_ProjectSettings.nGPS1Type = 1;
        m_nYear = 2019, m_nMonth = 4, m_nDay = 12;
    }
    acquisition::SurveyFrameRefs refs()
    {
        return {.data = *this, .project = *this, .files = files, .ports = *this, .state = *this};
    }
};

class QuietHost : public acquisition::SurveyHost {
public:
    void Prompt(std::string_view, int) override {}
};

// Once per process: a Qt program (the survey's timers), the clock kept, the link and settings in the
// scratch folder.
inline void StartSurveyProcess()
{
    static int argc = 1;
    static char name[] = "fuzz_survey";
    static char* argv[] = {name, nullptr};
    static const bool started = [] {
        KeepLinkInSideFolder();
        const std::filesystem::path& scratch = SideFolder();
        platform::paths::setConfigDir(scratch / "config");
        platform::paths::setDataRoot(scratch / "data");
        platform::setSystemClockHook([](std::time_t) { return false; });
        new QCoreApplication(argc, argv);
        return true;
    }();
    (void)started;
}

} // namespace fuzz
