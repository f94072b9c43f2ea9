/*
 * Edits a vessel shape held twice: as the vectors of m_Shape, which the canvas paints, and as the
 * rows of three list pages, where row i stands for element i. Edits in a page arrive as messages
 * and OnBoatListItem carries them into the vectors; drawing and dragging on the canvas change the
 * shape and then the page. Fitting and saving rebuild the vectors from the rows first, so rows
 * missing from a page are lost from the model. m_Shape.current is a separate copy of the selected
 * item, and selecting a row in code replaces it through the same messages.
 */
#include "devices/ui/boat_design_dlg.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdio>

#include "platform/message_ids.h"
#include "platform/ui/list_ctrl_ex.h"
#include "platform/ui/tab_sheet.h"

namespace devices::ui {

namespace {

constexpr int kCanvasWidth = 480;
constexpr int kCanvasHeight = 320;
constexpr int kIconSize = 24;
const char* const kSaved = "船形数据保存成功！";
const char* const kSaveFailed = "船形文件存储失败！";
const char* const kAskSave = "数据已经改变,是否需要保存?";
const char* const kAskClear = "是否要清除所有数据？";
const char* const kFilter = "船形文件(*.shp)";
const char* const kPageTitles[] = {"船形数据", "锚点数据", "偏移数据"};

bool isSegmentKind(int kind)
{
    // 1 is a whole segment; SelectHit keeps 11 and 12 for a hit on one of its ends. Points have
    // the kinds 2 and 3.
    return kind == 1 || kind == 11 || kind == 12;
}

QString cursorText(const char* axis, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%s: %.2f", axis, value);
    return QString::fromUtf8(text);
}

// The pictures of the tool, zoom and fit buttons: each shows what its button does.
QIcon toolIcon(int which)
{
    QPixmap pixmap(kIconSize, kIconSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.5));
    // The number is the button's place in BuildToolColumn: 0 to 4 are the tools, 5 to 7 the zoom
    // and fit commands. A new button has to be added in both.
    switch (which) {
    case 0: // select: an arrow pointer
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygon({{6, 3}, {6, 19}, {10, 15}, {14, 21}, {16, 20}, {12, 14}, {18, 14}}));
        break;
    case 1: // segment
        p.drawLine(4, 19, 19, 4);
        p.fillRect(2, 17, 4, 4, Qt::black);
        p.fillRect(17, 2, 4, 4, Qt::black);
        break;
    // The canvas symbol reaches 8 pixels to each side, so around (12, 12) it covers 4 to 20 and
    // fits the 24-pixel icon.
    case 2: CBoatDesignCanvas::DrawAnchorMark(p, {12, 12}); break;
    case 3: CBoatDesignCanvas::DrawOffsetMark(p, {12, 12}); break;
    case 4: // pan: arrows to four sides
        p.drawLine(12, 3, 12, 21);
        p.drawLine(3, 12, 21, 12);
        p.drawPolyline(QPolygon({{9, 6}, {12, 3}, {15, 6}}));
        p.drawPolyline(QPolygon({{9, 18}, {12, 21}, {15, 18}}));
        p.drawPolyline(QPolygon({{6, 9}, {3, 12}, {6, 15}}));
        p.drawPolyline(QPolygon({{18, 9}, {21, 12}, {18, 15}}));
        break;
    case 5: // zoom in, zoom out: a lens with + or -
    case 6:
        p.drawEllipse(3, 3, 13, 13);
        p.drawLine(14, 14, 21, 21);
        p.drawLine(6, 9, 13, 9);
        if (which == 5)
            p.drawLine(9, 6, 9, 13);
        break;
    default: // fit: a frame with corner arrows
        p.drawRect(7, 7, 10, 10);
        p.drawLine(2, 2, 6, 6);
        p.drawLine(22, 2, 18, 6);
        p.drawLine(2, 22, 6, 18);
        p.drawLine(22, 22, 18, 18);
        break;
    }
    return QIcon(pixmap);
}

} // namespace

