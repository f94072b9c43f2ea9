/*
 * Checks the solving of plane and height parameters from control points, the limits on their
 * residuals, the transfer of the result into project parameters, and the .cot file. Most tests
 * build text rows with a known answer, run SolveParameters, and read the result from three places:
 * the solver's coefficients, the solution's state codes, and the residual texts written back into
 * the rows. ApplyControlSolution needs both the solution and the solver that produced it, since
 * the codes are in one and the coefficients in the other.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "chain_reference.h"
#include "coord_test_support.h"
#include "coordtools/control_points.h"
#include "geodesy/point_conversion.h"
#include "project/number_text.h"

using namespace coordtools;
using coordtest::Folder;
using project::FormatFixed;

namespace {

// Raw points around a site, and the grid made from them by PROJ's affine step with a known
// four-parameter set (PROJ works on easting, northing).
constexpr double kDx = -1234.567, kDy = 890.123, kK = 1.0000123;
constexpr double kAngle = chainref::kFourAngleRad;

// The noise must not be negative, or the distribution's bounds would be reversed; zero gives exact
// points. The fixed seed makes repeated runs see the same jitter.
std::vector<ControlPointText> affinePoints(int n, double noise = 0.0)
{
    const double c = kK * std::cos(kAngle), s = kK * std::sin(kAngle);
    // With easting E and northing N this gives N' = kDx + c·N - s·E and E' = kDy + s·N + c·E. The
    // offsets look exchanged because PROJ's x is the easting.
    projref::Operation affine("+proj=affine +xoff=" + projref::num(kDy) + " +yoff=" + projref::num(kDx) +
                              " +s11=" + projref::num(c) + " +s12=" + projref::num(s) + " +s21=" + projref::num(-s) +
                              " +s22=" + projref::num(c));
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> jitter(-noise, noise);
    std::vector<ControlPointText> rows;
    for (int i = 0; i < n; ++i) {
        // The squared term keeps the points off a line. Without it the first nine would be at x =
        // 148i, y = -7i from the start, and no height plane could be fitted through them.
        const double x = 2558000.0 + 137.0 * (i % 9) + 11.0 * i, y = 435000.0 + 211.0 * (i / 9) - 7.0 * i + 13.0 * (i * i % 17);
        const PJ_COORD g = affine.run(PJ_FWD, proj_coord(y, x, 0, 0));
        ControlPointText t;
        t.name = "C" + std::to_string(i + 1);
        // Nine decimals matter for the scale check: two points lie only about 148 m apart, so
        // millimetre text could shift the scale by some 1e-6, far above the 1e-10 allowed.
        t.knownX = FormatFixed(g.xy.y + jitter(rng), 9);
        t.knownY = FormatFixed(g.xy.x + jitter(rng), 9);
        t.knownH = "10.000";
        t.rawX = FormatFixed(x, 9);
        t.rawY = FormatFixed(y, 9);
        t.rawH = "12.000";
        rows.push_back(t);
    }
    return rows;
}

double num(const std::string& s) { return platform::parseLeadingDouble(s); }

} // namespace

TEST(ControlPoints, AffinePointsRecoverTheSet)
{
    for (int n : {2, 5, 80}) {
        auto rows = affinePoints(n);
        CConvert solver;
        ControlPointSolution sol;
        SolveParameters(rows, 0, 0, solver, sol);
        // Plane state 2 is a four-parameter set, 1 a translation from one point, 0 nothing solved.
        // Height states run alike: 2 a fitted surface, 1 a constant offset, 0 none.
        ASSERT_EQ(sol.nPlaneSolution, 2) << n;
        EXPECT_NEAR(solver.m_dFourDx, kDx, 1e-4) << n;
        EXPECT_NEAR(solver.m_dFourDy, kDy, 1e-4) << n;
        EXPECT_NEAR(solver.m_dFourK, kK, 1e-10) << n;
        EXPECT_NEAR(solver.m_dFourAngle, kAngle, 1e-10) << n; // radians once set
        for (const auto& r : rows)
            EXPECT_EQ(r.planeResidual, "0.000") << n << r.name;
        EXPECT_TRUE(sol.WithinLimits()) << n << OverLimitText(sol) << rows[0].heightResidual;

        ConvertPar par;
        InitCoordSystemDefaults(par);
        ApplyControlSolution(par, sol, solver, "/p/Adjust/a.cot");
        EXPECT_EQ(par.nUseFour, 1);
        // The solver holds the rotation in radians, the project in dd.mmss, so applying the
        // solution has to convert it.
        EXPECT_NEAR(par.dFourA, chainref::kFourAngleDms, 1e-9);
        EXPECT_EQ(par.szConF, "/p/Adjust/a.cot");
    }
}

TEST(ControlPoints, NoisyResidualsMeetTheLeastSquaresConditions)
{
    auto rows = affinePoints(12, 0.03);
    CConvert solver;
    ControlPointSolution sol;
    SolveParameters(rows, 0, 0, solver, sol);
    ASSERT_EQ(sol.nPlaneSolution, 2);
    double mx = 0, my = 0;
    // Centring needs the means before the sums below. Products with raw coordinates near 2.5e6
    // would magnify tiny errors in the residuals beyond the tolerances.
    for (const auto& r : rows) {
        mx += num(r.rawX) / rows.size();
        my += num(r.rawY) / rows.size();
    }
    // The residual vectors sum to zero and are orthogonal to the centred coordinates (and to them
    // turned a quarter), the normal equations of the four parameters.
    double sx = 0, sy = 0, dot = 0, cross = 0;
    for (const auto& r : rows) {
        double x = num(r.rawX), y = num(r.rawY);
        solver.ApplyFourParameters(&x, &y);
        const double vx = x - num(r.knownX), vy = y - num(r.knownY);
        sx += vx;
        sy += vy;
        dot += vx * (num(r.rawX) - mx) + vy * (num(r.rawY) - my);
        cross += vx * (num(r.rawY) - my) - vy * (num(r.rawX) - mx);
        // The residual text has three decimals, so it may differ by half a millimetre.
        EXPECT_NEAR(num(r.planeResidual), std::hypot(vx, vy), 0.0005);
    }
    // The solved rotation is kept to 1e-10 of dd.mmss, which moves points 2.5e6 m from the origin by
    // about 1e-5 m.
    EXPECT_NEAR(sx, 0, 1e-4);
    EXPECT_NEAR(sy, 0, 1e-4);
    EXPECT_NEAR(dot, 0, 1e-3);
    EXPECT_NEAR(cross, 0, 1e-3);
}

TEST(ControlPoints, HeightSolutionByPointCount)
{
    struct Case {
        const char* name;
        int heightPoints, planeIndex, curveIndex, state;
        bool quadric;
    };
    // Index 0 asks for at least three points for a plane and six for a quadric; index 1 raises
    // these to four and seven. Too few points for one model drop to the next simpler one, so six
    // points with a minimum of seven still get a plane.
    const Case cases[] = {
        {"two points: mean offset", 2, 0, 0, 1, false},
        {"three points: plane", 3, 0, 0, 2, false},
        {"three points, minimum four: mean offset", 3, 1, 0, 1, false},
        {"six points: quadric", 6, 0, 0, 2, true},
        {"six points, minimum seven: plane", 6, 0, 1, 2, false},
    };
    for (const Case& c : cases) {
        auto rows = affinePoints(8);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const double x = num(rows[i].knownX) - 2556800, y = num(rows[i].knownY) - 435900;
            // The x·y term is what a plane cannot follow. At x = y = 100 the raw height is 10 + 1
            // + 0.01 + 0.001 = 11.011.
            rows[i].rawH = FormatFixed(10.0 + 1.0 + 1e-4 * x + 1e-7 * x * y, 4);
            rows[i].useHeight = static_cast<int>(i) < c.heightPoints ? "Y" : "N";
        }
        CConvert solver;
        ControlPointSolution sol;
        SolveParameters(rows, c.planeIndex, c.curveIndex, solver, sol);
        EXPECT_EQ(sol.nHeightSolution, c.state) << c.name;
        EXPECT_FALSE(sol.fitSingular) << c.name;
        if (c.state == 1) {
            double mean = 0;
            for (int i = 0; i < c.heightPoints; ++i)
                mean += (10.0 - num(rows[i].rawH)) / c.heightPoints;
            EXPECT_NEAR(sol.dHeightOffset, mean, 1e-9) << c.name;
        }
        // The cross coefficient tells the surfaces apart, as a plane or a mean offset leaves it at
        // exactly zero.
        EXPECT_EQ(solver.m_dFitA5 != 0.0, c.quadric) << c.name;
        // An unused point still gets a residual from the others.
        EXPECT_FALSE(rows.back().heightResidual.empty()) << c.name;
    }
}

TEST(ControlPoints, CollinearHeightPointsReportASingularFit)
{
    // The fields run name, known x, y, h, raw x, y, h, two residuals, plane flag, height flag. The
    // known positions (0,0), (100,50), (200,100) share a line and the raw ones coincide, so no
    // plane is determined. Known minus raw height is 10 - 12 = -2 throughout.
    std::vector<ControlPointText> rows;
    for (int i = 0; i < 3; ++i)
        rows.push_back({"P", std::to_string(100 * i), std::to_string(50 * i), "10", "0", "0", "12", "", "", "N", "Y"});
    CConvert solver;
    ControlPointSolution sol;
    SolveParameters(rows, 0, 0, solver, sol);
    EXPECT_TRUE(sol.fitSingular);
    // The heights fall back to the constant offset instead of a fit with meaningless coefficients.
    EXPECT_EQ(sol.nHeightSolution, 1);
    EXPECT_DOUBLE_EQ(sol.dHeightOffset, -2.0);
    EXPECT_EQ(rows[1].heightResidual, "0.000");
}

TEST(ControlPoints, LimitsListPointsStrictlyOver)
{
    struct Case {
        double planeError, heightError;
        std::string warning;
    };
    // Errors equal to 0.100 in plane and 0.150 in height still pass. The negative height error
    // shows that its size counts, not its sign, and the number in the warning is the point's
    // position counted from 1.
    const Case cases[] = {
        {0.100, 0.150, ""},
        {0.101, 0.150, "第2点水平精读因子超限\r\n"},
        {0.0, -0.151, "第2点高程精度因子超限\r\n"},
    };
    for (const Case& c : cases) {
        std::vector<ControlPointText> rows(2);
        rows[0] = {"A", "110", "220", "5", "100", "200", "7", "", "", "Y", "Y"};
        // Point A alone gives the shifts +10, +20 and -2, which carry B to 310, 420, 15. B's known
        // values miss these by the chosen errors. B takes no part in the solution but is still
        // held to the limits.
        rows[1] = {"B", FormatFixed(310 + c.planeError, 3), "420", FormatFixed(15 - c.heightError, 3), "300", "400",
                   "17", "", "", "N", "N"};
        CConvert solver;
        ControlPointSolution sol;
        SolveParameters(rows, 0, 0, solver, sol);
        EXPECT_EQ(sol.nPlaneSolution, 1);
        EXPECT_EQ(rows[0].planeResidual, "0.000");
        EXPECT_EQ(OverLimitText(sol), c.warning) << c.planeError << " " << c.heightError;
        EXPECT_EQ(sol.WithinLimits(), c.warning.empty());
    }
}

TEST(ControlPoints, UnusedSetsClearTheirStateAndTheProjectSet)
{
    auto rows = affinePoints(4);
    CConvert solver;
    ControlPointSolution sol;
    SolveParameters(rows, 0, 0, solver, sol);
    ASSERT_EQ(sol.nPlaneSolution, 2);
    ASSERT_EQ(sol.nHeightSolution, 2);
    for (auto& r : rows)
        r.usePlane = r.useHeight = "N";
    // Reuses the solver and solution filled above, so results left over from the first run would
    // show.
    SolveParameters(rows, 0, 0, solver, sol);
    EXPECT_EQ(sol.nPlaneSolution, 0);
    EXPECT_EQ(sol.nHeightSolution, 0);
    EXPECT_EQ(rows[0].planeResidual, "");

    ConvertPar par = chainref::chainPar(chainref::kSevens[0]);
    par.nUseNihe = 1;
    ApplyControlSolution(par, sol, solver, "");
    EXPECT_EQ(par.nUseFour, 0);
    // The neutral scale is 1; a zero here would collapse every point onto the offsets if the set
    // were switched on.
    EXPECT_EQ(par.dFourK, 1.0);
    EXPECT_EQ(par.nUseNihe, 0);
    EXPECT_EQ(par.nUseCorrection, 0);

    // One plane point and no height point: a translation in the offsets.
    rows[0].usePlane = "Y";
    SolveParameters(rows, 0, 0, solver, sol);
    ApplyControlSolution(par, sol, solver, "");
    EXPECT_EQ(par.nUseCorrection, 1);
    EXPECT_EQ(par.nUseFour, 0);
    EXPECT_DOUBLE_EQ(par.dCorrectionX, num(rows[0].knownX) - num(rows[0].rawX));
    EXPECT_EQ(par.dCorrectionH, 0.0);
}

TEST(ControlPoints, CotFileReadsBackAndProjectsLikeProj)
{
    Folder dir;
    const ConvertPar par = chainref::projectionPar(0, 6378137.0, 298.257222101, 114.3, 0, 1.0, 0, 500000);
    CConvert projector;
    std::vector<ControlPointText> rows(2);
    // Angles are dd.mmss: 22.3015123456 is 22°30'15.123456", or 22.50420096 degrees.
    ASSERT_TRUE(ProjectRawPoint(par, projector, 22.3015123456, 114.2512345678, rows[0].rawX, rows[0].rawY));
    ASSERT_TRUE(ProjectRawPoint(par, projector, 22.4, 114.4, rows[1].rawX, rows[1].rawY));
    projref::Operation tm("+proj=tmerc +lon_0=114.5 +k=1 +x_0=500000 +y_0=0" + projref::ellipsoid(6378137.0, 298.257222101));
    const PJ_COORD ref = tm.forwardDeg(DmsToDegrees(114.2512345678), DmsToDegrees(22.3015123456));
    EXPECT_NEAR(num(rows[0].rawX), ref.xy.y, 0.0006);
    EXPECT_NEAR(num(rows[0].rawY), ref.xy.x, 0.0006);

    // The braced list builds a complete temporary first, so reading rows[0].rawX while assigning
    // to rows[0] still gets the projected text.
    rows[0] = {"甲", "2466000.1", "456000.2", "3.5", rows[0].rawX, rows[0].rawY, "5.25", "0.000", "0.000", "Y", "N"};
    rows[1] = {"B", "2475000", "470000", "4", rows[1].rawX, rows[1].rawY, "6", "", "", "N", "Y"};
    const auto path = dir.path(WithCotExtension("pts"));
    // The file stores the raw position as latitude and longitude, not as plane values. Saving
    // therefore unprojects and reading projects again, and both need the same projection
    // parameters for the raw texts to match afterwards.
    ASSERT_TRUE(SaveControlPointFile(path, rows, par, projector));
    const std::string bytes = dir.bytes("pts.cot");
    EXPECT_NE(bytes.find(platform::utf8ToGbk("甲,2466000.1,456000.2,3.5,22.30151234")), std::string::npos);
    EXPECT_NE(bytes.find(",5.25,0.000,0.000,Y,N,\r\n"), std::string::npos);

    std::vector<ControlPointText> back;
    ASSERT_TRUE(ReadControlPointFile(path, par, projector, back));
    ASSERT_EQ(back.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(back[i].name, rows[i].name);
        EXPECT_EQ(back[i].knownX, rows[i].knownX);
        EXPECT_EQ(back[i].rawX, rows[i].rawX);
        EXPECT_EQ(back[i].rawY, rows[i].rawY);
        EXPECT_EQ(back[i].rawH, rows[i].rawH);
        EXPECT_EQ(back[i].usePlane + back[i].useHeight, rows[i].usePlane + rows[i].useHeight);
    }
}

TEST(ControlPoints, FileNamesAndFailedSaves)
{
    EXPECT_EQ(WithCotExtension("a"), "a.cot");
    EXPECT_EQ(WithCotExtension("a.cot"), "a.cot");
    EXPECT_EQ(WithCotExtension("a.COT"), "a.COT.cot");

    Folder dir;
    // A directory already holding the target's name makes the save fail.
    std::filesystem::create_directory(dir.path("busy.cot"));
    ConvertPar par;
    InitCoordSystemDefaults(par);
    CConvert projector;
    EXPECT_FALSE(SaveControlPointFile(dir.path("busy.cot"), affinePoints(2), par, projector));
    std::vector<ControlPointText> rows = affinePoints(1);
    EXPECT_FALSE(ReadControlPointFile(dir.path("missing.cot"), par, projector, rows));
    // A failed read leaves the caller's rows as they were.
    EXPECT_EQ(rows.size(), 1u);
}
