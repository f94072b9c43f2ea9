// The vessel shape design dialog driven offscreen: drawing with the snaps, placing points, dragging,
// deleting, rebuilding from typed cells, refused names, and OK when the file cannot be written.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "devices/ui/boat_design_dlg.h"
#include "screenshot.h"
#include "platform/ui/list_ctrl_ex.h"
#include "platform/ui/tab_sheet.h"

using namespace devices;
using devices::ui::CBoatShapeDesignDlg;

namespace {

// Stands in for the user at the dialog's prompts: notices are kept in order and OK/Cancel
// questions get `ok`. The hooks hold a pointer to this object, so it must stay at the same address
// for as long as the dialog may prompt.
struct Answers {
    std::vector<QString> messages;
    bool ok = true;

    void attach(CBoatShapeDesignDlg& dialog)
    {
        dialog.m_prompts.inform = [this](const QString& text) { messages.push_back(text); };
        // `ok` is read when the question is put, not when the hook is attached, so a test can
        // change its answer between two clicks.
        dialog.m_prompts.askOkCancel = [this](const QString&, const QString&) { return ok; };
    }
};


// Sends one event straight to the canvas. sendEvent returns only after the canvas has handled it,
// so a check may follow at once and the event can live on the stack.
void mouse(QWidget* canvas, QEvent::Type type, PixelPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    const QPointF local(at.x, at.y);
    // Qt's convention: a release no longer counts its own button among those held, while a move
    // names no button of its own but still lists the held one. Without that, a move would not look
    // like a drag.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, local, canvas->mapToGlobal(local), type == QEvent::MouseMove ? Qt::NoButton : button,
                      held, Qt::NoModifier);
    QApplication::sendEvent(canvas, &event);
}

void click(QWidget* canvas, PixelPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    mouse(canvas, QEvent::MouseButtonPress, at, button);
    mouse(canvas, QEvent::MouseButtonRelease, at, button);
}

// Goes through the view as it is now, so a pixel worked out before a zoom, pan or refit no longer
// marks the same model point.
PixelPoint pixelOf(const CBoatShapeDesignDlg& dialog, double x, double y)
{
    return dialog.View().ModelToPixel(x, y);
}

// Pixel rows grow downwards: a positive dy lowers the model's Y.
PixelPoint shifted(PixelPoint p, int dx, int dy)
{
    return {p.x + dx, p.y + dy};
}

// Pages are 0 for the outline, 1 for anchors and 2 for offsets. This is the text the list shows,
// which can differ from the model until a drag ends or the typed cells are read back.
QString cell(const CBoatShapeDesignDlg& dialog, int page, int row, int column)
{
    return dialog.Page(page)->List()->GetItemText(row, column);
}

// The search goes through nested children too and needs the whole caption to match; null means
// that no box has it.
QCheckBox* checkBox(QWidget& dialog, const char* text)
{
    for (QCheckBox* b : dialog.findChildren<QCheckBox*>())
        if (b->text() == QString::fromUtf8(text))
            return b;
    return nullptr;
}

// Clicks a box only when its state differs, so the result does not depend on the state the dialog
// starts with, and the dialog's own click handling runs as it would for a user.
void setSnaps(QWidget& dialog, bool grid, bool endpoint)
{
    for (auto [text, on] : {std::pair{"网格捕捉", grid}, std::pair{"端点捕捉", endpoint}})
        if (checkBox(dialog, text)->isChecked() != on)
            checkBox(dialog, text)->click();
}

QPushButton* button(QWidget& dialog, const char* text)
{
    for (QPushButton* b : dialog.findChildren<QPushButton*>())
        if (b->text() == QString::fromUtf8(text))
            return b;
    return nullptr;
}

// A hull line, an anchor and an offset point; the offset is added last, so it is the current item.
void openOn(CBoatShapeDesignDlg& dialog)
{
    dialog.m_Shape.outline = {{-2.5, 0, 2.5, 0}};
    dialog.m_Shape.anchors = {{"锚点1", 0, -2, 0}};
    dialog.m_Shape.offsets = {{"GPS1", 0, 5, 1.5}};
    // The shape has to be in place before this: showing the dialog is what the tests rely on to
    // fill the lists and fit the view.
    dialog.show();
}

} // namespace

