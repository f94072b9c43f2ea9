/*
 * Checks how the chart maps world metres to window pixels and how zooming, panning, following a
 * vessel and fitting a drawing change that mapping. The view works on a settings object shared
 * with the test, so the tests write settings directly, call the view and read the outcome from the
 * same object. World x is north and y is east, while screen y grows downwards, so going north
 * lowers the pixel row. WorldToScreen gives whole pixels, which is why many comparisons allow a
 * pixel of difference. DrawingExtents gathers points or layers first and is then handed to
 * ZoomToExtents, which needs it built for the view's rotation.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <limits>

#include "chart/drawing_extents.h"
#include "chart/view_transform.h"

using namespace chart;

namespace {

// An 800 by 600 window at one metre a pixel, with world (3400000, 500000) at its centre pixel
// (400, 300). Expected pixels can be worked out by hand: 10 m east is x 410, 10 m north is y 290.
struct ViewFixture : ::testing::Test {
    ViewFixture() : view(settings)
    {
        settings.GraphScale = 1.0;
        settings.GraphCellPixel = 100;
        // The three zoom values must agree: scale times bar pixels is bar length, here 1.0 * 100 =
        // 100 m.
        settings.GraphCellLength = 100.0;
        settings.GraphX1 = 3400000.0;
        settings.GraphY1 = 500000.0;
        settings.GraphX2 = 400.0;
        settings.GraphY2 = 300.0;
        view.OnSize(800, 600);
    }
    // Returns a copy, so a state taken before a call can be compared with the settings after it.
    ZoomState zoom() const { return {settings.GraphScale, settings.GraphCellPixel, settings.GraphCellLength}; }

    // Must stay declared before the view: members are built in declaration order, and the view is
    // constructed from this object.
    project::ProjectSettings settings;
    CGraphViewTransform view;
};

struct ProjectView {
    double scale, x, y, bar;
};

// The pixel count is compared exactly; length and scale come from divisions, so they get a small
// tolerance.
void expectZoom(const ZoomState& z, int pixels, double length, double scale)
{
    EXPECT_EQ(z.barPixels, pixels);
    EXPECT_NEAR(z.barLength, length, 1e-9);
    EXPECT_NEAR(z.scale, scale, 1e-12);
}

} // namespace

TEST_F(ViewFixture, RoundTripsAtEveryRotation)
{
    for (double rotation : {0.0, 90.0, 180.0, 270.0, 37.0}) {
        settings.m_dViewRotation = rotation;
        settings.GraphScale = 0.37;
        for (auto [dx, dy] : {std::pair{0.0, 0.0}, {12.3, -45.6}, {-150.2, 99.9}, {77.7, 200.1}}) {
            const double x = 3400000.0 + dx, y = 500000.0 + dy;
            const QPoint p = view.WorldToScreen(x, y);
            double bx, by;
            view.ScreenToWorld(p.x(), p.y(), bx, by);
            // The way back starts from a whole pixel, so up to one pixel may be lost on each axis.
            // The diagonal of a pixel is the limit: 1.414 * 0.37 m, about 0.52 m.
            EXPECT_LE(std::hypot(bx - x, by - y), std::sqrt(2.0) * 0.37) << rotation << " " << dx << " " << dy;
        }
    }
    // A direction of azimuth r points straight up when the chart is rotated by r.
    settings.m_dViewRotation = 90.0;
    settings.GraphScale = 1.0;
    // This point is 10 m due east, azimuth 90, so with a rotation of 90 it appears 10 pixels above
    // the origin instead of to its right.
    const QPoint east = view.WorldToScreen(3400000.0, 500010.0);
    EXPECT_EQ(east, QPoint(400, 290));
}

TEST_F(ViewFixture, FarPointsSaturateOnTheirSide)
{
    // 300000 m at this scale are 3,000,000,000 pixels, more than a 32-bit int holds. The result
    // must be clamped on the correct side instead of wrapping round.
    settings.GraphScale = 0.0001;
    EXPECT_EQ(view.WorldToScreen(3400000.0, 800000.0).x(), kPixelLimit);
    EXPECT_EQ(view.WorldToScreen(3400000.0, 200000.0).x(), -kPixelLimit);
    EXPECT_EQ(view.WorldToScreen(3700000.0, 500000.0).y(), -kPixelLimit);
}

TEST(ZoomSteps, TheTableOfStepsInAndOut)
{
    ZoomState z{1.0, 100, 100.0};
    // The state carries over from row to row, so the order matters. The bar grows by 25 pixels at
    // a constant 100 m until it reaches 200; the next step takes a shorter length on a 75 pixel
    // bar, 30 / 75 = 0.4 m a pixel.
    const struct {
        int pixels;
        double length, scale;
    } in[] = {{125, 100, 0.8}, {150, 100, 100.0 / 150}, {175, 100, 100.0 / 175}, {200, 100, 0.5}, {75, 30, 0.4}};
    for (const auto& step : in) {
        ASSERT_TRUE(ZoomStep(z, true));
        expectZoom(z, step.pixels, step.length, step.scale);
    }
    // Zooming out from the 75 pixel bar undoes the last step exactly, back to 200 pixels for 100
    // m.
    ASSERT_TRUE(ZoomStep(z, false));
    expectZoom(z, 200, 100, 0.5);
}

TEST(ZoomSteps, LimitsLeaveTheStateAlone)
{
    // The inner end is 5 m on 200 pixels, 0.025 m a pixel; the outer end below is 1000000 m on 75
    // pixels. A refused step returns false and must not leave the state half changed.
    ZoomState innermost{5.0 / 200, 200, 5.0};
    EXPECT_FALSE(ZoomStep(innermost, true));
    expectZoom(innermost, 200, 5.0, 5.0 / 200);
    ZoomState outermost{1000000.0 / 75, 75, 1000000.0};
    EXPECT_FALSE(ZoomStep(outermost, false));
    expectZoom(outermost, 75, 1000000.0, 1000000.0 / 75);
}

TEST(ZoomSteps, NearestTableValue)
{
    double v = 0;
    // 30 comes back as 25 here, although ZoomStep uses 30 m as a bar length, so the two should not
    // be assumed to share one list of values.
    EXPECT_TRUE(NearestZoomTableValue(v, 30));
    EXPECT_EQ(v, 25);
    EXPECT_TRUE(NearestZoomTableValue(v, 5));
    EXPECT_EQ(v, 5);
    // On failure the output keeps its earlier value, so callers have to look at the return value.
    EXPECT_FALSE(NearestZoomTableValue(v, 1)); // no entry closer than the first
    EXPECT_EQ(v, 5);
}

TEST_F(ViewFixture, ZoomAboutTheCentreAndTheWheel)
{
    double cx, cy;
    // The world point at the centre is read before the zoom, since afterwards the same pixel could
    // stand for another place.
    view.ScreenToWorld(400, 300, cx, cy);
    view.ZoomIn(true, 0, 0);
    EXPECT_EQ(settings.GraphCellPixel, 125);
    EXPECT_LE(std::abs(view.WorldToScreen(cx, cy).x() - 400), 1);
    EXPECT_LE(std::abs(view.WorldToScreen(cx, cy).y() - 300), 1);

    const ZoomState before = zoom();
    const double sx = settings.GraphX2, sy = settings.GraphY2;
    // Valid columns run from 0 to 799 in a window 800 wide. These three refused calls, the last
    // with no wheel movement, must leave zoom and origin untouched.
    EXPECT_FALSE(view.OnMouseWheel(120, QPoint(800, 10))); // right edge is outside
    EXPECT_FALSE(view.OnMouseWheel(120, QPoint(-1, 10)));
    EXPECT_FALSE(view.OnMouseWheel(0, QPoint(10, 10)));
    expectZoom(zoom(), before.barPixels, before.barLength, before.scale);
    EXPECT_EQ(settings.GraphX2, sx);
    EXPECT_EQ(settings.GraphY2, sy);

    double wx, wy;
    view.ScreenToWorld(123, 456, wx, wy);
    // A negative delta zooms out, taking the bar from 125 pixels back to 100. The fixed point is
    // the place under the cursor, not the window's centre.
    EXPECT_TRUE(view.OnMouseWheel(-120, QPoint(123, 456)));
    EXPECT_EQ(settings.GraphCellPixel, 100);
    const QPoint under = view.WorldToScreen(wx, wy);
    EXPECT_LE(std::abs(under.x() - 123), 1);
    EXPECT_LE(std::abs(under.y() - 456), 1);
}

TEST_F(ViewFixture, PansReturnToTheStart)
{
    settings.GraphScale = 0.4;
    settings.GraphCellLength = 30;
    const double sx = settings.GraphX2, sy = settings.GraphY2;
    view.Pan(PanDirection::Right);
    // A pan moves the screen origin by the bar length in pixels, worked out as length over scale:
    // 30 / 0.4 = 75. The stored GraphCellPixel still says 100 and is not what counts.
    EXPECT_DOUBLE_EQ(settings.GraphX2, sx + 75);
    // With the call above this makes four steps right, matched by four left below.
    for (int i = 0; i < 3; ++i)
        view.Pan(PanDirection::Right);
    for (int i = 0; i < 4; ++i)
        view.Pan(PanDirection::Left);
    for (int i = 0; i < 4; ++i)
        view.Pan(PanDirection::Up);
    for (int i = 0; i < 4; ++i)
        view.Pan(PanDirection::Down);
    EXPECT_DOUBLE_EQ(settings.GraphX2, sx);
    EXPECT_DOUBLE_EQ(settings.GraphY2, sy);
}

TEST_F(ViewFixture, MapScaleKeepsTheCentre)
{
    double cx, cy;
    view.ScreenToWorld(400, 300, cx, cy);
    // The expected bar for 500 is 5 m on 72 pixels, about 0.069 m a pixel, a pixel count the zoom
    // steps above don't produce.
    settings.nRangeScale = 500;
    view.ApplyMapScale();
    expectZoom(zoom(), 72, 5.0, 5.0 / 72);
    const QPoint c = view.WorldToScreen(cx, cy);
    EXPECT_LE(std::abs(c.x() - 400), 1);
    EXPECT_LE(std::abs(c.y() - 300), 1);
}

TEST(ScaleBar, Texts)
{
    // The text is the length of 70 pixels at the given scale: 70 * 0.01 = 0.70 m with two
    // decimals, 70 * 1.0 = 70 m with none.
    EXPECT_EQ(ScaleBarText(0.01), "0.70米");
    EXPECT_EQ(ScaleBarText(1.0), "70米");
}

TEST_F(ViewFixture, WorkRangeFitsWithAMarginAndCentres)
{
    settings.dRangeXs = 3400000.0, settings.dRangeYw = 500000.0;
    settings.dRangeHeight = 600.0, settings.dRangeWidth = 400.0; // north extent is the tighter side
    view.ZoomToWorkRange();
    // Running it again from the fitted view must give the same result, so the fit may not depend
    // on the zoom it starts from.
    view.ZoomToWorkRange();
    // North needs 600 m / 600 pixels = 1.0, east only 400 / 800 = 0.5. The larger one wins, times
    // 1.05 for the margin.
    EXPECT_NEAR(settings.GraphScale, 1.05, 1e-12);
    const QPoint c = view.WorldToScreen(3400300.0, 500200.0);
    EXPECT_LE(std::abs(c.x() - 400), 1);
    EXPECT_LE(std::abs(c.y() - 300), 1);
    // An empty range never gives a zero scale.
    settings.dRangeHeight = settings.dRangeWidth = 0.0;
    view.ZoomToWorkRange();
    // Pixels are world distances divided by the scale, so a zero here would spoil every later
    // conversion.
    EXPECT_GT(settings.GraphScale, 0.0);
}

TEST_F(ViewFixture, ZoomWindowAndResize)
{
    ZoomWindowDrag drag;
    drag.press = {100, 100};
    drag.release = {300, 250};
    double cx, cy;
    view.ScreenToWorld(200, 175, cx, cy);
    view.ZoomToWindow(drag);
    // The drag is used up by the zoom: its press point goes back to (-1, -1).
    EXPECT_EQ(drag.press, QPoint(-1, -1));
    EXPECT_NEAR(settings.GraphScale * settings.GraphCellPixel, settings.GraphCellLength, 1e-9);
    // The dragged box is 200 by 150 m, which needs 200 / 800 = 150 / 600 = 0.25 m a pixel. A finer
    // scale is accepted too.
    EXPECT_LE(settings.GraphScale, 0.25 + 1e-12);
    const QPoint c = view.WorldToScreen(cx, cy);
    EXPECT_LE(std::abs(c.x() - 400), 1);
    EXPECT_LE(std::abs(c.y() - 300), 1);

    const project::ProjectSettings before = settings;
    // A resize keeps the scale and the screen origin, so the chart isn't recentred in the larger
    // window.
    view.OnSize(1024, 700);
    EXPECT_EQ(settings.GraphScale, before.GraphScale);
    EXPECT_EQ(settings.GraphX2, before.GraphX2);
    EXPECT_EQ(settings.GraphY2, before.GraphY2);
}

TEST_F(ViewFixture, FollowingTheVessel)
{
    const double sx = settings.GraphX2;
    // At one metre a pixel the vessel is at pixel (410, 290), well inside the window; the next
    // call puts it 1000 pixels east of the centre, outside.
    EXPECT_FALSE(view.FollowVessel(3400010.0, 500010.0, {})); // inside: nothing
    EXPECT_EQ(settings.GraphX2, sx);
    EXPECT_TRUE(view.FollowVessel(3400000.0, 501000.0, {})); // outside: recentred
    EXPECT_EQ(view.WorldToScreen(3400000.0, 501000.0), QPoint(400, 300));

    // Target 3 m off but 20 px away at 0.15 m per pixel: zoom so that both fit, target centred.
    settings.GraphScale = 0.15;
    FollowFlags stake;
    stake.pointStakeout = stake.stakeoutActive = true;
    stake.targetX = 3400000.0, stake.targetY = 501003.0;
    EXPECT_TRUE(view.FollowVessel(3400000.0, 501000.0, stake));
    EXPECT_LT(settings.GraphScale, 0.15);
    EXPECT_EQ(view.WorldToScreen(stake.targetX, stake.targetY), QPoint(400, 300));
    const QPoint vessel = view.WorldToScreen(3400000.0, 501000.0);
    // Centring the target while zooming in must not push the vessel out of the window.
    EXPECT_TRUE(InClient(vessel, {800, 600}));
}

namespace {

DrawingExtents extentsOf(std::initializer_list<std::pair<double, double>> points, double rotation = 0.0)
{
    // The rotation is fixed when the extents are created and should match the view's. The order of
    // the points matters too, as the first one becomes the world origin in ZoomToExtents.
    DrawingExtents e(rotation);
    for (auto [x, y] : points)
        e.Add(x, y);
    return e;
}

} // namespace

// Zoom to all fits the drawing with a 5 % margin about its centre and keeps the view's rotation;
// extents whose spans are no finite numbers leave the view as it was, so the scale, origin and grid
// stay drawable.
TEST_F(ViewFixture, ZoomToExtentsFitsFiniteBoxesOnly)
{
    const double big = std::numeric_limits<double>::max();
    const ProjectView before{settings.GraphScale, settings.GraphX1, settings.GraphY1, settings.GraphCellLength};
    // The first two boxes have finite corners, but their spans, max minus -max, overflow to
    // infinity, once along north and once along east. The third has no points at all.
    for (const DrawingExtents& e : {extentsOf({{-big, 0}, {big, 10}}), extentsOf({{0, -big}, {10, big}}), extentsOf({})}) {
        EXPECT_FALSE(view.ZoomToExtents(e));
        EXPECT_EQ(settings.GraphScale, before.scale);
        EXPECT_EQ(settings.GraphX1, before.x);
        EXPECT_EQ(settings.GraphCellLength, before.bar);
    }
    ASSERT_TRUE(view.ZoomToExtents(extentsOf({{3400000, 500000}, {3400600, 500400}})));
    EXPECT_DOUBLE_EQ(settings.GraphScale, 1.05); // 600 m over 600 pixels, with the margin
    // The first point is the world origin; the screen origin, from (500, 300), puts the corners'
    // whole pixels about the window's centre: (500, 300) and (880, -271) move by (-290, 285).
    EXPECT_EQ(settings.GraphX1, 3400000);
    EXPECT_EQ(settings.GraphY1, 500000);
    EXPECT_EQ(settings.GraphX2, 210);
    EXPECT_EQ(settings.GraphY2, 585);
    EXPECT_EQ(view.WorldToScreen(3400300, 500200), QPoint(400, 299)) << "the centre";
    EXPECT_DOUBLE_EQ(settings.GraphCellLength, 100) << "the bar is the caller's";
    view.FollowScaleBar();
    // The bar keeps its 100 pixels and takes the length they now cover: 100 * 1.05 = 105 m.
    EXPECT_DOUBLE_EQ(settings.GraphCellLength, 105);
    // A single place fits no scale: it becomes the world origin at (500, 300), the scale stays.
    EXPECT_FALSE(view.ZoomToExtents(extentsOf({{5, 6}})));
    EXPECT_DOUBLE_EQ(settings.GraphScale, 1.05);
    EXPECT_EQ(view.WorldToScreen(5, 6), QPoint(500, 300));
    // In heading-up the vessel stays the world origin; only the screen origin moves.
    settings.GraphX1 = 3400100, settings.GraphY1 = 500100;
    ASSERT_TRUE(view.ZoomToExtents(extentsOf({{3400000, 500000}, {3400600, 500400}}), true));
    EXPECT_EQ(settings.GraphX1, 3400100);
    EXPECT_EQ(settings.GraphY1, 500100);
    const QPoint centre = view.WorldToScreen(3400300, 500200);
    EXPECT_LE((centre - QPoint(400, 300)).manhattanLength(), 2) << centre.x() << ", " << centre.y();
}

// In a turned view the drawing is fitted in the view's own axes: the rotation stays, every point is
// in the window and the drawing reaches within the margin of two opposite edges.
TEST_F(ViewFixture, ZoomToExtentsKeepsTheRotation)
{
    const std::pair<double, double> points[] = {{3400000, 500000}, {3400600, 500100}, {3400200, 500900}};
    for (double rotation : {30.0, -75.0, 180.0}) {
        settings.m_dViewRotation = rotation;
        // Taken from the view's transform rather than from the setting, so that both use the same
        // value in the same unit.
        DrawingExtents e(view.Transform().rotation);
        for (auto [x, y] : points)
            e.Add(x, y);
        ASSERT_TRUE(view.ZoomToExtents(e)) << rotation;
        EXPECT_EQ(settings.m_dViewRotation, rotation);
        double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
        for (auto [x, y] : points) {
            // Unrounded pixels are needed here, as the margin is checked to a millionth of a pixel
            // below.
            const QPointF p = view.Transform().WorldToScreenF(x, y);
            left = std::min(left, p.x()), right = std::max(right, p.x());
            top = std::min(top, p.y()), bottom = std::max(bottom, p.y());
        }
        EXPECT_GE(left, 0) << rotation;
        EXPECT_LE(right, 800) << rotation;
        EXPECT_GE(top, 0) << rotation;
        EXPECT_LE(bottom, 600) << rotation;
        // Which side limits the scale depends on the rotation, so it is enough that one span with
        // its 5 % margin fills 800 or 600 pixels exactly.
        EXPECT_TRUE(std::fabs((right - left) * 1.05 - 800) < 1e-6 || std::fabs((bottom - top) * 1.05 - 600) < 1e-6)
            << rotation << ": " << right - left << " x " << bottom - top;
    }
}

TEST(DrawingExtents, PassesOverPointsThatAreNotFinite)
{
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    CLayer layer;
    SurveyText t;
    t.anchor = {"", inf, 3, 0};
    layer.m_texts.m_texts.Append(t);
    t.anchor = {"", 10, 20, 0};
    layer.m_texts.m_texts.Append(t);
    SurveyLine l;
    // The ends of a line count separately: the start is dropped, while the end still supplies minX
    // -5 and maxY 40.
    l.start = {"", nan, 0, 0}, l.end = {"", -5, 40, 0};
    layer.m_lines.m_lines.Append(l);
    SurveyArc a;
    a.centre = {"", 0, 0, 0}, a.radius = inf;
    layer.m_arcs.m_arcs.Append(a);
    a.radius = 1e308, a.centre = {"", 1e308, 0, 0}; // centre plus radius overflows
    layer.m_arcs.m_arcs.Append(a);
    DrawingExtents e;
    EXPECT_TRUE(e.Empty());
    e.AddLayer(layer, true);
    ASSERT_FALSE(e.Empty());
    EXPECT_EQ(e.Box().minX, -5);
    EXPECT_EQ(e.Box().maxX, 10);
    // The arc centred on (0, 0) would have pulled this down to 0, so an arc with an unusable
    // radius adds not even its centre.
    EXPECT_EQ(e.Box().minY, 20);
    EXPECT_EQ(e.Box().maxY, 40);
}

// Zoom to all fits what the view draws: a collection switched off counts for nothing, and the first
// point taken is the first of what counts.
TEST(DrawingExtents, ShownOnlyLeavesOutTheCollectionsSwitchedOff)
{
    CLayer layer;
    SurveyText t;
    t.anchor = {"", 9000, 9000, 0};
    layer.m_texts.m_texts.Append(t);
    SurveyLine l;
    l.start = {"", 10, 20, 0}, l.end = {"", 30, 50, 0};
    layer.m_lines.m_lines.Append(l);
    RefPoint r;
    r.point = {"", -100, -100, 0};
    layer.m_refPoints.m_refPoints.Append(r);
    layer.m_texts.m_bShown = 0;
    layer.m_refPoints.m_bShown = 0;
    DrawingExtents all, shown;
    all.AddLayer(layer, true);
    // The third argument limits the extents to collections that are shown; without it the hidden
    // text at 9000 counts as well.
    shown.AddLayer(layer, true, true);
    EXPECT_EQ(all.Box().maxX, 9000) << "every collection, as the DXF export takes them";
    EXPECT_EQ(shown.Box().minX, 10);
    EXPECT_EQ(shown.Box().maxX, 30);
    EXPECT_EQ(shown.Box().minY, 20);
    EXPECT_EQ(shown.Box().maxY, 50);
    double x = 0, y = 0;
    // The text was appended before the line but is hidden, so the line's start is the first point.
    // This matters because ZoomToExtents uses that point as the world origin.
    ASSERT_TRUE(shown.FirstPoint(x, y));
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
}
