// Opening a project reaches the survey's own state through the frame's project steps.
#include <gtest/gtest.h>

#include "acquisition_support.h"
#include "devices/device_tables.h"
#include "platform/text.h"

using namespace acqtest;

TEST(ProjectSteps, DeviceFilesAreReadAgainAndThePositionStartsAfresh)
{
    ProjectFrame pf;
    CMainFrame& frame = *pf.frame;
    acquisition::CSurveyAcquisition& survey = acquisition::ui::AttachSurvey(frame);
    const size_t before = survey.m_DeviceTables.GpsDeviceCount();

    // A user receiver model appears in the device-file folder after the survey was attached.
    std::filesystem::create_directories(frame.m_szUserFileFolder);
    platform::TextFileWriter gpsDef;
    gpsDef.line("[用户接收机]");
    gpsDef.line("log gpgga ontime 1");
    gpsDef.line("");
    ASSERT_TRUE(gpsDef.commit(frame.m_szUserFileFolder / "gps.def"));

    survey.m_CurrentFix.nSolution = 10;
    survey.m_CurrentFix.dX = 1234.5;
    frame.NotifyProjectStep(CFrameModule::ProjectStep::LoadGpsDefFile);
    frame.NotifyProjectStep(CFrameModule::ProjectStep::ResetPositionData);
    EXPECT_GT(survey.m_DeviceTables.GpsDeviceCount(), before);
    EXPECT_EQ(survey.m_CurrentFix.nSolution, 5);
    EXPECT_EQ(survey.m_CurrentFix.dX, 0.0);
}
