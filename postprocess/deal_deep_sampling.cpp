/*
 * Flags the records that become result soundings and cleans their depths, in place on one array
 * the caller owns. RunSampling turns the stored range into valid indexes and hands them to one of
 * three passes, which clear and set bSampled as they walk. Spike repair rewrites depths between
 * the ends FindSpikeEnd gives it. A time selection becomes an index pair in TimeRangeToIndexRange
 * for DeleteIndexRange; erasing records makes the pair stale, so it must be found again.
 */
#include "postprocess/deal_deep_sampling.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace postprocess {

namespace {

constexpr double kDistanceSlack = 0.1;      // metres a distance sample may fall short
constexpr int kSpikeStepCm = 30;            // depth change per record step that marks a spike
constexpr std::size_t kLongestSpike = 5;    // runs this long are real changes, not spikes

void sampleByTime(DealDeepRecords& records, std::size_t s, std::size_t e, double interval)
{
    // An interval of 5 s gives a step of 500: records at 0, 300, 600, 1000 and 1100 yield samples
    // at 600 and 1100. Counting restarts at the sample itself, so a late one shifts those after
    // it.
    const std::int64_t step = SecondsToCentiseconds(interval);
    std::int64_t reference = 0;
    for (std::size_t i = s; i < e; ++i) {
        DealDeepStruct& r = records[i];
        r.bSampled = 0;
        if (i == s)
            reference = r.nTime;
        if (r.nTime - reference >= step) {
            r.bSampled = 1;
            reference = r.nTime;
        }
    }
}

void sampleByDistance(DealDeepRecords& records, std::size_t s, std::size_t e, double interval)
{
    double rx = 0, ry = 0;
    for (std::size_t i = s; i < e; ++i) {
        DealDeepStruct& r = records[i];
        r.bSampled = 0;
        if (i == s) {
            rx = r.dX;
            ry = r.dY;
        }
        // Straight distance from the last sample, not the length of the track between.
        const double d = std::hypot(r.dX - rx, r.dY - ry);
        if (d >= interval || interval - d < kDistanceSlack) {
            r.bSampled = 1;
            rx = r.dX;
            ry = r.dY;
        }
    }
}

void sampleByMarks(DealDeepRecords& records, std::size_t s, std::size_t e, int interval)
{
    interval = std::max(interval, 1);
    // Counting starts at the range's first fix: an interval of 3 takes its third, sixth and ninth.
    int counter = 1;
    for (std::size_t i = s; i < e; ++i) {
        DealDeepStruct& r = records[i];
        r.bSampled = 0;
        if (r.bNewPoint) {
            r.bSampled = counter % interval == 0;
            ++counter;
        }
    }
}

} // namespace

void RunSampling(DealDeepRecords& records, const SamplingSettings& settings, const SamplingRange& range)
{
    const std::size_t count = records.size();
    std::size_t s = 0, e = count;
    if (range.bUseRange) {
        // The end is cut first because it bounds the start: 50 to 80 on 60 records becomes 50 to
        // 60.
        e = std::size_t(std::clamp<long long>(range.nRangeEnd, 0, (long long)count));
        s = std::size_t(std::clamp<long long>(range.nRangeStart, 0, (long long)e));
    }
    switch (settings.nSampleMode) {
    case 0: sampleByTime(records, s, e, settings.dTimeInterval); break;
    case 1: sampleByDistance(records, s, e, settings.dDistInterval); break;
    case 2: sampleByMarks(records, s, e, settings.nMarkInterval); break;
    default: break;
    }
    if (!records.empty()) {
        // Has to follow the passes, which clear these flags.
        records.front().bSampled = 1;
        records.back().bSampled = 1;
    }
}

std::size_t FindSpikeEnd(const DealDeepRecords& records, std::size_t c, std::size_t n)
{
    // Iterative form of the recursion: n walks on while it is too far from c.
    for (;;) {
        if (n - c >= kLongestSpike)
            return c;
        // Depths 500, 900, 905, 510 from c: jumps of 400 and 405 exceed 30 and 60, but 10 is
        // within 90, so c + 3 is returned.
        const long long jump = std::llabs((long long)records[c].nDepth - records[n].nDepth);
        if ((long long)(n - c) * kSpikeStepCm < jump && n + 1 < records.size()) {
            ++n;
            continue;
        }
        return n;
    }
}

void RepairSpikes(DealDeepRecords& records)
{
    for (std::size_t c = 0; c + 1 < records.size(); ++c) {
        const std::size_t e = FindSpikeEnd(records, c, c + 1);
        if (e - c <= 1)
            continue;
        const long long from = records[c].nDepth, to = records[e].nDepth;
        const long long span = (long long)(e - c);
        // Multiplying before dividing keeps the slope: 500 to 510 over three steps gives 503 and
        // 506.
        for (long long k = 1; k < span; ++k)
            records[c + std::size_t(k)].nDepth = std::int32_t(from + k * (to - from) / span);
    }
}

bool TimeRangeToIndexRange(const DealDeepRecords& records, std::int64_t& t1, std::int64_t& t2)
{
    if (t2 < t1)
        std::swap(t1, t2);
    const auto later = [](std::int64_t t, const DealDeepStruct& r) { return t < r.nTime; };
    const auto first = std::upper_bound(records.begin(), records.end(), t1, later);
    if (first == records.end())
        return false;
    const auto afterLast = std::upper_bound(first, records.end(), t2, later);
    // From here the arguments hold indexes. Records at 0, 100, 200, 300 and a span of 110 to 190
    // give 2 and 1, an empty span.
    t1 = first - records.begin();
    t2 = (afterLast - records.begin()) - 1;
    return true;
}

std::size_t DeleteIndexRange(DealDeepRecords& records, std::int64_t first, std::int64_t last)
{
    if (first < 0 || last < first || std::size_t(last) >= records.size())
        return 0;
    records.erase(records.begin() + first, records.begin() + last + 1);
    return std::size_t(last - first + 1);
}

long FindNextZeroDepth(const DealDeepRecords& records, std::int64_t t0)
{
    for (std::size_t i = 0; i < records.size(); ++i)
        if (records[i].nTime > t0 && records[i].nDepth == 0)
            return long(i);
    // Wraps round to the start, and may return the record at t0 itself.
    for (std::size_t i = 0; i < records.size() && records[i].nTime <= t0; ++i)
        if (records[i].nDepth == 0)
            return long(i);
    return -1;
}

} // namespace postprocess
