// Printing the echogram: the page setting and Print.ini, the page geometry and plan, a real PDF of a
// generated pulse file looked at with poppler, the preview, series printing, and the setup sheet.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <cmath>
#include <fstream>
#include <limits>

#include "fixture.h"
#include "screenshot.h"
#include "sounder/fathomix_doc.h"
#include "sounder/ini_file.h"
#include "sounder/printing/page_setting.h"
#include "sounder/printing/ui/print_job.h"
#include "sounder/printing/ui/view_printing.h"
#include "sounder/pulse_color_control.h"
#include "sounder/string_table.h"
#include "sounder/unit_ctrl.h"
#include "sounder/ui/fathomix_view.h"
#include "test_support.h"

using namespace sounder;

namespace {

// Keeps the process-wide scale and unit class as the test found them.
struct PrintGlobals {
    // These initialisers run when the object is made, so a test declares it before it changes the
    // scale, the unit class or the depth range. The destructor writes the copies back on leaving
    // the scope, also when a fatal assertion returns early.
    int scale = PrintScale();
    int unitClass = CUnitCtrl::GetLogicClass();
    DepthParaState range = DepthPara();
    ~PrintGlobals()
    {
        PrintScale() = scale;
        CUnitCtrl::SetLogicClass(unitClass);
        DepthPara() = range;
    }
};

constexpr double kDpi = 600;
// Millimetres to device pixels at 600 dpi: 25.4 mm gives 600, and the 297 mm side of A4 about
// 7016.
double px(double mm) { return mm / 25.4 * kDpi; }

// Gathers the command's standard output through a shell. A pipe that can't be opened gives an
// empty string, and the exit status is dropped, so a tool that is not installed shows up as empty
// output in the caller's assertion.
std::string run(const std::string& command)
{
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        out.append(buffer, n);
    ::pclose(pipe);
    return out;
}

// Reads the count from pdfinfo's "Pages:" line; the 6 skips that label and atoi skips the blanks
// after it. Without such a line the result is -1, which equals no expected page count.
int pdfPages(const std::filesystem::path& pdf)
{
    const std::string info = run("pdfinfo '" + pdf.string() + "' 2>/dev/null");
    const auto at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

} // namespace

// --- page geometry and plan ---

TEST(PageGeometry, DrawingAreaRecordsPerPageAndFontsByPaperAndUnitClass)
{
    PrintGlobals keep;
    // The expected sizes are the paper less one strip, less twice what the margin exceeds the
    // strip by. For the first row that is 297 - 4 - 2 * 6 = 281 mm, or 2810 units of 0.1 mm. With
    // 15 mm strips the 10 mm margins take nothing more: 297 - 15 = 282 mm. In the imperial class a
    // unit is 0.01 inch, so 281 mm becomes 1106.
    struct Case {
        const char* name;
        int unitClass;
        double paperW, paperH, strip, margin; // mm
        int width, height, perPage, font;
    } cases[] = {
        {"A4 landscape metric", 0, 297, 210, 4, 10, 2810, 1940, 936, 31},
        {"A4 landscape imperial", 1, 297, 210, 4, 10, 1106, 764, 368, 12},
        {"strips wider than the margins", 0, 297, 210, 15, 10, 2820, 1950, 940, 31},
        {"margins larger than the paper", 0, 297, 210, 0, 200, -1030, -1900, 0, 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CUnitCtrl::SetLogicClass(c.unitClass);
        PrintScale() = 3;
        CPageSetting page;
        // The table gives margins in millimetres, while the page setting holds them in metres.
        page.m_dTop = page.m_dLeft = page.m_dBottom = page.m_dRight = c.margin / 1000.0;
        // The resolution comes first, then the strips, then the paper size, each across before
        // down. Strips and paper are in device pixels, hence px().
        page.BeginPrinting({kDpi, kDpi, px(c.strip), px(c.strip), px(c.paperW), px(c.paperH)});
        EXPECT_TRUE(page.m_bPrinting);
        EXPECT_EQ(page.GetPageWidthLU(), c.width);
        EXPECT_EQ(page.GetPageHeightLU(), c.height);
        // At scale 3 a record takes 3 units of width, so 2810 / 3 gives 936 whole columns. A
        // negative width must give 0 rather than a negative count.
        EXPECT_EQ(PlanPages(page.GetPageWidthLU(), PrintScale(), 2000).perPage, c.perPage);
        EXPECT_EQ(page.m_lfHeader.height, c.font);
        EXPECT_EQ(page.m_lfText.height, c.font);
    }
}

TEST(PageGeometry, PlanCutsTheFileIntoWholePagesAndRefusesAPageWithoutAColumn)
{
    // Pages are the record count divided by the columns per page, rounded up, but at least one
    // when a column fits: 1872 / 936 is exactly 2, and 1873 needs a third page. Where no column
    // fits, both counts are 0 though there are records, and that is how a caller can tell a
    // refused plan. Scale 0 must come out the same way and not reach a division.
    struct Case {
        const char* name;
        int width, scale;
        std::int64_t records;
        int perPage, pages;
    } cases[] = {
        {"empty file: one page", 2810, 3, 0, 936, 1},
        {"one record", 2810, 3, 1, 936, 1},
        {"exact multiple: no empty page after", 2810, 3, 1872, 936, 2},
        {"one more", 2810, 3, 1873, 936, 3},
        {"scale 0", 2810, 0, 10, 0, 0},
        {"narrower than a column", 2, 3, 10, 0, 0},
        {"no width at all", -5, 3, 10, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PagePlan plan = PlanPages(c.width, c.scale, c.records);
        EXPECT_EQ(plan.perPage, c.perPage);
        EXPECT_EQ(plan.pages, c.pages);
    }
    const PagePlan plan = PlanPages(2810, 3, 1873);
    // Page numbers start at 1, record indices at 0, and the end is exclusive: page 2 holds records
    // 936 to 1871, and page 3 the single record 1872.
    EXPECT_EQ(RecordsOfPage(2, plan, 1873).first, 936);
    EXPECT_EQ(RecordsOfPage(2, plan, 1873).end, 1872);
    EXPECT_EQ(RecordsOfPage(3, plan, 1873).end, 1873) << "the last page stops at the record count";
}

TEST(PageFields, PageNumberIsCappedAndOtherTypesPrintTheirText)
{
    SetChineseStrings(false);
    CPageSetting page;
    page.m_nCurPage = 3;
    page.m_nMaxPage = 12000;
    // Both numbers are padded to four places, and a larger page total is shown as 9999. The item's
    // own text "x" plays no part for this type.
    EXPECT_EQ(page.GetFieldText({kFieldPageNumber, "x"}), "   3 of 9999");
    page.m_nMaxPage = 12;
    EXPECT_EQ(page.GetFieldText({kFieldPageNumber, ""}), "   3 of   12");
    EXPECT_EQ(page.GetFieldText({4, "Survey line 7"}), "Survey line 7") << "an unknown type prints its text";
    const std::string when = page.GetFieldText({kFieldDateTime, "ignored"});
    // The weekday is looked up in the default locale, the one the field must use for its date as
    // well.
    EXPECT_NE(when.find(QLocale().dayName(QDate::currentDate().dayOfWeek()).toStdString()), std::string::npos) << when;
}

// The date field and the parameter log's header name the weekday once, whichever the locale's long
// date does.
TEST(PageFields, TheDateAndTimeNameTheWeekdayOnce)
{
    // The weekday is added after a blank when the date text does not contain it as given. "Fri"
    // does not contain "Friday", so that row gains the full name, while an empty weekday adds
    // nothing, not even the blank.
    const struct {
        const char* longDate;
        const char* weekday;
        const char* shown;
    } cases[] = {
        {"2026年12月18日星期五 UTC 15:43:58", "星期五", "2026年12月18日星期五 UTC 15:43:58"},
        {"2026年12月18日 星期五 15时43分58秒", "星期五", "2026年12月18日 星期五 15时43分58秒"},
        {"Friday, 18 December 2026 15:43:58 UTC", "Friday", "Friday, 18 December 2026 15:43:58 UTC"},
        {"Fri Dec 18 15:43:58 2026", "Friday", "Fri Dec 18 15:43:58 2026 Friday"},
        {"18.12.2026 15:43:58", "", "18.12.2026 15:43:58"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateTimeWithWeekday(c.longDate, c.weekday), c.shown) << c.longDate;
    // A default-constructed QLocale copies the current default, which the loop replaces. The
    // checks inside don't end the test on failure, so the restore after the loop is still reached.
    const QLocale saved;
    for (const QLocale& locale : {QLocale(QLocale::Chinese, QLocale::China), QLocale(QLocale::English)}) {
        QLocale::setDefault(locale);
        const std::string weekday = locale.dayName(QDate::currentDate().dayOfWeek()).toStdString();
        const std::string when = CPageSetting().GetFieldText({kFieldDateTime, ""});
        // The second search starts one character after the first hit, so it finds a repeat but not
        // the same occurrence.
        const std::size_t first = when.find(weekday);
        EXPECT_NE(first, std::string::npos) << when;
        EXPECT_EQ(when.find(weekday, first + 1), std::string::npos) << when;
    }
    QLocale::setDefault(saved);
}

// --- Print.ini ---

TEST(PrintIni, WriteThenReadRestoresEveryMemberAndLongTexts)
{
    testsupport::ProgramFolders folders;
    PrintGlobals keep;
    CPageSetting saved;
    // Each margin gets a different value, so two keys swapped in writing or reading would show.
    saved.m_dTop = 0.012345;
    saved.m_dLeft = 0.02;
    saved.m_dBottom = 0.0305;
    saved.m_dRight = 0.004;
    saved.m_nOrientation = kPortrait;
    saved.m_nPaperSize = 8;
    // The type (i + 2) % 3 never equals the slot number i, which is the type a missing key reads
    // back as. A key lost on the way can't pass for a stored one in the slots left as the loop
    // sets them.
    for (int i = 0; i < kFormatSlots; ++i)
        saved.m_aFormat[std::size_t(i)] = {(i + 2) % 3, "field " + std::to_string(i)};
    saved.m_aFormat[kHeaderLeft] = {kFieldText, std::string(100, 'h')};
    // Multi-byte text checks that the file keeps UTF-8 whole: the two Chinese characters take
    // three bytes each, so this text is 102 bytes long.
    saved.m_aFormat[kFooterMiddle] = {kFieldText, "测线 " + std::string(95, 'c')};
    PrintScale() = 7;
    ASSERT_TRUE(saved.SaveToIni(kPrintSection, PrintIniPath()));

    // The scale is a process-wide value saved along with the page's members. Setting it to 3 first
    // means that the 7 expected below can come from the file alone.
    PrintScale() = 3;
    CPageSetting loaded;
    loaded.LoadFromIni(kPrintSection, PrintIniPath());
    EXPECT_DOUBLE_EQ(loaded.m_dTop, 0.012345);
    EXPECT_DOUBLE_EQ(loaded.m_dLeft, 0.02);
    EXPECT_DOUBLE_EQ(loaded.m_dBottom, 0.0305);
    EXPECT_DOUBLE_EQ(loaded.m_dRight, 0.004);
    EXPECT_EQ(loaded.m_nOrientation, kPortrait);
    EXPECT_EQ(loaded.m_nPaperSize, 8);
    EXPECT_EQ(PrintScale(), 7);
    EXPECT_EQ(loaded.m_aFormat, saved.m_aFormat) << "a 100-character text reads back whole";

    // The keys, in the order written, with items interleaved.
    const IniFile ini(PrintIniPath());
    const std::vector<std::string> keys = ini.keys(kPrintSection);
    ASSERT_GE(keys.size(), 5u);
    EXPECT_EQ(keys[0], "Orientation");
    EXPECT_EQ(keys[1], "Format Type 0");
    EXPECT_EQ(keys[2], "Format Text 0");
    EXPECT_EQ(keys[3], "Format Type 1");
    // Margins are stored in metres as plain decimals, with enough digits for the value to read
    // back unchanged.
    EXPECT_EQ(ini.getString(kPrintSection, "Top", ""), "0.012345");
}

TEST(PrintIni, MissingKeysTakeTheReadDefaultsAndTheScaleIsHeldInRange)
{
    testsupport::ProgramFolders folders;
    PrintGlobals keep;
    // The scale is held between 1 and 10 when read, and a missing key gives 1, not the value that
    // was in force before.
    struct Case {
        const char* name;
        const char* body;
        int scale;
    } cases[] = {
        {"only the section header", "", 1},
        {"scale 0", "PrintScale=0\r\n", 1},
        {"scale 55", "PrintScale=55\r\n", 10},
        {"scale -3", "PrintScale=-3\r\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before it is read.
        std::ofstream(PrintIniPath(), std::ios::binary) << "[ESPrint]\r\n" << c.body;
        PrintScale() = 3;
        CPageSetting page;
        page.LoadFromIni(kPrintSection, PrintIniPath());
        EXPECT_EQ(PrintScale(), c.scale);
        // What a missing key reads as differs from a new page setting, which starts as landscape
        // A4: here the result is portrait, paper 0 and no margins. Loading therefore overwrites
        // the constructed values even when the section is empty.
        EXPECT_EQ(page.m_nOrientation, kPortrait);
        EXPECT_EQ(page.m_nPaperSize, 0);
        EXPECT_EQ(page.m_dTop + page.m_dLeft + page.m_dBottom + page.m_dRight, 0.0);
        for (int i = 0; i < kFormatSlots; ++i) {
            // A missing type reads as the slot's own number, so slots past the known field types
            // get a type that prints its text, here an empty one.
            EXPECT_EQ(page.m_aFormat[std::size_t(i)].nType, i);
            EXPECT_EQ(page.m_aFormat[std::size_t(i)].szText, "");
        }
    }
    // A text longer than its field comes back as the field holds it.
    IniFile ini(PrintIniPath());
    // Slot 2 is the right header field. The text goes in through IniFile itself, so the cut to
    // kFormatTextMax has to happen on reading.
    ini.setString(kPrintSection, "Format Text 2", std::string(300, 'x'));
    ASSERT_TRUE(ini.save());
    CPageSetting page;
    page.LoadFromIni(kPrintSection, PrintIniPath());
    EXPECT_EQ(page.m_aFormat[kHeaderRight].szText, std::string(kFormatTextMax, 'x'));
}

// A margin no paper has (below 0, beyond a metre, or overflowing a double's conversion to the
// printer's units) is read as a missing one, from Print.ini and from the archive form alike.
TEST(PrintIni, AMarginNoPaperHasReadsAsNone)
{
    testsupport::ProgramFolders folders;
    PrintGlobals keep;
    // Bottom lies just beyond the limit of one metre, and Right is a good value that must survive:
    // each margin is judged by itself, and a bad one does not discard the others.
    std::ofstream(PrintIniPath(), std::ios::binary)
        << "[ESPrint]\r\nTop=1e300\r\nLeft=-0.01\r\nBottom=1.000001\r\nRight=0.025\r\n";
    CPageSetting page;
    page.LoadFromIni(kPrintSection, PrintIniPath());
    EXPECT_EQ(page.m_dTop, 0.0);
    EXPECT_EQ(page.m_dLeft, 0.0);
    EXPECT_EQ(page.m_dBottom, 0.0);
    EXPECT_EQ(page.m_dRight, 0.025);
    // The origin is worked out from the margins, so a huge top margin let through would show here
    // as a huge offset.
    EXPECT_LT(std::abs(page.GetOriginYLU()), 10000);

    CPageSetting saved;
    // The values go straight into the members, so the archive form meets an infinity and a NaN,
    // which slip past careless comparisons: a NaN is neither below 0 nor above 1.
    saved.m_dTop = std::numeric_limits<double>::infinity();
    saved.m_dLeft = std::nan("");
    saved.m_dBottom = 2e9;
    saved.m_dRight = 0.5;
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        saved.Serialize(out, true);
    }
    CPageSetting loaded;
    QDataStream in(bytes);
    loaded.Serialize(in, false);
    EXPECT_EQ(loaded.m_dTop, 0.0);
    EXPECT_EQ(loaded.m_dLeft, 0.0);
    EXPECT_EQ(loaded.m_dBottom, 0.0);
    EXPECT_EQ(loaded.m_dRight, 0.5);
}

TEST(PrintIni, ArchiveFormRestoresMembersAndReappliesThePrinterDefaults)
{
    PrintGlobals keep;
    // Stands in for the real printer and notes each orientation and paper pair it is given, so the
    // test can see when a page setting pushes its values out.
    struct Recorder : PrinterDefaults {
        bool Available() const override { return true; }
        void Apply(short o, short p) override { applied.push_back({o, p}); }
        std::vector<std::pair<short, short>> applied;
    } printer;
    CPageSetting saved(&printer);
    ASSERT_TRUE(saved.m_bPrinterFound);
    EXPECT_EQ(printer.applied.back(), (std::pair<short, short>{kLandscape, kPaperA4})) << "set at construction";
    saved.m_nOrientation = kPortrait;
    saved.m_nPaperSize = kPaperCustom;
    saved.m_dRight = 0.0425;
    saved.m_aFormat[kFooterRight] = {kFieldText, std::string(300, 'z')};
    PrintScale() = 5;
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        saved.Serialize(out, true);
    }
    // As with Print.ini, the scale travels in the archive though it is no member, so it is moved
    // away before loading.
    PrintScale() = 3;
    CPageSetting loaded(&printer);
    QDataStream in(bytes);
    loaded.Serialize(in, false);
    EXPECT_EQ(loaded.m_nOrientation, kPortrait);
    EXPECT_EQ(loaded.m_nPaperSize, kPaperCustom);
    EXPECT_DOUBLE_EQ(loaded.m_dRight, 0.0425);
    EXPECT_EQ(PrintScale(), 5);
    EXPECT_EQ(loaded.m_aFormat[kFooterRight].szText.size(), kFormatTextMax);
    // Constructing the second setting has already applied landscape A4. The last entry is portrait
    // with the custom paper only if loading applies the values again after reading them.
    EXPECT_EQ(printer.applied.back(), (std::pair<short, short>{kPortrait, kPaperCustom}));
}

// --- the job end to end, through the view ---

namespace {

// The count includes the ruler record at index 0, so the file holds the ruler, one mark and 1998
// pulses.
constexpr int kRecords = 2000;
constexpr int kMarkIndex = 500;
// The echo lies one centimetre deeper with each record: 6.00 m at record 100, 24.99 m at record
// 1999. All of them fit in the 64 m range the file sets.
int rampCm(int i) { return 500 + i; }

// A fatal assertion in here leaves this function but not its caller, so SetUp would carry on to
// opening the file. The store goes out of scope at the end, before the document opens the same
// path.
void writeRampFile(const std::filesystem::path& file)
{
    CLargeFileMapping<CESPulse> store;
    ASSERT_TRUE(store.Open(file, true));
    CESPulse ruler;
    ruler.setKind(CESPulse::kRuler);
    ruler.setWord32(1, 1);
    ruler.setFloat32(2, 64.0f);
    ruler.setFloat32(4, 1.0f); // draft 1 m: its green marks stay off the top edge
    ruler.setFloat32(5, 1000.0f);
    ASSERT_TRUE(store.Append(ruler));
    for (int i = 1; i < kRecords; ++i) {
        CESPulse r;
        if (i == kMarkIndex) {
            r.setKind(CESPulse::kMark);
            r.setText(4, 64, "M1");
        } else {
            r = testsupport::EchoPulse(std::uint16_t(rampCm(i)));
        }
        ASSERT_TRUE(store.Append(r));
    }
}

// The two limits leave a wide band between them, so coloured echoes, grid lines and mid greys
// count as neither paper nor black ink.
bool isWhite(QRgb c) { return qRed(c) > 240 && qGreen(c) > 240 && qBlue(c) > 240; }
bool isDark(QRgb c) { return qRed(c) < 80 && qGreen(c) < 80 && qBlue(c) < 80; }

// Sets up a document replaying the ramp file and a view whose print output goes to a PDF. The
// dialog hook answers for the user, so a test can run the print commands without a window waiting
// for input.
class PrintedFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetChineseStrings(false);
        PrintScale() = 3;
        CUnitCtrl::SetLogicClass(0);
        writeRampFile(file);
        view = std::make_unique<CFathomixView>(doc, platform::HWND{});
        // The colour control is reached through a process-wide pointer into this fixture's
        // document, so TearDown must clear it before the document is destroyed.
        SetColorControl(&doc.Colors());
        view->Printing().UseOutputFile(pdf);
        // Returning true stands for OK and false for Cancel.
        view->Printing().SetDialogHook([](QWidget&) { return true; });
        ASSERT_TRUE(doc.OpenForReplay(file));
    }
    void TearDown() override
    {
        view.reset();
        SetColorControl(nullptr);
    }

    // The order of these members matters. The folders come before the paths built from them, and
    // the document before the view that refers to it. Being first, the saved globals are destroyed
    // last and put back after everything that could change them is gone.
    PrintGlobals keep;
    testsupport::ProgramFolders folders;
    std::filesystem::path file = folders.root / "ramp.pl1";
    std::filesystem::path pdf = folders.root / "ramp.pdf";
    CFathomixDoc doc;
    std::unique_ptr<CFathomixView> view;
};

} // namespace

TEST_F(PrintedFile, PagesCarryEdgesTraceMarkHeaderAndFooterAndTheLiveRangeComesBack)
{
    // The range differs from the 64 m the file's ruler record sets, so a range left over from
    // printing can't be taken for the restored one.
    DepthPara().ViewHeight = 32.0f;
    DepthPara().TopDepth = 3.0f;
    g_fCurrentDepth = 1.5f;
    const DepthParaState before = DepthPara();
    view->command(cmd::Print);
    EXPECT_FALSE(doc.m_printing);
    EXPECT_FALSE(view->Printing().Page().m_bPrinting);
    EXPECT_EQ(DepthPara().ViewHeight, before.ViewHeight) << "the file's ruler line set 64 m while printing";
    EXPECT_EQ(DepthPara().TopDepth, before.TopDepth);
    EXPECT_EQ(g_fCurrentDepth, 1.5f);
    EXPECT_TRUE(folders.boxes.empty());

    // A4 landscape, 1 cm margins, a PDF has no unprintable strips: 2770 x 1900 units, 923 a page.
    const int perPage = 2770 / 3;
    // Rounds up: 2000 records at 923 a page fill two pages and leave 154 columns for a third.
    ASSERT_EQ(pdfPages(pdf), (kRecords + perPage - 1) / perPage);
    const std::string words = run("pdftotext -f 1 -l 1 -layout '" + pdf.string() + "' -");
    EXPECT_NE(words.find("Project of TLQ-410"), std::string::npos) << words;
    EXPECT_NE(words.find("Braxe Haldon"), std::string::npos);
    std::string packed = words;
    // The page number is padded and pdftotext spaces words by their place on the page, so the
    // blanks are removed before looking for "1 of 3".
    std::erase(packed, ' ');
    EXPECT_NE(packed.find("1of3"), std::string::npos) << words;

    // At 254 dpi one pixel is one unit; the drawing area starts at the 1 cm margins.
    const std::filesystem::path prefix = folders.root / "page";
    // Without smoothing, lines and text keep their pure colours, which the exact colour tests
    // below depend on.
    run("pdftoppm -r 254 -aa no -aaVector no -png -f 1 -l 1 '" + pdf.string() + "' '" + prefix.string() + "'");
    // pdftoppm pads the page number to the number of digits in the page count, so a file of three
    // pages gives a plain "-1".
    const QImage page(QString::fromStdString(prefix.string() + "-1.png"));
    ASSERT_FALSE(page.isNull());
    QDir().mkpath(QStringLiteral(SURVEY_SCREENSHOT_DIR));
    page.save(QStringLiteral(SURVEY_SCREENSHOT_DIR "/printed_page_1.png"));
    ASSERT_NEAR(page.width(), 2970, 1);
    ASSERT_NEAR(page.height(), 2100, 1);
    const int ox = 100, oy = 100, height = 1900;
    // Lines may land a pixel either side of where the units put them.
    auto darkNear = [&](int x, int y, bool vertical) {
        for (int d = -1; d <= 1; ++d)
            if (isDark(vertical ? page.pixel(x + d, y) : page.pixel(x, y + d)))
                return true;
        return false;
    };
    // The mark column: a black line down the whole area.
    for (int y : {oy + 300, oy + 1000, oy + 1800})
        EXPECT_TRUE(darkNear(ox + 3 * kMarkIndex, y, true)) << "mark at row " << y;
    // Row 1000 of 1900 is a depth of about 33.7 m, far below the echoes near 10 m, so the paper
    // beside the mark line is blank here.
    EXPECT_TRUE(isWhite(page.pixel(ox + 3 * kMarkIndex + 6, oy + 1000)));
    // Its text is turned for paper: it starts at the top of the column and runs down, left of the line.
    auto inkLeftOfMark = [&](int fromY, int toY) {
        int dark = 0;
        for (int y = fromY; y < toY; ++y)
            for (int x = ox + 3 * kMarkIndex - 60; x < ox + 3 * kMarkIndex - 2; ++x)
                dark += isDark(page.pixel(x, y)) ? 1 : 0;
        return dark;
    };
    EXPECT_GT(inkLeftOfMark(oy, oy + 200), 0);
    // The search stops 5 rows above the bottom so that the edge line is not counted as text.
    EXPECT_EQ(inkLeftOfMark(oy + height - 200, oy + height - 5), 0); // above the bottom edge
    // The bottom trace: first echo pixel of a column where the 64 m range puts the ramp.
    const double k = height / 6400.0;
    // The scale is 1900 / 6400 units per centimetre. Record 100 has its echo at 600 cm, so it
    // should start at row 178; record 300 at 800 cm starts near row 238, and record 900 at 1400 cm
    // near row 416.
    for (int i : {100, 300, 900}) {
        const int x = ox + 3 * i;
        int first = -1;
        // The search leaves out two rows at each end, where the edge lines run.
        for (int y = oy + 2; y < oy + height - 2 && first < 0; ++y) {
            const QRgb c = page.pixel(x, y);
            // Grid lines and the green draft marks may lie above the echo in the same column. They
            // are told apart by colour, or they would be taken for the first echo pixel.
            const bool gridOrDraft = c == qRgb(10, 103, 197) || c == qRgb(192, 192, 192) || qGreen(c) > 2 * qRed(c);
            if (!isWhite(c) && !gridOrDraft)
                first = y - oy;
        }
        EXPECT_NEAR(first, std::lround(rampCm(i) * k), 2) << "record " << i;
    }
    // The two edge lines, seen where the last page's columns end (columns draw over them).
    run("pdftoppm -r 254 -aa no -aaVector no -png -f 3 -l 3 '" + pdf.string() + "' '" + prefix.string() + "'");
    const QImage last(QString::fromStdString(prefix.string() + "-3.png"));
    ASSERT_FALSE(last.isNull());
    last.save(QStringLiteral(SURVEY_SCREENSHOT_DIR "/printed_page_3.png"));
    // The 154 columns of the last page end 462 units from the margin. The x positions tested lie
    // to the right of that, where nothing covers the edge lines.
    const int lastColumns = kRecords - 2 * perPage;
    for (int x : {ox + 3 * lastColumns + 50, ox + 1500, ox + 2700}) {
        for (int edge : {oy, oy + height}) {
            bool dark = false;
            // The PDF's paper is whole points, so the far edge may sit a few tenths of a mm off.
            for (int d = -3; d <= 3; ++d)
                dark = dark || isDark(last.pixel(x, edge + d));
            EXPECT_TRUE(dark) << "edge at row " << edge << ", x " << x;
        }
        EXPECT_TRUE(isWhite(last.pixel(x, oy + height / 2)));
    }
}

TEST_F(PrintedFile, MarginsWithoutRoomForAColumnAreRefusedWithAMessage)
{
    // Two margins of 15 cm come to 300 mm on paper 297 mm wide, so the width is below zero and no
    // column fits. The job must stop before either printing flag stays set.
    view->Printing().Page().m_dLeft = 0.15;
    view->Printing().Page().m_dRight = 0.15;
    view->command(cmd::Print);
    ASSERT_EQ(folders.boxes.size(), 1u);
    EXPECT_EQ(folders.boxes[0].text.toStdString(), LoadString(ids::NoRoomForColumn));
    EXPECT_FALSE(doc.m_printing);
    EXPECT_FALSE(view->Printing().Page().m_bPrinting);
}

TEST_F(PrintedFile, PreviewShowsThePagesOfTheJob)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintPreviewWidget preview(&printer);
    // The preview asks for its pages through this signal, and they come from the same PrintTo as a
    // real job, hence the three pages for 2000 records.
    QObject::connect(&preview, &QPrintPreviewWidget::paintRequested, &preview,
                     [this](QPrinter* p) { view->Printing().PrintTo(*p); });
    preview.resize(900, 600);
    preview.updatePreview();
    EXPECT_EQ(preview.pageCount(), 3);
    preview.setViewMode(QPrintPreviewWidget::SinglePageView);
    preview.fitInView();
    EXPECT_FALSE(testsupport::saveScreenshot(preview, QStringLiteral("print_preview")).isEmpty());
}

