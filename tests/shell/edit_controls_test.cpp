// The colour, line-style and cell-editing controls that dialogs of every subsystem use.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include "platform/message_ids.h"
#include "platform/messages.h"
#include "screenshot.h"
#include "shell/ui/color_list_box.h"
#include "shell/ui/color_picker.h"
#include "shell/ui/combo_box_ext.h"
#include "platform/ui/list_ctrl_ex.h"
#include "platform/ui/number_field.h"

namespace {

using shell::Rgb;

TEST(ComboBoxExt, LineStyleCodesMapToTheShownItems)
{
    struct Case {
        int code, item, readBack;
    } const cases[] = {
        {0, 0, 0}, {1, 2, 1}, {2, 1, 2}, {3, 3, 3}, {4, 4, 4}, {7, 0, 0}, {-1, 0, 0},
    };
    const Qt::PenStyle drawn[] = {Qt::SolidLine, Qt::DotLine, Qt::DashLine, Qt::DashDotLine, Qt::DashDotDotLine};
    CComboBoxExt combo;
    ASSERT_EQ(combo.count(), 5);
    for (const Case& c : cases) {
        combo.SetLineStyle(c.code);
        EXPECT_EQ(combo.currentIndex(), c.item) << c.code;
        EXPECT_EQ(combo.GetLineStyle(), c.readBack) << c.code;
        EXPECT_EQ(ComboItemPenStyle(combo.currentIndex()), drawn[c.item]) << c.code;
    }
    combo.setCurrentIndex(-1);
    EXPECT_EQ(combo.GetLineStyle(), 0);
}

TEST(ColorListBox, SelectedItemIsFilledWithItsColourAndUncolouredItemsStayPlain)
{
    CColorListBox list;
    list.resize(160, 80);
    EXPECT_EQ(list.AddString(QStringLiteral("红"), Rgb(255, 0, 0)), 0);
    EXPECT_EQ(list.AddString(QStringLiteral("plain"), 0), 1);
    EXPECT_EQ(list.InsertString(9, QStringLiteral("x"), 1), -1);
    EXPECT_FALSE(list.SetItemColor(5, 1));
    list.setCurrentRow(0);
    const QImage image = list.grab().toImage();
    const QRect first = list.visualItemRect(list.item(0)).translated(list.viewport()->pos());
    const QRect second = list.visualItemRect(list.item(1)).translated(list.viewport()->pos());
    EXPECT_EQ(image.pixelColor(first.right() - 3, first.center().y()), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(second.right() - 3, second.center().y()), list.palette().base().color());
    testsupport::saveScreenshot(list, QStringLiteral("color_list_box"));
}

// Presses the picker, drags to a point of its palette and releases there.
void dragPicker(CColorPicker& picker, const QPoint& paletteLocal)
{
    const QPoint press = picker.rect().center();
    QMouseEvent down(QEvent::MouseButtonPress, press, picker.mapToGlobal(press), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&picker, &down);
    ASSERT_TRUE(picker.IsPaletteOpen());
    const QPoint global = picker.Palette()->mapToGlobal(paletteLocal);
    const QPoint local = picker.mapFromGlobal(global);
    QMouseEvent move(QEvent::MouseMove, local, global, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&picker, &move);
    QMouseEvent up(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&picker, &up);
}

TEST(ColorPicker, DraggingToACellTakesItsColourAndTellsTheBuddy)
{
    QWidget dialog;
    auto* picker = new CColorPicker(&dialog);
    auto* buddy = new QLabel(&dialog);
    picker->setGeometry(10, 10, 60, 22);
    dialog.show();
    QSignalSpy commands(picker, &CColorPicker::ColorCommand);

    // The palette shows the button's colour until the mouse is over a cell.
    picker->SetColor(Rgb(0, 0, 0));
    ASSERT_EQ(commands.count(), 1);
    picker->SetBuddy(buddy);

    // The grey column's top cell is white; releasing there takes white.
    dragPicker(*picker, QPoint(4, 4));
    EXPECT_FALSE(picker->IsPaletteOpen());
    EXPECT_EQ(picker->GetColor(), Rgb(255, 255, 255));
    EXPECT_EQ(commands.count(), 2);
    EXPECT_EQ(buddy->text(), QStringLiteral("#FFFFFF"));

    // Releasing over the current colour changes nothing and sends no command.
    dragPicker(*picker, QPoint(5, 5));
    EXPECT_EQ(commands.count(), 2);
    // Outside the grid the last shown colour stays: the current one.
    dragPicker(*picker, QPoint(100, 135));
    EXPECT_EQ(commands.count(), 2);

    picker->SetBuddy(nullptr);
    dragPicker(*picker, QPoint(4, 114)); // bottom grey: black
    EXPECT_EQ(picker->GetColor(), Rgb(0, 0, 0));
    EXPECT_EQ(buddy->text(), QStringLiteral("#FFFFFF"));
    EXPECT_EQ(commands.count(), 3);
}

TEST(ColorPicker, PaletteHoldsTheWebColoursAndOpensInsideTheScreen)
{
    std::set<shell::ColorRef> colours;
    for (int column = 1; column < shell::PaletteGeometry::kColumns; ++column)
        for (int row = 0; row < shell::PaletteGeometry::kRows; ++row) {
            shell::ColorRef c = 0;
            ASSERT_TRUE(shell::PaletteCellColor(column, row, c));
            EXPECT_EQ(shell::RedOf(c) % 51 + shell::GreenOf(c) % 51 + shell::BlueOf(c) % 51, 0);
            colours.insert(c);
        }
    EXPECT_EQ(colours.size(), 216u);
    const QRect screen(0, 0, 800, 600);
    EXPECT_EQ(CColorPalette::PlaceFor(QRect(100, 100, 60, 20), screen), QPoint(100, 119));
    EXPECT_EQ(CColorPalette::PlaceFor(QRect(750, 100, 40, 20), screen), QPoint(800 - 191, 119));
    EXPECT_EQ(CColorPalette::PlaceFor(QRect(100, 560, 60, 20), screen), QPoint(100, 579 - 151));

    CColorPalette palette(Rgb(1, 2, 3));
    testsupport::saveScreenshot(palette, QStringLiteral("color_palette"));
}

// A window that counts the finished edits a boat list reports.
class EditCounter : public platform::MessageReceiver {
public:
    platform::LRESULT onMessage(platform::UINT msg, platform::WPARAM, platform::LPARAM lParam) override
    {
        if (msg == platform::msg::WM_BOATLIST_EDITED)
            rows.push_back(int(lParam));
        return 0;
    }
    std::vector<int> rows;
};

template <class List>
void fillList(List& list, const std::vector<int>& widths, int rows)
{
    for (int c = 0; c < int(widths.size()); ++c)
        list.InsertColumn(c, QStringLiteral("C%1").arg(c), Qt::AlignLeft, widths[size_t(c)]);
    for (int r = 0; r < rows; ++r) {
        list.InsertItem(r, QStringLiteral("r%1c0").arg(r));
        for (int c = 1; c < int(widths.size()); ++c)
            list.SetItemText(r, c, QStringLiteral("r%1c%2").arg(r).arg(c));
    }
    list.resize(400, 200);
    list.show();
    list.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
}

QPoint cellCentre(const CEditableListCtrl& list, int row, int column)
{
    const QRect bounds = list.visualItemRect(list.topLevelItem(row));
    int x = bounds.left();
    for (int c = 0; c < column; ++c)
        x += list.columnWidth(c);
    return {x + list.columnWidth(column) / 2, bounds.center().y()};
}

TEST(ListCtrlBoatEx, ClickTypeAndMoveDeliverEachEditAndEscapeKeepsTheCell)
{
    CListCtrlBoatEx list;
    EditCounter counter;
    list.SetNotifyWindow(counter.hwnd());
    fillList(list, {60, 60, 60}, 3);

    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, cellCentre(list, 1, 1));
    CListCellEdit* edit = list.CurrentEdit();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), QStringLiteral("r1c1"));
    EXPECT_TRUE(edit->hasSelectedText());
    QTest::keyClicks(edit, QStringLiteral("7.5"));
    // Tab finishes the cell and goes on to the next column; from the last it wraps to the first.
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_EQ(list.GetItemText(1, 1), QStringLiteral("7.5"));
    EXPECT_EQ(counter.rows, std::vector<int>{1});
    ASSERT_NE(list.CurrentEdit(), nullptr);
    EXPECT_EQ(list.EditCol(), 2);
    QTest::keyClick(list.CurrentEdit(), Qt::Key_Tab);
    EXPECT_EQ(list.EditCol(), 0);
    QTest::keyClick(list.CurrentEdit(), Qt::Key_Left);
    EXPECT_EQ(list.EditCol(), 2);
    QTest::keyClick(list.CurrentEdit(), Qt::Key_Down);
    EXPECT_EQ(list.EditRow(), 2);
    QTest::keyClick(list.CurrentEdit(), Qt::Key_Down); // the last row stays
    EXPECT_EQ(list.EditRow(), 2);
    const size_t delivered = counter.rows.size();

    QTest::keyClicks(list.CurrentEdit(), QStringLiteral("zz"));
    QTest::keyClick(list.CurrentEdit(), Qt::Key_Escape);
    EXPECT_EQ(list.CurrentEdit(), nullptr);
    EXPECT_EQ(list.GetItemText(2, 2), QStringLiteral("r2c2"));
    EXPECT_EQ(counter.rows.size(), delivered);
    testsupport::saveScreenshot(list, QStringLiteral("list_ctrl_boat_ex"));
}

