// Sampling and depth cleaning of the sampling editor's series.
#include <gtest/gtest.h>

#include "postprocess/deal_deep_sampling.h"

using namespace postprocess;

namespace {

// count records every stepCs centiseconds, x growing by stepX metres; fixes every fixEvery records.
DealDeepRecords series(std::size_t count, std::int64_t stepCs, double stepX = 1.0, std::size_t fixEvery = 1)
{
    // Every record starts out sampled, so a test can tell records that were recomputed and dropped
    // from those never touched. With fixEvery 3 the fixes are records 0, 3, 6 and so on; fixEvery
    // must not be 0.
    DealDeepRecords r(count);
    for (std::size_t k = 0; k < count; ++k) {
        r[k].nTime = std::int64_t(k) * stepCs;
        r[k].dX = double(k) * stepX;
        r[k].bNewPoint = k % fixEvery == 0;
        r[k].bSampled = 1;
    }
    return r;
}

// Turns the flags into a list of indexes, so a failed comparison prints which records were kept.
std::vector<std::size_t> sampled(const DealDeepRecords& r)
{
    std::vector<std::size_t> out;
    for (std::size_t k = 0; k < r.size(); ++k)
        if (r[k].bSampled)
            out.push_back(k);
    return out;
}

} // namespace

TEST(SamplingTest, ModesAndRanges)
{
    struct Case {
        const char* what;
        DealDeepRecords records;
        // In the order mode, seconds, mark interval, metres. Mode 0 samples by time, 1 by distance
        // and 2 by fixes.
        SamplingSettings settings;
        // A leading 1 limits the work to the records from the second value up to, but not
        // including, the third. An empty range covers the whole series.
        SamplingRange range;
        std::vector<std::size_t> expect;
    };
    // In the range case 2 s is four records of 0.5 s. Counting starts at record 10, which is
    // itself dropped, and keeps 14 and 18; the series' own ends stay in any case. By distance, 5 x
    // 0.99 = 4.95 m is enough for a 5 m step, while 5 x 0.97 = 4.85 m is not, so record 6 at 5.82
    // m is taken instead. With every second fix, 3 and 9 are picked and 0 and 12 stay as the ends.
    const Case cases[] = {
        {"5 s on 0.5 s records: every tenth, plus the last", series(25, 50), {0, 5.0, 1, 5.0}, {},
         {0, 10, 20, 24}},
        {"range [10, 20): only those recomputed", series(30, 50), {0, 2.0, 1, 5.0}, {1, 10, 20},
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 14, 18, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29}},
        {"4.95 m counts as 5 m", series(12, 100, 0.99), {1, 5.0, 1, 5.0}, {}, {0, 5, 10, 11}},
        {"4.85 m does not", series(12, 100, 0.97), {1, 5.0, 1, 5.0}, {}, {0, 6, 11}},
        {"marks every fix", series(9, 100, 1.0, 3), {2, 5.0, 1, 5.0}, {}, {0, 3, 6, 8}},
        {"marks every second fix", series(13, 100, 1.0, 3), {2, 5.0, 2, 5.0}, {}, {0, 3, 9, 12}},
        {"mark interval 0 is taken as 1", series(9, 100, 1.0, 3), {2, 5.0, 0, 5.0}, {}, {0, 3, 6, 8}},
        {"a range past the last record stops at it", series(6, 100, 1.0, 2), {2, 5.0, 1, 5.0}, {1, 2, 40},
         {0, 1, 2, 4, 5}},
        {"an unknown mode changes only the ends", series(4, 100), {7, 5.0, 1, 5.0}, {}, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        // Sampling changes the series in place, and the cases are const.
        DealDeepRecords r = c.records;
        RunSampling(r, c.settings, c.range);
        EXPECT_EQ(sampled(r), c.expect) << c.what;
    }
    DealDeepRecords none;
    RunSampling(none, {}, {1, 3, 9}); // nothing to do, nothing touched
}

