/*
 * Keeps a short time series of depths, turns samples into curve segments and picks depth scale
 * steps. Ages are measured back from the current GPS time of day, and Offer uses them to refuse,
 * drop or clear samples.
 */
#include "shell/depth_history.h"

#include <algorithm>

namespace shell {

// There is no date in the calculation: a sample from 23:59:59 seen at 00:00:01 has age -86398,
// which makes Offer clear the history.
double SampleAgeExact(const GpsTimeOfDay& now, const DepthSample& sample)
{
    return ((now.hour - sample.hour) * 60.0 + (now.minute - sample.minute)) * 60.0 + (now.seconds - sample.seconds);
}

int AgeSeconds(const GpsTimeOfDay& now, int hour, int minute, double seconds)
{
    // Only the difference of the seconds is truncated, toward zero. From 12:00:59.9 to 12:01:00.2
    // this gives 60 - 59 = 1, while the exact age is 0.3.
    return ((now.hour - hour) * 60 + (now.minute - minute)) * 60 + int(now.seconds - seconds);
}

int SampleAge(const GpsTimeOfDay& now, const DepthSample& sample)
{
    return AgeSeconds(now, sample.hour, sample.minute, sample.seconds);
}

std::vector<CurveSegment> RecentSegments(const std::deque<devices::MultiChnDataRecord>& samples,
                                         const GpsTimeOfDay& now, double span)
{
    std::vector<CurveSegment> pieces;
    auto age = [&](const devices::MultiChnDataRecord& r) { return AgeSeconds(now, r.time.hour, r.time.minute, r.time.seconds); };
    // Walks from the newest pair backwards; with fewer than two samples the body never runs. A
    // pair too far apart adds no segment, leaving a gap in the curve.
    for (std::size_t n = samples.size(); n-- > 1;) {
        const int newer = age(samples[n]), older = age(samples[n - 1]);
        if (older - newer < kDepthGapSeconds)
            pieces.push_back({older, newer, samples[n - 1].depth, samples[n].depth});
        // Tested after the push, so the segment crossing the span's edge is still included.
        if (older > span)
            break;
    }
    return pieces;
}

DepthHistory::Outcome DepthHistory::Offer(double depth, double draft, const GpsTimeOfDay& now)
{
    if (!m_samples.empty()) {
        const double d = SampleAgeExact(now, m_samples.back());
        // A clock more than 5 s behind the last sample empties the history, and the offered depth
        // is not stored. Smaller steps back fall under TooSoon.
        if (d < -5.0) {
            m_samples.clear();
            return Outcome::Cleared;
        }
        if (d <= m_minStep)
            return Outcome::TooSoon;
    }
    m_samples.push_back({depth, draft, now.hour, now.minute, now.seconds});
    // Keep one sample beyond the span: the oldest segment runs to the axis's left end.
    while (m_samples.size() > 2 && SampleAgeExact(now, m_samples[1]) > m_span)
        m_samples.pop_front();
    return Outcome::Added;
}

// An empty history gives 0.
double DepthHistory::MaxDepth() const
{
    double m = 0.0;
    for (const DepthSample& s : m_samples)
        m = std::max(m, s.depth);
    return m;
}

double DataViewDepthScale(double D)
{
    // Zero skips this step and gets 10 from the next one; 24 gives 5 and 25 gives 10.
    if (D > 1e-6 && D < 25)
        return 5;
    if (D < 50)
        return 10;
    if (D < 100)
        return 20;
    if (D < 250)
        return 50;
    if (D < 500)
        return 100;
    return 200;
}

// Upper limits are exclusive: 14.9 gives 5, 15 gives 10.
double TraceDepthScale(double M)
{
    if (M < 15)
        return 5;
    if (M < 30)
        return 10;
    if (M < 60)
        return 20;
    if (M < 150)
        return 50;
    if (M < 300)
        return 100;
    if (M < 600)
        return 200;
    return 500;
}

double MultiChannelTraceScale(double D)
{
    // Limits are inclusive here except 300: 20 gives 5, 300 gives 250, and zero falls through to
    // 15.
    if (D > 1e-6 && D <= 20)
        return 5;
    if (D <= 60)
        return 15;
    if (D <= 120)
        return 30;
    if (D < 300)
        return 75;
    if (D <= 1000)
        return 250;
    return 400;
}

} // namespace shell
