/*
 * Renders the chart's first layer into an oversized image on a background thread and lets painters
 * copy a piece of it. Public calls leave work either in m_requests, for one entity drawn over the
 * image, or in m_redrawPending, for a whole new render. Each pass of backgroundLoop() takes one
 * snapshot of the view, then picks fullRender() or drawRequests(), and both end in publish(),
 * which hands the back image to ComposeInto() and Published(). Nothing is drawn before
 * OnViewSize() has been called once. World x runs up the image and world y across it, so heights
 * go with x and widths with y throughout.
 */
#include "chart/graph_control.h"

#include "chart/entity_drawing.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <optional>
#include <type_traits>

namespace chart {

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(100);
constexpr double kImageFactor = 1.5;
constexpr double kSmallestFactor = 1.4, kLargestFactor = 1.6;
constexpr int kChecksBetweenViewTests = 32; // entities drawn between two looks at the view
constexpr double kSnapPixels = 15.0;
// Nice value of the background threads: the scheduler gives a runnable user-interface thread
// (nice 0) about ten times their share of a processor, yet they still progress while it is busy.
constexpr int kBackgroundNice = 10;
constexpr int kLowestNice = 19;
constexpr auto kYieldInterval = std::chrono::microseconds(500);

// The band around 1.5 lets a window change a little without a new image: one 1500 pixels wide
// serves windows from 938 to 1071 pixels, and only beyond that is it made again.
bool sizeFits(int image, int window)
{
    return image <= kLargestFactor * window && image >= kSmallestFactor * window;
}

// World box of the window's four corners.
WorldRect clientWorld(const ViewTransform& t, QSize client)
{
    // The box starts inside out, so the first corner sets all four sides. Taking the minimum and
    // maximum over the corners makes the result independent of which way each world axis runs on
    // the screen.
    WorldRect r{1e300, 1e300, -1e300, -1e300};
    for (QPoint c : {QPoint(0, 0), QPoint(0, client.height()), QPoint(client.width(), 0),
                     QPoint(client.width(), client.height())}) {
        double x, y;
        t.ScreenToWorld(c.x(), c.y(), x, y);
        r.minX = std::min(r.minX, x), r.maxX = std::max(r.maxX, x);
        r.minY = std::min(r.minY, y), r.maxY = std::max(r.maxY, y);
    }
    return r;
}

} // namespace

void RunBelowUserInterface()
{
    // On Linux a nice value set for a thread id applies to that thread alone; it is raised from
    // the thread's own (inherited from the user-interface thread), never lowered.
    const auto self = static_cast<id_t>(::gettid());
    // getpriority() can return -1 as a valid nice value, so only errno tells a failure, and it
    // must be cleared first. An inherited 0 becomes 10; an inherited 12 is held at 19.
    errno = 0;
    const int inherited = getpriority(PRIO_PROCESS, self);
    if (errno == 0)
        setpriority(PRIO_PROCESS, self, std::min(inherited + kBackgroundNice, kLowestNice));
}

CGraphControl::CGraphControl(IGraphViewHost& host) : m_host(host)
{
    m_thread = std::thread([this] {
        RunBelowUserInterface();
        backgroundLoop();
    });
}

CGraphControl::~CGraphControl()
{
    Stop();
}

void CGraphControl::Stop()
{
    // Set before wake(), so that the thread, once woken, finds it in either of its waits. A second
    // call finds nothing to join, and a call on the background thread itself returns without
    // joining, since a thread cannot wait for its own end.
    m_stop = true;
    wake();
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
}

// ---- requests from the user-interface thread

void CGraphControl::wake()
{
    {
        // The flag changes under the mutex the waiter holds while testing it; otherwise a wake-up
        // could fall between its test and its sleep and be noticed only at the next poll.
        std::lock_guard lock(m_mtxRequests);
        m_woken = true;
    }
    m_wakeUp.notify_one();
}

// Has three outcomes: a rotated chart is only invalidated, a running full render turns the request
// into one more full render, and otherwise the request is stored for drawRequests().
void CGraphControl::queue(Request request)
{
    if (isRotated()) {
        m_host.InvalidateView();
        return;
    }
    if (m_rendering) {
        m_redrawPending = true;
        wake();
        return;
    }
    {
        std::lock_guard lock(m_mtxRequests);
        m_requests.push_back(std::move(request));
        m_woken = true;
    }
    m_wakeUp.notify_one();
}

bool CGraphControl::isRotated() const
{
    return m_host.Snapshot().transform.IsRotated();
}

