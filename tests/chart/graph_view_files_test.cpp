// The chart view's save and reload of its graphics files.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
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
