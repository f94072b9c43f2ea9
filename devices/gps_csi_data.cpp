/*
 * Assembles binary messages and text replies from one byte stream. After five matching bytes
 * PushByte follows one of two paths: a reply runs to its carriage return and is kept as text,
 * while a binary message waits first for its length field and then for its full size. decode
 * checks the sum before a block decoder writes to m_receiveData.binaryFix. The three blocks fill
 * different fields of that one structure, and only the position block raises m_bMessage1Done.
 */
#include "devices/gps_csi_data.h"

#include "devices/gps_time.h"

#include <bit>
#include <cmath>
#include <cstring>

using namespace devices::le;

namespace {

constexpr std::size_t kDataOffset = 8;
// Header (8 bytes), checksum and CR LF (4 bytes) around the data.
constexpr std::size_t kFraming = 12;

constexpr unsigned char kPositionBlock = 1;
constexpr unsigned char kMasksBlock = 2;
constexpr unsigned char kChannelsBlock = 99;

// The shortest data of each block that holds the fields read from it.
constexpr std::size_t kPositionDataLength = 52;
constexpr std::size_t kMasksDataLength = 12;
constexpr std::size_t kChannelItemsOffset = 12;
constexpr std::size_t kChannelItemLength = 24;
constexpr std::size_t kChannelItems = 12;
// 12 + 12 * 24 = 300 bytes, or 312 with the framing, which fits the buffer.
constexpr std::size_t kChannelsDataLength = kChannelItemsOffset + kChannelItems * kChannelItemLength;

constexpr std::string_view kReplySync = "$>JGE";
constexpr unsigned char kCr = 0x0D;

std::size_t minimumDataLength(int type)
{
    switch (type) {
    case CGpsCSIData::kPosition: return kPositionDataLength;
    case CGpsCSIData::kMasks: return kMasksDataLength;
    default: return kChannelsDataLength;
    }
}

// The sum wraps at 16 bits like the transmitted one: 300 bytes of 0xFF add up to 76500 and yield
// 10964.
std::uint16_t sum16(const unsigned char* bytes, std::size_t count)
{
    std::uint16_t sum = 0;
    for (std::size_t i = 0; i < count; ++i)
        sum = static_cast<std::uint16_t>(sum + bytes[i]);
    return sum;
}

// Signal-to-noise ratio in dB from the channel's raw amplitude count.
double amplitudeToSnr(std::uint16_t count)
{
    // The logarithm of zero is minus infinity, so an idle channel is answered here.
    if (count == 0)
        return 0.0;
    // A count of 1953 gives about 20 dB. Counts up to 19 make the ratio less than one and the
    // logarithm negative, and are reported as 0.
    const double snr = 10.0 * std::log10(4096.0 * count / 80000.0);
    return snr < 0.000001 ? 0.0 : snr;
}

} // namespace

