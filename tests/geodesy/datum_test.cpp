// Geocentric coordinates against PROJ's cart, the seven-parameter set against PROJ's helmert, and the
// whole chain against a PROJ pipeline.
//
// Agreement asserted:
// - geodetic to geocentric: 1e-8 m; back: 1e-12 rad and 1e-8 m, from 10 km below to 40 000 km above
//   the ellipsoid, on the equator and at the poles;
// - seven parameters: PROJ's helmert (+convention=coordinate_frame +approx) scales the linearised
//   rotation as a whole, the engine only its diagonal; the two differ by at most |m| max|r| |X| sqrt 3,
//   which the test asserts, plus 1e-9 m;
// - the full chain (seven parameters, transverse Mercator within 3 degrees, four parameters,
//   corrections): 2 mm from the PROJ pipeline cart / helmert / inverse cart / tmerc / affine.
#include "geodesy/convert.h"
#include "chain_reference.h"

#include <gtest/gtest.h>

#include <cmath>

using projref::kDeg;
using projref::num;

using chainref::kSevens;
using chainref::Seven;

TEST(DatumTest, GeocentricAgainstProjCart)
{
    struct Ellps {
        double a, invF;
    };
    for (const Ellps el : {Ellps{6378137.0, 298.257223563}, Ellps{6378245.0, 298.3}, Ellps{6377397.155, 299.1528128}}) {
        const projref::Operation cart("+proj=cart" + projref::ellipsoid(el.a, el.invF));
        CConvert engine;
        engine.SetEllipsoid(el.a, el.invF);
        for (double lat : {-90.0, -67.5, -30.0, -1e-9, 0.0, 1e-9, 22.5, 45.0, 89.999999, 90.0})
            for (double lon : {-179.5, -75.0, 0.0, 117.25})
                for (double h : {-10000.0, -50.0, 0.0, 1234.5, 19000.0, 25000.0, 100000.0, 400000.0, 40000000.0}) {
                    double X, Y, Z;
                    engine.BLHToXYZ(lat, lon, h, &X, &Y, &Z);
                    const PJ_COORD r = cart.forwardDeg(lon, lat, h);
                    ASSERT_NEAR(X, r.xyz.x, 1e-8);
                    ASSERT_NEAR(Y, r.xyz.y, 1e-8);
                    ASSERT_NEAR(Z, r.xyz.z, 1e-8);
                    double B, L, hb;
                    engine.XYZToBLH(X, Y, Z, &B, &L, &hb);
                    EXPECT_NEAR(B, lat * kDeg, 1e-12) << lat << " " << h;
                    if (std::fabs(lat) < 90.0) {
                        EXPECT_NEAR(std::remainder(L - lon * kDeg, 2 * M_PI), 0.0, 1e-12);
                    }
                    EXPECT_NEAR(hb, h, 1e-8 + 1e-15 * std::fabs(h)) << lat << " " << h;
                }
    }
}

TEST(DatumTest, GeocentricToGeodeticEndsEverywhere)
{
    // On the equatorial plane, on the axis and at the centre the iteration ends with finite values.
    CConvert engine;
    engine.SetEllipsoid(6378137.0, 298.257223563);
    double B, L, h;
    engine.XYZToBLH(6378137.0 + 100.0, 0.0, 0.0, &B, &L, &h);
    EXPECT_EQ(B, 0.0);
    EXPECT_NEAR(h, 100.0, 1e-9);
    engine.XYZToBLH(0.0, 0.0, 6356752.314245 + 10.0, &B, &L, &h);
    EXPECT_NEAR(B, M_PI / 2, 1e-15);
    EXPECT_NEAR(h, 10.0, 1e-6);
    engine.XYZToBLH(0.0, 0.0, 0.0, &B, &L, &h);
    EXPECT_TRUE(std::isfinite(B) && std::isfinite(L) && std::isfinite(h));
    // So close to the centre that the squares vanish.
    engine.XYZToBLH(1e-300, 0.0, 1e-300, &B, &L, &h);
    EXPECT_TRUE(std::isfinite(B) && std::isfinite(L) && std::isfinite(h));
}

