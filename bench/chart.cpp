// The chart's full background render of the first layer into the back image of a 1920 x 1080
// window (2880 x 1620 pixels): a track of survey points laid out as survey lines about 3 km by 2 km
// near 3.4e6 N, 5e5 E, with 10,000 other entities (lines, texts, polylines, arcs, reference points)
// over the same area; the whole track in view and zoomed to a twentieth about its middle. One
// thread, the benchmark's own: the render's cost on one core. Each size and zoom is rendered on
// each vector path the chart can take (AVX-512, AVX2, plain): boat PCs often lack the wider ones.
//
// Figures, whole track (Release, one core by taskset, on an 8-core AVX-512 virtual machine whose
// host's load moves these by a third from hour to hour; the least of five runs, the three builds
// taken in turn; milliseconds):
//   points  path      A      B      C     A: the 8-at-a-time AVX2 walk, SSE2 labels, vertex prefetch
//   1e6     AVX-512   14.3   12.8   11.2  B: A and the lean walk of plain points, whole ceilings
//   1e6     AVX2      15.2   13.7   11.8  C: B and a mapping loop that keeps its constants in
//   1e6     plain     21.6   20.0   18.2     registers, vertices asked for 3 KB ahead instead of
//   1e7     AVX-512   67.5   51.7   47.4     1.5, labels' pixels really asked for (the compiler had
//   1e7     AVX2      71.1   53.2   47.7     dropped that prefetch loop), and rings written from
//   1e7     plain     105    89.7   86.2     row pointers instead of offsets kept on the stack
// plain against AVX2: 1.54 at 1e6, 1.81 at 1e7. In other runs C's 1e7 AVX2 frame took from 43 ms
// (a quiet hour) to 52 (a busy one, before the rings' change).
// Zoomed to a twentieth: about 1.3 ms (1e6) and 6 ms (1e7) on every path.
//
// Where an AVX2 frame of 1e7 points goes (C before the rings' change, about 44 ms; measured by
// cutting parts out of a build): the fill, the 10,000 entities and their 14,000 name labels about
// 10 (some 4 of it the labels, which wait on memory across the 19 MB image); mapping and keeping
// the points about 8, of which waiting for the 240 MB of vertices only about 1 (the same frame
// mapping one block's vertices over and over, always in cache, was 1 ms faster: the prefetch hides
// the rest); walking the 6.75 million kept points about 26: reading a kept point with its room and
// colour tests about 10, the stamps and the track points' marks about 4, the track line's steps
// about 9 (4 of it their two stores), the rings 3 to 5. The walk is bound by its instructions, not
// by memory: its loop holds more values than there are registers. Some 6.75 million points still
// change a pixel, because the survey lines lie a third of a pixel apart and each crosses the pixels
// the line before it marked; about 2.7 million of them draw a ring. Measured and dropped: mapping
// the points from a copy of half the size (float offsets from an origin every 64 points, the
// doubles only near a pixel's edge) left the frame as it was, as the mapping barely waits for
// memory, and on this track's whole-metre coordinates one group of eight in seven lies on an edge,
// which made it slower; writing every ring, a skipped one into scratch rows, to spare the stamp
// test's branch was slower (the branch costs nothing measurable); asking for the next block's
// vertices ahead, taking track steps of two pixels in the lean walk (from a table of where the
// line's middle pixel falls), asking for the labels of the entities two ahead, and filling the
// image with stores that bypass the caches changed nothing. A block of points that all land on one
// pixel (a boat standing still) is not mapped point by point, but this track's blocks (1024 fixes a
// metre apart) are hundreds of pixels long at any whole-track zoom, so that shortcut does not show
// here.
//
// Then the user-interface side while a renderer renders the same layer again and again: a zoom, a
// pan, one appended fix handed to the renderer, and a paint of the window from the published image.
// These must not grow with the number of points.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>

#include "bench/bench_main.h"
#include "chart/graph_control.h"
#include "chart/layer_renderer.h"
#include "chart/point_batch.h"

using namespace chart;

namespace {

constexpr double kNorth = 3400000.0, kEast = 500000.0;
constexpr double kTrackWidth = 3000.0, kTrackHeight = 2000.0; // metres, east by north
constexpr QSize kWindow(1920, 1080);
constexpr int kEntities = 10000;

struct Scene {
    std::size_t points = 0;
    std::shared_ptr<CLayer> layer = std::make_shared<CLayer>();
};

// Survey lines running east and back, one fix per metre, as many lines as the count needs.
void addTrack(CLayer& layer, std::size_t count)
{
    const std::size_t perLine = std::size_t(kTrackWidth);
    const std::size_t lines = (count + perLine - 1) / perLine;
    const double spacing = kTrackHeight / double(std::max<std::size_t>(lines, 1));
    std::vector<SurveyPoint> batch;
    batch.reserve(std::min<std::size_t>(count, 1 << 20));
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t line = i / perLine, along = i % perLine;
        SurveyPoint p;
        p.x = kNorth + double(line) * spacing;
        p.y = kEast + (line % 2 ? kTrackWidth - double(along) : double(along));
        p.solution = i % 97 == 0 ? "浮点解" : "固定解";
        p.kind = i % 10 == 9 ? kTrackPoint : kSurveyPoint;
        batch.push_back(std::move(p));
        if (batch.size() == batch.capacity()) {
            layer.m_points.m_points.Append(std::move(batch));
            batch.clear();
            batch.reserve(std::min<std::size_t>(count - i, 1 << 20));
        }
    }
    layer.m_points.m_points.Append(std::move(batch));
}

