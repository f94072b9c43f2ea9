/*
 * Edits the correction tables and values kept in the Adjust folder, one file for each dialog kind.
 * The kind picks the texts and the file name through textsOf, so each class serves its two kinds
 * with the same code. The constructors build the widgets first and then read the file if it
 * exists. The table dialog uses its cell texts as the working copy and holds them against
 * m_arrLoaded to find edits. The value dialog works on m_coord or m_depth, which take over the
 * fields only on accept. Accepting closes a dialog only after the write has succeeded.
 */
#include "postprocess/ui/deal_sys_par_dlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <set>
#include <string_view>

#include "project/number_text.h"

namespace postprocess::ui {

namespace {

struct TableTexts {
    std::string_view caption, argumentHeader, correctionHeader, help, openError, saveError, file;
};

// Built on the first call and kept until the program ends, so callers may hold the reference.
// Every kind other than Sounder gets the speed texts, so a new TableKind needs its own branch
// here.
const TableTexts& textsOf(TableKind kind)
{
    static const TableTexts sounder{"测深仪综合系统误差参数",
                                    "水深(米)",
                                    "改正数(米)",
                                    "测深仪的综合误差，随着水深的不同，测深仪测量的水深值的误差",
                                    "打开测深仪系统误差改正文件错误",
                                    "保存测深仪系统误差改正文件错误",
                                    adjust::kSounderFile};
    static const TableTexts speed{"动态吃水系统误差参数",
                                  "船速(节)",
                                  "吃水改正数(米)",
                                  "船在测量过程中随着船速的不同有不同的吃水深度，用户可以通过实地测量或者查表来得出误差参数",
                                  "打开动态吃水系统误差改正文件错误",
                                  "保存动态吃水系统误差改正文件错误",
                                  adjust::kSpeedFile};
    return kind == TableKind::Sounder ? sounder : speed;
}

struct ValueTexts {
    std::string_view caption, formula, openError, saveError, file;
    std::vector<std::string_view> labels;
};

// The labels also set the number of fields: the constructor makes one edit for each, and
// showValues and readFields reach the edits by position. Coord needs dx, dy, dh in that order,
// Depth ds, dMs.
const ValueTexts& textsOf(ValueKind kind)
{
    static const ValueTexts coord{"坐标系统误差参数",
                                  "公式为：    X = X。+ dx    Y = Y。+ dy\r\n           H = H。+ dH\r\n\r\n dx：X坐标(北坐标)系统误差 "
                                  "\r\n dy：Y坐标(东坐标)系统误差 \r\n dh：高程系统误差",
                                  "打开坐标系统误差改正文件错误",
                                  "保存坐标系统误差改正文件错误",
                                  adjust::kCoordFile,
                                  {"dx(米):", "dy(米):", "dh(米):"}};
    static const ValueTexts depth{"水深系统误差参数",
                                  "公式为：    S = S。+ ds    S = S。* dMs\r\n\r\n\r\n ds： 测深仪水深加误差 \r\n dMs：测深仪水深乘误差",
                                  "打开水深系统误差改正文件错误",
                                  "保存水深系统误差改正文件错误",
                                  adjust::kDepthFile,
                                  {"ds(米):", "dMs:"}};
    return kind == ValueKind::Coord ? coord : depth;
}

constexpr int kRowHeight = 18, kColumnWidth = 120;
const char* const kNewCell = "0.0";

// Gives empty text for a row past the end or a cell without an item, so IsTableChanged can ask for
// loaded rows that have since been removed.
QString cell(const QTableWidget* list, int row, int column)
{
    const QTableWidgetItem* item = row < list->rowCount() ? list->item(row, column) : nullptr;
    return item ? item->text() : QString();
}

QPushButton* button(QBoxLayout* layout, const char* text)
{
    auto* b = new QPushButton(QString::fromUtf8(text));
    // Qt makes push buttons in a dialog auto-default; left on, Enter could press a row button.
    b->setAutoDefault(false);
    layout->addWidget(b);
    return b;
}

} // namespace

CDealSysParTable::CDealSysParTable(TableKind kind, std::filesystem::path adjustDir, QWidget* parent)
    : QDialog(parent), prompts(DealPrompts::Boxes(this)), m_kind(kind), m_adjustDir(std::move(adjustDir))
{
    const TableTexts& t = textsOf(kind);
    setWindowTitle(q(t.caption));
    auto* layout = new QVBoxLayout(this);
    auto* help = new QLabel(q(t.help));
    help->setWordWrap(true);
    layout->addWidget(help);
    m_list = new QTableWidget(0, 2);
    m_list->setHorizontalHeaderLabels({q(t.argumentHeader), q(t.correctionHeader)});
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->verticalHeader()->setDefaultSectionSize(kRowHeight);
    m_list->verticalHeader()->hide();
    m_list->setColumnWidth(0, kColumnWidth);
    m_list->setColumnWidth(1, kColumnWidth);
    layout->addWidget(m_list);
    auto* rowButtons = new QHBoxLayout;
    connect(button(rowButtons, "增加"), &QPushButton::clicked, this, [this] { OnAddRow(); });
    connect(button(rowButtons, "插入"), &QPushButton::clicked, this, [this] { OnInsertRow(); });
    connect(button(rowButtons, "删除"), &QPushButton::clicked, this, [this] { OnDeleteRow(); });
    connect(button(rowButtons, "清除"), &QPushButton::clicked, this, [this] { OnClearRows(); });
    connect(button(rowButtons, "确定"), &QPushButton::clicked, this, [this] { accept(); });
    layout->addLayout(rowButtons);
    resize(2 * kColumnWidth + 60, 320);
    // With an error_code the lookup does not throw. A table that has no file yet opens empty and
    // without a message.
    std::error_code error;
    if (std::filesystem::exists(TablePath(), error))
        LoadTable(TablePath());
}

std::filesystem::path CDealSysParTable::TablePath() const { return m_adjustDir / textsOf(m_kind).file; }

// Leaves m_bModified alone because loading comes through here too; the handlers that add rows set
// the flag themselves.
void CDealSysParTable::insertRow(int at, const DealCorrectionPar& row)
{
    m_list->insertRow(at);
    for (int c = 0; c < 2; ++c) {
        auto* item = new QTableWidgetItem(QString::fromStdString(c ? row.strCorrection : row.strArgument));
        item->setTextAlignment(Qt::AlignCenter);
        m_list->setItem(at, c, item);
    }
}

bool CDealSysParTable::LoadTable(const std::filesystem::path& path)
{
    std::vector<DealCorrectionPar> rows;
    // A failed read returns before the list and m_arrLoaded are touched.
    if (!LoadCorrectionTable(path, rows)) {
        prompts.Tell(q(textsOf(m_kind).openError));
        return false;
    }
    // The texts as read are what IsTableChanged compares with, so they are kept unformatted.
    m_arrLoaded = rows;
    for (const DealCorrectionPar& row : rows)
        insertRow(m_list->rowCount(), row);
    return true;
}

std::vector<DealCorrectionPar> CDealSysParTable::Rows() const
{
    std::vector<DealCorrectionPar> rows;
    for (int r = 0; r < m_list->rowCount(); ++r)
        rows.push_back({cell(m_list, r, 0).toStdString(), cell(m_list, r, 1).toStdString()});
    return rows;
}

bool CDealSysParTable::SaveTable(const std::filesystem::path& path)
{
    const std::vector<DealCorrectionPar> rows = Rows();
    // The same snapshot is checked and then written. nRow counts from 1 and the list from 0, so a
    // problem in row 3 selects list row 2, before the message appears.
    if (const TableProblem problem = CheckCorrectionTable(rows)) {
        m_list->selectRow(problem.nRow - 1);
        prompts.Tell(q(TableProblemText(problem)));
        return false;
    }
    if (!SaveCorrectionTable(path, rows)) {
        prompts.Tell(q(textsOf(m_kind).saveError));
        return false;
    }
    return true;
}

// Finds cells typed over in place, which set no flag. Only the loaded rows are compared: rows
// added later lie beyond them and are covered by m_bModified, so callers must test both.
bool CDealSysParTable::IsTableChanged() const
{
    for (std::size_t i = 0; i < m_arrLoaded.size(); ++i) {
        const int r = int(i);
        if (cell(m_list, r, 0).toStdString() != m_arrLoaded[i].strArgument ||
            cell(m_list, r, 1).toStdString() != m_arrLoaded[i].strCorrection)
            return true;
    }
    return false;
}

void CDealSysParTable::OnAddRow()
{
    insertRow(m_list->rowCount(), {kNewCell, kNewCell});
    m_bModified = 1;
}

void CDealSysParTable::OnInsertRow()
{
    // The new row goes above the topmost selected one; with nothing selected the result is
    // negative and the click does nothing.
    const int first = FirstSelectedRow(m_list);
    if (first < 0)
        return;
    insertRow(first, {kNewCell, kNewCell});
    m_bModified = 1;
}

void CDealSysParTable::OnDeleteRow()
{
    // The set puts the selected rows in ascending order. Each is asked about in turn until one is
    // confirmed: with rows 2 and 5 selected, No for 2 leads to the question for 5. Removing a row
    // shifts the numbers below it, so the loop ends there and one click deletes at most one row.
    std::set<int> selected;
    for (const QModelIndex& index : m_list->selectionModel()->selectedRows())
        selected.insert(index.row());
    for (int row : selected)
        if (prompts.AskYesNo(QStringLiteral("确定要删除该项吗?"))) {
            m_list->removeRow(row);
            m_bModified = 1;
            return;
        }
}

void CDealSysParTable::OnClearRows()
{
    if (m_list->rowCount() > 0 && prompts.AskYesNo(QStringLiteral("确实要清除所有数据吗?"))) {
        // Empties the list only; the file keeps its rows until a save.
        m_list->setRowCount(0);
        m_bModified = 1;
    }
}

void CDealSysParTable::accept()
{
    if (SaveTable(TablePath()))
        QDialog::accept();
}

void CDealSysParTable::reject()
{
    const bool changed = m_bModified == 1 || IsTableChanged();
    // Answering No closes and drops the edits. Answering Yes closes only if the save works, so a
    // refused table stays open for correction.
    if (changed && prompts.AskYesNo(QStringLiteral("保存修改过的数据吗?")) && !SaveTable(TablePath()))
        return;
    QDialog::reject();
}

CDealSysParValues::CDealSysParValues(ValueKind kind, std::filesystem::path adjustDir, QWidget* parent)
    : QDialog(parent), prompts(DealPrompts::Boxes(this)), m_kind(kind), m_adjustDir(std::move(adjustDir))
{
    const ValueTexts& t = textsOf(kind);
    setWindowTitle(q(t.caption));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(q(t.formula)));
    auto* form = new QFormLayout;
    for (std::string_view label : t.labels) {
        m_edits.push_back(new QLineEdit);
        form->addRow(q(label), m_edits.back());
    }
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { accept(); });
    layout->addWidget(buttons);
    // Without a file the members keep their initial values, and the showValues call below is what
    // puts those into the fields.
    std::error_code error;
    if (std::filesystem::exists(ValuePath(), error))
        LoadValues(ValuePath());
    showValues();
}

