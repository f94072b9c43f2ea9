#include <gtest/gtest.h>

#include <cmath>

#include "chain_reference.h"
#include "coordtools/coord_convert_tool.h"
#include "geodesy/point_conversion.h"

using namespace coordtools;
using projref::num;

namespace {

// A WGS-84 point inside the area of a case (degrees, metres).
struct Site {
    double lat, lon, h;
};

struct Case {
    const char* name;
    ConvertPar par;
    std::string projection; // PROJ definition of the projection on the local ellipsoid
    bool eastingIsX;        // PROJ's first coordinate is the engine's x (stereographic types)
    Site site;
    double chainTolerance = 0.001; // against PROJ's helmert, which scales the rotation too
    // Type 7 puts its origin elsewhere than PROJ's omerc: the two differ by a constant shift, taken
    // at this point (the middle of the central line).
    bool shiftedOrigin = false;
    Site centre{};
};

ConvertPar withFitting(ConvertPar p)
{
    p.nUseNihe = 1;
    p.dNiheA0 = 1.5;
    p.dNiheA1 = 1e-5;
    p.dNiheA2 = -2e-5;
    p.dNiheA3 = 1e-9;
    p.dNiheA4 = 2e-9;
    p.dNiheA5 = -1e-9;
    p.dNiheX0 = 2490000;
    p.dNiheY0 = 480000;
    return p;
}

double anomaly(const ConvertPar& p, double x, double y)
{
    if (p.nUseNihe == 0)
        return 0;
    const double dx = x - p.dNiheX0, dy = y - p.dNiheY0;
    return p.dNiheA0 + p.dNiheA1 * dx + p.dNiheA2 * dy + p.dNiheA3 * dx * dx + p.dNiheA4 * dy * dy +
           p.dNiheA5 * dx * dy;
}

std::vector<Case> cases()
{
    const std::string tm = "+proj=tmerc +lon_0=114.5 +k=1 +x_0=500000 +y_0=0" + projref::ellipsoid(6378245.0, 298.3);
    ConvertPar utm = chainref::projectionPar(1, 6378137.0, 298.257223563, 117.0, 0, 0.9996, 0, 500000);
    ConvertPar stere = chainref::projectionPar(3, 6378245.0, 298.3, 116.3, 39.3, 1.0, 500000, 300000);
    ConvertPar omerc = chainref::projectionPar(7, 6378137.0, 298.257223563, 0, 45.0, 1.0, 0, 0);
    omerc.dTLat1 = 40.0; // first point
    omerc.dTLat2 = -5.0;
    omerc.dTLon1 = 50.0; // second point
    omerc.dTLon2 = 5.0;
    ConvertPar four = chainref::chainPar(chainref::kSevens[0]);
    four.nUseSeven = 0;
    return {
        {"Gauss, seven, four and fitting", withFitting(chainref::chainPar(chainref::kSevens[0])), tm, false,
         {22.51, 114.31, 35.2}},
        {"Gauss, large seven", chainref::chainPar(chainref::kSevens[1]), tm, false, {23.2, 113.9, -5}, 0.002},
        {"Gauss, four and fitting only", withFitting(four), tm, false, {22.4, 114.6, 12}},
        {"UTM", utm, "+proj=tmerc +lon_0=117 +k=0.9996 +x_0=500000 +y_0=0 +ellps=WGS84", false, {31.3, 118.2, 20}},
        {"stereographic", stere,
         "+proj=stere +lat_0=39.5 +lon_0=116.5 +k_0=1 +x_0=500000 +y_0=300000" + projref::ellipsoid(6378245.0, 298.3),
         true, {39.7, 116.2, 50}},
        {"oblique Mercator", omerc,
         "+proj=omerc +no_uoff +lat_0=45 +lat_1=40 +lon_1=-5 +lat_2=50 +lon_2=5 +k_0=1 +x_0=0 +y_0=0 +ellps=WGS84", false,
         {45.3, 0.4, 100}, 0.001, true, {45.0, 0.0, 0}},
    };
}

// The engine's (x, y) of a PROJ plane coordinate.
void engineXY(const PJ_COORD& c, bool eastingIsX, double* x, double* y)
{
    *x = eastingIsX ? c.xy.x : c.xy.y;
    *y = eastingIsX ? c.xy.y : c.xy.x;
}

double deg(double dms) { return DmsToDegrees(dms); }

// Metres of one degree of latitude, for comparing geodetic outputs kept to 8 decimals of dd.mmss.
constexpr double kMetresPerDegree = 111000.0;

} // namespace

