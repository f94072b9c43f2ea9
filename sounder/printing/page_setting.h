#pragma once
// The printed page of the echogram: margins, paper, orientation, the column-text fonts and the six
// header and footer fields, kept in Print.ini (section ESPrint) and pushed into the printer defaults
// the program holds. While a job runs it also holds the job's geometry: the drawing area left
// between the margins and the printer's unprintable strips, in the printer's logical units (0.1 mm
// in the metric class, 0.01 inch in the imperial class).
//
// Method: a length in metres becomes logical units through the unit library's printer type; the
// extents round half away from zero, the page origin truncates (so the two may differ by a unit).
// User-interface thread only; no Qt widgets (the printer itself is behind PrinterDefaults).
#include <QDataStream>
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "sounder/depth_para.h"

namespace sounder {

// What a header or footer field prints.
enum PageFieldType { kFieldText = 0, kFieldDateTime = 1, kFieldPageNumber = 2 };

// A field's fixed text holds at most this many bytes (its NUL-terminated 260-byte field).
inline constexpr std::size_t kFormatTextMax = 259;
// The page-number field never shows a larger page count.
inline constexpr int kMaxPageShown = 9999;
inline constexpr int kMinPrintScale = 1;
inline constexpr int kMaxPrintScale = 10;

// Windows paper numbers, as Print.ini keeps them.
inline constexpr short kPaperA4 = 9;
inline constexpr short kPaperCustom = 256;
inline constexpr short kPortrait = 1;
inline constexpr short kLandscape = 2;

struct PAGEFORMATITEM {
    int nType = kFieldText; // any type but 1 and 2 prints its text
    std::string szText;     // UTF-8, at most kFormatTextMax bytes
    friend bool operator==(const PAGEFORMATITEM&, const PAGEFORMATITEM&) = default;
};

enum FormatSlot { kHeaderLeft = 0, kHeaderMiddle, kHeaderRight, kFooterLeft, kFooterMiddle, kFooterRight, kFormatSlots };

// The printer defaults the program holds for every job (orientation and paper). The widgets'
// side implements it over a QPrinter; tests may give their own.
class PrinterDefaults {
public:
    virtual ~PrinterDefaults() = default;
    virtual bool Available() const = 0;
    virtual void Apply(short orientation, short paperCode) = 0;
};

// What a job measures on its printer, in device pixels.
struct PrinterMetrics {
    double dpiX = 600;
    double dpiY = 600;
    double offsetX = 0;    // unprintable strip at the left
    double offsetY = 0;    // unprintable strip at the top
    double paperWidth = 0;
    double paperHeight = 0;
};

// A rectangle in logical units (y as the page's direction makes it).
struct BandRect {
    int left;
    int top;
    int right;
    int bottom;
};

struct Margins {
    double top, left, bottom, right; // metres
};

class CPageSetting {
public:
    explicit CPageSetting(PrinterDefaults* printer = nullptr);

    // Reads section `section` of `file`; keys that are missing take their read defaults (which are
    // not the construction values). The scale is held to 1..10, as a scale of 0 would leave no
    // column on a page.
    void LoadFromIni(const std::string& section, const std::filesystem::path& file);
    // Writes every key; false when the file could not be written.
    bool SaveToIni(const std::string& section, const std::filesystem::path& file) const;
    // The archive form: orientation, the six items (type, text), four margins, scale, paper.
    void Serialize(QDataStream& archive, bool storing);
    void ApplyToPrinterDefaults();

    // --- a print job ---
    // Measures the printer: offsets, drawing area, font heights; sets the printing flag.
    void BeginPrinting(const PrinterMetrics& printer);
    void EndPrinting() { m_bPrinting = false; }
    Margins EffectiveMargins() const;
    int GetPageWidthLU() const;
    int GetPageHeightLU() const;
    int GetTopLU() const;
    // Logical units from the paper's top-left corner to the drawing area's (truncated).
    int GetOriginXLU() const;
    int GetOriginYLU() const;
    // The bands above and below the drawing area, with y times dir.
    BandRect HeaderBand(int dir) const;
    BandRect FooterBand(int dir) const;

    // The text a field prints now (UTF-8).
    std::string GetFieldText(const PAGEFORMATITEM& item) const;
    std::string FieldText(FormatSlot slot) const { return GetFieldText(m_aFormat[std::size_t(slot)]); }

    double m_dTop = 0.01, m_dLeft = 0.01, m_dBottom = 0.01, m_dRight = 0.01;
    double m_dOffsetX = 0, m_dOffsetY = 0;
    short m_nPaperSize = kPaperA4;
    double m_dPageWidth = 0, m_dPageHeight = 0;
    LabelFont m_lfHeader{32, 400, 1}, m_lfFooter{32, 400, 1}, m_lfText{32, 400, 1};
    std::array<PAGEFORMATITEM, kFormatSlots> m_aFormat;
    short m_nOrientation = kLandscape;
    bool m_bPrinterFound = false;
    int m_nCurPage = 0, m_nMaxPage = 0;
    bool m_bPrinting = false;

private:
    PrinterDefaults* m_printer;
};

// The file's place: Print.ini in the program's settings folder.
std::filesystem::path PrintIniPath();
inline constexpr const char* kPrintSection = "ESPrint";

// A field text cut to its field, never through a character.
std::string CutFormatText(std::string text);

// Held within the scale's range.
int ClampPrintScale(int scale);

// How a pulse file is cut into pages of record columns.
struct PagePlan {
    int perPage = 0;  // records per page; 0: not even one column fits, and nothing may be printed
    int pages = 0;    // at least 1
};
PagePlan PlanPages(int pageWidthLU, int printScale, std::int64_t records);

// Records [first, end) of a page (1-based), cut at the record count.
struct PageRecords {
    std::int64_t first;
    std::int64_t end;
};
PageRecords RecordsOfPage(int page, const PagePlan& plan, std::int64_t records);

} // namespace sounder
