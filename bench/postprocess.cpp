// A correction run over a large sampling file: every correction, three tide stations, one result
// file of a user format. The files are made in a temporary folder (about 196 bytes a record, so
// 196 MB for a million soundings) and removed at the end. The run streams its source, so its
// memory must not grow with the file: the counter peak_rss_mb shows the process's peak after each
// size (it only grows; run the smaller size first).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

#include "postprocess/adjust_files.h"
#include "postprocess/deal_deep_correction.h"
#include "postprocess/tide_station_store.h"

namespace {

using namespace postprocess;

const std::filesystem::path& folder()
{
    static const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("bench_postprocess_" + std::to_string(::getpid()));
    return dir;
}

struct Cleanup {
    ~Cleanup() { std::filesystem::remove_all(folder()); }
} cleanup;

constexpr double kStart = 23 * 3600.0; // 2026-03-01 23:00

std::string dateOf(double seconds)
{
    char text[24];
    std::snprintf(text, sizeof text, "2026-03-%02d", 1 + int(seconds / 86400));
    return text;
}

void writeAdjust(const std::filesystem::path& adjust, double span)
{
    std::filesystem::create_directories(adjust);
    SaveCoordCorrection(adjust / adjust::kCoordFile, {0.15, -0.02, 0.031});
    SaveDepthCorrection(adjust / adjust::kDepthFile, {0.1, 1.01});
    SaveCorrectionTable(adjust / adjust::kSounderFile, {{"0", "0.05"}, {"5", "0.12"}, {"10", "0.2"}, {"40", "0.1"}});
    SaveCorrectionTable(adjust / adjust::kSpeedFile, {{"0", "0"}, {"2", "0.03"}, {"4", "0.07"}, {"10", "0.3"}});
    const double where[3][2] = {{2558100, 434900}, {2560500, 436400}, {2557800, 438600}};
    for (int s = 0; s < 3; ++s) {
        TideStationFile station;
        station.x = where[s][0];
        station.y = where[s][1];
        for (double t = kStart - 600; t <= kStart + span + 600; t += 600) {
            const double of = std::fmod(t, 86400.0);
            char time[16];
            std::snprintf(time, sizeof time, "%02d:%02d", int(of) / 3600, int(of) / 60 % 60);
            station.rows.push_back({dateOf(t), time, 300.0 + 120.0 * std::sin(t / 22357.0 + s)});
        }
        WriteStationFile(StationPath(adjust, "S" + std::to_string(s + 1)), station);
    }
}

// A sampling file of n kept soundings, 0.1 s apart, written in blocks.
std::filesystem::path sourceOf(long n)
{
    static std::map<long, std::filesystem::path> made;
    if (auto it = made.find(n); it != made.end())
        return it->second;
    const auto dir = folder() / std::to_string(n);
    writeAdjust(dir / "Adjust", n * 0.1);
    std::filesystem::create_directories(dir / "Data");
    const auto path = dir / "Data" / "line1.dep";
    std::ofstream out(path, std::ios::binary);
    out << "sampling,2,5.00,1,5.00,VER1,\r\n";
    std::string block;
    char line[320];
    for (long k = 0; k < n; ++k) {
        const double t = kStart + 0.1 * k, of = std::fmod(t, 86400.0);
        std::snprintf(line, sizeof line,
                      "P%07ld,%s,%02d:%02d:%05.2f,22.3015123456,113.5523456789,12.000,1.800,%.3f,%.3f,1.200,"
                      "4,0.012,0.020,1.6,0.9,1.3,12,0,TIME,1,%.2f,3.053,,,,1,0.000,0.000,0.000,0.000,0.000,0.000,\r\n",
                      k, dateOf(t).c_str(), int(of) / 3600, int(of) / 60 % 60, std::fmod(of, 60.0),
                      2558000.0 + 500.0 * std::sin(k * 1e-4), 435000.0 + 0.35 * k * 0.01, 3.0 + 10.0 * std::fabs(std::sin(k * 1e-3)));
        block += line;
        if (block.size() > (1 << 20)) {
            out << block;
            block.clear();
        }
    }
    out << block;
    made[n] = path;
    return path;
}

void BM_CorrectionRun(benchmark::State& state)
{
    const long n = state.range(0);
    const auto source = sourceOf(n);
    const auto adjust = source.parent_path().parent_path() / "Adjust";
    DealFormatFileStruct format;
    format.strFormatName = "bench";
    format.strSeparator = ",";
    format.strPosExt = "txt";
    format.strPosCodes = "0:1:2:7:8:11:12:20:";
    CDealDeepCorrection engine;
    engine.SetFrame({adjust, {format}});
    for (int s = 1; s <= 3; ++s)
        engine.m_arrStationFiles.push_back(StationPath(adjust, "S" + std::to_string(s)).string());
    for (auto _ : state) {
        engine.PrepareWorkFile(source.string());
        engine.SetOptions(1, 1, 1, 1, 1, 0.5, 3);
        engine.Run();
        if (engine.m_arrResultFiles.size() != 1 || !engine.Report().empty())
            state.SkipWithError("the run did not write its result");
    }
    struct rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_mb"] = double(usage.ru_maxrss) / 1024.0;
    state.counters["source_mb"] = double(std::filesystem::file_size(source)) / 1e6;
    state.SetItemsProcessed(state.iterations() * n);
}

} // namespace

BENCHMARK(BM_CorrectionRun)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

BENCHMARK_MAIN();
