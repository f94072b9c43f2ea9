// The corrected-output dialog driven offscreen over a generated project: refusals at the start, a
// run of five files with its progress cells, inputs kept while a run goes on, and closing during a
// run.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

#include "correction_project.h"
#include "postprocess/ui/deal_result_output.h"
#include "tests/screenshot.h"

using namespace postprocess;
using namespace postprocess::ui;

namespace {

// Every test gets its own temporary folder with a generated project and five copies of the
// project's sampling file. The dialog's question and message callbacks are replaced by recorders,
// so a test reads what was said from asked and told, and sets answer to choose the reply to the
// next question.
class ResultOutputTest : public ::testing::Test {
protected:
    ResultOutputTest() : project(dir.path())
    {
        for (int k = 1; k <= 5; ++k) {
            files.push_back(dir.path() / "Data" / ("run" + std::to_string(k) + ".dep"));
            // copy_file creates no folders and throws on failure, so Data must already exist once
            // the project member has been built.
            std::filesystem::copy_file(project.samplingFile(), files.back());
        }
        // The reference bytes of all five inputs; the tests compare against them to prove that a
        // run leaves its inputs alone.
        source = pptest::readBytes(project.samplingFile());
    }
    std::unique_ptr<CDealResultOutput> dialog()
    {
        auto d = std::make_unique<CDealResultOutput>(
            ResultOutputContext{project.adjust(), dir.path() / "Data", project.formatFile()});
        // The comma operator records the question first and then returns answer. As answer is read
        // at call time, a test may change it between two calls on the same dialog. Both lambdas
        // hold this, so the dialog must not outlive the fixture.
        d->prompts = {[this](const QString& q) { return asked.push_back(q), answer; },
                      [this](const QString& m) { told.push_back(m); }};
        return d;
    }
    // item() gives null for a cell that does not exist, so the row has to be there before this is
    // called. Column 1 holds the state of the file, column 2 the name of its result.
    QString cell(CDealResultOutput& d, int row, int column) { return d.FileList()->item(row, column)->text(); }
    void check(QListWidget* stations, const QString& name)
    {
        // front() needs a match, so the station must already be listed under exactly this name.
        stations->findItems(name, Qt::MatchExactly).front()->setCheckState(Qt::Checked);
    }

    // dir has to stay declared before project: members are built in declaration order, and project
    // is constructed from dir.path().
    pptest::TempDir dir;
    pptest::CorrectionProject project;
    std::vector<std::filesystem::path> files;
    std::string source;
    std::vector<QString> asked, told;
    bool answer = true;
};

TEST_F(ResultOutputTest, FiveFilesRunWithTheirProgressCells)
{
    auto d = dialog();
    EXPECT_FALSE(d->StartButton()->isEnabled());
    EXPECT_EQ(d->Formats()->count(), 5); // three built in, two of the project
    EXPECT_EQ(d->Formats()->currentIndex(), project.formats().nSelected);
    d->OpenFiles(files);
    // An ASSERT, as the cell() calls below would dereference missing items if rows were absent.
    ASSERT_EQ(d->FileList()->rowCount(), 5);
    EXPECT_EQ(cell(*d, 4, 1), QStringLiteral("未处理"));
    EXPECT_TRUE(d->StartButton()->isEnabled());
    check(d->StationList(), "S1");
    check(d->StationList(), "S2");
    d->Switch(2)->setChecked(true);
    d->Formats()->setCurrentIndex(3);
    d->show();
    testsupport::saveScreenshot(*d, "deal_result_output");

    // OnStart returns while the run is still to be waited for, so the locked controls are checked
    // between it and WaitForRun.
    ASSERT_TRUE(d->OnStart());
    // Nothing the run reads can change under it.
    for (QWidget* w : std::initializer_list<QWidget*>{d->OpenButton(), d->StartButton(), d->Formats(), d->Datum(),
                                                      d->StationList(), d->Switch(0), d->Switch(4)})
        EXPECT_FALSE(w->isEnabled());
    EXPECT_TRUE(d->StopButton()->isEnabled());
    d->WaitForRun();
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(cell(*d, r, 1), QStringLiteral("处理完毕"));
        // The comparison is exact, including the two blanks after the name: row 0 shows "run1.txt"
        // followed by two spaces.
        EXPECT_EQ(cell(*d, r, 2), QString("run%1.txt  ").arg(r + 1));
        EXPECT_EQ(pptest::readBytes(files[std::size_t(r)]), source);
        EXPECT_TRUE(std::filesystem::exists(dir.path() / "Data" / ("run" + std::to_string(r + 1) + ".txt")));
    }
    EXPECT_EQ(told.back(), QStringLiteral("全部文件处理完毕"));
    EXPECT_TRUE(d->StartButton()->isEnabled());
    EXPECT_FALSE(d->StopButton()->isEnabled());
    testsupport::saveScreenshot(*d, "deal_result_output_done");

