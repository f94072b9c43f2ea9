#pragma once
// How current the sounder's latest depth is, judged by the sounder's own pace.
//
// A sounder pings at its own rhythm, from several times a second in shallow water to once in a few
// seconds in deep water. A depth stays current for a few of its recent intervals between depths
// (their median, so one missed ping or one pause does not set the pace) and for at least a second;
// after that the vessel has moved on and the depth belongs to a place it left.
#include <array>
#include <chrono>
#include <optional>

namespace acquisition {

class DepthRhythm {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int kIntervalsKept = 8;
    static constexpr int kIntervalsAllowed = 3;
    static constexpr Clock::duration kShortestLimit = std::chrono::seconds(1);

    // A depth arrived at `at`.
    void Arrived(Clock::time_point at);
    // The age beyond which the latest depth is no longer current.
    Clock::duration Limit() const;
    // A depth arrived and is older than the limit at `now`.
    bool Stale(Clock::time_point now) const;
    // The latest depth is no longer current (let go of, or the survey stopped). The pace is kept
    // for when depths return; the gap until then is no interval of it.
    void Forget() { m_last.reset(); }

private:
    std::array<Clock::duration, kIntervalsKept> m_intervals{};
    int m_count = 0; // intervals kept so far, at most kIntervalsKept
    int m_next = 0;  // where the next interval goes
    std::optional<Clock::time_point> m_last;
};

} // namespace acquisition
