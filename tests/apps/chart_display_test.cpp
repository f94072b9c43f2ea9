// The chart's display switches in Kestrova as a crew starts it: the track points, the point names
// and the grid, switched from the view menu, show and go on the unrotated chart and on a chart
// turned with "底图旋转设置" alike, and texts keep their size when the chart turns; the node display's
// two radio-marked commands, and the project remembering the choice.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QActionGroup>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QLineEdit>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "chart/ui/graph_view.h"
#include "composed_kestrova.h"
#include "screenshot.h"
#include "shell/command_ids.h"
#include "shell/ui/map_rotate.h"

namespace {

using apptest::ComposedKestrova;
using apptest::ModalWindows;

using shell::cmd::ID_MAP_ROTATE, shell::cmd::ID_NODES_OFF, shell::cmd::ID_NODES_ON, shell::cmd::ID_SHOW_GRID, shell::cmd::ID_SHOW_POINT_NUMBER, shell::cmd::ID_SHOW_TRACK_POINTS,
    shell::cmd::ID_ZOOM_OUT;
constexpr int kWait = 30000; // ms

const QColor kBlack(0, 0, 0), kRed(255, 0, 0), kGreen(0, 255, 0), kBlue(0, 0, 255), kGridGrey(198, 195, 198);

bool holds(const QImage& image, const QRect& area, QColor colour)
{
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}

// The box of the pixels of one colour in the area (empty when there are none).
QRect inkBox(const QImage& image, const QRect& area, QColor colour)
{
    QRect box;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (image.pixelColor(x, y) == colour)
                box |= QRect(x, y, 1, 1);
    return box;
}

struct Placed {
    chart::XY surveyPoint, trackPoint, text;
};

// A named survey point (black), a track point (red) and a blue text, around the window's centre.
Placed placeEntities(chart::ui::CGraphView& view)
{
    const QPoint c(view.width() / 2, view.height() / 2);
    auto world = [&view](QPoint p) {
        chart::XY w;
        view.Transform().Transform().ScreenToWorld(p.x(), p.y(), w.x, w.y);
        return w;
    };
    const Placed placed{world(c + QPoint(-240, 80)), world(c + QPoint(240, 80)), world(c + QPoint(0, -240))};
    auto fix = [](const chart::XY& at, const char* name, const char* solution, std::int32_t kind) {
        chart::SurveyPoint p;
        p.x = at.x, p.y = at.y, p.name = name, p.solution = solution, p.kind = kind;
        return p;
    };
    const std::shared_ptr<chart::CLayer> layer = view.Layer(0);
    layer->m_points.m_points.Append(std::vector<chart::SurveyPoint>{
        fix(placed.surveyPoint, "A1", "固定解", chart::kSurveyPoint),
        fix(placed.trackPoint, "", "单点解", chart::kTrackPoint)});
    chart::SurveyText text;
    text.text = "note", text.size = 30, text.colour = 0xFF0000, text.anchor = placed.text;
    layer->m_texts.m_texts.Append(text);
    return placed;
}

// A blue line across the window's centre; its first vertex, where the green node mark goes.
chart::XY placeLine(chart::ui::CGraphView& view)
{
    const QPoint c(view.width() / 2, view.height() / 2);
    chart::SurveyLine line;
    view.Transform().Transform().ScreenToWorld(c.x() - 150, c.y() + 40, line.start.x, line.start.y);
    view.Transform().Transform().ScreenToWorld(c.x() + 150, c.y() + 40, line.end.x, line.end.y);
    line.penColour = 0xFF0000, line.penWidth = 1;
    view.Layer(0)->m_lines.m_lines.Append(line);
    return line.start;
}

} // namespace

