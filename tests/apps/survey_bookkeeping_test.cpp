// The survey's own bookkeeping in the window a crew starts: point names continue across a restart
// of the program, and without a project nothing is recorded anywhere and the project's commands
// say why they do nothing.
#include <gtest/gtest.h>

#include <QDir>
#include <QMessageBox>
#include <QTemporaryDir>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "composed_kestrova.h"
#include "geodesy/point_conversion.h"
#include "platform/text.h"
#include "project/project_session.h"
#include "shell/command_ids.h"
#include "survey_receiver.h"

namespace {

using namespace shell::cmd;
namespace fs = std::filesystem;
using apptest::ComposedKestrova;
using apptest::ModalWindows;
using apptest::bytesOf;
using apptest::closeAnswering;

// Two tests drive the whole program through its menu commands and judge it by its message boxes,
// its frame state and the files it leaves. The first runs the program twice over the same folders;
// each run records points through surveyThreePoints, and pointNames reads them back, so the
// numbering must come from what the first run saved. The second starts in an empty working folder
// with no project open, tries commands that need one, and expects that folder to stay empty.
constexpr int kPort = 71;

// The point names (first column) of a record file.
std::vector<std::string> pointNames(const fs::path& recordFile)
{
    std::vector<std::string> names;
    const std::string bytes = bytesOf(recordFile);
    // A line without a comma is taken whole, since substr cuts the npos count at the line's end.
    for (std::string_view line : platform::splitLines(bytes))
        if (!line.empty())
            names.emplace_back(line.substr(0, line.find(',')));
    return names;
}

// A survey of three points with continuous naming ("续原来点名"), stopped; the record file.
fs::path surveyThreePoints(ComposedKestrova& kestrova, int firstSecond)
{
    // Made after the program, whose start-up reads the port map; it lasts for this call only, so
    // each run opens its own.
    testsupport::PtyPair pty(kPort);
    EXPECT_TRUE(pty.ok());
    CMainFrame& frame = kestrova.frame();
    apptest::useReceiverOn(frame, pty);
    frame.m_ProjectSettings.SaveConfig.nGPS1GetPtNameMode = 1;
    frame.m_ProjectSettings.SaveConfig.nGPS2GetPtNameMode = 1;
    EXPECT_TRUE(kestrova.run(ID_START_SURVEY));
    const fs::path recordFile = kestrova.survey().m_strRecordFile;
    const double lonDeg = DmsToDegrees(frame.m_ConvertPar.dTCenter) + 0.1;
    // Counts from the rows already there, so the wait is for three new ones even if the file is
    // not empty.
    const std::size_t before = pointNames(recordFile).size();
    const auto recorded = [&] { return pointNames(recordFile).size() >= before + 3; };
    // At most 30 fixes, a second apart in receiver time: from 40 they run from 12:00:40 to
    // 12:01:09. Running out is not reported here; the caller's comparison of names shows it.
    for (int second = firstSecond; !recorded() && second < firstSecond + 30; ++second)
        if (!pty.send(apptest::ggaAt(second, 30.5, lonDeg, 10.0)) || testsupport::waitFor(recorded, 1000))
            break;
    EXPECT_TRUE(kestrova.run(ID_STOP_SURVEY));
    return recordFile;
}

TEST(SurveyBookkeeping, PointNamesContinueAcrossARestartOfTheProgram)
{
    acqtest::FixedClock clock;
    auto folders = std::make_shared<testsupport::PrivateFolders>();
    fs::path settingsFile;
    {
        // The block destroys this program before the next one is built on the same folders.
        ComposedKestrova first(folders);
        ASSERT_TRUE(first.ok());
        ModalWindows modals;
        ASSERT_TRUE(first.createProject(modals, QStringLiteral("harbour")));
        settingsFile = first.frame().m_szProjectFolder / first.frame().m_szProjectFileName;
        const fs::path recordFile = surveyThreePoints(first, 0);
        EXPECT_EQ(pointNames(recordFile), (std::vector<std::string>{"1", "2", "3"}));
        // Read before the program closes, so stopping the survey must already have saved the last
        // number used. The line end keeps 3 from matching 30.
        EXPECT_NE(bytesOf(settingsFile).find("GPS1PotNum=3\r\n"), std::string::npos) << bytesOf(settingsFile);
        ASSERT_TRUE(closeAnswering(first, modals));
    }
    ComposedKestrova again(folders);
    ASSERT_TRUE(again.ok());
    ModalWindows modals;
    ASSERT_TRUE(again.openRecentProject(modals));
    // The next line's file, whose names go on from the first day's.
    const fs::path recordFile = surveyThreePoints(again, 40);
    EXPECT_EQ(pointNames(recordFile), (std::vector<std::string>{"4", "5", "6"}))
        << "the second day's points do not repeat the first day's names";
    EXPECT_NE(bytesOf(settingsFile).find("GPS1PotNum=6\r\n"), std::string::npos) << bytesOf(settingsFile);
    ASSERT_TRUE(closeAnswering(again, modals));
}

// The process's working folder for the life of the object.
class WorkingFolder {
public:
    WorkingFolder() : m_old(QDir::currentPath()) { QDir::setCurrent(m_dir.path()); }
    // Leaves the folder before m_dir's destructor removes it, as members go after this body.
    ~WorkingFolder() { QDir::setCurrent(m_old); }
    fs::path path() const { return m_dir.path().toStdString(); }

private:
    QTemporaryDir m_dir;
    QString m_old;
};

TEST(SurveyBookkeeping, WithoutAProjectStartRecordsNothingAndTheProjectCommandsSayWhy)
{
    acqtest::FixedClock clock;
    // Declared before the program, so it is in place at start-up and outlives it.
    WorkingFolder cwd;
    ComposedKestrova kestrova;
    ASSERT_TRUE(kestrova.ok());
    ASSERT_FALSE(kestrova.frame().IsProjectOpen());
    const QString needed = QString::fromUtf8(project::kNoProjectMessage.data(), int(project::kNoProjectMessage.size()));
    for (int id : {ID_START_SURVEY, ID_COORD_SYSTEM_SETUP, ID_SOLVE_PARAMETERS, ID_COORD_CONVERT,
                   project::ID_MODIFY_PROJECT}) {
        // Fresh for each command, so the list compared below holds this command's boxes alone:
        // none, or a second one, fails.
        ModalWindows modals;
        modals.answerBox(needed, QMessageBox::Ok);
        ASSERT_TRUE(kestrova.run(id)) << id << " stays enabled";
        EXPECT_EQ(modals.boxTexts(), QStringList{needed}) << id;
        EXPECT_FALSE(kestrova.frame().IsProjectOpen()) << id;
    }
    ModalWindows modals;
    EXPECT_FALSE(kestrova.frame().m_bSurveying);
    EXPECT_TRUE(fs::is_empty(cwd.path())) << "nothing lands in the working folder";
    EXPECT_TRUE(closeAnswering(kestrova, modals));
}

} // namespace