CBoatShapeDesignDlg::CBoatShapeDesignDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("船形设计"));
    // The pages are created without a parent and owned by these pointers, although the tab sheet
    // shows them; the destructor therefore deletes the sheet first.
    m_pages[0] = std::make_unique<CBoatShapeDesignShapeDlg>();
    m_pages[1] = std::make_unique<CBoatShapeDesignAnchorDlg>();
    m_pages[2] = std::make_unique<CBoatShapeDesignOffsetDlg>();
    // Every dialog box goes through a replaceable function, so the handlers below never open one
    // directly.
    m_prompts.inform = [this](const QString& text) { QMessageBox::information(this, QString(), text); };
    m_prompts.askOkCancel = [this](const QString& text, const QString& caption) {
        return QMessageBox::question(this, caption, text, QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
    };
    const QString filter = QString::fromUtf8(kFilter);
    // The filter is captured by value because the function outlives this constructor. The start
    // folder is read when the box opens, so a later change to it counts.
    m_prompts.openFile = [this, filter](const QString& title) {
        return QFileDialog::getOpenFileName(this, title, QString::fromStdString(m_strStartFolder.string()), filter);
    };
    m_prompts.saveFile = [this, filter](const QString& title) {
        return QFileDialog::getSaveFileName(this, title, QString::fromStdString(m_strStartFolder.string()), filter);
    };
    m_prompts.runHelp = [](QDialog& help) { help.exec(); };
    BuildControls();
}

CBoatShapeDesignDlg::~CBoatShapeDesignDlg()
{
    unregisterReceiver();
    delete m_pTab; // gives the pages back before they go
}

void CBoatShapeDesignDlg::BuildControls()
{
    // The canvas keeps references to these three members, so they are changed in place and need no
    // handing over; Repaint is enough.
    m_pCanvas = new CBoatDesignCanvas(m_Shape, m_view, m_overlay, this);
    m_pCanvas->setFixedSize(kCanvasWidth, kCanvasHeight);
    // Set by hand because a widget that is not shown yet gets its resize event only later, and the
    // view needs a size before that.
    m_view.width = kCanvasWidth;
    m_view.height = kCanvasHeight;
    m_pCanvas->onLeftDown = [this](PixelPoint p) { OnLButtonDown(p); };
    m_pCanvas->onMove = [this](PixelPoint p) { OnMouseMove(p); };
    m_pCanvas->onLeftUp = [this](PixelPoint p) { OnLButtonUp(p); };
    m_pCanvas->onRightDown = [this](PixelPoint) { OnRButtonDown(); };

    m_pTab = new CTabSheet(this);
    for (int i = 0; i < 3; ++i) {
        m_pTab->AddPage(QString::fromUtf8(kPageTitles[i]), m_pages[i].get());
        // Looks up m_prompts.inform at the time of the call, so a function put there later serves
        // the pages too.
        m_pages[i]->m_inform = [this](const QString& text) { m_prompts.inform(text); };
    }
    m_pTab->setMinimumHeight(150);

    auto* top = new QHBoxLayout;
    top->addWidget(m_pCanvas);
    top->addLayout(BuildToolColumn());
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_pTab);
    layout->addLayout(BuildBottomRow());
}

