// Start-up: the language value, one running copy, a pulse file on the command line, the frame.
#include <gtest/gtest.h>

#include <QLocalSocket>
#include <QProcess>
#include <QToolBar>
#include <QAction>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QMenu>
#include <unistd.h>

#include "fixture.h"
#include "platform/registry.h"
#include "sounder/fathomix_doc.h"
#include "sounder/language.h"
#include "sounder/string_table.h"
#include "sounder/ui/fathomix_app.h"
#include "sounder/ui/fathomix_view.h"
#include "sounder/ui/pulse_pic_box.h"
#include "sounder/ui/main_frame.h"
#include "sounder/recent_files.h"
#include "test_support.h"

using namespace sounder;

namespace {

TEST(Language, StoredValuesChooseTheResources)
{
    testsupport::ProgramFolders folders;
    struct Case {
        const char* stored; // nullptr: no value
        int value;
        bool chineseOnChineseSystem;
        bool chineseOnOtherSystem;
    } cases[] = {
        {nullptr, 200, true, false}, {"200", 200, true, false}, {"0", 0, false, false},
        {"1", 1, true, true},        {"7", 7, true, true},      {"abc", 0, false, false},
    };
    for (const Case& c : cases) {
        platform::registry::deleteKey(platform::registry::Root::LocalMachine, LanguageKeyPath());
        if (c.stored)
            platform::registry::writeString(platform::registry::Root::LocalMachine, LanguageKeyPath(), "Language",
                                            c.stored);
        const int value = LoadLanguage();
        EXPECT_EQ(value, c.value) << (c.stored ? c.stored : "(none)");
        EXPECT_EQ(IsChineseLanguage(value, true), c.chineseOnChineseSystem);
        EXPECT_EQ(IsChineseLanguage(value, false), c.chineseOnOtherSystem);
    }
    // A key without the value is like no key.
    platform::registry::deleteKey(platform::registry::Root::LocalMachine, LanguageKeyPath());
    platform::registry::createKey(platform::registry::Root::LocalMachine, LanguageKeyPath());
    EXPECT_TRUE(platform::registry::keyExists(platform::registry::Root::LocalMachine, LanguageKeyPath()));
    EXPECT_EQ(LoadLanguage(), 200);
    ASSERT_TRUE(SaveLanguage(0));
    EXPECT_EQ(platform::registry::readString(platform::registry::Root::LocalMachine,
                                             "SOFTWARE\\Braxe Surveying & Mapping\\Fathomix", "Language", ""),
              "0");
}

TEST(Language, BothColumnsOfTheStringTableAreFilled)
{
    for (int id : {ids::RecordFolder, ids::ExitQuestion, ids::RestartQuestion, ids::SurveyLine, ids::ExportSucceeded,
                   ids::RecordingSuffix, ids::ExportFailed, ids::RecordingStopped, 57601, 32793, ids::MenuFile}) {
        EXPECT_FALSE(LoadString(id, false).empty()) << id;
        EXPECT_FALSE(LoadString(id, true).empty()) << id;
    }
    EXPECT_EQ(LoadString(ids::RecordFolder, true), "水深数据");
    EXPECT_EQ(LoadString(ids::ExportSucceeded, false), "Succeed in exporting mark data.");
}

TEST(StartUp, OnlyPulseFileNamesOpen)
{
    EXPECT_TRUE(IsPulseFileName("D:/Deep Data/130730_0905.pl1"));
    EXPECT_TRUE(IsPulseFileName("a.PL1"));
    EXPECT_FALSE(IsPulseFileName("a.pl1.txt"));
    EXPECT_FALSE(IsPulseFileName("pl1"));
    EXPECT_FALSE(IsPulseFileName("notes.txt"));
}

// A small pulse file made through the store.
std::filesystem::path makePulseFile(const std::filesystem::path& path, int pulses)
{
    CLargeFileMapping<CESPulse> store;
    store.Open(path, true);
    for (int i = 0; i < pulses; ++i) {
        CESPulse r;
        r.setKind(CESPulse::kPulse);
        r.setFirst(0, std::uint16_t(500 + i));
        store.Append(r);
    }
    return path;
}

TEST(StartUp, PulseFileOnTheCommandLineReplays)
{
    testsupport::ProgramFolders folders;
    const auto file = makePulseFile(folders.root / "REPLAY.PL1", 20);
    CFathomixApp app;
    ASSERT_TRUE(app.InitInstance({QStringLiteral("fathomix"), QString::fromStdString(file.string())}));
    ASSERT_TRUE(testsupport::waitFor([&] { return g_bReplaying; }));
    EXPECT_EQ(app.Doc()->GetRunState(), kReplay);
    EXPECT_EQ(app.Doc()->PathName(), file);
    ASSERT_TRUE(testsupport::waitFor([&] { return app.Frame()->View()->Echogram()->Columns() >= 5; }));
    EXPECT_TRUE(app.Frame()->windowTitle().startsWith(QStringLiteral("TLQ-410")));

    // A file of another kind is refused with a message and leaves the replay's file open.
    EXPECT_FALSE(app.OpenDocumentFile(QString::fromStdString((folders.root / "notes.txt").string())));
    EXPECT_EQ(app.Doc()->PathName(), file);
    ASSERT_EQ(folders.boxes.size(), 1u);
    EXPECT_TRUE(folders.boxes[0].text.contains(QStringLiteral("notes.txt")));
    // A pulse file that cannot be opened says so.
    EXPECT_FALSE(app.OpenDocumentFile(QString::fromStdString((folders.root / "absent.pl1").string())));
    ASSERT_EQ(folders.boxes.size(), 2u);
    EXPECT_TRUE(folders.boxes[1].text.contains(QStringLiteral("absent.pl1")));
}

// Qt's own dialogs (file dialogs, standard buttons) speak the language the program starts in, not
// the system's.
TEST(StartUp, QtsStandardButtonsFollowTheProgramsLanguage)
{
    testsupport::ProgramFolders folders;
    const int before = LanguageValue();
    struct Case {
        const char* stored;
        const char* ok;
        const char* cancel;
    };
    for (const Case& c : {Case{"1", "确定", "取消"}, Case{"0", "OK", "Cancel"}}) {
        ASSERT_TRUE(platform::registry::writeString(platform::registry::Root::LocalMachine, LanguageKeyPath(),
                                                    "Language", c.stored));
        CFathomixApp app(QStringLiteral("FathomixTest-%1").arg(::getpid()));
        ASSERT_TRUE(app.InitInstance({QStringLiteral("fathomix")}));
        QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        EXPECT_EQ(buttons.button(QDialogButtonBox::Ok)->text(), QString::fromUtf8(c.ok)) << c.stored;
        EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QString::fromUtf8(c.cancel)) << c.stored;
    }
    ApplyLanguage(before);
}

