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

    // Proprietary sentences and ASCII logs; 0 when the line is none of them.
    int ParseExtraSentence(std::string_view line);

    // The last "GPGGA" sentence, from its "$".
    devices::FixedText<kLastGgaCapacity> m_strLastGga;
};