// A file takes strips of any size: series printing to one warns of no roll printer or paper.
TEST_F(PrintedFile, SeriesPrintingToAFileSendsRollPagesAndTheRestWhenSwitchedOff)
{
    // The command is a switch: this call starts series printing, and the same command further down
    // ends it. While it runs, Print and Page Setup are disabled.
    view->command(cmd::SeriesPrint);
    ASSERT_TRUE(view->Printing().SeriesPrinting());
    ASSERT_TRUE(view->Printing().Series().Ready());
    EXPECT_TRUE(folders.boxes.empty());
    EXPECT_FALSE(RuleOf(cmd::Print, view->CommandState()).enabled);
    EXPECT_FALSE(RuleOf(cmd::PageSetup, view->CommandState()).enabled);

    const CESPulse pulse = testsupport::EchoPulse(1200);
    for (int i = 0; i < 700; ++i)
        view->OnNewRecord(&pulse);
    // Every 67 records (201 units) make a roll page.
    EXPECT_EQ(view->Printing().Series().PagesSent(), 700 / 67);
    view->command(cmd::SeriesPrint);
    EXPECT_FALSE(view->Printing().Series().Ready());
    // The whole run is 700 * 3 = 2100 units. Divided by 201 and rounded up that is 11 pages, so
    // the 30 records held back come out as one more page.
    EXPECT_EQ(view->Printing().Series().PagesSent(), (2100 + 200) / 201) << "the partial strip goes out at the end";
    EXPECT_EQ(pdfPages(pdf), (2100 + 200) / 201);
    EXPECT_TRUE(folders.boxes.empty()) << "switching off checks nothing";
}

