#pragma once
// Progress and cancel between a worker that reads a file and the thread that shows it: the worker
// reports how far it got and looks for a cancel between its steps; the owner reads the share and
// asks for the cancel. Either side may be on any thread; nothing here waits.
#include <atomic>
#include <cstdint>

namespace chart {

class ImportProgress {
public:
    void Cancel() { m_cancel.store(true, std::memory_order_relaxed); }
    bool Cancelled() const { return m_cancel.load(std::memory_order_relaxed); }

    // done of total (bytes or steps); kept as a per cent, 0 to 100. A total of 0 is unknown (a pipe
    // has no size): the per cent is then kUnknown.
    static constexpr int kUnknown = -1;
    void Report(std::uint64_t done, std::uint64_t total)
    {
        const std::uint64_t percent = total == 0 ? kUnknown : done >= total ? 100 : done * 100 / total;
        m_percent.store(static_cast<int>(percent), std::memory_order_relaxed);
    }
    int Percent() const { return m_percent.load(std::memory_order_relaxed); }

private:
    std::atomic<bool> m_cancel{false};
    std::atomic<int> m_percent{0};
};

} // namespace chart
