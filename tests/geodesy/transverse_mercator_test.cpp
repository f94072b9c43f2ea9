// Projection types 0, 1, 2 (and 8) against PROJ's tmerc and GeographicLib's exact transverse Mercator.
//
// Agreement of the series (asserted below):
// - within 3 degrees of the central meridian, latitudes to 70 degrees: 0.1 mm from PROJ's tmerc,
//   forward and inverse (measured: 0.03 mm forward, 0.07 mm inverse);
// - from 3 to 6 degrees: 1 mm (measured 0.45 mm, the 8th-order term of the series);
// - at 9 degrees: 2 cm from GeographicLib's exact projection (measured 8 mm);
// - forward then inverse: 1e-9 degrees (with a projection height too) within 3 degrees (measured 5e-10).
// A projection height h0 raises the semi-major axis by E(B) = h0 (1 - e^2 sin^2 B) / sqrt(1 - e^2) at
// the latitude of each point, so the reference is PROJ on the ellipsoid (a + E(B), same flattening)
// of that point, less the meridian arc of the base latitude taken with E at the base latitude.
#include "geodesy/convert.h"
#include "chain_reference.h"

#include <GeographicLib/TransverseMercatorExact.hpp>
#include <gtest/gtest.h>

#include <cmath>

using projref::num;

namespace {

struct Ellps {
    const char* name;
    double a, invF;
};

constexpr Ellps kBeijing54{"Beijing-54", 6378245.0, 298.3};
constexpr Ellps kCgcs2000{"CGCS2000", 6378137.0, 298.257222101};
constexpr Ellps kXian80{"Xian-80", 6378140.0, 298.257};
constexpr Ellps kWgs84{"WGS-84", 6378137.0, 298.257223563};
constexpr Ellps kClarke1880{"Clarke-1880", 6378249.145, 293.4663};
constexpr Ellps kBessel{"Bessel-1841", 6377397.155, 299.1528128};

struct TmCase {
    int type;
    Ellps el;
    double centralDms, centralDeg; // the same meridian, packed and in degrees
    double baseLatDms, baseLatDeg;
    double k0, xConst, yConst, h0;
};

const TmCase kCases[] = {
    {0, kBeijing54, 117.0, 117.0, 0, 0, 1.0, 0.0, 500000.0, 0.0},
    {0, kCgcs2000, 114.3, 114.5, 0, 0, 1.0, 0.0, 38500000.0, 0.0},
    {1, kWgs84, -75.0, -75.0, 0, 0, 0.9996, 10000000.0, 500000.0, 0.0}, // UTM 18S style
    {1, kClarke1880, 33.0, 33.0, 0, 0, 0.9996, 0.0, 500000.0, 0.0},
    {2, kXian80, 120.3, 120.5, 22.3, 22.5, 1.0, 10000.0, 50000.0, 0.0},
    {2, kBessel, -9.0, -9.0, -35.15, -35.25, 0.9999, 200000.0, 300000.0, 0.0},
    {8, kBeijing54, 111.0, 111.0, 30.0, 30.0, 1.0, 0.0, 500000.0, 0.0},
    // projection heights
    {0, kBeijing54, 117.0, 117.0, 0, 0, 1.0, 0.0, 500000.0, 500.0},
    {2, kCgcs2000, 103.45, 103.75, 30.3, 30.5, 1.0, 0.0, 50000.0, 1800.0},
    {1, kWgs84, -123.0, -123.0, -40.0, -40.0, 0.9996, 0.0, 500000.0, 2500.0},
};

ConvertPar parFor(const TmCase& c)
{
    ConvertPar par =
        chainref::projectionPar(c.type, c.el.a, c.el.invF, c.centralDms, c.baseLatDms, c.k0, c.xConst, c.yConst);
    par.dTHeight = c.h0;
    return par;
}

double heightRaise(const TmCase& c, double latDeg)
{
    if (c.h0 <= 1e-6)
        return 0.0;
    const double f = 1.0 / c.el.invF, e2 = 2 * f - f * f, s = std::sin(latDeg * projref::kDeg);
    return c.h0 * (1.0 - e2 * s * s) / std::sqrt(1.0 - e2);
}

std::string tmerc(const TmCase& c, double a, double lat0Deg, double x0, double y0)
{
    return "+proj=tmerc +lat_0=" + num(lat0Deg) + " +lon_0=" + num(c.centralDeg) + " +k=" + num(c.k0) + " +x_0="
         + num(x0) + " +y_0=" + num(y0) + projref::ellipsoid(a, c.el.invF);
}

// Expected (x northing, y easting) of the engine's convention at one point.
void reference(const TmCase& c, double latDeg, double lonDeg, double* x, double* y)
{
    if (c.h0 <= 1e-6) {
        projref::Operation op(tmerc(c, c.el.a, c.baseLatDeg, c.yConst, c.xConst));
        const PJ_COORD r = op.forwardDeg(lonDeg, latDeg);
        *y = r.xy.x;
        *x = r.xy.y;
        return;
    }
    projref::Operation atPoint(tmerc(c, c.el.a + heightRaise(c, latDeg), 0.0, c.yConst, c.xConst));
    projref::Operation atBase(tmerc(c, c.el.a + heightRaise(c, c.baseLatDeg), 0.0, 0.0, 0.0));
    const PJ_COORD p = atPoint.forwardDeg(lonDeg, latDeg);
    const PJ_COORD b = atBase.forwardDeg(c.centralDeg, c.baseLatDeg);
    *y = p.xy.x;
    *x = p.xy.y - b.xy.y;
}

struct Worst {
    double forward = 0, inverse = 0, roundTrip = 0;
};

// Runs a grid of latitudes and longitude offsets up to maxOffset degrees from the central meridian.
Worst compare(const TmCase& c, double maxOffset, double minOffset = 0.0)
{
    CConvert engine;
    const ConvertPar par = parFor(c);
    Worst w;
    for (double lat = -70.0; lat <= 70.0; lat += 7.0) {
        for (double off = -maxOffset; off <= maxOffset + 1e-9; off += maxOffset / 4.0) {
            if (std::fabs(off) < minOffset)
                continue;
            const double lon = c.centralDeg + off;
            double x, y, h;
            EXPECT_EQ(engine.Wgs84ToLocalPlane(lat, lon, 0.0, par, &x, &y, &h), 1);
            double rx, ry;
            reference(c, lat, lon, &rx, &ry);
            w.forward = std::max(w.forward, std::hypot(x - rx, y - ry));
            double B, L, hb;
            EXPECT_EQ(engine.LocalPlaneToWgs84(rx, ry, 0.0, par, &B, &L, &hb), 1);
            const double dLat = (B / projref::kDeg - lat) * 111000.0;
            const double dLon = (L / projref::kDeg - lon) * 111000.0 * std::cos(lat * projref::kDeg);
            w.inverse = std::max(w.inverse, std::hypot(dLat, dLon));
            EXPECT_EQ(engine.LocalPlaneToWgs84(x, y, 0.0, par, &B, &L, &hb), 1);
            w.roundTrip = std::max({w.roundTrip, std::fabs(B / projref::kDeg - lat), std::fabs(L / projref::kDeg - lon)});
        }
    }
    return w;
}

} // namespace

