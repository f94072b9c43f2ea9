/*
 * Exercises the plan-point layout dialogs against a small fake host, and at the end opens one from
 * the chart's context menu in a real frame. A typical test puts points in the table through
 * SetPoints, types into the edit fields and calls accept(), then reads the layer, the messages and
 * the redraw count that Host gathered. The table and m_points are two copies of the same list:
 * FillPointList writes the table from the points and ReadPointList reads it back, so a test that
 * changes cells or rows reads them back before it looks at m_points. In the points x is north and
 * y is east.
 */
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

#include "chart/ui/graph_view.h"
#include "planning/ui/plan_commands.h"
#include "planning/ui/plan_point_dlgs.h"
#include "shell/frame_fixture.h"
#include "platform/message_ids.h"
#include "tests/screenshot.h"

using namespace planning;
using namespace planning::ui;

namespace {

// The callbacks capture this, so a Host must stay at one address. It is declared before the dialog
// that uses it, so that the dialog is destroyed first and cannot call into a dead Host.
struct Host {
    std::shared_ptr<chart::CLayer> layer = std::make_shared<chart::CLayer>();
    int redraws = 0;
    // Read when the question is asked, not when the dialog is built, so a test can switch from Yes
    // to No between two actions on the same dialog.
    bool answer = true;
    std::vector<QString> messages;
    LayoutHost host;

    Host()
    {
        host.firstLayer = [this] { return layer; };
        host.graphicsChanged = [this] { ++redraws; };
        host.showMessage = [this](QWidget*, const QString& text) { messages.push_back(text); };
        host.ask = [this](QWidget*, const QString&) { return answer; };
        host.planColour = [] { return chart::ColorRef(0x00FF00); };
    }
    // Returns a copy of the layer's lines as they are at the call. An expression such as
    // h.lines()[8] therefore points into a temporary, and no reference to its elements may be kept
    // past the statement.
    std::vector<chart::SurveyLine> lines() const { return *layer->m_lines.m_lines.Get(); }
    std::size_t polylines() const { return layer->m_plines.m_plines.size(); }
};

std::vector<std::string> Names(const std::vector<XY>& points)
{
    std::vector<std::string> names;
    for (const XY& p : points)
        names.push_back(p.name);
    return names;
}

// The points go in before the table is filled from them. Without the refill, the next
// ReadPointList would put the old rows back over the new points.
void SetPoints(CPlanPointListDlg& dlg, std::vector<XY> points)
{
    dlg.m_points = std::move(points);
    dlg.FillPointList();
}

std::vector<XY> Named(std::initializer_list<std::tuple<const char*, double, double>> list)
{
    std::vector<XY> v;
    for (auto [n, x, y] : list)
        v.push_back(XY{n, x, y, 0});
    return v;
}

} // namespace

TEST(PlanPointListDialog, ListEditing)
{
    Host h;
    CPlanVerDesign dlg(h.host);
    const auto four = Named({{"a", 0, 0}, {"b", 1, 0}, {"c", 2, 0}, {"d", 3, 0}});
    struct Case {
        const char* name;
        int selected; // -1: none
        // A plain function pointer is enough because the actions capture nothing and get the
        // dialog as an argument.
        void (*act)(CPlanPointListDlg&);
        std::vector<std::string> want;
    } cases[] = {
        {"insert before the selected row 2", 1, [](CPlanPointListDlg& d) { d.OnInsert(); }, {"a", "new", "b", "c", "d"}},
        {"insert without a selection appends", -1, [](CPlanPointListDlg& d) { d.OnInsert(); }, {"a", "b", "c", "d", "new"}},
        {"add appends", 0, [](CPlanPointListDlg& d) { d.OnAdd(); }, {"a", "b", "c", "d", "new"}},
        {"up", 2, [](CPlanPointListDlg& d) { d.OnMove(-1); }, {"a", "c", "b", "d"}},
        {"down", 2, [](CPlanPointListDlg& d) { d.OnMove(+1); }, {"a", "b", "d", "c"}},
        {"up on the first row does nothing", 0, [](CPlanPointListDlg& d) { d.OnMove(-1); }, {"a", "b", "c", "d"}},
        {"down on the last row does nothing", 3, [](CPlanPointListDlg& d) { d.OnMove(+1); }, {"a", "b", "c", "d"}},
        {"moves need a selection", -1, [](CPlanPointListDlg& d) { d.OnMove(-1); }, {"a", "b", "c", "d"}},
        {"delete the selected row", 1, [](CPlanPointListDlg& d) { d.OnDelete(); }, {"a", "c", "d"}},
    };
    for (const auto& c : cases) {
        SetPoints(dlg, four);
        // One dialog serves all the cases, so a selection left by the case before could turn an
        // append into an insert.
        dlg.m_list->clearSelection();
        if (c.selected >= 0)
            dlg.m_list->selectRow(c.selected);
        dlg.m_editName->setText("new");
        dlg.m_editX->setText("9");
        c.act(dlg);
        // Takes the rows back from the table, so the comparison covers what the table shows after
        // the action and not merely what SetPoints stored.
        dlg.ReadPointList();
        EXPECT_EQ(Names(dlg.m_points), c.want) << c.name;
    }
    // With the host answering No, the delete of row 2 must leave all four rows; the delete case in
    // the table above ran with Yes.
    h.answer = false;
    SetPoints(dlg, four);
    dlg.m_list->selectRow(1);
    dlg.OnDelete();
    EXPECT_EQ(dlg.m_list->rowCount(), 4) << "No keeps the row";
}

