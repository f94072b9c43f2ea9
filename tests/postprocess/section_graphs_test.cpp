// Dredging sections, drawing geometry and tide zones.
#include <gtest/gtest.h>

#include <climits>
#include <sstream>

#include "postprocess/cross_section.h"
#include "postprocess/geometry.h"
#include "postprocess/tide_zone.h"
#include "tests/postprocess/postprocess_test_support.h"

using namespace postprocess;

namespace {

std::vector<std::string> texts(const std::vector<SectionLabel>& labels)
{
    std::vector<std::string> out;
    for (const SectionLabel& l : labels)
        out.push_back(l.text);
    return out;
}

} // namespace

TEST(SectionGraphTest, LabelsOfNarrowWideAndDeepSections)
{
    struct Case {
        const char* what;
        std::vector<CrossStruct> points;
        std::vector<std::string> distance, elevation;
    };
    const Case cases[] = {
        {"24 m wide, 7 m deep", {{-12, 0}, {-8, -7}, {8, -7}, {12, 0}},
         {"-15.00", "-10.00", "-5.00", "0.00", "5.00", "10.00"}, {"-8.00", "-6.00", "-4.00", "-2.00"}},
        {"exactly 30 m and 8 m", {{-15, 0}, {15, -8}}, {"-15.00", "-10.00", "-5.00", "0.00", "5.00", "10.00"},
         {"-8.00", "-6.00", "-4.00", "-2.00"}},
        {"200 m wide, 40 m deep", {{-100, 0}, {0, -40}, {100, 0}},
         {"-105.00", "-70.00", "-35.00", "0.00", "35.00", "70.00"}, {"-40.00", "-30.00", "-20.00", "-10.00"}},
        {"flat", {{-1, 0}, {1, 0}}, {"-15.00", "-10.00", "-5.00", "0.00", "5.00", "10.00"},
         {"-8.00", "-6.00", "-4.00", "-2.00"}},
    };
    for (const Case& c : cases) {
        const SectionLayout l = LayOutSection(c.points, 600, 400);
        ASSERT_TRUE(l.bScaled) << c.what;
        EXPECT_EQ(texts(l.distanceLabels), c.distance) << c.what;
        EXPECT_EQ(texts(l.elevationLabels), c.elevation) << c.what;
        EXPECT_GT(l.distanceStep, 0) << c.what;
        for (const auto& [x, y] : l.curve) { // the section fits the window
            EXPECT_GE(x, 0) << c.what;
            EXPECT_LE(x, 600) << c.what;
            EXPECT_GE(y, 0) << c.what;
            EXPECT_LE(y, 400) << c.what;
        }
    }
    // The 24 by 7 m example: centre line in the middle, elevation 0 at the top, -8 at the bottom.
    const SectionLayout l = LayOutSection(cases[0].points, 600, 400);
    EXPECT_EQ(l.curve[0], std::make_pair(300 - 240, 0));
    EXPECT_EQ(l.curve[1], std::make_pair(300 - 160, 350));
    EXPECT_EQ(l.elevationLabels[0].y, 395);
    EXPECT_EQ(l.distanceLabels[1].x, 105);
    // Fewer than two points: the grid alone.
    const SectionLayout lone = LayOutSection({{1, -2}}, 600, 400);
    EXPECT_FALSE(lone.bScaled);
    EXPECT_TRUE(lone.curve.empty());
    EXPECT_TRUE(lone.distanceLabels.empty());
}

TEST(SectionGraphTest, DesignFileRoundTripAndBlankLines)
{
    pptest::TempDir dir;
    const auto path = dir.path() / "a.dmf";
    ASSERT_TRUE(WriteSectionFile(path, {100.5, 200.25}, {300, 400}, {{-12, 0}, {-8.12345, -7}}));
    EXPECT_EQ(pptest::readBytes(path),
              "100.5000,200.2500\r\n300.0000,400.0000\r\n-12.0000,0.0000\r\n-8.1235,-7.0000\r\n");
    pptest::writeBytes(path, "\r\n1,2\r\n\r\n3,4,9\r\n  \r\n-5,-6\r\n");
    SectionFileText text;
    ASSERT_TRUE(ReadSectionFile(path, text));
    EXPECT_EQ(text.start[0], "1");
    EXPECT_EQ(text.end[1], "4");
    ASSERT_EQ(text.rows.size(), 2u); // "  " is a line too: it is not empty
    EXPECT_EQ(text.rows[1][0], "-5");
    pptest::writeBytes(path, "1,2\r\n3,4\r\n");
    std::array<double, 2> a{}, b{};
    std::vector<CrossStruct> points{{9, 9}};
    ASSERT_TRUE(ReadSectionFile(path, a, b, points));
    EXPECT_TRUE(points.empty()); // only the axis lines: no points
    pptest::writeBytes(path, "1,2\r\n");
    EXPECT_FALSE(ReadSectionFile(path, a, b, points));
    EXPECT_FALSE(WriteSectionFile(dir.path() / "none" / "a.dmf", a, b, points));
}