TEST(SamplingTest, SpikeRepair)
{
    struct Case {
        const char* what;
        std::vector<std::int32_t> depths;
        std::vector<std::int32_t> expect;
    };
    // The repaired depths lie on a line between the good neighbours, with fractions cut off: from
    // 300 to 310 over three steps gives 303.33 and 306.67, stored as 303 and 306. If the spike
    // runs to the end, the last record serves as the far neighbour although it is wild itself:
    // halfway from 302 to 905 is 603.5, stored as 603.
    const Case cases[] = {
        {"a spike of two records becomes a line", {300, 900, 905, 310}, {300, 303, 306, 310}},
        {"a run of five is left alone", {300, 900, 901, 902, 903, 904, 305}, {300, 900, 901, 902, 903, 904, 305}},
        {"a run of three is repaired", {300, 900, 901, 902, 340}, {300, 310, 320, 330, 340}},
        {"a run of four is too long", {300, 900, 901, 902, 903, 340}, {300, 900, 901, 902, 903, 340}},
        {"a spike reaching the end ends at the last record", {300, 302, 900, 905}, {300, 302, 603, 905}},
        {"a single spike in the middle", {500, 500, 0, 500, 500}, {500, 500, 500, 500, 500}},
        {"steps within 30 cm per record stay", {300, 329, 358, 387}, {300, 329, 358, 387}},
    };
    for (const Case& c : cases) {
        DealDeepRecords r(c.depths.size());
        for (std::size_t k = 0; k < r.size(); ++k)
            r[k].nDepth = c.depths[k];
        RepairSpikes(r);
        std::vector<std::int32_t> got;
        for (const DealDeepStruct& x : r)
            got.push_back(x.nDepth);
        EXPECT_EQ(got, c.expect) << c.what;
    }
    DealDeepRecords r(4);
    r[0].nDepth = 300, r[1].nDepth = 900, r[2].nDepth = 905, r[3].nDepth = 310;
    // Index 0 is the last good record and 1 the first suspect one. Record 3 is the first that fits
    // again, 10 cm away from record 0. In the second call the last record is reached, and its
    // index is the answer.
    EXPECT_EQ(FindSpikeEnd(r, 0, 1), 3u);
    EXPECT_EQ(FindSpikeEnd(r, 2, 3), 3u);
}

// The span excludes its earlier time and includes its later one: 100 to 300 gives records 2 and 3,
// not record 1 at time 100. If no record lies after the earlier time, nothing is found.
TEST(SamplingTest, TimeSpansAndDeletion)
{
    const DealDeepRecords r = series(5, 100); // times 0, 100, ..., 400
    struct Case {
        std::int64_t t1, t2;
        bool found;
        std::int64_t first, last;
    };
    const Case cases[] = {
        {50, 250, true, 1, 2},  {250, 50, true, 1, 2}, // either order
        {100, 300, true, 2, 3}, {-10, 1000, true, 0, 4}, {400, 500, false, 0, 0},
        {120, 150, true, 2, 1}, // no record in the span: last before first
    };
    for (const Case& c : cases) {
        // The two arguments go in as times and come back as indexes, hence the copies.
        std::int64_t a = c.t1, b = c.t2;
        EXPECT_EQ(TimeRangeToIndexRange(r, a, b), c.found) << c.t1 << ".." << c.t2;
        if (c.found) {
            EXPECT_EQ(a, c.first) << c.t1 << ".." << c.t2;
            EXPECT_EQ(b, c.last) << c.t1 << ".." << c.t2;
        }
    }
    std::int64_t a = 0, b = 0;
    EXPECT_FALSE(TimeRangeToIndexRange({}, a, b));

    DealDeepRecords d = r;
    // Last before first is what a span without records yields, so such a result can be passed on
    // as it is and deletes nothing.
    EXPECT_EQ(DeleteIndexRange(d, 2, 1), 0u);
    // Both ends are included: records 1 and 2 go, which moves the one at time 300 to index 1.
    EXPECT_EQ(DeleteIndexRange(d, 1, 2), 2u);
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[1].nTime, 300);
}

TEST(SamplingTest, NextZeroDepthWrapsAround)
{
    DealDeepRecords r = series(6, 100);
    for (auto& x : r)
        x.nDepth = 500;
    // No zero depth anywhere gives -1, not an index.
    EXPECT_EQ(FindNextZeroDepth(r, 0), -1);
    r[1].nDepth = 0;
    r[4].nDepth = 0;
    // The zeros are at times 100 and 400; seen from 150, the next one is record 4.
    EXPECT_EQ(FindNextZeroDepth(r, 150), 4);
    EXPECT_EQ(FindNextZeroDepth(r, 450), 1); // only before the visible time: the earliest
    r[4].nDepth = 500;
    EXPECT_EQ(FindNextZeroDepth(r, 50), 1);
}
