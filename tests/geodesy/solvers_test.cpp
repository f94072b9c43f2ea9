// The four-parameter and height-fitting solvers against least-squares solutions computed here from
// the normal equations in long double, and the matrix they use.
#include "geodesy/convert.h"
#include "geodesy/matrix.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

constexpr double kDeg = std::numbers::pi / 180.0;

// Solves the n x n system M s = v by Gaussian elimination with partial pivoting, in long double.
template <std::size_t N>
std::array<long double, N> solve(std::array<std::array<long double, N>, N> M, std::array<long double, N> v)
{
    for (std::size_t k = 0; k < N; ++k) {
        std::size_t p = k;
        for (std::size_t i = k + 1; i < N; ++i)
            if (std::fabs(M[i][k]) > std::fabs(M[p][k]))
                p = i;
        std::swap(M[k], M[p]);
        std::swap(v[k], v[p]);
        for (std::size_t i = k + 1; i < N; ++i) {
            const long double f = M[i][k] / M[k][k];
            for (std::size_t j = k; j < N; ++j)
                M[i][j] -= f * M[k][j];
            v[i] -= f * v[k];
        }
    }
    std::array<long double, N> s{};
    for (std::size_t k = N; k-- > 0;) {
        long double sum = v[k];
        for (std::size_t j = k + 1; j < N; ++j)
            sum -= M[k][j] * s[j];
        s[k] = sum / M[k][k];
    }
    return s;
}

// Least squares of rows a_i . s = b_i.
template <std::size_t N>
std::array<long double, N> leastSquares(const std::vector<std::array<long double, N>>& rows, const std::vector<long double>& b)
{
    std::array<std::array<long double, N>, N> M{};
    std::array<long double, N> v{};
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t i = 0; i < N; ++i) {
            v[i] += rows[r][i] * b[r];
            for (std::size_t j = 0; j < N; ++j)
                M[i][j] += rows[r][i] * rows[r][j];
        }
    return solve(M, v);
}

} // namespace

TEST(SolversTest, FourParametersAgainstLeastSquares)
{
    std::mt19937 rng(7);
    std::normal_distribution<double> noise(0.0, 0.01);
    std::uniform_real_distribution<double> spread(-3000.0, 3000.0);
    const double alpha = 0.123 * kDeg, k = 1.0000456, dx = 3512.25, dy = -871.5;
    CConvert engine;
    std::vector<std::array<long double, 4>> rows;
    std::vector<long double> obs;
    for (int i = 0; i < 9; ++i) {
        const double xs = 3400000.0 + spread(rng), ys = 500000.0 + spread(rng);
        convertfour p;
        p.dSrcX = xs;
        p.dSrcY = ys;
        p.dDstX = dx + k * (xs * std::cos(alpha) - ys * std::sin(alpha)) + noise(rng);
        p.dDstY = dy + k * (xs * std::sin(alpha) + ys * std::cos(alpha)) + noise(rng);
        engine.m_fourPoints.push_back(p);
        // unknowns (dx, dy, a = k cos, b = k sin): x' = dx + a x - b y; y' = dy + b x + a y
        rows.push_back({1, 0, (long double)xs, -(long double)ys});
        obs.push_back(p.dDstX);
        rows.push_back({0, 1, (long double)ys, (long double)xs});
        obs.push_back(p.dDstY);
    }
    const auto s = leastSquares<4>(rows, obs);
    ASSERT_EQ(engine.SolveFourParameters(), 1);
    // The rotation is left packed dd.mmss with 10 decimals; through SetFourParameters it is radians.
    EXPECT_NEAR(CConvert::ConvertAngle(engine.m_dFourAngle, true, 10), double(std::atan2(s[3], s[2])), 1e-11);
    EXPECT_NEAR(engine.m_dFourK, double(std::hypot(s[2], s[3])), 1e-11);
    EXPECT_NEAR(engine.m_dFourDx, double(s[0]), 1e-5);
    EXPECT_NEAR(engine.m_dFourDy, double(s[1]), 1e-5);
    // Centred working values are left in the points.
    double sum = 0;
    for (const convertfour& p : engine.m_fourPoints)
        sum += p.dSrcXc;
    EXPECT_NEAR(sum, 0.0, 1e-6);

    // Applying the solution through SetFourParameters reproduces the targets to the noise.
    engine.SetFourParameters(engine.m_dFourDx, engine.m_dFourDy, engine.m_dFourAngle, engine.m_dFourK);
    for (const convertfour& p : engine.m_fourPoints) {
        double x = p.dSrcX, y = p.dSrcY;
        engine.ApplyFourParameters(&x, &y);
        EXPECT_NEAR(x, p.dDstX, 0.05);
        EXPECT_NEAR(y, p.dDstY, 0.05);
        engine.InverseFourParameters(&x, &y);
        EXPECT_NEAR(x, p.dSrcX, 1e-8);
        EXPECT_NEAR(y, p.dSrcY, 1e-8);
    }
}