TEST(ListCtrlEx, NarrowAndReadOnlyColumnsAreNotEdited)
{
    CListCtrlEx list;
    fillList(list, {60, 4, 60, 60}, 2);
    list.SetColumnEditable(3, false);
    list.SetColumnEditable(3, false);
    EXPECT_FALSE(list.IsColumnEditable(3));

    // A 4-pixel column is skipped by the mouse and refused by EditSubItem.
    EXPECT_EQ(list.EditSubItem(0, 1), nullptr);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, cellCentre(list, 0, 1));
    EXPECT_EQ(list.CurrentEdit(), nullptr);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, cellCentre(list, 0, 3));
    EXPECT_EQ(list.CurrentEdit(), nullptr);
    EXPECT_EQ(list.EditSubItem(0, 7), nullptr);

    // Tab skips the read-only column and wraps past the end.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, cellCentre(list, 0, 2));
    ASSERT_NE(list.CurrentEdit(), nullptr);
    QTest::keyClick(list.CurrentEdit(), Qt::Key_Tab);
    EXPECT_EQ(list.EditCol(), 0);

    // With only the current column editable, Tab keeps the cell and starts no new edit.
    for (int c : {0, 1, 2})
        list.SetColumnEditable(c, false);
    list.SetColumnEditable(2, true);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, cellCentre(list, 1, 2));
    CListCellEdit* edit = list.CurrentEdit();
    ASSERT_NE(edit, nullptr);
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_EQ(list.CurrentEdit(), edit);
    EXPECT_EQ(list.EditCol(), 2);
    EXPECT_EQ(list.EditRow(), 1);
}

