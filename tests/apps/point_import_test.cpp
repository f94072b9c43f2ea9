// Point and background imports in Kestrova as a crew starts it: the file chosen in the "导入图形"
// dialog is read on a worker while a progress window shows, rows with impossible numbers are left
// out, and zoom to all then fits what was imported with a finite view; Cancel in the progress window
// leaves the chart as it was.
#include <gtest/gtest.h>

#include <QPointer>
#include <QPushButton>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "chart/ui/graph_view.h"
#include "chart/ui/import_progress_dlg.h"
#include "chart/view_commands.h"
#include "composed_kestrova.h"
#include "screenshot.h"
#include "shell/command_ids.h"
#include "shell/ui/main_frame.h"
#include "shell/ui/toolbar_prompt_dlg.h"
#include "test_support.h"

namespace {

using namespace shell::cmd;

using apptest::ComposedKestrova;
using apptest::ModalWindows;
using testsupport::waitFor;
namespace fs = std::filesystem;

chart::ui::CGraphView& ChartOf(const ComposedKestrova& kestrova)
{
    chart::ui::CGraphView* view = chart::ui::CGraphView::FindIn(kestrova.frame());
    EXPECT_NE(view, nullptr);
    return *view;
}

bool HasLabelBlue(const QImage& frame)
{
    // Above the scale bar, whose text is blue too.
    for (int y = 0; y < frame.height() - 60; ++y)
        for (int x = 0; x < frame.width(); ++x) {
            const QRgb p = frame.pixel(x, y);
            if (qBlue(p) > 200 && qRed(p) < 60 && qGreen(p) < 60)
                return true;
        }
    return false;
}

// The import command with the file dialog answered by the file's full path.
void Import(const ComposedKestrova& kestrova, ModalWindows& modals, const fs::path& file)
{
    modals.answerFile(QString::fromStdString(file.string()));
    ASSERT_TRUE(kestrova.run(ID_IMPORT_GRAPHICS));
}

// A file of these lines, written in `dir` and imported through the menu; returns once the chart
// holds what it brought.
void ImportLines(const ComposedKestrova& kestrova, ModalWindows& modals, const QTemporaryDir& dir, const char* name,
                 const std::string& lines)
{
    const fs::path file = fs::path(dir.path().toStdString()) / name;
    std::ofstream(file) << lines;
    Import(kestrova, modals, file);
    ASSERT_TRUE(waitFor([&] { return !ChartOf(kestrova).ImportBusy() && kestrova.chartIdle(); }, 30000));
}

// The level of the last message-log line that holds the text (-1: none): 0 green, 2 red.
int LoggedLevel(const ComposedKestrova& kestrova, const QString& text)
{
    QTreeWidget* list = kestrova.frame().m_pPromptDlg->List();
    for (int i = list->topLevelItemCount() - 1; i >= 0; --i)
        if (list->topLevelItem(i)->text(0).contains(text))
            return list->topLevelItem(i)->data(0, Qt::UserRole).toInt();
    return -1;
}

} // namespace

TEST(PointImport, XyzThroughTheMenuThenZoomToAllKeepsAFiniteView)
{
    ComposedKestrova kestrova;
    ASSERT_TRUE(kestrova.ok());
    ModalWindows modals;
    chart::ui::CGraphView& view = ChartOf(kestrova);
    view.OnViewCommand(chart::view_commands::vc::kNodesOn);
    QTemporaryDir dir;
    ImportLines(kestrova, modals, dir, "soundings.xyz",
                "500000,3400000,5.5\n500100,3400050,6.25\n1e400,3400000,3\n500050,1e300,2\n");
    EXPECT_EQ(kestrova.frame().m_bShowNode, 0) << "an import turns the nodes off";
    const auto texts = view.Layer(0)->m_texts.m_texts.Get();
    ASSERT_EQ(texts->size(), 2u) << "the rows of 1e400 and 1e300 are left out";
    EXPECT_EQ((*texts)[1].text, "6.2");
    // No size question for a point file; the closing box says it is done.
    EXPECT_EQ(modals.boxTexts(), QStringList{QString::fromUtf8("数据导入完毕!")});

    ASSERT_TRUE(kestrova.run(ID_ZOOM_ALL));
    const chart::FrameInputs in = view.CurrentFrameInputs();
    for (double v : {in.transform.scale, in.transform.originX, in.transform.originY, in.gridSpacing})
        EXPECT_TRUE(std::isfinite(v)) << v;
    // The first sounding is the world origin; the pair lies about the window's centre.
    EXPECT_DOUBLE_EQ(in.transform.originX, 3400000);
    EXPECT_DOUBLE_EQ(in.transform.originY, 500000);
    const QPoint middle = in.transform.WorldToScreen(3400025, 500050);
    EXPECT_LE((middle - QPoint(in.client.width() / 2, in.client.height() / 2)).manhattanLength(), 2);
    EXPECT_LT(in.transform.scale, 1.0) << "100 m across the window";
    const QPoint first = in.transform.WorldToScreen(3400000, 500000);
    EXPECT_TRUE(chart::InClient(first, in.client)) << first.x() << "," << first.y();
    // The chart is not blank: a frame composed after the zoom shows the depth labels in their blue.
    const std::uint64_t composed = view.FramesComposed();
    ASSERT_TRUE(waitFor([&] { return view.FramesComposed() >= composed + 2; }, 30000));
    EXPECT_TRUE(waitFor([&] { return HasLabelBlue(view.NewestFrame()); }, 10000));
    view.update();
    testsupport::saveScreenshot(kestrova.frame(), QStringLiteral("point_import_zoom_all"));
}

