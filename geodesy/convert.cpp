// CConvert: ellipsoid, packed angles and their texts, geocentric coordinates, GPS time, azimuth and
// distance, rounding and path shortening.
#include "geodesy/convert.h"

#include "geodesy/geodesy_constants.h"
#include "platform/text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/c_number.h"

using namespace geodesy;

namespace {

double leadingDouble(std::string_view s)
{
    return platform::parseLeadingDouble(s);
}

int leadingInt(std::string_view s)
{
    return int(std::clamp<long long>(platform::parseLeadingInt(s), std::numeric_limits<int>::min(),
                                     std::numeric_limits<int>::max()));
}

// Field i (0, 1, 2) of a text cut at a separator; empty when missing.
std::string_view field(std::string_view text, char separator, int index)
{
    for (int i = 0; i < index; ++i) {
        const auto pos = text.find(separator);
        if (pos == std::string_view::npos)
            return {};
        text.remove_prefix(pos + 1);
    }
    return text.substr(0, text.find(separator));
}

// printf("%0*.*f") without the locale.
std::string fixed(double value, int decimals, int width = 0)
{
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    std::string text(buf, res.ec == std::errc() ? res.ptr : buf);
    const bool negative = !text.empty() && text.front() == '-';
    if (int(text.size()) < width)
        text.insert(negative ? 1 : 0, std::size_t(width - int(text.size())), '0');
    return text;
}

std::string padded(int value, int width)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*d", width, value);
    return buf;
}

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Degrees split into whole degrees, minutes and seconds with the carries of the dms texts.
struct DegMinSec {
    bool negative;
    int deg, min;
    double sec;
};

DegMinSec splitDegrees(double degrees)
{
    DegMinSec d{degrees < kAngleNegative, 0, 0, 0.0};
    double v = d.negative ? -degrees : degrees;
    v += 1e-12;
    d.deg = int(v);
    double frac = (v - d.deg) * 60.0 + 1e-12;
    d.min = int(frac);
    d.sec = (frac - d.min) * 60.0;
    if (d.sec >= 60.0) {
        d.min += 1;
        d.sec -= 60.0;
    }
    if (d.min >= 60) {
        d.deg += 1;
        d.min -= 60;
    }
    return d;
}

} // namespace

CConvert::CConvert()
    : m_wgs84(makeEllipsoid(kWgs84A, kWgs84InvF))
{
}

CConvert::Ellipsoid CConvert::makeEllipsoid(double a, double invF)
{
    Ellipsoid el;
    el.a = a;
    el.invF = invF;
    el.f = 1.0 / invF;
    el.e2 = 2.0 * el.f - el.f * el.f;
    el.b = a * (1.0 - el.f);
    el.e2a = el.e2 * a;
    el.ep2b = el.e2 / (1.0 - el.e2) * el.b;
    el.invA2 = 1.0 / (a * a);
    el.invB2 = 1.0 / (el.b * el.b);
    return el;
}

void CConvert::SetEllipsoid(double a, double invF)
{
    m_dA = a;
    m_dInvF = invF;
}

double CConvert::RoundDecimal(double value, int nDecimals)
{
    // Rounds as printing with "%.Nf" and reading back does.
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, std::clamp(nDecimals, 0, 60));
    if (res.ec != std::errc())
        return value;
    double rounded = value;
    std::from_chars(buf, res.ptr, rounded);
    return rounded;
}

double CConvert::ConvertAngle(double value, bool bRadians, int nDecimals)
{
    const bool negative = value < kAngleNegative;
    const double v = std::fabs(value);
    if (v <= kAngleZero)
        return 0.0;
    double result = 0.0;
    if (bRadians) {
        const double d1 = v + kAngleSplitNudge;
        const double D = std::floor(d1);
        const double m1 = (d1 - D) * 100.0 + kAngleSplitNudge;
        const double M = std::floor(m1);
        const double s1 = (m1 - M) * 100.0 + kAngleSplitNudge;
        const double S = std::floor(s1);
        const double r3 = s1 - S;
        result = (D + M / 60.0 + S / 3600.0 + (r3 * 100.0) / 360000.0) * kDegToRad;
    } else {
        const double d1 = v * kRadToDeg + kAngleSplitNudge;
        double D = std::floor(d1);
        const double m1 = (d1 - D) * 60.0 + kAngleSplitNudge;
        double M = std::floor(m1);
        const double s1 = (m1 - M) * 60.0 + kAngleSplitNudge;
        double S = std::floor(s1);
        double r = s1 - S;
        if (r * 10000.0 >= 9999.0) {
            S += 1.0;
            r = 0.0;
        }
        if (S >= 60.0) {
            M += 1.0;
            S = 0.0;
        }
        if (M >= 60.0) {
            D += 1.0;
            M = 0.0;
        }
        result = RoundDecimal(D + M / 100.0 + S / 10000.0 + r / 10000.0, nDecimals);
    }
    return negative ? -result : result;
}

