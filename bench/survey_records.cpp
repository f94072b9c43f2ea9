// Cost of handing one survey record to the record writer: the line is built and appended to the
// record file at once (one write per record), and the running copy follows every two minutes of
// record time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/system_clock.h"
#include "project/survey_file_save.h"

static void BM_WriteOrgRecord(benchmark::State& state)
{
    platform::setSystemClockHook([](std::time_t) { return false; });
    const auto dir = std::filesystem::temp_directory_path() / ("bench_records_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    project::ProjectFrameData frame;
    project::CSurveyFileSave save(frame);
    project::OrgFileStruct record;
    record.strPtName = "Ln3-15";
    record.strDate = "2009-01-31";
    record.strLat = "23.0759123000";
    record.strLon = "113.3012345678";
    record.strX = "2558123.456";
    record.strY = "435678.901";
    record.strDepthList = "12.345*12.350#0";
    record.strDepth = "12.350";
    long i = 0;
    for (auto _ : state) {
        const long second = i++ % 86400;
        char time[32];
        std::snprintf(time, sizeof time, "%02ld:%02ld:%05.2f", second / 3600, second / 60 % 60,
                      static_cast<double>(second % 60));
        record.strTime = time;
        benchmark::DoNotOptimize(save.WriteOrgRecords(dir / "Ln3.org", record, true, false));
    }
    save.WriteOrgRecords({}, {}, true, true);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_WriteOrgRecord);

BENCHMARK_MAIN();