TEST(StartUp, SecondCopyRaisesTheFirstAndEnds)
{
    // Folders of their own: a fathomix the user runs meanwhile is neither raised nor counted.
    testsupport::PrivateFolders folders;
    QProcessEnvironment env = folders.environment();
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    // No sounder port: the copies must not open a serial line of the machine.
    std::filesystem::create_directories(folders.config() / "fathomix");
    platform::TextFileWriter config;
    config.line("[COM_ES]");
    config.line("Port=");
    config.commit(folders.config() / "fathomix" / "Config.ini");

    QProcess first;
    first.setProcessEnvironment(env);
    first.start(QStringLiteral(FATHOMIX_BINARY), {});
    ASSERT_TRUE(first.waitForStarted());
    const auto linkFolder = QString::fromStdString((folders.run() / "survey-link").string());
    const QString server = linkFolder + QStringLiteral("/Fathomix-%1").arg(::getuid());
    ASSERT_TRUE(testsupport::waitFor(
        [&] {
            QLocalSocket probe;
            probe.connectToServer(server);
            return probe.waitForConnected(100);
        },
        30000));

    QProcess second;
    second.setProcessEnvironment(env);
    second.start(QStringLiteral(FATHOMIX_BINARY), {});
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    QByteArray said;
    EXPECT_TRUE(testsupport::waitFor(
        [&] {
            said += first.readAllStandardError();
            return said.contains("shown at the request of a second copy");
        },
        10000));
    EXPECT_EQ(first.state(), QProcess::Running);
    first.kill();
    first.waitForFinished();
}

TEST(MainFrame, ViewsBarsAndCloseGuard)
{
    testsupport::ProgramFolders folders;
    ApplyLanguage(kLanguageEnglish);
    CFathomixDoc doc;
    CMainFrame frame(doc);
    frame.show();
    EXPECT_EQ(frame.ActiveViewId(), 101);
    EXPECT_FALSE(frame.FileBar()->isVisible() || frame.ReplayBar()->isVisible() || frame.ControlBar()->isVisible());

    frame.SwitchView(102);
    QWidget* terminal = frame.TerminalView();
    frame.SwitchView(101);
    frame.SwitchView(102);
    EXPECT_EQ(frame.TerminalView(), terminal);
    frame.SwitchView(101);

    frame.ShowFileBar();
    frame.ShowReplayBar();
    EXPECT_TRUE(frame.ReplayBar()->isVisible());
    EXPECT_FALSE(frame.FileBar()->isVisible());
    frame.ShowFileBar();
    EXPECT_FALSE(frame.ReplayBar()->isVisible());

    // Cancel keeps the program running; the question names the program.
    folders.answer = 0;
    EXPECT_FALSE(frame.close());
    ASSERT_EQ(folders.boxes.size(), 1u);
    EXPECT_EQ(folders.boxes[0].text, QStringLiteral("Are you sure to exit Fathomix ?"));
    EXPECT_TRUE(folders.boxes[0].yesNo);
    EXPECT_EQ(folders.boxes[0].caption, QStringLiteral("TLQ-410"));
    // The language change closes without asking.
    frame.CloseWithoutAsking();
    EXPECT_FALSE(frame.isVisible());
    EXPECT_EQ(folders.boxes.size(), 1u);
}

