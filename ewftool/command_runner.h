#pragma once
// Runs one command as a child process without blocking the caller: standard output and standard
// error are read until the command ends, kept up to a limit, and handed on as they come. A command
// can be stopped, and can be given a time limit.
#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <QTimer>

namespace ewftool {

class CommandRunner : public QObject {
    Q_OBJECT
public:
    // Output kept of one command; the rest is read and dropped, so the command never stalls on a
    // full pipe.
    static constexpr qsizetype kOutputLimit = 256 * 1024;

    explicit CommandRunner(QObject* parent = nullptr);
    ~CommandRunner() override;

    // Starts the program (searched on PATH, no shell). timeoutMs 0: no limit. False when a command
    // still runs.
    bool start(const QString& program, const QStringList& arguments, int timeoutMs = 0);
    void stop();
    bool isRunning() const { return m_process != nullptr; }
    QString output() const { return m_output; }

signals:
    // More text of the running command (or a note of ours).
    void outputAdded(const QString& text);
    // The command has ended, could not start, was stopped or timed out; output() is complete.
    void finished();

private:
    enum class Ending { Ended, Stopped, TimedOut };

    void readOutput();
    void add(const QString& text);
    void end(const QString& note);
    void kill(Ending why);

    QProcess* m_process = nullptr;
    QString m_program;
    QTimer m_timer;
    QStringDecoder m_decoder;
    qsizetype m_kept = 0;
    bool m_cut = false;
    Ending m_ending = Ending::Ended;
    QString m_output;
};

} // namespace ewftool
