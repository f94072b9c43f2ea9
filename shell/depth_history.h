#pragma once
// The recent depths that the live data panel and the depth-trace bar draw against time.
//
// Samples are kept by age, not by count: a curve whose axis spans 60 s or 300 s holds the samples of
// that span (and the one just before it, so the curve reaches the axis's left end) whatever the
// receiver's rate. A sample is taken only for a new fix time, so repaints without a new fix add
// nothing. Times are the fix's time of day; a time more than 5 s before the newest sample (a new
// day, a replay) starts the history afresh. User-interface thread only.
#include <deque>
#include <vector>

#include "devices/gps_receive_data.h"
#include "devices/multichn_data_manager.h"

namespace shell {

struct DepthSample {
    double depth = 0.0;
    double draft = 0.0;
    int hour = 0;
    int minute = 0;
    double seconds = 0.0;
};

// Age of a time of day at the time now, in seconds: the fractional part of the second difference is
// dropped, as the curves do.
int AgeSeconds(const GpsTimeOfDay& now, int hour, int minute, double seconds);
int SampleAge(const GpsTimeOfDay& now, const DepthSample& sample);
// The exact difference now − sample, in seconds.
double SampleAgeExact(const GpsTimeOfDay& now, const DepthSample& sample);

class DepthHistory {
public:
    // span: the seconds the curve's axis covers; minStep: the least time between two samples.
    DepthHistory(double span, double minStep) : m_span(span), m_minStep(minStep) {}

    enum class Outcome { Added, TooSoon, Cleared };
    // Offers the depth at the fix time now.
    Outcome Offer(double depth, double draft, const GpsTimeOfDay& now);

    const std::deque<DepthSample>& Samples() const { return m_samples; }
    bool Empty() const { return m_samples.empty(); }
    double MaxDepth() const;
    void Clear() { m_samples.clear(); }

private:
    double m_span;
    double m_minStep;
    std::deque<DepthSample> m_samples;
};

// Two samples further apart than this are not joined: the curve shows the gap.
inline constexpr int kDepthGapSeconds = 4;

// One piece of a multi-channel sounder's depth curve: ages in seconds before now.
struct CurveSegment {
    int olderAge = 0, newerAge = 0;
    double olderDepth = 0.0, newerDepth = 0.0;
};

// The pieces of a channel's curve on an axis of `span` seconds, from its samples (oldest first):
// consecutive samples less than kDepthGapSeconds apart are joined. The walk runs from the newest
// back to the first pair whose older sample lies beyond the span, so a channel holding days of
// samples costs only its last minute; the pieces come newest first.
std::vector<CurveSegment> RecentSegments(const std::deque<devices::MultiChnDataRecord>& samples,
                                         const GpsTimeOfDay& now, double span);

// Depth per grid division of the curves from the largest depth held.
double DataViewDepthScale(double maxDepth);       // live data panel, both modes
double TraceDepthScale(double maxDepth);          // depth-trace bar, one channel
double MultiChannelTraceScale(double maxDepth);   // depth-trace bar, several channels

// A helmsman's mark on the depth trace: the time of the sample that was newest when it was set.
struct TraceMark {
    int hour = 0;
    int minute = 0;
    double seconds = 0.0;
    bool operator==(const TraceMark&) const = default;
};

} // namespace shell
