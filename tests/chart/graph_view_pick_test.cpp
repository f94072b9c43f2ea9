// The chart view's editing modes driven by the mouse: lock by click, move by drag and by two
// clicks, area delete, and a pick that outlives a delete-all.
#include <gtest/gtest.h>

#include <QTest>

#include "chart/ui/entity_dialogs.h"
#include "chart/ui/graph_view.h"
#include "screenshot.h"
#include "view_settings.h"

using namespace chart;
using namespace chart::view_commands;

namespace {

// Turns a pixel into ground coordinates with the view's present transform, so the tests can place
// entities and expect results in pixels. The value matches the pixel only as long as that
// transform stays the same.
XY World(ui::CGraphView& view, QPoint p)
{
    XY w;
    view.Transform().Transform().ScreenToWorld(p.x(), p.y(), w.x, w.y);
    return w;
}

// Gives a line drawn exactly between two pixels. The order of a and b matters, as it sets the
// direction and with it the azimuth shown in the lock question.
SurveyLine LineBetween(ui::CGraphView& view, QPoint a, QPoint b, const char* name)
{
    SurveyLine l;
    l.name = name;
    l.start = World(view, a);
    l.end = World(view, b);
    return l;
}

// The script and the record of the dialogs: confirm is the answer the questions give, while the
// other members keep what the view asked or said.
struct Answers {
    bool confirm = true;
    int asked = 0;
    LockTexts lastTexts;
    QString informed;
};

// Replaces the modal questions, which would otherwise wait for a user. The hooks hold a by
// reference: a test can change confirm between clicks, and a must be alive whenever a hook runs.
ui::PickDialogs Scripted(Answers& a)
{
    ui::PickDialogs d;
    d.confirmLine = [&a](const LockTexts& t) {
        ++a.asked;
        a.lastTexts = t;
        return a.confirm;
    };
    d.confirmArc = [&a](const SurveyArc&) {
        ++a.asked;
        return a.confirm;
    };
    d.chooseDeleteKinds = [&a](DeleteKinds& k) {
        ++a.asked;
        // Puts the default kinds in place of whatever the view offered. The area delete test
        // relies on lines being among them.
        k = DeleteKinds{};
        return a.confirm;
    };
    d.inform = [&a](const QString& text) { a.informed = text; };
    return d;
}

} // namespace

// Follows the lock through three clicks: one accepted, one cancelled, one on empty ground. The
// question's texts are filled before the answer is known, so after the cancel lastTexts names E1
// while the lock still names N1.
TEST(GraphViewPick, LockByClickConfirmsAndCancelKeepsTheLock)
{
    project::ProjectSettings s = testsupport::ClickViewSettings();
    ui::CGraphView view(s);
    view.resize(640, 480);
    view.show();
    // From row 300 up to row 100 is 200 pixels, and the question below reads 200.000, so one pixel
    // is one metre in this view. Due north is written as 360°, not 0°.
    view.Layer(0)->m_lines.m_lines.Append(LineBetween(view, {100, 300}, {100, 100}, "N1")); // due north
    view.Layer(0)->m_lines.m_lines.Append(LineBetween(view, {300, 200}, {500, 200}, "E1"));
    LockTarget locked;
    ui::GuidanceLink link;
    link.lockChanged = [&](const LockTarget& t) { locked = t; };
    view.SetGuidanceLink(link);
    Answers answers;
    view.SetPickDialogs(Scripted(answers));
    view.OnViewCommand(vc::kSelectLineMode);

    // Two pixels beside the line: a click need not be exact to hit.
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(102, 200));
    EXPECT_EQ(locked.name, "N1");
    EXPECT_EQ(answers.lastTexts.azimuth, "360°00'0\"");
    EXPECT_EQ(answers.lastTexts.distance, "200.000");
    EXPECT_EQ(view.OperateMode(), kModeSelectLine) << "the mode stays for the next click";

    answers.confirm = false;
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(400, 203));
    EXPECT_EQ(answers.lastTexts.name, "E1");
    EXPECT_EQ(answers.lastTexts.azimuth, "90°00'0\"");
    EXPECT_EQ(locked.name, "N1") << "cancel keeps the lock";

    // Far from both lines. The count stays at the two questions already asked.
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(600, 450));
    EXPECT_EQ(answers.asked, 2) << "nothing under the click asks nothing";
}

