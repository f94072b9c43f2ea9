/*
 * Starts real copies of the program as child processes, and also builds the application object
 * inside the test process, to check the one-copy rule, the registry write at start-up and the life
 * of the splash. InstanceWorld holds the private folders both ways share: start() hands them to a
 * child through its environment, and enter() turns this process to them, so it comes before
 * InitInstance. The socket file in the runtime folder shows that a copy is listening. The splash
 * tests need no world and work on the splash functions directly.
 */
#include "shell/ui/kestrova_app.h"

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QFile>
#include <QPushButton>
#include <QProcess>
#include <unistd.h>

#include "platform/registry.h"
#include "shell/program_settings.h"
#include "shell/ui/main_frame.h"
#include "shell/ui/splash_wnd.h"
#include "test_support.h"

namespace {

// A private world for the copies of the program: configuration, data and runtime folders.
class InstanceWorld {
public:
    InstanceWorld()
    {
        // The copies start no echo-sounder program: one started beside the program would outlive the test.
        QFile settings(QString::fromStdString((m_folders.config() / shell::kProgramSettingsFileName).string()));
        if (settings.open(QIODevice::WriteOnly))
            settings.write("[szFathomixPath]/nonexistent/fathomix\r\n");
    }

    // The socket the running copy listens on.
    QString instanceSocket() const
    {
        // The name carries the user's id and must match the one the program builds, or the waits
        // on this path run out.
        const auto dir = m_folders.run() / "survey-link";
        return QString::fromStdString(dir.string()) + QStringLiteral("/水上工程－Kestrova-") + QString::number(::getuid());
    }

    // The start is asynchronous, so callers wait for it before they judge the process. Destroying
    // a QProcess kills a child that still runs, so a test that leaves early through an ASSERT
    // leaves no copy behind.
    std::unique_ptr<QProcess> start()
    {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(m_folders.environment());
        process->setProgram(QStringLiteral(KESTROVA_BINARY));
        process->start();
        return process;
    }

    // Makes this test process live in the same world.
    void enter() { m_folders.enter(); }

private:
    testsupport::PrivateFolders m_folders;
};

TEST(SingleInstance, SecondProgramEndsWhileTheFirstRuns)
{
    InstanceWorld world;
    auto first = world.start();
    ASSERT_TRUE(first->waitForStarted(10000));
    // Started before the first copy listens, the second could find nobody and become the running
    // copy itself.
    ASSERT_TRUE(testsupport::waitFor([&] { return QFile::exists(world.instanceSocket()); }, 20000));

    auto second = world.start();
    ASSERT_TRUE(second->waitForStarted(10000));
    EXPECT_TRUE(second->waitForFinished(20000));
    // A crash would also end the process, so a normal exit with code 0 is asked for as well.
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_EQ(first->state(), QProcess::Running);

    // A run with folders of its own (the same temporary folder) is the running copy of its world.
    InstanceWorld other;
    auto third = other.start();
    ASSERT_TRUE(third->waitForStarted(10000));
    // Either outcome ends the wait: a copy that wrongly quits fails the next check at once instead
    // of after 20 seconds.
    EXPECT_TRUE(testsupport::waitFor(
        [&] { return QFile::exists(other.instanceSocket()) || third->state() == QProcess::NotRunning; }, 20000));
    EXPECT_EQ(third->state(), QProcess::Running);
    EXPECT_EQ(first->state(), QProcess::Running);

    for (QProcess* p : {first.get(), third.get()}) {
        p->kill();
        p->waitForFinished(10000);
    }
}

TEST(SingleInstance, SecondProgramShowsTheRunningFrameMaximised)
{
    InstanceWorld world;
    world.enter();
    CKestrovaApp app;
    ASSERT_TRUE(app.InitInstance({QStringLiteral("kestrova")}));
    CMainFrame* frame = app.MainFrame();
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->isMaximized());
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("水上工程－Kestrova"));
    // The program's questions are Chinese, and so are Qt's standard buttons under them.
    QDialogButtonBox buttons(QDialogButtonBox::Yes | QDialogButtonBox::No);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Yes)->text(), QStringLiteral("是(&Y)"));
    EXPECT_EQ(buttons.button(QDialogButtonBox::No)->text(), QStringLiteral("否(&N)"));
    // The frame starts maximised, so it is restored first; otherwise the last check would pass
    // without the second copy doing anything.
    frame->showNormal();
    ASSERT_FALSE(frame->isMaximized());

    auto second = world.start();
    ASSERT_TRUE(second->waitForStarted(10000));
    // The running copy is this very process, so the wait has to keep its events going; QProcess's
    // own blocking wait would stop it from answering.
    ASSERT_TRUE(testsupport::waitFor([&] { return second->state() == QProcess::NotRunning; }, 20000));
    EXPECT_EQ(second->exitCode(), 0);
    // The second copy may be gone before its request is handled here, hence a further wait.
    EXPECT_TRUE(testsupport::waitFor([&] { return frame->isMaximized(); }, 5000));
}

