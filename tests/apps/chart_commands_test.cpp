// The chart's commands in Kestrova as a crew starts it: reference points plotted from a file, the
// attribute tool's property dialogs, the point-list layouts' pick on the chart and the track export,
// each driven through the real menus, the chart and the dialogs they open.
#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "chart/ui/draw_dialogs.h"
#include "chart/ui/graph_view.h"
#include "chart/ui/property_dialogs.h"
#include "composed_kestrova.h"
#include "planning/ui/plan_point_dlgs.h"
#include "project/org_file_struct.h"
#include "screenshot.h"
#include "shell/command_ids.h"

namespace {

using namespace shell::cmd;

using apptest::ComposedKestrova;
using apptest::ModalWindows;
namespace fs = std::filesystem;

chart::ui::CGraphView& ChartOf(const ComposedKestrova& kestrova)
{
    chart::ui::CGraphView* view = chart::ui::CGraphView::FindIn(kestrova.frame());
    EXPECT_NE(view, nullptr);
    return *view;
}

// The conversion uses the view's transform at the moment of the call. A result matches its pixel
// only until the chart is zoomed, moved or turned, so take it after such a step. Only x and y are
// filled in.
chart::XY WorldAt(chart::ui::CGraphView& view, QPoint pixel)
{
    chart::XY w;
    view.Transform().Transform().ScreenToWorld(pixel.x(), pixel.y(), w.x, w.y);
    return w;
}

// A drawing tool chosen from the menu "by mouse", then its clicks on the chart; a right click ends
// a polyline.
void DrawByMouse(const ComposedKestrova& kestrova, ModalWindows& modals, int command,
                 std::initializer_list<QPoint> clicks, bool finishWithRightClick)
{
    // The handler accepts the selection dialog as it stands, and has to be registered before the
    // command that may open it.
    modals.answerDialog<chart::ui::CRozaDivPlanSelDlg>([](chart::ui::CRozaDivPlanSelDlg& d) { d.accept(); });
    ASSERT_TRUE(kestrova.run(command));
    chart::ui::CGraphView& view = ChartOf(kestrova);
    for (QPoint p : clicks)
        QTest::mouseClick(&view, Qt::LeftButton, {}, p);
    // The finishing click lands on the first point of the list, so the list must not be empty when
    // a right click is asked for.
    if (finishWithRightClick)
        QTest::mouseClick(&view, Qt::RightButton, {}, *clicks.begin());
}

// The chart's context menu, opened as a right click in no tool opens it, with `item` chosen.
void ChooseFromChartMenu(chart::ui::CGraphView& view, QPoint at, const QString& item)
{
    bool chosen = false;
    // The item must have been chosen by the time sendEvent returns, so the choosing is left to a
    // timer that fires in the event loop running while the menu is open. The timer is therefore
    // started before the event is sent.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // Ticks before the menu appears find no popup, and ticks after the choice have nothing
        // left to do.
        if (!menu || chosen)
            return;
        for (QAction* action : menu->actions())
            if (action->text() == item) {
                // Set before the click, so that a tick arriving while the click is still being
                // handled does not click a second time.
                chosen = true;
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
            }
    });
    poll.start(10);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, view.mapToGlobal(at));
    QApplication::sendEvent(&view, &event);
    EXPECT_TRUE(chosen) << item.toStdString();
}

