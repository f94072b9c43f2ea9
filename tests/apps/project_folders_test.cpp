// Project folders as a crew's machine has them: a folder made on Windows arrives with its name in
// GBK bytes (no UTF-8), and the project in it is opened from the recent list and surveyed like any
// other; settings saves cut short by a kill leave nothing that the next start keeps.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QMessageBox>
#include <QProcess>

#include <filesystem>
#include <fstream>

#include "composed_kestrova.h"
#include "geodesy/point_conversion.h"
#include "platform/text.h"
#include "project/recent_projects.h"
#include "screenshot.h"
#include "shell/command_ids.h"
#include "survey_receiver.h"

namespace {

using namespace shell::cmd;

namespace fs = std::filesystem;
using apptest::ComposedKestrova;
using apptest::ModalWindows;
using apptest::bytesOf;
using apptest::closeAnswering;

constexpr int kPort = 74;
// "测量" in GBK: what a folder made on Windows is called on a Linux disk after a plain copy.
const std::string kGbkFolderName = "\xB2\xE2\xC1\xBF";

// A project as it arrives from a Windows machine: made in folders' data root, then its folder
// renamed to "测量" in GBK bytes and the recent list written as the Windows program writes it (GBK).
struct WindowsProject {
    fs::path gbkFolder, recentFile;
    std::string takName;
};

WindowsProject projectFromWindows(const std::shared_ptr<testsupport::PrivateFolders>& folders)
{
    WindowsProject p;
    fs::path made;
    {
        ComposedKestrova first(folders);
        EXPECT_TRUE(first.ok());
        ModalWindows modals;
        EXPECT_TRUE(first.createProject(modals, QStringLiteral("river")));
        made = first.frame().m_szProjectFolder.parent_path();
        p.takName = first.frame().m_szProjectFileName;
        p.recentFile = first.frame().m_szUserFileFolder / project::kRecentFileName;
        EXPECT_TRUE(closeAnswering(first, modals));
    }
    p.gbkFolder = made.parent_path() / kGbkFolderName;
    fs::rename(made, p.gbkFolder);
    std::ofstream recent(p.recentFile, std::ios::binary | std::ios::trunc);
    recent << "[" << platform::utf8ToGbk(project::kRecentSection) << "]\r\nRECENT0=" << (p.gbkFolder / p.takName).string()
           << "\r\n";
    return p;
}

// Plays fixes into the survey until the record file holds three lines; true when it does.
bool recordThreeFixes(ComposedKestrova& kestrova, testsupport::PtyPair& pty, const fs::path& recordFile)
{
    const double lonDeg = DmsToDegrees(kestrova.frame().m_ConvertPar.dTCenter) + 0.1;
    int second = 0;
    const auto recorded = [&] { return platform::splitLines(bytesOf(recordFile)).size() >= 3; };
    for (int sent = 0; !recorded() && sent < 30; ++sent)
        if (!pty.send(apptest::ggaAt(second++, 30.5, lonDeg, 10.0)) || testsupport::waitFor(recorded, 1000))
            break;
    return recorded();
}

TEST(ProjectFolders, AProjectInAGbkNamedFolderOpensFromTheRecentListAndRecords)
{
    // The records would set the computer's clock from the fixes' time: it stands still here.
    acqtest::FixedClock clock;
    auto folders = std::make_shared<testsupport::PrivateFolders>();
    const WindowsProject windows = projectFromWindows(folders);
    const fs::path& gbkFolder = windows.gbkFolder;
    const fs::path& recentFile = windows.recentFile;
    const std::string& takName = windows.takName;

    ComposedKestrova kestrova(folders);
    ASSERT_TRUE(kestrova.ok());
    ModalWindows modals;
    // "打开工程" lists the project by the folder's Chinese name and opens it.
    QString shown;
    modals.answerDialog<project::ui::CNewOpenDlg>([&shown](project::ui::CNewOpenDlg& dialog) {
        testsupport::saveScreenshot(dialog, QStringLiteral("new_open_gbk_folder"));
        const QListWidget* list = projecttest::child<QListWidget>(dialog, "projectList");
        if (list->count() <= 1) {
            dialog.reject(); // the project was dropped from the list: nothing to open
            return;
        }
        shown = list->item(1)->text();
        projecttest::click(dialog, "ok");
    });
    ASSERT_TRUE(kestrova.run(ID_OPEN_PROJECT));
    CMainFrame& frame = kestrova.frame();
    ASSERT_TRUE(frame.IsProjectOpen()) << modals.boxTexts().join('|').toStdString();
    EXPECT_TRUE(shown.contains(QString::fromUtf8("测量"))) << shown.toStdString();
    EXPECT_EQ(frame.m_szProjectFolder.parent_path(), gbkFolder);
    EXPECT_EQ(frame.m_szProjectFileName, takName);
    EXPECT_TRUE(frame.windowTitle().contains(QString::fromUtf8("测量/"))) << frame.windowTitle().toStdString();

    testsupport::PtyPair pty(kPort);
    ASSERT_TRUE(pty.ok());
    apptest::useReceiverOn(frame, pty);
    ASSERT_TRUE(kestrova.run(ID_START_SURVEY));
    const fs::path recordFile = kestrova.survey().m_strRecordFile;
    EXPECT_EQ(recordFile.parent_path().parent_path(), gbkFolder);
    const bool recorded = recordThreeFixes(kestrova, pty, recordFile);
    ASSERT_TRUE(kestrova.run(ID_STOP_SURVEY));
    EXPECT_TRUE(recorded) << recordFile;
    EXPECT_FALSE(modals.sawBoxWith(QString::fromUtf8("错误"))) << modals.boxTexts().join('|').toStdString();

    // The recent list keeps the folder's bytes for the Windows program and for the next start.
    ASSERT_TRUE(closeAnswering(kestrova, modals));
    std::vector<std::string> recent;
    ASSERT_TRUE(project::ReadRecentProjects(recentFile, recent));
    EXPECT_EQ(recent, std::vector<std::string>{(gbkFolder / takName).string()}) << bytesOf(recentFile);
    EXPECT_NE(bytesOf(recentFile).find(kGbkFolderName + "/" + takName), std::string::npos) << "GBK, as Windows writes it";
    EXPECT_FALSE(fs::exists(gbkFolder.parent_path() / "测量")) << "nothing was made under the folder's UTF-8 name";
}

TEST(ProjectFolders, TheRecentEntryOfAGbkFolderOpensThatFolderBesideItsUtf8Twin)
{
    acqtest::FixedClock clock;
    auto folders = std::make_shared<testsupport::PrivateFolders>();
    const WindowsProject windows = projectFromWindows(folders);
    // A folder of the same name in UTF-8 beside it, with a project of the same name.
    const fs::path utf8Folder = windows.gbkFolder.parent_path() / "测量";
    fs::copy(windows.gbkFolder, utf8Folder, fs::copy_options::recursive);

    ComposedKestrova kestrova(folders);
    ASSERT_TRUE(kestrova.ok());
    ModalWindows modals;
    ASSERT_TRUE(kestrova.openRecentProject(modals)) << modals.boxTexts().join('|').toStdString();
    CMainFrame& frame = kestrova.frame();
    EXPECT_EQ(frame.m_szProjectFolder.parent_path(), windows.gbkFolder) << "the folder whose bytes the list holds";

    testsupport::PtyPair pty(kPort);
    ASSERT_TRUE(pty.ok());
    apptest::useReceiverOn(frame, pty);
    ASSERT_TRUE(kestrova.run(ID_START_SURVEY));
    const fs::path recordFile = kestrova.survey().m_strRecordFile;
    const bool recorded = recordThreeFixes(kestrova, pty, recordFile);
    ASSERT_TRUE(kestrova.run(ID_STOP_SURVEY));
    EXPECT_TRUE(recorded) << recordFile;
    EXPECT_EQ(recordFile.parent_path().parent_path(), windows.gbkFolder);
    EXPECT_TRUE(fs::is_empty(utf8Folder / "Data")) << "no record went into the twin";
    ASSERT_TRUE(closeAnswering(kestrova, modals));
}

} // namespace

