#include "chart/approach_alarm.h"

#include <cmath>

namespace chart {

namespace {
constexpr double kTiny = 0.0001;
constexpr int kMaxRings = 1000; // a ring spacing far below the radius is no picture anyway
} // namespace

bool ApproachAlarm::Update(double distance, const AlarmSettings& settings)
{
    if (distance < settings.maxPrompt) {
        m_inside = true;
        if (settings.sound && !m_beeped) {
            m_beeped = true;
            return true;
        }
        return false;
    }
    // The latch opens only while sound is on: switching sound off inside keeps the entry counted.
    if (settings.sound && m_beeped)
        m_beeped = false;
    m_inside = false;
    return false;
}

std::vector<int> AlarmRingRadii(const AlarmSettings& s, double scale)
{
    std::vector<int> radii;
    if (!(s.maxPrompt > s.minPrompt && s.minPrompt >= kTiny && s.maxPrompt >= kTiny && scale > 0))
        return radii;
    const double n = std::trunc(s.maxPrompt / s.minPrompt);
    const auto add = [&](double metres) {
        const double r = std::trunc(metres / scale);
        if (r >= 1 && r < 1e9)
            radii.push_back(static_cast<int>(r));
    };
    for (int k = 1; k <= n && k <= kMaxRings; ++k)
        add(k * s.minPrompt);
    if (std::fabs(s.maxPrompt - n * s.minPrompt) > kTiny)
        add((n + 1) * s.minPrompt);
    return radii;
}

} // namespace chart
