/*
 * Edits the cells of a flat QTreeWidget in place. A left click or a navigation key leads to
 * EditSubItem(), which lays a CListCellEdit over the cell and gives it the focus. Losing the focus
 * is what ends an edit: it emits EditEnded once, the list passes a text that was not cancelled to
 * OnCellEdited(), and the edit deletes itself. Enter, Escape and the user's scrolling therefore
 * only move the focus. m_nEditRow and m_nEditCol hold the cell that the navigation keys start
 * from; the derived lists decide how columns are stepped and what becomes of an edited text.
 */
#include "platform/ui/list_ctrl_ex.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>

#include "platform/message_ids.h"

namespace {

// Columns narrower than this are hidden helpers, never edited.
constexpr int kMinEditableWidth = 5;
constexpr int kCellEditId = 101;

bool isNavKey(int key)
{
    return key == Qt::Key_Tab || key == Qt::Key_Right || key == Qt::Key_Left || key == Qt::Key_Up ||
           key == Qt::Key_Down;
}

// Replaces only the height of the size hint; the width still follows the cell's content.
class RowHeightDelegate : public QStyledItemDelegate {
public:
    RowHeightDelegate(int height, QObject* parent) : QStyledItemDelegate(parent), m_height(height) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), m_height};
    }

private:
    int m_height;
};

} // namespace

// ---- CListCellEdit ----

CListCellEdit::CListCellEdit(int row, int column, const QString& initialText, NavKey navKey, QWidget* parent)
    : QLineEdit(parent), m_nRow(row), m_nColumn(column), m_strInitial(initialText), m_navKey(std::move(navKey))
{
    setObjectName(QStringLiteral("cellEdit%1").arg(kCellEditId));
    if (parent)
        setFont(parent->font());
    setText(initialText);
    selectAll();
}

// Tab has to be caught here, because QWidget::event() uses it to move the focus before
// keyPressEvent() would see it.
bool CListCellEdit::event(QEvent* event)
{
    // Tab moves to the next cell instead of the next control of the dialog.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab && m_navKey && m_navKey(key->key()))
            return true;
    }
    return QLineEdit::event(event);
}

// Navigation keys go to the list first, so Left and Right change the cell and do not move the text
// cursor. The callback may open another edit, whose setFocus() ends this one while the call is
// still running; deleteLater() keeps this object valid until control is back in the event loop.
void CListCellEdit::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (isNavKey(key) && m_navKey && m_navKey(key))
        return;
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Both end the edit by giving the focus back to the list; only Escape drops the text.
        m_bCancelled = key == Qt::Key_Escape;
        // The parent is the list's viewport and its parent the list, as EditSubItem() sets it up.
        // Moving the focus there runs focusOutEvent(), so m_bCancelled must be set by now.
        if (parentWidget() && parentWidget()->parentWidget())
            parentWidget()->parentWidget()->setFocus(Qt::OtherFocusReason);
        else
            clearFocus();
        return;
    }
    // The base class goes first, so that the width is measured with the new character in the text.
    QLineEdit::keyPressEvent(event);
    if (!event->text().isEmpty())
        widenToText();
}

// Grows the edit up to the viewport's right edge and never shrinks it. A text of 100 pixels needs
// 113: at x 200 in a viewport of 300 it gets 100. In a viewport of 250 the limit is 50, and an
// edit already 60 wide stays at 60.
void CListCellEdit::widenToText()
{
    const int needed = fontMetrics().horizontalAdvance(text()) + 5 + 2 * 4; // frame and margins
    if (needed <= width() || !parentWidget())
        return;
    const int limit = parentWidget()->width() - x();
    resize(std::min(needed, std::max(limit, width())), height());
}

void CListCellEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (m_bEnded)
        return;
    // Set before the signal and hide(), since either can bring another focus-out event; the edit
    // is reported and deleted once.
    m_bEnded = true;
    emit EditEnded(m_nRow, m_nColumn, m_bCancelled ? QString() : text(), m_bCancelled);
    hide();
    deleteLater();
}

// ---- CEditableListCtrl ----

CEditableListCtrl::CEditableListCtrl(QWidget* parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    header()->setMinimumSectionSize(0); // narrow helper columns stay narrow
    setColumnCount(0);
    // The user's scrolling ends a running cell edit; scrolling that brings a cell into view does not.
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()})
        connect(bar, &QScrollBar::actionTriggered, this, [this] { setFocus(Qt::OtherFocusReason); });
}

