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

#include "bench/bench_main.h"
#include "postprocess/adjust_files.h"
#include "postprocess/deal_deep_correction.h"
#include "postprocess/record_rewrite.h"
#include "geodesy/convert.h"
#include "geodesy/point_conversion.h"
#include "postprocess/tide_station_store.h"
#include "postprocess/ui/deal_deep_dlg.h"
#include "project/org_file_struct.h"

#include <QApplication>

namespace {

using namespace postprocess;

// Names the folder but does not create it; the writers below do that. The process id keeps two
// runs at the same time out of each other's files.
const std::filesystem::path& folder()
{
    static const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("bench_postprocess_" + std::to_string(::getpid()));
    return dir;
}

struct Cleanup {
    ~Cleanup() { std::filesystem::remove_all(folder()); }
} cleanup;

// Seconds are counted from midnight of March 1. Starting an hour before the next midnight makes
// even the smaller file change its date: sounding 36,000 falls on 86,400 s, which is March 2,
// 00:00.
constexpr double kStart = 23 * 3600.0; // 2026-03-01 23:00

// Counts whole days from March 1, so 90,000 s gives 2026-03-02. There is no step into April: the
// input must stay below 31 days.
std::string dateOf(double seconds)
{
    char text[24];
    std::snprintf(text, sizeof text, "2026-03-%02d", 1 + int(seconds / 86400));
    return text;
}

// Writes all that the run reads besides the soundings: the coordinate and depth corrections, two
// correction tables and three tide stations. The span is the length of the sounding file in
// seconds and sets how far the tide rows reach.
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
        // A row every ten minutes, from ten minutes before the first sounding to beyond the last
        // one, so that each sounding has a tide row on both sides in time.
        for (double t = kStart - 600; t <= kStart + span + 600; t += 600) {
            const double of = std::fmod(t, 86400.0);
            char time[16];
            std::snprintf(time, sizeof time, "%02d:%02d", int(of) / 3600, int(of) / 60 % 60);
            // The values swing between 180 and 420. Adding s shifts each station's curve, so the
            // three differ at the same moment and combining them is real work.
            station.rows.push_back({dateOf(t), time, 300.0 + 120.0 * std::sin(t / 22357.0 + s)});
        }
        WriteStationFile(StationPath(adjust, "S" + std::to_string(s + 1)), station);
    }
}

// A sampling file of n kept soundings, 0.1 s apart, written in blocks.
std::filesystem::path sourceOf(long n)
{
    // Remembers the files already made, so asking again for the same size costs no second writing.
    static std::map<long, std::filesystem::path> made;
    if (auto it = made.find(n); it != made.end())
        return it->second;
    // Each size has a folder of its own with Adjust and Data side by side; BM_CorrectionRun finds
    // Adjust by going up two levels from the returned path.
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
        // The track stays among the tide stations: over a million soundings y goes from 435,000 to
        // 438,500, while the stations lie between 434,900 and 438,600. The depth runs between 3
        // and 13.
        std::snprintf(line, sizeof line,
                      "P%07ld,%s,%02d:%02d:%05.2f,22.3015123456,113.5523456789,12.000,1.800,%.3f,%.3f,1.200,"
                      "4,0.012,0.020,1.6,0.9,1.3,12,0,TIME,1,%.2f,3.053,,,,1,0.000,0.000,0.000,0.000,0.000,0.000,\r\n",
                      k, dateOf(t).c_str(), int(of) / 3600, int(of) / 60 % 60, std::fmod(of, 60.0),
                      2558000.0 + 500.0 * std::sin(k * 1e-4), 435000.0 + 0.35 * k * 0.01, 3.0 + 10.0 * std::fabs(std::sin(k * 1e-3)));
        block += line;
        // Flushing at about 1 MiB keeps the generator's own memory small. It counts towards the
        // process's peak too, and a whole file held here would hide what the run itself needs.
        if (block.size() > (1 << 20)) {
            out << block;
            block.clear();
        }
    }
    // The last block is usually below the limit and would otherwise be lost. The stream closes on
    // return, before the caller opens the file.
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
    // The names match those given by writeAdjust: S1 to S3.
    for (int s = 1; s <= 3; ++s)
        engine.m_arrStationFiles.push_back(StationPath(adjust, "S" + std::to_string(s)).string());
    for (auto _ : state) {
        // The work file is prepared anew in each pass, before the options and the run, so every
        // pass starts again from the source.
        engine.PrepareWorkFile(source.string());
        engine.SetOptions(1, 1, 1, 1, 1, 0.5, 3);
        engine.Run();
        // One format was given, so exactly one result file is expected; a report with text in it
        // also counts as a failure.
        if (engine.m_arrResultFiles.size() != 1 || !engine.Report().empty())
            state.SkipWithError("the run did not write its result");
    }
    struct rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in kilobytes, so this counter is in units of 1024 x 1024 bytes, while
    // source_mb counts millions of bytes.
    state.counters["peak_rss_mb"] = double(usage.ru_maxrss) / 1024.0;
    state.counters["source_mb"] = double(std::filesystem::file_size(source)) / 1e6;
    state.SetItemsProcessed(state.iterations() * n);
}

} // namespace

