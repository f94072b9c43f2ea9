// Printing on a PC with no printer installed: Qt's PDF writer stands in, so Print, its preview and
// the page setup work in the program as started, and a page comes out as a PDF.
#include <gtest/gtest.h>

#include <QPrintDialog>
#include <QPrinterInfo>
#include <cstdio>

#include "composed_fathomix.h"
#include "sounder/view_commands.h"
#include "test_support.h"

using namespace apptest;

namespace {

int pdfPages(const std::filesystem::path& pdf)
{
    std::string info;
    if (std::FILE* pipe = ::popen(("pdfinfo '" + pdf.string() + "' 2>/dev/null").c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe))
            info += buffer;
        ::pclose(pipe);
    }
    const auto at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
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
    const std::filesystem::path pdf = fathomix.doc().RecordFolder() / "echogram.pdf";
    modals.answerDialog<QPrintDialog>([](QPrintDialog& dialog) { dialog.accept(); });
    ASSERT_TRUE(fathomix.run(sounder::cmd::Print));
    ASSERT_TRUE(testsupport::waitFor([&] { return pdfPages(pdf) > 0; }, 30000));
}