TEST(ChartDisplay, SwitchesShowOnTheChartTurnedOrNot)
{
    ComposedKestrova kestrova;
    ASSERT_TRUE(kestrova.ok());
    ModalWindows modals;
    ASSERT_TRUE(kestrova.createProject(modals, QStringLiteral("switches")));
    CMainFrame& frame = kestrova.frame();
    chart::ui::CGraphView* view = chart::ui::CGraphView::FindIn(frame);
    ASSERT_NE(view, nullptr);
    // Zoomed out to where texts are drawn far smaller than their own size.
    for (int step = 0; step < 2; ++step)
        ASSERT_TRUE(kestrova.run(ID_ZOOM_OUT));
    const Placed placed = placeEntities(*view);
    ASSERT_TRUE(kestrova.run(ID_ZOOM_OUT)); // a render of the new scale draws the entities

    auto pixel = [&view](const chart::XY& w) { return view->Transform().WorldToScreen(w.x, w.y); };
    // What the newest frame shows of each switch.
    auto trackPointShown = [&](const QImage& f) {
        return holds(f, QRect(pixel(placed.trackPoint) - QPoint(2, 2), QSize(5, 5)), kRed);
    };
    auto nameShown = [&](const QImage& f) {
        return holds(f, QRect(pixel(placed.surveyPoint) + QPoint(6, -4), QSize(24, 16)), kBlack);
    };
    auto gridShown = [&](const QImage& f) {
        return holds(f, QRect(f.width() / 4, f.height() / 4, f.width() / 2, f.height() / 2), kGridGrey);
    };
    auto textBox = [&](const QImage& f) {
        return inkBox(f, QRect(pixel(placed.text) - QPoint(60, 40), QSize(120, 50)), kBlue);
    };
    const struct {
        const char* name;
        int command;
        std::function<bool()> on;
        std::function<bool(const QImage&)> shown;
    } switches[] = {
        {"track points", ID_SHOW_TRACK_POINTS, [&] { return frame.m_ProjectSettings.bShowTrack != 0; }, trackPointShown},
        {"point names", ID_SHOW_POINT_NUMBER, [&] { return frame.m_bShowPointNumber != 0; }, nameShown},
        {"grid", ID_SHOW_GRID, [&] { return frame.m_bShowGrid != 0; }, gridShown},
    };
    auto frameShows = [&](const std::function<bool(const QImage&)>& shown, bool expected) {
        return testsupport::waitFor([&] { return shown(view->NewestFrame()) == expected; }, kWait);
    };

    QRect unturnedText;
    for (const double turn : {0.0, 30.0}) {
        if (turn != 0.0) {
            modals.answerDialog<CMapRotate>([turn](CMapRotate& dialog) {
                dialog.AngleEdit()->setText(QString::number(turn));
                dialog.accept();
            });
            ASSERT_TRUE(kestrova.run(ID_MAP_ROTATE));
            ASSERT_TRUE(view->Transform().Transform().IsRotated());
        }
        const std::string chart = turn == 0.0 ? "unturned chart" : "turned chart";
        for (const auto& s : switches) {
            SCOPED_TRACE(chart + ", " + s.name);
            for (int toggle = 0; toggle < 2; ++toggle) {
                EXPECT_TRUE(frameShows(s.shown, s.on()));
                ASSERT_TRUE(kestrova.run(s.command));
            }
            EXPECT_TRUE(frameShows(s.shown, s.on()));
        }
        // Texts follow the view's scale on both charts; they do not turn with it.
        ASSERT_TRUE(testsupport::waitFor([&] { return !textBox(view->NewestFrame()).isEmpty(); }, kWait)) << chart;
        const QRect box = textBox(view->NewestFrame());
        if (turn == 0.0)
            unturnedText = box;
        else {
            EXPECT_NEAR(box.height(), unturnedText.height(), 1);
            EXPECT_NEAR(box.width(), unturnedText.width(), 1);
        }
    }
    view->NewestFrame().save(QStringLiteral(SURVEY_SCREENSHOT_DIR "/chart_display_turned.png"));

    modals.answerBox(QStringLiteral("确认退出系统?"), QMessageBox::Yes);
    EXPECT_TRUE(kestrova.close());
}

