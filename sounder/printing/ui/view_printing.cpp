/*
 * Runs the echogram's printing over one QPrinter, which the printer defaults wrap and the page
 * setting reaches through them. Print and preview both end in PrintTo, which halts the replay and
 * runs a print job over the document's store; series printing instead takes the live records one
 * by one while its switch is on. With no printer installed the same QPrinter writes PDF, and its
 * file is named after the current record before a job begins. Page settings are read at
 * construction and saved at destruction.
 */
#include "sounder/printing/ui/view_printing.h"

#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinterInfo>
#include <ctime>

#include "sounder/fathomix_doc.h"
#include "sounder/printing/ui/print_job.h"
#include "sounder/printing/ui/print_setup_sheet.h"
#include "sounder/pulse_color_control.h"
#include "sounder/ui/fathomix_view.h"
#include "sounder/ui/skin.h"
#include "sounder/view_commands.h"

namespace sounder {

QPageSize PageSizeOfCode(short code, const QPageSize& custom)
{
    if (code == kPaperCustom)
        return custom.isValid() ? custom : QPageSize(QPageSize::A4);
    // Qt answers Custom for a number it has no paper for, and that becomes A4: code 9 finds A4 by
    // itself, an unknown code ends there too.
    const QPageSize::PageSizeId id = QPageSize::id(int(code));
    return QPageSize(id == QPageSize::Custom ? QPageSize::A4 : id);
}

std::filesystem::path PdfOutputPath(const std::filesystem::path& folder, const std::filesystem::path& record,
                                    bool series)
{
    std::string name = record.empty() ? CFathomixDoc::MakeRecordFileName(std::time(nullptr)) : record.stem().string();
    if (series)
        name += "-series";
    // The extension is appended as text, so dots within the name survive: a series of a.b.pl1
    // gives a.b-series.pdf.
    return folder / (name + ".pdf");
}

short CodeOfPageSize(const QPageSize& size)
{
    // Sizes without a positive Windows number share the one custom code with Custom itself.
    const int code = size.windowsId();
    return code > 0 && size.id() != QPageSize::Custom ? short(code) : kPaperCustom;
}

void QtPrinterDefaults::Apply(short orientation, short paperCode)
{
    m_printer.setPageOrientation(orientation == kLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    // A code no paper answers to leaves the paper as it was.
    if (paperCode == kPaperCustom || QPageSize::id(int(paperCode)) != QPageSize::Custom)
        m_printer.setPageSize(PageSizeOfCode(paperCode, m_custom));
}

CViewPrinting::CViewPrinting(CFathomixView& view)
    : m_view(view), m_printer(QPrinter::HighResolution),
      m_defaults(m_printer, !QPrinterInfo::defaultPrinterName().isEmpty()),
      m_page(std::make_unique<CPageSetting>(&m_defaults)), m_series(m_page.get())
{
    if (std::filesystem::exists(PrintIniPath()))
        m_page->LoadFromIni(kPrintSection, PrintIniPath());
    // A Linux PC always has one printer, Qt's PDF writer: without an installed printer the print
    // commands write a PDF beside the record, named after it, unless the print dialog names
    // another file.
    if (!m_defaults.Available()) {
        writeToFile();
        // Must be set before the call below, since nameOutputFile returns at once without it.
        m_namedByRecord = true;
        nameOutputFile(false);
    }
}

CViewPrinting::~CViewPrinting()
{
    // The series has to end here, while the printer and the page setting it was given still exist.
    if (m_seriesOn)
        m_series.Stop();
    m_page->SaveToIni(kPrintSection, PrintIniPath());
}

void CViewPrinting::UseOutputFile(const std::filesystem::path& file)
{
    writeToFile();
    // Keeps nameOutputFile from replacing the given name at the next job.
    m_namedByRecord = false;
    m_printer.setOutputFileName(QString::fromStdString(file.string()));
}

void CViewPrinting::writeToFile()
{
    m_printer.setOutputFormat(QPrinter::PdfFormat);
    m_defaults.SetAvailable(true);
    // FillState reports this flag as printerReady, so the PDF writer counts as a printer there.
    m_page->m_bPrinterFound = true;
    m_page->ApplyToPrinterDefaults();
}

void CViewPrinting::nameOutputFile(bool series)
{
    if (!m_namedByRecord)
        return;
    // Beside its record, wherever the record was opened from; before any record, in the echogram
    // folder.
    const CFathomixDoc& doc = m_view.Document();
    const std::filesystem::path folder = doc.PathName().empty() ? doc.RecordFolder() : doc.PathName().parent_path();
    const std::filesystem::path file = PdfOutputPath(folder, doc.PathName(), series);
    m_printer.setOutputFileName(QString::fromStdString(file.string()));
}

bool CViewPrinting::runDialog(QWidget& dialog)
{
    if (m_dialogHook)
        return m_dialogHook(dialog);
    // Without a hook, a widget that is no QDialog counts as cancelled.
    auto* box = qobject_cast<QDialog*>(&dialog);
    return box && box->exec() == QDialog::Accepted;
}

void CViewPrinting::PageSetup()
{
    CPrintSetupSheet sheet(*m_page, m_defaults);
    if (!runDialog(sheet))
        return;
    sheet.Apply();
    // The print pens are as wide as a printed column.
    m_view.Document().Colors().SetPrintWidth(PrintScale());
}

void CViewPrinting::Print(bool preview)
{
    if (preview) {
        nameOutputFile(false);
        QPrintPreviewDialog dialog(&m_printer, &m_view);
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                         [this](QPrinter* printer) { PrintTo(*printer); });
        // The result is not needed: pages are drawn through paintRequested while the dialog runs,
        // once for each refresh.
        runDialog(dialog);
        return;
    }
    // Naming comes before the dialog, so a file chosen in the dialog has the last word.
    nameOutputFile(false);
    QPrintDialog dialog(&m_printer, &m_view);
    if (runDialog(dialog))
        PrintTo(m_printer);
}

bool CViewPrinting::PrintTo(QPrinter& printer)
{
    m_view.StopReplay();
    m_view.ChangeRunState(kIdle);
    CFathomixDoc& doc = m_view.Document();
    doc.m_printing = true;
    CPrintJob job(*m_page, doc.Store());
    QString refusal;
    const bool printed = job.Run(printer, &refusal);
    // Cleared before the warning, so the document no longer counts as printing when the message
    // appears. A failure without refusal text shows only in the return value.
    doc.m_printing = false;
    if (!printed && !refusal.isEmpty())
        ShowMessage(refusal, MB_KIND_WARNING, QStringLiteral("warn"));
    return printed;
}

void CViewPrinting::ToggleSeriesPrint()
{
    m_seriesOn = !m_seriesOn;
    if (!m_seriesOn) {
        m_series.Stop();
        return;
    }
    nameOutputFile(true);
    // A file gets pages the size of each strip: neither the roll printer nor its paper matter then.
    if (m_printer.outputFormat() != QPrinter::PdfFormat) {
        const QPageSize paper = m_printer.pageLayout().pageSize();
        m_series.CheckPrinter(m_printer.printerName(), CodeOfPageSize(paper), paper.name());
    }
    m_series.Start(m_printer);
}

void CViewPrinting::OnNewRecord(const CESPulse* record)
{
    // Records arriving while the series is off are passed over here, not kept for its next start.
    if (m_seriesOn)
        m_series.AddRecord(record);
}

void CFathomixView::OnPageSetup() { m_printing->PageSetup(); }
void CFathomixView::OnFilePrint(bool preview) { m_printing->Print(preview); }
void CFathomixView::OnSeriesPrint() { m_printing->ToggleSeriesPrint(); }

void CViewPrinting::FillState(ViewCommandState& state) const
{
    state.printerReady = m_page->m_bPrinterFound;
    state.seriesPrinting = m_seriesOn;
    state.seriesBusy = m_series.Ready();
    state.pagePrinting = m_page->m_bPrinting;
}

} // namespace sounder
