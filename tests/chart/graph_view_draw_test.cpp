// The chart view's drawing tools driven through the mouse and the draw commands: each entity by
// clicks and typed, the right-click rules of the line and polyline tools, the deletes, and the
// coordinate text of the status bar.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include "chart/ui/graph_view.h"
#include "screenshot.h"
#include "view_settings.h"

using namespace chart;
using namespace chart::view_commands;

namespace {

// Scripted answers: the method chosen, the records "typed", and what was asked.
struct Script {
    int method = ui::kDrawByMouse;
    // False stands for cancel: chooseMethod then returns -1 and the other asking dialogs return
    // false.
    bool ok = true;
    SurveyLine line;
    CDrawSurveyBasePLine pline;
    SurveyArc arc;
    SurveyText text;
    RefPoint ref;
    DeleteKinds kinds;
    QString asked, informed;
    SurveyText textDefaults;
};

// Builds the dialogs the view calls in place of real windows. They hold the Script by reference,
// so a test can change an answer between two commands, and the Script has to be alive whenever the
// view asks.
ui::DrawDialogs Scripted(Script& s)
{
    ui::DrawDialogs d;
    d.chooseMethod = [&s](bool) { return s.ok ? s.method : -1; };
    // The record is handed over even when ok is false, so a test of cancelling shows that the view
    // obeys the returned flag and not the contents.
    d.newLine = [&s](SurveyLine& l) { return l = s.line, s.ok; };
    d.newPolyline = [&s](CDrawSurveyBasePLine& p) {
        p.name = s.pline.name, p.vertices = s.pline.vertices;
        return s.ok;
    };
    d.newArc = [&s](SurveyArc& a) { return a = s.arc, s.ok; };
    d.newText = [&s](SurveyText& t) { return t = s.text, s.ok; };
    d.newRefPoint = [&s](RefPoint& r, int) {
        // Assigning the script's point replaces the whole record, so the view's latLon is put back
        // afterwards. The latitude and longitude test relies on this: it expects 1 without setting
        // it in the script.
        const int latLon = r.latLon;
        r = s.ref;
        r.latLon = latLon;
        return s.ok;
    };
    d.textAtClick = [&s](SurveyText& t) {
        // The record is copied before the text is filled in, so a test can see the defaults the
        // view proposed.
        s.textDefaults = t;
        t.text = "注释,一";
        return s.ok;
    };
    d.chooseDeleteAllKinds = [&s](DeleteKinds& k) { return k = s.kinds, s.ok; };
    d.confirm = [&s](const QString& q) { return s.asked = q, s.ok; };
    d.inform = [&s](const QString& t) { s.informed = t; };
    return d;
}

struct DrawFixture : ::testing::Test {
    // Has to stand before view, which is constructed from it, since members are initialised in the
    // order they are declared.
    project::ProjectSettings settings = testsupport::ClickViewSettings();
    ui::CGraphView view{settings};
    Script script;

    void SetUp() override
    {
        view.resize(640, 480);
        view.show();
        view.SetDrawDialogs(Scripted(script));
    }
    CLayer& layer() { return *view.Layer(0); }
    std::vector<SurveyLine> lines() { return *layer().m_lines.m_lines.Get(); }
    // With these settings a pixel (px, py) stands for world x = 400 - py and y = px, as x runs up
    // the screen: (100, 300) gives (100, 100) and (250, 100) gives (300, 250). The coordinates
    // expected in the tests follow from this.
    void click(QPoint p, Qt::MouseButton b = Qt::LeftButton) { QTest::mouseClick(&view, b, {}, p); }
};

} // namespace

