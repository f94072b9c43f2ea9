// The recording session without a window: what each command leaves in each state, the replay clock
// at the end of a file, the disk check, marks and the live depth.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>

#include "fixture.h"
#include "sounder/depth_para.h"
#include "sounder/fathomix_doc.h"
#include "sounder/large_file_mapping.h"
#include "sounder/mark_ctrl.h"
#include "sounder/recording_session.h"
#include "sounder/view_commands.h"

using namespace sounder;
namespace fs = std::filesystem;

namespace {

// A file as the program writes it: the file information, then `pulses` pulses.
fs::path writePulses(const fs::path& path, int pulses)
{
    // The store is local, so it is gone before the caller opens the path for replay. The file ends
    // up with pulses + 1 records.
    CLargeFileMapping<CESPulse> store;
    // An empty path tells the caller that the file could not be made.
    if (!store.Open(path, true))
        return {};
    CESPulse info;
    info.setKind(CESPulse::kFileInfo);
    store.Append(info);
    for (int i = 0; i < pulses; ++i) {
        CESPulse r;
        r.setKind(CESPulse::kPulse);
        // Distinct depths 100, 101 and so on let a test see which pulses were replayed and in what
        // order.
        r.setFirst(0, std::uint16_t(100 + i));
        store.Append(r);
    }
    return path;
}

// The starting points of the command table. enter() brings a fresh session to one of them.
enum class From { IdleNoFile, IdleRecordFile, IdleReplayFile, IdleEmptyFile, Recording, Replaying, Paused };

const char* nameOf(From from)
{
    // There is no default, so a compiler that warns about unhandled enumerators can point to a new
    // one. The return at the end covers values outside the enumeration.
    switch (from) {
    case From::IdleNoFile: return "idle without a file";
    case From::IdleRecordFile: return "idle with a new recording file";
    case From::IdleReplayFile: return "idle with a file opened for replay";
    case From::IdleEmptyFile: return "idle with an empty file opened for replay";
    case From::Recording: return "recording";
    case From::Replaying: return "replaying";
    case From::Paused: return "replay paused";
    }
    return "";
}

// Fixture with a document and a session working on it. Some tests call TearDown() and SetUp()
// themselves to get a fresh pair per table row; they must come as a pair, because TearDown() uses
// the session that SetUp() made.
class Session : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitDepthPara();
        MarkNumber::instance().Reset();
        doc = std::make_unique<CFathomixDoc>();
        session = std::make_unique<RecordingSession>(*doc);
        // A fixed answer of 1 TiB free keeps the results independent of the machine's disk. The
        // disk check test puts its own source in place.
        session->SetDiskSpaceSource([](const fs::path&) { return std::optional<DiskSpace>(DiskSpace{1ull << 40, 1ull << 40}); });
    }
    void TearDown() override
    {
        // The session was built on a reference to the document, so replay stops first, then the
        // session goes, then the document. The globals are put back last for the next test.
        session->StopReplay();
        session.reset();
        doc.reset();
        g_bRecording = false;
        g_fCurrentDepth = 0.0f;
    }

    // The later states are reached through the earlier ones by recursion. A failed ASSERT here
    // leaves only this call of enter(); the test that called it runs on with the failure recorded.
    void enter(From from)
    {
        switch (from) {
        case From::IdleNoFile: break;
        case From::IdleRecordFile: ASSERT_TRUE(doc->BeginRecordFile(folders.root / "new.pl1")); break;
        case From::IdleReplayFile: ASSERT_TRUE(doc->OpenForReplay(writePulses(folders.root / "day.pl1", 5))); break;
        case From::IdleEmptyFile:
            // The temporary stream creates a file of zero bytes and is closed at the end of this
            // statement, before the file is opened for replay.
            std::ofstream(folders.root / "none.pl1").flush();
            ASSERT_TRUE(doc->OpenForReplay(folders.root / "none.pl1"));
            break;
        case From::Recording:
            enter(From::IdleRecordFile);
            ASSERT_TRUE(session->StartRecording());
            break;
        case From::Replaying:
            enter(From::IdleReplayFile);
            session->Replay(false);
            break;
        case From::Paused:
            enter(From::Replaying);
            session->TogglePause();
            break;
        }
    }

    // Declared first and so destroyed last, after the document and session. It also outlives a
    // manual TearDown() and SetUp(), so table rows of one test share the same folder.
    testsupport::ProgramFolders folders;
    std::unique_ptr<CFathomixDoc> doc;
    std::unique_ptr<RecordingSession> session;
};

