// The live data panel's settings dialog: the row editor and the dialog over it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "screenshot.h"
#include "shell/data_view_config.h"
#include "shell/data_view_rows.h"
#include "shell/ui/color_list_box.h"
#include "shell/ui/data_view_set_dlg.h"
#include "shell/ui/edit_ex.h"

namespace {

using shell::DataViewRowEditor;
using shell::EditorRow;

// Answers every message box that opens, keeping its text.
struct AnsweredBoxes {
    QStringList texts;
    QTimer timer;
    AnsweredBoxes()
    {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts << box->text();
                box->accept();
            }
        });
        timer.start(10);
    }
};

TEST(DataViewRowEditor, TitlesGoAboveTheSelectionContentsBelow)
{
    DataViewRowEditor editor;
    editor.Load({"TITLE:A", "CONTENT:x", "junk", "CONTENT:y"});
    ASSERT_EQ(editor.Rows().size(), 3u);
    editor.Select(1);
    EXPECT_EQ(editor.AddTitle("  B"), "");
    EXPECT_EQ(editor.Rows()[1], (EditorRow{true, "  B"})); // leading blanks are kept
    EXPECT_EQ(editor.Selected(), 1);
    EXPECT_EQ(editor.AddContent("z", true), "");
    EXPECT_EQ(editor.Rows()[2], (EditorRow{false, "z"}));
    EXPECT_EQ(editor.Selected(), 2);
    EXPECT_EQ(editor.Items(), (std::vector<std::string>{"TITLE:A", "TITLE:  B", "CONTENT:z", "CONTENT:x", "CONTENT:y"}));

    editor.Select(-1);
    EXPECT_EQ(editor.AddTitle("C"), "");
    EXPECT_EQ(editor.Selected(), 5);
    EXPECT_EQ(editor.AddContent("w", true), "");
    EXPECT_EQ(editor.Selected(), 6);
}

TEST(DataViewRowEditor, RefusalsChangeNothing)
{
    struct Case {
        const char* name;
        int selected;
        std::function<std::string_view(DataViewRowEditor&)> step;
        std::string_view message;
    } const cases[] = {
        {"blank title", 0, [](DataViewRowEditor& e) { return e.AddTitle("   "); }, shell::kNoTitleText},
        {"no content chosen", 0, [](DataViewRowEditor& e) { return e.AddContent("", false); }, shell::kNoContentChosen},
        {"modify a content row", 1, [](DataViewRowEditor& e) { return e.Modify("T"); }, shell::kNoTitleChosen},
        {"modify without selection", -1, [](DataViewRowEditor& e) { return e.Modify("T"); }, shell::kNoTitleChosen},
        {"up without selection", -1, [](DataViewRowEditor& e) { return e.MoveUp(); }, shell::kNoRowToMoveUp},
        {"up from the first", 0, [](DataViewRowEditor& e) { return e.MoveUp(); }, shell::kFirstRow},
        {"down without selection", -1, [](DataViewRowEditor& e) { return e.MoveDown(); }, shell::kNoRowToMoveDown},
        {"down from the last", 1, [](DataViewRowEditor& e) { return e.MoveDown(); }, shell::kLastRow},
        {"delete without selection", -1, [](DataViewRowEditor& e) { return e.Delete(); }, shell::kNoRowToDelete},
    };
    for (const Case& c : cases) {
        DataViewRowEditor editor;
        editor.Load({"TITLE:A", "CONTENT:x"});
        editor.Select(c.selected);
        const auto before = editor.Rows();
        EXPECT_EQ(c.step(editor), c.message) << c.name;
        EXPECT_EQ(editor.Rows(), before) << c.name;
    }
    DataViewRowEditor editor;
    editor.Load({"TITLE:A", "CONTENT:x", "CONTENT:y"});
    editor.Select(2);
    EXPECT_EQ(editor.Delete(), "");
    EXPECT_EQ(editor.Selected(), 1); // the last row goes: the new last one is selected
    EXPECT_EQ(editor.MoveUp(), "");
    EXPECT_EQ(editor.Rows()[0], (EditorRow{false, "x"}));
}