// Triggers the menu command with the given id.
void trigger(CMainFrame& frame, int id)
{
    for (QAction* a : frame.findChildren<QAction*>())
        if (a->data().toInt() == id && !a->menu()) {
            a->trigger();
            return;
        }
    ADD_FAILURE() << "no command " << id;
}

TEST(MainFrame, LanguageChangeAsksOnceAndTakesEffectAtTheNextStart)
{
    testsupport::ProgramFolders folders;
    SaveLanguage(kLanguageEnglish);
    ApplyLanguage(LoadLanguage());
    CFathomixDoc doc;
    CMainFrame frame(doc);
    frame.show();
    trigger(frame, 32828); // English again: nothing to ask
    EXPECT_TRUE(folders.boxes.empty());
    folders.answer = 0;
    trigger(frame, 32829); // Chinese, cancelled
    ASSERT_EQ(folders.boxes.size(), 1u);
    EXPECT_TRUE(folders.boxes[0].text.startsWith(QStringLiteral("Application need to restart")));
    EXPECT_EQ(LoadLanguage(), kLanguageEnglish);
    EXPECT_TRUE(frame.isVisible());
    folders.answer = 1;
    trigger(frame, 32829); // Chinese, confirmed: stored, and the frame closes without the exit question
    EXPECT_EQ(LoadLanguage(), kLanguageChinese);
    EXPECT_EQ(folders.boxes.size(), 2u);
    EXPECT_FALSE(frame.isVisible());
}

TEST(MainFrame, HelpAndUpdaterSayPlainlyWhenMissingAndStartDetached)
{
    testsupport::ProgramFolders folders;
    ApplyLanguage(kLanguageEnglish);
    CFathomixDoc doc;
    CMainFrame frame(doc);
    frame.OnFirmwareUpdate(); // no updater beside the test program
    ASSERT_EQ(folders.boxes.size(), 1u);
    EXPECT_TRUE(folders.boxes[0].text.startsWith(QStringLiteral("The firmware updater is not installed")));
    // A present program starts and the caller does not wait for it: the program ends only once the
    // test, after the start has returned, lets it (a start that waited would never return).
    const auto script = folders.root / "waits.sh";
    const auto release = folders.root / "release";
    platform::TextFileWriter w;
    // It also ends once the test's folder is gone, so it never outlives the test holding its output.
    w.text("#!/bin/sh\nwhile [ ! -e '" + release.string() + "' ] && [ -d '" + folders.root.string() +
           "' ]; do sleep 0.05; done\n");
    w.commit(script);
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    EXPECT_TRUE(StartDetached(QString::fromStdString(script.string()), {}));
    platform::TextFileWriter().commit(release);
    EXPECT_FALSE(StartDetached(QString::fromStdString((folders.root / "absent").string()), {}));
}

// The recent-file list: a new recording goes first, an entry never appears twice, four at most,
// and a start takes the pulse files out.
TEST(RecentFiles, NewestFirstFourAtMostAndNoPulseFilesAfterAStart)
{
    testsupport::ProgramFolders folders;
    CleanRecentFiles();
    EXPECT_TRUE(ReadRecentFiles().empty());
    EXPECT_FALSE(platform::registry::keyExists(platform::registry::Root::CurrentUser,
                                               "Software\\Braxe Haldon\\Fathomix\\Recent File List"));
    for (const char* path : {"/d/a.pl1", "/d/notes.txt", "/d/b.pl1", "/d/c.PL1", "/d/e.pl1"})
        AddRecentFile(path);
    EXPECT_EQ(ReadRecentFiles(), (std::vector<std::string>{"/d/e.pl1", "/d/c.PL1", "/d/b.pl1", "/d/notes.txt"}));
    AddRecentFile("/d/b.pl1");
    EXPECT_EQ(ReadRecentFiles(), (std::vector<std::string>{"/d/b.pl1", "/d/e.pl1", "/d/c.PL1", "/d/notes.txt"}));
    CleanRecentFiles();
    EXPECT_EQ(ReadRecentFiles(), (std::vector<std::string>{"/d/c.PL1", "/d/notes.txt"}));
}

// A recording begun by the document enters the list, with its parameter log beside it.
TEST(RecentFiles, ANewRecordingEntersTheList)
{
    testsupport::ProgramFolders folders;
    CFathomixDoc doc;
    const auto file = folders.root / "0730_0905.pl1";
    ASSERT_TRUE(doc.BeginRecordFile(file));
    ASSERT_FALSE(ReadRecentFiles().empty());
    EXPECT_EQ(ReadRecentFiles().front(), file.string());
}

} // namespace
