// The four system-error dialogs over a real Adjust folder: what reaches the files, what is refused
// with its row named, and that no edit is lost to a save that did not happen.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTableWidget>

#include "tests/screenshot.h"
#include "postprocess/adjust_files.h"
#include "postprocess/ui/deal_sys_par_dlg.h"
#include "postprocess_test_support.h"

using namespace postprocess;
using namespace postprocess::ui;

namespace {

// The prompts a dialog gave, and the answers it gets.
struct Script {
    std::vector<QString> asked, told;
    // Read when a question is asked, not when the prompts are made, so a test can change it after
    // handing them to a dialog.
    bool answer = true;
    // Both callbacks hold a pointer to this object, so it must outlive the dialog that uses them.
    // The first one records the question and then returns the answer through the comma operator.
    DealPrompts prompts()
    {
        return {[this](const QString& q) { return asked.push_back(q), answer; },
                [this](const QString& m) { told.push_back(m); }};
    }
};

TEST(CorrectionTableCheckTest, RefusesWhatTheRunCouldNotUse)
{
    struct Case {
        const char* name;
        std::vector<DealCorrectionPar> rows;
        TableProblem::Kind kind;
        int row;
        const char* text;
    };
    // Rows are counted from 1 in the result, and 0 means no problem. The sound table shows what is
    // accepted: blanks around a number, a plus sign and exponents, with 1e1 read as 10 and so
    // rising after 5.0. Equal neighbours in the first column are refused just like falling ones.
    const std::vector<Case> cases = {
        {"empty", {}, TableProblem::Kind::None, 0, ""},
        {"sound", {{"0", "0.05"}, {" 5.0 ", "-0.12"}, {"1e1", "+0.2"}}, TableProblem::Kind::None, 0, ""},
        {"letters", {{"0", "0.05"}, {"5.0", "abc"}}, TableProblem::Kind::NotANumber, 2, "第2行: 不是数字"},
        {"comma", {{"5,5", "0.1"}}, TableProblem::Kind::NotANumber, 1, "第1行: 不是数字"},
        {"number_then_text", {{"5m", "0.1"}}, TableProblem::Kind::NotANumber, 1, "第1行: 不是数字"},
        {"empty_cell", {{"1", ""}}, TableProblem::Kind::NotANumber, 1, "第1行: 不是数字"},
        {"infinite", {{"inf", "0"}}, TableProblem::Kind::NotANumber, 1, "第1行: 不是数字"},
        {"equal", {{"0", "0"}, {"5", "0"}, {"5", "0"}}, TableProblem::Kind::NotRising, 3, "第3行: 第一列没有严格递增"},
        {"falling", {{"5", "0"}, {"4.9", "0"}}, TableProblem::Kind::NotRising, 2, "第2行: 第一列没有严格递增"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TableProblem p = CheckCorrectionTable(c.rows);
        EXPECT_EQ(p.kind, c.kind);
        EXPECT_EQ(p.nRow, c.row);
        EXPECT_EQ(TableProblemText(p), c.text);
    }
}

// Each test gets its own fixture and folder, so files saved by one are not seen by another.
// Dialogs are locals of the test body and are destroyed before the script their callbacks point
// to.
class SysParDialogTest : public ::testing::Test {
protected:
    std::filesystem::path file(std::string_view name) const { return dir.path() / name; }
    // Changes the item directly, like typing into a cell, without going through a row command. The
    // cell must already hold an item, since Qt returns null for one that was never filled.
    static void setCell(QTableWidget* list, int row, int column, const char* text)
    {
        list->item(row, column)->setText(QString::fromUtf8(text));
    }
    pptest::TempDir dir;
    Script script;
};

TEST_F(SysParDialogTest, TableRowsReachTheFileOnlyWhenTheRunCanUseThem)
{
    // The file has to exist before the dialog is constructed, because the constructor loads the
    // rows.
    ASSERT_TRUE(SaveCorrectionTable(file(adjust::kSounderFile), {{"5.0", "0.12"}, {"10.0", "0.2"}}));
    CDealSysParTable dialog(TableKind::Sounder, dir.path());
    dialog.prompts = script.prompts();
    ASSERT_EQ(dialog.List()->rowCount(), 2);
    testsupport::saveScreenshot(dialog, "deal_sys_par_sounder");

    dialog.OnAddRow(); // "0.0" after 10.0: not rising
    // A dialog that was never shown is invisible anyway, so it must be visible before accept for
    // the next check to tell a refusal from a close.
    dialog.setVisible(true);
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible()) << "refused, the dialog stays open";
    EXPECT_EQ(script.told.back(), QStringLiteral("第3行: 第一列没有严格递增"));
    // The file still holds the two original rows byte for byte, each cell followed by a comma and
    // each line ended by \r\r\n.
    EXPECT_EQ(pptest::readBytes(file(adjust::kSounderFile)), "5.0,0.12,\r\r\n10.0,0.2,\r\r\n");

    // 20 rises above 10.0, which clears the first complaint and leaves the decimal comma as the
    // only problem. A comma also separates the cells in the file.
    setCell(dialog.List(), 2, 0, "20");
    setCell(dialog.List(), 2, 1, "0,3");
    dialog.accept();
    EXPECT_EQ(script.told.back(), QStringLiteral("第3行: 不是数字"));
    setCell(dialog.List(), 2, 1, "0.3");
    dialog.accept();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The cells are stored as typed: 20 does not become 20.0.
    EXPECT_EQ(pptest::readBytes(file(adjust::kSounderFile)), "5.0,0.12,\r\r\n10.0,0.2,\r\r\n20,0.3,\r\r\n");
}

TEST_F(SysParDialogTest, EditsSurviveASaveThatFailed)
{
    ASSERT_TRUE(SaveCorrectionTable(file(adjust::kSpeedFile), {{"2", "0.03"}}));
    CDealSysParTable dialog(TableKind::Speed, dir.path());
    dialog.prompts = script.prompts();
    setCell(dialog.List(), 0, 1, "0.05"); // in place: no row command, yet a change
    // The change is found although the row commands' flag stays 0, so closing must not rely on
    // that flag alone or an edit made in place would be dropped without a question.
    EXPECT_TRUE(dialog.IsTableChanged());
    EXPECT_EQ(dialog.m_bModified, 0);
    // The file cannot be replaced: a folder stands in its place.
    std::filesystem::remove(file("corspeed.eor"));
    // The inner folder keeps the outer one from being empty, so neither a plain remove nor a
    // rename can put a file in its place.
    std::filesystem::create_directories(file("corspeed.eor") / "busy");
    dialog.setVisible(true);
    dialog.reject(); // Yes to saving, which fails
    // Exactly one question is asked: the failed save is reported as a message and does not prompt
    // again.
    EXPECT_EQ(script.asked, (std::vector<QString>{QStringLiteral("保存修改过的数据吗?")}));
    EXPECT_EQ(script.told.back(), QStringLiteral("保存动态吃水系统误差改正文件错误"));
    EXPECT_TRUE(dialog.isVisible());
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.List()->item(0, 1)->text(), QStringLiteral("0.05"));
    // With the obstacle gone, the same dialog saves the edit it has held through both failures.
    std::filesystem::remove_all(file("corspeed.eor"));
    dialog.accept();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(pptest::readBytes(file(adjust::kSpeedFile)), "2,0.05,\r\r\n");
}

