#include "project/plane_geometry.h"

#include "project/number_text.h"

namespace project {
namespace {

// Marks of the angle text.
constexpr const char* kDegreeMark = "°";
constexpr const char* kMinuteMark = "'";
constexpr const char* kSecondMark = "\"";
// Beyond this an angle is no reading but garbage, and its count of thousandths would overflow.
constexpr double kLargestDmsAngle = 1e9;

} // namespace

double CalcAzimuth(double x1, double y1, double x2, double y2)
{
    double a = std::atan2(y1 - y2, x1 - x2);
    if (a < 0)
        a += 2 * kPi;
    return a * 180.0 / kPi;
}

std::string FormatDms(double angle, int secondDecimals)
{
    if (!(std::fabs(angle) <= kLargestDmsAngle))
        return std::string();
    // Counted in the smallest second shown, so that seconds that print as 60 carry into the
    // minutes, and 60 minutes into the degrees.
    long long unitsPerSecond = 1;
    for (int i = 0; i < secondDecimals; ++i)
        unitsPerSecond *= 10;
    const long long units = std::llround(std::fabs(angle) * 3600.0 * static_cast<double>(unitsPerSecond));
    const long long perMinute = 60 * unitsPerSecond, perDegree = 60 * perMinute;
    const long long d = units / perDegree;
    const long long m = units % perDegree / perMinute;
    const double s = static_cast<double>(units % perMinute) / static_cast<double>(unitsPerSecond);
    std::string mm = FormatInt(m);
    if (mm.size() < 2)
        mm.insert(0, "0");
    return FormatInt(d) + kDegreeMark + mm + kMinuteMark + FormatFixed(s, secondDecimals) + kSecondMark;
}

std::string FormatDegreesDms(double angle)
{
    return FormatDms(angle, 0);
}

} // namespace project
