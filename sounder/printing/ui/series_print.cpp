/*
 * Collects live records as columns in a strip image and sends the filled part out page by page.
 * Start sizes the strip, AddRecord draws at m_nPos and calls FlushStrip once the roll page is
 * full, and FlushStrip shifts the rest to the left edge. Stop sends what is left and closes the
 * job. m_bReady guards this cycle: outside it records are ignored.
 */
#include "sounder/printing/ui/series_print.h"

#include <QPrinter>

#include "sounder/ini_file.h"
#include "sounder/pulse_color_control.h"
#include "sounder/string_table.h"
#include "sounder/printing/ui/print_job.h"
#include "sounder/ui/skin.h"

namespace sounder {

QString SeriesPrinterWarning(const QString& deviceName, int paperCode, const QString& formName)
{
    QString text;
    if (deviceName.compare(QLatin1String(kRecommendedPrinter), Qt::CaseInsensitive) != 0)
        text += QString::fromStdString(format(LoadString(ids::PrinterNotRecommended).c_str(),
                                              deviceName.toStdString().c_str())) + QStringLiteral("\r\n");
    if (paperCode != kRecommendedPaper)
        text += QString::fromStdString(format(LoadString(ids::PaperNotRecommended).c_str(),
                                              formName.toStdString().c_str())) + QStringLiteral("\r\n");
    return text;
}

CSeriesPrint::CSeriesPrint(CPageSetting* page) : m_page(page) {}

CSeriesPrint::~CSeriesPrint()
{
    if (m_bReady)
        Stop();
}

// m_bWarn only silences the message; the result is the same either way.
bool CSeriesPrint::CheckPrinter(const QString& deviceName, int paperCode, const QString& formName)
{
    const QString text = SeriesPrinterWarning(deviceName, paperCode, formName);
    if (m_bWarn && !text.isEmpty())
        ShowMessage(text, MB_KIND_INFO, QStringLiteral("information"));
    return text.isEmpty();
}

bool CSeriesPrint::Start(QPrinter& printer)
{
    // A second Start keeps the running strip and its printer.
    if (m_bReady)
        return true;
    printer.setFullPage(true);
    m_metrics = MeasurePrinter(printer);
    // The geometry of the page serves the strip; the printing flag stays for page jobs, which the
    // series printing must not block its own switching off with.
    m_page->BeginPrinting(m_metrics);
    m_page->EndPrinting();
    m_stripWidth = m_page->GetPageWidthLU();
    const int height = m_page->GetPageHeightLU();
    // Columns may start at up to 200 units, so a whole column must still fit beyond that: at scale
    // 3 a strip of 203 units is refused and one of 204 accepted.
    if (m_stripWidth <= kRollPageUnits + PrintScale() || height <= 0)
        return false;
    m_printerPage = printer.pageLayout();
    const BandRect header = m_page->HeaderBand(+1);
    const BandRect footer = m_page->FooterBand(+1);
    // The header band lies above the drawing area, at negative y; this shift brings its top to row
    // 0 of the image.
    m_bandTop = -header.top;
    m_strip = QImage(m_stripWidth, m_bandTop + footer.bottom, QImage::Format_RGB32);
    // Only the pointer is kept, so the printer must outlive the job.
    m_printer = &printer;
    m_nPos = m_printedWidth = m_pagesSent = m_stripPages = 0;
    m_bReady = true;
    return true;
}

void CSeriesPrint::ClearStrip(int fromX)
{
    QPainter p(&m_strip);
    p.fillRect(QRect(fromX, 0, m_strip.width() - fromX, m_strip.height()), Qt::white);
}

void CSeriesPrint::AddRecord(const CESPulse* record)
{
    if (!m_bReady || !record)
        return;
    QPainter p(&m_strip);
    p.translate(0, m_bandTop);
    // Both are zero only when a strip begins. The length of a live run is unknown, so the strip's
    // number serves as current and last page.
    if (m_printedWidth == 0 && m_nPos == 0) {
        p.fillRect(QRect(0, -m_bandTop, m_strip.width(), m_strip.height()), Qt::white);
        ++m_stripPages;
        CPrintJob::DrawHeaderFooter(p, *m_page, m_stripPages, m_stripPages);
    }
    PainterCanvas canvas(p);
    DrawRecord(record, canvas, m_page->m_lfText, m_nPos, +1, m_page->GetPageHeightLU(), true);
    // FlushStrip opens its own painter on the strip, and an image takes one at a time.
    p.end();
    m_nPos += PrintScale();
    // At scale 3 the 67th record brings the position to 201, and a page of 201 units goes out.
    if (m_nPos > kRollPageUnits) {
        FlushStrip(m_nPos);
        m_nPos = 0;
    }
}

bool CSeriesPrint::StartPage(int width)
{
    // A file takes pages of any size: each is the strip it carries. A printer keeps its paper.
    if (m_printer->outputFormat() == QPrinter::PdfFormat) {
        const double mmPerUnit = 25.4 / LogicalUnitsPerInch();
        const QPageSize strip(QSizeF(width * mmPerUnit, m_strip.height() * mmPerUnit), QPageSize::Millimeter,
                              QString(), QPageSize::ExactMatch);
        // The size is set before the page begins, so that it applies to this page. At 0.1 mm per
        // unit, 201 units give 20.1 mm.
        m_printer->setPageLayout(QPageLayout(strip, QPageLayout::Portrait, QMarginsF()));
    }
    if (m_output.isActive())
        return m_printer->newPage();
    return m_output.begin(m_printer);
}

void CSeriesPrint::FlushStrip(int width)
{
    if (width <= 0)
        return;
    if (!StartPage(width)) {
        // The printer or its file refused the job: nothing more can go out.
        m_bReady = false;
        return;
    }
    // Device pixels per logical unit: 300 dpi and 254 units per inch give about 1.18.
    const double sx = m_metrics.dpiX / LogicalUnitsPerInch();
    const double sy = m_metrics.dpiY / LogicalUnitsPerInch();
    // The strip goes to the page's printable corner, as a roll page carries it.
    m_output.save();
    m_output.translate(m_metrics.offsetX, m_metrics.offsetY);
    m_output.scale(sx, sy);
    m_output.drawImage(QRectF(0, 0, width, m_strip.height()), m_strip, QRectF(0, 0, width, m_strip.height()));
    m_output.restore();
    ++m_pagesSent;
    // The strip moves on by what went out, so a column is never sent twice.
    {
        // copy makes a separate image, so the overlapping move does not read pixels it has already
        // overwritten. The block ends this painter before ClearStrip opens another.
        QPainter p(&m_strip);
        p.drawImage(QPoint(0, 0), m_strip.copy(width, 0, m_strip.width() - width, m_strip.height()));
    }
    ClearStrip(m_strip.width() - width);
    m_printedWidth += width;
    // Starts a new header once a strip's width is out: at 700 units and pages of 201, after the
    // fourth page (804).
    if (m_printedWidth > m_stripWidth)
        m_printedWidth = 0;
}

void CSeriesPrint::Stop()
{
    if (!m_bReady)
        return;
    FlushStrip(m_nPos);
    m_nPos = 0;
    // The painter is inactive if no page was begun. The former page layout returns after the job
    // has closed.
    if (m_output.isActive())
        m_output.end();
    m_printer->setPageLayout(m_printerPage);
    m_printer = nullptr;
    m_strip = QImage();
    m_bReady = false;
}

} // namespace sounder
