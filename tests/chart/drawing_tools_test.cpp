// Drawing on a layer without a window: the add operations' names and refusals, the delete of a pick
// and of whole kinds, and the status bar's coordinate text.
#include <gtest/gtest.h>

#include <cmath>

#include "chart/drawing_tools.h"

using namespace chart;

TEST(DrawingTools, AddOperationsNameAndRefuse)
{
    CLayer layer;
    EXPECT_EQ(AddLine(layer, LineFromClicks({}, {})).name, "0") << "the first line of an empty layer";
    EXPECT_EQ(AddLine(layer, LineFromClicks({}, {})).name, "1");
    SurveyLine named = LineFromClicks({}, {});
    named.name = "A";
    named.labelColour = 0;
    EXPECT_EQ(AddLine(layer, named).labelColour, kLabelGrey);

    struct ArcCase {
        double radius, start;
        bool stored;
    };
    for (const ArcCase& c : {ArcCase{10, 30, true}, ArcCase{0, 30, false}, ArcCase{-1, 30, false},
                             ArcCase{NAN, 30, false}, ArcCase{INFINITY, 30, false}, ArcCase{10, NAN, false}}) {
        SurveyArc arc;
        arc.radius = c.radius, arc.startAzimuth = c.start, arc.endAzimuth = 120;
        EXPECT_EQ(AddArc(layer, arc).has_value(), c.stored) << c.radius << " " << c.start;
    }
    EXPECT_EQ(layer.m_arcs.m_arcs.size(), 1u);

    RefPoint byLatLon;
    byLatLon.latLon = 1;
    byLatLon.H = 7;
    EXPECT_FALSE(AddRefPoint(layer, byLatLon, {})) << "no coordinate system: not stored at the origin";
    const auto placed = AddRefPoint(layer, byLatLon, [](double, double, double, double& x, double& y) {
        x = 5, y = 6;
        return true;
    });
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->point.x, 5.0);
    EXPECT_EQ(placed->point.z, 7.0);
    EXPECT_FALSE(placed->point.name.empty());
}

TEST(DrawingTools, DeletePickedMovesTheSelection)
{
    CLayer layer;
    for (int i = 0; i < 5; ++i) {
        SurveyLine l = LineFromClicks({}, {});
        l.name = std::to_string(i);
        layer.m_lines.m_lines.Append(l);
    }
    layer.m_arcs.m_arcs.Append(SurveyArc{});

    struct Case {
        int kind, index;
        bool removed;
        int kindAfter, indexAfter;
    };
    for (const Case& c : {Case{kPickLine, 2, true, kPickLine, 1}, Case{kPickLine, 0, true, kPickLine, 0},
                          Case{kPickLine, 9, false, kPickLine, 9}, Case{kPickArc, 0, true, kPickNone, -1},
                          Case{kPickSurveyPoint, 0, false, kPickSurveyPoint, 0}}) {
        EntityPick pick;
        pick.kind = c.kind, pick.index = c.index;
        EXPECT_EQ(DeletePicked(layer, pick), c.removed) << c.kind << "/" << c.index;
        EXPECT_EQ(pick.kind, c.kindAfter);
        EXPECT_EQ(pick.index, c.indexAfter);
    }
    const auto lines = *layer.m_lines.m_lines.Get();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].name, "1");
    EXPECT_EQ(lines[1].name, "3");
}

TEST(DrawingTools, DeleteAllSaysWhatWent)
{
    CLayer layer;
    layer.m_lines.m_lines.Append(SurveyLine{});
    layer.m_texts.m_texts.Append(SurveyText{});
    layer.m_points.m_points.Append(SurveyPoint{});
    DeleteKinds kinds;
    kinds.texts = false;
    const DeleteAllResult r = DeleteAllOfKinds(layer, kinds);
    EXPECT_TRUE(r.anything);
    EXPECT_TRUE(r.lines);
    EXPECT_FALSE(r.refPoints) << "none were there";
    EXPECT_EQ(layer.m_texts.m_texts.size(), 1u);
    EXPECT_EQ(layer.m_points.m_points.Count(), 1u) << "survey points are never deleted here";
    EXPECT_FALSE(DeleteAllOfKinds(layer, kinds).anything);
}

TEST(DrawingTools, StatusTextHemispheres)
{
    struct Case {
        double B, L;
        const char* text;
    };
    for (const Case& c : {Case{30.5, 120.25, "L=120°15'00.0000\"E, B=030°30'00.0000\"N"},
                          Case{-30.5, 120.25, "L=120°15'00.0000\"E, B=030°30'00.0000\"S"},
                          Case{30.5, -120.25, "L=120°15'00.0000\"W, B=030°30'00.0000\"N"}}) {
        EXPECT_EQ(ChartStatusText(1234.5, -6.25, LatLonDegrees{c.B, c.L}),
                  std::string("坐标:x=1234.500, y=-6.250, 经纬度: ") + c.text);
    }
    EXPECT_EQ(ChartStatusText(1, 2, std::nullopt), "坐标:x=1.000, y=2.000");
}
