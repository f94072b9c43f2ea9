/*
 * Reads a pulse file on a worker thread and passes the index entries to the owner's thread in
 * batches. The worker merges its finds into a shared batch under the mutex and posts a queued
 * call; handOver then moves the batch into the document's index and emits the progress. Stop joins
 * the worker and raises the run number, which turns calls still queued into no-ops.
 */
#include "sounder/pulse_file_indexer.h"

#include "sounder/es_pulse.h"
#include "sounder/large_file_mapping.h"

namespace sounder {

CPulseFileIndexer::CPulseFileIndexer(CPulseFileIndex& index, QObject* parent) : QObject(parent), m_index(index) {}

CPulseFileIndexer::~CPulseFileIndexer() { Stop(); }

void CPulseFileIndexer::Start(const std::filesystem::path& path, std::int64_t from, std::int64_t count)
{
    Stop();
    m_stop = false;
    m_done = from;
    m_total = count;
    {
        std::lock_guard lock(m_mutex);
        m_read = from;
        m_handOverPosted = false;
    }
    // An empty range starts no thread, so neither progress nor finished is emitted for it.
    m_running = from < count;
    if (m_running)
        m_worker = std::thread([this, path, from, count] { work(path, from, count); });
}

void CPulseFileIndexer::Stop()
{
    m_stop = true;
    // Joined before the mutex is taken: the worker locks it too, and holding it here could leave
    // both waiting.
    if (m_worker.joinable())
        m_worker.join();
    m_running = false;
    // A hand-over still on its way belongs to the file that is going.
    std::lock_guard lock(m_mutex);
    m_batch.Clear();
    ++m_run;
}

void CPulseFileIndexer::work(std::filesystem::path path, std::int64_t from, std::int64_t count)
{
    CLargeFileMapping<CESPulse> store;
    const bool open = store.Open(path, false);
    CPulseFileIndex found;
    for (std::int64_t i = from; i < count && !m_stop;) {
        // For 100000 records from 0, the batches end at 65536 and 100000.
        const std::int64_t end = std::min(count, i + kBatchRecords);
        for (; open && i < end && !m_stop; ++i)
            if (const CESPulse* r = store.GetRecord(i))
                found.IndexRecord(*r, i);
        // A file that cannot be read again is taken as read: it has nothing more to index.
        if (!open)
            i = end;
        std::uint64_t run;
        {
            std::lock_guard lock(m_mutex);
            m_batch.Merge(std::move(found));
            // Set together with the merge, so the count taken by handOver matches the elements it
            // takes.
            m_read = i;
            // One hand-over on its way takes everything read until it runs.
            if (m_handOverPosted)
                continue;
            m_handOverPosted = true;
            run = m_run;
        }
        QMetaObject::invokeMethod(
            this, [this, run] { if (run == m_run) handOver(); }, Qt::QueuedConnection);
    }
}

void CPulseFileIndexer::handOver()
{
    {
        std::lock_guard lock(m_mutex);
        m_index.Merge(std::move(m_batch));
        m_done = m_read;
        m_handOverPosted = false;
    }
    const bool last = m_done >= m_total;
    if (last) {
        // Everything is read by now, so the worker has only its loop to leave and the wait is
        // short.
        if (m_worker.joinable())
            m_worker.join();
        // Cleared before the signals, so their receivers already see the run as ended.
        m_running = false;
    }
    emit progress(m_done, m_total);
    if (last)
        emit finished();
}

} // namespace sounder
