// The layout geometry at the sizes a survey office meets: a channel layout along a 1,000-point
// axis (about 50 km, cross lines every 10 m), 10,000 parallel lines cut by a 1,000-vertex concave
// area, and the area layout of 5,000 lines in a 1,000-vertex boundary from its input to the layer
// (the dialog's OK; it should take well under 50 ms). One thread, the benchmark's own.
#include <benchmark/benchmark.h>
#include <cmath>
#include <numbers>

#include "planning/area_layouts.h"
#include "planning/channel_layout.h"
#include "planning/sea_route.h"

using namespace planning;

namespace {

// A gently winding axis: 1,000 points 50 m apart.
std::vector<XY> WindingAxis()
{
    std::vector<XY> axis;
    double x = 3400000.0, y = 500000.0, a = 0.3;
    for (int i = 0; i < 1000; ++i) {
        axis.push_back(XY{{}, x, y, 0.0});
        a += 0.2 * std::sin(i * 0.05);
        x += 50.0 * std::cos(a);
        y += 50.0 * std::sin(a);
    }
    return axis;
}

// A star-shaped ring of 1,000 vertices about 10 km across.
std::vector<XY> StarArea()
{
    std::vector<XY> ring;
    for (int i = 0; i < 1000; ++i) {
        const double a = 2.0 * std::numbers::pi * i / 1000.0;
        const double r = 5000.0 * (0.8 + 0.2 * std::sin(i * 0.7));
        ring.push_back(XY{{}, 3400000.0 + r * std::cos(a), 500000.0 + r * std::sin(a), 0.0});
    }
    return ring;
}

// A round ring of 1,000 vertices 10 km across: one piece per scan line.
std::vector<XY> RoundArea()
{
    std::vector<XY> ring;
    for (int i = 0; i < 1000; ++i) {
        const double a = 2.0 * std::numbers::pi * i / 1000.0;
        ring.push_back(XY{{}, 3400000.0 + 5000.0 * std::cos(a), 500000.0 + 5000.0 * std::sin(a), 0.0});
    }
    return ring;
}

void BM_ChannelLayout(benchmark::State& state)
{
    const std::vector<XY> axis = WindingAxis();
    std::size_t entities = 0;
    for (auto _ : state) {
        ChannelInput in{axis, 20.0, 40.0, 10.0, true};
        const LayoutEntities out = ChannelLayout(in, 0, LayoutStyle{});
        entities = out.Count();
        benchmark::DoNotOptimize(out);
    }
    state.counters["entities"] = double(entities);
}
BENCHMARK(BM_ChannelLayout)->Unit(benchmark::kMillisecond);

void BM_ClipLinesToArea(benchmark::State& state)
{
    CSeaRoute route;
    route.arrArea = StarArea();
    for (auto _ : state) {
        route.ClipLinesToArea(0.6, 1.0); // 10,000 lines 1 m apart
        benchmark::DoNotOptimize(route.arrResults.data());
    }
    state.counters["lines"] = double(route.arrResults.size());
}
BENCHMARK(BM_ClipLinesToArea)->Unit(benchmark::kMillisecond);

void BM_AreaLayoutToLayer(benchmark::State& state)
{
    const AreaLayoutInput in{RoundArea(), 2.0, 33.0, true}; // 10 km across: 5,000 lines
    std::size_t lines = 0;
    for (auto _ : state) {
        chart::CLayer layer;
        const auto out = AreaLayout(in, LayoutStyle{});
        AppendLayout(layer, *out);
        lines = out->lines.size();
        benchmark::DoNotOptimize(layer);
    }
    state.counters["lines"] = double(lines);
}
BENCHMARK(BM_AreaLayoutToLayer)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
