// The channel layout dialog on the chart view, and the point-list rules the layout dialogs share.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <QApplication>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "chart/ui/graph_view.h"
#include "layout_test_support.h"
#include "planning/line_layouts.h"
#include "planning/ui/wiring_commands.h"
#include "planning/ui/wiring_dlg.h"
#include "planning/wiring.h"
#include "screenshot.h"

using namespace planning;

namespace {

// Collects what a dialog says and asks. The callbacks from Hook capture this, so the object must
// neither move nor be gone when a dialog prompts; yes is read at each question and can be changed
// between them.
struct Prompts {
    std::vector<QString> told, asked;
    bool yes = true;
    ui::WiringPrompts Hook()
    {
        return {[this](const QString& t) { told.push_back(t); },
                [this](const QString& t) {
                    asked.push_back(t);
                    return yes;
                }};
    }
};

// A cell of 100 pixels for a length of 100 at scale 1 makes one pixel one world unit, which lets
// the mouse test below convert clicks by hand.
project::ProjectSettings ViewSettings()
{
    project::ProjectSettings s;
    s.GraphScale = 1.0;
    s.GraphCellPixel = 100;
    s.GraphCellLength = 100;
    return s;
}

} // namespace

// The result is the smallest selected index whatever the order of the selection, so {2, 0} gives
// 0. Without a selection a list of three gives 2, before the last row, and an empty list gives 0.
TEST(Wiring, InsertGoesBeforeTheFirstSelectedRowButNeverAfterTheLast)
{
    const struct {
        std::vector<int> selected;
        std::size_t rows, at;
    } cases[] = {{{}, 0, 0}, {{}, 3, 2}, {{2}, 3, 2}, {{1}, 3, 1}, {{2, 0}, 3, 0}, {{0}, 1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(InsertIndex(c.selected, c.rows), c.at) << c.rows << " rows";
}

TEST(Wiring, ChannelNumberChecksInOrder)
{
    // The first row has all three numbers wrong and still gets the fairway message, because the
    // first failing check decides. 0.00009 is refused and 0.0001 accepted, so the lower limit
    // itself is allowed.
    const struct {
        double fairway, survey, spacing;
        const char* message;
    } cases[] = {{0, -40, 0, "请输入航道宽！"},
                 {20, -40, 5, "请输入测量宽！"},
                 {20, 40, 0.00009, "请输入间距！"},
                 {0.0001, 0.0001, 0.0001, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(CheckChannelNumbers(c.fairway, c.survey, c.spacing), c.message);
}

TEST(Wiring, NumbersThatAreNoFiniteLengthFailTheirOwnCheck)
{
    // Infinities and NaN compare past every lower bound test; each must still be refused by the
    // check of the field that holds it, as must a length no chart can draw.
    constexpr double inf = std::numeric_limits<double>::infinity();
    const double nan = std::nan("");
    const struct {
        double fairway, survey, spacing;
        const char* message;
    } cases[] = {{inf, 40, 5, "请输入航道宽！"},
                 {nan, 40, 5, "请输入航道宽！"},
                 {20, inf, 5, "请输入测量宽！"},
                 {20, 40, inf, "请输入间距！"},
                 {20, 40, nan, "请输入间距！"},
                 {20, 40, kMaxLayoutLength * 2, "请输入间距！"},
                 {kMaxLayoutLength, kMaxLayoutLength, kMaxLayoutLength, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(CheckChannelNumbers(c.fairway, c.survey, c.spacing), c.message)
            << c.fairway << " " << c.survey << " " << c.spacing;
    // The channel kind has its own cases above; here an infinite spacing must be refused for the
    // three other kinds as well.
    WiringPar numbers;
    numbers.spacing = inf;
    for (chart::LayoutKind k : {chart::LayoutKind::kParallel, chart::LayoutKind::kArea, chart::LayoutKind::kVertical})
        EXPECT_EQ(CheckLayoutNumbers(k, numbers), "请输入间距！");
}

TEST(WiringChannelDlg, OkAddsTheChannelThatTheAutomaticLineChangeFinds)
{
    project::ProjectSettings s = ViewSettings();
    chart::ui::CGraphView view(s);
    view.resize(640, 480);
    chart::ChannelBoundaries found;
    chart::ui::GuidanceLink link;
    // Only the channel callback is set; it keeps a copy of the boundaries so they can be examined
    // after the command returns.
    link.channel = [&](const chart::ChannelBoundaries& b) { found = b; };
    view.SetGuidanceLink(link);

    WiringPar record;
    record.points = Pts({{0, 0}, {100, 0}});
    ui::CWiringChannelDlg dlg(&record, &view, LayoutStyle{0x00FF00});
    Prompts prompts;
    dlg.SetPrompts(prompts.Hook());
    // Fairway 20, survey width 40, spacing 10. The survey width comes back in the polyline's name
    // as 40.000 and in the width found below. On an axis of 100, the eleven lines match stations
    // at 0, 10 ... 100.
    dlg.SetNumbers(20, 40, 10);
    EXPECT_FALSE(testsupport::saveScreenshot(dlg, "wiring_channel").isEmpty());
    dlg.OnOK();
    EXPECT_TRUE(prompts.told.empty());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    const auto plines = view.Layer(0)->m_plines.m_plines.Get();
    ASSERT_EQ(plines->size(), 5u);
    EXPECT_EQ((*plines)[1]->name, "CHANNEL-31-40.000");
    EXPECT_EQ(view.Layer(0)->m_lines.m_lines.size(), 11u);
    EXPECT_EQ(record.spacing, 10) << "the numbers go back to the record";

    // Run after the OK on the same view, to show that the polylines the dialog added are
    // recognised as a pair of channel boundaries by the chart's own search.
    view.OnViewCommand(chart::view_commands::vc::kAutoLineChange);
    EXPECT_EQ(found.found, 2);
    EXPECT_EQ(found.width, 40);
    EXPECT_EQ(found.first.size(), 2u);
}

TEST(WiringChannelDlg, RefusalsAndTheQuestionBeforeAHugeLayout)
{
    project::ProjectSettings s = ViewSettings();
    chart::ui::CGraphView view(s);
    WiringPar record;
    ui::CWiringChannelDlg dlg(&record, &view, LayoutStyle{});
    Prompts prompts;
    dlg.SetPrompts(prompts.Hook());

    // One point and a negative width are both wrong, yet the first message is about the width: the
    // numbers are checked before the points. With the width put right, the same single point
    // brings the second message.
    dlg.SetPoints(Pts({{0, 0}}));
    dlg.SetNumbers(20, -40, 5);
    dlg.OnOK();
    dlg.SetNumbers(20, 40, 5);
    dlg.OnOK();
    ASSERT_EQ(prompts.told.size(), 2u);
    EXPECT_EQ(prompts.told[0], QStringLiteral("请输入测量宽！"));
    EXPECT_EQ(prompts.told[1], QStringLiteral("轴线上至少要有两个点！"));

    // 0.0001 m over 10 km: a hundred million cross lines; No adds nothing.
    dlg.SetPoints(Pts({{0, 0}, {10000, 0}}));
    dlg.SetNumbers(20, 40, 0.0001);
    // A huge layout is put to the user before anything is built, so a No has to leave both
    // polylines and lines empty.
    prompts.yes = false;
    dlg.OnOK();
    EXPECT_EQ(prompts.asked.size(), 1u);
    EXPECT_TRUE(view.Layer(0)->m_plines.m_plines.empty());
    EXPECT_TRUE(view.Layer(0)->m_lines.m_lines.empty());

    dlg.reject();
    EXPECT_EQ(record.spacing, 0.0001) << "cancel keeps the numbers typed";
}

TEST(WiringChannelDlg, PointListEditing)
{
    WiringPar record;
    record.points = Pts({{1, 1}, {2, 2}, {3, 3}});
    // No view is given, since editing the point list must work without a chart.
    ui::CWiringChannelDlg dlg(&record, nullptr, LayoutStyle{});
    Prompts prompts;
    dlg.SetPrompts(prompts.Hook());
    dlg.SetEditor(XY{"N", 9, 9, 0});
    // Index 2 of three rows, so N lands between the second and the third point and becomes
    // points[2].
    dlg.OnInsert(); // nothing selected: before the last row
    auto points = *dlg.ReadPoints();
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[2].name, "N");
    dlg.List()->selectRow(0);
    dlg.OnMoveUp(); // the first row cannot go up
    EXPECT_EQ(dlg.ReadPoints()->at(0).x, 1);
    dlg.List()->selectRow(0);
    // The order is now 2, 1, N, 3 by x. The cells spoiled below belong to N, the third row, and
    // the row moved there is the 1 above it.
    dlg.OnMoveDown();
    EXPECT_EQ(dlg.ReadPoints()->at(1).x, 1);
    // A typed cell is a coordinate only when the whole cell is one finite number: the list is not
    // read, the cell named and made current.
    for (const char* typed : {"no number", "inf", "nan", "1e400", "1,5", "12abc", "１"}) {
        dlg.List()->item(2, 2)->setText(QString::fromUtf8(typed));
        // Cleared for each value because the attempted move at the end of the previous pass may
        // have prompted too.
        prompts.told.clear();
        EXPECT_FALSE(dlg.ReadPoints().has_value()) << typed;
        ASSERT_EQ(prompts.told.size(), 1u) << typed;
        EXPECT_TRUE(prompts.told[0].startsWith(QStringLiteral("第3行 "))) << prompts.told[0].toStdString();
        EXPECT_EQ(dlg.List()->currentRow(), 2);
        dlg.List()->selectRow(1);
        dlg.OnMoveDown();
        // Column 1 is x. A move that went ahead would bring N's 9 into this row, so the 1 shows
        // that the order is unchanged.
        EXPECT_EQ(dlg.List()->item(1, 1)->text().toDouble(), 1) << "no move on a list that cannot be read";
    }
    // Blanks around a number are allowed, and with the cell repaired the list can be read again.
    dlg.List()->item(2, 2)->setText(" 2.5 ");
    EXPECT_EQ(dlg.ReadPoints()->at(2).y, 2.5);
    dlg.OnAdd();
    EXPECT_EQ(dlg.ReadPoints()->back().name, "N");
    prompts.yes = false;
    // Clearing asks first. After No the five rows remain, the three originals and the two N
    // points; after Yes the list is empty but still readable, which is not the same as a failed
    // read.
    dlg.OnClear();
    EXPECT_EQ(dlg.ReadPoints()->size(), 5u);
    prompts.yes = true;
    dlg.OnClear();
    EXPECT_TRUE(dlg.ReadPoints()->empty());
}

TEST(Wiring, LayoutChecksByKind)
{
    using chart::LayoutKind;
    WiringPar numbers;
    // Half the smallest spacing allowed, so each kind has something to refuse. With a fairway of 0
    // as well, the channel reports the fairway first while the other kinds go on to the spacing.
    numbers.spacing = 0.00005;
    numbers.fairwayWidth = 0; // only the channel looks at its widths
    for (LayoutKind k : {LayoutKind::kParallel, LayoutKind::kArea, LayoutKind::kVertical})
        EXPECT_EQ(CheckLayoutNumbers(k, numbers), "请输入间距！");
    EXPECT_EQ(CheckLayoutNumbers(LayoutKind::kChannel, numbers), "请输入航道宽！");
    const struct {
        LayoutKind kind;
        std::size_t enough;
        const char* message;
    } cases[] = {{LayoutKind::kArea, 3, "边界线上至少要有三个点！"},
                 {LayoutKind::kVertical, 2, "基准线上至少要有两个点！"},
                 {LayoutKind::kParallel, 2, "轴线上至少要有两个点！"},
                 {LayoutKind::kChannel, 2, "轴线上至少要有两个点！"}};
    for (const auto& c : cases) {
        std::vector<XY> points;
        // The points are all different, for example (0, 0), (10, 1), (20, 4), so the exact minimum
        // passes. Points lying on the one before them count once, which is why five copies of one
        // point still fall short.
        for (std::size_t i = 0; i < c.enough; ++i)
            points.push_back(XY{{}, double(i * 10), double(i * i), 0});
        EXPECT_EQ(CheckLayoutPointCount(c.kind, points), "");
        // The same number of points, but the last one on the one before it: one short.
        points.back() = points[points.size() - 2];
        EXPECT_EQ(CheckLayoutPointCount(c.kind, points), c.message);
        EXPECT_EQ(CheckLayoutPointCount(c.kind, std::vector<XY>(5, points[0])), c.message) << "all on one place";
    }
}

TEST(Wiring, AreaAndPerpendicularCountsWithoutLayingOut)
{
    const auto square = Pts({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    // Every count equals the extent across the lines divided by the spacing, rounded to the
    // nearest whole number: 100/150 gives 1, 100/300 gives 0, and the diagonal 141.4/10 gives 14.
    const struct {
        double spacing, angle;
        std::size_t lines;
    } areas[] = {{10, 90, 10}, {10, 0, 10}, {150, 90, 1}, {300, 90, 0}, {10, 45, 14}, {0.0001, 90, 1000000}};
    for (const auto& c : areas)
        EXPECT_EQ(CountAreaLayout(square, c.spacing, c.angle, false), c.lines) << c.spacing << " " << c.angle;
    EXPECT_EQ(CountAreaLayout(square, 10, 90, true), 11u) << "and the boundary";

    // Each segment counts from its own start and a station on its end is left out, so 100 at
    // spacing 10 gives 9 and two legs of 30 give 2 each. The sign of the spacing is ignored, and a
    // repeated point adds nothing.
    const struct {
        std::vector<XY> base;
        double spacing;
        std::size_t lines;
    } bases[] = {{Pts({{0, 0}, {100, 0}}), 10, 9},
                 {Pts({{0, 0}, {0, 25}}), -10, 2},
                 {Pts({{0, 0}, {30, 0}, {30, 30}}), 10, 4},
                 {Pts({{0, 0}, {0, 0}, {5, 0}}), 10, 0}};
    for (const auto& c : bases)
        EXPECT_EQ(CountPerpendicularLayout(c.base, c.spacing, false), c.lines) << c.base.size();
    // 1e4 divided by 1e-300 is far beyond what std::size_t can hold, and converting such a double
    // is undefined in C++. The count must therefore stop at a ceiling of 1e15 before it becomes an
    // integer.
    EXPECT_EQ(CountPerpendicularLayout(Pts({{0, 0}, {1e4, 0}}), 1e-300, false), std::size_t(1e15)) << "saturated";
}

TEST(WiringDialogs, EachOpensOnItsOwnNumbersAndWritesOnlyThoseBack)
{
    WiringPar record;
    // All three dialogs are opened on this one record. The odd values show which field of which
    // dialog holds which number: angle in area 1, left count in parallel 0, left offset in
    // vertical 0.
    record.angle = 37.5, record.leftCount = -3, record.leftOffset = 12;
    ui::CWiringAreaDlg area(&record, nullptr, LayoutStyle{});
    ui::CWiringParallelDlg parallel(&record, nullptr, LayoutStyle{});
    ui::CWiringVerticalDlg vertical(&record, nullptr, LayoutStyle{});
    EXPECT_EQ(area.NumberEdit(1)->text(), "37.5");
    EXPECT_EQ(parallel.NumberEdit(0)->text(), "-3");
    EXPECT_EQ(vertical.NumberEdit(0)->text(), "12");
    EXPECT_FALSE(testsupport::saveScreenshot(area, "wiring_area").isEmpty());
    EXPECT_FALSE(testsupport::saveScreenshot(parallel, "wiring_parallel").isEmpty());
    EXPECT_FALSE(testsupport::saveScreenshot(vertical, "wiring_vertical").isEmpty());

    parallel.NumberEdit(2)->setText("7");
    parallel.NumberEdit(1)->setText("2");
    // Changed behind the open parallel dialog. If that dialog wrote back a whole copy of the
    // record it was opened with, the angle would return to 37.5.
    record.angle = 10;
    parallel.reject();
    EXPECT_EQ(record.spacing, 7) << "cancel keeps the typed numbers";
    EXPECT_EQ(record.rightCount, 2);
    EXPECT_EQ(record.angle, 10) << "the parallel dialog leaves the area's numbers alone";

    // The text ends in a digit but is no number as a whole, so the 7 written by the parallel
    // dialog has to survive.
    vertical.NumberEdit(2)->setText("x5");
    vertical.reject();
    EXPECT_EQ(record.spacing, 7) << "a field that is no number writes nothing back";

    ui::CWiringAreaDlg fresh(nullptr, nullptr, LayoutStyle{});
    EXPECT_EQ(fresh.NumberEdit(1)->text(), "0") << "without a record the dialog's own default";
}

TEST(WiringDialogs, ParallelOkAddsCentreAndOffsetsAndLeavesTheTool)
{
    project::ProjectSettings s = ViewSettings();
    chart::ui::CGraphView view(s);
    // Puts the view into the picking mode for this layout first; otherwise the check that OK
    // returns it to no mode would prove nothing.
    view.SetOperateMode(chart::PickMode(chart::LayoutKind::kParallel));
    WiringPar record;
    record.points = Pts({{0, 0}, {100, 0}, {100, 100}});
    // The right count is negative on purpose: its size is what matters, so one line is laid on
    // each side and with the centre line that makes three.
    record.leftCount = 1, record.rightCount = -1, record.spacing = 10;
    ui::CWiringParallelDlg dlg(&record, &view, LayoutStyle{0x123456});
    Prompts prompts;
    dlg.SetPrompts(prompts.Hook());
    dlg.OnOK();
    EXPECT_TRUE(prompts.told.empty());
    const auto plines = view.Layer(0)->m_plines.m_plines.Get();
    ASSERT_EQ(plines->size(), 3u);
    EXPECT_EQ((*plines)[0]->name, "Center");
    EXPECT_EQ((*plines)[1]->name, "L1");
    // The axis runs north and then east, so left is the outer side and the corner (100, 0) moves
    // to (110, -10).
    ExpectPoints((*plines)[1]->vertices, Pts({{0, -10}, {110, -10}, {110, 100}}), 1e-9, "L1");
    EXPECT_EQ((*plines)[2]->name, "R1");
    EXPECT_EQ((*plines)[2]->penColour, 0x123456u);
    EXPECT_TRUE(view.GraphicsModified());
    EXPECT_EQ(view.OperateMode(), chart::view_commands::kModeNone);
}

TEST(WiringDialogs, AreaAndPerpendicularLayOutThroughTheEngineOrRefuse)
{
    project::ProjectSettings s = ViewSettings();
    chart::ui::CGraphView view(s);
    WiringPar record;
    // Two points are enough for a perpendicular layout but one too few for an area, so the first
    // OK is refused for its points.
    record.points = Pts({{0, 0}, {100, 0}});
    ui::CWiringAreaDlg area(&record, &view, LayoutStyle{});
    Prompts prompts;
    area.SetPrompts(prompts.Hook());
    area.OnOK();
    ASSERT_EQ(prompts.told.size(), 1u);
    EXPECT_EQ(prompts.told[0], QStringLiteral("边界线上至少要有三个点！"));

    // 0.0001 m across 100 m: a million lines. No adds nothing and says nothing more; Yes gets the
    // engine's refusal and the dialog stays open.
    area.SetPoints(Pts({{0, 0}, {100, 0}, {100, 100}}));
    area.SetNumber(0, 0.0001);
    prompts.yes = false;
    area.OnOK();
    EXPECT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.told.size(), 1u);
    prompts.yes = true;
    area.OnOK();
    ASSERT_EQ(prompts.told.size(), 2u);
    // Built with an explicit length, so the conversion does not depend on a terminating null after
    // the text.
    EXPECT_EQ(prompts.told[1], QString::fromUtf8(kTooManyLinesText.data(), int(kTooManyLinesText.size())));
    EXPECT_NE(area.result(), QDialog::Accepted) << "a refused layout keeps the dialog open";
    EXPECT_TRUE(view.Layer(0)->m_lines.m_lines.empty());

    // 10 m at angle 0 over the triangle: the engine's lines reach the layer, A001 first.
    area.SetNumber(0, 10);
    area.OnOK();
    EXPECT_EQ(area.result(), QDialog::Accepted);
    ASSERT_FALSE(view.Layer(0)->m_lines.m_lines.empty());
    EXPECT_EQ(view.Layer(0)->m_lines.m_lines.Get()->front().name, "A001");

    ui::CWiringVerticalDlg vertical(&record, &view, LayoutStyle{});
    vertical.SetPrompts(prompts.Hook());
    // Field 2 is the spacing of the perpendicular dialog. The record's points are not the reason
    // for this refusal, since the number is checked first.
    vertical.SetNumber(2, 0);
    vertical.OnOK();
    EXPECT_EQ(prompts.told.back(), QStringLiteral("请输入间距！"));
}

TEST(WiringDialogs, LibraryPointsAndLeavingForTheChart)
{
    project::ProjectSettings s = ViewSettings();
    chart::ui::CGraphView view(s);
    WiringPar record;
    record.points = Pts({{1, 1}});
    ui::CWiringChannelDlg dlg(&record, &view, LayoutStyle{});
    int picks = 0;
    dlg.SetLibraryPicker([&](QWidget*) {
        ++picks;
        // Differs from the record's point in name, place and height. The picked points are
        // appended after it and keep their own names and z, so the list grows from one to three.
        return std::vector<XY>{{"K1", 10, 20, 1.5}, {"K2", 30, 40, 2.5}};
    });
    dlg.OnPickLibrary();
    EXPECT_EQ(picks, 1);
    const std::vector<XY> points = dlg.ReadPoints().value();
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[1].name, "K1");
    EXPECT_EQ(points[2].x, 30);
    EXPECT_EQ(points[2].z, 2.5);
    // Leaving to pick a line puts the view into mode 31, whereas digitising a channel gives 30 in
    // the next test. The two library points stay out of the record at this step.
    dlg.OnPickLine();
    EXPECT_EQ(view.OperateMode(), 31);
    EXPECT_EQ(record.points.size(), 1u) << "the record's points change only through the chart";

    ui::CWiringVerticalDlg vertical(&record, &view, LayoutStyle{});
    vertical.OnDigitise();
    EXPECT_EQ(view.OperateMode(), 36);
    ui::CWiringAreaDlg area(&record, &view, LayoutStyle{});
    // Cancelling also takes the view out of the tool that the perpendicular dialog had just
    // started.
    area.reject();
    EXPECT_EQ(view.OperateMode(), 0);
}

// The whole round trip through the view: the command opens the dialog, "鼠标作图" leaves it for
// the chart, clicks and a right click bring it back with the points, OK lays the channel out.
TEST(WiringDialogs, DigitiseOnTheChartAndLayTheChannelOut)
{
    project::ProjectSettings s = ViewSettings();
    s.GraphX1 = 0, s.GraphY1 = 0, s.GraphX2 = 0, s.GraphY2 = 400; // pixel (px, py) is world (400 - py, px)
    chart::ui::CGraphView view(s);
    view.resize(640, 480);
    view.show();
    ui::AttachWiringDialogs(view, {[] { return chart::ColorRef(0x00FF00); }, {}});
    std::vector<std::size_t> rowsSeen;
    // Each opening of the dialog is answered once the dialog's own event loop runs.
    auto answerNext = [&](std::function<void(ui::CWiringDlg&)> act) {
        // The timer is set before the dialog opens because the opening call blocks until the
        // dialog closes; the zero delay then fires in the dialog's own loop. act is captured by
        // value since it must outlive answerNext.
        QTimer::singleShot(0, [&rowsSeen, act] {
            auto* dlg = dynamic_cast<ui::CWiringDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            rowsSeen.push_back(dlg->ReadPoints().value().size());
            act(*dlg);
        });
    };
    answerNext([](ui::CWiringDlg& d) { d.OnDigitise(); });
    view.OnViewCommand(chart::view_commands::vc::kChannelLayout);
    ASSERT_EQ(view.OperateMode(), 30);
    // With the mapping above, the clicks give world points (100, 100) and (100, 200), an axis of
    // 100 running east.
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(100, 300));
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(200, 300));
    answerNext([](ui::CWiringDlg& d) {
        auto& channel = dynamic_cast<ui::CWiringChannelDlg&>(d);
        channel.SetNumbers(20, 40, 10);
        channel.OnOK();
    });
    // The right click ends the digitising and adds no point, so the dialog comes back with two
    // rows. The next answer had to be queued before it, because the reopened dialog blocks inside
    // this call.
    QTest::mouseClick(&view, Qt::RightButton, {}, QPoint(300, 300));
    // The first opening had no points and the second had both clicks, which also proves that the
    // dialog was opened exactly twice.
    EXPECT_EQ(rowsSeen, (std::vector<std::size_t>{0, 2}));
    EXPECT_EQ(view.OperateMode(), 0);
    const auto plines = view.Layer(0)->m_plines.m_plines.Get();
    ASSERT_EQ(plines->size(), 5u);
    EXPECT_EQ((*plines)[1]->name, "CHANNEL-31-40.000");
    EXPECT_EQ(view.Layer(0)->m_lines.m_lines.size(), 11u);
    const WiringPar& record = view.WiringRecord(chart::LayoutKind::kChannel);
    EXPECT_EQ(record.spacing, 10);
    ASSERT_EQ(record.points.size(), 2u);
    // Digitised points are numbered from 0, so the second one is called "1".
    EXPECT_EQ(record.points[1].name, "1");
}

TEST(WiringDialogs, NumbersThatAreNoFiniteLengthAreRefusedAtTheirField)
{
    project::ProjectSettings s = ViewSettings();
    chart::ui::CGraphView view(s);
    WiringPar record;
    // Three distinct points satisfy every kind, the area included, so a refusal below can come
    // only from the number under test.
    record.points = Pts({{0, 0}, {100, 0}, {100, 100}});
    record.leftCount = 1;
    ui::CWiringChannelDlg channel(&record, &view, LayoutStyle{});
    ui::CWiringParallelDlg parallel(&record, &view, LayoutStyle{});
    ui::CWiringAreaDlg area(&record, &view, LayoutStyle{});
    ui::CWiringVerticalDlg vertical(&record, &view, LayoutStyle{});
    const struct {
        ui::CWiringDlg* dlg;
        std::size_t field;
    } fields[] = {{&channel, 0}, {&channel, 1}, {&channel, 2}, {&parallel, 0}, {&parallel, 2}, {&area, 0},
                  {&area, 1},    {&vertical, 0}, {&vertical, 1}, {&vertical, 2}};
    // 1e400 is too large for a double, while 1e300 is a finite one and has to be refused for being
    // longer than any layout may be.
    for (const char* text : {"inf", "-inf", "nan", "1e400", "1e300"}) {
        for (const auto& f : fields) {
            Prompts prompts;
            // Prompts is new on each pass, so the dialog is hooked to it again and the count of
            // one message belongs to this field alone.
            f.dlg->SetPrompts(prompts.Hook());
            QLineEdit* edit = f.dlg->NumberEdit(f.field);
            const QString before = edit->text();
            edit->setText(QString::fromLatin1(text));
            f.dlg->OnOK();
            EXPECT_EQ(prompts.told.size(), 1u) << text << " in " << f.dlg->windowTitle().toStdString() << " #" << f.field;
            EXPECT_NE(f.dlg->result(), QDialog::Accepted);
            // Puts the good value back, or the next field of the same dialog would be refused
            // because of this one.
            edit->setText(before);
        }
    }
    EXPECT_TRUE(view.Layer(0)->m_lines.m_lines.empty());
    EXPECT_TRUE(view.Layer(0)->m_plines.m_plines.empty());

    // Leaving the dialog with such a number keeps the record's number as it was.
    const double left = record.leftOffset;
    vertical.NumberEdit(0)->setText("inf");
    vertical.reject();
    EXPECT_EQ(record.leftOffset, left);

    // A point typed with an infinite coordinate does not reach the list.
    Prompts prompts;
    area.SetPrompts(prompts.Hook());
    // Adding and inserting are separate ways into the list, so each must refuse the infinite x
    // with its own message. That makes two messages and still three rows.
    area.SetEditor(XY{"P", std::numeric_limits<double>::infinity(), 0, 0});
    area.OnAdd();
    area.OnInsert();
    EXPECT_EQ(area.ReadPoints().value().size(), 3u);
    EXPECT_EQ(prompts.told.size(), 2u);
}