TEST(ListCtrlEx, TypingPastTheCellWidensTheBoxUpToTheListEdge)
{
    CListCtrlEx list;
    fillList(list, {60, 60, 60}, 1);
    CListCellEdit* edit = list.EditSubItem(0, 2);
    ASSERT_NE(edit, nullptr);
    const int start = edit->width();
    QTest::keyClicks(edit, QStringLiteral("1234567890"));
    EXPECT_GT(edit->width(), start);
    QTest::keyClicks(edit, QString(80, QLatin1Char('W')));
    EXPECT_EQ(edit->geometry().right(), list.viewport()->rect().right());
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(list.GetItemText(0, 2).endsWith(QLatin1String("WWW")));

    list.SetRowHeight(-3); // nothing
    list.SetRowHeight(30);
    EXPECT_EQ(list.visualItemRect(list.topLevelItem(0)).height(), 30);
}

} // namespace

TEST(NumberField, RefusesWhatIsNoFiniteNumberWithinTheFieldsRange)
{
    const QString notANumber = QString::fromUtf8(kNumberMessage);
    const QString outOfRange = QString::fromUtf8(kNumberRangeMessage).arg("-10", "10");
    const struct {
        const char* text;
        QString refusal;
        double value; // what the field holds afterwards (it starts at 7)
    } cases[] = {{" 2.5 ", QString(), 2.5}, {"-10", QString(), -10},  {"10.0001", outOfRange, 7},
                 {"inf", notANumber, 7},    {"-inf", notANumber, 7},  {"nan", notANumber, 7},
                 {"1e400", notANumber, 7},  {"1e300", outOfRange, 7}, {"abc", notANumber, 7},
                 {"", notANumber, 7},       {"1,5", notANumber, 7},   {"12abc", notANumber, 7},
                 {"2.5 m", notANumber, 7},  {"１５", notANumber, 7},   {"0x5", notANumber, 7},
                 {"+1e0", QString(), 1}};
    for (const auto& c : cases) {
        double value = 7;
        EXPECT_EQ(NumberFieldRefusal(QString::fromUtf8(c.text), -10, 10, value), c.refusal) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    int whole = 7;
    EXPECT_EQ(IntFieldRefusal(QStringLiteral("2.5"), -10, 10, whole), notANumber);
    EXPECT_EQ(IntFieldRefusal(QStringLiteral("11"), -10, 10, whole), outOfRange);
    EXPECT_EQ(IntFieldRefusal(QStringLiteral("3abc"), -10, 10, whole), notANumber);
    EXPECT_EQ(IntFieldRefusal(QStringLiteral("99999999999999999999"), -10, 10, whole), notANumber);
    EXPECT_EQ(IntFieldRefusal(QStringLiteral("4294967299"), -10, 10, whole), outOfRange);
    EXPECT_EQ(whole, 7);
    EXPECT_TRUE(IntFieldRefusal(QStringLiteral("-3"), -10, 10, whole).isEmpty());
    EXPECT_EQ(whole, -3);
}