TEST_F(DrawFixture, LineByTwoClicksWithRightClickRules)
{
    view.OnViewCommand(vc::kDrawLine);
    ASSERT_EQ(view.OperateMode(), kModeDrawLine);
    click({100, 300});
    click({100, 300});
    EXPECT_TRUE(lines().empty()) << "a second click on the same pixel makes no line";
    EXPECT_EQ(view.DigitisedPoints().size(), 1u) << "and the first point stays collected";
    click({250, 100});
    ASSERT_EQ(lines().size(), 1u);
    const SurveyLine l = lines()[0];
    EXPECT_EQ(l.name, "0");
    EXPECT_DOUBLE_EQ(l.start.x, 100.0);
    EXPECT_DOUBLE_EQ(l.start.y, 100.0);
    EXPECT_DOUBLE_EQ(l.end.x, 300.0);
    EXPECT_DOUBLE_EQ(l.end.y, 250.0);
    EXPECT_EQ(l.penWidth, 1);
    EXPECT_EQ(l.labelColour, kLabelGrey);
    EXPECT_TRUE(view.GraphicsModified());

    click({10, 10});
    click({20, 20}, Qt::RightButton);
    EXPECT_TRUE(view.DigitisedPoints().empty()) << "a right click drops the line under way";
    EXPECT_EQ(view.OperateMode(), kModeDrawLine) << "and keeps the tool";
    click({30, 30});
    click({60, 30});
    ASSERT_EQ(lines().size(), 2u);
    EXPECT_EQ(lines()[1].name, "1");
    EXPECT_DOUBLE_EQ(lines()[1].start.x, 370.0) << "the dropped click is not the start";
    click({0, 0}, Qt::RightButton);
    EXPECT_EQ(view.OperateMode(), kModeNone) << "a right click with no click pending ends the tool";
}

TEST_F(DrawFixture, PolylineByClicksEndsOnRightClick)
{
    view.OnViewCommand(vc::kDrawPolyline);
    ASSERT_EQ(view.OperateMode(), kModeDrawPolyline);
    click({10, 390});
    // A right click acts on how many points are waiting: one is discarded and the tool stays,
    // three make a polyline below, and none ends the tool.
    click({10, 390}, Qt::RightButton);
    EXPECT_EQ(view.OperateMode(), kModeDrawPolyline) << "one click: nothing made, the tool stays";
    EXPECT_TRUE(layer().m_plines.m_plines.empty());
    EXPECT_TRUE(view.DigitisedPoints().empty());

    for (QPoint p : {QPoint(10, 390), QPoint(110, 390), QPoint(110, 290)})
        click(p);
    // Gives the rubber line its free end: from (110, 290) to (200, 200) it runs at 45 degrees, the
    // diagonal sampled below.
    QTest::mouseMove(&view, {200, 200});
    testsupport::saveScreenshot(view, "chart_polyline_under_way");
    // Painted: the clicks joined and the rubber line from the last of them to the cursor, dotted.
    const QImage shown = view.grab().toImage();
    // Counts dark pixels among 31 samples, 10 to 40 steps from a click. Asking for 5 rather than
    // all leaves room for the gaps of a dotted line.
    auto darkAlong = [&](QPoint from, QPoint step) {
        int dark = 0;
        for (int i = 10; i <= 40; ++i)
            dark += qGray(shown.pixel(from + i * step)) < 64;
        return dark;
    };
    EXPECT_GE(darkAlong({10, 390}, {1, 0}), 5) << "first segment";
    EXPECT_GE(darkAlong({110, 290}, {1, -1}), 5) << "rubber line";
    // (10, 390) to (200, 200) is also an exact diagonal, so a rubber line drawn from the first
    // click would cover these very samples.
    EXPECT_EQ(darkAlong({10, 390}, {1, -1}), 0) << "no rubber line from the first click";
    click({0, 0}, Qt::RightButton);
    ASSERT_EQ(layer().m_plines.m_plines.size(), 1u);
    const auto p = (*layer().m_plines.m_plines.Get())[0];
    ASSERT_EQ(p->vertices.size(), 3u);
    EXPECT_DOUBLE_EQ(p->vertices[1].x, 10.0);
    EXPECT_DOUBLE_EQ(p->vertices[1].y, 110.0);
    EXPECT_DOUBLE_EQ(p->vertices[2].x, 110.0);
    EXPECT_EQ(p->penWidth, 1);
    EXPECT_FALSE(p->name.empty()) << "named by the layer";
    EXPECT_EQ(view.OperateMode(), kModeDrawPolyline) << "the next click starts the next polyline";
    click({0, 0}, Qt::RightButton);
    EXPECT_EQ(view.OperateMode(), kModeNone);
}

