/*
 * Prints the stored pulse records page by page. Run measures the printer, Begin plans the pages
 * and saves the shared depth window, PrintPage draws each page, and End puts the window back.
 * Drawing is done in logical units with the origin at the drawing area's top-left corner, and the
 * painter's transform turns them into device pixels. The print scale and unit class must stay the
 * same from Begin to End, since the plan and the drawing both read them.
 */
#include "sounder/printing/ui/print_job.h"

#include <QPainter>
#include <QPrinter>
#include <vector>

#include "sounder/pulse_color_control.h"
#include "sounder/string_table.h"
#include "sounder/unit_ctrl.h"
#include "sounder/ui/fathomix_view.h"
#include "sounder/ui/page_pic_box.h"

namespace sounder {
namespace {

// The painter is already scaled, so a pixel here is one logical unit. Qt refuses a pixel size of
// 0, hence the minimum of 1; a weight of 455 is truncated to 450.
QFont printFont(const LabelFont& f)
{
    QFont font;
    font.setPixelSize(std::max(1, std::abs(f.height)));
    font.setWeight(QFont::Weight(std::clamp(f.weight / 10 * 10, 100, 900)));
    return font;
}

QRectF rectOf(const BandRect& r)
{
    // Ordering top and bottom gives a positive height for bands of either direction.
    return QRectF(QPointF(r.left, std::min(r.top, r.bottom)), QPointF(r.right, std::max(r.top, r.bottom)));
}

// The three fields of a band, each across the whole band with its own alignment.
void drawBand(QPainter& p, const CPageSetting& page, const BandRect& band, const LabelFont& font, int firstSlot,
              Qt::Alignment vertical)
{
    p.setFont(printFont(font));
    const Qt::Alignment horizontal[3] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    for (int i = 0; i < 3; ++i) {
        // Relies on the left, middle and right slots of a band being consecutive in FormatSlot.
        const QString text = QString::fromStdString(page.FieldText(FormatSlot(firstSlot + i)));
        p.drawText(rectOf(band), int(horizontal[i] | vertical), text);
    }
}

} // namespace

// The metric unit is 0.1 mm, 254 to the inch; the imperial one is 0.01 inch, 100 to the inch.
double LogicalUnitsPerInch() { return CUnitCtrl::GetLogicClass() == 1 ? 100.0 : 254.0; }

PrinterMetrics MeasurePrinter(const QPrinter& printer)
{
    // The printer's unprintable strips are its layout's minimum margins.
    QPageLayout layout = printer.pageLayout();
    // This changes a copy of the layout, so the printer keeps its own margins.
    layout.setMargins(layout.minimumMargins());
    const int dpi = printer.resolution();
    const QMargins strips = layout.marginsPixels(dpi);
    const QRect paper = layout.fullRectPixels(dpi);
    PrinterMetrics m;
    m.dpiX = m.dpiY = dpi;
    m.offsetX = strips.left();
    m.offsetY = strips.top();
    m.paperWidth = paper.width();
    m.paperHeight = paper.height();
    return m;
}

CPrintJob::CPrintJob(CPageSetting& page, CLargeFileMapping<CESPulse>& store)
    : m_page(page), m_store(store), m_columns(new CPagePicBox)
{
}

CPrintJob::~CPrintJob()
{
    // A job dropped midway still restores the depth window and clears the printing flag.
    if (m_running)
        End();
    delete m_columns;
}

std::optional<PagePlan> CPrintJob::Begin(const PrinterMetrics& printer, QString* refusal)
{
    // Must come before the plan, which needs the page width this call computes.
    m_page.BeginPrinting(printer);
    const PagePlan plan = PlanPages(m_page.GetPageWidthLU(), PrintScale(), m_store.GetCount());
    if (plan.perPage <= 0 || m_page.GetPageHeightLU() <= 0) {
        // m_running is still false here, so End() would do nothing and the printing flag has to be
        // cleared directly.
        m_page.EndPrinting();
        if (refusal)
            *refusal = QString::fromStdString(LoadString(ids::NoRoomForColumn));
        return std::nullopt;
    }
    m_plan = plan;
    m_page.m_nMaxPage = plan.pages;
    // The depth window is shared by the program; this copy lets End undo changes made to it during
    // the job.
    m_savedRange = DepthPara();
    m_running = true;
    return plan;
}

void CPrintJob::End()
{
    if (!m_running)
        return;
    m_running = false;
    m_page.m_nCurPage = 0;
    m_page.EndPrinting();
    DepthPara() = m_savedRange;
}

void CPrintJob::PrintPage(QPainter& painter, double dpiX, double dpiY, double offsetX, double offsetY, int page)
{
    const double sx = dpiX / LogicalUnitsPerInch();
    const double sy = dpiY / LogicalUnitsPerInch();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Translation comes before scaling because it is in device pixels. At 600 dpi in the metric
    // class a unit is about 2.36 pixels, so an origin of 57 units moves the page about 135 pixels
    // beyond the offset.
    painter.translate(offsetX + m_page.GetOriginXLU() * sx, offsetY + m_page.GetOriginYLU() * sy);
    painter.scale(sx, sy);
    DrawHeaderFooter(painter, m_page, page, m_plan.pages);
    DrawColumns(painter, page);
    painter.restore();
}

void CPrintJob::DrawHeaderFooter(QPainter& p, CPageSetting& page, int curPage, int maxPage)
{
    // The page-number field reads these two members, so they must be set before the bands are
    // drawn.
    page.m_nCurPage = curPage;
    page.m_nMaxPage = maxPage;
    const int w = page.GetPageWidthLU();
    const int h = page.GetPageHeightLU();
    p.save();
    p.setBackgroundMode(Qt::TransparentMode);
    // A pen of width 0 is cosmetic: one device pixel wide whatever the scale.
    p.setPen(QPen(Qt::black, 0));
    drawBand(p, page, page.HeaderBand(+1), page.m_lfHeader, kHeaderLeft, Qt::AlignTop);
    p.drawLine(0, 0, w, 0);
    drawBand(p, page, page.FooterBand(+1), page.m_lfFooter, kFooterLeft, Qt::AlignBottom);
    p.drawLine(0, h, w, h);
    p.restore();
}

void CPrintJob::DrawColumns(QPainter& painter, int page)
{
    const PageRecords range = RecordsOfPage(page, m_plan, m_store.GetCount());
    const int height = m_page.GetPageHeightLU();
    const int scale = PrintScale();
    PainterCanvas canvas(painter);
    // Settings columns go on top of the pulse columns around them, so they are drawn last.
    std::vector<std::int64_t> settings;
    for (std::int64_t i = range.first; i < range.end; ++i) {
        const CESPulse* record = m_store.GetRecord(i);
        if (record && record->kind() == CESPulse::kSettings) {
            // The index is kept because it gives both the record and its x position: (i - first) *
            // scale.
            settings.push_back(i);
            continue;
        }
        m_columns->DrawRecord(record, canvas, m_page.m_lfText, int(i - range.first) * scale, +1, height, true);
    }
    for (std::int64_t i : settings)
        m_columns->DrawRecord(m_store.GetRecord(i), canvas, m_page.m_lfText, int(i - range.first) * scale, +1, height,
                              true);
}

bool CPrintJob::Run(QPrinter& printer, QString* refusal)
{
    // Full-page mode puts the painter's origin at the paper's corner, which is why PrintPage adds
    // the strip offsets itself.
    printer.setFullPage(true);
    const PrinterMetrics metrics = MeasurePrinter(printer);
    const std::optional<PagePlan> plan = Begin(metrics, refusal);
    if (!plan)
        return false;
    QPainter painter;
    if (!painter.begin(&printer)) {
        // Begin has already succeeded, so its changes are undone. The refusal text is left
        // untouched on this path.
        End();
        return false;
    }
    // Qt reports 0 for a page range that is not set. With 4 planned pages, a request for 2 to 9
    // prints 2 to 4.
    const int first = printer.fromPage() > 0 ? std::min(printer.fromPage(), plan->pages) : 1;
    const int last = printer.toPage() > 0 ? std::min(printer.toPage(), plan->pages) : plan->pages;
    for (int page = first; page <= last; ++page) {
        // The painter starts on the first page, so a new one is begun only between pages.
        if (page > first)
            printer.newPage();
        PrintPage(painter, metrics.dpiX, metrics.dpiY, metrics.offsetX, metrics.offsetY, page);
    }
    painter.end();
    End();
    return true;
}

} // namespace sounder
