// Depth intake: the raw lines of every sounder format and the link's depth texts, each read into the
// high- and low-frequency depths and the depth arrays the next record takes.
#include <gtest/gtest.h>

#include <algorithm>

#include "acquisition/depth_intake.h"
#include "acquisition/sounder_link_peer.h"
#include "acquisition/string_table.h"
#include "acquisition_support.h"
#include "platform/survey_link.h"

using namespace acqtest;
using acquisition::CDepthIntake;

namespace {

// Depths the frame held before the line came: a parse that does not set one must leave it.
constexpr float kOldHf = 99.0f;
constexpr float kOldLf = 88.0f;

struct Intake {
    FixedClock clock;
    ProjectFrame pf;
    RecordingHost host;
    acquisition::CSurveyAcquisition survey{acquisition::ui::FrameRefs(*pf.frame), host};
    CDepthIntake intake{acquisition::ui::FrameRefs(*pf.frame), survey, host, pf.frame->m_arrMultiChnListeners};

    void reset(int type)
    {
        pf.frame->m_ProjectSettings.nSounderType = type;
        pf.frame->m_fDepthHigh = kOldHf;
        pf.frame->m_fDepthLow = kOldLf;
        pf.frame->m_arrPendingDepths.clear();
        pf.frame->m_arrPendingDepthsHigh.clear();
        pf.frame->m_arrPendingDepthsLow.clear();
        intake.SelectSounderFormat();
    }
    // One line of a sounder serial port, as the port delivers it (for type 18 byte by byte).
    void line(const std::string& text)
    {
        if (pf.frame->m_ProjectSettings.nSounderType == 18) {
            for (unsigned char b : text)
                intake.OnSounderPortData(b, 1);
            return;
        }
        intake.OnSounderPortData(reinterpret_cast<platform::WPARAM>(text.c_str()), platform::LPARAM(text.size()));
    }
    const std::vector<double>& fixDepths() const { return pf.frame->m_arrPendingDepths; }
};

TEST(DepthIntake, EverySounderFormatGivesItsDepths)
{
    Intake in;
    struct Case {
        int type;
        std::string line;
        bool taken;  // a depth was appended
        double depth; // the depth appended (the fix depth)
        float hf, lf; // afterwards
    } cases[] = {
        // Single and dual frequency of the sounder program's own sentences, a header behind noise.
        {0, "$GPTLV,012.34,1480,0.50,0.10,0.0,,*5A", true, 12.34, 12.34f, kOldLf},
        {0, "xx$GPTLV,007.50,1480,0.50,0.10,0.0,,", true, 7.50, 7.50f, kOldLf},
        {1, "$GPTLQ,012.30,M,015.70,M", true, 12.30, 12.30f, 15.70f},
        // Scaled fields, the depth by itself (the high-frequency depth stays).
        {3, "DT 001234", true, 12.34, kOldHf, kOldLf},
        {4, "C 01234", true, 123.4, kOldHf, kOldLf},
        {6, "DT 001234", true, 12.34, kOldHf, kOldLf},
        {11, "$SDDBT,040.5,f,012.34,M,006.7,F", true, 12.34, kOldHf, kOldLf},
        {12, "$SDDBS,040.5,f,012.34,M,006.7,F", true, 12.34, kOldHf, kOldLf},
        {13, "DA0012.34 m", true, 12.34, kOldHf, kOldLf},
        {15, ":::::::::::::::01234", true, 12.34, kOldHf, kOldLf},
        // High and low frequency side by side.
        {7, "et  001234001570", true, 12.34, 12.34f, 15.70f},
        // A tag before the field: both, high only, low only.
        {10, "et B001234001570", true, 12.34, 12.34f, 15.70f},
        {10, "et H001234", true, 12.34, 12.34f, kOldLf},
        {10, "et L001570", true, kOldHf, kOldHf, 15.70f},
        {17, "et B001234001570", true, 12.34, 12.34f, 15.70f},
        // Comma fields: low in 1, high in 3; high in 0, low in 2.
        {16, "$PKEL,007,123456,LF,00.00,HF,12.34*4B", true, 12.34, 12.34f, 0.0f},
        // The sounder's line with its letter at character 3: high, low only, its own data line.
        {14, "et H  01234", true, 12.34, 12.34f, kOldLf},
        {14, "et E        01570", true, kOldHf, kOldHf, 15.70f},
        {14, "et D  01234", false, 0, kOldHf, kOldLf},
        // Byte frames: 0xAA starts, the third and fourth stored bytes are the depth in centimetres.
        {18, std::string("\xAA\x00\x00\xD2\x04", 5), true, 12.34, kOldHf, kOldLf},
        // The format's invalid marker in the third character: nothing taken.
        {3, "DTE001234", false, 0, kOldHf, kOldLf},
        // A header without its depth field: nothing taken (a zero would be recorded as a sounding).
        {11, "$SDDBT", false, 0, kOldHf, kOldLf},
        // A line without the header is not read at all.
        {11, "$SDDPT,012.34", false, 0, kOldHf, kOldLf},
        // A depth beyond any water (past a float, or past 1e5 m) is no sounding: the line is
        // taken not at all, neither depth changes.
        {0, "$GPTLV,9e9999,1480,0.50,0.10,0.0,,", false, 0, kOldHf, kOldLf},
        {11, "$SDDBT,040.5,f,01e40,M,006.7,F", false, 0, kOldHf, kOldLf},
        {11, "$SDDBT,040.5,f,0200000,M,006.7,F", false, 0, kOldHf, kOldLf},
        {16, "$PKEL,007,123456,LF,1e99,HF,12.34*4B", false, 0, kOldHf, kOldLf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + ": " + c.line);
        in.reset(c.type);
        in.line(c.line);
        if (c.taken) {
            ASSERT_EQ(in.fixDepths().size(), 1u);
            EXPECT_NEAR(in.fixDepths()[0], c.depth, 1e-4);
            EXPECT_NEAR(in.pf.frame->m_dCurrentDepth, c.depth, 1e-4);
        } else {
            EXPECT_TRUE(in.fixDepths().empty());
        }
        EXPECT_NEAR(in.pf.frame->m_fDepthHigh, c.hf, 1e-4);
        EXPECT_NEAR(in.pf.frame->m_fDepthLow, c.lf, 1e-4);
    }
    // The invalid marker is remembered until a valid line comes.
    in.reset(3);
    in.line("DTE001234");
    EXPECT_EQ(in.intake.m_bDepthInvalid, 1);
    in.line("DT 001234");
    EXPECT_EQ(in.intake.m_bDepthInvalid, 0);
}

TEST(DepthIntake, MultiChannelConfigurationLine)
{
    Intake in;
    in.reset(2);
    in.line("$GPTLW,1101");
    const project::MultiChnConfig& config = in.pf.frame->m_ProjectSettings.MultiChn;
    ASSERT_EQ(config.Channels.size(), 4u);
    const bool used[] = {true, true, false, true};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(config.Channels[std::size_t(i)].bUsed, used[i]) << i + 1;
    EXPECT_EQ(in.host.prompts, (std::vector<std::string>{"开始接收测深仪数据", "配置多通道。"}));
    // The layout is kept with the project.
    EXPECT_TRUE(std::filesystem::exists(in.pf.project / "survey.tak"));
}

TEST(DepthIntake, LinkTextsAndTheDepthModes)
{
    Intake in;
    struct Case {
        std::string text;
        bool taken;
        float hf, lf;
    } cases[] = {
        {"$GPTLV,012.34,1480,0.50,0.10,0.0,,", true, 12.34f, kOldLf},
        {"$GPTLQ,012.30,M,015.70,M", true, 12.30f, 15.70f},
        {"$GPTLQ,012.30", true, 12.30f, kOldLf},
        // No depth in the text: the depths stay and nothing is appended.
        {"$SDDBT,040.5,f,012.34,M,006.7,F", false, kOldHf, kOldLf},
        {"$GPTLV,", false, kOldHf, kOldLf},
        {"", false, kOldHf, kOldLf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        in.reset(0);
        in.intake.m_strSounderText = c.text;
        in.intake.ParseSounderDepthText();
        EXPECT_EQ(in.fixDepths().size(), c.taken ? 1u : 0u);
        EXPECT_NEAR(in.pf.frame->m_fDepthHigh, c.hf, 1e-4);
        EXPECT_NEAR(in.pf.frame->m_fDepthLow, c.lf, 1e-4);
    }

    // The current depth by the depth mode over the depths since the fix.
    const auto run = [&](int mode, std::initializer_list<double> depths) {
        in.reset(0);
        in.pf.frame->m_ProjectSettings.SaveConfig.DeepMode = mode;
        for (double d : depths) {
            char text[64];
            std::snprintf(text, sizeof text, "$GPTLV,%06.2f,1480,0.50,0.10,0.0,,", d);
            in.intake.m_strSounderText = text;
            in.intake.ParseSounderDepthText();
        }
        return in.pf.frame->m_dCurrentDepth;
    };
    EXPECT_NEAR(run(0, {12.0, 11.5, 11.8}), 11.8, 1e-5);
    EXPECT_NEAR(run(1, {12.0, 11.5, 11.8}), 11.5, 1e-5);
    EXPECT_NEAR(run(2, {12.0, 11.5, 11.8}), 12.0, 1e-5);
    EXPECT_NEAR(run(3, {12.0, 11.5, 11.8}), (12.0 + 11.5 + 11.8) / 3, 1e-5);
    // The 22nd depth since the fix empties the array first.
    in.reset(0);
    for (int i = 0; i < 22; ++i) {
        in.intake.m_strSounderText = "$GPTLV,010.00,1480,0.50,0.10,0.0,,";
        in.intake.ParseSounderDepthText();
    }
    EXPECT_EQ(in.fixDepths().size(), 1u);
}

TEST(DepthIntake, DepthsComeOnlyFromTheLinkedPeer)
{
    namespace sl = platform::survey_link;
    Intake in;
    in.reset(0);
    in.pf.frame->m_ProjectSettings.nSounderUse = 1;
    in.pf.frame->m_bSurveying = 1;
    shell::SounderOtherSetting link;
    int versionReply = 0;
    acquisition::CSounderLinkPeer::Hooks hooks;
    hooks.versionReply = [&](int reply) { versionReply = reply; };
    acquisition::CSounderLinkPeer peer(link, in.survey, in.intake, acquisition::ui::FrameRefs(*in.pf.frame), hooks);
    peer.SetSelf(QStringLiteral("kestrova-1.sock"));
    const auto depth = [](const char* text) { return QByteArray(text, qsizetype(std::strlen(text) + 1)); };
    const QByteArray sentence = depth("$GPTLV,012.34,1480,0.50,0.10,0.0,,");

    // Nobody linked yet: depths are refused.
    EXPECT_FALSE(peer.OnFrame(sl::LINK_CD_DEPTH, sentence, 4242));
    EXPECT_TRUE(in.fixDepths().empty());
    // An identity is taken only from the process it names.
    EXPECT_FALSE(peer.OnFrame(sl::LINK_CD_HWND, QByteArray("fathomix-4242.sock"), 4243));
    EXPECT_TRUE(link.m_hSounderWnd.empty());
    ASSERT_TRUE(peer.OnFrame(sl::LINK_CD_HWND, QByteArray("fathomix-4242.sock"), 4242));
    EXPECT_EQ(link.m_hSounderWnd, "fathomix-4242.sock");
    // Another process of the same user cannot slip depths in.
    EXPECT_FALSE(peer.OnFrame(sl::LINK_CD_DEPTH, sentence, 4243));
    EXPECT_TRUE(in.fixDepths().empty());
    ASSERT_TRUE(peer.OnFrame(sl::LINK_CD_DEPTH, sentence, 4242));
    ASSERT_EQ(in.fixDepths().size(), 1u);
    EXPECT_NEAR(in.fixDepths()[0], 12.34, 1e-4);
    EXPECT_EQ(in.survey.m_nSounderBytes, int(sentence.size()));
    // Payloads that do not fit their code.
    EXPECT_FALSE(peer.OnFrame(sl::LINK_CD_DEPTH, QByteArray(), 4242));
    EXPECT_FALSE(peer.OnFrame(sl::LINK_CD_DEPTH, QByteArray(sl::kMaxSentenceBytes + 1, 'x'), 4242));
    EXPECT_FALSE(peer.OnFrame(sl::LINK_CD_VERSION, QByteArray("abc"), 4242));
    EXPECT_EQ(versionReply, 0);
    // Version: the right one, another one.
    const QByteArray right = QByteArray::fromStdString(sl::U32Payload(sl::LINK_VERSION));
    EXPECT_TRUE(peer.OnFrame(sl::LINK_CD_VERSION, right, 4242));
    EXPECT_EQ(versionReply, 1);
    EXPECT_TRUE(peer.OnFrame(sl::LINK_CD_VERSION, QByteArray::fromStdString(sl::U32Payload(20130502)), 4242));
    EXPECT_EQ(versionReply, 2);
    // While neither connected nor surveying the depth is not taken.
    in.pf.frame->m_bSurveying = 0;
    EXPECT_TRUE(peer.OnFrame(sl::LINK_CD_DEPTH, sentence, 4242));
    EXPECT_EQ(in.fixDepths().size(), 1u);
}

// The survey with the sounder's lines coming in beside the GPS1 fixes.
struct SurveyWithSounder : Engine {
    CDepthIntake intake{acquisition::ui::FrameRefs(*pf.frame), survey, host, pf.frame->m_arrMultiChnListeners};

    void sounderLine(const std::string& text)
    {
        intake.OnSounderPortData(reinterpret_cast<platform::WPARAM>(text.c_str()), platform::LPARAM(text.size()));
    }
    void tick() { survey.OnTimer(acquisition::TIMER_DATA_WATCHDOG); }
    int prompts(std::string_view text) const { return int(std::count(host.prompts.begin(), host.prompts.end(), text)); }
};

// A clock of the sounder's depths that a test moves by hand.
struct DepthRhythmClock {
    acquisition::DepthRhythm::Clock::time_point now{std::chrono::hours(1)};
};

TEST(DepthIntake, ADepthBelongsToSurveyPointsOnlyWhileTheSounderDeliversDepths)
{
    struct Case {
        const char* what;
        int type;
        const char* file;
        std::string depth12, depth7; // lines with 12.34 m and 7.50 m
        std::string silence;         // what the sounder sends while no depth comes ("" nothing)
        int silentNotices;           // "未收到水深数据" shown
    };
    const Case cases[] = {
        {"the sounder program closes", 0, "T1-H.org", "$GPTLV,012.34,1480,0.50,0.10,0.0,,",
         "$GPTLV,007.50,1480,0.50,0.10,0.0,,", "", 1},
        {"the sounder goes on with lines that carry no valid depth", 3, "T1.org", "DT 001234", "DT 000750",
         "DTE001234", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SurveyWithSounder e;
        auto& s = e.settings();
        s.nSounderUse = 1;
        s.nSounderType = c.type;
        s.SaveConfig.GPS1Time = 1000;
        s.SaveConfig.nGPS1GetPtNameMode = 3; // points named by their depth, "0" without one
        e.intake.SelectSounderFormat();
        e.startRecording();
        e.survey.m_strRecordFile = e.pf.project / "Data" / c.file;
        int second = 0;
        auto fix = [&] { e.feed(gga(12, 0, second++)); };
        auto quietFor = [&](int ticks) {
            for (int i = 0; i < ticks; ++i) {
                if (!c.silence.empty())
                    e.sounderLine(c.silence);
                e.tick();
            }
        };

        e.sounderLine(c.depth12);
        fix();
        quietFor(acquisition::kSounderSilentTicks - 1);
        fix(); // still inside the sounder's window
        quietFor(1);
        fix(); // the window has passed
        EXPECT_EQ(e.prompts(acquisition::text::kNoSounderData), c.silentNotices);
        EXPECT_EQ(e.pf.frame->m_mapLiveValues.at("水 深"), "");
        e.sounderLine(c.depth7);
        fix();
        // A survey stopped and started again begins without a depth.
        e.survey.OnStopSurvey();
        e.startRecording();
        e.survey.m_strRecordFile = e.pf.project / "Data" / c.file;
        fix();
        e.survey.OnStopSurvey();

        const auto r = readRecords(e.pf.project / "Data" / c.file);
        struct Expected { const char* name; const char* samples; const char* depth; };
        const Expected expected[] = {
            {"12.34", "12.340#0", "12.340"}, {"12.34", "#0", "12.340"}, {"0", "#0", "0.000"},
            {"7.50", "7.500#0", "7.500"},    {"0", "#0", "0.000"},
        };
        ASSERT_EQ(r.size(), std::size(expected));
        for (std::size_t i = 0; i < r.size(); ++i) {
            EXPECT_EQ(r[i][0], expected[i].name) << i;
            EXPECT_EQ(r[i][20], expected[i].samples) << i;
            EXPECT_EQ(r[i][21], expected[i].depth) << i;
        }
    }
}

// While the sounder program is down for a few seconds the vessel moves on: a depth older than the
// sounder's own rhythm allows belongs to a place the vessel left, and the fix is recorded as one
// without a depth.
TEST(DepthIntake, ADepthStaysCurrentForAFewOfTheSoundersIntervalsAndAtLeastASecond)
{
    using std::chrono::milliseconds;
    struct Case {
        const char* what;
        std::vector<int> intervalsMs; // between the depths the sounder sends before it falls silent
        int quietMs;                  // from its last depth to the fix
        bool current;
    };
    const Case cases[] = {
        {"a single depth: no pace yet, a second", {}, 1000, true},
        {"a single depth, a moment past the second", {}, 1001, false},
        {"10 Hz: under the one-second floor", {100, 100, 100, 100}, 900, true},
        {"10 Hz: past the floor", {100, 100, 100, 100}, 1100, false},
        {"deep water, a ping in 2 s: three intervals", {2000, 2000, 2000}, 6000, true},
        {"deep water, past three intervals", {2000, 2000, 2000}, 6100, false},
        {"one long pause among quick pings does not set the pace", {100, 100, 5000, 100, 100}, 1200, false},
        {"one quick double ping among slow ones does not either", {2000, 10, 2000, 2000}, 5900, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SurveyWithSounder e;
        auto& s = e.settings();
        s.nSounderUse = 1;
        s.nSounderType = 0;
        e.intake.SelectSounderFormat();
        DepthRhythmClock clock;
        e.survey.SetSteadyClock([&clock] { return clock.now; });
        e.startRecording();
        int second = 0;

        e.sounderLine("$GPTLV,012.34,1480,0.50,0.10,0.0,,");
        for (int interval : c.intervalsMs) {
            clock.now += milliseconds(interval);
            e.sounderLine("$GPTLV,012.34,1480,0.50,0.10,0.0,,");
        }
        e.feed(gga(12, 0, second++)); // takes the depths that came
        const auto pace = e.survey.m_DepthRhythm.Limit();
        clock.now += milliseconds(c.quietMs);
        e.feed(gga(12, 0, second++));
        const project::OrgFileStruct& r = e.survey.m_Gps1Record;
        EXPECT_EQ(r.strDepth, c.current ? "12.340" : "0.000");
        EXPECT_EQ(r.strDepthList, "#0") << "no sounding came since the previous fix";
        EXPECT_EQ(e.pf.frame->m_mapLiveValues.at("水 深"), c.current ? "12.34" : "");
        EXPECT_EQ(e.prompts(acquisition::text::kNoSounderData), 0) << "the watchdog's warning keeps its own time";

        // The sounder back: its next depth is current at once, and a silence that outlived the
        // depth is no interval of its pace.
        clock.now += std::chrono::seconds(30);
        e.sounderLine("$GPTLV,007.50,1480,0.50,0.10,0.0,,");
        e.feed(gga(12, 0, second++));
        EXPECT_EQ(r.strDepth, "7.500");
        if (!c.current)
            EXPECT_EQ(e.survey.m_DepthRhythm.Limit(), pace);
    }
}

} // namespace
