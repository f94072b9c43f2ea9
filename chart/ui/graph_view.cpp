#include "chart/ui/graph_view.h"

#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>
#include <exception>
#include <optional>
#include <utility>

#include "chart/drawing_extents.h"
#include "chart/entity_drawing.h"
#include "chart/vessel_outline.h"
#include "devices/boat_shape.h"
#include "platform/angles.h"
#include "platform/diagnostics.h"
#include "platform/message_ids.h"

namespace chart::ui {

namespace {

using platform::kPi;

// Zoom to all changes nothing when no value of the transform moves by more than this.
constexpr double kUnchangedView = 0.000001;

// The view commands that only choose a tool: the tool's operate mode, or -1.
int toolModeOf(int code)
{
    switch (code) {
    case vc::kResetTool: return kModeNone;
    case vc::kZoomWindowTool: return kModeZoomWindow;
    case vc::kPanTool: return kModePan;
    case vc::kAttributesTool: return kModeAttributes;
    case vc::kMoveTool: return kModeMove;
    case vc::kAreaDeleteTool: return kModeAreaDelete;
    case vc::kRectangleTool: return kModeRectangle;
    case vc::kSelectLineMode: return kModeSelectLine;
    case vc::kMeasureTool: return kModeMeasure;
    default: return -1;
    }
}

// The view commands that open a layout dialog.
std::optional<LayoutKind> layoutOf(int code)
{
    switch (code) {
    case vc::kChannelLayout: return LayoutKind::kChannel;
    case vc::kAreaLayout: return LayoutKind::kArea;
    case vc::kLayoutParallel: return LayoutKind::kParallel;
    case vc::kLayoutPerpendicular: return LayoutKind::kVertical;
    default: return std::nullopt;
    }
}

// The view's drawing layer, into which every tool, import, graphics file and layout puts its
// entities; a reset gives a new, empty one of the same name.
std::shared_ptr<CLayer> NewDrawingLayer()
{
    auto layer = std::make_shared<CLayer>();
    layer->m_strName = "作图层";
    return layer;
}

} // namespace

CGraphView::CGraphView(project::ProjectSettings& settings, QWidget* parent)
    : QWidget(parent), m_settings(settings), m_transform(settings)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    if (m_settings.GraphScale < kMinViewScale)
        m_settings.GraphScale = 1.0;
    if (m_settings.GraphCellPixel <= 0 || m_settings.GraphCellLength <= 0) {
        m_settings.GraphCellPixel = 100;
        m_settings.GraphCellLength = 100.0 * m_settings.GraphScale;
    }
    m_layers.push_back(NewDrawingLayer());
    // The default hull until the vessel's design is handed over.
    std::vector<devices::BoatDesignPoint> defaultOffsets;
    BuildDefaultBoatShape(m_boatShape, defaultOffsets);
    publishViewState();
    m_control = std::make_unique<CGraphControl>(*this);
    m_renderThread = std::thread([this] { renderLoop(); });
}

CGraphView::~CGraphView()
{
    m_fixSubscription.reset(); // no fix reaches a view being torn down
    if (m_importProgress)
        m_importProgress->Cancel(); // closing the view does not wait for the whole file
    // The frame composer and the renderer read the layers and the view state: both threads end
    // before any of it goes.
    {
        std::lock_guard lock(m_renderMutex);
        m_renderStop = true;
    }
    m_renderWake.notify_all();
    if (m_renderThread.joinable())
        m_renderThread.join();
    if (m_loadThread.joinable())
        m_loadThread.join();
    if (m_importThread.joinable())
        m_importThread.join();
    m_control->Stop();
    unregisterReceiver();
}

CGraphView* CGraphView::FindIn(const QWidget& root)
{
    // The view has no meta-object of its own, so the search goes by the C++ type.
    for (QWidget* w : root.findChildren<QWidget*>())
        if (auto* view = dynamic_cast<CGraphView*>(w))
            return view;
    return nullptr;
}

