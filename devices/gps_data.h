#pragma once
// The text decoder of the receiver ports: standard NMEA-0183 sentences first, then the receivers'
// proprietary sentences and logs for lines the standard decoder does not take.
#include "devices/fixed_text.h"
#include "devices/nmea0183.h"

#include <string_view>

class CGpsData : public CNMEA0183 {
public:
    // A port line holds at most 501 characters; the last GGA is kept whole for forwarding.
    static constexpr std::size_t kLastGgaCapacity = 511;

    // Standard decoder first; a GPS GGA line is also kept as the last GGA text, and a line the
    // standard decoder does not take goes to ParseExtraSentence.
    int ParseSentence(std::string_view line);

    // Kind codes of the proprietary sentences and logs ParseExtraSentence returns.
    enum ExtraKind : int {
        kBestposLog = 9,
        kRefStationLog = 10,
        kNavPos = 11,
        kBeaconChannelStatus = 13,
        kBeaconSignalStatus = 14,
        kAttitude = 15,
        kHeadingHe = 16,
        kBaseInformation = 17,
        kHeading = 21,
        kBasePosition = 26,
        kHeadingLog = 28,
    };

    // Proprietary sentences and ASCII logs; 0 when the line is none of them. A NovAtel log whose
    // CRC fails still returns its kind but changes nothing.
    int ParseExtraSentence(std::string_view line);

    // The CRC of a NovAtel ASCII log: the CRC-32 of the characters between "#" and "*" against
    // the hexadecimal number after "*" (either case, leading zeros optional).
    static bool CheckAsciiLogCrc(std::string_view line);

    using ExtraRow = devices::SentenceRow<CGpsData>;

    // The proprietary sentences and logs, one row per word, in the order the words are tried.
    static std::span<const ExtraRow> ExtraSentences();

    // The handlers of ParseExtraSentence, each given the whole line; each returns the blocks it
    // updated.
    devices::ReceiveBlocks ParseBestposLog(std::string_view line);
    devices::ReceiveBlocks ParseHeadingLog(std::string_view line);
    devices::ReceiveBlocks ParseRefStationLog(std::string_view line);
    devices::ReceiveBlocks ParseNavPos(std::string_view line);
    devices::ReceiveBlocks ParseBeaconChannelStatus(std::string_view line);
    devices::ReceiveBlocks ParseBeaconSignalStatus(std::string_view line);
    devices::ReceiveBlocks ParseAttitude(std::string_view line);
    devices::ReceiveBlocks ParseHeadingSentence(std::string_view line);
    devices::ReceiveBlocks ParseBaseValues(std::string_view line);
    devices::ReceiveBlocks ParseBaseDistance(std::string_view line);
    devices::ReceiveBlocks ParseBasePosition(std::string_view line);

    // The last "GPGGA" sentence, from its "$".
    devices::FixedText<kLastGgaCapacity> m_strLastGga;
};
