// A printed page of the echogram: 936 record columns (A4 landscape, 1 cm margins, 4 mm unprintable
// strips, scale 3) with the header and footer, rendered to a PDF file.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include "bench/bench_main.h"
#include "sounder/es_pulse.h"
#include "sounder/large_file_mapping.h"
#include "sounder/printing/page_setting.h"
#include "sounder/printing/ui/print_job.h"
#include "sounder/pulse_color_control.h"

namespace {

using namespace sounder;

// Both the number of records stored and the least a page must hold.
constexpr int kColumns = 936;

void BM_PdfPageOf936Columns(benchmark::State& state)
{
    // Declared before the store, so it is destroyed after it: the mapping is gone before the
    // folder is deleted.
    QTemporaryDir dir;
    const std::filesystem::path file = dir.filePath(QStringLiteral("page.pl1")).toStdString();
    CLargeFileMapping<CESPulse> store;
    if (!store.Open(file, true)) {
        state.SkipWithError("no pulse file");
        return;
    }
    for (int i = 0; i < kColumns; ++i) {
        // A bottom ramp with a second, weaker layer under it.
        CESPulse r;
        r.setKind(CESPulse::kPulse);
        // The bottom sinks by 2 per column, from 800 to 2,670, so neighboring columns differ; the
        // deepest value, 2,870, still fits 16 bits.
        const int cm = 800 + 2 * i;
        r.setFirst(0, std::uint16_t(cm));
        r.setFirst(1, std::uint16_t(cm));
        r.setSecond(1, 70);
        r.setFirst(2, std::uint16_t(cm + 60));
        r.setSecond(2, 30);
        r.setFirst(3, std::uint16_t(cm + 200));
        store.Append(r);
    }
    CPulseColorControl colors;
    // Hands out the address of a local object, which is why it is reset to null at the end of the
    // function.
    SetColorControl(&colors);
    PrintScale() = 3;
    CPageSetting page;
    // A printer with 4 mm unprintable strips: 2810 units across, 936 columns.
    const double strip = 4 / 25.4 * 1200;
    const PrinterMetrics metrics{1200, 1200, strip, strip, 297 / 25.4 * 1200, 210 / 25.4 * 1200};
    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    for (auto _ : state) {
        CPrintJob job(page, store);
        const auto plan = job.Begin(metrics, nullptr);
        // A page with fewer columns would be less work and give a time that looks too good, so the
        // benchmark stops instead.
        if (!plan || plan->perPage < kColumns) {
            state.SkipWithError("the page holds fewer columns");
            break;
        }
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageOrientation(QPageLayout::Landscape);
        // Puts the origin at the paper's corner, so the unprintable strips are passed to PrintPage
        // as offsets.
        printer.setFullPage(true);
        QPainter painter(&printer);
        job.PrintPage(painter, metrics.dpiX, metrics.dpiY, strip, strip, 1);
        // Ending the painter finishes the PDF, so writing the file is part of the measured time.
        painter.end();
        job.End();
    }
    SetColorControl(nullptr);
}
BENCHMARK(BM_PdfPageOf936Columns)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // QPrinter and text drawing need the application object to exist first.
    return RunBenchmarksWith<QApplication>(argc, argv);
}