// One mode serves two gestures. A release away from the press ends the move at once; a release on
// the same spot keeps the pick, and the next click sets the target.
TEST(GraphViewPick, MoveByDragAndByTwoClicks)
{
    project::ProjectSettings s = testsupport::ClickViewSettings();
    ui::CGraphView view(s);
    view.resize(640, 480);
    view.show();
    view.Layer(0)->m_lines.m_lines.Append(LineBetween(view, {100, 100}, {200, 100}, "L"));
    Answers answers;
    view.SetPickDialogs(Scripted(answers));
    view.SetOperateMode(kModeMove);

    // Drag the start from (100, 100) to (120, 140).
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(&view, QPoint(120, 140));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(120, 140));
    // A copy of the line as it is now; it has to be read again after the next move.
    SurveyLine l = (*view.Layer(0)->m_lines.m_lines.Get())[0];
    // In ground coordinates y grows to the east and x to the north, so pixel columns are checked
    // through y and rows through x.
    EXPECT_NEAR(l.start.y, World(view, {120, 140}).y, 1e-9);
    EXPECT_NEAR(l.start.x, World(view, {120, 140}).x, 1e-9);
    // Taken by its start, the line is reshaped: the other end stays where it was.
    EXPECT_NEAR(l.end.y, World(view, {200, 100}).y, 1e-9);
    EXPECT_TRUE(view.GraphicsModified());
    // Cleared so that the check at the end can only pass through the second move.
    view.SetGraphicsModified(false);

    // Click on the segment, click at the target: the whole line moves by 30 pixels east.
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(170, 110));
    // The line now runs from (120, 140) to (200, 100). At column 170 it is at row 115, so the
    // click at row 110 is about 4.5 pixels away and far from both ends. Part -1 therefore means
    // the whole line, not one of its ends.
    EXPECT_EQ(view.Pick().kind, kPickLine);
    EXPECT_EQ(view.Pick().part, -1);
    QTest::mouseMove(&view, QPoint(200, 110));
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(200, 110));
    l = (*view.Layer(0)->m_lines.m_lines.Get())[0];
    // The clicks are at columns 170 and 200, so the end goes from column 200 to 230.
    EXPECT_NEAR(l.end.y, World(view, {230, 100}).y, 1e-9);
    EXPECT_TRUE(view.GraphicsModified());
}

// A pick must not be trusted to still exist in the layer: the move, the painting and the release
// each come after the polyline has gone, and none may crash or bring it back.
TEST(GraphViewPick, HeldPickSurvivesDeleteAll)
{
    project::ProjectSettings s = testsupport::ClickViewSettings();
    ui::CGraphView view(s);
    view.resize(640, 480);
    view.show();
    auto pline = std::make_shared<CDrawSurveyBasePLine>();
    pline->vertices = {World(view, {100, 100}), World(view, {200, 100}), World(view, {200, 200})};
    view.Layer(0)->m_plines.m_plines.Append(pline);
    Answers answers;
    view.SetPickDialogs(Scripted(answers));
    view.SetOperateMode(kModeMove);
    // Presses on the middle vertex and holds the button, so the move is under way when the layer
    // is emptied.
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(200, 100));
    ASSERT_EQ(view.Pick().kind, kPickPolyline);
    view.Layer(0)->RemoveAll(); // the menu's delete-all while the move holds the pick
    QTest::mouseMove(&view, QPoint(250, 150));
    view.grab(); // paints the marks and the rubber band from the layer as it now is
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(250, 150));
    // RemoveAll on the layer does not set the flag, so a set flag here would mean that the release
    // had counted as a move.
    EXPECT_FALSE(view.GraphicsModified());
    EXPECT_TRUE(view.Layer(0)->m_plines.m_plines.empty());
}

TEST(GraphViewPick, AreaDeleteAsksAndSkipsAClick)
{
    project::ProjectSettings s = testsupport::ClickViewSettings();
    ui::CGraphView view(s);
    view.resize(640, 480);
    view.show();
    // Runs from column 50 to 250, while the rectangle spans 100 to 200. Both ends lie outside, so
    // crossing the area is enough to be deleted.
    view.Layer(0)->m_lines.m_lines.Append(LineBetween(view, {50, 150}, {250, 150}, "in"));
    view.Layer(0)->m_lines.m_lines.Append(LineBetween(view, {50, 300}, {250, 300}, "out"));
    Answers answers;
    view.SetPickDialogs(Scripted(answers));
    view.SetOperateMode(kModeAreaDelete);
    // Press and release at one point span no area, so the question must not come up.
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(120, 120));
    EXPECT_EQ(answers.asked, 0) << "press equal to release opens no dialog";
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(&view, QPoint(200, 200));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(200, 200));
    EXPECT_EQ(answers.asked, 1);
    ASSERT_EQ(view.Layer(0)->m_lines.m_lines.size(), 1u);
    EXPECT_EQ((*view.Layer(0)->m_lines.m_lines.Get())[0].name, "out");
    EXPECT_TRUE(view.GraphicsModified());
}

