/*
 * Checks the layouts that need no polyline, straight parallels of a two-point base and fans of
 * lines round a centre, and then adding a layout to a layer. The builders only compute: they
 * return a result that tests false when the layout is too large, and otherwise lines and arcs,
 * possibly none. AppendLayout is the separate step that puts such a result into a layer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <climits>

#include "planning/line_layouts.h"

using namespace planning;

namespace {

// Passed to the parallel layout as its line colour; labels get it only on the base line.
constexpr chart::ColorRef kPlan = 0x404080;

struct ExpectedLine {
    const char* name;
    double x1, y1, x2, y2;
};

// Compares the lines in order, and also holds each one to pen width 1 and style 0. A size mismatch
// ends this helper before it can index past the shorter list, but the calling test goes on.
void expectLines(const std::vector<chart::SurveyLine>& got, const std::vector<ExpectedLine>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(want[i].name);
        EXPECT_EQ(got[i].name, want[i].name);
        EXPECT_NEAR(got[i].start.x, want[i].x1, 1e-9);
        EXPECT_NEAR(got[i].start.y, want[i].y1, 1e-9);
        EXPECT_NEAR(got[i].end.x, want[i].x2, 1e-9);
        EXPECT_NEAR(got[i].end.y, want[i].y2, 1e-9);
        EXPECT_EQ(got[i].penWidth, 1);
        EXPECT_EQ(got[i].penStyle, 0);
    }
}

} // namespace

TEST(ParallelLayout, Cases)
{
    // The inputs are start x and y, end x and y, spacing, left count, right count and whether to
    // draw the base. Left of a base along +x is -y, and left of one along +y is +x. When start and
    // end coincide the direction is taken as +x, so (7,7) at spacing 3 gives y = 4 on the left and
    // y = 10 on the right.
    struct {
        const char* name;
        ParallelLayoutInput in;
        std::vector<ExpectedLine> lines;
    } cases[] = {
        {"base north, two left, one right, base drawn",
         {0, 0, 100, 0, 10, 2, 1, true},
         {{"center", 0, 0, 100, 0}, {"L001", 0, -10, 100, -10}, {"L002", 0, -20, 100, -20}, {"R001", 0, 10, 100, 10}}},
        {"nothing asked", {0, 0, 100, 0, 10, 0, 0, false}, {}},
        {"spacing 0 lies on the base", {0, 0, 0, 50, 0, 1, 1, false}, {{"L001", 0, 0, 0, 50}, {"R001", 0, 0, 0, 50}}},
        {"base east: left is north", {0, 0, 0, 50, 5, 1, 0, false}, {{"L001", 5, 0, 5, 50}}},
        {"start on end: points shifted along y", {7, 7, 7, 7, 3, 1, 1, false}, {{"L001", 7, 4, 7, 4}, {"R001", 7, 10, 7, 10}}},
        {"negative counts add nothing", {0, 0, 100, 0, 10, -3, -1, false}, {}},
    };
    // A case with no lines must still return a layout, since an empty layout is not a refusal.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto out = StraightParallelLayout(c.in, kPlan);
        ASSERT_TRUE(out);
        expectLines(out->lines, c.lines);
        for (const auto& line : out->lines) {
            EXPECT_EQ(line.penColour, kPlan);
            EXPECT_EQ(line.labelColour, line.name == "center" ? kPlan : chart::kLabelGrey);
        }
    }
}

TEST(LineLayouts, OversizedLayoutsAreRefused)
{
    // The limit counts the base as well: 50000 + 49999 + 1 is 100000 and passes, and one more line
    // is refused.
    EXPECT_TRUE(StraightParallelLayout({0, 0, 1, 0, 1, 50000, 49999, true}, kPlan));
    EXPECT_FALSE(StraightParallelLayout({0, 0, 1, 0, 1, 50000, 50000, true}, kPlan));
    // Summed in a 32-bit int, these counts and the base would wrap to -1 and slip under the limit,
    // so the total has to be taken in a wider type.
    EXPECT_FALSE(StraightParallelLayout({0, 0, 1, 0, 1, INT_MAX, INT_MAX, true}, kPlan));
    FanLayoutInput fan;
    fan.count = 100000;
    EXPECT_TRUE(FanLayout(fan));
    fan.count = 1000000;
    EXPECT_FALSE(FanLayout(fan));
}

TEST(FanLayout, Cases)
{
    // Only the centre is set, so this also pins the defaults: ten lines from azimuth 240 in steps
    // of 5, radii 100 and 80, and no boundary arcs.
    FanLayoutInput defaults;
    defaults.centreX = 1000;
    defaults.centreY = 2000;
    const auto out = FanLayout(defaults);
    ASSERT_TRUE(out);
    ASSERT_EQ(out->lines.size(), 10u);
    EXPECT_TRUE(out->arcs.empty());
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        const chart::SurveyLine& l = out->lines[i];
        // Azimuths are measured from +x towards +y, which is why the cosine goes with x and the
        // sine with y.
        const double az = (240.0 + 5.0 * i) * M_PI / 180;
        EXPECT_EQ(l.name, std::string("Arc0") + (i + 1 < 10 ? "0" : "") + std::to_string(i + 1));
        EXPECT_NEAR(l.start.x, 1000 + 100 * std::cos(az), 1e-9); // inner radius 100 ...
        EXPECT_NEAR(l.start.y, 2000 + 100 * std::sin(az), 1e-9);
        EXPECT_NEAR(l.end.x, 1000 + 80 * std::cos(az), 1e-9); // ... inwards to 80
        EXPECT_NEAR(l.end.y, 2000 + 80 * std::sin(az), 1e-9);
        EXPECT_EQ(l.penColour, 0u);
        EXPECT_EQ(l.labelColour, chart::kLabelGrey);
    }

    // Step 0: every line on the start azimuth; a step past a full turn goes on unreduced.
    FanLayoutInput same = defaults;
    same.stepAngle = 0;
    const auto coincide = FanLayout(same);
    for (const auto& l : coincide->lines)
        EXPECT_NEAR(l.end.x, out->lines[0].end.x, 1e-9);
    // The third line stands at 350 + 2 * 20 = 390 degrees, the same direction as 30, so its end
    // has y = 2000 + 80 * 0.5 = 2040.
    FanLayoutInput around = defaults;
    around.startAngle = 350;
    around.stepAngle = 20;
    around.count = 3;
    const auto wrapped = FanLayout(around);
    EXPECT_NEAR(wrapped->lines[2].end.y, 2000 + 80 * std::sin(390 * M_PI / 180), 1e-9);

    // The boundary: inner arc then outer, from the first to the last azimuth; count 1 gives equal ends,
    // count 0 no lines but arcs ending a step before the start.
    struct {
        // The end azimuth is start + step * (count - 1): 240 + 5 * 9 = 285 for ten lines, 240 for
        // one and 235 for none.
        int count;
        double end;
    } arcs[] = {{10, 285}, {1, 240}, {0, 235}};
    for (const auto& c : arcs) {
        FanLayoutInput b = defaults;
        b.drawBoundary = true;
        b.count = c.count;
        const auto r = FanLayout(b);
        ASSERT_EQ(r->arcs.size(), 2u);
        EXPECT_EQ(r->lines.size(), std::size_t(c.count));
        EXPECT_DOUBLE_EQ(r->arcs[0].radius, 100);
        EXPECT_DOUBLE_EQ(r->arcs[1].radius, 80);
        for (const auto& arc : r->arcs) {
            EXPECT_DOUBLE_EQ(arc.startAzimuth, 240);
            EXPECT_DOUBLE_EQ(arc.endAzimuth, c.end);
            EXPECT_NEAR(arc.startPoint.x, 1000 + arc.radius * std::cos(240 * M_PI / 180), 1e-6);
        }
    }
}

TEST(LineLayouts, AppendPublishesOnce)
{
    chart::CLayer layer;
    // The layer starts with one line so that the test can see the layout go in behind it.
    layer.m_lines.m_lines.Append(chart::SurveyLine{});
    // This snapshot is held across the append. Appending must build a new list rather than change
    // the one a reader already has.
    const auto before = layer.m_lines.m_lines.Get();
    const auto out = StraightParallelLayout({0, 0, 100, 0, 10, 3, 3, true}, kPlan);
    AppendLayout(layer, *out);
    const auto after = layer.m_lines.m_lines.Get();
    EXPECT_EQ(before->size(), 1u); // a reader's snapshot stays as it was
    // One old line plus the base and three lines on each side makes 8, in the layout's own order,
    // so the base is at index 1 and R003 at index 7.
    ASSERT_EQ(after->size(), 8u);
    EXPECT_EQ((*after)[1].name, "center");
    EXPECT_EQ((*after)[7].name, "R003");
}
