// The layout dialogs' point input on the chart: the pick of a base line, and the view's digitise
// and pick modes that hand points to a dialog.
#include <gtest/gtest.h>

#include <QTest>

#include "chart/layout_input.h"
#include "chart/ui/graph_view.h"
#include "screenshot.h"
#include "platform/message_ids.h"

using namespace chart;
using namespace chart::view_commands;

namespace {

SurveyLine Line(XY a, XY b)
{
    SurveyLine l;
    l.start = a, l.end = b;
    return l;
}

// Returns a non-const pointer, so a test can still set the name before the polyline goes into a
// layer, as is done for "P3" in the plan pick test.
std::shared_ptr<CDrawSurveyBasePLine> Polyline(std::vector<XY> v)
{
    auto p = std::make_shared<CDrawSurveyBasePLine>();
    p->vertices = std::move(v);
    return p;
}

// Reduces points to their names, so one comparison checks count, order and renumbering together.
std::vector<std::string> Names(const std::vector<XY>& points)
{
    std::vector<std::string> names;
    for (const XY& p : points)
        names.push_back(p.name);
    return names;
}

// At this scale one pixel is one world unit, with x growing up the screen and y to the right.
// Pixel (100, 300), for instance, is world (100, 100).
project::ProjectSettings ViewSettings()
{
    project::ProjectSettings s;
    s.GraphScale = 1.0;
    s.GraphCellPixel = 100;
    s.GraphCellLength = 100;
    s.GraphX1 = 0, s.GraphY1 = 0; // world (0, 0) at pixel (0, 400): pixel (px, py) is (400 - py, px)
    s.GraphX2 = 0, s.GraphY2 = 400;
    return s;
}

// The view with an opener that records what each dialog opening saw.
struct LayoutView {
    // Must stay declared above the view: members are initialised in declaration order, and the
    // view's initialiser uses it.
    project::ProjectSettings settings = ViewSettings();
    ui::CGraphView view{settings};
    // Holds copies of the points as they were at each opening, so later changes to a record do not
    // alter what was captured.
    std::vector<std::pair<LayoutKind, std::vector<XY>>> opened;
    LayoutView()
    {
        // The tests click at fixed pixels as far out as (500, 400), so the widget has to be larger
        // than that.
        view.resize(640, 480);
        view.show();
        view.SetLayoutDialogOpener([this](LayoutKind kind, WiringPar& record) {
            opened.emplace_back(kind, record.points);
            // Checked at each opening in any test that uses this fixture: by the time the opener
            // runs, the clicks are in the record and the view's own list is empty.
            EXPECT_TRUE(view.LayoutInputPoints().empty()) << "a dialog opens on an empty click list";
        });
    }
};

} // namespace

