/*
 * Turns a packed heading into dialog text and back: 12345.5 prints as "12345.500000" and is cut to
 * "12345.5000".
 */
#include "devices/compass_settings.h"

#include "platform/c_number.h"

#include <cstdio>

std::string CompassInputText(double packedDms)
{
    char text[64];
    std::snprintf(text, sizeof text, "%f", packedDms);
    return std::string(text).substr(0, kCompassInputWidth);
}

double CompassInputValue(std::string_view text)
{
    return platform::parseLeadingDouble(text);
}
