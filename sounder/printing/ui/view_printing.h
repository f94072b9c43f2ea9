#pragma once
// The echogram view's printing: the program's printer defaults (a QPrinter whose orientation and
// paper the page setting sets), the page setting kept in Print.ini, page setup, print and preview
// of the open pulse file, and series printing of the live records.
//
// A job stops a running replay and sets the document's printing flag for its length (the frame
// refuses to close meanwhile). User-interface thread only.
#include <QPageSize>
#include <QPrinter>
#include <filesystem>
#include <functional>
#include <memory>

#include "sounder/printing/page_setting.h"
#include "sounder/printing/ui/series_print.h"

namespace sounder {

class CFathomixView;
class CESPulse;
struct ViewCommandState;

// Windows paper numbers against Qt's page sizes; 256 is the program's own custom size.
QPageSize PageSizeOfCode(short code, const QPageSize& custom);

// The PDF a job writes where Qt's PDF writer stands in for a printer: in `folder`, named after the
// record (its name without ".pl1"; a record not yet named takes the name a recording begun now
// would), a series with "-series" behind it. So a print never replaces another record's, and a
// series never the record's page print.
std::filesystem::path PdfOutputPath(const std::filesystem::path& folder, const std::filesystem::path& record,
                                    bool series);
short CodeOfPageSize(const QPageSize& size);

// The printer defaults over a QPrinter.
class QtPrinterDefaults : public PrinterDefaults {
public:
    QtPrinterDefaults(QPrinter& printer, bool available) : m_printer(printer), m_available(available) {}
    bool Available() const override { return m_available; }
    void SetAvailable(bool available) { m_available = available; }
    void Apply(short orientation, short paperCode) override;
    // The custom paper (code 256) is the program's own page size; no printer's default changes.
    void SetCustomSize(const QPageSize& size) { m_custom = size; }
    const QPageSize& CustomSize() const { return m_custom; }
    const QPrinter& Printer() const { return m_printer; }

private:
    QPrinter& m_printer;
    bool m_available;
    QPageSize m_custom;
};

class CViewPrinting {
public:
    // Uses the system's default printer, if any; loads Print.ini when it exists.
    explicit CViewPrinting(CFathomixView& view);
    // Writes Print.ini.
    ~CViewPrinting();

    // A PDF file stands in for the default printer (tests): every job writes `file`.
    void UseOutputFile(const std::filesystem::path& file);

    CPageSetting& Page() { return *m_page; }
    QPrinter& Printer() { return m_printer; }
    QtPrinterDefaults& Defaults() { return m_defaults; }
    CSeriesPrint& Series() { return m_series; }
    bool SeriesPrinting() const { return m_seriesOn; }

    void PageSetup();
    // Print (through the print dialog) or preview (through the preview dialog).
    void Print(bool preview);
    // Prints onto `printer` at once: the job of Print and of each preview refresh.
    bool PrintTo(QPrinter& printer);
    void ToggleSeriesPrint();
    void OnNewRecord(const CESPulse* record);
    void FillState(ViewCommandState& state) const;

    // Tests answer the dialogs: true as the OK of the print dialog or the page-setup sheet.
    using DialogHook = std::function<bool(QWidget& dialog)>;
    void SetDialogHook(DialogHook hook) { m_dialogHook = std::move(hook); }

private:
    bool runDialog(QWidget& dialog);
    // Without a printer installed each job writes the PDF named after its record.
    void nameOutputFile(bool series);
    void writeToFile();

    CFathomixView& m_view;
    QPrinter m_printer;
    QtPrinterDefaults m_defaults;
    std::unique_ptr<CPageSetting> m_page;
    CSeriesPrint m_series;
    bool m_seriesOn = false;
    bool m_namedByRecord = false; // the PDF stand-in names each job's file after its record
    DialogHook m_dialogHook;
};

} // namespace sounder
