/*
 * Makes a wandering depth, pulse width and intensity, builds an echo profile from them and encodes
 * it as a message. In a tick RandomWalk comes first, then MakeProfile, which fills m_Pulse;
 * PulseText and PulseBinary only read it. Entry 0 holds the depth, and later entries pair a depth
 * in centimetres with an intensity; SentEntries decides how many of them go out.
 */
#include "simulator/pulse_simulator.h"
#include "sounder/virtual_pulse.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace simulator {
namespace {

// A position in metres as the depth word carries it: truncated to centimetres and kept in 16 bits,
// as a C cast through int keeps it. A depth stepped on without limit, or not finite, has no int:
// it is held at the int's ends first.
std::uint16_t centimetreWord(float metres)
{
    if (!std::isfinite(metres))
        return 0;
    constexpr float kIntEnd = 2.1e9f; // inside an int, as a float holds it
    return std::uint16_t(int(std::clamp(metres * 100.0f, -kIntEnd, kIntEnd)));
}

} // namespace

void CPulseSimulator::RandomWalk(std::time_t now)
{
    if (!m_bRandom)
        return;
    if (!m_seeded) {
        m_seed = unsigned(now);
        m_seeded = true;
    }
    m_seed = m_seed % 100 < 15 ? unsigned(now) : unsigned(std::rand());
    std::srand(m_seed);

    if (m_nDepthStep != 0) {
        // A step in cm replaces the random depth walk and has no range check: 25 adds 0.25 m a
        // tick.
        m_fDepth += float(m_nDepthStep) / 100.0f;
    } else {
        const float step = float(std::rand() % 100 - 45) / 100.0f;
        if (std::rand() % 100 < 5)
            m_depthSign = -m_depthSign;
        float next = float(m_depthSign) * step + m_fDepth;
        // A step that would leave the range reverses the direction and goes a third as far from
        // the old value: 24.9 with step 0.30 would reach 25.2, so it becomes 24.8. The result is
        // not tested again.
        if (next < 5.0f || next > 25.0f) {
            m_depthSign = -m_depthSign;
            next = float(m_depthSign) * step / 3.0f + m_fDepth;
        }
        m_fDepth = next;
    }
    std::srand(unsigned(std::rand()));
    {
        const float step = float(std::rand() % 100 - 30) * 0.2f / 100.0f;
        float next = float(m_widthSign) * step + m_fPulseWidth;
        if (next < 0.8f || next > 3.0f) {
            m_widthSign = -m_widthSign;
            next = float(m_widthSign) * step / 3.0f + m_fPulseWidth;
        }
        m_fPulseWidth = next;
    }
    std::srand(unsigned(std::rand()));
    {
        const int step = std::rand() % 10 - 4;
        int next = m_intensitySign * step + m_nIntensity;
        if (next < 20 || next > 100) {
            m_intensitySign = -m_intensitySign;
            next = (m_intensitySign * step) / 3 + m_nIntensity;
        }
        m_nIntensity = next;
    }
}

void CPulseSimulator::MakeProfile()
{
    const int r = std::rand();
    const float start = m_fDepth - float(r % 100 - 40) / 100.0f;
    const float end1 = start + m_fPulseWidth;
    // The second echo starts at twice the depth where the first ends and is twice as long: start
    // 10 m and width 1 m give 10 to 11 m, then 22 to 24 m.
    const float start2 = 2 * end1;
    const float end2 = start2 + 2 * m_fPulseWidth;
    m_Pulse.clear();
    m_Pulse.setFirst(0, centimetreWord(m_fDepth));
    int k = 1;
    std::int16_t drift = 0;
    for (float x = start; x < end1 && k < sounder::CESPulse::kEntries; x += 0.04f, ++k) {
        drift = std::int16_t(drift + std::rand() % 20 - 7);
        m_Pulse.setFirst(k, centimetreWord(x));
        m_Pulse.setSecond(k, std::uint16_t(std::clamp(m_nIntensity - drift, 10, 100)));
    }
    if (k < sounder::CESPulse::kEntries) {
        // One zero-intensity entry parts the echoes, whose own intensities are clamped to at least
        // 10 and 5.
        m_Pulse.setFirst(k, m_Pulse.first(k - 1));
        m_Pulse.setSecond(k, 0);
        ++k;
    }
    drift = 0;
    for (float x = start2; x < end2 && k < sounder::CESPulse::kEntries; x += 0.08f, ++k) {
        drift = std::int16_t(drift + std::rand() % 20 - 8);
        m_Pulse.setFirst(k, centimetreWord(x));
        m_Pulse.setSecond(k, std::uint16_t(std::clamp((m_nIntensity - drift) / 2, 5, 100)));
    }
}

int CPulseSimulator::SentEntries() const
{
    int k = 1;
    // Two zeros in a row end the profile, so the single separator between the echoes does not.
    // With no such pair the result is kEntries - 2.
    for (; k < sounder::CESPulse::kEntries - 1; ++k)
        if (m_Pulse.second(k) == 0 && m_Pulse.second(k + 1) == 0)
            break;
    return k - 1;
}

std::string CPulseSimulator::PulseText() const
{
    char part[32];
    // %hd prints the word as signed: 400 m, 40000 cm, appears as -25536.
    std::snprintf(part, sizeof part, "$%s,%hd", "ESPULS", std::int16_t(m_Pulse.first(0)));
    std::string text = part;
    for (int k = 1; k <= SentEntries(); ++k) {
        std::snprintf(part, sizeof part, ",%hd,%hd", std::int16_t(m_Pulse.first(k)), std::int16_t(m_Pulse.second(k)));
        text += part;
    }
    return text + "\r\n";
}

std::string CPulseSimulator::PulseBinary() const
{
    // The binary form the sounder program parses: depth and a zero word, then 3-byte samples of a
    // sample index (u16) and an intensity byte (the intensity / 6).
    std::string payload;
    auto put16 = [&payload](unsigned v) { sounder::AppendPulseWord(payload, v); };
    put16(m_Pulse.first(0));
    put16(0);
    const double metresPerIndex = kAssumedGradeFactor * kAssumedSoundSpeed / 27648000.0;
    for (int k = 1; k <= SentEntries(); ++k) {
        const double depth = m_Pulse.first(k) / 100.0;
        // At 10 m, the 9.5 m below the draft give index 12676; depths above the draft give 0, and
        // those beyond about 49.6 m are held at 65535.
        const long index = std::lround(std::max(0.0, depth - kAssumedDraft) / metresPerIndex);
        put16(unsigned(std::clamp(index, 0L, 65535L)));
        payload += char(std::min(255, (m_Pulse.second(k) + 3) / 6));
    }
    return sounder::FramePulsePayload(payload);
}

} // namespace simulator