void WriteFile(const fs::path& path, const std::string& bytes)
{
    // Binary mode keeps the \r\n of the records as given. The temporary stream is closed at the
    // end of the statement, so the file is complete before a command reads it.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Builds one record of an .org file through the project's own writer. std::to_string keeps six
// decimals, which is why the positions read back are compared within 1e-6. Only a survey point
// carries the mark "1"; a track point's mark is empty. Callers join the lines with nothing in
// between.
std::string RecordLine(const char* name, const char* time, const chart::XY& at, bool surveyPoint)
{
    project::OrgFileStruct r;
    r.strPtName = name, r.strDate = "2026-12-17", r.strTime = time;
    r.strX = std::to_string(at.x), r.strY = std::to_string(at.y), r.strH = "1.5";
    r.strSolution = "RTK", r.strMark = surveyPoint ? "1" : "";
    return r.FileLine();
}

TEST(ChartCommands, PlotRefPointsDrawsThePointsOfADatAndAnOrg)
{
    ComposedKestrova kestrova;
    ASSERT_TRUE(kestrova.ok());
    EXPECT_FALSE(kestrova.enabled(ID_PLOT_REF_POINTS)) << "no project, no Data folder";
    ModalWindows modals;
    ASSERT_TRUE(kestrova.createProject(modals, QStringLiteral("refpts")));
    chart::ui::CGraphView& view = ChartOf(kestrova);
    const fs::path data = kestrova.frame().m_szDataFolder;
    ASSERT_FALSE(data.empty());
    const chart::XY a = WorldAt(view, {200, 150}), b = WorldAt(view, {300, 250});
    // The .dat line gives y before x, so a reader that swapped them would fail the position checks
    // below. The blank line after the record must not become a point.
    WriteFile(data / "points.dat", "K1,KZ," + std::to_string(a.y) + "," + std::to_string(a.x) + ",2.5\r\n\r\n");
    WriteFile(data / "day.org", RecordLine("S1", "09:00:00", b, true) + RecordLine("S2", "09:00:01", a, false));

    modals.answerFile(QStringLiteral("points.dat"), QStringLiteral("plot_ref_points_file"));
    ASSERT_TRUE(kestrova.run(ID_PLOT_REF_POINTS));
    // The second file adds to the points of the first: one from the .dat and two from the .org
    // make the three expected, in the order the files were plotted.
    modals.answerFile(QStringLiteral("day.org"));
    ASSERT_TRUE(kestrova.run(ID_PLOT_REF_POINTS));

    const auto refs = view.Layer(0)->m_refPoints.m_refPoints.Get();
    ASSERT_EQ(refs->size(), 3u);
    EXPECT_EQ((*refs)[0].point.name, "K1");
    EXPECT_EQ((*refs)[0].code, "KZ");
    EXPECT_NEAR((*refs)[0].point.x, a.x, 1e-6);
    EXPECT_NEAR((*refs)[0].point.y, a.y, 1e-6);
    EXPECT_EQ((*refs)[1].point.name, "S1");
    // RecordLine sets no code, and a point plotted from such a record shows this one.
    EXPECT_EQ((*refs)[1].code, "00000000");
    EXPECT_NEAR((*refs)[1].point.x, b.x, 1e-6);
    EXPECT_EQ((*refs)[2].point.name, "S2") << "every record line, survey point or not";
    EXPECT_TRUE(view.GraphicsModified());
    EXPECT_TRUE(modals.boxTexts().isEmpty()) << modals.boxTexts().join(u'|').toStdString();
}

TEST(ChartCommands, AttributeToolOpensThePropertyDialogAndItsEditChangesTheEntity)
{
    ComposedKestrova kestrova;
    ASSERT_TRUE(kestrova.ok());
    ModalWindows modals;
    chart::ui::CGraphView& view = ChartOf(kestrova);
    DrawByMouse(kestrova, modals, ID_DRAW_LINE, {{100, 100}, {300, 100}}, false);
    ASSERT_EQ(view.Layer(0)->m_lines.m_lines.size(), 1u);
    // A copy taken before the edit, so the old name and ends are still there to compare with once
    // the entity has changed.
    const chart::SurveyLine drawn = view.Layer(0)->m_lines.m_lines.Get()->front();
    view.SetGraphicsModified(false); // the drawing was saved; only the edit counts below

    QString shownName;
    modals.answerDialog<chart::ui::CAttributeLineDlg>([&](chart::ui::CAttributeLineDlg& dlg) {
        shownName = dlg.m_name->text();
        dlg.m_name->setText(QStringLiteral("航道1"));
        testsupport::saveScreenshot(dlg, QStringLiteral("chart_attribute_line"));
        dlg.accept();
    });
    ASSERT_TRUE(kestrova.run(ID_PROPERTIES));
    // The line runs along y = 100 from x = 100 to 300. The click is one pixel off it, halfway
    // along, so the tool has to find a line near the cursor and not only one exactly under it.
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(200, 101));

    EXPECT_EQ(shownName.toStdString(), drawn.name) << "the dialog shows the line clicked";
    const chart::SurveyLine edited = view.Layer(0)->m_lines.m_lines.Get()->front();
    EXPECT_EQ(edited.name, "航道1");
    // The dialog keeps coordinates to the millimetre it shows.
    EXPECT_NEAR(edited.start.x, drawn.start.x, 0.0005);
    // Rounding to three decimals moves a value by at most half of 0.001, hence 0.0005.
    EXPECT_NEAR(edited.end.y, drawn.end.y, 0.0005);
    EXPECT_TRUE(view.GraphicsModified());
}

