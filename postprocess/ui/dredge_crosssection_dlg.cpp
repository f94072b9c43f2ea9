/*
 * Lets the user lay out a dredging cross-section as two axis ends and a table of distances and
 * elevations, load and save it, and look at its graph. The table holds the working data:
 * CollectPoints() rebuilds m_arrPoints from it before an insertion, a move or a save, and
 * FillList() writes the points back after an insertion or a move. Adding, deleting and loading
 * change the table directly. The graph dialog reads the current design file, not the table, so
 * edits appear there only once they are saved to that file.
 */
#include "postprocess/ui/dredge_crosssection_dlg.h"

#include <QDoubleValidator>
#include <QFileDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>

#include "platform/c_number.h"
#include "platform/paths.h"
#include "platform/ui/number_field.h"
#include "postprocess/ui/section_graph.h"

namespace postprocess::ui {

namespace {

constexpr int kRowHeight = 18;
constexpr int kColumnWidth = 110;

QString fixed4(double v) { return QString::asprintf("%.4f", v); }
// Shown again after the dialog wrote or read it: 0 for a text that is none.
double number(const QString& text) { return platform::parseWholeFinite(text.toStdString()).value_or(0.0); }
// Plane coordinates of the section's ends; distances along it and elevations, metres.
constexpr double kMaxCoordinate = 1.0e9;
// Values beyond these limits are refused with a message, not cut to the limit.
constexpr double kMaxSectionValue = 1.0e6;

QLineEdit* numberEdit(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(QStringLiteral("0"), parent);
    e->setObjectName(QString::fromUtf8(name));
    // The validator filters typing only: setText() passes it by, and an empty or half-typed text
    // can remain, so readEdit() checks the value again when it is used.
    e->setValidator(new QDoubleValidator(e));
    return e;
}

} // namespace

// currentSectionFile is kept as a reference, so the caller's path must outlive the dialog.
CDredgeCrosssection::CDredgeCrosssection(QWidget* parent, std::filesystem::path projectFolder,
                                         std::filesystem::path& currentSectionFile)
    : QDialog(parent), m_projectFolder(std::move(projectFolder)), m_currentSectionFile(currentSectionFile)
{
    setWindowTitle(QStringLiteral("疏浚横断面设计"));
    // As a question, only Yes gives true, so closing the box counts as a refusal. As a plain
    // message the result is true and callers ignore it.
    Ask = [this](const QString& text, bool question) {
        if (question)
            return QMessageBox::question(this, QStringLiteral("提示"), text) == QMessageBox::Yes;
        QMessageBox::information(this, QStringLiteral("提示"), text);
        return true;
    };
    ChooseFile = [this](bool save) {
        const QString folder = QString::fromStdString(m_projectFolder.string());
        const QString filter = QStringLiteral("断面文件(*.dmf)");
        return save ? QFileDialog::getSaveFileName(this, QStringLiteral("输出断面文件"), folder, filter)
                    : QFileDialog::getOpenFileName(this, QStringLiteral("打开断面文件"), folder, filter);
    };
    auto* grid = new QGridLayout(this);
    m_list = new QTableWidget(0, 2, this);
    m_list->setObjectName(QStringLiteral("list1017"));
    m_list->setHorizontalHeaderLabels({QStringLiteral("距离"), QStringLiteral("标高")});
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->verticalHeader()->setDefaultSectionSize(kRowHeight);
    m_list->verticalHeader()->hide();
    for (int c = 0; c < 2; ++c)
        m_list->setColumnWidth(c, kColumnWidth);
    // Dragging a header changes only the order on screen. Items are addressed by logical column,
    // so column 0 stays the distance and column 1 the elevation.
    m_list->horizontalHeader()->setSectionsMovable(true);
    connect(m_list, &QTableWidget::itemClicked, this, [this] { OnClickList(); });
    grid->addWidget(m_list, 0, 0, 8, 1);

    m_fileName = new QLineEdit(this);
    m_fileName->setReadOnly(true);
    grid->addWidget(new QLabel(QStringLiteral("断面文件名:"), this), 0, 1);
    grid->addWidget(m_fileName, 0, 2, 1, 3);
    const char* labels[] = {"起点X", "起点Y", "终点X", "终点Y", "距离", "标高"};
    // Pointers to the members let one loop create all the boxes, so labels, edits and names must
    // keep the same order. Two boxes share a grid row: k = 5 gives row 3, with the label in column
    // 3 and the box in column 4.
    QLineEdit** edits[] = {&m_start[0], &m_start[1], &m_end[0], &m_end[1], &m_distance, &m_elevation};
    const char* names[] = {"edit1054", "edit1049", "edit1050", "edit1018", "edit1020", "edit1069"};
    for (int k = 0; k < 6; ++k) {
        *edits[k] = numberEdit(this, names[k]);
        auto* label = new QLabel(QString::fromUtf8(labels[k]), this);
        label->setBuddy(*edits[k]);
        grid->addWidget(label, 1 + k / 2, 1 + 2 * (k % 2));
        grid->addWidget(*edits[k], 1 + k / 2, 2 + 2 * (k % 2));
    }
    struct Button {
        const char* text;
        void (CDredgeCrosssection::*handler)();
    };
    const Button buttons[] = {{"新建", &CDredgeCrosssection::OnNew},
                              {"打开", &CDredgeCrosssection::OnOpen},
                              {"保存", &CDredgeCrosssection::WriteSectionFile},
                              {"设定", &CDredgeCrosssection::OnSetCurrent},
                              {"添加", &CDredgeCrosssection::OnAddPoint},
                              {"插入", &CDredgeCrosssection::OnInsertPoint},
                              {"上移", &CDredgeCrosssection::OnMoveUp},
                              {"下移", &CDredgeCrosssection::OnMoveDown},
                              {"清除", &CDredgeCrosssection::OnDeletePoint},
                              {"图形", &CDredgeCrosssection::OnShowGraph}};
    int k = 0;
    for (const Button& b : buttons) {
        auto* button = new QPushButton(QString::fromUtf8(b.text), this);
        connect(button, &QPushButton::clicked, this, b.handler);
        // Four buttons to a row, starting at grid row 4: k = 9 lands in row 6, column 2.
        grid->addWidget(button, 4 + k / 4, 1 + k % 4);
        ++k;
    }
    auto* pickStart = new QPushButton(QStringLiteral("选取"), this);
    auto* pickEnd = new QPushButton(QStringLiteral("选取"), this);
    connect(pickStart, &QPushButton::clicked, this, [this] { pick(m_start); });
    connect(pickEnd, &QPushButton::clicked, this, [this] { pick(m_end); });
    grid->addWidget(pickStart, 1, 5);
    grid->addWidget(pickEnd, 2, 5);

    m_fileName->setText(QString::fromStdString(m_currentSectionFile.string()));
    // Comes last because reading fills the boxes and the table made above. If the current file no
    // longer exists, they keep their first values.
    if (!m_currentSectionFile.empty() && std::filesystem::exists(m_currentSectionFile))
        ReadSectionFile(m_currentSectionFile);
}

// Rows are made nowhere else, and each gets both items here. OnClickList() relies on that when it
// uses item() without a null test.
void CDredgeCrosssection::appendRow(const QString& distance, const QString& elevation)
{
    const int row = m_list->rowCount();
    m_list->insertRow(row);
    m_list->setItem(row, 0, new QTableWidgetItem(distance));
    m_list->setItem(row, 1, new QTableWidgetItem(elevation));
    for (int c = 0; c < 2; ++c)
        m_list->item(row, c)->setTextAlignment(Qt::AlignCenter);
}

// Appends to the table without clearing it, so OnOpen() empties it first. A file that cannot be
// read leaves boxes and rows as they are. The ends pass through number(), so a text that is no
// number shows as 0; the row texts are shown as read and are checked later by CollectPoints().
void CDredgeCrosssection::ReadSectionFile(const std::filesystem::path& path)
{
    SectionFileText text;
    // The namespace is needed here: inside the class the plain name finds this method instead of
    // the file function.
    if (!postprocess::ReadSectionFile(path, text))
        return;
    for (int k = 0; k < 2; ++k) {
        m_start[k]->setText(QString::number(number(QString::fromStdString(text.start[k])), 'g', 12));
        m_end[k]->setText(QString::number(number(QString::fromStdString(text.end[k])), 'g', 12));
    }
    for (const auto& row : text.rows)
        appendRow(QString::fromStdString(row[0]), QString::fromStdString(row[1]));
}

// The list's rows as points; a cell typed over that is no number in range is refused by its row and
// column, and the points are left as they were.
bool CDredgeCrosssection::CollectPoints()
{
    std::vector<CrossStruct> points;
    for (int r = 0; r < m_list->rowCount(); ++r) {
        CrossStruct p{};
        for (const auto& [value, column] : {std::pair{&p.dDistance, 0}, std::pair{&p.dElevation, 1}})
            if (const QString refusal = NumberCellRefusal(m_list, r, column, -kMaxSectionValue, kMaxSectionValue, *value);
                !refusal.isEmpty()) {
                Ask(refusal, false);
                return false;
            }
        points.push_back(p);
    }
    m_arrPoints = std::move(points);
    return true;
}

// The range is symmetric: a reach of 1e6 accepts -1000000 to 1000000. The user is told of a
// refusal through Ask, so callers just stop on false.
bool CDredgeCrosssection::readEdit(QLineEdit* box, double reach, double& value)
{
    return ReadNumberField(box, -reach, reach, value, [this, box](const QString& message) {
        Ask(NamedRefusal(NumberFieldName(this, box), message), false);
    });
}

bool CDredgeCrosssection::readTypedPoint(CrossStruct& p)
{
    // A refused distance ends the check, so the user gets one message at a time. The point may
    // then be half filled, and callers drop it.
    return readEdit(m_distance, kMaxSectionValue, p.dDistance) && readEdit(m_elevation, kMaxSectionValue, p.dElevation);
}

// Rewrites each row with four decimals, so a cell typed as 1.23456 reads 1.2346 afterwards.
// Removing the rows also drops the selection, so callers must ask selectedRow() before this.
void CDredgeCrosssection::FillList()
{
    m_list->setRowCount(0);
    for (const CrossStruct& p : m_arrPoints)
        appendRow(fixed4(p.dDistance), fixed4(p.dElevation));
}

// Qt gives the selection as blocks in no promised order, so the smallest top row is taken: blocks
// 5 to 6 and 2 to 3 give 2. The result is -1 when nothing is selected.
int CDredgeCrosssection::selectedRow() const
{
    const QList<QTableWidgetSelectionRange> ranges = m_list->selectedRanges();
    int first = -1;
    for (const QTableWidgetSelectionRange& r : ranges)
        first = first < 0 ? r.topRow() : std::min(first, r.topRow());
    return first;
}

// Takes a name and empties the table; the file itself is not written until WriteSectionFile().
void CDredgeCrosssection::OnNew()
{
    const QString path = platform::paths::withDefaultExtension(ChooseFile(true), QStringLiteral(".dmf"));
    if (path.isEmpty())
        return;
    m_arrPoints.clear();
    m_list->setRowCount(0);
    m_fileName->setText(path);
}

void CDredgeCrosssection::OnOpen()
{
    const QString path = ChooseFile(false);
    if (path.isEmpty())
        return;
    // Cleared only once a file is chosen, so cancelling the file dialog keeps the table.
    m_arrPoints.clear();
    m_list->setRowCount(0);
    ReadSectionFile(path.toStdString());
    m_fileName->setText(path);
}

// Both ends and each row are checked before the file is touched, so a refused value leaves the
// saved file as it was. An empty file name is reported as a failed save.
void CDredgeCrosssection::WriteSectionFile()
{
    std::array<double, 2> start{}, end{};
    for (int k = 0; k < 2; ++k)
        if (!readEdit(m_start[k], kMaxCoordinate, start[std::size_t(k)]))
            return;
    for (int k = 0; k < 2; ++k)
        if (!readEdit(m_end[k], kMaxCoordinate, end[std::size_t(k)]))
            return;
    if (!CollectPoints())
        return;
    const std::string path = m_fileName->text().toStdString();
    if (path.empty() || !postprocess::WriteSectionFile(path, start, end, m_arrPoints)) {
        Ask(QStringLiteral("创建断面文件失败!"), false);
        return;
    }
    Ask(QStringLiteral("断面文件保存成功!"), false);
}

// Writes to the caller's path through the reference, so the choice lasts after the dialog closes.
// The section is not saved here.
void CDredgeCrosssection::OnSetCurrent()
{
    m_currentSectionFile = m_fileName->text().toStdString();
    Ask(QStringLiteral("成功设定!"), false);
}

// Appends at the end, without sorting by distance. m_arrPoints is left alone, as the next
// CollectPoints() rebuilds it.
void CDredgeCrosssection::OnAddPoint()
{
    CrossStruct p{};
    if (readTypedPoint(p))
        appendRow(fixed4(p.dDistance), fixed4(p.dElevation));
}

void CDredgeCrosssection::OnInsertPoint()
{
    CrossStruct p{};
    // The points are collected before the insertion because cells typed over and rows added since
    // the last time exist only in the table.
    if (!readTypedPoint(p) || !CollectPoints())
        return;
    const int row = selectedRow();
    // The new point goes in front of the selected row: with row 2 of 0 to 4 selected it becomes
    // row 2, and the old rows 2 to 4 become 3 to 5. Without a selection it goes to the end.
    if (row >= 0)
        m_arrPoints.insert(m_arrPoints.begin() + row, p);
    else
        m_arrPoints.push_back(p);
    FillList();
}

void CDredgeCrosssection::move(int step)
{
    if (!CollectPoints())
        return;
    const int row = selectedRow();
    const int other = row + step;
    // A step off either end changes nothing: of three rows, row 2 moved by +1 gives other = 3, and
    // row 0 moved by -1 gives -1.
    if (row < 0 || other < 0 || other >= int(m_arrPoints.size()))
        return;
    std::swap(m_arrPoints[std::size_t(row)], m_arrPoints[std::size_t(other)]);
    FillList();
}

void CDredgeCrosssection::OnDeletePoint()
{
    const int row = selectedRow();
    // The row is tested first, so the question is put only when there is something to delete.
    if (row < 0 || !Ask(QStringLiteral("确定要删除该点吗?"), true))
        return;
    m_list->removeRow(row);
}

void CDredgeCrosssection::OnClickList()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    // Twelve significant digits without trailing zeros: a cell with 12.5000 puts 12.5 in the box.
    // A cell that is no number gives 0.
    m_distance->setText(QString::number(number(m_list->item(row, 0)->text()), 'g', 12));
    m_elevation->setText(QString::number(number(m_list->item(row, 1)->text()), 'g', 12));
}

