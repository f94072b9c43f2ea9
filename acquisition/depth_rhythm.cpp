/*
 * Keeps recent intervals between depths in a ring and derives from their median the age at which
 * the latest depth turns stale.
 */
#include "acquisition/depth_rhythm.h"

#include <algorithm>

namespace acquisition {

void DepthRhythm::Arrived(Clock::time_point at)
{
    if (m_last && at >= *m_last) {
        m_intervals[std::size_t(m_next)] = at - *m_last;
        m_next = (m_next + 1) % kIntervalsKept;
        m_count = std::min(m_count + 1, kIntervalsKept);
    }
    m_last = at;
}

DepthRhythm::Clock::duration DepthRhythm::Limit() const
{
    if (m_count == 0)
        return kShortestLimit;
    std::array<Clock::duration, kIntervalsKept> sorted = m_intervals;
    const auto end = sorted.begin() + m_count;
    const auto median = sorted.begin() + m_count / 2;
    std::nth_element(sorted.begin(), median, end);
    // A median of 0.2 s gives 0.6 s, raised to 1 s; a median of 2 s gives 6 s.
    return std::max(kShortestLimit, *median * kIntervalsAllowed);
}

bool DepthRhythm::Stale(Clock::time_point now) const
{
    return m_last && now - *m_last > Limit();
}

} // namespace acquisition
