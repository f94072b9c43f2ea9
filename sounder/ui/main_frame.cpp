/*
 * Builds the program's main window around the echogram view: menus, three tool bars, a status bar,
 * a terminal page and the link to the survey program. Menu items and bar buttons meant for the
 * view become WM_COMMAND messages carrying the command id, while file, language and help commands
 * run in the frame itself. In the other direction the view's CommandState passes through RuleOf to
 * enable and tick the menu items when a menu opens, and the bars are refreshed when the view
 * signals a change. Construction order matters: the view, bars and status bar must exist before
 * the texts and menus are filled in, and the saved bar layout is restored only after that.
 */
#include "sounder/ui/main_frame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/ui/window_placement.h"
#include "sounder/bar_buttons.h"
#include "sounder/depth_para.h"
#include "sounder/fathomix_doc.h"
#include "sounder/ini_file.h"
#include "sounder/language.h"
#include "sounder/mark_ctrl.h"
#include "sounder/string_table.h"
#include "sounder/survey_app_link.h"
#include "sounder/test_options.h"
#include "sounder/ui/bars.h"
#include "sounder/ui/fathomix_view.h"
#include "sounder/ui/sounder_commands.h"
#include "sounder/ui/terminal_view.h"
#include "sounder/ui/ruler_pic_box.h"
#include "sounder/ui/skin.h"

namespace sounder {
namespace {

QString qs(const std::string& utf8) { return QString::fromStdString(utf8); }
QString text(int id) { return qs(LoadString(id)); }

// Page ids used by SwitchView and ActiveViewId; they are neither stack indexes nor command ids.
constexpr int kEchogramView = 101;
constexpr int kTerminalView = 102;

// RestoreBarLayout and SaveBarLayout both build their registry key here, so a change moves reading
// and writing together, and a layout saved under the old key is no longer found.
std::string generalKey() { return "Software\\" + LoadString(ids::ProfileKey) + "\\Fathomix\\General"; }

// The version texts of the program.
class CAboutDlg : public QDialog {
public:
    explicit CAboutDlg(QWidget* parent) : QDialog(parent)
    {
        // The text is shared with the menu item, where an ampersand marks the shortcut letter; a
        // window title would not treat it that way, so it is removed.
        setWindowTitle(text(int(cmd::About)).remove(QLatin1Char('&')));
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(QStringLiteral("Fathomix\n1.0.130730"), this));                    // control 1077
        layout->addWidget(new QLabel(text(ids::MakerName) + QStringLiteral("\nTLQ-410"), this));         // control 1078
        auto* ok = new CTraButton(ChineseStrings() ? QStringLiteral("确定") : QStringLiteral("OK"), this);
        ok->LoadImages(strips::Button, 82, 0);
        ok->setFixedSize(82, 30);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        layout->addWidget(ok, 0, Qt::AlignRight);
    }
};

} // namespace

// Returns false for an empty name, for a file that is absent or not executable, and for a failed
// start, so callers need a single warning for all of these. QFileInfo does not search PATH, so a
// bare program name must first be resolved, as OpenManual does.
bool StartDetached(const QString& program, const QStringList& arguments)
{
    if (program.isEmpty() || !QFileInfo(program).isExecutable())
        return false;
    return QProcess::startDetached(program, arguments);
}