std::shared_ptr<CLayer> CGraphView::Layer(int index) const
{
    std::lock_guard lock(m_layersMutex);
    if (index < 0 || index >= static_cast<int>(m_layers.size()))
        return nullptr;
    return m_layers[static_cast<std::size_t>(index)];
}

int CGraphView::LayerCount() const
{
    std::lock_guard lock(m_layersMutex);
    return static_cast<int>(m_layers.size());
}

void CGraphView::ResetFirstLayer()
{
    {
        std::lock_guard lock(m_layersMutex);
        // A new layer object: a renderer that still holds the old one finishes with it undisturbed.
        if (m_layers.empty())
            m_layers.push_back(NewDrawingLayer());
        else
            m_layers[0] = NewDrawingLayer();
    }
    m_control->RequestRedraw(true);
    RequestFrame();
}

platform::LRESULT CGraphView::onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (msg == platform::msg::WM_VIEW_COMMAND)
        return OnViewCommand(static_cast<int>(wParam));
    if (msg == platform::msg::WM_DEPTH_DATA)
        return OnDepthData(wParam, lParam);
    if (msg == platform::msg::WM_VIEW_TRACKEXPORT) {
        OnTrackExport();
        return 1;
    }
    return 0;
}

bool CGraphView::followVessel(const FixPose& fix, const GuidanceView& g)
{
    if (g.headingUp) {
        m_settings.GraphX1 = fix.x;
        m_settings.GraphY1 = fix.y;
        m_settings.m_dViewRotation = fix.heading;
    }
    const FollowFlags flags{g.centreVessel, g.headingUp, g.pointStakeout, g.targetActive, g.targetX, g.targetY};
    return m_transform.FollowVessel(fix.x, fix.y, flags) || g.headingUp || g.centreVessel;
}

void CGraphView::addFixToLayer(int recorded)
{
    const std::shared_ptr<CLayer> layer = Layer(0);
    SurveyPoint point;
    if (!layer || !m_link.currentRecord || !m_link.currentRecord(point))
        return;
    point.kind = recorded == 1 ? kSurveyPoint : kTrackPoint;
    const QPoint at = m_transform.WorldToScreen(point.x, point.y);
    point.screenX = at.x(), point.screenY = at.y();
    point.onScreen = 1;
    layer->m_points.m_points.Append(std::move(point));
    m_control->DrawNewestPoint(*layer);
}

void CGraphView::SetBoatShape(const devices::CBoatShape& shape)
{
    m_boatShape.Copy(shape);
    RequestFrame();
}

FixPose FixPoseOf(const OutGpsData& fix)
{
    return {fix.dX, fix.dY, fix.dAntX, fix.dAntY, fix.dHeading};
}

void CGraphView::FollowFixes(devices::FixFeed& feed)
{
    m_fixSubscription =
        feed.subscribe([this](const OutGpsData& fix, bool recorded) { OnNewFix(FixPoseOf(fix), recorded ? 1 : 0); });
}

int CGraphView::OnNewFix(const FixPose& fix, int recorded)
{
    m_lastFix = fix;
    m_guidance = m_link.state ? m_link.state() : GuidanceView{};
    const GuidanceView& g = m_guidance;
    const bool moved = followVessel(fix, g);
    if (g.surveying && !g.autoChangeChannel)
        addFixToLayer(recorded);
    // The symbol is placed from the fix at every frame, so that it follows the design and the
    // offsets as they are now.
    m_bPositionValid = true;
    if (g.pointStakeout)
        approachAlarm();
    if (!g.pointStakeout && g.autoSelLine && (!g.locked || std::fabs(g.offset) > g.lockDistance)) {
        AutoLockNearestLine(fix.x, fix.y, g.lockDistance);
        m_guidance = m_link.state ? m_link.state() : m_guidance;
    }
    if (moved)
        m_control->RequestRedraw(true);
    RequestFrame();
    return 1;
}

