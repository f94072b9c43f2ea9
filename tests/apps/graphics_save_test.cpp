// The chart's graphics as a crew keeps them in the program main() builds: drawn with the chart's
// tools, imported and laid out through the menus, offered for saving when the program closes or
// another project opens, written to the project's Graph folder and back on the chart after a
// restart; the tool commands tick the chart's tool and the commands that must wait for a load do.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>
#include <fstream>
#include <sstream>

#include "chart/ui/draw_dialogs.h"
#include "chart/ui/graph_view.h"
#include "chart/ui/input_text_dlg.h"
#include "composed_kestrova.h"
#include "mouse_events.h"
#include "planning/ui/wiring_dlg.h"
#include "platform/text.h"
#include "screenshot.h"
#include "shell/app_globals.h"
#include "shell/command_ids.h"
#include "shell/frame_rules.h"
#include "shell/string_table.h"
#include "shell/ui/point_layout_dlg.h"

namespace {

using namespace shell::cmd;

namespace fs = std::filesystem;
using apptest::ComposedKestrova;
using apptest::ModalWindows;
using testsupport::qs;
using testsupport::waitFor;

const QString kSaveAtClose = qs(kestrova::strings::k61500);
const QString kSaveAtSwitch = QStringLiteral("打开的工程中图形已经改变，是否需要保存？");
const QString kExit = qs(kestrova::strings::k61411);
const QString kExitWhileDxf = qs(shell::kExitWhileLoadingDxf);

chart::ui::CGraphView& chartOf(const ComposedKestrova& k)
{
    return *chart::ui::CGraphView::FindIn(k.frame());
}

std::shared_ptr<chart::CLayer> layerOf(const ComposedKestrova& k)
{
    return chartOf(k).Layer(0);
}

bool checked(const ComposedKestrova& k, int id)
{
    k.frame().UpdateCommandStates();
    QAction* action = k.frame().CommandAction(id);
    return action && action->isChecked();
}

void click(QWidget& w, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    testsupport::SendMouse(w, QEvent::MouseButtonPress, at, button, button);
    testsupport::SendMouse(w, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
}

// The draw-method question, answered "with the mouse".
void drawWithMouse(ModalWindows& modals)
{
    modals.answerDialog<chart::ui::DrawMethodDialog>([](chart::ui::DrawMethodDialog& dlg) {
        dlg.Buttons().at(chart::ui::kDrawByMouse)->setChecked(true);
        dlg.accept();
    });
}

// A line drawn with the chart's line tool, chosen from the menu: two clicks on the chart.
bool drawLine(const ComposedKestrova& k, ModalWindows& modals, QPoint from, QPoint to)
{
    drawWithMouse(modals);
    if (!k.run(ID_DRAW_LINE) || g_nOperateMode != chart::view_commands::kModeDrawLine)
        return false;
    chart::ui::CGraphView& view = chartOf(k);
    const std::size_t before = view.Layer(0)->m_lines.m_lines.size();
    click(view, from);
    click(view, to);
    click(view, to, Qt::RightButton); // leaves the tool
    return view.Layer(0)->m_lines.m_lines.size() == before + 1;
}

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::size_t countOf(const std::string& text, const std::string& word)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++n;
    return n;
}

// The window once the chart's layer is rendered anew (a cycle of the renderer begun after the
// request has ended) and a frame asked for after that is on screen (one asked earlier may come late).
void saveWindowPicture(const ComposedKestrova& k, const QString& name)
{
    chart::ui::CGraphView& view = chartOf(k);
    const std::uint64_t cycles = view.Renderer().Cycles();
    view.Renderer().RequestRedraw(true);
    EXPECT_TRUE(waitFor([&] { return view.Renderer().Cycles() >= cycles + 2; }, 60000));
    for (int i = 0; i < 2; ++i) {
        const std::uint64_t frames = view.FramesComposed();
        view.RequestFrame();
        EXPECT_TRUE(waitFor([&] { return view.FramesComposed() > frames; }, 60000));
    }
    testsupport::saveScreenshot(k.frame(), name);
}

TEST(GraphicsSave, DrawnImportedAndLaidOutGraphicsAreOfferedAtCloseSavedAndBackAfterARestart)
{
    std::shared_ptr<testsupport::PrivateFolders> folders;
    fs::path graph;
    chart::SurveyLine drawn;
    {
        ComposedKestrova k;
        ASSERT_TRUE(k.ok());
        ModalWindows modals;
        ASSERT_TRUE(k.createProject(modals, QStringLiteral("day1")));
        folders = k.sharedFolders();
        graph = k.frame().m_szGraphFolder;
        ASSERT_TRUE(waitFor([&] { return k.chartIdle(); }, 30000));
        EXPECT_FALSE(k.enabled(ID_SAVE_GRAPHICS)) << "a new project has nothing to save";

        // A line with the chart's line tool.
        ASSERT_TRUE(drawLine(k, modals, {200, 150}, {420, 300}));
        drawn = layerOf(k)->m_lines.m_lines.Get()->back();
        EXPECT_TRUE(k.enabled(ID_SAVE_GRAPHICS));

        // A DXF through "导入图形": the chart's commands wait while its worker reads the file. Its
        // line lies beside the drawn one (DXF x is the easting).
        const fs::path dxf = folders->root() / "plan.dxf";
        std::ofstream(dxf, std::ios::binary) << std::fixed << "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\n"
                                             << drawn.start.y << "\n 20\n" << drawn.start.x - 8 << "\n 11\n"
                                             << drawn.end.y << "\n 21\n" << drawn.end.x - 8
                                             << "\n  0\nENDSEC\n  0\nEOF\n";
        modals.answerFile(QString::fromStdString(dxf.string()));
        ASSERT_TRUE(k.run(ID_IMPORT_GRAPHICS));
        EXPECT_TRUE(k.frame().m_ChartLoad.loadingDxf);
        for (int id : {ID_IMPORT_GRAPHICS, ID_DRAW_LINE, ID_SAVE_GRAPHICS, ID_OPEN_PROJECT})
            EXPECT_FALSE(k.enabled(id)) << id << " waits while the DXF is read";
        // Closing meanwhile names the load, and saving is not offered while it runs; No stays.
        modals.answerBox(kExitWhileDxf, QMessageBox::No);
        EXPECT_FALSE(k.close());
        EXPECT_EQ(modals.boxTexts(), QStringList{kExitWhileDxf});
        ASSERT_TRUE(waitFor([&] { return !k.frame().m_ChartLoad.loadingDxf; }, 30000));
        EXPECT_EQ(layerOf(k)->m_lines.m_lines.size(), 2u);
        EXPECT_TRUE(k.enabled(ID_SAVE_GRAPHICS));
        EXPECT_TRUE(k.enabled(ID_IMPORT_GRAPHICS));

        // Parallel lines through "平行布线": a base line typed into its list.
        const chart::XY a{"A", drawn.start.x + 10, drawn.start.y, 0}, b{"B", drawn.end.x + 10, drawn.end.y, 0};
        modals.answerDialog<planning::ui::CWiringParallelDlg>([a, b](planning::ui::CWiringParallelDlg& dlg) {
            for (const chart::XY& p : {a, b}) {
                dlg.SetEditor(p);
                dlg.OnAdd();
            }
            dlg.SetNumber(0, 1);
            dlg.SetNumber(1, 1);
            dlg.SetNumber(2, 4);
            dlg.OnOK();
        });
        ASSERT_TRUE(k.run(ID_LAYOUT_PARALLEL));
        EXPECT_EQ(layerOf(k)->m_plines.m_plines.size(), 3u) << "the centre line and one line each side";
        saveWindowPicture(k, QStringLiteral("graphics_save_before_close"));

        // Closing offers to save them, and Yes writes the project's graphics files.
        modals.answerBox(kSaveAtClose, QMessageBox::Yes);
        modals.answerBox(kExit, QMessageBox::Yes);
        EXPECT_TRUE(k.close());
        EXPECT_EQ(modals.boxTexts(), (QStringList{kExitWhileDxf, kSaveAtClose, kExit}));
        EXPECT_EQ(g_bGraphicsChanged, 0);
    }
    EXPECT_EQ(countOf(readFile(graph / "line.sg"), "LINE:"), 2u);
    EXPECT_EQ(countOf(readFile(graph / "pline.sg"), "PLINE:"), 3u);
    for (const char* name : {"text.sg", "refpt.sg", "arc.sg"})
        EXPECT_TRUE(fs::exists(graph / name)) << name;

    // The next start opens the project again and shows what was saved; nothing needs saving then.
    ComposedKestrova again(folders);
    ASSERT_TRUE(again.ok());
    ModalWindows modals;
    ASSERT_TRUE(again.openRecentProject(modals));
    ASSERT_TRUE(waitFor([&] {
        return again.chartIdle() && layerOf(again)->m_lines.m_lines.size() == 2 &&
               layerOf(again)->m_plines.m_plines.size() == 3;
    }, 30000));
    const chart::SurveyLine back = layerOf(again)->m_lines.m_lines.Get()->front();
    EXPECT_EQ(back.name, drawn.name);
    EXPECT_NEAR(back.start.x, drawn.start.x, 1e-6);
    EXPECT_NEAR(back.start.y, drawn.start.y, 1e-6);
    EXPECT_NEAR(back.end.x, drawn.end.x, 1e-6);
    EXPECT_NEAR(back.end.y, drawn.end.y, 1e-6);
    EXPECT_FALSE(again.enabled(ID_SAVE_GRAPHICS)) << "loading is no change";
    saveWindowPicture(again, QStringLiteral("graphics_save_after_restart"));
    modals.answerBox(kExit, QMessageBox::Yes);
    EXPECT_TRUE(again.close());
    EXPECT_EQ(modals.boxTexts(), QStringList{kExit});
}

// A text note "码头" placed with the chart's text tool, chosen from the menu.
bool placeNote(const ComposedKestrova& k, ModalWindows& modals)
{
    drawWithMouse(modals);
    if (!k.run(ID_DRAW_NOTE))
        return false;
    modals.answerDialog<chart::ui::CGraphViewInputText>([](chart::ui::CGraphViewInputText& dlg) {
        dlg.m_editText->setText(QStringLiteral("码头"));
        dlg.OnOK();
    });
    click(chartOf(k), {300, 200});
    return true;
}

// A new project "harbour" whose chart holds one text note placed with the text tool, not saved.
bool harbourWithANote(const ComposedKestrova& k, ModalWindows& modals)
{
    return k.ok() && k.createProject(modals, QStringLiteral("harbour")) && waitFor([&] { return k.chartIdle(); }, 30000)
           && placeNote(k, modals) && layerOf(k)->m_texts.m_texts.size() == 1u;
}

// The note's size and angle typed as no whole number in their ranges are refused by the field's
// name with the dialog still open; the good values then typed are the note's.
TEST(GraphicsSave, ANotesSizeAndAngleAreTakenOnlyAsWholeNumbersInRange)
{
    ComposedKestrova k;
    ModalWindows modals;
    ASSERT_TRUE(k.ok() && k.createProject(modals, QStringLiteral("notes")));
    ASSERT_TRUE(waitFor([&] { return k.chartIdle(); }, 30000));
    drawWithMouse(modals);
    ASSERT_TRUE(k.run(ID_DRAW_NOTE));
    struct Case {
        const char *size, *angle, *field;
    };
    const Case refused[] = {{"inf", "0", "大小"}, {"12abc", "0", "大小"}, {"1,5", "0", "大小"}, {"１２", "0", "大小"},
                            {"12", "nan", "角度"}, {"12", "1e400", "角度"}, {"12", "45.5", "角度"}};
    QStringList refusals, stillOpen;
    modals.answerDialog<chart::ui::CGraphViewInputText>([&](chart::ui::CGraphViewInputText& dlg) {
        dlg.m_editText->setText(QStringLiteral("码头"));
        for (const Case& c : refused) {
            const qsizetype before = modals.boxTexts().size();
            dlg.m_comboSize->setEditText(QString::fromUtf8(c.size));
            dlg.m_comboAngle->setEditText(QString::fromUtf8(c.angle));
            dlg.OnOK();
            const QStringList boxes = modals.boxTexts().mid(before);
            refusals << (boxes.size() == 1 && boxes[0].startsWith(QString::fromUtf8(c.field)) ? "named" : boxes.join('|'));
            stillOpen << (dlg.isVisible() && dlg.result() != QDialog::Accepted ? "open" : "closed");
        }
        dlg.m_comboSize->setEditText(QStringLiteral("20"));
        dlg.m_comboAngle->setEditText(QStringLiteral("-45"));
        dlg.OnOK();
    });
    click(chartOf(k), {300, 200});
    ASSERT_TRUE(waitFor([&] { return layerOf(k)->m_texts.m_texts.size() == 1u; }));
    EXPECT_EQ(refusals, QStringList(std::size(refused), "named"));
    EXPECT_EQ(stillOpen, QStringList(std::size(refused), "open"));
    const chart::SurveyText note = layerOf(k)->m_texts.m_texts.Get()->front();
    EXPECT_EQ(note.text, "码头");
    EXPECT_EQ(note.size, 20.0);
    EXPECT_EQ(note.rotation, -45.0);
}

TEST(GraphicsSave, OpeningAnotherProjectOffersToSaveTheTextPlacedInTheOpenOne)
{
    ComposedKestrova k;
    ModalWindows modals;
    ASSERT_TRUE(harbourWithANote(k, modals));
    const fs::path graph = k.frame().m_szGraphFolder;
    EXPECT_EQ(g_nOperateMode, chart::view_commands::kModeDrawText);
    EXPECT_TRUE(k.enabled(ID_SAVE_GRAPHICS));

    // A second project: the question comes first, and OK saves into the project still open.
    modals.answerBox(kSaveAtSwitch, QMessageBox::Ok);
    ASSERT_TRUE(k.createProject(modals, QStringLiteral("river")));
    EXPECT_TRUE(modals.sawBoxWith(kSaveAtSwitch));
    EXPECT_NE(platform::gbkToUtf8(readFile(graph / "text.sg")).find("码头"), std::string::npos);
    EXPECT_FALSE(k.enabled(ID_SAVE_GRAPHICS));
    EXPECT_EQ(layerOf(k)->m_texts.m_texts.size(), 0u) << "the new project starts with an empty drawing";

    // Nothing changed since: closing asks only whether to leave.
    modals.answerBox(kExit, QMessageBox::Yes);
    EXPECT_TRUE(k.close());
    EXPECT_FALSE(modals.sawBoxWith(kSaveAtClose));
}

TEST(GraphicsSave, ADeclinedSaveKeepsTheDrawingUnsavedWhileTheProjectStaysOpen)
{
    ComposedKestrova k;
    ModalWindows modals;
    ASSERT_TRUE(harbourWithANote(k, modals));
    const fs::path graph = k.frame().m_szGraphFolder;

    // "打开工程": the save question declined, then the dialog cancelled as well.
    for (int command : {ID_OPEN_PROJECT, ID_NEW_PROJECT}) {
        modals.answerBox(kSaveAtSwitch, QMessageBox::Cancel);
        modals.answerDialog<project::ui::CNewOpenDlg>([](project::ui::CNewOpenDlg& dlg) { dlg.reject(); });
        ASSERT_TRUE(k.run(command)) << command;
        EXPECT_TRUE(modals.sawBoxWith(kSaveAtSwitch)) << command;
        EXPECT_TRUE(k.frame().IsProjectOpen()) << command;
        EXPECT_EQ(layerOf(k)->m_texts.m_texts.size(), 1u) << command;
        EXPECT_TRUE(k.enabled(ID_SAVE_GRAPHICS)) << command << ": the drawing is still unsaved";
    }

    // Closing still offers to save it, and OK puts it in the project's Graph folder.
    modals.answerBox(kSaveAtClose, QMessageBox::Yes);
    modals.answerBox(kExit, QMessageBox::Yes);
    EXPECT_TRUE(k.close());
    EXPECT_TRUE(modals.sawBoxWith(kSaveAtClose));
    EXPECT_NE(platform::gbkToUtf8(readFile(graph / "text.sg")).find("码头"), std::string::npos);
}

TEST(GraphicsSave, TheToolCommandsTickTheChartsToolWhicheverWayItIsChosen)
{
    ComposedKestrova k;
    ASSERT_TRUE(k.ok());
    ModalWindows modals;
    ASSERT_TRUE(k.createProject(modals, QStringLiteral("tools")));
    ASSERT_TRUE(waitFor([&] { return k.chartIdle(); }, 30000));
    const struct {
        int command;
        int mode;
        bool asksMethod; // the drawing tools ask how to draw first
    } tools[] = {{ID_ZOOM_WINDOW, 1, false},  {ID_PAN, 2, false},         {ID_DRAW_REF_POINT, 3, true},
                 {ID_DRAW_LINE, 4, true},      {ID_DRAW_POLYLINE, 5, true}, {ID_DRAW_NOTE, 7, true},
                 {ID_PROPERTIES, 8, false},    {ID_MOVE_ONE, 9, false},     {ID_DELETE_ONE, 10, false},
                 {ID_DELETE_AREA, 11, false},  {ID_AZIMUTH_DISTANCE, 16, false}};
    for (const auto& t : tools) {
        if (t.asksMethod)
            drawWithMouse(modals);
        ASSERT_TRUE(k.run(t.command)) << t.command;
        EXPECT_EQ(g_nOperateMode, t.mode) << t.command;
        EXPECT_EQ(chartOf(k).OperateMode(), t.mode) << t.command;
        for (const auto& other : tools)
            EXPECT_EQ(checked(k, other.command), other.command == t.command) << t.command << " / " << other.command;
    }

    // The right button leaves the tool on the chart itself, and the tick goes with it.
    click(chartOf(k), {200, 200}, Qt::RightButton);
    EXPECT_EQ(g_nOperateMode, 0);
    for (const auto& t : tools)
        EXPECT_FALSE(checked(k, t.command)) << t.command;

    // The middle button pans from any tool: the pan tool is ticked while it is held.
    ASSERT_TRUE(k.run(ID_ZOOM_WINDOW));
    testsupport::SendMouse(chartOf(k), QEvent::MouseButtonPress, {200, 200}, Qt::MiddleButton, Qt::MiddleButton);
    EXPECT_TRUE(checked(k, ID_PAN));
    testsupport::SendMouse(chartOf(k), QEvent::MouseButtonRelease, {220, 210}, Qt::MiddleButton, Qt::NoButton);
    EXPECT_EQ(g_nOperateMode, 0);
    modals.answerBox(kExit, QMessageBox::Yes);
    EXPECT_TRUE(k.close());
}

TEST(GraphicsSave, LeavingPointStakeOutEndsTheChartsTargetPick)
{
    ComposedKestrova k;
    ASSERT_TRUE(k.ok());
    ModalWindows modals;
    ASSERT_TRUE(k.createProject(modals, QStringLiteral("stake")));

    // Stake-out with the target picked on the chart: the chart's pick tool starts and is ticked.
    modals.answerDialog<CPointLayoutDlg>([](CPointLayoutDlg& dlg) {
        dlg.SelectMode(0);
        dlg.accept();
    });
    ASSERT_TRUE(k.run(ID_POINT_LAYOUT));
    EXPECT_EQ(chartOf(k).OperateMode(), chart::view_commands::kModePickStakeout);
    EXPECT_EQ(g_nOperateMode, chart::view_commands::kModePickStakeout);
    EXPECT_TRUE(checked(k, ID_PICK_STAKEOUT_POINT));

    // Leaving stake-out while the chart still waits for the pick ends the pick.
    modals.answerDialog<CPointLayoutDlg>([](CPointLayoutDlg& dlg) { dlg.ExitButton()->click(); });
    ASSERT_TRUE(k.run(ID_POINT_LAYOUT));
    EXPECT_FALSE(k.frame().m_bPointLayoutOn);
    EXPECT_EQ(chartOf(k).OperateMode(), chart::view_commands::kModeNone);
    EXPECT_FALSE(checked(k, ID_PICK_STAKEOUT_POINT));
    modals.answerBox(kExit, QMessageBox::Yes);
    EXPECT_TRUE(k.close());
}

} // namespace
