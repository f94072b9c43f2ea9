/*
 * Makes an artificial echo and encodes it as a binary sounder frame. Make fills a list of depth
 * and intensity entries with a band at the transducer, a band at the bottom and, in shallow water,
 * a weaker second bottom echo. EncodeBinaryPulse turns that list into sample indices and small
 * intensity steps, and FramePulsePayload puts the header and length in front. The random draws
 * come from one generator that Reseed restarts for each pulse, so adding or reordering draws
 * changes every later value of the pulse.
 */
#include "sounder/virtual_pulse.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace sounder {
namespace {

constexpr double kIndexDivisor = 27648000.0;
constexpr float kBandStep = 0.04f;
constexpr float kMultipleStep = 0.08f;
constexpr float kMultipleBelow = 30.0f;

float JitterStep(int gain)
{
    switch (gain) {
    case 1: return 0.01f;
    case 2: return 0.02f;
    case 3: return 0.03f;
    case 4: return 0.05f;
    default: return 0.1f;
    }
}

// Entries of one band, from `start` while below `end`, the intensity wandering within its bounds.
class BandWriter {
public:
    BandWriter(VirtualPulse& out, std::minstd_rand& random) : m_out(out), m_random(random) {}
    bool full() const { return m_out.count >= VirtualPulse::kMaxEntries; }
    void add(float depth, int intensity)
    {
        if (!full())
            m_out.entries[std::size_t(m_out.count++)] = {depth, intensity};
    }
    // q moves by r(spread) − back after each entry, kept within 0 … upper.
    void band(float start, float end, float step, int peak, int spread, int back, int upper)
    {
        // The first entry has the full peak. With peak 90, spread 12, back 5 and upper 20, each
        // step moves q by -5 to +6 and the intensity stays within 70 to 90.
        int q = 0;
        for (float d = start; d < end && !full(); d += step) {
            add(d, peak - q);
            q = std::clamp(q + int(m_random() % unsigned(spread)) - back, 0, upper);
        }
    }
    void gap()
    {
        // Repeats the last depth with intensity 0, which marks the end of the band before the next
        // one starts.
        if (!full() && m_out.count > 0)
            add(m_out.entries[std::size_t(m_out.count - 1)].depth, 0);
    }

private:
    VirtualPulse& m_out;
    std::minstd_rand& m_random;
};

} // namespace

std::uint16_t DepthWord(double metres)
{
    // Centimetres rounded to nearest: 12.34 m gives 1234. Negative depths become 0 and anything
    // beyond 655.35 m stays at 65535.
    return std::uint16_t(std::clamp(std::trunc(metres * 100.0 + 0.5), 0.0, 65535.0));
}

double MetresPerSampleIndex(int grade, float soundSpeed)
{
    return grade >= 1 && grade <= 7 ? kSampleGradeFactor[grade - 1] * double(soundSpeed) / kIndexDivisor : 0.0;
}

void VirtualPulseGenerator::Reseed()
{
    const auto now = std::uint32_t(std::time(nullptr));
    if (!m_seeded) {
        m_seed = now;
        m_seeded = true;
    } else {
        // The clock changes once a second, so using it alone would repeat pulses made within that
        // second. Usually the next seed is drawn from the generator; a seed ending in 00 to 14
        // takes the clock again.
        m_seed = m_seed % 100 < 15 ? now : std::uint32_t(m_random());
    }
    m_random.seed(m_seed);
}

void VirtualPulseGenerator::Make(const VirtualPulseInput& in, VirtualPulse& out)
{
    Reseed();
    const float D = float(in.maxDepth) + float(r(21) - 10) / 10.0f * JitterStep(in.gain);
    // The bottom echo weakens with depth: 75 m gives 80 - 30 = 50, while 300 m would give 20 and
    // is held at 30. That floor also keeps the upper bounds A - 10 and A3 - 10 positive, as
    // std::clamp needs.
    const int A = std::max(30, 80 - int(std::sqrt(D / 300.0f) * 60.0f));
    const float W = in.soundSpeed * in.pulseWidth / 1000.0f;
    const float B1 = in.draft + float(r(101) + 100) * W / 100.0f;
    const float D2 = D - float(r(11)) * 0.002f;
    const float B2 = D2 + float(r(51) + 100) * W / 100.0f;

    out.count = 0;
    out.bottom = D;
    BandWriter writer(out, m_random);
    // Entry 0 holds the bottom depth, not an echo; the encoder starts at entry 1 and sends the
    // bottom separately.
    writer.add(D, 0);
    writer.band(in.draft, B1, kBandStep, 90, 12, 5, 20);
    writer.gap();
    writer.band(D2, B2, kBandStep, A, 20, 8, A - 10);
    writer.gap();
    if (D < kMultipleBelow) {
        // The second echo travels the water column twice: with draft 1 m and bottom 20 m it starts
        // at 39 m.
        const float S3 = 2.0f * D2 - in.draft;
        const float E3 = (B2 - D2) + S3 + float(r(11)) * 0.005f;
        const int A3 = int(float(A) * 0.6f);
        writer.band(S3, E3, kMultipleStep, A3, 20, 8, A3 - 10);
    }
}

void AppendPulseWord(std::string& payload, unsigned word)
{
    // Low byte first, and only the low 16 bits are kept: 0x1234 becomes 34 12.
    payload += char(word & 0xFF);
    payload += char((word >> 8) & 0xFF);
}

std::string FramePulsePayload(const std::string& payload)
{
    std::string frame = "$ESPULS#,";
    const unsigned n = unsigned(payload.size());
    AppendPulseWord(frame, n);
    // The complement lets a receiver check the length: 300 bytes give 2C 01, then D3 FE.
    AppendPulseWord(frame, ~n);
    return frame + payload;
}

std::string EncodeBinaryPulse(const VirtualPulse& pulse, float draft, float soundSpeed, int grade)
{
    std::string payload;
    auto put16 = [&payload](unsigned v) { AppendPulseWord(payload, v); };
    put16(DepthWord(pulse.bottom));
    put16(0);
    const double perIndex = MetresPerSampleIndex(grade, soundSpeed);
    for (int k = 1; k < pulse.count; ++k) {
        const VirtualEntry& e = pulse.entries[std::size_t(k)];
        // Indices count from the draft, so shallower entries become 0, as do all entries when the
        // grade has no sample factor.
        const double index = perIndex > 0.0 ? std::round(std::max(0.0, double(e.depth) - draft) / perIndex) : 0.0;
        put16(unsigned(std::clamp(index, 0.0, 65535.0)));
        // Six intensity units make one step, rounded to nearest: 90 becomes 15 and 80 becomes 13.
        payload += char(std::clamp((e.intensity + 3) / 6, 0, 255));
    }
    return FramePulsePayload(payload);
}

} // namespace sounder
