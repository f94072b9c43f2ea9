#pragma once
// CorrectionRun: corrects a list of source files (sampling files or survey record files) one after
// another on a worker thread of its own, with one CDealDeepCorrection, and tells an observer when
// each file starts and ends. The wizard's output page and the corrected-output dialog both run
// their files through it.
//
// Threads and ownership: Start() copies everything the run reads (files, switches, datum, format,
// stations, frame), so the caller's controls can change under a run without touching it. The
// observer's functions are called on the worker thread, in order: FileStarted(i), FileDone(i) for
// each file, then Finished once; a user-interface caller forwards them to its own thread without
// waiting there (the worker never blocks on the user-interface thread, so Wait() cannot deadlock).
// A stop is an atomic request read after every file: the file in progress is always finished and
// its result files put in place whole; the files after it are not touched. The destructor requests
// a stop and waits for the worker.
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "postprocess/deal_deep_correction.h"
#include "postprocess/file_extension.h"

namespace postprocess {

// The inputs of one run.
struct CorrectionRunSettings {
    CorrectionFrame frame;
    std::vector<std::string> files;
    int bSounder = 0, bSpeed = 0, bCoord = 0, bDepth = 0;
    int bTide = 0;
    double dDatum = 0.0;
    int nResultFormat = 1;
    double dTextSize = 1.0;
    // Station file paths; given to the engine only with bTide set.
    std::vector<std::string> stationFiles;
};

// What one file of the run gave.
struct CorrectionFileResult {
    int nIndex = 0;
    std::vector<std::string> resultFiles;
    std::vector<DealReportLine> report;
};

struct CorrectionRunObserver {
    std::function<void(int index)> FileStarted;
    std::function<void(const CorrectionFileResult& result)> FileDone;
    // Files corrected, and whether a stop ended the run before its last file.
    std::function<void(int corrected, bool stopped)> Finished;
};

class CorrectionRun {
public:
    explicit CorrectionRun(CorrectionRunObserver observer) : m_observer(std::move(observer)) {}
    ~CorrectionRun();
    CorrectionRun(const CorrectionRun&) = delete;
    CorrectionRun& operator=(const CorrectionRun&) = delete;

    // Starts a worker over the files; false (nothing started) while a run is in progress. Does not block.
    bool Start(CorrectionRunSettings settings);
    // Asks the worker to end after the file in progress. Does not block; any thread.
    void RequestStop() { m_stop.store(true); }
    bool StopRequested() const { return m_stop.load(); }
    // True from Start() until just before Finished is called.
    bool IsRunning() const { return m_running.load(); }
    // Blocks until the worker has ended. User-interface thread only.
    void Wait();

    // One file, as the worker corrects it: the engine takes the file, the switches and the format.
    static CorrectionFileResult CorrectFile(CDealDeepCorrection& engine, const CorrectionRunSettings& settings,
                                            int index);

private:
    void work(CorrectionRunSettings settings);

    CorrectionRunObserver m_observer;
    std::thread m_worker;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_running{false};
};

} // namespace postprocess
