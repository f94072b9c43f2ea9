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

// Copies the committed records out by position, so index i in the result is the store's own order
// and the tests can check that order as well as the values. An empty store gives an empty vector.
std::vector<MultiChnRecord> stored(const MultiChnDataManager& store)
{
    std::vector<MultiChnRecord> out(std::size_t(store.GetRecordCount()));
    for (int i = 0; i < int(out.size()); ++i)
        store.GetRecordAt(i, out[std::size_t(i)]);
    return out;
}

// A sounder intake on the engine's frame that reads the whole text as the depth field.
struct Intake {
    // Held by reference, and the intake below is built on its frame, survey and host, so the
    // Engine has to be declared before the Intake and outlive it.
    Engine& e;
    acquisition::CDepthIntake intake{acquisition::ui::FrameRefs(*e.pf.frame), e.survey, e.host,
                                     e.pf.frame->m_arrMultiChnListeners};

    explicit Intake(Engine& engine) : e(engine)
    {
        // The project settings have to name a sounder type that takes channel lines before the
        // first text is parsed; a test that changes the type later changes it for this intake too.
        e.settings().nSounderType = 2;
        intake.m_CurrentSounderFormat.nDepthStart = 1;
        intake.m_CurrentSounderFormat.nDepthLen = 20;
        intake.m_CurrentSounderFormat.chInvalid = '?';
    }
    // Puts the text where a received line would stand and parses it at once. A text with a comma
    // is a channel and its depth, as in "2,12.50"; a run of digits such as "101" is the channel
    // mask, its first digit standing for channel 1.
    void line(const std::string& text)
    {
        intake.m_strSounderText = text;
        intake.ParseSounderData();
    }
};

} // namespace

// Drives one store through a chain of steps, with a commit after each. UpdateChannel puts a value
// on the pending list, and CommitChannels carries the pending values of enabled channels into the
// stored records. A record keeps the position it got at its first commit, so channel 3 stays ahead
// of channel 1 whatever is updated later.
TEST(MultiChnStore, CommitKeepsTheLatestValuesOfEnabledChannelsInFirstCommitOrder)
{
    struct Step {
        const char* what;
        std::function<void(MultiChnDataManager&)> act;
        std::vector<std::tuple<int, double, int>> expected; // channel, depth, enabled
    };
    const GpsTimeOfDay t{12, 0, 1.5, 0};
    // The steps build on each other and can't be reordered. The 14.0 given to channel 3 while it
    // is disabled stays pending through two commits, and the last step shows it arriving once the
    // channel is enabled, with no new update.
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
    // One store serves all the steps, so each expected list is the whole content so far and not
    // just what the step added.
    MultiChnDataManager store;
    for (const Step& step : steps) {
        step.act(store);
        store.CommitChannels();
        const auto records = stored(store);
        // Has to stop the test on a mismatch, because the loop below indexes the expected list by
        // the record's position.
        ASSERT_EQ(records.size(), step.expected.size()) << step.what;
        for (std::size_t i = 0; i < records.size(); ++i) {
            const auto [channel, depth, enabled] = step.expected[i];
            EXPECT_EQ(records[i].ChnID, channel) << step.what << " " << i;
            EXPECT_EQ(records[i].depth, depth) << step.what << " " << i;
            EXPECT_EQ(records[i].enabled, enabled) << step.what << " " << i;
        }
    }
    MultiChnRecord out;
    // Three records are stored at positions 0 to 2, so 3 is the first position past the end. Both
    // bad positions are refused with 0.
    EXPECT_EQ(store.GetRecordAt(3, out), 0);
    EXPECT_EQ(store.GetRecordAt(-1, out), 0);
}