// The square reaches from 95 to 105 on both axes. Each pick returns a copy of the whole entity,
// with its points renamed by index and their heights kept.
TEST(LayoutInput, PickSquareTakesLinesBeforePolylinesAndNamesByIndex)
{
    CLayer layer;
    // Square of half-width 5 around (100, 100).
    layer.m_plines.m_plines.Append(Polyline({{"a", 50, 100, 1}, {"b", 150, 100, 2}, {"c", 150, 200, 3}}));
    layer.m_lines.m_lines.Append(Line({"", 0, 0, 0}, {"", 0, 50, 0}));         // far away
    // Runs along x = 105, the side itself, which does not count as a hit. If it did, the first
    // pick would return this line's two points instead of the polyline's three.
    layer.m_lines.m_lines.Append(Line({"", 105, 90, 7}, {"", 105, 110, 8}));   // lies on the square's side
    auto picked = PickLayoutBaseLine(layer, 100, 100, 5);
    ASSERT_TRUE(picked);
    EXPECT_EQ(Names(*picked), (std::vector<std::string>{"0", "1", "2"})) << "the polyline through the square";
    // Vertex c lies at (150, 200), far outside the square, yet comes back too: one segment through
    // the square is enough to take the whole polyline.
    EXPECT_EQ((*picked)[2].z, 3);

    // Both ends are 10 from the centre, beyond the half-width of 5, so a test of the ends alone
    // would miss this line.
    layer.m_lines.m_lines.Append(Line({"", 90, 100, 7}, {"", 110, 100, 8})); // crosses with no end inside
    picked = PickLayoutBaseLine(layer, 100, 100, 5);
    ASSERT_TRUE(picked);
    ASSERT_EQ(Names(*picked), (std::vector<std::string>{"0", "1"})) << "a line wins over the nearer polyline";
    EXPECT_EQ((*picked)[0].x, 90);
    EXPECT_EQ((*picked)[1].z, 8);

    // Inside is strict and touching is not enough. The line that passes through goes from (0, 98)
    // to (200, 102) and reaches (100, 100) halfway, while the one at y = 94 misses the side at 95
    // by 1.
    const struct {
        const char* what;
        XY a, b;
        bool hit;
    } cases[] = {
        {"an end strictly inside", {"", 101, 101, 0}, {"", 300, 300, 0}, true},
        {"an end exactly on a side, pointing away", {"", 105, 100, 0}, {"", 200, 100, 0}, false},
        {"passing beside the square", {"", 94, 0, 0}, {"", 94, 200, 0}, false},
        {"passing through", {"", 0, 98, 0}, {"", 200, 102, 0}, true},
    };
    for (const auto& c : cases) {
        // A fresh layer for each case, so a line from an earlier case cannot supply the hit.
        CLayer one;
        one.m_lines.m_lines.Append(Line(c.a, c.b));
        EXPECT_EQ(PickLayoutBaseLine(one, 100, 100, 5).has_value(), c.hit) << c.what;
    }
    CLayer others; // points, arcs and reference points are no base lines
    // Placed exactly at the centre of the square, so distance cannot be the reason it is not
    // picked.
    others.m_refPoints.m_refPoints.Append(RefPoint{{}, {"r", 100, 100, 0}});
    EXPECT_FALSE(PickLayoutBaseLine(others, 100, 100, 5));
}

// Each layout owns a pair of neighbouring modes, even for digitising and odd for picking, and
// LayoutKindOfMode leads back from either one to the layout. The numbers are written out so that a
// renumbering fails here.
TEST(LayoutInput, ModesOfTheFourLayouts)
{
    const struct {
        LayoutKind kind;
        int digitise, pick;
    } cases[] = {{LayoutKind::kChannel, 30, 31},
                 {LayoutKind::kParallel, 32, 33},
                 {LayoutKind::kArea, 34, 35},
                 {LayoutKind::kVertical, 36, 37}};
    for (const auto& c : cases) {
        EXPECT_EQ(DigitiseMode(c.kind), c.digitise);
        EXPECT_EQ(PickMode(c.kind), c.pick);
        EXPECT_EQ(LayoutKindOfMode(c.digitise), c.kind);
        EXPECT_EQ(LayoutKindOfMode(c.pick), c.kind);
        EXPECT_TRUE(IsLayoutDigitiseMode(c.digitise));
        EXPECT_FALSE(IsLayoutDigitiseMode(c.pick));
    }
    // 29 and 38 are the neighbours of the range 30 to 37 and guard both of its ends.
    EXPECT_FALSE(IsLayoutInputMode(29));
    EXPECT_FALSE(IsLayoutInputMode(38));
}