// The smaller size comes first because the peak never falls again. Real time is used because
// waiting for the disk does not show in CPU time.
BENCHMARK(BM_CorrectionRun)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);


// ---- the sampling editor on a day's survey record file: 86,400 fixes a second apart, each with the
// eleven soundings recorded before it (about a million records), and its sampling file.

namespace {

// Written on the first call only. Here k is both the record number and the second of the day:
// 3,661 becomes 01:01:01.00.
const std::filesystem::path& dayFile()
{
    static const std::filesystem::path path = [] {
        std::filesystem::create_directories(folder());
        const auto org = folder() / "DAY.org";
        std::ofstream out(org, std::ios::binary);
        std::string depths;
        char buf[32];
        for (int k = 0; k < 86400; ++k) {
            project::OrgFileStruct r;
            r.strPtName = "P" + std::to_string(k);
            r.strDate = "2026-03-01";
            std::snprintf(buf, sizeof buf, "%02d:%02d:%05.2f", k / 3600, k / 60 % 60, double(k % 60));
            r.strTime = buf;
            std::snprintf(buf, sizeof buf, "%.3f", 3400000.0 + k * 1.5);
            r.strX = buf;
            std::snprintf(buf, sizeof buf, "%.3f", 500000.0 + std::sin(k * 1e-3) * 300.0);
            r.strY = buf;
            r.strH = "2.000";
            depths.clear();
            for (int j = 0; j < 12; ++j) {
                // The phase k * 12 + j runs on from one record to the next (11 ends the first, 12
                // begins the second), so the depths form one smooth curve between 9 and 15.
                std::snprintf(buf, sizeof buf, "%s%.2f", j ? "*" : "", 12.0 + 3.0 * std::sin((k * 12 + j) * 1e-3));
                depths += buf;
            }
            r.strDepthList = depths;
            // The record's own depth is the last item of its list, the text after the final star;
            // the eleven before it are the soundings between fixes.
            r.strDepth = depths.substr(depths.rfind('*') + 1);
            r.strMark = "1";
            out << r.FileLine();
        }
        return org;
    }();
    return path;
}

// One set of parameters for the editor and the rewrite. The control points below are projected
// with it too, so they fit the project they are used in.
ConvertPar dayProjection()
{
    ConvertPar par;
    par.dDa = 6378137.0;
    par.dDf = 298.257223563;
    par.dTCenter = 117.0;
    par.dTK = 1.0;
    par.dTy = 500000.0;
    return par;
}

// The day opened once with its sampling file saved beside it.
DealDeepEditor& savedDay()
{
    static DealDeepEditor editor = [] {
        DealDeepEditor e;
        e.Open(dayFile());
        e.Save(dayProjection());
        return e;
    }();
    return editor;
}

void BM_SamplingEditorOpenDay(benchmark::State& state)
{
    // Called ahead of the loop so that making the day and its sampling file is not timed, and the
    // open finds both files.
    savedDay();
    for (auto _ : state) {
        DealDeepEditor e;
        e.Open(dayFile());
        benchmark::DoNotOptimize(e.workRecords.data());
        state.counters["records"] = double(e.workRecords.size());
    }
}
BENCHMARK(BM_SamplingEditorOpenDay)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The two readers of the open on their own.
void BM_SamplingEditorReaders(benchmark::State& state)
{
    savedDay();
    for (auto _ : state) {
        // Argument 0 times the reader of the survey record file, argument 1 that of the sampling
        // file.
        if (state.range(0) == 0) {
            DealDeepRecords records;
            ReadSurveyRecords(dayFile(), records);
            benchmark::DoNotOptimize(records.data());
        } else {
            SamplingFileContent content;
            ReadSamplingFile(SiblingFile(dayFile(), "dep"), content);
            benchmark::DoNotOptimize(content.records.data());
        }
    }
}
BENCHMARK(BM_SamplingEditorReaders)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_SamplingEditorSaveDay(benchmark::State& state)
{
    // The records are already loaded and the file already exists, so the loop times only saving
    // over it.
    DealDeepEditor& e = savedDay();
    for (auto _ : state)
        benchmark::DoNotOptimize(e.Save(dayProjection()).bSaved);
}
BENCHMARK(BM_SamplingEditorSaveDay)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// A whole paint of the editor's window (display lists and drawing) at a time scale (px per cs,
// times 4) and a horizontal scroll position.
void BM_SamplingEditorRedraw(benchmark::State& state)
{
    // Built once and never deleted, so all scales and positions share one loaded day and no widget
    // is destroyed after the application object.
    static ui::CDealDeep* dialog = [] {
        auto* d = new ui::CDealDeep({folder(), dayProjection()});
        // Answers any question with 0 at once; a message box would wait for a user. It has to be
        // set before the file is opened.
        d->Ask = [](int, const QString&, int) { return 0; };
        d->resize(1920, 1080);
        d->OpenFile(dayFile());
        d->show();
        return d;
    }();
    DealDeepView& view = dialog->Editor().view;
    view.dTimeScale = double(state.range(0)) / 4.0;
    // One paint at the new scale is done outside the timing, before the scroll position is set.
    dialog->Canvas()->grab();
    view.SetHorizontalPosition(int(state.range(1)));
    for (auto _ : state) {
        const QPixmap frame = dialog->Canvas()->grab();
        benchmark::DoNotOptimize(frame.cacheKey());
    }
}
BENCHMARK(BM_SamplingEditorRedraw)
    ->ArgsProduct({{1, 4, 16}, {0, 500, 1000}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();


// ---- the coordinate rewrite of a day's survey record file: 86,400 records of 35 fields, one a
// second, through the project's chain corrected by four parameters and a height fitting solved
// from control points. The wizard runs it on the user-interface thread under the wait cursor.

const std::filesystem::path& rewriteDayFile()
{
    static const std::filesystem::path path = [] {
        const auto dir = folder() / "rewrite";
        std::filesystem::create_directories(dir);
        std::string text;
        char line[512];
        for (int k = 0; k < 86400; ++k) {
            // Stays between 5 and 55, so the seconds never reach 60. They are split into two whole
            // digits and five decimals to fit the packed degrees, minutes and seconds: 5.0 in the
            // first record gives 31.100500000.
            const double sec = 5.0 + 50.0 * std::fabs(std::sin(k * 1e-4));
            const int whole = int(sec), fraction = int((sec - whole) * 1e5);
            std::snprintf(line, sizeof line,
                          "P%d,2026-03-01,%02d:%02d:%02d.00,31.%02d%02d%05d,117.%02d%02d%05d,%.3f,1.800,0.000,0.000,"
                          "0.000,4,0.012,0.020,1.6,0.9,1.3,12,0,TIME,1,12.34*12.40,12.40,,,,1,0.000,0.000,0.000,0.000,"
                          "0.000,0.000,45.20,2.31,0.002,\r\n",
                          k, k / 3600, k / 60 % 60, k % 60, 10 + k % 7, whole, fraction, 20 + k % 5, whole, fraction,
                          12.0 + k * 1e-5);
            text += line;
        }
        // The temporary stream closes at the end of this statement, so the file is complete before
        // anyone reads it.
        std::ofstream(dir / "DAY.org", std::ios::binary) << text;
        std::string cot;
        const char* points[] = {"31.1200000000,117.2200000000", "31.1500000000,117.2500000000",
                                "31.1000000000,117.2600000000", "31.1400000000,117.2000000000"};
        CConvert projector;
        for (int k = 0; k < 4; ++k) {
            double x = 0, y = 0, h = 0;
            const std::string where = points[k];
            // atof stops at the comma, so the first call reads the latitude and the second,
            // started behind the comma, the longitude.
            const double lat = std::atof(where.c_str()), lon = std::atof(where.c_str() + where.find(',') + 1);
            projector.Wgs84ToLocalPlane(DmsToDegrees(lat), DmsToDegrees(lon), 20.0, dayProjection(), &x, &y, &h);
            // The plane values are moved by a small known amount, slightly different for each
            // point, so the solution has something to correct. K3 gets x + 1.23, y - 0.8 and
            // height 20 - 3.1 - 0.06 = 16.84.
            std::snprintf(line, sizeof line, "K%d,%.3f,%.3f,%.3f,%s,20.000,,,Y,Y,\r\n", k, x + 1.2 + k * 0.01,
                          y - 0.8, 20.0 - 3.1 - k * 0.02, where.c_str());
            cot += line;
        }
        std::ofstream(dir / "K.cot", std::ios::binary) << cot;
        return dir / "DAY.org";
    }();
    return path;
}

void BM_RecordRewriteDay(benchmark::State& state)
{
    RewriteSettings settings;
    settings.project = dayProjection();
    settings.source = RewriteSource::ControlPoints;
    // The first call of rewriteDayFile writes both files, so they exist before the timing starts.
    settings.controlFile = rewriteDayFile().parent_path() / "K.cot";
    for (auto _ : state)
        if (RewriteRecordFile(settings, rewriteDayFile()) != RewriteResult::Rewritten)
            state.SkipWithError("the rewrite failed");
    state.counters["lines_per_s"] = benchmark::Counter(86400.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RecordRewriteDay)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWith<QApplication>(argc, argv);
}