TEST_F(SysParDialogTest, RowCommands)
{
    CDealSysParTable dialog(TableKind::Sounder, dir.path());
    dialog.prompts = script.prompts();
    // The folder holds no table file, so the dialog starts with no rows, and neither command may
    // add a row, ask or mark a change.
    dialog.OnInsertRow(); // nothing selected
    dialog.OnClearRows(); // empty: no question
    EXPECT_EQ(dialog.List()->rowCount(), 0);
    EXPECT_TRUE(script.asked.empty());
    EXPECT_EQ(dialog.m_bModified, 0);
    for (int k = 0; k < 3; ++k)
        dialog.OnAddRow();
    setCell(dialog.List(), 0, 0, "a");
    setCell(dialog.List(), 1, 0, "b");
    setCell(dialog.List(), 2, 0, "c");
    // In this mode selecting row 2 adds to the selection instead of replacing row 0.
    dialog.List()->setSelectionMode(QAbstractItemView::MultiSelection);
    dialog.List()->selectRow(0);
    dialog.List()->selectRow(2);
    // With several rows selected, the new row goes above the first of them, giving 0.0, a, b, c.
    dialog.OnInsertRow();
    EXPECT_EQ(dialog.List()->item(0, 0)->text(), QStringLiteral("0.0"));
    // Rows a (now 1) and c (now 3) are selected: No for the first asks again for the second.
    script.answer = false;
    int asked = 0;
    dialog.prompts.AskYesNo = [&](const QString&) { return ++asked == 2; };
    dialog.OnDeleteRow();
    EXPECT_EQ(asked, 2);
    ASSERT_EQ(dialog.List()->rowCount(), 3);
    // Row a was asked about first and kept, then c was deleted, leaving 0.0, a, b. Had the
    // questions run from the bottom up, a would have gone and c would stand here.
    EXPECT_EQ(dialog.List()->item(2, 0)->text(), QStringLiteral("b"));
}

TEST_F(SysParDialogTest, ValueDialogsRefuseWhatIsNoNumber)
{
    ASSERT_TRUE(SaveCoordCorrection(file(adjust::kCoordFile), {0.15, -0.02, 0.0}));
    CDealSysParValues coord(ValueKind::Coord, dir.path());
    coord.prompts = script.prompts();
    // Fields show three decimals, so the stored -0.02 appears as -0.020.
    EXPECT_EQ(coord.Field(1)->text(), QStringLiteral("-0.020"));
    testsupport::saveScreenshot(coord, "deal_sys_par_coord");
    coord.Field(2)->setText(QStringLiteral("0.5m"));
    coord.setVisible(true);
    coord.accept();
    EXPECT_TRUE(coord.isVisible());
    // One bad field holds back the whole line, including the two values that are still valid.
    EXPECT_EQ(pptest::readBytes(file(adjust::kCoordFile)), "0.150,-0.020,0.000,\r\n");
    coord.Field(2)->setText(QStringLiteral("0.5"));
    coord.accept();
    EXPECT_FALSE(coord.isVisible());
    EXPECT_EQ(pptest::readBytes(file(adjust::kCoordFile)), "0.150,-0.020,0.500,\r\n");

    CDealSysParValues depth(ValueKind::Depth, dir.path());
    depth.prompts = script.prompts();
    testsupport::saveScreenshot(depth, "deal_sys_par_depth");
    depth.accept();
    // No depth file exists yet, so accepting untouched fields writes the defaults: 0 with three
    // decimals and 1 with eight. These value files end their line with \r\n, unlike the tables.
    EXPECT_EQ(pptest::readBytes(file(adjust::kDepthFile)), "0.000,1.00000000,\r\n");
}

} // namespace
