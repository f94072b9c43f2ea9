/*
 * Builds the pages of the wizard up to the tide page, and the sheet that owns them and links them.
 * Each page holds a reference to the sheet where it needs one, and reads the project's folders and
 * the choices of earlier pages through it, so no page is handed data by another directly. Choices
 * become results in validatePage, which QWizard calls on Next and which keeps the page open when
 * it returns false. Lists are filled in initializePage on the first visit only, so what the user
 * checked survives Back and Next. File dialogs and sub-editors are reached through the sheet's
 * std::function members, which must be set before a page uses them.
 */
#include "postprocess/ui/deal_wizard.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDialog>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "geodesy/convert.h"
#include "postprocess/deal_deep_records.h"
#include "postprocess/file_extension.h"
#include "postprocess/record_rewrite.h"
#include "postprocess/ui/deal_deep_dlg.h"
#include "postprocess/ui/deal_tide_input.h"
#include "postprocess/ui/sounding_sketch.h"

namespace postprocess::ui {

namespace {

const char* const kControlHint = "    控制点文件(*.cot)是通过工具菜单下的控制点坐标库生成的，通过控制点文件可以计算出坐标转换参数";

// For display only: the shortened text cannot be turned back into a path, so each list keeps the
// full paths beside its rows.
QString shortened(const std::filesystem::path& path, int length)
{
    return QString::fromStdString(CConvert::ShortenPath(path.string(), length));
}

// Word wrap matters here: without it a long sentence would be laid out on one line and force the
// page to be that wide.
QLabel* hint(const char* text)
{
    auto* label = new QLabel(QString::fromUtf8(text));
    label->setWordWrap(true);
    return label;
}

// A radio group in a group box; the first choice is on.
QButtonGroup* radioGroup(QWizardPage* page, QVBoxLayout* layout, const char* title,
                         std::initializer_list<const char*> choices)
{
    // The box has no parent yet; it gets one through the layout, while the button group, which is
    // no widget, is owned by the page.
    auto* box = new QGroupBox(QString::fromUtf8(title));
    auto* inner = new QVBoxLayout(box);
    auto* group = new QButtonGroup(page);
    // Ids follow the order of the choices, starting at 0. The pages compare checkedId() with these
    // numbers, so reordering the texts in a call changes what Route(), Source() or TideChoice()
    // mean.
    int id = 0;
    for (const char* text : choices) {
        auto* radio = new QRadioButton(QString::fromUtf8(text));
        group->addButton(radio, id++);
        inner->addWidget(radio);
    }
    // Needs at least one choice: with an empty list button(0) is null. Having one button on from
    // the start also means checkedId() does not return -1 to the pages.
    group->button(0)->setChecked(true);
    layout->addWidget(box);
    return group;
}

// The layout may still be without a parent; Qt gives the button its parent widget once the row is
// added to the page's layout.
QPushButton* button(QBoxLayout* layout, const char* text)
{
    auto* b = new QPushButton(QString::fromUtf8(text));
    layout->addWidget(b);
    return b;
}

// Pages 3 and 4 both start from this listing of the data folder. Page 4 therefore offers the
// project's files whatever was checked on page 3.
std::vector<std::filesystem::path> recordFilesOf(const std::filesystem::path& dataDir)
{
    return ListFilesWithExtension(dataDir, ".org");
}

} // namespace

// ---- file list -------------------------------------------------------------------------------

WizardFileList::WizardFileList(const QStringList& columns, QWidget* parent) : QTableWidget(0, int(columns.size()), parent)
{
    setHorizontalHeaderLabels(columns);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(18);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // This stops editing of the text only; a check box still reacts to clicks, because that
    // depends on the item's flags.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

// Replaces the whole list. Row r always belongs to m_files[r], which is how CheckedFiles gets from
// a shortened name back to its full path; sorting or removing rows in the table alone would break
// that match.
void WizardFileList::ShowFiles(const std::vector<std::filesystem::path>& files, int shortenTo, bool checked,
                               const std::function<QString(const std::filesystem::path&)>& status)
{
    m_files = files;
    setRowCount(0);
    for (const auto& file : files) {
        const int row = rowCount();
        insertRow(row);
        auto* name = new QTableWidgetItem(shortened(file, shortenTo));
        name->setFlags((name->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
        name->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
        setItem(row, 0, name);
        // The second column is filled only when there is both a callback and a column for it; page
        // 3 has one column and passes no callback. The callback runs once per row now, so its
        // answer goes stale until the files are shown again.
        if (status && columnCount() > 1) {
            auto* state = new QTableWidgetItem(status(file));
            state->setTextAlignment(Qt::AlignCenter);
            setItem(row, 1, state);
        }
    }
}

void WizardFileList::SetAllChecked(bool checked)
{
    // item(r, 0) is not null here, since ShowFiles puts an item in column 0 of each row it
    // inserts.
    for (int r = 0; r < rowCount(); ++r)
        item(r, 0)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

// Keeps the order of the rows and returns full paths. The second bound keeps the index inside
// m_files even if the table had more rows than files.
std::vector<std::filesystem::path> WizardFileList::CheckedFiles() const
{
    std::vector<std::filesystem::path> chosen;
    for (int r = 0; r < rowCount() && r < int(m_files.size()); ++r)
        if (item(r, 0)->checkState() == Qt::Checked)
            chosen.push_back(m_files[std::size_t(r)]);
    return chosen;
}

// ---- page 0: route ---------------------------------------------------------------------------

CDealWizardCoord::CDealWizardCoord(CDealWizardSheet&)
{
    setTitle(QStringLiteral("综合后处理向导--开始综合后处理"));
    auto* layout = new QVBoxLayout(this);
    m_route = radioGroup(this, layout, "综合后处理方式", {"开始水深后处理", "坐标数据后处理"});
    layout->addWidget(hint("    如果测量中参数有误，可以选择坐标数据后处理先改正定位坐标；否则选择开始水深后处理，直接做水深后处理"));
    layout->addStretch(1);
    layout->addWidget(hint("选择综合后处理方式后，点下一步按钮继续"));
}

int CDealWizardCoord::Route() const { return m_route->checkedId(); }
QRadioButton* CDealWizardCoord::Choice(int i) const { return static_cast<QRadioButton*>(m_route->button(i)); }
// Read from the radio buttons at the moment QWizard asks, so a changed choice changes the way
// forward at once: id 1 leads to the parameter source, anything else directly to sampling.
int CDealWizardCoord::nextId() const { return Route() == 1 ? kPageSource : kPageSampling; }

// ---- page 1: parameter source ----------------------------------------------------------------

CDealWizardCoordPar::CDealWizardCoordPar(CDealWizardSheet&)
{
    setTitle(QStringLiteral("综合后处理向导--坐标后处理参数方式"));
    auto* layout = new QVBoxLayout(this);
    m_source = radioGroup(this, layout, "使用参数方式", {"使用控制点文件(*.cot)", "使用当前工程中的参数"});
    layout->addWidget(hint(kControlHint));
    layout->addStretch(1);
    layout->addWidget(hint("选择使用参数方式后，点下一步按钮继续"));
}

int CDealWizardCoordPar::Source() const { return m_source->checkedId(); }
QRadioButton* CDealWizardCoordPar::Choice(int i) const { return static_cast<QRadioButton*>(m_source->button(i)); }
// With the project's own parameters (id 1) the control-file page is passed over, so ControlFile()
// may then be empty or left from an earlier choice.
int CDealWizardCoordPar::nextId() const { return Source() == 1 ? kPageRecords : kPageControl; }

// ---- page 2: control-point file --------------------------------------------------------------

CDealWizardOpenCot1::CDealWizardOpenCot1(CDealWizardSheet& sheet) : m_sheet(sheet)
{
    setTitle(QStringLiteral("综合后处理向导--坐标后处理(打开控制点文件*.cot)"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(hint(kControlHint));
    m_list = new QListWidget;
    layout->addWidget(m_list, 1);
    auto* row = new QHBoxLayout;
    m_path = new QLineEdit;
    m_path->setReadOnly(true);
    row->addWidget(m_path, 1);
    QPushButton* open = button(row, "打开文件");
    layout->addLayout(row);
    layout->addWidget(hint("打开或选择控制点文件后，点下一步按钮继续"));
    connect(open, &QPushButton::clicked, this, [this] { OnOpenFile(); });
    connect(m_list, &QListWidget::currentRowChanged, this, [this] { OnSelChange(); });
}

// QWizard calls this again when Next reaches the page after a Back; the flag keeps the list and
// the chosen file as they were.
void CDealWizardOpenCot1::initializePage()
{
    if (m_bListed)
        return;
    m_bListed = true;
    // The paths are stored before the rows are made, because OnSelChange looks the selected row up
    // in this array.
    m_arrCotFiles = ListFilesWithExtension(m_sheet.Context().adjustDir, ".cot");
    for (const auto& file : m_arrCotFiles) {
        auto* item = new QListWidgetItem(shortened(file, 55), m_list);
        item->setSizeHint(QSize(0, 18));
    }
    // Selecting the row emits currentRowChanged, which runs OnSelChange and so makes the first
    // file the chosen one. With no file found the choice stays empty until the user opens one.
    if (!m_arrCotFiles.empty())
        m_list->setCurrentRow(0);
}

void CDealWizardOpenCot1::setControlFile(const std::filesystem::path& path)
{
    m_strCotFile = path;
    m_path->setText(shortened(path, 55));
}

void CDealWizardOpenCot1::OnSelChange()
{
    const int row = m_list->currentRow();
    // Row -1, no current row, is ignored and leaves the chosen file alone, so losing the selection
    // does not lose a file opened by hand.
    if (row >= 0 && row < int(m_arrCotFiles.size()))
        setControlFile(m_arrCotFiles[std::size_t(row)]);
}

void CDealWizardOpenCot1::OnOpenFile()
{
    const std::filesystem::path chosen = m_sheet.ChooseControlFile();
    if (chosen.empty())
        return;
    setControlFile(chosen);
    // The opened file is now the choice, so no listed row may look selected. Setting the current
    // row to -1 also lets a click on the row that was current before count as a change again;
    // otherwise currentRowChanged would not fire and that file could not be chosen back. The
    // blocker keeps OnSelChange out of this reset.
    const QSignalBlocker quiet(m_list);
    m_list->clearSelection();
    m_list->setCurrentRow(-1);
}

bool CDealWizardOpenCot1::validatePage()
{
    // A listed Windows-made K.COT is a control-point file as much as k.cot.
    if (HasExtension(m_strCotFile, ".cot"))
        return true;
    m_sheet.prompts.Tell(q(wizard_text::kNeedControlFile));
    return false;
}

// ---- page 3: record files to rewrite ---------------------------------------------------------

CDealWizardOpenOrgfile::CDealWizardOpenOrgfile(CDealWizardSheet& sheet) : m_sheet(sheet)
{
    setTitle(QStringLiteral("综合后处理向导--坐标后处理(打开原始测量文件*.org)"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(hint("选择原始测量文件:"));
    m_list = new WizardFileList({QStringLiteral("原始测量文件名")});
    m_list->setColumnWidth(0, 345);
    layout->addWidget(m_list, 1);
    auto* row = new QHBoxLayout;
    QPushButton* open = button(row, "打开测量文件");
    QPushButton* all = button(row, "全选");
    QPushButton* none = button(row, "全不选");
    layout->addLayout(row);
    layout->addWidget(hint("选择测量文件后，点下一步按钮继续"));
    connect(open, &QPushButton::clicked, this, [this] { OnOpenFiles(); });
    connect(all, &QPushButton::clicked, this, [this] { m_list->SetAllChecked(true); });
    connect(none, &QPushButton::clicked, this, [this] { m_list->SetAllChecked(false); });
}

void CDealWizardOpenOrgfile::initializePage()
{
    if (m_bListed)
        return;
    m_bListed = true;
    m_list->ShowFiles(recordFilesOf(m_sheet.Context().dataDir), 45, true);
}

// A new choice replaces the listed files, all of them checked; a cancelled dialog returns nothing
// and leaves the list as it is.
void CDealWizardOpenOrgfile::OnOpenFiles()
{
    const auto files = m_sheet.ChooseRecordFiles();
    if (!files.empty())
        m_list->ShowFiles(files, 50, true);
}

bool CDealWizardOpenOrgfile::validatePage()
{
    m_arrChosen = m_list->CheckedFiles();
    // With nothing checked the answer decides: yes moves on without rewriting a file, no stays on
    // the page.
    if (m_arrChosen.empty())
        return m_sheet.prompts.AskYesNo(q(wizard_text::kNoRecordFile));
    const DealWizardContext& c = m_sheet.Context();
    RewriteSettings settings;
    settings.project = c.convertPar;
    settings.nPlaneFitIndex = c.nPlaneFitIndex;
    settings.nSurfaceFitIndex = c.nSurfaceFitIndex;
    // Source id 0 is the control-point file, id 1 the project's parameters. The file is copied
    // only in the first case, since with id 1 page 2 was skipped and its path says nothing about
    // this run.
    settings.source = m_sheet.Source()->Source() == 0 ? RewriteSource::ControlPoints : RewriteSource::Project;
    if (settings.source == RewriteSource::ControlPoints)
        settings.controlFile = m_sheet.Control()->ControlFile();
    // Both callbacks capture the page and the settings are local to this call, so they are meant
    // for use only while the loop below runs.
    settings.Ask = [this](std::string_view question) { return m_sheet.prompts.AskYesNo(q(question)); };
    settings.Report = [this](std::string_view message) { m_sheet.prompts.Tell(q(message)); };
    // A file that fails is reported by the rewrite and left as it was; the others go on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (const auto& file : m_arrChosen)
        RewriteRecordFile(settings, file);
    // Qt keeps override cursors on a stack, so one restore must match the one set above; a return
    // added inside the loop would leave the wait cursor on.
    QApplication::restoreOverrideCursor();
    return true;
}

// ---- page 4: files to correct, sampling ------------------------------------------------------

CDealWizardSampling::CDealWizardSampling(CDealWizardSheet& sheet) : m_sheet(sheet)
{
    setTitle(QStringLiteral("综合后处理向导--打开原始测量文件(采集水深取样)"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(hint("原始测量文件列表"));
    m_list = new WizardFileList({QStringLiteral("原始测量文件名"), QStringLiteral("取样状态")});
    m_list->setColumnWidth(0, 270);
    m_list->setColumnWidth(1, 60);
    layout->addWidget(m_list, 1);
    auto* row = new QHBoxLayout;
    QPushButton* open = button(row, "打开文件");
    QPushButton* sampling = button(row, "采集水深取样");
    QPushButton* all = button(row, "全选");
    QPushButton* none = button(row, "全不选");
    layout->addLayout(row);
    layout->addWidget(hint("建议首先对原始测量文件进行采集水深取样处理\r\n若未取样，系统会使用原始测量文件中默认的取样方式"));
    connect(open, &QPushButton::clicked, this, [this] { OnOpenFiles(); });
    connect(sampling, &QPushButton::clicked, this, [this] { OnSampling(); });
    connect(all, &QPushButton::clicked, this, [this] { m_list->SetAllChecked(true); });
    connect(none, &QPushButton::clicked, this, [this] { m_list->SetAllChecked(false); });
}

// The state column comes from the disk at the moment of showing: a record file with a regular
// "dep" file as its sibling counts as sampled. The error_code overload makes a failed look-up read
// as not sampled instead of throwing.
void CDealWizardSampling::showFiles(const std::vector<std::filesystem::path>& files, bool checked)
{
    m_list->ShowFiles(files, 40, checked, [](const std::filesystem::path& file) {
        std::error_code ec;
        return q(std::filesystem::is_regular_file(SiblingFile(file, "dep"), ec) ? wizard_text::kSampled
                                                                                 : wizard_text::kNotSampled);
    });
}

void CDealWizardSampling::initializePage()
{
    if (m_bListed)
        return;
    m_bListed = true;
    showFiles(recordFilesOf(m_sheet.Context().dataDir), true);
}

// Unlike the first listing, files opened by hand arrive unchecked, so the user has to check the
// ones to correct.
void CDealWizardSampling::OnOpenFiles()
{
    const auto files = m_sheet.ChooseRecordFiles();
    if (!files.empty())
        showFiles(files, false);
}

void CDealWizardSampling::OnSampling()
{
    m_sheet.RunSamplingEditor();
    // Shown again so that the state column picks up sampling files made in the editor; the rows
    // come back unchecked. ShowFiles assigns to the very vector that Files() refers to, so it is
    // given a copy.
    showFiles(std::vector<std::filesystem::path>(m_list->Files()), false);
}

bool CDealWizardSampling::validatePage()
{
    // Cleared first, because each Next rebuilds the list; otherwise going Back and on again would
    // add the same files twice.
    m_arrProcessing.clear();
    std::error_code ec;
    for (const auto& file : m_list->CheckedFiles()) {
        const auto sampling = SiblingFile(file, "dep");
        m_arrProcessing.push_back(std::filesystem::is_regular_file(sampling, ec) ? sampling : file);
    }
    if (!m_arrProcessing.empty())
        return true;
    m_sheet.prompts.Tell(q(wizard_text::kNoFileChosen));
    return false;
}

// ---- page 5: tide mode, switches, datum, stations --------------------------------------------

CDealWizardMode::CDealWizardMode(CDealWizardSheet& sheet) : m_sheet(sheet)
{
    setTitle(QStringLiteral("综合后处理向导--验潮模式选择(验潮站数据输入)"));
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    m_tide = radioGroup(this, left, "验潮模式选择", {"验潮模式", "无验潮模式"});
    auto* switchBox = new QGroupBox(QStringLiteral("选择改正项目"));
    auto* switchLayout = new QVBoxLayout(switchBox);
    // The two callbacks translate between the panel's flag and the radio ids, which run opposite
    // ways: tide mode is id 0 but flag 1, no-tide mode id 1 but flag 0. The second one reaches
    // m_stationInput and m_stations, created further down, so the panel must not call it before
    // this constructor has ended; Load waits for initializePage.
    m_switches = new CorrectionSwitchPanel(
        sheet.Context().adjustDir, sheet.prompts, [this] { return TideChoice() == 0 ? 1 : 0; },
        [this](int on) { setTideChoice(on ? 0 : 1); });
    switchLayout->addWidget(m_switches);
    left->addWidget(switchBox);
    left->addWidget(new QLabel(QStringLiteral("水深基准面(米):")));
    m_datum = new QLineEdit(QStringLiteral("0"));
    left->addWidget(m_datum);
    left->addStretch(1);
    layout->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("选择验潮站")));
    m_stations = new QListWidget;
    right->addWidget(m_stations, 1);
    auto* row = new QHBoxLayout;
    m_stationInput = button(row, "验潮站数据输入");
    QPushButton* help = button(row, "帮助");
    right->addLayout(row);
    layout->addLayout(right, 1);
    // idClicked fires for clicks by the user, not for setChecked, so a choice set by the switch
    // panel does not come back through OnTideChoice and get saved again.
    connect(m_tide, &QButtonGroup::idClicked, this, [this] { OnTideChoice(); });
    connect(m_stationInput, &QPushButton::clicked, this, [this] { OnStationInput(); });
    connect(help, &QPushButton::clicked, this, [this] { OnHelp(); });
}

int CDealWizardMode::TideChoice() const { return m_tide->checkedId(); }
QRadioButton* CDealWizardMode::Choice(int i) const { return static_cast<QRadioButton*>(m_tide->button(i)); }

// The one place that keeps the radio button and the station controls in step. Disabling the list
// does not clear its check marks, so they are back in use when tide mode is chosen again.
void CDealWizardMode::setTideChoice(int choice)
{
    m_tide->button(choice)->setChecked(true);
    m_stationInput->setEnabled(choice == 0);
    m_stations->setEnabled(choice == 0);
}

// Runs once, so stations checked and switches changed here are not overwritten on a later visit.
void CDealWizardMode::initializePage()
{
    if (m_bLoaded)
        return;
    m_bLoaded = true;
    FillStationList(m_stations, m_sheet.Context().adjustDir);
    m_switches->Load();
}

void CDealWizardMode::OnTideChoice()
{
    // The clicked button is already on; the call is there to enable or disable the station
    // controls. Save comes after it.
    setTideChoice(TideChoice());
    m_switches->Save();
}

void CDealWizardMode::OnStationInput()
{
    // The station dialog can add, rename or delete files of the folder, so the list is filled
    // again as soon as it closes.
    m_sheet.EditStations();
    FillStationList(m_stations, m_sheet.Context().adjustDir);
}

CDealWizardModeHelp::CDealWizardModeHelp(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("帮助(验潮和无验潮)"));
    auto* layout = new QGridLayout(this);
    // The first text speaks of the picture on its right.
    layout->addWidget(hint("    如右图所示，水深测量的简单示意图，S:测深仪测出来得水面到水底的距离。\r\n\r\n"
                           "    首先需要特别强调，水深综合后处理成果中所说的水深，不是指的测深仪测出的水深S，而是一个测量学中的概念，"
                           "即水底相对大地水准面的深度FS，H:水底高程。\r\n\r\n"
                           "    水深测量基本过程:测出水面高程E，测深仪测出水面到水底的距离，E-S就得到水底高程H。"),
                      0, 0);
    auto* sketch = new QLabel;
    // The name lets findChild pick the picture out among the dialog's other labels.
    sketch->setObjectName(QStringLiteral("sketch"));
    sketch->setPixmap(SoundingSketch());
    layout->addWidget(sketch, 0, 1);
    layout->addWidget(hint("    验潮模式:使用验潮站观测的值作为水面高程，就是验潮模式。\r\n\r\n"
                           "    无验潮模式:使用GPS-RTK测得的高程作为水面高程，不使用验潮站，就是无验潮模式。(RTK测量的高程精度很高，能够满足要求)"),
                      1, 0, 1, 2);
    // An example of the formulas in this text: with E = 3.2 and S = 8.0 the bottom lies at H =
    // -4.8 and FS = 4.8; a datum B = 0.5 makes FS 5.3.
    layout->addWidget(hint("水深基准面B:由上述，水底高程H=E-S，水深FS=-(E-S)，一般的水深基准面就是水准面，但也可以自定义水深基准面，此时FS=-(E-S)+B"),
                      2, 0, 1, 2);
}

void CDealWizardMode::OnHelp()
{
    CDealWizardModeHelp help(this);
    help.exec();
}

std::vector<std::string> CDealWizardMode::StationFiles() const
{
    return CheckedStationFiles(m_stations, m_sheet.Context().adjustDir);
}

bool CDealWizardMode::validatePage()
{
    // The number is parsed straight into m_dDatum, so Datum() stands for the text in the field
    // only after this page has let the user pass.
    if (!IsNumberText(m_datum->text().toStdString(), &m_dDatum)) {
        m_sheet.prompts.Tell(q(result_text::kNotANumber));
        m_datum->setFocus();
        m_datum->selectAll();
        return false;
    }
    // Stations are required in tide mode only; in no-tide mode an empty selection is accepted.
    if (TideChoice() == 0 && StationFiles().empty()) {
        m_sheet.prompts.Tell(q(result_text::kNoStation));
        return false;
    }
    return true;
}

// ---- the sheet -------------------------------------------------------------------------------

CDealWizardSheet::CDealWizardSheet(DealWizardContext context, QWidget* parent)
    : QWizard(parent), prompts(DealPrompts::Boxes(this)), m_context(std::move(context))
{
    setWindowTitle(QStringLiteral("水深后处理向导"));
    setWizardStyle(QWizard::ClassicStyle);
    // IndependentPages is not among the options, so QWizard calls initializePage each time Next
    // reaches a page. The once-only flags of the pages exist because of that.
    setOptions(QWizard::NoBackButtonOnStartPage | QWizard::NoDefaultButton);
    setButtonText(QWizard::BackButton, QStringLiteral("< 上一步"));
    setButtonText(QWizard::NextButton, QStringLiteral("下一步 >"));
    setButtonText(QWizard::FinishButton, QStringLiteral("完成"));
    setButtonText(QWizard::CancelButton, QStringLiteral("取消"));
    // The pages get a sheet still under construction. The context and prompts are already set by
    // the initializer list, and the mode page reads both in its constructor. The std::function
    // members are assigned only further down, so a page constructor must not call them: an empty
    // one throws.
    m_route = new CDealWizardCoord(*this);
    m_source = new CDealWizardCoordPar(*this);
    m_control = new CDealWizardOpenCot1(*this);
    m_records = new CDealWizardOpenOrgfile(*this);
    m_sampling = new CDealWizardSampling(*this);
    m_mode = new CDealWizardMode(*this);
    m_output = new CDealWizardOutput(*this);
    const std::pair<int, QWizardPage*> pages[] = {{kPageRoute, m_route},       {kPageSource, m_source},
                                                  {kPageControl, m_control},   {kPageRecords, m_records},
                                                  {kPageSampling, m_sampling}, {kPageMode, m_mode},
                                                  {kPageOutput, m_output}};
    // The ids registered here are the ones nextId returns, and the sheet takes ownership of the
    // pages.
    for (const auto& [id, page] : pages)
        setPage(id, page);
    setStartId(kPageRoute);

    // A cancelled dialog gives an empty string and so an empty path, which OnOpenFile takes as no
    // choice. The filter names both spellings because matching can depend on case.
    ChooseControlFile = [this] {
        const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("打开控制点文件"),
                                                          QString::fromStdString(m_context.adjustDir.string()),
                                                          QStringLiteral("控制点文件 (*.cot *.COT)"));
        return std::filesystem::path(file.toStdString());
    };
    ChooseRecordFiles = [this] {
        std::vector<std::filesystem::path> files;
        for (const QString& f : QFileDialog::getOpenFileNames(this, QStringLiteral("打开原始测量文件"),
                                                              QString::fromStdString(m_context.dataDir.string()),
                                                              QStringLiteral("原始测量文件 (*.org *.ORG)")))
            files.emplace_back(f.toStdString());
        return files;
    };
    // This and EditStations return only after their dialog has closed. The pages count on that,
    // since they refresh their lists right after the call; a replacement has to have finished its
    // work when it returns.
    RunSamplingEditor = [this] {
        CDealDeep editor({m_context.dataDir, m_context.convertPar}, this);
        editor.exec();
    };
    EditStations = [this] {
        CDealTideInput stations(m_context.adjustDir, this);
        stations.exec();
    };
    resize(560, 420);
}

// The run table has the last word on closing; when it refuses, the wizard stays open. Closing
// undoes nothing: record files rewritten on page 3 keep their new coordinates.
void CDealWizardSheet::reject()
{
    if (m_output->FileList()->MayClose())
        QWizard::reject();
}

} // namespace postprocess::ui
