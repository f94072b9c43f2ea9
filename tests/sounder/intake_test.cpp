// Record intake from a serial line at the sounder's rate, with a command waiting in the middle.
#include <gtest/gtest.h>

#include <QTest>
#include <atomic>
#include <csignal>
#include <sys/resource.h>

#include "fixture.h"
#include "platform/local_link.h"
#include "pty_sounder.h"
#include "sounder/fathomix_doc.h"
#include "sounder/ui/fathomix_view.h"
#include "sounder/ui/pulse_pic_box.h"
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
        // A query whose reply never comes: the window waits a second on its event loop while pulses
        // arrive, and the view takes them all once the wait is over.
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

TEST(RecordIntake, LiveDepthsFlowAgainAfterAReplayWithoutThoseOfItsTime)
{
    testsupport::ProgramFolders folders("COM64");
    PtySounder sounder(64);
    const std::filesystem::path file = folders.root / "old.pl1";
    {
        CLargeFileMapping<CESPulse> store;
        ASSERT_TRUE(store.Open(file, true));
        CESPulse pulse;
        pulse.setKind(CESPulse::kPulse);
        for (int i = 0; i < 3; ++i) {
            pulse.setFirst(0, std::uint16_t(2000 + i));
            store.Append(pulse);
        }
    }
    CFathomixDoc doc;
    CFathomixView view(doc, {});
    view.OnInitialUpdate();
    // The survey program's end of the link: the depths it is given.
    platform::link::LocalLink survey(QStringLiteral("kestrova"));
    ASSERT_TRUE(survey.listen());
    doc.MarkPipe().PeerWindow = survey.identity();
    std::vector<std::string> depths;
    QObject::connect(&survey, &platform::link::LocalLink::frameReceived, [&](quint32, const QByteArray& bytes, qint64) {
        depths.push_back(bytes.split(',').value(1).toStdString());
    });
    auto given = [&](const std::string& d) { return std::find(depths.begin(), depths.end(), d) != depths.end(); };

    sounder.write("$ESPULS,1111\r\n");
    ASSERT_TRUE(testsupport::waitFor([&] { return given("011.11"); }, 20000));
    ASSERT_TRUE(doc.OpenForReplay(file));
    view.OnReplay();
    ASSERT_TRUE(g_bReplaying);
    ASSERT_TRUE(testsupport::waitFor([&] { return given("020.02"); }, 20000)) << "the replayed depths";
    // Pulses arrive while the replay runs, as the line's watcher hands them over: a command waiting
    // for its reply cuts out the first, the second waits in the device. The view hears of them then
    // and takes nothing while it replays; both are old when the replay ends.
    const std::string cutOut = "$ESPULS,777\r\n", waiting = "$ESPULS,778\r\n";
    doc.Echo().OnRawData(cutOut.data(), cutOut.size());
    doc.Echo().ApartMsg();
    doc.Echo().OnRawData(waiting.data(), waiting.size());
    QCoreApplication::sendPostedEvents();
    view.OnEndReplay();
    ASSERT_FALSE(g_bReplaying);

    sounder.write("$ESPULS,1234\r\n");
    ASSERT_TRUE(testsupport::waitFor([&] { return given("012.34"); }, 20000)) << "live depths flow again";
    EXPECT_EQ(view.DepthText(), QStringLiteral("12.34m"));
    EXPECT_FALSE(given("007.77") || given("007.78")) << "no depth of the replay's time";
    EXPECT_TRUE(folders.boxes.empty());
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
