/*
 * Checks the coordinate geometry functions, their text reports and the library append without any
 * dialog. Tables of small hand-checked problems come first, mostly on the base line (0, 0) to (10,
 * 0), where x is north, y is east and the right side is positive y. Then come non-finite input,
 * random problems at realistic coordinate sizes that are checked against their geometric
 * definition or by feeding one function's result to another, and a comparison with GeographicLib.
 * Angles go in as packed degrees, minutes and seconds, and results come out in decimal degrees.
 */
#include <GeographicLib/Geocentric.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "planning/cogo.h"
#include "platform/text.h"
#include <QTemporaryDir>
#include <fstream>
#include <sstream>

using namespace planning;

namespace {

// Half a unit of the third decimal, which also lets the tables state expected coordinates rounded
// to four decimals.
constexpr double kMm = 5e-4; // the reports show three decimals

// The result is computed while the table is being built; the loop afterwards only compares. For a
// case marked invalid, x and y are not read as expectations.
struct PointCase {
    const char* name;
    PointResult got;
    bool valid;
    double x, y;
};

void expectPoint(const PointCase& c)
{
    SCOPED_TRACE(c.name);
    // Leaves this helper only, so the loop goes on to the next case after a mismatch.
    ASSERT_EQ(c.got.valid, c.valid);
    if (c.valid) {
        EXPECT_NEAR(c.got.x, c.x, kMm);
        EXPECT_NEAR(c.got.y, c.y, kMm);
    } else {
        // An invalid result must carry exact zeros, so a caller that ignores the flag does not
        // pick up a half-computed point.
        EXPECT_EQ(c.got.x, 0.0);
        EXPECT_EQ(c.got.y, 0.0);
    }
}

double distance(double x1, double y1, double x2, double y2) { return std::hypot(x2 - x1, y2 - y1); }

// Distance of (x, y) from the unbounded line a-b.
double offLine(PlaneXY a, PlaneXY b, double x, double y)
{
    // The cross product is twice the area of the triangle a, b, point; divided by the base length
    // it gives the height. Points a and b must differ, or this divides by zero.
    return std::fabs((b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x)) / distance(a.x, a.y, b.x, b.y);
}

} // namespace

TEST(CogoForwardInverse, Cases)
{
    // Packed 180.3000 means 180 degrees 30 minutes, so the expected values use 180.5. Read as a
    // decimal angle it would miss by 0.2 degrees, about 0.35 m at 100 m.
    const PointCase cases[] = {
        {"due east", CogoForward({100, 200}, 50, 90.0000), true, 100, 250},
        {"packed 180 deg 30 min", CogoForward({0, 0}, 100, 180.3000), true, 100 * std::cos(180.5 * M_PI / 180),
         100 * std::sin(180.5 * M_PI / 180)},
        {"negative distance goes back", CogoForward({0, 0}, -10, 0.0), true, -10, 0},
    };
    for (const PointCase& c : cases)
        expectPoint(c);

    // Due west gives atan2(-10, 0) = -90, which must be brought into the range from 0 to 360 as
    // 270. Coincident points are valid here, with azimuth and distance 0, whereas the functions
    // that need a base line reject them.
    struct {
        const char* name;
        Coordinate a, b;
        double azimuth, distance, dh;
        const char* report;
    } inverse[] = {
        {"north-east", {"A", 0, 0, 1, ""}, {"B", 100, 100, 3.5, ""}, 45, 141.421356, 2.5,
         "坐标反算——计算成功\r\n方位: 045:00:00.000000\r\n度: 45.00000000\r\n距离: 141.421\r\n高差: 2.500\r\n"},
        {"due west is 270, never -90", {"A", 0, 0, 0, ""}, {"B", 0, -10, 0, ""}, 270, 10, 0, nullptr},
        {"coincident points", {"A", 5, 5, 0, ""}, {"B", 5, 5, 0, ""}, 0, 0, 0, nullptr},
    };
    for (const auto& c : inverse) {
        SCOPED_TRACE(c.name);
        const InverseResult r = CogoInverse(c.a, c.b);
        ASSERT_TRUE(r.valid);
        EXPECT_NEAR(r.azimuth, c.azimuth, 1e-9);
        // Looser than the azimuth check because the expected distance is typed with six decimals.
        EXPECT_NEAR(r.distance, c.distance, 1e-6);
        EXPECT_NEAR(r.heightDiff, c.dh, 1e-12);
        if (c.report) {
            EXPECT_EQ(InverseReport(r), c.report);
        }
    }
}

