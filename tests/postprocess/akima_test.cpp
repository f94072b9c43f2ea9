// The interpolation of the correction tables against SciPy's Akima1DInterpolator, and the linear
// solver of the tide plane.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "postprocess/akima_interpolate.h"
#include "postprocess_test_support.h"

using namespace postprocess;

namespace {

TEST(AkimaTest, ShortTablesAndStraightLines)
{
    const double x[] = {1.0, 2.0, 4.0, 7.0, 8.0};
    const double line[] = {3.0, 5.0, 9.0, 15.0, 17.0}; // y = 2x + 1
    EXPECT_EQ(AkimaInterpolate(x, line, 0, 3.0), 0.0);
    EXPECT_EQ(AkimaInterpolate(x, line, 1, -50.0), 3.0);
    struct Case { int n; double t; };
    for (Case c : {Case{2, 1.5}, Case{2, -3.0}, Case{2, 10.0}, Case{3, 0.0}, Case{5, 2.0}, Case{5, 5.5}, Case{5, 8.0},
                   Case{5, 12.0}, Case{5, -4.0}})
        EXPECT_NEAR(AkimaInterpolate(x, line, c.n, c.t), 2.0 * c.t + 1.0, 1e-12) << c.n << " " << c.t;
}

TEST(AkimaTest, EndsUseTheirIntervalsCubic)
{
    // Knots hit exactly; beyond the ends the end cubic goes on (not a straight continuation).
    const double x[] = {0.0, 1.0, 2.0, 3.0, 4.0};
    const double y[] = {0.0, 1.0, 0.0, 2.0, 5.0};
    for (int k = 0; k < 5; ++k)
        EXPECT_NEAR(AkimaInterpolate(x, y, 5, x[k]), y[k], 1e-14);
    const double inside = AkimaInterpolate(x, y, 5, 3.999999);
    const double slope = (AkimaInterpolate(x, y, 5, 4.0) - inside) / 1e-6;
    EXPECT_GT(std::fabs(AkimaInterpolate(x, y, 5, 6.0) - (5.0 + 2.0 * slope)), 0.1);
}

TEST(AkimaTest, RefusedTablesAreFound)
{
    const double rising[] = {0.0, 1.0, 2.5};
    const double equal[] = {0.0, 1.0, 1.0, 3.0};
    const double falling[] = {0.0, 2.0, 1.0};
    const double nan[] = {0.0, std::nan(""), 2.0};
    EXPECT_EQ(FirstNonAscendingRow(rising, 3), -1);
    EXPECT_EQ(FirstNonAscendingRow(rising, 0), -1);
    EXPECT_EQ(FirstNonAscendingRow(equal, 4), 2);
    EXPECT_EQ(FirstNonAscendingRow(falling, 3), 2);
    EXPECT_EQ(FirstNonAscendingRow(nan, 3), 1);
}

// SciPy's Akima1DInterpolator with extrapolate=True is the same method for three rows and more (for
// two it gives garbage and below that nothing; SciPy gives NaN outside unless asked to extrapolate).
// SciPy takes a knot's weights as negligible below 1e-9 of the table's largest, we when 1 + w == 1:
// the random tables stay clear of that band.
TEST(AkimaTest, AgreesWithScipy)
{
    std::mt19937_64 random(20261217);
    std::string script = "import numpy as np\nfrom scipy.interpolate import Akima1DInterpolator as A\n";
    struct Query { std::vector<double> x, y, t; };
    std::vector<Query> queries;
    for (int table = 0; table < 40; ++table) {
        Query q;
        const int n = 3 + int(random() % 12);
        double x = std::uniform_real_distribution<double>(-100.0, 100.0)(random);
        for (int k = 0; k < n; ++k) {
            q.x.push_back(x);
            q.y.push_back(std::uniform_real_distribution<double>(-5.0, 5.0)(random));
            x += std::uniform_real_distribution<double>(0.1, 10.0)(random);
        }
        const double lo = q.x.front(), hi = q.x.back(), span = hi - lo;
        for (int k = 0; k < 30; ++k)
            q.t.push_back(std::uniform_real_distribution<double>(lo - span / 4, hi + span / 4)(random));
        q.t.push_back(q.x[1]);
        q.t.push_back(hi);
        script += "f = A(np.array(" + pytest::list(q.x) + "), np.array(" + pytest::list(q.y) + "))\n";
        script += "print(' '.join(repr(float(v)) for v in f(np.array(" + pytest::list(q.t) + "), extrapolate=True)))\n";
        queries.push_back(std::move(q));
    }
    std::vector<std::string> lines;
    ASSERT_TRUE(pytest::run(script, lines));
    ASSERT_EQ(lines.size(), queries.size());
    for (std::size_t i = 0; i < queries.size(); ++i) {
        const Query& q = queries[i];
        const std::vector<double> expected = pytest::numbers(lines[i]);
        ASSERT_EQ(expected.size(), q.t.size());
        for (std::size_t k = 0; k < q.t.size(); ++k) {
            const bool inside = q.t[k] >= q.x.front() && q.t[k] <= q.x.back();
            const double got = AkimaInterpolate(q.x.data(), q.y.data(), int(q.x.size()), q.t[k]);
            EXPECT_NEAR(got, expected[k], (inside ? 1e-13 : 6e-11) * std::max(1.0, std::fabs(expected[k])))
                << "table " << i << " t " << q.t[k];
        }
    }
}

TEST(AkimaTest, TableGivesTheSameBits)
{
    std::mt19937_64 random(3);
    for (int table = 0; table < 50; ++table) {
        const int n = 1 + int(random() % 9);
        std::vector<double> x, y;
        double at = 0.0;
        for (int k = 0; k < n; ++k) {
            x.push_back(at += std::uniform_real_distribution<double>(0.01, 3.0)(random));
            y.push_back(std::uniform_real_distribution<double>(-2.0, 2.0)(random));
        }
        const AkimaTable cached(x, y);
        // Rising, falling and jumping arguments, knots included.
        std::vector<double> ts = x;
        for (int k = 0; k < 40; ++k)
            ts.push_back(std::uniform_real_distribution<double>(-1.0, at + 1.0)(random));
        for (double t : ts)
            ASSERT_EQ(cached(t), AkimaInterpolate(x.data(), y.data(), n, t)) << table << " " << t;
    }
}

TEST(SolveLinearSystemTest, SolvesWithFullPivotingAndRefusesSingular)
{
    // A zero first pivot needs both exchanges; the solution comes back in the unknowns' order.
    double a[] = {0.0, 2.0, 1.0, 1.0, 1.0, 1.0, 4.0, 0.0, 5.0};
    double b[] = {2.0 * 2 + 3, 1.0 + 2 + 3, 4.0 + 5 * 3}; // x = 1, 2, 3
    int work[3];
    ASSERT_EQ(SolveLinearSystem(a, 3, b, work), 1);
    EXPECT_NEAR(b[0], 1.0, 1e-14);
    EXPECT_NEAR(b[1], 2.0, 1e-14);
    EXPECT_NEAR(b[2], 3.0, 1e-14);

    double singular[] = {1.0, 2.0, 2.0, 4.0};
    double rhs[] = {1.0, 2.0};
    EXPECT_EQ(SolveLinearSystem(singular, 2, rhs, work), 0);
    double tiny[] = {1e-17, 0.0, 0.0, 1e-17};
    EXPECT_EQ(SolveLinearSystem(tiny, 2, rhs, work), 0);
}

} // namespace
