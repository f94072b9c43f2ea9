/*
 * Gathers the choices made on the wizard's other pages into one settings record and starts a
 * correction run with it. initializePage() fills m_settings; OnStart() completes a copy with the
 * result format and hands it to the run table. The table reports its state through RunningChanged,
 * and setRunning() then locks or frees the page's controls and the wizard's buttons.
 */
#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "geodesy/convert.h"
#include "postprocess/ui/deal_wizard.h"

namespace postprocess::ui {

CDealWizardOutput::CDealWizardOutput(CDealWizardSheet& sheet) : m_sheet(sheet)
{
    setTitle(QStringLiteral("综合后处理向导--综合改正输出"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("请首先选择成果文件格式")));
    m_formatBox = new ResultFormatBox(sheet.Context().formatFile, sheet.prompts);
    layout->addWidget(m_formatBox);
    m_folder = new QLineEdit;
    m_folder->setReadOnly(true);
    layout->addWidget(m_folder);
    m_files = new CorrectionRunTable({100, 120, 100}, sheet.prompts);
    // The controls follow the table's report, not the click, so a start that OnStart() refuses
    // leaves them unchanged.
    m_files->RunningChanged = [this](bool running) { setRunning(running); };
    layout->addWidget(m_files, 1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    m_start = new QPushButton(QStringLiteral("开始改正"));
    m_stop = new QPushButton(QStringLiteral("停止改正"));
    row->addWidget(m_start);
    row->addWidget(m_stop);
    layout->addLayout(row);
    connect(m_start, &QPushButton::clicked, this, [this] { OnStart(); });
    connect(m_stop, &QPushButton::clicked, this, [this] { OnStop(); });
    m_stop->setEnabled(false);
}

QString CDealWizardOutput::FolderText() const { return m_folder->text(); }

void CDealWizardOutput::initializePage()
{
    const CDealWizardMode& mode = *m_sheet.Mode();
    const CorrectionSwitchPanel& switches = *mode.Switches();
    CorrectionRunSettings s;
    const auto& files = m_sheet.Sampling()->ProcessingList();
    for (const auto& f : files)
        s.files.push_back(f.string());
    s.bCoord = switches.On(kSwitchCoord);
    s.bDepth = switches.On(kSwitchDepth);
    s.bSounder = switches.On(kSwitchSounder);
    s.bSpeed = switches.On(kSwitchSpeed);
    // Tide choice 0 means that tide is corrected, and the station files go along. With another
    // choice stationFiles stays empty and OnStart() asks before it runs.
    s.bTide = mode.TideChoice() == 0 ? 1 : 0;
    s.dDatum = mode.Datum();
    if (s.bTide)
        s.stationFiles = mode.StationFiles();
    m_settings = std::move(s);
    m_files->ShowFiles(files);
    // The added slash marks a folder: /data/a/line1.dat gives /data/a/. An empty list gives an
    // empty path.
    const std::string folder = files.empty() ? std::string() : files.front().parent_path().string() + "/";
    m_folder->setText(QString::fromStdString(CConvert::ShortenPath(folder, 60)));
}

bool CDealWizardOutput::OnStart()
{
    if (IsRunning() || m_settings.files.empty())
        return false;
    // The copy is completed and moved into the table, so m_settings stays as it was and a second
    // run can start from it.
    CorrectionRunSettings s = m_settings;
    if (!m_formatBox->ReadTextSize(s.dTextSize))
        return false;
    if (!s.bTide && !m_sheet.prompts.AskYesNo(q(result_text::kNoTide)))
        return false;
    s.frame = {m_sheet.Context().adjustDir, m_formatBox->UserFormats()};
    s.nResultFormat = m_formatBox->Index();
    return m_files->Start(std::move(s));
}

void CDealWizardOutput::setRunning(bool running)
{
    // Set before completeChanged, because the wizard asks the page for its state as soon as that
    // signal arrives.
    m_bRunning = running;
    m_start->setEnabled(!running);
    m_stop->setEnabled(running);
    m_formatBox->setEnabled(!running);
    // Finish follows isComplete(); Back and Cancel are set after it, as the sheet's button update
    // would turn Back on again.
    emit completeChanged();
    for (QWizard::WizardButton b : {QWizard::BackButton, QWizard::CancelButton})
        if (QAbstractButton* button = m_sheet.button(b))
            button->setEnabled(!running);
}

} // namespace postprocess::ui