// What must hold after a command. Whether the replay clock runs is not listed, since it follows
// from `replaying` and `paused`.
struct After {
    RunState state;
    bool replaying;
    bool paused;
    bool recordingFlag;
};

TEST_F(Session, EachCommandLeavesItsStateAndTheReplayClockFollows)
{
    using Command = std::function<void(RecordingSession&)>;
    // The result of StartRecording() is dropped on purpose: the table judges a command by the
    // state it leaves, also where it is refused.
    const Command record = [](RecordingSession& s) { s.StartRecording(); };
    const Command stopRecord = [](RecordingSession& s) { s.StopRecording(); };
    const Command replay = [](RecordingSession& s) { s.Replay(false); };
    const Command pause = [](RecordingSession& s) { s.TogglePause(); };
    const Command stopReplay = [](RecordingSession& s) { s.StopReplay(); };
    const Command speed2 = [](RecordingSession& s) { s.ChangeSpeed(kReplay2x, false); };
    // Several rows expect no change: recording is refused during a replay, and "replay" on a
    // paused replay keeps it paused. Others switch over: "replay" ends a running recording, and a
    // speed button resumes a paused replay.
    const struct {
        From from;
        const char* command;
        Command run;
        After after;
    } cases[] = {
        {From::IdleNoFile, "record", record, {kIdle, false, false, false}},
        {From::IdleReplayFile, "record", record, {kIdle, false, false, false}},
        {From::IdleRecordFile, "record", record, {kRecording, false, false, true}},
        {From::Recording, "record", record, {kRecording, false, false, true}},
        {From::Replaying, "record", record, {kReplay, true, false, false}},
        {From::Recording, "stop recording", stopRecord, {kIdle, false, false, false}},
        {From::IdleNoFile, "replay", replay, {kIdle, false, false, false}},
        {From::IdleEmptyFile, "replay", replay, {kIdle, false, false, false}},
        {From::IdleReplayFile, "replay", replay, {kReplay, true, false, false}},
        {From::Recording, "replay", replay, {kReplay, true, false, false}},
        {From::Paused, "replay", replay, {kReplay, true, true, false}},
        {From::IdleReplayFile, "pause", pause, {kIdle, false, false, false}},
        {From::Replaying, "pause", pause, {kReplay, true, true, false}},
        {From::Paused, "pause", pause, {kReplay, true, false, false}},
        {From::Replaying, "stop replay", stopReplay, {kIdle, false, false, false}},
        {From::Paused, "stop replay", stopReplay, {kIdle, false, false, false}},
        {From::Paused, "2X", speed2, {kReplay, true, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(nameOf(c.from)) + ", then " + c.command);
        // Each row needs a new document and session, or the state left by the row before would
        // decide its result.
        TearDown();
        SetUp();
        enter(c.from);
        c.run(*session);
        EXPECT_EQ(session->State(), c.after.state);
        EXPECT_EQ(session->Replaying(), c.after.replaying);
        EXPECT_EQ(session->ReplayPaused(), c.after.paused);
        EXPECT_EQ(g_bRecording, c.after.recordingFlag);
        // The clock may run only while a replay is on and not paused, which also covers the idle
        // and recording rows.
        EXPECT_EQ(session->ReplayClockRunning(), c.after.replaying && !c.after.paused);
    }
}

TEST_F(Session, RecordingStartsWithItsOwnRecordsAndEndsItsTimers)
{
    // These must be set before the recording starts, because the start writes its records and sets
    // the mark timer from them.
    doc->m_displayParameter = 1;
    doc->MarkOut().MarkType = 2;
    doc->MarkOut().MarkTimer = 30;
    enter(From::Recording);
    // The start leaves three records: settings at index 1 and the ruler at 2, behind record 0. The
    // mark timer of 30 seconds is given in milliseconds, 30000, and 0 means it is off.
    ASSERT_EQ(doc->Store().GetCount(), 3);
    EXPECT_EQ(doc->Store().GetRecord(1)->kind(), CESPulse::kSettings);
    EXPECT_EQ(doc->Store().GetRecord(2)->kind(), CESPulse::kRuler);
    EXPECT_EQ(session->MarkTimerInterval(), 30000);
    session->StopRecording();
    EXPECT_EQ(session->MarkTimerInterval(), 0);
    // Outside a recording the program makes no records of its own but the marks' lines.
    session->AddRulerRecord();
    session->AddSettingsRecord();
    EXPECT_EQ(doc->Store().GetCount(), 3);
}

TEST_F(Session, ReplayRunsEveryRecordThenStandsAtTheStartUnlessItCycles)
{
    for (const bool cycle : {false, true}) {
        SCOPED_TRACE(cycle ? "cycling" : "not cycling");
        TearDown();
        SetUp();
        std::vector<std::uint16_t> seen;
        // The sink stands in for the view: it gets the records as the ticks deliver them. Records
        // other than pulses are noted as 0, so the file information shows up in the sequence.
        session->SetRecordSink([&](const CESPulse* r) {
            ASSERT_TRUE(session->Store(*r));
            seen.push_back(r->kind() == CESPulse::kPulse ? r->first(0) : 0);
        });
        // Set before the replay begins, so that the end of the file already finds the choice made.
        session->SetReplayCycle(cycle);
        enter(From::Replaying);
        // Five pulses and the file information make six records, one per tick. The sixth tick
        // reaches the end.
        for (int tick = 0; tick < 6; ++tick)
            session->ReplayStep();
        EXPECT_EQ(seen, (std::vector<std::uint16_t>{0, 100, 101, 102, 103, 104}));
        // The end of the file does not end the replay. Without cycling it is paused at record 0;
        // with cycling the clock goes on from there.
        EXPECT_TRUE(session->Replaying());
        EXPECT_EQ(session->ReplayPaused(), !cycle);
        EXPECT_EQ(session->ReplayClockRunning(), cycle);
        EXPECT_EQ(doc->CurrentRecord(), doc->Store().GetRecord(0));
        // While the jump list holds the replay, its ticks draw nothing.
        session->HoldReplay(true);
        session->ReplayStep();
        // Six entries as before: the held tick passed nothing to the sink, and there is no current
        // record meanwhile.
        EXPECT_EQ(seen.size(), 6u);
        EXPECT_EQ(doc->CurrentRecord(), nullptr);
    }
}

TEST_F(Session, SpeedButtonsSetTheirPeriodOrReturnToNormal)
{
    enter(From::Replaying);
    // Starts from the normal speed explicitly, so the first press is known to be a change.
    session->StartReplay(kReplayNormal, false);
    const struct {
        int pressed;
        int period;
    } presses[] = {{kReplay2x, 40}, {kReplay2x, 80}, {kReplay2x, 40}, {kReplay4x, 20}, {kReplay4x, 80}};
    // The rows build on one another, so their order matters. Normal is 80, 2X is 40 and 4X is 20.
    // Pressing the active speed again returns to 80, while 4X pressed during 2X goes straight to
    // 20.
    for (const auto& p : presses) {
        session->ChangeSpeed(p.pressed, false);
        EXPECT_EQ(session->ReplayPeriod(), p.period) << p.pressed;
    }
}

TEST_F(Session, TheDiskCheckWarnsWhenLowAndEndsTheRecordingAtTheLimit)
{
    const struct {
        const char* name;
        std::optional<std::uint64_t> free;
        DiskStatus status;
        RunState after;
    } cases[] = {
        {"enough", 5ull << 30, kDiskEnough, kRecording},
        {"low", 64ull << 20, kDiskLow, kRecording},
        {"at the limit", 10ull << 20, kDiskAtLimit, kIdle},
        {"nothing known", std::nullopt, kDiskEnough, kRecording},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        std::vector<int> told;
        // Connected before the recording starts, because the check under test runs within the
        // start.
        QObject::connect(session.get(), &RecordingSession::diskChecked, [&](int status) { told.push_back(status); });
        std::vector<fs::path> asked;
        session->SetDiskSpaceSource([&](const fs::path& folder) {
            asked.push_back(folder);
            return c.free ? std::optional<DiskSpace>(DiskSpace{100ull << 30, *c.free}) : std::nullopt;
        });
        // Nothing to check before a recording.
        EXPECT_EQ(session->CheckDisk(), kDiskEnough);
        EXPECT_TRUE(asked.empty());
        // At the limit, StartRecording() still returns true, as enter() asserts, but the check
        // made during the start has already put the session back to idle.
        enter(From::Recording);
        EXPECT_EQ(session->State(), c.after);
        EXPECT_EQ(told, std::vector<int>{c.status});
        ASSERT_EQ(asked.size(), 1u);
        // The source is asked about the folder that holds the recording, not about the file
        // itself.
        EXPECT_EQ(asked[0], folders.root);
    }
}

TEST_F(Session, MarksAreNumberedStoredWhileRecordingAndCarryTheDepth)
{
    enter(From::Recording);
    DepthPara().WaterLevel = 1.5f;
    // Counted after the start, since the recording has by then written records of its own.
    const std::int64_t before = doc->Store().GetCount();
    session->TakeLiveDepth(12.345f);
    session->AddMark();
    session->AddMark();
    ASSERT_EQ(doc->Store().GetCount(), before + 2);
    // The text begins at byte 4, behind the record's kind.
    const std::string first = doc->Store().GetRecord(before)->text(4, CESPulse::kSize - 4);
    const std::string second = doc->Store().GetRecord(before + 1)->text(4, CESPulse::kSize - 4);
    // rfind with position 0 tests for a prefix: it can match only at the very start.
    EXPECT_EQ(first.rfind("T000001,", 0), 0u) << first;
    EXPECT_EQ(second.rfind("T000002,", 0), 0u) << second;
    // The depth 12.345 appears with two decimals as 12.35, and the water level 1.5 as 1.50.
    EXPECT_NE(first.find(",LF,0.00,HF,12.35,,,,1.50\r\n"), std::string::npos) << first;
    // Idle, a mark still counts and goes out, but is not stored.
    session->StopRecording();
    const std::int64_t stored = doc->Store().GetCount();
    session->AddMark();
    EXPECT_EQ(doc->Store().GetCount(), stored);
    // The number moved on to 3 although this mark was not stored, so numbers in a file can have
    // gaps.
    EXPECT_EQ(MarkNumber::instance().Format(), "T000003");
}

TEST_F(Session, ALiveDepthIsShownOnlyAsANumberFromAQuarterMetre)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        // 0.25 itself is still accepted. Anything below it, and anything that is not a finite
        // number, is shown as 0.
        float given;
        float shown;
    } cases[] = {{0.2f, 0.0f}, {0.25f, 0.25f}, {12.3f, 12.3f}, {-3.0f, 0.0f}, {nan, 0.0f}, {inf, 0.0f}, {-inf, 0.0f}};
    int told = 0;
    QObject::connect(session.get(), &RecordingSession::depthChanged, [&] { ++told; });
    for (const auto& c : cases) {
        const int before = told;
        EXPECT_EQ(session->TakeLiveDepth(c.given), c.shown) << c.given;
        EXPECT_EQ(session->CurrentDepth(), c.shown) << c.given;
        // The signal comes once per call, even where a refused depth leaves the shown value at 0
        // as before.
        EXPECT_EQ(told, before + 1) << c.given;
    }
    // The infinities given above must not have reached the document's DepthMax, which would then
    // stay infinite.
    EXPECT_TRUE(std::isfinite(doc->DepthMax()));
}

} // namespace