QLayout* CBoatShapeDesignDlg::BuildToolColumn()
{
    auto* column = new QVBoxLayout;
    const char* const tips[] = {"选择", "画船线", "锚点", "偏移点", "移动", "放大", "缩小", "全图"};
    for (int i = 0; i < 8; ++i) {
        auto* button = new QToolButton(this);
        button->setIcon(toolIcon(i));
        button->setIconSize(QSize(kIconSize, kIconSize));
        button->setToolTip(QString::fromUtf8(tips[i]));
        column->addWidget(button);
        if (i < 5) {
            // A click on the tool already active unchecks its button; SelectTool then sets all
            // five again, so exactly the active one stays down.
            button->setCheckable(true);
            m_toolButtons[i] = button;
            connect(button, &QToolButton::clicked, this, [this, i] { SelectTool(i); });
        }
    }
    // Finds buttons by their position in the column, so nothing may be inserted ahead of them, and
    // the cast holds only for the eight tool buttons.
    auto buttonAt = [column](int i) { return static_cast<QToolButton*>(column->itemAt(i)->widget()); };
    connect(buttonAt(5), &QToolButton::clicked, this, [this] { ZoomIn(); });
    connect(buttonAt(6), &QToolButton::clicked, this, [this] { ZoomOut(); });
    connect(buttonAt(7), &QToolButton::clicked, this, [this] { OnFit(); });
    column->addStretch();
    m_pCursorText[0] = new QLabel(QStringLiteral("X:"), this);
    m_pCursorText[1] = new QLabel(QStringLiteral("Y:"), this);
    column->addWidget(m_pCursorText[0]);
    column->addWidget(m_pCursorText[1]);
    column->addWidget(new QLabel(QStringLiteral("单位: 米"), this));
    return column;
}

QLayout* CBoatShapeDesignDlg::BuildBottomRow()
{
    auto* row = new QHBoxLayout;
    m_pGridSnap = new QCheckBox(QStringLiteral("网格捕捉"), this);
    m_pEndpointSnap = new QCheckBox(QStringLiteral("端点捕捉"), this);
    connect(m_pGridSnap, &QCheckBox::toggled, this, [this](bool on) { m_snaps.grid = on; });
    connect(m_pEndpointSnap, &QCheckBox::toggled, this, [this](bool on) { m_snaps.endpoint = on; });
    row->addWidget(m_pGridSnap);
    row->addWidget(m_pEndpointSnap);
    row->addStretch();
    const std::pair<const char*, void (CBoatShapeDesignDlg::*)()> buttons[] = {
        {"打开", &CBoatShapeDesignDlg::OnOpen},     {"另存", &CBoatShapeDesignDlg::OnSaveAs},
        {"清除", &CBoatShapeDesignDlg::OnClear},    {"增加", &CBoatShapeDesignDlg::OnAddRow},
        {"删除", &CBoatShapeDesignDlg::OnDeleteRow}, {"确定", &CBoatShapeDesignDlg::OnOK},
        {"取消", nullptr},                            {"帮助", &CBoatShapeDesignDlg::OnHelp},
    };
    for (const auto& [text, handler] : buttons) {
        auto* button = new QPushButton(QString::fromUtf8(text), this);
        // Enter must not press one of these, as it would with auto-default buttons in a dialog.
        button->setAutoDefault(false);
        // The entry without a handler is the cancel button, which closes through reject() and
        // saves nothing.
        if (handler)
            connect(button, &QPushButton::clicked, this, handler);
        else
            connect(button, &QPushButton::clicked, this, &QDialog::reject);
        row->addWidget(button);
    }
    return row;
}

void CBoatShapeDesignDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Later shows, for example after hiding, keep the view, tool and selection as they were.
    if (!m_bInitialised) {
        m_bInitialised = true;
        OnInitDialog();
    }
}

void CBoatShapeDesignDlg::OnInitDialog()
{
    m_pTab->Show();
    // The owner has to be known before the lists are filled, since each added row is reported to
    // it.
    for (auto& page : m_pages)
        page->SetOwner(hwnd());
    // Resets scale and centre, but also the frame size, which is therefore put back at once.
    m_view = {};
    m_view.width = m_pCanvas->width();
    m_view.height = m_pCanvas->height();
    SelectTool(kToolSelect);
    m_pTab->SetCurSel(0);
    m_bSegmentInProgress = false;
    // The point (-1, -1) means "none" in the pan and drag members.
    m_panStart = m_panLast = {-1, -1};
    m_bModified = 0;
    // Must come before OnFit, which rebuilds the model from the rows: with the lists still empty
    // it would clear the shape.
    FillListsFromModel();
    OnFit();
    // Keys reach the dialog wherever the focus is, except inside a list page, which has its own.
    for (QWidget* child : findChildren<QWidget*>())
        if (!m_pTab->isAncestorOf(child) && child != m_pTab)
            child->installEventFilter(this);
}

