/*
 * Edits a channel's axis points in a table and, on OK, turns them and three numbers into entities
 * added to the view's first layer. The table is the only store of the points while the dialog is
 * open: inserting and moving read the rows into a vector, change it and write all rows back. The
 * prompts stand between the user and each deletion, refusal or large layout. Closing by any route
 * passes through done(), which saves the numbers in the record and hands m_nextMode to the view,
 * so that mode must be set before the dialog is closed.
 */
#include "planning/ui/wiring_channel_dlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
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
#include <cstdlib>

#include "chart/ui/graph_view.h"

namespace planning::ui {

namespace {

// Reads a cell or field like atof: text that is no number counts as 0.
double AsNumber(const QString& text) { return std::atof(text.toUtf8().constData()); }

// Four decimals are also what ReadPoints gets back, so a coordinate is rounded once on entering
// the list: 1234.56789 is shown, and later laid out, as 1234.5679.
QString Fixed4(double v) { return QString::asprintf("%.4f", v); }

// Twelve significant digits without trailing zeros, so 50.0 appears as "50".
QLineEdit* NumberField(double v)
{
    auto* edit = new QLineEdit(QString::number(v, 'g', 12));
    return edit;
}

QPushButton* Button(QLayout* to, const QString& text)
{
    auto* b = new QPushButton(text);
    to->addWidget(b);
    return b;
}

// The lambdas keep only the parent pointer and use it when a message is shown, so the constructor
// can pass the dialog while it is still being built. Any answer but Yes counts as a refusal.
WiringPrompts DefaultPrompts(QWidget* parent)
{
    return {[parent](const QString& text) { QMessageBox::information(parent, QStringLiteral("提示"), text); },
            [parent](const QString& text) {
                return QMessageBox::question(parent, QStringLiteral("提示"), text) == QMessageBox::Yes;
            }};
}

} // namespace

// The record may be null: the form then starts from a default WiringPar and done() has nowhere to
// save. The view may be null too, which OnOK reports as having no layer.
CWiringChannelDlg::CWiringChannelDlg(WiringPar* record, chart::ui::CGraphView* view, LayoutStyle style, QWidget* parent)
    : QDialog(parent), m_record(record), m_view(view), m_style(style), m_prompts(DefaultPrompts(this))
{
    setWindowTitle(QStringLiteral("航道布线"));
    const WiringPar start = record ? *record : WiringPar{};
    auto* layout = new QHBoxLayout(this);

    auto* area = new QGroupBox(QStringLiteral("区域定义"));
    auto* areaLayout = new QVBoxLayout(area);
    areaLayout->addWidget(new QLabel(QStringLiteral("中轴线点集(按顺序)")));
    m_list = new QTableWidget(0, 4);
    m_list->setHorizontalHeaderLabels(
        {QStringLiteral("点名"), QStringLiteral("北坐标"), QStringLiteral("东坐标"), QStringLiteral("高程")});
    const int widths[] = {60, 95, 95, 75};
    for (int c = 0; c < 4; ++c)
        m_list->setColumnWidth(c, widths[c]);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->verticalHeader()->setDefaultSectionSize(18);
    m_list->verticalHeader()->hide();
    areaLayout->addWidget(m_list);
    auto* listButtons = new QGridLayout;
    // Caption and handler of each list button, in the order they fill the grid.
    const struct {
        const char* text;
        void (CWiringChannelDlg::*slot)();
    } buttons[] = {{"添加", &CWiringChannelDlg::OnAdd},      {"插入", &CWiringChannelDlg::OnInsert},
                   {"删除", &CWiringChannelDlg::OnDelete},   {"清空", &CWiringChannelDlg::OnClear},
                   {"上移", &CWiringChannelDlg::OnMoveUp},   {"下移", &CWiringChannelDlg::OnMoveDown},
                   {"鼠标作图", &CWiringChannelDlg::OnDigitise}};
    int i = 0;
    for (const auto& b : buttons) {
        auto* button = new QPushButton(QString::fromUtf8(b.text));
        connect(button, &QPushButton::clicked, this, b.slot);
        // Four buttons to a row: the seventh, with i = 6, lands in row 1, column 2.
        listButtons->addWidget(button, i / 4, i % 4);
        ++i;
    }
    areaLayout->addLayout(listButtons);
    layout->addWidget(area);

    auto* side = new QVBoxLayout;
    auto* input = new QGroupBox(QStringLiteral("输入点坐标"));
    auto* inputForm = new QFormLayout(input);
    m_name = new QLineEdit;
    m_x = NumberField(0), m_y = NumberField(0), m_h = NumberField(0);
    inputForm->addRow(QStringLiteral("点名"), m_name);
    inputForm->addRow(QStringLiteral("x="), m_x);
    inputForm->addRow(QStringLiteral("y="), m_y);
    inputForm->addRow(QStringLiteral("h="), m_h);
    side->addWidget(input);
    auto* numbers = new QGroupBox(QStringLiteral("布线参数(单位:米)"));
    auto* numbersForm = new QFormLayout(numbers);
    m_fairway = NumberField(start.fairwayWidth);
    m_survey = NumberField(start.surveyWidth);
    m_spacing = NumberField(start.spacing);
    numbersForm->addRow(QStringLiteral("航道宽:"), m_fairway);
    numbersForm->addRow(QStringLiteral("测量宽:"), m_survey);
    numbersForm->addRow(QStringLiteral("间距:"), m_spacing);
    m_drawLine = new QCheckBox(QStringLiteral("画出中轴线"));
    m_drawLine->setChecked(start.drawLine);
    numbersForm->addRow(m_drawLine);
    side->addWidget(numbers);
    auto* box = new QDialogButtonBox;
    // ActionRole leaves the decision to close with OnOK, which accepts only after every check has
    // passed.
    auto* ok = box->addButton(QStringLiteral("确定"), QDialogButtonBox::ActionRole);
    auto* cancel = box->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    connect(ok, &QPushButton::clicked, this, &CWiringChannelDlg::OnOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    side->addWidget(box);
    layout->addLayout(side);
    SetPoints(start.points);
}

// Columns 0 to 3 become name, x, y and z, in row order. Nothing is refused here: an empty or
// missing cell gives 0, and "12a" gives 12.
std::vector<XY> CWiringChannelDlg::ReadPoints() const
{
    std::vector<XY> points;
    for (int r = 0; r < m_list->rowCount(); ++r) {
        auto cell = [&](int c) { return m_list->item(r, c) ? m_list->item(r, c)->text() : QString(); };
        points.push_back(XY{cell(0).toStdString(), AsNumber(cell(1)), AsNumber(cell(2)), AsNumber(cell(3))});
    }
    return points;
}

// Replaces the whole list. The old items go with their rows, so the selection is lost after an
// insert or a move.
void CWiringChannelDlg::SetPoints(const std::vector<XY>& points)
{
    m_list->setRowCount(0);
    for (const XY& p : points)
        appendRow(p);
}

// insertRow makes a row without items, so each cell gets its own; the table owns them from setItem
// on.
void CWiringChannelDlg::appendRow(const XY& p)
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

void CWiringChannelDlg::SetEditor(const XY& p)
{
    m_name->setText(QString::fromStdString(p.name));
    m_x->setText(QString::number(p.x, 'f', 4));
    m_y->setText(QString::number(p.y, 'f', 4));
    m_h->setText(QString::number(p.z, 'f', 4));
}

void CWiringChannelDlg::SetNumbers(double fairwayWidth, double surveyWidth, double spacing)
{
    m_fairway->setText(QString::number(fairwayWidth, 'g', 12));
    m_survey->setText(QString::number(surveyWidth, 'g', 12));
    m_spacing->setText(QString::number(spacing, 'g', 12));
}

// Looks at both ends of the range inclusively and gives -1 when nothing is selected or the range
// is empty, as it is for an empty table (0 to -1). Selection is by whole rows, so column 0 answers
// for the row.
int CWiringChannelDlg::firstSelected(int from, int to) const
{
    for (int r = from; r <= to; ++r)
        if (m_list->item(r, 0) && m_list->item(r, 0)->isSelected())
            return r;
    return -1;
}

// The point goes to the end of the list whatever is selected.
void CWiringChannelDlg::OnAdd()
{
    appendRow(XY{m_name->text().toStdString(), AsNumber(m_x->text()), AsNumber(m_y->text()), AsNumber(m_h->text())});
}

// Hands InsertIndex the selected rows in ascending order. The index it returns must not exceed the
// number of points, since it is used directly as an iterator offset.
void CWiringChannelDlg::OnInsert()
{
    std::vector<XY> points = ReadPoints();
    std::vector<int> selected;
    for (int r = 0; r < m_list->rowCount(); ++r)
        if (m_list->item(r, 0) && m_list->item(r, 0)->isSelected())
            selected.push_back(r);
    const std::size_t at = InsertIndex(selected, points.size());
    points.insert(points.begin() + std::ptrdiff_t(at),
                  XY{m_name->text().toStdString(), AsNumber(m_x->text()), AsNumber(m_y->text()), AsNumber(m_h->text())});
    SetPoints(points);
}

void CWiringChannelDlg::OnDelete()
{
    const int r = firstSelected(0, m_list->rowCount() - 1);
    // The question is asked only when a row is selected. With several selected, just the topmost
    // is removed.
    if (r >= 0 && m_prompts.ask(QStringLiteral("确定要删除该点吗?")))
        m_list->removeRow(r);
}

void CWiringChannelDlg::OnClear()
{
    if (m_prompts.ask(QStringLiteral("确定要删除所有点吗？")))
        m_list->setRowCount(0);
}

// Both indexes must be valid rows; the two move handlers see to that through the ranges they
// search.
void CWiringChannelDlg::swapRows(int a, int b)
{
    std::vector<XY> points = ReadPoints();
    std::swap(points[std::size_t(a)], points[std::size_t(b)]);
    SetPoints(points);
}

void CWiringChannelDlg::OnMoveUp()
{
    // The search starts at row 1 because row 0 has nothing above it. With rows 0 and 2 selected,
    // row 2 moves to 1.
    if (const int r = firstSelected(1, m_list->rowCount() - 1); r >= 0)
        swapRows(r, r - 1);
}

void CWiringChannelDlg::OnMoveDown()
{
    // The last row is left out because it cannot go lower. With a single row the range is 0 to -1,
    // so nothing moves.
    if (const int r = firstSelected(0, m_list->rowCount() - 2); r >= 0)
        swapRows(r, r + 1);
}

void CWiringChannelDlg::OnDigitise()
{
    // Must be set before reject(), because that call runs done(), which passes the mode to the
    // view.
    m_nextMode = kModeDigitiseChannel;
    reject();
}

// Stricter than the list cells: empty text or "12a" fails. All three outputs are written even on
// failure, with 0 for a box that does not read, so callers use them only after true.
bool CWiringChannelDlg::readNumbers(double& fairway, double& survey, double& spacing) const
{
    bool ok[3] = {};
    fairway = m_fairway->text().toDouble(&ok[0]);
    survey = m_survey->text().toDouble(&ok[1]);
    spacing = m_spacing->text().toDouble(&ok[2]);
    return ok[0] && ok[1] && ok[2];
}

// Each refusal returns with the dialog open and the chart unchanged; the layer is touched only
// after the last check.
void CWiringChannelDlg::OnOK()
{
    double fairway = 0, survey = 0, spacing = 0;
    if (!readNumbers(fairway, survey, spacing)) {
        m_prompts.inform(QStringLiteral("请输入一个数字。"));
        return;
    }
    if (const std::string message = CheckChannelNumbers(fairway, survey, spacing); !message.empty()) {
        m_prompts.inform(QString::fromStdString(message));
        return;
    }
    ChannelInput in{ReadPoints(), fairway, survey, spacing, m_drawLine->isChecked()};
    if (in.axis.size() < 2) {
        m_prompts.inform(QStringLiteral("轴线上至少要有两个点！"));
        return;
    }
    // A null view ends here as well, so m_view can be used without a test further down.
    const std::shared_ptr<chart::CLayer> layer = m_view ? m_view->Layer(0) : nullptr;
    if (!layer) {
        m_prompts.inform(QStringLiteral("没有可布线的图层！"));
        return;
    }
    // A tiny spacing over a long axis would stall the program with millions of lines: ask first.
    const std::size_t count = CountChannelLayout(in);
    // A count equal to the limit goes ahead without a question.
    if (count > kLayoutAskAbove &&
        !m_prompts.ask(QStringLiteral("本次布线将添加约%1个图形实体，是否继续？").arg(qulonglong(count))))
        return;
    // The layer's polyline count is taken before AppendLayout adds to it.
    const LayoutEntities entities = ChannelLayout(in, layer->m_plines.m_plines.size(), m_style);
    AppendLayout(*layer, entities);
    m_view->GraphicsEdited();
    accept();
}

// accept() and reject() both end here. The record takes all three numbers or none, so one
// unreadable box leaves it as it was. Numbers that read but would fail CheckChannelNumbers are
// still kept, and the edited points are not saved.
void CWiringChannelDlg::done(int result)
{
    // Every way out keeps the numbers and the check box in the record, when they read as numbers.
    double fairway = 0, survey = 0, spacing = 0;
    if (m_record && readNumbers(fairway, survey, spacing)) {
        m_record->fairwayWidth = fairway;
        m_record->surveyWidth = survey;
        m_record->spacing = spacing;
        m_record->drawLine = m_drawLine->isChecked();
    }
    if (m_view)
        m_view->SetOperateMode(m_nextMode);
    QDialog::done(result);
}

} // namespace planning::ui
