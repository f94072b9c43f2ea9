// Printing the echogram: the page setting and Print.ini, the page geometry and plan, a real PDF of a
// generated pulse file looked at with poppler, the preview, series printing, and the setup sheet.
#include <gtest/gtest.h>

#include <QImage>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <cmath>
#include <fstream>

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
double px(double mm) { return mm / 25.4 * kDpi; }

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
        page.m_dTop = page.m_dLeft = page.m_dBottom = page.m_dRight = c.margin / 1000.0;
        page.BeginPrinting({kDpi, kDpi, px(c.strip), px(c.strip), px(c.paperW), px(c.paperH)});
        EXPECT_TRUE(page.m_bPrinting);
        EXPECT_EQ(page.GetPageWidthLU(), c.width);
        EXPECT_EQ(page.GetPageHeightLU(), c.height);
        EXPECT_EQ(PlanPages(page.GetPageWidthLU(), PrintScale(), 2000).perPage, c.perPage);
        EXPECT_EQ(page.m_lfHeader.height, c.font);
        EXPECT_EQ(page.m_lfText.height, c.font);
    }
}

TEST(PageGeometry, PlanCutsTheFileIntoWholePagesAndRefusesAPageWithoutAColumn)
{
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
    EXPECT_EQ(page.GetFieldText({kFieldPageNumber, "x"}), "   3 of 9999");
    page.m_nMaxPage = 12;
    EXPECT_EQ(page.GetFieldText({kFieldPageNumber, ""}), "   3 of   12");
    EXPECT_EQ(page.GetFieldText({4, "Survey line 7"}), "Survey line 7") << "an unknown type prints its text";
    const std::string when = page.GetFieldText({kFieldDateTime, "ignored"});
    EXPECT_NE(when.find(QLocale().dayName(QDate::currentDate().dayOfWeek()).toStdString()), std::string::npos) << when;
}

// --- Print.ini ---

TEST(PrintIni, WriteThenReadRestoresEveryMemberAndLongTexts)
{
    testsupport::ProgramFolders folders;
    PrintGlobals keep;
    CPageSetting saved;
    saved.m_dTop = 0.012345;
    saved.m_dLeft = 0.02;
    saved.m_dBottom = 0.0305;
    saved.m_dRight = 0.004;
    saved.m_nOrientation = kPortrait;
    saved.m_nPaperSize = 8;
    for (int i = 0; i < kFormatSlots; ++i)
        saved.m_aFormat[std::size_t(i)] = {(i + 2) % 3, "field " + std::to_string(i)};
    saved.m_aFormat[kHeaderLeft] = {kFieldText, std::string(100, 'h')};
    saved.m_aFormat[kFooterMiddle] = {kFieldText, "测线 " + std::string(95, 'c')};
    PrintScale() = 7;
    ASSERT_TRUE(saved.SaveToIni(kPrintSection, PrintIniPath()));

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
    EXPECT_EQ(ini.getString(kPrintSection, "Top", ""), "0.012345");
}

TEST(PrintIni, MissingKeysTakeTheReadDefaultsAndTheScaleIsHeldInRange)
{
    testsupport::ProgramFolders folders;
    PrintGlobals keep;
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
        std::ofstream(PrintIniPath(), std::ios::binary) << "[ESPrint]\r\n" << c.body;
        PrintScale() = 3;
        CPageSetting page;
        page.LoadFromIni(kPrintSection, PrintIniPath());
        EXPECT_EQ(PrintScale(), c.scale);
        EXPECT_EQ(page.m_nOrientation, kPortrait);
        EXPECT_EQ(page.m_nPaperSize, 0);
        EXPECT_EQ(page.m_dTop + page.m_dLeft + page.m_dBottom + page.m_dRight, 0.0);
        for (int i = 0; i < kFormatSlots; ++i) {
            EXPECT_EQ(page.m_aFormat[std::size_t(i)].nType, i);
            EXPECT_EQ(page.m_aFormat[std::size_t(i)].szText, "");
        }
    }
    // A text longer than its field comes back as the field holds it.
    IniFile ini(PrintIniPath());
    ini.setString(kPrintSection, "Format Text 2", std::string(300, 'x'));
    ASSERT_TRUE(ini.save());
    CPageSetting page;
    page.LoadFromIni(kPrintSection, PrintIniPath());
    EXPECT_EQ(page.m_aFormat[kHeaderRight].szText, std::string(kFormatTextMax, 'x'));
}

TEST(PrintIni, ArchiveFormRestoresMembersAndReappliesThePrinterDefaults)
{
    PrintGlobals keep;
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
    PrintScale() = 3;
    CPageSetting loaded(&printer);
    QDataStream in(bytes);
    loaded.Serialize(in, false);
    EXPECT_EQ(loaded.m_nOrientation, kPortrait);
    EXPECT_EQ(loaded.m_nPaperSize, kPaperCustom);
    EXPECT_DOUBLE_EQ(loaded.m_dRight, 0.0425);
    EXPECT_EQ(PrintScale(), 5);
    EXPECT_EQ(loaded.m_aFormat[kFooterRight].szText.size(), kFormatTextMax);
    EXPECT_EQ(printer.applied.back(), (std::pair<short, short>{kPortrait, kPaperCustom}));
}