TEST_F(DrawFixture, ClickedPointAndTextTakeTheClickAndDefaults)
{
    view.OnViewCommand(vc::kDrawRefPoint);
    ASSERT_EQ(view.OperateMode(), kModeDrawRefPoint);
    click({40, 150});
    click({41, 150});
    const auto refs = *layer().m_refPoints.m_refPoints.Get();
    ASSERT_EQ(refs.size(), 2u);
    EXPECT_DOUBLE_EQ(refs[0].point.x, 250.0);
    EXPECT_DOUBLE_EQ(refs[0].point.y, 40.0);
    EXPECT_NE(refs[0].point.name, refs[1].point.name) << "each point gets the next name";

    view.OnViewCommand(vc::kDrawText);
    ASSERT_EQ(view.OperateMode(), kModeDrawText);
    click({300, 100});
    EXPECT_EQ(script.textDefaults.size, 12.0);
    EXPECT_EQ(script.textDefaults.colour, 0xFF0063u);
    EXPECT_EQ(script.textDefaults.font, "宋体");
    const auto texts = *layer().m_texts.m_texts.Get();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "注释,一");
    EXPECT_DOUBLE_EQ(texts[0].anchor.x, 300.0);
    EXPECT_DOUBLE_EQ(texts[0].anchor.y, 300.0);

    // The scripted dialog still fills in the text before it returns false, so the unchanged count
    // shows that the view throws the record away.
    script.ok = false;
    click({300, 50});
    EXPECT_EQ(layer().m_texts.m_texts.size(), 1u) << "a cancelled text adds nothing";
}

TEST_F(DrawFixture, SnappedLineEndTakesTheReferencePoint)
{
    RefPoint r = RefPointAt(250.0, 40.0);
    r.point.name = "K1";
    r.point.z = 3.5;
    layer().m_refPoints.m_refPoints.Append(r);
    view.SetSnapRefPoint(true);
    view.OnViewCommand(vc::kDrawLine);
    click({300, 300});
    // (5, -3) pixels off is a distance of 5.83, more than the stake-out pick below accepts.
    // Unsnapped, the end would be (253, 45); snapped, it takes the point's name and height as well
    // as its position.
    click({45, 147}); // within snapping distance of K1 at pixel (40, 150)
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_EQ(lines()[0].end.name, "K1");
    EXPECT_DOUBLE_EQ(lines()[0].end.x, 250.0);
    EXPECT_DOUBLE_EQ(lines()[0].end.y, 40.0);
    EXPECT_DOUBLE_EQ(lines()[0].end.z, 3.5);
}

TEST_F(DrawFixture, TypedEntitiesAreAddedWithTheirNames)
{
    script.method = ui::kDrawByPlane;
    script.line = LineFromClicks({"", 1, 2, 0}, {"", 3, 4, 0});
    // With a typed method the command asks for the record and adds it at once, so no tool is left
    // active afterwards.
    view.OnViewCommand(vc::kDrawLine);
    script.line.name = "主线";
    view.OnViewCommand(vc::kDrawLine);
    ASSERT_EQ(lines().size(), 2u);
    EXPECT_EQ(lines()[0].name, "0") << "an empty typed name takes the next name";
    EXPECT_EQ(lines()[1].name, "主线") << "a typed name stays";
    EXPECT_DOUBLE_EQ(lines()[0].end.y, 4.0);
    EXPECT_EQ(view.OperateMode(), kModeNone);

    script.pline.vertices = {{"", 1e6, 1e6, 0}, {"", 1e6 + 5, 1e6, 0}}; // far outside the window
    view.OnViewCommand(vc::kDrawPolyline);
    ASSERT_EQ(layer().m_plines.m_plines.size(), 1u) << "a polyline off screen is still added";
    EXPECT_FALSE((*layer().m_plines.m_plines.Get())[0]->name.empty());

    script.text.text = "T";
    script.text.anchor = {"", 7, 8, 0};
    view.OnViewCommand(vc::kDrawText);
    EXPECT_EQ(layer().m_texts.m_texts.size(), 1u);

    script.ref = RefPointAt(11, 12);
    view.OnViewCommand(vc::kDrawRefPoint);
    ASSERT_EQ(layer().m_refPoints.m_refPoints.size(), 1u);
    EXPECT_DOUBLE_EQ((*layer().m_refPoints.m_refPoints.Get())[0].point.y, 12.0);

    script.ok = false;
    view.OnViewCommand(vc::kDrawLine);
    EXPECT_EQ(lines().size(), 2u) << "a cancelled choice does nothing";
    EXPECT_EQ(view.OperateMode(), kModeNone);
}

