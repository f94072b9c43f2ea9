// The chart view's DXF export (command 32): the file and its format, the kinds to write, and the
// message at the end. The writing itself is chart/dxf_export.
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

#include "chart/ui/export_dxf_type_dlg.h"
#include "chart/ui/graph_view.h"

namespace chart::ui {

namespace {

const QString kCad2000Filter = QStringLiteral("CAD2000 dxf (*.dxf)");
const QString kR12Filter = QStringLiteral("R12 dxf (*.dxf)");

} // namespace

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
        return ExportTarget{dlg.selectedFiles().front().toStdString(), dlg.selectedNameFilter() == kR12Filter};
    };
    d.chooseExportKinds = [parent](ExportKinds& kinds) {
        CExportDxfType dlg(parent);
        dlg.SetKinds(kinds);
        if (dlg.exec() != QDialog::Accepted)
            return false;
        kinds = dlg.Kinds();
        return true;
    };
    d.exportDone = [parent](const ExportResult& r) {
        const QString text = QString::fromStdString(r.message);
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
    const std::shared_ptr<const CLayer> layer = FirstLayer();
    if (!target || !layer)
        return;
    ExportKinds kinds = m_exportKinds;
    if (!m_drawDialogs.chooseExportKinds(kinds))
        return;
    m_exportKinds = kinds;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ExportResult result =
        target->r12 ? ExportDxfR12(target->path, *layer, kinds) : ExportDxf2000(target->path, *layer, kinds);
    QApplication::restoreOverrideCursor();
    m_drawDialogs.exportDone(result);
    RequestFrame();
}

} // namespace chart::ui
