// The chart view's track loading: hand-over of the loader's batches on the user-interface thread.
#include <QMetaObject>

#include "chart/ui/graph_view.h"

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
    m_trackLoadActive = true;
    m_trackDrainQueued = false;
    return m_trackLoader.Start(std::move(files), [this] {
        // Worker thread: one queued hand-over at a time; the view's context drops it once the view
        // goes (the destructor stops the loader first).
        if (!m_trackDrainQueued.exchange(true) || !m_trackLoader.Running())
            QMetaObject::invokeMethod(this, [this] { drainTracks(); }, Qt::QueuedConnection);
    });
}

void CGraphView::drainTracks()
{
    m_trackDrainQueued = false;
    bool finished = false;
    std::vector<TrackLoader::Batch> batches = m_trackLoader.TakeBatches(finished);
    if (const std::shared_ptr<CLayer> layer = Layer(0))
        for (TrackLoader::Batch& b : batches)
            layer->m_points.m_points.Append(std::move(b.points));
    if (m_filesLink.trackProgress)
        m_filesLink.trackProgress(m_trackLoader.Progress(), finished);
    if (finished) {
        m_trackLoadActive = false;
        m_control->RequestRedraw(true);
        RequestFrame();
    }
}

} // namespace chart::ui