TEST(GraphViewLayoutInput, ClicksThenRightClickReopenTheDialogWithNumberedPoints)
{
    LayoutView v;
    // A leftover point that must be gone later, which tells replacing the record's points from
    // appending to them.
    v.view.WiringRecord(LayoutKind::kArea).points = {{"old", 1, 1, 0}};
    v.view.SetOperateMode(DigitiseMode(LayoutKind::kArea));
    for (QPoint p : {QPoint(100, 300), QPoint(200, 300), QPoint(200, 200)})
        QTest::mouseClick(&v.view, Qt::LeftButton, {}, p);
    // The band follows the cursor, so a move is needed after the last click; a move adds no point.
    QTest::mouseMove(&v.view, QPoint(150, 150));
    ASSERT_EQ(v.view.LayoutInputPoints().size(), 3u);
    // The band from the last point (200, 200) to the cursor is painted, dotted and black.
    const QImage shown = v.view.grab().toImage();
    // The band runs along the diagonal from (200, 200) to (150, 150), so its pixels have equal
    // coordinates. The samples stay 10 pixels clear of both ends, and since the line is dotted, 5
    // dark ones out of 31 are enough.
    int dark = 0;
    for (int x = 160; x <= 190; ++x)
        dark += qGray(shown.pixel(x, x)) < 64;
    EXPECT_GE(dark, 5);
    testsupport::saveScreenshot(v.view, "chart_layout_input_under_way");

    // The right click only finishes the input: its own position does not become a fourth point.
    QTest::mouseClick(&v.view, Qt::RightButton, {}, QPoint(10, 10));
    ASSERT_EQ(v.opened.size(), 1u);
    EXPECT_EQ(v.opened[0].first, LayoutKind::kArea);
    // Refers into the opened list, so it must not be read after the next opening, which may move
    // the elements.
    const std::vector<XY>& got = v.opened[0].second;
    EXPECT_EQ(Names(got), (std::vector<std::string>{"0", "1", "2"})) << "the old boundary is replaced";
    // The second click was at pixel (200, 300), which gives x = 400 - 300 = 100 and y = 200.
    EXPECT_NEAR(got[1].x, 100, 1e-9);
    EXPECT_NEAR(got[1].y, 200, 1e-9);
    EXPECT_EQ(got[1].z, 0) << "an unsnapped point has height 0";
    EXPECT_EQ(v.view.WiringRecord(LayoutKind::kChannel).points.size(), 0u) << "only the area's record";
    // Because the mode stays, the next right click is again taken as the end of a digitising
    // input.
    EXPECT_EQ(v.view.OperateMode(), 34) << "the dialog, not the view, chooses the next mode";

    // A right click with nothing clicked opens the dialog on an empty list.
    QTest::mouseClick(&v.view, Qt::RightButton, {}, QPoint(10, 10));
    ASSERT_EQ(v.opened.size(), 2u);
    // The three points of the first round are gone from the record: an empty click list replaces
    // them as well.
    EXPECT_TRUE(v.opened[1].second.empty());
}

// The two clicks lie on either side of the snap distance: the first is offset by (10, 8), or about
// 12.8 pixels, and snaps, while the second is 30 pixels off and does not.
TEST(GraphViewLayoutInput, SnappingTakesTheReferencePointAndItsHeight)
{
    LayoutView v;
    v.view.Layer(0)->m_refPoints.m_refPoints.Append(RefPoint{{}, {"R", 300, 100, 12.5}}); // pixel (100, 100)
    v.view.SetSnapRefPoint(true);
    v.view.SetOperateMode(DigitiseMode(LayoutKind::kChannel));
    QTest::mouseClick(&v.view, Qt::LeftButton, {}, QPoint(110, 108)); // 12.8 pixels away
    QTest::mouseClick(&v.view, Qt::LeftButton, {}, QPoint(130, 100)); // 30 pixels away
    ASSERT_EQ(v.view.LayoutInputPoints().size(), 2u);
    const XY& snapped = v.view.LayoutInputPoints()[0];
    // Compared exactly, since a snapped point takes the reference point's own coordinates.
    // Converted from its pixel, the click would have given (292, 110).
    EXPECT_EQ(snapped.x, 300);
    EXPECT_EQ(snapped.y, 100);
    EXPECT_EQ(snapped.z, 12.5);
    // Position and height come from the reference point, but its name "R" does not.
    EXPECT_TRUE(snapped.name.empty());
    EXPECT_NEAR(v.view.LayoutInputPoints()[1].y, 130, 1e-9);
}

