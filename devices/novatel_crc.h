#pragma once
// The 32-bit CRC of NovAtel logs, ASCII and binary alike: reflected polynomial 0xEDB88320, initial
// value 0, no final inversion. The ASCII log carries it as hexadecimal text after "*", the binary
// log as four bytes (low byte first) after the message body.
#include <cstddef>
#include <cstdint>
#include <string_view>

// The table value of one byte for this CRC, computed bit by bit.
std::uint32_t Crc32Step(std::uint32_t value);

namespace devices {

// CRC of a block of bytes, continuing from `crc`.
std::uint32_t novatelCrc32(const unsigned char* bytes, std::size_t count, std::uint32_t crc = 0);
std::uint32_t novatelCrc32(std::string_view text, std::uint32_t crc = 0);

} // namespace devices