// A design file with a number no section has is refused as a whole (nothing set), and a section far
// larger than the window still lays out into pixels at the drawing's limit, never past an int.
TEST(SectionGraphTest, AbsurdNumbersAreRefusedOrHeldToThePixelLimit)
{
    pptest::TempDir dir;
    const auto path = dir.path() / "a.dmf";
    for (const char* file : {"1,2\r\n3,4\r\n-12,1e300\r\n", "1e7,2\r\n3,4\r\n-12,0\r\n", "1,2\r\n3,4\r\n-2e6,-7\r\n"}) {
        pptest::writeBytes(path, file);
        std::array<double, 2> a{7, 7}, b{7, 7};
        std::vector<CrossStruct> points{{9, 9}};
        EXPECT_FALSE(ReadSectionFile(path, a, b, points)) << file;
        EXPECT_EQ(a[0], 7) << file;
        EXPECT_EQ(points.size(), 1u) << file;
    }
    pptest::writeBytes(path, "1,2\r\n3,4\r\n-1000000,0\r\n0,1000000\r\n");
    std::array<double, 2> a{}, b{};
    std::vector<CrossStruct> points;
    ASSERT_TRUE(ReadSectionFile(path, a, b, points));
    const SectionLayout usual = LayOutSection({{-5, -1}, {5, 1}}, 600, 400);
    EXPECT_EQ(usual.curve, (std::vector<std::pair<int, int>>{{200, 50}, {400, -50}}));
    // Far from the axis with a narrow span, and high above a shallow least elevation: the steps stay
    // small and the pixels land far outside the window, at the limit.
    const SectionLayout far = LayOutSection({{1e6, 0}, {1e6 + 5, 1e6}}, 100000, 30000);
    ASSERT_EQ(far.curve.size(), 2u);
    EXPECT_EQ(far.curve[0], std::make_pair(1 << 29, 0));
    EXPECT_EQ(far.curve[1].second, -(1 << 29));
}

TEST(GeometryTest, StreamRoundTripAndDrawing)
{
    CCurve c;
    EXPECT_EQ(c.m_nKind, 2);
    c.m_crLine = Rgb(1, 2, 3);
    c.m_crFill = 0xFFFFFFFFu;
    c.m_nLineWidth = 3;
    c.m_nLineStyle = kPenDot;
    c.m_arrVertices = {{1.5, 2.25}, {1000000.5, -3}};
    std::ostringstream out;
    c.Write(out);
    CCurve back;
    std::istringstream in(out.str());
    back.Read(in);
    EXPECT_EQ(back.m_crLine, c.m_crLine);
    EXPECT_EQ(back.m_crFill, c.m_crFill);
    EXPECT_EQ(back.m_nLineWidth, 3);
    EXPECT_EQ(back.m_nLineStyle, kPenDot);
    EXPECT_EQ(back.m_nTag, -1);
    ASSERT_EQ(back.m_arrVertices.size(), 2u);
    EXPECT_EQ(back.m_arrVertices[0], std::make_pair(1.5, 2.25));
    EXPECT_EQ(back.m_arrVertices[1].first, 1e6); // six significant digits
    std::ostringstream base;
    base << static_cast<const CGeometry&>(CCurve());
    EXPECT_EQ(base.str(), "1 1 1 1 -1 ");
    c.m_bAux = 1;
    std::ostringstream none;
    c.Write(none);
    EXPECT_TRUE(none.str().empty());

    struct Recorder : GeometryCanvas {
        int rectangles = 0;
        bool filled = false;
        std::vector<std::pair<int, int>> points;
        void Rectangle(int, int, int, int, const GeometryPen&) override { ++rectangles; }
        void Polyline(const std::vector<std::pair<int, int>>& p, const GeometryPen&, bool f, COLORREF) override
        {
            points = p;
            filled = f;
        }
    } r;
    CCurve d;
    d.m_arrVertices = {{1.9, 2.9}, {-1.5, 4}};
    d.m_bFilled = 1;
    d.Draw(r);
    EXPECT_TRUE(r.filled);
    EXPECT_EQ(r.points[0], std::make_pair(1, 2)); // truncated to pixels
    d.CGeometry::Draw(r);
    EXPECT_EQ(r.rectangles, 0); // not selected: no box
    d.m_bSelected = 1;
    d.CGeometry::Draw(r);
    EXPECT_EQ(r.rectangles, 1);
}

