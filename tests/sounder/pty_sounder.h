#pragma once
// A scripted sounder on the master side of a pseudo-terminal pair: it answers the commands the
// program sends, while the test may send pulse messages of its own from another thread.
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "pty_pair.h"

namespace testsupport {

class PtySounder {
public:
    explicit PtySounder(int com) : m_pty(com) {}
    ~PtySounder() { stopScript(); }

    bool ok() const { return m_pty.ok(); }

    void write(const std::string& bytes)
    {
        std::lock_guard lock(m_writeMutex);
        m_pty.send(bytes);
    }

    // Whatever the program wrote within the time.
    std::string read(int ms) { return m_pty.drain(ms); }

    // Reads until `count` CR LF lines came or the time ran out.
    std::string readLines(int count, int ms = 2000)
    {
        std::string out;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        auto lines = [&] {
            int n = 0;
            for (auto p = out.find("\r\n"); p != std::string::npos; p = out.find("\r\n", p + 2))
                ++n;
            return n;
        };
        while (lines() < count && std::chrono::steady_clock::now() < end)
            out += m_pty.drain(10);
        return out;
    }

    // Answers every command line the program sends with reply(line); an empty reply sends nothing.
    void script(std::function<std::string(const std::string&)> reply)
    {
        stopScript();
        m_stop = false;
        m_script = std::thread([this, reply = std::move(reply)] {
            std::string pending;
            while (!m_stop) {
                pending += m_pty.drain(10);
                for (auto lf = pending.find('\n'); lf != std::string::npos; lf = pending.find('\n')) {
                    const std::string answer = reply(pending.substr(0, lf + 1));
                    pending.erase(0, lf + 1);
                    if (!answer.empty())
                        write(answer);
                }
            }
        });
    }
    void stopScript()
    {
        m_stop = true;
        if (m_script.joinable())
            m_script.join();
    }

private:
    PtyPair m_pty;
    std::mutex m_writeMutex;
    std::atomic<bool> m_stop{false};
    std::thread m_script;
};

} // namespace testsupport