void CGraphControl::OnViewSize()
{
    // Only the first call changes the flag. Later sizes reach the thread through the view
    // snapshot, and the wake-up just saves waiting for the next poll.
    m_sizeKnown = true;
    wake();
}

void CGraphControl::RequestRedraw(bool full)
{
    if (isRotated()) {
        m_host.InvalidateView();
        return;
    }
    // On an unrotated chart a call without full does nothing. Several full requests before the
    // next pass merge into one render.
    if (full) {
        m_redrawPending = true;
        wake();
    }
}

void CGraphControl::RedrawNow()
{
    queue(LinesRequest{});
}

void CGraphControl::AddTrackPoint(const SurveyPoint& point, const SurveyPoint& previous)
{
    queue(TrackPointRequest{point, previous});
}

bool CGraphControl::AddNode(double x, double y, ColorRef colour)
{
    {
        // Tests against the published extent, edges excluded. True means only that the point lies
        // inside: queue() may still replace the node by a full render. The lock is released before
        // queue() calls the host.
        std::lock_guard lock(m_mtxImage);
        const WorldRect& w = m_frontExtent.world;
        if (m_front.isNull() || x <= w.minX || x >= w.maxX || y <= w.minY || y >= w.maxY)
            return false;
    }
    queue(NodeRequest{x, y, colour});
    return true;
}

void CGraphControl::AddLine(const SurveyLine& line)
{
    queue(line);
}

void CGraphControl::AddText(const SurveyText& text)
{
    queue(text);
}

void CGraphControl::AddRefPoint(const RefPoint& point)
{
    queue(point);
}

void CGraphControl::AddArc(const SurveyArc& arc)
{
    queue(arc);
}

void CGraphControl::DrawNewestPoint(const CLayer& layer)
{
    const auto newest = layer.m_points.m_points.Last();
    if (!newest)
        return;
    const RenderSettings settings = m_host.Snapshot().settings;
    if (newest->kind == kTrackPoint) {
        if (settings.showTrack)
            AddNode(newest->x, newest->y, QualityColour(newest->solution));
        return;
    }
    std::optional<SurveyPoint> previous;
    if (settings.showTrackLine)
        previous = layer.m_points.m_points.LastOfKindBefore(layer.m_points.m_points.Count() - 1, kSurveyPoint);
    // The newest point stands in as its own predecessor when track lines are off or no earlier
    // survey point exists.
    AddTrackPoint(*newest, previous ? *previous : *newest);
}

bool CGraphControl::SnapToRefPoint(QPoint& pixel, XY& named) const
{
    const ViewSnapshot view = m_host.Snapshot();
    const auto layer = m_host.FirstLayer();
    if (!layer)
        return false;
    double x, y;
    view.transform.ScreenToWorld(pixel.x(), pixel.y(), x, y);
    // The first match in list order wins, not the nearest. The distance is compared in world
    // units: at a scale of 0.2 the 15 pixels are 3 units. Without a match neither output is
    // changed.
    for (const auto items = layer->m_refPoints.m_refPoints.Get(); const RefPoint& r : *items) {
        if (!InClient(view.transform.WorldToScreen(r.point.x, r.point.y), view.client))
            continue;
        if (std::hypot(r.point.x - x, r.point.y - y) < kSnapPixels * view.transform.scale) {
            named = r.point;
            pixel = view.transform.WorldToScreen(r.point.x, r.point.y);
            return true;
        }
    }
    return false;
}

// ---- the published image

PublishedImage CGraphControl::Published() const
{
    // Image and extent are copied under one lock, so they belong together. Copying a QImage only
    // shares its pixels, which keeps the lock short.
    std::lock_guard lock(m_mtxImage);
    return {m_front, m_frontExtent};
}

bool CGraphControl::ComposeInto(QPainter& painter, const ViewTransform& t, QSize client) const
{
    const PublishedImage published = Published(); // shares the pixels; the renderer never writes them again
    if (published.image.isNull())
        return false;
    const ImageExtent& e = published.extent;
    const WorldRect c = clientWorld(t, client);
    const double w = std::ceil((c.maxY - c.minY) / t.scale), h = std::ceil((c.maxX - c.minX) / t.scale);
    // The source is the window's box in image pixels, measured from the image's top left corner at
    // (maxX, minY). After zooming from scale 1.0 to 0.5, a window 800 pixels wide takes 400 image
    // pixels and stretches them to twice their size until a new render is published.
    const QRectF source(std::trunc((c.minY - e.world.minY) / e.scale), std::trunc((e.world.maxX - c.maxX) / e.scale),
                        w * t.scale / e.scale, h * t.scale / e.scale);
    painter.drawImage(QRectF(0, 0, w, h), published.image, source);
    return true;
}