TEST(CoordTool, EveryDirectionAgainstProj)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const ConvertPar& p = c.par;
        CoordConvertTool tool;
        CoordToolValues v;
        v.wgs[0] = DegreesToDms(c.site.lat, 10);
        v.wgs[1] = DegreesToDms(c.site.lon, 10);
        v.wgs[2] = c.site.h;

        // WGS-84 -> local geodetic: PROJ's helmert step, or unchanged without seven parameters.
        ASSERT_TRUE(tool.Convert(ToolDirection::WgsToLocal, p, v));
        double refLat = deg(v.wgs[0]), refLon = deg(v.wgs[1]), refH = c.site.h;
        if (p.nUseSeven) {
            const PJ_COORD l = projref::Operation(chainref::datumPipeline(p)).forwardDeg(refLon, refLat, refH);
            refLat = l.lpz.phi / projref::kDeg;
            refLon = l.lpz.lam / projref::kDeg;
            refH = l.lpz.z;
        }
        EXPECT_NEAR((deg(v.local[0]) - refLat) * kMetresPerDegree, 0, 0.003);
        EXPECT_NEAR((deg(v.local[1]) - refLon) * kMetresPerDegree, 0, 0.003);
        EXPECT_NEAR(v.local[2], refH, 0.001);

        // Local geodetic -> plane: PROJ's projection of the same (rounded) local values.
        ASSERT_TRUE(tool.Convert(ToolDirection::LocalToPlane, p, v));
        const projref::Operation proj(c.projection);
        double shiftX = 0, shiftY = 0;
        if (c.shiftedOrigin) {
            CConvert engine;
            LoadProjection(engine, p);
            double ex, ey, rx, ry;
            ASSERT_EQ(engine.BLToPlane(p.nTMode, c.centre.lat, c.centre.lon, &ex, &ey), 1);
            engineXY(proj.forwardDeg(c.centre.lon, c.centre.lat), c.eastingIsX, &rx, &ry);
            shiftX = ex - rx;
            shiftY = ey - ry;
        }
        double px, py;
        engineXY(proj.forwardDeg(deg(v.local[1]), deg(v.local[0])), c.eastingIsX, &px, &py);
        px += shiftX;
        py += shiftY;
        EXPECT_NEAR(v.plane[0], px, 0.001);
        EXPECT_NEAR(v.plane[1], py, 0.001);

        // Plane -> grid: the four parameters, the offsets and the fitting, each by its flag.
        ASSERT_TRUE(tool.Convert(ToolDirection::PlaneToGrid, p, v));
        double gx = v.plane[0], gy = v.plane[1], gh = v.plane[2];
        if (p.nUseFour) {
            const double a = deg(p.dFourA) * projref::kDeg;
            const double x0 = gx;
            gx = p.dFourX + p.dFourK * (x0 * std::cos(a) - gy * std::sin(a));
            gy = p.dFourY + p.dFourK * (x0 * std::sin(a) + gy * std::cos(a));
        }
        if (p.nUseCorrection == 1) {
            gx += p.dCorrectionX;
            gy += p.dCorrectionY;
            gh += p.dCorrectionH;
        }
        gh -= anomaly(p, gx, gy);
        EXPECT_NEAR(v.grid[0], gx, 0.001);
        EXPECT_NEAR(v.grid[1], gy, 0.001);
        EXPECT_NEAR(v.grid[2], gh, 0.001);

        // WGS-84 -> grid straight through the chain: the PROJ pipeline of the chain.
        CoordToolValues direct = v;
        ASSERT_TRUE(tool.Convert(ToolDirection::WgsToGrid, p, direct));
        if (c.projection.find("lon_0=114.5") != std::string::npos && p.nUseSeven) {
            const PJ_COORD g = projref::Operation(chainref::chainPipeline(p)).forwardDeg(deg(v.wgs[1]), deg(v.wgs[0]),
                                                                                          c.site.h);
            EXPECT_NEAR(direct.grid[0], g.xyz.y, c.chainTolerance);
            EXPECT_NEAR(direct.grid[1], g.xyz.x, c.chainTolerance);
            EXPECT_NEAR(direct.grid[2], g.xyz.z - anomaly(p, g.xyz.y, g.xyz.x), c.chainTolerance);
        }
        // Both roads to the grid agree (to the rounding of the local geodetic values).
        EXPECT_NEAR(direct.grid[0], v.grid[0], 0.004);
        EXPECT_NEAR(direct.grid[1], v.grid[1], 0.004);
        EXPECT_NEAR(direct.grid[2], v.grid[2], 0.002);

        // And back: grid -> plane -> local -> WGS-84, and grid -> WGS-84.
        CoordToolValues back = v;
        ASSERT_TRUE(tool.Convert(ToolDirection::GridToPlane, p, back));
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(back.plane[i], v.plane[i], 0.0015) << i;
        ASSERT_TRUE(tool.Convert(ToolDirection::PlaneToLocal, p, back));
        EXPECT_NEAR((deg(back.local[0]) - deg(v.local[0])) * kMetresPerDegree, 0, 0.003);
        EXPECT_NEAR((deg(back.local[1]) - deg(v.local[1])) * kMetresPerDegree, 0, 0.003);
        ASSERT_TRUE(tool.Convert(ToolDirection::LocalToWgs, p, back));
        ASSERT_TRUE(tool.Convert(ToolDirection::GridToWgs, p, v));
        for (const CoordToolValues* r : {&back, &v}) {
            EXPECT_NEAR((deg(r->wgs[0]) - c.site.lat) * kMetresPerDegree, 0, 0.006);
            EXPECT_NEAR((deg(r->wgs[1]) - c.site.lon) * kMetresPerDegree, 0, 0.006);
            EXPECT_NEAR(r->wgs[2], c.site.h, 0.006);
        }
    }
}

