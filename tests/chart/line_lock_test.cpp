// The automatic line lock over lines, polyline segments and arcs, and the channel boundaries.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "chart/chart_geometry.h"
#include "chart/line_lock.h"

using namespace chart;

namespace {

XY at(double x, double y, const char* name = "")
{
    XY p;
    p.name = name, p.x = x, p.y = y;
    return p;
}

// Entities running north, offset east of the query point (0, 0) by the given distance.
void addLine(CLayer& layer, const char* name, double east)
{
    SurveyLine l;
    l.name = name;
    l.start = at(-100, east), l.end = at(100, east);
    layer.m_lines.m_lines.Append(l);
}

void addPLine(CLayer& layer, const char* name, double east)
{
    auto p = std::make_shared<CDrawSurveyBasePLine>();
    p->name = name;
    // The first segment lies far away; the second passes the point.
    p->vertices = {at(-300, 500), at(-100, east), at(100, east)};
    layer.m_plines.m_plines.Append(p);
}

// A quarter circle about a centre to the west, whose rim passes `east` metres east of the point.
void addArc(CLayer& layer, const char* name, double east)
{
    SurveyArc a;
    a.name = name;
    const double r = 50;
    a.centre = at(0, east - r);
    a.startPoint = at(-r * std::sqrt(0.5), east - r + r * std::sqrt(0.5));
    a.endPoint = at(r * std::sqrt(0.5), east - r + r * std::sqrt(0.5));
    a.radius = r;
    layer.m_arcs.m_arcs.Append(a);
}

} // namespace

TEST(AutoLock, NearestWinsWhateverKindAndOrder)
{
    struct Entity {
        char kind; // l line, p polyline, a arc
        const char* name;
        double east;
    };
    struct Case {
        const char* title;
        std::vector<Entity> entities;
        const char* expected; // "" nothing
        int kind;
    };
    const Case cases[] = {
        {"nearer line after a farther one", {{'l', "L1", 4}, {'l', "L2", 2}}, "L2", 1},
        {"nearer line before a farther one", {{'l', "L1", 2}, {'l', "L2", 4}}, "L1", 1},
        {"polyline segment beats a line", {{'l', "L1", 3}, {'p', "P1", -1}}, "P1", 1},
        {"line beats a polyline segment", {{'l', "L1", 1}, {'p', "P1", 3}}, "L1", 1},
        {"nearer arc beats a line found before", {{'l', "L1", 4}, {'a', "A1", 1}}, "A1", 2},
        {"farther arc loses to a line", {{'l', "L1", 1}, {'a', "A1", -4}}, "L1", 1},
        {"nearest of three arcs", {{'a', "A1", 3}, {'a', "A2", -0.5}, {'a', "A3", 2}}, "A2", 2},
        {"equal distances: the later wins", {{'l', "L1", 2}, {'l', "L2", -2}}, "L2", 1},
        {"nothing within the lock distance", {{'l', "L1", 6}, {'a', "A1", -7}}, "", 1},
    };
    for (const Case& c : cases) {
        CLayer layer;
        for (const Entity& e : c.entities) {
            if (e.kind == 'l')
                addLine(layer, e.name, e.east);
            else if (e.kind == 'p')
                addPLine(layer, e.name, e.east);
            else
                addArc(layer, e.name, e.east);
        }
        const LockTarget t = FindNearestLockTarget(layer, 0, 0, 5.0);
        EXPECT_EQ(t.found, *c.expected != '\0') << c.title;
        EXPECT_EQ(t.name, c.expected) << c.title;
        if (t.found)
            EXPECT_EQ(t.kind, c.kind) << c.title;
    }
    EXPECT_EQ(FindNearestLockTarget(CLayer{}, 0, 0, 5.0).found, 0);
}

TEST(AutoLock, PolylineSegmentCarriesItsEnds)
{
    CLayer layer;
    addPLine(layer, "P1", 2);
    const LockTarget t = FindNearestLockTarget(layer, 0, 0, 5.0);
    ASSERT_EQ(t.found, 1);
    EXPECT_DOUBLE_EQ(t.start.x, -100);
    EXPECT_DOUBLE_EQ(t.end.x, 100);
    EXPECT_NEAR(t.distance, 2.0, 1e-12);
}

