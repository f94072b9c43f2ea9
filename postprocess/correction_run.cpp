/*
 * Runs a list of files through one engine on a worker thread and reports progress through the
 * observer. Start launches work, which passes each index to CorrectFile and looks at the stop flag
 * between files. The two atomics are the run state shared with the caller's thread.
 */
#include "postprocess/correction_run.h"


namespace postprocess {

CorrectionRun::~CorrectionRun()
{
    RequestStop();
    Wait();
}

bool CorrectionRun::Start(CorrectionRunSettings settings)
{
    if (m_running.load())
        return false;
    // Assigning to a std::thread that is still joinable ends the program, so the old worker is
    // joined first.
    Wait(); // a finished worker not yet joined
    m_stop.store(false);
    // Set before the thread exists; set afterwards, it could overwrite the false a short run has
    // already stored.
    m_running.store(true);
    m_worker = std::thread(&CorrectionRun::work, this, std::move(settings));
    return true;
}

void CorrectionRun::Wait()
{
    if (m_worker.joinable())
        m_worker.join();
}

CorrectionFileResult CorrectionRun::CorrectFile(CDealDeepCorrection& engine, const CorrectionRunSettings& settings,
                                                int index)
{
    // Goes first, as it clears the report and chooses the source that Run reads.
    engine.PrepareWorkFile(settings.files[static_cast<std::size_t>(index)]);
    engine.SetOptions(settings.bSounder, settings.bSpeed, settings.bCoord, settings.bDepth, settings.bTide,
                      settings.dDatum, settings.nResultFormat);
    engine.Run();
    return {index, engine.m_arrResultFiles, engine.Report()};
}

void CorrectionRun::work(CorrectionRunSettings settings)
{
    CDealDeepCorrection engine;
    engine.SetFrame(settings.frame);
    engine.m_dTextSize = settings.dTextSize;
    if (settings.bTide)
        engine.m_arrStationFiles = settings.stationFiles;
    const int count = static_cast<int>(settings.files.size());
    int corrected = 0;
    while (corrected < count && !m_stop.load()) {
        if (m_observer.FileStarted)
            m_observer.FileStarted(corrected);
        CorrectionFileResult result = CorrectFile(engine, settings, corrected);
        ++corrected;
        if (m_observer.FileDone)
            m_observer.FileDone(result);
    }
    // Cleared first, so that a caller told of the end on its own thread can start the next run.
    m_running.store(false);
    // A stop requested during the last of 3 files gives corrected 3 and stopped false.
    if (m_observer.Finished)
        m_observer.Finished(corrected, corrected < count);
}

} // namespace postprocess
