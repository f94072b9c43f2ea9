// The drawing arithmetic of the vessel shape design: mapping, zoom steps, fitting, snaps, hit test,
// dragging and new point names.
#include <gtest/gtest.h>

#include "devices/boat_design_geometry.h"
#include "platform/pixel.h"

using namespace devices;

namespace {

BoatCanvasView view(double cx, double cy, double m, int p, int w, int h)
{
    BoatCanvasView v;
    v.centreX = cx, v.centreY = cy, v.scale = {m, p}, v.width = w, v.height = h;
    return v;
}

// One pixel per metre, (0, 0) at (500, 500): pixel = (500 + x, 500 - y).
const BoatCanvasView kUnitView = view(0, 0, 1.0, 1, 1000, 1000);

} // namespace

TEST(BoatDesignGeometry, MappingBothWays)
{
    const struct {
        const char* what;
        BoatCanvasView v;
        double x, y;
        PixelPoint pixel;
    } cases[] = {
        {"initial scale, origin", view(0, 0, 5.0, 30, 400, 300), 0, 0, {200, 150}},
        {"initial scale, one cell up right", view(0, 0, 5.0, 30, 400, 300), 5, 5, {230, 120}},
        {"initial scale, below left", view(0, 0, 5.0, 30, 400, 300), -2.5, -1, {185, 156}},
        {"finest, moved centre, odd frame", view(10, -4, 0.25, 120, 401, 301), 10.5, -4.25, {440, 270}},
        {"coarse", view(0, 0, 80, 30, 400, 300), 160, -80, {260, 180}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.v.ModelToPixel(c.x, c.y), c.pixel) << c.what;
        double x = 0, y = 0;
        c.v.PixelToModel(c.pixel, x, y);
        EXPECT_DOUBLE_EQ(x, c.x) << c.what;
        EXPECT_DOUBLE_EQ(y, c.y) << c.what;
    }
    // Pixels truncate toward zero, not down.
    EXPECT_EQ(view(0, 0, 5.0, 30, 0, 0).ModelToPixel(-0.1, 0.1), (PixelPoint{0, 0}));
    EXPECT_EQ(view(0, 0, 5.0, 30, 0, 0).ModelToPixel(-0.2, -0.2), (PixelPoint{-1, 1}));
    // Far off, a point stays on its side of the canvas instead of wrapping to the other.
    EXPECT_EQ(kUnitView.ModelToPixel(1e12, -1e12), (PixelPoint{platform::kPixelReach, platform::kPixelReach}));
    EXPECT_EQ(kUnitView.ModelToPixel(-1e12, 1e300), (PixelPoint{-platform::kPixelReach, -platform::kPixelReach}));
}

TEST(BoatDesignGeometry, ZoomStepSequences)
{
    const std::vector<BoatGridScale> in = {{2.5, 30},     {1.25, 30},  {0.625, 30}, {0.3125, 30},
                                           {0.15625, 30}, {0.25, 60},  {0.25, 120}, {0.25, 120}};
    BoatGridScale s;
    for (const BoatGridScale& expected : in) {
        s = NextZoomInStep(s);
        EXPECT_EQ(s, expected) << expected.cellMetres << " m per " << expected.cellPixels;
    }
    const std::vector<BoatGridScale> out = {{0.25, 60}, {0.25, 30}, {0.5, 30},  {1, 30},  {2, 30}, {4, 30},
                                            {8, 30},    {16, 30},   {32, 30},   {64, 30}, {64, 30}};
    for (const BoatGridScale& expected : out) {
        s = NextZoomOutStep(s);
        EXPECT_EQ(s, expected) << expected.cellMetres << " m per " << expected.cellPixels;
    }
    s = {};
    for (double expected : {10.0, 20.0, 40.0, 80.0, 80.0})
        EXPECT_EQ(s = NextZoomOutStep(s), (BoatGridScale{expected, 30}));
}

TEST(BoatDesignGeometry, FitView)
{
    const struct {
        const char* what;
        std::vector<BoatDesignShape> outline;
        std::vector<BoatDesignPoint> anchors;
        BoatGridScale scale;
        double cx, cy;
    } cases[] = {
        {"on the X axis: the finest step", {{-3, 0, 5, 0}}, {}, {0.25, 120}, 1, 0},
        {"tall: zooms out until it fits", {{0, -20, 0, 40}}, {}, {10, 30}, 0, 10},
        {"small: stops before the step too fine", {{-1, -1, 1, 1}}, {}, {0.3125, 30}, 0, 0},
        {"a single point: unchanged", {}, {{"a", 7, 7, 0}}, {5, 30}, 0, 0},
        {"anchors count", {}, {{"a", 2, 2, 0}, {"b", 4, 4, 0}}, {1.25, 30}, 3, 3},
    };
    for (const auto& c : cases) {
        CBoatShape shape;
        shape.outline = c.outline;
        shape.anchors = c.anchors;
        BoatCanvasView v = view(0, 0, 5.0, 30, 400, 300);
        FitView(v, shape);
        EXPECT_EQ(v.scale, c.scale) << c.what;
        EXPECT_DOUBLE_EQ(v.centreX, c.cx) << c.what;
        EXPECT_DOUBLE_EQ(v.centreY, c.cy) << c.what;
    }
}

