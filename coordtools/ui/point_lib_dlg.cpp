/*
 * Shows a project's point library as a table of texts, lets the user change, search and import
 * points, and hands picked points to a caller. The base class runs the buttons and calls hooks
 * that the plane and geodetic dialogs fill in. exec loads the table from the library file, each
 * change sets m_bModified, and the file is written only when the dialog ends. The plane dialog
 * also keeps its points in m_lib.kind0, whose indices must stay equal to the table's row numbers;
 * the geodetic dialog saves the table's texts directly. PickLibraryPoint runs either dialog in
 * pick mode and returns one row.
 */
#include "coordtools/ui/point_lib_dlg.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "coordtools/ui/coord_ui_support.h"
#include "platform/ui/dialog_buttons.h"
#include "project/number_text.h"

namespace coordtools::ui {

namespace {

constexpr std::string_view kCreateFailed = "创建文件失败！";
constexpr std::string_view kAppendQuestion = "确定将数据追加到坐标管理库中吗?";
constexpr std::string_view kOpenFailed = "打开文件错误,请检查";
constexpr std::string_view kNothingSelected = "没有选中任何点，退出请按取消按钮!";

// The wait cursor for the length of a file operation.
class WaitCursor {
public:
    // Qt stacks override cursors, so each set needs its own restore; doing that in the destructor
    // covers early returns too.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

QPushButton* button(QLayout* layout, const char* text, const char* name)
{
    auto* b = new QPushButton(QString::fromUtf8(text));
    b->setObjectName(name);
    layout->addWidget(b);
    return b;
}

std::string f4(double v) { return project::FormatFixed(v, 4); }

} // namespace

FileChooser DefaultFileChooser()
{
    // A cancelled choice comes back as an empty string, which the import and export handlers take
    // as the sign to stop.
    return [](bool save, const QString& title, const QString& folder, const QString& filter,
              const QString& suffix) -> QString {
        QFileDialog dialog(QApplication::activeWindow(), title, folder, filter);
        dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        // Opening accepts only a file that exists, while saving lets the user type a new name.
        dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        // Added to a typed name that has no suffix: with "dat", as the plane export passes it,
        // "points" becomes "points.dat".
        dialog.setDefaultSuffix(suffix);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return dialog.selectedFiles().front();
    };
}

// ---- add and edit

CPointEditDlg::CPointEditDlg(QWidget* parent, const char* caption, const char* const labels[5], bool requireValues)
    : QDialog(parent), m_requireValues(requireValues)
{
    setWindowTitle(QString::fromUtf8(caption));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    // The code is the last edit here, although it is the second table column and the second member
    // of PointRow. exec and accept both translate between the two orders.
    const char* names[] = {"name", "first", "second", "third", "code"};
    for (int i = 0; i < 5; ++i)
        m_edits[i] = addLabelledEdit(grid, i, labels[i], names[i]);
    layout->addLayout(grid);
    layout->addWidget(platform::ui::OkCancelButtons(this));
}

// Fills the edits from m_row on each run, so a caller that edits a point sets m_row first.
int CPointEditDlg::exec()
{
    const std::string* texts[] = {&m_row.name, &m_row.first, &m_row.second, &m_row.third, &m_row.code};
    for (int i = 0; i < 5; ++i)
        m_edits[i]->setText(qs(*texts[i]));
    return QDialog::exec();
}

void CPointEditDlg::accept()
{
    if (m_requireValues) {
        // Only the name and the three values are required; the code, edit 4, may stay empty.
        for (int i = 0; i < 4; ++i) {
            if (m_edits[i]->text().isEmpty()) {
                Inform(this, "项目不能为空,请输入数据！");
                return;
            }
        }
    }
    if (!CheckStorableFields(this, {m_edits[0], m_edits[1], m_edits[2], m_edits[3], m_edits[4]}))
        return;
    // Edit 4 moves to second place because PointRow runs name, code, first, second, third. m_row
    // is replaced only after both checks, so a refused or cancelled entry leaves it as it was.
    m_row = PointRow{utf8(m_edits[0]->text()), utf8(m_edits[4]->text()), utf8(m_edits[1]->text()),
                     utf8(m_edits[2]->text()), utf8(m_edits[3]->text())};
    QDialog::accept();
}

// ---- find

CCoordLibLookup::CCoordLibLookup(QWidget* parent, const char* caption, const char* const valueLabels[4])
    : QDialog(parent)
{
    setWindowTitle(QString::fromUtf8(caption));
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* searchRow = new QHBoxLayout;
    m_editSearch = new QLineEdit;
    m_editSearch->setObjectName("search");
    searchRow->addWidget(m_editSearch);
    connect(button(searchRow, "查找", "find"), &QPushButton::clicked, this, &CCoordLibLookup::Search);
    left->addLayout(searchRow);
    m_list = new QListWidget;
    m_list->setObjectName("results");
    left->addWidget(m_list);
    layout->addLayout(left);
    auto* right = new QVBoxLayout;
    auto* grid = new QGridLayout;
    const char* names[] = {"valueX", "valueY", "valueH", "valueCode"};
    for (int i = 0; i < 4; ++i) {
        m_values[i] = addLabelledEdit(grid, i, valueLabels[i], names[i]);
        m_values[i]->setReadOnly(true);
    }
    right->addLayout(grid);
    right->addStretch();
    auto* buttons = platform::ui::OkCancelButtons(this);
    buttons->setOrientation(Qt::Vertical);
    right->addWidget(buttons);
    layout->addLayout(right);
    // The list reports row -1 when it is emptied, hence the lower bound. What is remembered is the
    // point's row in the library table, not its place in the results: if the hits come from table
    // rows 2 and 7, choosing the second one stores 7.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int i) {
        if (i >= 0 && i < static_cast<int>(m_arrResults.size())) {
            show(i);
            m_nChosenRow = m_arrResults[i].row;
        }
    });
}