TEST(BoatDesignDialog, OpensWithTheListsFilledAndTheShapeFitted)
{
    CBoatShapeDesignDlg dialog;
    Answers answers;
    answers.attach(dialog);
    openOn(dialog);
    EXPECT_EQ(dialog.Page(0)->RowCount(), 1);
    EXPECT_EQ(cell(dialog, 0, 0, 0), QStringLiteral("-2.50"));
    EXPECT_EQ(cell(dialog, 2, 0, 3), QStringLiteral("1.50"));
    EXPECT_EQ(dialog.m_Shape.current.kind, 3); // the last row added
    // 30 pixels per 1.25 m is 24 pixels per metre, the factor behind the pixel offsets in the
    // tests that use this shape.
    EXPECT_EQ(dialog.View().scale, (BoatGridScale{1.25, 30}));
    // Y runs from the anchor at -2 to the offset point at 5, and (-2 + 5) / 2 = 1.5: points count
    // in the fit as well as the outline.
    EXPECT_EQ(dialog.View().centreY, 1.5);
    // Filling the lists on opening must not count as an edit by the user.
    EXPECT_EQ(dialog.m_bModified, 0);
}

// One long session in which each step starts from the shape, page and current item that the step
// before left, so reordering the steps changes the expected counts and names.
TEST(BoatDesignDialog, DrawsPlacesDragsAndDeletes)
{
    CBoatShapeDesignDlg dialog;
    Answers answers;
    answers.attach(dialog);
    openOn(dialog);
    QWidget* canvas = dialog.Canvas();
    setSnaps(dialog, true, true);

    // A segment from near the hull line's end (taken exactly) to near a grid node.
    dialog.SelectTool(ui::kToolSegment);
    // About 6 pixels from the line's end, well inside the one-cell (30 pixel) reach of the
    // endpoint snap, which wins over the grid.
    click(canvas, shifted(pixelOf(dialog, 2.5, 0), 5, 4));
    mouse(canvas, QEvent::MouseMove, shifted(pixelOf(dialog, 5, -1.25), 20, -10));
    testsupport::saveScreenshot(dialog, QStringLiteral("boat_design_drawing"));
    // (5, -1.25) is a node of the 1.25 m grid. An error of 3 and 4 pixels is under half a cell (15
    // pixels), so the grid snap brings the click back to the node; the hull line's end, some 67
    // pixels off, is too far to attract it.
    click(canvas, shifted(pixelOf(dialog, 5, -1.25), 3, -4));
    ASSERT_EQ(dialog.m_Shape.outline.size(), 2u);
    const BoatDesignShape& drawn = dialog.m_Shape.outline[1];
    // Compared exactly, because the endpoint snap hands over the stored coordinate; the grid end
    // below is worked back from a pixel and gets a tolerance.
    EXPECT_EQ(drawn.x1, 2.5);
    EXPECT_EQ(drawn.y1, 0);
    EXPECT_DOUBLE_EQ(drawn.x2, 5);
    EXPECT_DOUBLE_EQ(drawn.y2, -1.25);
    EXPECT_EQ(cell(dialog, 0, 1, 3), QStringLiteral("-1.25"));
    EXPECT_EQ(dialog.m_bModified, 1);
    // A second click on the start's own pixel ends a segment without making one.
    click(canvas, pixelOf(dialog, -5, 2.5));
    click(canvas, pixelOf(dialog, -5, 2.5));
    EXPECT_EQ(dialog.m_Shape.outline.size(), 2u);

    // Anchors and offsets take the next free names.
    dialog.SelectTool(ui::kToolAnchor);
    click(canvas, pixelOf(dialog, -5, 5));
    dialog.SelectTool(ui::kToolOffset);
    click(canvas, pixelOf(dialog, 6.25, 5));
    ASSERT_EQ(dialog.m_Shape.anchors.size(), 2u);
    EXPECT_EQ(dialog.m_Shape.anchors[1].name, "锚点2");
    ASSERT_EQ(dialog.m_Shape.offsets.size(), 2u);
    // "GPS1" lacks the prefix "偏移", so it does not count and numbering starts at 1, whereas "锚点1"
    // made the new anchor number 2.
    EXPECT_EQ(dialog.m_Shape.offsets[1].name, "偏移1");
    EXPECT_EQ(dialog.Tabs()->GetCurSel(), 2);

    // A drag moves the point at once but rewrites its row only when the button goes up.
    dialog.SelectTool(ui::kToolSelect);
    // With a snap on, the release could pull the point to a node or another point, and the
    // distances below would no longer be plain pixels divided by 24.
    setSnaps(dialog, false, false);
    // Drawing has already set the flag; clearing it lets the checks below show that only the
    // release sets it again.
    dialog.m_bModified = 0;
    const PixelPoint from = pixelOf(dialog, -5, 5);
    mouse(canvas, QEvent::MouseButtonPress, from);
    EXPECT_EQ(dialog.m_Shape.current.kind, 2);
    EXPECT_EQ(dialog.Tabs()->GetCurSel(), 1);
    // 24 pixels are 1 m at this scale: X goes from -5 to -4.
    mouse(canvas, QEvent::MouseMove, shifted(from, 24, 0));
    EXPECT_DOUBLE_EQ(dialog.m_Shape.anchors[1].x, -4);
    EXPECT_EQ(cell(dialog, 1, 1, 1), QStringLiteral("-5.00"));
    EXPECT_EQ(dialog.m_bModified, 0);
    // Offsets are counted from the press, not from the last move: 48 pixels right and 24 up in
    // all, so (-5, 5) ends at (-3, 6).
    mouse(canvas, QEvent::MouseMove, shifted(from, 48, -24));
    mouse(canvas, QEvent::MouseButtonRelease, shifted(from, 48, -24));
    EXPECT_EQ(cell(dialog, 1, 1, 1), QStringLiteral("-3.00"));
    EXPECT_EQ(cell(dialog, 1, 1, 2), QStringLiteral("6.00"));
    EXPECT_EQ(dialog.m_bModified, 1);

    // The Delete key deletes the current item; "删除" the current row of the page shown.
    QTest::keyClick(canvas, Qt::Key_Delete);
    EXPECT_EQ(dialog.m_Shape.anchors.size(), 1u);
    EXPECT_EQ(dialog.Page(1)->RowCount(), 1);
    // The dragged anchor was row 1; with it gone the remaining row becomes current, which gives
    // the button below a row to delete.
    EXPECT_EQ(dialog.Page(1)->GetCurrentRow(), 0);
    // The press that began the drag had already brought the anchor page to the front, so this acts
    // on anchors.
    button(dialog, "删除")->click();
    EXPECT_TRUE(dialog.m_Shape.anchors.empty());
    EXPECT_EQ(dialog.Page(1)->RowCount(), 0);
    EXPECT_EQ(dialog.m_Shape.current.kind, 0);
}