CEditableListCtrl::~CEditableListCtrl()
{
    // The edit is a child of the viewport and outlives this body. Still connected, it could report
    // a lost focus while the base class is torn down and run the lambda on members already gone.
    if (m_pEdit)
        m_pEdit->disconnect(this);
}

// Returns the index really used: one past the end is reduced to an append, a negative one gives
// -1. Qt can only add a column at the right end, so headings, alignments and widths are saved
// first, extended at the wanted place and set again.
int CEditableListCtrl::InsertColumn(int column, const QString& heading, Qt::Alignment format, int width)
{
    if (column < 0)
        return -1;
    column = std::min(column, m_nColumns);
    QStringList headings;
    std::vector<Qt::Alignment> aligns;
    for (int c = 0; c < m_nColumns; ++c) {
        headings << headerItem()->text(c);
        aligns.push_back(Qt::Alignment(headerItem()->textAlignment(c)));
    }
    std::vector<int> widths;
    for (int c = 0; c < m_nColumns; ++c)
        widths.push_back(columnWidth(c));
    headings.insert(column, heading);
    aligns.insert(aligns.begin() + column, format);
    widths.insert(widths.begin() + column, width);
    ++m_nColumns;
    setColumnCount(m_nColumns);
    // Existing rows keep their cells: the texts right of the new column move one place.
    for (int r = 0; r < topLevelItemCount(); ++r) {
        QTreeWidgetItem* item = topLevelItem(r);
        // Runs from right to left, so that each text is read before it is overwritten: inserting
        // at 1 among three columns copies 2 to 3, then 1 to 2, and column 1 is emptied.
        for (int c = m_nColumns - 1; c > column; --c)
            item->setText(c, item->text(c - 1));
        item->setText(column, QString());
    }
    setHeaderLabels(headings);
    for (int c = 0; c < m_nColumns; ++c) {
        headerItem()->setTextAlignment(c, aligns[size_t(c)] | Qt::AlignVCenter);
        setColumnWidth(c, widths[size_t(c)]);
        for (int r = 0; r < topLevelItemCount(); ++r)
            topLevelItem(r)->setTextAlignment(c, aligns[size_t(c)] | Qt::AlignVCenter);
    }
    return column;
}

// Moves everything right of the column one place to the left and then drops the last column:
// deleting 1 of four copies 2 to 1 and 3 to 2.
bool CEditableListCtrl::DeleteColumn(int column)
{
    if (column < 0 || column >= m_nColumns)
        return false;
    for (int r = 0; r < topLevelItemCount(); ++r) {
        QTreeWidgetItem* item = topLevelItem(r);
        for (int c = column; c + 1 < m_nColumns; ++c) {
            item->setText(c, item->text(c + 1));
            item->setTextAlignment(c, Qt::Alignment(item->textAlignment(c + 1)));
        }
    }
    QTreeWidgetItem* head = headerItem();
    for (int c = column; c + 1 < m_nColumns; ++c) {
        head->setText(c, head->text(c + 1));
        head->setTextAlignment(c, Qt::Alignment(head->textAlignment(c + 1)));
        setColumnWidth(c, columnWidth(c + 1));
    }
    --m_nColumns;
    setColumnCount(m_nColumns);
    return true;
}

// Returns the row really used; row 9 in a list of three rows is appended as row 3.
int CEditableListCtrl::InsertItem(int row, const QString& text)
{
    if (row < 0)
        return -1;
    row = std::min(row, topLevelItemCount());
    auto* item = new QTreeWidgetItem;
    // Alignment is kept per item and not per column, so a new row copies it from the header.
    for (int c = 0; c < m_nColumns; ++c)
        item->setTextAlignment(c, Qt::Alignment(headerItem()->textAlignment(c)));
    item->setText(0, text);
    insertTopLevelItem(row, item);
    return row;
}

bool CEditableListCtrl::SetItemText(int row, int column, const QString& text)
{
    QTreeWidgetItem* item = topLevelItem(row);
    // The column is checked here because setText() past the last column would make the tree add
    // columns.
    if (!item || column < 0 || column >= m_nColumns)
        return false;
    item->setText(column, text);
    return true;
}

