/*
 * Lets the user build an ordered list of points and lays lines from it in four ways. The table is
 * the working copy: ReadPointList carries it into m_points before the points are used, and
 * FillPointList rebuilds it after m_points has changed. Points arrive from the edits, from the
 * library or in a message from the chart's pick. The base class supplies list, buttons and
 * messages; a derived dialog adds its parameters, and its accept gathers everything into m_in,
 * computes a layout and passes it to Finish. Finish hides the dialog instead of destroying it, so
 * its state remains for the next use.
 */
#include "planning/ui/plan_point_dlgs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/message_ids.h"
#include "platform/ui/dialog_buttons.h"
#include "planning/ui/cogo_views.h"

namespace planning::ui {

namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }
QString u8(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }
// The table holds this rounded text and is read back from it, so a point of 123.45678 becomes
// 123.4568 once it has passed through the list.
QString Fixed4(double v) { return QString::asprintf("%.4f", v); }
// The edits get up to fifteen significant digits, so a library point shows there in full even
// though its row is rounded.
QString Number(double v) { return QString::number(v, 'g', 15); }


// The chart's pick modes of the dialogs.
constexpr int kPickAreaMode = 19, kPickPlineMode = 21, kPickCrossMode = 22;

} // namespace

CPlanPointListDlg::CPlanPointListDlg(LayoutHost host, const QString& title, const QString& listCaption, QWidget* parent)
    : QDialog(parent), m_host(std::move(host))
{
    setWindowTitle(title);
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    layout->addLayout(left);
    left->addWidget(new QLabel(listCaption, this));
    m_list = new QTableWidget(0, 4, this);
    m_list->setHorizontalHeaderLabels({u8("点名"), u8("北坐标"), u8("东坐标"), u8("高程")});
    const int widths[] = {60, 110, 110, 80};
    for (int c = 0; c < 4; ++c)
        m_list->setColumnWidth(c, widths[c]);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->verticalHeader()->setDefaultSectionSize(18);
    m_list->verticalHeader()->hide();
    // The columns take 60 + 110 + 110 + 80 = 360 pixels; the other 20 leave room for the frame and
    // a scroll bar.
    m_list->setMinimumWidth(380);
    left->addWidget(m_list);

    auto* right = new QVBoxLayout;
    layout->addLayout(right);
    auto* edits = new QGridLayout;
    right->addLayout(edits);
    const char* labels[] = {"点名:", "北坐标(x):", "东坐标(y):", "高程(h):"};
    // Addresses of the members, so the loop can create each edit and store it in its place. The
    // name starts empty and the numbers at 0, which already reads as a valid number.
    QLineEdit** fields[] = {&m_editName, &m_editX, &m_editY, &m_editH};
    for (int i = 0; i < 4; ++i) {
        edits->addWidget(new QLabel(u8(labels[i]), this), i, 0);
        *fields[i] = new QLineEdit(i == 0 ? QString() : QStringLiteral("0"), this);
        edits->addWidget(*fields[i], i, 1);
    }
    auto* buttons = new QGridLayout;
    right->addLayout(buttons);
    const struct {
        const char* text;
        std::function<void()> action;
    } actions[] = {{"添加", [this] { OnAdd(); }},         {"插入", [this] { OnInsert(); }},
                   {"上移", [this] { OnMove(-1); }},      {"下移", [this] { OnMove(+1); }},
                   {"清除", [this] { OnDelete(); }},      {"选取", [this] { OnLibrary(); }}};
    int i = 0;
    for (const auto& a : actions) {
        auto* b = new QPushButton(u8(a.text), this);
        // Two buttons to a row: the six actions fill rows 0 to 2, and i ends at 6, which puts the
        // pick button at row 3, column 0.
        buttons->addWidget(b, i / 2, i % 2);
        connect(b, &QPushButton::clicked, this, a.action);
        ++i;
    }
    m_pickButton = new QPushButton(u8("屏幕选线"), this);
    buttons->addWidget(m_pickButton, i / 2, i % 2);
    // The derived dialogs call startPick on a click without testing it; disabling the button when
    // the host has none keeps that call from happening.
    m_pickButton->setEnabled(bool(m_host.startPick));
    // Left empty here; the derived constructors fill it through AddField and Parameters, which
    // works because the base is constructed first.
    m_params = new QGridLayout;
    right->addLayout(m_params);
    right->addStretch();
    right->addWidget(platform::ui::OkCancelButtons(this));
}

