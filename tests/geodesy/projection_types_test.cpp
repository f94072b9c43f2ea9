// Projection types 3 to 7 against PROJ, both directions, on grids around each origin.
//
// Conventions mapped onto PROJ:
// - types 3 and 4: the engine's x is the coordinate across the central meridian plus the X constant,
//   so x = PROJ easting with +x_0 = X constant and y = PROJ northing with +y_0 = Y constant;
//   type 3 is PROJ's ellipsoidal stere (lat_ts at the pole for the polar aspect), type 4 sterea;
// - type 5: merc with +lat_ts = base latitude (the configured scale is not used); x = northing with
//   +y_0 = X constant, y = easting with +x_0 = Y constant;
// - type 6: omerc with +alpha at +lonc, no u offset, and the grid rotated by gamma0 = asin(sin(alpha)/D)
//   (the angle of the central line at the natural origin), so +gamma = gamma0;
// - type 7: omerc through two points (PROJ rotates by the central line's azimuth too). PROJ 9 ignores
//   +no_uoff for a two-point line and always counts u from the centre of the line, u0 =
//   (A/B) atan(sqrt(D^2 - 1) / cos(alpha_c)) from the natural origin; the test takes the constant
//   shift between the two grids from one point, checks that it is u0 along the azimuth alpha_c, and
//   compares every point after that shift.
// Agreement asserted on grids of +-10 degrees around each origin: forward 5e-8 m for every type
// (measured under 1e-8 m); inverse 1e-12 degrees for types 3 and 4, 1e-10 degrees for types 6 and 7
// (their iteration stops at 1e-10 rad; measured 2e-11), 5e-10 degrees for the type-5 inverse series
// (measured 1.2e-10); forward then inverse 2e-10 degrees.
#include "geodesy/convert.h"
#include "chain_reference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using projref::kDeg;
using projref::num;

