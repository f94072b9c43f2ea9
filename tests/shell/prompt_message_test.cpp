#include "shell/prompt_message.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QRegularExpression>
#include <thread>

#include "shell/sounder_link.h"
#include "send_arrival.h"
#include "shell/ui/toolbar_prompt_dlg.h"
#include "test_support.h"

namespace {

const QRegularExpression kLine(QStringLiteral("^(\\d\\d):(\\d\\d):(\\d\\d) (\\d{4})-(\\d\\d)-(\\d\\d): (.*)$"));

QString rowText(CToolBarPromptDlg& panel, int row) { return panel.List()->topLevelItem(row)->text(0); }

TEST(PromptLine, FormatsTimeBeforeDate)
{
    std::tm t{};
    t.tm_hour = 8;
    t.tm_min = 5;
    t.tm_sec = 9;
    t.tm_year = 2014 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 7;
    EXPECT_EQ(shell::FormatPromptLine("端口打开", t), "08:05:09 2014-03-07: 端口打开");
}

TEST(PromptLine, LevelsHaveTheirColourAndImage)
{
    struct { int level; unsigned colour; int image; } cases[] = {
        {0, 0x00FF00, 5}, {1, 0xFF0000, 1}, {2, 0x0000FF, 3}, {3, 0x000000, 5}, {4, 0x000000, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(shell::PromptStyleForLevel(c.level).colour, c.colour);
        EXPECT_EQ(shell::PromptStyleForLevel(c.level).image, c.image);
    }
}

TEST(PromptPanel, WorkerThreadMessageReachesThePanelWithLevelAndTime)
{
    CToolBarPromptDlg panel;
    ASSERT_EQ(g_hPromptWnd.load(), panel.hwnd());

    bool returned = false;
    std::thread worker([&] {
        ShowPromptMessage("GPS1端口打开失败", 2);
        returned = true; // the send is synchronous: the row exists now
    });
    ASSERT_TRUE(testsupport::waitFor([&] { return panel.List()->topLevelItemCount() == 1; }));
    worker.join();
    EXPECT_TRUE(returned);

    const QRegularExpressionMatch match = kLine.match(rowText(panel, 0));
    ASSERT_TRUE(match.hasMatch()) << rowText(panel, 0).toStdString();
    EXPECT_EQ(match.captured(7), QStringLiteral("GPS1端口打开失败"));
    unsigned colour = 0;
    ASSERT_TRUE(panel.List()->ItemColor(0, colour));
    EXPECT_EQ(colour, 0x0000FFu);
    EXPECT_EQ(panel.List()->topLevelItem(0)->foreground(0).color(), QColor(255, 0, 0));
}

TEST(PromptPanel, KeepsOrderAndShowsTheLastOfManyLines)
{
    CToolBarPromptDlg panel;
    panel.resize(600, 120);
    panel.show();
    for (int i = 0; i < 1000; ++i)
        ShowPromptMessage("行" + std::to_string(i), i % 4);
    ASSERT_EQ(panel.List()->topLevelItemCount(), 1000);
    EXPECT_TRUE(rowText(panel, 0).endsWith(QStringLiteral(": 行0")));
    EXPECT_TRUE(rowText(panel, 1).endsWith(QStringLiteral(": 行1")));
    QCoreApplication::processEvents();
    const QRect last = panel.List()->visualItemRect(panel.List()->topLevelItem(999));
    EXPECT_TRUE(panel.List()->viewport()->rect().intersects(last));

    // Enter changes nothing.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(&panel, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(panel.List()->topLevelItemCount(), 1000);
}

TEST(PromptPanel, MessagesWithoutAPanelAreDropped)
{
    platform::HWND gone;
    {
        CToolBarPromptDlg panel;
        gone = panel.hwnd();
    }
    EXPECT_EQ(g_hPromptWnd.load(), gone); // the handle stays, the receiver is gone
    std::thread worker([] { ShowPromptMessage("无人接收", 1); });
    worker.join(); // returns without a user-interface thread answering
}

// Hooks that count the broadcasts and report to the message log.
shell::SounderLinkThread::Hooks countingHooks(std::atomic<int>& broadcasts)
{
    shell::SounderLinkThread::Hooks hooks;
    hooks.broadcast = [&broadcasts] { ++broadcasts; };
    hooks.prompt = [](const std::string& text, int level, platform::SendCanceller* canceller) {
        ShowPromptMessage(text, level, canceller);
    };
    return hooks;
}

// The link thread reports through the message log; shut-down must release it even while it waits
// for the user-interface thread, which is busy shutting down and does not handle the send.
TEST(SounderLinkThread, StopReleasesAThreadWaitingForTheMessageLog)
{
    CToolBarPromptDlg panel;
    shell::SounderLinkThread thread;
    std::atomic<int> broadcasts{0};
    const shell::SounderLinkThread::Hooks hooks = countingHooks(broadcasts);
    // The thread waits in its first message-log send; the user-interface thread stops it instead of
    // handling the send, as it does while it shuts down.
    bool runningWhileWaiting = false;
    testsupport::SendArrival arrival([&] {
        runningWhileWaiting = thread.IsRunning();
        thread.Stop();
        return false;
    });
    thread.Start(hooks, std::chrono::milliseconds(5));
    ASSERT_TRUE(testsupport::waitFor([&] { return arrival.arrived(); }));
    EXPECT_TRUE(runningWhileWaiting);
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_EQ(broadcasts, 0);
    EXPECT_EQ(panel.List()->topLevelItemCount(), 0) << "the released send is not shown";
}

TEST(SounderLinkThread, GivesUpAfterSixtyBroadcastsWithTwoFailureLines)
{
    CToolBarPromptDlg panel;
    shell::SounderLinkThread thread;
    std::atomic<int> broadcasts{0};
    const shell::SounderLinkThread::Hooks hooks = countingHooks(broadcasts);
    thread.Start(hooks, std::chrono::milliseconds(1));
    ASSERT_TRUE(testsupport::waitFor([&] { return !thread.IsRunning(); }));
    EXPECT_EQ(broadcasts, 61);
    ASSERT_EQ(panel.List()->topLevelItemCount(), 3);
    EXPECT_TRUE(rowText(panel, 0).endsWith(QString::fromUtf8(shell::kHandshakeStarted)));
    EXPECT_TRUE(rowText(panel, 1).endsWith(QString::fromUtf8(shell::kSounderNotFound)));
    EXPECT_TRUE(rowText(panel, 2).endsWith(QString::fromUtf8(shell::kHandshakeFailed)));
}

// The answer to the first broadcast ends the search at once: with a retry an hour away, a search
// that waited for its next try would never end within the wait.
TEST(SounderLinkThread, AnswerEndsTheSearch)
{
    shell::SounderLinkThread thread;
    std::atomic<bool> linked{false};
    std::atomic<int> broadcasts{0};
    shell::SounderLinkThread::Hooks hooks;
    hooks.broadcast = [&] {
        ++broadcasts;
        thread.SetVersionReply(1);
    };
    hooks.linked = [&] { linked = true; };
    thread.Start(hooks, std::chrono::hours(1));
    ASSERT_TRUE(testsupport::waitFor([&] { return !thread.IsRunning(); }, 30000));
    EXPECT_TRUE(linked);
    EXPECT_EQ(broadcasts, 1);
    EXPECT_EQ(thread.HandshakeTries(), 0);
}

} // namespace
