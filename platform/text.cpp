#include "platform/text.h"

#include "platform/temporary_files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iconv.h>
#include <mutex>
#include <unistd.h>

namespace platform {
namespace {

// Bytes of the UTF-8 character at p: its whole length when it is well formed (a character that GBK
// cannot hold), else 1 (a broken byte).
size_t utf8CharLength(const char* p, size_t left)
{
    const auto lead = static_cast<unsigned char>(p[0]);
    size_t len = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    if (len > left)
        return 1;
    for (size_t i = 1; i < len; ++i)
        if ((static_cast<unsigned char>(p[i]) & 0xC0) != 0x80)
            return 1;
    return len;
}

// The iconv descriptors of one direction, shared by all threads: a conversion borrows one and gives
// it back, so opening one (which costs far more than a conversion) happens only when more threads
// convert at once than ever before. A pool is never destroyed: text may be converted at any time of
// the process's life, by a static object's constructor before main as well as by its destructor
// while the program ends, after every thread-local and most static objects have gone.
class DescriptorPool {
public:
    DescriptorPool(const char* to, const char* from) : m_to(to), m_from(from) {}

    // A descriptor for the caller alone; (iconv_t)-1 when none can be opened.
    iconv_t take()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_free.empty()) {
                iconv_t cd = m_free.back();
                m_free.pop_back();
                return cd;
            }
        }
        return iconv_open(m_to, m_from);
    }

    void give(iconv_t cd)
    {
        if (cd == reinterpret_cast<iconv_t>(-1))
            return;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_free.push_back(cd);
    }

private:
    const char* m_to;
    const char* m_from;
    std::mutex m_mutex;
    std::vector<iconv_t> m_free;
};

DescriptorPool& gbkToUtf8Pool()
{
    static DescriptorPool* const pool = new DescriptorPool("UTF-8", "CP936"); // never destroyed, see above
    return *pool;
}

DescriptorPool& utf8ToGbkPool()
{
    static DescriptorPool* const pool = new DescriptorPool("CP936", "UTF-8"); // never destroyed, see above
    return *pool;
}

// A descriptor borrowed from a pool for one conversion, given back however the conversion ends.
class BorrowedDescriptor {
public:
    explicit BorrowedDescriptor(DescriptorPool& pool) : m_pool(pool), m_cd(pool.take()) {}
    ~BorrowedDescriptor() { m_pool.give(m_cd); }
    BorrowedDescriptor(const BorrowedDescriptor&) = delete;
    BorrowedDescriptor& operator=(const BorrowedDescriptor&) = delete;
    iconv_t get() const { return m_cd; }

private:
    DescriptorPool& m_pool;
    iconv_t m_cd;
};

enum class Input { Gbk, Utf8 };

// Converts in into out (reusing its room) with a descriptor of the pool; a character that cannot be
// converted becomes `replacement`.
void convertInto(DescriptorPool& pool, std::string_view in, std::string_view replacement, Input input,
                 std::string& out)
{
    out.clear();
    out.reserve(in.size() * 3 / 2 + 4);
    const BorrowedDescriptor borrowed(pool);
    const iconv_t cd = borrowed.get();
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char buffer[1024];
    while (srcLeft > 0) {
        char* dst = buffer;
        size_t dstLeft = sizeof buffer;
        size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buffer, dst - buffer);
        if (rc != static_cast<size_t>(-1))
            continue;
        if (errno == E2BIG)
            continue;
        // EILSEQ or EINVAL (a truncated sequence at the end): replace and go on.
        out.append(replacement);
        size_t skip = input == Input::Utf8 ? utf8CharLength(src, srcLeft) : 1;
        size_t step = std::min(skip, srcLeft);
        src += step;
        srcLeft -= step;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
}

