/*
 * Carries one child process at a time from start to its closing note. Output passes through the
 * decoder and is stored and emitted piece by piece; a normal end, a kill and a failed start all
 * reach the same last step, which releases the process and emits finished. Stopping and the time
 * limit merely kill, so the ending is reported once the process is gone.
 */
#include "ewftool/command_runner.h"

#include <QStandardPaths>

namespace ewftool {

CommandRunner::CommandRunner(QObject* parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { kill(Ending::TimedOut); });
}

CommandRunner::~CommandRunner()
{
    if (m_process) {
        // Disconnected first, as waitForFinished would otherwise run the handlers on an object
        // being destroyed.
        m_process->disconnect(this);
        m_process->kill();
        m_process->waitForFinished();
    }
}

bool CommandRunner::start(const QString& program, const QStringList& arguments, int timeoutMs)
{
    if (m_process)
        return false;
    m_output.clear();
    m_kept = 0;
    m_cut = false;
    m_ending = Ending::Ended;
    m_program = program;
    // A new decoder, so half a character left by the last command cannot spill into this one.
    m_decoder = QStringDecoder(QStringDecoder::System);
    m_process = new QProcess(this);
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    // A command that reads its input gets end of file at once instead of waiting for a person.
    m_process->setStandardInputFile(QProcess::nullDevice());
    connect(m_process, &QProcess::readyReadStandardOutput, this, &CommandRunner::readOutput);
    connect(m_process, &QProcess::finished, this, [this] {
        readOutput();
        switch (m_ending) {
        case Ending::Stopped:
            end(QStringLiteral("（指令已停止）"));
            break;
        case Ending::TimedOut:
            end(QStringLiteral("（指令超过 %1 秒未结束，已停止）").arg(m_timer.interval() / 1000.0));
            break;
        case Ending::Ended:
            end(QString());
        }
    });
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // A kill also reports an error, Crashed, but finished follows it; ending here as well
        // would leave that handler a null m_process.
        if (error == QProcess::FailedToStart) {
            // Qt's own reason is English; the crew reads whether the program is there at all.
            const bool found = !QStandardPaths::findExecutable(m_program).isEmpty();
            end(QStringLiteral("无法执行“%1”：%2").arg(m_program, found ? QStringLiteral("该程序无法启动")
                                                                        : QStringLiteral("找不到该程序")));
        }
    });
    if (timeoutMs > 0)
        m_timer.start(timeoutMs);
    m_process->start(program, arguments);
    return true;
}

void CommandRunner::stop() { kill(Ending::Stopped); }

void CommandRunner::kill(Ending why)
{
    if (!m_process || m_process->state() == QProcess::NotRunning)
        return;
    // Set before the kill, since the finished handler picks its note from it.
    m_ending = why;
    m_process->kill();
}

void CommandRunner::readOutput()
{
    if (!m_process)
        return;
    const QByteArray bytes = m_process->readAllStandardOutput();
    if (m_cut)
        return;
    // Counts bytes: with 262000 kept and 500 arriving, room is 144 and the other 356 are dropped.
    const qsizetype room = kOutputLimit - m_kept;
    m_kept += std::min(room, bytes.size());
    // A character cut in two at the limit stays in the decoder and is never shown.
    add(m_decoder.decode(bytes.left(room)));
    if (bytes.size() > room) {
        m_cut = true;
        add(QStringLiteral("\n……（输出超过 %1 KiB，其余部分未显示）").arg(kOutputLimit / 1024));
    }
}

void CommandRunner::add(const QString& text)
{
    if (text.isEmpty())
        return;
    m_output += text;
    emit outputAdded(text);
}

void CommandRunner::end(const QString& note)
{
    m_timer.stop();
    if (!note.isEmpty())
        add((m_output.isEmpty() || m_output.endsWith(QLatin1Char('\n')) ? QString() : QStringLiteral("\n")) + note);
    // Deleted later because this runs inside the process's own signal; the pointer is cleared
    // before finished is emitted, so a listener can start the next command from there.
    m_process->deleteLater();
    m_process = nullptr;
    emit finished();
}

} // namespace ewftool