TEST(CogoSideAngle, Cases)
{
    // fromS and fromE are measured to the foot of P on the line, not to P: (5, 3) gives 5 and not
    // 5.83. They have no sign, so (-5, 3) behind S gives 5 and 15. The deflection is the turn at E
    // from the onward direction, positive to the right: 0 straight on, 180 back towards S.
    struct {
        const char* name;
        PlaneXY p;
        double fromS, fromE, offset, deflection;
    } cases[] = {
        {"right of the line", {5, 3}, 5, 5, 3, 149.03624347},
        {"left of the line", {5, -3}, 5, 5, 3, -149.03624347},
        {"on the prolongation beyond E", {15, 0}, 15, 5, 0, 0},
        {"on the line between S and E: 180, not -180", {4, 0}, 4, 6, 0, 180},
        {"behind S: magnitudes", {-5, 3}, 5, 15, 3, std::atan2(3, -15) * 180 / M_PI},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SideAngleResult r = CogoSideAngle({0, 0}, {10, 0}, c.p);
        ASSERT_TRUE(r.valid);
        EXPECT_NEAR(r.fromStart, c.fromS, 1e-9);
        EXPECT_NEAR(r.fromEnd, c.fromE, 1e-9);
        EXPECT_NEAR(r.offset, c.offset, 1e-9);
        EXPECT_NEAR(r.deflection, c.deflection, 1e-8);
    }
    // The last line has no line end, unlike the inverse report. 0.03624347 degrees is 2.1746
    // minutes, that is 2 minutes and 10.476 seconds.
    EXPECT_EQ(SideAngleReport(CogoSideAngle({0, 0}, {10, 0}, {5, 3})),
              "偏角偏距计算——计算成功\r\n起点距: 5.000\r\n终点距: 5.000\r\n偏距: 3.000\r\n"
              "偏转角: 149:02:10.476485\r\n偏转角: 149.03624347 度");
    // Cuts the title off by its byte length, since a Chinese character takes several bytes in
    // UTF-8. The minus sign stands once before the degrees and applies to the minutes and seconds
    // too.
    EXPECT_EQ(SideAngleReport(CogoSideAngle({0, 0}, {10, 0}, {5, -3})).substr(std::string("偏角偏距计算——计算成功").size()),
              "\r\n起点距: 5.000\r\n终点距: 5.000\r\n偏距: 3.000\r\n"
              "偏转角: -149:02:10.476485\r\n偏转角: -149.03624347 度");
    // The ends are about 7e-7 apart and count as one point, so the check has a tolerance and is
    // not a test for exact equality.
    EXPECT_FALSE(CogoSideAngle({1, 1}, {1 + 5e-7, 1 - 5e-7}, {5, 3}).valid);
}

