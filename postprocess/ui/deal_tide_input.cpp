/*
 * Maintains the tide stations of the Adjust folder, each a list entry with a file of the same
 * name, and edits the water-level rows of the current one. m_nCurrent is the entry whose rows are
 * in the table, or -1 for none, and m_bLoaded tells whether those rows may be written back.
 * Switching, creating and importing first save the current station and stop if that fails. Code
 * that moves the list's selection itself blocks the list's signals, since currentRowChanged leads
 * to OnStationSelChange and so to a save. Unsaved edits show in m_bModified for added or removed
 * rows and in m_arrLoaded for retyped cells.
 */
#include "postprocess/ui/deal_tide_input.h"

#include <QDateEdit>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <limits>
#include <optional>

#include "postprocess/adjust_files.h"
#include "postprocess/tide_rows.h"
#include "platform/c_number.h"
#include "platform/paths.h"
#include "project/number_text.h"

namespace postprocess::ui {

namespace {

// Column numbers of the row table; the headers in build and the text order in appendRow must
// follow them.
constexpr int kDate = 0, kTime = 1, kLevel = 2;

QString cellText(const QTableWidget* t, int row, int column)
{
    const QTableWidgetItem* item = row < t->rowCount() ? t->item(row, column) : nullptr;
    return item ? item->text() : QString();
}

// The interval field's minutes: a whole number above 0; otherwise told, with the focus on the field.
std::optional<int> intervalMinutes(QLineEdit* edit, const DealPrompts& prompts)
{
    const std::optional<long long> minutes = platform::parseWholeInt(edit->text().toStdString());
    // The value is parsed as long long and bounded before the cast, so 3000000000 is refused
    // instead of turning into some other int. 0 and -5 are refused too, as rows would not move
    // forward in time.
    if (minutes && *minutes > 0 && *minutes <= std::numeric_limits<int>::max())
        return static_cast<int>(*minutes);
    prompts.Tell(q(tide_text::kBadInterval));
    edit->setFocus();
    return std::nullopt;
}

} // namespace

CDealTideInput::CDealTideInput(std::filesystem::path adjustDir, QWidget* parent)
    : QDialog(parent), prompts(DealPrompts::Boxes(this)), m_strDate(TodayLocalDate()), m_adjustDir(std::move(adjustDir))
{
    // Cancelling the file dialog gives an empty path, which OnImport takes as the end of the
    // import.
    ChooseImportFile = [this] {
        return std::filesystem::path(
            QFileDialog::getOpenFileName(this, QStringLiteral("导入数据"), QString::fromStdString(m_adjustDir.string()),
                                         QStringLiteral("Braxe验潮数据格式(*.tdd);;中海达验潮数据格式(*.CXX *.cxx);;"
                                                        "Veltrane验潮数据文本格式(*.txt)"))
                .toStdString());
    };
    // The incoming x and y are the preset values. The second question comes only after the first
    // is confirmed, and cancelling either gives false.
    AskPosition = [this](double& x, double& y) {
        bool ok = false;
        x = QInputDialog::getDouble(this, QStringLiteral("导入数据"), QStringLiteral("坐标x:"), x, -1e9, 1e9, 3, &ok);
        if (ok)
            y = QInputDialog::getDouble(this, QStringLiteral("导入数据"), QStringLiteral("坐标y:"), y, -1e9, 1e9, 3, &ok);
        return ok;
    };
    // The widgets must exist before the stations are listed, and m_strDate must already be set
    // because build puts it into the date field.
    build();
    for (const std::string& name : ListTideStations(m_adjustDir))
        m_stations->addItem(QString::fromStdString(name));
    setStationButtons(m_stations->count() > 0);
    if (m_stations->count() > 0) {
        m_nCurrent = 0;
        m_stations->setCurrentRow(0);
        // LoadStation fills the position and the rows but not the name, so each caller sets the
        // name field itself.
        Edit("name")->setText(m_stations->item(0)->text());
        LoadStation(StationPath(m_adjustDir, m_stations->item(0)->text().toStdString()));
    }
    // Connected last, so filling the list and picking the first station do not reach the handler.
    // A row of -1 means no current entry, and a row equal to m_nCurrent is already shown.
    connect(m_stations, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row != m_nCurrent)
            OnStationSelChange(row);
    });
}

