// Receiver input: the text decoder over a real receiver log.
//
// That decoding allocates nothing per sentence is asserted by tests/devices/nmea_alloc_test.cpp,
// which counts global allocations around ParseSentence over the same log.
#include "devices/gps_data.h"
#include "platform/text.h"

#include <benchmark/benchmark.h>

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

} // namespace

BENCHMARK_MAIN();