namespace {

// A program of the suite in a process of its own, in the test's folders, that a test can kill as a
// power cut or a crash does.
class KillableProgram {
public:
    explicit KillableProgram(const testsupport::PrivateFolders& folders)
    {
        QProcessEnvironment env = folders.environment();
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        m_process.setProcessEnvironment(env);
        m_process.start(QStringLiteral(LINK_PEER_BINARY), {});
    }
    ~KillableProgram() { killHard(); }
    // The program's line "ready <identity>" once it listens; empty when it never does.
    QString identity()
    {
        QString line;
        testsupport::waitFor([&] {
            m_output += m_process.readAllStandardOutput();
            const qsizetype at = m_output.indexOf("ready ");
            if (at < 0 || m_output.indexOf('\n', at) < 0)
                return false;
            line = QString::fromUtf8(m_output.mid(at + 6, m_output.indexOf('\n', at) - at - 6)).trimmed();
            return true;
        }, 20000);
        return line;
    }
    pid_t pid() const { return pid_t(m_process.processId()); }
    // SIGKILL, and the process reaped: nothing of it runs any more.
    void killHard()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.kill();
        m_process.waitForFinished(10000);
    }

private:
    QProcess m_process;
    QByteArray m_output;
};

// What a kill leaves: the link socket of the killed program, and the temporary files of its saves
// beside the settings and in the project. The next start removes them, and nothing else.
TEST(ProjectFolders, TheNextStartRemovesWhatAKilledProgramLeftAndNothingElse)
{
    auto folders = std::make_shared<testsupport::PrivateFolders>();
    fs::path project;
    {
        ComposedKestrova first(folders);
        ASSERT_TRUE(first.ok());
        ModalWindows modals;
        ASSERT_TRUE(first.createProject(modals, QStringLiteral("harbour")));
        project = first.frame().m_szProjectFolder;
        ASSERT_TRUE(closeAnswering(first, modals));
    }

    KillableProgram killed(*folders);
    const QString identity = killed.identity();
    ASSERT_FALSE(identity.isEmpty());
    const fs::path socket = folders->run() / "survey-link" / identity.toStdString();
    ASSERT_TRUE(fs::exists(socket));
    // Saves it was making when it was killed (as the settings writer names them), and files of the
    // crew's own that merely look alike.
    const std::string tail = ".~" + std::to_string(killed.pid()) + "-Kd93xQ.tmp";
    const fs::path stale[] = {folders->config() / ("kestrova.ini" + tail), project / ("harbour.tak" + tail),
                              project / "Data" / ("T1.org" + tail)};
    const fs::path kept[] = {folders->config() / "kestrova.ini.tmp", project / "harbour.tak.tmp",
                             project / "Data" / "notes.tmp"};
    for (const auto& list : {std::cref(stale), std::cref(kept)})
        for (const fs::path& file : list.get())
            std::ofstream(file) << "half";
    killed.killHard();
    ASSERT_TRUE(fs::exists(socket)) << "a killed program leaves its socket";

    ComposedKestrova again(folders);
    ASSERT_TRUE(again.ok());
    EXPECT_FALSE(fs::exists(socket));
    EXPECT_FALSE(fs::exists(stale[0]));
    EXPECT_TRUE(fs::exists(again.folders().run() / "survey-link" / again.frame().LinkIdentity().toStdString()))
        << "its own socket stays";
    ModalWindows modals;
    ASSERT_TRUE(again.openRecentProject(modals));
    for (const fs::path& file : stale)
        EXPECT_FALSE(fs::exists(file)) << file;
    for (const fs::path& file : kept)
        EXPECT_TRUE(fs::exists(file)) << file;
    EXPECT_TRUE(closeAnswering(again, modals)) << modals.boxTexts().join(QLatin1Char('|')).toStdString();
}

} // namespace