std::filesystem::path CDealSysParValues::ValuePath() const { return m_adjustDir / textsOf(m_kind).file; }

void CDealSysParValues::showValues()
{
    // The decimals matter beyond display, because accept reads the field text back. The factor dMs
    // gets 8: with 3, a stored 1.00025 would show as 1.000 and be saved as 1 by a plain OK.
    const auto show = [this](int i, double v, int decimals) {
        m_edits[std::size_t(i)]->setText(QString::fromStdString(project::FormatFixed(v, decimals)));
    };
    if (m_kind == ValueKind::Coord) {
        show(0, m_coord.dx, 3);
        show(1, m_coord.dy, 3);
        show(2, m_coord.dh, 3);
    } else {
        show(0, m_depth.ds, 3);
        show(1, m_depth.dMs, 8);
    }
}

bool CDealSysParValues::LoadValues(const std::filesystem::path& path)
{
    const bool read =
        m_kind == ValueKind::Coord ? LoadCoordCorrection(path, m_coord) : LoadDepthCorrection(path, m_depth);
    if (!read)
        prompts.Tell(q(textsOf(m_kind).openError));
    // Runs after a failed read as well, so the fields match what the members hold.
    showValues();
    return read;
}

bool CDealSysParValues::SaveValues(const std::filesystem::path& path)
{
    const bool saved =
        m_kind == ValueKind::Coord ? SaveCoordCorrection(path, m_coord) : SaveDepthCorrection(path, m_depth);
    if (!saved)
        prompts.Tell(q(textsOf(m_kind).saveError));
    return saved;
}

bool CDealSysParValues::readFields()
{
    // Numbers are collected first and assigned after the last field has passed, so one bad field
    // leaves m_coord or m_depth unchanged. The first bad field ends the loop, giving a single
    // message.
    std::vector<double> values;
    for (QLineEdit* edit : m_edits) {
        double v = 0.0;
        if (!IsNumberText(edit->text().toStdString(), &v)) {
            prompts.Tell(QStringLiteral("请输入一个数字."));
            edit->setFocus();
            edit->selectAll();
            return false;
        }
        values.push_back(v);
    }
    if (m_kind == ValueKind::Coord)
        m_coord = {values[0], values[1], values[2]};
    else
        m_depth = {values[0], values[1]};
    return true;
}

void CDealSysParValues::accept()
{
    // SaveValues writes the members, not the fields, so readFields has to come first. Esc goes to
    // QDialog's own reject and drops the edits without a question.
    if (readFields() && SaveValues(ValuePath()))
        QDialog::accept();
}

} // namespace postprocess::ui