TEST(ChannelBoundaries, FirstTwoChannelPolylinesAndTheirWidth)
{
    CLayer layer;
    auto add = [&](const char* name, double east) {
        auto p = std::make_shared<CDrawSurveyBasePLine>();
        p->name = name;
        p->vertices = {at(0, east), at(100, east)};
        layer.m_plines.m_plines.Append(p);
    };
    EXPECT_EQ(FindChannelBoundaries(layer).found, 0);
    add("ROAD-1", 0);
    add("CHANNEL-11-40.000", 0);
    EXPECT_EQ(FindChannelBoundaries(layer).found, 1);
    add("CHANNEL-12-40.500", 40);
    add("CHANNEL-13-99.000", 80);
    const ChannelBoundaries b = FindChannelBoundaries(layer);
    EXPECT_EQ(b.found, 2);
    EXPECT_DOUBLE_EQ(b.width, 40.5);
    ASSERT_EQ(b.second.size(), 2u);
    EXPECT_DOUBLE_EQ(b.second[0].y, 40);
    // The boundaries are copies: removing the polylines leaves them whole.
    layer.m_plines.RemoveAll();
    EXPECT_DOUBLE_EQ(b.first[1].x, 100);
}

// The search goes through a grid of the layer's boxes: on a large layer with long lines that span
// the grid, arcs, segments and entities that are no numbers, it finds what a plain scan in layer
// order finds, and an entity added after a search is found by the next one.
TEST(AutoLock, IndexedSearchMatchesAPlainScan)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<double> coord(0, 2000), step(-60, 60), radius(5, 80);
    CLayer layer;
    std::vector<SurveyLine> lines;
    for (int i = 0; i < 1500; ++i) {
        SurveyLine l;
        l.name = "L" + std::to_string(i);
        l.start = at(coord(random), coord(random));
        // Every 50th line crosses the whole area: too long for the grid's cells.
        l.end = i % 50 == 0 ? at(2000 - l.start.x, 2000 - l.start.y) : at(l.start.x + step(random), l.start.y + step(random));
        if (i == 7)
            l.end.x = std::nan("");
        lines.push_back(l);
    }
    layer.m_lines.m_lines.Modify([&](auto& v) { v = lines; });
    std::vector<std::shared_ptr<const CDrawSurveyBasePLine>> plines;
    for (int i = 0; i < 500; ++i) {
        auto p = std::make_shared<CDrawSurveyBasePLine>();
        p->name = "P" + std::to_string(i);
        XY v = at(coord(random), coord(random));
        for (int k = 0; k < 5; ++k, v = at(v.x + step(random), v.y + step(random)))
            p->vertices.push_back(v);
        plines.push_back(p);
    }
    layer.m_plines.m_plines.Modify([&](auto& v) { v = plines; });
    std::vector<SurveyArc> arcs;
    for (int i = 0; i < 500; ++i) {
        SurveyArc a;
        a.name = "A" + std::to_string(i);
        const double r = radius(random);
        a.centre = at(coord(random), coord(random)), a.radius = r;
        a.startPoint = at(a.centre.x + r, a.centre.y), a.endPoint = at(a.centre.x, a.centre.y + r);
        arcs.push_back(a);
    }
    layer.m_arcs.m_arcs.Modify([&](auto& v) { v = arcs; });

    // The plain scan, in the search's order: lines, polyline segments, arcs; the later of equals wins.
    auto scan = [&](double x, double y, double lockDistance) {
        LockTarget best;
        const XY p = at(x, y);
        double d = 0;
        auto better = [&](double dd) { return !best.found || dd - best.distance <= 1e-6; };
        for (const SurveyLine& l : lines)
            if (IsNearLockedLine(p, l.start, l.end, lockDistance, d) && better(d))
                best.found = 1, best.distance = d, best.name = l.name;
        for (const auto& pl : plines)
            for (std::size_t k = 0; k + 1 < pl->vertices.size(); ++k)
                if (IsNearLockedLine(p, pl->vertices[k], pl->vertices[k + 1], lockDistance, d) && better(d))
                    best.found = 1, best.distance = d, best.name = pl->name;
        for (const SurveyArc& a : arcs)
            if (DistanceToArc(p, a, lockDistance, d) && better(d))
                best.found = 1, best.distance = d, best.name = a.name;
        return best;
    };
    int found = 0;
    for (int i = 0; i < 3000; ++i) {
        const double x = coord(random) * 1.1 - 100, y = coord(random) * 1.1 - 100;
        const double lockDistance = i % 3 == 0 ? 30.0 : 5.0;
        const LockTarget expected = scan(x, y, lockDistance), t = FindNearestLockTarget(layer, x, y, lockDistance);
        ASSERT_EQ(t.found, expected.found) << x << "," << y;
        ASSERT_EQ(t.name, expected.name) << x << "," << y;
        found += t.found;
    }
    EXPECT_GT(found, 500);
    // A line added since the last search is found.
    SurveyLine added;
    added.name = "ADDED", added.start = at(5000, 5000), added.end = at(5100, 5000);
    layer.m_lines.m_lines.Append(added);
    EXPECT_EQ(FindNearestLockTarget(layer, 5050, 5001, 5.0).name, "ADDED");
}