int CCoordLibLookup::exec()
{
    // The results must be in place before the list is filled, because setCurrentRow below triggers
    // the handler that indexes them and records the first point as chosen.
    m_arrResults = m_arrAll;
    m_list->clear();
    for (const CoordinateFind& c : m_arrResults)
        m_list->addItem(qs(c.name));
    if (!m_arrResults.empty())
        m_list->setCurrentRow(0);
    return QDialog::exec();
}

void CCoordLibLookup::show(int i)
{
    const CoordinateFind& c = m_arrResults[i];
    m_values[0]->setText(qs(f4(c.x)));
    m_values[1]->setText(qs(f4(c.y)));
    m_values[2]->setText(qs(f4(c.h)));
    m_values[3]->setText(qs(c.code));
}

void CCoordLibLookup::Search()
{
    m_strSearch = utf8(m_editSearch->text());
    {
        WaitCursor wait;
        // Searches the full set each time, so a new search is not narrowed by the one before.
        m_arrResults = FindByName(m_arrAll, m_strSearch);
    }
    // Keeps the row handler quiet while the list is rebuilt. It stays blocked to the end of the
    // function, so the selection of the first hit has to be followed by showing it and storing its
    // row by hand.
    const QSignalBlocker block(m_list);
    m_list->clear();
    for (const CoordinateFind& c : m_arrResults)
        m_list->addItem(qs(c.name));
    if (m_arrResults.empty()) {
        Inform(this, "坐标管理库中无该点");
        return;
    }
    m_list->setCurrentRow(0);
    show(0);
    m_nChosenRow = m_arrResults[0].row;
}

// ---- the library dialog

