/*
 * Builds the dialogs that show and edit the attributes of chart entities, and the functions that
 * run them on an existing one. EditAttributes goes through RunEdit: it copies the record into the
 * dialog, exec fills the controls from that copy by OnInitDialog, and accept checks the texts,
 * writes the copy and compares it with a reference taken at the start. The caller's record is
 * written back after OK with a real change. Mode, record and point picker must therefore be set
 * before exec. Survey points have a dialog of their own that shows values and changes nothing.
 */
#include "chart/ui/property_dialogs.h"

#include "platform/ui/dialog_buttons.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

#include "chart/drawing_tools.h"
#include "chart/entity_forms.h"
#include "chart/point_imports.h"
#include "platform/c_number.h"
#include "platform/ui/number_field.h"

namespace chart::ui {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

const QString kPenWidthName = QStringLiteral("线宽");

// Pen styles in the order the style list offers them.
constexpr int kStyleOrder[] = {0, 2, 1, 3, 4};

// Red sits in the low byte: 0x000000FF is pure red and 0x00FF0000 pure blue. Bits above the low 24
// are ignored.
QColor ToQColor(ColorRef c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }
// The general case, a plain copy. For a polyline the compiler prefers the non-template overload
// below, so a template that copies records through Assign keeps the pen without knowing the type.
template <class Record>
void Assign(Record& to, const Record& from)
{
    to = from;
}
// A polyline's copy starts with a new polyline's pen; here the pen is part of what is edited.
void Assign(CDrawSurveyBasePLine& to, const CDrawSurveyBasePLine& from)
{
    to = from;
    to.penColour = from.penColour, to.penWidth = from.penWidth, to.penStyle = from.penStyle;
    to.onScreen = from.onScreen;
}

// The inverse of ToQColor; alpha is dropped. A blue of 1 with no red or green gives 1 << 16 =
// 65536.
ColorRef ToColorRef(const QColor& c) { return ColorRef(c.red()) | ColorRef(c.green()) << 8 | ColorRef(c.blue()) << 16; }

QLineEdit* AddEdit(QFormLayout* form, const QString& label, bool readOnly = false)
{
    auto* e = new QLineEdit;
    e->setReadOnly(readOnly);
    form->addRow(label, e);
    return e;
}

QComboBox* EditableList(std::initializer_list<const char*> items)
{
    auto* c = new QComboBox;
    c->setEditable(true);
    for (const char* i : items)
        c->addItem(QString::fromUtf8(i));
    return c;
}

} // namespace

// A button showing its colour; pressing it opens the colour dialog.
class ColourButton : public QPushButton {
public:
    ColourButton()
    {
        setMinimumWidth(60);
        connect(this, &QPushButton::clicked, this, [this] {
            // The colour dialog returns an invalid colour when it is cancelled, and the button
            // then keeps the one it has.
            const QColor c = QColorDialog::getColor(ToQColor(m_colour), this);
            if (c.isValid())
                SetColor(ToColorRef(c));
        });
    }
    void SetColor(ColorRef c)
    {
        m_colour = c;
        // The colour is drawn in paintEvent, so without this the button would show the old one
        // until some other repaint.
        update();
    }
    ColorRef GetColor() const { return m_colour; }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        // The button paints itself first, else it would cover the swatch. The 6 pixels left free
        // on each side keep its frame visible.
        QPushButton::paintEvent(e);
        QPainter p(this);
        p.fillRect(rect().adjusted(6, 6, -6, -6), ToQColor(m_colour));
    }

private:
    ColorRef m_colour = 0;
};

// Line style (a sample of each pen), width ("1" to "8", free text) and colour, in group "设置".
class PenControls : public QGroupBox {
public:
    PenControls() : QGroupBox(QStringLiteral("设置"))
    {
        auto* form = new QFormLayout(this);
        m_style = new QComboBox;
        // The list position is not the style code: entries follow kStyleOrder, so position 1 holds
        // code 2, dots. Load and Style translate between the two, and a style added to the order
        // needs a pen in sample and a longer loop in Load.
        for (int code : kStyleOrder)
            m_style->addItem(sample(code), QString());
        m_style->setIconSize(QSize(80, 8));
        m_width = EditableList({"1", "2", "3", "4", "5", "6", "7", "8"});
        m_colour = new ColourButton;
        form->addRow(QStringLiteral("线型:"), m_style);
        form->addRow(QStringLiteral("线宽:"), m_width);
        form->addRow(QStringLiteral("颜色:"), m_colour);
    }
    // Finds the position whose code equals style; style 1, for example, stands at position 2. A
    // code that is not in the order leaves the first entry chosen, the solid line. The width goes
    // in as text and is not checked here; the dialogs do that when OK is pressed.
    void Load(ColorRef colour, int width, int style)
    {
        m_colour->SetColor(colour);
        m_width->setCurrentText(QString::number(width));
        m_style->setCurrentIndex(0);
        for (int i = 0; i < 5; ++i)
            if (kStyleOrder[i] == style)
                m_style->setCurrentIndex(i);
    }
    // Shows no choice at all; Style then answers 0, the solid line, if the user picks nothing.
    void NoStyle() { m_style->setCurrentIndex(-1); }
    ColorRef Colour() const { return m_colour->GetColor(); }
    int Style() const { return m_style->currentIndex() < 0 ? 0 : kStyleOrder[m_style->currentIndex()]; }

