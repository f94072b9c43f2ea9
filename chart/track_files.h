#pragma once
// Tracks from survey record files: the loader that reads a project's record files into survey points
// on a worker thread, and the export of the recorded survey points as a DXF track drawing.
//
// Record line fields used (comma-separated, from 0): 0 name, 1 date y-m-d, 2 time h:m:s.s,
// 6 antenna height, 7 x (north), 8 y (east), 9 height, 10 solution, 11..15 HRMS VRMS PDOP HDOP VDOP,
// 16 satellites, 20 depth, 25 kind ("1": a survey point; anything else a track point).
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "chart/dxf_export.h"
#include "chart/survey_entities.h"

namespace chart {

// A point from one record line; missing fields read as 0 or empty.
SurveyPoint ParseRecordLine(std::string_view line);

struct TrackLoadProgress {
    int fileCount = 0;
    int fileIndex = 0;
    std::filesystem::path path;
    int percent = 0; // of the current file
};

// Reads record files into batches of survey points on its own thread.
//
// Threads and ownership: Start and TakeBatches run on the owner's thread (the user-interface
// thread); the worker reads its own copy of the file list, so the project's list may grow meanwhile.
// It keeps at most kMaxPending batches waiting and then waits for the owner to take them, so memory
// stays bounded however large the files are. notify is called on the worker after each batch, after
// each progress step and at the end (it must be thread-safe; it typically queues a call to the owner's
// thread). The destructor stops the worker and joins it.
class TrackLoader {
public:
    static constexpr std::size_t kBatchPoints = 8192; // one hand-over stays short on the owner's thread
    static constexpr std::size_t kMaxPending = 4;

    struct Batch {
        std::vector<SurveyPoint> points;
    };

    TrackLoader() = default;
    ~TrackLoader();
    TrackLoader(const TrackLoader&) = delete;
    TrackLoader& operator=(const TrackLoader&) = delete;

    // False while a load runs.
    bool Start(std::vector<std::filesystem::path> files, std::function<void()> notify);
    bool Running() const { return m_running.load(); }
    // Up to `most` of the batches read so far, oldest first; done is set once the last file has been
    // handed over (nothing left to read or to take).
    std::vector<Batch> TakeBatches(bool& done, std::size_t most = SIZE_MAX);
    // Batches read and not yet taken.
    std::size_t BatchesWaiting() const;
    TrackLoadProgress Progress() const;
    // Files not yet completely handed over.
    int FilesPending() const { return m_pending.load(); }

private:
    void run(std::vector<std::filesystem::path> files);
    void readFile(const std::filesystem::path& path, int index, int count);
    bool push(std::vector<SurveyPoint>& points);
    void setProgress(const TrackLoadProgress& p);

    std::function<void()> m_notify;
    mutable std::mutex m_mutex;
    std::condition_variable m_taken;
    std::deque<Batch> m_batches;
    TrackLoadProgress m_progress;
    bool m_finished = false;
    std::atomic<bool> m_stop{false}, m_running{false};
    std::atomic<int> m_pending{0};
    std::thread m_thread;
};

// The recorded survey points (kind "1") of each file as a DXF drawing: per file a polyline through
// them, a POINT, a name text and a circle of radius 1 for each, the file's base name at its first and
// last point. Files are ordered by their first record, latest first.
ExportResult ExportTracks(std::vector<std::filesystem::path> files, const std::filesystem::path& output);

} // namespace chart
