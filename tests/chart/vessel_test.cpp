#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>
#include <fstream>

#include "chart/vessel_outline.h"

using namespace chart;

TEST(VesselOutline, DefaultShapeAndTheProjectsBoatFile)
{
    QTemporaryDir project;
    devices::CBoatShape shape;
    std::vector<devices::BoatDesignPoint> offsets;
    LoadBoatShape(shape, project.path().toStdString(), offsets); // no Boat file
    ASSERT_EQ(shape.outline.size(), 7u);
    EXPECT_EQ(shape.outline[0].x1, -5);
    EXPECT_EQ(shape.outline[0].y2, 20);
    ASSERT_EQ(offsets.size(), 5u);
    const char* names[] = {"偏移1", "偏移2", "偏移3", "偏移4", "偏移5"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(offsets[i].name, names[i]);
    EXPECT_EQ(offsets[1].y, 20);

    std::ofstream(std::filesystem::path(project.path().toStdString()) / "Boat", std::ios::binary)
        << "\r\nARC -1.00 0.00 1.00 0.00\r\n\r\n\r\nOFFSET 0.50 2.00 1.20 ANT\r\n";
    LoadBoatShape(shape, project.path().toStdString(), offsets);
    EXPECT_EQ(shape.outline.size(), 1u);
    ASSERT_EQ(offsets.size(), 1u);
    EXPECT_EQ(offsets[0].name, "ANT");
    EXPECT_EQ(offsets[0].z, 1.2);
}

TEST(VesselOutline, VesselToWorldTurnsWithTheHeading)
{
    ViewTransform t;
    t.scale = 0.5, t.originX = 1000, t.originY = 2000, t.screenX = 400, t.screenY = 300;
    VesselRecord vessel;
    vessel.x = 1000, vessel.y = 2000, vessel.heading = 90;
    XY p;
    const QPoint bow = VesselToWorld(t, vessel, p, "bow", 0, 20);
    EXPECT_NEAR(p.x, 1000, 1e-9);
    EXPECT_NEAR(p.y, 2020, 1e-9);
    EXPECT_EQ(bow, QPoint(440, 300));
    VesselToWorld(t, vessel, p, "stb", 5, 0);
    EXPECT_NEAR(p.x, 995, 1e-9);
    EXPECT_NEAR(p.y, 2000, 1e-9);
    EXPECT_EQ(p.name, "stb");

    devices::CBoatShape shape;
    std::vector<devices::BoatDesignPoint> offsets;
    BuildDefaultBoatShape(shape, offsets);
    PlaceVesselOutline(vessel, shape, t);
    ASSERT_EQ(vessel.m_arrBoatLines.size(), 7u);
    ASSERT_EQ(vessel.m_arrBoatPoints.size(), 5u);
    EXPECT_NEAR(vessel.m_arrBoatPoints[1].y, 2020, 1e-9); // the bow point
    EXPECT_EQ(vessel.m_arrBoatPoints[1].screenX, 440);
}

namespace {

// A shape with a centre line from the stern (0, -10) to the bow (0, 20) and one anchor at (3, -4).
devices::CBoatShape designedShape()
{
    devices::CBoatShape shape;
    shape.outline = {{0, -10, 0, 20}};
    shape.anchors = {{"A1", 3, -4, 0}};
    return shape;
}

} // namespace

// The receiver measures at its antenna: the vessel is placed so that the GPS1 antenna offset lands
// on the antenna, and everything else of the vessel follows at the heading.
TEST(VesselSymbol, PlacedFromTheAntennaAtTheHeading)
{
    project::ProjectSettings s;
    s.GPS1Offsetx = 1, s.GPS1Offsety = 2;              // antenna: 1 m to starboard, 2 m forward
    s.GPS1SurveyOffsetx = -1, s.GPS1SurveyOffsety = 5; // measuring point: 1 m to port, 5 m forward
    const double xa = 1000, ya = 2000;
    struct Case {
        double heading;
        double bowX, bowY;     // the shape's bow (0, 20)
        double pointX, pointY; // the measuring point
        double anchorX, anchorY;
    } cases[] = {
        // North: across is east, along is north.
        {0, xa - 2 + 20, ya - 1, xa + 3, ya - 2, xa - 2 - 4, ya - 1 + 3},
        // East: across is south, along is east.
        {90, xa + 1, ya - 2 + 20, xa + 2, ya + 3, xa + 1 - 3, ya - 2 - 4},
        // South: across is west, along is south.
        {180, xa + 2 - 20, ya + 1, xa - 3, ya + 2, xa + 2 + 4, ya + 1 - 3},
        // West: across is north, along is west.
        {270, xa - 1, ya + 2 - 20, xa - 2, ya - 3, xa - 1 + 3, ya + 2 + 4},
    };
    for (const Case& c : cases) {
        const VesselSymbol v = PlaceVesselSymbol(designedShape(), s, xa, ya, c.heading, false);
        ASSERT_EQ(v.outline.size(), 1u) << c.heading;
        EXPECT_NEAR(v.outline[0].x2, c.bowX, 1e-9) << c.heading;
        EXPECT_NEAR(v.outline[0].y2, c.bowY, 1e-9) << c.heading;
        EXPECT_NEAR(v.gps1Antenna.x, xa, 1e-9) << c.heading;
        EXPECT_NEAR(v.gps1Antenna.y, ya, 1e-9) << c.heading;
        EXPECT_NEAR(v.gps1Point.x, c.pointX, 1e-9) << c.heading;
        EXPECT_NEAR(v.gps1Point.y, c.pointY, 1e-9) << c.heading;
        ASSERT_EQ(v.anchors.size(), 1u) << c.heading;
        EXPECT_NEAR(v.anchors[0].x, c.anchorX, 1e-9) << c.heading;
        EXPECT_NEAR(v.anchors[0].y, c.anchorY, 1e-9) << c.heading;
    }
}

// The second receiver's marks need both its use switch and its data; the survey circle its switch.
TEST(VesselSymbol, SecondReceiverAndSurveyCircleOnlyWhenSwitchedOn)
{
    project::ProjectSettings s;
    s.GPS2Offsetx = -2, s.GPS2Offsety = -3;
    s.GPS2SurveyOffsetx = 4, s.GPS2SurveyOffsety = 6;
    s.dCircleRaduis = 12.5;
    struct Case {
        int use;
        bool data;
        int circle;
        bool gps2;
        double radius;
    } cases[] = {{0, false, 0, false, 0.0}, {1, false, 1, false, 12.5}, {0, true, 0, false, 0.0}, {1, true, 1, true, 12.5}};
    for (const Case& c : cases) {
        s.nGPS2Use = c.use, s.bDisplayCircle = c.circle;
        const VesselSymbol v = PlaceVesselSymbol(designedShape(), s, 100, 200, 0, c.data);
        EXPECT_EQ(v.gps2Shown, c.gps2) << c.use << c.data;
        EXPECT_EQ(v.circleRadius, c.radius) << c.circle;
        if (c.gps2) {
            EXPECT_NEAR(v.gps2Antenna.x, 100 - 3, 1e-9);
            EXPECT_NEAR(v.gps2Antenna.y, 200 - 2, 1e-9);
            EXPECT_NEAR(v.gps2Point.x, 100 + 6, 1e-9);
            EXPECT_NEAR(v.gps2Point.y, 200 + 4, 1e-9);
        }
    }
    // A radius that is no length draws no circle, whatever the project file holds.
    s.bDisplayCircle = 1, s.dCircleRaduis = std::nan("");
    EXPECT_EQ(PlaceVesselSymbol(designedShape(), s, 100, 200, 0, false).circleRadius, 0.0);
}