TEST(PlanPointListDialog, ListReadsWholeNumbersOnlyAndShowsFourDecimals)
{
    Host h;
    CPlanlineArea dlg(h.host);
    SetPoints(dlg, Named({{"p", 1.5, -2}}));
    EXPECT_EQ(dlg.m_list->item(0, 1)->text(), "1.5000");
    EXPECT_EQ(dlg.m_list->item(0, 2)->text(), "-2.0000");
    // A typed cell that is not wholly one finite number is refused by its row and column; the
    // points stay as they were read last.
    ASSERT_TRUE(dlg.ReadPointList());
    // The values cover text, a trailing unit, infinity, NaN, a number too large for a double, a
    // decimal comma and a full-width digit. A lenient parser would take "12.5m" as 12.5.
    for (const char* typed : {"abc", "12.5m", "inf", "nan", "1e400", "1,5", "１"}) {
        dlg.m_list->item(0, 2)->setText(QString::fromUtf8(typed));
        // Messages pile up in the host, so they are cleared for each value to show that one bad
        // cell gives exactly one message.
        h.messages.clear();
        EXPECT_FALSE(dlg.ReadPointList()) << typed;
        ASSERT_EQ(h.messages.size(), 1u) << typed;
        EXPECT_TRUE(h.messages[0].startsWith(QStringLiteral("第1行 东坐标："))) << h.messages[0].toStdString();
        EXPECT_EQ(dlg.m_points[0].y, -2) << typed;
    }
    dlg.m_list->item(0, 2)->setText("12.5");
    ASSERT_TRUE(dlg.ReadPointList());
    EXPECT_EQ(dlg.m_points[0].y, 12.5);
}