// In pick mode a left click that hits opens the dialog, and a miss keeps the mode for another try.
// A right click cancels, unlike in digitise mode, where it opens the dialog.
TEST(GraphViewLayoutInput, PickModeTakesALineAndRightClickLeaves)
{
    LayoutView v;
    v.view.Layer(0)->m_lines.m_lines.Append(Line({"", 300, 50, 1}, {"", 300, 250, 2}));        // pixel row 100
    v.view.Layer(0)->m_plines.m_plines.Append(Polyline({{"", 300, 100, 0}, {"", 100, 100, 0}})); // column 100
    v.view.SetOperateMode(PickMode(LayoutKind::kParallel));
    QTest::mouseClick(&v.view, Qt::LeftButton, {}, QPoint(500, 400));
    EXPECT_TRUE(v.opened.empty()) << "a miss does nothing";
    EXPECT_EQ(v.view.OperateMode(), 33);
    // World (298, 100): exactly on the polyline and 2 units from the line, yet the line is taken.
    QTest::mouseClick(&v.view, Qt::LeftButton, {}, QPoint(100, 102));
    ASSERT_EQ(v.opened.size(), 1u);
    EXPECT_EQ(v.opened[0].first, LayoutKind::kParallel);
    EXPECT_EQ(Names(v.opened[0].second), (std::vector<std::string>{"0", "1"})) << "the line, not the polyline";
    EXPECT_EQ(v.opened[0].second[1].z, 2);

    // A marker point, to show that cancelling leaves the record as it was.
    v.view.WiringRecord(LayoutKind::kVertical).points = {{"kept", 1, 2, 3}};
    v.view.SetOperateMode(PickMode(LayoutKind::kVertical));
    QTest::mouseClick(&v.view, Qt::RightButton, {}, QPoint(100, 102));
    EXPECT_EQ(v.view.OperateMode(), kModeNone);
    // Still the one opening from the parallel pick; the right click added none.
    EXPECT_EQ(v.opened.size(), 1u);
    EXPECT_EQ(v.view.WiringRecord(LayoutKind::kVertical).points[0].name, "kept");
}

// Each pass leaves one clicked point behind and then sends the command. The fixture's opener
// checks that the point is gone when the dialog opens.
TEST(GraphViewLayoutInput, ViewCommandsOpenTheirDialogsOnTheirRecords)
{
    LayoutView v;
    const struct {
        int code;
        LayoutKind kind;
    } cases[] = {{vc::kChannelLayout, LayoutKind::kChannel},
                 {vc::kAreaLayout, LayoutKind::kArea},
                 {vc::kLayoutParallel, LayoutKind::kParallel},
                 {vc::kLayoutPerpendicular, LayoutKind::kVertical}};
    for (const auto& c : cases) {
        // Points clicked and left by another tool stay drawn until a layout dialog opens.
        v.view.SetOperateMode(DigitiseMode(c.kind));
        QTest::mouseClick(&v.view, Qt::LeftButton, {}, QPoint(10, 10));
        v.view.SetOperateMode(kModeNone);
        // Leaving the mode keeps the point. A size of 1 on the later passes also shows that
        // nothing was carried over from the pass before.
        ASSERT_EQ(v.view.LayoutInputPoints().size(), 1u);
        v.view.OnViewCommand(c.code);
        ASSERT_FALSE(v.opened.empty());
        EXPECT_EQ(v.opened.back().first, c.kind);
    }
    // Four commands and four openings: no mode change or click in the loop opened a dialog by
    // itself.
    EXPECT_EQ(v.opened.size(), 4u);
    // The values a layout record starts with before a dialog has changed it.
    const WiringPar fresh;
    EXPECT_EQ(fresh.angle, 90.0);
    EXPECT_EQ(fresh.spacing, 5.0);
    EXPECT_TRUE(fresh.drawLine);
}

