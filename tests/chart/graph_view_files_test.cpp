// The chart view's save and reload of its graphics files.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "chart/ui/graph_view.h"
#include "chart/ui/import_progress_dlg.h"
#include "endless_dxf.h"
#include "mouse_events.h"
#include "screenshot.h"
#include "test_support.h"

using namespace chart;
using namespace chart::ui;
using testsupport::waitFor;
namespace fs = std::filesystem;

namespace {

struct Messages {
    std::vector<std::string> warnings, log;
};

GraphicsFilesLink linkTo(const fs::path& folder, Messages& m)
{
    GraphicsFilesLink link;
    link.graphFolder = [folder] { return folder; };
    link.log = [&m](std::string_view s, int) { m.log.emplace_back(s); };
    link.warn = [&m](const std::string&, const std::string& text) { m.warnings.push_back(text); };
    return link;
}

} // namespace

TEST(GraphViewFiles, SaveKeepsTheFlagUntilEveryFileIsWrittenAndReloadReplacesTheLayer)
{
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    project::ProjectSettings settings;
    ui::CGraphView view(settings);
    view.resize(320, 240);
    Messages m;
    view.SetGraphicsFilesLink(linkTo(folder, m));

    SurveyLine line;
    line.name = "L1", line.end.x = 10;
    view.Layer(0)->m_lines.m_lines.Append(line);
    view.Layer(0)->m_points.m_points.Append(SurveyPoint{});
    view.SetGraphicsModified(true);

    fs::create_directories(folder / kLineSg / "blocked");
    view.OnViewCommand(vc::kSaveGraphics);
    ASSERT_EQ(m.warnings.size(), 1u);
    EXPECT_EQ(m.warnings[0], "无法创建文件" + (folder / kLineSg).string());
    EXPECT_TRUE(view.GraphicsModified());

    fs::remove_all(folder / kLineSg);
    view.OnViewCommand(vc::kSaveGraphics);
    EXPECT_EQ(m.warnings.size(), 1u);
    EXPECT_FALSE(view.GraphicsModified());
    EXPECT_TRUE(fs::exists(folder / kLineSg));

    // Reload: a second request while one runs is refused; the layer ends with the files' entities
    // only (survey points are not in them).
    view.Layer(0)->m_lines.m_lines.Append(line);
    bool done = false;
    ASSERT_TRUE(view.StartGraphicsLoad([&] { done = true; }));
    EXPECT_FALSE(view.StartGraphicsLoad());
    EXPECT_TRUE(view.Snapshot().graphicsLoading);
    ASSERT_TRUE(waitFor([&] { return done; }, 30000));
    EXPECT_FALSE(view.GraphicsLoading());
    EXPECT_EQ(view.Layer(0)->m_lines.m_lines.size(), 1u);
    EXPECT_EQ(view.Layer(0)->m_points.m_points.Count(), 0u);
    EXPECT_EQ(m.log, (std::vector<std::string>{"正在读取图形数据...", "成功读取图形数据！"}));

    // Saving with nothing changed writes nothing.
    fs::remove(folder / kLineSg);
    view.OnViewCommand(vc::kSaveGraphics);
    EXPECT_FALSE(fs::exists(folder / kLineSg));
}

