// View of the sampling editor: transform, zoom, scrolling, picking, display lists and clipping.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <random>
#include <sstream>

#include "postprocess/deal_deep_view.h"
#include "tests/postprocess/postprocess_test_support.h"

using namespace postprocess;

namespace {

// Pins down how the sampling editor's view turns record times and depths into pixels and back.
// Test cases start from a default view over an 800 by 600 area, set its scales, offsets or extents
// directly in its fields, call one operation and compare exact pixels or limits. Evenly spaced
// records from one helper feed picking and the display lists. Building the display lists stores
// the extents that scrolling and panning then rely on, so it comes first unless a test fills those
// extents by hand. Line clipping keeps no view state and is compared with Shapely, run in a Python
// process, over random segments.
DealDeepView view800x600()
{
    DealDeepView v;
    v.rcDraw = {0, 0, 800, 600};
    return v;
}

// Record k lies at k * stepCs with one shared depth, so series(4, 100) gives times 0, 100, 200 and
// 300. Picking and the visible range below depend on these rising times.
DealDeepRecords series(std::size_t count, std::int64_t stepCs, std::int32_t depth = 1000)
{
    DealDeepRecords r(count);
    for (std::size_t k = 0; k < count; ++k) {
        r[k].nTime = std::int64_t(k) * stepCs;
        r[k].nDepth = depth;
        r[k].szName = "P" + std::to_string(k);
        r[k].bNewPoint = 1;
    }
    return r;
}

} // namespace

TEST(SamplingViewTest, TransformZoomLimitsAndReset)
{
    DealDeepView v = view800x600();
    v.rcDraw = {10, 20, 810, 620};
    v.nOffsetX = -100;
    v.nOffsetY = 7;
    int sx = 0, sy = 0;
    // The default scales are 1 for time and 0.25 for depth. Scale, then add offset and the area's
    // corner: 1000 * 1 - 100 + 10 = 910, and 400 * 0.25 + 7 + 20 = 127.
    v.DataToScreen(1000, 400, sx, sy);
    EXPECT_EQ(sx, 910);
    EXPECT_EQ(sy, 127);
    std::int64_t t = 0;
    std::int32_t d = 0;
    v.ScreenToData(sx, sy, t, d);
    EXPECT_EQ(t, 1000);
    EXPECT_EQ(d, 400);

    struct Zoom {
        bool (DealDeepView::*step)();
        double DealDeepView::*scale;
        double limit;
    };
    // Member pointers let one loop drive all four zoom directions. Each starts from a fresh view,
    // because a step changes the scale in place and would shift the starting point of the next
    // case.
    for (const Zoom z : {Zoom{&DealDeepView::ZoomDepthIn, &DealDeepView::dDepthScale, 1.0},
                         Zoom{&DealDeepView::ZoomDepthOut, &DealDeepView::dDepthScale, 0.125},
                         Zoom{&DealDeepView::ZoomTimeIn, &DealDeepView::dTimeScale, 4.0},
                         Zoom{&DealDeepView::ZoomTimeOut, &DealDeepView::dTimeScale, 0.25}}) {
        DealDeepView w = view800x600();
        int steps = 0;
        // A step returns true as long as it changed the scale, so the loop ends only if the method
        // reports its limit. A step that kept returning true would hang the test.
        while ((w.*z.step)())
            ++steps;
        EXPECT_EQ(w.*z.scale, z.limit);
        EXPECT_LE(steps, 3);
        EXPECT_FALSE((w.*z.step)()); // at the limit nothing changes
        EXPECT_EQ(w.*z.scale, z.limit);
    }

    v.dTimeScale = 2.0;
    v.dDepthScale = 1.0;
    v.nTimeExtent = 50;
    v.nHorizontalPos = 9;
    // A reset keeps the time scale at 2 but puts the depth scale back to 0.25. The offsets return
    // to 0, the extent to 1 rather than 0, and the scroll position to 0.
    v.ResetView();
    EXPECT_EQ(v.dTimeScale, 2.0);
    EXPECT_EQ(v.dDepthScale, 0.25);
    EXPECT_EQ(v.nOffsetX, 0);
    EXPECT_EQ(v.nOffsetY, 0);
    EXPECT_EQ(v.nTimeExtent, 1);
    EXPECT_EQ(v.nHorizontalPos, 0);
}

