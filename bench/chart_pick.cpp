// A click's pick on a busy chart: 10,000 entities of every kind and 1e6 survey points in the first
// layer, the view showing a tenth of the area; a click that hits nothing (every kind is tried),
// with and without the survey points. One thread, the user-interface thread's work for one click.
#include <benchmark/benchmark.h>
#include <memory>
#include <random>

#include "chart/entity_pick.h"

using namespace chart;

namespace {

constexpr double kNorth = 3400000.0, kEast = 500000.0;

std::shared_ptr<CLayer> BusyLayer()
{
    auto layer = std::make_shared<CLayer>();
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> n(0.0, 2000.0), e(0.0, 3000.0);
    auto at = [&] { return XY{"", kNorth + n(rng), kEast + e(rng), 0.0}; };
    for (int i = 0; i < 2000; ++i) {
        SurveyLine l;
        l.start = at(), l.end = at();
        layer->m_lines.m_lines.Append(l);
        SurveyText t;
        t.anchor = at();
        layer->m_texts.m_texts.Append(t);
        RefPoint r;
        r.point = at();
        layer->m_refPoints.m_refPoints.Append(r);
        auto p = std::make_shared<CDrawSurveyBasePLine>();
        for (int k = 0; k < 5; ++k)
            p->vertices.push_back(at());
        layer->m_plines.m_plines.Append(p);
        SurveyArc a;
        a.centre = at(), a.radius = 20, a.startPoint = at(), a.midPoint = at(), a.endPoint = at();
        layer->m_arcs.m_arcs.Append(a);
    }
    std::vector<SurveyPoint> points(1000000);
    for (std::size_t i = 0; i < points.size(); ++i) {
        points[i].x = kNorth + double(i % 2000);
        points[i].y = kEast + double(i / 2000) * 6.0;
    }
    layer->m_points.m_points.Append(std::move(points));
    return layer;
}

void BM_PickNothing(benchmark::State& state)
{
    static const std::shared_ptr<CLayer> layer = BusyLayer();
    PickView view;
    view.transform.scale = 0.5; // metres per pixel: 960 m by 540 m of a 1920 x 1080 window
    view.transform.originX = kNorth + 1000.0, view.transform.originY = kEast + 1500.0;
    view.transform.screenX = 960, view.transform.screenY = 540;
    view.client = QRect(0, 0, 1920, 1080);
    const bool withSurveyPoints = state.range(0) != 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(HitTest(*layer, view, QPoint(-100, -100), withSurveyPoints));
}
BENCHMARK(BM_PickNothing)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