CPointLibDlgBase::CPointLibDlgBase(const LibraryFolders& folders, const Texts& texts, QWidget* parent)
    : QDialog(parent), m_folders(folders), m_texts(texts)
{
    setWindowTitle(QString::fromUtf8(texts.caption));
    auto* layout = new QHBoxLayout(this);
    m_list = new QTableWidget(0, 5, this);
    m_list->setObjectName("points");
    const int widths[] = {80, 80, 120, 120, 80};
    for (int c = 0; c < 5; ++c) {
        m_list->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromUtf8(texts.columns[c])));
        m_list->setColumnWidth(c, widths[c]);
    }
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Cells cannot be edited in place; a change goes through OnEdit, which also calls the hook and
    // marks the library as modified.
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setShowGrid(true);
    m_list->verticalHeader()->hide();
    // Dragging a header changes only the visual order. Rows and SetRow use logical column numbers
    // and are not affected.
    m_list->horizontalHeader()->setSectionsMovable(true);
    m_list->setMinimumWidth(500);
    layout->addWidget(m_list, 1);

    auto* buttons = new QVBoxLayout;
    connect(button(buttons, "增加", "add"), &QPushButton::clicked, this, &CPointLibDlgBase::OnAdd);
    connect(button(buttons, "编辑", "edit"), &QPushButton::clicked, this, &CPointLibDlgBase::OnEdit);
    connect(button(buttons, "删除", "delete"), &QPushButton::clicked, this, &CPointLibDlgBase::OnDelete);
    connect(button(buttons, "清除", "clear"), &QPushButton::clicked, this, &CPointLibDlgBase::OnClear);
    connect(button(buttons, "导入", "import"), &QPushButton::clicked, this, [this] { OnImport(); });
    connect(button(buttons, "查找", "find"), &QPushButton::clicked, this, &CPointLibDlgBase::OnFind);
    if (texts.exportButton)
        connect(button(buttons, "导出", "export"), &QPushButton::clicked, this, [this] { OnExport(); });
    buttons->addStretch();
    // accept is virtual, so this reaches the override below, with its picking and saving.
    connect(button(buttons, "确定", "ok"), &QPushButton::clicked, this, &QDialog::accept);
    if (texts.cancelButton)
        connect(button(buttons, "取消", "cancel"), &QPushButton::clicked, this, &QDialog::reject);
    layout->addLayout(buttons);
    connect(m_list, &QTableWidget::cellDoubleClicked, this, &CPointLibDlgBase::OnDoubleClick);
}

int CPointLibDlgBase::exec()
{
    // ReadLibrary appends, so without this a second run would list the points twice. AppendRow
    // leaves m_bModified alone, and loading does not count as a change.
    m_list->setRowCount(0);
    {
        WaitCursor wait;
        ReadLibrary();
    }
    return QDialog::exec();
}

// Reads the five columns back in PointRow's member order. Each cell must hold an item; SetRow
// ensures this by creating all five, and AppendRow calls it right after inserting a row.
std::vector<PointRow> CPointLibDlgBase::Rows() const
{
    std::vector<PointRow> rows;
    for (int r = 0; r < m_list->rowCount(); ++r) {
        auto text = [&](int c) { return utf8(m_list->item(r, c)->text()); };
        rows.push_back(PointRow{text(0), text(1), text(2), text(3), text(4)});
    }
    return rows;
}

void CPointLibDlgBase::SetRow(int row, const PointRow& t)
{
    const std::string* texts[] = {&t.name, &t.code, &t.first, &t.second, &t.third};
    for (int c = 0; c < 5; ++c) {
        auto* item = new QTableWidgetItem(qs(*texts[c]));
        item->setTextAlignment(Qt::AlignCenter);
        // The table takes ownership of the item and deletes the one it replaces, so editing a row
        // needs no cleanup.
        m_list->setItem(row, c, item);
    }
}

void CPointLibDlgBase::AppendRow(const PointRow& row)
{
    const int r = m_list->rowCount();
    m_list->insertRow(r);
    SetRow(r, row);
}

// Returns ascending row numbers. Looking at column 0 is enough because the table selects whole
// rows.
std::vector<int> CPointLibDlgBase::SelectedRows() const
{
    std::vector<int> rows;
    for (int r = 0; r < m_list->rowCount(); ++r)
        if (m_list->item(r, 0) && m_list->item(r, 0)->isSelected())
            rows.push_back(r);
    return rows;
}

void CPointLibDlgBase::OnAdd()
{
    CPointEditDlg dlg(this, m_texts.addCaption, m_texts.editLabels, m_texts.requireValues);
    if (dlg.exec() != QDialog::Accepted)
        return;
    // The row goes to the end of the table, and the plane dialog's hook likewise appends to its
    // points, which keeps the indices equal.
    AppendRow(dlg.m_row);
    OnRowAdded(dlg.m_row);
    m_bModified = 1;
}

