// The link between the survey program and the sounder program over the local link: the survey
// program's frame in this process, the sounder program's end of the link in a second process.
#include <gtest/gtest.h>

#include <QProcess>
#include <QScreen>
#include <QTreeWidget>

#include <csignal>
#include <optional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "acquisition/ui/sounder_link_module.h"
#include "acquisition_support.h"
#include "sounder_peer.h"
#include "platform/local_link.h"
#include "shell/ui/toolbar_prompt_dlg.h"

using namespace acqtest;

namespace {

namespace sl = platform::survey_link;

// The survey program's frame with the survey and the sounder link attached, surveying with a sounder.
struct SurveyEnd {
    FixedClock clock;
    ProjectFrame pf;
    acquisition::ui::CSounderLinkModule* link = nullptr;

    SurveyEnd()
    {
        auto survey = std::make_unique<acquisition::ui::CSurveyModule>(*pf.frame);
        auto module = std::make_unique<acquisition::ui::CSounderLinkModule>(*pf.frame, *survey);
        link = module.get();
        pf.frame->AttachModule(std::move(survey));
        pf.frame->AttachModule(std::move(module));
        pf.frame->m_ProjectSettings.nSounderUse = 1;
        pf.frame->m_bSurveying = 1;
        // The project is open already: no project dialog after the handshake.
        pf.frame->m_SounderLink.m_bProjectDialogPending = 0;
    }
    std::string peer() const { return pf.frame->m_SounderLink.m_hSounderWnd; }
    bool prompted(const QString& text) const
    {
        QTreeWidget* list = pf.frame->m_pPromptDlg->List();
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(0).endsWith(text))
                return true;
        return false;
    }
    const std::vector<double>& depths() const { return pf.frame->m_arrPendingDepths; }
};

TEST(SounderLink, TheSurveyProgramFindsTheSounderAndTheyExchangeDepthsAndMarks)
{
    SurveyEnd survey;
    SounderPeer sounder;
    const auto identity = sounder.waitLine("ready ");
    ASSERT_TRUE(identity);
    // The link thread's broadcast reaches the sounder, which answers with its identity and version.
    ASSERT_TRUE(sounder.waitLine("peer kestrova-"));
    ASSERT_TRUE(pumpUntil([&] { return survey.prompted(QStringLiteral("握手成功！")); }, 10000));
    EXPECT_EQ(survey.peer(), *identity);

    // Depths: each sentence lands in the depth arrays.
    sounder.command("depth 12.34");
    ASSERT_TRUE(pumpUntil([&] { return !survey.depths().empty(); }, 5000));
    EXPECT_NEAR(survey.depths().back(), 12.34, 1e-4);
    EXPECT_NEAR(survey.pf.frame->m_fDepthHigh, 12.34f, 1e-4);

    // Marks: four between two depth sentences are taken, the fifth is dropped.
    for (int i = 1; i <= 5; ++i)
        survey.link->Peer().SendMarkToSounderApp("$ESMARK,T00000" + std::to_string(i) + ",120000,3030.1,N,11415.2");
    ASSERT_TRUE(pumpUntil([&] { return sounder.count("mark ") == 4; }, 5000));
    pumpUntil([] { return false; }, 300);
    EXPECT_EQ(sounder.count("mark "), 4);
    // The next depth sentence makes room again.
    sounder.command("depth 12.50");
    survey.link->Peer().SendMarkToSounderApp("$ESMARK,T000006,120001,3030.1,N,11415.2");
    ASSERT_TRUE(pumpUntil([&] { return sounder.count("mark ") == 5; }, 5000));
    ASSERT_TRUE(pumpUntil([&] { return survey.depths().size() == 2; }, 5000));
}

TEST(SounderLink, TheSoundersAnnouncementReachesARunningSurveyProgram)
{
    SurveyEnd survey;
    // The survey program has stopped looking; the sounder program comes later and announces itself.
    survey.pf.frame->SounderLinkThread().Stop();
    SounderPeer sounder;
    const auto identity = sounder.waitLine("ready ");
    ASSERT_TRUE(identity);
    EXPECT_TRUE(survey.peer().empty());
    sounder.command("announce");
    ASSERT_TRUE(sounder.waitLine("peer kestrova-"));
    ASSERT_TRUE(pumpUntil([&] { return survey.peer() == *identity; }, 5000));
    sounder.command("depth 8.75");
    ASSERT_TRUE(pumpUntil([&] { return !survey.depths().empty(); }, 5000));
    EXPECT_NEAR(survey.depths().back(), 8.75, 1e-4);
}

TEST(SounderLink, AnotherLinkVersionIsRefused)
{
    SurveyEnd survey;
    SounderPeer sounder({QStringLiteral("--wrong-version")});
    ASSERT_TRUE(sounder.waitLine("ready "));
    ASSERT_TRUE(pumpUntil([&] { return survey.prompted(QStringLiteral("测深仪软件与Kestrova版本不匹配！")); }, 10000));
    EXPECT_TRUE(pumpUntil([&] { return survey.prompted(QStringLiteral("握手失败！")); }, 5000));
    EXPECT_FALSE(survey.prompted(QStringLiteral("握手成功！")));
}