// A time or depth far off the screen becomes a pixel at the drawing's limit, not an int overflow.
TEST(SamplingViewTest, FarValuesMapToTheEdgeOfTheDrawing)
{
    const DealDeepView v = view800x600();
    int sx = 0, sy = 0;
    // 2^50 does not fit a 32-bit int even at scale 1, so it has to be limited before the
    // conversion. Staying under INT_MAX / 2 means that two such pixels can still be added without
    // overflow.
    v.DataToScreen(std::int64_t(1) << 50, 0, sx, sy);
    EXPECT_GT(sx, 800);
    EXPECT_LT(sx, INT_MAX / 2);
    // The largest depth at scale 0.25 comes to about 2^29, which lies under INT_MAX / 2. The
    // negative time checks the limit on the other side.
    v.DataToScreen(-(std::int64_t(1) << 50), INT32_MAX, sx, sy);
    EXPECT_LT(sx, 0);
    EXPECT_GT(sx, INT_MIN / 2);
    EXPECT_GT(sy, 600);
    EXPECT_LT(sy, INT_MAX / 2);
}

TEST(SamplingViewTest, PickingIgnoresDepthAndTakesTheEarlierRecord)
{
    DealDeepView v = view800x600();
    DealDeepRecords r = series(4, 100);
    r[1].nTime = 200; // 0, 200, 203, 300: 200 and 203 lie within 5 px of each other at scale 1
    r[2].nTime = 203;
    r[1].nDepth = 0;
    r[2].nDepth = 5000;
    EXPECT_EQ(v.Pick(r, 202), 1); // 203 is nearer, but the earlier record in the array wins
    // 206 is 6 px from record 1 and so out of reach, but 3 px from record 2.
    EXPECT_EQ(v.Pick(r, 206), 2);
    EXPECT_EQ(v.Pick(r, 150), -1);
    EXPECT_EQ(v.Pick(r, 196), 1);
    EXPECT_EQ(v.Pick(r, 195), -1); // the tolerance is strict: |t - 200| < 5
    EXPECT_EQ(v.Pick({}, 10), -1);
    v.dTimeScale = 0.25; // 5 px are 20 cs
    // Pixel 48 at scale 0.25 is time 192. That is 8 cs from 200 and 11 cs from 203, both under 20,
    // so array order decides again.
    EXPECT_EQ(v.Pick(r, 48), 1);
}

TEST(SamplingViewTest, DisplayListsDrawDeepValuesAsZeroAndKeepThem)
{
    DealDeepView v = view800x600();
    DealDeepRecords work = series(30, 100);
    work[3].nDepth = 25000;
    work[4].nDepth = -25000;
    work[5].bSampled = 1;
    // Copied after the edits, so both series hold the same records and give equally long point
    // lists.
    const DealDeepRecords orig = work;
    v.nOffsetX = -250; // visible: times 250 .. 1050
    DisplayLists lists;
    v.BuildDisplayLists(orig, work, SummariseDepths(work), lists);
    ASSERT_TRUE(lists.bWorkVisible);
    // Records 3 .. 10 are on screen, widened by one on each side.
    EXPECT_EQ(lists.nFirstVisible, 2);
    // Index 0 is record 2, the extra one on the left, so points 1 and 2 are the records at 25000
    // and -25000. The list ends with record 11, which makes ten.
    ASSERT_EQ(lists.workPoints.size(), 10u);
    EXPECT_EQ(lists.origPoints.size(), 10u);
    EXPECT_EQ(lists.workPoints[1].y, 0); // 250 m drawn at 0
    EXPECT_EQ(lists.workPoints[2].y, 0);
    EXPECT_EQ(work[3].nDepth, 25000); // and kept
    ASSERT_EQ(lists.sampleLines.size(), 1u);
    EXPECT_EQ(lists.sampleLines[0].x1, 500 - 250);
    // 250 + 450 = 700 lies below the 600 px area, so a sampling line can run past the bottom edge.
    EXPECT_EQ(lists.sampleLines[0].y2, int(1000 * 0.25) + 450);
    // Neither 25000 nor -25000 stretches the depth extent; the ordinary depth of 1000 sets it.
    EXPECT_EQ(v.nDepthExtent, 1000);
    // The horizontal extent: last time less 95 % of the width.
    EXPECT_EQ(v.nTimeExtent, 2900 - 760);
    v.SetHorizontalPosition(1000);
    // Position 1000 is the far right of the scroll range and moves the view by the whole extent.
    // The last record then sits at pixel 2900 - 2140 = 760.
    EXPECT_EQ(v.nOffsetX, -2140);

    // Nothing of the working records on screen: extents untouched.
    v.nOffsetX = -100000;
    v.nTimeExtent = 77;
    v.BuildDisplayLists(orig, work, SummariseDepths(work), lists);
    EXPECT_FALSE(lists.bWorkVisible);
    EXPECT_EQ(v.nTimeExtent, 77);
}

