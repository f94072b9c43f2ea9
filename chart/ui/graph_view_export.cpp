// The chart view's DXF exports: the drawing (command 32), with the file and its format, the kinds to
// write, and the message at the end; and the tracks of record files (WM_VIEW_TRACKEXPORT). The
// writing itself is chart/dxf_export and chart/track_files.
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

#include "chart/track_files.h"
#include "chart/ui/export_dxf_type_dlg.h"
#include "chart/ui/graph_view.h"

namespace chart::ui {

namespace {

// Collects the answers an export needs through dialogs, writes the file in one blocking call under
// a wait cursor, then reports the outcome. AddExportDialogs puts the default dialogs into the
// view's hook table, and the two export methods use them only through that table. Each method
// gives up at the first cancelled answer, before anything is written. Both end in the same
// exportDone hook.
const QString kCad2000Filter = QStringLiteral("CAD2000 dxf (*.dxf)");
// The filter text doubles as the format choice: the file dialog's selected filter is compared with
// this constant, so the list and the comparison must share it.
const QString kR12Filter = QStringLiteral("R12 dxf (*.dxf)");

QString folderText(const std::filesystem::path& folder)
{
    return QString::fromStdString(folder.string());
}

} // namespace

// Sets only the export hooks and leaves the others as they are. It stands outside the unnamed
// namespace because the drawing tools call it from their own source file. The parent must outlive
// the hooks.
void AddExportDialogs(DrawDialogs& d, QWidget* parent)
{
    d.chooseExportFile = [parent]() -> std::optional<ExportTarget> {
        QFileDialog dlg(parent, QStringLiteral("另存为CAD R12 dxf文件"), QCoreApplication::applicationDirPath());
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setNameFilters({kCad2000Filter, kR12Filter});
        dlg.setDefaultSuffix(QStringLiteral("dxf"));
        dlg.selectFile(QStringLiteral("dxf"));
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
            return std::nullopt;
        // Only the R12 filter gives r12; any other selection means the 2000 format.
        return ExportTarget{dlg.selectedFiles().front().toStdString(), dlg.selectedNameFilter() == kR12Filter};
    };
    d.chooseExportKinds = [parent](ExportKinds& kinds) {
        CExportDxfType dlg(parent);
        // The dialog opens with the caller's kinds ticked, and they are overwritten only on OK.
        dlg.SetKinds(kinds);
        if (dlg.exec() != QDialog::Accepted)
            return false;
        kinds = dlg.Kinds();
        return true;
    };
    d.chooseTrackFiles = [parent](const std::filesystem::path& folder) {
        QFileDialog dlg(parent, QStringLiteral("选择原始测量文件"), folderText(folder),
                        QStringLiteral("原始测量文件 (*.org)"));
        dlg.setFileMode(QFileDialog::ExistingFiles);
        // Stays empty on cancel, which OnTrackExport reads as the end of the command.
        std::vector<std::filesystem::path> files;
        if (dlg.exec() == QDialog::Accepted)
            for (const QString& f : dlg.selectedFiles())
                files.emplace_back(f.toStdString());
        return files;
    };
    d.chooseTrackExportFile = [parent](const std::filesystem::path& folder) -> std::optional<std::filesystem::path> {
        // There is a single filter here, so the track export offers no choice of format.
        QFileDialog dlg(parent, QStringLiteral("选择输出路径"), folderText(folder), kCad2000Filter);
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setDefaultSuffix(QStringLiteral("dxf"));
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
            return std::nullopt;
        return dlg.selectedFiles().front().toStdString();
    };
    d.exportDone = [parent](const ExportResult& r) {
        const QString text = QString::fromStdString(r.message);
        // The writer supplies the text in both cases; ok only chooses between an information box
        // and a warning.
        if (r.ok)
            QMessageBox::information(parent, QStringLiteral("文件导出"), text);
        else
            QMessageBox::warning(parent, QString(), text);
    };
}

void CGraphView::ExportGraphicsDxf()
{
    if (!m_drawDialogs.chooseExportFile)
        SetDrawDialogs({});
    const std::optional<ExportTarget> target = m_drawDialogs.chooseExportFile();
    // Fetched after the file dialog has closed, so the export uses the layer present then. Without
    // one, the kinds are not asked for.
    const std::shared_ptr<const CLayer> layer = FirstLayer();
    if (!target || !layer)
        return;
    // The dialog edits a copy, so a cancel keeps the earlier choice. An accepted choice is
    // remembered before writing and is offered again next time, even if the export fails.
    ExportKinds kinds = m_exportKinds;
    if (!m_drawDialogs.chooseExportKinds(kinds))
        return;
    m_exportKinds = kinds;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ExportResult result =
        target->r12 ? ExportDxfR12(target->path, *layer, kinds) : ExportDxf2000(target->path, *layer, kinds);
    // Qt stacks override cursors, so each set needs exactly one restore. It comes before the
    // message, which would otherwise appear under the wait cursor.
    QApplication::restoreOverrideCursor();
    m_drawDialogs.exportDone(result);
    RequestFrame();
}

// Works from record files alone, so it needs no layer and requests no new frame.
void CGraphView::OnTrackExport()
{
    if (!m_drawDialogs.chooseTrackFiles)
        SetDrawDialogs({});
    // Without the hook the path is empty and the dialogs open in Qt's default folder. Both dialogs
    // start from this same folder.
    const std::filesystem::path folder = m_filesLink.dataFolder ? m_filesLink.dataFolder() : std::filesystem::path();
    std::vector<std::filesystem::path> files = m_drawDialogs.chooseTrackFiles(folder);
    if (files.empty())
        return;
    const std::optional<std::filesystem::path> output = m_drawDialogs.chooseTrackExportFile(folder);
    if (!output)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The file list is moved into the call and is not to be used after it.
    const ExportResult result = ExportTracks(std::move(files), *output);
    QApplication::restoreOverrideCursor();
    m_drawDialogs.exportDone(result);
}

} // namespace chart::ui