TEST(CogoSidePoint, Cases)
{
    const PlaneXY s{0, 0}, e{10, 0};
    using M = SidePointMode;
    using R = SidePointReference;
    // The four numbers are the distance from S, the distance from E, the offset and the packed
    // angle; those a mode does not use are 0. Measured from E, 6 becomes 10 - 6 = 4 from S, while
    // 11 becomes -1 and is refused. Angle mode starts at E: 5 m at 30 degrees reaches x = 10 +
    // 4.330 and y = 2.5 on either side.
    const PointCase cases[] = {
        {"offset 3 left at 4 from S", CogoSidePoint(s, e, {M::Offset, CogoSide::Left, R::FromStart, 4, 0, 3, 0}), true, 4, -3},
        {"offset 3 right at 4 from S", CogoSidePoint(s, e, {M::Offset, CogoSide::Right, R::FromStart, 4, 0, 3, 0}), true, 4, 3},
        {"offset 3 left at 6 from E", CogoSidePoint(s, e, {M::Offset, CogoSide::Left, R::FromEnd, 0, 6, 3, 0}), true, 4, -3},
        {"offset 3 right at 6 from E", CogoSidePoint(s, e, {M::Offset, CogoSide::Right, R::FromEnd, 0, 6, 3, 0}), true, 4, 3},
        {"angle 30 left", CogoSidePoint(s, e, {M::Angle, CogoSide::Left, R::FromEnd, 0, 5, 0, 30.0000}), true, 14.330127, -2.5},
        {"angle 30 right", CogoSidePoint(s, e, {M::Angle, CogoSide::Right, R::FromEnd, 0, 5, 0, 30.0000}), true, 14.330127, 2.5},
        {"A = 0 is accepted", CogoSidePoint(s, e, {M::Offset, CogoSide::Right, R::FromStart, 0, 0, 2, 0}), true, 0, 2},
        {"past E from E: A negative", CogoSidePoint(s, e, {M::Offset, CogoSide::Left, R::FromEnd, 0, 11, 3, 0}), false, 0, 0},
        {"negative offset", CogoSidePoint(s, e, {M::Offset, CogoSide::Left, R::FromStart, 4, 0, -1, 0}), false, 0, 0},
        {"negative angle", CogoSidePoint(s, e, {M::Angle, CogoSide::Left, R::FromEnd, 0, 5, 0, -30.0}), false, 0, 0},
        {"S on E", CogoSidePoint(s, {5e-7, 5e-7}, {M::Offset, CogoSide::Left, R::FromStart, 4, 0, 3, 0}), false, 0, 0},
    };
    for (const PointCase& c : cases)
        expectPoint(c);
}

TEST(CogoLineIntersection, Cases)
{
    // The lines are unbounded: (0, 0)-(1, 1) and (10, 0)-(9, 1) stop short of each other yet meet
    // at (5, 5). Constant x or y needs its own cases because a slope form would divide by zero
    // there. Coincident lines are refused like parallel ones, as they have no single common point.
    const PointCase cases[] = {
        {"diagonals", CogoLineIntersection({0, 0}, {10, 10}, {0, 10}, {10, 0}), true, 5, 5},
        {"constant x with constant y", CogoLineIntersection({2, 0}, {2, 10}, {0, 4}, {5, 4}), true, 2, 4},
        {"constant y: x from line 2", CogoLineIntersection({0, 2}, {10, 2}, {4, 0}, {4, 5}), true, 4, 2},
        {"segments that do not reach", CogoLineIntersection({0, 0}, {1, 1}, {10, 0}, {9, 1}), true, 5, 5},
        {"both constant x", CogoLineIntersection({0, 0}, {0, 10}, {5, 0}, {5, 10}), false, 0, 0},
        {"line 1 without length", CogoLineIntersection({3, 3}, {3, 3}, {0, 10}, {10, 0}), false, 0, 0},
        {"line 2 without length", CogoLineIntersection({0, 0}, {10, 10}, {7, 1}, {7, 1}), false, 0, 0},
        {"parallel, constant y", CogoLineIntersection({0, 2}, {10, 2}, {0, 5}, {10, 5}), false, 0, 0},
        {"parallel, oblique", CogoLineIntersection({0, 0}, {10, 10}, {0, 1}, {10, 11}), false, 0, 0},
        {"same line", CogoLineIntersection({0, 0}, {3, 1}, {6, 2}, {9, 3}), false, 0, 0},
        // Parallel as typed; only the binary rounding of 0.1 and 0.3 makes them meet 1e16 m away.
        {"parallel up to rounding", CogoLineIntersection({0, 0}, {0.1, 0.3}, {5, 0}, {5.3, 0.9}), false, 0, 0},
    };
    for (const PointCase& c : cases)
        expectPoint(c);
}