TEST(TideZoneTest, FileKeptByOpenFitAndWrite)
{
    pptest::TempDir dir;
    const auto path = dir.path() / "PolyGon.txt";
    const std::string file = "POLYGON\r\n0.00,0.00\r\n1000.00,0.00\r\n1000.00,500.00\r\n0.00,500.00\r\nEND\r\n";
    pptest::writeBytes(path, file);
    TideZoneEditor e;
    e.world = ReadZonePolygon(path);
    ASSERT_EQ(e.world.size(), 4u);
    e.view.width = 600;
    e.view.height = 400;
    e.view.Fit(e.world);
    for (const auto& [x, y] : e.ScreenPoints()) { // fits and is centred
        EXPECT_GE(x, 0);
        EXPECT_LE(x, 600);
        EXPECT_GE(y, 0);
        EXPECT_LE(y, 400);
    }
    EXPECT_EQ(e.view.dCenterX, 500);
    ASSERT_TRUE(WriteZonePolygons(path, e.world));
    EXPECT_EQ(pptest::readBytes(path), file);

    pptest::writeBytes(path, "\n  POLYGON \n12.75,-3.5\n7,8\nEND\nPOLYGON\n1,1\nEND\n");
    EXPECT_EQ(ReadZonePolygon(path), (std::vector<ZonePoint>{{12, -3}, {7, 8}}));
    pptest::writeBytes(path, "1,2\nEND\n");
    EXPECT_TRUE(ReadZonePolygon(path).empty());
    EXPECT_TRUE(ReadZonePolygon(dir.path() / "none.txt").empty());
    EXPECT_FALSE(WriteZonePolygons(dir.path() / "none" / "PolyGon.txt", e.world));
}

// A vertex no grid holds (a damaged line) is left out of the zone; the zone's extent and its pixels
// stay within int however far its vertices lie.
TEST(TideZoneTest, FarVerticesAreLeftOutAndPixelsHeldToTheLimit)
{
    pptest::TempDir dir;
    const auto path = dir.path() / "PolyGon.txt";
    pptest::writeBytes(path, "POLYGON\n1e300,5\n10,20\n5,-3e9\n-1000000000,1000000000\n1000000000,-1000000000\nEND\n");
    const std::vector<ZonePoint> world = ReadZonePolygon(path);
    EXPECT_EQ(world, (std::vector<ZonePoint>{{10, 20}, {-1000000000, 1000000000}, {1000000000, -1000000000}}));
    TideZoneView view;
    view.width = 600;
    view.height = 400;
    view.Fit(world); // the extent (2e9) no longer overflows an int
    EXPECT_EQ(view.dCenterX, 0.0);
    EXPECT_GE(view.dGridUnits, 64.0); // as coarse as the steps go
    view.dGridUnits = 0.25; // zoomed in all the way
    view.nGridPixels = 120;
    int sx = 0, sy = 0;
    view.WorldToScreen(1e9, -1e9, sx, sy);
    EXPECT_GT(sx, 600);
    EXPECT_GT(sy, 400);
    EXPECT_LT(sx, INT_MAX / 2);
    EXPECT_LT(sy, INT_MAX / 2);
    view.WorldToScreen(-1e9, 1e9, sx, sy);
    EXPECT_LT(sx, 0);
    EXPECT_GT(sx, INT_MIN / 2);
}

TEST(TideZoneTest, ZoomLimitsAndTools)
{
    TideZoneView v;
    v.dGridUnits = 0.25;
    v.nGridPixels = 120;
    EXPECT_FALSE(v.ZoomIn());
    v.dGridUnits = 64;
    v.nGridPixels = 30;
    EXPECT_FALSE(v.ZoomOut());
    v.dGridUnits = 5;
    EXPECT_TRUE(v.ZoomIn());
    EXPECT_DOUBLE_EQ(v.dGridUnits, 4.0);
    EXPECT_TRUE(v.ZoomOut());
    EXPECT_DOUBLE_EQ(v.dGridUnits, 6.0);

    TideZoneEditor e;
    e.view.width = 600;
    e.view.height = 400;
    e.nToolMode = TideZoneEditor::kDraw;
    e.LeftDown(300, 200);
    e.MouseMove(330, 200);
    e.MouseMove(360, 200); // the last vertex follows the mouse
    e.LeftDown(360, 200);
    e.MouseMove(360, 230);
    EXPECT_TRUE(e.RightDown());
    EXPECT_EQ(e.world, (std::vector<ZonePoint>{{0, 0}, {10, 0}, {10, -5}}));
    e.LeftDown(0, 0); // a new polygon after the end
    EXPECT_EQ(e.world.size(), 1u);

    // Moving: both vertices within 30 px of the mouse go to it.
    e.nToolMode = TideZoneEditor::kMoveVertices;
    e.world = {{0, 0}, {2, 0}, {50, 50}};
    e.LeftDown(303, 200);
    EXPECT_TRUE(e.MouseMove(303, 200));
    EXPECT_EQ(e.world[0], e.world[1]);
    EXPECT_EQ(e.world[2], (ZonePoint{50, 50}));
}