// Follows the sample history behind the records. Each commit appends one sample for every enabled
// pending channel, whether or not a new value came in since the last commit, and the maximum depth
// follows the stored samples, not the pending values.
TEST(MultiChnStore, SamplesMaximumDepthAndChannelRecords)
{
    struct Step {
        const char* what;
        std::function<void(MultiChnDataManager&)> act;
        double maxDepth;
        std::vector<std::pair<int, std::size_t>> samples; // channel, sample count, in stored order
    };
    const GpsTimeOfDay t{12, 0, 1.5, 0};
    const Step steps[] = {
        {"empty pending list: nothing", [](auto& s) { s.CommitChannels(); }, 0.0, {}},
        {"every pending record disabled: nothing",
         [&](auto& s) {
             s.UpdateChannel(2, 0, 0, 0, 4.0, t);
             // Disabled before its first commit, the channel gets no record at all, and its 4.0
             // doesn't reach the maximum, which stays 0.0.
             s.SetChannelEnabled(2, 0);
             s.CommitChannels();
         },
         0.0, {}},
        {"the first sample sets the maximum even below zero",
         [&](auto& s) {
             s.SetChannelEnabled(2, 1);
             // Replaces the pending 4.0 before the commit, so -0.5 is the first depth stored. A
             // maximum that merely started at 0.0 and was raised would stay at 0.0 here.
             s.UpdateChannel(2, 0, 0, 0, -0.5, t);
             s.CommitChannels();
         },
         -0.5, {{2, 1}}},
        {"later samples only raise it",
         [&](auto& s) {
             s.UpdateChannel(2, 0, 0, 0, 3.0, t);
             s.CommitChannels();
             // A lower depth still adds a sample: -0.5, 3.0 and 1.0 make three, while the maximum
             // stays at 3.0.
             s.UpdateChannel(2, 0, 0, 0, 1.0, t);
             s.CommitChannels();
         },
         3.0, {{2, 3}}},
        {"a channel first reported later goes to the end",
         [&](auto& s) {
             // Only channel 1 is updated, yet the commit also repeats channel 2's pending 1.0,
             // which takes channel 2 from three samples to four.
             s.UpdateChannel(1, 0, 0, 0, 2.0, t);
             s.CommitChannels();
         },
         3.0, {{2, 4}, {1, 1}}},
        {"a disabled channel keeps its samples and takes no new ones",
         [&](auto& s) {
             // Channel 2 stays at its four samples, and channel 1 gets a second one from its
             // unchanged pending 2.0.
             s.SetChannelEnabled(2, 0);
             s.CommitChannels();
         },
         3.0, {{2, 4}, {1, 2}}},
    };
    MultiChnDataManager store;
    for (const Step& step : steps) {
        step.act(store);
        EXPECT_EQ(store.MaxDepth(), step.maxDepth) << step.what;
        const auto records = stored(store);
        ASSERT_EQ(records.size(), step.samples.size()) << step.what;
        for (std::size_t i = 0; i < records.size(); ++i) {
            EXPECT_EQ(records[i].ChnID, step.samples[i].first) << step.what;
            EXPECT_EQ(records[i].samples.size(), step.samples[i].second) << step.what;
        }
    }
    MultiChnRecord out;
    // A marker value that shows whether a failed lookup writes to the caller's record.
    out.ChnID = 99;
    // This lookup goes by channel number, not by position as GetRecordAt does. Channel 5 was never
    // reported, so the answer is 0.
    EXPECT_EQ(store.GetChannelRecord(5, out), 0);
    EXPECT_EQ(out.ChnID, 99) << "left as it was";
    ASSERT_EQ(store.GetChannelRecord(2, out), 1);
    // The newest sample is at the back: the repeated 1.0, not the maximum of 3.0. Samples made by
    // a commit carry no mark and an empty label.
    EXPECT_EQ(out.samples.back().depth, 1.0);
    EXPECT_EQ(out.samples.back().mark, 0);
    EXPECT_EQ(out.samples.back().label.view(), "");
}