void CGraphView::ForgetVesselPosition()
{
    if (!std::exchange(m_bPositionValid, false))
        return;
    RequestFrame();
}

void CGraphView::AutoLockNearestLine(double x, double y, double lockDistance)
{
    const std::shared_ptr<const CLayer> layer = FirstLayer();
    const LockTarget target = layer ? FindNearestLockTarget(*layer, x, y, lockDistance) : LockTarget{};
    if (m_link.lockChanged)
        m_link.lockChanged(target);
}

void CGraphView::SetOperateMode(int mode)
{
    endToolFeedback();
    m_ptPress = m_ptRectCorner = QPoint(-1, -1);
    m_bLButtonDown = m_middlePan = false;
    clearPick();
    clearDigitised();
    storeOperateMode(mode);
    setModeCursor();
    update();
}

void CGraphView::storeOperateMode(int mode)
{
    m_nOperateMode = mode;
    if (m_link.modeChanged)
        m_link.modeChanged(mode);
    if (m_frameState.operateModeChanged)
        m_frameState.operateModeChanged(mode);
}

void CGraphView::SetFrameStateLink(FrameStateLink link)
{
    m_frameState = std::move(link);
    if (m_frameState.setGraphicsChanged)
        m_frameState.setGraphicsChanged(m_bGraphicsChangedAlone);
    if (m_frameState.operateModeChanged)
        m_frameState.operateModeChanged(m_nOperateMode);
    reportLoads();
}

bool CGraphView::GraphicsModified() const
{
    return m_frameState.graphicsChanged ? m_frameState.graphicsChanged() : m_bGraphicsChangedAlone;
}

void CGraphView::SetGraphicsModified(bool modified)
{
    if (m_frameState.setGraphicsChanged)
        m_frameState.setGraphicsChanged(modified);
    else
        m_bGraphicsChangedAlone = modified;
}

ChartLoads CGraphView::Loads() const
{
    return {m_trackLoadActive, m_bImportBusy.load(), m_bLoadingGraphics.load()};
}

void CGraphView::reportLoads()
{
    if (m_frameState.loadsChanged)
        m_frameState.loadsChanged(Loads());
}

int CGraphView::OnViewCommand(int code)
{
    if (const int mode = toolModeOf(code); mode >= 0) {
        SetOperateMode(mode);
        return 1;
    }
    if (const std::optional<LayoutKind> layout = layoutOf(code)) {
        OpenLayoutDialog(*layout);
        return 1;
    }
    const QPoint centre = m_transform.WindowCentre();
    switch (code) {
    case vc::kPanUp:
        m_transform.Pan(PanDirection::Up);
        break;
    case vc::kPanDown:
        m_transform.Pan(PanDirection::Down);
        break;
    case vc::kPanLeft:
        m_transform.Pan(PanDirection::Left);
        break;
    case vc::kPanRight:
        m_transform.Pan(PanDirection::Right);
        break;
    case vc::kZoomIn:
        m_transform.ZoomIn(true, centre.x(), centre.y());
        break;
    case vc::kZoomOut:
        m_transform.ZoomOut(true, centre.x(), centre.y());
        break;
    case vc::kZoomAll:
        if (!OnZoomAll())
            return 1;
        break;
    case vc::kNodesOn:
    case vc::kNodesOff:
        showNodes(code == vc::kNodesOn);
        break;
    case vc::kLayerChanged:
        m_control->RequestRedraw(true);
        break;
    case vc::kSaveGraphics:
        if (GraphicsModified())
            SaveGraphics();
        return 1;
    case vc::kLoadGraphics:
        // The reload empties the layer, survey points included: the tracks follow it, not beside it.
        StartGraphicsLoad([this] { StartTrackLoad(); });
        return 1;
    case vc::kLoadTracks:
        StartTrackLoad();
        return 1;
    case vc::kImportGraphics:
        // An imported drawing would be buried under the marks of its vertices: the frame's node
        // display goes off (the project's stored choice stays as it is).
        if (m_frameState.nodesSwitched)
            m_frameState.nodesSwitched(false);
        OnImportGraphics();
        return 1;
    case vc::kRedrawLockedLine:
    case vc::kInvalidate:
        break;
    case vc::kZoomWorkRange:
        m_transform.ZoomToWorkRange();
        m_transform.ZoomToWorkRange();
        break;
    case vc::kResetLayer:
        ResetFirstLayer();
        return 1;
    case vc::kMapScale:
        m_transform.ApplyMapScale();
        break;
    case vc::kAutoLineChange:
        EnterAutoLineChange();
        return 1;
    case vc::kRotateAtCentre:
        rotateAtCentre();
        break;
    default:
        drawCommand(code);
        return 1;
    }
    RequestFrame();
    return 1;
}