namespace {

struct Case {
    const char* what;
    int type;
    double a, invF;
    double centralDms, centralDeg, baseLatDms, baseLatDeg;
    double k0, xConst, yConst;
    double azimuthDms = 0, azimuthDeg = 0;
    // type 7: first point (lat1, lon1), second point (lat2, lon2), packed and in degrees
    double lat1Dms = 0, lat1 = 0, lon1Dms = 0, lon1 = 0, lat2Dms = 0, lat2 = 0, lon2Dms = 0, lon2 = 0;
};

ConvertPar parFor(const Case& c)
{
    ConvertPar par = chainref::projectionPar(c.type, c.a, c.invF, c.centralDms, c.baseLatDms, c.k0, c.xConst, c.yConst);
    par.dTAzimuth = c.azimuthDms;
    par.dTLat1 = c.lat1Dms;  // first point latitude
    par.dTLat2 = c.lon1Dms;  // first point longitude
    par.dTLon1 = c.lat2Dms;  // second point latitude
    par.dTLon2 = c.lon2Dms;  // second point longitude
    return par;
}

// The Hotine constants B, D and A/B of a base latitude.
struct Hotine {
    double B, D, AoverB;
};
Hotine hotine(const Case& c)
{
    const double f = 1.0 / c.invF, e2 = 2 * f - f * f;
    const double phi0 = c.baseLatDeg * kDeg;
    const double w2 = 1.0 - e2 * std::sin(phi0) * std::sin(phi0);
    const double B = std::sqrt(1.0 + e2 * std::pow(std::cos(phi0), 4) / (1.0 - e2));
    const double D = B * std::sqrt(1.0 - e2) / (std::cos(phi0) * std::sqrt(w2));
    return {B, D, c.a * c.k0 * std::sqrt(1.0 - e2) / w2};
}

// gamma0 of an azimuth given at the centre (the grid rotation of type 6).
double gamma0Deg(const Case& c)
{
    return std::asin(std::sin(c.azimuthDeg * kDeg) / hotine(c).D) / kDeg;
}

// PROJ definition and whether PROJ's (easting, northing) is the engine's (x, y) or (y, x).
std::string projDefinition(const Case& c, bool* eastingIsX)
{
    const std::string ell = projref::ellipsoid(c.a, c.invF);
    *eastingIsX = c.type == 3 || c.type == 4;
    const std::string xy0 = *eastingIsX ? " +x_0=" + num(c.xConst) + " +y_0=" + num(c.yConst)
                                        : " +x_0=" + num(c.yConst) + " +y_0=" + num(c.xConst);
    switch (c.type) {
    case 3:
        return "+proj=stere +lat_0=" + num(c.baseLatDeg) + " +lon_0=" + num(c.centralDeg) + " +k_0=" + num(c.k0) + xy0 + ell;
    case 4:
        return "+proj=sterea +lat_0=" + num(c.baseLatDeg) + " +lon_0=" + num(c.centralDeg) + " +k_0=" + num(c.k0) + xy0 + ell;
    case 5:
        return "+proj=merc +lat_ts=" + num(c.baseLatDeg) + " +lon_0=" + num(c.centralDeg) + xy0 + ell;
    case 6:
        return "+proj=omerc +no_uoff +lat_0=" + num(c.baseLatDeg) + " +lonc=" + num(c.centralDeg) + " +alpha="
             + num(c.azimuthDeg) + " +gamma=" + num(gamma0Deg(c)) + " +k_0=" + num(c.k0) + xy0 + ell;
    default:
        return "+proj=omerc +no_uoff +lat_0=" + num(c.baseLatDeg) + " +lat_1=" + num(c.lat1) + " +lon_1=" + num(c.lon1)
             + " +lat_2=" + num(c.lat2) + " +lon_2=" + num(c.lon2) + " +k_0=" + num(c.k0) + xy0 + ell;
    }
}

const Case kCases[] = {
    // type 3: oblique (both hemispheres, east and west), equatorial and polar aspects
    {"stere Beijing-54 N", 3, 6378245.0, 298.3, 116.3, 116.5, 39.3, 39.5, 1.0, 500000.0, 300000.0},
    {"stere Bessel S W", 3, 6377397.155, 299.1528128, -58.3, -58.5, -34.45, -34.75, 0.9999, 100000.0, 200000.0},
    {"stere WGS-84 equator", 3, 6378137.0, 298.257223563, 100.0, 100.0, 0.0, 0.0, 1.0, 0.0, 0.0},
    {"stere Clarke north pole", 3, 6378249.145, 293.4663, -45.0, -45.0, 90.0, 90.0, 0.994, 2000000.0, 2000000.0},
    {"stere WGS-84 south pole", 3, 6378137.0, 298.257223563, 0.0, 0.0, -90.0, -90.0, 0.97276901289, 2000000.0, 2000000.0},
    // type 4
    {"sterea Bessel (RD-like)", 4, 6377397.155, 299.1528128, 5.2315, 5.0 + 23.0 / 60 + 15.0 / 3600, 52.0922,
     52.0 + 9.0 / 60 + 22.0 / 3600, 0.9999079, 155000.0, 463000.0},
    {"sterea CGCS2000 S", 4, 6378137.0, 298.257222101, -70.3, -70.5, -20.0, -20.0, 1.0, 0.0, 0.0},
    {"sterea Xian-80 E", 4, 6378140.0, 298.257, 121.0, 121.0, 31.15, 31.25, 1.0, 50000.0, 50000.0},
    // type 5
    {"merc WGS-84 lat_ts 0", 5, 6378137.0, 298.257223563, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0},
    {"merc Beijing-54 lat_ts 30", 5, 6378245.0, 298.3, 120.0, 120.0, 30.0, 30.0, 1.0, 1000.0, 500000.0},
    {"merc Clarke lat_ts -22", 5, 6378249.145, 293.4663, -47.3, -47.5, -22.0, -22.0, 1.0, 10000000.0, 500000.0},
    // type 6
    {"omerc azimuth Everest-like N", 6, 6377298.556, 300.8017, 115.0, 115.0, 4.0, 4.0, 0.99984, 0.0, 0.0, 53.18565,
     53.0 + 18.0 / 60 + 56.5 / 3600},
    {"omerc azimuth WGS-84 S W", 6, 6378137.0, 298.257223563, -72.3, -72.5, -40.3, -40.5, 0.9996, 5000000.0, 1000000.0,
     -30.0, -30.0},
    {"omerc azimuth CGCS2000 E", 6, 6378137.0, 298.257222101, 120.0, 120.0, 30.0, 30.0, 1.0, 0.0, 500000.0, 120.0, 120.0},
    // type 7
    {"omerc points WGS-84 N", 7, 6378137.0, 298.257223563, 0, 0, 45.0, 45.0, 1.0, 0.0, 0.0, 0, 0, 40.0, 40.0, -5.0, -5.0,
     50.0, 50.0, 5.0, 5.0},
    {"omerc points Beijing-54 S W", 7, 6378245.0, 298.3, 0, 0, -30.0, -30.0, 0.9999, 10000.0, 20000.0, 0, 0, -25.0, -25.0,
     -60.0, -60.0, -35.3, -35.5, -50.0, -50.0},
};

// Plane origin of the grid: the projection of the base latitude and central meridian (types 3 to 6)
// or the middle of the two points (type 7).
void gridCentre(const Case& c, double* lat, double* lon)
{
    if (c.type == 7) {
        *lat = (c.lat1 + c.lat2) / 2.0;
        *lon = (c.lon1 + c.lon2) / 2.0;
    } else {
        *lat = std::fabs(c.baseLatDeg) > 89.0 ? c.baseLatDeg - std::copysign(15.0, c.baseLatDeg) : c.baseLatDeg;
        *lon = c.centralDeg;
    }
}

} // namespace

