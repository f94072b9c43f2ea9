#pragma once
// The fix mark of a survey point as the echo-sounder takes it: each sounder type has a form of its
// own (a sentence, a checksummed sentence, a line of hexadecimal bytes, a plain line).
#include "acquisition/formatted_text.h"
#include "devices/out_gps_data.h"

namespace acquisition {

// The echo-sounder side's latest depths, as a mark carries them.
struct MarkDepths {
    double current = 0;
    float high = 0, low = 0;
};

FormattedText SounderMark(int sounderType, const OutGpsData& fix, const MarkDepths& depths);

} // namespace acquisition
