// The chart view's graphics import: the file question and the DXF worker; and the reference points
// plotted from a point list or a record file.
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QMetaObject>
#include <new>
#include <utility>

#include "chart/point_imports.h"
#include "chart/ui/graph_view.h"
#include "platform/paths.h"
#include "chart/ui/import_progress_dlg.h"

namespace chart::ui {

namespace {

constexpr std::uintmax_t kAskAboveMegabytes = 50;

// False when the user declines a file over 50 MB.
bool confirmLargeFile(QWidget* parent, const std::filesystem::path& path)
{
    std::error_code ec;
    const std::uintmax_t megabytes = std::filesystem::file_size(path, ec) / 1048576;
    if (ec || megabytes <= kAskAboveMegabytes)
        return true;
    const QString text = QStringLiteral("\r\nDXF文件大小为%1M, 建议导入小于50M的文件！\r\n\r\n是否继续导入该文件？").arg(megabytes);
    return QMessageBox::question(parent, QString(), text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

} // namespace

void CGraphView::OnImportGraphics()
{
    // The dialog opens in the project's folder, where a crew keeps the files it imports.
    const QString start = m_filesLink.graphFolder
                              ? QString::fromStdString(platform::paths::pathText((m_filesLink.graphFolder() / "..").lexically_normal()))
                              : QCoreApplication::applicationDirPath();
    const QString file = QFileDialog::getOpenFileName(
        this, QStringLiteral("导入CAD2000 dxf文件"), start,
        QStringLiteral("CAD2000 dxf (*.dxf);;HyPack xyz (*.xyz);;Back Ground (*.blc *.mif);;BRAXE (*.dat *.ssd)"));
    if (file.isEmpty())
        return;
    const std::filesystem::path path = platform::paths::fromDialogPath(file);
    // The size question is the DXF reader's; point files of any size stream with a progress window.
    if (!IsPointImportFile(path) && !confirmLargeFile(this, path))
        return;
    ImportGraphicsFile(path);
}

bool CGraphView::ImportGraphicsFile(const std::filesystem::path& path, std::function<void()> done)
{
    if (m_bImportBusy.exchange(true))
        return false;
    if (IsPointImportFile(path)) {
        startPointImport(path, std::move(done));
        return true;
    }
    reportLoads();
    if (m_importThread.joinable())
        m_importThread.join(); // the previous import has handed over already
    if (m_filesLink.log)
        m_filesLink.log("正在读取Dxf文件...", 0);
    m_importProgress = std::make_shared<ImportProgress>();
    showImportProgress(QStringLiteral("正在读取Dxf文件..."));
    m_importThread = std::thread([this, path, progress = m_importProgress, done = std::move(done)]() mutable {
        // Nothing may leave the worker: the import reports its own failures, memory included; a
        // result that finds no memory to be handed over in is handed over as none.
        std::shared_ptr<DxfImport> import;
        try {
            import = std::make_shared<DxfImport>(ImportDxfFileOnWorker(path, progress.get()));
        } catch (const std::bad_alloc&) {
        }
        // Handed to the user-interface thread, the only one that changes the layer; a call queued
        // while the view goes is dropped with the view's context (the destructor joins this thread).
        QMetaObject::invokeMethod(
            this, [this, import, done = std::move(done)] { finishImport(import, done); }, Qt::QueuedConnection);
    });
    return true;
}

CImportProgressDlg* CGraphView::ImportProgressWindow() const
{
    return m_pImportProgressDlg.data();
}

void CGraphView::CancelImport()
{
    if (m_importProgress)
        m_importProgress->Cancel();
}

void CGraphView::showImportProgress(const QString& text)
{
    if (m_pImportProgressDlg)
        m_pImportProgressDlg->deleteLater();
    m_pImportProgressDlg = new CImportProgressDlg(text, m_importProgress, this);
    m_pImportProgressDlg->adjustSize();
    m_pImportProgressDlg->move(mapToGlobal(rect().center()) - m_pImportProgressDlg->rect().center());
    m_pImportProgressDlg->show();
}

void CGraphView::closeImportProgress()
{
    if (m_pImportProgressDlg) {
        m_pImportProgressDlg->hide(); // closing would be the user's cancel
        m_pImportProgressDlg->deleteLater();
        m_pImportProgressDlg = nullptr;
    }
}

PointImport CGraphView::PlotRefPoints(const std::filesystem::path& path)
{
    const std::string kind = UpperExtension(path);
    if (kind != "DAT" && kind != "ORG")
        return {};
    PointImport import = kind == "DAT" ? LoadRefPointsCsv(path) : LoadRefPointsOrg(path);
    appendPoints(import);
    return import;
}

void CGraphView::appendPoints(PointImport& import)
{
    const std::shared_ptr<CLayer> layer = Layer(0);
    const bool added = layer && import.files.Count() > 0;
    if (added)
        AppendGraphics(*layer, std::exchange(import.files, {}));
    if (m_filesLink.log)
        m_filesLink.log(import.message, import.opened && !import.failed && !import.nothing ? 0 : 2);
    if (added) {
        GraphicsEdited();
    } else {
        m_control->RequestRedraw(true);
        RequestFrame();
    }
}

void CGraphView::finishImport(std::shared_ptr<DxfImport> import, const std::function<void()>& done)
{
    // A cancel that came after the worker had finished still keeps the chart as it was.
    const bool cancelled = std::exchange(m_importProgress, {})->Cancelled();
    closeImportProgress();
    if (cancelled)
        import = std::make_shared<DxfImport>(DxfImport{{DxfStatus::Cancelled, kDxfCancelledText}, {}, {}});
    else if (!import)
        import = std::make_shared<DxfImport>(DxfImport{{DxfStatus::Failed, kDxfFailedText}, {}, {}});
    const std::shared_ptr<CLayer> layer = Layer(0);
    if (layer && import->entities.Count() > 0) {
        AppendDxf(*layer, std::move(import->entities));
        SetGraphicsModified(true); // only what was added needs saving
    }
    m_bImportBusy = false;
    reportLoads();
    m_control->RequestRedraw(true);
    RequestFrame();
    reportDxfImport(*import);
    if (done)
        done();
}

void CGraphView::reportDxfImport(const DxfImport& import)
{
    const DxfReadResult& result = import.result;
    const bool cancelled = result.status == DxfStatus::Cancelled;
    constexpr int kDone = 0, kNote = 1, kFailed = 2; // message log levels: green, blue, red
    if (m_filesLink.log) {
        m_filesLink.log(result.message, result.ok() ? kDone : cancelled ? kNote : kFailed);
        if (import.refused.count > 0)
            m_filesLink.log(import.refused.Message(), kFailed);
    }
    // A file the user chose that brought nothing is worth more than a red line among many.
    if (!result.ok() && !cancelled && m_filesLink.warn)
        m_filesLink.warn("提示", result.message);
}

} // namespace chart::ui