CPlanPointListDlg::~CPlanPointListDlg() { unregisterReceiver(); }

bool CPlanPointListDlg::ReadPointList()
{
    const auto refuse = [this](const QString& text) { m_host.showMessage(this, text); };
    // Rows are gathered in a local list and moved over only when all of them are good. At a bad
    // cell m_points keeps its former content.
    std::vector<XY> points;
    for (int r = 0; r < m_list->rowCount(); ++r) {
        // A cell that was never filled has no item, and its point gets an empty name.
        const QTableWidgetItem* name = m_list->item(r, 0);
        XY p{name ? name->text().toStdString() : std::string(), 0.0, 0.0, 0.0};
        if (!ReadNumberCell(m_list, r, 1, p.x, refuse) || !ReadNumberCell(m_list, r, 2, p.y, refuse) ||
            !ReadNumberCell(m_list, r, 3, p.z, refuse))
            return false;
        points.push_back(std::move(p));
    }
    m_points = std::move(points);
    return true;
}

void CPlanPointListDlg::FillPointList()
{
    // Dropping the rows also drops the selection, so callers that need the selected row must fetch
    // it before the refill.
    m_list->setRowCount(0);
    for (const XY& p : m_points)
        AppendRow(p);
}

bool CPlanPointListDlg::ReadNumber(QLineEdit* box, double& value)
{
    return ReadNumberBox(box, value, [this](const QString& text) { m_host.showMessage(this, text); });
}

bool CPlanPointListDlg::ReadCount(QLineEdit* box, int& value)
{
    return ReadIntBox(box, value, [this](const QString& text) { m_host.showMessage(this, text); });
}

bool CPlanPointListDlg::ReadEditPoint(XY& point)
{
    // The point is filled as the boxes are read, so after a false result it may be half set and
    // callers discard it.
    point.name = m_editName->text().toStdString();
    return ReadNumber(m_editX, point.x) && ReadNumber(m_editY, point.y) && ReadNumber(m_editH, point.z);
}

void CPlanPointListDlg::AppendRow(const XY& p)
{
    const int r = m_list->rowCount();
    m_list->insertRow(r);
    const QString cells[] = {QString::fromStdString(p.name), Fixed4(p.x), Fixed4(p.y), Fixed4(p.z)};
    for (int c = 0; c < 4; ++c)
        m_list->setItem(r, c, new QTableWidgetItem(cells[c]));
}

// The ranges are not taken to be in order, so the smallest top row is sought: rows 5 to 7 together
// with row 2 give 2. The result is -1 when nothing is selected.
int CPlanPointListDlg::FirstSelectedRow() const
{
    int row = -1;
    for (const auto& range : m_list->selectedRanges())
        if (row < 0 || range.topRow() < row)
            row = range.topRow();
    return row;
}

void CPlanPointListDlg::OnAdd()
{
    // The row alone; the points follow the list when they are next read.
    XY p;
    if (ReadEditPoint(p))
        AppendRow(p);
}

void CPlanPointListDlg::OnInsert()
{
    // Cells may have been edited since the last read, and the refill would overwrite those edits
    // with old points.
    if (!ReadPointList())
        return;
    const int selected = FirstSelectedRow();
    XY p;
    if (!ReadEditPoint(p))
        return;
    // After the read, row and point indexes agree. With row 2 selected the new point goes before
    // the third one; with no selection it goes to the end.
    m_points.insert(selected < 0 ? m_points.end() : m_points.begin() + selected, p);
    FillPointList();
}

void CPlanPointListDlg::OnMove(int step)
{
    if (!ReadPointList())
        return;
    const int row = FirstSelectedRow();
    // The test for -1 comes before the conversion to an unsigned index, where it would become a
    // huge number. The table is rebuilt only when a swap took place.
    if (row >= 0 && SwapWithNeighbour(m_points, std::size_t(row), step))
        FillPointList();
}

void CPlanPointListDlg::OnDelete()
{
    // Takes out one row at a time, the topmost selected, and only after a yes. m_points follows at
    // the next ReadPointList.
    const int row = FirstSelectedRow();
    if (row >= 0 && m_host.ask && m_host.ask(this, u8("确定要删除该点吗?")))
        m_list->removeRow(row);
}

