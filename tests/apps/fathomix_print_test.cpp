// Printing on a PC with no printer installed: Qt's PDF writer stands in, so Print, its preview and
// the page setup work in the program as started, and a page comes out as a PDF.
#include <gtest/gtest.h>

#include <QPrintDialog>
#include <QPrinterInfo>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "composed_fathomix.h"
#include "screenshot.h"
#include "sounder/depth_para.h"
#include "sounder/pty_sounder.h"
#include "sounder/view_commands.h"
#include "test_support.h"

using namespace apptest;

namespace {

std::string run(const std::string& command)
{
    std::string out;
    if (std::FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        ::pclose(pipe);
    }
    return out;
}

int pdfPages(const std::filesystem::path& pdf)
{
    const std::string info = run("pdfinfo '" + pdf.string() + "'");
    const auto at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

// The size of every page in points, as pdfinfo gives it ("Page    3 size: 56.69 x 538.58 pts").
std::vector<QSizeF> pdfPageSizes(const std::filesystem::path& pdf)
{
    std::vector<QSizeF> sizes;
    std::istringstream lines(run("pdfinfo -f 1 -l 9999 '" + pdf.string() + "'"));
    std::string line;
    while (std::getline(lines, line)) {
        double w = 0, h = 0;
        int page = 0;
        if (std::sscanf(line.c_str(), "Page %d size: %lf x %lf", &page, &w, &h) == 3)
            sizes.emplace_back(w, h);
    }
    return sizes;
}

// A pulse file recorded on the 0-16 m range: its ruler line, then pulses whose bottom goes from
// 2 m down to 15.9 m, and the last 20 with a bottom at 16.6 m, below the range.
std::filesystem::path writeSixteenMetreFile(const std::filesystem::path& path, int pulses)
{
    sounder::CLargeFileMapping<sounder::CESPulse> store;
    if (!store.Open(path, true))
        return {};
    sounder::CESPulse ruler;
    ruler.setKind(sounder::CESPulse::kRuler);
    sounder::DepthParaState range;
    range.StepIndex = 1;
    range.ViewHeight = 16.0f;
    range.TopDepth = 0.0f;
    range.Draft = 0.5f;
    range.CopyTo(ruler, 12 * 3600);
    store.Append(ruler);
    for (int i = 0; i < pulses; ++i) {
        const int depthCm = i >= pulses - 20 ? 1660 : 200 + (1590 - 200) * i / (pulses - 21);
        sounder::CESPulse r;
        r.setKind(sounder::CESPulse::kPulse);
        r.setFirst(0, std::uint16_t(depthCm));
        r.setFirst(1, std::uint16_t(depthCm));
        r.setSecond(1, 90);
        r.setFirst(2, std::uint16_t(depthCm + 5));
        store.Append(r);
    }
    return path;
}

void openAndPrint(ComposedFathomix& fathomix, ModalWindows& modals, const std::filesystem::path& file)
{
    modals.answerFile(QString::fromStdString(file.string()));
    ASSERT_TRUE(fathomix.run(sounder::cmd::Open));
    ASSERT_TRUE(testsupport::waitFor([&] { return fathomix.doc().PathName() == file; }, 20000));
    modals.answerDialog<QPrintDialog>([](QPrintDialog& dialog) { dialog.accept(); });
    ASSERT_TRUE(fathomix.run(sounder::cmd::Print));
}

} // namespace

TEST(FathomixPrint, WithoutAPrinterThePrintCommandsWriteAPdf)
{
    if (!QPrinterInfo::defaultPrinterName().isEmpty())
        GTEST_SKIP() << "a printer is installed here";
    ComposedFathomix fathomix;
    ASSERT_TRUE(fathomix.ok());
    const std::filesystem::path file =
        ComposedFathomix::writePulseFile(fathomix.folders().data() / "day1.pl1", 1500);
    ModalWindows modals;
    modals.answerFile(QString::fromStdString(file.string()));
    ASSERT_TRUE(fathomix.run(sounder::cmd::Open));
    ASSERT_TRUE(testsupport::waitFor([&] { return fathomix.doc().PathName() == file; }, 20000));

    for (unsigned id : {sounder::cmd::Print, sounder::cmd::VirtualPrint, sounder::cmd::PageSetup})
        EXPECT_TRUE(fathomix.enabled(int(id))) << id;
    ASSERT_NE(fathomix.doc().RecordFolder(), file.parent_path());
    const std::filesystem::path pdf = file.parent_path() / "day1.pdf"; // beside its record
    modals.answerDialog<QPrintDialog>([](QPrintDialog& dialog) { dialog.accept(); });
    ASSERT_TRUE(fathomix.run(sounder::cmd::Print));
    ASSERT_TRUE(testsupport::waitFor([&] { return pdfPages(pdf) > 0; }, 30000));
}

// Each print is named after its record, so printing another file keeps the first one's pages; the
// page shows the record's whole range, 0 to 16 m, with the bottom below 15 m and every
// digitised-depth dot inside the frame; the date names its weekday once.
TEST(FathomixPrint, APrintIsNamedAfterItsRecordAndShowsTheWholeRange)
{
    if (!QPrinterInfo::defaultPrinterName().isEmpty())
        GTEST_SKIP() << "a printer is installed here";
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    ComposedFathomix fathomix;
    ASSERT_TRUE(fathomix.ok());
    const std::filesystem::path data = fathomix.folders().data();
    const std::filesystem::path first = writeSixteenMetreFile(data / "day1.pl1", 600);
    const std::filesystem::path second = ComposedFathomix::writePulseFile(data / "day2.pl1", 2000);
    const std::filesystem::path folder = data;
    ModalWindows modals;
    openAndPrint(fathomix, modals, first);
    ASSERT_TRUE(testsupport::waitFor([&] { return pdfPages(folder / "day1.pdf") == 1; }, 30000));
    openAndPrint(fathomix, modals, second);
    ASSERT_TRUE(testsupport::waitFor([&] { return pdfPages(folder / "day2.pdf") == 3; }, 30000));
    EXPECT_EQ(pdfPages(folder / "day1.pdf"), 1) << "the first print is still there";
    EXPECT_FALSE(std::filesystem::exists(folder / "echogram.pdf"));

    const std::string words = run("pdftotext -layout '" + (folder / "day1.pdf").string() + "' -");
    const std::string weekday = QLocale().dayName(QDate::currentDate().dayOfWeek()).toStdString();
    const std::size_t named = words.find(weekday);
    EXPECT_NE(named, std::string::npos) << words;
    EXPECT_EQ(words.find(weekday, named + 1), std::string::npos) << words;
    EXPECT_NE(words.find("16m"), std::string::npos) << "the range's last label\n" << words;

    // At 254 dpi one pixel is one unit: A4 landscape, the drawing area 1900 units high from the
    // 1 cm margin, 3 units a column.
    const std::filesystem::path prefix = data / "page";
    run("pdftoppm -r 254 -aa no -aaVector no -png -f 1 -l 1 '" + (folder / "day1.pdf").string() + "' '" +
        prefix.string() + "'");
    const QImage page(QString::fromStdString(prefix.string() + "-1.png"));
    ASSERT_FALSE(page.isNull());
    page.save(testsupport::screenshotPath(QStringLiteral("fathomix_printed_16m")));
    const int ox = 100, oy = 100, height = 1900;
    int redOutside = 0, redInside = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = ox; x < ox + 3 * 600; ++x)
            if (page.pixel(x, y) == qRgb(255, 0, 0))
                ++((y < oy - 1 || y > oy + height + 1) ? redOutside : redInside);
    EXPECT_EQ(redOutside, 0);
    EXPECT_GT(redInside, 500);
    // The deepest column in the range, its echo from 15.9 m to 15.95 m, is drawn down to 1894
    // units, inside the frame.
    const int column = ox + 3 * 579 + 1;
    int deepest = -1;
    for (int y = oy + 2; y < oy + height - 2; ++y) {
        const QRgb c = page.pixel(column, y);
        if (qRed(c) < 120 && qGreen(c) < 120 && qBlue(c) < 120)
            deepest = y - oy;
    }
    EXPECT_NEAR(deepest, 1595 * height / 1600, 6);
}