TEST(SolversTest, FourParameterSpecialCases)
{
    CConvert engine;
    EXPECT_EQ(engine.SolveFourParameters(), 0);
    // One pair: the centred sums vanish, so the identity.
    engine.m_fourPoints = {convertfour{100, 200, 150, 260}};
    EXPECT_EQ(engine.SolveFourParameters(), 1);
    EXPECT_EQ(engine.m_dFourAngle, 0.0);
    EXPECT_EQ(engine.m_dFourK, 1.0);
    EXPECT_EQ(engine.m_dFourDx, 0.0);
    // Two pairs related by a shift.
    engine.m_fourPoints = {convertfour{100, 200, 150, 260}, convertfour{300, -50, 350, 10}};
    engine.SolveFourParameters();
    EXPECT_NEAR(engine.m_dFourDx, 50.0, 1e-9);
    EXPECT_NEAR(engine.m_dFourDy, 60.0, 1e-9);
    EXPECT_NEAR(engine.m_dFourK, 1.0, 1e-15);
    EXPECT_EQ(engine.m_dFourAngle, 0.0);
    // A rotation of 0.5 degrees is stored as 0.3 (0 30').
    const double a = 0.5 * kDeg;
    engine.m_fourPoints = {convertfour{0, 0, 0, 0}, convertfour{1000, 0, 1000 * std::cos(a), 1000 * std::sin(a)}};
    engine.SolveFourParameters();
    EXPECT_NEAR(engine.m_dFourAngle, 0.3, 1e-10);

    // Quarter turns solve too, though the centred dot product vanishes at 90 and 270 degrees.
    struct Turn {
        double degrees, packed; // the rotation and its solved dd.mmss (atan2's range)
    };
    for (const Turn t : {Turn{90, 90.0}, Turn{180, 180.0}, Turn{270, -90.0}, Turn{-90, -90.0}}) {
        const double r = t.degrees * kDeg;
        engine.m_fourPoints = {convertfour{10, 20, 5, 7},
                               convertfour{12, 20, 5 + 2 * std::cos(r), 7 + 2 * std::sin(r)}};
        ASSERT_EQ(engine.SolveFourParameters(), 1);
        EXPECT_NEAR(std::fabs(engine.m_dFourAngle), std::fabs(t.packed), 1e-9) << t.degrees;
        EXPECT_NEAR(engine.m_dFourK, 1.0, 1e-12) << t.degrees;
        engine.SetFourParameters(engine.m_dFourDx, engine.m_dFourDy, engine.m_dFourAngle, engine.m_dFourK);
        double x = 12, y = 20;
        engine.ApplyFourParameters(&x, &y);
        EXPECT_NEAR(x, 5 + 2 * std::cos(r), 1e-9) << t.degrees;
        EXPECT_NEAR(y, 7 + 2 * std::sin(r), 1e-9) << t.degrees;
    }
    // Targets at one place leave the rotation undetermined: the identity.
    engine.m_fourPoints = {convertfour{0, 0, 5, 5}, convertfour{2, 0, 5, 5}};
    engine.SolveFourParameters();
    EXPECT_EQ(engine.m_dFourK, 1.0);
    EXPECT_EQ(engine.m_dFourAngle, 0.0);
}

