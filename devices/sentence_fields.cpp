#include "devices/sentence_fields.h"

#include "platform/c_number.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace devices {

int readInt(std::string_view text)
{
    return static_cast<int>(std::clamp<long long>(platform::parseLeadingInt(text), std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

double readDouble(std::string_view text) { return platform::parseLeadingDouble(text); }

float readFloat(std::string_view text)
{
    const double value = readDouble(text);
    if (std::fabs(value) > std::numeric_limits<float>::max())
        return 0.0f;
    return static_cast<float>(value);
}

int wholeNumber(double value)
{
    if (!(value < 2147483648.0)) // also catches NaN
        return value > 0 ? std::numeric_limits<int>::max() : 0;
    if (value <= -2147483649.0)
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

double readDegreesMinutes(std::string_view text, std::size_t degreeDigits)
{
    const std::size_t split = text.size() < degreeDigits ? text.size() : degreeDigits;
    return readInt(text.substr(0, split)) + readDouble(text.substr(split)) / 60.0;
}

} // namespace devices