TEST(DatumTest, SevenParametersAgainstProjHelmert)
{
    for (const Seven& s : kSevens) {
        ConvertPar set;
        set.dSevenX = s.dx, set.dSevenY = s.dy, set.dSevenZ = s.dz;
        set.dSevenRx = s.rx, set.dSevenRy = s.ry, set.dSevenRz = s.rz, set.dSevenK = s.ppm;
        const projref::Operation op(chainref::helmert(set));
        ASSERT_TRUE(op.valid());
        CConvert engine;
        engine.SetEllipsoid(6378137.0, 298.257223563);
        engine.SetSevenParameters(s.dx, s.dy, s.dz, s.rx, s.ry, s.rz, s.ppm);
        const double maxRot = std::max({std::fabs(s.rx), std::fabs(s.ry), std::fabs(s.rz)}) * kDeg / 3600.0;
        for (double lat : {-60.0, 0.0, 31.0, 80.0})
            for (double lon : {-120.0, 10.0, 114.0}) {
                double X, Y, Z;
                engine.BLHToXYZ(lat, lon, 35.0, &X, &Y, &Z);
                const double bound = std::fabs(s.ppm * 1e-6) * maxRot * std::hypot(X, Y, Z) * std::sqrt(3.0) + 1e-9;
                const PJ_COORD r = op.run(PJ_FWD, proj_coord(X, Y, Z, 0));
                double x = X, y = Y, z = Z;
                engine.ApplySevenParameters(&x, &y, &z);
                EXPECT_LE(std::hypot(x - r.xyz.x, y - r.xyz.y, z - r.xyz.z), bound);
                // The approximate inverse leaves second-order terms: eps (|d| + eps |X|) twice, with eps
                // = |m| + sqrt 3 max|r| (millimetres for the first set, about 1.5 cm for the second).
                engine.InverseSevenParameters(&x, &y, &z);
                const double eps = std::fabs(s.ppm * 1e-6) + std::sqrt(3.0) * maxRot;
                const double shift = std::hypot(s.dx, s.dy, s.dz);
                EXPECT_LT(std::hypot(x - X, y - Y, z - Z), 2.0 * eps * (shift + eps * std::hypot(X, Y, Z)));
            }
    }
    // All zero: both directions leave the point; 1 ppm alone: X (1 + 1e-6), back X (1 - 1e-12).
    CConvert engine;
    engine.SetSevenParameters(0, 0, 0, 0, 0, 0, 0);
    double x = 1e6, y = 2e6, z = 3e6;
    engine.ApplySevenParameters(&x, &y, &z);
    engine.InverseSevenParameters(&x, &y, &z);
    EXPECT_EQ(x, 1e6);
    EXPECT_EQ(z, 3e6);
    engine.SetSevenParameters(0, 0, 0, 0, 0, 0, 1.0);
    engine.ApplySevenParameters(&x, &y, &z);
    EXPECT_DOUBLE_EQ(x, 1e6 * 1.000001);
    engine.InverseSevenParameters(&x, &y, &z);
    EXPECT_DOUBLE_EQ(x, 1e6 * (1 - 1e-6) * (1 + 1e-6));
}


TEST(DatumTest, FullChainAgainstProjPipeline)
{
    for (const Seven& s : kSevens) {
        const ConvertPar par = chainref::chainPar(s);
        const projref::Operation op(chainref::chainPipeline(par));
        ASSERT_TRUE(op.valid());
        CConvert engine;
        for (double lat = 18.0; lat <= 50.0; lat += 4.0)
            for (double lon = 111.75; lon <= 117.25; lon += 0.5) {
                double x, y, h;
                ASSERT_EQ(engine.Wgs84ToLocalPlane(lat, lon, 25.0, par, &x, &y, &h), 1);
                const PJ_COORD r = op.forwardDeg(lon, lat, 25.0);
                EXPECT_LT(std::hypot(x - r.xyz.y, y - r.xyz.x), 0.002) << lat << " " << lon;
                EXPECT_NEAR(h, r.xyz.z, 0.002);
                // Back through the engine: within the approximate inverse of the seven parameters.
                double B, L, hb;
                ASSERT_EQ(engine.LocalPlaneToWgs84(x, y, h, par, &B, &L, &hb), 1);
                EXPECT_NEAR(B / kDeg, lat, 1e-7);
                EXPECT_NEAR(L / kDeg, lon, 1e-7);
                EXPECT_NEAR(hb, 25.0, 0.01);
                // The datum shift alone, whatever nUseSeven says.
                ConvertPar off = par;
                off.nUseSeven = 0;
                double bl[3] = {lat, lon, 25.0};
                engine.Wgs84ToLocalBL(&bl[0], &bl[1], &bl[2], off);
                const projref::Operation datum(chainref::datumPipeline(par));
                const PJ_COORD d = datum.forwardDeg(lon, lat, 25.0);
                EXPECT_NEAR(bl[0], d.lpz.phi / kDeg, 2e-8); // 2 mm: the scale-rotation cross term
                EXPECT_NEAR(bl[1], d.lpz.lam / kDeg, 2e-8);
                EXPECT_NEAR(bl[2], d.lpz.z, 0.002);
                engine.LocalToWgs84BL(&bl[0], &bl[1], &bl[2], off);
                EXPECT_NEAR(bl[0], lat, 1e-7);
                EXPECT_NEAR(bl[1], lon, 1e-7);
            }
    }
}