void CBoatShapeDesignDlg::FillListsFromModel()
{
    // Old rows go first, otherwise the new ones would start at a higher row than their index in
    // the model.
    for (auto& page : m_pages)
        page->DeleteAllRows();
    // Each AddRow reports its row as selected, so the last item added ends up current.
    for (int i = 0; i < (int)m_Shape.outline.size(); ++i)
        m_pages[0]->AddRow({1, m_Shape.outline[i], {}, i});
    for (int i = 0; i < (int)m_Shape.anchors.size(); ++i)
        m_pages[1]->AddRow({2, {}, m_Shape.anchors[i], i});
    for (int i = 0; i < (int)m_Shape.offsets.size(); ++i)
        m_pages[2]->AddRow({3, {}, m_Shape.offsets[i], i});
}

platform::LRESULT CBoatShapeDesignDlg::onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (msg == platform::msg::WM_BOATLIST_ITEM && wParam)
        OnBoatListItem(*reinterpret_cast<const BoatShapeItem*>(wParam), lParam);
    return 0;
}

void CBoatShapeDesignDlg::OnBoatListItem(const BoatShapeItem& item, platform::LPARAM action)
{
    // Row 2 of a list of 3 replaces the last element, while row 3 is new to the model and is
    // appended. A negative row is appended as well.
    const auto replaceOrAppend = [&item](auto& list, const auto& value) {
        if (item.row >= 0 && item.row < (int)list.size())
            list[item.row] = value;
        else
            list.push_back(value);
    };
    // A row the model does not hold is ignored, so deleting one that never reached the vectors
    // does no harm.
    const auto remove = [&item](auto& list) {
        if (item.row >= 0 && item.row < (int)list.size())
            list.erase(list.begin() + item.row);
    };
    if (action == kBoatRowEdited) {
        // Edits are taken for whole items only; the end kinds 11 and 12 exist for dragging and are
        // turned into 1 before a row is updated.
        if (item.kind == 1 || item.kind == 2 || item.kind == 3) {
            if (item.kind == 1)
                replaceOrAppend(m_Shape.outline, item.segment);
            else
                replaceOrAppend(item.kind == 2 ? m_Shape.anchors : m_Shape.offsets, item.point);
            m_Shape.current = item;
        }
        m_bModified = 1;
    } else if (action == kBoatRowDeleted) {
        if (item.kind == 1)
            remove(m_Shape.outline);
        else if (item.kind == 2 || item.kind == 3)
            remove(item.kind == 2 ? m_Shape.anchors : m_Shape.offsets);
        // Elements behind the erased one have moved down by one, so a row number kept in current
        // could now mean another item.
        m_Shape.current.kind = 0;
        m_bModified = 1;
    } else if (action == kBoatRowSelected) {
        m_Shape.current = item;
    }
    Repaint();
}

void CBoatShapeDesignDlg::RebuildModelFromLists()
{
    // Row order becomes vector order again. The selection in current is not touched.
    m_Shape.outline.clear();
    m_Shape.anchors.clear();
    m_Shape.offsets.clear();
    for (int r = 0; r < m_pages[0]->RowCount(); ++r)
        m_Shape.outline.push_back(m_pages[0]->RowItem(r).segment);
    for (int r = 0; r < m_pages[1]->RowCount(); ++r)
        m_Shape.anchors.push_back(m_pages[1]->RowItem(r).point);
    for (int r = 0; r < m_pages[2]->RowCount(); ++r)
        m_Shape.offsets.push_back(m_pages[2]->RowItem(r).point);
}

CBoatShapeListPage* CBoatShapeDesignDlg::PageOf(int kind) const
{
    // Kinds 1, 11 and 12 give page 0, kind 2 page 1 and kind 3 page 2. Kind 0, no selection, gives
    // null.
    if (isSegmentKind(kind))
        return m_pages[0].get();
    if (kind == 2 || kind == 3)
        return m_pages[kind - 1].get();
    return nullptr;
}

