#pragma once
// A pulse file seen through memory-mapped windows of 262144 bytes (512 records), grown one window
// at a time while recording.
//
// A recording opens its file for reading and writing (created anew) and reserves the disk space of
// each window before mapping it, so a full disk shows as a failed growth instead of a fault on a
// later store. A replay opens the file read-only and maps no byte beyond its end: replaying never
// changes a file.
//
// Limits: at most 8192 windows (2 GiB, 4,194,304 records); a record beyond cannot be stored.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

namespace sounder {

template <class T>
class CLargeFileMapping {
public:
    static constexpr std::int64_t kWindowSize = 262144;
    static constexpr std::int64_t kRecordSize = static_cast<std::int64_t>(T::kSize);
    static constexpr std::int64_t kRecordsPerWindow = kWindowSize / kRecordSize;
    static constexpr std::int64_t kMaxWindows = 8192;

    using ErrorSink = std::function<void(const std::string&)>;

    CLargeFileMapping() = default;
    virtual ~CLargeFileMapping() { Close(); }
    CLargeFileMapping(const CLargeFileMapping&) = delete;
    CLargeFileMapping& operator=(const CLargeFileMapping&) = delete;

    // Failures are reported here (the system's text and the file) as they happen.
    void SetErrorSink(ErrorSink sink) { m_error = std::move(sink); }

    // create: a new recording (created anew or truncated, read and write). Otherwise the existing
    // file is opened read-only for replay.
    bool Open(const std::filesystem::path& path, bool create)
    {
        Close();
        m_path = path;
        m_writable = create;
        m_fd = create ? ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)
                      : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (m_fd < 0)
            return fail("open");
        struct stat st {};
        if (::fstat(m_fd, &st) != 0)
            return failAndClose("fstat");
        m_fileSize = st.st_size;
        if (create) {
            m_mappingSize = kWindowSize;
            if (!reserve(m_mappingSize))
                return failAndClose("fallocate");
            m_fileSize = m_mappingSize;
            m_count = 0;
        } else {
            m_mappingSize = (m_fileSize + kWindowSize - 1) / kWindowSize * kWindowSize;
            m_count = TrimCount(m_fileSize / kRecordSize);
        }
        return true;
    }

    bool IsOpen() const { return m_fd >= 0; }
    bool IsWritable() const { return m_writable; }
    std::int64_t GetCount() const { return m_count; }
    std::int64_t GetCurrentIndex() const { return m_current; }
    const std::filesystem::path& Path() const { return m_path; }

    // Record i, mapping its window when needed; null on failure or beyond the records in the file.
    const T* GetRecord(std::int64_t i)
    {
        unsigned char* p = slot(i);
        if (!p)
            return nullptr;
        m_current = i;
        return reinterpret_cast<const T*>(p);
    }

    // The record after the current one; null after the last record in use.
    const T* GetNext()
    {
        if (m_current < 0 || m_current + 1 >= m_count)
            return nullptr;
        return GetRecord(m_current + 1);
    }

    // Stores the record behind the last one; the stored copy, or null when the file cannot take it.
    const T* Append(const T& record)
    {
        if (!m_writable)
            return nullptr;
        const std::int64_t i = m_count;
        if (i != 0 && i % kRecordsPerWindow == 0 && i * kRecordSize >= m_mappingSize && !Grow())
            return nullptr;
        unsigned char* p = slot(i);
        if (!p)
            return nullptr;
        std::memcpy(p, record.data(), T::kSize);
        m_current = i;
        ++m_count;
        return reinterpret_cast<const T*>(p);
    }

    // Overwrites a stored record (a recording's own file only).
    bool Rewrite(std::int64_t i, const T& record)
    {
        if (!m_writable || i < 0 || i >= m_count)
            return false;
        unsigned char* p = slot(i);
        if (!p)
            return false;
        std::memcpy(p, record.data(), T::kSize);
        return true;
    }

    // Flushes and unmaps the view and closes the file; the count stays as it was.
    void Close()
    {
        unmap(MS_SYNC);
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
        m_current = -1;
    }

    const std::string& LastError() const { return m_lastError; }

private:
    bool fail(const char* what)
    {
        m_lastError = m_path.string() + ": " + what + ": " + std::strerror(errno);
        if (m_error)
            m_error(m_lastError);
        return false;
    }
    bool failAndClose(const char* what)
    {
        fail(what);
        Close();
        return false;
    }

    bool reserve(std::int64_t size)
    {
        const int e = ::posix_fallocate(m_fd, 0, size);
        if (e == 0)
            return true;
        errno = e;
        return false;
    }

    bool Grow()
    {
        if (m_mappingSize / kWindowSize >= kMaxWindows) {
            errno = EFBIG;
            return failAndClose("grow");
        }
        unmap();
        if (!reserve(m_mappingSize + kWindowSize))
            return failAndClose("fallocate");
        m_mappingSize += kWindowSize;
        m_fileSize = m_mappingSize;
        return true;
    }

    unsigned char* slot(std::int64_t i)
    {
        if (m_fd < 0 || i < 0)
            return nullptr;
        const std::int64_t window = i / kRecordsPerWindow;
        const std::int64_t offset = window * kWindowSize;
        const std::int64_t within = (i % kRecordsPerWindow) * kRecordSize;
        if (offset + within + kRecordSize > m_fileSize)
            return nullptr;
        if (window != m_window) {
            unmap();
            const std::int64_t length = std::min(kWindowSize, m_fileSize - offset);
            void* view = ::mmap(nullptr, std::size_t(length), PROT_READ | (m_writable ? PROT_WRITE : 0), MAP_SHARED,
                                m_fd, offset);
            if (view == MAP_FAILED) {
                fail("mmap");
                return nullptr;
            }
            m_view = static_cast<unsigned char*>(view);
            m_viewLength = length;
            m_window = window;
        }
        return m_view + within;
    }

    // Moving on to another window starts writing the old one back; closing waits for it.
    void unmap(int flush = MS_ASYNC)
    {
        if (!m_view)
            return;
        if (m_writable)
            ::msync(m_view, std::size_t(m_viewLength), flush);
        ::munmap(m_view, std::size_t(m_viewLength));
        m_view = nullptr;
        m_window = -1;
        m_current = -1;
    }

    bool isZero(std::int64_t i)
    {
        const unsigned char* p = slot(i);
        if (!p)
            return true;
        for (std::int64_t b = 0; b < kRecordSize; ++b)
            if (p[b])
                return false;
        return true;
    }

    // The records in use form a prefix: find the first empty one in the last window by bisection.
    std::int64_t TrimCount(std::int64_t n)
    {
        if (n <= 0)
            return 0;
        std::int64_t low = n - (n - 1) % kRecordsPerWindow - 1;
        std::int64_t high = n;
        while (low < high) {
            const std::int64_t mid = low + (high - low) / 2;
            if (isZero(mid))
                high = mid;
            else
                low = mid + 1;
        }
        return low;
    }

    std::filesystem::path m_path;
    int m_fd = -1;
    bool m_writable = false;
    unsigned char* m_view = nullptr;
    std::int64_t m_viewLength = 0;
    std::int64_t m_window = -1;
    std::int64_t m_current = -1;
    std::int64_t m_count = 0;
    std::int64_t m_mappingSize = 0;
    std::int64_t m_fileSize = 0;
    ErrorSink m_error;
    std::string m_lastError;
};

} // namespace sounder