void CDealTideInput::build()
{
    setWindowTitle(QStringLiteral("验潮站数据输入"));
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* stationsBox = new QGroupBox(QStringLiteral("验潮站列表"));
    auto* stationsLayout = new QVBoxLayout(stationsBox);
    m_stations = new QListWidget;
    stationsLayout->addWidget(m_stations);
    auto* form = new QFormLayout;
    // The first text of each pair becomes the edit's object name, the key that Edit and number
    // look up. The defaults below are matched by position, so both arrays have to change together.
    const std::pair<const char*, const char*> fields[] = {
        {"name", "站 名:"}, {"x", "坐标x:"}, {"y", "坐标y:"}, {"start", "开始时间(时:分)"}, {"end", "结束时间(时:分)"},
        {"interval", "间隔(分)"}, {"startLevel", "开始水位(米)"}, {"endLevel", "结束水位(米)"}};
    const char* defaults[] = {"海旺码头", "2558744.986", "435080.741", "08:00", "18:00", "30", "5.38", "5.38"};
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        auto* edit = new QLineEdit(QString::fromUtf8(defaults[i]));
        edit->setObjectName(QString::fromUtf8(fields[i].first));
        form->addRow(QString::fromUtf8(fields[i].second), edit);
    }
    m_date = new QDateEdit(QDate::fromString(QString::fromStdString(m_strDate), QStringLiteral("yyyy-MM-dd")));
    m_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    form->addRow(QStringLiteral("日期"), m_date);
    // Keeps m_strDate in step with the field. It dates batch rows and the first row of an empty
    // table; rows already in the table keep their dates.
    connect(m_date, &QDateEdit::dateChanged, this,
            [this](const QDate& d) { m_strDate = d.toString(QStringLiteral("yyyy-MM-dd")).toStdString(); });
    stationsLayout->addLayout(form);
    auto* stationButtons = new QHBoxLayout;
    // Buttons added with station set to true are collected for setStationButtons and go grey while
    // there is no station. New and import stay usable, as they are the ways to get a first one.
    auto add = [this](QBoxLayout* to, const char* text, void (CDealTideInput::*slot)(), bool station) {
        auto* b = new QPushButton(QString::fromUtf8(text));
        b->setAutoDefault(false);
        to->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, slot] { (this->*slot)(); });
        if (station)
            m_stationButtons.push_back(b);
    };
    add(stationButtons, "新建", &CDealTideInput::OnNewStation, false);
    add(stationButtons, "保存", &CDealTideInput::OnSaveStation, true);
    add(stationButtons, "删除", &CDealTideInput::OnDeleteStation, true);
    add(stationButtons, "导入", &CDealTideInput::OnImport, false);
    stationsLayout->addLayout(stationButtons);
    // The file is named after the list's entry, not after what the name field holds at the moment.
    auto* hint = new QLabel(QStringLiteral("每个验潮站都在Adjust文件夹下对应保存为一个同站名的*.tdd文件，站名即列表中的站名。\n"
                                           "“保存”：把坐标和水位数据写入列表中选中的站的文件；\n"
                                           "“新建”：以输入的站名新建一个站和它的文件。"));
    hint->setObjectName(QStringLiteral("fileHint"));
    hint->setWordWrap(true);
    stationsLayout->addWidget(hint);
    left->addWidget(stationsBox);
    layout->addLayout(left);

    auto* rowsBox = new QGroupBox(QStringLiteral("水位数据"));
    auto* rowsLayout = new QVBoxLayout(rowsBox);
    m_rows = new QTableWidget(0, 3);
    m_rows->setHorizontalHeaderLabels({QStringLiteral("日期"), QStringLiteral("时间"), QStringLiteral("水位")});
    m_rows->setColumnWidth(kDate, 80);
    m_rows->setColumnWidth(kTime, 60);
    m_rows->setColumnWidth(kLevel, 62);
    m_rows->verticalHeader()->setDefaultSectionSize(18);
    m_rows->verticalHeader()->hide();
    m_rows->setSelectionBehavior(QAbstractItemView::SelectRows);
    rowsLayout->addWidget(m_rows);
    auto* rowButtons = new QHBoxLayout;
    add(rowButtons, "增加", &CDealTideInput::OnAddRow, true);
    add(rowButtons, "插入", &CDealTideInput::OnInsertRow, true);
    add(rowButtons, "删除", &CDealTideInput::OnDeleteRow, true);
    add(rowButtons, "清除", &CDealTideInput::OnClearRows, true);
    add(rowButtons, "批量增加", &CDealTideInput::OnBatchAdd, true);
    rowsLayout->addLayout(rowButtons);
    layout->addWidget(rowsBox, 1);
    resize(640, 420);
}

