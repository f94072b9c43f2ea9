/*
 * Turns a byte stream into best-position data. PushByte feeds a sync collector until five header
 * bytes match, gathers the rest of the log in m_message, then runs the CRC check and the decoder
 * on it. The sync bytes are stored with the log because the CRC and the field offsets both count
 * from the first of them. The check and the decoder hold no state of their own, so the heading
 * receiver's decoder calls them too.
 */
#include "devices/gps_bestposb_data.h"

#include "devices/novatel_crc.h"
#include "devices/solution_texts.h"

#include <cstring>

namespace text = devices::solution_text;
using namespace devices::le;

namespace {

constexpr unsigned char kBestposHeader[] = {0xAA, 0x44, 0x12, 0x1C, 0x2A};

// Position types of the binary log: the type value, the code and text stored.
struct PositionType {
    std::uint32_t value;
    int code;
    std::string_view text;
};

constexpr PositionType kPositionTypes[] = {
    {0, 1, text::kInvalid},       {1, 2, text::kBase},          {2, 3, text::kSingle},
    {3, 4, text::kSingle},        {16, 5, text::kSingle},       {17, 6, text::kDifferential},
    {18, 7, text::kDifferential}, {32, 11, text::kL1Float},     {33, 8, text::kFloat},
    {34, 8, text::kFloat},        {49, 10, text::kFixed},       {50, 10, text::kFixed},
};

constexpr std::uint32_t kMillisecondsPerDay = 86400u * 1000u;

} // namespace

namespace devices {

bool novatelLogCrcHolds(const unsigned char* log, std::size_t length)
{
    if (length < kNovatelCrcLength)
        return false;
    const std::size_t body = length - kNovatelCrcLength;
    return novatelCrc32(log, body) == u32(log + body);
}

void decodeBestposLog(const unsigned char* log, GpsBestposData& best)
{
    // Whole days drop out of the millisecond count, then the fraction of a second: 90,061,500
    // leaves 3,661,500, hence 3661 s, stored as 01:01:01.
    const std::uint32_t secondsOfDay = (u32(log + 16) % kMillisecondsPerDay) / 1000u;
    best.time.hour = static_cast<int>(secondsOfDay / 3600);
    best.time.minute = static_cast<int>(secondsOfDay % 3600 / 60);
    best.time.seconds = secondsOfDay % 60;

    const std::uint32_t type = u32(log + 32);
    // A type outside the table keeps code 0 with the invalid text, which tells it apart from the
    // listed type 0, stored as code 1.
    best.positionType = 0;
    best.positionTypeText.assign(text::kInvalid);
    for (const PositionType& known : kPositionTypes) {
        if (known.value == type) {
            best.positionType = known.code;
            best.positionTypeText.assign(known.text);
            break;
        }
    }
    best.latitude = f64(log + 36);
    best.longitude = f64(log + 44);
    best.height = f64(log + 52);
    best.undulation = f32(log + 60);
    best.datumId = static_cast<int>(u32(log + 64));
    best.latitudeSigma = f32(log + 68);
    best.longitudeSigma = f32(log + 72);
    best.heightSigma = f32(log + 76);
    best.stationId.assign(zeroEndedText(log + 80, 4));
    best.differentialAge = f32(log + 84);
    best.solutionAge = f32(log + 88);
    best.satellites = log[92];
    best.valid = 1;
}

} // namespace devices

void CGpsBestposbData::PushByte(unsigned char byte)
{
    if (!m_bInMessage) {
        // The flag lasts only until the next byte, so a caller has to look at it after each push.
        m_bNewFix = 0;
        if (!m_sync.push(byte))
            return;
        if (std::memcmp(m_sync.bytes(), kBestposHeader, kSyncLength) != 0)
            return;
        std::memcpy(m_message, m_sync.bytes(), kSyncLength);
        m_nLength = kSyncLength;
        m_bInMessage = true;
        return;
    }
    m_message[m_nLength++] = byte;
    if (m_nLength < devices::kBestposLogLength)
        return;
    // Cleared before the CRC test so that a failed log also returns to hunting; m_message is
    // exactly one log long and the append above has no other bound.
    m_bInMessage = false;
    if (!devices::novatelLogCrcHolds(m_message, m_nLength)) {
        ++m_nCrcFailures;
        return;
    }
    devices::decodeBestposLog(m_message, m_receiveData.bestpos);
    m_bNewFix = 1;
}