double CConvert::DmsTextToDegree(std::string_view text, char separator)
{
    const double sign = text.find('-') != std::string_view::npos ? -1.0 : 1.0;
    const double deg = std::abs(leadingInt(field(text, separator, 0)));
    const double min = std::abs(leadingInt(field(text, separator, 1)));
    const double sec = std::fabs(leadingDouble(field(text, separator, 2)));
    return (deg + min / 60.0 + sec / 3600.0) * sign;
}

void CConvert::SplitDegMinSec(std::string_view text, int* deg, int* min, double* sec, char separator)
{
    *deg = leadingInt(field(text, separator, 0));
    *min = leadingInt(field(text, separator, 1));
    *sec = leadingDouble(field(text, separator, 2));
}

void CConvert::SplitIntTriple(std::string_view text, int* a, int* b, int* c, char separator)
{
    *a = leadingInt(field(text, separator, 0));
    *b = leadingInt(field(text, separator, 1));
    *c = leadingInt(field(text, separator, 2));
}

std::string CConvert::DegreeToDmsString(double degrees)
{
    const DegMinSec d = splitDegrees(degrees);
    return (d.negative ? "-" : "") + padded(d.deg, 3) + ":" + padded(d.min, 2) + ":" + fixed(d.sec, 6, 9);
}

std::string CConvert::DegreeToPackedDms(double degrees, int kind)
{
    const DegMinSec d = splitDegrees(degrees);
    std::string text = d.negative ? "-" : "";
    if (kind == 1 || kind == 2)
        text += padded(d.deg, kind == 1 ? 3 : 2) + padded(d.min, 2) + padded(int(d.sec * 100.0), 4);
    return text;
}

std::string CConvert::RadianToDmsString(double radians)
{
    const bool negative = radians < kAngleNegative;
    const double v = (negative ? -radians : radians) * kRadToDeg;
    int deg = int(v);
    const double minutes = (v - deg) * 60.0;
    int min = int(minutes);
    const double seconds = (minutes - min) * 60.0;
    int sec = int(seconds);
    int frac = int((seconds - sec) * 10000.0);
    if (frac == 9999) {
        frac = 0;
        sec += 1;
    }
    if (sec == 60) {
        min += 1;
        sec = 0;
    }
    if (min == 60) {
        deg += 1;
        min = 0;
    }
    return (negative ? "-" : "") + padded(deg, 3) + ":" + padded(min, 2) + ":" + padded(sec, 2) + "." + padded(frac, 4);
}

void CConvert::blhToXyz(const Ellipsoid& el, double latRad, double lonRad, double h, double* X, double* Y, double* Z)
{
    const double sinB = std::sin(latRad), cosB = std::cos(latRad);
    const double N = el.a / std::sqrt(1.0 - el.e2 * sinB * sinB);
    *X = (N + h) * cosB * std::cos(lonRad);
    *Y = (N + h) * cosB * std::sin(lonRad);
    *Z = (N * (1.0 - el.e2) + h) * sinB;
}

namespace {

// Scales (c, s) to a unit direction; false when it has none.
bool normalise(double* c, double* s)
{
    const double norm = std::sqrt(*c * *c + *s * *s);
    if (!(norm > 0.0))
        return false;
    const double inv = 1.0 / norm;
    *c *= inv;
    *s *= inv;
    return true;
}

} // namespace