bool writeAll(int fd, std::string_view bytes)
{
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace

std::string gbkToUtf8(std::string_view gbk)
{
    // Plain ASCII (most lines of most files) needs no conversion.
    bool ascii = true;
    for (unsigned char c : gbk)
        if (c >= 0x80) { ascii = false; break; }
    if (ascii)
        return std::string(gbk);
    std::string utf8;
    convertInto(gbkToUtf8Pool(), gbk, "\xEF\xBF\xBD", Input::Gbk, utf8);
    return utf8;
}

bool fitsGbk(std::string_view utf8)
{
    return gbkToUtf8(utf8ToGbk(utf8)) == utf8;
}

bool isUtf8(std::string_view bytes)
{
    for (size_t i = 0; i < bytes.size();) {
        const size_t len = utf8CharLength(bytes.data() + i, bytes.size() - i);
        if (len == 1 && static_cast<unsigned char>(bytes[i]) >= 0x80)
            return false;
        i += len;
    }
    return true;
}

std::string utf8ToGbk(std::string_view utf8)
{
    std::string gbk;
    utf8ToGbk(utf8, gbk);
    return gbk;
}

void utf8ToGbk(std::string_view utf8, std::string& gbk)
{
    bool ascii = true;
    for (unsigned char c : utf8)
        if (c >= 0x80) { ascii = false; break; }
    if (ascii) {
        gbk.assign(utf8);
        return;
    }
    convertInto(utf8ToGbkPool(), utf8, "?", Input::Utf8, gbk);
}

void TextFileWriter::line(std::string_view utf8)
{
    m_bytes += utf8ToGbk(utf8);
    m_bytes += kCrLf;
}

void TextFileWriter::text(std::string_view utf8)
{
    m_bytes += utf8ToGbk(utf8);
}

bool TextFileWriter::commit(const std::filesystem::path& path) const { return replaceFile(path, m_bytes); }

bool replaceFile(const std::filesystem::path& path, std::string_view bytes)
{
    ReplacingFile file;
    return file.open(path) && file.write(bytes) && file.commit();
}

bool ReplacingFile::open(const std::filesystem::path& target)
{
    discard();
    m_target = target;
    m_failed = false;
    // A folder in the target's place can never be replaced: refused before anything is written.
    std::error_code ec;
    if (std::filesystem::is_directory(target, ec))
        return false;
    m_fd = createTemporaryBeside(target, m_temp);
    return m_fd >= 0;
}

bool ReplacingFile::write(std::string_view bytes)
{
    constexpr size_t kBlock = 1 << 18;
    if (m_fd < 0 || m_failed)
        return false;
    m_buffer.append(bytes);
    return m_buffer.size() < kBlock || flush();
}

bool ReplacingFile::flush()
{
    if (!m_failed && !writeAll(m_fd, m_buffer))
        m_failed = true;
    m_buffer.clear();
    return !m_failed;
}

bool ReplacingFile::commit()
{
    if (m_fd < 0)
        return false;
    bool ok = flush() && ::fsync(m_fd) == 0;
    int saved = errno;
    ::close(m_fd);
    m_fd = -1;
    if (!ok || ::rename(m_temp.c_str(), m_target.c_str()) != 0) {
        saved = ok ? errno : saved;
        ::unlink(m_temp.c_str());
        errno = saved;
        return false;
    }
    return true;
}

std::filesystem::path ReplacingFile::openedPath() const
{
    return m_fd < 0 ? std::filesystem::path() : std::filesystem::path("/proc/self/fd") / std::to_string(m_fd);
}

void ReplacingFile::discard()
{
    if (m_fd < 0)
        return;
    ::close(m_fd);
    m_fd = -1;
    ::unlink(m_temp.c_str());
    m_buffer.clear();
}

bool TextFileWriter::append(const std::filesystem::path& path, bool create) const
{
    int error = 0;
    auto file = AppendFile::open(path, error, create);
    bool ok = file && file->append(m_bytes, error) && file->sync();
    if (!ok && error)
        errno = error;
    return ok;
}

std::unique_ptr<AppendFile> AppendFile::open(const std::filesystem::path& path, int& error, bool create)
{
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | (create ? O_CREAT : 0), 0644);
    if (fd < 0) {
        error = errno;
        return nullptr;
    }
    return std::unique_ptr<AppendFile>(new AppendFile(fd));
}

AppendFile::~AppendFile()
{
    ::close(m_fd);
}

bool AppendFile::append(std::string_view bytes, int& error)
{
    const off_t before = ::lseek(m_fd, 0, SEEK_END);
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(m_fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = n < 0 ? errno : EIO;
            if (before >= 0)
                (void)!::ftruncate(m_fd, before); // never leave a half line behind
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

bool AppendFile::sync()
{
    return ::fdatasync(m_fd) == 0;
}

std::vector<std::string_view> splitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        size_t next = end == std::string_view::npos ? text.size() : end + 1;
        size_t stop = end == std::string_view::npos ? text.size() : end;
        if (stop > start && text[stop - 1] == '\r')
            --stop;
        lines.push_back(text.substr(start, stop - start));
        start = next;
    }
    return lines;
}

bool readFileBytes(const std::filesystem::path& path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out.clear();
    std::error_code ec;
    if (const auto size = std::filesystem::file_size(path, ec); !ec)
        out.reserve(static_cast<std::size_t>(size));
    // A folder opens as a stream but its first read throws; that is a file that cannot be read.
    try {
        char block[65536];
        while (in.read(block, sizeof block) || in.gcount() > 0)
            out.append(block, static_cast<std::size_t>(in.gcount()));
    } catch (const std::ios_base::failure&) {
        out.clear();
        return false;
    }
    return !in.bad();
}

} // namespace platform
