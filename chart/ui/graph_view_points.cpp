// The chart view's point and background imports: the file is read on the import worker while a
// progress window shows how far it has come; its Cancel stops the read. What was read is appended to
// the first layer here, on the user-interface thread, in one step, so a cancelled import leaves the
// layer exactly as it was.
#include <QMetaObject>

#include "chart/ui/graph_view.h"

namespace chart::ui {

void CGraphView::startPointImport(const std::filesystem::path& path, std::function<void()> done)
{
    reportLoads();
    if (m_importThread.joinable())
        m_importThread.join(); // the previous import has handed over already
    auto progress = std::make_shared<ImportProgress>();
    m_importProgress = progress;
    showImportProgress(QStringLiteral("正在导入%1...").arg(QString::fromStdString(path.filename().string())));

    m_importThread = std::thread([this, path, progress, done = std::move(done)]() mutable {
        // Nothing may leave this thread: the import reports its own failures, and a result that
        // cannot even be made is handed over as none.
        std::shared_ptr<PointImport> import;
        try {
            import = std::make_shared<PointImport>(ImportPointFile(path, progress.get()));
        } catch (...) {
            import.reset();
        }
        try {
            // The view's context drops the call once the view goes (the destructor cancels and
            // joins this thread first).
            QMetaObject::invokeMethod(
                this, [this, import, progress, done = std::move(done)] { finishPointImport(import, *progress, done); },
                Qt::QueuedConnection);
        } catch (...) {
        }
    });
}

void CGraphView::finishPointImport(std::shared_ptr<PointImport> import, const ImportProgress& progress,
                                   const std::function<void()>& done)
{
    m_importProgress.reset();
    closeImportProgress();
    m_bImportBusy = false;
    if (progress.Cancelled()) {
        // Cancelled, perhaps after the reader had finished: nothing of it is kept.
        if (m_filesLink.log)
            m_filesLink.log(kPointImportCancelled, 0);
    } else if (!import) {
        if (m_filesLink.log)
            m_filesLink.log(kPointImportNoMemory, 2);
    } else {
        appendPoints(*import);
    }
    reportLoads();
    if (import && !progress.Cancelled())
        tellImportEnd(*import);
    if (done)
        done();
}

// The import ends with a box: the closing one of a file that was read, or what went wrong.
void CGraphView::tellImportEnd(const PointImport& import)
{
    if (!import.closing.empty()) {
        if (m_filesLink.inform)
            m_filesLink.inform("提示", import.closing);
    } else if (!import.message.empty() && m_filesLink.warn) {
        m_filesLink.warn("提示", import.message);
    }
}

} // namespace chart::ui
