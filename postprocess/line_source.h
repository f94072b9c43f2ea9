#pragma once
// Line reader of the post-processing engine for files of any size: the file is read in blocks of
// 1 MiB on the calling thread, so memory stays the same whatever the file's size.
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <unistd.h>

namespace postprocess {

// Lines of a file read in blocks, so memory stays the same whatever the file's size. A line is the
// text up to LF less one CR before it; the first empty line ends the file, as for every reader of
// these files.
class LineSource {
public:
    explicit LineSource(const std::string& path) : m_fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~LineSource()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    LineSource(const LineSource&) = delete;
    LineSource& operator=(const LineSource&) = delete;
    bool isOpen() const { return m_fd >= 0; }
    bool failed() const { return m_failed; }
    // True once every line has been handed out (an empty line ends next() but not the file).
    bool atEnd() const { return m_eof && m_start >= m_buffer.size(); }

    bool next(std::string_view& line)
    {
        for (;;) {
            const std::size_t lf = m_buffer.find('\n', m_start);
            if (lf != std::string::npos || (m_eof && m_start < m_buffer.size())) {
                const std::size_t end = lf == std::string::npos ? m_buffer.size() : lf;
                line = std::string_view(m_buffer).substr(m_start, end - m_start);
                m_start = lf == std::string::npos ? m_buffer.size() : lf + 1;
                if (!line.empty() && line.back() == '\r')
                    line.remove_suffix(1);
                return !line.empty();
            }
            if (m_eof || !fill())
                return false;
        }
    }

private:
    bool fill()
    {
        constexpr std::size_t kBlock = 1 << 20;
        m_buffer.erase(0, m_start);
        m_start = 0;
        const std::size_t have = m_buffer.size();
        m_buffer.resize(have + kBlock);
        ssize_t n;
        do
            n = ::read(m_fd, m_buffer.data() + have, kBlock);
        while (n < 0 && errno == EINTR);
        m_buffer.resize(have + std::size_t(n > 0 ? n : 0));
        m_failed = n < 0;
        m_eof = n <= 0;
        return !m_failed;
    }

    int m_fd;
    std::string m_buffer;
    std::size_t m_start = 0;
    bool m_eof = false;
    bool m_failed = false;
};

} // namespace postprocess