CBoatShapeListPage* CBoatShapeDesignDlg::ShowPageOf(int kind)
{
    CBoatShapeListPage* page = PageOf(kind);
    // With kind 0 the tab stays and null is returned. SelectHit uses the result unchecked, which
    // is why it deals with kind 0 beforehand.
    if (page)
        m_pTab->SetCurSel(m_pTab->indexOf(page));
    return page;
}

void CBoatShapeDesignDlg::Repaint()
{
    m_pCanvas->update();
}

// ---- commands

void CBoatShapeDesignDlg::SelectTool(int tool)
{
    m_nTool = tool;
    for (int i = 0; i < 5; ++i)
        m_toolButtons[i]->setChecked(i == tool);
    m_pCanvas->setCursor(tool == kToolSelect ? Qt::ArrowCursor
                         : tool == kToolPan  ? Qt::OpenHandCursor
                                             : Qt::CrossCursor);
    // The three drawing tools bring up the list they add to: tool 1 shows tab 0, tool 3 shows tab
    // 2.
    if (tool >= kToolSegment && tool <= kToolOffset)
        m_pTab->SetCurSel(tool - 1);
    // Forgets the last pan position, so a press and release without a move does not shift the
    // view.
    if (tool == kToolPan)
        m_panLast = {-1, -1};
}

void CBoatShapeDesignDlg::ZoomIn()
{
    m_view.scale = NextZoomInStep(m_view.scale);
    Repaint();
}

void CBoatShapeDesignDlg::ZoomOut()
{
    m_view.scale = NextZoomOutStep(m_view.scale);
    Repaint();
}

void CBoatShapeDesignDlg::OnFit()
{
    // The fit is computed from the rows as they stand, so the view covers what the lists show.
    RebuildModelFromLists();
    FitView(m_view, m_Shape);
    Repaint();
}

void CBoatShapeDesignDlg::OnOpen()
{
    const QString path = m_prompts.openFile(QStringLiteral("打开船形文件"));
    if (path.isEmpty())
        return;
    m_Shape.ReadShapeFile(path.toStdString());
    // The rows have to take over the new shape before OnFit, which would otherwise put the old
    // rows back into the model.
    FillListsFromModel();
    OnFit();
}

void CBoatShapeDesignDlg::OnSaveAs()
{
    QString path = m_prompts.saveFile(QStringLiteral("保存船形文件"));
    if (path.isEmpty())
        return;
    // Only the file name is tested, not the folders: "boat" becomes "boat.shp", and "boat.shp"
    // stays as it is.
    if (!QFileInfo(path).fileName().contains(QStringLiteral("shp")))
        path += QStringLiteral(".shp");
    // m_bModified is left alone here, so OnOK still offers to save changes to the dialog's own
    // file.
    RebuildModelFromLists();
    m_prompts.inform(QString::fromUtf8(m_Shape.WriteShapeFile(path.toStdString()) == 1 ? kSaved : kSaveFailed));
}

void CBoatShapeDesignDlg::OnClear()
{
    if (!m_prompts.askOkCancel(QString::fromUtf8(kAskClear), QStringLiteral("提示")))
        return;
    m_Shape.outline.clear();
    m_Shape.anchors.clear();
    m_Shape.offsets.clear();
    // The rows must go along with the vectors, or the next fit or save would rebuild the old shape
    // from them.
    for (auto& page : m_pages)
        page->DeleteAllRows();
    m_Shape.current.kind = 0;
    m_bModified = 1;
    Repaint();
}

void CBoatShapeDesignDlg::OnAddRow()
{
    m_pages[m_pTab->GetCurSel()]->AddBlankRow();
}

void CBoatShapeDesignDlg::OnDeleteRow()
{
    CBoatShapeListPage* page = m_pages[m_pTab->GetCurSel()].get();
    const int row = page->GetCurrentRow();
    if (page->DeleteRow(row)) {
        // The selection moves to the row above: after row 4 is deleted, row 3 is selected.
        page->SelectRow(row - 1);
        page->setFocus();
    }
    if (PageOf(m_Shape.current.kind) == page && m_Shape.current.row == row) {
        m_Shape.current.kind = 0;
        Repaint();
    }
}