TEST_F(DrawFixture, LatLonPointIsPlacedByTheCoordinateSystem)
{
    ui::GraphicsFilesLink files;
    // Stands in for the coordinate system with easy numbers: latitude 30.5 becomes x = 30500 and
    // longitude 120.25 becomes y = 120250. False means the point has no place on the plane.
    files.toPlane = [](double B, double L, double, double& x, double& y) {
        if (B > 90)
            return false;
        x = B * 1000, y = L * 1000;
        return true;
    };
    view.SetGraphicsFilesLink(files);
    script.method = ui::kDrawByLatLon;
    script.ref.B = 30.5, script.ref.L = 120.25, script.ref.H = 4;
    view.OnViewCommand(vc::kDrawRefPoint);
    ASSERT_EQ(layer().m_refPoints.m_refPoints.size(), 1u);
    const RefPoint r = (*layer().m_refPoints.m_refPoints.Get())[0];
    EXPECT_EQ(r.latLon, 1);
    EXPECT_DOUBLE_EQ(r.point.x, 30500.0);
    EXPECT_DOUBLE_EQ(r.point.y, 120250.0);

    script.ref.B = 91;
    view.OnViewCommand(vc::kDrawRefPoint);
    EXPECT_EQ(layer().m_refPoints.m_refPoints.size(), 1u) << "a point that cannot be placed is refused";
    EXPECT_FALSE(script.informed.isEmpty());
}

TEST_F(DrawFixture, ArcWithoutRadiusIsRefused)
{
    script.arc.radius = 0;
    view.OnViewCommand(vc::kDrawArc);
    EXPECT_TRUE(layer().m_arcs.m_arcs.empty());
    EXPECT_FALSE(view.GraphicsModified());
    // Azimuths are in degrees, measured from the x axis: the start at 30 lies at x = 10 * cos(30)
    // = 8.66 from the centre.
    script.arc.radius = 10, script.arc.startAzimuth = 30, script.arc.endAzimuth = 120;
    view.OnViewCommand(vc::kDrawArc);
    ASSERT_EQ(layer().m_arcs.m_arcs.size(), 1u);
    EXPECT_NEAR((*layer().m_arcs.m_arcs.Get())[0].startPoint.x, 10 * std::cos(30 * M_PI / 180), 1e-9);
}

TEST_F(DrawFixture, DeleteAllMarksTheDrawingChangedAndDropsTargetAndLock)
{
    layer().m_lines.m_lines.Append(LineFromClicks({}, {"", 1, 1, 0}));
    layer().m_refPoints.m_refPoints.Append(RefPointAt(1, 1));
    layer().m_texts.m_texts.Append(SurveyText{});
    int targetDropped = 0, lockReleased = 0;
    ui::DrawLink link;
    link.refPointsDeleted = [&] { ++targetDropped; };
    link.linesDeleted = [&] { ++lockReleased; };
    view.SetDrawLink(link);

    script.kinds.texts = false;
    view.OnViewCommand(vc::kDeleteAll);
    EXPECT_TRUE(view.GraphicsModified()) << "the deletion must reach the files on save";
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(layer().m_texts.m_texts.size(), 1u) << "an unchecked kind stays";
    EXPECT_EQ(targetDropped, 1);
    EXPECT_EQ(lockReleased, 1);

    // Clearing the flag lets the second run be judged alone. Only the unchecked text is left, so
    // the drawing stays unmodified and the line callback keeps its count of 1.
    view.SetGraphicsModified(false);
    view.OnViewCommand(vc::kDeleteAll);
    EXPECT_FALSE(view.GraphicsModified()) << "nothing was there to delete";
    EXPECT_EQ(lockReleased, 1);
}

