#pragma once
// A scripted sounder on the master side of a pseudo-terminal pair: it answers the commands the
// program sends, while the test may send pulse messages of its own from another thread.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "pty_pair.h"
#include "sounder/serial_com.h"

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
        m_written += bytes.size();
    }

    // Whatever the program wrote within the time.
    std::string read(int ms) { return m_pty.drain(ms); }

    // Reads until `count` CR LF lines came or the time ran out.
    std::string readLines(int count, int ms = kLongestWaitMs)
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
                ++m_cycles;
            }
        });
    }
    // For a reply poll of the program under test: waits until the script has answered every line
    // the program wrote before the call, and delivered() (the bytes the program's side has read)
    // covers all the sounder wrote, so that a reply is there when the program looks again. Returns
    // at once while no script runs.
    void settle(const std::function<std::size_t()>& delivered)
    {
        if (!m_script.joinable())
            return;
        // The second cycle after the call began its read after the program's line was written.
        const std::uint64_t answered = m_cycles.load() + 2;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!(m_cycles.load() >= answered && delivered() >= m_written.load()) &&
               std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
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
    std::atomic<std::size_t> m_written{0};  // bytes the sounder wrote
    std::atomic<std::uint64_t> m_cycles{0}; // read-and-answer rounds of the script
    std::atomic<bool> m_stop{false};
    std::thread m_script;
};

// Counts the bytes a port reads, as its tap: the port hands them to its device first, so what is
// counted here the device has.
class ArrivalTap : public sounder::ISerialDeviceCtrl {
public:
    void OnRawData(const char*, std::size_t count) override { m_bytes += count; }
    std::size_t Bytes() const { return m_bytes.load(); }

private:
    std::atomic<std::size_t> m_bytes{0};
};

} // namespace testsupport
