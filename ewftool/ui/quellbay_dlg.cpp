/*
 * Builds the dialog and sends its commands through one CommandRunner, whose output is appended to
 * the box as it arrives. The fixed buttons and the typed line go through runLine(), which splits
 * the text into words, while Enter calls run() directly. run() refuses a second command, clears
 * the box and marks the dialog busy; the runner's finished signal ends that state. A restart takes
 * a separate path: it collects the risks, asks, and only then calls the platform.
 */
#include "ewftool/ui/quellbay_dlg.h"

#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <memory>

#include "ewftool/restart_guard.h"
#include "platform/reboot.h"
#include "platform/ui/about_box.h"

namespace ewftool {
namespace {

const QString kProgramName = QStringLiteral("Quellbay");
const QString kViewCommand = QStringLiteral("ewfmgr c: -all");
const QString kEnableCommand = QStringLiteral("ewfmgr c: -enable");
const QString kCommitAndDisableCommand = QStringLiteral("ewfmgr c: -commitanddisable");
// The word that runLine() swaps for the configured program; the fixed commands above start with it
// and so are redirected too.
const QString kEwfmgrName = QStringLiteral("ewfmgr");

// The program icon: a disk under a shield.
QIcon programIcon()
{
    QPixmap pixmap(32, 32);
    // A new pixmap has undefined contents, so it must be filled before the shapes are painted.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0x2f, 0x6f, 0xb0));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(3, 6, 26, 20), 3, 3);
    painter.setBrush(QColor(0xf0, 0xc0, 0x30));
    painter.drawPolygon(QPolygonF({QPointF(16, 9), QPointF(24, 12), QPointF(22, 21), QPointF(16, 25), QPointF(10, 21), QPointF(8, 12)}));
    return QIcon(pixmap);
}

QPushButton* button(const QString& text, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    // Enter is the dialog's OK command, whatever button has the focus.
    b->setAutoDefault(false);
    return b;
}

} // namespace

CQuellbayDlg::CQuellbayDlg(QuellbayOptions options, QWidget* parent) : QDialog(parent), m_options(std::move(options))
{
    setWindowTitle(kProgramName);
    setWindowIcon(programIcon());

    m_outputBox = new QPlainTextEdit(this);
    m_outputBox->setReadOnly(true);
    m_outputBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_outputBox->setLineWrapMode(QPlainTextEdit::NoWrap);
    // ewfmgr and most commands line their reports up in columns.
    m_outputBox->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto* group = new QGroupBox(QStringLiteral("DOS命令返回"), this);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(m_outputBox);

    m_commandEdit = new QLineEdit(this);
    m_runButton = button(QStringLiteral("执行"), this);
    // Created without a parent; the main layout takes ownership when addLayout() is called below.
    auto* commandRow = new QHBoxLayout;
    commandRow->addWidget(new QLabel(QStringLiteral("指令字符串"), this));
    commandRow->addWidget(m_commandEdit, 1);
    commandRow->addWidget(m_runButton);

    m_viewButton = button(QStringLiteral("查看"), this);
    m_enableButton = button(QStringLiteral("打开写保护"), this);
    m_disableButton = button(QStringLiteral("关闭写保护"), this);
    m_rebootButton = button(QStringLiteral("重启系统"), this);
    m_stopButton = button(QStringLiteral("停止"), this);
    auto* aboutButton = button(QStringLiteral("关于 Quellbay(&A)..."), this);
    auto* quitButton = button(QStringLiteral("退出"), this);
    auto* buttonRow = new QHBoxLayout;
    for (QPushButton* b : {m_viewButton, m_enableButton, m_disableButton, m_rebootButton, m_stopButton})
        buttonRow->addWidget(b);
    buttonRow->addStretch(1);
    buttonRow->addWidget(aboutButton);
    buttonRow->addWidget(quitButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group, 1);
    layout->addLayout(commandRow);
    layout->addLayout(buttonRow);
    resize(720, 480);

    connect(m_runButton, &QPushButton::clicked, this, &CQuellbayDlg::OnRun);
    connect(m_viewButton, &QPushButton::clicked, this, &CQuellbayDlg::OnView);
    connect(m_enableButton, &QPushButton::clicked, this, &CQuellbayDlg::OnEnable);
    connect(m_disableButton, &QPushButton::clicked, this, &CQuellbayDlg::OnCommitAndDisable);
    connect(m_rebootButton, &QPushButton::clicked, this, &CQuellbayDlg::OnReboot);
    connect(m_stopButton, &QPushButton::clicked, this, &CQuellbayDlg::OnStop);
    connect(aboutButton, &QPushButton::clicked, this, &CQuellbayDlg::OnAbout);
    connect(quitButton, &QPushButton::clicked, this, &QDialog::reject);
    // The cursor is moved to the end first, because text is inserted at the cursor and a click or
    // selection in the box may have moved it.
    connect(&m_runner, &CommandRunner::outputAdded, this, [this](const QString& text) {
        m_outputBox->moveCursor(QTextCursor::End);
        m_outputBox->insertPlainText(text);
    });
    // The only place that ends the busy state after a command, so the controls stay disabled until
    // this signal comes.
    connect(&m_runner, &CommandRunner::finished, this, [this] { setBusy(false); });
    setBusy(false);
}

QString CQuellbayDlg::commandText() const { return m_commandEdit->text(); }
QString CQuellbayDlg::outputText() const { return m_outputBox->toPlainText(); }

void CQuellbayDlg::OnView() { runFixed(kViewCommand); }
void CQuellbayDlg::OnEnable() { runFixed(kEnableCommand); }
void CQuellbayDlg::OnCommitAndDisable() { runFixed(kCommitAndDisableCommand); }

void CQuellbayDlg::OnRun() { runLine(m_commandEdit->text(), m_options.typedCommandTimeoutMs); }

// Skips runLine(), so the command field keeps its text and a half-typed command is neither run nor
// replaced.
void CQuellbayDlg::OnOK() { run(QStringLiteral("ip"), {QStringLiteral("addr")}, 0); }

void CQuellbayDlg::OnStop() { m_runner.stop(); }

// The command is shown in the field, where it can be edited and run again; a rerun from there gets
// the typed-command time limit instead of the 0 passed here.
void CQuellbayDlg::runFixed(const QString& command)
{
    m_commandEdit->setText(command);
    runLine(command, 0);
}

// The line is split into words as a shell would quote them, but no shell runs: nothing in it is
// expanded or redirected.
void CQuellbayDlg::runLine(const QString& line, int timeoutMs)
{
    // Quotes group words: ip addr show "my dev" becomes the program ip with the arguments addr,
    // show and my dev. A pipe or redirection sign would reach the program as plain text.
    QStringList words = QProcess::splitCommand(line);
    if (words.isEmpty()) {
        m_outputBox->setPlainText(QStringLiteral("没有要执行的指令。"));
        return;
    }
    QString program = words.takeFirst();
    // Only the bare name matches; a typed path ending in ewfmgr is run as written. "ewfmgr c:
    // -enable" starts the configured program with the arguments c: and -enable.
    if (program == kEwfmgrName)
        program = m_options.ewfmgrProgram;
    run(program, words, timeoutMs);
}

void CQuellbayDlg::run(const QString& program, const QStringList& arguments, int timeoutMs)
{
    // Checked before the box is cleared, so a call during a run does not wipe the output of the
    // command in progress.
    if (m_runner.isRunning())
        return;
    m_outputBox->clear();
    // Set before the start, so that a finished signal arriving during start() would still have the
    // last word.
    setBusy(true);
    m_runner.start(program, arguments, timeoutMs);
}

void CQuellbayDlg::setBusy(bool busy)
{
    // The stop button is enabled exactly when these are not. The about and quit buttons are left
    // out and stay usable during a command.
    const QList<QWidget*> commands{m_runButton, m_viewButton, m_enableButton, m_disableButton, m_rebootButton, m_commandEdit};
    for (QWidget* w : commands)
        w->setEnabled(!busy);
    m_stopButton->setEnabled(busy);
}

void CQuellbayDlg::OnReboot()
{
    // The temporary filter lives until this statement ends, which is enough because the risks are
    // copied out. They are a snapshot taken before the question appears and are not refreshed
    // while it is open.
    const RestartRisks risks = currentRestartRisks(*makeWriteFilter());
    QMessageBox box(QMessageBox::Question, kProgramName, restartQuestion(risks), QMessageBox::Yes | QMessageBox::No, this);
    // Only the labels change; exec() still returns the standard Yes or No value.
    box.button(QMessageBox::Yes)->setText(QStringLiteral("是"));
    box.button(QMessageBox::No)->setText(QStringLiteral("否"));
    // A restart in the middle of a survey is the costly mistake: only a deliberate Yes restarts.
    box.setDefaultButton(QMessageBox::No);
    // Makes Escape count as No, like the default button does for Enter.
    box.setEscapeButton(QMessageBox::No);
    if (box.exec() != QMessageBox::Yes)
        return;
    const platform::RebootResult result = platform::rebootSystem();
    // Only a restart that did not start is reported here.
    if (!result.started)
        m_outputBox->setPlainText(QStringLiteral("无法重启系统：") + QString::fromStdString(result.message));
}

void CQuellbayDlg::OnAbout()
{
    // Owned here, so each box is deleted when this method returns instead of piling up over the
    // dialog's life.
    std::unique_ptr<QDialog> about(platform::ui::MakeAboutBox(
        this, QStringLiteral("关于 Quellbay"), {QStringLiteral("Quellbay 1.0 版"), QStringLiteral("版权所有 (C) 2026")}));
    about->exec();
}

void CQuellbayDlg::keyPressEvent(QKeyEvent* event)
{
    // Handles both the main and the keypad Enter. The key is swallowed even during a run, so
    // QDialog does not see it; other keys, such as Escape, keep their usual dialog behaviour.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (!m_runner.isRunning())
            OnOK();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace ewftool