TEST(SamplingViewTest, ShortSeriesAndPanLimits)
{
    DealDeepView v = view800x600();
    const DealDeepRecords work = series(3, 100); // 2 s, far shorter than the area
    DisplayLists lists;
    v.BuildDisplayLists(work, work, SummariseDepths(work), lists);
    // The last time is 200, so the extent is 200 - 760 = -560.
    EXPECT_LT(v.nTimeExtent, 0);
    v.SetHorizontalPosition(500);
    EXPECT_EQ(v.nOffsetX, 0); // no extent, no scrolling
    v.Pan(100, 100, 0, 0, 600, 600);
    EXPECT_EQ(v.nOffsetX, 0);
    EXPECT_LE(v.nOffsetY, DealDeepView::kPanLimit);

    DealDeepView w = view800x600();
    // No display lists are built for this view, so the extents that bound a pan are set by hand.
    w.nTimeExtent = 100000;
    w.nDepthExtent = 4000;
    w.Pan(400, 300, 0, 0, 900, 900); // dragged right and down: time 0 and depth 0 at most 30 px in
    EXPECT_EQ(w.nOffsetX, DealDeepView::kPanLimit);
    EXPECT_EQ(w.nOffsetY, DealDeepView::kPanLimit);
    w.Pan(400, 300, 0, 0, 0, 0); // dragged left and up: the series moves left
    EXPECT_LT(w.nOffsetX, 0);
    // A pan updates the scroll position as well, which keeps the scroll bar in step with the
    // offset.
    EXPECT_GT(w.nHorizontalPos, 0);
}

TEST(SamplingViewTest, DepthRulerLabels)
{
    struct Case {
        double scale;
        std::vector<double> first;
    };
    for (const Case& c : {Case{0.25, {0.0, 2.0, 4.0}}, Case{1.0, {0.0, 0.5, 1.0}}}) {
        DealDeepView v = view800x600();
        v.dDepthScale = c.scale;
        const auto ticks = v.DepthRuler();
        ASSERT_GE(ticks.size(), 3u);
        for (std::size_t k = 0; k < 3; ++k) {
            // Ticks stand 50 px apart whatever the scale; only the labels change. At 0.25, 50 px
            // cover 200 depth units, labelled 2.0; at 1.0 they cover 50, labelled 0.5.
            EXPECT_EQ(ticks[k].first, int(50 * k));
            EXPECT_DOUBLE_EQ(ticks[k].second, c.first[k]);
        }
    }
}