void CBoatShapeDesignDlg::DeleteCurrentItem()
{
    // Copied because deleting and selecting rows report back to OnBoatListItem, which changes
    // m_Shape.current while the old row number is still needed below.
    const BoatShapeItem current = m_Shape.current;
    if (CBoatShapeListPage* page = PageOf(current.kind)) {
        page->DeleteRow(current.row);
        page->SelectRow(current.row - 1);
    }
}

void CBoatShapeDesignDlg::OnHelp()
{
    CBoatShapeDesignHelpDlg help(this);
    m_prompts.runHelp(help);
}

// Saves before closing. The caller takes the shape over only when it is in the file: a write that
// fails keeps the dialog open, so the user can save elsewhere or cancel.
void CBoatShapeDesignDlg::OnOK()
{
    if (m_bModified && m_prompts.askOkCancel(QString::fromUtf8(kAskSave), QString())) {
        if (!m_strShapeFile.empty()) {
            RebuildModelFromLists();
            // The rows were just read back into the model, so the file gets what the lists show.
            // Any result but 1 counts as failure, and returning here leaves m_bModified set for
            // the next try.
            if (m_Shape.WriteShapeFile(m_strShapeFile) != 1) {
                m_prompts.inform(QString::fromUtf8(kSaveFailed));
                return;
            }
            m_prompts.inform(QString::fromUtf8(kSaved));
            m_bModified = 0;
        }
        m_bAccepted = 1;
    }
    // Reached also when nothing changed or the user declined to save, so the dialog result does
    // not say whether the shape was saved; m_bAccepted does.
    accept();
}

// ---- keys

bool CBoatShapeDesignDlg::HandleKey(int key, const QString& text)
{
    // An arrow key moves the drawing by one grid cell in its direction, so the centre goes the
    // opposite way: with 5 m cells, Left takes centreX from 10 to 15 and the shape appears one
    // cell further left.
    const double m = m_view.scale.cellMetres;
    // Compared as text, so plus works from the main keys and the number pad; "=" spares the Shift
    // key where both share one.
    if (text == QLatin1String("+") || text == QLatin1String("="))
        ZoomIn();
    else if (text == QLatin1String("-"))
        ZoomOut();
    else if (key == Qt::Key_Delete)
        DeleteCurrentItem();
    else if (key == Qt::Key_F5)
        RebuildModelFromLists();
    else if (key == Qt::Key_Left)
        m_view.centreX += m;
    else if (key == Qt::Key_Right)
        m_view.centreX -= m;
    else if (key == Qt::Key_Up)
        m_view.centreY -= m;
    else if (key == Qt::Key_Down)
        m_view.centreY += m;
    else
        return false;
    Repaint();
    return true;
}

bool CBoatShapeDesignDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // A key used here is kept from the child. Any other, such as Tab, goes on to it as usual.
        if (HandleKey(key->key(), key->text()))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void CBoatShapeDesignDlg::keyPressEvent(QKeyEvent* event)
{
    // Serves keys that arrive while the dialog itself has the focus, as after a click on the
    // canvas. Escape is passed on and still closes the dialog.
    if (!HandleKey(event->key(), event->text()))
        QDialog::keyPressEvent(event);
}

// ---- mouse

void CBoatShapeDesignDlg::SetCursorFor(PixelPoint point)
{
    if (!m_view.Contains(point))
        m_pCanvas->setCursor(Qt::ArrowCursor);
    else if (m_nTool == kToolPan)
        m_pCanvas->setCursor(Qt::ClosedHandCursor);
    else if (m_nTool != kToolSelect)
        m_pCanvas->setCursor(Qt::CrossCursor);
}

