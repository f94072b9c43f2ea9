#pragma once
// Sentences as receivers send them, for the decoder tests.
#include <cstdio>
#include <string>
#include <string_view>

namespace testsentences {

// "$" + body + "*" + its checksum.
inline std::string nmea(std::string_view body)
{
    unsigned sum = 0;
    for (const char c : body)
        sum ^= static_cast<unsigned char>(c);
    char star[4];
    std::snprintf(star, sizeof star, "*%02X", sum);
    return "$" + std::string(body) + star;
}

} // namespace testsentences