// The endpoint snap skips the current item. A click near the selected segment's end must therefore
// start the new line at the raw pixel instead of on that end.
TEST(BoatDesignDialog, SelectingASegmentEndKeepsItFromTheSnap)
{
    CBoatShapeDesignDlg dialog;
    Answers answers;
    answers.attach(dialog);
    openOn(dialog);
    QWidget* canvas = dialog.Canvas();
    click(canvas, shifted(pixelOf(dialog, 2.5, 0), 2, 2));
    EXPECT_EQ(dialog.m_Shape.current.kind, 12);
    EXPECT_EQ(dialog.Tabs()->GetCurSel(), 0);
    // The grid snap is off because it would also move the click, and the start could then not be
    // compared with the bare pixel.
    setSnaps(dialog, false, true);
    dialog.SelectTool(ui::kToolSegment);
    const PixelPoint near = shifted(pixelOf(dialog, 2.5, 0), 5, 0);
    click(canvas, near);
    click(canvas, pixelOf(dialog, 5, 5));
    ASSERT_EQ(dialog.m_Shape.outline.size(), 2u);
    double x = 0, y = 0;
    dialog.View().PixelToModel(near, x, y);
    // Exact equality holds because the expected value comes from the same pixel-to-model
    // conversion; a snapped start would be 2.5.
    EXPECT_EQ(dialog.m_Shape.outline[1].x1, x);
    // A right click returns to the select tool.
    mouse(canvas, QEvent::MouseButtonPress, pixelOf(dialog, 0, 0), Qt::RightButton);
    EXPECT_EQ(dialog.Tool(), ui::kToolSelect);
}