void CPlanPointListDlg::OnLibrary()
{
    if (!m_host.pickLibraryPoint)
        return;
    if (const std::optional<Coordinate> c = m_host.pickLibraryPoint(this)) {
        // The point travels through the edits, so OnAdd puts it through the same reading as typed
        // numbers, and the edits go on showing it.
        m_editName->setText(QString::fromStdString(c->name));
        m_editX->setText(Number(c->x));
        m_editY->setText(Number(c->y));
        m_editH->setText(Number(c->h));
        OnAdd();
    }
}

platform::LRESULT CPlanPointListDlg::onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam)
{
    namespace m = platform::msg;
    if ((msg == m::WM_PLAN_PICKAREA || msg == m::WM_PLAN_PICKPLINE || msg == m::WM_PLAN_PICKCROSSPLINE) && wParam) {
        // Three of the messages carry a vertex list in wParam, the fourth a single line in lParam,
        // which becomes a base of two points. Either way the picked points replace the whole list.
        m_points = PickedVertices(*reinterpret_cast<const std::vector<XY>*>(wParam));
        FillPointList();
    } else if (msg == m::WM_PLAN_PICKCROSSLINE && lParam) {
        const auto* line = reinterpret_cast<const chart::SurveyLine*>(lParam);
        m_points = PickedVertices({line->start, line->end});
        FillPointList();
    }
    return 0;
}

QLineEdit* CPlanPointListDlg::AddField(int row, const char* label, const QString& value, const char* unit)
{
    m_params->addWidget(new QLabel(u8(label), this), row, 0);
    auto* edit = new QLineEdit(value, this);
    m_params->addWidget(edit, row, 1);
    if (unit)
        m_params->addWidget(new QLabel(u8(unit), this), row, 2);
    return edit;
}

void CPlanPointListDlg::Finish(const std::optional<LayoutEntities>& layout)
{
    // A refused layout leaves the dialog open with its numbers.
    if (!ApplyLayout(m_host, this, layout))
        return;
    hide();
    if (m_host.endPick)
        m_host.endPick();
}

void CPlanPointListDlg::reject()
{
    // Same ending as Finish but with nothing appended; list and parameters stay as they are.
    hide();
    if (m_host.endPick)
        m_host.endPick();
}

// ---- the four layouts

CPlanlineArea::CPlanlineArea(LayoutHost host, QWidget* parent)
    : CPlanPointListDlg(std::move(host), u8("区域布线"), u8("区域边界点集(按顺序)"), parent)
{
    m_editAngle = AddField(0, "倾角:", Number(m_in.angle), "度");
    m_editSpacing = AddField(1, "间距:", Number(m_in.spacing), "米");
    m_checkBoundary = new QCheckBox(u8("画出边界"), this);
    Parameters()->addWidget(m_checkBoundary, 2, 0, 1, 2);
    connect(m_pickButton, &QPushButton::clicked, this, [this] { m_host.startPick(kPickAreaMode); });
    // A click on a row shows its point in the edits.
    connect(m_list, &QTableWidget::cellClicked, this, [this](int row, int) {
        if (!ReadPointList())
            return;
        // A successful read gives one point per row, so the clicked row is a valid index.
        const XY& p = m_points[std::size_t(row)];
        m_editName->setText(QString::fromStdString(p.name));
        m_editX->setText(Number(p.x));
        m_editY->setText(Number(p.y));
        m_editH->setText(Number(p.z));
    });
}

void CPlanlineArea::accept()
{
    if (!ReadPointList())
        return;
    if (!ReadNumber(m_editAngle, m_in.angle) || !ReadNumber(m_editSpacing, m_in.spacing))
        return;
    m_in.drawBoundary = m_checkBoundary->isChecked();
    // Fewer than three points enclose no area, so nothing is drawn and the dialog stays open.
    if (m_points.size() < 3)
        return;
    m_in.boundary = m_points;
    Finish(PlanAreaLayout(m_in, m_host.PlanColour()));
}

