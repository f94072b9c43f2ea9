/*
 * Float and text access to the record's bytes, and the search for the bottom in a pulse's entries.
 * Floats pass through the 32-bit words, so they share their byte order. FindBottomEcho walks the
 * entries once, gathers them into bands of echo, and takes the first band deep and thick enough.
 */
#include "sounder/es_pulse.h"

#include <algorithm>
#include <bit>

namespace sounder {

bool CESPulse::isEmpty() const
{
    return std::all_of(m_bytes.begin(), m_bytes.end(), [](std::uint8_t b) { return b == 0; });
}

float CESPulse::float32(int w) const { return std::bit_cast<float>(word32(w)); }
void CESPulse::setFloat32(int w, float v) { setWord32(w, std::bit_cast<std::uint32_t>(v)); }

void CESPulse::setText(std::size_t offset, std::size_t capacity, std::string_view text)
{
    if (offset >= kSize || capacity == 0)
        return;
    capacity = std::min(capacity, kSize - offset);
    // One byte is kept for the NUL: with capacity 8, a text of 10 bytes is cut to 7. The fill
    // below also wipes what a longer earlier text left.
    const std::size_t n = std::min(text.size(), capacity - 1);
    std::memcpy(m_bytes.data() + offset, text.data(), n);
    std::fill(m_bytes.begin() + offset + n, m_bytes.begin() + offset + capacity, 0);
}

std::string CESPulse::text(std::size_t offset, std::size_t capacity) const
{
    if (offset >= kSize)
        return {};
    capacity = std::min(capacity, kSize - offset);
    const auto* begin = reinterpret_cast<const char*>(m_bytes.data() + offset);
    return std::string(begin, ::strnlen(begin, capacity));
}

bool FindBottomEcho(const CESPulse& record, float minDepth, float* topDepth, float* peakDepth)
{
    if (!record.isPulse())
        return false;
    // Centimetres, as the entries are: a minDepth of 1.0 m gives 130, and a band starting at 130
    // or above it is refused.
    const double minimumCm = (double(minDepth) + 0.3) * 100.0;
    bool inBand = false;
    int start = 0;
    int peak = 0;
    for (int k = 1; k < CESPulse::kEntries; ++k) {
        const int depth = record.first(k);
        const int intensity = record.second(k);
        const int previousDepth = record.first(k - 1);
        const bool last = k == CESPulse::kEntries - 1;
        const int nextDepth = last ? 0 : record.first(k + 1);
        const int nextIntensity = last ? 0 : record.second(k + 1);
        if (!inBand) {
            if (intensity == 0)
                continue;
            inBand = true;
            start = depth;
            peak = k;
        } else if (intensity > record.second(peak) && depth > record.first(peak)) {
            peak = k;
        }
        const bool bandTurns = depth < previousDepth || intensity == 0 || last;
        // A band ends only if this holds too, so one zero entry followed by an echo less than 5 cm
        // deeper does not split it.
        const bool gapFollows = last || nextIntensity == 0 || nextDepth >= depth + 5;
        if (!(bandTurns && gapFollows))
            continue;
        const int end = std::max(depth, previousDepth);
        // A band from 200 to 240 cm is 40 thick and passes; with a depth offset of -20 its top is
        // 1.8 m.
        if (start > minimumCm && end - start > 30) {
            const float offset = record.depthOffsetCm() / 100.0f;
            *topDepth = start / 100.0f + offset;
            *peakDepth = record.first(peak) / 100.0f + offset;
            return true;
        }
        // After a band that fails, the search goes on only if the next entry is an echo no
        // shallower than this one.
        if (last || nextDepth < depth || nextIntensity == 0)
            return false;
        inBand = false;
    }
    return false;
}

} // namespace sounder