TEST(SeriesPrinter, WarningNamesWhatIsNotTheRecommendedPrinterOrPaper)
{
    SetChineseStrings(false);
    // The printer name is compared without regard to case, and the paper by its code, not by its
    // name.
    EXPECT_TRUE(SeriesPrinterWarning(QStringLiteral("PENTAX POCKETJET200"), 122, QStringLiteral("Roll")).isEmpty());
    const QString paperOnly = SeriesPrinterWarning(QStringLiteral("Pentax PocketJet200"), 9, QStringLiteral("A4"));
    EXPECT_EQ(paperOnly, QStringLiteral("The paper A4 is not commend type,the function of \"Series Print\" mabey "
                                        "error.\r\n"));
    // One line for each thing that does not match, the printer first, each ended by its own line
    // break. With both matching, the text is empty and there is nothing to warn of.
    const QString both = SeriesPrinterWarning(QStringLiteral("Laser"), 9, QStringLiteral("A4"));
    EXPECT_EQ(both.count(QStringLiteral("\r\n")), 2);
    EXPECT_LT(both.indexOf(QStringLiteral("The printer")), both.indexOf(QStringLiteral("The paper")));
    EXPECT_TRUE(both.endsWith(QStringLiteral("\r\n")));
}

// --- the page-setup sheet through its widgets ---

