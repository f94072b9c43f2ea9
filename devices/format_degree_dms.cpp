/*
 * Splits the angle's magnitude into whole degrees, whole minutes and remaining seconds, then
 * prints them behind a separate sign; the string overload formats into a local buffer first.
 */
#include "devices/format_degree_dms.h"

#include <cmath>
#include <cstdio>

namespace {
constexpr char kDegreeSign[] = "°";
constexpr char kMinuteSign[] = "'";
constexpr char kSecondSign[] = "\"";
constexpr double kCarryTolerance = 0.0001;
} // namespace

const char* FormatDegreeDms(double degrees, char (&text)[kDegreeDmsSize])
{
    // Infinity and NaN print as zero.
    if (!std::isfinite(degrees))
        degrees = 0.0;
    const double a = std::fabs(degrees);
    double d = std::floor(a);
    const double minutes = 60.0 * (a - d);
    double m = std::floor(minutes);
    double s = 60.0 * (minutes - m);
    // Seconds just under 60 would print as 60.0000: 29.99999999 splits into 29, 59 and 59.999964,
    // which carries twice to give 30 degrees exactly.
    if (std::fabs(s - 60.0) < kCarryTolerance) {
        s = 0.0;
        m += 1.0;
        if (std::fabs(m - 60.0) < kCarryTolerance) {
            m = 0.0;
            d += 1.0;
        }
    }
    std::snprintf(text, sizeof text, "%s%03.0f%s%02d%s%07.4f%s", degrees < 0.0 ? "-" : "", d, kDegreeSign,
                  static_cast<int>(m), kMinuteSign, s, kSecondSign);
    return text;
}

std::string FormatDegreeDms(double degrees)
{
    char text[kDegreeDmsSize];
    return FormatDegreeDms(degrees, text);
}