TEST(GraphViewFiles, ImportAppendsOnTheUserInterfaceThreadAndMarksOnlyAnAdditionAsChanged)
{
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    project::ProjectSettings settings;
    ui::CGraphView view(settings);
    Messages m;
    view.SetGraphicsFilesLink(linkTo(folder, m));
    const struct {
        const char* text;
        std::size_t lines;
        bool changed;
        const char* message;
    } cases[] = {
        {"  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\n1\n 20\n2\n  0\nENDSEC\n", 0, false, "DXF文件不完整（文件提前结束），导入失败!"},
        {"  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n", 0, false, "成功读取DXF文件!"},
        {"  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\n1\n 20\n2\n  0\nENDSEC\n  0\nEOF\n", 1, true, "成功读取DXF文件!"},
    };
    for (const auto& c : cases) {
        std::ofstream(folder / "in.dxf", std::ios::binary) << c.text;
        bool done = false;
        m.log.clear();
        ASSERT_TRUE(view.ImportGraphicsFile(folder / "in.dxf", [&] { done = true; }));
        EXPECT_FALSE(view.ImportGraphicsFile(folder / "in.dxf")); // one import at a time
        EXPECT_TRUE(view.Snapshot().importBusy);
        ASSERT_TRUE(waitFor([&] { return done; }, 30000));
        EXPECT_FALSE(view.ImportBusy());
        EXPECT_EQ(view.Layer(0)->m_lines.m_lines.size(), c.lines) << c.message;
        EXPECT_EQ(view.GraphicsModified(), c.changed) << c.message;
        EXPECT_EQ(m.log, (std::vector<std::string>{"正在读取Dxf文件...", c.message}));
    }
}

TEST(GraphViewFiles, PointImportsMarkTheDrawingChangedWhenTheyAddSomething)
{
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    project::ProjectSettings settings;
    ui::CGraphView view(settings);
    Messages m;
    view.SetGraphicsFilesLink(linkTo(folder, m));
    std::ofstream(folder / "empty.xyz") << "\n";
    std::ofstream(folder / "plan.Xyz") << "1,2,3\n";
    const struct {
        const char* file;
        bool changed;
        std::size_t texts;
    } cases[] = {{"missing.xyz", false, 0}, {"empty.xyz", false, 0}, {"plan.Xyz", true, 1}};
    for (const auto& c : cases) {
        bool done = false;
        ASSERT_TRUE(view.ImportGraphicsFile(folder / c.file, [&] { done = true; }));
        ASSERT_TRUE(waitFor([&] { return done; }, 30000)) << c.file;
        EXPECT_EQ(view.GraphicsModified(), c.changed) << c.file;
        EXPECT_EQ(view.Layer(0)->m_texts.m_texts.size(), c.texts) << c.file;
    }
    EXPECT_EQ(m.log.back(), "数据导入完毕! 共导入1项。");
}

// A point import reads on the worker while its progress window shows; the layer changes only at the
// hand-over, so Cancel, even after the reader has finished, leaves it exactly as it was; and a view
// that goes while an import runs stops the read instead of waiting for the whole file.
TEST(GraphViewFiles, PointImportsRunOnAWorkerWithAProgressWindowThatCancels)
{
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    project::ProjectSettings settings;
    auto view = std::make_unique<ui::CGraphView>(settings);
    Messages m;
    view->SetGraphicsFilesLink(linkTo(folder, m));
    std::ofstream(folder / "few.xyz") << "1,2,3\n4,5,6\n";
    {
        std::ofstream big(folder / "big.xyz");
        big << "7,8,9\n";
        for (int i = 0; i < 5000000; ++i)
            big << "1 2\n"; // too short to be a row: read and passed over
    }

    bool done = false;
    ASSERT_TRUE(view->ImportGraphicsFile(folder / "few.xyz", [&] { done = true; }));
    EXPECT_TRUE(view->ImportBusy());
    ASSERT_NE(view->ImportProgressWindow(), nullptr);
    EXPECT_TRUE(view->ImportProgressWindow()->isVisible());
    EXPECT_FALSE(view->ImportGraphicsFile(folder / "few.xyz")) << "one import at a time";
    ASSERT_TRUE(waitFor([&] { return done; }, 30000));
    EXPECT_EQ(view->ImportProgressWindow(), nullptr);
    EXPECT_EQ(view->Layer(0)->m_texts.m_texts.size(), 2u);

    // Cancelled by Escape, then by the button, before the hand-over (the reader may have finished
    // already): nothing of the file is added.
    for (bool byButton : {false, true}) {
        done = false;
        ASSERT_TRUE(view->ImportGraphicsFile(folder / "big.xyz", [&] { done = true; }));
        CImportProgressDlg* progress = view->ImportProgressWindow();
        ASSERT_NE(progress, nullptr);
        if (byButton)
            progress->CancelButton()->click();
        else
            QTest::keyClick(progress, Qt::Key_Escape);
        ASSERT_TRUE(waitFor([&] { return done; }, 30000));
        EXPECT_FALSE(view->ImportBusy());
        EXPECT_EQ(view->Layer(0)->m_texts.m_texts.size(), 2u);
        EXPECT_EQ(m.log.back(), kPointImportCancelled);
    }

    // The view goes while the big file is read: the read is cancelled, not finished.
    ASSERT_TRUE(view->ImportGraphicsFile(folder / "big.xyz"));
    const std::shared_ptr<const ImportProgress> reading = view->ImportUnderWay();
    view.reset();
    EXPECT_TRUE(reading->Cancelled());
    EXPECT_LT(reading->Percent(), 100);
}