// Each depth equals its running number, so the depths left at both ends tell which samples were
// dropped.
TEST(MultiChnStore, SamplesAreBoundedOldestFirst)
{
    MultiChnDataManager store;
    devices::MultiChnDataRecord sample;
    const std::size_t limit = MultiChnDataManager::kMaxSamplesPerChannel;
    for (std::size_t i = 0; i < limit + 2; ++i) {
        sample.depth = double(i);
        // AddSample goes straight to the channel's history, without the pending list or a commit,
        // and creates the record of channel 1 on its first call.
        store.AddSample(1, sample);
    }
    MultiChnRecord r;
    ASSERT_EQ(store.GetChannelRecord(1, r), 1);
    ASSERT_EQ(r.samples.size(), limit) << "a day at one point a second fits";
    // The loop adds depths 0 to limit + 1, two more than fit, so 0 and 1 are gone and 2 is now the
    // oldest.
    EXPECT_EQ(r.samples.front().depth, 2.0);
    EXPECT_EQ(r.samples.back().depth, double(limit + 1));
    // 24 * 60 * 60 = 86400 seconds, one sample for each second of a day.
    EXPECT_GE(limit, 86400u);
}

// Checks that the chart, data and depth trace windows each get WM_DEPTH_DATA, with the address of
// the frame's channel layout in one parameter and an on/off flag in the other. The flag is 1 when
// the sounder is in use and its type is 2 or 15; switching the sounder off or choosing type 3
// gives 0.
TEST(MultiChnStore, ChannelFlagsReachTheWindowsWithTheLayout)
{
    Engine e;
    struct Window : platform::MessageReceiver {
        platform::LRESULT onMessage(platform::UINT msg, platform::WPARAM w, platform::LPARAM l) override
        {
            // Other messages are answered but not recorded, so the counts below are of depth
            // messages alone.
            if (msg == platform::msg::WM_DEPTH_DATA)
                got.emplace_back(reinterpret_cast<const project::MultiChnConfig*>(w), int(l));
            return 1;
        }
        std::vector<std::pair<const project::MultiChnConfig*, int>> got;
    } chart, data, trace;
    CMainFrame& f = *e.pf.frame;
    f.m_pChartView = chart.hwnd();
    f.m_hDataView = data.hwnd();
    f.m_hDepthTraceWnd = trace.hwnd();
    struct Case {
        int use, type, flag;
    };
    for (const Case c : {Case{1, 2, 1}, Case{1, 15, 1}, Case{0, 2, 0}, Case{1, 3, 0}}) {
        e.settings().nSounderUse = c.use;
        e.settings().nSounderType = c.type;
        e.survey.UpdateChannelFlags();
        for (Window* w : {&chart, &data, &trace}) {
            ASSERT_FALSE(w->got.empty());
            // Compares addresses: the windows are handed the frame's own layout, not a copy, and
            // so see later changes to it through the same pointer.
            EXPECT_EQ(w->got.back().first, &f.m_ProjectSettings.MultiChn);
            EXPECT_EQ(w->got.back().second, c.flag) << c.use << " " << c.type;
        }
    }
    // The sounder's channel mask mirrors the flags the same way.
    Intake in(e);
    // Building the Intake has put the sounder type back to 2 after the last case left it at 3. The
    // mask "101" has three digits and gives the layout three channels.
    in.line("101");
    // Four cases sent one message each, and the mask adds the fifth.
    EXPECT_EQ(trace.got.size(), 5u);
    EXPECT_EQ(trace.got.back().first->Channels.size(), 3u);
    // The windows are declared after the engine and destroyed before it, so the frame must not
    // keep their handles.
    f.m_pChartView = f.m_hDataView = f.m_hDepthTraceWnd = {};
}

// Channel numbers start at 1. With three channels in the layout, 0, 4 and -1 lie outside it and
// get colour 0.
TEST(MultiChnStore, ChannelColourOfTheLayout)
{
    Engine e;
    auto& layout = e.settings().MultiChn;
    for (int n = 1; n <= 3; ++n)
        layout.SetChannelEnabled(n, true);
    const std::pair<int, int> cases[] = {{0, 0}, {1, 255}, {2, 16711935}, {3, 65535}, {4, 0}, {-1, 0}};
    for (const auto& [n, colour] : cases)
        EXPECT_EQ(e.survey.GetChannelColor(n), colour) << n;
}

