// The multi-channel sounder's depths: the store, the channel positions the intake gives it, and the
// channel records of a survey point.
#include <gtest/gtest.h>

#include <tuple>

#include "acquisition/depth_intake.h"
#include "acquisition_support.h"
#include "devices/multichn_data_manager.h"

using namespace acqtest;
using devices::MultiChnDataManager;
using devices::MultiChnRecord;

namespace {

std::vector<MultiChnRecord> stored(const MultiChnDataManager& store)
{
    std::vector<MultiChnRecord> out(std::size_t(store.GetRecordCount()));
    for (int i = 0; i < int(out.size()); ++i)
        store.GetRecordAt(i, out[std::size_t(i)]);
    return out;
}

// A sounder intake on the engine's frame that reads the whole text as the depth field.
struct Intake {
    Engine& e;
    acquisition::CDepthIntake intake{acquisition::ui::FrameRefs(*e.pf.frame), e.survey, e.host,
                                     e.pf.frame->m_arrMultiChnListeners};

    explicit Intake(Engine& engine) : e(engine)
    {
        e.settings().nSounderType = 2;
        intake.m_CurrentSounderFormat.nDepthStart = 1;
        intake.m_CurrentSounderFormat.nDepthLen = 20;
        intake.m_CurrentSounderFormat.chInvalid = '?';
    }
    void line(const std::string& text)
    {
        intake.m_strSounderText = text;
        intake.ParseSounderData();
    }
};

} // namespace

TEST(MultiChnStore, CommitKeepsTheLatestValuesOfEnabledChannelsInFirstCommitOrder)
{
    struct Step {
        const char* what;
        std::function<void(MultiChnDataManager&)> act;
        std::vector<std::tuple<int, double, int>> expected; // channel, depth, enabled
    };
    const GpsTimeOfDay t{12, 0, 1.5, 0};
    const Step steps[] = {
        {"nothing pending", [](auto&) {}, {}},
        {"two channels", [&](auto& s) { s.UpdateChannel(3, 1, 2, 3, 10.0, t); s.UpdateChannel(1, 1, 2, 3, 11.0, t); },
         {{3, 10.0, 1}, {1, 11.0, 1}}},
        {"the later value of a channel wins",
         [&](auto& s) { s.UpdateChannel(1, 1, 2, 3, 12.0, t); s.UpdateChannel(1, 1, 2, 3, 13.0, t); },
         {{3, 10.0, 1}, {1, 13.0, 1}}},
        {"a disabled channel keeps its record and takes nothing",
         [&](auto& s) { s.SetChannelEnabled(3, 0); s.UpdateChannel(3, 1, 2, 3, 14.0, t); },
         {{3, 10.0, 0}, {1, 13.0, 1}}},
        {"a new channel goes to the end", [&](auto& s) { s.UpdateChannel(2, 1, 2, 3, 15.0, t); },
         {{3, 10.0, 0}, {1, 13.0, 1}, {2, 15.0, 1}}},
        {"enabled again, it takes its pending value", [&](auto& s) { s.SetChannelEnabled(3, 1); },
         {{3, 14.0, 1}, {1, 13.0, 1}, {2, 15.0, 1}}},
    };
    MultiChnDataManager store;
    for (const Step& step : steps) {
        step.act(store);
        store.CommitChannels();
        const auto records = stored(store);
        ASSERT_EQ(records.size(), step.expected.size()) << step.what;
        for (std::size_t i = 0; i < records.size(); ++i) {
            const auto [channel, depth, enabled] = step.expected[i];
            EXPECT_EQ(records[i].ChnID, channel) << step.what << " " << i;
            EXPECT_EQ(records[i].depth, depth) << step.what << " " << i;
            EXPECT_EQ(records[i].enabled, enabled) << step.what << " " << i;
        }
    }
    MultiChnRecord out;
    EXPECT_EQ(store.GetRecordAt(3, out), 0);
    EXPECT_EQ(store.GetRecordAt(-1, out), 0);
}