TEST(TransverseMercatorTest, AgreesWithProjWithinThreeDegrees)
{
    for (const TmCase& c : kCases) {
        SCOPED_TRACE(std::string(c.el.name) + " type " + std::to_string(c.type) + " h0 " + std::to_string(c.h0));
        const Worst w = compare(c, 3.0);
        EXPECT_LT(w.forward, 0.0001);
        EXPECT_LT(w.inverse, 0.0001);
        EXPECT_LT(w.roundTrip, 1e-9);
    }
}

TEST(TransverseMercatorTest, SeriesErrorUpToSixDegrees)
{
    for (const TmCase& c : kCases) {
        SCOPED_TRACE(std::string(c.el.name) + " type " + std::to_string(c.type));
        const Worst w = compare(c, 6.0, 3.0);
        EXPECT_LT(w.forward, 0.001);
        EXPECT_LT(w.inverse, 0.001);
    }
}

TEST(TransverseMercatorTest, FarFromCentralMeridianAgainstExactProjection)
{
    // GeographicLib's exact transverse Mercator (Lee's elliptic-function form) at 9 degrees out.
    const GeographicLib::TransverseMercatorExact exact(kWgs84.a, 1.0 / kWgs84.invF, 0.9996);
    const TmCase c{1, kWgs84, 27.0, 27.0, 0, 0, 0.9996, 0.0, 500000.0, 0.0};
    const ConvertPar par = parFor(c);
    CConvert engine;
    double worst = 0;
    for (double lat = -60.0; lat <= 60.0; lat += 10.0)
        for (double off : {-9.0, 9.0}) {
            double x, y, h, ex, ey;
            ASSERT_EQ(engine.Wgs84ToLocalPlane(lat, c.centralDeg + off, 0.0, par, &x, &y, &h), 1);
            exact.Forward(c.centralDeg, lat, c.centralDeg + off, ey, ex);
            worst = std::max(worst, std::hypot(x - ex, y - (ey + 500000.0)));
        }
    EXPECT_LT(worst, 0.02);
    EXPECT_GT(worst, 0.001); // the series error is real out there, and the test would see a change
}