TEST(ChartCommands, PointListLayoutPicksItsPointsOnTheChart)
{
    ComposedKestrova kestrova;
    ASSERT_TRUE(kestrova.ok());
    ModalWindows modals;
    chart::ui::CGraphView& view = ChartOf(kestrova);
    DrawByMouse(kestrova, modals, ID_DRAW_POLYLINE, {{100, 300}, {200, 200}, {300, 300}}, true);
    ASSERT_EQ(view.Layer(0)->m_plines.m_plines.size(), 1u);
    QTest::mouseClick(&view, Qt::RightButton, {}, QPoint(400, 100)); // leaves the polyline tool
    // The context menu below opens only when no tool is active, so the test stops here if the
    // polyline tool is still on.
    ASSERT_EQ(view.OperateMode(), chart::view_commands::kModeNone);

    ChooseFromChartMenu(view, {400, 100}, QStringLiteral("复合线平行布线"));
    // The layout dialog stays open after the menu call has returned, so it is looked up under the
    // frame and driven from here, not through a modal handler.
    auto* dialog = kestrova.frame().findChild<planning::ui::CPlanplinePara*>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->m_pickButton->isEnabled());
    QTest::mouseClick(dialog->m_pickButton, Qt::LeftButton);
    EXPECT_TRUE(dialog->isMinimized()) << "out of the way while the user picks";
    // (150, 250) is the midpoint between the vertices (100, 300) and (200, 200), so the click hits
    // a segment and no vertex. That single click ends the pick and brings all three vertices into
    // the list.
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(150, 250));

    EXPECT_FALSE(dialog->isMinimized());
    ASSERT_EQ(dialog->m_list->rowCount(), 3);
    const chart::XY middle = WorldAt(view, {200, 200});
    // Row 1 is the second vertex, drawn at pixel (200, 200). Columns 1 and 2 hold x and y with
    // four decimals. The texts agree only because the view has not moved since the drawing.
    EXPECT_EQ(dialog->m_list->item(1, 1)->text(), QString::asprintf("%.4f", middle.x));
    EXPECT_EQ(dialog->m_list->item(1, 2)->text(), QString::asprintf("%.4f", middle.y));
    testsupport::saveScreenshot(*dialog, QStringLiteral("plan_pline_para_picked"));
}

TEST(ChartCommands, TrackExportWritesTheRecordedSurveyPoints)
{
    ComposedKestrova kestrova;
    ASSERT_TRUE(kestrova.ok());
    ModalWindows modals;
    ASSERT_TRUE(kestrova.createProject(modals, QStringLiteral("tracks")));
    const fs::path data = kestrova.frame().m_szDataFolder;
    // T1 is the one record without the survey mark, placed between two marked ones, so the export
    // has to skip it and still go on to P2.
    WriteFile(data / "line1.org", RecordLine("P1", "09:00:00", {"", 3400000, 500000, 0}, true) +
                                      RecordLine("T1", "09:00:01", {"", 3400001, 500001, 0}, false) +
                                      RecordLine("P2", "09:00:02", {"", 3400002, 500002, 0}, true));
    WriteFile(data / "line2.org", RecordLine("Q1", "10:00:00", {"", 3400100, 500100, 0}, true));

    // Two names in quotes are how a file dialog takes several files at once. The answers are given
    // in the order the export asks: first the files to read, then the file to write.
    modals.answerFile(QStringLiteral("\"line1.org\" \"line2.org\""), QStringLiteral("track_export_files"));
    modals.answerFile(QStringLiteral("tracks.dxf"), QStringLiteral("track_export_output"));
    ASSERT_TRUE(kestrova.run(ID_TRACK_EXPORT));

    std::ifstream in(data / "tracks.dxf", std::ios::binary);
    const std::string dxf((std::istreambuf_iterator<char>(in)), {});
    ASSERT_FALSE(dxf.empty()) << "the export file is in the project's Data folder";
    // Each name is searched for as a whole line, from the preceding newline to its \r\n, so it
    // cannot match inside a longer text. The last two are the names of the source files without
    // their extension.
    for (const char* written : {"P1", "P2", "Q1", "line1", "line2"})
        EXPECT_NE(dxf.find(std::string("\n") + written + "\r\n"), std::string::npos) << written;
    EXPECT_EQ(dxf.find("\nT1\r\n"), std::string::npos) << "a track point is no survey point";
    // The loop above has already looked for both names, so this compares two real positions: Q1
    // comes from line2.org, P1 from line1.org.
    EXPECT_LT(dxf.find("\nQ1\r\n"), dxf.find("\nP1\r\n")) << "the later file first";
    EXPECT_TRUE(modals.sawBoxWith(QStringLiteral("导航图形文件成功导出至DXF文件!")));
}

} // namespace
