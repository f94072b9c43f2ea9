/*
 * Checks four layouts: lines across an area, parallels of a polyline, cross lines along a
 * polyline, and the channel route. Each builder returns a result that tests false when the layout
 * would be too large, and a present but possibly empty layout when the input gives nothing to
 * draw. The tests keep the two apart by checking the result before its contents. Most cases are
 * small shapes whose points can be worked out by hand, with x north and y east.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "layout_test_support.h"
#include "planning/plan_layouts.h"

using namespace planning;

namespace {

// The line colour passed in; bases, rings and the whole channel route are expected in fixed
// colours instead.
constexpr chart::ColorRef kStyle = 0x00FF00;

} // namespace

TEST(PlanAreaLayout, WorkedCases)
{
    // Angle 90 runs the lines along +y. They start one spacing in from the low x side, so at
    // spacing 10 they lie at x = 10 to 90, and the tenth at 100 would be outside the width of 95.
    const auto rect = Pts({{0, 0}, {0, 100}, {95, 100}, {95, 0}});
    std::vector<ExpectedLine> nine;
    for (int i = 1; i <= 9; ++i)
        nine.push_back({NumberedName("Area", i), 10.0 * i, 0, 10.0 * i, 100});
    // The concave shape has a notch from y = 10 to y = 20 for x above 10. The single line at x =
    // 20 is cut there into two pieces, and numbering counts lines and not pieces, so both are
    // Area001.
    struct Case {
        const char* name;
        std::vector<XY> boundary;
        double angle, spacing;
        std::vector<ExpectedLine> want;
    } cases[] = {
        {"rectangle across x", rect, 90, 10, nine},
        {"negative spacing acts as positive", rect, 90, -10, nine},
        {"zero spacing gives none", rect, 90, 0, {}},
        {"concave: two pieces share their line's name",
         Pts({{0, 0}, {0, 30}, {25, 30}, {25, 20}, {10, 20}, {10, 10}, {25, 10}, {25, 0}}), 90, 20,
         {{"Area001", 20, 0, 20, 10}, {"Area001", 20, 20, 20, 30}}},
        {"two points give nothing", Pts({{0, 0}, {0, 100}}), 90, 10, {}},
    };
    for (const auto& c : cases) {
        const auto out = PlanAreaLayout({c.boundary, c.angle, c.spacing, false}, kStyle);
        ASSERT_TRUE(out) << c.name;
        EXPECT_TRUE(out->polylines.empty()) << c.name;
        ExpectLines(out->lines, c.want, c.name);
    }
}

TEST(PlanAreaLayout, AngleIsPackedDegreesAndBoundaryCloses)
{
    const auto square = Pts({{0, 0}, {0, 1000}, {1000, 1000}, {1000, 0}});
    // 45.3 is read as 45 degrees 30 minutes, which is 45.5 in decimal degrees.
    const auto out = PlanAreaLayout({square, 45.3, 50, true}, kStyle);
    ASSERT_TRUE(out);
    // Without this check an empty layout would pass the loop below with nothing tested.
    ASSERT_FALSE(out->lines.empty());
    for (const auto& l : out->lines) {
        const double azimuth = std::atan2(l.end.y - l.start.y, l.end.x - l.start.x) * 180 / M_PI;
        EXPECT_NEAR(azimuth, 45.5, 1e-9) << l.name << " runs at 45°30'";
        EXPECT_EQ(l.penColour, 0x00FF00u);
    }
    ASSERT_EQ(out->polylines.size(), 1u);
    EXPECT_EQ(out->polylines[0]->name, "");
    EXPECT_EQ(out->polylines[0]->penColour, 0xFFC0C0u);
    // The four input points come back as five, because the ring repeats its first point to close.
    ExpectPoints(out->polylines[0]->vertices, Pts({{0, 0}, {0, 1000}, {1000, 1000}, {1000, 0}, {0, 0}}), 0, "ring");

    const auto tenKm = Pts({{0, 0}, {0, 10000}, {10000, 10000}, {10000, 0}});
    // 10000 / 0.001 would be ten million lines and is refused; 10000 / 0.1 is about a hundred
    // thousand and still passes.
    EXPECT_FALSE(PlanAreaLayout({tenKm, 90, 0.001, false}, kStyle));
    EXPECT_TRUE(PlanAreaLayout({tenKm, 90, 0.1, false}, kStyle));
}

TEST(PolylineParallelLayout, OffsetsNamesAndBase)
{
    auto base = Pts({{0, 0}, {100, 0}, {100, 100}});
    // A name and a z on one vertex show that the drawn base keeps the whole points, which
    // ExpectPoints cannot tell since it compares x and y alone.
    base[2].name = "end";
    base[2].z = 4;
    const auto out = PolylineParallelLayout({base, 10, 2, 1, true}, kStyle);
    ASSERT_TRUE(out);
    // The base comes last here, after the left and right lines, whereas ParallelLayout puts it
    // first. At the bend each left line moves out by its own distance in both x and y, so L2 has
    // its corner at (120,-20).
    const struct {
        const char* name;
        std::vector<XY> vertices;
        chart::ColorRef colour;
    } want[] = {{"L1", Pts({{0, -10}, {110, -10}, {110, 100}}), 0x00FF00},
                {"L2", Pts({{0, -20}, {120, -20}, {120, 100}}), 0x00FF00},
                {"R1", Pts({{0, 10}, {90, 10}, {90, 100}}), 0x00FF00},
                {"Center", base, 0xFFC0C0}};
    ASSERT_EQ(out->polylines.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(out->polylines[i]->name, want[i].name);
        EXPECT_EQ(out->polylines[i]->penColour, want[i].colour) << want[i].name;
        ExpectPoints(out->polylines[i]->vertices, want[i].vertices, 1e-9, want[i].name);
    }
    EXPECT_EQ(out->polylines[3]->vertices[2].name, "end");
    EXPECT_EQ(out->polylines[3]->vertices[2].z, 4);
}

TEST(PolylineParallelLayout, NoBaseLineAddsNothingAndOversizedIsRefused)
{
    // No points, one point and two equal points all lack a direction to offset from. The result is
    // an empty layout, not a refusal, and even the base asked for is left out.
    for (const auto& base : {Pts({}), Pts({{5, 5}}), Pts({{5, 5}, {5, 5}})}) {
        EXPECT_FALSE(HasBaseLine(base));
        const auto out = PolylineParallelLayout({base, 10, 3, 3, true}, kStyle);
        ASSERT_TRUE(out);
        EXPECT_EQ(out->Count(), 0u) << "no empty L/R polylines";
    }
    // Repeated points do no harm as long as some point differs.
    EXPECT_TRUE(HasBaseLine(Pts({{5, 5}, {5, 5}, {6, 5}})));
    // 100000 left and 1 right are one line over the limit. Below, a negative count adds nothing.
    EXPECT_FALSE(PolylineParallelLayout({Pts({{0, 0}, {1, 0}}), 1, 100000, 1, false}, kStyle));
    const auto none = PolylineParallelLayout({Pts({{0, 0}, {1, 0}}), 1, -4, 0, false}, kStyle);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->Count(), 0u);
}

TEST(CrossLineLayout, WorkedCases)
{
    // Lines stand at whole spacings from the start of each segment, with none at the start itself.
    // On the bent base the first segment gives x = 10 and its last 5 are not carried over, so the
    // second line is 10 into the next segment, at (15,10). That segment runs along +y with its
    // left at +x, so the line goes from x = 16 to x = 14. The numbers run on across segments.
    struct Case {
        const char* name;
        std::vector<XY> base;
        double left, right, spacing;
        std::vector<ExpectedLine> want;
    } cases[] = {
        {"25 m at 10", Pts({{0, 0}, {25, 0}}), 10, 20, 10, {{"L001", 10, -10, 10, 20}, {"L002", 20, -10, 20, 20}}},
        {"an exact multiple reaches the segment's end", Pts({{0, 0}, {25, 0}}), 1, 1, 12.5,
         {{"L001", 12.5, -1, 12.5, 1}, {"L002", 25, -1, 25, 1}}},
        {"every segment shorter than the spacing", Pts({{0, 0}, {4, 0}, {4, 4}}), 10, 10, 5, {}},
        {"counting restarts on each segment", Pts({{0, 0}, {15, 0}, {15, 15}}), 1, 1, 10,
         {{"L001", 10, -1, 10, 1}, {"L002", 16, 10, 14, 10}}},
        {"zero spacing", Pts({{0, 0}, {25, 0}}), 1, 1, 0, {}},
    };
    for (const auto& c : cases) {
        const auto out = CrossLineLayout({c.base, c.left, c.right, c.spacing, false}, kStyle);
        ASSERT_TRUE(out) << c.name;
        EXPECT_TRUE(out->polylines.empty());
        ExpectLines(out->lines, c.want, c.name);
    }
    const auto drawn = CrossLineLayout({Pts({{0, 0}, {25, 0}}), 1, 1, 10, true}, kStyle);
    ASSERT_EQ(drawn->polylines.size(), 1u);
    EXPECT_EQ(drawn->polylines[0]->name, "Center");
    // Ten million lines are refused, as in the area layout.
    EXPECT_FALSE(CrossLineLayout({Pts({{0, 0}, {10000, 0}}), 1, 1, 0.001, false}, kStyle));
}

TEST(ChannelRouteLayout, StraightAxis)
{
    const auto route = ChannelRouteLayout({Pts({{0, 0}, {100, 0}}), 20, 40, 30}, 0);
    ASSERT_TRUE(route);
    const auto& e = route->entities;
    // Each side gives its inner edge and then its boundary, and the axis comes last, unlike
    // ChannelLayout, which starts with the axis.
    const struct {
        const char* name;
        double y;
        chart::ColorRef colour;
        int style;
    } want[] = {{"C1", -10, 0xFFC0C0, 0},
                {"CHANNEL-11-40.000", -20, 0xFF0000, 2},
                {"C3", 10, 0xFFC0C0, 0},
                {"CHANNEL-12-40.000", 20, 0xFF0000, 2},
                {"C0", 0, 0xFFC0C0, 0}};
    ASSERT_EQ(e.polylines.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(e.polylines[i]->name, want[i].name);
        EXPECT_EQ(e.polylines[i]->penColour, want[i].colour) << want[i].name;
        EXPECT_EQ(e.polylines[i]->penStyle, want[i].style) << want[i].name;
        ExpectPoints(e.polylines[i]->vertices, Pts({{0, want[i].y}, {100, want[i].y}}), 1e-9, want[i].name);
    }
    // The first two are the vertex lines, one for each axis point, running from right to left. The
    // survey lines follow, running from left to right at 30, 60 and 90, and their numbering starts
    // again at C001, so names repeat.
    ExpectLines(e.lines,
                     {{"C001", 0, 20, 0, -20},
                      {"C002", 100, 20, 100, -20},
                      {"C001", 30, -20, 30, 20},
                      {"C002", 60, -20, 60, 20},
                      {"C003", 90, -20, 90, 20}},
                     "cross and survey lines");
    for (const auto& l : e.lines) {
        EXPECT_EQ(l.penColour, 0xFFC0C0u);
        EXPECT_EQ(l.labelColour, chart::kLabelGrey);
    }
    ExpectPoints(route->leftBoundary, Pts({{0, -20}, {100, -20}}), 1e-9, "left boundary");
    // The number in a boundary's name is the existing count plus one, so 0 gives 11 and 4 gives
    // 51.
    EXPECT_EQ(ChannelRouteLayout({Pts({{0, 0}, {100, 0}}), 20, 40, 30}, 4)->entities.polylines[1]->name,
              "CHANNEL-51-40.000");
}

TEST(ChannelRouteLayout, BendKeepsEachSegmentsLinesInItsStrip)
{
    const auto route = ChannelRouteLayout({Pts({{0, 0}, {100, 0}, {100, 100}}), 20, 40, 30}, 0);
    ASSERT_TRUE(route);
    const auto& lines = route->entities.lines;
    // Three axis points give three vertex lines, which come before all survey lines; the loop
    // below relies on that when it starts at index 3.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[1].name, "C002");
    EXPECT_NEAR(lines[1].start.x, 80, 1e-9) << "the bend's line joins the mitre points";
    EXPECT_NEAR(lines[1].start.y, 20, 1e-9);
    EXPECT_NEAR(lines[1].end.x, 120, 1e-9);
    EXPECT_NEAR(lines[1].end.y, -20, 1e-9);
    // Survey lines of the first segment run at constant x and end on the mitre edge y = 100 - x
    // beyond x = 80; those of the second run at constant y between x = 80 and x = 120.
    for (std::size_t i = 3; i < lines.size(); ++i) {
        const auto& l = lines[i];
        // At 30 apart a station falls on x = 120, where the first strip has shrunk to its corner
        // (120,-20). It must not leave a line of no length.
        EXPECT_GT(std::hypot(l.end.x - l.start.x, l.end.y - l.start.y), 1e-6) << l.name << " has a length";
        const bool first = std::fabs(l.start.x - l.end.x) < 1e-9;
        if (first) {
            EXPECT_LE(l.start.x, 120 + 1e-9) << l.name;
            // At x = 90 a line runs from y = -20 up to the mitre edge at y = 10, which is 30 long,
            // or 120 - 90. Up to x = 80 it has the full width of 40.
            EXPECT_NEAR(std::fabs(l.end.y - l.start.y), l.start.x <= 80 ? 40 : 120 - l.start.x, 1e-9);
        } else {
            EXPECT_NEAR(l.start.y, l.end.y, 1e-9) << l.name;
            EXPECT_GE(std::min(l.start.x, l.end.x), 80 - 1e-9) << l.name;
            EXPECT_LE(std::max(l.start.x, l.end.x), 120 + 1e-9) << l.name;
        }
    }
}

TEST(ChannelRouteLayout, DegenerateAndOversized)
{
    // One point or two equal points give a layout with nothing in it, not a refusal, so reading
    // through the result is valid.
    EXPECT_EQ(ChannelRouteLayout({Pts({{0, 0}}), 20, 40, 30}, 0)->entities.Count(), 0u);
    EXPECT_EQ(ChannelRouteLayout({Pts({{0, 0}, {0, 0}}), 20, 40, 30}, 0)->entities.Count(), 0u);
    // Spacing 0 drops the survey lines alone; the five polylines and the two vertex lines stay.
    const auto noSpacing = ChannelRouteLayout({Pts({{0, 0}, {100, 0}}), 20, 40, 0}, 0);
    EXPECT_EQ(noSpacing->entities.polylines.size(), 5u);
    EXPECT_EQ(noSpacing->entities.lines.size(), 2u) << "only the vertex lines";
    const auto noWidth = ChannelRouteLayout({Pts({{0, 0}, {100, 0}}), 0, 0, 10}, 0);
    EXPECT_EQ(noWidth->entities.lines.size(), 2u) << "a strip without area has no survey lines";
    // Refused for its ten million survey lines, unlike the empty results above.
    EXPECT_FALSE(ChannelRouteLayout({Pts({{0, 0}, {10000, 0}}), 20, 40, 0.001}, 0));
}