    QComboBox *m_style, *m_width;
    ColourButton* m_colour;

private:
    // The code is used directly as an index into pens, so it must lie in 0 to 4. The line runs at
    // half the pixmap's height of 8.
    static QIcon sample(int code)
    {
        static const Qt::PenStyle pens[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                            Qt::DashDotDotLine};
        QPixmap pm(80, 8);
        pm.fill(Qt::white);
        QPainter p(&pm);
        p.setPen(QPen(Qt::black, 1, pens[code]));
        p.drawLine(0, 4, 80, 4);
        return QIcon(pm);
    }
};

// ---- shared

AttributeDialog::AttributeDialog(QWidget* parent) : QDialog(parent)
{
    // Messages go through a replaceable function, so a caller can receive them in place of a modal
    // box; an empty function silences them. Mind the order: the text comes first here and the
    // caption second, the other way round in the QMessageBox call.
    m_message = [this](const QString& text, const QString& caption) {
        QMessageBox::information(this, caption, text);
    };
}

int AttributeDialog::exec()
{
    // The controls are filled on each run, before the window opens, so what the caller sets
    // between construction and exec takes effect here.
    OnInitDialog();
    return QDialog::exec();
}

void AttributeDialog::say(const QString& text, const QString& caption)
{
    if (m_message)
        m_message(text, caption);
}

// The accept methods call this before they store anything, so a refused name leaves the record
// alone and the dialog open.
bool AttributeDialog::nameAccepted(const QString& name)
{
    if (NameFitsGraphicsFile(S(name)))
        return true;
    say(QStringLiteral("名称中不能含有逗号"));
    return false;
}

// Accepts the same range on both sides of zero. False means that the user has already been told,
// so callers just return. They pass local copies and not fields of the record, so that a later
// refusal cannot leave the record half changed.
bool AttributeDialog::readCoordinate(QLineEdit* box, double& value)
{
    return ReadNumberField(box, -kMaxGridCoordinate, kMaxGridCoordinate, value, [this, box](const QString& message) {
        say(NamedRefusal(NumberFieldName(this, box), message));
    });
}

bool AttributeDialog::readIntBox(QComboBox* box, const QString& name, int min, int max, int& value)
{
    return ReadIntBox(box, name, min, max, value, [this](const QString& message) { say(message); });
}

// Takes a text and a name instead of a box, because the angle comes from a line edit in the arc
// dialog and from an editable list in the text dialog. An empty refusal means that the number was
// accepted.
bool AttributeDialog::readAngle(const QString& text, const QString& name, double& value)
{
    const QString refusal = NumberFieldRefusal(text, -double(kMaxTextAngle), double(kMaxTextAngle), value);
    if (!refusal.isEmpty())
        say(NamedRefusal(name, refusal));
    return refusal.isEmpty();
}

// ---- line

