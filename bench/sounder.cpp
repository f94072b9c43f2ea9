// Pulse messages per second through the sounder device's parsing and into a pulse file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "sounder/echo_device_ctrl.h"
#include "sounder/large_file_mapping.h"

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

BENCHMARK(BM_TextPulsesParsed);
BENCHMARK(BM_TextPulsesToFile);
BENCHMARK(BM_BinaryPulsesToFile);

} // namespace

BENCHMARK_MAIN();
