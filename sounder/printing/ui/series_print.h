#pragma once
// Series printing: the live echogram goes to a roll-paper printer as it comes. Each record becomes
// a column of a white strip image (the printer's logical units, y down the page); whenever the
// columns since the last page pass 200 units they go to the printer as one roll page and the strip
// moves on. Switching off sends the last partial strip and ends the job.
//
// The job begins on the printer with its first page, so switching the mode on and off again with
// nothing recorded leaves a file of an earlier job untouched. Written to a PDF, each page is as
// large as its strip, as the roll paper would be cut; the printer's own page comes back at Stop.
// User-interface thread only.
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QString>

#include "sounder/printing/page_setting.h"
#include "sounder/ui/page_pic_box.h"

class QPrinter;

namespace sounder {

class CESPulse;

// The roll printer and paper the series printing is made for.
inline constexpr const char* kRecommendedPrinter = "Pentax PocketJet200";
inline constexpr int kRecommendedPaper = 122;
// A roll page goes out once the strip holds more than this many units.
inline constexpr int kRollPageUnits = 200;

// The warning for a printer or paper other than the recommended ones (printer first, each line
// ending in CR LF); empty when both are the recommended ones.
QString SeriesPrinterWarning(const QString& deviceName, int paperCode, const QString& formName);

class CSeriesPrint : public CPagePicBox {
public:
    explicit CSeriesPrint(CPageSetting* page);
    ~CSeriesPrint() override;

    // Warns (once per switching on, while the warn flag is set) about another printer or paper;
    // true when both are the recommended ones.
    bool CheckPrinter(const QString& deviceName, int paperCode, const QString& formName);

    // Makes the strip for a job on the printer; false when the page leaves no room for a column.
    bool Start(QPrinter& printer);
    void AddRecord(const CESPulse* record);
    // Sends the last partial strip and ends the job.
    void Stop();
    bool Ready() const { return m_bReady; }
    int PagesSent() const { return m_pagesSent; }

    bool m_bWarn = true;

private:
    void FlushStrip(int width);
    // Starts the next page (the job's first one begins the job); false when the printer refused.
    bool StartPage(int width);
    void ClearStrip(int fromX);

    CPageSetting* m_page;
    QPrinter* m_printer = nullptr;
    QPainter m_output;
    QImage m_strip;
    QPageLayout m_printerPage; // the printer's page before the job
    int m_stripWidth = 0;
    int m_bandTop = 0;     // units of the header band above the drawing area
    int m_stripPages = 0;  // strips begun (the header's page number)
    int m_nPos = 0;
    int m_printedWidth = 0;
    int m_pagesSent = 0;
    bool m_bReady = false;
    PrinterMetrics m_metrics;
};

} // namespace sounder