// "节点开" and "节点关" switch the line vertices' marks on the chart, one of the two radio-marked at
// any time; an import switches them off; the project keeps the choice made by the commands, so it
// comes back with the project after a restart.
TEST(ChartDisplay, NodeDisplayCommandsSwitchTheMarksAndTheProjectKeepsThem)
{
    std::shared_ptr<testsupport::PrivateFolders> folders;
    auto nodesShown = [](chart::ui::CGraphView& view, const chart::XY& vertex, bool expected) {
        return testsupport::waitFor(
            [&] {
                const QPoint at = view.Transform().WorldToScreen(vertex.x, vertex.y);
                return holds(view.NewestFrame(), QRect(at - QPoint(1, 1), QSize(3, 3)), kGreen) == expected;
            },
            kWait);
    };
    auto marked = [](const ComposedKestrova& k, bool on) {
        QAction* nodesOn = k.frame().CommandAction(ID_NODES_ON);
        QAction* nodesOff = k.frame().CommandAction(ID_NODES_OFF);
        k.openMenusOf(*nodesOn);
        // Radio marks: both in one exclusive group, the checked one the state.
        return nodesOn->actionGroup() && nodesOn->actionGroup() == nodesOff->actionGroup() &&
               nodesOn->actionGroup()->isExclusive() && nodesOn->isChecked() == on && nodesOff->isChecked() == !on;
    };
    {
        ComposedKestrova k;
        ASSERT_TRUE(k.ok());
        ModalWindows modals;
        ASSERT_TRUE(k.createProject(modals, QStringLiteral("nodes")));
        ASSERT_TRUE(testsupport::waitFor([&] { return k.chartIdle(); }, kWait));
        folders = k.sharedFolders();
        chart::ui::CGraphView* view = chart::ui::CGraphView::FindIn(k.frame());
        ASSERT_NE(view, nullptr);
        const chart::XY vertex = placeLine(*view);
        ASSERT_TRUE(k.run(ID_ZOOM_OUT)); // a render of the new scale draws the line

        // The frame's display starts on; a new project's stored copy is off until a command sets it.
        EXPECT_TRUE(marked(k, true));
        EXPECT_TRUE(nodesShown(*view, vertex, true));
        ASSERT_TRUE(k.run(ID_NODES_OFF));
        EXPECT_TRUE(marked(k, false));
        EXPECT_TRUE(nodesShown(*view, vertex, false));
        EXPECT_EQ(k.frame().m_ProjectSettings.bShowNode, 0);
        ASSERT_TRUE(k.run(ID_NODES_ON));
        EXPECT_TRUE(marked(k, true));
        EXPECT_TRUE(nodesShown(*view, vertex, true));
        EXPECT_EQ(k.frame().m_ProjectSettings.bShowNode, 1);
        for (QMenu* menu : k.frame().menuBar()->findChildren<QMenu*>())
            if (menu->actions().contains(k.frame().CommandAction(ID_NODES_ON))) {
                menu->adjustSize();
                testsupport::saveScreenshot(*menu, QStringLiteral("view_menu_nodes"));
            }

        // An import switches the display off, and leaves the project's stored choice alone.
        const QString file = QString::fromStdString((folders->root() / "soundings.xyz").string());
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("3380100.0,500100.0,5.2\r\n");
        out.close();
        modals.answerFile(file);
        ASSERT_TRUE(k.run(shell::cmd::ID_IMPORT_GRAPHICS));
        ASSERT_TRUE(testsupport::waitFor([&] { return k.chartIdle(); }, kWait));
        EXPECT_TRUE(marked(k, false));
        EXPECT_TRUE(nodesShown(*view, vertex, false));
        EXPECT_EQ(k.frame().m_ProjectSettings.bShowNode, 1);
        modals.answerBox(QStringLiteral("图形已经修改,是否保存?"), QMessageBox::No);
        modals.answerBox(QStringLiteral("确认退出系统?"), QMessageBox::Yes);
        ASSERT_TRUE(k.close());
    }
    ComposedKestrova again(folders);
    ASSERT_TRUE(again.ok());
    ModalWindows modals;
    ASSERT_TRUE(again.openRecentProject(modals));
    ASSERT_TRUE(testsupport::waitFor([&] { return again.chartIdle(); }, kWait)); // the project's graphics are in
    chart::ui::CGraphView* view = chart::ui::CGraphView::FindIn(again.frame());
    ASSERT_NE(view, nullptr);
    const chart::XY vertex = placeLine(*view);
    ASSERT_TRUE(again.run(ID_ZOOM_OUT));
    EXPECT_TRUE(marked(again, true));
    EXPECT_TRUE(nodesShown(*view, vertex, true));
    modals.answerBox(QStringLiteral("确认退出系统?"), QMessageBox::Yes);
    EXPECT_TRUE(again.close());
}
