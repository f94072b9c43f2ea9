// The chart view's graphics import: the file question and the DXF worker; and the reference points
// plotted from a point list or a record file.
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QMetaObject>
#include <utility>

#include "chart/point_imports.h"
#include "chart/ui/graph_view.h"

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
    const QString file = QFileDialog::getOpenFileName(
        this, QStringLiteral("导入CAD2000 dxf文件"), QCoreApplication::applicationDirPath(),
        QStringLiteral("CAD2000 dxf (*.dxf);;HyPack xyz (*.xyz);;Back Ground (*.blc *.mif);;BRAXE (*.dat *.ssd)"));
    if (file.isEmpty())
        return;
    const std::filesystem::path path = file.toStdString();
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
    m_importThread = std::thread([this, path, done = std::move(done)]() mutable {
        auto import = std::make_shared<DxfImport>(ImportDxfFile(path));
        // Handed to the user-interface thread, the only one that changes the layer; a call queued
        // while the view goes is dropped with the view's context (the destructor joins this thread).
        QMetaObject::invokeMethod(
            this, [this, import, done = std::move(done)] { finishImport(import, done); }, Qt::QueuedConnection);
    });
    return true;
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
        m_filesLink.log(import.message, import.opened && !import.failed ? 0 : 2);
    if (added) {
        GraphicsEdited();
    } else {
        m_control->RequestRedraw(true);
        RequestFrame();
    }
}

void CGraphView::finishImport(std::shared_ptr<DxfImport> import, const std::function<void()>& done)
{
    if (m_filesLink.log)
        m_filesLink.log(import->result.message, import->result.ok() ? 0 : 2);
    const std::shared_ptr<CLayer> layer = Layer(0);
    if (layer && import->entities.Count() > 0) {
        AppendDxf(*layer, std::move(import->entities));
        SetGraphicsModified(true); // only what was added needs saving
    }
    m_bImportBusy = false;
    reportLoads();
    m_control->RequestRedraw(true);
    RequestFrame();
    if (done)
        done();
}

} // namespace chart::ui
