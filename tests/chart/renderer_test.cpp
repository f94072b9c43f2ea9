/*
 * Checks a chart renderer that works on its own thread by composing its published image into a
 * QImage and probing pixels. A test fills a host's layer, builds a control on that host, reports
 * the view size and then polls counters until the expected renders have happened. The host feeds
 * the control snapshots of size, transform and flags, taken under one mutex because the test
 * thread changes them while the renderer reads. The host is declared before the control in each
 * test, so it outlives the renderer using it.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <atomic>
#include <cmath>
#include <mutex>
#include <random>
#include <thread>

#include "chart/graph_control.h"
#include "test_support.h"

using namespace chart;
using testsupport::waitFor;

namespace {

// In world coordinates x is north and y is east. At this size a float steps by 0.25 m, so offsets
// such as the 0.01 m used below survive only in double.
constexpr double kNorth = 3400000.0, kEast = 500000.0;
constexpr int kWait = 30000; // ms; generous for a loaded machine under the sanitizers

// A view without a window: a transform over its own settings, a layer, and a count of repaints.
class TestHost : public IGraphViewHost {
public:
    TestHost() : view(settings)
    {
        // Metres per pixel: 0.5 gives 2 pixels a metre, the same ratio as a 50 m cell over 100
        // pixels.
        settings.GraphScale = 0.5;
        settings.GraphCellPixel = 100;
        settings.GraphCellLength = 50;
        // World point (kNorth, kEast) sits at pixel (400, 300), the middle of the 800 x 600
        // window. East runs right and north runs up, so (kNorth + 50, kEast + 30) lands at (460,
        // 200).
        settings.GraphX1 = kNorth, settings.GraphY1 = kEast;
        settings.GraphX2 = 400, settings.GraphY2 = 300;
        view.OnSize(800, 600);
        render.showPtNames = false;
    }
    ViewSnapshot Snapshot() const override
    {
        // Size, transform and flags are copied under one lock, so the renderer gets a set that
        // belongs together. The mutex is not recursive: calling this or Transform() with it held
        // would deadlock.
        std::lock_guard lock(mutex);
        ViewSnapshot v;
        v.client = view.ClientSize();
        v.transform = view.Transform();
        v.settings = render;
        v.importBusy = importBusy;
        return v;
    }
    std::shared_ptr<const CLayer> FirstLayer() const override
    {
        std::lock_guard lock(mutex);
        return layer;
    }
    void InvalidateView() override { ++invalidations; }

    template <class F>
    void Change(F change)
    {
        // The callback runs with the mutex held, so it must work on the view it is given and not
        // call Snapshot(), Transform() or Frame().
        std::lock_guard lock(mutex);
        change(view);
    }
    ViewTransform Transform() const { return Snapshot().transform; }

    // The window as the view would paint it.
    QImage Frame(const CGraphControl& control) const
    {
        // One snapshot supplies both the size and the transform, so a change from another thread
        // cannot fall between the two.
        const ViewSnapshot v = Snapshot();
        QImage frame(v.client, QImage::Format_RGB32);
        frame.fill(Qt::white);
        QPainter painter(&frame);
        control.ComposeInto(painter, v.transform, v.client);
        return frame;
    }

    // Guards the host's own fields, not the contents of the layer's lists, which the tests append
    // to without it. Mutable because the const getters lock it.
    mutable std::mutex mutex;
    // Must stay declared before view, which is constructed from it. Later writes to these settings
    // show up in the view's transform, which is how the tests pan, zoom and rotate.
    project::ProjectSettings settings;
    CGraphViewTransform view;
    RenderSettings render;
    bool importBusy = false;
    std::shared_ptr<CLayer> layer = std::make_shared<CLayer>();
    std::atomic<int> invalidations{0};
};

// Whether the colour is within a pixel of p.
bool colourNear(const QImage& image, QPoint p, QColor colour)
{
    // Tries the 3 x 3 block around p to absorb rounding. The match is on the exact colour, so a
    // blended shade does not count, and positions outside the image are skipped.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const QPoint q = p + QPoint(dx, dy);
            if (image.rect().contains(q) && image.pixelColor(q) == colour)
                return true;
        }
    return false;
}

SurveyLine redLine(double x1, double y1, double x2, double y2)
{
    SurveyLine l;
    l.start = {"", x1, y1, 0};
    l.end = {"", x2, y2, 0};
    // The low byte is red, so this value shows up as QColor(255, 0, 0) in the frame.
    l.penColour = 0x0000FF;
    l.penWidth = 1;
    return l;
}

SurveyPoint fix(double x, double y, const char* solution = "固定解", int kind = kSurveyPoint)
{
    SurveyPoint p;
    p.x = x, p.y = y, p.solution = solution, p.kind = kind;
    return p;
}

} // namespace

TEST(ChartRenderer, PixelsLandWhereTheTransformPutsThem)
{
    TestHost host;
    host.layer->m_lines.m_lines.Append(redLine(kNorth + 50, kEast - 100, kNorth + 50, kEast + 100));
    RefPoint r;
    r.point = {"K1", kNorth - 60, kEast + 80, 0};
    host.layer->m_refPoints.m_refPoints.Append(r);
    host.layer->m_points.m_points.Append(fix(kNorth - 20, kEast - 120));
    SurveyArc arc; // far too large and negative arcs must not hold the render up
    arc.centre = {"", kNorth, kEast, 0};
    arc.radius = 1e12, arc.startAzimuth = 0, arc.endAzimuth = 359;
    host.layer->m_arcs.m_arcs.Append(arc);
    arc.radius = -5;
    host.layer->m_arcs.m_arcs.Append(arc);
    CGraphControl control(host);
    control.OnViewSize();
    ASSERT_TRUE(waitFor([&] { return control.FullRenders() >= 1; }, kWait));
    // One and a half times the 800 x 600 window in each direction, which leaves spare image around
    // it for panning.
    EXPECT_EQ(control.Published().image.size(), QSize(1200, 900));

    const QImage frame = host.Frame(control);
    const ViewTransform t = host.Transform();
    EXPECT_TRUE(colourNear(frame, t.WorldToScreen(kNorth + 50, kEast + 30), QColor(255, 0, 0)));
    EXPECT_TRUE(colourNear(frame, t.WorldToScreen(kNorth - 60, kEast + 80), QColor(255, 0, 0)));
    const QPoint p = t.WorldToScreen(kNorth - 20, kEast - 120);
    // The point lies at pixel (160, 340). Its ring has radius 3, so (163, 340) is black while
    // (161, 341) stays white.
    EXPECT_TRUE(colourNear(frame, p + QPoint(3, 0), QColor(0, 0, 0))); // ring of a fixed solution
    EXPECT_EQ(frame.pixelColor(p + QPoint(1, 1)), QColor(255, 255, 255)); // inside the ring
    EXPECT_EQ(frame.pixelColor(600, 500), QColor(255, 255, 255));
}

TEST(ChartRenderer, FarEndsStillDrawTheirLineThroughTheWindow)
{
    TestHost host;
    {
        std::lock_guard lock(host.mutex);
        host.settings.GraphScale = 0.0001;
    }
    // 300 km east and west of the centre: far beyond what a pixel number can hold.
    host.layer->m_lines.m_lines.Append(redLine(kNorth, kEast, kNorth, kEast + 300000));
    // At 0.0001 m per pixel, 0.01 m south is 100 pixels down, so this line runs west at y = 400
    // while the first runs east at y = 300. Each far end is 3,000,000,000 pixels away, above the
    // 2,147,483,647 an int can hold.
    host.layer->m_lines.m_lines.Append(redLine(kNorth - 0.01, kEast, kNorth - 0.01, kEast - 300000));
    CGraphControl control(host);
    control.OnViewSize();
    ASSERT_TRUE(waitFor([&] { return control.FullRenders() >= 1; }, kWait));
    const QImage frame = host.Frame(control);
    EXPECT_TRUE(colourNear(frame, {700, 300}, QColor(255, 0, 0)));
    EXPECT_TRUE(colourNear(frame, {100, 400}, QColor(255, 0, 0)));
    // The first line starts in the middle and goes east only. Red here would mean its far end had
    // come out on the wrong side.
    EXPECT_FALSE(colourNear(frame, {100, 300}, QColor(255, 0, 0)));
}

TEST(ChartRenderer, SmallPansReuseTheImageLargeOnesRenderAgain)
{
    TestHost host;
    CGraphControl control(host);
    control.OnViewSize();
    ASSERT_TRUE(waitFor([&] { return control.FullRenders() == 1; }, kWait));
    {
        std::lock_guard lock(host.mutex);
        // The image is 400 pixels wider than the window, 200 on each side when centred. A shift of
        // 160 stays within that; the later one of 400 does not. No redraw is requested: the
        // renderer has to notice the new transform itself.
        host.settings.GraphX2 += 800 / 5;
    }
    const auto cycles = control.Cycles();
    // Proving that nothing was rendered needs evidence that the renderer looked. The count is read
    // after the pan, and several cycles are awaited because one already under way may have used
    // the old transform.
    ASSERT_TRUE(waitFor([&] { return control.Cycles() >= cycles + 3; }, kWait));
    EXPECT_EQ(control.FullRenders(), 1u);
    {
        std::lock_guard lock(host.mutex);
        host.settings.GraphX2 += 800 / 2;
    }
    EXPECT_TRUE(waitFor([&] { return control.FullRenders() == 2; }, kWait));
}

TEST(ChartRenderer, ImageFollowsTheWindowSizeWithSlack)
{
    TestHost host;
    CGraphControl control(host);
    control.OnViewSize();
    ASSERT_TRUE(waitFor([&] { return control.FullRenders() == 1; }, kWait));
    // The host must have the new size before OnViewSize(), which carries no size itself. A width
    // of 820 would call for 1230 pixels, yet the 1200 already there still cover it; a width of
    // 1000 leads to 1500.
    host.Change([](CGraphViewTransform& v) { v.OnSize(820, 600); });
    control.OnViewSize();
    const auto cycles = control.Cycles();
    ASSERT_TRUE(waitFor([&] { return control.Cycles() >= cycles + 3; }, kWait));
    EXPECT_EQ(control.Published().image.size(), QSize(1200, 900));
    host.Change([](CGraphViewTransform& v) { v.OnSize(1000, 600); });
    control.OnViewSize();
    EXPECT_TRUE(waitFor([&] { return control.Published().image.size() == QSize(1500, 900); }, kWait));
}

TEST(ChartRenderer, AnAddDuringARenderEndsInAFullRender)
{
    TestHost host;
    CGraphControl control(host);
    control.OnViewSize();
    ASSERT_TRUE(waitFor([&] { return control.FullRenders() == 1; }, kWait));

    // An add into a finished image is drawn without a full render.
    const SurveyLine first = redLine(kNorth + 10, kEast - 50, kNorth + 10, kEast + 50);
    host.layer->m_lines.m_lines.Append(first);
    control.AddLine(first);
    // The first full render was publication 1. The added line brings the second while the full
    // render count stays at 1.
    ASSERT_TRUE(waitFor([&] { return control.Publications() == 2; }, kWait));
    EXPECT_EQ(control.FullRenders(), 1u);

    {
        std::lock_guard lock(host.mutex);
        host.importBusy = true; // holds the next render at its start
    }
    control.RequestRedraw(true);
    // The add has to arrive while a render is in progress. Without this wait it could come before
    // the render starts and be drawn into the finished image, as the first line was.
    ASSERT_TRUE(waitFor([&] { return control.IsRendering(); }, kWait));
    const SurveyLine second = redLine(kNorth - 30, kEast - 50, kNorth - 30, kEast + 50);
    // The line goes into the layer before the control is told, so a full render started by that
    // call already finds it.
    host.layer->m_lines.m_lines.Append(second);
    control.AddLine(second);
    {
        std::lock_guard lock(host.mutex);
        host.importBusy = false;
    }
    // Render 1 is the initial one, 2 is the one that was held, and 3 follows because a line was
    // added during 2.
    ASSERT_TRUE(waitFor([&] { return control.FullRenders() == 3 && !control.IsRendering(); }, kWait));
    const QImage frame = host.Frame(control);
    const ViewTransform t = host.Transform();
    EXPECT_TRUE(colourNear(frame, t.WorldToScreen(kNorth + 10, kEast), QColor(255, 0, 0)));
    EXPECT_TRUE(colourNear(frame, t.WorldToScreen(kNorth - 30, kEast), QColor(255, 0, 0)));
}

TEST(ChartRenderer, NewestFixAndSnapping)
{
    TestHost host;
    host.render.showTrackLine = true;
    CGraphControl control(host);
    control.OnViewSize();
    ASSERT_TRUE(waitFor([&] { return control.FullRenders() == 1; }, kWait));
    host.layer->m_points.m_points.Append(fix(kNorth, kEast - 40));
    host.layer->m_points.m_points.Append(fix(kNorth + 1, kEast - 20, "单点解", kTrackPoint));
    host.layer->m_points.m_points.Append(fix(kNorth, kEast + 40));
    // One call after three appends. The survey points lie at (320, 300) and (440, 300), so the
    // middle of their segment is (400, 300), the pixel probed below.
    control.DrawNewestPoint(*host.layer);
    ASSERT_TRUE(waitFor([&] { return control.Publications() == 2; }, kWait));
    const QImage frame = host.Frame(control);
    const ViewTransform t = host.Transform();
    // The segment joins the two survey points, passing the track point by.
    EXPECT_TRUE(colourNear(frame, t.WorldToScreen(kNorth, kEast), QColor(0, 0, 0)));

    RefPoint r;
    r.point = {"K9", kNorth + 5, kEast + 5, 2.5};
    // No redraw follows, so snapping has to find the point in the layer rather than in the image.
    host.layer->m_refPoints.m_refPoints.Append(r);
    const QPoint at = t.WorldToScreen(r.point.x, r.point.y);
    // About 7 pixels off still snaps and moves click onto the point itself; 20 pixels off does
    // not.
    QPoint click = at + QPoint(6, -4);
    XY named;
    ASSERT_TRUE(control.SnapToRefPoint(click, named));
    EXPECT_EQ(click, at);
    EXPECT_EQ(named.name, "K9");
    EXPECT_EQ(named.z, 2.5);
    click = at + QPoint(20, 0);
    EXPECT_FALSE(control.SnapToRefPoint(click, named));
}

TEST(ChartRenderer, RotatedChartOnlyInvalidates)
{
    TestHost host;
    {
        std::lock_guard lock(host.mutex);
        host.settings.m_dViewRotation = 30;
    }
    CGraphControl control(host);
    control.OnViewSize();
    // Read after OnViewSize(), so its invalidations are not counted. The exact counts below also
    // need each call to invalidate before it returns, and the renderer thread to add none of its
    // own.
    const int before = host.invalidations;
    control.RequestRedraw(false);
    EXPECT_EQ(host.invalidations, before + 1);
    control.AddLine(redLine(kNorth, kEast, kNorth + 1, kEast + 1));
    EXPECT_EQ(host.invalidations, before + 2);
}

// A loader appends and removes, the user pans and zooms, the renderer renders: AddressSanitizer
// and ThreadSanitizer-style faults would show here as reports or crashes.
TEST(ChartRendererStress, LoaderUserAndRendererTogether)
{
    TestHost host;
    host.render.showTrackLine = true;
    CGraphControl control(host);
    control.OnViewSize();
    std::atomic<bool> done{false};
    // Until the join below nothing may leave the test early, so no ASSERT belongs in between:
    // destroying a joinable std::thread ends the process.
    std::thread loader([&] {
        // The fixed seed repeats the same coordinates on each run; only the interleaving of the
        // threads varies. Offsets of up to 300 m are 600 pixels at the starting scale, so some
        // points fall outside the window.
        std::mt19937 rng(3);
        std::uniform_real_distribution<double> d(-300, 300);
        for (int round = 0; round < 60; ++round) {
            std::vector<SurveyPoint> batch;
            for (int i = 0; i < 2000; ++i)
                batch.push_back(fix(kNorth + d(rng), kEast + d(rng)));
            host.layer->m_points.m_points.Append(std::move(batch));
            host.layer->m_lines.m_lines.Append(redLine(kNorth + d(rng), kEast + d(rng), kNorth + d(rng), kEast + d(rng)));
            // Rounds 4, 9, 14 and so on empty the points and drop the oldest line. Erasing the
            // first element is valid because this round has just appended a line.
            if (round % 5 == 4) {
                host.layer->m_points.m_points.RemoveAll();
                host.layer->m_lines.m_lines.Modify([](auto& lines) { lines.erase(lines.begin()); });
            }
            control.RequestRedraw(true);
        }
        done = true;
    });
    // Runs until the loader is done, but at least 20 times in case it finishes early. Zooming in,
    // zooming out and panning take turns, and the pans alternate in direction (i = 2 right, i = 5
    // left), so the view does not drift away from the data.
    for (int i = 0; !done || i < 20; ++i) {
        host.Change([i](CGraphViewTransform& v) {
            if (i % 3 == 0)
                v.ZoomIn(true, 0, 0);
            else if (i % 3 == 1)
                v.ZoomOut(true, 0, 0);
            else
                v.Pan(i % 2 ? PanDirection::Left : PanDirection::Right);
        });
        control.DrawNewestPoint(*host.layer);
        QImage frame = host.Frame(control);
        std::this_thread::yield();
    }
    loader.join();
    control.RequestRedraw(true);
    EXPECT_TRUE(waitFor([&] { return control.FullRenders() >= 1; }, kWait));
}

TEST(ChartRendererStress, RenderersDestroyedMidPass)
{
    TestHost host;
    std::vector<SurveyPoint> batch;
    // A grid of 1000 by 200 points, 0.3 m apart, gives a render enough work to be still running
    // when its control is destroyed.
    for (int i = 0; i < 200000; ++i)
        batch.push_back(fix(kNorth + (i % 1000) * 0.3, kEast + (i / 1000) * 0.3));
    host.layer->m_points.m_points.Append(std::move(batch));
    for (int i = 0; i < 200; ++i)
        host.layer->m_lines.m_lines.Append(redLine(kNorth, kEast + i, kNorth + 100, kEast + i));
    for (int round = 0; round < 10; ++round) {
        CGraphControl control(host);
        control.OnViewSize();
        // A fast machine may finish the render between two polls, so a completed one counts too.
        // The control is then destroyed at the end of the round, while the host lives on for the
        // next.
        ASSERT_TRUE(waitFor([&] { return control.IsRendering() || control.FullRenders() > 0; }, kWait));
    }
    // Two renderers in one process both render. A light chart: their low-priority threads must
    // finish whole renders, beside a load on every core too.
    host.layer->m_points.m_points.RemoveAll();
    host.layer->m_points.m_points.Append(fix(kNorth + 10, kEast + 10));
    CGraphControl a(host), b(host);
    a.OnViewSize();
    b.OnViewSize();
    EXPECT_TRUE(waitFor([&] { return a.FullRenders() > 0 && b.FullRenders() > 0; }, kWait));
}

// A track that leaves the image and comes back is drawn along its way, not by a chord between the
// last point before and the first point after.
TEST(ChartRenderer, TrackLeavingTheImageDrawsNoChord)
{
    TestHost host;
    host.render.showTrackLine = true;
    host.layer->m_points.m_points.Append(fix(kNorth + 50, kEast - 100));
    // At 2 pixels a metre this is x = 10400, far beyond the 1200 pixel wide image. The track goes
    // out along y = 200 and returns along y = 400.
    host.layer->m_points.m_points.Append(fix(kNorth + 50, kEast + 5000)); // far east, outside
    host.layer->m_points.m_points.Append(fix(kNorth - 50, kEast + 5000));
    host.layer->m_points.m_points.Append(fix(kNorth - 50, kEast - 100));
    CGraphControl control(host);
    control.OnViewSize();
    ASSERT_TRUE(waitFor([&] { return control.FullRenders() >= 1; }, kWait));
    const QImage frame = host.Frame(control);
    const ViewTransform t = host.Transform();
    EXPECT_TRUE(colourNear(frame, t.WorldToScreen(kNorth + 50, kEast + 100), QColor(0, 0, 0)));
    EXPECT_TRUE(colourNear(frame, t.WorldToScreen(kNorth - 50, kEast + 100), QColor(0, 0, 0)));
    // Pixel (200, 300) is halfway between the first point at (200, 200) and the last at (200,
    // 400), where a chord would pass. The rings of those points reach only 3 pixels and cannot
    // touch it.
    EXPECT_FALSE(colourNear(frame, t.WorldToScreen(kNorth, kEast - 100), QColor(0, 0, 0)));
}
