/*
 * Picks frames out of a byte stream by their four header bytes and turns two kinds of them into
 * fix and satellite data in m_receiveData. PushByte switches between hunting and counting
 * m_nRemaining down; at zero it hands the payload to the decoder that m_nMessageType selects. Only
 * a position frame raises m_bNewFix, so a channels frame updates the satellite table without any
 * signal to the caller.
 */
#include "devices/gps_binary_data.h"

#include <cmath>
#include <cstring>
#include <numbers>
#include "platform/angles.h"

using namespace devices::le;

namespace {

constexpr unsigned char kPositionHeader[] = {0x01, 0x14, 0xEB, 0x47}; // message 20, 71 bytes
constexpr unsigned char kChannelsHeader[] = {0x01, 0x21, 0xDE, 0x3D}; // message 33, 61 bytes
constexpr std::size_t kPayloadOffset = 4;
constexpr std::size_t kChannelItems = 12;
constexpr std::size_t kChannelItemLength = 5;

using platform::kRadToDeg;

// A count byte as the receiver packs it: a signed byte, modulo 16 as C computes it.
int countModulo16(unsigned char byte) { return static_cast<signed char>(byte) % 16; }

} // namespace

void CGpsBinaryData::PushByte(unsigned char byte)
{
    if (!m_bInMessage) {
        m_bNewFix = 0;
        if (!m_sync.push(byte))
            return;
        const unsigned char* header = m_sync.bytes();
        // The comparison includes the length byte, so a message 20 or 33 of another length falls
        // through to the skipped kind, and the decoders can read fixed offsets without checking a
        // size.
        if (std::memcmp(header, kPositionHeader, kSyncLength) == 0)
            m_nMessageType = kPosition;
        else if (std::memcmp(header, kChannelsHeader, kSyncLength) == 0)
            m_nMessageType = kChannels;
        else if (static_cast<unsigned char>(~header[1]) == header[2])
            m_nMessageType = kSkipped;
        else
            return;
        std::memcpy(m_message, header, kSyncLength);
        m_nLength = kSyncLength;
        // Counting the check bytes keeps this at 2 or more even for an empty payload, so the
        // decrement below cannot wrap past zero.
        m_nRemaining = std::size_t{header[3]} + kCheckLength;
        m_bInMessage = true;
        return;
    }
    // A skipped frame is only counted through; the frames decoded fit the buffer whole.
    if (m_nMessageType != kSkipped && m_nLength < kBufferSize)
        m_message[m_nLength++] = byte;
    if (--m_nRemaining > 0)
        return;
    m_bInMessage = false;
    if (m_nMessageType == kPosition) {
        decodePosition(m_message + kPayloadOffset);
        m_bNewFix = 1;
    } else if (m_nMessageType == kChannels) {
        decodeChannels(m_message + kPayloadOffset);
    }
    m_nMessageType = kNoMessage;
}

void CGpsBinaryData::decodePosition(const unsigned char* p)
{
    GpsReceiveData& r = m_receiveData;
    r.zda.time.hour = p[0];
    r.zda.time.minute = p[1];
    r.zda.time.seconds = f64(p + 2);
    r.zda.day = p[10];
    r.zda.month = p[11];
    r.zda.year = u16(p + 12);
    r.zda.valid = 1;

    // The frame carries radians; the block holds degrees.
    r.gga.latitude = f64(p + 14) * kRadToDeg;
    r.gga.longitude = f64(p + 22) * kRadToDeg;
    r.gga.altitude = f32(p + 30);
    r.gga.quality = p[66] & 0x1F;
    r.gga.satellites = countModulo16(p[67]);
    r.gga.valid = 1;

    r.vtg.courseTrue = f32(p + 38);
    r.vtg.speedKmh = f32(p + 34); // as sent, not converted
    r.vtg.valid = 1;

    // Both values arrive in tenths, and PDOP is derived from them: raw 9 and 12 become 0.9 and
    // 1.2, which give 1.5.
    const float hdop = static_cast<float>(u16(p + 62) * 0.1);
    const float vdop = static_cast<float>(u16(p + 64) * 0.1);
    r.gsa.hdop = hdop;
    r.gsa.vdop = vdop;
    r.gsa.pdop = std::sqrt(hdop * hdop + vdop * vdop);
    r.gsa.valid = 1;
}

void CGpsBinaryData::decodeChannels(const unsigned char* p)
{
    GpsSatelliteData& satellites = m_receiveData.satellites;
    satellites.inView = countModulo16(p[0]);
    for (std::size_t k = 0; k < kChannelItems; ++k) {
        const unsigned char* item = p + 1 + k * kChannelItemLength;
        // All twelve entries are rewritten whatever the count says.
        GpsSatellite& entry = satellites.table1[k];
        const int prnLess1 = item[0] & 0x1F;
        entry.number = prnLess1 == 0 ? 0 : prnLess1 + 1;
        // The cast keeps the sign, so 0xFB is an elevation of -5, not 251.
        entry.elevation = static_cast<signed char>(item[1]);
        entry.azimuth = u16(item + 2);
        entry.snr = static_cast<signed char>(item[4]);
    }
    satellites.valid = 1;
}
