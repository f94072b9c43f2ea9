#pragma once
// Quellbay's one dialog: the write protection's commands, the network settings, any typed command
// with its whole output, and a restart that asks first. Commands run in the background; the
// dialog stays alive and offers a stop button meanwhile.
#include <QDialog>
#include <QString>

#include "ewftool/command_runner.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace ewftool {

// A typed command that runs longer is stopped: the crew's commands are short look-ups.
inline constexpr int kTypedCommandTimeoutMs = 120000;

struct QuellbayOptions {
    QString ewfmgrProgram = QStringLiteral("ewfmgr"); // our ewfmgr, for the fixed commands and a typed "ewfmgr"
    int typedCommandTimeoutMs = kTypedCommandTimeoutMs;
};

class CQuellbayDlg : public QDialog {
    Q_OBJECT
public:
    explicit CQuellbayDlg(QuellbayOptions options = {}, QWidget* parent = nullptr);

    void OnView();             // "查看"
    void OnEnable();           // "打开写保护"
    void OnCommitAndDisable(); // "关闭写保护"
    void OnRun();              // "执行"
    void OnOK();               // the dialog's OK command: the network settings
    void OnReboot();           // "重启系统"
    void OnStop();
    void OnAbout();

    QString commandText() const;
    QString outputText() const;
    bool isRunning() const { return m_runner.isRunning(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void runFixed(const QString& command);
    void runLine(const QString& line, int timeoutMs);
    void run(const QString& program, const QStringList& arguments, int timeoutMs);
    void setBusy(bool busy);

    QuellbayOptions m_options;
    CommandRunner m_runner;
    QPlainTextEdit* m_outputBox;
    QLineEdit* m_commandEdit;
    QPushButton* m_runButton;
    QPushButton* m_viewButton;
    QPushButton* m_enableButton;
    QPushButton* m_disableButton;
    QPushButton* m_rebootButton;
    QPushButton* m_stopButton;
};

} // namespace ewftool
