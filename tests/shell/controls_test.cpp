/*
 * Drives small widgets directly, without a main window, and checks what they keep after good and
 * bad input. Each test builds its own widget, changes it through its methods or a sent key event,
 * and reads the state back at once, so the tests share nothing. Only the rotation dialog needs a
 * timer, because its warning box blocks the call that opens it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

#include "shell/ui/cool_tab_ctrl.h"
#include "shell/ui/edit_ex.h"
#include "shell/ui/hyper_link.h"
#include "shell/ui/map_rotate.h"
#include "shell/ui/my_list.h"
#include "platform/ui/tab_sheet.h"

namespace {

TEST(TabSheet, HoldsSixteenPagesAndRefusesTheSeventeenth)
{
    // Declared outside the sheet's block so the pages outlive it. A sheet destroyed with these
    // pages still as its children would delete them, and the unique_ptrs would then delete them a
    // second time.
    std::vector<std::unique_ptr<QWidget>> pages;
    {
        CTabSheet sheet;
        for (int i = 0; i < 16; ++i) {
            pages.push_back(std::make_unique<QWidget>());
            EXPECT_EQ(sheet.AddPage(QString::number(i), pages.back().get()), 1);
        }
        QWidget extra;
        EXPECT_EQ(sheet.AddPage(QStringLiteral("17"), &extra), 0);
        sheet.Show();
        EXPECT_EQ(sheet.count(), 16);
        EXPECT_EQ(sheet.GetCurSel(), 0);
        sheet.SetCurSel(3);
        EXPECT_EQ(sheet.GetCurSel(), 3);
        sheet.SetCurSel(16); // out of range: nothing
        EXPECT_EQ(sheet.GetCurSel(), 3);
    }
    // The sheet is gone, the owner's pages are not.
    for (auto& page : pages)
        EXPECT_EQ(page->parent(), nullptr);
}

TEST(CoolTabCtrl, SelectingPastTheLastPageHidesTheActivePage)
{
    CCoolTabCtrl tabs;
    tabs.Create(CCoolTabCtrl::TabBottom, QRect(0, 0, 400, 200), nullptr, 125);
    tabs.LayoutTabs(); // no pages: nothing to lay out
    auto* first = new QWidget;
    auto* second = new QWidget;
    tabs.AddDialogPage(first, QStringLiteral("信息提示"));
    tabs.AddDialogPage(second, QStringLiteral("导航信息"));
    tabs.RefreshLayout();
    EXPECT_EQ(tabs.CurrentPage(), 0);
    EXPECT_TRUE(first->isVisible());
    // Only pages 0 and 1 exist. Both end up hidden, yet the current index stays 0, so
    // CurrentPage() alone does not say that a page is showing.
    tabs.SelectPage(5);
    EXPECT_FALSE(first->isVisible());
    EXPECT_FALSE(second->isVisible());
    EXPECT_EQ(tabs.CurrentPage(), 0);
    // Tabs sit in the strip at the bottom, left to right.
    EXPECT_EQ(tabs.Page(0).rect.left(), 6);
    // QRect::right() is left + width - 1, so the + 1 means the tabs touch without a gap. Likewise
    // a height of 200 puts the bottom edge at 199.
    EXPECT_EQ(tabs.Page(1).rect.left(), tabs.Page(0).rect.right() + 1);
    EXPECT_EQ(tabs.Page(0).rect.bottom(), 199);
}

TEST(CoolTabCtrl, LongTitlesAreShortenedWithDots)
{
    const QFontMetrics metrics(QFont(QStringLiteral("Sans"), 9));
    EXPECT_EQ(CCoolTabCtrl::FitTitle(QStringLiteral("信息"), metrics, 500), QStringLiteral("信息"));
    // The title has 11 characters. A result under 11 that includes the three dots keeps at most 7
    // of them.
    const QString shortened = CCoolTabCtrl::FitTitle(QStringLiteral("很长很长很长的标题文字"), metrics, 60);
    EXPECT_TRUE(shortened.endsWith(QStringLiteral("...")));
    EXPECT_LT(shortened.size(), 11);
    // Ten shortenings at most: a very long title stays cut as far as it came.
    const QString never = CCoolTabCtrl::FitTitle(QString(40, QLatin1Char('W')), metrics, 1);
    EXPECT_EQ(never, QString(18, QLatin1Char('W')) + QStringLiteral("..."));
}

TEST(SmallControls, RowsWithoutColourKeepTheNormalTextColour)
{
    CMyList list;
    list.setColumnCount(1);
    new QTreeWidgetItem(&list, {QStringLiteral("a")});
    new QTreeWidgetItem(&list, {QStringLiteral("b")});
    // The low byte is red, so 0x0000FF must come back as QColor(255, 0, 0).
    list.SetItemColor(1, 0x0000FF);
    unsigned colour = 0;
    EXPECT_FALSE(list.ItemColor(0, colour));
    EXPECT_EQ(list.topLevelItem(0)->foreground(0).style(), Qt::NoBrush);
    EXPECT_EQ(list.topLevelItem(1)->foreground(0).color(), QColor(255, 0, 0));
}

TEST(SmallControls, EditFilterDropsRefusedCharacters)
{
    CEditEx edit;
    edit.SetCharFilter([](QChar c) { return c.isDigit(); });
    for (QChar c : QStringLiteral("1a2")) {
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(&edit, &key);
    }
    EXPECT_EQ(edit.text(), QStringLiteral("12"));
}

TEST(SmallControls, HyperLinkWithOnlyATextTargetsThatText)
{
    CHyperLink link(QStringLiteral("https://www.example.com"));
    EXPECT_EQ(link.Target(), QStringLiteral("https://www.example.com"));
    EXPECT_EQ(link.toolTip(), QStringLiteral("https://www.example.com"));
    EXPECT_TRUE(link.font().underline());
}

TEST(SmallControls, MapRotateRefusesAnAngleThatIsNoNumber)
{
    CMapRotate dialog;
    dialog.m_dAngle = 12.5;
    dialog.UpdateData();
    dialog.AngleEdit()->setText(QStringLiteral("12度"));
    bool warned = false;
    // Queued before accept() because the message box runs its own event loop inside that call; the
    // timer fires there, reads the text and closes the box so that accept() can return.
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            warned = box->text() == QString::fromUtf8(CMapRotate::kNotANumber);
            box->accept();
        }
    });
    dialog.accept();
    EXPECT_TRUE(warned);
    // The text begins with a valid 12, so an unchanged 12.5 shows that a numeric prefix is not
    // taken.
    EXPECT_DOUBLE_EQ(dialog.m_dAngle, 12.5);
    EXPECT_EQ(dialog.result(), 0);

    dialog.AngleEdit()->setText(QStringLiteral("-30.5"));
    dialog.accept();
    EXPECT_DOUBLE_EQ(dialog.m_dAngle, -30.5);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

} // namespace