TEST(MultiChnIntake, ChannelDepthGoesToTheTransducerOfTheChannel)
{
    struct Case {
        double heading;
        double x, y; // channel 2, 1.5 m to starboard and 2 m astern of the antenna's reference
    };
    const Case cases[] = {{0, 998.0, 2001.5}, {90, 998.5, 1998.0}, {180, 1002.0, 1998.5}};
    for (const Case& c : cases) {
        Engine e;
        Intake in(e);
        auto& s = e.settings();
        s.GPS1Offsetx = 0.5, s.GPS1Offsety = 1.0, s.GPS1Offseth = 0.2;
        s.MultiChn.SetChannelOffset(1, -3.0, 0.0, 0);
        s.MultiChn.SetChannelOffset(2, 1.5, -2.0, 0);
        OutGpsData& fix = e.survey.m_CurrentFix;
        fix.bReceiving = 1;
        fix.dAntX = 1000, fix.dAntY = 2000, fix.dAntH = 3.0;
        fix.dHeading = c.heading;
        fix.tmTime = {12, 34, 56.5, 0};
        in.line("2,12.50");
        in.line("3,9.00"); // no layout entry
        MultiChnDataManager& store = e.pf.frame->m_MultiChnData;
        store.CommitChannels();
        const auto records = stored(store);
        ASSERT_EQ(records.size(), 1u) << c.heading;
        EXPECT_EQ(records[0].ChnID, 2);
        EXPECT_NEAR(records[0].x, c.x, 1e-9) << c.heading;
        EXPECT_NEAR(records[0].y, c.y, 1e-9) << c.heading;
        EXPECT_NEAR(records[0].z, 3.2, 1e-9);
        EXPECT_EQ(records[0].depth, 12.5);
        EXPECT_EQ(records[0].time.minute, 34);
        EXPECT_EQ(records[0].time.seconds, 56.5);
        EXPECT_EQ(in.intake.m_nCurrentChannel, 2);
    }
}

// Channel depths belong to survey points only while the sounder delivers them, as the single depth.
TEST(MultiChnIntake, ChannelDepthsAreForgottenWhenTheSounderFallsSilent)
{
    Engine e;
    Intake in(e);
    e.settings().nSounderUse = 1;
    e.settings().MultiChn.SetChannelOffset(1, 0.0, 0.0, 0);
    e.survey.m_CurrentFix.bReceiving = 1;
    MultiChnDataManager& store = e.pf.frame->m_MultiChnData;
    in.line("1,7.25");
    store.CommitChannels();
    ASSERT_EQ(store.GetRecordCount(), 1);
    for (int tick = 1; tick < acquisition::kSounderSilentTicks; ++tick)
        e.survey.OnTimer(acquisition::TIMER_DATA_WATCHDOG);
    store.CommitChannels();
    EXPECT_EQ(store.GetRecordCount(), 1) << "still delivering";
    e.survey.OnTimer(acquisition::TIMER_DATA_WATCHDOG);
    store.CommitChannels();
    EXPECT_EQ(store.GetRecordCount(), 0) << "silent";
    in.line("1,7.50");
    store.CommitChannels();
    ASSERT_EQ(stored(store).size(), 1u);
    EXPECT_EQ(stored(store)[0].depth, 7.5);
}

TEST(MultiChnIntake, NoChannelDepthWithoutGps1AndTheChannelMaskSetsTheFlags)
{
    Engine e;
    Intake in(e);
    MultiChnDataManager& store = e.pf.frame->m_MultiChnData;
    in.line("11");
    in.line("1,5.0");
    store.CommitChannels();
    EXPECT_EQ(store.GetRecordCount(), 0) << "no GPS1 data";

    e.survey.m_CurrentFix.bReceiving = 1;
    in.line("1,5.0");
    in.line("2,6.0");
    store.CommitChannels();
    in.line("01");
    const auto records = stored(store);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].enabled, 0);
    EXPECT_EQ(records[1].enabled, 1);
}

