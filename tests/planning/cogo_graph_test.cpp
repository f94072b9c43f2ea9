#include <gtest/gtest.h>

#include "planning/cogo_graph.h"

using namespace planning;

TEST(CogoGraphTransform, ZoomsKeepTheCentreAndTheLimits)
{
    CogoGraphTransform t;
    t.SetFrame(460, 320); // rectangle (10, 10) - (410, 310)
    ASSERT_EQ(t.right, 410);
    ASSERT_EQ(t.bottom, 310);

    // Extents: the lowest point on the bottom edge, the westernmost on the left edge.
    t.ZoomAll({{"S", 100, 200, 0, ""}, {"E", 400, 300, 0, ""}, {"P", 250, 250, 0, ""}});
    EXPECT_DOUBLE_EQ(t.scale, 1.0); // 300 m over 300 px beats 100 m over 400 px
    EXPECT_EQ(t.WorldToScreen(100, 200).x, 10);
    EXPECT_EQ(t.WorldToScreen(100, 200).y, 310);
    EXPECT_EQ(t.WorldToScreen(400, 300).y, 10);
    EXPECT_TRUE(t.Inside(t.WorldToScreen(250, 250)));

    // Zooming in and out keeps the world point under the centre.
    const ScreenPoint centre{(t.left + t.right) / 2, (t.top + t.bottom) / 2};
    const double northAtCentre = t.northOrigin + (t.bottom - centre.y) * t.scale;
    t.ZoomIn();
    EXPECT_DOUBLE_EQ(t.scale, 0.75);
    EXPECT_NEAR(t.northOrigin + (t.bottom - centre.y) * t.scale, northAtCentre, 1e-9);
    t.ZoomOut();
    EXPECT_NEAR(t.northOrigin + (t.bottom - centre.y) * t.scale, northAtCentre, 1e-9);
    for (int i = 0; i < 40; ++i)
        t.ZoomIn();
    EXPECT_DOUBLE_EQ(t.scale, CogoGraphTransform::kMinScale);
    for (int i = 0; i < 200; ++i)
        t.ZoomOut();
    EXPECT_GT(t.scale, 1e15);

    // A window dragged over the right half, bottom to top, fills the rectangle.
    t.scale = 1.0;
    t.northOrigin = 0;
    t.eastOrigin = 0;
    t.ZoomWindow(410, 310, 210, 160); // 200 x 150 px
    EXPECT_DOUBLE_EQ(t.scale, 0.5);
    EXPECT_DOUBLE_EQ(t.eastOrigin, 200);
    EXPECT_DOUBLE_EQ(t.northOrigin, 0);
}

TEST(CogoGraphTransform, ScaleText)
{
    CogoGraphTransform t;
    struct {
        double scale;
        const char* text;
    } cases[] = {{1.0, "1:100"}, {0.005, "1:0.500"}, {0.0001, "1:0.100"}, {0.01, "1:1.000"}, {0.0101, "1:1"}};
    for (const auto& c : cases) {
        t.scale = c.scale;
        EXPECT_EQ(t.ScaleText(100), c.text) << c.scale;
    }
}