// The frame keeps the view's "graphics changed" flag, its tool and its loads: the view reads the
// flag where the frame keeps it, and reports every load at its start and at its hand-over.
TEST(GraphViewFiles, TheFrameKeepsTheFlagTheModeAndTheLoadsOfTheView)
{
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    project::ProjectSettings settings;
    ui::CGraphView view(settings);
    view.resize(320, 240);
    Messages m;
    GraphicsFilesLink files = linkTo(folder, m);
    std::vector<fs::path> records{folder / "day.org"};
    files.recordFiles = [&records] { return records; };
    view.SetGraphicsFilesLink(files);
    view.SetOperateMode(kModeMeasure);

    struct Frame {
        bool changed = true; // left over from an earlier view: the new view's state replaces it
        int mode = -1;
        std::vector<ChartLoads> loads;
    } frame;
    FrameStateLink link;
    link.graphicsChanged = [&] { return frame.changed; };
    link.setGraphicsChanged = [&](bool c) { frame.changed = c; };
    link.operateModeChanged = [&](int mode) { frame.mode = mode; };
    link.loadsChanged = [&](const ChartLoads& l) { frame.loads.push_back(l); };
    view.SetFrameStateLink(link);
    EXPECT_FALSE(frame.changed);
    EXPECT_EQ(frame.mode, kModeMeasure);
    ASSERT_EQ(frame.loads.size(), 1u);

    // The flag: set by a change, dropped by the frame (nothing is then saved), cleared by a save.
    SurveyLine line;
    line.name = "L1", line.end.x = 10;
    view.Layer(0)->m_lines.m_lines.Append(line);
    view.GraphicsEdited();
    EXPECT_TRUE(frame.changed);
    frame.changed = false;
    EXPECT_FALSE(view.GraphicsModified());
    view.OnViewCommand(vc::kSaveGraphics);
    EXPECT_FALSE(fs::exists(folder / kLineSg));
    frame.changed = true;
    view.OnViewCommand(vc::kSaveGraphics);
    EXPECT_TRUE(fs::exists(folder / kLineSg));
    EXPECT_FALSE(frame.changed);

    // The mode: every change, the middle button's pan over the measuring tool included.
    view.SetOperateMode(kModeDrawLine);
    EXPECT_EQ(frame.mode, kModeDrawLine);
    view.SetOperateMode(kModeMeasure);
    testsupport::SendMouse(view, QEvent::MouseButtonPress, {50, 50}, Qt::MiddleButton, Qt::MiddleButton);
    EXPECT_EQ(frame.mode, kModePan);
    testsupport::SendMouse(view, QEvent::MouseButtonRelease, {60, 60}, Qt::MiddleButton, Qt::NoButton);
    EXPECT_EQ(frame.mode, kModeMeasure);

    // The loads, each on from its start to its hand-over; none of them is a change of the drawing.
    const struct {
        const char* load;
        std::function<bool(std::function<void()> done)> start;
        ChartLoads running;
    } loads[] = {
        {"graphics", [&](auto done) { return view.StartGraphicsLoad(done); }, {false, false, true}},
        {"dxf", [&](auto done) { return view.ImportGraphicsFile(folder / "in.dxf", done); }, {false, true, false}},
        {"tracks", [&](auto) { return view.OnViewCommand(vc::kLoadTracks) == 1; }, {true, false, false}},
    };
    std::ofstream(folder / "in.dxf", std::ios::binary) << "  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n";
    std::ofstream(folder / "day.org", std::ios::binary) << "P1,2014-08-08,10:00:00.0,,,,1.5,100.0,200.0,3.0\r\n";
    for (const auto& l : loads) {
        frame.loads.clear();
        bool done = false;
        ASSERT_TRUE(l.start([&] { done = true; })) << l.load;
        ASSERT_EQ(frame.loads.size(), 1u) << l.load;
        EXPECT_EQ(frame.loads[0].tracks, l.running.tracks) << l.load;
        EXPECT_EQ(frame.loads[0].dxf, l.running.dxf) << l.load;
        EXPECT_EQ(frame.loads[0].graphics, l.running.graphics) << l.load;
        ASSERT_TRUE(waitFor([&] {
            const ChartLoads now = view.Loads();
            return !now.tracks && !now.dxf && !now.graphics;
        }, 30000)) << l.load;
        ASSERT_EQ(frame.loads.size(), 2u) << l.load;
        EXPECT_FALSE(frame.loads[1].tracks || frame.loads[1].dxf || frame.loads[1].graphics) << l.load;
        EXPECT_FALSE(frame.changed) << l.load;
    }
    EXPECT_EQ(view.Layer(0)->m_points.m_points.Count(), 1u) << "the track load read its file";

    // A project without record files: the track is emptied at once, and nothing is loading.
    records.clear();
    frame.loads.clear();
    view.OnViewCommand(vc::kLoadTracks);
    EXPECT_TRUE(frame.loads.empty());
    EXPECT_FALSE(view.TrackLoadRunning());
    EXPECT_EQ(view.Layer(0)->m_points.m_points.Count(), 0u);
}

