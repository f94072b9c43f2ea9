// The per-fix pipeline allocates nothing once it is warm: from the decoded line through conversion,
// reduction, live values and recording to the broadcast, every global allocation made on the
// user-interface thread is counted over a run of fixes.
//
// The counting allocator replaces the global allocation functions of this whole test program.
#include "allocation_counter.h"

#include <gtest/gtest.h>

#include "acquisition_support.h"

using namespace acqtest;
using testsupport::allocationsOf;

namespace {

// A fix listener that keeps nothing, so that it allocates nothing itself.
struct CountingListener {
    void follow(CMainFrame& frame)
    {
        subscription = frame.AddFixListener([this](const OutGpsData&, bool) { ++count; });
    }
    long count = 0;
    devices::FixSubscription subscription;
};

// 5 Hz fixes moving north about 0.4 m per fix, from 12:00:00 on.
std::vector<std::string> fixLines(int first, int count)
{
    std::vector<std::string> lines;
    for (int i = first; i < first + count; ++i)
        lines.push_back(gga(12, i / 300, (i % 300) * 0.2, i * 0.0002, 4));
    return lines;
}

} // namespace

TEST(FixAllocations, SteadyStatePipelineAllocatesNothing)
{
    ASSERT_EQ(allocationsOf([] { std::string s(100, 'x'); (void)s; }), 1) << "the counter must count";

    struct Case {
        const char* what;
        bool surveying;
        int posSmooth, headingSmooth;
    };
    const Case cases[] = {
        {"display only", false, 0, 0},
        {"recording one point a second", true, 0, 0},
        {"recording, position smoothing", true, 4, 0},
        {"recording, heading smoothing", true, 0, 3},
    };
    for (const Case& c : cases) {
        Engine e;
        CountingListener listener;
        e.host.keepMarks = false;
        e.listener.stop();
        listener.follow(*e.pf.frame);
        auto& s = e.settings();
        s.nPosSmooth = c.posSmooth;
        s.nHeadingSmooth = c.headingSmooth;
        s.SaveConfig.GPS1Mode = 0;
        s.SaveConfig.GPS1Time = 1000;
        if (c.surveying)
            e.startRecording();
        // Warm-up: the first record file, the live rows and one whole two-minute period of the
        // record file's running copy, whose lines wait for the copy write at 12:02:00.
        for (const std::string& line : fixLines(0, 700))
            e.feed(line);
        // Within the next period: the periodic copy write is a file event, not a fix.
        const std::vector<std::string> lines = fixLines(700, 450);
        const long before = listener.count;
        const long allocations = allocationsOf([&] {
            for (const std::string& line : lines)
                e.feed(line);
        });
        EXPECT_EQ(allocations, 0) << c.what;
        EXPECT_EQ(listener.count - before, long(lines.size())) << c.what;
        listener.subscription.reset();
    }
}

// The second receiver's intake: sentences that only refresh values, and fixes that complete and
// are recorded on their own.
TEST(FixAllocations, SteadyStateGps2IntakeAllocatesNothing)
{
    for (const bool surveying : {false, true}) {
        Engine e;
        e.host.keepMarks = false;
        auto& s = e.settings();
        s.nGPS2Use = 1;
        s.nGPS2Format = 0;
        auto& c = s.SaveConfig;
        c.GPS2Collect = 1;
        c.GPS2SaveSync = 0;
        c.GPS2Mode = 0;
        c.GPS2Time = 1000;
        if (surveying) {
            e.survey.StartNewRecordFile();
            e.pf.frame->m_bSurveying = 1;
            e.survey.m_bGps2Surveying = 1;
        }
        const std::string gsa = withChecksum("GPGSA,A,3,01,02,03,04,05,06,07,08,,,,,1.5,0.8,1.2");
        const std::string gst = withChecksum("GPGST,120000.00,1.0,0.5,0.4,30.0,0.012,0.015,0.030");
        auto feed2 = [&](const std::string& line) {
            e.survey.OnGps2Data(reinterpret_cast<platform::WPARAM>(line.c_str()), 1);
        };
        std::vector<std::string> fixes = fixLines(0, 1150);
        for (std::size_t i = 0; i < 700; ++i) {
            feed2(fixes[i]);
            feed2(gsa);
            feed2(gst);
        }
        const long allocations = allocationsOf([&] {
            for (std::size_t i = 700; i < fixes.size(); ++i) {
                feed2(fixes[i]);
                feed2(gsa);
                feed2(gst);
            }
        });
        EXPECT_EQ(allocations, 0) << (surveying ? "recording" : "display only");
        EXPECT_TRUE(e.survey.HasGps2Position());
    }
}