// The channel set-up of the automatic line change: the boundaries found in the first layer.
void CGraphView::EnterAutoLineChange()
{
    if (!m_link.channel)
        return;
    const std::shared_ptr<const CLayer> layer = FirstLayer();
    m_link.channel(layer ? FindChannelBoundaries(*layer) : ChannelBoundaries{});
}

// The vertex nodes are drawn into the background image: it is drawn again. The frame's switch is
// the one drawn; the project's copy is what the next opening starts from.
void CGraphView::showNodes(bool on)
{
    m_settings.bShowNode = on ? 1 : 0;
    if (m_frameState.nodesSwitched)
        m_frameState.nodesSwitched(on);
    publishViewState();
    m_control->RequestRedraw(true);
}

// The frame's chart-rotation setting, turning about the window's centre.
void CGraphView::rotateAtCentre()
{
    const QPoint centre = m_transform.WindowCentre();
    double x = 0, y = 0;
    m_transform.ScreenToWorld(centre.x(), centre.y(), x, y);
    m_settings.m_dViewRotation = m_settings.dMapRotate;
    const QPointF moved = m_transform.Transform().WorldToScreenF(x, y);
    m_settings.GraphX2 += centre.x() - moved.x();
    m_settings.GraphY2 += centre.y() - moved.y();
    m_control->RequestRedraw(true);
}

bool CGraphView::OnZoomAll()
{
    const ViewTransform before = m_transform.Transform();
    DrawingExtents extents(before.rotation);
    for (int i = 0, n = LayerCount(); i < n; ++i)
        extents.AddLayer(*Layer(i), true, true);
    // In heading-up the vessel is the world origin: only the screen origin moves.
    const bool headingUp = m_link.state && m_link.state().headingUp;
    if (!m_transform.ZoomToExtents(extents, headingUp))
        return false;
    const ViewTransform after = m_transform.Transform();
    auto moved = [](double a, double b) { return std::fabs(a - b) > kUnchangedView; };
    if (!moved(after.scale, before.scale) && !moved(after.screenX, before.screenX) &&
        !moved(after.screenY, before.screenY)) {
        // The view fitted the drawing already: the scale bar stays. A drawing that moved as a whole
        // is still shown where it now lies.
        if (!moved(after.originX, before.originX) && !moved(after.originY, before.originY))
            return false;
    } else {
        m_transform.FollowScaleBar();
    }
    m_control->RequestRedraw(true);
    return true;
}