// Reference points plotted from a file: only a point list (.dat) or a record file (.org) is read, a
// file that cannot be read says so, and only points added count as a change of the drawing.
TEST(GraphViewFiles, PlottedRefPointsComeFromDatAndOrgFilesOnly)
{
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    project::ProjectSettings settings;
    ui::CGraphView view(settings);
    std::ofstream(folder / "k.xyz") << "K9,KZ,1,2,3\n";
    std::ofstream(folder / "k.DAT") << "K1,KZ,1,2,3\n";
    const struct {
        const char* file;
        bool opened, changed;
        std::size_t points;
    } cases[] = {{"k.xyz", false, false, 0}, {"gone.dat", false, false, 0}, {"k.DAT", true, true, 1}};
    for (const auto& c : cases) {
        const PointImport r = view.PlotRefPoints(folder / c.file);
        EXPECT_EQ(r.opened, c.opened) << c.file;
        EXPECT_EQ(view.GraphicsModified(), c.changed) << c.file;
        EXPECT_EQ(view.Layer(0)->m_refPoints.m_refPoints.size(), c.points) << c.file;
    }
    EXPECT_TRUE(view.PlotRefPoints(folder / "k.xyz").message.empty()) << "another kind reads nothing, silently";
    EXPECT_EQ(view.PlotRefPoints(folder / "gone.dat").message, (folder / "gone.dat").string() + "无法打开！");
}