void CPointLibDlgBase::OnEdit()
{
    const std::vector<int> selected = SelectedRows();
    if (selected.empty())
        return;
    CPointEditDlg dlg(this, m_texts.editCaption, m_texts.editLabels, m_texts.requireValues);
    // Only the topmost selected row is edited: with rows 2 and 5 selected it is row 2.
    dlg.m_row = Rows()[selected.front()];
    if (dlg.exec() != QDialog::Accepted)
        return;
    SetRow(selected.front(), dlg.m_row);
    OnRowEdited(selected.front(), dlg.m_row);
    m_bModified = 1;
}

void CPointLibDlgBase::OnDelete()
{
    const std::vector<int> selected = SelectedRows();
    if (selected.empty() || !AskYesNo(this, "确定要删除该点吗?"))
        return;
    m_bModified = 1;
    // Removing the row changes the table's selection, but selected is a copy taken before, so the
    // hook still gets the right index. As in OnEdit, only the topmost selected row is affected.
    m_list->removeRow(selected.front());
    OnRowDeleted(selected.front());
}

void CPointLibDlgBase::OnClear()
{
    // An empty table ends here without a question and without being marked as modified.
    if (m_list->rowCount() == 0 || !AskYesNo(this, m_texts.clearQuestion))
        return;
    m_list->setRowCount(0);
    OnCleared();
    m_bModified = 1;
}

void CPointLibDlgBase::OnFind()
{
    CCoordLibLookup dlg(this, m_texts.findCaption, m_texts.findLabels);
    // Searches the table as it stands, including rows not yet saved.
    dlg.m_arrAll = FindCandidates(Rows());
    // The range check matters because the row is used below to fetch an item, and the table has
    // none outside its rows.
    if (dlg.exec() != QDialog::Accepted || dlg.m_nChosenRow < 0 || dlg.m_nChosenRow >= m_list->rowCount())
        return;
    m_list->setFocus();
    m_list->selectRow(dlg.m_nChosenRow);
    m_list->scrollToItem(m_list->item(dlg.m_nChosenRow, 0));
}

// True means the dialog may close: either nothing was changed or the file was written. On false
// both accept and reject leave the dialog open, so the edits are not lost.
bool CPointLibDlgBase::SaveIfModified()
{
    if (!m_bModified)
        return true;
    WaitCursor wait;
    if (SaveLibrary())
        return true;
    Inform(this, kCreateFailed);
    return false;
}

void CPointLibDlgBase::accept()
{
    // A failed save leaves the dialog open after points were already taken, so each attempt starts
    // by clearing the earlier picks.
    ClearPicked();
    const std::vector<PointRow> rows = Rows();
    for (int r : SelectedRows()) {
        TakePicked(rows[r], true);
        // The single fields are overwritten on each pass. With rows 1 and 4 selected and
        // pickAllSelected set, they end up with row 4; without it the loop stops after row 1.
        m_strName = rows[r].name;
        m_strCode = rows[r].code;
        m_strH = rows[r].third;
        m_bPicked = 1;
        if (!m_texts.pickAllSelected)
            break;
    }
    // Outside pick mode the dialog may close with nothing selected; in pick mode at least one row
    // is needed.
    if (m_bPickMode == 0 || !SelectedRows().empty()) {
        if (SaveIfModified())
            QDialog::accept();
        return;
    }
    Inform(this, kNothingSelected);
}

void CPointLibDlgBase::OnDoubleClick()
{
    const std::vector<int> selected = SelectedRows();
    if (!m_bPickMode || selected.empty())
        return;
    ClearPicked();
    const PointRow row = Rows()[selected.front()];
    // The false tells the hook that a single point is meant, so the plane dialog fills its texts
    // but adds nothing to m_arrPicked.
    TakePicked(row, false);
    m_strName = row.name;
    m_strCode = row.code;
    m_strH = row.third;
    m_bPicked = 1;
    if (SaveIfModified())
        QDialog::accept();
}

void CPointLibDlgBase::reject()
{
    // The order of the tests decides: an unchanged library closes without a question, the answer
    // no drops the changes, and only a yes followed by a failed save keeps the dialog open.
    if (m_bModified && AskYesNo(this, m_texts.saveQuestion) && !SaveIfModified())
        return;
    QDialog::reject();
}

// ---- plane library