TEST(BoatDesignDialog, ARightClickOnARowMarksItsItemWithoutEditing)
{
    CBoatShapeDesignDlg dialog;
    Answers answers;
    answers.attach(dialog);
    dialog.m_Shape.anchors = {{"a", 0, 0, 0}, {"b", 1, 1, 0}};
    dialog.show();
    // The page is brought to the front before the row rectangles are taken. They are in viewport
    // coordinates, which is why the clicks go to the viewport and not to the list.
    dialog.Tabs()->SetCurSel(1);
    CListCtrlBoatEx* list = dialog.Page(1)->List();
    const QPoint row1 = list->visualItemRect(list->topLevelItem(1)).center();
    const QPoint row0 = list->visualItemRect(list->topLevelItem(0)).center();
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, row0);
    EXPECT_EQ(dialog.m_Shape.current.kind, 2);
    EXPECT_EQ(dialog.m_Shape.current.row, 0);
    EXPECT_EQ(list->CurrentEdit(), nullptr);
    // A left click makes the row current for the page's commands but reports nothing.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row1);
    EXPECT_EQ(dialog.Page(1)->GetCurrentRow(), 1);
    // Still row 0 from the right click: the page's current row and the shape's current item are
    // separate and may differ.
    EXPECT_EQ(dialog.m_Shape.current.row, 0);
}

TEST(BoatDesignDialog, KeysZoomPanAndRebuildFromTypedCells)
{
    CBoatShapeDesignDlg dialog;
    Answers answers;
    answers.attach(dialog);
    openOn(dialog);
    QWidget* canvas = dialog.Canvas();
    QTest::keyClick(canvas, Qt::Key_Minus);
    EXPECT_EQ(dialog.View().scale, (BoatGridScale{2.5, 30}));
    QTest::keyClick(canvas, Qt::Key_Plus);
    // Plus and Equal both zoom in, one step each: 2.5 to 1.25 to 0.625.
    QTest::keyClick(canvas, Qt::Key_Equal);
    EXPECT_EQ(dialog.View().scale, (BoatGridScale{0.625, 30}));
    const double centreX = dialog.View().centreX;
    QTest::keyClick(canvas, Qt::Key_Left);
    // One arrow key moves the centre by one grid cell, 0.625 m at this scale.
    EXPECT_DOUBLE_EQ(dialog.View().centreX, centreX + 0.625);

    // A typed cell reaches the model with F5, with every digit typed.
    dialog.Page(2)->List()->SetItemText(0, 2, QStringLiteral("7.125"));
    // Writing the cell text alone leaves the model as it was.
    EXPECT_EQ(dialog.m_Shape.offsets[0].y, 5);
    QTest::keyClick(canvas, Qt::Key_F5);
    EXPECT_EQ(dialog.m_Shape.offsets[0].y, 7.125);
}

TEST(BoatDesignDialog, ANameWithABlankIsRefused)
{
    CBoatShapeDesignDlg dialog;
    Answers answers;
    answers.attach(dialog);
    openOn(dialog);
    dialog.activateWindow();
    // Moving the focus is what ends the cell edit below, and focus changes take effect only in an
    // active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    CListCtrlBoatEx* list = dialog.Page(2)->List();
    dialog.Tabs()->SetCurSel(2);
    // The first name is refused and the second accepted, so exactly one message over both rounds
    // shows that the check neither misses a blank nor objects to a good name.
    for (const char* typed : {"GPS 2", "GPS2"}) {
        CListCellEdit* edit = list->EditSubItem(0, 0);
        ASSERT_NE(edit, nullptr);
        edit->setText(QString::fromUtf8(typed));
        dialog.Canvas()->setFocus();
        // Waits with the event loop running, since the edit may close only after the focus change
        // has been handled.
        QTRY_VERIFY(list->CurrentEdit() == nullptr);
    }
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_EQ(answers.messages[0], QString::fromUtf8(kBoatNameSpaceMessage));
    // Unlike text set by SetItemText, a finished edit reaches the model without F5.
    EXPECT_EQ(dialog.m_Shape.offsets[0].name, "GPS2");
    EXPECT_EQ(list->GetItemText(0, 0), QStringLiteral("GPS2"));
}

