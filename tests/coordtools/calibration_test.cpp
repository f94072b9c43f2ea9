/*
 * Checks how antenna heights, point offsets, a four-parameter set and smoothed fixes are worked
 * out from measured points. PROJ, not the engine under test, projects the measured positions, so
 * the expected offsets rest on an independent projection. A solved four-parameter set is stored in
 * the project parameters that ComputeAdjustKnown reads, so the solve has to come first. The
 * smoother carries its state from one Feed to the next.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "chain_reference.h"
#include "coordtools/calibration.h"
#include "geodesy/point_conversion.h"

using namespace coordtools;
using project::AdjustPoint;

TEST(Calibration, AntennaHeights)
{
    struct Case {
        int mode;
        double height;
        bool accepted;
        double vertical;
    };
    // The accepted mode 1 values follow sqrt(h² - 0.0975²) + 0.014: 1.5 gives 1.496828 + 0.014 =
    // 1.510828, and 0.0975 gives a root of zero. -2.0 has to be refused for its sign, since its
    // square alone would pass.
    const Case cases[] = {
        {0, 1.5, true, 1.5},         {1, 1.5, true, 1.510828},     {1, 0.0975, true, 0.014},
        {1, 0.0974, false, 0},       {1, -2.0, false, 0},          {1, NAN, false, 0},
        {0, 0.05, true, 0.05},
    };
    for (const Case& c : cases) {
        const auto v = VerticalAntennaHeight(c.mode, c.height);
        ASSERT_EQ(v.has_value(), c.accepted) << c.mode << " " << c.height;
        if (v) {
            EXPECT_NEAR(*v, c.vertical, 5e-7) << c.height;
        }
    }
}

namespace {

// Measured plane positions as PROJ projects the WGS-84 fixes (Gauss on the local ellipsoid).
AdjustPoint measured(double latDeg, double lonDeg, double h)
{
    projref::Operation tm("+proj=tmerc +lon_0=114.5 +k=1 +x_0=500000 +y_0=0" + projref::ellipsoid(6378245.0, 298.3));
    const PJ_COORD c = tm.forwardDeg(lonDeg, latDeg);
    AdjustPoint p;
    p.dSourceLat = latDeg;
    p.dSourceLon = lonDeg;
    p.dSourceHgt = h;
    // PROJ returns easting first, while the engine's x is the northing, hence the swap.
    p.dSourcex = c.xy.y;
    p.dSourcey = c.xy.x;
    p.dSourceh = h;
    return p;
}

ConvertPar projectPar()
{
    // 114.3 is dd.mmss here, 114°30', the same meridian as lon_0=114.5 in measured(). The 114.3
    // passed to measured() is decimal degrees, a different longitude.
    return chainref::projectionPar(0, 6378245.0, 298.3, 114.3, 0, 1.0, 0, 500000);
}

} // namespace

TEST(Calibration, KnownBaseOffsets)
{
    AdjustPoints pts{};
    pts[0] = measured(22.5, 114.3, 20.0);
    pts[0].dKnowx = pts[0].dSourcex + 1.234;
    pts[0].dKnowy = pts[0].dSourcey - 2.345;
    pts[0].dKnowh = 5.0;
    pts[0].dAnth = 1.5;
    pts[0].nAntMode = 1;
    ConvertPar par = projectPar();
    CConvert engine;
    ASSERT_TRUE(ComputeAdjustKnown(par, pts, 1, engine));
    EXPECT_NEAR(par.dCorrectionX, 1.234, 1e-9);
    EXPECT_NEAR(par.dCorrectionY, -2.345, 1e-9);
    EXPECT_NEAR(par.dCorrectionH, 1.510828 + 5.0 - 20.0, 1e-6);
    EXPECT_EQ(par.nUseCorrection, 1);

    // Two points, no four-parameter set in use: the set solved from both moves point 0 onto its
    // known position, so no plane offset is left; the height offset is the mean of both.
    pts[1] = measured(22.52, 114.33, 21.0);
    // A pure turn without scale: at x near 2.49e6 m, 2e-5 rad moves y by about 50 m.
    const double c = std::cos(2e-5), s = std::sin(2e-5);
    for (AdjustPoint* p : {&pts[0], &pts[1]}) {
        p->dKnowx = 100 + (p->dSourcex * c - p->dSourcey * s);
        p->dKnowy = -50 + (p->dSourcex * s + p->dSourcey * c);
    }
    pts[1].dKnowh = 7.0;
    pts[1].dAnth = 2.0;
    pts[1].nAntMode = 0;
    // Starts again from the bare projection, because the one-point step left its offsets switched
    // on in par.
    par = projectPar();
    ASSERT_EQ(SolveAdjustFour(par, pts, 2, 0, engine), 2);
    EXPECT_EQ(par.nUseFour, 1);
    EXPECT_NEAR(par.dFourX, 100, 1e-3);
    ASSERT_TRUE(ComputeAdjustKnown(par, pts, 2, engine));
    EXPECT_NEAR(par.dCorrectionX, 0, 1e-3);
    EXPECT_NEAR(par.dCorrectionY, 0, 1e-3);
    EXPECT_NEAR(par.dCorrectionH, ((1.510828 + 5.0 - 20.0) + (2.0 + 7.0 - 21.0)) / 2, 1e-6);

    // A slant height below the antenna radius is refused and stores nothing.
    pts[1].nAntMode = 1;
    // Mode 0 would take 0.05 as it stands. Point 0 is still valid, so one refused point fails the
    // whole call.
    pts[1].dAnth = 0.05;
    const ConvertPar before = par;
    EXPECT_FALSE(ComputeAdjustKnown(par, pts, 2, engine));
    EXPECT_EQ(par, before);
    // One pair is no solution.
    ConvertPar single = projectPar();
    EXPECT_EQ(SolveAdjustFour(single, pts, 2, 1, engine), 0);
    EXPECT_EQ(single.nUseFour, 0);
}

TEST(Calibration, UnknownBaseDerivesItsKnownCoordinates)
{
    AdjustPoints pts{};
    pts[0] = measured(22.5, 114.3, 20.0); // the base's received position
    pts[1] = measured(22.51, 114.31, 18.0);
    pts[1].dKnowx = pts[1].dSourcex + 3.0;
    pts[1].dKnowy = pts[1].dSourcey - 4.0;
    pts[1].dKnowh = 10.0;
    pts[1].dAnth = 1.8;
    ConvertPar par = projectPar();
    CConvert engine;
    // The offsets come from point 1 alone (height 1.8 + 10 - 18 = -6.2) and are then added to the
    // base's measured position, which gives it a known height of 13.8.
    ASSERT_TRUE(ComputeAdjustUnknown(par, pts, 2, engine));
    EXPECT_NEAR(par.dCorrectionX, 3.0, 1e-9);
    EXPECT_NEAR(par.dCorrectionY, -4.0, 1e-9);
    EXPECT_NEAR(par.dCorrectionH, 1.8 + 10.0 - 18.0, 1e-9);
    EXPECT_NEAR(pts[0].dKnowx, pts[0].dSourcex + 3.0, 1e-9);
    EXPECT_NEAR(pts[0].dKnowh, 20.0 + par.dCorrectionH, 1e-9);

    // With height fitting on, the anomaly at point 1's measured position comes off the base height.
    par.nUseNihe = 1;
    par.dNiheA0 = 0.75;
    ASSERT_TRUE(ComputeAdjustUnknown(par, pts, 2, engine));
    EXPECT_NEAR(pts[0].dKnowh, 20.0 + par.dCorrectionH - 0.75, 1e-9);
}

TEST(Calibration, MeasurementLeavesTheOffsetsOut)
{
    ConvertPar par = projectPar();
    par.dCorrectionX = 1;
    par.dCorrectionY = 2;
    par.dCorrectionH = 3;
    double x = 10, y = 20, h = 30;
    RemoveCorrection(par, &x, &y, &h); // switched off: nothing to remove
    EXPECT_EQ(x + y + h, 60);
    par.nUseCorrection = 1;
    RemoveCorrection(par, &x, &y, &h);
    EXPECT_EQ(x, 9);
    EXPECT_EQ(y, 18);
    EXPECT_EQ(h, 27);
}

TEST(Calibration, SmoothingIsARunningHalvingAverage)
{
    FixSmoother s;
    EXPECT_EQ(s.Feed(10, 1, 1, 1), FixSmoother::Result::Idle);
    s.Start();
    struct Step {
        double x;
        FixSmoother::Result result;
        double smoothX;
        int shown;
    };
    // Each accepted x is averaged with the previous result, as in (0.2 + 0.8) / 2 = 0.5. The far
    // fix leaves the average and the shown count alone but is still counted inside, so the next
    // accepted one shows 5, not 4.
    const Step steps[] = {
        {0.0, FixSmoother::Result::Accepted, 0.0, 1},
        {0.4, FixSmoother::Result::Accepted, 0.2, 2},
        {0.8, FixSmoother::Result::Accepted, 0.5, 3},
        {5.0, FixSmoother::Result::Counted, 0.5, 3},  // more than 1 m away: only counted
        {0.7, FixSmoother::Result::Accepted, 0.6, 5},
    };
    for (const Step& st : steps) {
        EXPECT_EQ(s.Feed(10, st.x, 0, 0), st.result) << st.x;
        EXPECT_NEAR(s.X(), st.smoothX, 1e-12) << st.x;
        EXPECT_EQ(s.ShownCount(), st.shown) << st.x;
    }
    // The position is within a metre of the average, so the first argument alone causes the stop;
    // after it even a 10 gets Idle.
    EXPECT_EQ(s.Feed(5, 0.7, 0, 0), FixSmoother::Result::StoppedQuality);
    EXPECT_FALSE(s.Running());
    EXPECT_EQ(s.Feed(10, 0.7, 0, 0), FixSmoother::Result::Idle);
}