namespace {
// Declared ahead because the constructor needs the texts, which are defined near the end together
// with the geodetic ones.
const CPointLibDlgBase::Texts& planeTexts();
}

CCoordLibDlg::CCoordLibDlg(const LibraryFolders& folders, QWidget* parent)
    : CPointLibDlgBase(folders, planeTexts(), parent)
{
    m_strLibPath = LibraryPath(folders.adjustFolder, folders.projectFileName, "lib");
}

void CCoordLibDlg::ReadLibrary()
{
    // A failed read is only reported; the dialog still opens with whatever m_lib holds.
    if (ReadCoordLibrary(m_strLibPath, m_lib) == LibraryRead::Failed)
        Inform(this, "打开坐标管理库文件错误,请检查！");
    // The row hooks index kind0 with table row numbers, so this listing has to follow kind0's
    // order.
    for (const PointRow& row : ListPlaneRows(m_lib))
        AppendRow(row);
}

// Writes m_lib, not the table, so a change made only in the table would not reach the file.
bool CCoordLibDlg::SaveLibrary() { return SaveCoordLibrary(m_strLibPath, m_lib); }

void CCoordLibDlg::OnRowAdded(const PointRow& row) { m_lib.kind0.push_back(PointFromRow(row, 0)); }

void CCoordLibDlg::OnRowEdited(int row, const PointRow& texts) { m_lib.kind0[row] = PointFromRow(texts, 0); }

// The erase moves later points down by one, just as removeRow does with the table's rows.
void CCoordLibDlg::OnRowDeleted(int row) { m_lib.kind0.erase(m_lib.kind0.begin() + row); }

void CCoordLibDlg::OnCleared() { m_lib.kind0.clear(); }

void CCoordLibDlg::OnImport()
{
    const QString path = m_chooseFile(false, QStringLiteral("打开文件"), qs(m_folders.dataFolder.string()),
                                      QStringLiteral("数据文件(*.dat);原始文件(*.org) (*.org *.dat)"), {});
    if (path.isEmpty())
        return;
    m_strFilePath = utf8(path);
    // The previous layout goes in and the answer replaces it, so the member carries over from one
    // import to the next.
    m_nImportLayout = LayoutForPath(m_strFilePath, m_nImportLayout);
    if (!AskYesNo(this, kAppendQuestion))
        return;
    // Rows are collected here first, so a failed read leaves table and library untouched.
    std::vector<PointRow> rows;
    {
        WaitCursor wait;
        if (!ReadPlaneImport(m_strFilePath, m_nImportLayout, rows)) {
            Inform(this, kOpenFailed);
            return;
        }
    }
    // Each row goes to both stores to keep them in step. Names already present are not looked for:
    // importing the same file twice lists its points twice.
    for (const PointRow& row : rows) {
        m_lib.kind0.push_back(PointFromRow(row, 0));
        AppendRow(row);
    }
    m_bModified = 1;
}

void CCoordLibDlg::OnExport()
{
    const QString path = m_chooseFile(true, QStringLiteral("导出文件"), qs(m_folders.dataFolder.string()),
                                      QStringLiteral("数据文件 (*.dat)"), QStringLiteral("dat"));
    if (path.isEmpty())
        return;
    m_strFilePath = utf8(path);
    WaitCursor wait;
    // Exports the table's rows, unsaved changes included. m_bModified stays as it is because the
    // library file itself is not written.
    if (!ExportDatFile(m_strFilePath, Rows()))
        Inform(this, "新建数据文件失败!");
}

void CCoordLibDlg::TakePicked(const PointRow& row, bool all)
{
    m_strX = row.first;
    m_strY = row.second;
    // The texts hold the latest row only, whereas the list collects each row taken on "确定", with
    // its values converted to numbers.
    if (all) {
        const LibCoordinate p = PointFromRow(row, 0);
        m_arrPicked.push_back(XY{row.name, p.x, p.y, p.h});
    }
}

// ---- geodetic library

namespace {
const CPointLibDlgBase::Texts& geodeticTexts();
}

CBLHCoordLib::CBLHCoordLib(const LibraryFolders& folders, QWidget* parent)
    : CPointLibDlgBase(folders, geodeticTexts(), parent)
{
    m_strLibPath = LibraryPath(folders.adjustFolder, folders.projectFileName, "blh");
}