CPlanplinePara::CPlanplinePara(LayoutHost host, QWidget* parent)
    : CPlanPointListDlg(std::move(host), u8("复合线平行布线"), u8("基准线点集(按顺序)"), parent)
{
    m_editSpacing = AddField(0, "间距:", Number(m_in.spacing), "米");
    m_editLeft = AddField(1, "左边条数:", QString::number(m_in.leftCount));
    m_editRight = AddField(2, "右边条数:", QString::number(m_in.rightCount));
    m_checkBase = new QCheckBox(u8("画出基准线"), this);
    Parameters()->addWidget(m_checkBase, 3, 0, 1, 2);
    connect(m_pickButton, &QPushButton::clicked, this, [this] { m_host.startPick(kPickPlineMode); });
}

void CPlanplinePara::accept()
{
    // Parameters are read before the points, so when both hold a bad number the parameter is
    // reported first.
    if (!ReadNumber(m_editSpacing, m_in.spacing) || !ReadCount(m_editLeft, m_in.leftCount) ||
        !ReadCount(m_editRight, m_in.rightCount))
        return;
    m_in.drawBase = m_checkBase->isChecked();
    if (!ReadPointList())
        return;
    m_in.base = m_points;
    // Offsets of no base line would be empty polylines in the chart.
    if (!HasBaseLine(m_in.base)) {
        m_host.showMessage(this, u8(kTooFewBasePointsText));
        return;
    }
    Finish(PolylineParallelLayout(m_in, m_host.PlanColour()));
}

CPlanVerDesign::CPlanVerDesign(LayoutHost host, QWidget* parent)
    : CPlanPointListDlg(std::move(host), u8("垂直布线"), u8("基准线点集(按顺序)"), parent)
{
    // The two offsets are read as plain numbers, and the sign is passed on to the layout as typed.
    m_editLeft = AddField(0, "左偏距:", Number(m_in.leftOffset));
    m_editRight = AddField(1, "右偏距:", Number(m_in.rightOffset));
    m_editSpacing = AddField(2, "间距:", Number(m_in.spacing), "米");
    m_checkBase = new QCheckBox(u8("画基准线"), this);
    Parameters()->addWidget(m_checkBase, 3, 0, 1, 2);
    connect(m_pickButton, &QPushButton::clicked, this, [this] { m_host.startPick(kPickCrossMode); });
}

void CPlanVerDesign::accept()
{
    if (!ReadNumber(m_editLeft, m_in.leftOffset) || !ReadNumber(m_editRight, m_in.rightOffset) ||
        !ReadNumber(m_editSpacing, m_in.spacing))
        return;
    m_in.drawBase = m_checkBase->isChecked();
    if (!ReadPointList())
        return;
    m_in.base = m_points;
    Finish(CrossLineLayout(m_in, m_host.PlanColour()));
}

CPlanSearoute::CPlanSearoute(LayoutHost host, QWidget* parent)
    : CPlanPointListDlg(std::move(host), u8("航道布线"), u8("中轴线点集(按顺序)"), parent)
{
    m_editChannel = AddField(0, "航道宽：", Number(m_in.channelWidth));
    m_editSurvey = AddField(1, "测量宽:", Number(m_in.surveyWidth));
    m_editSpacing = AddField(2, "间距:", Number(m_in.spacing), "米");
    m_pickButton->hide(); // the route takes its axis from the list, the library or chart input
}

void CPlanSearoute::accept()
{
    if (!ReadNumber(m_editChannel, m_in.channelWidth) || !ReadNumber(m_editSurvey, m_in.surveyWidth) ||
        !ReadNumber(m_editSpacing, m_in.spacing))
        return;
    if (!ReadPointList())
        return;
    m_in.axis = m_points;
    const std::shared_ptr<chart::CLayer> layer = m_host.firstLayer ? m_host.firstLayer() : nullptr;
    // Counted before Finish appends anything, so the route is computed against the layer as it
    // stands. Without a layer the count is 0.
    const std::size_t existing = layer ? layer->m_plines.m_plines.size() : 0;
    const std::optional<ChannelRoute> route = ChannelRouteLayout(m_in, existing);
    // A refused route leaves the boundaries of the previous one in place.
    if (route) {
        m_leftBoundary = route->leftBoundary;
        m_rightBoundary = route->rightBoundary;
    }
    // Only the entities go to the chart. An empty route is passed on as an empty layout, which
    // makes ApplyLayout show its message and keeps the dialog open.
    Finish(route ? std::optional<LayoutEntities>(route->entities) : std::nullopt);
}

} // namespace planning::ui