TEST_F(DrawFixture, SingleDeleteAsksAndMovesTheSelection)
{
    // The lines stand at x = 300, 260, 220, 180 and 140, each from y = 50 to 150. The click at
    // (100, 180) is world (220, 100), halfway along the third, index 2.
    for (int i = 0; i < 5; ++i)
        layer().m_lines.m_lines.Append(LineFromClicks({"", 300.0 - 40 * i, 50, 0}, {"", 300.0 - 40 * i, 150, 0}));
    view.OnViewCommand(vc::kSingleDeleteMode);
    ASSERT_EQ(view.OperateMode(), kModeSingleDelete);
    script.ok = false;
    click({100, 180}); // the third line, north 220
    EXPECT_EQ(script.asked, QStringLiteral("是否要删除该直线?"));
    EXPECT_EQ(lines().size(), 5u) << "cancel deletes nothing";
    script.ok = true;
    click({100, 180});
    ASSERT_EQ(lines().size(), 4u);
    // Index 2 is gone, so the selection falls back to 1, and the line at x = 180 moves up from
    // index 3 to 2.
    EXPECT_EQ(view.Pick().index, 1) << "the selection moves to the line before";
    EXPECT_DOUBLE_EQ(lines()[2].start.x, 180.0);
    EXPECT_TRUE(view.GraphicsModified());
}

TEST_F(DrawFixture, StatusTextFollowsTheCursor)
{
    QString status;
    ui::DrawLink link;
    link.statusText = [&](const QString& t) { status = t; };
    // The first field is latitude, the second longitude. The cursor at (305, 100) is world (300,
    // 305), giving 30 and -30.5; the minus sign turns into W and the half degree into 30 minutes.
    link.toWgs84 = [](double x, double y) { return LatLonDegrees{x / 10.0, -y / 10.0}; };
    view.SetDrawLink(link);
    QMouseEvent move(QEvent::MouseMove, QPointF(305, 100), view.mapToGlobal(QPointF(305, 100)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &move);
    EXPECT_EQ(status.toStdString(), "坐标:x=300.000, y=305.000, 经纬度: L=030°30'00.0000\"W, B=030°00'00.0000\"N");
}

TEST_F(DrawFixture, StakeoutPickOffersAClickedReferencePoint)
{
    RefPoint r = RefPointAt(250.0, 40.0); // pixel (40, 150)
    r.point.name = "S1";
    layer().m_refPoints.m_refPoints.Append(r);
    SurveyArc arc;
    // At azimuth 270 with radius 10 the arc ends at y = 50 - 10 = 40, on the reference point, so
    // both compete for the same click. Only the reference point may be offered.
    arc.centre = {"", 250.0, 50.0, 0};
    arc.radius = 10, arc.startAzimuth = 90, arc.endAzimuth = 270; // its end lies on the point too
    ASSERT_TRUE(AddArc(layer(), arc));
    bool stakeout = false;
    ui::GuidanceLink guidance;
    // Reads stakeout each time the view asks for the state, so flipping the variable later takes
    // effect without setting the link again.
    guidance.state = [&] {
        ui::GuidanceView g;
        g.pointStakeout = stakeout;
        return g;
    };
    view.SetGuidanceLink(guidance);
    std::vector<std::string> offered;
    ui::DrawLink link;
    link.stakeoutPointPicked = [&](const RefPoint& p) { offered.push_back(p.point.name); };
    view.SetDrawLink(link);

    view.OnViewCommand(vc::kPickStakeoutPoint);
    ASSERT_EQ(view.OperateMode(), kModePickStakeout);
    click({43, 153});
    EXPECT_TRUE(offered.empty()) << "only while point stake-out is on";
    stakeout = true;
    click({43, 153}); // distance 4.24: a hit
    // The reach is exclusive: offsets of 3 and 4 make exactly 5, which is already too far, so the
    // list ends with one name.
    click({43, 154}); // distance 5: no hit
    EXPECT_EQ(offered, std::vector<std::string>{"S1"});
}
