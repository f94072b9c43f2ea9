// The chart view's track loading: hand-over of the loader's batches on the user-interface thread,
// and the progress window while files are read.
#include <QMetaObject>

#include "chart/ui/graph_view.h"
#include "chart/ui/track_progress_dlg.h"

namespace chart::ui {

bool CGraphView::StartTrackLoad()
{
    const std::shared_ptr<CLayer> layer = Layer(0);
    if (!layer || TrackLoadRunning())
        return false;
    // A copy taken here, on the thread that adds record files when a survey starts.
    std::vector<std::filesystem::path> files = m_filesLink.recordFiles ? m_filesLink.recordFiles()
                                                                       : std::vector<std::filesystem::path>{};
    layer->m_points.RemoveAll();
    if (files.empty()) {
        // Nothing to read: the track is empty at once, and no load holds the commands back.
        m_control->RequestRedraw(true);
        RequestFrame();
        return true;
    }
    m_trackLoadActive = true;
    m_trackDrainQueued = false;
    if (!m_filesLink.trackProgress) {
        if (m_pProgressDlg)
            m_pProgressDlg->deleteLater();
        m_pProgressDlg = new CGraphViewReadFileProgressDlg(this);
        m_pProgressDlg->OnProgressStep({static_cast<int>(files.size()), 0, files.front(), 0});
        m_pProgressDlg->adjustSize();
        m_pProgressDlg->move(mapToGlobal(rect().center()) - m_pProgressDlg->rect().center());
        m_pProgressDlg->show();
    }
    reportLoads();
    return m_trackLoader.Start(std::move(files), [this] {
        // Worker thread: one queued hand-over at a time; the view's context drops it once the view
        // goes (the destructor stops the loader first).
        if (!m_trackDrainQueued.exchange(true) || !m_trackLoader.Running())
            QMetaObject::invokeMethod(this, [this] { drainTracks(); }, Qt::QueuedConnection);
    });
}

QDialog* CGraphView::TrackProgressWindow() const
{
    return m_pProgressDlg.data();
}

void CGraphView::drainTracks()
{
    m_trackDrainQueued = false;
    if (!m_trackLoadActive)
        return; // the loader's last notice, after its last batch was handed over already
    bool finished = false;
    // One batch a turn: paints and clicks get their turn between two hand-overs, however far the
    // reader is ahead.
    std::vector<TrackLoader::Batch> batches = m_trackLoader.TakeBatches(finished, 1);
    if (const std::shared_ptr<CLayer> layer = Layer(0))
        for (TrackLoader::Batch& b : batches)
            layer->m_points.m_points.Append(std::move(b.points));
    const TrackLoadProgress progress = m_trackLoader.Progress();
    if (m_filesLink.trackProgress)
        m_filesLink.trackProgress(progress, finished);
    else if (m_pProgressDlg)
        m_pProgressDlg->OnProgressStep(progress);
    if (!finished && m_trackLoader.BatchesWaiting() > 0 && !m_trackDrainQueued.exchange(true))
        QMetaObject::invokeMethod(this, [this] { drainTracks(); }, Qt::QueuedConnection);
    if (finished) {
        if (m_pProgressDlg) {
            m_pProgressDlg->close();
            m_pProgressDlg->deleteLater();
            m_pProgressDlg = nullptr;
        }
        m_trackLoadActive = false;
        reportLoads();
        m_control->RequestRedraw(true);
        RequestFrame();
    }
}

} // namespace chart::ui