#include <QComboBox>
#include <QTabWidget>
#include <QLineEdit>
#include <QToolButton>

#include "sounder/printing/ui/print_setup_pages.h"
#include "sounder/printing/ui/print_setup_sheet.h"

TEST(PageSetupSheet, MarginStepsScaleClampOrientationAndFormatTypes)
{
    testsupport::ProgramFolders folders;
    PrintGlobals keep;
    SetChineseStrings(false);
    CUnitCtrl::SetLogicClass(0);
    PrintScale() = 3;
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    QtPrinterDefaults defaults(printer, true);
    CPageSetting page(&defaults);
    page.m_dTop = 0.05;
    page.m_dLeft = 0.0;
    // Type 4 is not among the choices of the format page, so it tests what the sheet does with a
    // stored value it can't show.
    page.m_aFormat[kFooterMiddle] = {4, "hand-edited"};
    page.m_aFormat[kHeaderMiddle] = {kFieldText, std::string(300, 's')};
    CPrintSetupSheet sheet(page, defaults);
    sheet.resize(420, 380);
    CMarginPage& margins = *sheet.Margins();

    EXPECT_EQ(margins.Edit(CMarginPage::kTop)->text(), QStringLiteral("5.00cm"));
    // A step is 0.1 cm, and the edit shows centimetres with two decimals, while the setting holds
    // metres: 0.05 is "5.00cm".
    margins.StepButton(CMarginPage::kTop, true)->click();
    EXPECT_EQ(margins.Edit(CMarginPage::kTop)->text(), QStringLiteral("5.10cm"));
    margins.StepButton(CMarginPage::kLeft, false)->click();
    EXPECT_EQ(margins.Edit(CMarginPage::kLeft)->text(), QStringLiteral("0.00cm")) << "no step below zero";
    // Twelve steps are more than the whole range from 1 to 10, so each loop runs into its limit
    // from wherever it starts.
    for (int i = 0; i < 12; ++i)
        margins.StepButton(CMarginPage::kScale, true)->click();
    EXPECT_EQ(margins.Edit(CMarginPage::kScale)->text(), QStringLiteral("10"));
    for (int i = 0; i < 12; ++i)
        margins.StepButton(CMarginPage::kScale, false)->click();
    EXPECT_EQ(margins.Edit(CMarginPage::kScale)->text(), QStringLiteral("1"));
    // Stepping another control reads this edit as well, which is when the typed 25 is brought down
    // to 10.
    margins.Edit(CMarginPage::kScale)->setText(QStringLiteral("25"));
    margins.StepButton(CMarginPage::kRight, true)->click();
    EXPECT_EQ(margins.Edit(CMarginPage::kScale)->text(), QStringLiteral("10")) << "a typed scale is held too";
    // The orientation buttons refill the controls from the members: a margin just typed is lost.
    margins.Edit(CMarginPage::kBottom)->setText(QStringLiteral("7.00cm"));
    margins.PortraitButton()->click();
    EXPECT_EQ(margins.Orientation(), kPortrait);
    // A stepped value has already reached the page's members and survives the refill: the 5.10 cm
    // top margin is still there when the sheet is applied below.
    EXPECT_EQ(margins.Edit(CMarginPage::kBottom)->text(), QStringLiteral("1.00cm"));

    CFormatPage& format = *sheet.Format();
    EXPECT_EQ(format.Combo(kHeaderRight)->itemText(0), QStringLiteral("Custom"));
    EXPECT_EQ(format.Combo(kHeaderRight)->currentIndex(), kFieldDateTime);
    EXPECT_EQ(format.Combo(kFooterMiddle)->currentIndex(), -1) << "type 4 opens with no choice";
    EXPECT_EQ(format.Combo(kFooterMiddle)->currentText(), QString());
    format.Combo(kHeaderLeft)->setEditText(QStringLiteral("Survey line 7"));
    EXPECT_FALSE(testsupport::saveScreenshot(sheet, QStringLiteral("page_setup_margin")).isEmpty());
    sheet.SetActivePage(2);
    EXPECT_FALSE(testsupport::saveScreenshot(sheet, QStringLiteral("page_setup_format")).isEmpty());

    const CPageSetting before = page;
    sheet.Apply();
    // The margin has been through its text form, "5.10cm", so it is compared as a float rather
    // than to the last bit of a double.
    EXPECT_FLOAT_EQ(float(page.m_dTop), 0.051f);
    EXPECT_EQ(page.m_dLeft, 0.0);
    EXPECT_EQ(page.m_nOrientation, kPortrait);
    EXPECT_EQ(PrintScale(), 10);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
    EXPECT_EQ(page.m_aFormat[kHeaderLeft], (PAGEFORMATITEM{kFieldText, "Survey line 7"}));
    EXPECT_EQ(page.m_aFormat[kHeaderRight].nType, kFieldDateTime) << "unchanged";
    // A field left without a choice is saved as custom text with what the box shows. That is
    // nothing, so the stored "hand-edited" text is replaced by an empty one.
    EXPECT_EQ(page.m_aFormat[kFooterMiddle], (PAGEFORMATITEM{kFieldText, ""}));
    EXPECT_EQ(page.m_aFormat[kHeaderMiddle].szText.size(), kFormatTextMax);
    EXPECT_EQ(page.m_nPaperSize, before.m_nPaperSize);
}

