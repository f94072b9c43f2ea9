#pragma once
// The chart's view transform: a similarity (scale, rotation, world origin, screen origin) between
// world coordinates (x north, y east, metres) and window pixels (x right, y down), and every
// operation that changes it: zoom steps and the zoom table, zoom about an anchor, the mouse wheel,
// pan, the 1:N map scale, zoom to the working range or to a dragged window, following the vessel,
// window resizing; the scale bar text and the entities' screen-position updates.
//
// ViewTransform is a value (copied to the render threads as a snapshot); CGraphViewTransform works
// on the view members of the project settings record, so the view is saved with the project. It is
// used on the user-interface thread only and does not invalidate anything itself: the view repaints
// after each operation (FollowVessel says when).
//
// Accuracy: screen to world is the exact inverse of world to screen before truncation, so a round
// trip returns a point within one pixel's worth of world units at any rotation. Pixel positions
// saturate at +-kPixelLimit instead of wrapping, so far-off points stay on their side of the window.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <array>
#include <cstdint>
#include <string>

#include "chart/chart_geometry.h"
#include "chart/survey_entities.h"
#include "platform/pixel.h"
#include "project/project_settings.h"

namespace chart {

class DrawingExtents;

inline constexpr int kPixelLimit = platform::kPixelReach;
inline constexpr double kMinViewScale = 0.0001;

struct ViewTransform {
    double scale = 1.0;    // metres per pixel
    double rotation = 0.0; // degrees; the content turns counter-clockwise
    double originX = 0.0, originY = 0.0;
    double screenX = 0.0, screenY = 0.0;

    QPointF WorldToScreenF(double x, double y) const;
    // Truncated towards zero and saturated.
    QPoint WorldToScreen(double x, double y) const;
    void ScreenToWorld(double px, double py, double& x, double& y) const;
    bool IsRotated() const;
};

// World to screen for many points of one transform, the rotation's cosine and sine taken once:
// the same values as the transform's own.
class ScreenMapping {
public:
    explicit ScreenMapping(const ViewTransform& t);
    QPointF ToScreenF(double x, double y) const
    {
        const double dx = m_t.originX - x;
        return {((y - m_t.originY) * m_cos + m_sin * dx) / m_t.scale + m_t.screenX,
                (m_sin * (m_t.originY - y) + dx * m_cos) / m_t.scale + m_t.screenY};
    }
    // Truncated towards zero and saturated.
    QPoint ToScreen(double x, double y) const;

private:
    ViewTransform m_t;
    double m_cos, m_sin;
};

ViewTransform TransformOf(const project::ProjectSettings& settings);

// The world length of the reference bar and its pixels, with the scale.
struct ZoomState {
    double scale = 1.0;
    int barPixels = 100;
    double barLength = 100.0;
};

inline constexpr std::array<std::uint32_t, 15> kZoomTable = {5,    9,     10,    25,    50,    100,   250,  500,
                                                             1000, 2500, 5000, 10000, 25000, 50000, 100000};

// One zoom step; false at the innermost (200 px for 5 m) or outermost (75 px for 1e6 m) setting.
bool ZoomStep(ZoomState& state, bool zoomIn);
// The zoom-table entry nearest to x (the first wins ties); false when no entry was strictly closer
// than the first and the first is not x.
bool NearestZoomTableValue(double& value, double x);

// "%.0f米" and the like: the world length of 70 pixels.
std::string ScaleBarText(double scale);

// Inside the client area as the window system counts: right and bottom edges excluded.
bool InClient(QPoint p, QSize client);

// The tool's corners of a zoom window (pixels; -1 when unset).
struct ZoomWindowDrag {
    QPoint press{-1, -1};
    QPoint lastDrawn{-1, -1};
    QPoint release{-1, -1};
};

// What FollowVessel reads of the frame.
struct FollowFlags {
    bool centreVessel = false;
    bool headingUp = false;
    bool pointStakeout = false;
    bool stakeoutActive = false;
    double targetX = 0.0, targetY = 0.0;
};

enum class PanDirection { Up = 1, Down = 2, Left = 3, Right = 4 };

class CGraphViewTransform {
public:
    explicit CGraphViewTransform(project::ProjectSettings& settings) : m_s(settings) {}

    void SetClientRect(const QRect& client) { m_rcClient = client; }
    const QRect& ClientRect() const { return m_rcClient; }
    QSize ClientSize() const { return {m_rcClient.width(), m_rcClient.height()}; }
    QPoint WindowCentre() const;

    ViewTransform Transform() const { return TransformOf(m_s); }
    QPoint WorldToScreen(double x, double y) const { return Transform().WorldToScreen(x, y); }
    void ScreenToWorld(double px, double py, double& x, double& y) const { Transform().ScreenToWorld(px, py, x, y); }

    void ZoomIn(bool useWindowCentre, int px, int py);
    void ZoomOut(bool useWindowCentre, int px, int py);
    // A point in client coordinates; true when it zoomed.
    bool OnMouseWheel(int delta, QPoint clientPoint);
    void Pan(PanDirection direction);
    void ApplyMapScale();
    void ZoomToWorkRange();
    // Zoom to all: the extents (taken in the view's turned axes) fill the window with a 5 % margin
    // and the rotation stays. The screen origin first goes to (500, 300) and, unless
    // keepWorldOrigin (heading-up, where the vessel is the world origin), the extents' first point
    // becomes the world origin; then the scale and the screen origin fit the extents. False, with
    // the scale as it was, for an empty window, no extents, extents of less than a millionth of a
    // pixel or spans that are no finite numbers (the view must stay drawable whatever the drawing
    // holds). The scale bar is the caller's (FollowScaleBar).
    bool ZoomToExtents(const DrawingExtents& extents, bool keepWorldOrigin = false);
    // The scale bar's length after a change of scale: the bar keeps its pixels.
    void FollowScaleBar();
    void ZoomToWindow(ZoomWindowDrag& drag);
    // Returns true when the view should be invalidated.
    bool FollowVessel(double x, double y, const FollowFlags& flags);
    // The transform keeps its scale and the world point at the top-left pixel.
    void OnSize(int cx, int cy) { m_rcClient = QRect(0, 0, cx, cy); }

    // Screen positions of the entity editing code (into the caller's copy).
    void UpdateRefPointScreen(RefPoint& p) const;
    void UpdateTextScreen(SurveyText& t) const;
    void UpdateArcScreen(SurveyArc& a) const;
    void UpdateLineScreen(SurveyLine& l) const;

private:
    ZoomState zoomState() const;
    void setZoomState(const ZoomState& z);
    void zoomAbout(bool zoomIn, QPoint anchor);
    void keepUnder(double x, double y, QPoint anchor);
    void fitScale(double newScale);

    project::ProjectSettings& m_s;
    QRect m_rcClient;
};

} // namespace chart
