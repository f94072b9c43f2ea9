// The chart view's graphics files: saving the first layer and reloading it from the graph folder.
#include <QMetaObject>

#include "chart/ui/graph_view.h"

namespace chart::ui {

namespace {

void logTo(const GraphicsFilesLink& link, const std::string& text, int level)
{
    if (link.log)
        link.log(text, level);
}

void warnTo(const GraphicsFilesLink& link, const std::string& caption, const std::string& text)
{
    if (link.warn)
        link.warn(caption, text);
    else
        logTo(link, text, 2);
}

} // namespace

bool CGraphView::SaveGraphics()
{
    const std::shared_ptr<const CLayer> layer = FirstLayer();
    if (!layer) {
        warnTo(m_filesLink, "保存图形数据错误", "当前没有画图层！");
        return false;
    }
    const std::filesystem::path folder = m_filesLink.graphFolder ? m_filesLink.graphFolder() : std::filesystem::path();
    const std::vector<std::filesystem::path> failed = SaveGraphicsFiles(folder, *layer);
    if (failed.empty()) {
        SetGraphicsModified(false);
        return true;
    }
    // The flag stays: the drawing is not on disk, and closing must still offer to save it.
    std::string names;
    for (const std::filesystem::path& p : failed)
        names += (names.empty() ? "" : ", ") + p.string();
    warnTo(m_filesLink, "保存图形数据错误", "无法创建文件" + names);
    return false;
}

bool CGraphView::StartGraphicsLoad(std::function<void()> done)
{
    if (m_bLoadingGraphics.exchange(true))
        return false;
    reportLoads();
    if (m_loadThread.joinable())
        m_loadThread.join(); // the previous load has handed over already: this returns at once
    const std::filesystem::path folder = m_filesLink.graphFolder ? m_filesLink.graphFolder() : std::filesystem::path();
    m_loadThread = std::thread([this, folder, toPlane = m_filesLink.toPlane, log = m_filesLink.log,
                                done = std::move(done)]() mutable {
        auto files = std::make_shared<GraphicsFiles>(LoadGraphicsFiles(folder, toPlane, log));
        // The layer is filled on the user-interface thread, the only one that changes it. The view
        // outlives this thread (its destructor joins it), but a queued call that arrives after the
        // view began to go is dropped by Qt with the view's context.
        QMetaObject::invokeMethod(
            this, [this, files, done = std::move(done)] { finishGraphicsLoad(files, done); }, Qt::QueuedConnection);
    });
    return true;
}

void CGraphView::finishGraphicsLoad(std::shared_ptr<GraphicsFiles> files, const std::function<void()>& done)
{
    if (const std::shared_ptr<CLayer> layer = Layer(0)) {
        layer->RemoveAll();
        AppendGraphics(*layer, std::move(*files));
    }
    m_bLoadingGraphics = false;
    reportLoads();
    m_control->RequestRedraw(true);
    RequestFrame();
    if (done)
        done();
}

} // namespace chart::ui