TEST(BoatDesignDialog, OkKeepsTheDialogOpenWhenTheFileCannotBeWritten)
{
    QTemporaryDir dir;
    const std::filesystem::path boat = dir.filePath("Boat").toStdString();
    std::filesystem::create_directory(boat); // a folder where the file should go: root cannot write it either
    CBoatShapeDesignDlg dialog;
    Answers answers;
    answers.attach(dialog);
    dialog.m_strShapeFile = boat;
    openOn(dialog);
    dialog.SelectTool(ui::kToolOffset);
    // Adds a second offset point: it sets the modified flag, which the failed save must leave set,
    // and it is what the saved copy is checked for.
    click(dialog.Canvas(), pixelOf(dialog, 1, 1));
    button(dialog, "确定")->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.m_bAccepted, 0);
    EXPECT_EQ(dialog.m_bModified, 1);
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_EQ(answers.messages[0], QStringLiteral("船形文件存储失败！"));

    // Saved elsewhere with "另存" (".shp" added), then OK to a writable file.
    const QString copy = dir.filePath("boat1");
    dialog.m_prompts.saveFile = [&](const QString&) { return copy; };
    button(dialog, "另存")->click();
    EXPECT_EQ(answers.messages.back(), QStringLiteral("船形数据保存成功！"));
    CBoatShape saved;
    saved.ReadShapeFile((copy + QStringLiteral(".shp")).toStdString());
    EXPECT_EQ(saved.offsets.size(), 2u);
    // No folder stands at this path, so the same button can now write the file, close the dialog
    // and clear the flag.
    dialog.m_strShapeFile = dir.filePath("Boat2").toStdString();
    button(dialog, "确定")->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_bAccepted, 1);
    EXPECT_EQ(dialog.m_bModified, 0);
}

TEST(BoatDesignDialog, ClearAndHelp)
{
    CBoatShapeDesignDlg dialog;
    Answers answers;
    answers.attach(dialog);
    openOn(dialog);
    int helpShown = 0;
    // Receives the help dialog in place of the usual way of running it, so the test can count the
    // call and capture the window without anyone closing it.
    dialog.m_prompts.runHelp = [&](QDialog& help) {
        ++helpShown;
        testsupport::saveScreenshot(help, QStringLiteral("boat_design_help"));
    };
    button(dialog, "帮助")->click();
    EXPECT_EQ(helpShown, 1);
    // Cancel first: the outline must survive, which shows that clearing waits for the answer.
    answers.ok = false;
    button(dialog, "清除")->click();
    EXPECT_EQ(dialog.m_Shape.outline.size(), 1u);
    answers.ok = true;
    button(dialog, "清除")->click();
    EXPECT_TRUE(dialog.m_Shape.outline.empty());
    EXPECT_EQ(dialog.Page(2)->RowCount(), 0);
    EXPECT_EQ(dialog.m_bModified, 1);
    // "增加" adds a row whose edit brings it into the model; until then F5 does.
    dialog.Tabs()->SetCurSel(1);
    button(dialog, "增加")->click();
    // The clearing emptied the anchors, so numbering starts again at 1.
    EXPECT_EQ(cell(dialog, 1, 0, 0), QStringLiteral("锚点1"));
    QTest::keyClick(dialog.Canvas(), Qt::Key_F5);
    ASSERT_EQ(dialog.m_Shape.anchors.size(), 1u);
    EXPECT_EQ(dialog.m_Shape.anchors[0].name, "锚点1");
}
