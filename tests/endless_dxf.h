#pragma once
// A DXF drawing that never ends: a named pipe with a ".dxf" name, fed LINE entities by a thread of
// its own for as long as a reader keeps it open. A read of it ends only when it is cancelled, so a
// test of a cancel needs no timing. When a reader closes the pipe the feeder waits for the next one;
// it stops at the destructor, whether or not a reader ever came. Another head and body make other
// endless files (a line of NUL bytes that never ends).
// Each reader gets a pipe of its own: as soon as the feeder has a reader, the name is given to a
// fresh pipe. On one shared pipe a reader that opened it before the feeder noticed the last one
// had gone would start with that reader's unread bytes, in the middle of an entity.
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

class EndlessDxf {
public:
    explicit EndlessDxf(const std::filesystem::path& folder) : EndlessDxf(folder, "  0\nSECTION\n  2\nENTITIES\n", lines()) {}
    EndlessDxf(const std::filesystem::path& folder, std::string head, std::string body)
        : m_path(folder / "endless.dxf"), m_head(std::move(head)), m_body(std::move(body))
    {
        std::signal(SIGPIPE, SIG_IGN); // a closed pipe is the feeder's end, not the test's
        m_ok = ::mkfifo(m_path.c_str(), 0600) == 0;
        if (m_ok)
            m_feeder = std::thread([this] { feed(); });
    }
    ~EndlessDxf()
    {
        m_stop = true;
        if (m_feeder.joinable())
            m_feeder.join();
    }
    EndlessDxf(const EndlessDxf&) = delete;
    EndlessDxf& operator=(const EndlessDxf&) = delete;

    bool ok() const { return m_ok; }
    const std::filesystem::path& path() const { return m_path; }
    // Bytes the readers have taken so far.
    std::size_t fed() const { return m_fed; }

private:
    // One reader after another: each gets a drawing of its own from the start.
    void feed()
    {
        while (!m_stop) {
            const int fd = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK); // fails at once without a reader
            if (fd < 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                continue;
            }
            ::unlink(m_path.c_str());
            ::mkfifo(m_path.c_str(), 0600);
            feedOne(fd);
            ::close(fd);
        }
    }

    void feedOne(int fd)
    {
        const std::string* chunk = &m_head;
        std::size_t at = 0;
        while (!m_stop) {
            const ssize_t n = ::write(fd, chunk->data() + at, chunk->size() - at);
            if (n < 0 && errno == EAGAIN) { // the reader is behind
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            if (n < 0)
                return; // the reader has gone
            m_fed += static_cast<std::size_t>(n);
            at += static_cast<std::size_t>(n);
            if (at == chunk->size())
                chunk = &m_body, at = 0;
        }
    }

    static std::string lines()
    {
        std::string lines;
        for (int i = 0; i < 200; ++i)
            lines += "  0\nLINE\n 10\n1\n 20\n2\n 11\n3\n 21\n4\n";
        return lines;
    }

    std::filesystem::path m_path;
    std::string m_head, m_body;
    bool m_ok = false;
    std::atomic<bool> m_stop{false};
    std::atomic<std::size_t> m_fed{0};
    std::thread m_feeder;
};

} // namespace testsupport
