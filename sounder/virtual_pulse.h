#pragma once
// The built-in pulse generator: for bench tests without a sounder, a made-up echo profile (the
// transmit band at the draft, a bottom band near the maximum depth with random jitter, and a
// multiple echo in shallow water) is turned into a binary pulse message that the sounder device
// parses like one from the line.
//
// The message carries 3-byte samples (a u16 sample index and an intensity / 6 byte) whose indices
// are worked out from the draft, sound speed and range grade the parser uses, so the parsed echoes
// lie at the generated depths to within one sample step. Depth words are 16-bit centimetres: a
// depth beyond 655.35 m is clamped there, never wrapped to a false shallow depth.
#include <array>
#include <cstdint>
#include <random>
#include <string>

namespace sounder {

struct VirtualPulseInput {
    int maxDepth = 999;      // MaxAdepth, metres
    int gain = 1;
    float soundSpeed = 1480.0f;
    float pulseWidth = 0.1f; // ms
    float draft = 0.5f;      // Seagauge, metres
};

struct VirtualEntry {
    float depth;   // metres
    int intensity; // 0 … 100
};

struct VirtualPulse {
    static constexpr int kMaxEntries = 127;
    float bottom = 0.0f; // entry 0's depth, metres
    int count = 0;       // entries, entry 0 (the bottom depth) included
    std::array<VirtualEntry, kMaxEntries> entries{};
};

class VirtualPulseGenerator {
public:
    void Make(const VirtualPulseInput& input, VirtualPulse& out);

private:
    int r(int m) { return int(m_random() % unsigned(m)); }
    void Reseed();

    std::minstd_rand m_random;
    std::uint32_t m_seed = 0;
    bool m_seeded = false;
};

// Binary pulse samples: a sample index is worth factor × sound speed / 27648000 metres at range
// grades 1 to 7.
inline constexpr int kSampleGradeFactor[7] = {14, 14, 14, 28, 49, 84, 98};

// Centimetres of a depth as a record word: rounded, clamped to 0 … 65535.
std::uint16_t DepthWord(double metres);
// Metres per binary sample index of a range grade (1 to 7) at a sound speed; 0 for other grades.
double MetresPerSampleIndex(int grade, float soundSpeed);

// A 16-bit word of a binary pulse payload, low byte first.
void AppendPulseWord(std::string& payload, unsigned word);
// "$ESPULS#," + N + ~N (16-bit, low byte first) + the payload of N bytes.
std::string FramePulsePayload(const std::string& payload);

// "$ESPULS#," + N + ~N + the payload: entry 0's depth word and a zero word, then one 3-byte sample
// per further entry.
std::string EncodeBinaryPulse(const VirtualPulse& pulse, float draft, float soundSpeed, int grade);

} // namespace sounder