QString CEditableListCtrl::GetItemText(int row, int column) const
{
    const QTreeWidgetItem* item = topLevelItem(row);
    return item ? item->text(column) : QString();
}

// The cell in viewport coordinates, cut off at the viewport's right edge; it scrolls when the
// cell's left edge is out of sight. Unscrolled columns of 100, 80 and 120 in a viewport of 250
// give column 2 the pixels 180 to 249.
QRect CEditableListCtrl::CellRect(int row, int column)
{
    QTreeWidgetItem* item = topLevelItem(row);
    const QRect bounds = visualItemRect(item);
    const int offset = header()->sectionPosition(column); // sum of the widths before the column
    int left = bounds.left() + offset;
    const QRect client = viewport()->rect();
    if (left < client.left() || left > client.right()) {
        // ScrollPerPixel makes the bar's value a pixel offset, which this line relies on. The bar
        // stops at its maximum, so the column may not reach the left edge and its place is read
        // again.
        horizontalScrollBar()->setValue(offset);
        left = visualItemRect(item).left() + offset;
    }
    const int right = std::min(left + columnWidth(column), client.right() + 1);
    return QRect(QPoint(left, bounds.top()), QPoint(right - 1, bounds.bottom()));
}

CListCellEdit* CEditableListCtrl::EditSubItem(int row, int column)
{
    QTreeWidgetItem* item = topLevelItem(row);
    if (!item)
        return nullptr;
    scrollToItem(item, QAbstractItemView::EnsureVisible);
    if (!viewport()->rect().contains(visualItemRect(item)))
        return nullptr;
    if (column < 0 || column >= header()->count() || columnWidth(column) < kMinEditableWidth)
        return nullptr;
    const QRect cell = CellRect(row, column);
    auto* edit = new CListCellEdit(row, column, item->text(column), [this](int key) { return HandleNavKey(key); },
                                   viewport());
    const auto align = Qt::Alignment(headerItem()->textAlignment(column)) & Qt::AlignHorizontal_Mask;
    edit->setAlignment((align ? align : Qt::AlignLeft) | Qt::AlignVCenter);
    edit->setGeometry(cell);
    connect(edit, &CListCellEdit::EditEnded, this, [this, edit](int r, int c, const QString& text, bool cancelled) {
        // When a navigation key opens the next edit, m_pEdit already points to that one as the old
        // edit reports its end; the comparison keeps the new pointer.
        if (m_pEdit == edit)
            m_pEdit = nullptr;
        if (!cancelled)
            OnCellEdited(r, c, text);
    });
    m_pEdit = edit;
    edit->show();
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    return edit;
}

void CEditableListCtrl::OnCellEdited(int row, int column, const QString& text)
{
    SetItemText(row, column, text);
}

// Walks the column widths from the row's left edge, which already includes the scrolling. With
// widths 100 and 80, x 100 is column 0 and x 101 column 1. row is set even when no column is hit
// and the result is false.
bool CEditableListCtrl::CellAt(const QPoint& point, int& row, int& column) const
{
    const QTreeWidgetItem* item = itemAt(point);
    if (!item)
        return false;
    row = indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item));
    const int left = visualItemRect(item).left();
    int start = left;
    for (int c = 0; c < header()->count(); ++c) {
        const int end = start + columnWidth(c);
        // A point on a boundary belongs to the column on its left.
        if (point.x() >= start && point.x() <= end) {
            column = c;
            return true;
        }
        start = end;
    }
    return false;
}

// Serves both the list and a running edit; true means that the key is used up. Columns wrap round
// as StepColumn() decides, rows stop at the first and last.
bool CEditableListCtrl::HandleNavKey(int key)
{
    int row = m_nEditRow, column = m_nEditCol;
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Right:
    case Qt::Key_Left:
        column = StepColumn(m_nEditCol, key != Qt::Key_Left);
        if (column < 0)
            return true; // no other editable column: the key is taken, the cell stays
        break;
    case Qt::Key_Up:
        if (row > 0)
            --row;
        break;
    case Qt::Key_Down:
        if (row < topLevelItemCount() - 1)
            ++row;
        break;
    default:
        return false;
    }
    // Stored even if EditSubItem() then refuses the cell, so the next key steps on past a column
    // that is too narrow.
    m_nEditRow = row;
    m_nEditCol = column;
    if (m_nEditCol < m_nColumns)
        EditSubItem(m_nEditRow, m_nEditCol);
    return true;
}