// Series printing to a file: switching it on writes nothing yet, so the file of an earlier series
// stays whole until the first roll page is due; each roll page is as large as its strip, about
// 2 cm wide and the strip's height, not a sheet with a strip on it.
TEST(FathomixPrint, ASeriesWrittenToAFileHasPagesTheSizeOfItsStrips)
{
    if (!QPrinterInfo::defaultPrinterName().isEmpty())
        GTEST_SKIP() << "a printer is installed here";
    constexpr int kSounderCom = 74;
    testsupport::PtySounder sounder(kSounderCom);
    ASSERT_TRUE(sounder.ok());
    sounder.script([](const std::string& line) { return line == "$ESHAND\r\n" ? std::string("$ESOK\r\n") : std::string(); });
    ComposedFathomix::Start start;
    start.sounderCom = kSounderCom;
    ComposedFathomix fathomix(start);
    ASSERT_TRUE(fathomix.ok());
    ModalWindows modals;
    // A record outside the echogram folder: its series goes beside it.
    const std::filesystem::path folder = fathomix.folders().data() / "line 7";
    std::filesystem::create_directories(folder);
    modals.answerFile(QString::fromStdString((folder / "day1.pl1").string()));
    ASSERT_TRUE(fathomix.run(sounder::cmd::Manual));
    fathomix.view().Button(sounder::cmd::Record)->click();
    ASSERT_TRUE(fathomix.view().Recording());
    ASSERT_NE(fathomix.doc().RecordFolder(), folder);
    const std::filesystem::path pdf = folder / "day1-series.pdf";
    const std::string earlier = "%PDF-1.4 an earlier series\n";
    {
        std::ofstream out(pdf, std::ios::binary);
        out << earlier;
    }
    auto contents = [&] {
        std::ifstream in(pdf, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };

    // A file takes the strips as they are: no word of a roll printer or its paper.
    ASSERT_TRUE(fathomix.run(sounder::cmd::SeriesPrint));
    ASSERT_TRUE(fathomix.checked(int(sounder::cmd::SeriesPrint)));
    EXPECT_TRUE(modals.boxTexts().isEmpty()) << modals.boxTexts().join(u'|').toStdString();
    EXPECT_EQ(contents(), earlier) << "nothing to print yet";

    // 150 columns of 3 units: a roll page at each 201 units, the rest when switched off.
    const std::int64_t before = fathomix.doc().Store().GetCount();
    for (int n = 0; n < 150; ++n) {
        sounder.write("$ESPULS," + std::to_string(800 + n) + ",780,60,800,90,820,40\r\n");
        ASSERT_TRUE(testsupport::waitFor([&] { return fathomix.doc().Store().GetCount() >= before + n + 1; }));
    }
    ASSERT_TRUE(fathomix.run(sounder::cmd::SeriesPrint));
    EXPECT_FALSE(fathomix.checked(int(sounder::cmd::SeriesPrint)));
    fathomix.view().Button(sounder::cmd::Record)->click();
    sounder.stopScript();

    const std::vector<QSizeF> pages = pdfPageSizes(pdf);
    ASSERT_GE(pages.size(), 3u) << contents().substr(0, 40);
    // The strip: the 190 mm drawing area of A4 landscape with 1 cm margins and its two bands.
    const double mm = 72.0 / 25.4;
    for (std::size_t i = 0; i + 1 < pages.size(); ++i) {
        EXPECT_NEAR(pages[i].width(), 20.1 * mm, 1.0) << "page " << i + 1;
        EXPECT_GT(pages[i].height(), 190.0 * mm);
        EXPECT_LT(pages[i].height(), 200.0 * mm);
    }
    EXPECT_LE(pages.back().width(), 20.1 * mm + 1.0);
    EXPECT_NEAR(pages.back().height(), pages.front().height(), 0.5);
}