TEST(PlanPick, WhatEachModeSends)
{
    namespace msg = platform::msg;
    CLayer layer;
    PickView view{ViewTransform{}, QRect(0, 0, 640, 480)};
    view.transform.scale = 1.0;
    view.transform.screenX = 0, view.transform.screenY = 400; // pixel (px, py) is world (400 - py, px)
    // The inverse of the transform above, so that entities and clicks can both be written in
    // pixels.
    auto world = [](int px, int py) { return XY{"", 400.0 - py, double(px), 0.0}; };
    layer.m_plines.m_plines.Append(Polyline({world(100, 100), world(200, 100)}));                 // 2 vertices
    auto three = Polyline({world(300, 100), world(400, 100), world(400, 200)});
    // The segment checks below rely on this name, which a picked segment takes from its polyline.
    three->name = "P3";
    layer.m_plines.m_plines.Append(three);
    layer.m_lines.m_lines.Append(Line(world(100, 300), world(200, 300)));

    // A message of 0 means nothing is sent. Line picks leave the vertex list empty, since their
    // payload is the line. The route and polyline parallel modes share one message, so a receiver
    // cannot tell them apart by it.
    const struct {
        const char* what;
        int mode;
        QPoint at;
        platform::UINT sent;
        std::size_t vertices;
    } cases[] = {
        {"area: a two-vertex polyline sends nothing", kModePickArea, {150, 100}, 0, 0},
        {"area: three vertices", kModePickArea, {350, 102}, msg::WM_PLAN_PICKAREA, 3},
        {"area: lines are no boundary", kModePickArea, {150, 300}, 0, 0},
        {"parallel: a line", kModePickLine, {150, 302}, msg::WM_PLAN_PICKLINE, 0},
        {"polyline parallel", kModePickPolyline, {150, 100}, msg::WM_PLAN_PICKPLINE, 2},
        {"polyline parallel: no line", kModePickPolyline, {150, 300}, 0, 0},
        {"cross: a polyline", kModePickCross, {400, 150}, msg::WM_PLAN_PICKCROSSPLINE, 3},
        {"cross: a line", kModePickCross, {150, 300}, msg::WM_PLAN_PICKCROSSLINE, 0},
        {"route", kModePickRoute, {400, 150}, msg::WM_PLAN_PICKPLINE, 3},
        {"nothing under the click", kModePickRoute, {600, 450}, 0, 0},
    };
    for (const auto& c : cases) {
        const PlanPick pick = PlanPickAt(layer, view, c.at, c.mode);
        EXPECT_EQ(pick.msg, c.sent) << c.what;
        EXPECT_EQ(pick.vertices.size(), c.vertices) << c.what;
    }

    // The parallel pick of a polyline sends the segment under the click, named after the polyline;
    // a vertex stands for the segment that ends there, vertex 0 for the first.
    const struct {
        // The corner (400, 100) belongs to both segments. A click at (401, 101) is nearest to it
        // and gives the first segment, which ends there, while a click on the last vertex gives
        // the second.
        QPoint at;
        XY start, end;
    } segments[] = {{{400, 150}, world(400, 100), world(400, 200)},
                    {{400, 200}, world(400, 100), world(400, 200)},
                    {{401, 101}, world(300, 100), world(400, 100)},
                    {{300, 100}, world(300, 100), world(400, 100)}};
    for (const auto& s : segments) {
        const PlanPick pick = PlanPickAt(layer, view, s.at, kModePickLine);
        ASSERT_EQ(pick.msg, msg::WM_PLAN_PICKLINE);
        EXPECT_EQ(pick.line.name, "P3");
        // Both coordinates are needed: the first segment has a constant x and the second a
        // constant y, so one alone could hide a wrong end.
        EXPECT_EQ(pick.line.start.x, s.start.x) << s.at.x() << "," << s.at.y();
        EXPECT_EQ(pick.line.start.y, s.start.y) << s.at.x() << "," << s.at.y();
        EXPECT_EQ(pick.line.end.y, s.end.y) << s.at.x() << "," << s.at.y();
        EXPECT_EQ(pick.line.end.x, s.end.x) << s.at.x() << "," << s.at.y();
    }
}