// Finds the edit by object name among the dialog's descendants, which works once build has
// attached the layouts. An unknown name gives null, and callers use the result unchecked, so pass
// only names listed in build.
QLineEdit* CDealTideInput::Edit(const char* name) const { return findChild<QLineEdit*>(QString::fromUtf8(name)); }

void CDealTideInput::setStationButtons(bool on)
{
    for (QPushButton* b : m_stationButtons)
        b->setEnabled(on);
}

// Tells the user and moves the focus on failure. Callers chain calls with ||, so the first bad
// field stops the rest and only one message appears.
bool CDealTideInput::number(const char* field, double& value)
{
    if (IsNumberText(Edit(field)->text().toStdString(), &value))
        return true;
    prompts.Tell(QStringLiteral("请输入一个数字."));
    Edit(field)->setFocus();
    return false;
}

// Inserts at any position, not just the end. It leaves m_bModified alone because LoadStation fills
// the table with it; the handlers set the flag.
void CDealTideInput::appendRow(int at, const std::string& date, const std::string& time, const std::string& level)
{
    m_rows->insertRow(at);
    const std::string* texts[] = {&date, &time, &level};
    for (int c = 0; c < 3; ++c) {
        auto* item = new QTableWidgetItem(QString::fromStdString(*texts[c]));
        item->setTextAlignment(Qt::AlignCenter);
        m_rows->setItem(at, c, item);
    }
}

// Converts the level without checking it, so SaveStation tests the cell with IsNumberText before
// it calls this.
TideRow CDealTideInput::rowAt(int row) const
{
    return {cellText(m_rows, row, kDate).toStdString(), cellText(m_rows, row, kTime).toStdString(),
            LevelCmOfText(cellText(m_rows, row, kLevel).toStdString())};
}

bool CDealTideInput::LoadStation(const std::filesystem::path& path)
{
    TideStationFile station;
    // Everything of the previous station goes before the read, so a failed load cannot leave its
    // rows under the new name.
    m_rows->setRowCount(0);
    m_arrLoaded.clear();
    m_bModified = 0;
    // Without its file the station shows nothing, and nothing of it is saved.
    m_bLoaded = ReadStationFile(path, station);
    if (!m_bLoaded) {
        prompts.Tell(q(tide_text::kOpenStationError));
        return false;
    }
    if (station.bHasPosition) {
        Edit("x")->setText(QString::fromStdString(project::FormatFixed(station.x, 3)));
        Edit("y")->setText(QString::fromStdString(project::FormatFixed(station.y, 3)));
    }
    for (const TideRow& row : station.rows) {
        appendRow(m_rows->rowCount(), row.strDate, row.strTime, LevelText(row.dLevelCm));
        // The baseline is read back from the cells rather than taken from the file's row, so it
        // holds the level as the table shows it, with any rounding of the text.
        m_arrLoaded.push_back(rowAt(m_rows->rowCount() - 1));
    }
    return true;
}