// "全图显示" on an empty chart sends the screen origin to (500, 300) and nothing else; on imported
// soundings it fits them, and a second time finds them fitted: the view and its scale bar stay.
TEST(PointImport, ZoomToAllASecondTimeChangesNothing)
{
    ComposedKestrova kestrova;
    ASSERT_TRUE(kestrova.ok());
    ModalWindows modals;
    chart::ui::CGraphView& view = ChartOf(kestrova);
    const project::ProjectSettings& s = kestrova.frame().m_ProjectSettings;
    const double scale = s.GraphScale;
    ASSERT_TRUE(kestrova.run(ID_ZOOM_ALL));
    EXPECT_EQ(s.GraphX2, 500);
    EXPECT_EQ(s.GraphY2, 300);
    EXPECT_EQ(s.GraphScale, scale);

    QTemporaryDir dir;
    ImportLines(kestrova, modals, dir, "soundings.xyz", "500000,3400000,5.5\n500400,3400600,6.25\n");
    ASSERT_TRUE(kestrova.run(ID_ZOOM_ALL));
    const std::vector<double> fitted{s.GraphScale, s.GraphX1, s.GraphY1, s.GraphX2, s.GraphY2, s.GraphCellLength};
    EXPECT_NE(s.GraphScale, scale);
    const QPoint far = view.Transform().WorldToScreen(3400600, 500400);
    EXPECT_TRUE(chart::InClient(far, view.Transform().ClientSize())) << far.x() << "," << far.y();
    ASSERT_TRUE(kestrova.run(ID_ZOOM_ALL));
    EXPECT_EQ((std::vector<double>{s.GraphScale, s.GraphX1, s.GraphY1, s.GraphX2, s.GraphY2, s.GraphCellLength}),
              fitted);
}

// A point file (DAT) ends with its own closing box, and its heights are on the chart.
TEST(PointImport, APointFileEndsWithTheClosingBox)
{
    ComposedKestrova kestrova;
    ASSERT_TRUE(kestrova.ok());
    ModalWindows modals;
    chart::ui::CGraphView& view = ChartOf(kestrova);
    QTemporaryDir dir;
    ImportLines(kestrova, modals, dir, "heights.dat", "P1,KZ,500000,3400000,2.5\r\nP2,KZ,500010,3400010,3.25\r\n");
    EXPECT_EQ(modals.boxTexts(), QStringList{QString::fromUtf8("数据导入完毕")}) << "without the mark";
    EXPECT_EQ(modals.seen.back().title, QString::fromUtf8("提示"));
    ASSERT_EQ(view.Layer(0)->m_texts.m_texts.size(), 2u);
    EXPECT_EQ((*view.Layer(0)->m_texts.m_texts.Get())[1].text, "3.25");
}

TEST(PointImport, TheProgressWindowShowsAndCancelLeavesTheChartAsItWas)
{
    ComposedKestrova kestrova;
    ASSERT_TRUE(kestrova.ok());
    ModalWindows modals;
    chart::ui::CGraphView& view = ChartOf(kestrova);
    QTemporaryDir dir;
    const fs::path few = fs::path(dir.path().toStdString()) / "few.xyz";
    const fs::path big = fs::path(dir.path().toStdString()) / "big.xyz";
    std::ofstream(few) << "1,2,3\n";
    {
        std::ofstream out(big);
        for (int i = 0; i < 1000; ++i)
            out << i << ",200,3.5\n";
        for (int i = 0; i < 15000000; ++i)
            out << "1 2\n";
    }
    Import(kestrova, modals, few);
    ASSERT_TRUE(waitFor([&] { return !view.ImportBusy(); }, 30000));
    ASSERT_EQ(view.Layer(0)->m_texts.m_texts.size(), 1u);

    Import(kestrova, modals, big);
    const QPointer<chart::ui::CImportProgressDlg> progress = view.ImportProgressWindow();
    ASSERT_NE(progress, nullptr);
    EXPECT_TRUE(progress->isVisible());
    EXPECT_FALSE(kestrova.enabled(ID_IMPORT_GRAPHICS)) << "one import at a time";
    ASSERT_TRUE(waitFor([&] { return !progress || progress->BarValue() > 0; }, 30000));
    ASSERT_NE(progress, nullptr) << "the bar moves while the file is read";
    testsupport::saveScreenshot(*progress, QStringLiteral("point_import_progress"));
    QPushButton* cancel = progress->CancelButton();
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), QStringLiteral("取消"));
    QTest::mouseClick(cancel, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !view.ImportBusy() && kestrova.chartIdle(); }, 30000));
    EXPECT_EQ(view.Layer(0)->m_texts.m_texts.size(), 1u) << "nothing of the cancelled file";
    EXPECT_EQ(view.ImportProgressWindow(), nullptr);
    EXPECT_TRUE(kestrova.enabled(ID_IMPORT_GRAPHICS));
    EXPECT_EQ(modals.boxTexts(), QStringList{QString::fromUtf8("数据导入完毕!")}) << "no closing box after a cancel";
}