void CBoatShapeDesignDlg::OnLButtonDown(PixelPoint point)
{
    setFocus();
    m_bButtonDown = true;
    // Cleared on each press, so the first move of a drag is measured from m_downPoint and not from
    // the end of an earlier drag.
    m_lastDrag = {-1, -1};
    SetCursorFor(point);
    if (m_nTool == kToolPan) {
        // The start is taken only when no pan is pending; FinishPan clears it for the next one.
        if (m_panStart == PixelPoint{-1, -1})
            m_panStart = point;
        return;
    }
    m_downPoint = point;
    if (m_nTool == kToolSelect)
        SelectHit(HitTestSelect(m_view, m_Shape, point));
    else if (m_nTool == kToolSegment)
        AddDrawnSegment(point);
    else
        AddDrawnPoint(point);
}

void CBoatShapeDesignDlg::SelectHit(const BoatShapeItem& hit)
{
    if (hit.kind == 0) {
        // Only kind and row are cleared; the old coordinates stay in current but are not drawn
        // with kind 0.
        m_Shape.current.kind = 0;
        m_Shape.current.row = -1;
    } else if (isSegmentKind(hit.kind)) {
        CBoatShapeListPage* page = ShowPageOf(hit.kind);
        page->SelectRow(hit.row); // reports the whole segment, but the end that was hit is dragged
        m_Shape.current = hit;
        page->setFocus();
    } else {
        CBoatShapeListPage* page = ShowPageOf(hit.kind);
        // For points current is not assigned here: the selection report of the page sets it.
        page->SelectRow(hit.row);
        page->setFocus();
    }
    Repaint();
}

void CBoatShapeDesignDlg::AddDrawnSegment(PixelPoint point)
{
    PixelPoint pixel = point;
    double x = 0.0, y = 0.0;
    // Snapping may move the pixel as well as give the model position, so the clicked point is kept
    // apart for the frame tests.
    SnapPoint(m_view, m_Shape, m_snaps, pixel, x, y);
    if (!m_bSegmentInProgress) {
        if (!m_view.Contains(point))
            return;
        m_segmentStartPixel = pixel;
        m_segmentStartX = x, m_segmentStartY = y;
        // The band starts with no length at the first click; OnMouseMove then stretches it, with
        // the button up or down.
        m_overlay = {true, pixel, pixel, false, {}, {}};
        m_bSegmentInProgress = true;
        Repaint();
        return;
    }
    m_bSegmentInProgress = false;
    m_overlay.rubberBand = false;
    // A second click that lands on the start pixel, perhaps through snapping, gives up the segment
    // instead of storing one without length.
    if (pixel == m_segmentStartPixel) {
        Repaint();
        return;
    }
    if (m_view.Contains(point)) {
        const BoatDesignShape segment{m_segmentStartX, m_segmentStartY, x, y};
        // The size before the append is the new row: with 4 segments stored, row 4 is added and
        // the segment becomes element 4. The report from AddRow only selects, so the vector has to
        // be extended separately.
        ShowPageOf(1)->AddRow({1, segment, {}, (int)m_Shape.outline.size()});
        m_Shape.outline.push_back(segment);
        m_bModified = 1;
    }
    m_pages[0]->setFocus();
    Repaint();
}

void CBoatShapeDesignDlg::AddDrawnPoint(PixelPoint point)
{
    if (!m_view.Contains(point))
        return;
    PixelPoint pixel = point;
    double x = 0.0, y = 0.0;
    SnapPoint(m_view, m_Shape, m_snaps, pixel, x, y);
    const int kind = m_nTool == kToolAnchor ? 2 : 3;
    auto& list = kind == 2 ? m_Shape.anchors : m_Shape.offsets;
    // The page is needed before the point is built, because it supplies the name. As with
    // segments, the row number is the list size before the append.
    CBoatShapeListPage* page = ShowPageOf(kind);
    const BoatDesignPoint added{page->NewPointName(), x, y, 0.0};
    page->AddRow({kind, {}, added, (int)list.size()});
    list.push_back(added);
    m_bModified = 1;
    Repaint();
}