// ---- the background thread

void CGraphControl::waitForWork()
{
    std::unique_lock lock(m_mtxRequests);
    m_wakeUp.wait_for(lock, kPollInterval, [this] { return m_woken || m_stop; });
    // Wake-ups merge: however many came, one pass follows. One that arrives during a pass stays
    // set and makes the next wait return at once.
    m_woken = false;
}

std::vector<CGraphControl::Request> CGraphControl::takeRequests()
{
    std::lock_guard lock(m_mtxRequests);
    return std::exchange(m_requests, {});
}

void CGraphControl::backgroundLoop()
{
    while (!m_stop) {
        waitForWork();
        if (m_stop)
            break;
        ++m_cycles;
        if (!m_sizeKnown)
            continue;
        const ViewSnapshot view = m_host.Snapshot();
        // Written as a negated comparison so that a NaN scale is turned away along with zero and
        // negative ones.
        if (view.client.isEmpty() || !(view.transform.scale > 0.0))
            continue;
        if (view.transform.IsRotated()) {
            takeRequests(); // the view draws the rotated chart itself
            continue;
        }
        const bool resized = ensureBackSize(view.client);
        // The flag is cleared before the render, so a request arriving during it survives for the
        // next pass. exchange() stands first because a later place could be skipped by the short
        // circuit, leaving the flag to cause a second render.
        if (m_redrawPending.exchange(false) || resized || hasViewChanged(view))
            fullRender(view);
        else
            drawRequests(view);
    }
}

bool CGraphControl::ensureBackSize(QSize client)
{
    if (!m_back.isNull() && sizeFits(m_back.width(), client.width()) && sizeFits(m_back.height(), client.height()))
        return false;
    // A window of 1000 x 800 gets 1500 x 1200. The spare has the old size and is dropped; the
    // published image stays, so painting goes on with it until the next publish().
    m_back = QImage(int(kImageFactor * client.width()), int(kImageFactor * client.height()), QImage::Format_RGB32);
    m_spare = QImage();
    m_haveImage = false;
    return true;
}

bool CGraphControl::hasViewChanged(const ViewSnapshot& view) const
{
    // The scale must match exactly, as drawn pixels fit one scale only. A pan counts only once the
    // window's box crosses the image's edge: with 1500 pixels for a window of 1000, after 250
    // pixels either way.
    if (!m_haveImage || view.transform.scale != m_backExtent.scale || !(view.settings == m_backSettings))
        return true;
    const WorldRect c = clientWorld(view.transform, view.client);
    const WorldRect& w = m_backExtent.world;
    return c.minX < w.minX || c.maxX > w.maxX || c.minY < w.minY || c.maxY > w.maxY;
}

void CGraphControl::prepareBack()
{
    // Detached means that no other QImage shares the pixels. A spare still held by a painter fails
    // the same test and is left alone. The chosen image holds old or undefined pixels, so this
    // suits only a render that covers everything.
    if (m_back.isDetached())
        return;
    // The published image shares the back one: draw into the spare, or a new one.
    if (m_spare.isDetached() && m_spare.size() == m_back.size())
        std::swap(m_back, m_spare);
    else
        m_back = QImage(m_back.size(), QImage::Format_RGB32);
}

bool CGraphControl::waitWhileBusy(ViewSnapshot& view)
{
    while (view.importBusy || view.graphicsLoading) {
        if (m_stop)
            return false;
        std::unique_lock lock(m_mtxRequests);
        // Only a stop ends this wait early; a wake-up for new work stays in m_woken for the next
        // pass.
        m_wakeUp.wait_for(lock, kPollInterval, [this] { return m_stop.load(); });
        lock.unlock();
        view = m_host.Snapshot();
    }
    return !m_stop;
}

