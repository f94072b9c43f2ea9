// The format dialog and the format row of the output dialogs, driven offscreen: what OK refuses,
// what Esc asks, and the new, edit and delete commands with the DXF text size.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include "postprocess/deal_format_book.h"
#include "postprocess/ui/deal_result_format.h"
#include "postprocess/ui/result_format_box.h"
#include "postprocess_test_support.h"
#include "tests/screenshot.h"

using namespace postprocess;
using namespace postprocess::ui;

namespace {

// Scripted user: logs questions and messages and gives one answer to all questions. The prompts
// point back to this object, so it must stay in place while they are in use.
struct Script {
    DealPrompts prompts()
    {
        return {[this](const QString& q) { return asked.push_back(q), answer; },
                [this](const QString& m) { told.push_back(m); }};
    }
    std::vector<QString> asked, told;
    bool answer = true;
};

TEST(ResultFormatDialogTest, OkRefusesWhatTheRunCouldNotUseInTheDialogsOrder)
{
    CDealResultFormat d;
    Script script;
    d.prompts = script.prompts();
    EXPECT_EQ(d.Field("separator")->text(), QStringLiteral(","));
    // The dialog has not been shown yet, so isVisible() would be false for every field;
    // isVisibleTo() tells whether it would appear.
    EXPECT_FALSE(d.Field("depthExt")->isVisibleTo(&d));
    struct Step {
        const char* name;
        std::function<void()> edit;
        const char* refusal; // null: OK closes
    };
    // Each step mends what the step before was refused for, so the next check in the order comes
    // to light. The last one leaves the depth extension empty and clears the box instead: the
    // depth fields no longer count and OK closes.
    const Step steps[] = {
        {"nothing filled", [] {}, "定位文件格式名称不能为空"},
        {"a name", [&] { d.Field("name")->setText("A"); }, "定位文件格式体不能为空"},
        {"an item", [&] { d.Items()->setCurrentRow(7), d.OnAddItem(false); }, "定位文件扩展名不能为空"},
        {"depth file on", [&] { d.Field("posExt")->setText("txt"), d.DepthFile()->setChecked(true); },
         "水深文件格式体不能为空"},
        {"a depth item", [&] { d.Items()->setCurrentRow(11), d.OnAddItem(true); }, "水深文件扩展名不能为空"},
        {"depth file off again", [&] { d.DepthFile()->setChecked(false); }, nullptr},
    };
    // Shown first, so that isVisible() can tell a refused OK from an accepted one.
    d.show();
    for (const Step& s : steps) {
        // Emptied for each step, so the count of one belongs to this OK alone.
        script.told.clear();
        s.edit();
        d.accept();
        if (s.refusal) {
            ASSERT_EQ(script.told.size(), 1u) << s.name;
            EXPECT_EQ(script.told.front(), QString::fromUtf8(s.refusal)) << s.name;
            EXPECT_TRUE(d.isVisible()) << s.name;
        } else {
            EXPECT_TRUE(script.told.empty()) << s.name;
            EXPECT_EQ(d.result(), QDialog::Accepted);
        }
    }
    const DealFormatFileStruct f = d.Format();
    // Row 7 of the item list is stored as its number and a colon.
    EXPECT_EQ(f.strPosCodes, "7:");
    EXPECT_EQ(f.bDepthFile, 0);
    EXPECT_TRUE(f.strDepthCodes.empty()) << "a depth list is not kept for a format without a depth file";
}

TEST(ResultFormatDialogTest, ItemTextsFollowTheCodesAndEscAsksByMode)
{
    CDealResultFormat d;
    Script script;
    d.prompts = script.prompts();
    // The same item may be added twice, and the line break, row 21, takes a separator after it
    // like the others.
    for (int item : {0, 7, 7, 21}) {
        d.Items()->setCurrentRow(item);
        d.OnAddItem(false);
    }
    // Changing the separator rebuilds the text of items added before it.
    d.Field("separator")->setText("->");
    EXPECT_EQ(d.ItemText(false)->text(), QStringLiteral("点名->北坐标->北坐标->回车换行->"));
    d.OnDeleteItem(false);
    EXPECT_EQ(d.ItemText(false)->text(), QStringLiteral("点名->北坐标->北坐标->"));
    d.OnClearItems(false);
    // Deleting from an empty list changes nothing.
    d.OnDeleteItem(false);
    EXPECT_EQ(d.ItemText(false)->text(), QString());

    // No keeps the dialog in use, so the same one can go on to the edit mode.
    script.answer = false;
    d.reject();
    EXPECT_EQ(script.asked.back(), QStringLiteral("确定取消新建格式吗?"));
    DealFormatFileStruct f;
    f.strFormatName = "A";
    f.strSeparator = ",";
    f.strPosExt = "txt";
    f.strPosCodes = "0:7:";
    f.bDepthFile = 1;
    f.strDepthExt = "dpt";
    f.strDepthCodes = "11:";
    // Loading a format turns the dialog from new to edit, which changes the question asked on Esc,
    // and shows the depth fields when bDepthFile is set.
    d.SetFormat(f);
    EXPECT_EQ(d.ItemText(false)->text(), QStringLiteral("点名,北坐标,"));
    EXPECT_EQ(d.ItemText(true)->text(), QStringLiteral("水深,"));
    EXPECT_TRUE(d.Field("depthExt")->isVisibleTo(&d));
    d.reject();
    EXPECT_EQ(script.asked.back(), QStringLiteral("确定取消编辑格式吗?"));
    d.show();
    testsupport::saveScreenshot(d, "deal_result_format");
}

// Builds the format row over a file in a temporary folder. EditFormat stands in for the format
// dialog: it logs whether a new format was wanted, hands over next and returns accept. Boxes made
// in one test share the file, so a later one reads what an earlier one wrote.
class ResultFormatBoxTest : public ::testing::Test {
protected:
    std::unique_ptr<ResultFormatBox> box()
    {
        auto b = std::make_unique<ResultFormatBox>(dir.path() / "dealformat.fmt", prompts);
        b->EditFormat = [this](DealFormatFileStruct& f, bool isNew) {
            edits.push_back(isNew);
            f = next;
            return accept;
        };
        b->show();
        return b;
    }
    pptest::TempDir dir;
    Script script;
    // Has to follow script, from which it is initialised.
    DealPrompts prompts = script.prompts();
    DealFormatFileStruct next;
    std::vector<bool> edits;
    bool accept = true;
};

TEST_F(ResultFormatBoxTest, NewEditDeleteAndTheTextSize)
{
    auto b = box();
    EXPECT_EQ(b->Combo()->count(), 3);
    EXPECT_EQ(b->Index(), 0) << "no file: the first built-in format";
    // The built-in formats can be neither edited nor deleted.
    b->OnEditFormat();
    EXPECT_EQ(script.told.back(), QStringLiteral("系统固定格式不能编辑"));
    b->OnDeleteFormat();
    EXPECT_EQ(script.told.back(), QStringLiteral("系统固定格式不能删除"));
    EXPECT_TRUE(script.asked.empty());

    next.strFormatName = "SSD";
    next.strSeparator = ",";
    next.strPosExt = "txt";
    next.strPosCodes = "0:";
    // User formats come after the three built-in ones, so SSD gets index 3 and dxf-A index 4, and
    // the newest is selected.
    b->OnNewFormat();
    next.strFormatName = "dxf-A";
    b->OnNewFormat();
    EXPECT_EQ(b->Combo()->count(), 5);
    EXPECT_EQ(b->Index(), 4);
    EXPECT_TRUE(b->TextSize()->isVisibleTo(b.get())) << "dxf in any case wants a text size";
    b->Combo()->setCurrentIndex(3);
    EXPECT_FALSE(b->TextSize()->isVisibleTo(b.get()));
    // The first line of the file is the chosen index.
    EXPECT_EQ(pptest::readBytes(dir.path() / "dealformat.fmt").substr(0, 3), "3\r\n") << "the choice is written";

    // Edit asks first; No changes nothing.
    script.answer = false;
    next.strFormatName = "SSD2";
    b->OnEditFormat();
    EXPECT_EQ(script.asked.back(), QStringLiteral("确定要编辑该格式吗?"));
    EXPECT_EQ(b->Combo()->itemText(3), QStringLiteral("SSD"));
    script.answer = true;
    b->OnEditFormat();
    EXPECT_EQ(b->Combo()->itemText(3), QStringLiteral("SSD2"));
    EXPECT_EQ(b->Index(), 3);
    // Two new and one edit: the edit answered with No never reached EditFormat, nor did the one on
    // a built-in format.
    EXPECT_EQ(edits, (std::vector<bool>{true, true, false}));
    testsupport::saveScreenshot(*b, "result_format_box");

    // Deleting the first user format selects the built-in DXF format, which shows its text size.
    b->OnDeleteFormat();
    EXPECT_EQ(script.asked.back(), QStringLiteral("确定要删除该格式吗?"));
    EXPECT_EQ(b->Index(), 2);
    EXPECT_TRUE(b->TextSize()->isVisibleTo(b.get()));
    double size = 0;
    b->TextSize()->setText("2.5");
    EXPECT_TRUE(b->ReadTextSize(size));
    EXPECT_EQ(size, 2.5);
    // No number, zero and a decimal comma are all refused.
    for (const char* bad : {"big", "0", "1,5"}) {
        b->TextSize()->setText(bad);
        EXPECT_FALSE(b->ReadTextSize(size)) << bad;
    }

    // The next opening takes the file's choice and formats.
    auto again = box();
    EXPECT_EQ(again->Combo()->count(), 4);
    EXPECT_EQ(again->Index(), 2);
}

} // namespace
