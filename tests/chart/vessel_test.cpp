#include <gtest/gtest.h>

#include <QTemporaryDir>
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
