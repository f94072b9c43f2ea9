/*
 * Collects the input files, correction switches, tide stations, datum and result format for a
 * correction run and hands them to the run table as one settings object. Files must be opened
 * before a start is possible; OnStart then checks the numbers and the tide choice and gives up at
 * the first one that fails. The table reports the start and end of a run through RunningChanged,
 * and setRunning locks or unlocks the input widgets accordingly.
 */
#include "postprocess/ui/deal_result_output.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "geodesy/convert.h"

namespace postprocess::ui {

CDealResultOutput::CDealResultOutput(ResultOutputContext context, QWidget* parent)
    : QDialog(parent), prompts(DealPrompts::Boxes(this)), m_context(std::move(context))
{
    ChooseFiles = [this] {
        std::vector<std::filesystem::path> files;
        const QStringList chosen = QFileDialog::getOpenFileNames(
            this, QStringLiteral("打开文件"), QString::fromStdString(m_context.dataDir.string()),
            QStringLiteral("取样成果文件 (*.dep *.DEP *.Dep)"));
        // A cancelled file dialog gives an empty list, which OnOpenFile takes as "keep the files
        // already listed".
        for (const QString& f : chosen)
            files.emplace_back(f.toStdString());
        return files;
    };
    build();
    FillStationList(m_stations, m_context.adjustDir);
    m_switches->Load();
    // This also enables the start button and ties the station list to the tide box, so the two
    // calls after it must stay behind it. Start is switched off again because no files are open
    // yet.
    setRunning(false);
    // The station list follows the tide switch only from the switch's first click on.
    m_stations->setEnabled(true);
    m_start->setEnabled(false);
}

void CDealResultOutput::build()
{
    setWindowTitle(QStringLiteral("综合改正输出"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("首先选择成果文件格式，然后打开取样成果文件和选定改正方式，最后开始改正。")));
    m_formatBox = new ResultFormatBox(m_context.formatFile, prompts);
    layout->addWidget(m_formatBox);

    auto* fileRow = new QHBoxLayout;
    m_open = new QPushButton(QStringLiteral("打开文件"));
    m_folder = new QLineEdit;
    m_folder->setReadOnly(true);
    fileRow->addWidget(m_open);
    fileRow->addWidget(m_folder, 1);
    layout->addLayout(fileRow);
    connect(m_open, &QPushButton::clicked, this, [this] { OnOpenFile(); });

    auto* middle = new QHBoxLayout;
    m_files = new CorrectionRunTable({100, 100, 180}, prompts);
    m_files->RunningChanged = [this](bool running) { setRunning(running); };
    middle->addWidget(m_files, 3);

    auto* options = new QVBoxLayout;
    m_tide = new QCheckBox(QStringLiteral("验潮站改正"));
    // The panel reads and sets the tide box through these two callbacks, so m_tide is created
    // first. The box itself belongs to this dialog's layout.
    m_switches = new CorrectionSwitchPanel(
        m_context.adjustDir, prompts, [this] { return m_tide->isChecked() ? 1 : 0; },
        [this](int on) { m_tide->setChecked(on != 0); });
    options->addWidget(m_switches);
    options->addWidget(m_tide);
    // clicked, unlike toggled, is not sent by setChecked, so when the panel sets the box through
    // its callback nothing is saved and the station list is not touched.
    connect(m_tide, &QCheckBox::clicked, this, [this] {
        m_stations->setEnabled(m_tide->isChecked());
        m_switches->Save();
    });
    m_stations = new QListWidget;
    options->addWidget(m_stations);
    options->addWidget(new QLabel(QStringLiteral("水深基准面(米):")));
    m_datum = new QLineEdit(QStringLiteral("0.000"));
    options->addWidget(m_datum);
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
    resize(680, 460);
}

// Indexes 0 to 3 go to the panel; 4 and above give the tide box.
QCheckBox* CDealResultOutput::Switch(int i) const { return i < 4 ? m_switches->Switch(i) : m_tide; }

QString CDealResultOutput::FolderText() const { return m_folder->text(); }

void CDealResultOutput::OnOpenFile()
{
    const std::vector<std::filesystem::path> files = ChooseFiles();
    if (!files.empty())
        OpenFiles(files);
}

void CDealResultOutput::OpenFiles(const std::vector<std::filesystem::path>& files)
{
    if (IsRunning() || files.empty())
        return;
    m_inputFiles = files;
    // A single file shows its own path, several show the folder of the first: /d/a.dep alone gives
    // /d/a.dep, together with /d/b.dep it gives /d. The shortened text is for display;
    // m_inputFiles keeps the full paths.
    const std::filesystem::path shown = files.size() == 1 ? files.front() : files.front().parent_path();
    m_folder->setText(QString::fromStdString(CConvert::ShortenPath(shown.string(), 40)));
    m_files->ShowFiles(files);
    m_start->setEnabled(true);
}

// On bad input the field gets the focus with its text selected, so the user can type over it at
// once.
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
    // The datum is read first and a failure there skips the text size, so the user deals with one
    // field at a time.
    if (!readNumber(m_datum, s.dDatum) || !m_formatBox->ReadTextSize(s.dTextSize))
        return false;
    s.bTide = m_tide->isChecked() ? 1 : 0;
    // With tide correction on, at least one station must be ticked. With it off, the user has to
    // confirm going on without it.
    if (s.bTide) {
        s.stationFiles = CheckedStationFiles(m_stations, m_context.adjustDir);
        if (s.stationFiles.empty()) {
            prompts.Tell(q(result_text::kNoStation));
            return false;
        }
    } else if (!prompts.AskYesNo(q(result_text::kNoTide))) {
        return false;
    }
    s.frame = {m_context.adjustDir, m_formatBox->UserFormats()};
    for (const auto& f : m_inputFiles)
        s.files.push_back(f.string());
    s.bCoord = m_switches->On(kSwitchCoord);
    s.bDepth = m_switches->On(kSwitchDepth);
    s.bSounder = m_switches->On(kSwitchSounder);
    s.bSpeed = m_switches->On(kSwitchSpeed);
    s.nResultFormat = m_formatBox->Index();
    // The settings are moved away, so s must not be used after this. The table's answer is passed
    // on, and false means no run was started.
    return m_files->Start(std::move(s));
}

void CDealResultOutput::setRunning(bool running)
{
    for (QWidget* w : std::initializer_list<QWidget*>{m_open, m_start, m_formatBox, m_datum, m_stations, m_switches,
                                                      m_tide})
        w->setEnabled(!running);
    // The loop has just enabled the station list along with the rest; with the tide box unticked
    // it must be disabled again.
    if (!running)
        m_stations->setEnabled(m_tide->isChecked());
    m_stop->setEnabled(running);
}

void CDealResultOutput::reject()
{
    // The table decides whether the dialog may go; if it refuses, the dialog stays open.
    if (m_files->MayClose())
        QDialog::reject();
}

} // namespace postprocess::ui