TEST(SamplingViewTest, ClipLineAgainstShapely)
{
    const int xmin = 0, xmax = 800, ymin = 0, ymax = 600;
    // Vertical sampling lines are cut exactly at the top and bottom.
    for (int x : {0, 1, 399, 800}) {
        // The limits go in as xmin, xmax, ymin, ymax, while Shapely's box below takes both minima
        // first. The x values 0 and 800 show that the side edges count as inside.
        const ClippedLine c = ClipLine(x, 0, x, 5000, xmin, xmax, ymin, ymax);
        EXPECT_TRUE(c.visible);
        EXPECT_EQ(c.x1, x);
        EXPECT_EQ(c.y1, 0);
        EXPECT_EQ(c.x2, x);
        EXPECT_EQ(c.y2, 600);
    }
    const ClippedLine left = ClipLine(-50, 10, -10, 500, xmin, xmax, ymin, ymax);
    EXPECT_FALSE(left.visible);
    // A line wholly outside comes back with -1000 in its coordinates, so callers have to test
    // visible before using them.
    EXPECT_EQ(left.x1, -1000);
    EXPECT_EQ(left.y2, -1000);

    // The fixed seed repeats the same segments on every run with a given standard library, so a
    // reported segment number can be looked up again.
    std::mt19937 random(22);
    std::uniform_int_distribution<int> coord(-3000, 3000);
    std::ostringstream input;
    std::vector<std::array<int, 4>> segments;
    for (int k = 0; k < 20000; ++k) {
        std::array<int, 4> s{coord(random), coord(random), coord(random), coord(random)};
        // The remainder runs from -6 to 6, so every fourth segment is nearly level.
        if (k % 4 == 0)
            s[3] = s[1] + (coord(random) % 7); // shallow segments, where truncation slides the ends
        segments.push_back(s);
        input << s[0] << ' ' << s[1] << ' ' << s[2] << ' ' << s[3] << '\n';
    }
    // The script prints exactly one line per segment, "none" included. Answer k therefore belongs
    // to segment k, and the size check below guards that pairing.
    const std::string script = R"(
import sys
from shapely.geometry import LineString, box
area = box(0, 0, 800, 600)
for line in sys.stdin:
    x1, y1, x2, y2 = map(float, line.split())
    g = LineString([(x1, y1), (x2, y2)]).intersection(area)
    if g.is_empty or g.geom_type != 'LineString':
        print('none')
    else:
        (a, b), (c, d) = g.coords[0], g.coords[-1]
        print(a, b, c, d)
)";
    std::vector<std::string> lines;
    ASSERT_TRUE(pytest::runProcess({"-c", QString::fromStdString(script)}, input.str(), lines));
    ASSERT_EQ(lines.size(), segments.size());
    int worst = 0;
    double worstDistance = 0;
    for (std::size_t k = 0; k < segments.size(); ++k) {
        const auto& s = segments[k];
        const ClippedLine c = ClipLine(s[0], s[1], s[2], s[3], xmin, xmax, ymin, ymax);
        if (lines[k] == "none") {
            // Touching a corner or an edge in a point may count as a one-pixel stroke.
            if (c.visible)
                EXPECT_LE(std::abs(c.x1 - c.x2) + std::abs(c.y1 - c.y2), 2) << k;
            continue;
        }
        ASSERT_TRUE(c.visible) << k << ": " << lines[k];
        const std::vector<double> e = pytest::numbers(lines[k]);
        const auto dist = [](double ax, double ay, double bx, double by) { return std::hypot(ax - bx, ay - by); };
        // Shapely's end order is not relied on: both pairings are measured by their worse end, and
        // the better pairing counts.
        const double same = std::max(dist(c.x1, c.y1, e[0], e[1]), dist(c.x2, c.y2, e[2], e[3]));
        const double swapped = std::max(dist(c.x1, c.y1, e[2], e[3]), dist(c.x2, c.y2, e[0], e[1]));
        const double d = std::min(same, swapped);
        if (d > worstDistance) {
            worstDistance = d;
            worst = int(k);
        }
    }
    // One pixel is the allowance for integer ends against exact ones. Only the worst segment is
    // reported, instead of up to 20000 failures.
    EXPECT_LE(worstDistance, 1.0) << "segment " << worst;
}