void addEntities(CLayer& layer)
{
    std::mt19937 rng(14);
    std::uniform_real_distribution<double> north(kNorth, kNorth + kTrackHeight), east(kEast, kEast + kTrackWidth),
        step(-80, 80);
    std::vector<SurveyLine> lines;
    std::vector<SurveyText> texts;
    std::vector<std::shared_ptr<const CDrawSurveyBasePLine>> plines;
    std::vector<SurveyArc> arcs;
    std::vector<RefPoint> refs;
    for (int i = 0; i < kEntities; ++i) {
        const double x = north(rng), y = east(rng);
        switch (i % 5) {
        case 0: {
            SurveyLine l;
            l.name = "L" + std::to_string(i);
            l.start = {"", x, y, 0}, l.end = {"", x + step(rng), y + step(rng), 0};
            l.penColour = 0xFF0000, l.penWidth = 1, l.labelColour = kLabelGrey;
            lines.push_back(l);
            break;
        }
        case 1: {
            SurveyText t;
            t.text = "测线" + std::to_string(i), t.size = 10, t.colour = 0x008000;
            t.anchor = {"", x, y, 0};
            texts.push_back(t);
            break;
        }
        case 2: {
            auto p = std::make_shared<CDrawSurveyBasePLine>();
            p->name = "P" + std::to_string(i), p->penColour = 0x00A000, p->penWidth = 1;
            for (int v = 0; v < 5; ++v)
                p->vertices.push_back({"", x + v * 10, y + step(rng), 0});
            plines.push_back(p);
            break;
        }
        case 3: {
            SurveyArc a;
            a.centre = {"", x, y, 0}, a.radius = 30, a.startAzimuth = 10, a.endAzimuth = 200;
            a.penColour = 0x800080, a.penWidth = 1, a.name = "A" + std::to_string(i);
            CDrawSurveyArc::CompleteArc(a);
            arcs.push_back(a);
            break;
        }
        default: {
            RefPoint r;
            r.point = {"K" + std::to_string(i), x, y, 0};
            refs.push_back(r);
        }
        }
    }
    layer.m_lines.m_lines.Modify([&](auto& v) { v = std::move(lines); });
    layer.m_texts.m_texts.Modify([&](auto& v) { v = std::move(texts); });
    layer.m_plines.m_plines.Modify([&](auto& v) { v = std::move(plines); });
    layer.m_arcs.m_arcs.Modify([&](auto& v) { v = std::move(arcs); });
    layer.m_refPoints.m_refPoints.Modify([&](auto& v) { v = std::move(refs); });
}

// One scene at a time: ten million points take a few gigabytes.
const Scene& sceneWith(std::size_t points)
{
    static std::unique_ptr<Scene> scene;
    if (!scene || scene->points != points) {
        scene.reset();
        scene = std::make_unique<Scene>();
        scene->points = points;
        addTrack(*scene->layer, points);
        addEntities(*scene->layer);
    }
    return *scene;
}

// The window's transform: the whole track in view, or a twentieth of it about its middle.
ViewTransform windowTransform(bool zoomed)
{
    ViewTransform t;
    t.scale = kTrackWidth * 1.1 / kWindow.width() / (zoomed ? 20.0 : 1.0);
    t.originX = kNorth + kTrackHeight / 2, t.originY = kEast + kTrackWidth / 2;
    t.screenX = kWindow.width() / 2, t.screenY = kWindow.height() / 2;
    return t;
}

ImageExtent backExtent(const ViewTransform& t)
{
    const double halfX = 1.5 * kWindow.height() * t.scale / 2, halfY = 1.5 * kWindow.width() * t.scale / 2;
    return {t.scale, {t.originX - halfX, t.originY - halfY, t.originX + halfX, t.originY + halfY}};
}

RenderSettings benchSettings()
{
    RenderSettings s;
    s.showTrack = true;
    s.showTrackLine = true;
    s.showPtNames = false;
    return s;
}

const char* pathName(VectorWidth width)
{
    switch (width) {
    case VectorWidth::kAvx512: return "AVX-512";
    case VectorWidth::kAvx2: return "AVX2";
    case VectorWidth::kScalar: break;
    }
    return "plain";
}