    // Opening files after a finished run must clear the old progress: row 1 goes back to
    // unprocessed and loses its result name.
    d->OpenFiles({files[0], files[1]});
    EXPECT_EQ(cell(*d, 1, 1), QStringLiteral("未处理"));
    EXPECT_EQ(cell(*d, 1, 2), QString());
}

// All refusals run on one dialog, so each step builds on the settings left by the one before it.
TEST_F(ResultOutputTest, RefusedStartsRunNothing)
{
    auto d = dialog();
    // A single file is shown by its own path, several by their common folder.
    d->OpenFiles({files[0]});
    EXPECT_TRUE(d->FolderText().endsWith(QStringLiteral("run1.dep")));
    d->OpenFiles({files[0], files[1]});
    EXPECT_TRUE(d->FolderText().endsWith(QStringLiteral("Data")));
    // Tide on, no station checked.
    d->Switch(4)->setChecked(true);
    EXPECT_FALSE(d->OnStart());
    EXPECT_EQ(told.back(), QStringLiteral("验潮站数目不能少于1个!"));
    // Tide off and No to the question.
    d->Switch(4)->setChecked(false);
    answer = false;
    EXPECT_FALSE(d->OnStart());
    EXPECT_EQ(asked.back(), QStringLiteral("没有验潮站，确定使用无验潮模式?"));
    // A datum that is no number is refused, not replaced by the last one.
    answer = true;
    // Switch 4 is still off here, so answer had to go back to true: the question about the missing
    // stations comes up again, and a No would end the start before the datum is looked at.
    d->Datum()->setText(QStringLiteral("1,5"));
    EXPECT_FALSE(d->OnStart());
    EXPECT_EQ(told.back(), QStringLiteral("请输入一个数字."));
    d->Formats()->setCurrentIndex(2);
    // The datum is made valid again so that the text size is the only input left to refuse.
    d->Datum()->setText(QStringLiteral("1.5"));
    d->TextSize()->setText(QStringLiteral("big"));
    EXPECT_FALSE(d->OnStart());
    EXPECT_FALSE(d->IsRunning());
    EXPECT_EQ(cell(*d, 0, 1), QStringLiteral("未处理"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "Data" / "run1.dxf"));
}

TEST_F(ResultOutputTest, ClosingDuringARunAsksStopsAndWaits)
{
    // Larger inputs, so the run is still on its first files when the dialog is closed.
    std::string big = source;
    // The rows without the header line: the search finds the first line end and 2 skips its two
    // characters. The enlarged input is thus one header followed by 201 copies of the rows.
    const std::string rows = source.substr(source.find("\r\n") + 2);
    for (int k = 0; k < 200; ++k)
        big += rows;
    for (const auto& f : files)
        pptest::writeBytes(f, big);
    auto d = dialog();
    d->OpenFiles(files);
    d->Switch(4)->setChecked(false);
    d->Formats()->setCurrentIndex(1);
    d->show();
    ASSERT_TRUE(d->OnStart());
    answer = false;
    // Taken before reject(), because the run may already be over by then. In that case no question
    // is due, and the checks on it are skipped.
    const bool running = d->IsRunning();
    d->reject();
    if (running) {
        EXPECT_TRUE(d->isVisible()) << "No keeps the dialog and its run";
        EXPECT_EQ(asked.back(), QStringLiteral("正在进行改正，确定要终止数据处理并关闭吗?"));
    }
    answer = true;
    // No wait follows, so reject() itself must have ended the run by the time it returns.
    d->reject();
    EXPECT_FALSE(d->isVisible());
    EXPECT_FALSE(d->IsRunning());
    // Every file is either corrected whole or untouched (the inputs are alike, so are whole
    // results); no input changed.
    std::string whole;
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(pptest::readBytes(files[std::size_t(r)]), big);
        const auto result = dir.path() / "Data" / ("run" + std::to_string(r + 1) + ".ssd");
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "Data" / ("run" + std::to_string(r + 1) + ".tmp")));
        if (!std::filesystem::exists(result))
            continue;
        // The first result found becomes the reference for the others. A run stopped before any
        // file was done leaves no result, and the loop then checks only inputs and leftovers.
        if (whole.empty())
            whole = pptest::readBytes(result);
        // Catches a result file that exists but has no content, which would otherwise equal the
        // empty reference.
        EXPECT_FALSE(whole.empty());
        EXPECT_EQ(pptest::readBytes(result), whole) << r;
    }
}

} // namespace