CAttributeLineDlg::CAttributeLineDlg(QWidget* parent) : AttributeDialog(parent)
{
    setWindowTitle(QStringLiteral("直线属性"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QFormLayout;
    m_name = AddEdit(top, QStringLiteral("线名:"));
    layout->addLayout(top);
    auto* coords = new QGroupBox(QStringLiteral("坐标"));
    auto* form = new QFormLayout(coords);
    // ex and ey refer to the dialog's members, which are set here. The click handler captures the
    // pointers by value, since the references end with this call while the button lives on.
    auto endRow = [&](const QString& lx, const QString& ly, QLineEdit*& ex, QLineEdit*& ey, bool start) {
        ex = new QLineEdit, ey = new QLineEdit;
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(lx));
        row->addWidget(ex);
        row->addWidget(new QLabel(ly));
        row->addWidget(ey);
        auto* pick = new QPushButton(QStringLiteral("选择"));
        connect(pick, &QPushButton::clicked, this, [this, ex, ey] {
            // No picker, or a picker that returns nothing, leaves both boxes as they are. The
            // argument says whether latitude and longitude are wanted; a line lies in grid
            // coordinates.
            if (const auto p = m_pickPoint ? m_pickPoint(false) : std::nullopt)
                ex->setText(Q(p->x)), ey->setText(Q(p->y));
        });
        pick->setEnabled(false);
        // OnInitDialog finds these buttons by the start of their names and enables them when a
        // picker is set; a button with another name would stay disabled.
        pick->setObjectName(start ? QStringLiteral("pickStart") : QStringLiteral("pickEnd"));
        row->addWidget(pick);
        form->addRow(row);
    };
    endRow(QStringLiteral("起点x:"), QStringLiteral("起点y:"), m_startX, m_startY, true);
    endRow(QStringLiteral("终点x:"), QStringLiteral("终点y:"), m_endX, m_endY, false);
    m_azimuth = new QLineEdit, m_distance = new QLineEdit;
    m_azimuth->setReadOnly(true), m_distance->setReadOnly(true);
    m_azimuthLabel = new QLabel(QStringLiteral("方位:")), m_distanceLabel = new QLabel(QStringLiteral("距离:"));
    form->addRow(m_azimuthLabel, m_azimuth);
    form->addRow(m_distanceLabel, m_distance);
    layout->addWidget(coords);
    m_pen = new PenControls;
    layout->addWidget(m_pen);
    layout->addWidget(platform::ui::OkCancelButtons(this));
}

void CAttributeLineDlg::OnInitDialog()
{
    for (auto* b : findChildren<QPushButton*>())
        if (b->objectName().startsWith(QStringLiteral("pick")))
            b->setEnabled(bool(m_pickPoint));
    const bool edit = m_nMode == kEditEntity;
    // Azimuth and distance are worked out from the stored line, so they are hidden for a new one,
    // which has no end points to show yet. They are not worked out again while coordinates are
    // typed.
    for (QWidget* w : {static_cast<QWidget*>(m_azimuth), static_cast<QWidget*>(m_distance),
                       static_cast<QWidget*>(m_azimuthLabel), static_cast<QWidget*>(m_distanceLabel)})
        w->setVisible(edit);
    if (!edit) {
        // A new line starts with a black solid pen of width 1. The coordinate boxes are not
        // filled, and accept insists on all four.
        m_pen->Load(0, 1, 0);
        return;
    }
    // Kept as the state before editing; accept compares the result with it.
    m_reference = m_line;
    m_name->setText(Q(m_line.name));
    m_startX->setText(Q(Fixed3(m_line.start.x))), m_startY->setText(Q(Fixed3(m_line.start.y)));
    m_endX->setText(Q(Fixed3(m_line.end.x))), m_endY->setText(Q(Fixed3(m_line.end.y)));
    m_azimuth->setText(Q(LineAzimuthText(m_line)));
    m_distance->setText(Q(LineLengthText(m_line)));
    m_pen->Load(m_line.penColour, m_line.penWidth, m_line.penStyle);
}

// Works in two stages. Blank boxes, the name, the coordinates and the width are checked in that
// order, a refusal giving its message and leaving the dialog open; then the record is written in
// one go. A refusal at any point therefore leaves m_line as it was.
void CAttributeLineDlg::accept()
{
    for (const QLineEdit* e : {m_startX, m_startY, m_endX, m_endY})
        if (e->text().isEmpty()) {
            say(QStringLiteral("请输入坐标"));
            return;
        }
    if (!nameAccepted(m_name->text()))
        return;
    XY start = m_line.start, end = m_line.end;
    int width = m_line.penWidth;
    // The chain stops at the first refusal, so one press of OK brings one message, for the first
    // wrong field in this order.
    if (!readCoordinate(m_startX, start.x) || !readCoordinate(m_startY, start.y) || !readCoordinate(m_endX, end.x) ||
        !readCoordinate(m_endY, end.y) || !readIntBox(m_pen->m_width, kPenWidthName, kMinPenWidth, kMaxPenWidth, width))
        return;
    m_line.name = S(m_name->text());
    m_line.start.x = start.x, m_line.start.y = start.y;
    m_line.end.x = end.x, m_line.end.y = end.y;
    m_line.penColour = m_pen->Colour(), m_line.penWidth = width, m_line.penStyle = m_pen->Style();
    // RunEdit copies the record back when this flag is set, so pressing OK without a change counts
    // as no edit. For a new entity the flag is not touched here.
    if (m_nMode == kEditEntity && !m_bModified && LineEdited(m_reference, m_line))
        m_bModified = 1;
    QDialog::accept();
}

// ---- polyline

CAttributePLineDlg::CAttributePLineDlg(QWidget* parent) : AttributeDialog(parent)
{
    setWindowTitle(QStringLiteral("复合线属性"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QFormLayout;
    m_name = AddEdit(top, QStringLiteral("线名:"));
    layout->addLayout(top);
    auto* coords = new QGroupBox(QStringLiteral("坐标"));
    auto* cl = new QHBoxLayout(coords);
    m_list = new QTableWidget(0, 3);
    m_list->setHorizontalHeaderLabels({QStringLiteral("序号"), QStringLiteral("坐标x"), QStringLiteral("坐标y")});
    m_list->setColumnWidth(0, 50), m_list->setColumnWidth(1, 120), m_list->setColumnWidth(2, 120);
    m_list->verticalHeader()->hide();
    m_list->verticalHeader()->setDefaultSectionSize(18);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setShowGrid(true);
    // Keeps m_nSelected in step with the mouse and keyboard; -1 stands for no row. The row
    // commands work from this member and do not ask the table.
    connect(m_list, &QTableWidget::itemSelectionChanged, this, [this] {
        const auto rows = m_list->selectionModel()->selectedRows();
        m_nSelected = rows.isEmpty() ? -1 : rows.first().row();
    });
    cl->addWidget(m_list);
    auto* buttons = new QVBoxLayout;
    auto button = [&](const char* text, void (CAttributePLineDlg::*slot)()) {
        auto* b = new QPushButton(QString::fromUtf8(text));
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
        return b;
    };
    button("上移", &CAttributePLineDlg::OnUp);
    button("下移", &CAttributePLineDlg::OnDown);
    button("添加", &CAttributePLineDlg::OnAdd);
    button("删除", &CAttributePLineDlg::OnDelete);
    // The object name lets OnInitDialog find this button again, as no member holds it.
    button("选择", &CAttributePLineDlg::OnPick)->setObjectName(QStringLiteral("pick"));
    buttons->addStretch();
    cl->addLayout(buttons);
    layout->addWidget(coords);
    m_pen = new PenControls;
    layout->addWidget(m_pen);
    layout->addWidget(platform::ui::OkCancelButtons(this));
    resize(480, 420);
}

void CAttributePLineDlg::OnInitDialog()
{
    if (auto* pick = findChild<QPushButton*>(QStringLiteral("pick")))
        pick->setEnabled(bool(m_pickPoint));
    // Removes the rows of an earlier run; the vertices below are appended, so they would otherwise
    // be listed twice.
    m_list->setRowCount(0);
    if (m_nMode != kEditEntity) {
        m_pen->Load(0, 1, 0);
        return;
    }
    // A plain assignment would give the reference a new polyline's pen in place of the record's
    // own.
    Assign(m_reference, m_pline);
    for (const XY& v : m_pline.vertices) {
        const int row = m_list->rowCount();
        m_list->insertRow(row);
        setRow(row, Q(Fixed3(v.x)), Q(Fixed3(v.y)));
    }
    m_name->setText(Q(m_pline.name));
    m_pen->Load(m_pline.penColour, m_pline.penWidth, m_pline.penStyle);
}

// Fills the three cells of a row just inserted, as insertRow leaves them without items. Other
// methods use item(row, column) without testing for null, so each inserted row must pass through
// here. The number shown counts from 1, row 0 showing 1, and cannot be edited; the two coordinates
// can.
void CAttributePLineDlg::setRow(int row, const QString& x, const QString& y)
{
    auto* number = new QTableWidgetItem(QString::number(row + 1));
    number->setFlags(number->flags() & ~Qt::ItemIsEditable);
    m_list->setItem(row, 0, number);
    m_list->setItem(row, 1, new QTableWidgetItem(x));
    m_list->setItem(row, 2, new QTableWidgetItem(y));
}

// The member is set directly as well, because the table reports a selection when it changes and
// not when the same row is chosen again. Pass -1 to select nothing.
void CAttributePLineDlg::select(int row)
{
    m_nSelected = row;
    if (row >= 0)
        m_list->selectRow(row);
    else
        m_list->clearSelection();
}

// Guards the commands that act on the chosen row; once it answers true, m_nSelected is a valid row
// number. In an empty table the row count is 0, so even row 0 is refused.
bool CAttributePLineDlg::rowCommandAllowed()
{
    if (m_nSelected >= 0 && m_nSelected < m_list->rowCount())
        return true;
    say(QStringLiteral("没有选中行!"), windowTitle());
    return false;
}

// A blank row is allowed while editing: accept leaves it out if it is never filled in.
void CAttributePLineDlg::OnAdd()
{
    const int row = m_list->rowCount();
    m_list->insertRow(row);
    setRow(row, QString(), QString());
    select(row);
}

void CAttributePLineDlg::OnDelete()
{
    if (!rowCommandAllowed())
        return;
    // A copy, because removing the row can change the table's selection, and the selection handler
    // then overwrites m_nSelected.
    const int row = m_nSelected;
    m_list->removeRow(row);
    // The rows below have moved up by one, so their shown numbers are stale: with three rows and
    // row 0 removed, the old 2 and 3 become 1 and 2.
    for (int r = row; r < m_list->rowCount(); ++r)
        m_list->item(r, 0)->setText(QString::number(r + 1));
    // The row that took the removed one's place is chosen, so repeated presses delete downwards.
    // If the last of three rows goes, min(2, 1) gives row 1; an emptied table gives -1.
    select(m_list->rowCount() == 0 ? -1 : std::min(row, m_list->rowCount() - 1));
}

// Exchanges the coordinate texts and leaves column 0 alone, so the shown numbers stay in order.
// The caller must pass two existing rows and move the selection itself.
void CAttributePLineDlg::swapRows(int a, int b)
{
    for (int column : {1, 2}) {
        const QString t = m_list->item(a, column)->text();
        m_list->item(a, column)->setText(m_list->item(b, column)->text());
        m_list->item(b, column)->setText(t);
    }
}

void CAttributePLineDlg::OnUp()
{
    if (!rowCommandAllowed())
        return;
    // Must come before the swap: row 0 would otherwise be exchanged with row -1, which has no
    // items.
    if (m_nSelected == 0) {
        say(QStringLiteral("已经位于第一行!"), windowTitle());
        return;
    }
    swapRows(m_nSelected, m_nSelected - 1);
    // The selection follows the moved vertex, so repeated presses carry the same one further up.
    select(m_nSelected - 1);
}

void CAttributePLineDlg::OnDown()
{
    if (!rowCommandAllowed())
        return;
    // With four rows, row 3 is refused here, while row 2 may still change places with row 3.
    if (m_nSelected == m_list->rowCount() - 1) {
        say(QStringLiteral("已经位于最后一行!"), windowTitle());
        return;
    }
    swapRows(m_nSelected, m_nSelected + 1);
    select(m_nSelected + 1);
}

// Appends the picked point at the end of the list, whatever row is chosen; OnUp can then move it
// into place.
void CAttributePLineDlg::OnPick()
{
    const auto p = m_pickPoint ? m_pickPoint(false) : std::nullopt;
    if (!p)
        return;
    const int row = m_list->rowCount();
    m_list->insertRow(row);
    setRow(row, Q(p->x), Q(p->y));
    select(row);
}

void CAttributePLineDlg::accept()
{
    if (m_list->rowCount() < 2) {
        say(QStringLiteral("少于两个点不能画折线"));
        return;
    }
    if (!nameAccepted(m_name->text()))
        return;
    // Collected apart from the record, so a bad number in a later row leaves the old vertices in
    // place.
    std::vector<XY> vertices;
    for (int r = 0; r < m_list->rowCount(); ++r) {
        const QString x = m_list->item(r, 1)->text(), y = m_list->item(r, 2)->text();
        // A row blank in both boxes (after leading blanks) is an unused row, not a point at 0, 0.
        if (x.trimmed().isEmpty() && y.trimmed().isEmpty())
            continue;
        XY v;
        // A row with one box filled is not skipped: its cells go through the number check, x
        // before y, and the first refusal ends the attempt with its message.
        for (const auto& [value, column] : {std::pair{&v.x, 1}, std::pair{&v.y, 2}})
            if (const QString refusal = NumberCellRefusal(m_list, r, column, -kMaxGridCoordinate, kMaxGridCoordinate, *value);
                !refusal.isEmpty()) {
                say(refusal);
                return;
            }
        vertices.push_back(v);
    }
    int width = m_pline.penWidth;
    if (!readIntBox(m_pen->m_width, kPenWidthName, kMinPenWidth, kMaxPenWidth, width))
        return;
    m_pline.name = S(m_name->text());
    m_pline.penColour = m_pen->Colour(), m_pline.penWidth = width, m_pline.penStyle = m_pen->Style();
    m_pline.vertices = std::move(vertices);
    if (m_nMode == kEditEntity && !m_bModified && PolylineEdited(m_reference, m_pline))
        m_bModified = 1;
    QDialog::accept();
}

// ---- arc

CAttributeArcDlg::CAttributeArcDlg(QWidget* parent) : AttributeDialog(parent)
{
    setWindowTitle(QStringLiteral("圆弧属性"));
    auto* layout = new QVBoxLayout(this);
    auto* elements = new QGroupBox(QStringLiteral("要素"));
    auto* form = new QFormLayout(elements);
    m_name = AddEdit(form, QStringLiteral("圆弧名:"));
    m_centreX = AddEdit(form, QStringLiteral("圆心x:"));
    m_centreY = AddEdit(form, QStringLiteral("圆心y:"));
    m_radius = AddEdit(form, QStringLiteral("半 径:"));
    m_startAngle = AddEdit(form, QStringLiteral("起始角:"));
    m_endAngle = AddEdit(form, QStringLiteral("终止角:"));
    // In this packed form the digits after the point are minutes and seconds, not a decimal
    // fraction: 30.3015 stands for 30 degrees, 30 minutes and 15 seconds.
    form->addRow(new QLabel(QStringLiteral("角度格式:dd.mmssssss")));
    m_startX = AddEdit(form, QStringLiteral("起点x:"), true);
    m_startY = AddEdit(form, QStringLiteral("起点y:"), true);
    m_endX = AddEdit(form, QStringLiteral("终点x:"), true);
    m_endY = AddEdit(form, QStringLiteral("终点y:"), true);
    // The labels are collected with their boxes so that OnInitDialog can hide both; hiding a box
    // alone would leave its label standing.
    for (QLineEdit* e : {m_startX, m_startY, m_endX, m_endY})
        m_endPointWidgets << e << form->labelForField(e);
    m_library = new QPushButton(QStringLiteral("从坐标库选取"));
    connect(m_library, &QPushButton::clicked, this, [this] {
        if (const auto p = m_pickPoint ? m_pickPoint(false) : std::nullopt)
            m_name->setText(Q(p->name)), m_centreX->setText(Q(p->x)), m_centreY->setText(Q(p->y));
    });
    form->addRow(m_library);
    layout->addWidget(elements);
    m_pen = new PenControls;
    layout->addWidget(m_pen);
    layout->addWidget(platform::ui::OkCancelButtons(this));
}

void CAttributeArcDlg::OnInitDialog()
{
    const bool edit = m_nMode == kEditEntity;
    for (QWidget* w : m_endPointWidgets)
        w->setVisible(edit);
    if (!edit) {
        m_pen->Load(0, 1, 0);
        // Has to follow Load, which chooses an entry itself. If the user then picks no style,
        // accept stores the solid line.
        m_pen->NoStyle();
        m_library->setEnabled(bool(m_pickPoint));
        return;
    }
    m_reference = m_arc;
    m_name->setText(Q(m_arc.name));
    m_centreX->setText(Q(Fixed3(m_arc.centre.x))), m_centreY->setText(Q(Fixed3(m_arc.centre.y)));
    m_startX->setText(Q(Fixed3(m_arc.startPoint.x))), m_startY->setText(Q(Fixed3(m_arc.startPoint.y)));
    m_endX->setText(Q(Fixed3(m_arc.endPoint.x))), m_endY->setText(Q(Fixed3(m_arc.endPoint.y)));
    // Up to 15 significant digits and no trailing zeros, so a radius of 12.5 reads 12.5.
    m_radius->setText(QString::number(m_arc.radius, 'g', 15));
    m_startAngle->setText(Q(DegreesToDmsText(m_arc.startAzimuth)));
    m_endAngle->setText(Q(DegreesToDmsText(m_arc.endAzimuth)));
    m_pen->Load(m_arc.penColour, m_arc.penWidth, m_arc.penStyle);
    // The geometry of an existing arc is not changed here.
    for (QWidget* w : {static_cast<QWidget*>(m_centreX), static_cast<QWidget*>(m_centreY),
                       static_cast<QWidget*>(m_radius), static_cast<QWidget*>(m_startAngle),
                       static_cast<QWidget*>(m_endAngle), static_cast<QWidget*>(m_library)})
        w->setEnabled(false);
}

// For an existing arc the name and the pen are stored; its centre, radius and angles keep their
// exact values and are not taken back from the shown texts. A new arc takes all of them, after the
// checks have passed.
void CAttributeArcDlg::accept()
{
    double radius = 0.0;
    if (const QString refusal = NumberFieldRefusal(m_radius->text(), -kMaxGridCoordinate, kMaxGridCoordinate, radius);
        !refusal.isEmpty()) {
        say(NamedRefusal(NumberFieldName(this, m_radius), refusal));
        return;
    }
    XY centre = m_arc.centre;
    // The mode is tested first, so for an existing arc the && skips both reads and their messages.
    if (m_nMode != kEditEntity && (!readCoordinate(m_centreX, centre.x) || !readCoordinate(m_centreY, centre.y)))
        return;
    // An arc of no radius is never drawn to its end; refuse it here rather than store it.
    if (m_nMode != kEditEntity && !(radius > 0.0 && std::isfinite(radius))) {
        // The condition is written as a negation so that a value that is not a number is refused
        // too, along with 0 and negative radii.
        say(QStringLiteral("半径必须大于0"));
        return;
    }
    int width = m_arc.penWidth;
    // These two serve the check alone: the packed text is tested as a plain number, and the
    // degrees that are stored come from DmsTextToDegrees below.
    double startAngle = 0.0, endAngle = 0.0;
    if ((m_nMode != kEditEntity && (!readAngle(m_startAngle->text(), QStringLiteral("起始角"), startAngle) ||
                                    !readAngle(m_endAngle->text(), QStringLiteral("终止角"), endAngle))) ||
        !readIntBox(m_pen->m_width, kPenWidthName, kMinPenWidth, kMaxPenWidth, width))
        return;
    m_arc.name = S(m_name->text());
    m_arc.penColour = m_pen->Colour(), m_arc.penWidth = width, m_arc.penStyle = m_pen->Style();
    if (m_nMode != kEditEntity) {
        m_arc.centre.x = centre.x, m_arc.centre.y = centre.y;
        m_arc.radius = radius;
        // The texts are whole numbers now: the packed angle reads as it always did.
        m_arc.startAzimuth = DmsTextToDegrees(S(m_startAngle->text()));
        m_arc.endAzimuth = DmsTextToDegrees(S(m_endAngle->text()));
    } else if (!m_bModified && ArcEdited(m_reference, m_arc)) {
        m_bModified = 1;
    }
    QDialog::accept();
}

// ---- text

CAttributeTextDlg::CAttributeTextDlg(QWidget* parent) : AttributeDialog(parent)
{
    setWindowTitle(QStringLiteral("注释文本属性"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QFormLayout;
    m_content = AddEdit(top, QStringLiteral("内容:"));
    layout->addLayout(top);
    auto* where = new QGroupBox(QStringLiteral("位置"));
    auto* wf = new QFormLayout(where);
    m_x = AddEdit(wf, QStringLiteral("坐标x:"));
    m_y = AddEdit(wf, QStringLiteral("坐标y:"));
    auto* library = new QPushButton(QStringLiteral("从坐标库选择"));
    library->setObjectName(QStringLiteral("pick"));
    connect(library, &QPushButton::clicked, this, [this] {
        if (const auto p = m_pickPoint ? m_pickPoint(false) : std::nullopt)
            m_content->setText(Q(p->name)), m_x->setText(Q(p->x)), m_y->setText(Q(p->y));
    });
    wf->addRow(library);
    layout->addWidget(where);
    auto* settings = new QGroupBox(QStringLiteral("设置"));
    auto* sf = new QFormLayout(settings);
    m_font = new QComboBox;
    QStringList families = QFontDatabase::families();
    // Sorted before the list is filled, because OnInitDialog chooses a new text's font by its
    // position in this list.
    families.sort();
    m_font->addItems(families);
    m_style = new QComboBox;
    m_style->addItems({QStringLiteral("常规"), QStringLiteral("黑体")});
    m_size = EditableList({"8", "9", "10", "12", "14", "16", "18", "20", "24", "28", "32"});
    m_size->setCurrentText(QStringLiteral("12"));
    m_angle = EditableList({"0", "30", "45", "60", "90", "120", "150", "180"});
    m_angle->setCurrentText(QStringLiteral("0"));
    m_colour = new ColourButton;
    sf->addRow(QStringLiteral("字体:"), m_font);
    sf->addRow(QStringLiteral("风格:"), m_style);
    sf->addRow(QStringLiteral("大小:"), m_size);
    sf->addRow(QStringLiteral("角度:"), m_angle);
    sf->addRow(QStringLiteral("颜色:"), m_colour);
    layout->addWidget(settings);
    layout->addWidget(platform::ui::OkCancelButtons(this));
}

void CAttributeTextDlg::OnInitDialog()
{
    if (auto* pick = findChild<QPushButton*>(QStringLiteral("pick")))
        pick->setEnabled(bool(m_pickPoint));
    if (m_nMode != kEditEntity) {
        // Position 186 exists from 187 families on; with 186 or fewer nothing is chosen, and
        // accept then falls back to kTextNoteFont. Size and angle keep the 12 and 0 set by the
        // constructor.
        m_font->setCurrentIndex(m_font->count() > 186 ? 186 : -1);
        m_colour->SetColor(kTextNoteColour);
        return;
    }
    m_reference = m_text;
    m_angle->setCurrentText(QString::asprintf("%.0f", m_text.rotation));
    m_size->setCurrentText(QString::number(static_cast<int>(m_text.size)));
    m_colour->SetColor(m_text.colour);
    const int font = m_font->findText(Q(m_text.font));
    // A font that is not in the list gives -1, and the list then shows its first entry.
    m_font->setCurrentIndex(font < 0 ? 0 : font);
    // The list has two entries, so a style other than 0 shows as the second.
    m_style->setCurrentIndex(m_text.style != 0 ? 1 : 0);
    m_content->setText(Q(m_text.text));
    m_x->setText(Q(Fixed3(m_text.anchor.x))), m_y->setText(Q(Fixed3(m_text.anchor.y)));
}

void CAttributeTextDlg::accept()
{
    if (m_x->text().isEmpty() || m_y->text().isEmpty()) {
        say(QStringLiteral("请输入坐标"));
        return;
    }
    // These start from the record and are replaced by the readers; m_text itself stays untouched
    // until all four reads have succeeded.
    XY anchor = m_text.anchor;
    int size = int(m_text.size);
    double rotation = m_text.rotation;
    if (!readCoordinate(m_x, anchor.x) || !readCoordinate(m_y, anchor.y) ||
        !readIntBox(m_size, QStringLiteral("大小"), kMinTextSize, kMaxTextSize, size) ||
        !readAngle(m_angle->currentText(), QStringLiteral("角度"), rotation))
        return;
    m_text.text = S(m_content->text());
    m_text.anchor.x = anchor.x, m_text.anchor.y = anchor.y;
    // Fewer faces than the preset index and none chosen: the chart's own text font.
    m_text.font = m_font->currentIndex() < 0 ? std::string(kTextNoteFont) : S(m_font->currentText());
    // No entry chosen gives -1, which is stored as 0, the first style.
    m_text.style = m_style->currentIndex() < 0 ? 0 : m_style->currentIndex();
    m_text.size = size;
    m_text.rotation = rotation;
    m_text.colour = m_colour->GetColor();
    if (m_nMode == kEditEntity && !m_bModified && TextEdited(m_reference, m_text))
        m_bModified = 1;
    QDialog::accept();
}

// ---- reference point

CAttributeRefPointDlg::CAttributeRefPointDlg(int mode, QWidget* parent) : AttributeDialog(parent)
{
    SetMode(mode);
    // For an existing point this is provisional: RunEdit puts the whole record in afterwards, and
    // with it the record's own flag.
    m_point.latLon = mode == kNewLatLon ? 1 : 0;
    setWindowTitle(QStringLiteral("参考点属性"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_name = AddEdit(form, QStringLiteral("点名:"));
    m_x = AddEdit(form, QStringLiteral("坐标x:"));
    m_y = AddEdit(form, QStringLiteral("坐标y:"));
    m_h = AddEdit(form, QStringLiteral("坐标h:"));
    m_code = AddEdit(form, QStringLiteral("编码:"));
    // addRow made these labels from the texts, so they are fetched back here; OnInitDialog renames
    // them for latitude and longitude.
    m_xLabel = qobject_cast<QLabel*>(form->labelForField(m_x));
    m_yLabel = qobject_cast<QLabel*>(form->labelForField(m_y));
    m_hLabel = qobject_cast<QLabel*>(form->labelForField(m_h));
    m_library = new QPushButton(QStringLiteral("从坐标库选择"));
    connect(m_library, &QPushButton::clicked, this, [this] {
        // Asked at the moment of the click, after the record has been set, so the picker is told
        // the kind of coordinates this point has.
        const auto p = m_pickPoint ? m_pickPoint(latLon()) : std::nullopt;
        if (!p)
            return;
        m_name->setText(Q(p->name)), m_x->setText(Q(p->x)), m_y->setText(Q(p->y));
        m_h->setText(Q(p->h)), m_code->setText(Q(p->code));
    });
    form->addRow(m_library);
    layout->addLayout(form);
    layout->addWidget(platform::ui::OkCancelButtons(this));
}

void CAttributeRefPointDlg::OnInitDialog()
{
    m_library->setEnabled(bool(m_pickPoint));
    if (latLon()) {
        m_xLabel->setText(QStringLiteral("纬度B:"));
        m_yLabel->setText(QStringLiteral("经度L:"));
        m_hLabel->setText(QStringLiteral("高程H:"));
        m_library->setText(QStringLiteral("从经纬度库中选择"));
    }
    // For a new point the work ends with the labels; the boxes are not filled, and accept asks for
    // coordinates.
    if (m_nMode != kEditEntity)
        return;
    m_reference = m_point;
    m_name->setText(Q(m_point.point.name));
    m_code->setText(Q(m_point.code));
    if (latLon()) {
        // An angle needs many decimals: a step of 0.001 degree of latitude is already about 111
        // metres on the ground.
        m_x->setText(QString::asprintf("%.10f", m_point.B));
        m_y->setText(QString::asprintf("%.10f", m_point.L));
        m_h->setText(QString::asprintf("%.10f", m_point.H));
    } else {
        m_x->setText(Q(Fixed3(m_point.point.x)));
        m_y->setText(Q(Fixed3(m_point.point.y)));
        m_h->setText(Q(Fixed3(m_point.point.z)));
    }
}

void CAttributeRefPointDlg::accept()
{
    if (m_x->text().isEmpty() || m_y->text().isEmpty() || m_h->text().isEmpty()) {
        say(QStringLiteral("请输入坐标"));
        return;
    }
    // The point's code must pass the same test as its name.
    if (!nameAccepted(m_name->text()) || !nameAccepted(m_code->text()))
        return;
    // Read into locals because the same three boxes hold either kind of coordinates. Which fields
    // they go to is decided below, and the fields of the other kind keep their values.
    double x = 0.0, y = 0.0, h = 0.0;
    if (!readCoordinate(m_x, x) || !readCoordinate(m_y, y) || !readCoordinate(m_h, h))
        return;
    m_point.point.name = S(m_name->text());
    m_point.code = S(m_code->text());
    if (latLon())
        m_point.B = x, m_point.L = y, m_point.H = h;
    else
        m_point.point.x = x, m_point.point.y = y, m_point.point.z = h;
    if (m_nMode == kEditEntity && !m_bModified && RefPointEdited(m_reference, m_point))
        m_bModified = 1;
    QDialog::accept();
}

// ---- survey point

QString SurveyPointKindText(const SurveyPoint& p)
{
    // A kind that is neither of the two gives an empty text.
    return p.kind == kTrackPoint ? QStringLiteral("轨迹点") : p.kind == kSurveyPoint ? QStringLiteral("测量点") : QString();
}

QString SurveyPointTimeText(const SurveyPoint& p)
{
    // Seconds take five places with two decimals, padded with a zero: 9 hours, 5 minutes and 7.5
    // seconds read 09:05:07.50.
    return QString::asprintf("%02d:%02d:%05.2f", p.time.hour, p.time.minute, p.time.seconds);
}

// The values become text here in the constructor and no reference to p is kept, so the dialog does
// not follow later changes of the point.
CAttributeSurveyPointDlg::CAttributeSurveyPointDlg(const SurveyPoint& p, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("测量点属性"));
    auto* layout = new QVBoxLayout(this);
    auto group = [&](const char* title, std::initializer_list<std::pair<const char*, QString>> rows) {
        auto* box = new QGroupBox(QString::fromUtf8(title));
        auto* form = new QFormLayout(box);
        for (const auto& [label, value] : rows) {
            auto* e = new QLineEdit(value);
            e->setReadOnly(true);
            form->addRow(QString::fromUtf8(label), e);
        }
        layout->addWidget(box);
    };
    auto f3 = [](double v) { return QString::asprintf("%.3f", v); };
    group("基本", {{"点名", Q(p.name)},
                   {"类型", SurveyPointKindText(p)},
                   {"日期", QString::asprintf("%04d-%02d-%02d", p.year, p.month, p.day)},
                   {"时间", SurveyPointTimeText(p)}});
    group("位置", {{"坐标x", f3(p.x)}, {"坐标y", f3(p.y)}, {"坐标h", f3(p.h)}, {"天线高", f3(p.antennaHeight)}});
    group("精度", {{"解算状态", Q(p.solution)},
                   {"卫星数", QString::number(p.satellites)},
                   {"HRMS", f3(p.hrms)},
                   {"VRMS", f3(p.vrms)},
                   {"PDop值", f3(p.pdop)},
                   {"HDop值", f3(p.hdop)},
                   {"VDop值", f3(p.vdop)}});
    group("水深", {{"水深值", Q(p.depth)}});
    // OK ends in reject, since there is nothing to store; ShowAttributes ignores the result.
    layout->addWidget(platform::ui::OkCancelButtons(this, [this] { reject(); }));
}

// ---- entry points for editing an existing entity

namespace {

// The shared path for existing entities; member tells which field of the dialog holds its copy of
// the record. True means that record now has new values. On cancel, or OK without a change, it is
// left untouched.
template <class Dialog, class Record>
bool RunEdit(Dialog& dlg, Record Dialog::*member, Record& record, const PointLibraryPick& pick)
{
    dlg.SetMode(kEditEntity);
    // Assign and not a plain =, here and on the way back, so that a polyline's pen survives both
    // copies.
    Assign(dlg.*member, record);
    // Has to be set before exec, where OnInitDialog enables the pick buttons by it.
    dlg.m_pickPoint = pick;
    if (dlg.exec() != QDialog::Accepted || !dlg.m_bModified)
        return false;
    Assign(record, dlg.*member);
    return true;
}

} // namespace

bool EditAttributes(QWidget* parent, SurveyLine& line, const PointLibraryPick& pick)
{
    CAttributeLineDlg dlg(parent);
    return RunEdit(dlg, &CAttributeLineDlg::m_line, line, pick);
}

bool EditAttributes(QWidget* parent, CDrawSurveyBasePLine& pline, const PointLibraryPick& pick)
{
    CAttributePLineDlg dlg(parent);
    return RunEdit(dlg, &CAttributePLineDlg::m_pline, pline, pick);
}

bool EditAttributes(QWidget* parent, SurveyArc& arc, const PointLibraryPick& pick)
{
    CAttributeArcDlg dlg(parent);
    return RunEdit(dlg, &CAttributeArcDlg::m_arc, arc, pick);
}

bool EditAttributes(QWidget* parent, SurveyText& text, const PointLibraryPick& pick)
{
    CAttributeTextDlg dlg(parent);
    return RunEdit(dlg, &CAttributeTextDlg::m_text, text, pick);
}

bool EditAttributes(QWidget* parent, RefPoint& point, const PointLibraryPick& pick)
{
    // This dialog takes its mode at construction; RunEdit sets the same one again.
    CAttributeRefPointDlg dlg(kEditEntity, parent);
    return RunEdit(dlg, &CAttributeRefPointDlg::m_point, point, pick);
}

void ShowAttributes(QWidget* parent, const SurveyPoint& point)
{
    CAttributeSurveyPointDlg dlg(point, parent);
    dlg.exec();
}

} // namespace chart::ui
