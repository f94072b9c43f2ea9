// Arbitrary lines through the text decoder (standard and proprietary halves).
#include "devices/gps_data.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static CGpsData decoder;
    decoder.ParseSentence(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