namespace {

struct FitPoint {
    double x, y, d; // plane position and anomaly src - known
};

std::vector<convertnihe> fitPoints(const std::vector<FitPoint>& pts)
{
    std::vector<convertnihe> out;
    for (const FitPoint& p : pts) {
        convertnihe n;
        n.dSrcH = 20.0 + p.d;
        n.dKnownH = 20.0;
        n.dX = p.x;
        n.dY = p.y;
        out.push_back(n);
    }
    return out;
}

} // namespace

TEST(SolversTest, HeightFitAgainstLeastSquares)
{
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> spread(-2000.0, 2000.0);
    std::normal_distribution<double> noise(0.0, 0.003);
    std::vector<FitPoint> pts;
    for (int i = 0; i < 12; ++i) {
        const double x = 3500000.0 + spread(rng), y = 480000.0 + spread(rng);
        const double u = (x - 3500000.0) / 1000.0, v = (y - 480000.0) / 1000.0;
        pts.push_back({x, y, 10.5 + 0.02 * u - 0.013 * v + 0.004 * u * u + 0.001 * u * v + noise(rng)});
    }
    for (unsigned unknowns : {3u, 6u}) {
        SCOPED_TRACE(unknowns);
        CConvert engine;
        engine.SetFitPointThresholds(4, unknowns == 6 ? 6 : 20);
        engine.m_fitPoints = fitPoints(pts);
        ASSERT_EQ(engine.FitHeightParameters(), CConvert::kFitDone);
        long double cx = 0, cy = 0;
        for (const FitPoint& p : pts) {
            cx += p.x;
            cy += p.y;
        }
        cx /= pts.size();
        cy /= pts.size();
        EXPECT_NEAR(engine.m_dFitX0, double(cx), 1e-6);
        EXPECT_NEAR(engine.m_dFitY0, double(cy), 1e-6);
        std::vector<std::array<long double, 6>> rows;
        std::vector<long double> obs;
        for (const FitPoint& p : pts) {
            const long double u = p.x - cx, v = p.y - cy;
            rows.push_back({1, u, v, unknowns == 6 ? u * u : 0, unknowns == 6 ? v * v : 0, unknowns == 6 ? u * v : 0});
            obs.push_back(p.d);
        }
        std::array<long double, 6> s{};
        if (unknowns == 3) {
            std::vector<std::array<long double, 3>> rows3;
            for (const auto& r : rows)
                rows3.push_back({r[0], r[1], r[2]});
            const auto s3 = leastSquares<3>(rows3, obs);
            s = {s3[0], s3[1], s3[2], 0, 0, 0};
        } else {
            s = leastSquares<6>(rows, obs);
        }
        const double got[6] = {engine.m_dFitA0, engine.m_dFitA1, engine.m_dFitA2,
                               engine.m_dFitA3, engine.m_dFitA4, engine.m_dFitA5};
        // Scales of the coefficients: metres, per metre, per square metre.
        const double tol[6] = {1e-9, 1e-12, 1e-12, 1e-15, 1e-15, 1e-15};
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(got[i], double(s[i]), tol[i]) << i;
        // At (X0, Y0) the anomaly is A0; the points hold their offsets from the centroid now.
        double zeta;
        engine.GetHeightFitValue(engine.m_dFitX0, engine.m_dFitY0, &zeta);
        EXPECT_EQ(zeta, engine.m_dFitA0);
        EXPECT_NEAR(engine.m_fitPoints[0].dX, pts[0].x - double(cx), 1e-6);
        engine.GetHeightFitValue(pts[3].x, pts[3].y, &zeta);
        EXPECT_NEAR(zeta, pts[3].d, unknowns == 6 ? 0.02 : 0.5);
    }
}

