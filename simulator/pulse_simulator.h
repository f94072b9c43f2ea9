#pragma once
// The simulated echo sounder: a depth, a pulse width and an echo intensity that wander at random (or
// follow what the user typed), one echo profile per tick, and the pulse messages the sounder program
// reads, in text or binary form.
#include <cstdint>
#include <ctime>
#include <string>

#include "sounder/es_pulse.h"

namespace simulator {

// What a binary sample index means: the sounder's default draft and sound speed at range grade 1.
// The binary form carries sample indices, which the sounder program turns back into depths with
// these same values.
inline constexpr double kAssumedDraft = 0.5;
inline constexpr double kAssumedSoundSpeed = 1480.0;
inline constexpr double kAssumedGradeFactor = 14.0;

class CPulseSimulator {
public:
    // The walk and the profile, as one timer tick does them.
    void RandomWalk(std::time_t now);
    void MakeProfile();

    // Entries behind entry 0 that a message carries.
    int SentEntries() const;
    std::string PulseText() const;
    std::string PulseBinary() const;

    float m_fDepth = 10.0f;
    float m_fPulseWidth = 1.0f;
    int m_nIntensity = 80;
    int m_nDepthStep = 0;
    bool m_bRandom = true;
    sounder::CESPulse m_Pulse;

private:
    int m_depthSign = 1, m_widthSign = 1, m_intensitySign = 1;
    bool m_seeded = false;
    unsigned m_seed = 0;
};

} // namespace simulator
