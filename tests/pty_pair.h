#pragma once
// A pseudo-terminal pair that stands in for a serial cable in tests: the code under test opens the
// slave side through a COMn number, the test plays the device on the master side.
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <poll.h>
#include <pty.h>
#include <string>
#include <unistd.h>

#include "platform/serial_port.h"
#include "test_support.h"

namespace testsupport {

class PtyPair {
public:
    explicit PtyPair(int comPort) : m_port(comPort)
    {
        char name[256] = {};
        if (::openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0)
            return;
        m_slavePath = name;
        ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
        platform::SerialPortMap::instance().setPath(comPort, m_slavePath);
    }
    ~PtyPair()
    {
        platform::SerialPortMap::instance().clear(m_port);
        if (m_master >= 0) ::close(m_master);
        if (m_slave >= 0) ::close(m_slave);
    }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool ok() const { return m_master >= 0; }
    int port() const { return m_port; }
    int masterFd() const { return m_master; }
    const std::string& slavePath() const { return m_slavePath; }

    // Plays the device: sends bytes to the program. False when the program stopped reading and
    // the terminal's buffer stayed full for timeoutMs.
    bool send(const std::string& bytes, int timeoutMs = 2000)
    {
        size_t done = 0;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (done < bytes.size()) {
            ssize_t n = ::write(m_master, bytes.data() + done, bytes.size() - done);
            if (n > 0) {
                done += static_cast<size_t>(n);
                // A slow reader on a loaded machine is still reading: only a stall counts.
                deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
                continue;
            }
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            pollfd pfd{m_master, POLLOUT, 0};
            ::poll(&pfd, 1, 20);
        }
        return true;
    }

    // Reads what the program wrote, until `count` bytes came or timeoutMs passed.
    std::string receive(size_t count, int timeoutMs = kLongestWaitMs)
    {
        return receiveWhile([&](const std::string& out) { return out.size() < count; }, timeoutMs);
    }
    // Reads what the program wrote, until `text` came or timeoutMs passed.
    std::string receiveUntil(const std::string& text, int timeoutMs = kLongestWaitMs)
    {
        return receiveWhile([&](const std::string& out) { return out.find(text) == std::string::npos; }, timeoutMs);
    }

    // Everything the program wrote within timeoutMs.
    std::string drain(int timeoutMs = 200) { return receive(SIZE_MAX, timeoutMs); }

private:
    template <class More>
    std::string receiveWhile(More more, int timeoutMs)
    {
        std::string out;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (more(out) && std::chrono::steady_clock::now() < deadline) {
            pollfd pfd{m_master, POLLIN, 0};
            if (::poll(&pfd, 1, 20) <= 0)
                continue;
            char buf[4096];
            ssize_t n = ::read(m_master, buf, sizeof buf);
            if (n > 0)
                out.append(buf, static_cast<size_t>(n));
        }
        return out;
    }

    int m_port;
    int m_master = -1;
    int m_slave = -1;
    std::string m_slavePath;
};

// A device that can be pulled out and plugged in again as "the same device": COMn is mapped to a
// link path, and each plug() points the link at a fresh pseudo-terminal, as udev points a by-id name
// at whatever node the adapter gets. unplug() removes the link, then hangs the terminal up.
class ReplugPty {
public:
    ReplugPty(int comPort, std::filesystem::path link) : m_port(comPort), m_link(std::move(link)) {}
    ~ReplugPty()
    {
        unplug();
        platform::SerialPortMap::instance().clear(m_port);
    }
    ReplugPty(const ReplugPty&) = delete;
    ReplugPty& operator=(const ReplugPty&) = delete;

    bool plug()
    {
        unplug();
        m_pty = std::make_unique<PtyPair>(m_port);
        return m_pty->ok() && pointAt(m_pty->slavePath());
    }
    // The device is pulled and another one gets its path meanwhile (a re-enumerated USB node, a
    // terminal number taken again): the link leads to `other` from before this one hangs up.
    bool handOver(const std::string& other)
    {
        const bool pointed = pointAt(other);
        m_pty.reset();
        return pointed;
    }
    void unplug()
    {
        std::error_code ec;
        std::filesystem::remove(m_link, ec);
        m_pty.reset();
        platform::SerialPortMap::instance().setPath(m_port, m_link.string());
    }

    bool plugged() const { return m_pty && m_pty->ok(); }
    PtyPair& pty() { return *m_pty; }
    const std::filesystem::path& link() const { return m_link; }

private:
    bool pointAt(const std::string& target)
    {
        std::error_code ec;
        const std::filesystem::path fresh = m_link.string() + ".new";
        std::filesystem::remove(fresh, ec);
        std::filesystem::create_symlink(target, fresh, ec);
        if (!ec)
            std::filesystem::rename(fresh, m_link, ec); // the path never points nowhere meanwhile
        platform::SerialPortMap::instance().setPath(m_port, m_link.string());
        return !ec;
    }

    int m_port;
    std::filesystem::path m_link;
    std::unique_ptr<PtyPair> m_pty;
};

} // namespace testsupport