bool CEditableListCtrl::event(QEvent* event)
{
    // HandleNavKey() takes Tab in every case, so Tab does not leave the list.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab &&
        HandleNavKey(Qt::Key_Tab))
        return true;
    return QTreeWidget::event(event);
}

void CEditableListCtrl::keyPressEvent(QKeyEvent* event)
{
    if (isNavKey(event->key()) && HandleNavKey(event->key()))
        return;
    QTreeWidget::keyPressEvent(event);
}

void CEditableListCtrl::mousePressEvent(QMouseEvent* event)
{
    QTreeWidget::mousePressEvent(event);
    // The right button only selects: a row chosen that way is then deleted with the Delete key,
    // which an edit box opened over the cell would swallow.
    if (event->button() != Qt::LeftButton)
        return;
    int row = 0, column = 0;
    if (!CellAt(event->position().toPoint(), row, column) || column >= m_nColumns || !CanEditColumn(column))
        return;
    // Unlike the navigation keys, a click moves the stored cell only when an edit really opened.
    if (EditSubItem(row, column)) {
        m_nEditRow = row;
        m_nEditCol = column;
    }
}

void CEditableListCtrl::wheelEvent(QWheelEvent* event)
{
    setFocus(Qt::MouseFocusReason); // ends a running cell edit
    QTreeWidget::wheelEvent(event);
}

// ---- CListCtrlEx ----

CListCtrlEx::CListCtrlEx(QWidget* parent) : CEditableListCtrl(parent) {}

void CListCtrlEx::SetRowHeight(int height)
{
    if (height < 0)
        return;
    m_nRowHeight = height;
    QAbstractItemDelegate* old = itemDelegate();
    setItemDelegate(new RowHeightDelegate(height, this));
    // A view does not delete the delegate it gives up, so the old one is removed here, but only if
    // this list is its parent.
    if (old && old->parent() == this)
        old->deleteLater();
}

// Only the read-only columns are listed, each once, so a single erase makes a column editable
// again.
void CListCtrlEx::SetColumnEditable(int column, bool editable)
{
    auto it = std::find(m_arrReadOnlyCols.begin(), m_arrReadOnlyCols.end(), column);
    if (editable && it != m_arrReadOnlyCols.end())
        m_arrReadOnlyCols.erase(it);
    else if (!editable && it == m_arrReadOnlyCols.end())
        m_arrReadOnlyCols.push_back(column);
}

bool CListCtrlEx::IsColumnEditable(int column) const
{
    return std::find(m_arrReadOnlyCols.begin(), m_arrReadOnlyCols.end(), column) == m_arrReadOnlyCols.end();
}

bool CListCtrlEx::CanEditColumn(int column) const
{
    return CEditableListCtrl::CanEditColumn(column) && IsColumnEditable(column);
}

// Tries each other column once, wrapping round, and gives -1 when none is editable. The added n
// keeps the remainder from being negative: back from 0 among four columns gives (-1 + 4) % 4 = 3.
// With no or one column the loop does not run.
int CListCtrlEx::StepColumn(int from, bool forward) const
{
    const int n = ColumnCount();
    for (int step = 1; step < n; ++step) {
        const int column = forward ? (from + step) % n : ((from - step) % n + n) % n;
        if (IsColumnEditable(column))
            return column;
    }
    return -1;
}

// ---- CListCtrlBoatEx ----

CListCtrlBoatEx::CListCtrlBoatEx(QWidget* parent) : CEditableListCtrl(parent) {}

int CListCtrlBoatEx::StepColumn(int from, bool forward) const
{
    const int n = ColumnCount();
    // Without columns the remainder below would divide by zero.
    if (n == 0)
        return -1;
    return forward ? (from + 1) % n : ((from - 1) % n + n) % n;
}

// A text that the check refuses is neither stored nor announced, so the cell keeps its old one.
// Storing comes before the message, so that its receiver finds the new text in the list.
void CListCtrlBoatEx::OnCellEdited(int row, int column, const QString& text)
{
    if (m_cellCheck && !m_cellCheck(row, column, text))
        return;
    CEditableListCtrl::OnCellEdited(row, column, text);
    if (m_hNotifyWnd)
        platform::sendMessage(m_hNotifyWnd, platform::msg::WM_BOATLIST_EDITED, 0, row);
}