bool CDealTideInput::SaveStation(int index, bool silent)
{
    // True here means there is nothing to save and the caller may go on. That covers -1 after a
    // deletion and a station whose file could not be read: its empty table must not overwrite the
    // file, nor keep the user from leaving it.
    if (index < 0 || index >= m_stations->count() || !m_bLoaded)
        return true;
    TideStationFile station;
    station.bHasPosition = true;
    if (!number("x", station.x) || !number("y", station.y))
        return false;
    // All rows are checked before anything is written, so one bad level leaves the file as it was.
    // The message counts rows from 1, the table from 0.
    for (int r = 0; r < m_rows->rowCount(); ++r) {
        if (!IsNumberText(cellText(m_rows, r, kLevel).toStdString())) {
            m_rows->selectRow(r);
            prompts.Tell(QString("第%1行: 不是数字").arg(r + 1));
            return false;
        }
        station.rows.push_back(rowAt(r));
    }
    const std::filesystem::path path = StationPath(m_adjustDir, m_stations->item(index)->text().toStdString());
    if (!WriteStationFile(path, station)) {
        prompts.Tell(q(tide_text::kSaveError));
        return false;
    }
    // Only a successful write makes the current rows the new baseline; after a failure they still
    // count as changed.
    m_bModified = 0;
    m_arrLoaded = station.rows;
    // silent holds back the success message alone; errors are told either way.
    if (!silent)
        prompts.Tell(QStringLiteral("保存验潮数据文件成功：") + QString::fromStdString(platform::paths::pathText(path)));
    return true;
}

// Catches cells typed over in place. Added and removed rows are known from m_bModified, so reject
// tests both.
bool CDealTideInput::IsRowsChanged() const
{
    for (std::size_t i = 0; i < m_arrLoaded.size(); ++i) {
        const int r = int(i);
        if (cellText(m_rows, r, kDate).toStdString() != m_arrLoaded[i].strDate ||
            cellText(m_rows, r, kTime).toStdString() != m_arrLoaded[i].strTime ||
            cellText(m_rows, r, kLevel).toStdString() != LevelText(m_arrLoaded[i].dLevelCm))
            return true;
    }
    return false;
}

void CDealTideInput::OnStationSelChange(int index)
{
    if (!SaveStation(m_nCurrent, true)) {
        // The rows of the station left are not lost: it stays the current one.
        const QSignalBlocker block(m_stations);
        // The list has already moved its highlight by the time the signal arrives, so it is put
        // back, with signals blocked to keep this from starting another switch.
        m_stations->setCurrentRow(m_nCurrent);
        return;
    }
    m_nCurrent = index;
    const QSignalBlocker block(m_stations);
    // Changes nothing when the user clicked the entry, but OnImport calls in directly with an
    // entry that is not selected yet.
    m_stations->setCurrentRow(index);
    Edit("name")->setText(m_stations->item(index)->text());
    LoadStation(StationPath(m_adjustDir, m_stations->item(index)->text().toStdString()));
}

void CDealTideInput::OnNewStation()
{
    const QString name = Edit("name")->text();
    if (const std::string problem = StationNameProblem(name.toStdString()); !problem.empty()) {
        prompts.Tell(q(problem));
        return;
    }
    // x and y only prove that the fields hold numbers; SaveStation reads them again for the new
    // file.
    double x = 0, y = 0;
    if (!number("x", x) || !number("y", y) || !SaveStation(m_nCurrent, true))
        return;
    if (!m_stations->findItems(name, Qt::MatchExactly).isEmpty()) {
        prompts.Tell(QStringLiteral("请输入不同于当前已存在的验潮站名"));
        return;
    }
    {
        // The entry is added before the file is written because SaveStation takes the file name
        // from the list.
        const QSignalBlocker block(m_stations);
        m_stations->addItem(name);
        m_nCurrent = m_stations->count() - 1;
        m_stations->setCurrentRow(m_nCurrent);
    }
    m_rows->setRowCount(0);
    m_arrLoaded.clear();
    // Needed before the save: with m_bLoaded false, SaveStation would return true without creating
    // the file.
    m_bLoaded = true;
    setStationButtons(true);
    if (!SaveStation(m_nCurrent, true)) {
        // No file: the entry would name nothing.
        const QSignalBlocker block(m_stations);
        // takeItem hands the item over to the caller, hence the delete.
        delete m_stations->takeItem(m_nCurrent);
        m_nCurrent = -1;
        m_bLoaded = false;
        setStationButtons(m_stations->count() > 0);
    }
}

