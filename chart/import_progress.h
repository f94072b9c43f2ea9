#pragma once
// The shared state of a file read on a worker thread and the window that waits for it: how far the
// reader has come, and whether the user asked it to stop. The reader reports the bytes it has
// consumed and looks at Cancelled() between lines; the owner reads Percent() (a progress bar) and
// calls Cancel(). Nothing else is shared, so neither side ever waits for the other.
//
// Threads: any; every member is atomic.
#include <atomic>
#include <cstdint>

namespace chart {

class ImportProgress {
public:
    void Cancel() { m_cancel = true; }
    bool Cancelled() const { return m_cancel.load(); }

    // done of total bytes; a total of 0 counts as finished.
    void Report(std::uint64_t done, std::uint64_t total)
    {
        const int percent = total == 0 || done >= total ? 100 : static_cast<int>(done * 100 / total);
        m_percent = percent;
    }
    int Percent() const { return m_percent.load(); }

private:
    std::atomic<bool> m_cancel{false};
    std::atomic<int> m_percent{0};
};

} // namespace chart
