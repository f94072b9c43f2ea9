// Opening a large point library: the file read, split into points and listed as row texts, as the
// library dialog does before it shows the list (the goal is well under a second for 100,000 points).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "coordtools/point_library.h"

static void BM_ReadAndListPlaneLibrary(benchmark::State& state)
{
    // The process id in the name keeps two runs going at the same time from overwriting or
    // removing each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("bench_coordlib_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto path = dir / "big.lib";
    coordtools::PlaneLibrary lib;
    // The first coordinate grows by 0.125 a point, so the last of 100,000 has 2558000 + 99999 *
    // 0.125 = 2570499.875; the last number repeats every 100 points, from 10.00 to 10.99.
    for (long i = 0; i < state.range(0); ++i)
        lib.kind0.push_back(coordtools::LibCoordinate{0, "点" + std::to_string(i), 2558000.0 + i * 0.125,
                                                      435000.0 - i * 0.5, 10.0 + (i % 100) * 0.01, "K"});
    coordtools::SaveCoordLibrary(path, lib);
    // Saving stays outside the loop and is not timed. Each pass reads into a new library, so no
    // points carry over, and freeing the library and its rows counts towards the time.
    for (auto _ : state) {
        coordtools::PlaneLibrary read;
        coordtools::ReadCoordLibrary(path, read);
        auto rows = coordtools::ListPlaneRows(read);
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ReadAndListPlaneLibrary)->Arg(100000)->Unit(benchmark::kMillisecond);

static void BM_ReadGeodeticLibrary(benchmark::State& state)
{
    const auto dir = std::filesystem::temp_directory_path() / ("bench_blhlib_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto path = dir / "big.blh";
    std::vector<coordtools::PointRow> rows;
    // Only the names differ from row to row; the coordinates are the same texts throughout.
    for (long i = 0; i < state.range(0); ++i)
        rows.push_back({"P" + std::to_string(i), "K", "23.0759123400", "113.3012345600", "12.345"});
    coordtools::SaveBlhLibrary(path, rows);
    for (auto _ : state) {
        std::vector<coordtools::PointRow> read;
        coordtools::ReadBlhLibrary(path, read);
        benchmark::DoNotOptimize(read.data());
    }
    // An item is one row: 10 iterations over 100,000 rows count as 1,000,000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ReadGeodeticLibrary)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
