// Arbitrary bytes through the decoder, one at a time, as a port delivers them.
#include "devices/gps_bestposb_data.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static CGpsBestposbData decoder; // kept across inputs: a decoder lives as long as its port
    for (std::size_t i = 0; i < size; ++i)
        decoder.PushByte(data[i]);
    return 0;
}
