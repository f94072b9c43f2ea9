// The per-fix cost of steering and the chart's frames:
// - the automatic lock's search of the first layer holding 10,000 lines, polylines (five segments
//   each) and arcs, followed by the line guidance of the locked line;
// - the same through the chart view: CGraphView::OnNewFix (vessel, automatic lock, frame request)
//   and the guidance of what it locked, nothing locked before each fix so that every fix searches;
// - one 1920 x 1080 chart frame with every overlay (grid and labels, scale bar, vessel, locked
//   line, guide line, working range) over an unrotated and a rotated chart of the same layer, and
//   over an empty layer; and the unrotated frame with the renderer's image of the layer copied in;
// - the longest stall of the user-interface thread while the view's renderer draws a layer of a
//   million survey points: zoom steps, then fixes and paints of the window at the rates they come
//   with the thread idle between, each timed on its own ("longest_us" the worst, per operation in
//   "fix_us", "zoom_us", "paint_us"); an iteration is a zoom's wait for its render, the longest in
//   "render_ms", "renders" of them for the "zooms" that started them. On one processor
//   (taskset -c 0) the render still ends within seconds while no pause reaches a 60 Hz frame.
#include <QApplication>
#include <QImage>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <thread>

#include "bench/bench_main.h"
#include "acquisition/guidance.h"
#include "chart/chart_frame.h"
#include "chart/line_lock.h"
#include "chart/ui/graph_view.h"

using namespace chart;
using namespace chart::view_commands;

namespace {

constexpr double kNorth = 3400000.0, kEast = 500000.0;
constexpr int kEntities = 10000;
constexpr QSize kWindow(1920, 1080);

XY at(double x, double y)
{
    XY p;
    p.x = x, p.y = y;
    return p;
}

// Lines, polylines and arcs in equal parts, scattered over 3 km by 2 km.
void addEntities(CLayer& layer)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> north(0, 2000), east(0, 3000), turn(0, 6.283);
    layer.m_lines.m_lines.Modify([&](auto& lines) {
        for (int i = 0; i < kEntities / 3; ++i) {
            SurveyLine l;
            l.name = "L" + std::to_string(i);
            const double x = kNorth + north(random), y = kEast + east(random), a = turn(random);
            l.start = at(x, y), l.end = at(x + 100 * std::cos(a), y + 100 * std::sin(a));
            lines.push_back(l);
        }
    });
    layer.m_plines.m_plines.Modify([&](auto& plines) {
        for (int i = 0; i < kEntities / 3; ++i) {
            auto p = std::make_shared<CDrawSurveyBasePLine>();
            double x = kNorth + north(random), y = kEast + east(random);
            for (int v = 0; v < 6; ++v, x += 20, y += 15 * ((v % 2) ? 1 : -1))
                p->vertices.push_back(at(x, y));
            p->name = "P" + std::to_string(i);
            plines.push_back(p);
        }
    });
    layer.m_arcs.m_arcs.Modify([&](auto& arcs) {
        for (int i = kEntities / 3 * 2; i < kEntities; ++i) {
            SurveyArc a;
            a.name = "A" + std::to_string(i);
            const double x = kNorth + north(random), y = kEast + east(random), r = 50;
            a.centre = at(x, y), a.radius = r;
            a.startPoint = at(x + r, y), a.endPoint = at(x, y + r);
            a.startAzimuth = 0, a.endAzimuth = 90;
            arcs.push_back(a);
        }
    });
}