FrameInputs CGraphView::CurrentFrameInputs() const
{
    FrameInputs in;
    in.client = m_transform.ClientSize();
    in.transform = m_transform.Transform();
    SetFrameDisplay(in, m_settings, displaySwitches());
    in.gridSpacing = m_settings.GraphCellLength;
    in.labelPixels = m_settings.GraphCellPixel;
    in.showWorkRange = m_settings.nDisRange != 0;
    in.workRange = {m_settings.dRangeXs, m_settings.dRangeYw, m_settings.dRangeXs + m_settings.dRangeHeight,
                    m_settings.dRangeYw + m_settings.dRangeWidth};
    in.vesselShown = m_bPositionValid;
    if (m_bPositionValid)
        in.vessel = PlaceVesselSymbol(m_boatShape, m_settings, m_lastFix.antX, m_lastFix.antY, m_lastFix.heading,
                                      m_guidance.gps2Data);
    in.vesselX = m_lastFix.x, in.vesselY = m_lastFix.y;
    const GuidanceView& g = m_guidance;
    if (g.locked && !g.pointStakeout) {
        in.lockKind = g.lockKind;
        in.lockStart = g.lockStart, in.lockEnd = g.lockEnd;
        in.lockArc = g.lockArc;
    }
    in.guideLine = g.pointStakeout && g.targetActive;
    in.targetX = g.targetX, in.targetY = g.targetY;
    fillOverlayInputs(in);
    return in;
}

void CGraphView::publishViewState()
{
    ViewSnapshot snapshot;
    snapshot.client = m_transform.ClientSize();
    snapshot.transform = m_transform.Transform();
    snapshot.settings = RenderSettingsOf(m_settings, displaySwitches());
    std::lock_guard lock(m_viewMutex);
    m_viewSnapshot = snapshot;
}

DisplaySwitches CGraphView::displaySwitches() const
{
    return m_displaySwitches ? m_displaySwitches() : DisplaySwitches{};
}

void CGraphView::GraphicsEdited()
{
    SetGraphicsModified(true);
    m_control->RequestRedraw(true);
    RequestFrame();
}

void CGraphView::RequestFrame()
{
    publishViewState();
    {
        std::lock_guard lock(m_renderMutex);
        m_pendingInputs = CurrentFrameInputs();
        m_framePending = true;
    }
    m_renderWake.notify_one();
}

void CGraphView::renderLoop()
{
    RunBelowUserInterface();
    std::unique_lock lock(m_renderMutex);
    while (true) {
        m_renderWake.wait(lock, [this] { return m_renderStop || m_framePending; });
        if (m_renderStop)
            return;
        const FrameInputs inputs = std::move(m_pendingInputs);
        m_framePending = false;
        lock.unlock();
        composeOne(inputs);
        lock.lock();
    }
}

void CGraphView::composeOne(const FrameInputs& inputs)
{
    try {
        if (m_failNext.exchange(false))
            throw std::runtime_error("frame failed on request");
        // Composed into the image of the frame before, so that a frame costs no new mapping of
        // several megabytes and its page faults on the processor the window shares.
        QImage image = std::move(m_spareFrame);
        const std::shared_ptr<const CLayer> layer = FirstLayer();
        ComposeChartFrame(image, inputs, layer.get(), m_control.get());
        {
            std::lock_guard frame(m_frameMutex);
            std::swap(m_frame, image);
        }
        m_spareFrame = std::move(image);
        ++m_framesComposed;
        QMetaObject::invokeMethod(this, [this] { update(); }, Qt::QueuedConnection);
    } catch (const std::exception& e) {
        // Reported once; the chart stays as last drawn until a frame succeeds again.
        ++m_framesFailed;
        if (!m_failureReported) {
            m_failureReported = true;
            platform::warn(std::string("chart frame failed: ") + e.what());
        }
    }
}

QImage CGraphView::NewestFrame() const
{
    std::lock_guard lock(m_frameMutex);
    return m_frame;
}

ViewSnapshot CGraphView::Snapshot() const
{
    std::lock_guard lock(m_viewMutex);
    ViewSnapshot snapshot = m_viewSnapshot;
    snapshot.graphicsLoading = m_bLoadingGraphics.load();
    snapshot.importBusy = m_bImportBusy.load();
    snapshot.trackFilesPending = m_trackLoader.FilesPending();
    return snapshot;
}

