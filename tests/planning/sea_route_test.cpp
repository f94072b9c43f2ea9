/*
 * Checks the geometry of CSeaRoute, partly on small cases worked by hand and partly on random
 * input compared with GEOS. A test writes the input arrays of a route, such as arrCenterLine or
 * arrArea, calls one operation and reads the result arrays it fills. The GEOS comparisons first
 * collect all inputs as text rows, send them in one AskGeos call and then walk inputs and answers
 * by the same index, so the two lists must stay in step. x is north and y is east, so left of a
 * northward line is negative y.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "layout_test_support.h"
#include "planning/sea_route.h"

using namespace planning;

namespace {

constexpr double kPi = std::numbers::pi;

// Writes one query row for AskGeos. Seventeen significant digits are enough for a double to
// survive the trip through text unchanged, so both sides work on the same coordinates.
std::string Row(const char* kind, const std::vector<double>& v)
{
    std::ostringstream s;
    s.precision(17);
    s << kind;
    for (double d : v)
        s << ' ' << d;
    return s.str();
}

} // namespace

// The degenerate rules are not symmetric. When the first line is a point, that point is the answer
// even off the second line: (3, 4) does not lie on the diagonal. When the second line is a point,
// nothing is found.
TEST(SeaRoute, IntersectLinesRules)
{
    struct Case {
        const char* name;
        double v[8];
        int found;
        double x, y;
    } cases[] = {
        {"crossing diagonals", {0, 0, 10, 10, 0, 10, 10, 0}, 1, 5, 5},
        {"two lines of constant x", {0, 0, 0, 10, 5, 0, 5, 10}, 0, 0, 0},
        {"shared end, rule 3", {0, 0, 10, 5, 10, 5, 20, 0}, 1, 10, 5},
        {"first line a point answers it", {3, 4, 3, 4, 0, 0, 10, 10}, 1, 3, 4},
        {"second line a point", {0, 0, 10, 10, 5, 6, 5, 6}, 0, 0, 0},
        {"first line runs north", {0, 2, 10, 2, 5, 0, 5, 10}, 1, 5, 2},
        {"parallel sloping lines", {0, 0, 10, 10, 0, 1, 10, 11}, 0, 0, 0},
    };
    for (const auto& c : cases) {
        double x = -1, y = -1;
        const int found = CSeaRoute::IntersectLines(c.v[0], c.v[1], c.v[2], c.v[3], c.v[4], c.v[5], c.v[6], c.v[7], &x, &y);
        EXPECT_EQ(found, c.found) << c.name;
        // The coordinates are compared only when an intersection was both expected and found; for
        // parallel lines the outputs are left out of the test.
        if (found && c.found) {
            EXPECT_NEAR(x, c.x, 1e-9) << c.name;
            EXPECT_NEAR(y, c.y, 1e-9) << c.name;
        }
    }
}

TEST(SeaRoute, IntersectLinesAgreesWithGeosOnCrossingSegments)
{
    // A fixed seed repeats the same inputs from run to run with the same standard library, so a
    // failing row can be reproduced.
    std::mt19937 rng(19);
    std::uniform_real_distribution<double> coord(-100.0, 100.0);
    std::vector<std::vector<double>> inputs;
    std::vector<std::string> cases;
    while (inputs.size() < 2000) {
        std::vector<double> v(8);
        for (double& d : v)
            d = coord(rng);
        inputs.push_back(v);
        cases.push_back(Row("I", v));
    }
    const auto answers = AskGeos(cases);
    ASSERT_EQ(answers.size(), inputs.size());
    int crossing = 0;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        // Rows where GEOS finds no crossing are skipped, so this test says nothing about what
        // IntersectLines returns for segments that do not meet.
        if (answers[i] == "none")
            continue;
        ++crossing;
        const auto& v = inputs[i];
        double x = 0, y = 0;
        ASSERT_EQ(CSeaRoute::IntersectLines(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], &x, &y), 1) << cases[i];
        const auto want = Numbers(answers[i]);
        EXPECT_NEAR(x, want[0], 1e-7) << cases[i];
        EXPECT_NEAR(y, want[1], 1e-7) << cases[i];
    }
    // Guards against a run that checks almost nothing. Two random segments in a square cross with
    // probability 25/108, so about 460 of the 2000 pairs should.
    EXPECT_GT(crossing, 300);
}

TEST(SeaRoute, OffsetPolylineWorkedCases)
{
    // The width is the full width between the two sides: width 4 puts them at y = -2 and y = 2. At
    // the right-angle bend with width 2, the corner (10, 0) moves to (11, -1) on the left, outer
    // side and to (9, 1) on the right. A repeated vertex yields no point of its own, so four input
    // points give three.
    struct Case {
        const char* name;
        std::vector<XY> centre;
        double width;
        std::vector<XY> left, right;
    } cases[] = {
        {"straight", Pts({{0, 0}, {10, 0}, {20, 0}}), 4, Pts({{0, -2}, {10, -2}, {20, -2}}),
         Pts({{0, 2}, {10, 2}, {20, 2}})},
        {"right-angle bend mitres", Pts({{0, 0}, {10, 0}, {10, 10}}), 2, Pts({{0, -1}, {11, -1}, {11, 10}}),
         Pts({{0, 1}, {9, 1}, {9, 10}})},
        // A repeated vertex has no direction; it must not bend the offset.
        {"repeated vertex", Pts({{0, 0}, {10, 0}, {10, 0}, {10, 10}}), 2, Pts({{0, -1}, {11, -1}, {11, 10}}),
         Pts({{0, 1}, {9, 1}, {9, 10}})},
        {"repeated vertex, wide", Pts({{0, 0}, {10, 0}, {10, 0}, {10, 10}}), 8, Pts({{0, -4}, {14, -4}, {14, 10}}),
         Pts({{0, 4}, {6, 4}, {6, 10}})},
    };
    for (const auto& c : cases) {
        CSeaRoute route;
        route.arrCenterLine = c.centre;
        // The second argument picks the side copied to arrOffsetLine, 1 for left. Both side arrays
        // are filled whichever side is asked for.
        ASSERT_EQ(route.OffsetPolyline(c.width, 1), 1) << c.name;
        ExpectPoints(route.arrLeftLine, c.left, 1e-9, c.name);
        ExpectPoints(route.arrRightLine, c.right, 1e-9, c.name);
        ExpectPoints(route.arrOffsetLine, c.left, 1e-9, c.name);
        EXPECT_EQ(route.arrCenterLine.size(), c.centre.size()) << "the input is never changed";
    }
}

TEST(SeaRoute, OffsetPolylineNeedsTwoDistinctPoints)
{
    CSeaRoute route;
    // A marker left in the array shows that a refused call does not touch the earlier offset line.
    route.arrOffsetLine = Pts({{1, 1}});
    for (const auto& centre : {Pts({}), Pts({{1, 2}}), Pts({{1, 2}, {1, 2}})}) {
        route.arrCenterLine = centre;
        EXPECT_EQ(route.OffsetPolyline(2, 0), 0);
        EXPECT_TRUE(route.arrLeftLine.empty());
        EXPECT_EQ(route.arrOffsetLine.size(), 1u) << "kept as it was";
    }
}

TEST(SeaRoute, OffsetPolylineAgreesWithGeos)
{
    std::mt19937 rng(1924);
    // The limits keep the inner side well formed. With a half width of at most 6 and a turn of at
    // most 1.2 rad, a corner shortens a segment by at most 6 * tan(0.6), about 4.1. Two corners
    // take about 8.2, less than the shortest segment of 20.
    std::uniform_real_distribution<double> turn(-1.2, 1.2), length(20.0, 80.0), width(0.5, 12.0);
    struct Input {
        std::vector<XY> centre;
        double width;
        bool left;
    };
    std::vector<Input> inputs;
    std::vector<std::string> cases;
    for (int i = 0; i < 300; ++i) {
        Input in{{}, width(rng), i % 2 == 0};
        // Three times the turn reaches 3.6 rad either way, more than half a circle, so the
        // polylines can start in any direction.
        double x = 0, y = 0, a = turn(rng) * 3;
        const int n = 2 + i % 7;
        for (int k = 0; k < n; ++k) {
            in.centre.push_back(XY{{}, x, y, 0});
            a += turn(rng);
            const double l = length(rng);
            x += l * std::cos(a);
            y += l * std::sin(a);
        }
        std::vector<double> v{in.width / 2, 0, double(n)};
        for (const auto& p : in.centre) {
            v.push_back(p.x);
            v.push_back(p.y);
        }
        std::string row = Row("O", v);
        // Row can write only numbers after the kind, so the side goes in as a 0 and is replaced
        // here. The second space in the row stands just before it: "O 3 0 4 ..." becomes "O 3 L 4
        // ...".
        row.replace(row.find(' ', row.find(' ') + 1) + 1, 1, in.left ? "L" : "R");
        inputs.push_back(in);
        cases.push_back(row);
    }
    const auto answers = AskGeos(cases);
    ASSERT_EQ(answers.size(), inputs.size());
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        CSeaRoute route;
        route.arrCenterLine = inputs[i].centre;
        route.OffsetPolyline(inputs[i].width, inputs[i].left ? 1 : 0);
        const auto want = Numbers(answers[i]);
        std::vector<XY> wanted;
        for (std::size_t k = 0; k + 1 < want.size(); k += 2)
            wanted.push_back(XY{{}, want[k], want[k + 1], 0});
        ExpectPoints(route.arrOffsetLine, wanted, 1e-6, cases[i]);
    }
}

TEST(SeaRoute, CrossLinesCountAfreshOnEachSegment)
{
    struct Case {
        // The start of a segment carries no line but its end does when a station falls on it: 12.5
        // on a length of 25 gives 12.5 and 25. A spacing longer than the segment, or zero, gives
        // none.
        double spacing;
        std::vector<double> stations; // along x
    } cases[] = {{10, {10, 20}}, {12.5, {12.5, 25}}, {30, {}}, {0, {}}};
    for (const auto& c : cases) {
        CSeaRoute route;
        route.arrCenterLine = Pts({{0, 0}, {25, 0}});
        route.CrossLines(3, 5, c.spacing);
        ASSERT_EQ(route.arrCrossLines.size(), c.stations.size()) << c.spacing;
        for (std::size_t i = 0; i < c.stations.size(); ++i) {
            const auto& l = route.arrCrossLines[i];
            EXPECT_NEAR(l.start.x, c.stations[i], 1e-9);
            EXPECT_NEAR(l.start.y, -3, 1e-9) << "left of a northward line is west";
            EXPECT_NEAR(l.end.x, c.stations[i], 1e-9);
            EXPECT_NEAR(l.end.y, 5, 1e-9);
        }
    }
    CSeaRoute route;
    // Two legs of 15 at spacing 10 give one line each, 10 along the leg. Counting on through the
    // bend would put stations at 20 and 30, 5 and 15 along the second leg.
    route.arrCenterLine = Pts({{0, 0}, {15, 0}, {15, 15}});
    route.CrossLines(1, 1, 10);
    ASSERT_EQ(route.arrCrossLines.size(), 2u);
    EXPECT_NEAR(route.arrCrossLines[1].start.y, 10, 1e-9) << "the second segment counts from its own start";
}

TEST(SeaRoute, FanLines)
{
    CSeaRoute route;
    route.FanLines(XY{{}, 100, 200, 0}, 0.5, 0.1, 10, 50, 0);
    EXPECT_TRUE(route.arrFanLines.empty());
    // With a step of 0 the three lines coincide. They point east from (100, 200), so radius 50
    // gives y = 250 and radius 10 gives y = 210.
    route.FanLines(XY{{}, 100, 200, 0}, kPi / 2, 0, 50, 10, 3);
    ASSERT_EQ(route.arrFanLines.size(), 3u);
    for (const auto& l : route.arrFanLines) {
        EXPECT_NEAR(l.start.x, 100, 1e-9);
        EXPECT_NEAR(l.start.y, 250, 1e-9) << "an inner radius larger than the outer runs inwards";
        EXPECT_NEAR(l.end.y, 210, 1e-9);
    }
}

TEST(SeaRoute, ClipLinesToRectangle)
{
    CSeaRoute route;
    route.arrArea = Pts({{0, 0}, {0, 100}, {95, 100}, {95, 0}});
    // The lines run east and the first lies one spacing in from the edge, so an extent of 95 holds
    // x = 10, 20 ... 90, nine lines. The same route is used again below, so each call must drop
    // the earlier results.
    route.ClipLinesToArea(kPi / 2, 10);
    ASSERT_EQ(route.arrResults.size(), 9u);
    for (std::size_t j = 0; j < 9; ++j) {
        const auto& r = *route.arrResults[j];
        EXPECT_EQ(r.nIndex, int(j));
        ExpectPoints(r.arrPoints, Pts({{10.0 * (j + 1), 0}, {10.0 * (j + 1), 100}}), 1e-9, "east-west line");
    }
    EXPECT_EQ(route.CountClipLines(kPi / 2, 10), 9u);
    for (double spacing : {0.0, std::nan("")}) {
        route.ClipLinesToArea(kPi / 2, spacing);
        EXPECT_TRUE(route.arrResults.empty());
        EXPECT_EQ(route.CountClipLines(kPi / 2, spacing), 0u);
    }
    route.ClipLinesToArea(kPi / 2, -10);
    EXPECT_EQ(route.arrResults.size(), 9u) << "a negative spacing acts as positive";
}

TEST(SeaRoute, ClipLinesToAreaAgreesWithGeos)
{
    std::mt19937 rng(725);
    std::uniform_real_distribution<double> radius(0.3, 1.0), jitter(-0.2, 0.2);
    struct Input {
        std::vector<XY> ring;
        double azimuth;
    };
    std::vector<Input> inputs;
    std::vector<std::string> cases;
    const double spacing = 7.0;
    for (int i = 0; i < 80; ++i) {
        // Shape changes every four rings while the azimuth changes with each one, so convex and
        // concave rings both meet all four azimuths.
        const bool concave = (i / 4) % 2 == 1;
        const int n = 3 + i % 9;
        Input in{{}, std::vector<double>{0, 37, 90, 135}[i % 4] * kPi / 180};
        for (int k = 0; k < n; ++k) {
            // A star (concave) or a regular polygon (convex) about (500, 300), 200 m across.
            const double a = 2 * kPi * (k + (concave ? jitter(rng) : 0.0)) / n;
            // The angle jitter is at most 0.2 of a step each way, so neighbouring vertices stay at
            // least 0.6 of a step apart and the ring keeps its order about the centre without
            // crossing itself.
            const double r = 100 * (concave ? radius(rng) : 1.0);
            in.ring.push_back(XY{{}, 500 + r * std::cos(a), 300 + r * std::sin(a), 0});
        }
        std::vector<double> v{in.azimuth, spacing, double(n)};
        for (const auto& p : in.ring) {
            v.push_back(p.x);
            v.push_back(p.y);
        }
        inputs.push_back(in);
        cases.push_back(Row("A", v));
    }
    // A U whose ring starts inside its notch: along a line running north its crossings come in
    // ring order 31.5, 72.5, 100, 0, which only an order along the line pairs into the right pieces.
    for (double azimuth : {0.0, 37.0, 90.0, 135.0}) {
        Input in{Pts({{31.5, 20}, {72.5, 20}, {72.5, 100}, {100, 100}, {100, 0}, {0, 0}, {0, 100}, {31.5, 100}}),
                 azimuth * kPi / 180};
        std::vector<double> v{in.azimuth, spacing, 8.0};
        for (const auto& p : in.ring) {
            v.push_back(p.x);
            v.push_back(p.y);
        }
        inputs.push_back(in);
        cases.push_back(Row("A", v));
    }
    const auto answers = AskGeos(cases);
    ASSERT_EQ(answers.size(), inputs.size());
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        CSeaRoute route;
        route.arrArea = inputs[i].ring;
        route.ClipLinesToArea(inputs[i].azimuth, spacing);
        // Each piece as (normal coordinate, ends ordered by their along coordinate).
        const double az = inputs[i].azimuth;
        // Turns a point into the frame of the lines: first the distance across them, then the
        // distance along them. At azimuth 0 this is simply (y, x).
        auto key = [&](double x, double y) { return std::pair{-x * std::sin(az) + y * std::cos(az), x * std::cos(az) + y * std::sin(az)}; };
        std::vector<std::array<double, 5>> mine, theirs;
        auto add = [&](std::vector<std::array<double, 5>>& to, double c, double x0, double y0, double x1, double y1) {
            if (key(x0, y0).second > key(x1, y1).second)
                std::swap(x0, x1), std::swap(y0, y1);
            // The across coordinate is rounded to four decimals so that pieces of one line get
            // equal sort keys on both sides. Without it, rounding noise could order them
            // differently and pair the wrong pieces.
            to.push_back({std::round(c * 1e4) / 1e4, x0, y0, x1, y1});
        };
        for (const auto& r : route.arrResults)
            for (std::size_t k = 0; k + 1 < r->arrPoints.size(); k += 2) {
                const auto& a = r->arrPoints[k];
                const auto& b = r->arrPoints[k + 1];
                add(mine, key(a.x, a.y).first, a.x, a.y, b.x, b.y);
            }
        std::istringstream pieces(answers[i]);
        for (std::string piece; std::getline(pieces, piece, ';');) {
            const auto v = Numbers(piece);
            add(theirs, v[0], v[1], v[2], v[3], v[4]);
        }
        auto order = [&](const auto& p, const auto& q) {
            return p[0] != q[0] ? p[0] < q[0] : key(p[1], p[2]).second < key(q[1], q[2]).second;
        };
        std::sort(mine.begin(), mine.end(), order);
        std::sort(theirs.begin(), theirs.end(), order);
        ASSERT_EQ(mine.size(), theirs.size()) << cases[i];
        for (std::size_t k = 0; k < mine.size(); ++k)
            for (int c = 1; c < 5; ++c)
                EXPECT_NEAR(mine[k][c], theirs[k][c], 1e-6) << cases[i] << " piece " << k;
    }
}
