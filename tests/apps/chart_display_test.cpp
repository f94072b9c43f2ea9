// The chart's display switches in Kestrova as a crew starts it: the track points, the point names
// and the grid, switched from the view menu, show and go on the unrotated chart and on a chart
// turned with "底图旋转设置" alike, and texts keep their size when the chart turns.
#include <gtest/gtest.h>

#include <QImage>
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

using shell::cmd::ID_MAP_ROTATE, shell::cmd::ID_SHOW_GRID, shell::cmd::ID_SHOW_POINT_NUMBER, shell::cmd::ID_SHOW_TRACK_POINTS,
    shell::cmd::ID_ZOOM_OUT;
constexpr int kWait = 30000; // ms

const QColor kBlack(0, 0, 0), kRed(255, 0, 0), kBlue(0, 0, 255), kGridGrey(198, 195, 198);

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
