// Pulse messages per second through the sounder device's parsing and into a pulse file, and
// records per second through the echogram view onto a 1600 x 1000 strip (the sounder sends 7 a
// second; 700 a second is the mark to stay above), with the allocations each record costs.
//
// The counting allocator replaces the global allocation functions of this program.
#include "bench/bench_main.h"
#include "tests/allocation_counter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/paths.h"
#include "platform/text.h"
#include "sounder/echo_device_ctrl.h"
#include "sounder/fathomix_doc.h"
#include "sounder/large_file_mapping.h"
#include "sounder/panel_geometry.h"
#include "sounder/program_folder.h"
#include "sounder/ui/fathomix_view.h"
#include "sounder/ui/pulse_pic_box.h"

using namespace sounder;

namespace {

std::string textPulse(int n)
{
    std::string m = "$ESPULS," + std::to_string(1000 + n % 500);
    for (int k = 1; k <= 126; ++k)
        m += "," + std::to_string(900 + 4 * k) + "," + std::to_string((k * 7 + n) % 101);
    return m + "\r\n";
}

std::string binaryPulse(int n)
{
    std::string payload;
    auto u16 = [](std::string& s, unsigned v) {
        s += char(v & 0xFF);
        s += char((v >> 8) & 0xFF);
    };
    u16(payload, 1000 + unsigned(n % 500));
    u16(payload, 0);
    for (int s = 0; s < 168; ++s) {
        u16(payload, unsigned(s * 20));
        payload += char((s * 7 + n) % 256);
    }
    std::string m = "$ESPULS#,";
    u16(m, unsigned(payload.size()));
    u16(m, ~unsigned(payload.size()) & 0xFFFF);
    return m + payload;
}

// Seven pulses per pass, as the sounder sends them in a second.
std::string burstOf(std::string (*make)(int))
{
    std::string burst;
    for (int n = 0; n < 7; ++n)
        burst += make(n);
    return burst;
}

void runPipeline(benchmark::State& state, std::string (*make)(int))
{
    const std::string burst = burstOf(make);
    const auto file = std::filesystem::temp_directory_path() / ("bench_sounder_" + std::to_string(::getpid()) + ".pl1");
    CEchoDeviceCtrl echo;
    echo.SelectedGrade = 3;
    CLargeFileMapping<CESPulse> store;
    store.Open(file, true);
    CESPulse record;
    float depth = 0;
    std::int64_t pulses = 0;
    for (auto _ : state) {
        echo.OnGetData(burst.data(), burst.size());
        benchmark::DoNotOptimize(echo.ApartMsg());
        while (echo.TakePulse(record, depth)) {
            if (!store.Append(record)) {
                state.SkipWithError("the pulse file could not take a record");
                break;
            }
            ++pulses;
        }
        if (store.GetCount() > 400000) { // start a new file well before the 2 GiB limit
            state.PauseTiming();
            store.Open(file, true);
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(pulses);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(burst.size()));
    store.Close();
    std::filesystem::remove(file);
}

void BM_TextPulsesToFile(benchmark::State& state) { runPipeline(state, textPulse); }
void BM_BinaryPulsesToFile(benchmark::State& state) { runPipeline(state, binaryPulse); }

// Parsing alone, to tell it apart from the file.
void BM_TextPulsesParsed(benchmark::State& state)
{
    const std::string burst = burstOf(textPulse);
    CEchoDeviceCtrl echo;
    CESPulse record;
    float depth = 0;
    std::int64_t pulses = 0;
    for (auto _ : state) {
        echo.OnGetData(burst.data(), burst.size());
        benchmark::DoNotOptimize(echo.ApartMsg());
        while (echo.TakePulse(record, depth))
            ++pulses;
    }
    state.SetItemsProcessed(pulses);
}

// A sloping bottom with a surface band, as a sounder draws it.
CESPulse echogramRecord(int n)
{
    CESPulse r;
    r.setKind(CESPulse::kPulse);
    const int bottom = 1800 + (n * 7) % 2000;
    r.setFirst(0, std::uint16_t(bottom));
    int k = 1;
    for (int cm = 50; cm < 150; cm += 10, ++k) {
        r.setFirst(k, std::uint16_t(cm));
        r.setSecond(k, std::uint16_t(90 - (cm - 50) / 2));
    }
    for (int step = 0; step < 100; ++step, ++k) {
        r.setFirst(k, std::uint16_t(bottom + 8 * step));
        r.setSecond(k, std::uint16_t(std::max(6, 96 - std::abs(step - 8))));
    }
    return r;
}

// A program world of its own in a temporary folder, and the view recording with its echogram
// panel 1600 x 1000 pixels.
struct EchogramWorld {
    EchogramWorld()
        : root(std::filesystem::temp_directory_path() / ("bench_echogram_" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(root / "program");
        platform::paths::setConfigDir(root / "config");
        platform::paths::setDataRoot(root / "data");
        SetProgramFolder(root / "program");
        // No sounder port: nothing to open, nothing to complain about.
        platform::TextFileWriter config;
        config.line("[COM_ES]");
        config.line("Port=");
        config.commit(root / "program" / "Config.ini");
        doc = std::make_unique<CFathomixDoc>();
        view = std::make_unique<CFathomixView>(*doc, platform::HWND{});
        view->resize(1600 + 30 + 68, 1000 + kTopBand + kBottomBand);
        view->show();
        QCoreApplication::processEvents();
        view->OnInitialUpdate();
        view->SetRecordFileChooser([this](const std::filesystem::path&) { return root / "bench.pl1"; });
        doc->m_sounderRunning = 1;
        view->OnRecord();
    }
    ~EchogramWorld()
    {
        view.reset();
        doc.reset();
        std::filesystem::remove_all(root);
    }
    std::filesystem::path root;
    std::unique_ptr<CFathomixDoc> doc;
    std::unique_ptr<CFathomixView> view;
};

void BM_RecordThroughViewOntoStrip(benchmark::State& state)
{
    EchogramWorld world;
    if (world.view->Echogram()->ImageWidth() != 1600 || world.view->Echogram()->ImageHeight() != 1000) {
        state.SkipWithError("the strip is not 1600 x 1000");
        return;
    }
    std::vector<CESPulse> records;
    for (int n = 0; n < 64; ++n)
        records.push_back(echogramRecord(n));
    std::int64_t n = 0;
    for (auto _ : state) {
        world.view->OnNewRecord(&records[std::size_t(n++ % 64)]);
        if (world.doc->Store().GetCount() > 400000) {
            state.PauseTiming();
            world.view->OnRecord();
            world.view->OnRecord();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(n);
    const long allocations = testsupport::allocationsOf([&] {
        for (int i = 0; i < 1000; ++i)
            world.view->OnNewRecord(&records[std::size_t(i % 64)]);
    });
    state.counters["allocs_per_record"] = double(allocations) / 1000.0;
    const long perColumn = testsupport::allocationsOf([&] {
        for (int i = 0; i < 1000; ++i)
            world.view->Echogram()->OnNewPulse(&records[std::size_t(i % 64)]);
    });
    state.counters["allocs_per_column"] = double(perColumn) / 1000.0;
}

// Rebuilding a full-width picture from the pulse file, as a jump does.
void BM_RedrawFromFullWidth(benchmark::State& state)
{
    EchogramWorld world;
    for (int i = 0; i < 5000; ++i) {
        const CESPulse r = echogramRecord(i);
        world.view->OnNewRecord(&r);
    }
    world.view->AddMark();
    const int last = world.doc->Index().GetSize() - 1;
    for (auto _ : state)
        benchmark::DoNotOptimize(world.view->Echogram()->RedrawFrom(last));
    state.SetItemsProcessed(std::int64_t(state.iterations()) * world.view->Echogram()->ImageWidth());
}

BENCHMARK(BM_TextPulsesParsed);
BENCHMARK(BM_TextPulsesToFile);
BENCHMARK(BM_BinaryPulsesToFile);
BENCHMARK(BM_RecordThroughViewOntoStrip);
BENCHMARK(BM_RedrawFromFullWidth)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWith<QApplication>(argc, argv);
}
