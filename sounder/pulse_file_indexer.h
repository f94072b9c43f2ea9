#pragma once
// Builds the index of a pulse file opened for replay on a worker thread, so that a file of millions
// of records (4 GB holds 8.4 million) shows its window and starts its replay at once. The worker
// reads the file through a mapping of its own and hands the elements it found, in file order, to
// the user-interface thread in batches; there they are appended to the document's index, which
// meanwhile holds every element of the records read so far. The jump list and the echogram's
// redraws work on that, and the replay, far slower than the reading, never passes it.
//
// Threads: the worker only reads the file and fills a batch under the mutex; everything else,
// the index included, is touched on the thread that owns the indexer (the user-interface thread).
// Stop (and the destructor) end the worker and drop what it had not handed over.
#include <QObject>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <thread>

#include "sounder/pulse_file_index.h"

namespace sounder {

class CPulseFileIndexer : public QObject {
    Q_OBJECT
public:
    // Records read between two hand-overs.
    static constexpr std::int64_t kBatchRecords = 1 << 16;

    explicit CPulseFileIndexer(CPulseFileIndex& index, QObject* parent = nullptr);
    ~CPulseFileIndexer() override;
    CPulseFileIndexer(const CPulseFileIndexer&) = delete;
    CPulseFileIndexer& operator=(const CPulseFileIndexer&) = delete;

    // Indexes records [from, count) of the file into the index (after what it holds); a run in
    // progress is stopped first.
    void Start(const std::filesystem::path& path, std::int64_t from, std::int64_t count);
    void Stop();
    // True from Start until the last batch is in the index.
    bool Running() const { return m_running; }
    // Records of the file whose elements are in the index, and the file's record count.
    std::int64_t Done() const { return m_done; }
    std::int64_t Total() const { return m_total; }

signals:
    // After each batch reached the index; finished once the whole file has.
    void progress(std::int64_t done, std::int64_t total);
    void finished();

private:
    void work(std::filesystem::path path, std::int64_t from, std::int64_t count);
    void handOver(); // user-interface thread

    CPulseFileIndex& m_index;
    std::thread m_worker;
    std::atomic<bool> m_stop{false};
    bool m_running = false;
    std::int64_t m_done = 0;
    std::int64_t m_total = 0;

    std::mutex m_mutex; // guards the three below
    CPulseFileIndex m_batch;
    std::int64_t m_read = 0;
    bool m_handOverPosted = false;
    // Tells a hand-over posted by an earlier run apart from the current one.
    std::uint64_t m_run = 0;
};

} // namespace sounder