TEST(TransverseMercatorTest, OriginProjectionHeightAndTypeEquivalence)
{
    const TmCase base{2, kBeijing54, 117.0, 117.0, 30.0, 30.0, 1.0, 1000.0, 500000.0, 0.0};
    ConvertPar par = parFor(base);
    CConvert engine;
    double x, y, h;
    engine.Wgs84ToLocalPlane(30.0, 117.0, 12.5, par, &x, &y, &h);
    EXPECT_NEAR(x, 1000.0, 1e-8); // the angles pass through packed dd.mmss and degrees
    EXPECT_NEAR(y, 500000.0, 1e-8);
    EXPECT_EQ(h, 12.5);

    // h0 = 500 m grows distances from the origin by about h0 / a; h0 = 1e-6 m counts as none.
    par.dTLat = 0;
    par.dTx = 0;
    double x0, y0, x500, y500, xTiny, yTiny;
    engine.Wgs84ToLocalPlane(31.0, 118.0, 0, par, &x0, &y0, &h);
    par.dTHeight = 500.0;
    engine.Wgs84ToLocalPlane(31.0, 118.0, 0, par, &x500, &y500, &h);
    par.dTHeight = 0.000001;
    engine.Wgs84ToLocalPlane(31.0, 118.0, 0, par, &xTiny, &yTiny, &h);
    EXPECT_NEAR(x500 / x0 - 1.0, 7.85e-5, 0.05e-5);
    EXPECT_NEAR((y500 - 500000.0) / (y0 - 500000.0) - 1.0, 7.85e-5, 0.05e-5);
    EXPECT_EQ(xTiny, x0);
    EXPECT_EQ(yTiny, y0);

    // Types 0, 1, 2, 8 and a negative type are the same code.
    par.dTHeight = 0;
    double ref[2];
    par.nTMode = 0;
    engine.Wgs84ToLocalPlane(25.0, 119.5, 0, par, &ref[0], &ref[1], &h);
    for (int type : {1, 2, 8, 12, -1}) {
        par.nTMode = type;
        engine.Wgs84ToLocalPlane(25.0, 119.5, 0, par, &x, &y, &h);
        EXPECT_EQ(x, ref[0]) << type;
        EXPECT_EQ(y, ref[1]) << type;
    }
}

TEST(TransverseMercatorTest, UtmZoneAgainstProjUtm)
{
    // Type 1 with the constants of UTM zone 50 north and zone 18 south.
    struct Zone {
        int zone;
        bool south;
        double central;
    };
    for (const Zone z : {Zone{50, false, 117.0}, Zone{18, true, -75.0}}) {
        const projref::Operation utm("+proj=utm +zone=" + std::to_string(z.zone) + (z.south ? " +south" : "")
                                     + " +ellps=WGS84");
        const TmCase c{1, kWgs84, z.central, z.central, 0, 0, 0.9996, z.south ? 10000000.0 : 0.0, 500000.0, 0.0};
        const ConvertPar par = parFor(c);
        CConvert engine;
        for (double lat = z.south ? -70.0 : 0.5; lat <= (z.south ? -0.5 : 70.0); lat += 5.0)
            for (double off = -3.0; off <= 3.0; off += 1.5) {
                double x, y, h;
                engine.Wgs84ToLocalPlane(lat, z.central + off, 0.0, par, &x, &y, &h);
                const PJ_COORD r = utm.forwardDeg(z.central + off, lat);
                EXPECT_LT(std::hypot(x - r.xy.y, y - r.xy.x), 0.001) << lat << " " << off;
            }
    }
}
