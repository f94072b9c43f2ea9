/*
 * Checks the line planners AreaLayout, which fills a boundary with parallel lines, and
 * PerpendicularLayout, which sets cross lines along a base line. Each is tried on cases worked by
 * hand, on the drawn outline and the styling, on the size at which a layout is refused, and
 * against GEOS. Expected segments pass through Numbered, which gives them the names the planner
 * should have given, and ExpectLines compares them with the output. For GEOS, Ring writes the
 * points into a request, AskGeos returns one answer per request and Segs reads it back, so
 * requests and answers must stay in the same order. Throughout, x is north and y is east.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "layout_test_support.h"
#include "planning/area_layouts.h"

using namespace planning;

namespace {

// Sets the pen of the planned lines; the drawn boundary or base line keeps its own 0xFFC0C0.
const LayoutStyle kStyle{0x00FF00};

// Start and end of one expected line. For cross lines the start is the left end.
struct Seg {
    double sx, sy, ex, ey;
};

// The segments named prefix001, prefix002, ... in order.
std::vector<ExpectedLine> Numbered(const char* prefix, const std::vector<Seg>& segs)
{
    std::vector<ExpectedLine> lines;
    // The size before the push gives the number, so the first segment becomes 001.
    for (const Seg& s : segs)
        lines.push_back({NumberedName(prefix, (long long)lines.size() + 1), s.sx, s.sy, s.ex, s.ey});
    return lines;
}

// Reads an answer of segments separated by semicolons, four numbers each. A piece without exactly
// four numbers is skipped, so an empty answer gives no segments.
std::vector<Seg> Segs(const std::string& answer)
{
    std::vector<Seg> out;
    std::string rest = answer;
    // The step runs after the body has set `at`; when no semicolon is left it empties `rest`,
    // which ends the loop.
    for (std::size_t at; !rest.empty(); rest = at == std::string::npos ? "" : rest.substr(at + 1)) {
        at = rest.find(';');
        const auto v = Numbers(rest.substr(0, at));
        if (v.size() == 4)
            out.push_back({v[0], v[1], v[2], v[3]});
    }
    return out;
}

// The point count, then x and y of each point. Seventeen significant digits carry a double through
// text unchanged, so both sides work on identical coordinates.
std::string Ring(const std::vector<XY>& points)
{
    std::string text = std::to_string(points.size());
    char number[64];
    for (const XY& p : points) {
        std::snprintf(number, sizeof number, " %.17g %.17g", p.x, p.y);
        text += number;
    }
    return text;
}

} // namespace

// The first scan line lies half a spacing inside the area and the rest follow at full spacing: 100
// m at 40 with angle 0 gives offsets 20 and 60 from the east side, so y = 80 and 40. Crossings on
// a scan are paired even-odd. The three vertex cases fix who owns a shared vertex: an edge counts
// at its larger-u end and not at its smaller one. At x = 50 the crossings are then 0, 50, 50, 100
// for a vertex turning back at its largest u, but only 0 and 100 at its smallest.
TEST(AreaLayout, WorkedCases)
{
    const auto square = Pts({{0, 0}, {0, 100}, {100, 100}, {100, 0}});
    struct Case {
        const char* name;
        std::vector<XY> boundary;
        double spacing, angle;
        std::vector<Seg> want;
    } cases[] = {
        {"square across x, 5 m inside at both sides", square, 10, 90,
         {{5, 0, 5, 100}, {15, 0, 15, 100}, {25, 0, 25, 100}, {35, 0, 35, 100}, {45, 0, 45, 100},
          {55, 0, 55, 100}, {65, 0, 65, 100}, {75, 0, 75, 100}, {85, 0, 85, 100}, {95, 0, 95, 100}}},
        {"angle 0 runs north, scanned from the east side", square, 40, 0, {{0, 80, 100, 80}, {0, 40, 100, 40}}},
        {"angle 45 runs north-east", Pts({{0, 0}, {10, 10}, {5, 15}, {-5, 5}}), std::sqrt(50.0), 45,
         {{-2.5, 2.5, 7.5, 12.5}}},
        {"U shape: two lines on a scan, numbers follow",
         Pts({{0, 0}, {0, 30}, {100, 30}, {100, 20}, {10, 20}, {10, 10}, {100, 10}, {100, 0}}), 40, 90,
         {{20, 0, 20, 10}, {20, 20, 20, 30}, {60, 0, 60, 10}, {60, 20, 60, 30}}},
        {"spacing wider than the area: one line at half a spacing", square, 150, 90, {{75, 0, 75, 100}}},
        {"half a spacing beyond the area: none", square, 250, 90, {}},
        {"vertex passed through counts once", Pts({{0, 50}, {50, 100}, {100, 50}, {50, 0}}), 100, 90,
         {{50, 0, 50, 100}}},
        {"vertex turning back at its largest u counts twice",
         Pts({{0, 0}, {50, 50}, {0, 100}, {100, 100}, {100, 0}}), 100, 90, {{50, 0, 50, 50}, {50, 50, 50, 100}}},
        {"vertex turning back at its smallest u is not met",
         Pts({{0, 0}, {0, 100}, {100, 100}, {50, 50}, {100, 0}}), 100, 90, {{50, 0, 50, 100}}},
        {"self-crossing bow tie is filled even-odd", Pts({{0, 0}, {100, 100}, {100, 0}, {0, 100}}), 50, 90,
         {{25, 25, 25, 75}, {75, 25, 75, 75}}},
        {"two points give nothing", Pts({{0, 0}, {100, 0}}), 10, 90, {}},
        {"zero spacing gives nothing", square, 0, 90, {}},
    };
    for (const auto& c : cases) {
        const auto out = AreaLayout({c.boundary, c.spacing, c.angle, false}, kStyle);
        // Too few points or zero spacing still give a layout, just without lines; a false result
        // is kept for refusal.
        ASSERT_TRUE(out) << c.name;
        EXPECT_TRUE(out->polylines.empty()) << c.name;
        ExpectLines(out->lines, Numbered("A", c.want), c.name, 1e-9);
    }
}

TEST(AreaLayout, BoundaryDrawnClosedAndLinesStyled)
{
    const auto square = Pts({{0, 0}, {0, 100}, {100, 100}, {100, 0}});
    const auto out = AreaLayout({square, 10, 90, true}, kStyle);
    ASSERT_TRUE(out);
    ASSERT_EQ(out->polylines.size(), 1u);
    const auto& ring = *out->polylines[0];
    EXPECT_EQ(ring.name, "");
    EXPECT_EQ(ring.penColour, 0xFFC0C0u);
    // Four corners come back as five vertices, the first repeated at the end, with zero tolerance.
    ExpectPoints(ring.vertices, Pts({{0, 0}, {0, 100}, {100, 100}, {100, 0}, {0, 0}}), 0, "closed, not rotated");
    ASSERT_EQ(out->lines.size(), 10u);
    EXPECT_EQ(out->lines[0].penColour, 0x00FF00u);
    EXPECT_EQ(out->lines[0].labelColour, chart::kLabelGrey);
    EXPECT_EQ(out->lines[0].start.name, "");
}

TEST(AreaLayout, OversizedLayoutIsRefused)
{
    const auto tenKm = Pts({{0, 0}, {0, 10000}, {10000, 10000}, {10000, 0}});
    // 10,000 m at 0.001 m would need 10,000,000 scans.
    EXPECT_FALSE(AreaLayout({tenKm, 0.001, 90, true}, kStyle));
    EXPECT_FALSE(AreaLayout({tenKm, 0.0999, 90, true}, kStyle)) << "100,100 scans";
    // The limit is inclusive: 10,000 / 0.1 gives exactly 100,000 lines, which are still planned.
    const auto atLimit = AreaLayout({tenKm, 0.1, 90, false}, kStyle);
    ASSERT_TRUE(atLimit);
    EXPECT_EQ(atLimit->lines.size(), 100000u);
    // Numbers are padded to three digits but grow past them.
    EXPECT_EQ(atLimit->lines[999].name, "A1000");
    // A comb whose every scan line is cut into many pieces: few scans, too many lines.
    std::vector<XY> comb;
    // Each tooth is 5 m wide with a 5 m gap after it. Scans 10 m apart over x from -1 to 1000
    // number 100, and each meets 2000 teeth, so 200,000 lines would result.
    for (int t = 0; t < 2000; ++t) {
        comb.push_back(XY{{}, 0, t * 10.0, 0});
        comb.push_back(XY{{}, 1000, t * 10.0, 0});
        comb.push_back(XY{{}, 1000, t * 10.0 + 5, 0});
        comb.push_back(XY{{}, 0, t * 10.0 + 5, 0});
    }
    comb.push_back(XY{{}, -1, 20000, 0});
    comb.push_back(XY{{}, -1, -1, 0});
    EXPECT_FALSE(AreaLayout({comb, 10, 90, false}, kStyle));
}

// Each line is Shapely's intersection of its scan line with the polygon, on convex, U-shaped and
// random star boundaries at grid magnitudes in several directions.
TEST(AreaLayout, MatchesGeos)
{
    std::vector<std::vector<XY>> rings = {
        Pts({{3400000, 500000}, {3400000, 500800}, {3400600, 500900}, {3400700, 500100}}),
        Pts({{3400000, 500000}, {3400000, 500300}, {3401000, 500300}, {3401000, 500200}, {3400100, 500200},
             {3400100, 500100}, {3401000, 500100}, {3401000, 500000}}),
    };
    // A fixed seed repeats the same stars on each run.
    std::mt19937 rng(27);
    std::uniform_real_distribution<double> radius(200.0, 900.0);
    for (int r = 0; r < 4; ++r) {
        std::vector<XY> star;
        // 7, 12, 17 and 22 corners. The bearing grows steadily around the centre, so the outline
        // is jagged but never crosses itself.
        const int n = 7 + 5 * r;
        for (int i = 0; i < n; ++i) {
            const double a = 2 * M_PI * i / n, d = radius(rng);
            star.push_back(XY{{}, 3400000 + d * std::cos(a), 500000 + d * std::sin(a), 0});
        }
        rings.push_back(star);
    }
    const double angles[] = {90, 0, 33.3, 137, 271.7};
    std::vector<std::string> cases;
    std::vector<std::pair<std::size_t, double>> asked;
    for (std::size_t r = 0; r < rings.size(); ++r)
        for (double angle : angles) {
            char head[64];
            std::snprintf(head, sizeof head, "W %.17g 37.3 ", angle);
            cases.push_back(head + Ring(rings[r]));
            // Remembers which ring and angle made each request, since answers are matched by index
            // alone.
            asked.emplace_back(r, angle);
        }
    const auto answers = AskGeos(cases);
    ASSERT_EQ(answers.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // The spacing must equal the 37.3 written into the request.
        const auto out = AreaLayout({rings[asked[i].first], 37.3, asked[i].second, false}, kStyle);
        ASSERT_TRUE(out);
        const auto want = Segs(answers[i]);
        // Without this, an unreadable answer could match an empty layout.
        EXPECT_FALSE(want.empty());
        // Near 3,400,000 neighbouring doubles are about 5e-10 apart, so the 1e-9 of the worked
        // cases would be too tight here.
        ExpectLines(out->lines, Numbered("A", want), cases[i].substr(0, 40), 1e-6);
    }
}

// Lines stand at whole multiples of the spacing from the start of each segment, strictly before
// its end: 25 m at 10 gives 10 and 20, while 10 m at 10 gives none. Counting restarts at every
// vertex, but the names run on.
TEST(PerpendicularLayout, WorkedCases)
{
    struct Case {
        const char* name;
        std::vector<XY> base;
        double spacing, left, right;
        std::vector<Seg> want;
    } cases[] = {
        {"100 m at 10: none at either end", Pts({{0, 0}, {100, 0}}), 10, 5, 5,
         {{10, -5, 10, 5}, {20, -5, 20, 5}, {30, -5, 30, 5}, {40, -5, 40, 5}, {50, -5, 50, 5},
          {60, -5, 60, 5}, {70, -5, 70, 5}, {80, -5, 80, 5}, {90, -5, 90, 5}}},
        {"25 m at 10, left 10 right 20", Pts({{0, 0}, {25, 0}}), 10, 10, 20, {{10, -10, 10, 20}, {20, -10, 20, 20}}},
        {"segment not longer than the spacing", Pts({{0, 0}, {10, 0}}), 10, 5, 5, {}},
        {"repeated point", Pts({{0, 0}, {0, 0}}), 10, 5, 5, {}},
        {"two 30 m segments restart at the vertex", Pts({{0, 0}, {30, 0}, {30, 30}}), 10, 5, 5,
         {{10, -5, 10, 5}, {20, -5, 20, 5}, {35, 10, 25, 10}, {35, 20, 25, 20}}},
        {"negative offsets and spacing act as positive", Pts({{0, 0}, {25, 0}}), -10, -15, -1,
         {{10, -15, 10, 1}, {20, -15, 20, 1}}},
        {"left 0 starts on the base line", Pts({{0, 0}, {15, 0}}), 10, 0, 20, {{10, 0, 10, 20}}},
        {"running east the left end is north", Pts({{0, 0}, {0, 15}}), 10, 3, 4, {{3, 10, -4, 10}}},
        {"one point gives nothing", Pts({{0, 0}}), 10, 5, 5, {}},
        {"zero spacing gives nothing", Pts({{0, 0}, {100, 0}}), 0, 5, 5, {}},
    };
    for (const auto& c : cases) {
        const auto out = PerpendicularLayout({c.base, c.spacing, c.left, c.right, false}, kStyle);
        ASSERT_TRUE(out) << c.name;
        EXPECT_TRUE(out->polylines.empty()) << c.name;
        ExpectLines(out->lines, Numbered("V", c.want), c.name, 1e-9);
    }
}

TEST(PerpendicularLayout, BaseLineDrawnAndOversizedRefused)
{
    auto base = Pts({{0, 0}, {100, 0}});
    // A name and a height on one vertex show that the drawn base line carries both over.
    base[1].name = "B";
    base[1].z = 7;
    const auto out = PerpendicularLayout({base, 10, 5, 5, true}, kStyle);
    ASSERT_TRUE(out);
    ASSERT_EQ(out->polylines.size(), 1u);
    EXPECT_EQ(out->polylines[0]->name, "0");
    EXPECT_EQ(out->polylines[0]->penColour, 0xFFC0C0u);
    EXPECT_EQ(out->polylines[0]->vertices[1].name, "B");
    EXPECT_EQ(out->polylines[0]->vertices[1].z, 7);
    EXPECT_EQ(out->lines[0].penColour, 0x00FF00u);
    EXPECT_EQ(out->lines[0].labelColour, chart::kLabelGrey);

    const auto long10km = Pts({{0, 0}, {10000, 0}});
    EXPECT_FALSE(PerpendicularLayout({long10km, 0.001, 5, 5, true}, kStyle));
    // 49,999 lines on the first segment and 50,009 on the second: the limit applies to the sum, as
    // neither exceeds it alone.
    EXPECT_FALSE(PerpendicularLayout({Pts({{0, 0}, {5000, 0}, {10001, 0}}), 0.1, 5, 5, true}, kStyle))
        << "100,008 lines over two segments";
    // A line at the very end is not drawn, so the extra 0.05 m lets the 100,000th line, at 10,000
    // m, count.
    const auto atLimit = PerpendicularLayout({Pts({{0, 0}, {10000.05, 0}}), 0.1, 5, 5, false}, kStyle);
    ASSERT_TRUE(atLimit);
    EXPECT_EQ(atLimit->lines.size(), 100000u);
    // About 1.4e300 lines, more than an integer type can hold, must also be refused.
    EXPECT_FALSE(PerpendicularLayout({Pts({{0, 0}, {1e300, 1e300}}), 1, 5, 5, false}, kStyle));
}

TEST(PerpendicularLayout, MatchesGeos)
{
    std::mt19937 rng(123);
    std::uniform_real_distribution<double> step(-400.0, 400.0);
    std::vector<std::string> cases;
    std::vector<std::vector<XY>> bases;
    for (int i = 0; i < 6; ++i) {
        std::vector<XY> base{XY{{}, 3400000, 500000, 0}};
        // Random walks of 3 to 8 points, turning either way at each vertex.
        for (int k = 0; k < 2 + i; ++k)
            base.push_back(XY{{}, base.back().x + step(rng), base.back().y + step(rng), 0});
        bases.push_back(base);
        // Spacing, left and right here must match the arguments given to PerpendicularLayout
        // below.
        cases.push_back("V 17.5 12 30 " + Ring(base));
    }
    const auto answers = AskGeos(cases);
    ASSERT_EQ(answers.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto out = PerpendicularLayout({bases[i], 17.5, 12, 30, false}, kStyle);
        ASSERT_TRUE(out);
        ExpectLines(out->lines, Numbered("V", Segs(answers[i])), "case " + std::to_string(i), 1e-6);
    }
}
