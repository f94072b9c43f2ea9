#pragma once
// Parameter records of a coordinate system: how a WGS-84 position becomes a plane coordinate of the
// project (ellipsoid, projection, correction offsets, four-parameter, seven-parameter and
// height-fitting sets), the project's parameter set that stores it, and the ellipsoid table.
//
// Conventions: x is the northing, y the easting (metres). Angles marked dd.mmss are packed
// degrees-minutes-seconds (23.0759123 = 23 deg 07' 59.123"); seven-parameter rotations are arc
// seconds and its scale ppm. Texts are UTF-8 here; files carry them in GBK.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/c_number.h"

struct ConvertPar {
    std::string szSysName;      // name of the coordinate system
    std::string szDatumName;    // short ellipsoid name, a szName of the ellipsoid table
    double dDa = 0;             // semi-major axis, m
    double dDf = 0;             // inverse flattening
    int nTMode = 0;             // projection type 0..7 (8 and above behave as transverse Mercator)
    double dTCenter = 0;        // central meridian, dd.mmss
    double dTx = 0;             // X constant, added to the northing x, m
    double dTy = 0;             // Y constant, added to the easting y, m
    double dTK = 0;             // projection scale factor
    double dTHeight = 0;        // height of the projection surface, m
    double dTLat = 0;           // base latitude, dd.mmss
    double dTAzimuth = 0;       // azimuth of the central line (type 6), dd.mmss
    double dTLon1 = 0;          // type 7: latitude of the second point, dd.mmss
    double dTLon2 = 0;          // type 7: longitude of the second point, dd.mmss
    double dTLat1 = 0;          // type 7: latitude of the first point, dd.mmss
    double dTLat2 = 0;          // type 7: longitude of the first point, dd.mmss
    int nUseCorrection = 0;     // 1: the correction offsets are applied
    double dCorrectionX = 0;    // added to x after every other step, m
    double dCorrectionY = 0;    // added to y, m
    double dCorrectionH = 0;    // added to the height, m
    int nUseFour = 0;           // non-zero: four-parameter set applied
    double dFourX = 0;          // shift in x, m
    double dFourY = 0;          // shift in y, m
    double dFourA = 0;          // rotation, dd.mmss
    double dFourK = 0;          // scale as a ratio (1 = none)
    int nUseSeven = 0;          // non-zero: seven-parameter set applied
    double dSevenX = 0, dSevenY = 0, dSevenZ = 0;    // geocentric shifts, m
    double dSevenRx = 0, dSevenRy = 0, dSevenRz = 0; // rotations, arc seconds
    double dSevenK = 0;                              // scale change, ppm
    int nUseNihe = 0;           // 1: height fitting in use
    // Height anomaly zeta = A0 + A1 dx + A2 dy + A3 dx^2 + A4 dy^2 + A5 dx dy, dx = x - X0, dy = y - Y0.
    double dNiheA0 = 0, dNiheA1 = 0, dNiheA2 = 0, dNiheA3 = 0, dNiheA4 = 0, dNiheA5 = 0;
    double dNiheX0 = 0, dNiheY0 = 0; // origin of the fitting (centroid of its points), m
    std::string szConF;         // control-point file the plane and height sets were solved from

    bool operator==(const ConvertPar&) const = default;
};

// The project's coordinate-parameter set: reserved members, then the ConvertPar.
struct CoordPar {
    int nReserved1 = 0;
    int nReserved2 = 0;
    int nReserved3 = 0;
    std::string szReserved;
    ConvertPar convertPar;

    bool operator==(const CoordPar&) const = default;
};

// One row of an ellipsoid table.
struct EllipseData {
    std::string szName;     // shown in the ellipsoid list and stored as szDatumName
    std::string szLongName; // descriptive name
    double dA = 0;          // semi-major axis, m
    double dInvF = 0;       // inverse flattening
    double dReserved = 0;

    bool operator==(const EllipseData&) const = default;
};

// The sphere row of the table is held as an ellipsoid with this inverse flattening: the engine
// divides by 1/f, and at 1e15 the eccentricity (about 4.5e-8) moves no coordinate by more than
// about 1e-8 m.
inline constexpr double kSphereInverseFlattening = 1.0e15;

// Number of rows of the ellipsoid table; the last row is the user-defined ellipsoid.
inline constexpr int kEllipsoidTableRows = 46;
inline constexpr int kUserEllipsoidRow = 45;

// The 46-row ellipsoid table in the order of the ellipsoid list (row 0 Beijing-54 is the default).
std::vector<EllipseData> EllipsoidTable();

// Sets every field to the default coordinate system (Beijing-54, Gauss-Krueger, no sets in use).
void InitCoordSystemDefaults(ConvertPar& par);

// Sets the reserved members to 0 and the empty text, and the ConvertPar to its defaults.
void InitCoordParDefaults(CoordPar& par);

// Every number of a ConvertPar with the key it is stored under (its name) and the values it may
// take: a typed or stored value outside its range is refused, never used. The ranges are wide
// enough for every coordinate system in use and narrow enough that no conversion overflows: a
// semi-major axis of the Earth's size, a scale near 1, angles within a turn, shifts within the
// reach of a plane grid.
struct ConvertParNumber {
    const char* key;
    double ConvertPar::* member;
    platform::NumberRange range;
};
std::span<const ConvertParNumber> ConvertParNumbers();
// The entry of a member or of a key; null for one that is no number of the record.
const ConvertParNumber* FindConvertParNumber(double ConvertPar::* member);
const ConvertParNumber* FindConvertParNumber(std::string_view key);
// The values an integer of the record (a projection type, a use flag) may take, by its key.
platform::NumberRange ConvertParIntegerRange(std::string_view key);
