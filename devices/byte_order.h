#pragma once
// Reading and writing the multi-byte fields of binary receiver messages, byte by byte, so that the
// result does not depend on the host's byte order or on the alignment of the buffer.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <string_view>

namespace devices::le {

inline std::uint16_t u16(const unsigned char* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::uint32_t u32(const unsigned char* p)
{
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
           (std::uint32_t{p[3]} << 24);
}
inline std::uint64_t u64(const unsigned char* p)
{
    return std::uint64_t{u32(p)} | (std::uint64_t{u32(p + 4)} << 32);
}
inline float f32(const unsigned char* p) { return std::bit_cast<float>(u32(p)); }
inline double f64(const unsigned char* p) { return std::bit_cast<double>(u64(p)); }

} // namespace devices::le

namespace devices {

// A fixed-size text field of a binary message, ending at its first zero byte.
inline std::string_view zeroEndedText(const unsigned char* p, std::size_t size)
{
    const char* chars = reinterpret_cast<const char*>(p);
    return {chars, static_cast<std::size_t>(std::find(chars, chars + size, '\0') - chars)};
}

} // namespace devices

namespace devices {

// The sync bytes of a binary message, collected while a decoder hunts for a message. A sync byte
// starts a collection when none runs; the following bytes are appended until N are held, and then
// the decoder judges them once. A collection that does not make a header is dropped whole and
// hunting resumes at the next sync byte: the dropped bytes are not searched again.
template <std::size_t N>
class SyncCollector {
public:
    explicit constexpr SyncCollector(unsigned char sync) : m_sync(sync) {}

    // Takes one byte while hunting; true when N bytes are held and must be judged now (the
    // collection is over then, whatever the judgement).
    bool push(unsigned char byte)
    {
        if (!m_started) {
            if (byte != m_sync)
                return false;
            m_started = true;
            m_count = 0;
        }
        m_bytes[m_count++] = byte;
        if (m_count < N)
            return false;
        m_started = false;
        return true;
    }

    const unsigned char* bytes() const { return m_bytes; }
    static constexpr std::size_t size() { return N; }

private:
    unsigned char m_sync;
    bool m_started = false;
    std::size_t m_count = 0;
    unsigned char m_bytes[N] = {};
};

} // namespace devices