void CBoatShapeDesignDlg::OnMouseMove(PixelPoint point)
{
    if (!m_view.Contains(point))
        return;
    double x = 0.0, y = 0.0;
    m_view.PixelToModel(point, x, y);
    // Shows the position under the pointer without snapping, so it can differ from the point a
    // click would store.
    m_pCursorText[0]->setText(cursorText("X", x));
    m_pCursorText[1]->setText(cursorText("Y", y));
    SetCursorFor(point);
    if (m_nTool == kToolSelect && m_bButtonDown) {
        if (m_lastDrag == PixelPoint{-1, -1})
            m_lastDrag = m_downPoint;
        // Each move adds only the step since the last one. At 0.1 m per pixel, going from (100,
        // 100) to (110, 95) moves the item by 1.0 and 0.5 m; the y difference is reversed because
        // pixels count downwards.
        const double dx = (point.x - m_lastDrag.x) * m_view.MetresPerPixel();
        const double dy = (m_lastDrag.y - point.y) * m_view.MetresPerPixel();
        m_lastDrag = point;
        MoveCurrentItem(m_Shape, dx, dy);
        Repaint();
    } else if (m_nTool == kToolSegment && m_bSegmentInProgress) {
        PixelPoint pixel = point;
        SnapPoint(m_view, m_Shape, m_snaps, pixel, x, y);
        m_overlay.rubberBand = true;
        m_overlay.bandFrom = m_segmentStartPixel;
        m_overlay.bandTo = pixel;
        Repaint();
    } else if (m_nTool == kToolPan && m_bButtonDown && m_panStart != PixelPoint{-1, -1}) {
        // Only the line is drawn while dragging; the view itself moves once, on release.
        m_panLast = point;
        m_overlay.panLine = true;
        m_overlay.panFrom = m_panStart;
        m_overlay.panTo = point;
        Repaint();
    }
}

void CBoatShapeDesignDlg::OnLButtonUp(PixelPoint point)
{
    m_bButtonDown = false;
    SetCursorFor(point);
    // A release on the pixel of the press was a plain click, which selects without storing a move.
    if (m_nTool == kToolSelect && !(point == m_downPoint))
        FinishSelectDrag(point);
    else if (m_nTool == kToolPan)
        FinishPan();
    // Cleared only now, because FinishSelectDrag still needs the last position.
    m_lastDrag = {-1, -1};
}

void CBoatShapeDesignDlg::FinishSelectDrag(PixelPoint point)
{
    // Without a handled move, for instance when the pointer stayed outside the frame, the whole
    // distance from the press is still to be applied.
    const PixelPoint last = m_lastDrag == PixelPoint{-1, -1} ? m_downPoint : m_lastDrag;
    if (!FinishDrag(m_view, m_Shape, m_snaps, last, point))
        return;
    const BoatShapeItem stored = m_Shape.current;
    CBoatShapeListPage* page = ShowPageOf(stored.kind);
    // The page's own kind replaces 11 or 12, so the row gets a whole segment even when only one
    // end was dragged.
    page->UpdateRow(stored.row, {page->Kind(), stored.segment, stored.point, stored.row});
    m_Shape.current = stored; // the row's texts carry two decimals; the item keeps every digit
    m_bModified = 1;
    page->setFocus();
    Repaint();
}

void CBoatShapeDesignDlg::FinishPan()
{
    if (m_panStart != PixelPoint{-1, -1} && m_panLast != PixelPoint{-1, -1} && m_panStart != m_panLast) {
        // The centre moves against the drag so that the drawing follows the pointer: at 0.1 m per
        // pixel, a pan from (100, 100) to (140, 80) changes centreX by -4 m and centreY by -2 m.
        m_view.centreX += (m_panStart.x - m_panLast.x) * m_view.MetresPerPixel();
        m_view.centreY += (m_panLast.y - m_panStart.y) * m_view.MetresPerPixel();
    }
    // Done even when nothing moved, since OnLButtonDown accepts a new start only after the old one
    // is cleared.
    m_panStart = m_panLast = {-1, -1};
    m_overlay.panLine = false;
    Repaint();
}

void CBoatShapeDesignDlg::OnRButtonDown()
{
    SelectTool(kToolSelect);
}

} // namespace devices::ui