TEST(DataViewSetDlg, EditsRowsThroughItsControlsAndHandsThemBackOnOk)
{
    const auto& keys = shell::DisplayItemKeys();
    CDataViewSetDlg dialog(std::vector<std::string>(keys.begin(), keys.end()));
    dialog.m_arrItems = {"TITLE:位置", "CONTENT:坐标x"};
    dialog.m_nFontSize = 9;
    dialog.m_strFontName = "no such face";
    AnsweredBoxes boxes;
    const QStringList& messages = boxes.texts;
    auto click = [&](int id) { QTest::mouseClick(dialog.Control(id), Qt::LeftButton); };

    QTimer::singleShot(0, [&] {
        EXPECT_EQ(dialog.Contents()->count(), 59);
        EXPECT_EQ(dialog.Rows()->count(), 2);
        // A content row selected: the title box stays, and "修改" is refused.
        dialog.Rows()->setCurrentRow(1);
        EXPECT_TRUE(dialog.TitleBox()->text().isEmpty());
        click(1016);
        // A title inserted above the selection, a content row below it.
        dialog.TitleBox()->setText(QStringLiteral("质量"));
        click(1054);
        EXPECT_EQ(dialog.Rows()->item(1)->text(), QStringLiteral("质量"));
        dialog.Contents()->setCurrentRow(15); // 解算状态
        click(1055);
        EXPECT_EQ(dialog.Rows()->item(2)->text(), QStringLiteral("解算状态"));
        EXPECT_EQ(dialog.Rows()->ItemColor(2), CDataViewSetDlg::kContentRowColor);
        // A blank title: refused, the box emptied.
        dialog.TitleBox()->setText(QStringLiteral("   "));
        click(1054);
        EXPECT_TRUE(dialog.TitleBox()->text().isEmpty());
        // A size that is no number is refused by name and the dialog stays open; a whole one is taken.
        dialog.SizeBox()->setEditText(QStringLiteral("大"));
        testsupport::saveScreenshot(dialog, QStringLiteral("data_view_set_dlg"));
        dialog.accept();
        EXPECT_TRUE(dialog.isVisible());
        dialog.SizeBox()->setEditText(QStringLiteral("12"));
        dialog.accept();
    });
    ASSERT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(messages, (QStringList{QString::fromUtf8(shell::kNoTitleChosen.data(), shell::kNoTitleChosen.size()),
                                     QString::fromUtf8(shell::kNoTitleText.data(), shell::kNoTitleText.size()),
                                     QStringLiteral("字体大小：请输入一个数字。")}));
    EXPECT_EQ(dialog.m_arrItems,
              (std::vector<std::string>{"TITLE:位置", "TITLE:质量", "CONTENT:解算状态", "CONTENT:坐标x"}));
    EXPECT_EQ(dialog.m_nFontSize, 12);
    EXPECT_FALSE(dialog.m_strFontName.empty()); // an unknown face takes the first of the list

    // "清空" then OK: a table without rows.
    QTimer::singleShot(0, [&] {
        click(1010);
        dialog.accept();
    });
    dialog.exec();
    EXPECT_TRUE(dialog.m_arrItems.empty());
}

// The typed font size goes through the checked reader: anything but one whole number of points in
// range is refused naming the field, the dialog stays open and the stored size is kept.
TEST(DataViewSetDlg, FontSizeIsOneWholeNumberInRange)
{
    const struct {
        const char* typed;
        int stored; // 9 when refused
    } cases[] = {{"inf", 9}, {"nan", 9}, {"1e400", 9}, {"1,5", 9}, {"12abc", 9}, {"１２", 9},
                 {"0", 9},   {"99999", 9}, {"12.5", 9}, {" 14 ", 14}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        CDataViewSetDlg dialog({});
        dialog.m_nFontSize = 9;
        AnsweredBoxes boxes;
        const QStringList& messages = boxes.texts;
        QTimer::singleShot(0, [&] {
            dialog.SizeBox()->setEditText(QString::fromUtf8(c.typed));
            dialog.accept();
            if (dialog.isVisible())
                dialog.reject();
        });
        const int result = dialog.exec();
        EXPECT_EQ(dialog.m_nFontSize, c.stored);
        EXPECT_EQ(result == QDialog::Accepted, c.stored != 9);
        if (c.stored == 9) {
            ASSERT_EQ(messages.size(), 1);
            EXPECT_TRUE(messages[0].startsWith(QStringLiteral("字体大小："))) << messages[0].toStdString();
        }
    }
}

} // namespace
