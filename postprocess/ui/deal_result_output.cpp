#include "postprocess/ui/deal_result_output.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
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

#include "geodesy/convert.h"
#include "postprocess/tide_station_store.h"
#include "postprocess/ui/deal_sys_par_dlg.h"
#include "project/number_text.h"

namespace postprocess::ui {

namespace {

constexpr int kColumnFile = 0, kColumnState = 1, kColumnResults = 2;
constexpr int kSwitchCoord = 0, kSwitchDepth = 1, kSwitchSounder = 2, kSwitchSpeed = 3, kSwitchTide = 4;
const char* const kBuiltInFormats[kBuiltInFormatCount] = {"BraxeVARNO格式(*.dat)", "Braxe绘图5.0格式(*.ssd)",
                                                         "DXF 格式(CAD 2000)(*.dxf)"};

QTableWidgetItem* centred(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

// The table file a correction switch needs.
std::string_view tableOf(int i)
{
    static const std::string_view files[] = {adjust::kCoordFile, adjust::kDepthFile, adjust::kSounderFile,
                                             adjust::kSpeedFile};
    return files[i];
}

} // namespace

QStringList FormatBoxTexts(const std::vector<DealFormatFileStruct>& formats)
{
    QStringList texts;
    for (const char* name : kBuiltInFormats)
        texts << QString::fromUtf8(name);
    for (const DealFormatFileStruct& f : formats)
        texts << QString::fromStdString(f.strFormatName);
    return texts;
}

bool FormatWantsTextSize(const QString& formatText) { return formatText.contains(QStringLiteral("dxf"), Qt::CaseInsensitive); }

CDealResultOutput::CDealResultOutput(ResultOutputContext context, QWidget* parent)
    : QDialog(parent), prompts(DealPrompts::Boxes(this)), m_context(std::move(context))
{
    ChooseFiles = [this] {
        std::vector<std::filesystem::path> files;
        const QStringList chosen = QFileDialog::getOpenFileNames(
            this, QStringLiteral("打开文件"), QString::fromStdString(m_context.dataDir.string()),
            QStringLiteral("取样成果文件 (*.dep *.DEP *.Dep)"));
        for (const QString& f : chosen)
            files.emplace_back(f.toStdString());
        return files;
    };
    EditTable = [this](int i) {
        if (i == kSwitchCoord || i == kSwitchDepth) {
            CDealSysParValues d(i == kSwitchCoord ? ValueKind::Coord : ValueKind::Depth, m_context.adjustDir, this);
            return d.exec() == QDialog::Accepted;
        }
        CDealSysParTable d(i == kSwitchSounder ? TableKind::Sounder : TableKind::Speed, m_context.adjustDir, this);
        return d.exec() == QDialog::Accepted;
    };
    build();
    std::vector<std::string> skipped;
    std::error_code error;
    if (std::filesystem::exists(m_context.formatFile, error))
        ReadFormatFile(m_context.formatFile, m_formatList, skipped);
    m_format->addItems(FormatBoxTexts(m_formatList.formats));
    m_format->setCurrentIndex(m_formatList.nSelected < m_format->count() ? m_formatList.nSelected : 1);
    for (const std::string& name : ListTideStations(m_context.adjustDir)) {
        auto* item = new QListWidgetItem(QString::fromStdString(name), m_stations);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    loadSwitches();
    showTextSize();
    setRunning(false);
    m_start->setEnabled(false);
}

CDealResultOutput::~CDealResultOutput()
{
    // Stops after the file in progress and waits; its queued reports die with the dialog.
    m_run.reset();
}

void CDealResultOutput::build()
{
    setWindowTitle(QStringLiteral("综合改正输出"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("首先选择成果文件格式，然后打开取样成果文件和选定改正方式，最后开始改正。")));

    auto* formatRow = new QHBoxLayout;
    formatRow->addWidget(new QLabel(QStringLiteral("成果文件格式:")));
    m_format = new QComboBox;
    formatRow->addWidget(m_format, 1);
    m_textSizeLabel = new QLabel(QStringLiteral("字体大小"));
    formatRow->addWidget(m_textSizeLabel);
    m_textSize = new QLineEdit(QStringLiteral("1.000"));
    m_textSize->setMaximumWidth(70);
    formatRow->addWidget(m_textSize);
    layout->addLayout(formatRow);
    connect(m_format, &QComboBox::currentIndexChanged, this, [this] { showTextSize(); });

    auto* fileRow = new QHBoxLayout;
    m_open = new QPushButton(QStringLiteral("打开文件"));
    m_folder = new QLineEdit;
    m_folder->setReadOnly(true);
    fileRow->addWidget(m_open);
    fileRow->addWidget(m_folder, 1);
    layout->addLayout(fileRow);
    connect(m_open, &QPushButton::clicked, this, [this] { OnOpenFile(); });

    auto* middle = new QHBoxLayout;
    m_files = new QTableWidget(0, 3);
    m_files->setHorizontalHeaderLabels(
        {QStringLiteral("取样文件名"), QStringLiteral("综合改正结果"), QStringLiteral("成果文件名")});
    m_files->setColumnWidth(kColumnFile, 100);
    m_files->setColumnWidth(kColumnState, 100);
    m_files->setColumnWidth(kColumnResults, 180);
    m_files->verticalHeader()->setDefaultSectionSize(18);
    m_files->verticalHeader()->hide();
    m_files->setSelectionBehavior(QAbstractItemView::SelectRows);
    middle->addWidget(m_files, 3);

    auto* options = new QGridLayout;
    const char* names[] = {"坐标系统误差改正", "水深系统误差改正", "测深仪改正", "动态吃水改正", "验潮站改正"};
    for (int i = 0; i <= kSwitchTide; ++i) {
        m_switches.push_back(new QCheckBox(QString::fromUtf8(names[i])));
        options->addWidget(m_switches.back(), i, 0);
        connect(m_switches.back(), &QCheckBox::clicked, this, [this, i] { onSwitch(i); });
        if (i == kSwitchTide)
            continue;
        m_tableButtons.push_back(new QPushButton(QStringLiteral(">>")));
        m_tableButtons.back()->setMaximumWidth(32);
        options->addWidget(m_tableButtons.back(), i, 1);
        connect(m_tableButtons.back(), &QPushButton::clicked, this, [this, i] { EditTable(i); });
    }
    m_stations = new QListWidget;
    options->addWidget(m_stations, kSwitchTide + 1, 0, 1, 2);
    options->addWidget(new QLabel(QStringLiteral("水深基准面(米):")), kSwitchTide + 2, 0);
    m_datum = new QLineEdit(QStringLiteral("0.000"));
    options->addWidget(m_datum, kSwitchTide + 3, 0, 1, 2);
    middle->addLayout(options, 1);
    layout->addLayout(middle, 1);

    auto* runRow = new QHBoxLayout;
    runRow->addStretch(1);
    m_start = new QPushButton(QStringLiteral("开始改正"));
    m_stop = new QPushButton(QStringLiteral("停止改正"));
    runRow->addWidget(m_start);
    runRow->addWidget(m_stop);
    layout->addLayout(runRow);
    connect(m_start, &QPushButton::clicked, this, [this] { OnStart(); });
    connect(m_stop, &QPushButton::clicked, this, [this] { OnStop(); });
    resize(680, 420);
}

void CDealResultOutput::loadSwitches()
{
    CorrectionSwitches s;
    LoadCorrectionSwitches(m_context.adjustDir / adjust::kSwitchFile, s);
    DropSwitchesWithoutTables(m_context.adjustDir, s);
    const int values[] = {s.nCoord, s.nDepth, s.nSounder, s.nSpeed, s.nTide};
    for (int i = 0; i <= kSwitchTide; ++i)
        m_switches[std::size_t(i)]->setChecked(values[i] != 0);
    saveSwitches();
}

void CDealResultOutput::saveSwitches()
{
    auto on = [this](int i) { return m_switches[std::size_t(i)]->isChecked() ? 1 : 0; };
    SaveCorrectionSwitches(m_context.adjustDir / adjust::kSwitchFile,
                           {on(kSwitchCoord), on(kSwitchDepth), on(kSwitchSounder), on(kSwitchSpeed), on(kSwitchTide)});
}

void CDealResultOutput::onSwitch(int i)
{
    QCheckBox* box = m_switches[std::size_t(i)];
    std::error_code error;
    // A correction without its table file would be skipped by the run: the table is made first.
    if (i != kSwitchTide && box->isChecked() && !std::filesystem::exists(m_context.adjustDir / tableOf(i), error))
        box->setChecked(EditTable(i) && std::filesystem::exists(m_context.adjustDir / tableOf(i), error));
    if (i == kSwitchTide)
        m_stations->setEnabled(box->isChecked());
    saveSwitches();
}

QString CDealResultOutput::FolderText() const { return m_folder->text(); }

void CDealResultOutput::showTextSize()
{
    const bool wanted = FormatWantsTextSize(m_format->currentText());
    m_textSize->setVisible(wanted);
    m_textSizeLabel->setVisible(wanted);
}

void CDealResultOutput::OnOpenFile()
{
    const std::vector<std::filesystem::path> files = ChooseFiles();
    if (!files.empty())
        OpenFiles(files);
}

void CDealResultOutput::OpenFiles(const std::vector<std::filesystem::path>& files)
{
    if (IsRunning())
        return;
    m_inputFiles = files;
    const std::filesystem::path shown = files.size() == 1 ? files.front() : files.front().parent_path();
    m_folder->setText(QString::fromStdString(CConvert::ShortenPath(shown.string(), 40)));
    m_files->setRowCount(0);
    for (const auto& file : files) {
        const int row = m_files->rowCount();
        m_files->insertRow(row);
        m_files->setItem(row, kColumnFile, centred(QString::fromStdString(file.filename().string())));
        m_files->setItem(row, kColumnState, centred(q(result_text::kWaiting)));
        m_files->setItem(row, kColumnResults, centred(QString()));
    }
    m_start->setEnabled(!files.empty());
}

bool CDealResultOutput::readNumber(QLineEdit* edit, double& value)
{
    if (IsNumberText(edit->text().toStdString(), &value))
        return true;
    prompts.Tell(q(result_text::kNotANumber));
    edit->setFocus();
    edit->selectAll();
    return false;
}

bool CDealResultOutput::OnStart()
{
    if (IsRunning() || m_inputFiles.empty())
        return false;
    CorrectionRunSettings s;
    if (!readNumber(m_datum, s.dDatum) ||
        (m_textSize->isVisibleTo(this) && !readNumber(m_textSize, s.dTextSize)))
        return false;
    s.bTide = m_switches[kSwitchTide]->isChecked() ? 1 : 0;
    if (s.bTide) {
        for (int r = 0; r < m_stations->count(); ++r)
            if (m_stations->item(r)->checkState() == Qt::Checked)
                s.stationFiles.push_back(
                    StationPath(m_context.adjustDir, m_stations->item(r)->text().toStdString()).string());
        if (s.stationFiles.empty()) {
            prompts.Tell(q(result_text::kNoStation));
            return false;
        }
    } else if (!prompts.AskYesNo(q(result_text::kNoTide))) {
        return false;
    }
    s.frame = {m_context.adjustDir, m_formatList.formats};
    for (const auto& f : m_inputFiles)
        s.files.push_back(f.string());
    s.bCoord = m_switches[kSwitchCoord]->isChecked() ? 1 : 0;
    s.bDepth = m_switches[kSwitchDepth]->isChecked() ? 1 : 0;
    s.bSounder = m_switches[kSwitchSounder]->isChecked() ? 1 : 0;
    s.bSpeed = m_switches[kSwitchSpeed]->isChecked() ? 1 : 0;
    s.nResultFormat = m_format->currentIndex();
    for (int r = 0; r < m_files->rowCount(); ++r) {
        m_files->item(r, kColumnState)->setText(q(result_text::kWaiting));
        m_files->item(r, kColumnResults)->setText(QString());
    }
    // Reports are queued to this thread and never waited for by the worker.
    CorrectionRunObserver observer;
    observer.FileStarted = [this](int i) { QMetaObject::invokeMethod(this, [this, i] { fileStarted(i); }); };
    observer.FileDone = [this](const CorrectionFileResult& r) {
        QMetaObject::invokeMethod(this, [this, r] { fileDone(r); });
    };
    observer.Finished = [this](int, bool) { QMetaObject::invokeMethod(this, [this] { finished(); }); };
    m_run.reset(); // the last run has ended: its worker is joined here
    m_run = std::make_unique<CorrectionRun>(std::move(observer));
    setRunning(true);
    return m_run->Start(std::move(s));
}

void CDealResultOutput::OnStop()
{
    if (IsRunning() && prompts.AskYesNo(q(result_text::kStop)) && m_run)
        m_run->RequestStop();
}

void CDealResultOutput::WaitForRun()
{
    if (m_run)
        m_run->Wait();
    QCoreApplication::sendPostedEvents(this);
}

void CDealResultOutput::setRunning(bool running)
{
    for (QWidget* w : std::initializer_list<QWidget*>{m_open, m_start, m_format, m_textSize, m_datum, m_stations})
        w->setEnabled(!running);
    for (QCheckBox* box : m_switches)
        box->setEnabled(!running);
    for (QPushButton* b : m_tableButtons)
        b->setEnabled(!running);
    if (!running)
        m_stations->setEnabled(m_switches[kSwitchTide]->isChecked());
    m_stop->setEnabled(running);
}

void CDealResultOutput::fileStarted(int index)
{
    if (index < m_files->rowCount())
        m_files->item(index, kColumnState)->setText(q(result_text::kInProgress));
}

void CDealResultOutput::fileDone(const CorrectionFileResult& result)
{
    if (result.nIndex >= m_files->rowCount())
        return;
    QString names;
    for (const std::string& f : result.resultFiles)
        names += QString::fromStdString(std::filesystem::path(f).filename().string()) + QStringLiteral("  ");
    m_files->item(result.nIndex, kColumnState)->setText(q(result_text::kDone));
    m_files->item(result.nIndex, kColumnResults)->setText(names);
    for (const DealReportLine& line : result.report)
        prompts.Tell(QString::fromStdString(line.strText));
}

void CDealResultOutput::finished()
{
    setRunning(false);
    prompts.Tell(q(result_text::kAllDone));
}

bool CDealResultOutput::mayClose()
{
    if (!IsRunning())
        return true;
    if (!prompts.AskYesNo(q(result_text::kCloseRunning)))
        return false;
    m_run->RequestStop();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_run->Wait();
    QApplication::restoreOverrideCursor();
    // The dialog is going: the reports of the run are not shown any more.
    QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
    return true;
}

void CDealResultOutput::reject()
{
    if (mayClose())
        QDialog::reject();
}

} // namespace postprocess::ui