CMainFrame::CMainFrame(CFathomixDoc& doc) : m_doc(doc)
{
    setObjectName(QStringLiteral("MainFrame"));
    setMinimumSize(200, 300);
    m_views = new QStackedWidget(this);
    setCentralWidget(m_views);
    m_view = new CFathomixView(doc, hwnd(), m_views);
    m_views->addWidget(m_view);
    connect(m_view, &CFathomixView::titleSuffixChanged, this, &CMainFrame::UpdateTitle);
    // The wave panel gets a function instead of a number, so each call reads the m_blankingDepth
    // that onMessage stored last.
    m_view->Wave()->SetBlankingSource([this] { return m_blankingDepth; });

    auto makeBar = [this](const char* name) {
        auto* bar = new CBraxeToolBar(this);
        // QMainWindow saves and restores tool bars by object name, so renaming one loses its place
        // in layouts already stored.
        bar->setObjectName(QLatin1String(name));
        bar->setAllowedAreas(Qt::AllToolBarAreas);
        return bar;
    };
    m_fileBar = makeBar("FileBar");
    m_controlBar = makeBar("ControlBar");
    m_replayBar = makeBar("ReplayBar");
    // Connected only once all three bars exist, because UpdateBarStates goes through every one of
    // them.
    connect(m_view, &CFathomixView::commandStateChanged, this, &CMainFrame::UpdateBarStates);
    // The replay bar on a row of its own; the control bar to the right of the file bar below it.
    addToolBar(Qt::TopToolBarArea, m_replayBar);
    addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, m_fileBar);
    addToolBar(Qt::TopToolBarArea, m_controlBar);

    m_status = new CStatusBarX(this);
    setStatusBar(m_status);
    connect(m_view, &CFathomixView::statusMessage, this, [this](const QString& message) {
        m_status->SetPaneString(0, message);
    });
    // How far the index of a large file opened for replay has come, then ready again.
    connect(&m_doc.Indexer(), &CPulseFileIndexer::progress, this, [this](std::int64_t done, std::int64_t total) {
        // Since done is below total here, a count from zero up means total is above zero and the
        // division is sound. Multiplying first keeps the fraction: 50 of 200 gives 5000 / 200 =
        // 25, where 50 / 200 alone would give 0.
        if (done < total)
            m_status->SetPaneString(0, qs(format(LoadString(ids::IndexingProgress).c_str(), int(done * 100 / total))));
        else
            m_status->SetPaneString(0, text(ids::ReadyText));
    });

    // Writes to the status panes and loads the buttons into the bars, so it cannot move above
    // their creation.
    Retranslate();
    RestoreBarLayout(*this);
    // The restored state also carries visibility. Hiding the bars afterwards keeps their saved
    // positions but starts each run with none of them showing.
    m_fileBar->hide();
    m_controlBar->hide();
    m_replayBar->hide();
    StartSurveyLink();
    UpdateTitle();
}

// Connects the survey program to the view through three hooks: whether marks are wanted, where
// records go, and where the window is placed. The hooks use m_view, so frames must stop arriving
// before the view is deleted; the destructor sees to that.
void CMainFrame::StartSurveyLink()
{
    CSurveyAppLink::Hooks hooks;
    hooks.marksWanted = [this] { return m_view->LinkMarksWanted(); };
    hooks.takeRecord = [this](const CESPulse* record) { m_view->OnNewRecord(record); };
    // The survey program asks for a place beside it; a desktop that does not let a program place
    // itself keeps the window where it is.
    hooks.place = [this](const platform::survey_link::Rect& r) {
        // A rectangle without width or height is ignored. Otherwise showNormal comes first, so
        // that a maximised or minimised window leaves that state before it is given a size.
        if (r.width > 0 && r.height > 0) {
            showNormal();
            platform::ui::PlaceWindowFrame(*this, QRect(r.x, r.y, r.width, r.height));
        }
    };
    m_surveyLink = std::make_unique<CSurveyAppLink>(m_doc.MarkPipe(), std::move(hooks));
    // If listening fails, the link object stays but gets no identity, receives no frames and is
    // not announced; the rest of the window works without it.
    if (!m_link.listen())
        return;
    m_surveyLink->SetSelf(m_link.identity());
    connect(&m_link, &platform::link::LocalLink::frameReceived, this,
            [this](quint32 code, const QByteArray& bytes, qint64 sender) { m_surveyLink->OnFrame(code, bytes, sender); });
    // Announced last, once the identity is set and the frame handler is connected, so that an
    // answer finds both ready.
    m_surveyLink->Announce();
}