void CDealTideInput::OnDeleteStation()
{
    if (m_nCurrent < 0 || !prompts.AskYesNo(QStringLiteral("确实要删除该验潮站吗?")))
        return;
    // The file goes first; if that fails, the entry and its rows stay as they are.
    if (!DeleteStation(m_adjustDir, m_stations->item(m_nCurrent)->text().toStdString())) {
        prompts.Tell(QStringLiteral("删除验潮站文件出错,请检查"));
        return;
    }
    // Blocked up to the end of the function. Otherwise removing the entry would start a switch,
    // and that would save the deleted station's rows under whichever entry m_nCurrent pointed to.
    const QSignalBlocker block(m_stations);
    delete m_stations->takeItem(m_nCurrent);
    m_nCurrent = -1;
    m_bLoaded = false;
    m_rows->setRowCount(0);
    m_arrLoaded.clear();
    m_bModified = 0;
    // The first remaining station takes over. With none left, m_nCurrent stays -1 and m_bLoaded
    // false, which turns later saves into no-ops.
    if (m_stations->count() > 0) {
        m_nCurrent = 0;
        m_stations->setCurrentRow(0);
        Edit("name")->setText(m_stations->item(0)->text());
        LoadStation(StationPath(m_adjustDir, m_stations->item(0)->text().toStdString()));
    }
    setStationButtons(m_stations->count() > 0);
}

void CDealTideInput::OnAddRow()
{
    bool ok = false;
    const std::optional<int> minutes = intervalMinutes(Edit("interval"), prompts);
    if (!minutes)
        return;
    const int interval = *minutes;
    const int last = m_rows->rowCount() - 1;
    // Continues from the last row's time and date: after 18:00 an interval of 30 gives 18:30. An
    // empty table starts from the start field and m_strDate, so 08:00 gives 08:30 as its first
    // row. The level comes from the end-level field.
    const QString lastTime = last >= 0 ? cellText(m_rows, last, kTime) : QString();
    const std::string base = lastTime.isEmpty() ? Edit("start")->text().toStdString() : lastTime.toStdString();
    const std::string date = last >= 0 ? cellText(m_rows, last, kDate).toStdString() : m_strDate;
    const TideRowTime t = FormatMinutes(date, ParseTime(base, ok) + interval);
    double level = 0;
    IsNumberText(Edit("endLevel")->text().toStdString(), &level);
    appendRow(m_rows->rowCount(), t.strDate, t.strTime, project::FormatFixed(level, 2));
    m_bModified = 1;
}

void CDealTideInput::OnInsertRow()
{
    const int first = FirstSelectedRow(m_rows);
    if (first < 0)
        return;
    const std::optional<int> minutes = intervalMinutes(Edit("interval"), prompts);
    if (!minutes)
        return;
    bool ok = false;
    // Counts back from the selected row, the reverse of OnAddRow: above 08:00 with an interval of
    // 30 comes 480 - 30 = 450 minutes, or 07:30. The date is the selected row's and the level
    // comes from the start-level field.
    const TideRowTime t = FormatMinutes(cellText(m_rows, first, kDate).toStdString(),
                                        ParseTime(cellText(m_rows, first, kTime).toStdString(), ok) - *minutes);
    double level = 0;
    IsNumberText(Edit("startLevel")->text().toStdString(), &level);
    appendRow(first, t.strDate, t.strTime, project::FormatFixed(level, 2));
    m_bModified = 1;
}

