// Record intake from a serial line at the sounder's rate, with a command waiting in the middle.
#include <gtest/gtest.h>

#include <QTest>
#include <atomic>
#include <csignal>
#include <sys/resource.h>

#include "fixture.h"
#include "pty_sounder.h"
#include "sounder/fathomix_doc.h"
#include "sounder/ui/fathomix_view.h"
#include "test_support.h"

using namespace sounder;
using testsupport::PtySounder;

namespace {

std::string pulseMessage(int n)
{
    std::string m = "$ESPULS," + std::to_string(1000 + n);
    for (int k = 1; k <= 60; ++k)
        m += "," + std::to_string(900 + 4 * k) + "," + std::to_string((k * 7 + n) % 101);
    return m + "\r\n";
}

TEST(RecordIntake, NoPulseIsLostWhileACommandWaitsForItsReply)
{
    testsupport::ProgramFolders folders("COM62");
    PtySounder sounder(62);
    sounder.script([](const std::string& line) {
        return line == "$ESHAND\r\n" || line == "$ESOPEN\r\n" ? std::string("$ESOK\r\n") : std::string();
    });
    const std::filesystem::path file = folders.root / "live.pl1";
    constexpr int kPulses = 35;
    {
        CFathomixDoc doc;
        CFathomixView view(doc, {});
        view.SetRecordFileChooser([&](const std::filesystem::path&) { return file; });
        view.OnInitialUpdate();
        ASSERT_TRUE(doc.port(0).IsOpen());
        view.OnSwitchMode(false);
        ASSERT_EQ(doc.m_sounderRunning, 1);
        view.OnRecord();
        ASSERT_EQ(doc.GetRunState(), kRecording);

        // The sounder pings seven times a second.
        std::atomic<int> sent{0};
        std::thread pinger([&] {
            for (int n = 0; n < kPulses; ++n) {
                sounder.write(pulseMessage(n));
                ++sent;
                std::this_thread::sleep_for(std::chrono::milliseconds(1000 / 7));
            }
        });
        ASSERT_TRUE(testsupport::waitFor([&] { return sent >= 10; }, 10000));
        // A query whose reply never comes: the window is blocked for a second while pulses arrive.
        SurveyGroup survey;
        EXPECT_EQ(doc.Echo().QuerySurvey(survey, true), 0);
        pinger.join();
        auto pulsesStored = [&] {
            int n = 0;
            for (std::int64_t i = 0; i < doc.Store().GetCount(); ++i)
                n += doc.Store().GetRecord(i)->kind() == CESPulse::kPulse;
            return n;
        };
        EXPECT_TRUE(testsupport::waitFor([&] { return pulsesStored() == kPulses; }, 10000)) << pulsesStored();
        EXPECT_EQ(view.Echogram()->Columns(), doc.Store().GetCount() - 1);
        EXPECT_EQ(view.DepthText(), QStringLiteral("10.34m"));
        view.OnRecord();
        EXPECT_EQ(doc.GetRunState(), kIdle);
        EXPECT_TRUE(folders.boxes.empty());
    }
    sounder.stopScript();

    // Reopened, the file holds every pulse in the order it came, between the recording's own records.
    CFathomixDoc doc;
    ASSERT_TRUE(doc.OpenForReplay(file));
    std::vector<std::uint32_t> kinds;
    std::vector<int> depths;
    for (std::int64_t i = 0; i < doc.Store().GetCount(); ++i) {
        const CESPulse* r = doc.Store().GetRecord(i);
        kinds.push_back(r->kind());
        if (r->kind() == CESPulse::kPulse)
            depths.push_back(r->first(0));
    }
    ASSERT_GE(kinds.size(), 3u);
    EXPECT_EQ(kinds[0], CESPulse::kFileInfo);
    EXPECT_EQ(kinds[1], CESPulse::kSettings);
    EXPECT_EQ(kinds[2], CESPulse::kRuler);
    ASSERT_EQ(depths.size(), std::size_t(kPulses));
    for (int n = 0; n < kPulses; ++n)
        EXPECT_EQ(depths[std::size_t(n)], 1000 + n);
}

TEST(RecordIntake, IdlePulsesUpdateTheReadOutButNotTheEchogram)
{
    testsupport::ProgramFolders folders("COM63");
    PtySounder sounder(63);
    CFathomixDoc doc;
    CFathomixView view(doc, {});
    view.OnInitialUpdate();
    sounder.write("$ESPULS,20,30,40\r\n$ESPULS,1234\r\n");
    ASSERT_TRUE(testsupport::waitFor([&] { return view.DepthText() == QStringLiteral("12.34m"); }));
    EXPECT_EQ(view.Echogram()->Columns(), 0);
    ASSERT_NE(doc.CurrentRecord(), nullptr);
    EXPECT_EQ(doc.CurrentRecord()->first(0), 1234u);
    EXPECT_EQ(doc.Store().GetCount(), 0);
    sounder.write("$ESPULS,20\r\n"); // 0.2 m shows as 0.00
    ASSERT_TRUE(testsupport::waitFor([&] { return view.DepthText() == QStringLiteral("0.00m"); }));
    EXPECT_FALSE(doc.DepthRangeValid() && doc.DepthMin() < 0.5);
}

TEST(RecordIntake, FullFileEndsTheRecordingVisibly)
{
    testsupport::ProgramFolders folders;
    CFathomixDoc doc;
    CFathomixView view(doc, {});
    view.SetRecordFileChooser([&](const std::filesystem::path&) { return folders.root / "full.pl1"; });
    doc.m_sounderRunning = 1;
    view.OnRecord();
    ASSERT_EQ(doc.GetRunState(), kRecording);
    // The disk takes the first window of the file and no more.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 300000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    CESPulse pulse;
    pulse.setKind(CESPulse::kPulse);
    for (int i = 0; i < 600 && doc.GetRunState() == kRecording; ++i)
        view.OnNewRecord(&pulse);
    ::setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(doc.GetRunState(), kIdle);
    EXPECT_FALSE(g_bRecording);
    ASSERT_TRUE(testsupport::waitFor([&] { return !folders.boxes.empty(); }));
    EXPECT_EQ(folders.boxes[0].kind, MB_KIND_ERROR);
}

} // namespace