TEST(SounderLink, MalformedFramesAndAPeerThatHangsOrDiesChangeNothing)
{
    SurveyEnd survey;
    SounderPeer sounder;
    ASSERT_TRUE(sounder.waitLine("ready "));
    ASSERT_TRUE(pumpUntil([&] { return survey.prompted(QStringLiteral("握手成功！")); }, 10000));

    // A frame whose length no frame has, and payloads that do not fit their code: the link drops
    // them and goes on.
    sounder.command("garbage");
    sounder.command("raw 7 x");
    sounder.command("raw 99 $GPTLV,001.00,1480,0.50,0.10,0.0,,");
    sounder.command("depth 3.5");
    ASSERT_TRUE(pumpUntil([&] { return !survey.depths().empty(); }, 5000));
    EXPECT_EQ(survey.depths().size(), 1u);
    EXPECT_NEAR(survey.depths().back(), 3.5, 1e-4);

    // A peer that does not read: every mark send gives up after its time-out.
    ASSERT_EQ(::kill(pid_t(sounder.pid()), SIGSTOP), 0);
    for (int i = 0; i < 50; ++i)
        survey.link->Peer().SendMarkToSounderApp(std::string(400, 'M'));
    // A peer that is gone: sends fail at once; the frame goes on.
    ::kill(pid_t(sounder.pid()), SIGKILL);
    sounder.process().waitForFinished(5000);
    survey.link->Peer().SendMarkToSounderApp("$ESMARK,T000001,120000,,,");
    survey.link->ArrangeWithSounderWindow();
    EXPECT_EQ(survey.depths().size(), 1u);
}

TEST(SounderLink, TheSurveyWindowTakesItsShareOfTheScreenTitleBarIncluded)
{
    SurveyEnd survey;
    CMainFrame& frame = *survey.pf.frame;
    frame.resize(400, 300);
    frame.show();
    ASSERT_TRUE(pumpUntil([&] { return frame.isVisible(); }, 10000));
    survey.link->ArrangeWithSounderWindow();
    const QRect area = frame.screen()->availableGeometry();
    sl::Rect share, sounderShare;
    sl::SplitWorkArea({area.x(), area.y(), area.width(), area.height()}, frame.m_SounderLink.dFathomixScrRate, &share,
                      &sounderShare);
    EXPECT_EQ(frame.frameGeometry(), QRect(share.x, share.y, share.width, share.height));
    EXPECT_GT(frame.geometry().top(), area.top()) << "the title bar is on the screen";
}

// As root a child can become another user and try the link; the link folder and the socket are
// opened to it, so only the listener's own check stands between it and the frame.
TEST(SounderLink, AnotherUsersProcessIsIgnored)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    SurveyEnd survey;
    survey.pf.frame->SounderLinkThread().Stop();
    const std::filesystem::path socket = platform::link::linkDir() / survey.pf.frame->LinkIdentity().toStdString();
    ASSERT_TRUE(std::filesystem::exists(socket));
    std::vector<std::pair<std::filesystem::path, mode_t>> opened;
    for (std::filesystem::path p = socket; p != p.root_path(); p = p.parent_path()) {
        struct stat st{};
        ::stat(p.c_str(), &st);
        opened.emplace_back(p, st.st_mode & 07777);
        ::chmod(p.c_str(), (st.st_mode & 07777) | 0777);
        if (p == survey.pf.folder.root())
            break;
    }

    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(3);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strncpy(addr.sun_path, socket.c_str(), sizeof addr.sun_path - 1);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
            ::_exit(1);
        const std::string self = "fathomix-" + std::to_string(::getpid()) + ".sock";
        const std::string frames =
            platform::link::encodeFrame(acquisition::CSounderLinkPeer::AnnounceCode(), self) +
            platform::link::encodeFrame(sl::LINK_CD_HWND, self) +
            platform::link::encodeFrame(sl::LINK_CD_DEPTH, std::string("$GPTLV,001.00,1480,0.50,0.10,0.0,,", 35));
        const bool written = ::write(fd, frames.data(), frames.size()) == ssize_t(frames.size());
        ::close(fd);
        ::_exit(written ? 0 : 2);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ::waitpid(child, &status, 0);
    for (auto it = opened.rbegin(); it != opened.rend(); ++it)
        ::chmod(it->first.c_str(), it->second);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the other user's process could not reach the socket";
    // Give the frame time to read what came.
    pumpUntil([] { return false; }, 500);
    EXPECT_TRUE(survey.peer().empty());
    EXPECT_TRUE(survey.depths().empty());
}

} // namespace
