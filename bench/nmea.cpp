// Receiver input: the text decoder over real receiver logs.
//
// That decoding allocates nothing per sentence is asserted by tests/devices/nmea_alloc_test.cpp,
// which counts global allocations around ParseSentence over the same log.
//
// Two measures: the decoder alone over the lines of the multi-constellation log, split once
// (BM_GpsDataParseSentence), and the whole road over every shared receiver log from its bytes,
// the lines split on each pass (BM_ReceiverLogsFromBytes). Release build, one core (taskset -c 3),
// on the shared 8-core machine while other builds ran (load about 28), the decoder before and after
// its sentence table alternating in one run, three runs each (CPU time):
//                               before            after
//   BM_GpsDataParseSentence     2.02-2.08 M/s     5.08-5.22 M lines/s
//   BM_ReceiverLogsFromBytes    2.64-2.87 M/s     5.52-5.59 M lines/s
// Before, every line had its checksum summed and every word of both tables searched for in turn,
// so a sentence no row takes (half the lines of the multi-constellation log) cost about 300 ns;
// now the words are found in one pass before anything else. Fields are split in one pass, not by a
// library search each, and plain decimals are read without the general parser.

#include "devices/gps_data.h"
#include "platform/text.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The lines of a receiver log without its comment lines, loaded once.
std::vector<std::string> receiverLog(const char* name)
{
    std::string bytes;
    if (!platform::readFileBytes(std::filesystem::path(SURVEY_SHARED_DIR) / "data" / "nmea" / name, bytes))
        return {};
    std::vector<std::string> lines;
    for (const std::string_view line : platform::splitLines(bytes))
        if (!line.empty() && line.front() != '#')
            lines.emplace_back(line);
    return lines;
}

// Sentences per second through CGpsData::ParseSentence, a whole log per iteration.
void BM_GpsDataParseSentence(benchmark::State& state)
{
    static const std::vector<std::string> lines = receiverLog("ublox-zed-f9p-nmea.log");
    if (lines.empty()) {
        state.SkipWithError("ublox-zed-f9p-nmea.log not found");
        return;
    }
    CGpsData decoder;
    for (auto _ : state) {
        for (const std::string& line : lines)
            benchmark::DoNotOptimize(decoder.ParseSentence(line));
        benchmark::ClobberMemory();
    }
    const auto sentences = static_cast<double>(state.iterations() * lines.size());
    state.SetItemsProcessed(static_cast<std::int64_t>(sentences));
    state.counters["sentences/s"] = benchmark::Counter(sentences, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GpsDataParseSentence);

// Lines per second from the bytes of every shared receiver log (comment lines included, as they
// are lines too): split into lines and decoded, a pass over all logs per iteration.
void BM_ReceiverLogsFromBytes(benchmark::State& state)
{
    static const std::string bytes = [] {
        std::string all;
        const std::filesystem::path folder = std::filesystem::path(SURVEY_SHARED_DIR) / "data" / "nmea";
        std::vector<std::filesystem::path> logs;
        // Without the shared folder there is nothing to read: skipped below, as a missing log is.
        std::error_code absent;
        for (std::filesystem::directory_iterator entry(folder, absent), end; !absent && entry != end;
             entry.increment(absent))
            if (entry->path().extension() == ".log")
                logs.push_back(entry->path());
        std::sort(logs.begin(), logs.end());
        for (const std::filesystem::path& log : logs) {
            std::string one;
            if (platform::readFileBytes(log, one))
                all += one;
        }
        return all;
    }();
    if (bytes.empty()) {
        state.SkipWithError("no receiver logs found in ../shared/data/nmea");
        return;
    }
    CGpsData decoder;
    std::size_t lines = 0;
    for (auto _ : state) {
        for (const std::string_view line : platform::splitLines(bytes)) {
            benchmark::DoNotOptimize(decoder.ParseSentence(line));
            ++lines;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(lines));
    state.counters["lines/s"] = benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReceiverLogsFromBytes);

} // namespace

BENCHMARK_MAIN();