// The DXF import on its worker: the progress window, its cancel, the view closed while a file is
// being read, and what the user is told.
TEST(DxfViewImport, TheProgressWindowsCancelAndClosingTheViewEndAnImportThatWouldNeverEnd)
{
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    testsupport::EndlessDxf endless(folder);
    ASSERT_TRUE(endless.ok());
    project::ProjectSettings settings;
    auto view = std::make_unique<CGraphView>(settings);
    view->resize(400, 300);
    Messages m;
    view->SetGraphicsFilesLink(linkTo(folder, m));
    SurveyLine line;
    line.end.x = 10;
    view->Layer(0)->m_lines.m_lines.Append(line);

    bool done = false;
    ASSERT_TRUE(view->ImportGraphicsFile(endless.path(), [&] { done = true; }));
    CImportProgressDlg* window = view->ImportProgressWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    ASSERT_TRUE(waitFor([&] { return endless.fed() > 100000; }, 30000)) << "the worker reads the file";
    window->Refresh();
    testsupport::saveScreenshot(*window, QStringLiteral("dxf_import_progress"));
    EXPECT_FALSE(done);

    window->CancelButton()->click();
    ASSERT_TRUE(waitFor([&] { return done; }, 30000));
    EXPECT_FALSE(view->ImportBusy());
    EXPECT_EQ(view->ImportProgressWindow(), nullptr);
    EXPECT_EQ(view->Layer(0)->m_lines.m_lines.size(), 1u) << "nothing of the cancelled file is added";
    EXPECT_FALSE(view->GraphicsModified());
    EXPECT_EQ(m.log, (std::vector<std::string>{"正在读取Dxf文件...", kDxfCancelledText}));
    EXPECT_TRUE(m.warnings.empty()) << "a cancel is the user's own doing, not a failure to report";

    // The view closed while the file is read: it goes once the worker has ended, which the file
    // itself never lets it do.
    const std::size_t before = endless.fed();
    ASSERT_TRUE(view->ImportGraphicsFile(endless.path()));
    ASSERT_TRUE(waitFor([&] { return endless.fed() > before + 100000; }, 30000));
    view.reset();
}

TEST(DxfViewImport, AFailedImportIsShownInABoxAndTheLogASuccessInTheLog)
{
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    project::ProjectSettings settings;
    CGraphView view(settings);
    Messages m;
    view.SetGraphicsFilesLink(linkTo(folder, m));
    std::string bomb;
    for (int i = 0; i < 24; ++i) {
        const std::string next = "  0\nINSERT\n  2\nB" + std::to_string(i + 1) + "\n 10\n0\n 20\n0\n";
        bomb += "  0\nBLOCK\n  2\nB" + std::to_string(i) + "\n 10\n0\n 20\n0\n" +
                (i < 23 ? next + next : "  0\nLINE\n 10\n0\n 20\n0\n 11\n1\n 21\n1\n") + "  0\nENDBLK\n";
    }
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> log, warnings;
    } cases[] = {
        {"text", "hello\nworld\n", {"文件不是DXF格式，导入失败!"}, {"文件不是DXF格式，导入失败!"}},
        {"bytes", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), {"文件不是DXF格式，导入失败!"}, {"文件不是DXF格式，导入失败!"}},
        {"bomb",
         "  0\nSECTION\n  2\nBLOCKS\n" + bomb + "  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n  0\nINSERT\n  2\nB0\n"
         "  0\nENDSEC\n  0\nEOF\n",
         {"DXF文件的块插入展开后超过200万个图元，导入失败，图形未改变!"},
         {"DXF文件的块插入展开后超过200万个图元，导入失败，图形未改变!"}},
        {"beyond reach", "  0\nSECTION\n  2\nENTITIES\n  0\nTEXT\n 40\n1e308\n  1\nA\n  0\nENDSEC\n  0\nEOF\n",
         {"成功读取DXF文件!", "DXF文件中1个图元的数值超出范围，未导入（第一个：TEXT 40 1e308）"}, {}},
    };
    for (const auto& c : cases) {
        std::ofstream(folder / "in.dxf", std::ios::binary) << c.text;
        m = {};
        bool done = false;
        ASSERT_TRUE(view.ImportGraphicsFile(folder / "in.dxf", [&] { done = true; }));
        ASSERT_TRUE(waitFor([&] { return done; }, 30000)) << c.name;
        std::vector<std::string> log = c.log;
        log.insert(log.begin(), "正在读取Dxf文件...");
        EXPECT_EQ(m.log, log) << c.name;
        EXPECT_EQ(m.warnings, c.warnings) << c.name;
        EXPECT_EQ(view.Layer(0)->m_lines.m_lines.size() + view.Layer(0)->m_texts.m_texts.size(), 0u) << c.name;
        EXPECT_FALSE(view.GraphicsModified()) << c.name;
    }
}
