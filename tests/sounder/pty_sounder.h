#pragma once
// A scripted sounder on the far side of a pseudo-terminal pair. The port under test opens the slave
// through the COMn map; the test reads and writes the master.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "platform/serial_port.h"

namespace testsupport {

class PtySounder {
public:
    // Maps COMn to the slave.
    explicit PtySounder(int com)
    {
        char name[256] = {};
        struct termios raw {};
        ::cfmakeraw(&raw);
        if (::openpty(&m_master, &m_slave, name, &raw, nullptr) != 0)
            throw std::runtime_error("openpty failed");
        ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
        m_path = name;
        platform::SerialPortMap::instance().setPath(com, m_path);
    }
    ~PtySounder()
    {
        stopScript();
        ::close(m_master);
        ::close(m_slave);
    }

    const std::string& path() const { return m_path; }

    void write(const std::string& bytes)
    {
        std::lock_guard lock(m_writeMutex);
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(m_master, bytes.data() + done, bytes.size() - done);
            if (n > 0)
                done += std::size_t(n);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // Whatever the port wrote within the time.
    std::string read(int ms)
    {
        std::string out;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            pollfd fd{m_master, POLLIN, 0};
            if (::poll(&fd, 1, 10) > 0) {
                char buffer[4096];
                const ssize_t n = ::read(m_master, buffer, sizeof buffer);
                if (n > 0)
                    out.append(buffer, std::size_t(n));
            }
        }
        return out;
    }

    // Reads until `count` CR LF lines came or the time ran out.
    std::string readLines(int count, int ms = 2000)
    {
        std::string out;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            int lines = 0;
            for (std::size_t p = out.find("\r\n"); p != std::string::npos; p = out.find("\r\n", p + 2))
                ++lines;
            if (lines >= count)
                break;
            out += read(10);
        }
        return out;
    }

    // Answers every command line the port sends with reply(command) (nothing when empty).
    void script(std::function<std::string(const std::string&)> reply)
    {
        stopScript();
        m_stop = false;
        m_script = std::thread([this, reply = std::move(reply)] {
            std::string pending;
            while (!m_stop) {
                pending += read(10);
                for (auto lf = pending.find('\n'); lf != std::string::npos; lf = pending.find('\n')) {
                    const std::string line = pending.substr(0, lf + 1);
                    pending.erase(0, lf + 1);
                    const std::string answer = reply(line);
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
    int m_master = -1;
    int m_slave = -1;
    std::string m_path;
    std::mutex m_writeMutex;
    std::atomic<bool> m_stop{false};
    std::thread m_script;
};

} // namespace testsupport