TEST(StartUp, SounderLanguageIsWrittenOnlyUnderAnExistingKey)
{
    using platform::registry::Root;
    for (bool keyExists : {false, true}) {
        SCOPED_TRACE(keyExists);
        InstanceWorld world;
        world.enter();
        if (keyExists)
            platform::registry::createKey(Root::LocalMachine, CKestrovaApp::kSounderProgramKey);
        {
            CKestrovaApp app;
            ASSERT_TRUE(app.InitInstance({QStringLiteral("kestrova"), QStringLiteral("-Embedding")}));
        }
        // The application is destroyed by now, so a write at its exit would count too. Without the
        // key beforehand, neither key nor value may appear; with it, "Language" reads "1".
        EXPECT_EQ(platform::registry::keyExists(Root::LocalMachine, CKestrovaApp::kSounderProgramKey), keyExists);
        EXPECT_EQ(platform::registry::readValue(Root::LocalMachine, CKestrovaApp::kSounderProgramKey, "Language"),
                  keyExists ? std::optional<std::string>("1") : std::nullopt);
    }
}

TEST(StartUp, EmbeddingAndAutomationSwitchesTurnTheSplashOff)
{
    struct { QStringList args; bool splash; } cases[] = {
        {{"kestrova"}, true},
        {{"kestrova", "-Embedding"}, false},
        {{"kestrova", "/Automation"}, false},
        {{"kestrova", "project.tak"}, true},
    };
    // Only the two switches suppress the splash; a project file as argument, as in the last case,
    // leaves it on.
    for (const auto& c : cases)
        EXPECT_EQ(ShowSplashFromCommandLine(c.args), c.splash) << c.args.join(' ').toStdString();
}

// The splash ignores the crew's clicks and keys and goes by itself; a second request shows no second
// one.
TEST(StartUp, TheSplashStaysThroughClicksAndKeysAndGoesByItself)
{
    QWidget owner;
    // The switch belongs to the class, not to one splash, so it is turned off again at the end for
    // the tests that follow.
    CSplashWnd::EnableSplash(true);
    CSplashWnd::ShowSplash(&owner);
    CSplashWnd* splash = CSplashWnd::Current();
    ASSERT_NE(splash, nullptr);
    CSplashWnd::ShowSplash(&owner);
    EXPECT_EQ(CSplashWnd::Current(), splash);
    // Sent, not posted: the splash's timer gets no chance to run in between.
    const QPointF inside(splash->width() / 2.0, splash->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, inside, splash->mapToGlobal(inside), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, inside, splash->mapToGlobal(inside), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    for (QEvent* event : std::initializer_list<QEvent*>{&press, &release, &escape})
        QCoreApplication::sendEvent(splash, event);
    EXPECT_EQ(CSplashWnd::Current(), splash);
    EXPECT_TRUE(splash->isVisible());
    // The wait runs the event loop, which lets the splash's timer fire; 60 seconds is only the
    // upper limit.
    EXPECT_TRUE(QTest::qWaitFor([] { return CSplashWnd::Current() == nullptr; }, 60000));
    CSplashWnd::EnableSplash(false);
}

} // namespace