// The third argument is the vector path the chart takes (VectorWidth); a path this processor lacks
// is skipped.
void BM_FullRender(benchmark::State& state)
{
    const VectorWidth path = VectorWidth(state.range(2));
    if (path > WidestVectorWidth()) {
        state.SkipWithError("this processor lacks the path");
        return;
    }
    SetChartVectorWidth(path);
    const Scene& scene = sceneWith(std::size_t(state.range(0)));
    const ImageExtent extent = backExtent(windowTransform(state.range(1) != 0));
    QImage image(int(1.5 * kWindow.width()), int(1.5 * kWindow.height()), QImage::Format_RGB32);
    CLayerRenderer renderer;
    const RenderSettings settings = benchSettings();
    for (auto _ : state) {
        renderer.RenderAll(image, extent, *scene.layer, settings, true, [] { return true; });
        benchmark::DoNotOptimize(image.constBits());
    }
    SetChartVectorWidth(WidestVectorWidth());
    state.counters["points"] = double(scene.points);
    state.SetLabel(std::string(state.range(1) ? "zoomed to 1/20, " : "whole track, ") + pathName(path));
}
BENCHMARK(BM_FullRender)
    ->ArgsProduct({{10000, 100000, 1000000, 10000000},
                   {0, 1},
                   {int(VectorWidth::kAvx512), int(VectorWidth::kAvx2), int(VectorWidth::kScalar)}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

// A view whose renderer is kept busy: every operation asks for a new full render.
class BenchHost : public IGraphViewHost {
public:
    explicit BenchHost(std::shared_ptr<CLayer> layer) : m_layer(std::move(layer)), m_view(m_settings)
    {
        const ViewTransform t = windowTransform(false);
        m_settings.GraphScale = t.scale;
        m_settings.GraphCellPixel = 100, m_settings.GraphCellLength = 100 * t.scale;
        m_settings.GraphX1 = t.originX, m_settings.GraphY1 = t.originY;
        m_settings.GraphX2 = t.screenX, m_settings.GraphY2 = t.screenY;
        m_view.OnSize(kWindow.width(), kWindow.height());
    }
    ViewSnapshot Snapshot() const override
    {
        std::lock_guard lock(m_mutex);
        ViewSnapshot v;
        v.client = kWindow;
        v.transform = m_view.Transform();
        v.settings = benchSettings();
        return v;
    }
    std::shared_ptr<const CLayer> FirstLayer() const override { return m_layer; }
    void InvalidateView() override {}
    template <class F>
    void Change(F f)
    {
        std::lock_guard lock(m_mutex);
        f(m_view);
    }

private:
    mutable std::mutex m_mutex;
    std::shared_ptr<CLayer> m_layer;
    project::ProjectSettings m_settings;
    CGraphViewTransform m_view;
};

enum UiOperation { kZoom, kPan, kAppendFix, kPaint };

void BM_UserInterfaceWhileRendering(benchmark::State& state)
{
    const Scene& scene = sceneWith(std::size_t(state.range(0)));
    BenchHost host(scene.layer);
    CGraphControl control(host);
    control.OnViewSize();
    // A paint before the first image is published paints nothing: time the paints of a real one.
    control.RequestRedraw(true);
    while (control.Publications() == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    QImage window(kWindow, QImage::Format_RGB32);
    SurveyPoint fix;
    fix.x = kNorth + kTrackHeight / 2, fix.y = kEast + kTrackWidth / 2, fix.solution = "固定解";
    int i = 0;
    for (auto _ : state) {
        switch (UiOperation(state.range(1))) {
        case kZoom:
            host.Change([&](CGraphViewTransform& v) { ++i % 2 ? v.ZoomIn(true, 0, 0) : v.ZoomOut(true, 0, 0); });
            break;
        case kPan:
            host.Change([&](CGraphViewTransform& v) { v.Pan(++i % 2 ? PanDirection::Left : PanDirection::Right); });
            break;
        case kAppendFix:
            fix.y += 0.5;
            scene.layer->m_points.m_points.Append(fix);
            control.DrawNewestPoint(*scene.layer);
            break;
        case kPaint: {
            QPainter painter(&window);
            control.ComposeInto(painter, host.Snapshot().transform, kWindow);
            break;
        }
        }
        control.RequestRedraw(true);
    }
    static const char* names[] = {"zoom", "pan", "append fix", "paint"};
    state.SetLabel(names[state.range(1)]);
    state.counters["renders"] = double(control.FullRenders());
}
BENCHMARK(BM_UserInterfaceWhileRendering)
    ->ArgsProduct({{100000, 10000000}, {kZoom, kPan, kAppendFix, kPaint}})
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0)
    // Real time: the renderer's thread may share the processor, and the time of the user-interface
    // thread alone would let a case whose calls wait run for minutes to gather its second of work.
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWith<QGuiApplication>(argc, argv);
}