TEST(ProjectionTypesTest, AgreeWithProjBothWays)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        bool eastingIsX = false;
        const projref::Operation op(projDefinition(c, &eastingIsX));
        ASSERT_TRUE(op.valid());
        const ConvertPar par = parFor(c);
        CConvert engine;
        double lat0, lon0;
        gridCentre(c, &lat0, &lon0);
        // Shift from PROJ's grid to the engine's (type 7 only, see the top of the file).
        double shiftX = 0, shiftY = 0;
        if (c.type == 7) {
            double x, y, h;
            ASSERT_EQ(engine.Wgs84ToLocalPlane(lat0, lon0, 0.0, par, &x, &y, &h), 1);
            const PJ_COORD r = op.forwardDeg(lon0, lat0);
            shiftX = x - r.xy.y;
            shiftY = y - r.xy.x;
            const Hotine ho = hotine(c);
            const double alphaC = std::atan2(shiftY, shiftX);
            const double u0 = ho.AoverB * std::atan(std::sqrt(ho.D * ho.D - 1.0) / std::cos(alphaC));
            EXPECT_NEAR(std::hypot(shiftX, shiftY), std::fabs(u0), 1e-6);
        }
        double worstFwd = 0, worstInv = 0, worstTrip = 0;
        for (double dLat = -10.0; dLat <= 10.0; dLat += 2.5)
            for (double dLon = -10.0; dLon <= 10.0; dLon += 2.5) {
                const double lat = lat0 + dLat, lon = lon0 + dLon;
                double x, y, h;
                ASSERT_EQ(engine.Wgs84ToLocalPlane(lat, lon, 0.0, par, &x, &y, &h), 1) << lat << " " << lon;
                const PJ_COORD r = op.forwardDeg(lon, lat);
                const double rx = (eastingIsX ? r.xy.x : r.xy.y) + shiftX;
                const double ry = (eastingIsX ? r.xy.y : r.xy.x) + shiftY;
                worstFwd = std::max(worstFwd, std::hypot(x - rx, y - ry));

                const PJ_COORD g = op.inverseToDeg(eastingIsX ? x : y - shiftY, eastingIsX ? y : x - shiftX);
                double B, L, hb;
                ASSERT_EQ(engine.LocalPlaneToWgs84(x, y, 0.0, par, &B, &L, &hb), 1);
                const double dLonRef = std::remainder(L / kDeg - g.lp.lam, 360.0);
                worstInv = std::max({worstInv, std::fabs(B / kDeg - g.lp.phi), std::fabs(dLonRef)});
                worstTrip = std::max({worstTrip, std::fabs(B / kDeg - lat), std::fabs(std::remainder(L / kDeg - lon, 360.0))});
            }
        EXPECT_LT(worstFwd, 5e-8);
        EXPECT_LT(worstInv, c.type == 5 ? 5e-10 : c.type <= 4 ? 1e-12 : 1e-10);
        EXPECT_LT(worstTrip, 2e-10);
    }
}

