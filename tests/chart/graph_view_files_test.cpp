// The chart view's save and reload of its graphics files.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "chart/ui/graph_view.h"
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
        EXPECT_TRUE(done);
        EXPECT_EQ(view.GraphicsModified(), c.changed) << c.file;
        EXPECT_EQ(view.Layer(0)->m_texts.m_texts.size(), c.texts) << c.file;
    }
    EXPECT_EQ(m.log.back(), "数据导入完毕! 共导入1项。");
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