TEST(SolversTest, HeightFitThresholdsAndSingularCase)
{
    const std::vector<FitPoint> pts = {{0, 0, 1.0}, {100, 0, 2.0}, {0, 100, 3.0}, {100, 100, 4.0},
                                       {50, 20, 2.0}, {20, 70, 3.0}, {80, 40, 2.5}};
    CConvert engine;
    EXPECT_EQ(engine.FitHeightParameters(), CConvert::kFitNoPoints);
    engine.SetHeightFitParameters(9, 9, 9, 9, 9, 9, 9, 9);
    // Three points below the plane minimum 4: nothing changes, yet the fit reports done.
    engine.SetFitPointThresholds(4, 6);
    engine.m_fitPoints = fitPoints({pts.begin(), pts.begin() + 3});
    EXPECT_EQ(engine.FitHeightParameters(), CConvert::kFitDone);
    EXPECT_EQ(engine.m_dFitA0, 9.0);
    // One point: its anomaly as a constant; two points: their mean. The origin is kept.
    struct Few {
        std::size_t points;
        double a0;
    };
    for (const Few few : {Few{1, 1.0}, Few{2, 1.5}}) {
        engine.SetHeightFitParameters(9, 9, 9, 9, 9, 9, 9, 9);
        engine.m_fitPoints = fitPoints({pts.begin(), pts.begin() + std::ptrdiff_t(few.points)});
        EXPECT_EQ(engine.FitHeightParameters(), CConvert::kFitDone) << few.points;
        const double got[6] = {engine.m_dFitA0, engine.m_dFitA1, engine.m_dFitA2,
                               engine.m_dFitA3, engine.m_dFitA4, engine.m_dFitA5};
        const double want[6] = {few.a0, 0, 0, 0, 0, 0};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(got[i], want[i]) << few.points << " points, A" << i;
        EXPECT_EQ(engine.m_dFitX0, 9.0) << few.points;
        EXPECT_EQ(engine.m_dFitY0, 9.0) << few.points;
    }
    // Six points with a plane minimum of 7 still give the quadric.
    engine.SetFitPointThresholds(7, 6);
    engine.m_fitPoints = fitPoints({pts.begin(), pts.begin() + 6});
    EXPECT_EQ(engine.FitHeightParameters(), CConvert::kFitDone);
    EXPECT_NE(engine.m_dFitA3, 0.0);

    // Every point at one place: the normal matrix is singular; the fit says so and changes nothing.
    engine.SetHeightFitParameters(1, 2, 3, 4, 5, 6, 7, 8);
    engine.SetFitPointThresholds(4, 6);
    engine.m_fitPoints = fitPoints({{10, 10, 1}, {10, 10, 2}, {10, 10, 3}, {10, 10, 4}});
    EXPECT_EQ(engine.FitHeightParameters(), CConvert::kFitSingular);
    EXPECT_EQ(engine.m_dFitA0, 1.0);
    EXPECT_EQ(engine.m_dFitA2, 3.0);
    EXPECT_EQ(engine.m_dFitX0, 7.0);
    EXPECT_EQ(engine.m_fitPoints[0].dX, 10.0);
}

TEST(SolversTest, Matrix)
{
    Matrix m;
    EXPECT_EQ(m.SetSize(0, 3), 0);
    EXPECT_EQ(m.Rows(), 0u);
    ASSERT_EQ(m.SetSize(3, 3), 1);
    const double values[3][3] = {{0, 2, 1}, {4, 1, -1}, {2, -3, 5}}; // needs pivoting: a zero first pivot
    for (unsigned i = 0; i < 3; ++i)
        for (unsigned j = 0; j < 3; ++j)
            m.Set(i, j, values[i][j]);
    EXPECT_EQ(m.Set(3, 0, 1.0), 0);
    Matrix inv;
    ASSERT_TRUE(m.Inverse(inv));
    const Matrix identity = m.Multiply(inv);
    for (unsigned i = 0; i < 3; ++i)
        for (unsigned j = 0; j < 3; ++j)
            EXPECT_NEAR(identity.Get(i, j), i == j ? 1.0 : 0.0, 1e-14);
    EXPECT_EQ(m.Transpose().Get(0, 1), 4.0);
    EXPECT_EQ(m.Scale(-2.0).Get(2, 2), -10.0);
    Matrix wide(2, 3);
    EXPECT_FALSE(wide.Inverse(inv));
    EXPECT_EQ(wide.Multiply(wide).Rows(), 0u); // inner sizes differ: no product
    Matrix singular(2, 2);
    singular.Set(0, 0, 1);
    singular.Set(0, 1, 2);
    singular.Set(1, 0, 2);
    singular.Set(1, 1, 4);
    inv = m;
    EXPECT_FALSE(singular.Inverse(inv));
    EXPECT_EQ(inv.Rows(), 3u); // untouched
}
