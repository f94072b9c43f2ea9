/*
 * Starts the program, ends it in a fixed order and opens pulse files for replay. InitInstance
 * first settles whether another copy is already running, then sets the program-wide state (depth
 * parameters, units, language), builds the document and the frame on it, and last acts on the
 * command line. OpenDocumentFile serves both the frame's open handler and a file named as an
 * argument: it probes the file before it stops the sounder and hands the file to the document.
 */
#include "sounder/ui/fathomix_app.h"

#include <QTimer>

#include <QFileInfo>
#include <clocale>

#include "platform/single_instance.h"
#include "platform/temporary_files.h"
#include "sounder/depth_para.h"
#include "sounder/fathomix_doc.h"
#include "sounder/ini_file.h"
#include "sounder/language.h"
#include "sounder/program_folder.h"
#include "sounder/recent_files.h"
#include "sounder/string_table.h"
#include "sounder/ui/fathomix_view.h"
#include "sounder/ui/main_frame.h"
#include "sounder/ui/skin.h"
#include "sounder/unit_ctrl.h"

namespace sounder {

// "a.b.PL1" passes, as the part after its last dot is "PL1"; a bare "pl1" has no dot and fails.
bool IsPulseFileName(const QString& path)
{
    const int dot = int(path.lastIndexOf(QLatin1Char('.')));
    return dot >= 0 && path.mid(dot + 1).toLower() == QLatin1String("pl1");
}

CFathomixApp::CFathomixApp(QString instanceName) : m_instanceName(std::move(instanceName)) {}

// The frame goes first because its view works on the document until the end: the view's destructor
// stops the sounder and closes the document's ports.
CFathomixApp::~CFathomixApp()
{
    m_frame.reset();
    m_doc.reset();
}

bool CFathomixApp::InitInstance(const QStringList& arguments)
{
    m_instance = std::make_unique<platform::SingleInstance>(m_instanceName);
    if (m_instance->raiseRunningCopy())
        return false;

    // Settings saves cut short by a kill left their temporary files in the program's folder.
    platform::removeStaleTemporaries(GetProgramFolder());

    // These steps come before the document and the frame because the view's constructor picks its
    // texts by language and stores a profile value in the depth parameters.
    InitDepthPara();
    CUnitCtrl::SetLogicClass(0);
    ApplyLanguage(LoadLanguage());
    InstallQtTranslation(m_qtTranslation);
    // Takes the date and time category from the user's environment; this call leaves the number
    // format alone.
    std::setlocale(LC_TIME, "");
    CleanRecentFiles();

    m_doc = std::make_unique<CFathomixDoc>();
    m_frame = std::make_unique<CMainFrame>(*m_doc);
    m_frame->SetOpenHandler([this](const QString& path) { return OpenDocumentFile(path); });
    // Damaged records are known once the file opened for replay is indexed.
    connect(&m_doc->Indexer(), &CPulseFileIndexer::finished, this, [this] {
        const std::string damaged = m_doc->Index().DamagedRecordsText(m_doc->PathName().filename().string());
        if (!damaged.empty())
            ShowMessage(QString::fromStdString(damaged), MB_KIND_WARNING, QStringLiteral("warn"));
    });
    connect(m_instance.get(), &platform::SingleInstance::showRequested, m_frame.get(), [this] {
        qInfo("Fathomix: shown at the request of a second copy");
        m_frame->showMaximized();
        m_frame->raise();
        m_frame->activateWindow();
    });
    // Runs before the arguments are looked at: it opens the ports and attaches the document to the
    // echogram, which a file opened below is drawn in.
    m_frame->View()->OnInitialUpdate();
    // "--record FILE" starts a recording into FILE without the Save-As dialog, so the program can
    // run unattended (the suite's end-to-end runs, a sounder PC started from a script).
    QString recordFile;
    // Entry 0 is the program itself. The first plain name ends the loop, so "--record a.pl1 b.pl1"
    // takes both files, while in "b.pl1 --record a.pl1" the option is not reached. Other words
    // that start with '-' are skipped, as is "--record" without a name after it.
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--record") && i + 1 < arguments.size()) {
            recordFile = arguments[++i];
            continue;
        }
        if (!arguments[i].startsWith(QLatin1Char('-'))) {
            OpenDocumentFile(arguments[i]);
            break;
        }
    }
    m_frame->showMaximized();
    tellRefusedSettings();
    if (!recordFile.isEmpty()) {
        const std::filesystem::path file = QFileInfo(recordFile).absoluteFilePath().toStdString();
        // The path is captured by value because the chooser outlives this block. OnRecord calls it
        // through NewRecordFile when the session needs a file.
        m_frame->View()->SetRecordFileChooser([file](const std::filesystem::path&) { return file; });
        m_frame->View()->OnRecord();
    }
    m_frame->UpdateTitle();
    return true;
}

// Said once the window is up, so the crew reads it over the program it concerns.
void CFathomixApp::tellRefusedSettings()
{
    const std::vector<std::string>& refused = m_doc->SettingsRefusals();
    if (refused.empty())
        return;
    std::string lines;
    for (const std::string& line : refused)
        lines += (lines.empty() ? "" : "\n") + line;
    const QString text = QString::fromStdString(format(LoadString(ids::StoredSettingsRefused).c_str(), lines.c_str()));
    // Run from the event loop, so the box does not hold up InitInstance, which may still have a
    // recording to start.
    QTimer::singleShot(0, m_frame.get(), [text] { ShowMessage(text, MB_KIND_WARNING, QStringLiteral("warn")); });
}

bool CFathomixApp::OpenDocumentFile(const QString& path)
{
    // Anything else is refused before the sounder, the open file or the screen is touched.
    using Content = CFathomixDoc::PulseFileContent;
    // The name is tested first, so a file with another ending is not probed at all.
    const Content content = IsPulseFileName(path)
                                ? CFathomixDoc::ProbePulseFile(QFileInfo(path).absoluteFilePath().toStdString())
                                : Content::NotRecords;
    // Any other result goes on to OpenForReplay, whose failure is reported with the store's own
    // reason.
    if (content == Content::NotRecords || content == Content::NoRecords) {
        const int text = content == Content::NoRecords ? ids::NoPulseRecords : ids::NotPulseFile;
        ShowMessage(QString::fromStdString(
                        format(LoadString(text).c_str(), QFileInfo(path).fileName().toStdString().c_str())),
                    MB_KIND_WARNING, QStringLiteral("warn"));
        return false;
    }
    m_doc->Echo().SendStop(false);
    m_doc->m_sounderRunning = 0;
    // Posted, not called: the frame takes it from the event loop, by when the call below has put
    // the new file in place.
    platform::postMessage(m_frame->hwnd(), WM_COMMAND, cmd::Replay, 0);
    if (!m_doc->OpenForReplay(QFileInfo(path).absoluteFilePath().toStdString())) {
        ShowMessage(QString::fromStdString(format(LoadString(ids::FileOpenFailed).c_str(),
                                                  m_doc->Store().LastError().c_str())),
                    MB_KIND_ERROR, QStringLiteral("error"));
        return false;
    }
    platform::postMessage(m_frame->hwnd(), WM_BLANKING_DEPTH, 0, 0);
    return true;
}

} // namespace sounder