CConvert::Geodetic CConvert::geodeticOf(const Ellipsoid& el, double X, double Y, double Z)
{
    // Bowring's formula: the latitude of the normal through the point, from the parametric latitude
    // of its foot on the ellipsoid. Started from the parametric latitude of the point's own
    // direction, one step leaves under 6e-13 rad within kBowringOneStepBand of the ellipsoid; farther
    // out a second step, started from the first, reaches the latitude to rounding (checked to 40 000
    // km). Directions are carried as (cos, sin) pairs, so a step costs one square root and no
    // trigonometry. Plain square roots rather than hypot: geocentric coordinates are far from
    // overflow, and hypot costs several times as much.
    Geodetic g;
    const double pp = X * X + Y * Y, zz = Z * Z;
    const double p = std::sqrt(pp);
    g.lon = std::atan2(Y, X);
    double c = p * el.b, s = Z * el.a;
    if (!normalise(&c, &s)) { // the centre: no direction to start from
        g.h = -el.a;
        return g;
    }
    double num = Z + el.ep2b * s * s * s;
    double den = p - el.e2a * c * c * c;
    // pp / a^2 + zz / b^2 - 1 is about 2 h / a.
    if (std::fabs(pp * el.invA2 + zz * el.invB2 - 1.0) > kBowringOneStepBand) {
        c = el.a * den;
        s = el.b * num;
        if (normalise(&c, &s)) {
            num = Z + el.ep2b * s * s * s;
            den = p - el.e2a * c * c * c;
        }
    }
    c = den;
    s = num;
    if (!normalise(&c, &s)) {
        g.h = -el.a;
        return g;
    }
    g.lat = std::atan2(num, den);
    g.sinLat = s;
    g.cosLat = c;
    // The height from p cos B + Z sin B - a W holds at every latitude, the equator and the poles included.
    g.h = p * c + Z * s - el.a * std::sqrt(1.0 - el.e2 * s * s);
    return g;
}

void CConvert::xyzToBlh(const Ellipsoid& el, double X, double Y, double Z, double* latRad, double* lonRad, double* h)
{
    const Geodetic g = geodeticOf(el, X, Y, Z);
    *latRad = g.lat;
    *lonRad = g.lon;
    *h = g.h;
}

void CConvert::BLHToXYZ(double latDeg, double lonDeg, double h, double* X, double* Y, double* Z) const
{
    blhToXyz(makeEllipsoid(m_dA, m_dInvF), latDeg * kDegToRad, lonDeg * kDegToRad, h, X, Y, Z);
}

void CConvert::XYZToBLH(double X, double Y, double Z, double* latRad, double* lonRad, double* h) const
{
    xyzToBlh(makeEllipsoid(m_dA, m_dInvF), X, Y, Z, latRad, lonRad, h);
}

int CConvert::DateTimeToGpsTime(std::string_view date, std::string_view time, double* secondsOfWeek)
{
    static constexpr int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int year = leadingInt(field(date, '-', 0));
    const int month = std::clamp(leadingInt(field(date, '-', 1)), 1, 12);
    const int day = leadingInt(field(date, '-', 2));
    const int hours = leadingInt(field(time, ':', 0));
    const int minutes = leadingInt(field(time, ':', 1));
    const int seconds = leadingInt(field(time, ':', 2));
    long long dayOfYear = day;
    for (int m = 1; m < month; ++m)
        dayOfYear += kMonthDays[m - 1];
    if (month > 2 && isLeapYear(year))
        dayOfYear += 1;
    // 360 days lie between the GPS epoch 1980-01-06 and the end of 1980.
    long long days = dayOfYear + 360;
    for (int y = 1981; y < year; ++y)
        days += isLeapYear(y) ? 366 : 365;
    const long long week = days / 7;
    *secondsOfWeek = double((days % 7) * 86400 + hours * 3600LL + minutes * 60LL + seconds);
    return int(week);
}

void CConvert::CalcAzimuthDistance(double x1, double y1, double x2, double y2, double* azimuth, double* distance)
{
    const double dx = x1 - x2, dy = y1 - y2;
    *distance = std::sqrt(dx * dx + dy * dy);
    double az = std::atan2(dy, dx) * kRadToDeg;
    if (az < 1e-9)
        az += 360.0;
    *azimuth = az;
}

std::string CConvert::ShortenPath(const std::string& path, int maxLength)
{
    // Lengths count the bytes of the GBK text; cuts fall on character boundaries only, so a
    // separator byte inside a double-byte character is never taken for one.
    const std::string gbk = platform::utf8ToGbk(path);
    const long long n = (long long)gbk.size() - maxLength;
    if (n <= 2)
        return path;
    std::size_t headEnd = 0, cut = std::string::npos;
    for (std::size_t i = 0; i < gbk.size();) {
        const std::size_t width = (static_cast<unsigned char>(gbk[i]) >= 0x81 && i + 1 < gbk.size()) ? 2 : 1;
        if (i + width <= 3)
            headEnd = i + width;
        if ((long long)i >= n && (gbk[i] == '\\' || gbk[i] == '/')) {
            cut = i;
            break;
        }
        i += width;
    }
    if (cut == std::string::npos)
        return path;
    return platform::gbkToUtf8(gbk.substr(0, headEnd) + "\xA1\xAD" + gbk.substr(cut));
}
