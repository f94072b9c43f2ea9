// Opening a project reaches the survey's own state through the frame's project steps.
#include <gtest/gtest.h>

#include "acquisition_support.h"
#include "devices/device_tables.h"
#include "platform/text.h"

using namespace acqtest;

namespace {

// A device file of the user's own rows, in the device-file folder.
bool writeUserDeviceFile(const std::filesystem::path& file, std::initializer_list<std::string_view> lines)
{
    // The user folder may not exist yet in a fresh project. The lines are gathered in the writer
    // and written at commit, whose result goes back for the caller to assert.
    std::filesystem::create_directories(file.parent_path());
    platform::TextFileWriter writer;
    for (std::string_view line : lines)
        writer.line(line);
    return writer.commit(file);
}

} // namespace

// Fills the survey and the frame with leftovers of an earlier project, then sends two project
// steps through the frame. Both run before the first check, so the expectations describe their
// combined effect.
TEST(ProjectSteps, DeviceFilesAreReadAgainAndThePositionStartsAfresh)
{
    ProjectFrame pf;
    CMainFrame& frame = *pf.frame;
    acquisition::CSurveyAcquisition& survey = acquisition::ui::AttachSurvey(frame);
    // Taken after attaching and before the user's file is written, so a higher count later can
    // only come from reading the files again.
    const size_t before = survey.m_DeviceTables.GpsDeviceCount();

    // A user receiver model appears in the device-file folder after the survey was attached.
    ASSERT_TRUE(writeUserDeviceFile(frame.m_szUserFileFolder / "gps.def", {"[用户接收机]", "log gpgga ontime 1", ""}));

    // The leftovers must differ from the reset values to prove anything. A reset solution is 5,
    // not 0, so 10 serves here.
    survey.m_CurrentFix.nSolution = 10;
    survey.m_CurrentFix.dX = 1234.5;
    // The sounder's and the compass's state of the project before.
    frame.m_dCurrentDepth = 12.34;
    frame.m_fDepthHigh = 12.34f;
    frame.m_fDepthLow = 15.7f;
    frame.m_bDepthReceived = 1;
    // Each pending list gets an entry, because a depth left in one could still be used in the new
    // project.
    frame.m_arrPendingDepths.assign({12.34});
    frame.m_arrPendingDepthsHigh.assign({12.34});
    frame.m_arrPendingDepthsLow.assign({15.7});
    survey.m_CompassRecord.dHeading = 271.5;
    survey.m_nSounderBytes = 4096;
    frame.NotifyProjectStep(CFrameModule::ProjectStep::LoadGpsDefFile);
    frame.NotifyProjectStep(CFrameModule::ProjectStep::ResetPositionData);
    EXPECT_GT(survey.m_DeviceTables.GpsDeviceCount(), before);
    EXPECT_EQ(survey.m_CurrentFix.nSolution, 5);
    EXPECT_EQ(survey.m_CurrentFix.dX, 0.0);
    EXPECT_EQ(frame.m_dCurrentDepth, 0.0);
    EXPECT_EQ(frame.m_fDepthHigh, 0.0f);
    EXPECT_EQ(frame.m_fDepthLow, 0.0f);
    EXPECT_EQ(frame.m_bDepthReceived, 0);
    EXPECT_TRUE(frame.m_arrPendingDepths.empty());
    EXPECT_TRUE(frame.m_arrPendingDepthsHigh.empty());
    EXPECT_TRUE(frame.m_arrPendingDepthsLow.empty());
    EXPECT_EQ(survey.m_CompassRecord.dHeading, 0.0);
    EXPECT_EQ(survey.m_nSounderBytes, 0);
}

// Here the files exist before the survey is attached, and no project step is sent: attaching alone
// has to read them.
TEST(ProjectSteps, BothDeviceFilesAreReadWhenTheSurveyStarts)
{
    ProjectFrame pf;
    CMainFrame& frame = *pf.frame;
    // Tables built without the user's files give the counts to compare with, so the test doesn't
    // depend on how many models are built in.
    CDeviceTables builtIn;
    builtIn.BuildDeviceTables();
    ASSERT_TRUE(writeUserDeviceFile(frame.m_szUserFileFolder / "gps.def", {"[用户接收机]", "log gpgga ontime 1", ""}));
    ASSERT_TRUE(writeUserDeviceFile(frame.m_szUserFileFolder / "sounder.def", {"测深仪,DT,13,4,6,100"}));

    acquisition::CSurveyAcquisition& survey = acquisition::ui::AttachSurvey(frame);
    EXPECT_EQ(survey.m_DeviceTables.GpsDeviceCount(), builtIn.GpsDeviceCount() + 1);
    // Has to hold before the row is dereferenced below.
    ASSERT_EQ(survey.m_DeviceTables.SounderCount(), builtIn.SounderCount() + 1);
    // Positions start at 0, so the built-in count is the position of the first user row, which
    // follows the built-in ones.
    EXPECT_EQ(survey.m_DeviceTables.SounderAt(builtIn.SounderCount())->strName, "测深仪");
}