void CGpsCSIData::PushByte(unsigned char byte)
{
    if (!m_bInMessage) {
        m_bMessage1Done = 0;
        if (!m_sync.push(byte))
            return;
        const unsigned char* header = m_sync.bytes();
        if (std::memcmp(header, "$BIN", 4) == 0 &&
            (header[4] == kPositionBlock || header[4] == kMasksBlock || header[4] == kChannelsBlock)) {
            m_nMessageType = header[4] == kPositionBlock ? kPosition : header[4] == kMasksBlock ? kMasks : kChannels;
        } else if (std::memcmp(header, kReplySync.data(), kSyncLength) == 0) {
            m_nMessageType = kReply;
        } else {
            return;
        }
        std::memcpy(m_message, header, kSyncLength);
        m_nLength = kSyncLength;
        m_nTotal = 0;
        m_bInMessage = true;
        return;
    }

    if (m_nMessageType == kReply) {
        // The carriage return ends the reply and is not stored; a line feed after it just passes
        // through the hunt for the next message.
        if (byte == kCr) {
            m_bInMessage = false;
            const std::string_view reply(reinterpret_cast<const char*>(m_message), m_nLength);
            m_strLastReply.assign(reply);
            // The consumer takes the replies with each fix; a receiver that sends replies and no
            // fixes must not grow the list without end, so the oldest give way.
            if (m_arrReplies.size() == kMaxReplies)
                m_arrReplies.erase(m_arrReplies.begin());
            m_arrReplies.emplace_back(reply);
            return;
        }
        if (m_nLength == kBufferSize) { // a reply longer than any the receiver sends: line noise
            m_bInMessage = false;
            ++m_nLengthFailures;
            return;
        }
        m_message[m_nLength++] = byte;
        return;
    }

    m_message[m_nLength++] = byte;
    // The length occupies bytes 6 and 7, so the total is unknown until eight bytes are held.
    if (m_nTotal == 0) {
        if (m_nLength < kDataOffset)
            return;
        const std::size_t dataLength = u16(m_message + 6);
        m_nTotal = dataLength + kFraming;
        // The upper limit protects the append above, which has no check of its own; the lower one
        // lets the block decoders read their fixed offsets without testing the size.
        if (m_nTotal > kBufferSize || dataLength < minimumDataLength(m_nMessageType)) {
            m_bInMessage = false;
            ++m_nLengthFailures;
        }
        return;
    }
    if (m_nLength < m_nTotal)
        return;
    m_bInMessage = false;
    decode();
}

void CGpsCSIData::decode()
{
    const std::size_t dataLength = m_nTotal - kFraming;
    const unsigned char* data = m_message + kDataOffset;
    // The sum covers the data alone, not the header, and is stored directly behind it.
    if (sum16(data, dataLength) != u16(data + dataLength)) {
        ++m_nChecksumFailures;
        return;
    }
    switch (m_nMessageType) {
    case kPosition:
        decodePosition(data);
        m_bMessage1Done = 1;
        break;
    case kMasks:
        decodeMasks(data);
        break;
    case kChannels:
        decodeChannels(data);
        break;
    default:
        break;
    }
}

void CGpsCSIData::decodePosition(const unsigned char* d)
{
    GpsBinaryFixData& fix = m_receiveData.binaryFix;
    fix.satellites = d[1];
    GpsDate date;
    // The receiver sends a GPS week and seconds; the time goes straight into the fix, the date
    // through a local.
    GpsWeekToDate(u16(d + 2), f64(d + 4), date, fix.time);
    fix.year = date.year;
    fix.month = date.month;
    fix.day = date.day;
    fix.latitude = f64(d + 12);
    fix.longitude = f64(d + 20);
    fix.height = f32(d + 28);
    fix.residualSigma = f32(d + 44);
    fix.navigationMode = u16(d + 48);
    fix.extendedDifferentialAge = u16(d + 50);
    fix.valid = 1;
}

// Leaves fix.valid untouched, so masks arriving before any position do not make the fix valid.
void CGpsCSIData::decodeMasks(const unsigned char* d)
{
    GpsBinaryFixData& fix = m_receiveData.binaryFix;
    // Each set bit stands for one satellite: a mask of 0x0000000B counts as 3.
    fix.satellitesTracked = std::popcount(u32(d));
    fix.satellitesUsed = std::popcount(u32(d + 4));
    // Both DOP values are sent in tenths, so 12 means 1.2.
    fix.dop1 = u16(d + 8) * 0.1;
    fix.dop2 = u16(d + 10) * 0.1;
}

void CGpsCSIData::decodeChannels(const unsigned char* d)
{
    GpsBinaryFixData& fix = m_receiveData.binaryFix;
    for (std::size_t k = 0; k < kChannelItems; ++k) {
        const unsigned char* item = d + kChannelItemsOffset + k * kChannelItemLength;
        GpsChannel& channel = fix.channels[k];
        channel.satellite = item[1];
        channel.status = item[2];
        channel.elevation = item[8];
        // Sent in steps of two degrees so that a full circle fits one byte: 135 means 270.
        channel.azimuth = item[9] * 2;
        channel.snr = amplitudeToSnr(u16(item + 12));
    }
}
