// The skinned property sheet, its tab strip and the slider that shows the skin behind it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "screenshot.h"
#include "sounder/ui/proper_sheet.h"
#include "sounder/ui/skin.h"
#include "sounder/ui/skin_dialog.h"

using namespace sounder;

namespace {

// The label is placed by hand and not by a layout, so the minimum size is the only size demand the
// page makes on the sheet.
QWidget* makePage(const QString& text, QSize size)
{
    auto* page = new QWidget;
    page->setMinimumSize(size);
    auto* label = new QLabel(text, page);
    label->move(10, 10);
    return page;
}

TEST(ProperSheet, OnePageStillShowsAnOwnerDrawnTabOfTheMinimumWidth)
{
    CMyProperSheet sheet(QStringLiteral("Page Setup"));
    sheet.AddPage(makePage(QStringLiteral("Margins"), {300, 200}), QStringLiteral("A"));
    EXPECT_EQ(sheet.TabCtrl()->count(), 1);
    // The caption is a single letter, so the tab has to get this width from the minimum and not
    // from its text.
    EXPECT_GE(sheet.TabCtrl()->tabRect(0).width(), CMyTabCtrl::kMinTabWidth);
    // The sheet's own colours; the application's palette is untouched.
    EXPECT_EQ(sheet.palette().color(QPalette::Highlight), QColor(127, 143, 158));
    EXPECT_EQ(sheet.palette().color(QPalette::Light), QColor(185, 194, 199));
    EXPECT_NE(QApplication::palette().color(QPalette::Highlight), QColor(127, 143, 158));
    EXPECT_TRUE(sheet.windowFlags() & Qt::FramelessWindowHint);
}

TEST(ProperSheet, OkAppliesAndAcceptsWhileCancelAndCloseReject)
{
    // The button is held as a pointer to its getter because each case builds a fresh sheet; the
    // getter is called on that sheet once it is shown.
    struct Case {
        const char* name;
        CTraButton* (CMyProperSheet::*button)() const;
        int result;
        int applied;
    };
    const Case cases[] = {
        {"ok", &CMyProperSheet::OkButton, QDialog::Accepted, 1},
        {"cancel", &CMyProperSheet::CancelButton, QDialog::Rejected, 0},
        {"close", &CMyProperSheet::CloseButton, QDialog::Rejected, 0},
    };
    for (const Case& c : cases) {
        // The last argument is a page index given before any page exists; shownPage checks that
        // the second page, index 1, is the active one once the sheet runs.
        CMyProperSheet sheet(QStringLiteral("Page Setup"), nullptr, 1);
        sheet.AddPage(makePage(QStringLiteral("one"), {200, 100}), QStringLiteral("One"));
        sheet.AddPage(makePage(QStringLiteral("two"), {260, 140}), QStringLiteral("Two"));
        QSignalSpy applied(&sheet, &CMyProperSheet::applied);
        int shownPage = -1;
        // DoModal blocks until a button ends it, so the click must be queued beforehand; the zero
        // timer fires in the sheet's own event loop. If it never ran, shownPage would still be -1.
        QTimer::singleShot(0, &sheet, [&] {
            shownPage = sheet.ActiveIndex();
            (sheet.*c.button)()->click();
        });
        EXPECT_EQ(sheet.DoModal(), c.result) << c.name;
        EXPECT_EQ(applied.count(), c.applied) << c.name;
        EXPECT_EQ(shownPage, 1) << c.name;
    }
}

TEST(ProperSheet, PagesSitBelowTheTabsAndButtonsBelowThePages)
{
    CMyProperSheet sheet(QStringLiteral("Page Setup"));
    sheet.AddPage(makePage(QStringLiteral("Margins and orientation"), {320, 220}), QStringLiteral("Margin"));
    sheet.AddPage(makePage(QStringLiteral("Paper"), {300, 200}), QStringLiteral("Paper"));
    const QRect tabs = sheet.TabCtrl()->geometry();
    // A page's own geometry is relative to its parent widget, so the parent's rectangle is
    // compared with the tab strip.
    const QRect page = sheet.Page(0)->parentWidget()->geometry();
    EXPECT_GE(tabs.top(), kSkinTitleHeight);
    EXPECT_GE(page.top(), tabs.bottom());
    EXPECT_GE(page.height(), 220);
    // QRect::bottom() is the last row inside the rectangle, so a strict comparison puts the
    // buttons wholly below the pages.
    EXPECT_GT(sheet.OkButton()->geometry().top(), page.bottom());
    EXPECT_EQ(sheet.OkButton()->geometry().top(), sheet.CancelButton()->geometry().top());
    EXPECT_LE(sheet.CloseButton()->geometry().right(), sheet.width() - 1);
    const QString shot = testsupport::saveScreenshot(sheet, QStringLiteral("proper_sheet"));
    EXPECT_FALSE(shot.isEmpty());
}

TEST(SliderCtrl, KeepsTheSnapshotOfItsFirstPlace)
{
    // A parent painted in two colours: the slider's snapshot is what lay behind it at first.
    class TwoTone : public QWidget {
    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter p(this);
            p.fillRect(0, 0, width() / 2, height(), QColor(200, 30, 30));
            p.fillRect(width() / 2, 0, width() - width() / 2, height(), QColor(30, 30, 200));
        }
    } parent;
    // The colours meet at x = 200. The slider first covers x 10 to 159, all red, and after the
    // move 240 to 389, all blue.
    parent.resize(400, 60);
    CMySliderCtrl slider(&parent);
    slider.setRange(0, 40);
    slider.setGeometry(10, 10, 150, 30);
    // Setting the geometry takes no snapshot; the first painting does, which grab() forces without
    // showing a window.
    EXPECT_FALSE(slider.HasSnapshot());
    (void)slider.grab();
    ASSERT_TRUE(slider.HasSnapshot());
    EXPECT_EQ(slider.Snapshot().pixelColor(2, 2), QColor(200, 30, 30));
    slider.move(240, 10);
    (void)slider.grab();
    // The slider now lies over blue, so red here means the second painting kept the first
    // snapshot.
    EXPECT_EQ(slider.Snapshot().pixelColor(2, 2), QColor(200, 30, 30));
    EXPECT_EQ(slider.grab().toImage().pixelColor(1, 1), QColor(200, 30, 30));
}

} // namespace
