/*
 * Holds the fixed data behind a coordinate system record: the ellipsoid list, the default settings
 * and the range for each stored number. EllipsoidTable copies constant rows into new strings, then
 * fills in the names that come from the string table. The Init functions overwrite a record in
 * place, the one for CoordPar handing its inner record to the other. Doubles are looked up in one
 * constant table by member or by key; integers get their range by key alone.
 */
#include "geodesy/convert_par.h"

#include "geodesy/string_table.h"

namespace {

// Plain pointers let the whole table be a compile-time constant. A null name marks a row whose
// text EllipsoidTable sets afterwards.
struct Row {
    const char* name;
    const char* longName;
    double a;
    double invF;
};

// Plessis 1817 is given by a = 6376523 m and b = 6355863 m; 1/f = a / (a - b).
constexpr double kPlessisInvF = 6376523.0 / (6376523.0 - 6355863.0);

// Row order is the list order, and EllipsoidTable patches rows by index, so a moved or inserted
// row can put a name on the wrong ellipsoid. Too many rows fail to compile, but too few would be
// filled silently with zero axes.
constexpr Row kRows[kEllipsoidTableRows] = {
    {nullptr, "", 6378245.0, 298.3}, // string 61497
    {"国家-2000", "国家-2000", 6378137.0, 298.257222101},
    {nullptr, "", 6378140.0, 298.257}, // string 61498
    {"WGS-84", "", 6378137.0, 298.257223563},
    {"WGS-72", "", 6378135.0, 298.26},
    {"WGS-66", "", 6378145.0, 298.25},
    {"WGS-60", "", 6378165.0, 298.3},
    {"krassovsky", "", 6378245.0, 298.3},
    {"clarke-1880", "", 6378249.145, 293.4663},
    {"International", "", 6378388.0, 297.0},
    {"bessel-1841", "", 6377397.155, 299.1528128},
    {"MERIT-83", "MERIT 1983", 6378137.0, 298.257},
    {"SGS85", "Soviet Geodetic System 85", 6378136.0, 298.257},
    {"GRS80", "GRS 1980(IUGG, 1980)", 6378137.0, 298.257222101},
    {"IAU76", "IAU 1976", 6378140.0, 298.257},
    {"Airy-1830", "Airy 1830", 6377563.396, 299.324975315},
    {"APL4.9", "Appl. Physics. 1965", 6378137.0, 298.25},
    {"NWL9D", "Naval Weapons Lab., 1965", 6378145.0, 298.25},
    {"mod_airy", "Modified Airy", 6377340.189, 299.32493736548},
    {"andrae", "Andrae 1876 (Den., Iclnd.)", 6377104.43, 300.0},
    {"aust_SA", "Australian Natl & S. Amer. 1969", 6378160.0, 298.25},
    {"GRS67", "GRS 67(IUGG 1967)", 6378160.0, 298.247167427},
    {"bessel_nam", "Bessel 1841 (Namibia)", 6377483.865, 299.1528128},
    {"clarke66", "Clarke 1866", 6378206.4, 294.9786982139},
    {"CPM", "Comm. des Poids et Mesures 1799", 6375738.7, 334.29},
    {"delamber", "Delambre 1810 (Belgium)", 6376428.0, 311.5},
    {"engelis", "Engelis 1985", 6378136.05, 298.2566},
    {"everest30", "Everest 1830", 6377276.345, 300.8017},
    {"everest48", "Everest 1948", 6377304.063, 300.8017},
    {"everest56", "Everest 1956", 6377301.243, 300.8017},
    {"everest69", "Everest 1969", 6377295.664, 300.8017},
    {"everestSS", "Everest (Sabah & Sarawak)", 6377298.556, 300.8017},
    {"fischer60", "Fischer (Mercury Datum) 1960", 6378166.0, 298.3},
    {"fischer60m", "Modified Fischer 1960", 6378155.0, 298.3},
    {"fischer68", "Fischer 1968", 6378150.0, 298.3},
    {"helmert", "Helmert 1906", 6378200.0, 298.3},
    {"hough", "Hough", 6378270.0, 297.0},
    {"kaula", "Kaula 1961", 6378163.0, 298.24},
    {"lerch", "Lerch 1979", 6378139.0, 298.257},
    {"maupertius", "Maupertius 1738", 6397300.0, 191.0},
    {"new_intl", "New International 1967", 6378157.5, 298.24961539},
    {"plessis", "Plessis 1817 (France)", 6376523.0, kPlessisInvF},
    {"Southeast_asia", "Southeast Asia", 6378155.0, 298.3000002409},
    {"walbeck", "Walbeck", 6376896.0, 302.7800001817},
    {"sphere", "Normal Sphere (r=6370997)", 6370997.0, kSphereInverseFlattening},
    {nullptr, nullptr, 6378245.0, 298.3}, // string 61499, long name the same text
};

} // namespace