TEST(DatumTest, ChainSwitchesAndLoadedState)
{
    ConvertPar par = chainref::projectionPar(0, 6378245.0, 298.3, 117.0, 0.0, 1.0, 0.0, 500000.0);
    CConvert engine;
    double x, y, h;
    engine.Wgs84ToLocalPlane(0.0, 117.0, 42.0, par, &x, &y, &h);
    EXPECT_NEAR(x, 0.0, 1e-8);
    EXPECT_NEAR(y, 500000.0, 1e-8);
    EXPECT_EQ(h, 42.0);

    // nUseCorrection applies only when it is exactly 1; any non-zero nUseFour applies the set.
    par.dCorrectionX = 10;
    par.dCorrectionH = 1;
    par.nUseCorrection = 2;
    engine.Wgs84ToLocalPlane(0.0, 117.0, 42.0, par, &x, &y, &h);
    EXPECT_NEAR(x, 0.0, 1e-8);
    EXPECT_EQ(h, 42.0);
    par.nUseCorrection = 0;
    par.nUseFour = 2;
    par.dFourX = 100;
    par.dFourY = -50;
    engine.Wgs84ToLocalPlane(0.0, 117.0, 42.0, par, &x, &y, &h);
    EXPECT_NEAR(x, 100.0, 1e-8);
    EXPECT_NEAR(y, 499950.0, 1e-8);
    // The engine is left loaded with the local ellipsoid and the projection of the set.
    EXPECT_EQ(engine.m_dA, par.dDa);
    EXPECT_NEAR(engine.m_dCentralMeridian, 117.0, 1e-12);
    EXPECT_EQ(engine.m_dFourDx, 100.0);
    // A caller that changes members between two conversions gets them reset by the chain.
    engine.SetProjectionParameters(0, 0, 100.0, 1, 0, 0, 0, 0, 0, 0, 0);
    engine.SetFourParameters(0, 0, 0, 1);
    engine.Wgs84ToLocalPlane(0.0, 117.0, 42.0, par, &x, &y, &h);
    EXPECT_NEAR(x, 100.0, 1e-8);
    EXPECT_NEAR(y, 499950.0, 1e-8);
    // A changed set is picked up at once.
    par.dTCenter = 116.0;
    engine.Wgs84ToLocalPlane(0.0, 117.0, 42.0, par, &x, &y, &h);
    EXPECT_GT(y, 600000.0);
    // With the seven parameters on, the inverse chain ends on WGS-84.
    par.nUseSeven = 1;
    par.dSevenX = 10;
    double B, L;
    engine.LocalPlaneToWgs84(x, y, h, par, &B, &L, &h);
    EXPECT_EQ(engine.m_dA, 6378137.0);
    EXPECT_EQ(engine.m_dInvF, 298.257223563);
}

namespace {

// The chain's forward result at one point and its inverse of what a fresh engine gives there.
struct ChainResult {
    double v[6] = {};
    bool operator==(const ChainResult&) const = default;
};

ChainResult runChain(CConvert& engine, const ConvertPar& par, double planeX, double planeY, double planeH)
{
    ChainResult r;
    EXPECT_EQ(engine.LocalPlaneToWgs84(planeX, planeY, planeH, par, &r.v[3], &r.v[4], &r.v[5]), 1);
    EXPECT_EQ(engine.Wgs84ToLocalPlane(31.0, 114.7, 20.0, par, &r.v[0], &r.v[1], &r.v[2]), 1);
    return r;
}

ChainResult freshChain(const ConvertPar& par)
{
    CConvert fresh;
    double x, y, h;
    EXPECT_EQ(fresh.Wgs84ToLocalPlane(31.2, 114.4, 25.0, par, &x, &y, &h), 1);
    return runChain(fresh, par, x, y, h);
}

} // namespace