TEST(CogoDistanceIntersection, Cases)
{
    const PlaneXY s{0, 0}, e{10, 0};
    // The foot lies at (dS² - dE² + L²) / 2L from S: 6 and 8 give 3.6, and the root of 36 - 12.96
    // gives 4.8 to the side. It may be negative, as with 5 and 14: (25 - 196 + 100) / 20 = -3.55.
    // Distances that just touch, such as 13 and 3, are valid and give a point on the line.
    const PointCase cases[] = {
        {"6-8-10 left", CogoDistanceIntersection(s, e, 6, 8, CogoSide::Left), true, 3.6, -4.8},
        {"6-8-10 right", CogoDistanceIntersection(s, e, 6, 8, CogoSide::Right), true, 3.6, 4.8},
        {"dS 0 gives S", CogoDistanceIntersection(s, e, 0, 10, CogoSide::Right), true, 0, 0},
        {"foot behind S", CogoDistanceIntersection(s, e, 5, 14, CogoSide::Right), true, -3.55, 3.5209},
        {"on the line beyond E", CogoDistanceIntersection(s, e, 13, 3, CogoSide::Left), true, 13, 0},
        {"negative distance", CogoDistanceIntersection(s, e, -1, 8, CogoSide::Left), false, 0, 0},
        {"S on E", CogoDistanceIntersection(s, {5e-7, -5e-7}, 6, 8, CogoSide::Left), false, 0, 0},
        {"distances too short to meet", CogoDistanceIntersection(s, e, 3, 4, CogoSide::Left), false, 0, 0},
        {"dE longer than dS + L", CogoDistanceIntersection(s, e, 1, 12, CogoSide::Left), false, 0, 0},
        {"dS longer than dE + L", CogoDistanceIntersection(s, e, 12, 1, CogoSide::Right), false, 0, 0},
    };
    for (const PointCase& c : cases)
        expectPoint(c);
    // The foot behind S still leaves P at both distances (the old placement put it 7.348 m from E).
    const PointResult p = CogoDistanceIntersection(s, e, 5, 14, CogoSide::Right);
    // Measured back from the result, so the tolerance can be far finer than the one used for the
    // rounded table values.
    EXPECT_NEAR(distance(p.x, p.y, s.x, s.y), 5, 1e-9);
    EXPECT_NEAR(distance(p.x, p.y, e.x, e.y), 14, 1e-9);
}

// Numbers the dialogs can carry that overflow on the way must never come out as a valid result.
TEST(CogoInvalid, NonFiniteInputsAreNeverValid)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Comparisons with NaN are false, so a guard such as "distance < 0" lets it through; the
    // finished result has to be tested as well.
    EXPECT_FALSE(CogoForward({0, 0}, inf, 10).valid);
    // Both inputs are finite, but their sum of 2e308 is beyond the range of a double and becomes
    // infinite.
    EXPECT_FALSE(CogoForward({1e308, 0}, 1e308, 0).valid);
    EXPECT_FALSE(CogoInverse({"A", 0, 0, 0, ""}, {"B", nan, 0, 0, ""}).valid);
    EXPECT_FALSE(CogoSideAngle({0, 0}, {10, 0}, {nan, 1}).valid);
    // The coordinates fit in a double, but products of two of them near 1e600 do not.
    EXPECT_FALSE(CogoLineIntersection({0, 0}, {1e300, 1e300}, {0, 10}, {1e300, -1e300}).valid);
    EXPECT_FALSE(CogoDistanceIntersection({0, 0}, {10, 0}, nan, 8, CogoSide::Left).valid);
    EXPECT_FALSE(CogoSidePoint({0, 0}, {10, 0}, {SidePointMode::Offset, CogoSide::Left, SidePointReference::FromStart, nan, 0, 1, 0})
                     .valid);
}