TEST(MultiChnRecording, SurveyPointWritesOneRecordPerEnabledChannel)
{
    Engine e; // its clock stands still
    auto& s = e.settings();
    s.nSounderUse = 1;
    s.nSounderType = 2;
    s.SaveConfig.nGPS1PtNo = 5;
    s.GPS1SurveyOffsetx = 0.25;
    s.MultiChn.SetChannelOffset(1, -3.0, 0.5, 0);
    s.MultiChn.SetChannelOffset(2, 0.0, 0.0, 0);
    s.MultiChn.SetChannelOffset(3, 3.0, -0.5, 0);
    for (int n = 1; n <= 3; ++n)
        s.MultiChn.SetChannelEnabled(n, n != 2);
    MultiChnDataManager& store = e.pf.frame->m_MultiChnData;
    const GpsTimeOfDay t{12, 0, 0, 0};
    store.UpdateChannel(3, 103.25, 203.5, 3.125, 13.5, t);
    store.UpdateChannel(1, 101.25, 201.5, 1.125, 11.5, t);
    store.UpdateChannel(2, 102.25, 202.5, 2.125, 12.5, t);
    store.UpdateChannel(4, 104.25, 204.5, 4.125, 14.5, t); // no layout entry
    store.CommitChannels();
    e.survey.UpdateChannelFlags();

    e.startRecording();
    e.feed(gga(12, 0, 0));
    e.pf.frame->m_SurveyFileSave.WriteOrgRecords({}, project::OrgFileStruct{}, true, true);

    const auto file = [&](int channel) {
        return project::ChannelRecordFile(e.pf.project / "Data", "T", 5, channel);
    };
    EXPECT_FALSE(std::filesystem::exists(file(2))) << "disabled";
    EXPECT_FALSE(std::filesystem::exists(e.survey.m_strRecordFile)) << "nothing else is written";
    struct Expected {
        int channel;
        const char *x, *y, *z, *depth, *offX, *offY, *offH;
    };
    // The store's order is 3, 1, 2, 4: channel 3 sits where the layout has channel 1, and so on.
    const Expected expected[] = {
        {3, "103.2500", "203.5000", "3.1250", "13.5000", "-3.000", "0.500", "0.000"},
        {1, "101.2500", "201.5000", "1.1250", "11.5000", "0.000", "0.000", "0.000"},
        {4, "104.2500", "204.5000", "4.1250", "14.5000", "0.250", "0.000", "0.000"},
    };
    for (const Expected& x : expected) {
        const auto records = readRecords(file(x.channel));
        ASSERT_EQ(records.size(), 1u) << x.channel;
        const auto& r = records[0];
        ASSERT_GE(r.size(), 35u);
        EXPECT_EQ(r[6], "1.500") << "the GPS1 record's other columns";
        EXPECT_EQ(r[7], x.x) << x.channel;
        EXPECT_EQ(r[8], x.y) << x.channel;
        EXPECT_EQ(r[9], x.z) << x.channel;
        EXPECT_EQ(r[20], x.depth) << x.channel;
        EXPECT_EQ(r[25], "1");
        EXPECT_EQ(r[29], x.offX) << x.channel;
        EXPECT_EQ(r[30], x.offY) << x.channel;
        EXPECT_EQ(r[31], x.offH) << x.channel;
    }
}

TEST(MultiChnRecording, NewRecordFileNamesTheEnabledStoredChannels)
{
    Engine e;
    auto& s = e.settings();
    s.nSounderType = 2;
    s.SaveConfig.nGPS1PtNo = 7;
    s.MultiChn.SetChannelEnabled(1, true);
    s.MultiChn.SetChannelEnabled(2, false);
    s.MultiChn.SetChannelEnabled(3, true);
    MultiChnDataManager& store = e.pf.frame->m_MultiChnData;
    for (int n : {3, 2, 1})
        store.UpdateChannel(n, 0, 0, 0, 1.0, {});
    store.CommitChannels();
    e.survey.UpdateChannelFlags();
    e.pf.frame->m_arrRecordFiles.clear();

    e.survey.StartNewRecordFile();
    const auto file = [&](int channel) {
        return project::ChannelRecordFile(e.pf.project / "Data", "T", 7, channel);
    };
    EXPECT_EQ(e.pf.frame->m_arrRecordFiles, (std::vector<std::filesystem::path>{file(3), file(1)}));
    EXPECT_EQ(e.survey.m_strRecordFile, file(1));
}
