// The chart's files: importing a generated DXF of about 50 MB (lines, texts, polylines and arcs, a
// block inserted many times), loading 1e6 record lines as tracks, and saving and loading the graphics
// files of 10,000 entities.
//
// Import: bytes per second through reading and block placement, and the process's peak resident
// memory after it (the reader holds one entity at a time, so it must stay far below the file size
// plus the entities made). Tracks: record lines per second from the loader's worker to the layer, and
// the longest single hand-over on the consuming (user-interface) side, which must not grow with the
// file; and one hand-over of a loader batch alone, into an empty layer and into one of 1e6 points.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "chart/dxf_import.h"
#include "chart/sg_files.h"
#include "chart/track_files.h"

using namespace chart;
namespace fs = std::filesystem;

namespace {

fs::path benchFolder()
{
    const fs::path p = fs::temp_directory_path() / ("chart_files_bench_" + std::to_string(::getpid()));
    fs::create_directories(p);
    return p;
}

const fs::path& folder()
{
    static const fs::path p = benchFolder();
    return p;
}

double peakResidentMegabytes()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

// About target bytes of ENTITIES, with a small block inserted every hundredth entity.
fs::path makeDxf(std::size_t target)
{
    const fs::path path = folder() / "big.dxf";
    std::ofstream out(path, std::ios::binary);
    out << "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  0\nENDSEC\n"
           "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n  0\nLAYER\n  2\nL1\n 62\n3\n  0\nENDTAB\n  0\nENDSEC\n"
           "  0\nSECTION\n  2\nBLOCKS\n  0\nBLOCK\n  2\nMARK\n 10\n0\n 20\n0\n"
           "  0\nLINE\n  8\nL1\n 10\n0\n 20\n0\n 11\n1\n 21\n1\n  0\nCIRCLE\n  8\nL1\n 10\n0\n 20\n0\n 40\n0.5\n"
           "  0\nENDBLK\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n";
    char buf[512];
    for (std::size_t i = 0; static_cast<std::size_t>(out.tellp()) < target; ++i) {
        const double e = 500000.0 + static_cast<double>(i % 1000), n = 3400000.0 + static_cast<double>(i / 1000);
        int len = 0;
        switch (i % 4) {
        case 0:
            len = std::snprintf(buf, sizeof buf, "  0\nLINE\n  8\nL1\n 62\n5\n 10\n%.4f\n 20\n%.4f\n 30\n0.0\n 11\n%.4f\n 21\n%.4f\n 31\n0.0\n",
                                e, n, e + 1, n + 1);
            break;
        case 1:
            len = std::snprintf(buf, sizeof buf, "  0\nTEXT\n  8\nL1\n 10\n%.4f\n 20\n%.4f\n 40\n2.5\n  1\nD%zu\n 50\n30\n", e, n, i);
            break;
        case 2:
            len = std::snprintf(buf, sizeof buf,
                                "  0\nLWPOLYLINE\n  8\nL1\n 90\n3\n 70\n0\n 10\n%.4f\n 20\n%.4f\n 10\n%.4f\n 20\n%.4f\n 10\n%.4f\n 20\n%.4f\n",
                                e, n, e + 2, n, e + 2, n + 2);
            break;
        default:
            len = i % 100 == 3
                      ? std::snprintf(buf, sizeof buf, "  0\nINSERT\n  8\nL1\n  2\nMARK\n 10\n%.4f\n 20\n%.4f\n 50\n45\n", e, n)
                      : std::snprintf(buf, sizeof buf, "  0\nARC\n  8\nL1\n 10\n%.4f\n 20\n%.4f\n 40\n3\n 50\n10\n 51\n80\n", e, n);
        }
        out.write(buf, len);
    }
    out << "  0\nENDSEC\n  0\nEOF\n";
    return path;
}

void BM_DxfImport(benchmark::State& state)
{
    static const fs::path path = makeDxf(50u << 20);
    const auto bytes = static_cast<std::int64_t>(fs::file_size(path));
    std::size_t entities = 0;
    for (auto _ : state) {
        const DxfImport r = ImportDxfFile(path);
        if (!r.result.ok())
            state.SkipWithError(r.result.message.c_str());
        entities = r.entities.lines.size() + r.entities.texts.size() + r.entities.plines.size() + r.entities.arcs.size();
        benchmark::DoNotOptimize(entities);
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["entities"] = static_cast<double>(entities);
    state.counters["file_MB"] = static_cast<double>(bytes) / 1048576.0;
    state.counters["peak_RSS_MB"] = peakResidentMegabytes();
}
BENCHMARK(BM_DxfImport)->Unit(benchmark::kMillisecond)->Iterations(2);

std::vector<fs::path> makeRecordFiles(std::size_t lines, std::size_t files)
{
    std::vector<fs::path> paths;
    char buf[512];
    for (std::size_t f = 0; f < files; ++f) {
        const fs::path path = folder() / ("track" + std::to_string(f) + ".org");
        std::ofstream out(path, std::ios::binary);
        for (std::size_t i = 0; i < lines / files; ++i) {
            const int len = std::snprintf(buf, sizeof buf,
                                          "P%zu,2026-12-17,08:%02zu:%05.2f,30.1,114.2,12.5,1.800,%.3f,%.3f,1.500,RTK,0.010,0.020,"
                                          "1.2,0.8,1.0,14,0,TIME,1,12.30#0,12.30,,,,%s,,,,,,,,0.0,3.2,0.0,\r\n",
                                          i, i / 600 % 60, static_cast<double>(i % 600) / 10.0, 3400000.0 + static_cast<double>(i) * 0.1,
                                          500000.0 + static_cast<double>(i % 100), i % 10 == 0 ? "1" : "");
            out.write(buf, len);
        }
        paths.push_back(path);
    }
    return paths;
}

void BM_TrackLoad(benchmark::State& state)
{
    static const std::vector<fs::path> files = makeRecordFiles(1000000, 4);
    double longestHandOver = 0;
    std::size_t handOvers = 0;
    for (auto _ : state) {
        CLayer layer;
        TrackLoader loader;
        loader.Start(files, {});
        bool done = false;
        while (!done) {
            std::vector<TrackLoader::Batch> batches = loader.TakeBatches(done, 1); // as the view: one a turn
            const auto start = std::chrono::steady_clock::now();
            for (TrackLoader::Batch& b : batches)
                layer.m_points.m_points.Append(std::move(b.points));
            const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
            if (!batches.empty()) {
                longestHandOver = std::max(longestHandOver, us);
                ++handOvers;
            }
            if (!done && batches.empty())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        benchmark::DoNotOptimize(layer.m_points.m_points.Count());
    }
    state.SetItemsProcessed(state.iterations() * 1000000);
    state.counters["longest_hand_over_us"] = longestHandOver;
    state.counters["hand_overs"] = static_cast<double>(handOvers) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TrackLoad)->Unit(benchmark::kMillisecond)->Iterations(2);

// One hand-over alone: a loader batch of kBatchPoints parsed points appended to the layer, as the
// view does on the user-interface thread, into a layer already holding range(0) points. Its time is
// the longest the chart's thread is held per batch, and must not grow with the points already there.
void BM_TrackHandOver(benchmark::State& state)
{
    std::vector<SurveyPoint> parsed;
    parsed.reserve(TrackLoader::kBatchPoints);
    for (std::size_t i = 0; i < TrackLoader::kBatchPoints; ++i)
        parsed.push_back(ParseRecordLine("P" + std::to_string(i) +
                                         ",2026-12-17,08:00:00.00,30.1,114.2,12.5,1.800," +
                                         std::to_string(3400000.0 + static_cast<double>(i) * 0.1) +
                                         ",500000.000,1.500,RTK,0.010,0.020,1.2,0.8,1.0,14,0,TIME,1,12.30,,,,," +
                                         (i % 10 == 0 ? "1" : "")));
    CLayer layer;
    for (std::size_t held = 0; held < static_cast<std::size_t>(state.range(0)); held += parsed.size())
        layer.m_points.m_points.Append(std::vector<SurveyPoint>(parsed));
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<SurveyPoint> batch = parsed;
        state.ResumeTiming();
        layer.m_points.m_points.Append(std::move(batch));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(TrackLoader::kBatchPoints));
    state.counters["batch"] = static_cast<double>(TrackLoader::kBatchPoints);
}
BENCHMARK(BM_TrackHandOver)->Arg(0)->Arg(1000000)->Unit(benchmark::kMicrosecond)->Iterations(50);

void fillLayer(CLayer& layer, int count)
{
    for (int i = 0; i < count / 5; ++i) {
        const double n = 3400000.0 + i, e = 500000.0 + i;
        SurveyText t;
        t.font = "宋体", t.size = 10.5, t.text = "水深" + std::to_string(i), t.anchor = {"", n, e, 0};
        layer.m_texts.m_texts.Append(t);
        SurveyLine l;
        l.name = "L" + std::to_string(i), l.start = {"", n, e, 0}, l.end = {"", n + 10, e + 10, 0};
        layer.m_lines.m_lines.Append(l);
        auto p = std::make_shared<CDrawSurveyBasePLine>();
        p->name = "P" + std::to_string(i);
        for (int k = 0; k < 10; ++k)
            p->vertices.push_back({"", n + k, e - k, 0});
        layer.m_plines.m_plines.Append(p);
        RefPoint r;
        r.point = {"K" + std::to_string(i), n, e, 0}, r.code = "KZ";
        layer.m_refPoints.m_refPoints.Append(r);
        SurveyArc a;
        a.centre = {"", n, e, 0}, a.radius = 5, a.startAzimuth = 10, a.endAzimuth = 100, a.name = "A";
        CDrawSurveyArc::CompleteArc(a);
        layer.m_arcs.m_arcs.Append(a);
    }
}

void BM_SgSave(benchmark::State& state)
{
    CLayer layer;
    fillLayer(layer, 10000);
    const fs::path dir = folder() / "sg";
    fs::create_directories(dir);
    for (auto _ : state)
        benchmark::DoNotOptimize(SaveGraphicsFiles(dir, layer));
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_SgSave)->Unit(benchmark::kMillisecond);

void BM_SgLoad(benchmark::State& state)
{
    CLayer layer;
    fillLayer(layer, 10000);
    const fs::path dir = folder() / "sg";
    fs::create_directories(dir);
    SaveGraphicsFiles(dir, layer);
    for (auto _ : state) {
        GraphicsFiles f = LoadGraphicsFiles(dir, {});
        benchmark::DoNotOptimize(f.Count());
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_SgLoad)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    fs::remove_all(folder(), ec);
    return 0;
}