TEST(BoatDesignGeometry, GridSnap)
{
    const BoatCanvasView v = view(0, 0, 5.0, 30, 400, 300); // origin (200, 150)
    const struct {
        PixelPoint from, to;
        bool snapped;
    } cases[] = {
        {{214, 165}, {200, 150}, true}, // half a cell exactly stays on the near node
        {{216, 134}, {230, 120}, true}, // past half: away from the origin, both signs
        {{184, 150}, {170, 150}, true},
        {{398, 10}, {398, 10}, false}, // the node (410, 0) lies outside the frame
        {{10, 299}, {20, 300}, false},  // the bottom edge is outside
    };
    for (const auto& c : cases) {
        PixelPoint p = c.from;
        EXPECT_EQ(SnapToGrid(v, p), c.snapped) << c.from.x << "," << c.from.y;
        EXPECT_EQ(p, c.snapped ? c.to : c.from) << c.from.x << "," << c.from.y;
    }
}

TEST(BoatDesignGeometry, EndpointSnapTakesExactPointsAndSkipsTheCurrentItem)
{
    const BoatCanvasView v = view(0, 0, 5.0, 30, 400, 300);
    CBoatShape shape;
    shape.outline = {{1.234, 0, 10, 0}};
    shape.anchors = {{"a", -4.001, 2, 0}};
    PixelPoint p{210, 160}; // 1.234 m is at pixel 207
    double x = 0, y = 0;
    ASSERT_TRUE(SnapToEndpoint(v, shape, p, x, y));
    EXPECT_EQ(p, (PixelPoint{207, 150}));
    EXPECT_EQ(x, 1.234);

    shape.current.kind = 11; // the segment is selected: the anchor attracts, though farther
    shape.current.row = 0;
    p = {190, 150};
    x = y = 0;
    ASSERT_TRUE(SnapToEndpoint(v, shape, p, x, y));
    EXPECT_EQ(x, -4.001);
    EXPECT_EQ(y, 2);
    shape.current.kind = 2;
    p = {180, 138};
    EXPECT_TRUE(SnapToEndpoint(v, shape, p, x, y)); // the segment's start, 29.5 px away
    p = {170, 160};
    EXPECT_FALSE(SnapToEndpoint(v, shape, p, x, y)); // one cell or more from everything
    EXPECT_EQ(p, (PixelPoint{170, 160}));

    // Both snaps: a point wins over the grid.
    shape.current.kind = 0;
    p = {210, 160};
    SnapPoint(v, shape, {true, true}, p, x, y);
    EXPECT_EQ(x, 1.234);
    p = {261, 146};
    SnapPoint(v, shape, {true, true}, p, x, y);
    EXPECT_EQ(p, (PixelPoint{260, 150}));
    EXPECT_DOUBLE_EQ(x, 10);
    EXPECT_DOUBLE_EQ(y, 0);
}

TEST(BoatDesignGeometry, HitTestAtEightPixels)
{
    CBoatShape shape;
    shape.outline = {{0, 0, 400, 90}};   // pixels (500, 500) to (900, 410)
    shape.anchors = {{"a", -100, 0, 0}}; // pixel (400, 500)
    shape.offsets = {{"o", 400, 90, 0}, {"p", 0, -100, 0}};
    const struct {
        const char* what;
        PixelPoint click;
        int kind, row;
    } cases[] = {
        {"the line at 7.9 px", {536, 500}, 1, 0},
        {"the line at 8.1 px", {537, 500}, 0, -1},
        {"the start", {505, 506}, 11, 0},
        {"the end before the offset lying there", {900, 417}, 12, 0},
        {"beyond the end, on the line", {1000, 389}, 0, -1},
        {"an anchor at 8 px", {400, 508}, 0, -1},
        {"an anchor at 7.8 px", {395, 506}, 2, 0},
        {"the second offset", {500, 607}, 3, 1},
    };
    for (const auto& c : cases) {
        const BoatShapeItem hit = HitTestSelect(kUnitView, shape, c.click);
        EXPECT_EQ(hit.kind, c.kind) << c.what;
        EXPECT_EQ(hit.row, c.row) << c.what;
    }
    EXPECT_EQ(HitTestSelect(kUnitView, shape, {500, 607}).point.name, "p");
    EXPECT_EQ(HitTestSelect(kUnitView, shape, {536, 500}).segment.x2, 400);
}