void CGraphControl::fullRender(ViewSnapshot view)
{
    // Raised before the queue is emptied, so an add from here on asks for another render. One that
    // had already passed the check in queue() may still store its request, which then waits for
    // the next pass.
    m_rendering = true;
    takeRequests(); // everything they carry is in the layer already
    double cx, cy;
    view.transform.ScreenToWorld(view.client.width() / 2, view.client.height() / 2, cx, cy);
    const double s = view.transform.scale;
    const double halfX = m_back.height() * s / 2, halfY = m_back.width() * s / 2;
    // With a back image of 1500 x 900 at scale 0.5, the extent reaches 225 units from the centre
    // in x and 375 in y.
    m_backExtent = {s, {cx - halfX, cy - halfY, cx + halfX, cy + halfY}};
    m_backSettings = view.settings;
    // Set before anything is drawn because keepGoing calls hasViewChanged(), which would otherwise
    // report a change at its first look and end every long render.
    m_haveImage = true;
    prepareBack();
    int checks = 0;
    auto lastYield = std::chrono::steady_clock::now();
    const auto keepGoing = [&] {
        if (m_stop)
            return false;
        // Below the user-interface thread's priority the render still keeps a processor for a
        // whole scheduler tick once it has it; giving it up now and then lets a waiting fix or
        // paint in within a fraction of that.
        if (const auto now = std::chrono::steady_clock::now(); now - lastYield >= kYieldInterval) {
            std::this_thread::yield();
            lastYield = now;
        }
        if (++checks % kChecksBetweenViewTests != 0)
            return true;
        return !hasViewChanged(m_host.Snapshot());
    };
    // This refreshes view, while extent and settings keep their values from before the wait. If
    // the scale, the settings or the window's box no longer fit them, keepGoing or the next pass
    // notices and the image is rendered anew.
    bool complete = waitWhileBusy(view);
    if (complete) {
        const auto layer = m_host.FirstLayer();
        if (layer)
            complete = m_renderer.RenderAll(m_back, m_backExtent, *layer, view.settings, view.trackFilesPending == 0,
                                            keepGoing);
        else
            m_back.fill(ColourOf(view.settings.background));
    }
    // A half-drawn back image is never published; the previous one stays on show.
    if (!complete) {
        m_haveImage = false; // the next cycle starts again
        m_rendering = false;
        return;
    }
    publish();
    ++m_fullRenders;
    m_host.InvalidateView();
    m_rendering = false;
}

void CGraphControl::drawRequests(const ViewSnapshot& view)
{
    std::vector<Request> requests = takeRequests();
    if (requests.empty() || !m_haveImage)
        return;
    const auto layer = m_host.FirstLayer();
    const RenderSettings& s = view.settings;
    // Copies the pixels if they are shared, since the new entities go on top of them;
    // prepareBack() would not keep them. One copy and one publication serve the whole batch.
    m_back.detach(); // the published image keeps what it shows
    for (const Request& r : requests) {
        // Requests are drawn in order of arrival, so later ones lie on top. LinesRequest takes the
        // last branch and draws nothing without a layer.
        std::visit(
            [&](const auto& q) {
                using T = std::decay_t<decltype(q)>;
                if constexpr (std::is_same_v<T, TrackPointRequest>)
                    m_renderer.AddTrackPoint(m_back, m_backExtent, s, q.point, q.previous);
                else if constexpr (std::is_same_v<T, NodeRequest>)
                    m_renderer.AddNode(m_back, m_backExtent, q.x, q.y, q.colour);
                else if constexpr (std::is_same_v<T, SurveyLine>)
                    m_renderer.AddLine(m_back, m_backExtent, s, q);
                else if constexpr (std::is_same_v<T, SurveyText>)
                    m_renderer.AddText(m_back, m_backExtent, q);
                else if constexpr (std::is_same_v<T, RefPoint>)
                    m_renderer.AddRefPoint(m_back, m_backExtent, q);
                else if constexpr (std::is_same_v<T, SurveyArc>)
                    m_renderer.AddArc(m_back, m_backExtent, q);
                else if (layer)
                    m_renderer.DrawLinesAndPLines(m_back, m_backExtent, *layer, s);
            },
            r);
    }
    publish();
    m_host.InvalidateView();
}

void CGraphControl::publish()
{
    // Declared outside the locked block so that old pixels, if this was their last owner, are
    // freed after the lock is released.
    QImage previous;
    {
        std::lock_guard lock(m_mtxImage);
        // Front and back now share pixels, which is why each drawing path calls prepareBack() or
        // detach() first. The former front becomes the spare if its size still fits, so full
        // renders can alternate between two buffers.
        previous = std::exchange(m_front, m_back);
        m_frontExtent = m_backExtent;
    }
    if (previous.size() == m_back.size())
        m_spare = std::move(previous);
    ++m_publications;
}

} // namespace chart
