// The per-fix cost of steering: the automatic lock's search of the first layer holding 10,000
// lines, polylines (five segments each) and arcs, followed by the line guidance of the locked line;
// and one 1920 x 1080 chart frame with every overlay (grid and labels, scale bar, vessel, locked
// line, guide line, working range) over an unrotated and a rotated chart of the same layer, and
// over an empty layer.
#include <QGuiApplication>
#include <QImage>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <random>

#include "bench/bench_main.h"
#include "acquisition/guidance.h"
#include "chart/chart_frame.h"
#include "chart/line_lock.h"

using namespace chart;

namespace {

constexpr double kNorth = 3400000.0, kEast = 500000.0;
constexpr int kEntities = 10000;

XY at(double x, double y)
{
    XY p;
    p.x = x, p.y = y;
    return p;
}

// Lines, polylines and arcs in equal parts, scattered over 3 km by 2 km.
std::shared_ptr<CLayer> buildLayer()
{
    auto layer = std::make_shared<CLayer>();
    std::mt19937 random(7);
    std::uniform_real_distribution<double> north(0, 2000), east(0, 3000), turn(0, 6.283);
    layer->m_lines.m_lines.Modify([&](auto& lines) {
        for (int i = 0; i < kEntities / 3; ++i) {
            SurveyLine l;
            l.name = "L" + std::to_string(i);
            const double x = kNorth + north(random), y = kEast + east(random), a = turn(random);
            l.start = at(x, y), l.end = at(x + 100 * std::cos(a), y + 100 * std::sin(a));
            lines.push_back(l);
        }
    });
    layer->m_plines.m_plines.Modify([&](auto& plines) {
        for (int i = 0; i < kEntities / 3; ++i) {
            auto p = std::make_shared<CDrawSurveyBasePLine>();
            double x = kNorth + north(random), y = kEast + east(random);
            for (int v = 0; v < 6; ++v, x += 20, y += 15 * ((v % 2) ? 1 : -1))
                p->vertices.push_back(at(x, y));
            plines.push_back(p);
        }
    });
    layer->m_arcs.m_arcs.Modify([&](auto& arcs) {
        for (int i = kEntities / 3 * 2; i < kEntities; ++i) {
            SurveyArc a;
            const double x = kNorth + north(random), y = kEast + east(random), r = 50;
            a.centre = at(x, y), a.radius = r;
            a.startPoint = at(x + r, y), a.endPoint = at(x, y + r);
            a.startAzimuth = 0, a.endAzimuth = 90;
            arcs.push_back(a);
        }
    });
    return layer;
}

void BM_LockAndGuidancePerFix(benchmark::State& state)
{
    const auto layer = buildLayer();
    shell::LineLockInfo info;
    std::mt19937 random(3);
    std::uniform_real_distribution<double> north(0, 2000), east(0, 3000);
    for (auto _ : state) {
        const acquisition::GuidanceFix fix{kNorth + north(random), kEast + east(random), 0, 45, 2, 1};
        const LockTarget t = FindNearestLockTarget(*layer, fix.x, fix.y, 5.0);
        acquisition::ApplyLockTarget(info, t);
        if (info.kind == 2)
            acquisition::UpdateArcNavInfo(info, fix, 0);
        else
            acquisition::UpdateLineNavInfo(info, fix, {}, 0);
        benchmark::DoNotOptimize(info.gps1.offset);
    }
}
BENCHMARK(BM_LockAndGuidancePerFix)->Unit(benchmark::kMicrosecond);

void BM_FrameWithOverlays(benchmark::State& state)
{
    // The second argument 0 leaves the layer empty: the overlays' own share of a frame.
    const auto layer = state.range(1) ? buildLayer() : std::make_shared<CLayer>();
    FrameInputs in;
    in.client = QSize(1920, 1080);
    in.transform.scale = 2.0;
    in.transform.rotation = static_cast<double>(state.range(0));
    in.transform.originX = kNorth + 1000, in.transform.originY = kEast + 1500;
    in.transform.screenX = 960, in.transform.screenY = 540;
    in.gridSpacing = 200;
    in.vesselShown = true;
    in.vesselX = kNorth + 1000, in.vesselY = kEast + 1500;
    in.vesselOutline = {{in.vesselX, in.vesselY - 10, in.vesselX + 20, in.vesselY},
                        {in.vesselX + 20, in.vesselY, in.vesselX, in.vesselY + 10}};
    in.lockKind = 1;
    in.lockStart = at(kNorth + 900, kEast + 1000), in.lockEnd = at(kNorth + 900, kEast + 2000);
    in.guideLine = true;
    in.targetX = kNorth + 1200, in.targetY = kEast + 1600;
    in.showWorkRange = true;
    in.workRange = {kNorth, kEast, kNorth + 2000, kEast + 3000};
    QImage image;
    for (auto _ : state) {
        // Unrotated the layer comes from the renderer's image (none here); rotated it is drawn.
        ComposeChartFrame(image, in, layer.get(), nullptr);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_FrameWithOverlays)->ArgsProduct({{0, 30}, {1, 0}})->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWith<QGuiApplication>(argc, argv);
}
