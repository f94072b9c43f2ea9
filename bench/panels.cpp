// One paint of the live data panel (graphic mode, 56 satellites, a full depth curve) and of the depth
// trace (a full 300-s buffer from a 10 Hz receiver), 300 × 600 pixels, offscreen: what each fix
// costs the user-interface thread.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <string>

#include "bench/bench_main.h"
#include "shell/ui/data_view.h"
#include "shell/ui/depth_trace.h"
#include "shell/ui/panel_host.h"

namespace {

// A host with fixed answers: from one paint to the next only the depth and the fix time change, so
// the timings compare like with like.
class BenchHost : public CPanelHost {
public:
    // Only the depth key reads the changeable member; each other key gets the same number text, so
    // no value is left blank.
    std::string LiveValue(std::string_view key) const override
    {
        if (key == "水 深")
            return depth;
        return "12345.678";
    }
    bool TableMode() const override { return false; }
    void SetTableMode(bool) override {}
    std::filesystem::path ProjectFolder() const override { return {}; }
    bool Recording() const override { return false; }
    double Draft() const override { return 1.2; }
    bool ShowDraft() const override { return true; }
    double ElevationMask() const override { return 10; }
    unsigned DepthTextColor() const override { return 0x00FF00; }
    std::string depth = "12.5";
};

// Turns running seconds into a clock time counted from 10:00. For 3725.5 the hour is 10 + 1, the
// minute 62 % 60 = 2 and the seconds 3725.5 - 3720 = 5.5. The hour does not wrap, so the input has
// to stay below 50,400.
GpsTimeOfDay timeAt(double seconds)
{
    GpsTimeOfDay t;
    t.hour = 10 + int(seconds / 3600);
    t.minute = int(seconds / 60) % 60;
    t.seconds = seconds - 60 * int(seconds / 60);
    return t;
}

void BM_DataViewGraphicPaint(benchmark::State& state)
{
    BenchHost host;
    CDataView view(host);
    view.resize(300, 600);
    std::vector<SkySatellite> satellites;
    // The numbers run from 1 to 32 and then go on from 65; the remainders keep the two angles
    // within 0 to 89 and 0 to 359.
    for (int i = 0; i < CDataView::kMaxSkySatellites; ++i)
        satellites.push_back({i < 32 ? i + 1 : 65 + i - 32, (i * 7) % 90, (i * 37) % 360, i % 2 == 0});
    QImage image(view.size(), QImage::Format_RGB32);
    double t = 0;
    // Fill the 60-s curve at 10 Hz first.
    for (; t < 61; t += 0.1) {
        view.TakeFix(timeAt(t), satellites);
        QPainter p(&image);
        view.Render(p, view.size());
    }
    // The clock goes on from the filling loop, so the history stays in time order. The depth is a
    // sawtooth from 10 to 15 (at t = 63 it is 13), which keeps the curve moving.
    for (auto _ : state) {
        t += 0.1;
        host.depth = std::to_string(10 + std::fmod(t, 5));
        view.TakeFix(timeAt(t), satellites);
        QPainter p(&image);
        view.Render(p, view.size());
    }
    state.counters["samples"] = double(view.History().Samples().size());
}
BENCHMARK(BM_DataViewGraphicPaint)->Unit(benchmark::kMillisecond);

void BM_DepthTracePaint(benchmark::State& state)
{
    BenchHost host;
    CToolBarFathomix_DOCK trace(host, nullptr);
    trace.resize(300, 600);
    QImage image(trace.size(), QImage::Format_RGB32);
    double t = 0;
    // Runs one second past the 300-s buffer, 1,204 fixes in all, so the timed paints start with it
    // full.
    for (; t < 301; t += 0.25) {
        host.depth = std::to_string(10 + std::fmod(t, 5));
        trace.TakeFixTime(timeAt(t));
        QPainter p(&image);
        trace.Render(p, trace.size());
    }
    for (auto _ : state) {
        t += 0.25;
        host.depth = std::to_string(10 + std::fmod(t, 5));
        trace.TakeFixTime(timeAt(t));
        QPainter p(&image);
        trace.Render(p, trace.size());
    }
    state.counters["samples"] = double(trace.History().Samples().size());
}
BENCHMARK(BM_DepthTracePaint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Qt needs its application object before a widget is built, hence this runner instead of
    // BENCHMARK_MAIN.
    return RunBenchmarksWith<QApplication>(argc, argv);
}
