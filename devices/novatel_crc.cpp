/*
 * Computes the CRC without a stored table: each input byte costs one Crc32Step call of eight
 * shifts.
 */
#include "devices/novatel_crc.h"

namespace {
constexpr std::uint32_t kPolynomial = 0xEDB88320u;
}

std::uint32_t Crc32Step(std::uint32_t value)
{
    std::uint32_t crc = value;
    // For example, 0x80 reaches 1 after seven plain shifts, and the eighth yields 0xEDB88320.
    for (int bit = 0; bit < 8; ++bit)
        crc = (crc & 1u) ? (crc >> 1) ^ kPolynomial : crc >> 1;
    return crc;
}

namespace devices {

std::uint32_t novatelCrc32(const unsigned char* bytes, std::size_t count, std::uint32_t crc)
{
    for (std::size_t i = 0; i < count; ++i)
        crc = Crc32Step((crc ^ bytes[i]) & 0xFFu) ^ (crc >> 8);
    return crc;
}

std::uint32_t novatelCrc32(std::string_view text, std::uint32_t crc)
{
    return novatelCrc32(reinterpret_cast<const unsigned char*>(text.data()), text.size(), crc);
}

} // namespace devices