// Random problems at grid magnitudes: each result must satisfy what defines it.
TEST(CogoProperties, HoldAtGridMagnitudes)
{
    // The fixed seed repeats the same problems on each run with a given standard library, so a
    // failure can be reproduced. Another library may turn the same random bits into different
    // values.
    std::mt19937_64 rng(27);
    // At 3,000,000 neighbouring doubles are about 5e-10 apart, so the 1e-6 limits below leave room
    // for accumulated rounding but not for a method that loses many digits.
    std::uniform_real_distribution<double> north(3.0e6, 3.0e6 + 5000), east(4.0e5, 4.0e5 + 5000);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // Braces evaluate from left to right, so north is drawn before east on any compiler; ordinary
    // function arguments would not promise that order.
    auto point = [&] { return PlaneXY{north(rng), east(rng)}; };
    // Counted and checked once after the loop, so a systematic fault gives one message instead of
    // thousands.
    int onLineFailures = 0;
    for (int i = 0; i < 20000; ++i) {
        const PlaneXY a = point(), b = point(), c = point(), d = point();
        const PointResult x = CogoLineIntersection(a, b, c, d);
        ASSERT_TRUE(x.valid);
        // Nearly parallel lines meet far away; the test holds the point to the same relative error.
        const double tol = 1e-6 * std::max(1.0, distance(x.x, x.y, a.x, a.y) / 5000);
        EXPECT_LT(offLine(a, b, x.x, x.y), tol);
        EXPECT_LT(offLine(c, d, x.x, x.y), tol);

        // A distance intersection from a real triangle lies at both distances on its side.
        const double dS = distance(a.x, a.y, c.x, c.y), dE = distance(b.x, b.y, c.x, c.y);
        const CogoSide side = unit(rng) < 0.5 ? CogoSide::Left : CogoSide::Right;
        const PointResult p = CogoDistanceIntersection(a, b, dS, dE, side);
        ASSERT_TRUE(p.valid);
        EXPECT_NEAR(distance(p.x, p.y, a.x, a.y), dS, 1e-6);
        EXPECT_NEAR(distance(p.x, p.y, b.x, b.y), dE, 1e-6);
        // Positive to the right: for a = (0, 0), b = (10, 0) and a point (5, 3) it is 10 * 3 = 30.
        const double cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        // Close to the base line the sign is decided by rounding, so the side is not judged there.
        if (std::fabs(cross) > 1e-3) {
            EXPECT_EQ(cross > 0, side == CogoSide::Right); // right of a north-going line is east
        }

        // An offset point lies at its offset from the base line, its foot at the distance along it.
        const double along = unit(rng) * 3000, off = unit(rng) * 500;
        const PointResult q = CogoSidePoint(
            a, b, {SidePointMode::Offset, side, SidePointReference::FromStart, along, 0, off, 0});
        ASSERT_TRUE(q.valid);
        EXPECT_NEAR(offLine(a, b, q.x, q.y), off, 1e-6);
        // Feeds the offset point to the inverse function, which must return the same two
        // distances. Since along is not negative, the unsigned fromStart can be compared directly;
        // along may exceed the base length.
        const SideAngleResult back = CogoSideAngle(a, b, {q.x, q.y});
        ASSERT_TRUE(back.valid);
        EXPECT_NEAR(back.fromStart, along, 1e-6);
        EXPECT_NEAR(back.offset, off, 1e-6);

        // A point on the base line itself: offset 0, and never a NaN.
        const double t = unit(rng);
        // Rounding moves this point slightly off the line, which is where a root of a difference
        // of squares can turn negative.
        const SideAngleResult on = CogoSideAngle(a, b, {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)});
        onLineFailures += !on.valid || on.offset > 1e-6;

        // Impossible inputs: distances that cannot meet, parallel lines.
        const double L = distance(a.x, a.y, b.x, b.y);
        // 0.4 L + 0.4 L falls short of the base; in the next case 1.2 L is longer than 0.1 L + L,
        // so one circle lies inside the other.
        EXPECT_FALSE(CogoDistanceIntersection(a, b, 0.4 * L, 0.4 * L, side).valid);
        EXPECT_FALSE(CogoDistanceIntersection(a, b, 0.1 * L, 1.2 * L, side).valid);
        const PlaneXY shift{c.x - a.x, c.y - a.y};
        // Both ends move by the same vector, but rounding of the sums can turn the copy by a tiny
        // angle, so an exact test for a zero determinant would not be enough.
        EXPECT_FALSE(CogoLineIntersection(a, b, {a.x + shift.x, a.y + shift.y}, {b.x + shift.x, b.y + shift.y}).valid);
    }
    EXPECT_EQ(onLineFailures, 0);
}