TEST(ProjectionTypesTest, OriginsAndScale)
{
    CConvert engine;
    double x, y, h;
    // Types 3 and 4 put the origin at (X constant, Y constant).
    for (int type : {3, 4}) {
        ConvertPar par = parFor(kCases[0]);
        par.nTMode = type;
        engine.Wgs84ToLocalPlane(39.5, 116.5, 0.0, par, &x, &y, &h);
        EXPECT_NEAR(x, 500000.0, 1e-8);
        EXPECT_NEAR(y, 300000.0, 1e-8);
    }
    // Type 5 ignores the configured scale: 1 at base latitude 0, cos 30 / W at 30 degrees.
    ConvertPar par = parFor(kCases[8]);
    par.dTK = 0.5;
    engine.Wgs84ToLocalPlane(0.0, 1.0, 0.0, par, &x, &y, &h);
    EXPECT_NEAR(y, 6378137.0 * kDeg, 1e-6);
    par.dTLat = 30.0;
    engine.Wgs84ToLocalPlane(0.0, 1.0, 0.0, par, &x, &y, &h);
    const double f = 1 / 298.257223563, e2 = 2 * f - f * f;
    EXPECT_NEAR(y, 6378137.0 * kDeg * std::cos(30 * kDeg) / std::sqrt(1 - e2 * 0.25), 1e-6);
}

TEST(ProjectionTypesTest, RejectedParametersAndPointsFail)
{
    CConvert engine;
    double x = 7.0, y = 8.0, h = 9.0;
    // Type 5 beyond one arc second from the pole: the conversion fails and writes nothing.
    ConvertPar merc = parFor(kCases[8]);
    EXPECT_EQ(engine.Wgs84ToLocalPlane(89.9999, 10.0, 0.0, merc, &x, &y, &h), 0);
    EXPECT_EQ(x, 7.0);
    EXPECT_EQ(y, 8.0);
    EXPECT_EQ(h, 9.0);
    // An ellipsoid outside 1/f 250..350 is refused by the Mercator set-ups.
    merc.dDf = 191.0;
    EXPECT_EQ(engine.BLToPlane(5, 10.0, 10.0, &x, &y), 1); // still the previous, valid set-up
    EXPECT_EQ(engine.Wgs84ToLocalPlane(10.0, 10.0, 0.0, merc, &x, &y, &h), 0);
    EXPECT_EQ(engine.LocalPlaneToWgs84(0.0, 0.0, 0.0, merc, &x, &y, &h), 0);

    // Type 7 set-ups that cannot define a central line.
    CProject project;
    const double a = 6378137.0, f = 1 / 298.257223563;
    EXPECT_EQ(project.SetObliqueMercatorByPoints(a, f, 0.5, 0.0, 0.1, 0.6, 0.2, 0, 0, 1) & 8, 8);
    EXPECT_EQ(project.SetObliqueMercatorByPoints(a, f, 0.5, 0.6, 0.1, 0.6, 0.2, 0, 0, 1) & 0x80, 0x80);
    EXPECT_EQ(project.SetObliqueMercatorByPoints(a, f, 0.5, 0.6, 0.1, -0.6, 0.2, 0, 0, 1) & 0x100, 0x100);
    EXPECT_EQ(project.SetObliqueMercatorByAzimuth(a, f, 0.5, 4 * 3.2, 0.3, 0, 0, 1), 0x8000);
    EXPECT_EQ(project.SetObliqueMercatorByAzimuth(a, f, 0.5, 0.1, 0.3, 0, 0, 5.0), 0x2000);

    // Each rejected Mercator constant has its own bit; the set-up then keeps the previous state.
    struct MercatorSetUp {
        double a, phi0, lam0;
        int bits;
    };
    const MercatorSetUp setUps[] = {
        {a, 1.5708, 0.2, 0x10},  {a, -1.5708, 0.2, 0x10}, {a, 0.5, -3.2, 0x20},
        {a, 0.5, 6.3, 0x20},     {0.0, 0.5, 0.2, 0x40},   {-a, 1.6, 7.0, 0x70},
    };
    double mercE = 0, mercN = 0, k = 0;
    ASSERT_EQ(project.SetMercator(a, f, 0.5, 0.2, 0, 0, &k), 0);
    ASSERT_EQ(project.MercatorForward(0.6, 0.3, &mercE, &mercN), 0);
    for (const MercatorSetUp& m : setUps) {
        double k2 = -1;
        EXPECT_EQ(project.SetMercator(m.a, f, m.phi0, m.lam0, 100, 100, &k2), m.bits) << m.phi0 << " " << m.lam0;
        EXPECT_EQ(k2, -1.0);
        double e2 = 0, n2 = 0;
        project.MercatorForward(0.6, 0.3, &e2, &n2);
        EXPECT_EQ(e2, mercE);
        EXPECT_EQ(n2, mercN);
    }

    // The oblique Mercator inverse refuses a grid position beyond its range, one bit per axis, and
    // writes nothing.
    ASSERT_EQ(project.SetObliqueMercatorByPoints(a, f, 45 * kDeg, 40 * kDeg, -5 * kDeg, 50 * kDeg, 5 * kDeg, 1000,
                                                 2000, 1),
              0);
    struct Grid {
        double easting, northing;
        int bits;
    };
    for (const Grid g : {Grid{1000 + 4.1e7, 2000, 0x200}, Grid{1000 - 4.1e7, 2000, 0x200},
                         Grid{1000, 2000 + 4.1e7, 0x400}, Grid{1000 + 4.1e7, 2000 - 4.1e7, 0x600},
                         Grid{1000 + 1e5, 2000 - 1e5, 0}}) {
        double lat = 7, lon = 8;
        EXPECT_EQ(project.ObliqueMercatorInverse(g.easting, g.northing, &lat, &lon), g.bits) << g.easting << " " << g.northing;
        if (g.bits) {
            EXPECT_EQ(lat, 7.0);
            EXPECT_EQ(lon, 8.0);
        }
    }

    ConvertPar oblique = parFor(kCases[14]);
    oblique.dTLat1 = oblique.dTLon1; // both points at 50 N
    EXPECT_EQ(engine.Wgs84ToLocalPlane(45.0, 0.0, 0.0, oblique, &x, &y, &h), 0);

    // 90 degrees or more from the natural origin: a warning, the result is still given.
    ConvertPar good = parFor(kCases[14]);
    double e, n;
    project.SetObliqueMercatorByPoints(a, f, 45 * kDeg, 40 * kDeg, -5 * kDeg, 50 * kDeg, 5 * kDeg, 0, 0, 1);
    EXPECT_EQ(project.ObliqueMercatorForward(45 * kDeg, 100 * kDeg, &e, &n), CProject::kWarnLongitude);
    EXPECT_EQ(engine.Wgs84ToLocalPlane(45.0, 100.0, 0.0, good, &x, &y, &h), 1);
}