CMainFrame::~CMainFrame()
{
    unregisterReceiver();
    // m_link is a member and outlives this body, so its frames are cut off before the view they
    // would be passed to is deleted.
    disconnect(&m_link, nullptr, this, nullptr);
    // The view ends a running replay as it goes, and must not reach back into a half-destroyed frame.
    disconnect(m_view, nullptr, this, nullptr);
    // Deleted by hand while the frame's members are still alive. Left to the QWidget base class,
    // the view would go only after those members were destroyed, although its wave panel holds a
    // function that reads one of them.
    delete m_view;
}

// The id serves twice: it selects the menu text and is stored as the action's data, from which
// ApplyViewRules later finds the rule. The menu owns the returned action.
QAction* CMainFrame::addCommand(QMenu* menu, int id, std::function<void()> slot)
{
    QAction* action = menu->addAction(text(id));
    action->setData(id);
    connect(action, &QAction::triggered, this, std::move(slot));
    return action;
}

void CMainFrame::Retranslate()
{
    m_status->SetPaneString(0, text(ids::ReadyText));
    m_status->SetPaneString(1, text(ids::VoltageText));
    std::error_code ec;
    // The overload with an error code does not throw. If the record folder cannot be queried, the
    // pane shows its label without a number.
    const auto space = std::filesystem::space(m_doc.RecordFolder(), ec);
    // Whole mebibytes, rounded down: 1,610,612,736 free bytes show as 1536.
    m_status->SetPaneString(2, text(ids::LeftSpaceText) +
                         (ec ? QString() : QString::number(qulonglong(space.available / (1024 * 1024)))));
    BuildMenu();
}