TEST(BoatDesignGeometry, DraggingMovesTheItemAndItsElement)
{
    const BoatCanvasView v = view(0, 0, 5.0, 30, 400, 300); // 6 px per metre
    CBoatShape shape;
    shape.outline = {{0, 0, 10, 0}, {-10, -10, -10, 10}};
    shape.anchors = {{"a", 1, 1, 0}};
    shape.current = {1, shape.outline[0], {}, 0};
    ASSERT_TRUE(MoveCurrentItem(shape, 1, 2));
    EXPECT_EQ(shape.outline[0].x1, 1);
    EXPECT_EQ(shape.outline[0].y2, 2);
    // Without snaps a whole segment takes the rest of the step: 12 px right, 6 px up.
    ASSERT_TRUE(FinishDrag(v, shape, {}, {100, 100}, {112, 94}));
    EXPECT_DOUBLE_EQ(shape.outline[0].x1, 3);
    EXPECT_DOUBLE_EQ(shape.outline[0].y2, 3);
    // With the endpoint snap the end near the other segment's start lands on it; the far end stays.
    shape.current = {1, {-9.5, -9.2, 20, 3}, {}, 0};
    ASSERT_TRUE(FinishDrag(v, shape, {false, true}, {0, 0}, {50, 50}));
    EXPECT_EQ(shape.outline[0].x1, -10);
    EXPECT_EQ(shape.outline[0].y1, -10);
    EXPECT_EQ(shape.outline[0].x2, 20);
    // A segment's end goes to the snapped button-up pixel; the grid node (230, 120) is (5, 5).
    shape.current = {12, shape.outline[0], {}, 0};
    ASSERT_TRUE(FinishDrag(v, shape, {true, false}, {0, 0}, {233, 118}));
    EXPECT_DOUBLE_EQ(shape.outline[0].x2, 5);
    EXPECT_DOUBLE_EQ(shape.outline[0].y2, 5);
    EXPECT_EQ(shape.outline[0].x1, -10);
    // An anchor keeps its name and lands on a point.
    shape.current = {2, {}, shape.anchors[0], 0};
    ASSERT_TRUE(FinishDrag(v, shape, {true, true}, {0, 0}, {233, 118}));
    EXPECT_EQ(shape.anchors[0].name, "a");
    EXPECT_DOUBLE_EQ(shape.anchors[0].x, 5);
    // Nothing selected: nothing moves and the kind is cleared.
    shape.current = {7, {}, {}, 0};
    EXPECT_FALSE(MoveCurrentItem(shape, 1, 1));
    EXPECT_EQ(shape.current.kind, 0);
    EXPECT_FALSE(FinishDrag(v, shape, {}, {0, 0}, {1, 1}));
}

TEST(BoatDesignGeometry, NewPointNames)
{
    const struct {
        const char* prefix;
        std::vector<std::string> names;
        const char* expected;
    } cases[] = {
        {"锚点", {}, "锚点1"},
        {"锚点", {"锚点1", "锚点5"}, "锚点6"},
        {"锚点", {"锚点5", "锚点1"}, "锚点6"},
        {"锚点", {"锚点3b7"}, "锚点38"},
        {"锚点", {"GPS1", "偏移9"}, "锚点1"},
        {"锚点", {"锚点"}, "锚点1"},
        {"偏移", {"偏移2", "x偏移"}, "偏移3"},
        {"偏移", {"偏移99999999999999999999"}, "偏移2147483647"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NewPointName(c.prefix, c.names), c.expected) << c.expected;
}

TEST(BoatDesignGeometry, GridLinesAndCircle)
{
    const auto lines = GridLines(view(0, 0, 5.0, 30, 400, 300));
    std::vector<int> columns, rows;
    std::string axisLabel;
    for (const auto& l : lines) {
        (l.vertical ? columns : rows).push_back(l.pixel);
        if (l.axis && l.vertical)
            axisLabel = l.label;
    }
    EXPECT_EQ(columns.front(), 20); // -30 m
    EXPECT_EQ(columns.back(), 380); // 30 m
    EXPECT_EQ(columns.size(), 13u);
    EXPECT_EQ(rows.front(), 300); // -25 m on the bottom edge, upwards from there
    EXPECT_EQ(rows.back(), 30);
    EXPECT_EQ(axisLabel, "0");
    EXPECT_EQ(lines.front().label, "-30");
    EXPECT_EQ(GridLines(view(0, 0, 0.25, 120, 400, 300)).front().label, "-0.25");

    EXPECT_EQ(CirclePoints({0, 0}, 8).size(), 50u);
    EXPECT_EQ(CirclePoints({10, 10}, 8).front(), (PixelPoint{18, 10}));
    EXPECT_TRUE(CirclePoints({0, 0}, 0).empty());
}