std::shared_ptr<const CLayer> CGraphView::FirstLayer() const
{
    return Layer(0);
}

void CGraphView::InvalidateView()
{
    QMetaObject::invokeMethod(this, [this] { RequestFrame(); }, Qt::QueuedConnection);
}

void CGraphView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    {
        // The render thread holds this lock only to swap in a new frame: the paint never waits
        // for a composition.
        std::lock_guard lock(m_frameMutex);
        if (m_frame.isNull())
            painter.fillRect(rect(), Qt::white);
        else
            painter.drawImage(0, 0, m_frame);
    }
    // The tools' rubber bands and marks are state, drawn again by every paint.
    drawPickFeedback(painter);
    DrawToolFeedback(painter, m_feedback, m_transform.Transform());
}

void CGraphView::resizeEvent(QResizeEvent*)
{
    m_transform.OnSize(width(), height());
    publishViewState();
    m_control->OnViewSize();
    RequestFrame();
}

void CGraphView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_bLButtonDown = true;
    setModeCursor();
    if (event->button() == Qt::MiddleButton) {
        middlePanPress(event->position().toPoint());
        return;
    }
    if (layoutPress(event->position().toPoint(), event->button()))
        return;
    if (event->button() == Qt::RightButton) {
        if (drawRightClick())
            return;
        if (!(m_nOperateMode == kModeMove && m_ptRubber.x() >= 0)) // a move under way keeps its mode
            SetOperateMode(kModeNone);
        return;
    }
    if (pickPress(event->position().toPoint()) || drawPress(event->position().toPoint()) ||
        measurePress(event->position().toPoint()))
        return;
    m_ptPress = event->position().toPoint();
    m_ptRectCorner = QPoint(-1, -1);
}

void CGraphView::mouseMoveEvent(QMouseEvent* event)
{
    setModeCursor();
    showStatusText(event->position().toPoint());
    drawMove(event->position().toPoint());
    if (pickMove(event->position().toPoint()) || layoutMove(event->position().toPoint()) ||
        measureMove(event->position().toPoint()))
        return;
    if (!(event->buttons() & (Qt::LeftButton | Qt::MiddleButton)) || m_ptPress.x() < 0)
        return;
    if (m_middlePan && !(event->buttons() & Qt::MiddleButton))
        return; // a left drag during a middle pan is not one of its own
    m_ptRectCorner = event->position().toPoint();
    if (m_nOperateMode == kModePan)
        panDrag(m_ptRectCorner);
    if (m_nOperateMode == kModeZoomWindow || m_nOperateMode == kModeAreaDelete) {
        m_feedback.dragging = true;
        m_feedback.press = m_ptPress, m_feedback.corner = m_ptRectCorner;
    }
    update();
}

void CGraphView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::MiddleButton) {
        middlePanRelease();
        return;
    }
    if (m_middlePan)
        return; // the middle button's pan owns the chart until it is released
    m_bLButtonDown = false;
    setModeCursor();
    // The area delete asks for its kinds with the rectangle still shown.
    const bool picked = pickRelease(event->position().toPoint());
    m_feedback.dragging = false;
    if (picked) {
        update();
        return;
    }
    if (m_nOperateMode == kModeZoomWindow && m_ptPress.x() >= 0) {
        ZoomWindowDrag drag{m_ptPress, m_ptRectCorner, event->position().toPoint()};
        m_transform.ZoomToWindow(drag);
        m_control->RequestRedraw(true);
        RequestFrame();
    }
    m_ptPress = m_ptRectCorner = QPoint(-1, -1);
    update();
}

void CGraphView::wheelEvent(QWheelEvent* event)
{
    if (m_transform.OnMouseWheel(event->angleDelta().y(), event->position().toPoint())) {
        m_control->RequestRedraw(true);
        RequestFrame();
    }
}

} // namespace chart::ui
