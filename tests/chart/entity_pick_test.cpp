/*
 * Exercises picking with the mouse and what follows from a pick, on layers laid out in pixels
 * under one fixed view. HitTest turns a click into an EntityPick holding kind, index and part, and
 * MarksOf, MoveAnchors and MovePicked resolve that pick against the layer again, so a pick may
 * outlive its entity. DeleteInArea and LockCandidateAt work straight from pixel positions, and
 * LockConfirmTexts formats a lock target for display. The helpers convert pixels to world
 * coordinates, so the expected values can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "chart/entity_pick.h"

using namespace chart;

namespace {

// One metre per pixel, unturned: world (x north, y east) = (1000 - pixel y, pixel x).
PickView View()
{
    PickView v;
    v.transform.scale = 1.0;
    // Pixel row 0 lies at world x 1000 and x falls going down the screen, so rows below 1000 have
    // negative x. The client rectangle bounds what counts as in view.
    v.transform.originX = 1000.0;
    v.client = QRect(0, 0, 2000, 2000);
    return v;
}

// Inverse of the view's transform: pixel (300, 400) becomes x 600, y 300. Whole pixels give whole
// doubles, which is why later tests can compare with EXPECT_EQ.
XY At(int px, int py, const char* name = "")
{
    return XY{name, 1000.0 - py, double(px), 0.0};
}

SurveyLine Line(QPoint a, QPoint b, const char* name = "")
{
    SurveyLine l;
    l.name = name;
    // The ends carry different names so that the lock test can tell which end it was given.
    l.start = At(a.x(), a.y(), "a");
    l.end = At(b.x(), b.y(), "b");
    return l;
}

std::shared_ptr<const CDrawSurveyBasePLine> Polyline(std::initializer_list<QPoint> pts, const char* name = "")
{
    auto p = std::make_shared<CDrawSurveyBasePLine>();
    p->name = name;
    int i = 0;
    // Each vertex is named after its index, so a segment can be recognised by the names of its two
    // ends.
    for (QPoint q : pts)
        p->vertices.push_back(At(q.x(), q.y(), std::to_string(i++).c_str()));
    // Copying a polyline resets its pen colour, so a pen other than the default shows whether a
    // move puts it back.
    p->penColour = 0x123456;
    p->penStyle = 2;
    return p;
}

// An arc of radius 50 about the pixel (cx, cy), clockwise from north to east (pixel up to right).
SurveyArc Arc(int cx, int cy)
{
    SurveyArc a;
    a.centre = At(cx, cy);
    a.radius = 50;
    a.startAzimuth = 0;
    a.endAzimuth = 90;
    a.startPoint = At(cx, cy - 50);
    // 35 pixels each way is about 49.5 from the centre, close enough to the radius of 50. Points
    // and azimuths are set by hand here, without CompleteArc, and have to agree with each other.
    a.midPoint = At(cx + 35, cy - 35);
    a.endPoint = At(cx + 50, cy);
    return a;
}

SurveyText Text(QPoint p)
{
    SurveyText t;
    t.anchor = At(p.x(), p.y());
    t.text = "t";
    return t;
}

RefPoint Ref(QPoint p)
{
    RefPoint r;
    r.point = At(p.x(), p.y(), "R");
    return r;
}

SurveyPoint Fix(QPoint p)
{
    SurveyPoint s;
    s.x = 1000.0 - p.y();
    s.y = p.x();
    return s;
}

} // namespace

TEST(EntityPick, KindsAreTriedInOrder)
{
    const QPoint here(300, 300);
    CLayer layer;
    // The entities are appended in the reverse of the order in which they are picked, so the order
    // of insertion cannot produce the expected result.
    layer.m_points.m_points.Append(Fix(here));
    layer.m_lines.m_lines.Append(Line(here, {400, 300}));
    layer.m_plines.m_plines.Append(Polyline({here, {300, 400}}));
    layer.m_texts.m_texts.Append(Text(here));
    layer.m_arcs.m_arcs.Append(Arc(300, 350)); // its start point is here
    layer.m_refPoints.m_refPoints.Append(Ref(here));
    const PickView v = View();
    // Each kind in turn is removed; the next in the order takes the click.
    const struct {
        int kind;
        std::function<void()> remove;
    } order[] = {
        {kPickRefPoint, [&] { layer.m_refPoints.RemoveAll(); }},
        {kPickArc, [&] { layer.m_arcs.RemoveAll(); }},
        {kPickText, [&] { layer.m_texts.RemoveAll(); }},
        {kPickPolyline, [&] { layer.m_plines.RemoveAll(); }},
        {kPickLine, [&] { layer.m_lines.RemoveAll(); }},
        {kPickSurveyPoint, [&] { layer.m_points.RemoveAll(); }},
        {kPickNone, [] {}},
    };
    for (const auto& step : order) {
        // The last argument of HitTest admits survey points. They come last, so every other kind
        // covers them.
        EXPECT_EQ(HitTest(layer, v, here, true).kind, step.kind);
        if (step.kind == kPickSurveyPoint)
            EXPECT_EQ(HitTest(layer, v, here, false).kind, kPickNone) << "survey points only when asked for";
        step.remove();
    }
}

TEST(EntityPick, TolerancesAndParts)
{
    CLayer layer;
    layer.m_lines.m_lines.Append(Line({100, 100}, {200, 100}));
    // Vertex 2 sits two pixels below the middle of the first segment, so a click there is within
    // reach of both.
    layer.m_plines.m_plines.Append(Polyline({{500, 100}, {600, 100}, {550, 102}, {550, 300}}));
    layer.m_refPoints.m_refPoints.Append(Ref({800, 800}));
    layer.m_refPoints.m_refPoints.Append(Ref({801, 800}));
    layer.m_arcs.m_arcs.Append(Arc(1000, 1000));
    const struct {
        const char* name;
        QPoint click;
        // A part of -1 means the body was hit and not one of its points. A polyline segment is
        // numbered by the vertex it ends at, so the one from vertex 0 to vertex 1 is segment 1.
        int kind, index, part, segment;
    } cases[] = {
        {"3 across, 4 down: exactly 5 misses", {97, 104}, kPickNone, -1, -1, 0},
        {"3 across, 3 down hits the start", {97, 103}, kPickLine, 0, 0, 0},
        {"end of the line", {197, 98}, kPickLine, 0, 1, 0},
        {"on the segment", {150, 104}, kPickLine, 0, -1, 0},
        {"5 off the segment misses", {150, 105}, kPickNone, -1, -1, 0},
        {"on the extension beyond the end", {210, 101}, kPickNone, -1, -1, 0},
        {"vertex before its segment", {597, 101}, kPickPolyline, 0, 1, 0},
        {"segment (0,1) before vertex 2", {550, 100}, kPickPolyline, 0, -1, 1},
        {"the first of a kind wins, not the nearest", {801, 800}, kPickRefPoint, 0, -1, 0},
        {"arc curve within its sweep", {1025, 957}, kPickArc, 0, -1, 0},
        {"arc circle outside its sweep", {965, 1035}, kPickNone, -1, -1, 0},
        {"arc end point", {1050, 1001}, kPickArc, 0, 2, 0},
    };
    // The reach is strictly less than 5 pixels: an offset of (3, 4) is exactly 5 and misses, while
    // (3, 3) is about 4.24 and hits. The same limit holds for the distance to a segment, so 4
    // pixels off hits and 5 misses.
    for (const auto& c : cases) {
        const EntityPick p = HitTest(layer, View(), c.click, false);
        EXPECT_EQ(p.kind, c.kind) << c.name;
        EXPECT_EQ(p.index, c.index) << c.name;
        EXPECT_EQ(p.part, c.part) << c.name;
        // The segment number is compared only when a polyline's body was hit; other rows just
        // carry a 0 there.
        if (c.part == -1 && c.kind == kPickPolyline)
            EXPECT_EQ(p.segment, c.segment) << c.name;
    }
}

TEST(EntityPick, OutOfViewAndHiddenAreNotPicked)
{
    CLayer layer;
    // Three pixels from the click and so within reach, but left of the client area, which alone
    // rules it out.
    layer.m_refPoints.m_refPoints.Append(Ref({-2, 10}));
    layer.m_lines.m_lines.Append(Line({-50, 10}, {-10, 10}));
    EXPECT_EQ(HitTest(layer, View(), {1, 10}, false).kind, kPickNone);
    layer.m_lines.m_lines.Append(Line({100, 100}, {200, 100}));
    // Hiding the collection takes its lines out of both ordinary picking and lock picking, though
    // they remain stored.
    layer.m_lines.m_bShown = 0;
    EXPECT_EQ(HitTest(layer, View(), {150, 100}, false).kind, kPickNone);
    EXPECT_FALSE(LockCandidateAt(layer, View(), {150, 100}).found);
}

TEST(EntityPick, MoveByPartAndAfterTheLayerChanged)
{
    CLayer layer;
    layer.m_lines.m_lines.Append(Line({100, 100}, {200, 100}));
    layer.m_plines.m_plines.Append(Polyline({{500, 100}, {600, 100}, {600, 200}}));
    layer.m_arcs.m_arcs.Append(Arc(1000, 1000));
    layer.m_points.m_points.Append(Fix({1500, 1500}));
    const PickView v = View();

    // The offsets are world distances, x north first: the start goes from (900, 100) to (910,
    // 120), which is pixel (120, 90).
    EXPECT_EQ(MovePicked(layer, HitTest(layer, v, {100, 100}, false), 10, 20), MoveResult::kMoved);
    SurveyLine l = (*layer.m_lines.m_lines.Get())[0];
    EXPECT_EQ(l.start.x, 1000 - 100 + 10);
    EXPECT_EQ(l.start.y, 100 + 20);
    EXPECT_EQ(l.end.y, 200) << "only the picked end moves";
    EXPECT_EQ(l.start.name, "a");

    // The line now runs from pixel (120, 90) to (200, 100), so its middle is at (160, 95). That is
    // far from both ends, which makes this a pick of the body.
    MovePicked(layer, HitTest(layer, v, {160, 95}, false), 1, 1);
    // The earlier value was a copy, so the line has to be fetched again to see the second move.
    l = (*layer.m_lines.m_lines.Get())[0];
    EXPECT_EQ(l.start.y, 121);
    EXPECT_EQ(l.end.y, 201) << "the segment moves both ends";

    MovePicked(layer, HitTest(layer, v, {600, 100}, false), 5, 5);
    auto pl = (*layer.m_plines.m_plines.Get())[0];
    EXPECT_EQ(pl->vertices[1].y, 605);
    EXPECT_EQ(pl->vertices[0].y, 500);
    EXPECT_EQ(pl->penColour, 0x123456u) << "the pen stays";
    EXPECT_EQ(pl->penStyle, 2);

    // The arc's end point moves the whole arc.
    MovePicked(layer, HitTest(layer, v, {1050, 1000}, false), 3, 4);
    const SurveyArc a = (*layer.m_arcs.m_arcs.Get())[0];
    EXPECT_EQ(a.centre.x, 3);
    EXPECT_EQ(a.centre.y, 1004);
    EXPECT_EQ(a.startPoint.y, 1004);
    EXPECT_EQ(a.radius, 50);

    // A survey point can be picked, but the move is refused with a result of its own, distinct
    // from a pick whose entity has gone.
    const EntityPick fix = HitTest(layer, v, {1500, 1500}, true);
    ASSERT_EQ(fix.kind, kPickSurveyPoint);
    EXPECT_EQ(MovePicked(layer, fix, 1, 1), MoveResult::kSurveyPointFixed);

    // A pick held across a delete-all is never used on what is no longer there.
    const EntityPick held = HitTest(layer, v, {600, 105}, false);
    ASSERT_EQ(held.kind, kPickPolyline);
    EXPECT_FALSE(MarksOf(layer, v, held).outline.empty());
    layer.RemoveAll();
    EXPECT_TRUE(MarksOf(layer, v, held).outline.empty());
    EXPECT_TRUE(MoveAnchors(layer, v, held).empty());
    EXPECT_EQ(MovePicked(layer, held, 1, 1), MoveResult::kGone);
    // The new polyline takes over index 0, so the index alone would match. The pick is still
    // refused because a polyline of two vertices has only segment 1.
    layer.m_plines.m_plines.Append(Polyline({{0, 0}, {10, 0}}));
    EXPECT_EQ(MovePicked(layer, held, 1, 1), MoveResult::kGone) << "segment 2 of a two-point polyline is gone";
}

TEST(EntityPick, MarksAndAnchors)
{
    CLayer layer;
    layer.m_plines.m_plines.Append(Polyline({{500, 100}, {600, 100}, {600, 200}}));
    const PickView v = View();
    const EntityPick middle = HitTest(layer, v, {600, 100}, false);
    const PickMarks m = MarksOf(layer, v, middle);
    ASSERT_EQ(m.grips.size(), 1u);
    EXPECT_EQ(m.grips[0], QPoint(600, 100));
    EXPECT_EQ(m.outline.size(), 3u);
    // For a picked vertex the anchors are its neighbours on either side, the points that stay put
    // while it moves.
    EXPECT_EQ(MoveAnchors(layer, v, middle), (std::vector<QPoint>{{500, 100}, {600, 200}}));
    const EntityPick segment = HitTest(layer, v, {550, 102}, false);
    EXPECT_TRUE(MarksOf(layer, v, segment).grips.empty());
    // For a segment the anchor is the clicked pixel (550, 102) itself, not the nearest point on
    // the segment, which would be (550, 100).
    EXPECT_EQ(MoveAnchors(layer, v, segment), (std::vector<QPoint>{{550, 102}}));
}

TEST(EntityPick, AreaDeleteIsHalfOpenPerKind)
{
    // Filled around the rectangle from (100, 100) to (200, 200), whose left and top edges belong
    // to it and whose right and bottom edges do not. Texts at (100, 100) and (150, 150) go, while
    // those at (200, 150) and (150, 200) stay.
    auto fill = [](CLayer& layer) {
        for (QPoint p : {QPoint(100, 100), QPoint(150, 150), QPoint(200, 150), QPoint(150, 200)})
            layer.m_texts.m_texts.Append(Text(p));
        layer.m_refPoints.m_refPoints.Append(Ref({199, 199}));
        layer.m_refPoints.m_refPoints.Append(Ref({99, 150}));
        layer.m_lines.m_lines.Append(Line({50, 150}, {250, 150}));  // crosses, both ends outside
        layer.m_lines.m_lines.Append(Line({200, 50}, {200, 250}));  // on the right edge only
        layer.m_plines.m_plines.Append(Polyline({{0, 0}, {120, 120}, {0, 300}}));
        layer.m_plines.m_plines.Append(Polyline({{300, 300}, {400, 400}}));
        // Its circle reaches up to row 180, above the bottom edge at 200, so it is deleted
        // although its centre is outside.
        SurveyArc near = Arc(150, 230); // centre below, within its radius
        layer.m_arcs.m_arcs.Append(near);
        layer.m_arcs.m_arcs.Append(Arc(150, 400));
    };
    const struct {
        const char* name;
        // An empty initialiser leaves every kind checked, as the first row shows. The five counts
        // after it are what remains in the layer, and only the last number is what was deleted.
        DeleteKinds kinds;
        std::size_t texts, refs, lines, plines, arcs, deleted;
    } cases[] = {
        {"all kinds", {}, 2, 1, 1, 1, 1, 2 + 1 + 1 + 1 + 1},
        {"texts only", {true, false, false, false, false}, 2, 2, 2, 2, 2, 2},
        {"nothing checked", {false, false, false, false, false}, 4, 2, 2, 2, 2, 0},
        {"arcs only", {false, false, false, false, true}, 4, 2, 2, 2, 1, 1},
    };
    for (const auto& c : cases) {
        CLayer layer;
        fill(layer);
        // Corners given bottom-right first: the rectangle is normalised.
        EXPECT_EQ(DeleteInArea(layer, View(), {200, 200}, {100, 100}, c.kinds), c.deleted) << c.name;
        EXPECT_EQ(layer.m_texts.m_texts.size(), c.texts) << c.name;
        EXPECT_EQ(layer.m_refPoints.m_refPoints.size(), c.refs) << c.name;
        EXPECT_EQ(layer.m_lines.m_lines.size(), c.lines) << c.name;
        EXPECT_EQ(layer.m_plines.m_plines.size(), c.plines) << c.name;
        EXPECT_EQ(layer.m_arcs.m_arcs.size(), c.arcs) << c.name;
    }

    // An arc goes when its centre lies in the rectangle or its whole circle's box meets it (edges
    // exclusive): where the arc itself runs on the circle plays no part.
    const struct {
        const char* name;
        QPoint centre;
        // Reach is judged by the box: a radius of 50 about (240, 240) misses the corner (200,
        // 200), about 56.6 away, yet its box starts at 190 and overlaps. About (150, 249) the box
        // top is 199 and overlaps by one, about (150, 250) it is 200 and only touches. With a
        // radius of 0 the centre test decides, with the same half-open edges. A NaN radius
        // overlaps nothing, leaving only the centre, which is outside.
        double radius, startAzimuth, endAzimuth;
        bool deleted;
    } arcs[] = {
        {"wholly inside", {150, 150}, 20, 0, 90, true},
        {"partly inside", {150, 240}, 50, 0, 90, true},
        {"ends inside, bulging out below", {150, 210}, 50, 45, 315, true},
        {"only its circle's box meets", {150, 240}, 50, 90, 270, true},
        {"circle misses, box reaches the corner", {240, 240}, 50, 0, 90, true},
        {"box one pixel into the bottom", {150, 249}, 50, 0, 90, true},
        {"box touching the bottom edge", {150, 250}, 50, 0, 90, false},
        {"box touching the top edge", {150, 50}, 50, 0, 90, false},
        {"box touching the left edge", {50, 150}, 50, 0, 90, false},
        {"box touching the right edge", {250, 150}, 50, 0, 90, false},
        {"no radius, centre on the top-left corner", {100, 100}, 0, 0, 90, true},
        {"no radius, centre on the bottom-right corner", {200, 200}, 0, 0, 90, false},
        {"no radius, centre inside", {150, 150}, 0, 0, 90, true},
        {"radius not a number, centre outside", {150, 210}, NAN, 0, 90, false},
        {"far away", {150, 400}, 50, 0, 90, false},
    };
    for (const auto& a : arcs) {
        CLayer layer;
        SurveyArc arc = Arc(a.centre.x(), a.centre.y());
        // Only radius and azimuths are replaced; the three points stay where the helper put them
        // for a radius of 50.
        arc.radius = a.radius, arc.startAzimuth = a.startAzimuth, arc.endAzimuth = a.endAzimuth;
        layer.m_arcs.m_arcs.Append(arc);
        EXPECT_EQ(DeleteInArea(layer, View(), {100, 100}, {200, 200}, {}), a.deleted ? 1u : 0u) << a.name;
        EXPECT_EQ(layer.m_arcs.m_arcs.size(), a.deleted ? 0u : 1u) << a.name;
    }
}

TEST(EntityPick, LockByClickOffersLineSegmentOrArc)
{
    CLayer layer;
    layer.m_lines.m_lines.Append(Line({100, 100}, {200, 100}, "L"));
    layer.m_arcs.m_arcs.Append(Arc(150, 150)); // its start point (150, 100) lies on the line
    layer.m_plines.m_plines.Append(Polyline({{500, 100}, {600, 100}, {600, 200}, {700, 200}}, "P"));
    const PickView v = View();
    // Kind 1 is a straight target, a line or one polyline segment, and kind 2 an arc; 0 stands for
    // nothing found. Lines come before arcs here, the opposite of HitTest. A clicked vertex stands
    // for the segment ending at it, except vertex 0, where none ends and the first segment is
    // offered.
    const struct {
        const char* name;
        QPoint click;
        int kind;
        const char* lockName;
        const char* from;
        const char* to;
    } cases[] = {
        {"line wins over the arc", {150, 101}, 1, "L", "a", "b"},
        {"segment 3", {650, 198}, 1, "P", "2", "3"},
        {"vertex 2 offers the segment ending there", {600, 202}, 1, "P", "1", "2"},
        {"vertex 0 offers the first segment", {498, 100}, 1, "P", "0", "1"},
        {"arc alone", {200, 150}, 2, "", "", ""},
        {"nothing", {900, 900}, 0, "", "", ""},
    };
    for (const auto& c : cases) {
        const LockTarget t = LockCandidateAt(layer, v, c.click);
        // The target's kind is read only when something was found.
        EXPECT_EQ(t.found ? t.kind : 0, c.kind) << c.name;
        if (c.kind == 1) {
            EXPECT_EQ(t.name, c.lockName) << c.name;
            EXPECT_EQ(t.start.name, c.from) << c.name;
            EXPECT_EQ(t.end.name, c.to) << c.name;
        }
    }
}

TEST(EntityPick, LockQuestionTexts)
{
    // Azimuths run clockwise from north, which is x, and due north reads 360 and not 0. For (3,
    // -4) the angle is about 306.8699 degrees, that is 52 minutes and 11.6 seconds, rounded to 12.
    const struct {
        double x2, y2;
        const char* azimuth;
        const char* distance;
    } cases[] = {
        {110, 0, "360°00'0\"", "10.000"},
        {0, 10, "90°00'0\"", "10.000"},
        {-10, 0, "180°00'0\"", "10.000"},
        {3, -4, "306°52'12\"", "5.000"},
    };
    for (const auto& c : cases) {
        LockTarget t;
        t.name = "L1";
        // The first row starts at x 100, so its distance of 10 must come from the difference
        // between the ends and not from the end's own coordinates.
        t.start = XY{"", c.x2 == 110 ? 100.0 : 0.0, 0.0, 0.0};
        t.end = XY{"", c.x2, c.y2, 0.0};
        const LockTexts texts = LockConfirmTexts(t);
        EXPECT_EQ(texts.azimuth, c.azimuth);
        EXPECT_EQ(texts.distance, c.distance);
        EXPECT_EQ(texts.name, "L1");
    }
    LockTarget t;
    t.start = XY{"", 1234.56789, -5.0, 0.0};
    // Coordinates are rounded to three decimals, not cut: 1234.56789 becomes 1234.568. Whole
    // values still show three decimals.
    EXPECT_EQ(LockConfirmTexts(t).startX, "1234.568");
    EXPECT_EQ(LockConfirmTexts(t).startY, "-5.000");
}
