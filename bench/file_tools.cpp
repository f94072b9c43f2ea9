// Survey file tools on large files: dual-frequency optimisation of two 1,000,000-line record files
// and the raw merge of about 1 GB of record files. Both should run at about the speed of the disk.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "acquisition/data_merge.h"
#include "project/dual_freq_optimize.h"

namespace {

namespace fs = std::filesystem;

fs::path benchFolder(const char* name)
{
    const fs::path dir = fs::temp_directory_path() / (std::string(name) + "_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir;
}

// A record file of `lines` 35-field lines whose depths (field 20) vary with the line and `shift`.
std::uintmax_t writeRecordFile(const fs::path& path, long lines, int shift)
{
    // Binary mode keeps the "\r\n" of the format as it stands on every platform.
    std::ofstream out(path, std::ios::binary);
    char line[400];
    for (long i = 0; i < lines; ++i) {
        const int n = std::snprintf(line, sizeof line,
                                    "P%ld,2019-04-12,08:%02ld:%05.2f,23.0759123000,113.3012345678,12.345,1.500,"
                                    "2558123.456,435678.901,10.845,固定解,0.010,0.020,1.20,0.80,0.90,12,0,TIME,1000,"
                                    "%.2f*%.2f#0,%.3f,,,,1,0.000,0.000,0.000,0.000,0.000,0.000,123.45,2.50,0.012,\r\n",
                                    i, i / 60 % 60, double(i % 60), 10.0 + (i * 7 + shift) % 500 / 100.0,
                                    10.0 + (i * 3) % 500 / 100.0, 10.0);
        out.write(line, n);
    }
    // Closing flushes the stream's buffer; without it the size read next could miss the last
    // lines.
    out.close();
    return fs::file_size(path);
}

void BM_DualFrequencyMillionLines(benchmark::State& state)
{
    const fs::path dir = benchFolder("bench_dualfreq");
    const std::uintmax_t bytes = writeRecordFile(dir / "s-L.org", 1000000, 0) + writeRecordFile(dir / "s-H.org", 1000000, 13);
    for (auto _ : state) {
        if (project::OptimizeDualFrequency(dir / "s-L.org", 0.2f).status != project::DualFreqStatus::Done)
            state.SkipWithError("optimisation failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    // An item is one line number present in both files, so a pass counts 1,000,000 and not
    // 2,000,000, while the bytes cover both files.
    state.SetItemsProcessed(state.iterations() * 1000000);
    fs::remove_all(dir);
}
// Rates are taken over wall-clock time, so waiting for the disk counts as well as processor time.
BENCHMARK(BM_DualFrequencyMillionLines)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_RawMergeOneGigabyte(benchmark::State& state)
{
    const fs::path dir = benchFolder("bench_rawmerge");
    std::vector<fs::path> inputs;
    std::uintmax_t bytes = 0;
    // Eight files of about 128 MB.
    for (int i = 0; i < 8; ++i) {
        inputs.push_back(dir / ("part" + std::to_string(i) + ".org"));
        bytes += writeRecordFile(inputs.back(), 590000, i);
    }
    for (auto _ : state) {
        // Sorting is part of the timed work. The merged file is not among the inputs, so a later
        // pass does not take in an earlier result.
        const auto sorted = acquisition::SortRawFilesByTime(inputs);
        if (acquisition::MergeRawFiles(sorted, dir / "all.org").status != acquisition::RawMergeStatus::Done)
            state.SkipWithError("merge failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    fs::remove_all(dir);
}
BENCHMARK(BM_RawMergeOneGigabyte)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