TEST(ProjectionTypesTest, MercatorStateBelongsToEachEngine)
{
    // Two engines with different type-5 parameters, interleaved, give what each gives alone.
    const ConvertPar p1 = parFor(kCases[9]);
    const ConvertPar p2 = parFor(kCases[10]);
    CConvert alone1, alone2, a, b;
    double r1[2], r2[2], x, y, h;
    alone1.Wgs84ToLocalPlane(35.0, 121.0, 0.0, p1, &r1[0], &r1[1], &h);
    alone2.Wgs84ToLocalPlane(-25.0, -45.0, 0.0, p2, &r2[0], &r2[1], &h);
    for (int i = 0; i < 3; ++i) {
        a.Wgs84ToLocalPlane(35.0, 121.0, 0.0, p1, &x, &y, &h);
        EXPECT_EQ(x, r1[0]);
        EXPECT_EQ(y, r1[1]);
        b.Wgs84ToLocalPlane(-25.0, -45.0, 0.0, p2, &x, &y, &h);
        EXPECT_EQ(x, r2[0]);
        EXPECT_EQ(y, r2[1]);
    }
}

TEST(ProjectionTypesTest, ObliqueInverseKeepsPointsNearZeroMeridianAndEquator)
{
    // Within 2e-7 rad (about 1.3 m) of the zero meridian or the equator the inverse gives the point
    // back as it is, not snapped onto the line.
    const ConvertPar par = parFor(kCases[13]); // central line through 30 N 120 E
    ConvertPar nearZero = parFor(kCases[14]);   // two points around 0 E
    CConvert engine;
    double x, y, h, B, L;
    ASSERT_EQ(engine.Wgs84ToLocalPlane(45.0, 5e-6, 0.0, nearZero, &x, &y, &h), 1);
    ASSERT_EQ(engine.LocalPlaneToWgs84(x, y, 0.0, nearZero, &B, &L, &h), 1);
    EXPECT_NEAR(L / kDeg, 5e-6, 1e-10);
    ASSERT_EQ(engine.Wgs84ToLocalPlane(5e-6, 121.0, 0.0, par, &x, &y, &h), 1);
    ASSERT_EQ(engine.LocalPlaneToWgs84(x, y, 0.0, par, &B, &L, &h), 1);
    EXPECT_NEAR(B / kDeg, 5e-6, 1e-10);
}