void CDealTideInput::OnDeleteRow()
{
    // Only the topmost selected row is removed, however many are selected.
    const int first = FirstSelectedRow(m_rows);
    if (first < 0)
        return;
    if (prompts.AskYesNo(QStringLiteral("确定要删除该项吗?"))) {
        m_rows->removeRow(first);
        m_bModified = 1;
    }
}

void CDealTideInput::OnClearRows()
{
    if (m_rows->rowCount() > 0 && prompts.AskYesNo(QStringLiteral("确实要清除所有数据吗?"))) {
        // The file keeps its rows until the station is saved.
        m_rows->setRowCount(0);
        m_bModified = 1;
    }
}

void CDealTideInput::OnBatchAdd()
{
    bool ok = false;
    const int start = ParseTime(Edit("start")->text().toStdString(), ok);
    if (!ok) {
        prompts.Tell(QStringLiteral("请输入正确的开始时间！"));
        Edit("start")->setFocus();
        return;
    }
    const int end = ParseTime(Edit("end")->text().toStdString(), ok);
    if (!ok) {
        prompts.Tell(QStringLiteral("请输入正确的结束时间！"));
        Edit("end")->setFocus();
        return;
    }
    // Both times are minutes of one day, so 22:00 to 02:00 is refused, while equal times pass.
    if (start > end) {
        prompts.Tell(QStringLiteral("结束时间应该大于开始时间"));
        return;
    }
    const std::optional<int> minutes = intervalMinutes(Edit("interval"), prompts);
    if (!minutes)
        return;
    const int interval = *minutes;
    double from = 0, to = 0;
    if (!number("startLevel", from) || !number("endLevel", to))
        return;
    // Reached only when all inputs have passed, so a refusal adds no rows. The new rows go after
    // the existing ones.
    for (const TideRow& row : BatchRows(m_strDate, start, end, interval, from, to))
        appendRow(m_rows->rowCount(), row.strDate, row.strTime, LevelText(row.dLevelCm));
    m_bModified = 1;
}

void CDealTideInput::OnImport()
{
    const std::filesystem::path path = ChooseImportFile();
    if (path.empty())
        return;
    const QString name = QString::fromStdString(StationNameOf(path));
    if (const std::string problem = StationNameProblem(name.toStdString()); !problem.empty()) {
        prompts.Tell(q(problem));
        return;
    }
    if (!m_stations->findItems(name, Qt::MatchExactly).isEmpty()) {
        prompts.Tell(QStringLiteral("请导入文件名不同于当前已存在的验潮站名的文件"));
        return;
    }
    // The x and y fields serve as preset values for AskPosition, which is asked only when the
    // imported file brings no position.
    TideStationFile station;
    if (!number("x", station.x) || !number("y", station.y) || !SaveStation(m_nCurrent, true))
        return;
    if (!ImportTideFile(path, station)) {
        prompts.Tell(q(tide_text::kImportError));
        return;
    }
    if (!station.bHasPosition && !AskPosition(station.x, station.y))
        return;
    station.bHasPosition = true;
    // Written before the entry is added, so a failed or cancelled import leaves the list
    // unchanged.
    if (!WriteStationFile(StationPath(m_adjustDir, name.toStdString()), station)) {
        prompts.Tell(q(tide_text::kSaveError));
        return;
    }
    {
        const QSignalBlocker block(m_stations);
        m_stations->addItem(name);
    }
    // Switches as a click would: the current station is saved once more, then the new one is
    // loaded from the file just written.
    OnStationSelChange(m_stations->count() - 1);
    setStationButtons(true);
}

void CDealTideInput::reject()
{
    // A station that failed to load has nothing to save and raises no question. Answering No drops
    // the edits; a failed save keeps the dialog open.
    const bool changed = m_bLoaded && (m_bModified == 1 || IsRowsChanged());
    if (changed && prompts.AskYesNo(QStringLiteral("保存修改的当前验潮站数据吗?")) && !SaveStation(m_nCurrent, false))
        return;
    QDialog::reject();
}

} // namespace postprocess::ui
