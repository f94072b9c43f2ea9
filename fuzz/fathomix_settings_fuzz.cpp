// The sounder program's settings files; the first byte picks which: Config.ini, Settings.ini or
// Color.ini read by the document as the program starts (and written back as it ends), or Print.ini
// read by the page setting and measured for a print job.
#include "fuzz/fuzz_support.h"
#include "platform/paths.h"
#include "sounder/fathomix_doc.h"
#include "sounder/printing/page_setting.h"

#include <QCoreApplication>
#include <array>

namespace {

template <const char* kName>
void StartDocument(std::string_view bytes)
{
    const auto folder = fuzz::WriteFile(kName, bytes).parent_path();
    sounder::CFathomixDoc doc(folder);
}
constexpr char kConfig[] = "Config.ini";
constexpr char kSettings[] = "Settings.ini";
constexpr char kColor[] = "Color.ini";

void MeasurePage(std::string_view bytes)
{
    sounder::CPageSetting page;
    page.LoadFromIni(sounder::kPrintSection, fuzz::WriteFile("Print.ini", bytes));
    sounder::PrinterMetrics printer;
    printer.paperWidth = 4960; // A4 at 600 dots per inch
    printer.paperHeight = 7016;
    page.BeginPrinting(printer);
    page.EffectiveMargins();
    page.GetPageWidthLU();
    page.GetPageHeightLU();
    page.GetOriginXLU();
    page.GetOriginYLU();
    page.EndPrinting();
}

constexpr std::array kReaders{StartDocument<kConfig>, StartDocument<kSettings>, StartDocument<kColor>,
                              MeasurePage};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_fathomix_settings";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv); // the document's ports and timers live in a Qt program
    // Its record folder and any settings of the user's go to the scratch folder, not home.
    static const bool redirected = [] {
        platform::paths::setDataRoot(fuzz::FreshFolder());
        platform::paths::setConfigDir(fuzz::FreshFolder());
        return true;
    }();
    (void)redirected;
    return fuzz::RunPicked(kReaders, data, size);
}
