#pragma once
// The stake-out approach alarm: whether the vessel is inside the outer prompt radius of the target,
// the one beep for each entry, and the pixel radii of the range rings the chart draws around the
// target while the vessel is inside.
//
// Threads: a plain value, used by the chart view on the user-interface thread only (the beep is a
// window-system call); frames get the rings as a copy.
#include <vector>

namespace chart {

struct AlarmSettings {
    double minPrompt = 3.0; // ring spacing, metres
    double maxPrompt = 9.0; // alarm radius, metres
    bool sound = true;
};

class ApproachAlarm {
public:
    // A new distance to the target; true when a beep is due now (the vessel has just come inside
    // and has not beeped since it was last outside).
    bool Update(double distance, const AlarmSettings& settings);
    bool Inside() const { return m_inside; }
    bool Beeped() const { return m_beeped; }
    // A new target: the next entry beeps again.
    void Reset() { m_inside = m_beeped = false; }

private:
    bool m_inside = false;
    bool m_beeped = false;
};

// The rings' radii in pixels at a scale (metres per pixel): one every minPrompt up to maxPrompt, and
// one more ring beyond when maxPrompt is no multiple of it; radii that truncate to 0 are left out.
// None unless maxPrompt > minPrompt and both are at least 0.0001 (also none for NaN).
std::vector<int> AlarmRingRadii(const AlarmSettings& settings, double scale);

} // namespace chart