void CMainFrame::BuildMenu()
{
    // Empties the menu bar first, so that another Retranslate does not append a second set of
    // menus.
    menuBar()->clear();
    // Makes one handler per id. The inner function copies the id, because it runs long after route
    // and the loop variables are gone.
    auto route = [this](int id) { return [this, id] { platform::sendMessage(m_view->hwnd(), WM_COMMAND, platform::WPARAM(id), 0); }; };

    QMenu* file = menuBar()->addMenu(text(ids::MenuFile));
    QAction* open = addCommand(file, int(cmd::Open), [this] { OnOpen(); });
    open->setShortcut(QKeySequence::Open); // the text names it after its tab already
    QAction* exportMarks = addCommand(file, int(cmd::ExportMarks), [this] { OnExportMarks(); });
    // Checked each time the menu opens: export needs an open store and an idle run state, and both
    // can change while the menu is closed.
    connect(file, &QMenu::aboutToShow, this, [this, exportMarks] {
        exportMarks->setEnabled(m_doc.Store().IsOpen() && m_doc.GetRunState() == kIdle);
    });
    file->addSeparator();
    addCommand(file, int(cmd::Exit), [this] { close(); });

    QMenu* view = menuBar()->addMenu(text(ids::MenuView));
    QAction* sounderView = addCommand(view, int(cmd::EchogramView), [this] { SwitchView(kEchogramView); });
    QAction* terminalView = addCommand(view, int(cmd::TerminalView), [this] { SwitchView(kTerminalView); });
    view->addSeparator();
    QAction* fileBar = addCommand(view, int(cmd::FileBar), [this] { ShowFileBar(); });
    QAction* replayBar = addCommand(view, int(cmd::ReplayBar), [this] { ShowReplayBar(); });
    // The control bar is a plain toggle, independent of the other two. The file and replay items
    // always show their bar, and choosing one again does not hide it.
    QAction* controlBar = addCommand(view, int(cmd::ControlBar), [this] { m_controlBar->setVisible(!m_controlBar->isVisible()); });
    for (QAction* a : {sounderView, terminalView, fileBar, replayBar, controlBar})
        a->setCheckable(true);
    // Clicking a checkable action flips its tick by itself, whatever the command did. Reading the
    // real page and visibility at each opening puts the ticks right.
    connect(view, &QMenu::aboutToShow, this, [=, this] {
        sounderView->setChecked(ActiveViewId() == kEchogramView);
        terminalView->setChecked(ActiveViewId() == kTerminalView);
        terminalView->setEnabled(Options().EnableCommView != 0);
        fileBar->setChecked(m_fileBar->isVisible());
        replayBar->setChecked(m_replayBar->isVisible());
        controlBar->setChecked(m_controlBar->isVisible());
    });

    // The survey's own commands lead the Setting menu, as their buttons lead the form.
    QMenu* setting = menuBar()->addMenu(text(ids::MenuSetting));
    std::vector<QAction*> surveyCommands;
    for (unsigned id : {cmd::Auto, cmd::Manual, cmd::Mark, cmd::Record})
        surveyCommands.push_back(addCommand(setting, int(id), route(int(id))));
    QMenu* range = setting->addMenu(text(ids::MenuRange));
    // Range items carry their grade: 1 (8 m) to 7 (300 m), 0 for the automatic change.
    const char* rangeLabels[] = {"8m", "15m", "30m", "60m", "120m", "240m", "300m"};
    // SelectRange takes the step from 0, while the action's data holds the grade from 1: the 30m
    // item is step 2 and grade 3.
    for (int step = 0; step < 7; ++step) {
        QAction* a = range->addAction(QString::fromLatin1(rangeLabels[step]));
        a->setData(step + 1);
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, step] {
            m_doc.SelectRange(step);
            m_view->AddRulerRecord();
            m_view->UpdateButtons();
        });
    }
    QAction* autoRange = addCommand(range, int(cmd::AutoRange), [this] {
        m_doc.SelectAutoRange();
        m_view->UpdateButtons();
    });
    // Replaces the command id that addCommand stored, because this menu compares data with the
    // selected grade. For that reason this action must not be passed to ApplyViewRules, which
    // would read 0 as a command id.
    autoRange->setData(0);
    autoRange->setCheckable(true);
    connect(range, &QMenu::aboutToShow, this, [this, range] {
        for (QAction* a : range->actions())
            a->setChecked(m_doc.Echo().SelectedGrade == a->data().toInt());
    });
    connect(setting, &QMenu::aboutToShow, this, [this, surveyCommands] { ApplyViewRules(surveyCommands); });
    setting->addSeparator();
    addCommand(setting, int(cmd::FirmwareUpdate), [this] { OnFirmwareUpdate(); });

    // The echogram's commands, enabled and ticked by the view's rules when the menu opens.
    QMenu* echogram = menuBar()->addMenu(text(ids::MenuEchogram));
    const std::vector<std::vector<unsigned>> sections = {
        {cmd::Replay, cmd::Pause, cmd::Speed2, cmd::Speed4, cmd::EndReplay, cmd::Cycle, cmd::Restore, cmd::Jump},
        {cmd::Deeper, cmd::Shallower, cmd::Sparser, cmd::Denser, cmd::ViewDown, cmd::ViewUp, cmd::DefaultView,
         cmd::WindowAssistant},
        {cmd::Metric, cmd::British},
        {cmd::ClearBeforeReplay, cmd::HideMarks, cmd::DisplayParameter, cmd::DigitizedLine},
        {cmd::GrayMode, cmd::ColorMode, cmd::RecordSpeed1, cmd::RecordSpeed2},
        {cmd::SeriesPrint, cmd::PageSetup, cmd::Print, cmd::VirtualPrint}};
    std::vector<QAction*> viewCommands;
    // The list is empty only before the first section, so separators fall between sections and
    // none leads the menu: six sections get five.
    for (const auto& section : sections) {
        if (!viewCommands.empty())
            echogram->addSeparator();
        for (unsigned id : section)
            viewCommands.push_back(addCommand(echogram, int(id), route(int(id))));
    }
    connect(echogram, &QMenu::aboutToShow, this, [this, viewCommands] { ApplyViewRules(viewCommands); });

    QMenu* language = menuBar()->addMenu(text(ids::MenuLanguage));
    const std::pair<int, int> languages[] = {
        {int(cmd::LanguageAuto), kLanguageAuto}, {int(cmd::LanguageEnglish), kLanguageEnglish},
        {int(cmd::LanguageChinese), kLanguageChinese}};
    for (auto [id, value] : languages) {
        QAction* a = addCommand(language, id, [this, value = value] { OnLanguage(value); });
        a->setCheckable(true);
        // The tick follows the stored value, not the click: a cancelled change leaves it where it was.
        connect(language, &QMenu::aboutToShow, a, [a, value = value] {
            const int stored = LanguageValue();
            // Chinese is ticked for any stored value that is neither automatic nor English, so an
            // unexpected number still leaves exactly one language ticked.
            a->setChecked(value == kLanguageChinese ? (stored != kLanguageAuto && stored != kLanguageEnglish)
                                                    : stored == value);
        });
    }
    QMenu* face = language->addMenu(text(ids::MenuFace));
    // The command id itself is kept as the face type, so the ids from FirstFace to LastFace must
    // stay consecutive and each needs a menu text.
    for (int id = int(cmd::FirstFace); id <= int(cmd::LastFace); ++id) {
        QAction* a = addCommand(face, id, [this, id] { m_doc.m_faceType = id; });
        a->setCheckable(true);
        connect(face, &QMenu::aboutToShow, a, [this, a, id] { a->setChecked(m_doc.m_faceType == id); });
    }

    QMenu* help = menuBar()->addMenu(text(ids::MenuHelp));
    addCommand(help, int(cmd::HelpContents), [this] { OnHelpContents(); });
    addCommand(help, int(cmd::About), [this] { CAboutDlg(this).exec(); });
    AddSounderCommands(*this, m_doc, file, setting, help);

    // Bars: the table's buttons, whose commands go where the menus' go.
    const auto layouts = ToolBarLayouts();
    // Matched to the layouts by position, so ToolBarLayouts must deliver file, control and replay
    // in this order and no more than three entries.
    QToolBar* bars[] = {m_fileBar, m_controlBar, m_replayBar};
    for (std::size_t i = 0; i < layouts.size(); ++i)
        static_cast<CBraxeToolBar*>(bars[i])->LoadLayout(layouts[i], [route](unsigned id) { route(int(id))(); });
    // Freshly loaded buttons have not yet been given the view's state, so it is applied once here
    // without waiting for a signal.
    UpdateBarStates();
    ApplyMenuStyle(menuBar());
}