namespace {

// A planning dialog as the chart sees it: it copies the payload during the send.
struct PickReceiver : QWidget, platform::MessageReceiver {
    std::vector<platform::UINT> messages;
    std::vector<XY> vertices;
    SurveyLine line;
    // The line arrives through l and a vertex list through w. Any message other than
    // WM_PLAN_PICKLINE is read as a vertex list, so a test may send this receiver only messages
    // that carry one.
    platform::LRESULT onMessage(platform::UINT msg, platform::WPARAM w, platform::LPARAM l) override
    {
        messages.push_back(msg);
        if (msg == platform::msg::WM_PLAN_PICKLINE)
            line = *reinterpret_cast<const SurveyLine*>(l);
        else
            vertices = *reinterpret_cast<const std::vector<XY>*>(w);
        return 0;
    }
};

} // namespace

// Starting a pick minimises the dialog, and both a successful pick and a right click restore it.
// While a point is being staked out, a line pick is held back.
TEST(GraphViewPlanPick, TheDialogGetsThePickAndComesBack)
{
    LayoutView v;
    v.view.Layer(0)->m_lines.m_lines.Append(Line({"", 300, 50, 0}, {"", 300, 250, 0})); // pixel row 100
    auto boundary = Polyline({{"", 100, 300, 0}, {"", 100, 400, 0}, {"", 0, 400, 0}});    // row 300, column 400
    v.view.Layer(0)->m_plines.m_plines.Append(boundary);
    PickReceiver dialog;
    dialog.show();
    v.view.StartPlanPick(kModePickArea, dialog.hwnd(), &dialog);
    EXPECT_EQ(v.view.OperateMode(), kModePickArea);
    EXPECT_TRUE(dialog.isMinimized());
    // One pixel below the boundary's first segment, which runs along row 300 from column 300 to
    // 400.
    QTest::mouseClick(&v.view, Qt::LeftButton, {}, QPoint(350, 301));
    ASSERT_EQ(dialog.messages, std::vector<platform::UINT>{platform::msg::WM_PLAN_PICKAREA});
    EXPECT_EQ(dialog.vertices.size(), 3u);
    EXPECT_FALSE(dialog.isMinimized());

    bool stakeout = true;
    ui::GuidanceLink link;
    // The state is a function that reads the flag when called, so changing stakeout takes effect
    // at the next click without setting the link again.
    link.state = [&] {
        ui::GuidanceView g;
        g.pointStakeout = stakeout;
        return g;
    };
    v.view.SetGuidanceLink(link);
    v.view.StartPlanPick(kModePickLine, dialog.hwnd(), &dialog);
    QTest::mouseClick(&v.view, Qt::LeftButton, {}, QPoint(150, 101));
    EXPECT_EQ(dialog.messages.size(), 1u) << "no line pick while a point is staked out";
    stakeout = false;
    // The same click as before now goes through: the blocked one did not end the pick mode.
    QTest::mouseClick(&v.view, Qt::LeftButton, {}, QPoint(150, 101));
    ASSERT_EQ(dialog.messages.size(), 2u);
    EXPECT_EQ(dialog.line.end.y, 250);

    // A right click ends the pick and brings the dialog back without a pick.
    v.view.StartPlanPick(kModePickArea, dialog.hwnd(), &dialog);
    ASSERT_TRUE(dialog.isMinimized());
    // The same pixel that picked the boundary earlier, so the missing message is due to the button
    // and not to a miss.
    QTest::mouseClick(&v.view, Qt::RightButton, {}, QPoint(350, 301));
    EXPECT_FALSE(dialog.isMinimized());
    EXPECT_EQ(v.view.OperateMode(), kModeNone);
    EXPECT_EQ(dialog.messages.size(), 2u);
}
