// The channel layout dialog on the chart view, and the point-list rules the layout dialogs share.
#include <gtest/gtest.h>

#include <QTableWidget>

#include "chart/ui/graph_view.h"
#include "layout_test_support.h"
#include "planning/ui/wiring_channel_dlg.h"
#include "planning/wiring.h"
#include "screenshot.h"

using namespace planning;

namespace {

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

project::ProjectSettings ViewSettings()
{
    project::ProjectSettings s;
    s.GraphScale = 1.0;
    s.GraphCellPixel = 100;
    s.GraphCellLength = 100;
    return s;
}

} // namespace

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

TEST(WiringChannelDlg, OkAddsTheChannelThatTheAutomaticLineChangeFinds)
{
    project::ProjectSettings s = ViewSettings();
    chart::ui::CGraphView view(s);
    view.resize(640, 480);
    chart::ChannelBoundaries found;
    chart::ui::GuidanceLink link;
    link.channel = [&](const chart::ChannelBoundaries& b) { found = b; };
    view.SetGuidanceLink(link);

    WiringPar record;
    record.points = Pts({{0, 0}, {100, 0}});
    ui::CWiringChannelDlg dlg(&record, &view, LayoutStyle{0x00FF00});
    Prompts prompts;
    dlg.SetPrompts(prompts.Hook());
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
    ui::CWiringChannelDlg dlg(&record, nullptr, LayoutStyle{});
    Prompts prompts;
    dlg.SetPrompts(prompts.Hook());
    dlg.SetEditor(XY{"N", 9, 9, 0});
    dlg.OnInsert(); // nothing selected: before the last row
    auto points = dlg.ReadPoints();
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[2].name, "N");
    dlg.List()->selectRow(0);
    dlg.OnMoveUp(); // the first row cannot go up
    EXPECT_EQ(dlg.ReadPoints()[0].x, 1);
    dlg.List()->selectRow(0);
    dlg.OnMoveDown();
    EXPECT_EQ(dlg.ReadPoints()[1].x, 1);
    dlg.List()->item(0, 1)->setText("no number");
    EXPECT_EQ(dlg.ReadPoints()[0].x, 0) << "a cell that is no number counts as 0";
    dlg.OnAdd();
    EXPECT_EQ(dlg.ReadPoints().back().name, "N");
    prompts.yes = false;
    dlg.OnClear();
    EXPECT_EQ(dlg.ReadPoints().size(), 5u);
    prompts.yes = true;
    dlg.OnClear();
    EXPECT_TRUE(dlg.ReadPoints().empty());
}