TEST(PageSetupSheet, PaperListCustomSizeAndItsLimit)
{
    testsupport::ProgramFolders folders;
    PrintGlobals keep;
    SetChineseStrings(false);
    CUnitCtrl::SetLogicClass(0);
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    QtPrinterDefaults defaults(printer, true);
    CPaperPage paper(PrinterPapers(printer));
    paper.Load(kPaperA4);
    EXPECT_EQ(paper.WidthEdit()->text(), QStringLiteral("21.00cm"));
    EXPECT_EQ(paper.HeightEdit()->text(), QStringLiteral("29.70cm"));
    EXPECT_FALSE(paper.Custom());
    short code = 0;
    ASSERT_TRUE(paper.Save(code, defaults));
    EXPECT_EQ(code, kPaperA4);

    // One step up on the width. A size that is no longer the listed one turns the page to the
    // custom paper.
    paper.StepButton(false, true)->click();
    EXPECT_TRUE(paper.Custom());
    EXPECT_EQ(paper.WidthEdit()->text(), QStringLiteral("21.10cm"));
    ASSERT_TRUE(paper.Save(code, defaults));
    EXPECT_EQ(code, kPaperCustom);
    EXPECT_EQ(defaults.CustomSize().size(QPageSize::Millimeter), QSizeF(211, 297));
    defaults.Apply(kLandscape, kPaperCustom);
    // The page size is kept apart from the orientation, so landscape does not swap the 211 mm and
    // 297 mm here.
    EXPECT_EQ(printer.pageLayout().pageSize().size(QPageSize::Millimeter), QSizeF(211, 297));

    // A refused size is told, too large or without width, and the listed paper is taken.
    struct Case {
        const char* width;
        const char* refusal; // none when the size is taken
    } cases[] = {{"100.09cm", nullptr},
                 {"100.10cm", "Parameters width or height, or direction too big!"},
                 {"0.00cm", "Addform失败!"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        folders.boxes.clear();
        paper.WidthEdit()->setText(QString::fromLatin1(c.width));
        // Starts from a code that is neither expected result, so the value checked must have been
        // written by Save, which sets it even when it returns false.
        code = 0;
        EXPECT_EQ(paper.Save(code, defaults), c.refusal == nullptr);
        EXPECT_EQ(code, c.refusal ? kPaperA4 : kPaperCustom) << "a refused size takes the listed paper";
        ASSERT_EQ(folders.boxes.size(), c.refusal ? 1u : 0u);
        if (c.refusal)
            EXPECT_EQ(folders.boxes[0].text, QString::fromUtf8(c.refusal));
    }
    EXPECT_FALSE(testsupport::saveScreenshot(paper, QStringLiteral("page_setup_paper")).isEmpty());
}

TEST_F(PrintedFile, PageSetupCancelChangesNothingAndOkRebuildsThePrintPens)
{
    CPageSetting& page = view->Printing().Page();
    const CPageSetting before = page;
    view->Printing().SetDialogHook([](QWidget& w) {
        // The cast to a reference throws if the view opens any other dialog, so a wrong dialog
        // can't pass unnoticed.
        auto& sheet = dynamic_cast<CPrintSetupSheet&>(w);
        sheet.Margins()->StepButton(CMarginPage::kTop, true)->click();
        sheet.Margins()->StepButton(CMarginPage::kScale, true)->click();
        sheet.Margins()->PortraitButton()->click();
        return false;
    });
    view->command(cmd::PageSetup);
    // The steps and the orientation button work on the sheet's own copies. After Cancel the page,
    // the process-wide scale and the printer's layout must be as they were.
    EXPECT_EQ(page.m_dTop, before.m_dTop);
    EXPECT_EQ(page.m_nOrientation, before.m_nOrientation);
    EXPECT_EQ(PrintScale(), 3);
    EXPECT_EQ(view->Printing().Printer().pageLayout().orientation(), QPageLayout::Landscape);

    view->Printing().SetDialogHook([](QWidget& w) {
        dynamic_cast<CPrintSetupSheet&>(w).Margins()->StepButton(CMarginPage::kScale, true)->click();
        return true;
    });
    view->command(cmd::PageSetup);
    EXPECT_EQ(PrintScale(), 4);
    // The print pens are one record column wide, so their width has to follow the scale from 3 to
    // 4 when the sheet is accepted.
    EXPECT_EQ(doc.Colors().PrintWidth(), 4);
}
