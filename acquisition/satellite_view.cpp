/*
 * Turns a fix into display texts and places satellites and elevation rings on a disc, keeping no
 * state between calls. The base-station texts are built from the texts already shown, not from the
 * fix, so they carry the rounding the user saw. Rings and satellites share the same cosine
 * projection, which keeps a satellite on the ring of its own elevation to within a pixel.
 */
#include "acquisition/satellite_view.h"

#include "acquisition/formatted_text.h"
#include "geodesy/convert.h"
#include "platform/angles.h"

#include <cmath>

namespace acquisition {

namespace {

using platform::kPi;
using platform::kDegToRad;

} // namespace

std::array<SatelliteRow, kSatelliteEntries> SatelliteRows(const OutGpsData& fix)
{
    std::array<SatelliteRow, kSatelliteEntries> rows{};
    std::size_t next = 0;
    for (const SatelliteEntry& e : fix.arrSatellites) {
        if (e.nNumber <= 0)
            continue;
        // A separate index packs the rows: skipped table entries leave no gap, and the unused rows
        // stay empty at the end.
        rows[next++] = {FormatString("%02d", e.nNumber), FormatString("%02d", e.nElevation), FormatString("%03d", e.nAzimuth),
                        FormatString("%02d", e.nSnr), e.bUsed ? "是" : "否"};
    }
    return rows;
}

SatelliteFixTexts SatelliteFixTextsOf(const OutGpsData& fix)
{
    SatelliteFixTexts t;
    t.latitude = CConvert::RadianToDmsString(fix.dLatitude * kDegToRad);
    t.longitude = CConvert::RadianToDmsString(fix.dLongitude * kDegToRad);
    t.height = FormatString("%.3f", fix.dEllHeight);
    t.x = FormatString("%.3f", fix.dX);
    t.y = FormatString("%.3f", fix.dY);
    t.h = FormatString("%.3f", fix.dH);
    t.status = fix.strSolution;
    t.time = FormatString("%02d:%02d:%05.2f", fix.tmTime.hour, fix.tmTime.minute, fix.tmTime.seconds);
    return t;
}

BaseStartTexts BaseStartTextsOf(const SatelliteFixTexts& shown)
{
    auto packed = [](const std::string& dms) {
        // The text goes through degrees and radians before it is packed: 30:15:20 is 30.2556
        // degrees and comes out as about 30.1520.
        const double radians = CConvert::DmsTextToDegree(dms, ':') * kDegToRad;
        return FormatString("%.10f", CConvert::ConvertAngle(radians, false, 10));
    };
    return {packed(shown.latitude), packed(shown.longitude), shown.height};
}

int SkyRingInset(double elevation, int radius)
{
    // Elevation 45 on radius 111 gives 0.2929 · 111 = 32.51, plus 0.5 and truncated: 33 pixels.
    return int((1.0 - std::cos(elevation * kDegToRad)) * radius + 0.5);
}

std::vector<SkyRing> SkyRings(double mask)
{
    // A mask above 45 gives the smaller ring and comes second; one above 90 gets no ring.
    if (mask > 45) {
        if (mask <= 90)
            return {{45, false}, {mask, true}};
        return {{45, false}};
    }
    if (mask > 0)
        return {{mask, true}, {45, false}};
    return {{45, false}};
}

bool SkyOffset(int elevation, int azimuth, int radius, int& dx, int& dy)
{
    if (elevation < 0 || elevation > 90 || azimuth < 0 || azimuth > 360)
        return false;
    // Elevation 60 at azimuth 90 on radius 111 gives rho 55.5, so dx is 55 and dy 0.
    const double rho = std::cos(elevation * kDegToRad) * radius;
    dx = int(std::sin(azimuth * kDegToRad) * rho);
    dy = int(-std::cos(azimuth * kDegToRad) * rho);
    return std::sqrt(double(dx * dx + dy * dy)) <= radius;
}

bool SkyPlotsNumber(int number) { return number >= 1 && number <= 299; }

bool SkySecondIcons(int number) { return number >= 38 && number <= 62; }

} // namespace acquisition