// A channel's depth is placed at its transducer, by turning the channel's layout offset with the
// heading and adding it to the antenna position. Here x runs north and y east: at heading 0, 2 m
// astern takes 1000 to 998 and 1.5 m to starboard takes 2000 to 2001.5. At heading 90 starboard
// points south, so x becomes 998.5 and y 1998.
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
        // The horizontal antenna offsets are nonzero to show that they don't enter the channel
        // position again. The height offset does count: 3.0 + 0.2 gives the expected z of 3.2.
        s.GPS1Offsetx = 0.5, s.GPS1Offsety = 1.0, s.GPS1Offseth = 0.2;
        // Channel 1 has a different offset, so taking the wrong layout entry would show in the
        // coordinates.
        s.MultiChn.SetChannelOffset(1, -3.0, 0.0, 0);
        s.MultiChn.SetChannelOffset(2, 1.5, -2.0, 0);
        OutGpsData& fix = e.survey.m_CurrentFix;
        fix.bReceiving = 1;
        fix.dAntX = 1000, fix.dAntY = 2000, fix.dAntH = 3.0;
        fix.dHeading = c.heading;
        // The stored record takes its time from this fix, not from the depth text.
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
        // The refused channel 3 line came last, yet the current channel is still 2.
        EXPECT_EQ(in.intake.m_nCurrentChannel, 2);
    }
}

// Channel depths belong to survey points only while the sounder delivers them, as the single depth;
// the samples already stored stay for the panels that draw them.
TEST(MultiChnIntake, ChannelDepthsAreForgottenWhenTheSounderFallsSilent)
{
    Engine e;
    Intake in(e);
    auto& s = e.settings();
    s.nSounderUse = 1;
    s.SaveConfig.nGPS1PtNo = 2;
    s.MultiChn.SetChannelOffset(1, 0.0, 0.0, 0);
    e.survey.m_CurrentFix.bReceiving = 1;
    MultiChnDataManager& store = e.pf.frame->m_MultiChnData;
    // Gives 0 as long as the channel has no record, so a missing channel and an empty one read
    // alike.
    const auto samples = [&] {
        MultiChnRecord r;
        return store.GetChannelRecord(1, r) ? r.samples.size() : 0u;
    };
    in.line("1,7.25");
    store.CommitChannels();
    ASSERT_EQ(samples(), 1u);
    // Stops one tick short of the silence limit, so the depth is still pending and the next commit
    // stores it a second time.
    for (int tick = 1; tick < acquisition::kSounderSilentTicks; ++tick)
        e.survey.OnTimer(acquisition::TIMER_DATA_WATCHDOG);
    store.CommitChannels();
    EXPECT_EQ(samples(), 2u) << "still delivering";
    // This tick reaches the limit and empties the pending values. The commit that follows finds
    // nothing to add, while the two stored samples remain.
    e.survey.OnTimer(acquisition::TIMER_DATA_WATCHDOG);
    store.CommitChannels();
    EXPECT_EQ(samples(), 2u) << "silent: nothing new to store";
    EXPECT_EQ(store.GetRecordCount(), 1) << "what was stored stays";

    // A survey point now writes no channel record with the old depth.
    s.nSounderType = 2;
    // With recording on, a fix is fed and the records are written, so the missing channel file is
    // due to the silence and not to a missing survey point.
    e.startRecording();
    e.feed(gga(12, 0, 0));
    e.pf.frame->m_SurveyFileSave.WriteOrgRecords({}, project::OrgFileStruct{}, true, true);
    const auto file = project::ChannelRecordFile(e.pf.project / "Data", "T", 2, 1);
    EXPECT_FALSE(std::filesystem::exists(file));

    e.pf.frame->m_bSurveying = 0;
    // A new line after the silence makes the channel pending again, and the commit continues the
    // record that was kept.
    in.line("1,7.50");
    store.CommitChannels();
    MultiChnRecord r;
    ASSERT_TRUE(store.GetChannelRecord(1, r));
    EXPECT_EQ(r.depth, 7.5);
    EXPECT_EQ(r.samples.back().depth, 7.5);
}

