#pragma once
// What the satellite view ("卫星信息") shows of a fix: the position, status and time texts, the
// list of satellites, and the sky plot's geometry. The plot is an azimuthal projection of the sky
// onto a disc of radius R pixels: a satellite at elevation e and azimuth a lies cos(e) · R from the
// centre, north up and east right; a ring for elevation e lies (1 − cos e) · R inside the disc's
// edge. Whole pixels are taken by truncation, ring insets rounded half up.
#include "devices/out_gps_data.h"

#include <array>
#include <string>
#include <vector>

namespace acquisition {

// The radius of the dialog's plot, pixels.
inline constexpr int kSatelliteViewRadius = 111;

// One row of the list: number, elevation, azimuth, signal-to-noise ratio, "是"/"否" (used in the
// solution). An empty row has five empty texts.
using SatelliteRow = std::array<std::string, 5>;

// The list for a fix: a row per table entry with a number above 0, in table order, then empty rows
// to the end, so satellites tracked before and not now disappear.
std::array<SatelliteRow, kSatelliteEntries> SatelliteRows(const OutGpsData& fix);

struct SatelliteFixTexts {
    std::string latitude, longitude; // degrees-minutes-seconds
    std::string height, x, y, h;     // "%.3f"
    std::string status;
    std::string time; // "hh:mm:ss.ss"
};
SatelliteFixTexts SatelliteFixTextsOf(const OutGpsData& fix);

// The base-station dialog's start from the view: latitude and longitude ("d:m:s" texts) as packed
// dd.mmss with ten decimals ("%.10f"), the ellipsoidal height as shown.
struct BaseStartTexts {
    std::string latitude, longitude, height;
};
BaseStartTexts BaseStartTextsOf(const SatelliteFixTexts& shown);

// Inset of the ring of an elevation (degrees) from the edge of a disc of the radius.
int SkyRingInset(double elevation, int radius);
// A ring of the plot: its elevation and whether it is the elevation mask (drawn red).
struct SkyRing {
    double elevation;
    bool mask;
};
// The rings in drawing order for an elevation mask (degrees): the 45° ring always; the mask ring
// when 0 < mask ≤ 90, drawn first when it lies outside the 45° ring.
std::vector<SkyRing> SkyRings(double mask);
// The satellite's offset from the plot's centre (pixels, y down); false when it falls outside the
// disc, or when the receiver gave an elevation outside 0..90 or an azimuth outside 0..360 (a wrong
// elevation would otherwise draw the satellite mirrored through the centre).
bool SkyOffset(int elevation, int azimuth, int radius, int& dx, int& dy);
// Satellite numbers the plot draws, and those drawn with the second pair of icons.
bool SkyPlotsNumber(int number);
bool SkySecondIcons(int number);

} // namespace acquisition
