/*
 * Shows the outline, anchor and offset tables as editable rows of text and tells an owner window
 * when a row is selected, edited or deleted. One page class serves the three tables, and a small
 * spec picks the columns and how a row is read. The cell text is the data: a report parses the row
 * afresh into a BoatShapeItem and sends it with WM_BOATLIST_ITEM. A finished cell edit comes back
 * from the list control as WM_BOATLIST_EDITED and is passed on as a report of the whole row. Until
 * the owner handle is set, reports are dropped. A plain help dialog closes the file.
 */
#include "devices/ui/boat_list_pages.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidgetItem>
#include <QVBoxLayout>
#include <cstdio>

#include "devices/boat_design_geometry.h"
#include "platform/c_number.h"
#include "platform/message_ids.h"
#include "platform/ui/list_ctrl_ex.h"
#include "platform/ui/number_field.h"

namespace devices::ui {

namespace {

constexpr int kRowHeight = 18;

const char* const kShapeTitles[] = {"开始X", "开始Y", "结束X", "结束Y"};
const int kShapeWidths[] = {110, 110, 110, 110};
const char* const kAnchorTitles[] = {"名称", "X", "Y"};
const int kAnchorWidths[] = {80, 120, 120};
const char* const kOffsetTitles[] = {"名称", "X", "Y", "H"};
const int kOffsetWidths[] = {80, 120, 120, 100};

// The first value is the kind the page code branches on, the last the column count. That count
// must match the length of both arrays, because the constructor indexes titles and widths by it.
const BoatListPageSpec kShapePage{1, "", kShapeTitles, kShapeWidths, 4};
const BoatListPageSpec kAnchorPage{2, "锚点", kAnchorTitles, kAnchorWidths, 3};
const BoatListPageSpec kOffsetPage{3, "偏移", kOffsetTitles, kOffsetWidths, 4};

// Rounds to two decimals, and the rounded text is what RowItem later reads: 1.236 is shown as
// "1.24" and reported as 1.24.
QString number(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    return QString::fromLatin1(text);
}

// The cells hold only numbers the cell check took, or those the page wrote itself.
double cellNumber(const CListCtrlBoatEx& list, int row, int column)
{
    return platform::parseWholeFinite(list.GetItemText(row, column).toStdString()).value_or(0.0);
}

} // namespace

CBoatShapeListPage::CBoatShapeListPage(const BoatListPageSpec& spec, QWidget* parent)
    : QWidget(parent), m_spec(spec), m_pList(new CListCtrlBoatEx(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_pList);
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pList->setStyleSheet(QStringLiteral("QTreeView::item { height: %1px; }").arg(kRowHeight));
    for (int c = 0; c < m_spec.columns; ++c)
        m_pList->InsertColumn(c, QString::fromUtf8(m_spec.titles[c]), Qt::AlignLeft, m_spec.widths[c]);
    m_pList->SetNotifyWindow(hwnd());
    setFocusProxy(m_pList);
    // Two filters are needed because key presses reach the list itself while mouse presses go to
    // its viewport.
    m_pList->installEventFilter(this);
    m_pList->viewport()->installEventFilter(this);
    m_inform = [this](const QString& text) { QMessageBox::warning(this, QStringLiteral("提示"), text); };
    // A refused cell keeps its old text: every cell the drawing reads holds a number it can draw.
    m_pList->SetCellCheck([this](int, int column, const QString& text) {
        // On the point pages column 0 is a name and has its own rule; on the outline page column 0
        // is a coordinate and takes the number check below.
        if (m_spec.kind != 1 && column == 0) {
            const char* refusal = BoatPointNameRefusal(text.toStdString());
            if (refusal)
                m_inform(QString::fromUtf8(refusal));
            return refusal == nullptr;
        }
        double value = 0.0;
        // Only the refusal text matters here; the parsed value is dropped, since the cell keeps
        // text.
        const QString refusal = NumberFieldRefusal(text, -kMaxBoatMetres, kMaxBoatMetres, value);
        if (!refusal.isEmpty())
            m_inform(NamedRefusal(QString::fromUtf8(m_spec.titles[column]), refusal));
        return refusal.isEmpty();
    });
    connect(m_pList, &QTreeWidget::itemPressed, this, [this] { OnListPressed(); });
}

CBoatShapeListPage::~CBoatShapeListPage()
{
    unregisterReceiver();
}

int CBoatShapeListPage::RowCount() const
{
    return m_pList->topLevelItemCount();
}

// The column order here must match the one RowItem reads. The page's own kind, not item.kind,
// decides which half of the item is used.
void CBoatShapeListPage::SetRowTexts(int row, const BoatShapeItem& item)
{
    QStringList texts;
    if (m_spec.kind == 1) {
        const BoatDesignShape& s = item.segment;
        texts = {number(s.x1), number(s.y1), number(s.x2), number(s.y2)};
    } else {
        texts = {QString::fromStdString(item.point.name), number(item.point.x), number(item.point.y)};
        if (m_spec.kind == 3)
            texts << number(item.point.z);
    }
    for (int c = 0; c < texts.size(); ++c)
        m_pList->SetItemText(row, c, texts[c]);
}

// The texts go in before SelectRow, because selecting sends a report that reads the cells back.
// The owner therefore gets a kBoatRowSelected message during this call.
void CBoatShapeListPage::AddRow(const BoatShapeItem& item)
{
    const int row = m_pList->InsertItem(RowCount(), QString());
    SetRowTexts(row, item);
    SelectRow(row);
    m_pList->scrollToItem(m_pList->topLevelItem(row));
}

// Sends kBoatRowSelected, not kBoatRowEdited, for the changed row. A row out of range is ignored.
void CBoatShapeListPage::UpdateRow(int row, const BoatShapeItem& item)
{
    if (row < 0 || row >= RowCount())
        return;
    SetRowTexts(row, item);
    SelectRow(row);
    m_pList->scrollToItem(m_pList->topLevelItem(row));
}

bool CBoatShapeListPage::DeleteRow(int row)
{
    if (row < 0 || row >= RowCount())
        return false;
    // Reported while the row still exists, since the report needs its text and index; afterwards
    // the rows below move up by one.
    Report(row, kBoatRowDeleted);
    // takeTopLevelItem hands the item over to the caller, so it has to be deleted here.
    delete m_pList->takeTopLevelItem(row);
    m_nCurrentRow = -1;
    return true;
}

// A row out of range changes nothing and reports nothing, which lets callers pass row - 1
// unchecked.
void CBoatShapeListPage::SelectRow(int row)
{
    if (row < 0 || row >= RowCount())
        return;
    QTreeWidgetItem* item = m_pList->topLevelItem(row);
    m_pList->setCurrentItem(item);
    item->setSelected(true);
    m_nCurrentRow = row;
    Report(row, kBoatRowSelected);
}

std::string CBoatShapeListPage::NewPointName() const
{
    std::vector<std::string> names;
    for (int r = 0; r < RowCount(); ++r)
        names.push_back(m_pList->GetItemText(r, 0).toStdString());
    // The qualifier is required: inside the class the plain name finds this member function and
    // hides the free one.
    return devices::NewPointName(m_spec.prefix, names);
}

// The row must exist; callers check it first. An anchor has no H column, so its z is set to 0.
BoatShapeItem CBoatShapeListPage::RowItem(int row) const
{
    BoatShapeItem item;
    item.kind = m_spec.kind;
    item.row = row;
    if (m_spec.kind == 1) {
        item.segment = {cellNumber(*m_pList, row, 0), cellNumber(*m_pList, row, 1), cellNumber(*m_pList, row, 2),
                        cellNumber(*m_pList, row, 3)};
    } else {
        item.point.name = m_pList->GetItemText(row, 0).toStdString();
        item.point.x = cellNumber(*m_pList, row, 1);
        item.point.y = cellNumber(*m_pList, row, 2);
        item.point.z = m_spec.kind == 3 ? cellNumber(*m_pList, row, 3) : 0.0;
    }
    return item;
}

// Sends no report itself: the owner hears of the row through onMessage once the list control
// announces an edit. The zeros make the number cells parse before the user has typed anything.
void CBoatShapeListPage::AddBlankRow()
{
    const QString name = QString::fromStdString(NewPointName());
    const int row = m_pList->InsertItem(RowCount(), m_spec.kind == 1 ? QStringLiteral("0") : name);
    for (int c = 1; c < m_spec.columns; ++c)
        m_pList->SetItemText(row, c, QStringLiteral("0"));
    m_pList->setFocus(Qt::OtherFocusReason);
    m_pList->EditSubItem(row, 0);
}

// Unlike DeleteRow, this sends no reports, so the caller must clear its own copy of the items.
void CBoatShapeListPage::DeleteAllRows()
{
    m_pList->clear();
    m_nCurrentRow = -1;
}

void CBoatShapeListPage::Report(int row, BoatListAction action)
{
    if (!m_hOwner)
        return;
    // The item lives on this stack frame and travels as a bare pointer, so the receiver must copy
    // whatever it keeps beyond the call.
    BoatShapeItem item = RowItem(row);
    platform::sendMessage(m_hOwner, platform::msg::WM_BOATLIST_ITEM, reinterpret_cast<platform::WPARAM>(&item),
                          action);
}

int CBoatShapeListPage::FirstSelectedRow() const
{
    const auto selected = m_pList->selectedItems();
    return selected.isEmpty() ? -1 : m_pList->indexOfTopLevelItem(selected.front());
}

// A left click only makes the row current; a right click also marks the row's item in the drawing.
void CBoatShapeListPage::OnListPressed()
{
    m_nCurrentRow = FirstSelectedRow();
    if (m_lastPressButton == Qt::RightButton && m_nCurrentRow >= 0)
        Report(m_nCurrentRow, kBoatRowSelected);
}

// lParam carries the edited row. The range check drops a row that is no longer in the list.
platform::LRESULT CBoatShapeListPage::onMessage(platform::UINT msg, platform::WPARAM, platform::LPARAM lParam)
{
    if (msg != platform::msg::WM_BOATLIST_EDITED)
        return 0;
    const int row = int(lParam);
    if (row >= 0 && row < RowCount()) {
        Report(row, kBoatRowEdited);
        m_nCurrentRow = row;
    }
    return 0;
}

bool CBoatShapeListPage::eventFilter(QObject* watched, QEvent* event)
{
    // itemPressed does not say which button was used, so it is noted here, before the list handles
    // the press and OnListPressed runs.
    if (watched == m_pList->viewport() && event->type() == QEvent::MouseButtonPress)
        m_lastPressButton = static_cast<QMouseEvent*>(event)->button();
    if (watched == m_pList && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        // Copied first because DeleteRow resets m_nCurrentRow to -1. Deleting row 2 then selects
        // row 1; deleting row 0 asks for row -1, which SelectRow ignores, so no row is current and
        // a further Delete does nothing until one is chosen.
        const int row = m_nCurrentRow;
        DeleteRow(row);
        SelectRow(row - 1);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

CBoatShapeDesignShapeDlg::CBoatShapeDesignShapeDlg(QWidget* parent) : CBoatShapeListPage(kShapePage, parent) {}
CBoatShapeDesignAnchorDlg::CBoatShapeDesignAnchorDlg(QWidget* parent) : CBoatShapeListPage(kAnchorPage, parent) {}
CBoatShapeDesignOffsetDlg::CBoatShapeDesignOffsetDlg(QWidget* parent) : CBoatShapeListPage(kOffsetPage, parent) {}

CBoatShapeDesignHelpDlg::CBoatShapeDesignHelpDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("船形设计帮助"));
    // Lines the continuation lines up under the first shortcut: the label before it has six
    // full-width characters, about as wide as 12 spaces in a font where a space is half as wide.
    const QString indent(12, QLatin1Char(' '));
    const QString lines[] = {
        QStringLiteral("1.如果选择“网格捕捉”，在鼠标画图时将会自动移动到网格上。"),
        QStringLiteral("2.如果选择“点捕捉”，在鼠标画图时将会自动移动到船线的端点上。"),
        QStringLiteral("3.如果同时选择“网格捕捉”和“点捕捉”，就会先进行点捕捉，再\n进行网格捕捉。"),
        QStringLiteral("4.删除时请用鼠标右键单击选中要删除的那行，然后按“Delete”键\n  或按“删除”按钮进行删除。"),
        QStringLiteral("5.按“F5”进行刷新。"),
        QStringLiteral("6.按鼠标右键取消画图或屏幕移动功能。"),
        QStringLiteral("快捷键提示：按“＋”进行船形放大。\n") + indent + QStringLiteral("按“－”进行船形缩小。\n\n") +
            indent + QStringLiteral("按向上方向键将图形向上移动。\n") + indent +
            QStringLiteral("按向下方向键将图形向下移动。\n") + indent + QStringLiteral("按向左方向键将图形向左移动。\n") +
            indent + QStringLiteral("按向右方向键将图形向右移动。"),
    };
    auto* layout = new QVBoxLayout(this);
    for (const QString& text : lines)
        layout->addWidget(new QLabel(text, this));
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
}

} // namespace devices::ui
