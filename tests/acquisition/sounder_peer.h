#pragma once
// The sounder program's end of the link in a process of its own (link_peer), for the tests that
// need depths and marks to travel the real link. Its runtime folder is the one this process uses,
// so it meets the survey program of the test and no other.
#include <gtest/gtest.h>

#include <QProcess>

#include <csignal>
#include <optional>
#include <string>

#include "acquisition_support.h"

namespace acqtest {

// The sounder program's end: a process that follows commands and reports what it took.
class SounderPeer {
public:
    explicit SounderPeer(QStringList arguments = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(LINK_PEER_BINARY), arguments);
    }
    ~SounderPeer()
    {
        if (m_process.state() != QProcess::NotRunning) {
            ::kill(pid_t(m_process.processId()), SIGCONT);
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    // Waits for an output line, behind those already waited for, that starts with `prefix`; returns
    // the rest, or nothing.
    std::optional<std::string> waitLine(const std::string& prefix, int timeoutMs = 10000)
    {
        std::optional<std::string> found;
        pumpUntil(
            [&] {
                read();
                for (std::size_t end; (end = m_output.find('\n', m_scanned)) != std::string::npos;) {
                    const std::string line = m_output.substr(m_scanned, end - m_scanned);
                    m_scanned = end + 1;
                    if (line.rfind(prefix, 0) == 0) {
                        found = line.substr(prefix.size());
                        return true;
                    }
                }
                return false;
            },
            timeoutMs);
        return found;
    }
    // Sends a command and waits until it was done.
    void command(const std::string& line)
    {
        m_process.write((line + "\n").c_str());
        ASSERT_TRUE(waitLine("done " + line)) << line;
    }
    // All lines so far that start with `prefix`.
    int count(const std::string& prefix)
    {
        read();
        int n = 0;
        for (std::size_t at = 0; (at = m_output.find(prefix, at)) != std::string::npos; at += prefix.size())
            if (at == 0 || m_output[at - 1] == '\n')
                ++n;
        return n;
    }
    qint64 pid() const { return m_process.processId(); }
    QProcess& process() { return m_process; }

private:
    void read() { m_output += m_process.readAllStandardOutput().toStdString(); }

    QProcess m_process;
    std::string m_output;     // everything the process wrote
    std::size_t m_scanned = 0; // lines before this were waited for
};

} // namespace acqtest