// The attribute tool: a click opens the dialog of what it hits; survey points are only shown, an
// accepted change is written back and the drawing counts as changed, a refused one is explained.
TEST(GraphViewPick, AttributeToolEditsWhatTheClickHits)
{
    project::ProjectSettings s = testsupport::ClickViewSettings();
    ui::CGraphView view(s);
    view.resize(640, 480);
    view.show();
    view.Layer(0)->m_lines.m_lines.Append(LineBetween(view, {100, 100}, {300, 100}, "L"));
    RefPoint ref;
    ref.point = World(view, {400, 300});
    ref.point.name = "K";
    view.Layer(0)->m_refPoints.m_refPoints.Append(ref);
    SurveyPoint fix;
    fix.name = "F";
    fix.x = World(view, {500, 200}).x, fix.y = World(view, {500, 200}).y;
    view.Layer(0)->m_points.m_points.Append(fix);
    Answers answers;
    ui::PickDialogs d = Scripted(answers);
    std::vector<std::string> shown;
    // Takes the point as const and returns nothing, so there is no edit to accept. The line and
    // reference point hooks change their argument and return true for OK.
    d.attributes.surveyPoint = [&](const SurveyPoint& p) { shown.push_back(p.name); };
    d.attributes.line = [&](SurveyLine& l) {
        shown.push_back(l.name);
        l.name = "renamed";
        return true;
    };
    d.attributes.refPoint = [&](RefPoint& r) {
        shown.push_back(r.point.name);
        r.latLon = 1; // typed as latitude and longitude, which this view cannot convert
        return true;
    };
    view.SetPickDialogs(d);
    view.OnViewCommand(vc::kAttributesTool);

    // One pixel off the fix in both directions; the next click, on empty ground, must add no name
    // to shown.
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(501, 201));
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(600, 450));
    EXPECT_EQ(shown, std::vector<std::string>{"F"}) << "nothing under the second click";
    EXPECT_FALSE(view.GraphicsModified()) << "a survey point is only shown";

    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(400, 302));
    EXPECT_EQ(answers.informed, QStringLiteral("经纬度无法转换为平面坐标，参考点未修改"));
    // Compared as a whole with the original: although the dialog was accepted, the refused edit
    // leaves no part behind, latLon included.
    EXPECT_EQ(view.Layer(0)->m_refPoints.m_refPoints.Get()->front(), ref);
    EXPECT_FALSE(view.GraphicsModified());

    // The accepted edit comes last, because it sets the changed flag that the earlier steps need
    // to find clear.
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(200, 102));
    EXPECT_EQ(shown.back(), "L");
    EXPECT_EQ(view.Layer(0)->m_lines.m_lines.Get()->front().name, "renamed");
    EXPECT_TRUE(view.GraphicsModified());
    EXPECT_EQ(view.Pick().kind, kPickLine) << "the pick stays";
    EXPECT_EQ(view.OperateMode(), kModeAttributes);
}

// Builds the dialogs without a view and saves their pictures; an empty result from saveScreenshot
// fails the test. The delete dialog's starting state is checked as well.
TEST(GraphViewPick, DialogScreenshots)
{
    LockTexts t{"L1", "100.000", "200.000", "300.000", "200.000", "360°00'0\"", "200.000"};
    ui::CLineLockSelShowDlg line(t);
    EXPECT_FALSE(testsupport::saveScreenshot(line, "line_lock_question").isEmpty());
    SurveyArc arc;
    arc.name = "A1";
    arc.radius = 50;
    ui::CArcLockSelShowDlg arcDlg(arc);
    EXPECT_FALSE(testsupport::saveScreenshot(arcDlg, "arc_lock_question").isEmpty());
    ui::CGraphViewDelAllSelDlg kinds(QStringLiteral("区域内删除"));
    // Taken before SetAll(false), to show that every kind is ticked when the dialog opens.
    const DeleteKinds all = kinds.Kinds();
    EXPECT_TRUE(all.texts && all.refPoints && all.lines && all.polylines && all.arcs);
    EXPECT_EQ(kinds.windowTitle(), QStringLiteral("区域内删除"));
    kinds.SetAll(false);
    EXPECT_FALSE(kinds.Kinds().arcs);
    EXPECT_FALSE(testsupport::saveScreenshot(kinds, "delete_kinds").isEmpty());
}