void CDredgeCrosssection::pick(QLineEdit* const (&target)[2])
{
    // Without a library callback the button does nothing. An empty choice leaves both boxes as
    // they are.
    if (!PickLibraryPoints)
        return;
    for (const auto& [x, y] : PickLibraryPoints()) { // the last chosen point remains
        target[0]->setText(QString::number(x, 'f', 4));
        target[1]->setText(QString::number(y, 'f', 4));
    }
}

void CDredgeCrosssection::OnShowGraph()
{
    CDredgeCrossGraph graph(this, m_currentSectionFile);
    graph.exec();
}

CDredgeCrossGraph::CDredgeCrossGraph(QWidget* parent, const std::filesystem::path& sectionFile) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("断面图显示"));
    m_section = new CCrossSection(this);
    // With a 10-pixel offset and a size of 600 by 400, the dialog's 620 by 420 leaves the same
    // margin on each side.
    m_section->setGeometry(10, 10, 600, 400);
    m_section->m_crBackground = Qt::black;
    m_section->m_crGrid = QColor(255, 0, 0);
    m_section->m_crText = QColor(0, 0, 255);
    resize(620, 420);
    // The path is set first because LoadSectionFile() takes no argument. An empty path skips both
    // loading and drawing.
    m_section->szSectionFile = sectionFile;
    if (!sectionFile.empty()) {
        m_section->LoadSectionFile();
        m_section->DrawSection();
    }
}

} // namespace postprocess::ui