TEST(CoordTool, StoredFourSetOffLeavesBothRoadsEqual)
{
    // A non-identity four-parameter set stored but switched off must not move the grid on either road.
    ConvertPar p = withFitting(chainref::chainPar(chainref::kSevens[0]));
    p.nUseFour = 0;
    CoordConvertTool tool;
    CoordToolValues v;
    v.wgs[0] = 22.3;
    v.wgs[1] = 114.2;
    v.wgs[2] = 10;
    ASSERT_TRUE(tool.Convert(ToolDirection::WgsToGrid, p, v));
    const double gx = v.grid[0], gy = v.grid[1], gh = v.grid[2];
    ASSERT_TRUE(tool.Convert(ToolDirection::WgsToLocal, p, v));
    ASSERT_TRUE(tool.Convert(ToolDirection::LocalToPlane, p, v));
    ASSERT_TRUE(tool.Convert(ToolDirection::PlaneToGrid, p, v));
    EXPECT_NEAR(v.grid[0], gx, 0.004);
    EXPECT_NEAR(v.grid[1], gy, 0.004);
    EXPECT_NEAR(v.grid[2], gh, 0.002);
    // Grid -> plane takes the fitting at the grid position it starts from, as the survey does.
    ASSERT_TRUE(tool.Convert(ToolDirection::GridToPlane, p, v));
    EXPECT_NEAR(v.plane[2], v.grid[2] + anomaly(p, v.grid[0], v.grid[1]) - p.dCorrectionH, 0.0006);
}

TEST(CoordTool, FormsSwitchOnTheirOwnEllipsoids)
{
    ConvertPar p = chainref::projectionPar(0, 6378245.0, 298.3, 114.3, 0, 1.0, 0, 500000);
    CoordConvertTool tool;
    CoordToolValues v;
    v.local[0] = v.wgs[0] = 30.1234567;
    v.local[1] = v.wgs[1] = 114.2512345;
    v.local[2] = v.wgs[2] = 25.125;
    tool.SwitchLocalForm(GeodeticForm::Cartesian, p, v);
    tool.SwitchWgsForm(GeodeticForm::Cartesian, v);
    for (const auto& [values, ell] : {std::pair{v.local, projref::ellipsoid(6378245.0, 298.3)},
                                      std::pair{v.wgs, std::string(" +ellps=WGS84")}}) {
        const PJ_COORD ref = projref::Operation("+proj=cart" + ell).forwardDeg(deg(114.2512345), deg(30.1234567), 25.125);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(values[i], ref.v[i], 0.001) << ell << i;
    }
    EXPECT_GT(std::fabs(v.local[0] - v.wgs[0]), 1.0); // same B, L, H, other ellipsoid
    tool.SwitchLocalForm(GeodeticForm::Cartesian, p, v); // the form shown already: nothing
    tool.SwitchLocalForm(GeodeticForm::Geodetic, p, v);
    EXPECT_NEAR(v.local[0], 30.1234567, 1e-8);
    EXPECT_NEAR(v.local[1], 114.2512345, 1e-8);
    EXPECT_NEAR(v.local[2], 25.125, 1e-9);
}

TEST(CoordTool, PointBLToXYSubtractsTheFittingAtTheGridPosition)
{
    const ConvertPar p = withFitting(chainref::chainPar(chainref::kSevens[0]));
    ConvertPar noFit = p;
    noFit.nUseNihe = 0;
    double x, y, h, x0, y0, h0;
    ASSERT_EQ(ConvertPointBLToXY(p, 22.3, 114.2, 10, &x, &y, &h), 1);
    ASSERT_EQ(ConvertPointBLToXY(noFit, 22.3, 114.2, 10, &x0, &y0, &h0), 1);
    EXPECT_EQ(x, x0);
    EXPECT_EQ(y, y0);
    EXPECT_NEAR(h, h0 - anomaly(p, x, y), 1e-9);
    const PJ_COORD g = projref::Operation(chainref::chainPipeline(p)).forwardDeg(deg(114.2), deg(22.3), 10);
    EXPECT_NEAR(x0, g.xyz.y, 0.001);
    EXPECT_NEAR(y0, g.xyz.x, 0.001);
}

TEST(CoordTool, PointBLToXYGivesNoPointWhereTheFittingOverflows)
{
    ConvertPar p = withFitting(chainref::chainPar(chainref::kSevens[0]));
    p.dNiheA3 = 1e308; // a surface that overflows two kilometres from its origin
    double x = -1, y = -1, h = -1;
    EXPECT_EQ(ConvertPointBLToXY(p, 22.3, 114.2, 10, &x, &y, &h), 0);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -1);
    EXPECT_EQ(h, -1);
}