std::shared_ptr<CLayer> buildLayer()
{
    auto layer = std::make_shared<CLayer>();
    addEntities(*layer);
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
    in.vessel.outline = {{in.vesselX, in.vesselY - 10, in.vesselX + 20, in.vesselY},
                         {in.vesselX + 20, in.vesselY, in.vesselX, in.vesselY + 10}};
    in.vessel.gps1Antenna = in.vessel.gps1Point = at(in.vesselX, in.vesselY);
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

void addTrack(CLayer& layer, std::size_t count)
{
    std::vector<SurveyPoint> points(count);
    for (std::size_t i = 0; i < count; ++i) {
        points[i].x = kNorth + double(i / 3000) * 2.0;
        points[i].y = kEast + double(i % 3000);
        points[i].solution = i % 97 ? "固定解" : "浮点解";
    }
    layer.m_points.m_points.Append(std::move(points));
}

project::ProjectSettings windowSettings()
{
    project::ProjectSettings s;
    s.GraphScale = 3300.0 / kWindow.width();
    s.GraphCellPixel = 100, s.GraphCellLength = 100 * s.GraphScale;
    s.GraphX1 = kNorth + 1000, s.GraphY1 = kEast + 1500;
    s.GraphX2 = kWindow.width() / 2, s.GraphY2 = kWindow.height() / 2;
    return s;
}

// The view with the survey's side of the guidance: the lock goes into the frame's record, and the
// guidance of the locked line or arc follows every fix.
struct GuidedView {
    project::ProjectSettings settings = windowSettings();
    ui::CGraphView view{settings};
    shell::LineLockInfo info;
    acquisition::GuidanceFix fix;

    GuidedView()
    {
        view.resize(kWindow);
        view.show(); // the client size reaches the view and its renderer with the first resize event
        QCoreApplication::processEvents();
        ui::GuidanceLink link;
        link.state = [this] {
            ui::GuidanceView g;
            g.autoSelLine = true;
            g.lockDistance = 5.0;
            return g; // nothing locked: every fix searches
        };
        link.lockChanged = [this](const LockTarget& t) { acquisition::ApplyLockTarget(info, t); };
        view.SetGuidanceLink(std::move(link));
    }
    void OnFix(double x, double y)
    {
        fix = {x, y, 0, 45, 2, 1};
        view.OnNewFix({x, y, x, y, 45.0}, 0);
        if (info.kind == 2)
            acquisition::UpdateArcNavInfo(info, fix, 0);
        else
            acquisition::UpdateLineNavInfo(info, fix, {}, 0);
    }
};

void BM_OnNewFixWithGuidance(benchmark::State& state)
{
    GuidedView g;
    addEntities(*g.view.Layer(0));
    std::mt19937 random(3);
    std::uniform_real_distribution<double> north(0, 2000), east(0, 3000);
    for (auto _ : state) {
        g.OnFix(kNorth + north(random), kEast + east(random));
        benchmark::DoNotOptimize(g.info.gps1.offset);
    }
}
BENCHMARK(BM_OnNewFixWithGuidance)->Unit(benchmark::kMicrosecond);

// The whole unrotated frame as the view composes it: the renderer's image of the layer copied into
// the window, then every overlay.
void BM_FrameWithRenderedLayer(benchmark::State& state)
{
    GuidedView g;
    addEntities(*g.view.Layer(0));
    g.OnFix(kNorth + 1000, kEast + 1500);
    g.view.Renderer().RequestRedraw(true);
    // The renderer runs below this thread's priority: leave it the processor while waiting.
    while (g.view.Renderer().Publications() == 0) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    FrameInputs in = g.view.CurrentFrameInputs();
    QImage image;
    for (auto _ : state) {
        ComposeChartFrame(image, in, g.view.Layer(0).get(), &g.view.Renderer());
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_FrameWithRenderedLayer)->Unit(benchmark::kMillisecond);

enum StallOperation { kFix, kZoom, kPaint };
constexpr int kWarmUpOperations = 30;
// The user-interface thread's work comes at the rate the crew's program meets it: a fix from a
// fast receiver every 50 ms, a paint of the window at the screen's 60 Hz. Between them it idles,
// and the renderer, below its priority, has the processor.
constexpr auto kFixInterval = std::chrono::milliseconds(50);
constexpr auto kPaintInterval = std::chrono::microseconds(16667);
// A render not done by then has starved: the benchmark stops with an error instead of spinning on.
constexpr auto kRenderLimit = std::chrono::seconds(30);

// What the user-interface thread did while renders ran: its longest pause per operation and the
// longest wait from a zoom to its render.
struct StallRecord {
    double longest[3] = {};
    double longestRenderMs = 0;
    int operations = 0;

    template <class Operation>
    void timed(StallOperation op, Operation&& operation)
    {
        const auto start = std::chrono::steady_clock::now();
        operation();
        QCoreApplication::processEvents(); // the queued repaints and hand-overs the operation caused
        const double took = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        // The first operations fill the font and glyph caches and paint the window for the first
        // time: once per program run, not a stall of the survey.
        if (++operations > kWarmUpOperations)
            longest[op] = std::max(longest[op], took);
    }
};

// One zoom (a full render) and then fixes and paints at their rates until that render is published.
// False when it was not within the limit.
bool zoomAndWaitForRender(GuidedView& g, QImage& window, int zoom, StallRecord& record)
{
    const std::uint64_t rendersAtZoom = g.view.Renderer().FullRenders();
    const auto zoomed = std::chrono::steady_clock::now();
    record.timed(kZoom, [&] { g.view.OnViewCommand(zoom % 2 ? vc::kZoomIn : vc::kZoomOut); });
    auto nextFix = zoomed + kFixInterval, nextPaint = zoomed + kPaintInterval;
    int fixes = 0;
    while (g.view.Renderer().FullRenders() == rendersAtZoom) {
        const auto now = std::chrono::steady_clock::now();
        if (now - zoomed > kRenderLimit)
            return false;
        if (now < std::min(nextFix, nextPaint)) {
            std::this_thread::sleep_until(std::min(nextFix, nextPaint));
            continue;
        }
        if (nextFix <= nextPaint) {
            ++fixes;
            record.timed(kFix, [&] { g.OnFix(kNorth + 1000 + (fixes % 50), kEast + 1500 + (fixes % 70)); });
            nextFix += kFixInterval;
        } else {
            record.timed(kPaint, [&] { g.view.render(&window); }); // the newest frame and the tools' feedback
            nextPaint += kPaintInterval;
        }
    }
    const double renderMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - zoomed).count();
    record.longestRenderMs = std::max(record.longestRenderMs, renderMs);
    return true;
}

// A zoom asks for a full render; fixes and paints follow at their rates until that render is
// published, and only then comes the next zoom (a zoom while a render runs would start it again).
// An iteration's time is a zoom's wait for its render; "render_ms" the longest of them.
void BM_LongestStallDuringRender(benchmark::State& state)
{
    GuidedView g;
    addTrack(*g.view.Layer(0), std::size_t(state.range(0)));
    addEntities(*g.view.Layer(0));
    QImage window(kWindow, QImage::Format_RGB32);
    StallRecord record;
    int zooms = 0;
    const std::uint64_t rendersBefore = g.view.Renderer().FullRenders();
    for (auto _ : state) {
        if (!zoomAndWaitForRender(g, window, zooms++, record)) {
            state.SkipWithError("a render did not finish within 30 s: the renderer starves");
            break;
        }
    }
    const double* longest = record.longest;
    state.counters["longest_us"] = *std::max_element(longest, longest + 3);
    state.counters["fix_us"] = longest[kFix];
    state.counters["zoom_us"] = longest[kZoom];
    state.counters["paint_us"] = longest[kPaint];
    state.counters["render_ms"] = record.longestRenderMs;
    state.counters["zooms"] = zooms;
    state.counters["renders"] = double(g.view.Renderer().FullRenders() - rendersBefore); // completed ones
    state.counters["frames"] = double(g.view.FramesComposed());
}
// Real time: the renderer's thread shares the processor, and a stall is what the crew waits.
BENCHMARK(BM_LongestStallDuringRender)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(6)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWith<QApplication>(argc, argv);
}