// Checks two conditions of the intake: a channel depth needs GPS1 data to be placed, and a mask
// acts on channels that are already stored.
TEST(MultiChnIntake, NoChannelDepthWithoutGps1AndTheChannelMaskSetsTheFlags)
{
    Engine e;
    Intake in(e);
    MultiChnDataManager& store = e.pf.frame->m_MultiChnData;
    // The mask comes first because it gives channels 1 and 2 their layout entries; without an
    // entry a depth would be dropped for that reason, and the check below would prove nothing
    // about GPS1.
    in.line("11");
    in.line("1,5.0");
    store.CommitChannels();
    EXPECT_EQ(store.GetRecordCount(), 0) << "no GPS1 data";

    e.survey.m_CurrentFix.bReceiving = 1;
    in.line("1,5.0");
    in.line("2,6.0");
    store.CommitChannels();
    // No commit follows: the mask changes the flags of the stored records directly, switching
    // channel 1 off and leaving channel 2 on.
    in.line("01");
    const auto records = stored(store);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].enabled, 0);
    EXPECT_EQ(records[1].enabled, 1);
}

// Each enabled stored channel gets its own file, named with the point number and the channel. Its
// record is the GPS1 record with the position, depth and offset columns replaced by the channel's.
TEST(MultiChnRecording, SurveyPointWritesOneRecordPerEnabledChannel)
{
    Engine e; // its clock stands still
    auto& s = e.settings();
    s.nSounderUse = 1;
    s.nSounderType = 2;
    s.SaveConfig.nGPS1PtNo = 5;
    // Shows up as the x offset of channel 4 alone, the one written channel for which no layout
    // offset takes its place.
    s.GPS1SurveyOffsetx = 0.25;
    s.MultiChn.SetChannelOffset(1, -3.0, 0.5, 0);
    s.MultiChn.SetChannelOffset(2, 0.0, 0.0, 0);
    s.MultiChn.SetChannelOffset(3, 3.0, -0.5, 0);
    for (int n = 1; n <= 3; ++n)
        s.MultiChn.SetChannelEnabled(n, n != 2);
    MultiChnDataManager& store = e.pf.frame->m_MultiChnData;
    const GpsTimeOfDay t{12, 0, 0, 0};
    // Every coordinate and depth carries its channel number in its digits, so a value written to
    // the wrong channel's file is easy to recognise. The order of these calls fixes the stored
    // order.
    store.UpdateChannel(3, 103.25, 203.5, 3.125, 13.5, t);
    store.UpdateChannel(1, 101.25, 201.5, 1.125, 11.5, t);
    store.UpdateChannel(2, 102.25, 202.5, 2.125, 12.5, t);
    store.UpdateChannel(4, 104.25, 204.5, 4.125, 14.5, t); // no layout entry
    store.CommitChannels();
    // Runs after the commit so that the layout's flags reach the stored records and channel 2 is
    // switched off. Channel 4 isn't in the layout and stays enabled.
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
        // Guards the column reads below, the highest of which is 31.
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

// Starting a new record file lists one file per enabled stored channel, in stored order and not by
// channel number. Channel 2 is disabled, so the order 3, 2, 1 leaves 3 and 1.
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
    // Emptied so that the comparison below sees just the names added by StartNewRecordFile.
    e.pf.frame->m_arrRecordFiles.clear();

    e.survey.StartNewRecordFile();
    const auto file = [&](int channel) {
        return project::ChannelRecordFile(e.pf.project / "Data", "T", 7, channel);
    };
    EXPECT_EQ(e.pf.frame->m_arrRecordFiles, (std::vector<std::filesystem::path>{file(3), file(1)}));
    // The survey's current record file ends up as the last one listed.
    EXPECT_EQ(e.survey.m_strRecordFile, file(1));
}