TEST(DatumTest, ChainFollowsEveryParameterChange)
{
    // An engine converts with one set, then with the set changed in one field: it must give what a
    // fresh engine gives for the changed set, in both directions, and not what it gave before.
    struct Change {
        const char* field;
        int type; // projection type of the set before the change
        void (*apply)(ConvertPar&);
    };
    const Change changes[] = {
        {"dDa", 0, [](ConvertPar& p) { p.dDa = 6378140.0; }},
        {"dDf", 0, [](ConvertPar& p) { p.dDf = 298.257; }},
        {"nTMode 0 to 3", 0, [](ConvertPar& p) { p.nTMode = 3; }},
        {"nTMode 3 to 0", 3, [](ConvertPar& p) { p.nTMode = 0; }},
        {"dTCenter", 0, [](ConvertPar& p) { p.dTCenter = 114.0; }},
        {"dTx", 0, [](ConvertPar& p) { p.dTx = 1000.0; }},
        {"dTy", 0, [](ConvertPar& p) { p.dTy = 38500000.0; }},
        {"dTK", 0, [](ConvertPar& p) { p.dTK = 0.9996; }},
        {"dTHeight", 0, [](ConvertPar& p) { p.dTHeight = 800.0; }},
        {"dTLat", 0, [](ConvertPar& p) { p.dTLat = 22.3; }},
        {"dTAzimuth", 6, [](ConvertPar& p) { p.dTAzimuth = 45.0; }},
        {"dTLon1", 7, [](ConvertPar& p) { p.dTLon1 = 33.0; }},
        {"dTLon2", 7, [](ConvertPar& p) { p.dTLon2 = 117.0; }},
        {"dTLat1", 7, [](ConvertPar& p) { p.dTLat1 = 28.0; }},
        {"dTLat2", 7, [](ConvertPar& p) { p.dTLat2 = 112.0; }},
        {"nUseCorrection", 0, [](ConvertPar& p) { p.nUseCorrection = 0; }},
        {"dCorrectionX", 0, [](ConvertPar& p) { p.dCorrectionX = -3.0; }},
        {"dCorrectionY", 0, [](ConvertPar& p) { p.dCorrectionY = 4.0; }},
        {"dCorrectionH", 0, [](ConvertPar& p) { p.dCorrectionH = -2.0; }},
        {"nUseFour", 0, [](ConvertPar& p) { p.nUseFour = 0; }},
        {"dFourX", 0, [](ConvertPar& p) { p.dFourX = 15.0; }},
        {"dFourY", 0, [](ConvertPar& p) { p.dFourY = -25.0; }},
        {"dFourA", 0, [](ConvertPar& p) { p.dFourA = 0.0230; }},
        {"dFourK", 0, [](ConvertPar& p) { p.dFourK = 0.99999; }},
        {"nUseSeven", 0, [](ConvertPar& p) { p.nUseSeven = 0; }},
        {"dSevenX", 0, [](ConvertPar& p) { p.dSevenX = 20.0; }},
        {"dSevenY", 0, [](ConvertPar& p) { p.dSevenY = 150.0; }},
        {"dSevenZ", 0, [](ConvertPar& p) { p.dSevenZ = 90.0; }},
        {"dSevenRx", 0, [](ConvertPar& p) { p.dSevenRx = 2.0; }},
        {"dSevenRy", 0, [](ConvertPar& p) { p.dSevenRy = 1.0; }},
        {"dSevenRz", 0, [](ConvertPar& p) { p.dSevenRz = -3.0; }},
        {"dSevenK", 0, [](ConvertPar& p) { p.dSevenK = 4.0; }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.field);
        ConvertPar before = chainref::chainPar(kSevens[0]);
        before.nTMode = c.type;
        before.dTLat = c.type == 0 ? 0.0 : 30.3;
        before.dTAzimuth = 30.0;
        before.dTLat1 = 29.0; // first point of the central line: latitude, longitude
        before.dTLat2 = 113.0;
        before.dTLon1 = 32.0; // second point
        before.dTLon2 = 116.0;
        ConvertPar after = before;
        c.apply(after);
        const ChainResult expected = freshChain(after);
        CConvert engine;
        const ChainResult first = runChain(engine, before, 3450000.0, 520000.0, 30.0);
        // The changed set's inverse comes first, on the point the fresh engine's forward gave.
        double x, y, h;
        CConvert fresh;
        fresh.Wgs84ToLocalPlane(31.2, 114.4, 25.0, after, &x, &y, &h);
        const ChainResult second = runChain(engine, after, x, y, h);
        EXPECT_EQ(second, expected);
        // The change matters to the forward result at the point.
        EXPECT_FALSE(second.v[0] == first.v[0] && second.v[1] == first.v[1] && second.v[2] == first.v[2]);
    }
}