std::vector<EllipseData> EllipsoidTable()
{
    std::vector<EllipseData> table;
    table.reserve(kEllipsoidTableRows);
    for (const Row& row : kRows)
        table.push_back({row.name ? row.name : "", row.longName ? row.longName : "", row.a, row.invF, 0.0});
    // These assignments need the rows already in place. Indexes 0, 2 and kUserEllipsoidRow match
    // the rows with null names above.
    table[0].szName = kestrova::strings::k61497;
    table[2].szName = kestrova::strings::k61498;
    table[kUserEllipsoidRow].szName = kestrova::strings::k61499;
    table[kUserEllipsoidRow].szLongName = kestrova::strings::k61499;
    return table;
}

void InitCoordSystemDefaults(ConvertPar& par)
{
    par.szSysName = kestrova::strings::k61525;
    par.szDatumName = kestrova::strings::k61497;
    // Name, axis and inverse flattening repeat row 0 of the ellipsoid table; change them together,
    // or the record would name one ellipsoid and compute with another.
    par.dDa = 6378245.0;
    par.dDf = 298.3;
    par.nTMode = 0;
    par.dTCenter = 0;
    par.dTx = 0;
    par.dTy = 500000.0;
    // The record's own initial value of 0 lies outside kScale; 1.0 leaves the projection unscaled.
    par.dTK = 1.0;
    par.dTHeight = 0;
    par.dTLat = 0;
    par.dTAzimuth = 0;
    par.dTLon1 = 1.0;
    par.dTLon2 = 2.0;
    par.dTLat1 = 1.0;
    par.dTLat2 = 2.0;
    par.nUseCorrection = 0;
    par.dCorrectionX = par.dCorrectionY = par.dCorrectionH = 0;
    par.nUseFour = 0;
    par.dFourX = par.dFourY = par.dFourA = 0;
    // This scale is a ratio, so 1.0 means no change, while dSevenK below is a change in ppm and is
    // neutral at 0.
    par.dFourK = 1.0;
    par.nUseSeven = 0;
    par.dSevenX = par.dSevenY = par.dSevenZ = 0;
    par.dSevenRx = par.dSevenRy = par.dSevenRz = 0;
    par.dSevenK = 0;
    par.nUseNihe = 0;
    par.dNiheA0 = par.dNiheA1 = par.dNiheA2 = par.dNiheA3 = par.dNiheA4 = par.dNiheA5 = 0;
    par.dNiheX0 = par.dNiheY0 = 0;
    par.szConF.clear();
}

void InitCoordParDefaults(CoordPar& par)
{
    par.nReserved1 = par.nReserved2 = par.nReserved3 = 0;
    par.szReserved.clear();
    InitCoordSystemDefaults(par.convertPar);
}