TEST(PlanPointListDialog, PicksReplaceThePoints)
{
    Host h;
    CPlanVerDesign dlg(h.host);
    SetPoints(dlg, Named({{"old", 5, 5}}));
    // Names and heights here are chosen to be lost: the dialog renumbers the picked vertices from
    // 1 and sets z to 0, and the old point at (5, 5) disappears.
    std::vector<XY> vertices{{"v", 1, 2, 9}, {"w", 3, 4, 9}, {"", 5, 6, 9}};
    platform::sendMessage(&dlg, platform::msg::WM_PLAN_PICKCROSSPLINE, reinterpret_cast<platform::WPARAM>(&vertices), 0);
    ASSERT_EQ(dlg.m_points.size(), 3u);
    EXPECT_EQ(Names(dlg.m_points), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(dlg.m_points[2].z, 0);
    EXPECT_EQ(dlg.m_list->item(2, 2)->text(), "6.0000");
    chart::SurveyLine line;
    line.start = {"s", 10, 20, 3};
    line.end = {"e", 30, 40, 3};
    // The line travels in the second message argument, while the polyline's vertices went in the
    // first. Its two ends replace the three vertices, so the second point is (30, 40) under the
    // name "2".
    platform::sendMessage(&dlg, platform::msg::WM_PLAN_PICKCROSSLINE, 0, reinterpret_cast<platform::LPARAM>(&line));
    dlg.ReadPointList();
    ASSERT_EQ(dlg.m_points.size(), 2u);
    EXPECT_EQ(dlg.m_points[1].name, "2");
    EXPECT_EQ(dlg.m_points[1].x, 30);
}

TEST(PlanPointListDialog, AreaOkLaysOutOnceAndHides)
{
    Host h;
    CPlanlineArea dlg(h.host);
    dlg.show();
    // Two points are turned down without a message: the oversized layout further down is the one
    // that brings the message count to 1.
    SetPoints(dlg, Named({{"1", 0, 0}, {"2", 0, 100}}));
    dlg.accept();
    EXPECT_TRUE(dlg.isVisible()) << "fewer than three points: nothing, the dialog stays";
    EXPECT_TRUE(h.lines().empty());
    SetPoints(dlg, Named({{"1", 0, 0}, {"2", 0, 100}, {"3", 95, 100}, {"4", 95, 0}}));
    dlg.m_editSpacing->setText("10");
    dlg.m_checkBoundary->setChecked(true);
    testsupport::saveScreenshot(dlg, "plan_area_dialog");
    dlg.accept();
    EXPECT_FALSE(dlg.isVisible());
    ASSERT_EQ(h.lines().size(), 9u);
    EXPECT_EQ(h.lines()[8].name, "Area009");
    EXPECT_EQ(h.lines()[0].penColour, 0x00FF00u);
    EXPECT_EQ(h.polylines(), 1u);
    EXPECT_EQ(h.redraws, 1);

    dlg.show();
    // At angle 0 the lines run north and are spaced across the 10000 units of y, so a spacing of
    // 0.001 asks for about ten million of them. The layer must keep its nine lines from the first
    // OK.
    dlg.m_editSpacing->setText("0.001");
    dlg.m_editAngle->setText("0");
    SetPoints(dlg, Named({{"1", 0, 0}, {"2", 0, 10000}, {"3", 10000, 10000}}));
    dlg.accept();
    EXPECT_TRUE(dlg.isVisible()) << "an oversized layout is refused with the dialog open";
    ASSERT_EQ(h.messages.size(), 1u);
    EXPECT_EQ(h.messages[0].toStdString(), kTooManyLinesText);
    EXPECT_EQ(h.lines().size(), 9u);
}

// The dialog is kept between uses; its lines take the plan-line colour as the settings hold it at
// each OK, not at the dialog's first opening.
TEST(PlanPointListDialog, LinesTakeThePlanColourOfTheirOk)
{
    Host h;
    chart::ColorRef colour = 0x00FF00;
    // Captures the variable by reference, so the colour changed in the loop reaches the dialog
    // without building a new one.
    h.host.planColour = [&colour] { return colour; };
    CPlanlineArea dlg(h.host);
    for (chart::ColorRef wanted : {chart::ColorRef(0x00FF00), chart::ColorRef(0x0000FF)}) {
        colour = wanted;
        const std::size_t before = h.lines().size();
        dlg.show();
        SetPoints(dlg, Named({{"1", 0, 0}, {"2", 0, 100}, {"3", 95, 100}, {"4", 95, 0}}));
        dlg.m_editSpacing->setText("10");
        dlg.accept();
        ASSERT_GT(h.lines().size(), before);
        EXPECT_EQ(h.lines().back().penColour, wanted);
    }
}

TEST(PlanPointListDialog, PolylineParallelNeedsTwoPoints)
{
    Host h;
    CPlanplinePara dlg(h.host);
    dlg.show();
    SetPoints(dlg, Named({{"1", 0, 0}}));
    dlg.accept();
    ASSERT_EQ(h.messages.size(), 1u);
    EXPECT_EQ(h.messages[0].toStdString(), kTooFewBasePointsText);
    EXPECT_EQ(h.polylines(), 0u) << "no empty L/R polylines";
    EXPECT_TRUE(dlg.isVisible());
    SetPoints(dlg, Named({{"1", 0, 0}, {"2", 100, 0}, {"3", 100, 100}}));
    dlg.m_editLeft->setText("1");
    dlg.m_editRight->setText("1");
    dlg.m_editSpacing->setText("10");
    testsupport::saveScreenshot(dlg, "plan_pline_dialog");
    dlg.accept();
    EXPECT_FALSE(dlg.isVisible());
    ASSERT_EQ(h.polylines(), 2u);
    // The base line runs north and then turns east, so its left side is the outside of the bend.
    // One offset of 10 puts the corner at (110, -10), hence x = 110 for the middle vertex.
    const auto& l1 = *(*h.layer->m_plines.m_plines.Get())[0];
    EXPECT_EQ(l1.name, "L1");
    ASSERT_EQ(l1.vertices.size(), 3u);
    EXPECT_NEAR(l1.vertices[1].x, 110, 1e-9);
}

TEST(PlanPointListDialog, CrossLinesThroughTheDialog)
{
    Host h;
    CPlanVerDesign dlg(h.host);
    dlg.show();
    SetPoints(dlg, Named({{"1", 0, 0}, {"2", 25, 0}}));
    dlg.m_editLeft->setText("10");
    dlg.m_editRight->setText("20");
    dlg.m_editSpacing->setText("10");
    testsupport::saveScreenshot(dlg, "plan_cross_dialog");
    dlg.accept();
    // Spacing 10 on a base line of 25 gives stations at 10 and 20. The second line runs from 10
    // left of the base, y = -10, to 20 right of it, y = 20.
    ASSERT_EQ(h.lines().size(), 2u);
    EXPECT_EQ(h.lines()[1].name, "L002");
    EXPECT_EQ(h.lines()[1].start.y, -10);
    EXPECT_EQ(h.lines()[1].end.y, 20);
    EXPECT_FALSE(dlg.isVisible());
}

TEST(PlanPointListDialog, RouteOnOkOnlyNotOnShowOrHide)
{
    Host h;
    CPlanSearoute dlg(h.host);
    dlg.show();
    SetPoints(dlg, Named({{"1", 0, 0}, {"2", 100, 0}}));
    dlg.m_editSpacing->setText("30");
    testsupport::saveScreenshot(dlg, "plan_route_dialog");
    dlg.accept();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(h.polylines(), 5u);
    EXPECT_EQ(h.lines().size(), 5u);
    EXPECT_EQ((*h.layer->m_plines.m_plines.Get())[1]->name, "CHANNEL-11-40.000");
    // Showing and hiding must not lay anything out. The counts stay at five until the second
    // accept(), whose polylines start at index 5, so index 6 is the counterpart of index 1.
    dlg.show();
    dlg.hide();
    dlg.show();
    EXPECT_EQ(h.polylines(), 5u);
    EXPECT_EQ(h.lines().size(), 5u);
    dlg.accept();
    EXPECT_EQ((*h.layer->m_plines.m_plines.Get())[6]->name, "CHANNEL-61-40.000") << "a second OK counts the first";
    EXPECT_EQ(h.redraws, 2);
}

TEST(PlanPointListDialog, ChartContextMenuOpensTheAreaDialog)
{
    FrameFolder folder;
    // Declared after the folder, so the frame is destroyed while its folder object still exists.
    std::unique_ptr<TestFrame> frame = folder.makeFrame();
    ASSERT_TRUE(frame);
    AttachLayoutCommands(*frame);
    chart::ui::CGraphView* view = chart::ui::CGraphView::FindIn(*frame);
    ASSERT_NE(view, nullptr);
    // The menu is modal: a timer plays the user while it runs.
    QTimer player;
    QObject::connect(&player, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // The timer can fire before the menu is up; returning leaves it running for another try 10
        // ms later.
        if (!menu)
            return;
        // Stopped before the action is triggered, so that events handled while the dialog opens
        // cannot play the user a second time.
        player.stop();
        for (QAction* a : menu->actions())
            if (a->text() == QStringLiteral("区域布线"))
                a->trigger();
        // Ends the menu's own event loop. Without it the emit below would not return and the test
        // would hang.
        menu->close();
    });
    player.start(10);
    emit view->customContextMenuRequested(QPoint(5, 5));
    CPlanlineArea* area = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<CPlanlineArea*>(w); d && d->isVisible())
            area = d;
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->windowTitle(), QStringLiteral("区域布线"));
}