// Takes one snapshot of the view's state for the whole list, so that all items of a menu agree.
// Each action must carry its command id as data.
void CMainFrame::ApplyViewRules(const std::vector<QAction*>& actions) const
{
    const ViewCommandState state = m_view->CommandState();
    for (QAction* a : actions) {
        const CommandRule rule = RuleOf(unsigned(a->data().toInt()), state);
        a->setEnabled(rule.enabled);
        // Set before the tick, because an action shows a tick only when it is checkable.
        a->setCheckable(rule.checkable);
        a->setChecked(rule.checked);
    }
}

// Bars stay in sight and have no opening moment like a menu's, so their state is pushed to them on
// the view's commandStateChanged.
void CMainFrame::UpdateBarStates()
{
    const ViewCommandState state = m_view->CommandState();
    for (QToolBar* bar : {m_fileBar, m_controlBar, m_replayBar})
        static_cast<CBraxeToolBar*>(bar)->UpdateCommandStates(state);
}

// Shows the file bar in place of the replay bar; ShowReplayBar does the reverse, so choosing
// either hides the other. The control bar is left alone.
void CMainFrame::ShowFileBar()
{
    m_fileBar->show();
    m_replayBar->hide();
}

void CMainFrame::ShowReplayBar()
{
    m_replayBar->show();
    m_fileBar->hide();
}

