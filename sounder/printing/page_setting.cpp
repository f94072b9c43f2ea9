/*
 * Keeps the print page's settings and turns them into the geometry of a job. DescribePrintIni is
 * one walk over the keys, run with a writer or a reader, so saving and loading cannot drift apart;
 * Serialize has its own fixed order for archives. BeginPrinting must run before the extents and
 * bands are asked for, since they derive from the offsets and page size it stores in metres.
 * PlanPages and RecordsOfPage then cut the records into pages. The print scale is not a member but
 * a value shared through PrintScale().
 */
#include "sounder/printing/page_setting.h"

#include <QDateTime>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "sounder/ini_file.h"
#include "sounder/program_folder.h"
#include "sounder/pulse_color_control.h"
#include "sounder/string_table.h"
#include "sounder/unit_ctrl.h"

namespace sounder {
namespace {

constexpr double kMetresPerInch = 0.0254;
// About 1/8 inch in either unit class: the header, footer and column-text fonts.
constexpr double kPrintFontHeight = 0.3175;
// The band is this much taller than its font.
constexpr int kBandPadding = 10;
// A number kept as text is read through a buffer of this size.
constexpr std::size_t kNumberBuffer = 50;
// One byte more than the longest field text, for the terminating NUL.
constexpr std::size_t kTextBuffer = kFormatTextMax + 1;
// No paper is larger (m): a margin beyond it, or below 0, comes from a damaged file.
constexpr double kMostMargin = 1.0;

// A stored margin within [0, 1 m], else 0 (a margin the file lacks): a huge one overflowed the
// conversion to the printer's units.
double CheckedMargin(double metres) { return metres >= 0.0 && metres <= kMostMargin ? metres : 0.0; }

}

std::string CutFormatText(std::string text)
{
    if (text.size() <= kFormatTextMax)
        return text;
    // Never leave half a UTF-8 character at the end.
    std::size_t n = kFormatTextMax;
    // text[n] is the first byte to be dropped. While it is a continuation byte (10xxxxxx) the cut
    // would split a character, so n moves back to that character's lead byte: a three-byte
    // character at bytes 258 to 260 is dropped whole and 258 bytes remain.
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        --n;
    text.resize(n);
    return text;
}

namespace {

// The layout of section ESPrint, walked by the writer and the reader alike. Each key names its
// read default, which is what a file without the key gives.
template <class Visitor>
void DescribePrintIni(Visitor& v, CPageSetting& s)
{
    // Visitors take an int&, so the short goes through a local and is copied back. That stores the
    // value when reading and changes nothing when writing.
    int orientation = s.m_nOrientation;
    v.integer("Orientation", orientation, kPortrait);
    s.m_nOrientation = static_cast<short>(orientation);
    for (int i = 0; i < kFormatSlots; ++i) {
        PAGEFORMATITEM& item = s.m_aFormat[std::size_t(i)];
        // The read default is the slot number itself: without keys, slot 1 becomes the date and
        // time, slot 2 the page number, and the other slots print their text.
        v.integer(format("Format Type %d", i), item.nType, i);
        v.text(format("Format Text %d", i), item.szText);
    }
    v.real("Top", s.m_dTop);
    v.real("Left", s.m_dLeft);
    v.real("Bottom", s.m_dBottom);
    v.real("Right", s.m_dRight);
    // This reads straight into the shared scale without a range check; LoadFromIni clamps it after
    // the walk.
    v.integer("PrintScale", PrintScale(), 1);
    int paper = s.m_nPaperSize;
    v.integer("PaperSize", paper, 0);
    s.m_nPaperSize = static_cast<short>(paper);
}

// The default passed to integer() is ignored here; it matters to the reader alone. Both visitors
// keep references to the file and the section name, which must outlive them.
class PrintIniWriter {
public:
    PrintIniWriter(IniFile& file, const std::string& section) : m_file(file), m_section(section) {}
    void integer(const std::string& key, int& value, int) { m_file.setInt(m_section, key, value); }
    void text(const std::string& key, std::string& value) { m_file.setString(m_section, key, value); }
    // Six decimals of a metre keep a margin to the micrometre: 0.01 is stored as 0.010000.
    void real(const std::string& key, double& value) { m_file.setString(m_section, key, format("%.6f", value)); }

private:
    IniFile& m_file;
    const std::string& m_section;
};

class PrintIniReader {
public:
    PrintIniReader(const IniFile& file, const std::string& section) : m_file(file), m_section(section) {}
    void integer(const std::string& key, int& value, int readDefault)
    {
        value = m_file.getInt(m_section, key, readDefault);
    }
    // The whole field comes back, as much as was saved.
    void text(const std::string& key, std::string& value)
    {
        value = CutFormatText(m_file.getString(m_section, key, "", kTextBuffer));
    }
    void real(const std::string& key, double& value)
    {
        value = CheckedMargin(scanDouble(m_file.getString(m_section, key, "", kNumberBuffer)));
    }

private:
    const IniFile& m_file;
    const std::string& m_section;
};

double printerUnits(double metres) { return CLengthCtrl::GetLogicValue(metres, kUnitPrinter); }

} // namespace

// The middle slots keep an empty text. The printer may be null, in which case the settings work
// without pushing defaults anywhere; the pointer is kept and not deleted here.
CPageSetting::CPageSetting(PrinterDefaults* printer) : m_printer(printer)
{
    m_aFormat[kHeaderLeft] = {kFieldText, LoadString(ids::ProjectText)};
    m_aFormat[kHeaderRight] = {kFieldDateTime, {}};
    m_aFormat[kFooterLeft] = {kFieldText, LoadString(ids::MakerText)};
    m_aFormat[kFooterRight] = {kFieldPageNumber, {}};
    if (m_printer && m_printer->Available()) {
        m_printer->Apply(m_nOrientation, kPaperA4);
        m_bPrinterFound = true;
    }
}

void CPageSetting::LoadFromIni(const std::string& section, const std::filesystem::path& file)
{
    const IniFile ini(file);
    PrintIniReader reader(ini, section);
    DescribePrintIni(reader, *this);
    // The clamp follows the walk because any integer may be in the file: 0 becomes 1 and 25
    // becomes 10.
    PrintScale() = ClampPrintScale(PrintScale());
    ApplyToPrinterDefaults();
}

bool CPageSetting::SaveToIni(const std::string& section, const std::filesystem::path& file) const
{
    IniFile ini(file);
    PrintIniWriter writer(ini, section);
    // The walk passes members by reference; writing changes none of them.
    DescribePrintIni(writer, const_cast<CPageSetting&>(*this));
    return ini.save();
}

// Field order and integer widths are the archive format, so both branches must change together.
// The reading branch replaces every stored setting and then passes orientation and paper to the
// printer.
void CPageSetting::Serialize(QDataStream& archive, bool storing)
{
    if (storing) {
        archive << qint16(m_nOrientation);
        for (const PAGEFORMATITEM& item : m_aFormat)
            archive << qint32(item.nType) << QByteArray::fromStdString(item.szText);
        archive << m_dTop << m_dLeft << m_dBottom << m_dRight << qint32(PrintScale()) << qint16(m_nPaperSize);
        return;
    }
    qint16 orientation = 0, paper = 0;
    qint32 scale = 0;
    archive >> orientation;
    for (PAGEFORMATITEM& item : m_aFormat) {
        qint32 type = 0;
        QByteArray text;
        archive >> type >> text;
        // The archive's text carries its own length, so it is cut to the field limit here as it is
        // when read from the ini file.
        item = {type, CutFormatText(text.toStdString())};
    }
    archive >> m_dTop >> m_dLeft >> m_dBottom >> m_dRight >> scale >> paper;
    // Same limit as for the ini file: a margin that is negative, above 1 m or NaN becomes 0.
    for (double* margin : {&m_dTop, &m_dLeft, &m_dBottom, &m_dRight})
        *margin = CheckedMargin(*margin);
    m_nOrientation = orientation;
    m_nPaperSize = paper;
    PrintScale() = ClampPrintScale(scale);
    ApplyToPrinterDefaults();
}

void CPageSetting::ApplyToPrinterDefaults()
{
    if (m_printer && m_printer->Available())
        m_printer->Apply(m_nOrientation, m_nPaperSize);
}

void CPageSetting::BeginPrinting(const PrinterMetrics& printer)
{
    m_bPrinting = true;
    // A resolution of zero or less is replaced by 1 so that the divisions below stay finite.
    const double dpiX = printer.dpiX > 0 ? printer.dpiX : 1;
    const double dpiY = printer.dpiY > 0 ? printer.dpiY : 1;
    m_dOffsetX = printer.offsetX * kMetresPerInch / dpiX;
    m_dOffsetY = printer.offsetY * kMetresPerInch / dpiY;
    // The offsets must be set before this call, because EffectiveMargins reads them.
    const Margins m = EffectiveMargins();
    m_dPageWidth = printer.paperWidth * kMetresPerInch / dpiX - m.left - m.right;
    m_dPageHeight = printer.paperHeight * kMetresPerInch / dpiY - m.top - m.bottom;
    const int fontHeight = static_cast<int>(CLengthCtrl::GetLogicValue(kPrintFontHeight, kUnitPage));
    // The bands take their height from these fonts, so their size also follows from this call.
    m_lfHeader.height = m_lfFooter.height = m_lfText.height = fontHeight;
}

// With a 10 mm margin and a 4 mm strip, top and left become 6 mm while bottom and right stay 10
// mm. With a 12 mm strip, top and left are 0 and bottom and right 12 mm.
Margins CPageSetting::EffectiveMargins() const
{
    // The printer's strips already lie outside its page: the top and left margins count from the
    // paper's edge, the bottom and right ones are at least the strip.
    return {std::max(0.0, m_dTop - m_dOffsetY), std::max(0.0, m_dLeft - m_dOffsetX), std::max(m_dBottom, m_dOffsetY),
            std::max(m_dRight, m_dOffsetX)};
}

int CPageSetting::GetPageWidthLU() const { return RoundHalfAway(printerUnits(m_dPageWidth)); }
int CPageSetting::GetPageHeightLU() const { return RoundHalfAway(printerUnits(m_dPageHeight)); }
int CPageSetting::GetTopLU() const { return RoundHalfAway(printerUnits(EffectiveMargins().top)); }
// A left margin of 5.77 mm is 57.7 units in the metric class and gives 57 here, where rounding
// would give 58.
int CPageSetting::GetOriginXLU() const { return static_cast<int>(printerUnits(EffectiveMargins().left)); }
int CPageSetting::GetOriginYLU() const { return static_cast<int>(printerUnits(EffectiveMargins().top)); }

BandRect CPageSetting::HeaderBand(int dir) const
{
    // A font height of 32 gives a band from -42 to 0 for dir +1 and from 42 to 0 for dir -1, so
    // top may be the larger number. std::abs accepts font heights of either sign.
    return {0, (std::abs(m_lfHeader.height) + kBandPadding) * -dir, GetPageWidthLU(), 0};
}

BandRect CPageSetting::FooterBand(int dir) const
{
    const int h = GetPageHeightLU();
    return {0, h * dir, GetPageWidthLU(), (h + std::abs(m_lfFooter.height) + kBandPadding) * dir};
}

std::string CPageSetting::GetFieldText(const PAGEFORMATITEM& item) const
{
    switch (item.nType) {
    case kFieldDateTime: {
        const QLocale locale;
        // The clock is read on each call, so pages of a long job can show different times.
        const QDateTime now = QDateTime::currentDateTime();
        return DateTimeWithWeekday(locale.toString(now, QLocale::LongFormat).toStdString(),
                                   locale.dayName(now.date().dayOfWeek()).toStdString());
    }
    case kFieldPageNumber: {
        const std::string pattern = LoadString(ids::PageNumberFormat);
        char text[128];
        // The pattern takes two ints, the current page and then the page count. The result is cut
        // to 127 bytes if it is longer.
        std::snprintf(text, sizeof text, pattern.c_str(), m_nCurPage, std::min(m_nMaxPage, kMaxPageShown));
        return text;
    }
    default: return item.szText;
    }
}

std::filesystem::path PrintIniPath() { return GetProgramFolder() / "Print.ini"; }

int ClampPrintScale(int scale) { return std::clamp(scale, kMinPrintScale, kMaxPrintScale); }

// Rounds the page count up: a width of 1900 at scale 3 holds 633 records, so 1000 records need 2
// pages. No records still give one page. A width below one column returns an empty plan, which the
// caller must check before printing.
PagePlan PlanPages(int pageWidthLU, int printScale, std::int64_t records)
{
    if (printScale <= 0 || pageWidthLU < printScale)
        return {};
    const int perPage = pageWidthLU / printScale;
    const std::int64_t pages = std::max<std::int64_t>(1, (records + perPage - 1) / perPage);
    return {perPage, static_cast<int>(std::min<std::int64_t>(pages, INT32_MAX))};
}

PageRecords RecordsOfPage(int page, const PagePlan& plan, std::int64_t records)
{
    // Widening before the multiplication keeps large page numbers from overflowing int. With 633
    // per page and 1000 records, page 2 is 633 to 1000; a page past the end comes out empty.
    const std::int64_t first = std::int64_t(page - 1) * plan.perPage;
    return {std::min(first, records), std::min(first + plan.perPage, records)};
}

} // namespace sounder