// Closing the program while a point file is read (no project open, so nothing is asked) ends the
// view, and the view's end stops the read rather than waiting for the rest of the file.
TEST(PointImport, ClosingTheProgramDuringAnImportStopsTheRead)
{
    QTemporaryDir dir;
    const fs::path big = fs::path(dir.path().toStdString()) / "big.xyz";
    {
        std::ofstream out(big);
        for (int i = 0; i < 5000000; ++i)
            out << "1 2\n";
    }
    auto kestrova = std::make_unique<ComposedKestrova>();
    ASSERT_TRUE(kestrova->ok());
    ModalWindows modals;
    chart::ui::CGraphView& view = ChartOf(*kestrova);
    Import(*kestrova, modals, big);
    const std::shared_ptr<const chart::ImportProgress> reading = view.ImportUnderWay();
    ASSERT_NE(reading, nullptr);
    ASSERT_TRUE(kestrova->frame().m_ChartLoad.loadingDxf) << "the frame holds its commands back meanwhile";
    EXPECT_TRUE(kestrova->close());
    kestrova.reset();
    EXPECT_TRUE(reading->Cancelled());
}

// The import dialog opens in the project's folder, where a crew keeps the files it imports.
TEST(PointImport, TheImportDialogOpensInTheProjectFolder)
{
    ComposedKestrova kestrova;
    ASSERT_TRUE(kestrova.ok());
    ModalWindows modals;
    ASSERT_TRUE(kestrova.createProject(modals, QStringLiteral("imports")));
    QString shown;
    modals.answerDialog<QFileDialog>([&shown](QFileDialog& dialog) {
        shown = dialog.directory().absolutePath();
        dialog.reject();
    });
    ASSERT_TRUE(kestrova.run(ID_IMPORT_GRAPHICS));
    EXPECT_EQ(fs::path(shown.toStdString()), fs::weakly_canonical(kestrova.frame().m_szProjectFolder));
}

// A file that holds no readable point (one line of 3 MB, or nothing at all) is said to hold none, in
// red and in the import's closing box, rather than reported as a finished import of nothing; the
// chart stays as it was.
TEST(PointImport, AFileWithoutAReadablePointIsSaidToHoldNone)
{
    ComposedKestrova kestrova;
    ASSERT_TRUE(kestrova.ok());
    ModalWindows modals;
    chart::ui::CGraphView& view = ChartOf(kestrova);
    QTemporaryDir dir;
    const fs::path good = fs::path(dir.path().toStdString()) / "good.xyz";
    std::ofstream(good) << "1,2,3\n";
    Import(kestrova, modals, good);
    ASSERT_TRUE(waitFor([&] { return !view.ImportBusy() && kestrova.chartIdle(); }, 30000));
    ASSERT_EQ(view.Layer(0)->m_texts.m_texts.size(), 1u);

    for (const auto& [name, bytes] : {std::pair{"one-line.xyz", std::string(3 << 20, '7')}, std::pair{"empty.xyz", std::string()}}) {
        const fs::path file = fs::path(dir.path().toStdString()) / name;
        std::ofstream(file, std::ios::binary) << bytes;
        Import(kestrova, modals, file);
        ASSERT_TRUE(waitFor([&] { return !view.ImportBusy() && kestrova.chartIdle(); }, 30000)) << name;
        const QString said = QString::fromStdString(file.string()) + QStringLiteral("中没有可读的点，未导入任何数据！");
        EXPECT_TRUE(waitFor([&] { return LoggedLevel(kestrova, said) == 2; }, 30000)) << name;
        EXPECT_TRUE(modals.sawBoxWith(said)) << name << ": the import ends with what the file held";
        EXPECT_EQ(LoggedLevel(kestrova, QStringLiteral("共导入0项")), -1) << name;
        EXPECT_EQ(view.Layer(0)->m_texts.m_texts.size(), 1u) << name;
    }
}