void CMainFrame::SwitchView(int id)
{
    if (ActiveViewId() == id)
        return;
    // The terminal page is created on first use, on the document's sounder port, and then kept, so
    // later switches return to the same widget.
    if (id == kTerminalView && !m_terminal) {
        m_terminal = new CPortwireVew(m_doc.port(CFathomixDoc::kSounderPort), m_views);
        m_views->addWidget(m_terminal);
    }
    m_views->setCurrentWidget(id == kTerminalView ? m_terminal : static_cast<QWidget*>(m_view));
}

int CMainFrame::ActiveViewId() const
{
    // The stack holds at most these two pages, so whatever is not the echogram is the terminal.
    return m_views->currentWidget() == m_view ? kEchogramView : kTerminalView;
}

platform::LRESULT CMainFrame::onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (msg == WM_BLANKING_DEPTH) {
        // The pointer is read at once and not kept, so the sender's float need only live for the
        // duration of the call. A null pointer selects the depth held by the document's echo
        // settings.
        const float* value = reinterpret_cast<const float*>(lParam);
        m_blankingDepth = value ? *value : m_doc.Echo().GetBlankingDepth();
        return 0;
    }
    if (msg != WM_COMMAND)
        return 0;
    // Only Open is handled here. Other ids are sent on to m_view with both parameters unchanged,
    // and the result is 0 in either case.
    switch (unsigned(wParam)) {
    case cmd::Open: OnOpen(); break;
    default:
        // Commands the frame does not handle go to the active view.
        platform::sendMessage(m_view->hwnd(), WM_COMMAND, wParam, lParam);
        break;
    }
    return 0;
}

// Rebuilt from the run state each time, so a suffix never piles up; states other than replay and
// recording give the bare name.
void CMainFrame::UpdateTitle()
{
    QString title = QStringLiteral("TLQ-410");
    if (m_doc.GetRunState() == kReplay)
        title += text(ids::ReplayingSuffix);
    else if (m_doc.GetRunState() == kRecording)
        title += text(ids::RecordingSuffix);
    setWindowTitle(title);
}

void CMainFrame::OnOpen()
{
    const QString folder = QString::fromStdString(m_doc.RecordFolder().string());
    const QString chosen = QFileDialog::getOpenFileName(this, QString(), folder,
                                                        ChineseStrings() ? QStringLiteral("所有文件 (*)")
                                                                         : QStringLiteral("All Files (*)"));
    // Cancelling the dialog gives an empty name. m_open is a callback, and while none is set the
    // choice has no effect.
    if (!chosen.isEmpty() && m_open)
        m_open(chosen);
}

void CMainFrame::OnExportMarks()
{
    std::filesystem::path proposed = m_doc.PathName();
    // Drops the recording's own extension before .txt is added, so a recording line1.abc is
    // proposed as line1.txt.
    proposed.replace_extension();
    const QString csv = QStringLiteral("Excel CSV (*.csv)");
    QString filter;
    QString chosen = QFileDialog::getSaveFileName(this, QString(), QString::fromStdString(proposed.string() + ".txt"),
                                                  QStringLiteral("Text Files (*.txt);;") + csv, &filter);
    // A name typed without extension takes the chosen type's, as the Windows dialog gives it.
    chosen = platform::paths::withDefaultExtension(chosen, filter == csv ? QStringLiteral(".csv") : QStringLiteral(".txt"));
    if (chosen.isEmpty())
        return;
    std::string error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = m_doc.ExportMarks(chosen.toStdString(), &error);
    // Restored before either message box opens, so that the box does not appear under the wait
    // cursor. Each override needs exactly one restore.
    QApplication::restoreOverrideCursor();
    if (ok)
        ShowMessage(text(ids::ExportSucceeded), MB_KIND_INFO, "information");
    else
        ShowMessage(qs(format(LoadString(ids::ExportFailed).c_str(), error.c_str())), MB_KIND_ERROR, "error");
}

