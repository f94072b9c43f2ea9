#pragma once
// The kestrova frame's structures the survey works on, without a frame: a project with the
// program's defaults, GPS1 an NMEA receiver on a projection the fixes fall in, and a host that keeps
// the survey's messages to itself. The fuzz targets of the survey's intake and the acquisition
// benchmarks drive the survey through them.
//
// Threads: one input at a time, on one thread.
#include <filesystem>
#include <string_view>

#include "acquisition/survey_acquisition.h"

namespace testsupport {

struct SurveyMembers : project::ProjectFrameData,
                       project::OpenProjectData,
                       shell::InstrumentPorts,
                       shell::SurveyFrameState {
    project::CSurveyFileSave files{*this};

    SurveyMembers()
    {
        files.InitProjectSettingsDefaults(m_ProjectSettings);
        ConvertPar& par = m_ConvertPar;
        InitCoordSystemDefaults(par);
        par.dDa = 6378137.0, par.dDf = 298.257223563, par.dTCenter = 114.0, par.dTy = 500000;
        m_ProjectSettings.nGPS1Use = 1;
        m_ProjectSettings.nGPS1Format = 0;
        m_ProjectSettings.nGPS1Type = 1;
        m_nYear = 2019, m_nMonth = 4, m_nDay = 12;
    }
    // A project whose every folder is the given one, with the file writer's messages dropped.
    explicit SurveyMembers(const std::filesystem::path& folder) : SurveyMembers()
    {
        files.SetMessageSink([](const project::UserMessage&) {});
        m_szProjectFolder = m_szDataFolder = m_szAdjustFolder = m_szUserFileFolder = folder;
        m_szProjectFileName = "survey.tak";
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

} // namespace testsupport
