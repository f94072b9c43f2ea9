#include "project/plane_geometry.h"

#include "project/number_text.h"

namespace project {
namespace {

// Marks of the angle text.
constexpr const char* kDegreeMark = "°";
constexpr const char* kMinuteMark = "'";
constexpr const char* kSecondMark = "\"";

} // namespace

double CalcAzimuth(double x1, double y1, double x2, double y2)
{
    double a = std::atan2(y1 - y2, x1 - x2);
    if (a < 0)
        a += 2 * kPi;
    return a * 180.0 / kPi;
}

std::string FormatDegreesDms(double angle)
{
    angle = std::fabs(angle);
    double d = std::floor(angle);
    double minutes = (angle - d) * 60.0;
    double m = std::floor(minutes);
    double s = (minutes - m) * 60.0;
    if (std::fabs(s - 60.0) < 0.0001) {
        s = 0.0;
        m += 1;
        if (m == 60) {
            m = 0;
            d += 1;
        }
    }
    std::string mm = FormatInt(static_cast<long long>(m));
    if (mm.size() < 2)
        mm.insert(0, "0");
    return FormatInt(static_cast<long long>(d)) + kDegreeMark + mm + kMinuteMark + FormatFixed(s, 0) + kSecondMark;
}

} // namespace project