// The help runs in a viewer of its own, started detached, so the depth output never stops while
// the manual is open.
void CMainFrame::OnHelpContents()
{
    if (m_doc.GetRunState() == kRecording) {
        ShowMessage(LanguageValue() == kLanguageEnglish ? QStringLiteral("You can't open the file when notting!")
                                                        : QStringLiteral("当前正在记录测量数据，请结束记录后查看!"),
                    MB_KIND_ERROR, "error");
        return;
    }
    OpenManual();
}

void CMainFrame::OpenManual()
{
    const QString manual = QCoreApplication::applicationDirPath() + QLatin1Char('/') + text(ids::ManualFile);
    QString viewer;
    // The first viewer found wins. If none is installed the name stays empty, StartDetached
    // refuses it, and the same warning covers a missing viewer and a failed start.
    for (const char* name : {"xchm", "kchmviewer", "hh"}) {
        viewer = QStandardPaths::findExecutable(QLatin1String(name));
        if (!viewer.isEmpty())
            break;
    }
    if (!StartDetached(viewer, {manual}))
        ShowMessage(qs(format(LoadString(ids::HelpViewerMissing).c_str(), "xchm / kchmviewer")), MB_KIND_WARNING, "warn");
}

void CMainFrame::OnFirmwareUpdate()
{
    // The updater is looked for beside the program itself, not in the current directory; the
    // warning names the full path that was tried.
    const QString updater = QCoreApplication::applicationDirPath() + QStringLiteral("/UpdateMeTLQ.exe");
    if (!StartDetached(updater, {}))
        ShowMessage(qs(format(LoadString(ids::UpdaterMissing).c_str(), updater.toStdString().c_str())),
                    MB_KIND_WARNING, "warn");
}

// Choosing the language already stored does nothing, and refusing the question changes nothing.
// Otherwise the value is applied and saved before the window closes, so the next start can read
// it.
void CMainFrame::OnLanguage(int value)
{
    if (LanguageValue() == value)
        return;
    if (!AskQuestion(text(ids::RestartQuestion), MB_KIND_INFO))
        return;
    ApplyLanguage(value);
    SaveLanguage(value);
    CloseWithoutAsking();
}

// The flag skips only the exit question; a print in progress still keeps the window open.
void CMainFrame::CloseWithoutAsking()
{
    m_closeWithoutAsking = true;
    close();
}

// The two checks that can refuse come first, so a refused close leaves the replay running and the
// stored layout untouched. After them the replay is ended and the layout saved while view and bars
// still exist.
void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (m_view->Document().m_printing) {
        event->ignore();
        return;
    }
    if (!m_closeWithoutAsking) {
        const QString question = qs(format(LoadString(ids::ExitQuestion).c_str(), LoadString(ids::AppTitle).c_str()));
        if (!AskQuestion(question, MB_KIND_QUESTION)) {
            event->ignore();
            return;
        }
    }
    m_view->OnEndReplay();
    SaveBarLayout(*this);
    event->accept();
}

void CMainFrame::paintEvent(QPaintEvent* event)
{
    QMainWindow::paintEvent(event);
    QPainter p(this);
    p.setPen(Qt::white);
    p.drawText(QRect(QPoint(0, 0), statusBar()->size()), Qt::AlignCenter, QStringLiteral("就绪"));
}

// With nothing stored, the arrangement made in the constructor stays. The bars must already be
// added and named, since the state is matched to existing bars.
void RestoreBarLayout(QMainWindow& window)
{
    const auto state = platform::registry::readValue(platform::registry::Root::CurrentUser, generalKey(), "BarState");
    if (state)
        window.restoreState(QByteArray::fromBase64(QByteArray::fromStdString(*state)));
}

// The window state is binary, so it is stored as Base64 text in a string value; RestoreBarLayout
// decodes it from the same value name.
void SaveBarLayout(const QMainWindow& window)
{
    platform::registry::writeString(platform::registry::Root::CurrentUser, generalKey(), "BarState",
                                    window.saveState().toBase64().toStdString());
}

} // namespace sounder
