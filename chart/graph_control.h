#pragma once
// CGraphControl: the chart's off-screen renderer. It keeps an image of the first drawing layer 1.5
// times the window in each direction, centred on the window, for the unrotated chart, so that the
// view paints a frame by stretching a piece of a ready image and pans of up to a quarter window need
// no new render.
//
// Threads and ownership:
// - One background thread per instance at a priority below the user-interface thread's, started by
//   the constructor, stopped and joined by Stop() or the destructor; a full render gives up the
//   processor every half millisecond, so that a user-interface thread sharing it is not kept
//   waiting for a whole scheduler tick. It alone owns and draws the back image: full renders, and the single
//   entities that the add operations hand it as requests. It wakes on a request and otherwise every
//   100 ms to test whether the view has left the image.
// - The user-interface thread calls everything public. No public call blocks on a render: adds
//   queue a copy of their entity and return; an add that arrives while a full render runs is
//   dropped in favour of one more full render (the entity is already in the layer).
// - The finished image is published under m_mtxImage as a shared QImage; the view's own threads
//   read it with ComposeInto. Flags shared between threads are atomics.
// - The view is reached only through IGraphViewHost, whose calls must be thread-safe: the render
//   thread takes a snapshot of the view state and the first layer, and reads the layer's
//   collections through their snapshots (survey points in batches); it writes nothing the view or
//   the layer owns. Destroy the renderer before the host.
#include <QImage>
#include <QPainter>
#include <QSize>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <variant>
#include <vector>

#include "chart/layer_renderer.h"
#include "chart/survey_entities.h"
#include "chart/view_transform.h"

namespace chart {

// Lowers the calling thread's scheduling priority below the user-interface thread's. The chart's
// background threads (renders, frame composition) call it first: when they share a processor with
// the user-interface thread, it is served first, and a fix, a zoom or a paint is never left waiting
// behind a render of a million points. Best effort: a refusal leaves the priority as it was.
void RunBelowUserInterface();

// The view state a render reads, copied at once.
struct ViewSnapshot {
    QSize client;
    ViewTransform transform;
    RenderSettings settings;
    bool importBusy = false;       // an import runs: no drawing
    bool graphicsLoading = false;  // the graphics files are being read: no drawing
    int trackFilesPending = 0;     // track files still loading: no points
};

class IGraphViewHost {
public:
    virtual ~IGraphViewHost() = default;
    // Thread-safe copies of the view's state.
    virtual ViewSnapshot Snapshot() const = 0;
    virtual std::shared_ptr<const CLayer> FirstLayer() const = 0; // null without a layer
    // Thread-safe: asks for a repaint of the window without erasing.
    virtual void InvalidateView() = 0;
};

// The published image and the world rectangle it covers.
struct PublishedImage {
    QImage image;
    ImageExtent extent;
};

class CGraphControl {
public:
    explicit CGraphControl(IGraphViewHost& host);
    ~CGraphControl();
    CGraphControl(const CGraphControl&) = delete;
    CGraphControl& operator=(const CGraphControl&) = delete;

    // The window has a size (from the view's resize handler): rendering may start.
    void OnViewSize();
    // Rotated chart: the window is invalidated; else full asks for a new full render.
    void RequestRedraw(bool full);
    // Lines and polylines drawn again over the image and published (after layouts add lines).
    void RedrawNow();

    void AddTrackPoint(const SurveyPoint& point, const SurveyPoint& previous);
    // False when the point lies outside the published image.
    bool AddNode(double x, double y, ColorRef colour);
    void AddLine(const SurveyLine& line);
    void AddText(const SurveyText& text);
    void AddRefPoint(const RefPoint& point);
    void AddArc(const SurveyArc& arc);
    // After a fix was appended to the layer: its mark (and track segment) into the image.
    void DrawNewestPoint(const CLayer& layer);
    // Moves the pixel point onto the first visible reference point within 15 pixels and names it.
    bool SnapToRefPoint(QPoint& pixel, XY& named) const;

    // Ends the background thread (a pass in progress gives up) and waits for it.
    void Stop();

    // Paints the part of the published image under the window (stretched after a zoom); false when
    // there is no image yet. Any thread.
    bool ComposeInto(QPainter& painter, const ViewTransform& transform, QSize client) const;
    PublishedImage Published() const;

    bool IsRendering() const { return m_rendering.load(); }
    std::uint64_t FullRenders() const { return m_fullRenders.load(); }
    std::uint64_t Publications() const { return m_publications.load(); }
    std::uint64_t Cycles() const { return m_cycles.load(); }

private:
    struct TrackPointRequest {
        SurveyPoint point, previous;
    };
    struct NodeRequest {
        double x, y;
        ColorRef colour;
    };
    struct LinesRequest {};
    using Request = std::variant<TrackPointRequest, NodeRequest, SurveyLine, SurveyText, RefPoint, SurveyArc, LinesRequest>;

    void queue(Request request);
    void wake();
    void waitForWork();
    std::vector<Request> takeRequests();
    void backgroundLoop();
    bool ensureBackSize(QSize client);
    bool hasViewChanged(const ViewSnapshot& view) const;
    void fullRender(ViewSnapshot view);
    bool waitWhileBusy(ViewSnapshot& view);
    void prepareBack();
    void drawRequests(const ViewSnapshot& view);
    void publish();
    bool isRotated() const;

    IGraphViewHost& m_host;

    // Render thread only.
    CLayerRenderer m_renderer;
    QImage m_back, m_spare;
    ImageExtent m_backExtent;
    RenderSettings m_backSettings; // the switches the back image was drawn with
    bool m_haveImage = false;

    mutable std::mutex m_mtxImage; // the published image
    QImage m_front;
    ImageExtent m_frontExtent;

    std::mutex m_mtxRequests;
    std::condition_variable m_wakeUp;
    std::vector<Request> m_requests;
    bool m_woken = false;

    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_sizeKnown{false};
    std::atomic<bool> m_redrawPending{false};
    std::atomic<bool> m_rendering{false};
    std::atomic<std::uint64_t> m_fullRenders{0}, m_publications{0}, m_cycles{0};

    std::thread m_thread; // last: starts when everything above exists
};

} // namespace chart