namespace {

// Packed dd.mmss angles within a turn either way; plane shifts within a grid's reach (false
// eastings carry a zone prefix of up to three digits); heights of a projection surface from the
// deepest sea floor to far above any land.
constexpr platform::NumberRange kAngle{-360.0, 360.0};
// Zone 120 before an easting of 500000 m gives 120500000, well inside 1e9.
constexpr platform::NumberRange kPlane{-1.0e9, 1.0e9};
constexpr platform::NumberRange kHeight{-1.0e5, 1.0e5};
constexpr platform::NumberRange kScale{1.0e-3, 10.0};
// Unlike kScale this admits negative ratios: in a similarity transform, -1 equals a half turn at
// scale 1.
constexpr platform::NumberRange kFourScale{-10.0, 10.0};
// Geocentric shifts within the Earth; rotations within a turn in arc seconds; a scale change in ppm.
constexpr platform::NumberRange kGeocentric{-1.0e7, 1.0e7};
// One turn is 360 * 3600 = 1296000 arc seconds.
constexpr platform::NumberRange kArcSeconds{-1296000.0, 1296000.0};
// As a factor 1 + k * 1e-6, these limits run from 0 to 2.
constexpr platform::NumberRange kPpm{-1.0e6, 1.0e6};
// Height-fitting coefficients: any value a fit can give, far from overflowing the polynomial.
constexpr platform::NumberRange kFitting{-1.0e12, 1.0e12};

// Holds every double of ConvertPar; a new one needs its entry here, or both lookups return null
// for it. Integer members cannot be listed, because the member pointer type is double. The upper
// end for dDf is the sphere's inverse flattening, far above that of any other row.
constexpr ConvertParNumber kNumbers[] = {
    {"dDa", &ConvertPar::dDa, {6.0e6, 7.0e6}},
    {"dDf", &ConvertPar::dDf, {100.0, kSphereInverseFlattening}},
    {"dTCenter", &ConvertPar::dTCenter, kAngle},
    {"dTx", &ConvertPar::dTx, kPlane},
    {"dTy", &ConvertPar::dTy, kPlane},
    {"dTK", &ConvertPar::dTK, kScale},
    {"dTHeight", &ConvertPar::dTHeight, kHeight},
    {"dTLat", &ConvertPar::dTLat, kAngle},
    {"dTAzimuth", &ConvertPar::dTAzimuth, kAngle},
    {"dTLat1", &ConvertPar::dTLat1, kAngle},
    {"dTLat2", &ConvertPar::dTLat2, kAngle},
    {"dTLon1", &ConvertPar::dTLon1, kAngle},
    {"dTLon2", &ConvertPar::dTLon2, kAngle},
    {"dFourX", &ConvertPar::dFourX, kPlane},
    {"dFourY", &ConvertPar::dFourY, kPlane},
    {"dFourA", &ConvertPar::dFourA, kAngle},
    {"dFourK", &ConvertPar::dFourK, kFourScale},
    {"dSevenX", &ConvertPar::dSevenX, kGeocentric},
    {"dSevenY", &ConvertPar::dSevenY, kGeocentric},
    {"dSevenZ", &ConvertPar::dSevenZ, kGeocentric},
    {"dSevenRx", &ConvertPar::dSevenRx, kArcSeconds},
    {"dSevenRy", &ConvertPar::dSevenRy, kArcSeconds},
    {"dSevenRz", &ConvertPar::dSevenRz, kArcSeconds},
    {"dSevenK", &ConvertPar::dSevenK, kPpm},
    {"dNiheA0", &ConvertPar::dNiheA0, kFitting},
    {"dNiheA1", &ConvertPar::dNiheA1, kFitting},
    {"dNiheA2", &ConvertPar::dNiheA2, kFitting},
    {"dNiheA3", &ConvertPar::dNiheA3, kFitting},
    {"dNiheA4", &ConvertPar::dNiheA4, kFitting},
    {"dNiheA5", &ConvertPar::dNiheA5, kFitting},
    {"dNiheX0", &ConvertPar::dNiheX0, kPlane},
    {"dNiheY0", &ConvertPar::dNiheY0, kPlane},
    {"dCorrectionX", &ConvertPar::dCorrectionX, kPlane},
    {"dCorrectionY", &ConvertPar::dCorrectionY, kPlane},
    {"dCorrectionH", &ConvertPar::dCorrectionH, kHeight},
};

// Projection types the engine knows, with room for the ones it treats as transverse Mercator.
constexpr platform::NumberRange kProjectionTypes{0.0, 255.0};
// Both limits are exact in a double, so no 32-bit integer is lost to rounding at the ends.
constexpr platform::NumberRange kAnyInt{-2147483648.0, 2147483647.0};

} // namespace

std::span<const ConvertParNumber> ConvertParNumbers() { return kNumbers; }

// Compares member pointers, so no key text is involved: &ConvertPar::dTK yields the entry with
// range 0.001 to 10.
const ConvertParNumber* FindConvertParNumber(double ConvertPar::* member)
{
    for (const ConvertParNumber& n : kNumbers)
        if (n.member == member)
            return &n;
    return nullptr;
}

// Compares the whole text and its case: "dTK" is found, "dtk" is not. Integer keys such as
// "nTMode" give null too.
const ConvertParNumber* FindConvertParNumber(std::string_view key)
{
    for (const ConvertParNumber& n : kNumbers)
        if (key == n.key)
            return &n;
    return nullptr;
}

platform::NumberRange ConvertParIntegerRange(std::string_view key)
{
    // Any key other than "nTMode" gets the full int range, even one that names no member, so the
    // result does not show that a key exists.
    return key == "nTMode" ? kProjectionTypes : kAnyInt;
}