TEST(CogoSpaceDistance, AgainstGeographicLib)
{
    struct {
        const char* name;
        GeodeticPoint a, b;
        double expected; // < 0: take it from GeographicLib
    } cases[] = {
        {"same point", {30.3000, 114.1523, 20}, {30.3000, 114.1523, 20}, 0},
        {"one degree on the equator", {0, 0, 0}, {0, 1.0000, 0}, 111318.078},
        {"straight up 100 m", {22.3015, 113.5530, 0}, {22.3015, 113.5530, 100}, 100},
        {"baseline of a few km", {30.3000, 114.1523, 25.3}, {30.3112, 114.1745, 31.8}, -1},
        {"across the southern hemisphere", {-33.5210, 151.1245, 40}, {-34.0530, 150.4259, -12}, -1},
    };
    const GeographicLib::Geocentric& wgs84 = GeographicLib::Geocentric::WGS84();
    auto degrees = [](double packed) { // dd.mmss by hand, so the oracle does not share our parser
        // The sign is taken off first because floor of -33.5210 would give -34. The small addition
        // guards the minutes: a fraction stored just under 0.30 would otherwise split into 29
        // minutes and 100 seconds. For example, 22.3015 becomes 22 + 30/60 + 15/3600 = 22.504167.
        const double sign = packed < 0 ? -1 : 1;
        const double v = std::fabs(packed) + 1e-12;
        const double d = std::floor(v), m = std::floor((v - d) * 100), s = ((v - d) * 100 - m) * 100;
        return sign * (d + m / 60 + s / 3600);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        double X1, Y1, Z1, X2, Y2, Z2;
        wgs84.Forward(degrees(c.a.latPacked), degrees(c.a.lonPacked), c.a.h, X1, Y1, Z1);
        wgs84.Forward(degrees(c.b.latPacked), degrees(c.b.lonPacked), c.b.h, X2, Y2, Z2);
        // Rounded to the millimetre like the function's own result. Two values rounded separately
        // can differ by a whole millimetre, hence the limit of 1.5e-3 below.
        const double oracle = std::round(std::hypot(X2 - X1, Y2 - Y1, Z2 - Z1) * 1000) / 1000;
        const double got = CogoSpaceDistance(c.a, c.b);
        EXPECT_NEAR(got, oracle, 1.5e-3);
        if (c.expected >= 0) {
            EXPECT_NEAR(got, c.expected, 1e-9);
        }
    }
}

TEST(CogoReports, PointReportAndLibraryLine)
{
    EXPECT_EQ(PointReport(kForwardTitle, "Result", 100, 200), "坐标正算——计算成功\r\n点名: Result\r\n坐标x: 100.000\r\n坐标y: 200.000\r\n");
    EXPECT_EQ(LibraryLine({"Result", 100, 200, 0, ""}), "0,Result,100.000,200.000,0.000,,");
    // -0.0004 keeps its sign as -0.000, and 1.2345 prints as 1.234 because the nearest double lies
    // just below it. The text after the height fills the field between the last two commas, left
    // empty in the line before.
    EXPECT_EQ(LibraryLine({"点1", -0.0004, 1.2345, 2, "K"}), "0,点1,-0.000,1.234,2.000,K,");
}

TEST(CogoLibrary, AppendsOneLineToAnExistingFileOnly)
{
    QTemporaryDir dir;
    const std::filesystem::path lib = std::filesystem::path(dir.path().toStdString()) / "p.lib";
    // Appending to a missing file must fail and must not create it.
    EXPECT_EQ(AppendToCoordLibrary(lib, {"Result", 100, 200, 0, ""}), LibraryAppend::OpenFailed);
    EXPECT_FALSE(std::filesystem::exists(lib));

    // The temporary stream closes at the end of this statement, so the line is on disk before the
    // first append.
    std::ofstream(lib, std::ios::binary) << "0,A,1.000,2.000,3.000,,\r\n";
    EXPECT_EQ(AppendToCoordLibrary(lib, {"点", 100, 200, 0, ""}), LibraryAppend::Saved);
    EXPECT_EQ(AppendToCoordLibrary(lib, {"a,b", 1, 2, 0, ""}), LibraryAppend::BadName);
    // The last text field is checked like the name, since a line break there would split the
    // record too.
    EXPECT_EQ(AppendToCoordLibrary(lib, {"a", 1, 2, 0, "x\ny"}), LibraryAppend::BadName);
    std::stringstream bytes;
    bytes << std::ifstream(lib, std::ios::binary).rdbuf();
    // The stored line is GBK, not the UTF-8 used in memory: 点 takes two bytes instead of three.
    // The two refused points left no trace.
    EXPECT_EQ(bytes.str(), "0,A,1.000,2.000,3.000,,\r\n" + platform::utf8ToGbk("0,点,100.000,200.000,0.000,,") + "\r\n");
}
