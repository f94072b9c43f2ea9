#pragma once
// A print job of the open pulse file: pages of record columns, PrintScale logical units each, with
// the header and footer bands of the page setting. The same job feeds a printer, a PDF file and the
// print preview.
//
// The page painter works in the printer's logical units (0.1 mm metric, 0.01 inch imperial) from
// the drawing area's top-left corner, y growing down the page; the columns are drawn with direction
// +1 in that frame, which is the paper's y-up frame seen with direction -1, and keeps Qt's text
// upright. Drawing columns moves the live display range (a ruler-line record replaces it); the job
// puts it back when it ends.
//
// User-interface thread only; a job runs synchronously inside the print or preview call.
#include <QString>
#include <cstdint>
#include <optional>

#include "sounder/depth_para.h"
#include "sounder/large_file_mapping.h"
#include "sounder/es_pulse.h"
#include "sounder/printing/page_setting.h"

class QPainter;
class QPrinter;

namespace sounder {

class CPagePicBox;

// What a printer tells a job about its paper, in device pixels.
PrinterMetrics MeasurePrinter(const QPrinter& printer);

// Logical units per inch of the current unit class.
double LogicalUnitsPerInch();

class CPrintJob {
public:
    CPrintJob(CPageSetting& page, CLargeFileMapping<CESPulse>& store);
    ~CPrintJob();
    CPrintJob(const CPrintJob&) = delete;
    CPrintJob& operator=(const CPrintJob&) = delete;

    // Measures the printer and cuts the file into pages; nullopt (and the message) when not one
    // column fits between the margins. The display range is kept for End.
    std::optional<PagePlan> Begin(const PrinterMetrics& printer, QString* refusal);
    // Draws page `page` (1-based) on a painter whose origin is the paper's top-left corner and whose
    // units are the printer's pixels at `dpi`.
    void PrintPage(QPainter& painter, double dpiX, double dpiY, double offsetX, double offsetY, int page);
    void End();
    bool Running() const { return m_running; }

    // Prints every page (or the printer's from-to range) onto the printer; false when refused.
    bool Run(QPrinter& printer, QString* refusal);

    // The header and footer bands on a painter already in logical units with its origin at the
    // drawing area (direction +1 down the page). Also used by the series printer's strip.
    static void DrawHeaderFooter(QPainter& painter, CPageSetting& page, int curPage, int maxPage);

private:
    void DrawColumns(QPainter& painter, int page);

    CPageSetting& m_page;
    CLargeFileMapping<CESPulse>& m_store;
    CPagePicBox* m_columns;
    PagePlan m_plan;
    bool m_running = false;
    DepthParaState m_savedRange;
};

} // namespace sounder
