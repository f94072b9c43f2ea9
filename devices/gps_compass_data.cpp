/*
 * Collects whole logs from a heading receiver's byte stream and writes each into its own block of
 * m_receiveData. PushByte waits for ten header bytes, enough to hold the message id and the body
 * length, settles m_nTotal, gathers that many bytes and calls decode once the CRC holds. The body
 * decoder is then chosen by m_nMessageType. The reference-station decoder also remembers the last
 * position from log to log so that it can report a move.
 */
#include "devices/gps_compass_data.h"

#include "devices/gps_bestposb_data.h"

#include <cmath>
#include <cstring>

using namespace devices::le;

namespace {

constexpr unsigned char kNovatelSync = 0xAA;
constexpr unsigned char kHeaderLength = 0x1C;

constexpr std::uint16_t kBestposId = 42;
constexpr std::uint16_t kSatellitesId = 911;
constexpr std::uint16_t kDopId = 174;
constexpr std::uint16_t kRefStationId = 175;

constexpr std::size_t kRefStationLogLength = 76;
// Header and CRC around a body of the length the header gives.
constexpr std::size_t kFraming = 32;
// The shortest logs that hold the fields read from them.
constexpr std::size_t kMinDopLength = 44;

constexpr std::size_t kSatelliteItemsOffset = 34;
constexpr std::size_t kSatelliteItemLength = 12;
constexpr std::size_t kSatelliteItemUsed = 6; // bytes of an item that are read

constexpr double kTolerance = 0.000001;

struct StationType {
    std::uint32_t code;
    std::string_view text;
};
constexpr StationType kStationTypes[] = {{1, "RTCM"}, {2, "RTCA"}, {3, "CMR"}, {4, "RTCMV3"}};

} // namespace

void CGpsCompassData::PushByte(unsigned char byte)
{
    if (!m_bInMessage) {
        m_bNewMessage = 0;
        if (!m_sync.push(byte))
            return;
        const unsigned char* header = m_sync.bytes();
        if (header[3] != kHeaderLength)
            return;
        // Read for every id, but used only by the satellite and DOP logs.
        const std::size_t bodyLength = u16(header + 8);
        switch (u16(header + 4)) {
        case kBestposId:
            m_nMessageType = kBestpos;
            // A fixed total, as for the reference station, so the decoder's fixed offsets stay
            // inside the collected log whatever body length the header states.
            m_nTotal = devices::kBestposLogLength;
            break;
        case kSatellitesId:
            m_nMessageType = kSatellites;
            m_nTotal = bodyLength + kFraming;
            break;
        case kDopId:
            m_nMessageType = kDop;
            m_nTotal = bodyLength + kFraming;
            break;
        case kRefStationId:
            m_nMessageType = kRefStation;
            m_nTotal = kRefStationLogLength;
            break;
        default:
            return;
        }
        // Tested before collecting starts, because the append below relies on m_nTotal to stay
        // inside the buffer. A DOP log needs 44 bytes: its last field ends at byte 40 and the CRC
        // takes 4 more.
        if (m_nTotal > kBufferSize || (m_nMessageType == kDop && m_nTotal < kMinDopLength)) {
            ++m_nLengthFailures;
            return;
        }
        std::memcpy(m_message, header, kSyncLength);
        m_nLength = kSyncLength;
        m_bInMessage = true;
        return;
    }
    m_message[m_nLength++] = byte;
    if (m_nLength < m_nTotal)
        return;
    m_bInMessage = false;
    if (!devices::novatelLogCrcHolds(m_message, m_nLength)) {
        ++m_nCrcFailures;
        return;
    }
    decode();
    // Raised for all four kinds, including the reference station.
    m_bNewMessage = 1;
}

// Each log marks its own block valid and the blocks of the other logs not valid; the reference
// station marks none valid.
void CGpsCompassData::decode()
{
    GpsReceiveData& r = m_receiveData;
    r.bestpos.valid = 0;
    r.satellites.valid = 0;
    r.gsa.valid = 0;
    r.refStation.haveData = 0;
    switch (m_nMessageType) {
    case kBestpos:
        // The shared decoder sets the valid flag itself, so none is set here.
        devices::decodeBestposLog(m_message, r.bestpos);
        break;
    case kSatellites:
        decodeSatellites();
        r.satellites.valid = 1;
        break;
    case kDop:
        decodeDop();
        r.gsa.valid = 1;
        break;
    case kRefStation:
        decodeRefStation();
        break;
    default:
        break;
    }
}

// Items that the log does not hold whole, and items beyond the satellite table, are not read.
void CGpsCompassData::decodeSatellites()
{
    GpsSatelliteData& satellites = m_receiveData.satellites;
    // The test keeps the unsigned subtraction from wrapping. A log of 104 bytes gives 73 / 12 = 6
    // items, and the bytes read from the sixth end at 100, where the CRC begins.
    const std::size_t announced = m_nTotal > 31 ? (m_nTotal - 31) / kSatelliteItemLength : 0;
    std::size_t count = 0;
    while (count < announced && count < satellites.table1.size() &&
           kSatelliteItemsOffset + count * kSatelliteItemLength + kSatelliteItemUsed <= m_nTotal)
        ++count;
    // Entries from count onward keep what an earlier log left there, so a reader must stop at
    // inView.
    for (std::size_t k = 0; k < count; ++k) {
        const unsigned char* item = m_message + kSatelliteItemsOffset + k * kSatelliteItemLength;
        GpsSatellite& entry = satellites.table1[k];
        entry.number = item[0];
        entry.azimuth = u16(item + 1);
        entry.elevation = item[3];
        entry.used = item[4] != 0 ? 1 : 0;
        entry.snr = item[5];
        entry.constellation = kConstellationBeidou;
    }
    satellites.inView = static_cast<int>(count);
}

void CGpsCompassData::decodeDop()
{
    GpsGsaData& gsa = m_receiveData.gsa;
    const float pdop = f32(m_message + 32);
    const float hdop = f32(m_message + 36);
    gsa.pdop = pdop;
    gsa.hdop = hdop;
    // Vertical DOP is what remains of PDOP once the horizontal part is taken out: 1.5 and 0.9 give
    // 1.2.
    gsa.vdop = std::sqrt(pdop * pdop - hdop * hdop);
}

void CGpsCompassData::decodeRefStation()
{
    GpsRefStationData& ref = m_receiveData.refStation;
    ref.x = f64(m_message + 32);
    ref.y = f64(m_message + 40);
    ref.z = f64(m_message + 48);
    // One axis beyond the tolerance is enough to count as a move.
    const bool moved = std::fabs(ref.x - m_dLastX) > kTolerance || std::fabs(ref.y - m_dLastY) > kTolerance ||
                       std::fabs(ref.z - m_dLastZ) > kTolerance;
    if (moved) {
        // The stored position starts at zero, so the first log would look like a move; it only
        // sets the baseline. A later log with the same position clears the mark again.
        if (!m_bFirstRefStation)
            ref.changed = 1;
        m_dLastX = ref.x;
        m_dLastY = ref.y;
        m_dLastZ = ref.z;
    } else {
        ref.changed = 0;
    }
    m_bFirstRefStation = false;

    m_nLastStationType = u32(m_message + 60);
    // Stays in place when the code matches no row of the table.
    ref.stationType.assign("NONE");
    for (const StationType& type : kStationTypes) {
        if (type.code == m_nLastStationType)
            ref.stationType.assign(type.text);
    }
    ref.stationId.assign(devices::zeroEndedText(m_message + 64, 8));
}
