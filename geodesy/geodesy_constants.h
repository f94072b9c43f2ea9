#pragma once
// Constants of the coordinate engine, kept in one place.
#include <numbers>
#include "platform/angles.h"

namespace geodesy {

using platform::kPi;
using platform::kHalfPi;
using platform::kTwoPi;
using platform::kDegToRad;
using platform::kRadToDeg;
inline constexpr double kArcSecondToRad = kDegToRad / 3600.0;

// The receiver's datum.
inline constexpr double kWgs84A = 6378137.0;
inline constexpr double kWgs84InvF = 298.257223563;

// Packed dd.mmss: values from -1e-12 up count as non-negative, magnitudes up to 1e-9 are zero,
// and 1e-14 is added before every split so that e.g. 30.3 (held just below 30.30) keeps its minute.
inline constexpr double kAngleNegative = -1e-12;
inline constexpr double kAngleZero = 1e-9;
inline constexpr double kAngleSplitNudge = 1e-14;

// Geocentric to geodetic: points with |X^2/a^2 + Y^2/a^2 + Z^2/b^2 - 1| up to this (about 19 km
// from the ellipsoid, above or below) take one step of Bowring's formula, all others two.
inline constexpr double kBowringOneStepBand = 6e-3;

// Transverse Mercator: a projection height up to this (m) counts as none; the inverse with a
// projection height repeats its pass at most kTmInversePasses times.
inline constexpr double kTmNoProjHeight = 1e-6;
inline constexpr int kTmInversePasses = 5;

// Seven-parameter scale is given in ppm.
inline constexpr double kPpm = 1e-6;

} // namespace geodesy
