/*
 * Runs four layout dialogs on one base class that a WiringForm describes: captions, layout kind,
 * defaults and a list of number boxes tied to WiringPar members. The subclasses supply that form,
 * an entity count and the layout itself. OnOK gathers boxes and rows into a fresh WiringPar,
 * checks it, asks CountLayout how large the result will be, then calls Layout and appends what it
 * returns to the view's first layer. Every way of closing ends in done(), which saves the numbers
 * in the record and gives m_nextMode to the view.
 */
#include "planning/ui/wiring_dlg.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "chart/ui/graph_view.h"
#include "planning/area_layouts.h"
#include "platform/c_number.h"
#include "platform/ui/dialog_buttons.h"
#include "planning/ui/cogo_views.h"
#include "platform/ui/number_field.h"

namespace planning::ui {

namespace {

using chart::LayoutKind;

// Rows are read back from this text, so a coordinate keeps four decimals from the moment it enters
// the list.
QString Fixed4(double v) { return QString::asprintf("%.4f", v); }

// Only the pointer is stored, so passing the dialog from its own initialiser list is fine. Any
// answer but Yes counts as no.
WiringPrompts DefaultPrompts(QWidget* parent)
{
    return {[parent](const QString& text) { QMessageBox::information(parent, QStringLiteral("提示"), text); },
            [parent](const QString& text) {
                return QMessageBox::question(parent, QStringLiteral("提示"), text) == QMessageBox::Yes;
            }};
}

// Lets a form adjust single fields of a default WiringPar inside a constructor's initialiser list,
// where statements cannot stand.
WiringPar Defaults(auto set)
{
    WiringPar p;
    set(p);
    return p;
}

} // namespace

// A record replaces the form's defaults entirely, points included. SetPoints comes after buildList
// because it needs the table.
CWiringDlg::CWiringDlg(WiringForm form, WiringPar* record, chart::ui::CGraphView* view, LayoutStyle style,
                       QWidget* parent)
    : QDialog(parent), m_form(std::move(form)), m_record(record), m_view(view), m_style(style),
      m_prompts(DefaultPrompts(this))
{
    setWindowTitle(QString::fromUtf8(m_form.title));
    WiringPar start = m_form.defaults;
    if (record)
        start = *record;
    auto* layout = new QHBoxLayout(this);
    auto* area = new QGroupBox(QStringLiteral("区域定义"));
    buildList(area);
    layout->addWidget(area);
    buildSide(layout, start);
    SetPoints(start.points);
}

void CWiringDlg::buildList(QWidget* area)
{
    auto* areaLayout = new QVBoxLayout(area);
    areaLayout->addWidget(new QLabel(QString::fromUtf8(m_form.listLabel)));
    m_list = new QTableWidget(0, 4);
    m_list->setHorizontalHeaderLabels(
        {QStringLiteral("点名"), QStringLiteral("北坐标"), QStringLiteral("东坐标"), QStringLiteral("高程")});
    const int widths[] = {60, 95, 95, 75};
    for (int c = 0; c < 4; ++c)
        m_list->setColumnWidth(c, widths[c]);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->verticalHeader()->setDefaultSectionSize(18);
    m_list->verticalHeader()->hide();
    // The four column widths and 4 pixels more, 329 in all, so that the columns fit without
    // scrolling sideways.
    m_list->setMinimumWidth(60 + 95 + 95 + 75 + 4);
    areaLayout->addWidget(m_list);
    auto* listButtons = new QGridLayout;
    const struct {
        const char* text;
        void (CWiringDlg::*slot)();
    } buttons[] = {{"添加", &CWiringDlg::OnAdd},        {"插入", &CWiringDlg::OnInsert},
                   {"删除", &CWiringDlg::OnDelete},     {"清空", &CWiringDlg::OnClear},
                   {"上移", &CWiringDlg::OnMoveUp},     {"下移", &CWiringDlg::OnMoveDown},
                   {"选取", &CWiringDlg::OnPickLibrary}, {"鼠标作图", &CWiringDlg::OnDigitise},
                   {"屏幕选线", &CWiringDlg::OnPickLine}};
    int i = 0;
    for (const auto& b : buttons) {
        auto* button = new QPushButton(QString::fromUtf8(b.text));
        // In a QDialog push buttons are auto-default, and Enter in an edit box could press one of
        // these; this keeps Enter from changing the list.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, b.slot);
        // Five buttons to a row: "鼠标作图", with i = 7, lands in row 1, column 2.
        listButtons->addWidget(button, i / 5, i % 5);
        ++i;
    }
    areaLayout->addLayout(listButtons);
}

// Makes one box per entry of m_form.numbers, in the same order. readNumbers and SetNumber match
// box to entry by index alone, so the two lists must stay parallel.
void CWiringDlg::buildSide(QLayout* into, const WiringPar& start)
{
    auto* side = new QVBoxLayout;
    auto* input = new QGroupBox(QStringLiteral("输入点坐标"));
    auto* inputForm = new QFormLayout(input);
    m_name = new QLineEdit;
    m_x = new QLineEdit(QStringLiteral("0")), m_y = new QLineEdit(QStringLiteral("0"));
    m_h = new QLineEdit(QStringLiteral("0"));
    inputForm->addRow(QStringLiteral("点名"), m_name);
    inputForm->addRow(QStringLiteral("x="), m_x);
    inputForm->addRow(QStringLiteral("y="), m_y);
    inputForm->addRow(QStringLiteral("h="), m_h);
    side->addWidget(input);
    auto* numbers = new QGroupBox(QString::fromUtf8(m_form.numbersGroup));
    auto* numbersForm = new QFormLayout(numbers);
    for (const WiringNumber& n : m_form.numbers) {
        // An entry names either a double member (real) or an int member (whole). A null real means
        // whole is used, so one of the two must be set.
        const QString text = n.real ? QString::number(start.*n.real, 'g', 12) : QString::number(start.*n.whole);
        m_numbers.push_back(new QLineEdit(text));
        numbersForm->addRow(QString::fromUtf8(n.label), m_numbers.back());
    }
    m_drawLine = new QCheckBox(QString::fromUtf8(m_form.drawLineText));
    m_drawLine->setChecked(start.drawLine);
    numbersForm->addRow(m_drawLine);
    side->addWidget(numbers);
    side->addStretch();
    side->addWidget(platform::ui::OkCancelButtons(this, [this] { OnOK(); }));
    // The cast is unchecked: into must be a box layout, as the constructor's QHBoxLayout is.
    static_cast<QBoxLayout*>(into)->addLayout(side);
}

// Returns nullopt at the first coordinate that is refused, with the reason shown through inform.
// An empty list is not an error and gives an empty vector, which OnOK leaves to
// CheckLayoutPointCount. A missing name cell counts as an empty name.
std::optional<std::vector<XY>> CWiringDlg::ReadPoints()
{
    const auto refuse = [this](const QString& text) { m_prompts.inform(text); };
    std::vector<XY> points;
    for (int r = 0; r < m_list->rowCount(); ++r) {
        const QTableWidgetItem* name = m_list->item(r, 0);
        XY p{name ? name->text().toStdString() : std::string(), 0.0, 0.0, 0.0};
        if (!ReadNumberCell(m_list, r, 1, p.x, refuse) || !ReadNumberCell(m_list, r, 2, p.y, refuse) ||
            !ReadNumberCell(m_list, r, 3, p.z, refuse))
            return std::nullopt;
        points.push_back(std::move(p));
    }
    return points;
}

// Rebuilds every row, so the selection is lost after an insert or a move.
void CWiringDlg::SetPoints(const std::vector<XY>& points)
{
    m_list->setRowCount(0);
    for (const XY& p : points)
        appendRow(p);
}

// A new row has no items until they are set; the table then owns them.
void CWiringDlg::appendRow(const XY& p)
{
    const int r = m_list->rowCount();
    m_list->insertRow(r);
    const QString texts[] = {QString::fromStdString(p.name), Fixed4(p.x), Fixed4(p.y), Fixed4(p.z)};
    for (int c = 0; c < 4; ++c) {
        auto* item = new QTableWidgetItem(texts[c]);
        item->setTextAlignment(Qt::AlignCenter);
        m_list->setItem(r, c, item);
    }
}

// Fixed notation keeps large coordinates out of exponent form: 4512345.6789 stays as it is.
void CWiringDlg::SetEditor(const XY& p)
{
    m_name->setText(QString::fromStdString(p.name));
    m_x->setText(QString::number(p.x, 'f', 4));
    m_y->setText(QString::number(p.y, 'f', 4));
    m_h->setText(QString::number(p.z, 'f', 4));
}

// The index is the number's place in the form's list, not a row of the point table.
void CWiringDlg::SetNumber(std::size_t index, double value)
{
    m_numbers.at(index)->setText(QString::number(value, 'g', 12));
}

void CWiringDlg::SetDrawLine(bool on) { m_drawLine->setChecked(on); }

// Each of x, y and h must lie within plus or minus kMaxLayoutCoordinate. The first box refused
// ends the reading with nullopt; an empty name is accepted.
std::optional<XY> CWiringDlg::editedPoint()
{
    XY p{m_name->text().toStdString(), 0.0, 0.0, 0.0};
    const double most = kMaxLayoutCoordinate;
    if (!ReadNumberField(m_x, -most, most, p.x, refuseNamed(m_x)) ||
        !ReadNumberField(m_y, -most, most, p.y, refuseNamed(m_y)) ||
        !ReadNumberField(m_h, -most, most, p.z, refuseNamed(m_h)))
        return std::nullopt;
    return p;
}

// Both ends are inclusive; -1 means no selected row or an empty range. Rows are selected whole, so
// column 0 is enough to test.
int CWiringDlg::firstSelected(int from, int to) const
{
    for (int r = from; r <= to; ++r)
        if (m_list->item(r, 0) && m_list->item(r, 0)->isSelected())
            return r;
    return -1;
}

void CWiringDlg::OnAdd()
{
    if (const std::optional<XY> p = editedPoint())
        appendRow(*p);
}

// Reads the editor and then the whole list before touching the table, so a bad number in either
// leaves the rows as they were.
void CWiringDlg::OnInsert()
{
    const std::optional<XY> edited = editedPoint();
    if (!edited)
        return;
    std::optional<std::vector<XY>> read = ReadPoints();
    if (!read)
        return;
    std::vector<XY>& points = *read;
    std::vector<int> selected;
    for (int r = 0; r < m_list->rowCount(); ++r)
        if (m_list->item(r, 0) && m_list->item(r, 0)->isSelected())
            selected.push_back(r);
    // Used directly as an iterator offset, so it must lie between 0 and points.size().
    const std::size_t at = InsertIndex(selected, points.size());
    points.insert(points.begin() + std::ptrdiff_t(at), *edited);
    SetPoints(points);
}

void CWiringDlg::OnDelete()
{
    const int r = firstSelected(0, m_list->rowCount() - 1);
    // Asks only when a row is selected, and removes just the topmost of several.
    if (r >= 0 && m_prompts.ask(QStringLiteral("确定要删除该点吗?")))
        m_list->removeRow(r);
}

void CWiringDlg::OnClear()
{
    if (m_prompts.ask(QStringLiteral("确定要删除所有点吗？")))
        m_list->setRowCount(0);
}

// Needs two valid row indexes, which the move handlers ensure. An unreadable coordinate in any
// row, not just these two, stops the swap with the table unchanged.
void CWiringDlg::swapRows(int a, int b)
{
    std::optional<std::vector<XY>> points = ReadPoints();
    if (!points)
        return;
    std::swap((*points)[std::size_t(a)], (*points)[std::size_t(b)]);
    SetPoints(*points);
}

void CWiringDlg::OnMoveUp()
{
    // Row 0 is left out because it cannot go higher.
    if (const int r = firstSelected(1, m_list->rowCount() - 1); r >= 0)
        swapRows(r, r - 1);
}

void CWiringDlg::OnMoveDown()
{
    // The last row is left out because it cannot go lower; with one row the range 0 to -1 is
    // empty.
    if (const int r = firstSelected(0, m_list->rowCount() - 2); r >= 0)
        swapRows(r, r + 1);
}

void CWiringDlg::OnPickLibrary()
{
    if (!m_pickLibrary)
        return;
    // Each chosen point goes through the editor, as if typed and added.
    for (const XY& p : m_pickLibrary(this)) {
        // The point passes through the boxes as text, so it is rounded to four decimals, and the
        // editor is left showing the last point picked.
        SetEditor(p);
        // A point whose coordinates are refused is reported and skipped; the loop goes on with the
        // next.
        OnAdd();
    }
}

// The mode is stored first because reject() runs done(), which reads it.
void CWiringDlg::leaveFor(int mode)
{
    m_nextMode = mode;
    reject();
}

// The mode depends on the form's kind, so the view can tell which layout the clicks belong to.
void CWiringDlg::OnDigitise() { leaveFor(chart::DigitiseMode(m_form.kind)); }

void CWiringDlg::OnPickLine() { leaveFor(chart::PickMode(m_form.kind)); }

// The refusal of a box, after the name its label gives it.
FieldRefusal CWiringDlg::refuseNamed(QLineEdit* box)
{
    // The box's name is looked up only when a refusal is shown. The callable holds this dialog and
    // the box, so it must not outlive them.
    return [this, box](const QString& text) { m_prompts.inform(NamedRefusal(NumberFieldName(this, box), text)); };
}

// Fills the members in form order and stops at the first bad box, with the earlier members already
// overwritten. Callers therefore pass a scratch copy and use it only after true. With tell false
// the refusal is empty, so closing the dialog does not raise messages.
bool CWiringDlg::readNumbers(WiringPar& into, bool tell)
{
    for (std::size_t i = 0; i < m_form.numbers.size(); ++i) {
        const WiringNumber& n = m_form.numbers[i];
        const FieldRefusal refuse = tell ? refuseNamed(m_numbers[i]) : FieldRefusal{};
        // The range runs from -most to most, so the sign is not restricted here. most is a double
        // even for whole numbers and is cast back to int for them.
        const bool ok = n.real ? ReadNumberField(m_numbers[i], -n.most, n.most, into.*n.real, refuse)
                               : ReadIntField(m_numbers[i], -int(n.most), int(n.most), into.*n.whole, refuse);
        if (!ok)
            return false;
    }
    into.drawLine = m_drawLine->isChecked();
    return true;
}

// Starts from the form's defaults, not the record, so a member without a box on this form has its
// default value in the layout. Each refusal returns with the dialog open and the layer untouched.
void CWiringDlg::OnOK()
{
    WiringPar in = m_form.defaults;
    if (!readNumbers(in, true))
        return;
    if (const std::string message = CheckLayoutNumbers(m_form.kind, in); !message.empty()) {
        m_prompts.inform(QString::fromStdString(message));
        return;
    }
    std::optional<std::vector<XY>> points = ReadPoints();
    if (!points)
        return;
    in.points = std::move(*points);
    if (const std::string message = CheckLayoutPointCount(m_form.kind, in.points); !message.empty()) {
        m_prompts.inform(QString::fromStdString(message));
        return;
    }
    // A null view also gives no layer, so m_view is known to be set from here on.
    const std::shared_ptr<chart::CLayer> layer = m_view ? m_view->Layer(0) : nullptr;
    if (!layer) {
        m_prompts.inform(QStringLiteral("没有可布线的图层！"));
        return;
    }
    // A tiny spacing over a long line would stall the program with millions of lines: ask first.
    const std::size_t count = CountLayout(in);
    // The question comes before Layout runs, since building the entities is the costly part. A
    // count equal to the limit passes unasked.
    if (count > kLayoutAskAbove &&
        !m_prompts.ask(QStringLiteral("本次布线将添加约%1个图形实体，是否继续？").arg(qulonglong(count))))
        return;
    std::string refusal;
    // Layout may change in, and it reports a refusal through the string. The polyline count is
    // taken before anything is appended.
    const std::optional<LayoutEntities> entities = Layout(in, layer->m_plines.m_plines.size(), refusal);
    if (!entities) {
        m_prompts.inform(QString::fromStdString(refusal));
        return;
    }
    AppendLayout(*layer, *entities);
    m_view->GraphicsEdited();
    // Must come before accept(), because done() hands this mode to the view.
    m_nextMode = chart::view_commands::kModeNone;
    accept();
}

// The boxes are read into a copy of the record, so members this form has no box for keep their
// values, and a box that does not read leaves the record wholly unchanged. Numbers that read but
// would fail the layout check are still kept.
void CWiringDlg::done(int result)
{
    // Every way out keeps the numbers and the check box in the record, when they read as numbers;
    // the points change only through the chart's point input.
    if (WiringPar typed = m_record ? *m_record : WiringPar{}; m_record && readNumbers(typed, false)) {
        typed.points = m_record->points;
        *m_record = typed;
    }
    if (m_view)
        m_view->SetOperateMode(m_nextMode);
    QDialog::done(result);
}

// --- the four dialogs ---

namespace {
// The engine refuses an oversized layout with nothing: the dialog says why.
std::optional<LayoutEntities> orTooManyLines(std::optional<LayoutEntities> entities, std::string& refusal)
{
    // The text is set only when there is no result; entities that exist pass through untouched.
    if (!entities)
        refusal = kTooManyLinesText;
    return entities;
}
} // namespace

// Entries that give only a label and a double member leave whole and most at their defaults.
// SetNumbers relies on the order fairway, survey, spacing.
CWiringChannelDlg::CWiringChannelDlg(WiringPar* record, chart::ui::CGraphView* view, LayoutStyle style,
                                     QWidget* parent)
    : CWiringDlg({LayoutKind::kChannel,
                  "航道布线",
                  "布线参数(单位:米)",
                  "中轴线点集(按顺序)",
                  "画出中轴线",
                  {{"航道宽:", &WiringPar::fairwayWidth}, {"测量宽:", &WiringPar::surveyWidth}, {"间距:", &WiringPar::spacing}},
                  WiringPar{}},
                 record, view, style, parent)
{
}

void CWiringChannelDlg::SetNumbers(double fairwayWidth, double surveyWidth, double spacing)
{
    SetNumber(0, fairwayWidth);
    SetNumber(1, surveyWidth);
    SetNumber(2, spacing);
}

std::size_t CWiringChannelDlg::CountLayout(const WiringPar& in) const
{
    return CountChannelLayout(ChannelInput{in.points, in.fairwayWidth, in.surveyWidth, in.spacing, in.drawLine});
}

// Works on a copy of the points and moves the axis back afterwards, so in.points ends as
// ChannelLayout left it. A value is returned in every case, so the refusal text stays unused.
std::optional<LayoutEntities> CWiringChannelDlg::Layout(WiringPar& in, std::size_t existing, std::string&) const
{
    ChannelInput channel{in.points, in.fairwayWidth, in.surveyWidth, in.spacing, in.drawLine};
    LayoutEntities entities = ChannelLayout(channel, existing, Style());
    in.points = std::move(channel.axis);
    return entities;
}

// The two counts are whole numbers: real is null and leftCount or rightCount takes the value,
// within kMaxLayoutLines.
CWiringParallelDlg::CWiringParallelDlg(WiringPar* record, chart::ui::CGraphView* view, LayoutStyle style,
                                       QWidget* parent)
    : CWiringDlg({LayoutKind::kParallel,
                  "平行布线",
                  "布线参数",
                  "基准线点集(按顺序)",
                  "画出基准线",
                  {{"左边条数:", nullptr, &WiringPar::leftCount, double(kMaxLayoutLines)},
                   {"右边条数:", nullptr, &WiringPar::rightCount, double(kMaxLayoutLines)},
                   {"间距(米):", &WiringPar::spacing}},
                  WiringPar{}},
                 record, view, style, parent)
{
}

std::size_t CWiringParallelDlg::CountLayout(const WiringPar& in) const
{
    return CountParallelLayout(ParallelInput{in.points, in.spacing, in.leftCount, in.rightCount, in.drawLine});
}

std::optional<LayoutEntities> CWiringParallelDlg::Layout(WiringPar& in, std::size_t, std::string&) const
{
    return ParallelLayout(ParallelInput{in.points, in.spacing, in.leftCount, in.rightCount, in.drawLine}, Style());
}

// The angle starts at 0 when there is no record, whatever WiringPar's own default is, and is
// limited to plus or minus kMaxLayoutAngle.
CWiringAreaDlg::CWiringAreaDlg(WiringPar* record, chart::ui::CGraphView* view, LayoutStyle style, QWidget* parent)
    : CWiringDlg({LayoutKind::kArea,
                  "区域布线",
                  "布线参数",
                  "边界线点集(按顺序)",
                  "画出边界线",
                  {{"间距(m):", &WiringPar::spacing}, {"倾角(°):", &WiringPar::angle, nullptr, kMaxLayoutAngle}},
                  Defaults([](WiringPar& p) { p.angle = 0.0; })},
                 record, view, style, parent)
{
}

std::size_t CWiringAreaDlg::CountLayout(const WiringPar& in) const
{
    return CountAreaLayout(in.points, in.spacing, in.angle, in.drawLine);
}

// A layout that AreaLayout declines comes back as nullopt with the text OnOK then shows.
std::optional<LayoutEntities> CWiringAreaDlg::Layout(WiringPar& in, std::size_t, std::string& refusal) const
{
    return orTooManyLines(AreaLayout(AreaLayoutInput{in.points, in.spacing, in.angle, in.drawLine}, Style()),
                          refusal);
}

CWiringVerticalDlg::CWiringVerticalDlg(WiringPar* record, chart::ui::CGraphView* view, LayoutStyle style,
                                       QWidget* parent)
    : CWiringDlg({LayoutKind::kVertical,
                  "垂直布线",
                  "布线参数(单位:米)",
                  "基准线点集(按顺序)",
                  "画出基准线",
                  {{"左偏距:", &WiringPar::leftOffset}, {"右偏距:", &WiringPar::rightOffset}, {"间距:", &WiringPar::spacing}},
                  WiringPar{}},
                 record, view, style, parent)
{
}

// The count is made without the left and right offsets, which go only to Layout.
std::size_t CWiringVerticalDlg::CountLayout(const WiringPar& in) const
{
    return CountPerpendicularLayout(in.points, in.spacing, in.drawLine);
}

std::optional<LayoutEntities> CWiringVerticalDlg::Layout(WiringPar& in, std::size_t, std::string& refusal) const
{
    return orTooManyLines(
        PerpendicularLayout(
            PerpendicularLayoutInput{in.points, in.spacing, in.leftOffset, in.rightOffset, in.drawLine}, Style()),
        refusal);
}

} // namespace planning::ui
