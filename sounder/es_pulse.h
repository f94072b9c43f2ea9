#pragma once
// The 512-byte record of the echo sounder program: a 32-bit kind, then 127 entries of two 16-bit
// words. Everything downstream (pulse files, the echogram, replay, marks) works on this unit.
//
// The record is kept as its little-endian bytes and read and written field by field, so a record
// in memory is exactly the bytes in a pulse file, whatever the host's byte order.
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace sounder {

class CESPulse {
public:
    static constexpr std::size_t kSize = 512;
    static constexpr int kEntries = 127;

    static constexpr std::uint32_t kPulse = 1;
    static constexpr std::uint32_t kMark = 0x81000000u;
    static constexpr std::uint32_t kRuler = 0x82000000u;
    static constexpr std::uint32_t kRange = 0x84000000u; // a range column without a range of its own
    static constexpr std::uint32_t kSettings = 0x88000000u;
    static constexpr std::uint32_t kFileInfo = 0x90000000u;

    CESPulse() { clear(); }

    void clear() { m_bytes.fill(0); }
    bool isEmpty() const;

    std::uint32_t kind() const { return u32At(0); }
    void setKind(std::uint32_t kind) { setU32At(0, kind); }
    // A kind with a non-zero high byte is no pulse.
    bool isPulse() const { return (kind() & 0xFF000000u) == 0; }

    // Entry k (0 to 126): first word (depth in cm) and second word (intensity; for entry 0 the
    // signed depth offset in cm).
    std::uint16_t first(int k) const { return u16At(4 + 4 * k); }
    std::uint16_t second(int k) const { return u16At(6 + 4 * k); }
    void setFirst(int k, std::uint16_t v) { setU16At(4 + 4 * k, v); }
    void setSecond(int k, std::uint16_t v) { setU16At(6 + 4 * k, v); }
    std::int16_t depthOffsetCm() const { return static_cast<std::int16_t>(second(0)); }

    // Word w (0 to 127) as 32 bits, for the records that hold 32-bit fields.
    std::uint32_t word32(int w) const { return u32At(4 * w); }
    void setWord32(int w, std::uint32_t v) { setU32At(4 * w, v); }
    float float32(int w) const;
    void setFloat32(int w, float v);

    // A NUL-terminated text field at [offset, offset + capacity): written cut to capacity - 1 bytes
    // so its NUL always lies inside the field, read up to the NUL or the field's end.
    void setText(std::size_t offset, std::size_t capacity, std::string_view text);
    std::string text(std::size_t offset, std::size_t capacity) const;

    const std::uint8_t* data() const { return m_bytes.data(); }
    std::uint8_t* data() { return m_bytes.data(); }
    void assign(const void* bytes) { std::memcpy(m_bytes.data(), bytes, kSize); }

    friend bool operator==(const CESPulse&, const CESPulse&) = default;

    std::uint16_t u16At(std::size_t offset) const
    {
        return static_cast<std::uint16_t>(m_bytes[offset] | (m_bytes[offset + 1] << 8));
    }
    std::uint32_t u32At(std::size_t offset) const
    {
        return std::uint32_t(m_bytes[offset]) | (std::uint32_t(m_bytes[offset + 1]) << 8) |
               (std::uint32_t(m_bytes[offset + 2]) << 16) | (std::uint32_t(m_bytes[offset + 3]) << 24);
    }
    void setU16At(std::size_t offset, std::uint16_t v)
    {
        m_bytes[offset] = static_cast<std::uint8_t>(v);
        m_bytes[offset + 1] = static_cast<std::uint8_t>(v >> 8);
    }
    void setU32At(std::size_t offset, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            m_bytes[offset + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }

private:
    std::array<std::uint8_t, kSize> m_bytes;
};

// The first echo band below the minimum depth that qualifies as the bottom: its top and its peak in
// metres (corrected by the record's depth offset). False for records that are no pulse and when no
// band qualifies.
bool FindBottomEcho(const CESPulse& record, float minDepth, float* topDepth, float* peakDepth);

} // namespace sounder
