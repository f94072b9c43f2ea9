#pragma once
// Builders of binary receiver messages, laid out field by field as the receivers send them, for
// the decoder tests and benchmarks.
#include "devices/novatel_crc.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace teststreams {

using Bytes = std::vector<unsigned char>;

inline void put(Bytes& b, std::size_t at, std::uint64_t value, int size)
{
    if (b.size() < at + size)
        b.resize(at + size);
    for (int i = 0; i < size; ++i)
        b[at + i] = static_cast<unsigned char>(value >> (8 * i));
}
inline void putU8(Bytes& b, std::size_t at, unsigned v) { put(b, at, v, 1); }
inline void putU16(Bytes& b, std::size_t at, unsigned v) { put(b, at, v, 2); }
inline void putU32(Bytes& b, std::size_t at, std::uint32_t v) { put(b, at, v, 4); }
inline void putF32(Bytes& b, std::size_t at, float v) { put(b, at, std::bit_cast<std::uint32_t>(v), 4); }
inline void putF64(Bytes& b, std::size_t at, double v) { put(b, at, std::bit_cast<std::uint64_t>(v), 8); }
inline void putText(Bytes& b, std::size_t at, const std::string& t)
{
    if (b.size() < at + t.size())
        b.resize(at + t.size());
    std::memcpy(b.data() + at, t.data(), t.size());
}

// A NovAtel binary log: 28-byte header (sync, header length, message id, body length, GPS
// milliseconds), the body, and the CRC-32 of everything before it.
inline Bytes novatelLog(std::uint16_t id, const Bytes& body, std::uint32_t milliseconds = 0)
{
    Bytes log(28, 0);
    log[0] = 0xAA;
    log[1] = 0x44;
    log[2] = 0x12;
    log[3] = 0x1C;
    putU16(log, 4, id);
    putU16(log, 8, static_cast<unsigned>(body.size()));
    putU16(log, 14, 2000);
    putU32(log, 16, milliseconds);
    log.insert(log.end(), body.begin(), body.end());
    putU32(log, log.size(), devices::novatelCrc32(log.data(), log.size()));
    return log;
}

// BESTPOS body (72 bytes); offsets below are those of the whole log minus the header.
struct Bestpos {
    std::uint32_t type = 50;
    double latitude = 30.5, longitude = 114.25, height = 21.5;
    float undulation = -3.25f;
    std::uint32_t datum = 61;
    float latSigma = 0.01f, lonSigma = 0.02f, hgtSigma = 0.03f;
    std::string station = "AB12";
    float diffAge = 1.5f, solAge = 0.5f;
    unsigned satellites = 17;
};

inline Bytes bestposLog(const Bestpos& p, std::uint32_t milliseconds)
{
    Bytes body(72, 0);
    putU32(body, 0, 0);
    putU32(body, 4, p.type);
    putF64(body, 8, p.latitude);
    putF64(body, 16, p.longitude);
    putF64(body, 24, p.height);
    putF32(body, 32, p.undulation);
    putU32(body, 36, p.datum);
    putF32(body, 40, p.latSigma);
    putF32(body, 44, p.lonSigma);
    putF32(body, 48, p.hgtSigma);
    putText(body, 52, p.station.substr(0, 4));
    putF32(body, 56, p.diffAge);
    putF32(body, 60, p.solAge);
    putU8(body, 64, p.satellites);
    return novatelLog(42, body, milliseconds);
}

// A frame of the 01 format: 01, id, ~id, n, payload, two check bytes (their rule is not known; the
// decoder does not read them).
inline Bytes frame01(unsigned char id, const Bytes& payload)
{
    Bytes f{0x01, id, static_cast<unsigned char>(~id), static_cast<unsigned char>(payload.size())};
    f.insert(f.end(), payload.begin(), payload.end());
    f.push_back(0x55);
    f.push_back(0xAA);
    return f;
}

// A CMC binary message 20 (position and velocity) at 12:34:56.25 on 15 March 2024, 12.5 m high, at
// 3.5 km/h on course 271, HDOP 1.2 and VDOP 1.6; `mode` carries the fix mode in its low five bits.
struct CmcPosition {
    double latRad = 0.5, lonRad = -1.0;
    unsigned char mode = 0xE4;       // fix mode 4
    unsigned char satellites = 0xF3; // -13 as a signed byte: -13 % 16 = -13
};

inline Bytes cmcPosition(const CmcPosition& c)
{
    Bytes p(71, 0);
    putU8(p, 0, 12);
    putU8(p, 1, 34);
    putF64(p, 2, 56.25);
    putU8(p, 10, 15);
    putU8(p, 11, 3);
    putU16(p, 12, 2024);
    putF64(p, 14, c.latRad);
    putF64(p, 22, c.lonRad);
    putF32(p, 30, 12.5f);
    putF32(p, 34, 3.5f);
    putF32(p, 38, 271.0f);
    putU16(p, 62, 12); // HDOP 1.2
    putU16(p, 64, 16); // VDOP 1.6
    putU8(p, 66, c.mode);
    putU8(p, 67, c.satellites);
    return frame01(20, p);
}

// A CMC binary message 33 (channels): nine in view; item 0 satellite 5 at elevation -5, azimuth
// 300, signal 42; item 1 empty.
inline Bytes cmcChannels()
{
    Bytes p(61, 0);
    putU8(p, 0, 9);
    putU8(p, 1, 0xE4); // low bits 4: satellite 5
    putU8(p, 2, static_cast<unsigned char>(-5));
    putU16(p, 3, 300);
    putU8(p, 5, 42);
    putU8(p, 6, 0x20); // low bits 0: empty
    putU8(p, 7, 10);
    return frame01(33, p);
}

// A "$BIN" message: "$BIN", block id, data length, data, 16-bit sum of the data, CR LF.
inline Bytes binMessage(std::uint16_t block, const Bytes& data)
{
    Bytes m{'$', 'B', 'I', 'N'};
    putU16(m, 4, block);
    putU16(m, 6, static_cast<unsigned>(data.size()));
    m.insert(m.end(), data.begin(), data.end());
    unsigned sum = 0;
    for (unsigned char c : data)
        sum += c;
    putU16(m, m.size(), sum & 0xFFFF);
    m.push_back('\r');
    m.push_back('\n');
    return m;
}

inline Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline Bytes text(const std::string& t) { return Bytes(t.begin(), t.end()); }

} // namespace teststreams