void CBLHCoordLib::ReadLibrary()
{
    std::vector<PointRow> rows;
    if (ReadBlhLibrary(m_strLibPath, rows) == LibraryRead::Failed)
        Inform(this, "打开经纬度库文件错误,请检查！");
    for (const PointRow& row : rows)
        AppendRow(row);
}

// The table is the store here, so the texts are passed on as they stand, without a conversion to
// numbers.
bool CBLHCoordLib::SaveLibrary() { return SaveBlhLibrary(m_strLibPath, Rows()); }

void CBLHCoordLib::OnImport()
{
    const QString path = m_chooseFile(false, QStringLiteral("打开文件"), qs(m_folders.dataFolder.string()),
                                      QStringLiteral("原始文件(*.org) (*.org);;RTK文件(*.RTK) (*.RTK)"), {});
    if (path.isEmpty())
        return;
    m_strFilePath = utf8(path);
    if (!AskYesNo(this, kAppendQuestion))
        return;
    std::vector<PointRow> rows;
    {
        WaitCursor wait;
        // The kind is worked out from the path on each import and not remembered, unlike the plane
        // dialog's layout.
        if (!ReadBlhImport(m_strFilePath, BlhKindForPath(m_strFilePath), rows)) {
            Inform(this, kOpenFailed);
            return;
        }
    }
    for (const PointRow& row : rows)
        AppendRow(row);
    m_bModified = 1;
}

// The flag has no use here because this dialog keeps no list of picked points, just the texts of
// the latest one.
void CBLHCoordLib::TakePicked(const PointRow& row, bool)
{
    m_strB = row.first;
    m_strL = row.second;
}

namespace {

const CPointLibDlgBase::Texts& planeTexts()
{
    // The values are matched to the members by position, so their order must follow Texts. The
    // edit labels put the code last while the column titles put it second, and the four search
    // labels follow the order in which show fills its fields.
    static const CPointLibDlgBase::Texts texts{
        "坐标管理库",
        {"点名", "属性", "坐标x", "坐标y", "高程"},
        "确实要清除所有数据吗?",
        "保存修改过的坐标管理库数据吗?",
        "增加点",
        "编辑点",
        "查找点",
        {"点 名:", "坐标x:", "坐标y:", "高 程:", "属 性:"},
        {"坐标x:", "坐标y:", "高程h:", "编 码:"},
        true,
        true,
        true,
        false};
    return texts;
}

const CPointLibDlgBase::Texts& geodeticTexts()
{
    static const CPointLibDlgBase::Texts texts{
        "经纬度坐标库",
        {"点名", "属性", "纬度", "经度", "高程h"},
        "确实要删除所有数据吗?",
        "保存修改过的经纬度坐标库数据吗?",
        "增加经纬度坐标",
        "编辑经纬度坐标",
        "查找经纬度坐标",
        {"点 名:", "纬 度:", "经 度:", "高 程:", "属 性:"},
        {"纬度B:", "经度L:", "高程H:", "编 码:"},
        false,
        false,
        false,
        true};
    return texts;
}

} // namespace

std::optional<PointRow> PickLibraryPoint(const LibraryFolders& folders, bool geographic, QWidget* parent)
{
    // first and second are members of the dialog, read once it has ended.
    auto pick = [](CPointLibDlgBase& dialog, const std::string& first, const std::string& second) {
        // Must be set before exec: it makes "确定" insist on a selection and lets a double click
        // return the point.
        dialog.m_bPickMode = 1;
        if (dialog.exec() != QDialog::Accepted || !dialog.m_bPicked)
            return std::optional<PointRow>();
        // The texts are copied into the row here, before the dialog on the caller's stack is
        // destroyed.
        return std::optional<PointRow>(PointRow{dialog.m_strName, dialog.m_strCode, first, second, dialog.m_strH});
    };
    if (geographic) {
        CBLHCoordLib dialog(folders, parent);
        return pick(dialog, dialog.m_strB, dialog.m_strL);
    }
    CCoordLibDlg dialog(folders, parent);
    return pick(dialog, dialog.m_strX, dialog.m_strY);
}

} // namespace coordtools::ui
