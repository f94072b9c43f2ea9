/*
 * Converts between world coordinates and window pixels, and edits the scale, origins and scale bar
 * that define the mapping. A zoom about a point reads the world point that must stay put, changes
 * the scale, then calls keepUnder, which shifts the screen origin until that point lands on the
 * chosen pixel. The point has to be read before the scale changes. The free functions step scale,
 * bar pixels and bar length together through ZoomState, without touching the view. The settings
 * record holds the shared state; Transform() copies it on demand, so a write shows in the next
 * conversion.
 */
#include "chart/view_transform.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "chart/chart_geometry.h"
#include "chart/drawing_extents.h"
#include "platform/angles.h"
#include "platform/pixel.h"

namespace chart {

namespace {

using platform::kPi;
constexpr double kTableEpsilon = 1e-6;
constexpr double kInnermostLength = 5.0;
constexpr double kOutermostLength = 1000000.0;
constexpr int kSmallestBar = 75;
constexpr int kLargestBar = 200;
constexpr int kBarStep = 25;
constexpr int kMapScaleBar = 72;
constexpr int kScaleBarPixels = 70;
// Zoom to all: where the screen origin goes first, and the smallest extent that can be fitted.
constexpr double kHomeScreenX = 500.0, kHomeScreenY = 300.0;
constexpr double kNoExtentPixels = 0.000001;
constexpr const char* kMetreText = "米";

bool sameValue(double a, double t)
{
    // The tolerance is needed because compared lengths are products such as 75 * (100.0 / 75),
    // which may miss the table's 100 by a rounding error.
    return std::fabs(a - t) < kTableEpsilon;
}

// Index of the table entry equal to b, searching from the last down; -1 when none.
int tableIndexFromTop(double b)
{
    for (int i = int(kZoomTable.size()) - 1; i >= 0; --i)
        if (sameValue(b, kZoomTable[i]))
            return i;
    return -1;
}

// The table has no repeated entries, so this finds the same index as the search from the top.
int tableIndexFromBottom(double b)
{
    for (int i = 0; i < int(kZoomTable.size()); ++i)
        if (sameValue(b, kZoomTable[i]))
            return i;
    return -1;
}

double nearestOr(double b, double fallback)
{
    // A value below or near 5 that is not 5 itself gets the fallback: for 6 the first entry stays
    // nearest, which NearestZoomTableValue reports as false.
    double value = 0.0;
    return NearestZoomTableValue(value, b) ? value : fallback;
}

// First widens the bar by 25 pixels for the same world length; once it is 200 pixels wide it drops
// to 75 and takes a shorter length. From 100 px for 100 m (scale 1) the bar becomes 125 px and the
// scale 100 / 125 = 0.8.
bool zoomInStep(ZoomState& z)
{
    int& P = z.barPixels;
    double& L = z.barLength;
    double& S = z.scale;
    // Taken before P changes below: this is the world length the old bar covers at the old scale.
    const double b = P * S;
    if (P == kLargestBar && std::fabs(L - kInnermostLength) < 0.0001)
        return false;
    if (P >= kSmallestBar && P < kLargestBar && P % kBarStep == 0) {
        P += kBarStep;
    } else {
        // Also reached from a width off the 25-pixel grid, such as the 72 that ApplyMapScale sets;
        // the step brings it back onto the grid.
        P = kSmallestBar;
        if (b <= kInnermostLength)
            return false;
        const int i = tableIndexFromTop(b);
        if (i > 0)
            L = kZoomTable[i - 1];
        else if (b >= kZoomTable.back())
            L = b * 4 / 5;
        else
            L = nearestOr(b, b * 4 / 5);
    }
    // The new bar decides the scale only if that zooms in. From 200 px for 100 m (scale 0.5) the
    // table gives 50 m over 75 px, which is 0.667 and coarser, so the scale becomes 0.5 * 4 / 5 =
    // 0.4 and the bar length follows as 30 m.
    if (L / P < S) {
        S = L / P;
    } else {
        S = S * 4 / 5;
        L = P * S;
        if (L < kInnermostLength) {
            L = kInnermostLength;
            S = kInnermostLength / P;
        }
    }
    return true;
}

// Mirror of zoomInStep: the bar narrows by 25 pixels for the same length, and from 75 pixels it
// jumps to 200 with a longer length.
bool zoomOutStep(ZoomState& z)
{
    int& P = z.barPixels;
    double& L = z.barLength;
    double& S = z.scale;
    const double b = P * S;
    if (P == kSmallestBar && std::fabs(L - kOutermostLength) < 1)
        return false;
    if (P > kSmallestBar && P <= kLargestBar && P % kBarStep == 0) {
        P -= kBarStep;
    } else {
        P = P == kSmallestBar ? kLargestBar : kSmallestBar;
        const int i = tableIndexFromBottom(b);
        if (b < 1)
            L = kInnermostLength;
        else if (i >= 0 && i + 1 < int(kZoomTable.size()))
            L = kZoomTable[i + 1];
        else if (b >= kZoomTable.back())
            L = b * 5 * 0.25;
        else
            L = nearestOr(b, b * 5 * 0.25);
    }
    // From 75 px for 100 m (scale 1.333) the table gives 250 m over 200 px, which is 1.25 and
    // would zoom in. The scale is multiplied by 1.25 instead, giving 1.667 and a bar of 333.3 m.
    if (L / P > S) {
        S = L / P;
    } else {
        S = S * 5 * 0.25;
        L = P * S;
        // The length is capped and the scale recomputed from it, so that length = pixels * scale
        // still holds at the limit.
        if (L > kOutermostLength) {
            L = kOutermostLength;
            S = kOutermostLength / P;
        }
    }
    return true;
}

// The bar for a new scale: a fraction of the old bar that stays near 125 pixels when the old bar
// would be too long, else the bar pixels at the new scale.
double barLengthFor(double barLength, int barPixels, double newScale)
{
    // With a 100 m bar of 100 pixels and a new scale of 0.3, the old length would span 333 pixels;
    // trunc(333 / 125) + 1 = 3, so the bar becomes 33.3 m.
    if (barLength > barPixels * newScale) {
        const double n = std::trunc(std::trunc(barLength / newScale) / 125) + 1;
        return barLength / n;
    }
    return barPixels * newScale;
}

} // namespace

// ---- ViewTransform

QPointF ViewTransform::WorldToScreenF(double x, double y) const
{
    return ScreenMapping(*this).ToScreenF(x, y);
}

QPoint ViewTransform::WorldToScreen(double x, double y) const
{
    return ScreenMapping(*this).ToScreen(x, y);
}

// Keeps its own copy of the transform, so a mapping built before a change of view goes on giving
// the old positions.
ScreenMapping::ScreenMapping(const ViewTransform& t)
    : m_t(t), m_cos(std::cos(t.rotation * kPi / 180.0)), m_sin(std::sin(t.rotation * kPi / 180.0))
{
}

QPoint ScreenMapping::ToScreen(double x, double y) const
{
    const QPointF p = ToScreenF(x, y);
    return {platform::SaturatePixel(p.x(), kPixelLimit), platform::SaturatePixel(p.y(), kPixelLimit)};
}

void ViewTransform::ScreenToWorld(double px, double py, double& x, double& y) const
{
    const double r = rotation * kPi / 180.0;
    const double c = std::cos(r), s = std::sin(r);
    // Solves ToScreenF for the world point. Without rotation, world x depends on the pixel row
    // alone and grows upwards: at scale 2, a pixel 10 rows above screenY lies 20 m north of
    // originX.
    x = (s * (screenX - px) + (screenY - py) * c) * scale + originX;
    y = (c * (px - screenX) + s * (screenY - py)) * scale + originY;
}

bool ViewTransform::IsRotated() const
{
    return std::fabs(rotation) >= 1e-6;
}

ViewTransform TransformOf(const project::ProjectSettings& s)
{
    // Filled by position: GraphX1 and GraphY1 are the world origin, GraphX2 and GraphY2 the screen
    // origin. Reordering the members of ViewTransform would swap them without a compile error.
    return {s.GraphScale, s.m_dViewRotation, s.GraphX1, s.GraphY1, s.GraphX2, s.GraphY2};
}

// ---- zoom

bool ZoomStep(ZoomState& state, bool zoomIn)
{
    return zoomIn ? zoomInStep(state) : zoomOutStep(state);
}

bool NearestZoomTableValue(double& value, double x)
{
    value = kZoomTable[0];
    double best = std::fabs(x - value);
    // Value already holds the first entry here, so the caller gets 5 even when the result is
    // false.
    bool closer = best < kTableEpsilon;
    for (std::size_t i = 1; i < kZoomTable.size(); ++i) {
        const double d = std::fabs(x - kZoomTable[i]);
        // Strictly less, so a tie keeps the smaller entry: 75 lies midway between 50 and 100 and
        // yields 50.
        if (d < best) {
            best = d;
            value = kZoomTable[i];
            closer = true;
        }
    }
    return closer;
}

std::string ScaleBarText(double scale)
{
    const double v = scale * kScaleBarPixels;
    const double over = v - 1;
    // Lengths above about 1 m print without decimals and shorter ones with two: scale 1 gives 70,
    // scale 0.01 gives 0.70.
    const char* format = over > 0.0001 ? "%.0f%s" : over < 0.0001 ? "%.2f%s" : "%.4f%s";
    char text[64];
    std::snprintf(text, sizeof text, format, v, kMetreText);
    return text;
}

bool InClient(QPoint p, QSize client)
{
    return p.x() >= 0 && p.y() >= 0 && p.x() < client.width() && p.y() < client.height();
}

// ---- CGraphViewTransform

QPoint CGraphViewTransform::WindowCentre() const
{
    const QRect& r = m_rcClient;
    // Uses left plus width because QRect::right() is one less than that for historical reasons,
    // and bottom() likewise.
    const int left = r.left(), top = r.top(), right = r.left() + r.width(), bottom = r.top() + r.height();
    return {left + (right - left) / 2, top + (bottom - top) / 2};
}

ZoomState CGraphViewTransform::zoomState() const
{
    return {m_s.GraphScale, m_s.GraphCellPixel, m_s.GraphCellLength};
}

void CGraphViewTransform::setZoomState(const ZoomState& z)
{
    m_s.GraphScale = z.scale;
    m_s.GraphCellPixel = z.barPixels;
    m_s.GraphCellLength = z.barLength;
}

// Moves the screen origin alone, so scale, rotation and world origin stay. The pixel is computed
// with the current settings, so a new scale must be stored first. The shift is in whole pixels,
// which can leave the point a fraction of a pixel off.
void CGraphViewTransform::keepUnder(double x, double y, QPoint anchor)
{
    const QPoint q = WorldToScreen(x, y);
    m_s.GraphX2 += anchor.x() - q.x();
    m_s.GraphY2 += anchor.y() - q.y();
}

void CGraphViewTransform::zoomAbout(bool zoomIn, QPoint anchor)
{
    double x, y;
    ScreenToWorld(anchor.x(), anchor.y(), x, y);
    ZoomState z = zoomState();
    // A step that moves the scale the wrong way is taken again (bounded: each step nears a limit).
    for (int steps = 0; steps < 64; ++steps) {
        const double before = z.scale;
        if (!ZoomStep(z, zoomIn))
            break;
        if (zoomIn ? !(z.scale > before) : !(z.scale < before))
            break;
    }
    // Has to come before keepUnder, which reads the scale back from the settings.
    setZoomState(z);
    keepUnder(x, y, anchor);
}

void CGraphViewTransform::ZoomIn(bool useWindowCentre, int px, int py)
{
    zoomAbout(true, useWindowCentre ? WindowCentre() : QPoint(px, py));
}

void CGraphViewTransform::ZoomOut(bool useWindowCentre, int px, int py)
{
    zoomAbout(false, useWindowCentre ? WindowCentre() : QPoint(px, py));
}

bool CGraphViewTransform::OnMouseWheel(int delta, QPoint p)
{
    // Only the sign of delta counts below, so a large wheel movement still makes a single zoom
    // request.
    if (delta == 0 || !m_rcClient.contains(p))
        return false;
    zoomAbout(delta > 0, p);
    return true;
}

void CGraphViewTransform::Pan(PanDirection direction)
{
    // The pan distance is the scale bar's length in pixels: 100 m at 0.5 m per pixel moves the
    // view by 200 pixels.
    const double d = m_s.GraphCellLength / m_s.GraphScale;
    switch (direction) {
    case PanDirection::Up: m_s.GraphY2 -= d; break;
    case PanDirection::Down: m_s.GraphY2 += d; break;
    case PanDirection::Left: m_s.GraphX2 -= d; break;
    case PanDirection::Right: m_s.GraphX2 += d; break;
    }
}

void CGraphViewTransform::ApplyMapScale()
{
    const QPoint centre = WindowCentre();
    double x, y;
    ScreenToWorld(centre.x(), centre.y(), x, y);
    // For 1:5000 the bar stands for 50 m, one centimetre on the map, drawn over 72 pixels: about
    // 0.694 m per pixel.
    m_s.GraphCellLength = m_s.nRangeScale / 100.0;
    m_s.GraphCellPixel = kMapScaleBar;
    // The lower bound keeps a range scale of 0 from producing a zero scale, by which keepUnder
    // would then divide.
    m_s.GraphScale = std::max(m_s.GraphCellLength / kMapScaleBar, kMinViewScale);
    keepUnder(x, y, centre);
}

void CGraphViewTransform::fitScale(double newScale)
{
    newScale = std::max(newScale, kMinViewScale);
    m_s.GraphCellLength = barLengthFor(m_s.GraphCellLength, m_s.GraphCellPixel, newScale);
    // Taken back from the bar so that bar and scale agree exactly. The result can therefore differ
    // from the request: asking for 0.3 with a 100 m bar of 100 pixels ends at 0.333.
    m_s.GraphScale = m_s.GraphCellLength / m_s.GraphCellPixel;
}

void CGraphViewTransform::ZoomToWorkRange()
{
    const int w = m_rcClient.width(), h = m_rcClient.height();
    if (w <= 0 || h <= 0)
        return;
    const double x0 = m_s.dRangeXs, y0 = m_s.dRangeYw;
    const double x1 = x0 + m_s.dRangeHeight, y1 = y0 + m_s.dRangeWidth;
    // World x runs up the window and y across it, hence height for x and width for y. A range of
    // 1000 m by 600 m in a window 500 high and 800 wide gives max(2, 0.75) = 2.
    const double k = std::max((x1 - x0) / h, (y1 - y0) / w);
    keepUnder((x0 + x1) / 2, (y0 + y1) / 2, WindowCentre());
    // An empty range would give a zero scale, which no transform survives.
    m_s.GraphScale = std::max(k * 1.05, kMinViewScale);
    FollowScaleBar();
}

bool CGraphViewTransform::ZoomToExtents(const DrawingExtents& extents, bool keepWorldOrigin)
{
    // The screen origin starts from its home pixel; in heading-up the world origin is the vessel's,
    // otherwise the drawing's first point, so that a second fit of the same drawing is the same view.
    const ViewTransform before = Transform();
    m_s.GraphX2 = kHomeScreenX;
    m_s.GraphY2 = kHomeScreenY;
    double firstX = 0.0, firstY = 0.0;
    if (!keepWorldOrigin && extents.FirstPoint(firstX, firstY)) {
        m_s.GraphX1 = firstX;
        m_s.GraphY1 = firstY;
    }
    const QSize client = ClientSize();
    // The origins have already moved by now and stay moved on this return and the next; only the
    // failure after the corners are placed restores them.
    if (client.isEmpty() || extents.Empty())
        return false;
    const WorldRect& box = extents.Box();
    const double up = box.maxX - box.minX, across = box.maxY - box.minY;
    // A box of less than a millionth of a pixel either way is a single place, which no scale fits.
    if (up / m_s.GraphScale < kNoExtentPixels && across / m_s.GraphScale < kNoExtentPixels)
        return false;
    // The tighter direction decides: 1200 m up and 400 m across in a window of 800 by 600 need 2
    // and 0.5, so the scale is 2 * 1.05 = 2.1.
    m_s.GraphScale = std::max({up / client.height(), across / client.width(), kMinViewScale}) * 1.05;
    // The view keeps its rotation: the box was taken in its turned axes. Its corners, placed at the
    // new scale, are moved to the window's centre in whole pixels.
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    extents.ToWorld(box.minX, box.minY, x1, y1);
    extents.ToWorld(box.maxX, box.maxY, x2, y2);
    const QPoint p1 = WorldToScreen(x1, y1), p2 = WorldToScreen(x2, y2);
    // A saturated coordinate sits exactly at the limit, so the strict comparison rejects corners
    // whose true pixel is unknown.
    const bool onScreen =
        std::max({std::abs(p1.x()), std::abs(p1.y()), std::abs(p2.x()), std::abs(p2.y())}) < kPixelLimit;
    if (!std::isfinite(m_s.GraphScale) || !onScreen) {
        // Spans beyond any number: the view stays as it was, drawable.
        m_s.GraphScale = before.scale;
        m_s.GraphX1 = before.originX, m_s.GraphY1 = before.originY;
        m_s.GraphX2 = before.screenX, m_s.GraphY2 = before.screenY;
        return false;
    }
    // Moves the midpoint of the two corners to the middle of the window: corners at 100 and 500 in
    // a width of 800 shift the origin by 400 - 250 - 50 = 100.
    m_s.GraphX2 += client.width() / 2 - p2.x() / 2 - p1.x() / 2;
    m_s.GraphY2 += client.height() / 2 - p2.y() / 2 - p1.y() / 2;
    return true;
}

void CGraphViewTransform::FollowScaleBar()
{
    // The bar keeps its pixels: a length that would be more than 125 of its pixels long is
    // divided down, a shorter one grows to what the pixels now cover.
    const double bar = m_s.GraphCellPixel * m_s.GraphScale;
    // Unlike fitScale, this leaves the scale alone and changes only the length, so a shortened bar
    // need not equal pixels times scale.
    if (bar < m_s.GraphCellLength)
        m_s.GraphCellLength /= std::trunc(std::trunc(m_s.GraphCellLength / m_s.GraphScale) / 125) + 1;
    else
        m_s.GraphCellLength = bar;
}

void CGraphViewTransform::ZoomToWindow(ZoomWindowDrag& drag)
{
    drag.lastDrawn = {-1, -1};
    // An unset press corner means no drag was started, so the view stays. A plain click, with both
    // corners equal, also leaves the view but clears the press corner at the end.
    if (drag.press == QPoint(-1, -1))
        return;
    const QPoint a = drag.press, b = drag.release;
    const int w = m_rcClient.width(), h = m_rcClient.height();
    if (a != b && w > 0 && h > 0) {
        const QPoint centre((a.x() + b.x()) / 2, (a.y() + b.y()) / 2);
        double cx, cy;
        ScreenToWorld(centre.x(), centre.y(), cx, cy);
        const double S = m_s.GraphScale;
        // A drag of 200 by 100 pixels at scale 1 in a window of 800 by 600 asks for max(0.25,
        // 0.167) = 0.25.
        fitScale(std::max(std::abs(b.x() - a.x()) * S / w, std::abs(b.y() - a.y()) * S / h));
        keepUnder(cx, cy, WindowCentre());
    }
    drag.press = {-1, -1};
}

bool CGraphViewTransform::FollowVessel(double x, double y, const FollowFlags& f)
{
    const QPoint centre = WindowCentre();
    const QPoint p = WorldToScreen(x, y);
    const QSize client = ClientSize();
    // After the centreVessel return below, only headingUp can make this false; the view is then
    // still moved, but the caller is not told to invalidate.
    const bool invalidate = !(f.headingUp || f.centreVessel);
    if (f.centreVessel) {
        keepUnder(x, y, centre);
        return false;
    }
    if (f.pointStakeout && f.stakeoutActive) {
        const QPoint t = WorldToScreen(f.targetX, f.targetY);
        const double dw = std::hypot(x - f.targetX, y - f.targetY);
        const double dp = PixelDistance(p.x(), p.y(), t.x(), t.y());
        // Refits when either point has left the window, or when they are over 1 m apart yet drawn
        // less than 50 pixels from each other. Within 1 m, closeness on screen no longer causes a
        // zoom.
        if (!InClient(p, client) || !InClient(t, client) || (dw > 1 && dp < 50)) {
            // The target goes to the centre, so the window must span twice the separation; the 12
            // pixels leave 6 at each side. With a width of 812, a vessel 400 m east asks for 800 /
            // 800 = 1 m per pixel.
            fitScale(std::max(std::fabs(y - f.targetY) * 2 / (client.width() - 12),
                              std::fabs(x - f.targetX) * 2 / (client.height() - 12)));
            // The target's position at the new scale, so that it lands at the centre.
            keepUnder(f.targetX, f.targetY, centre);
            return invalidate;
        }
        return false;
    }
    if (InClient(p, client))
        return false;
    keepUnder(x, y, centre);
    return invalidate;
}

// ---- screen positions

void CGraphViewTransform::UpdateRefPointScreen(RefPoint& p) const
{
    const QPoint s = WorldToScreen(p.point.x, p.point.y);
    p.screenX = s.x(), p.screenY = s.y();
    p.onScreen = InClient(s, ClientSize());
}

void CGraphViewTransform::UpdateTextScreen(SurveyText& t) const
{
    const QPoint s = WorldToScreen(t.anchor.x, t.anchor.y);
    t.screenX = s.x(), t.screenY = s.y();
    t.onScreen = InClient(s, ClientSize());
}

void CGraphViewTransform::UpdateArcScreen(SurveyArc& a) const
{
    const ViewTransform v = Transform();
    const QPoint c = v.WorldToScreen(a.centre.x, a.centre.y);
    const QPoint s = v.WorldToScreen(a.startPoint.x, a.startPoint.y);
    const QPoint m = v.WorldToScreen(a.midPoint.x, a.midPoint.y);
    const QPoint e = v.WorldToScreen(a.endPoint.x, a.endPoint.y);
    a.centreScreenX = c.x(), a.centreScreenY = c.y();
    a.startScreenX = s.x(), a.startScreenY = s.y();
    a.midScreenX = m.x(), a.midScreenY = m.y();
    a.endScreenX = e.x(), a.endScreenY = e.y();
    const double r = a.radius / v.scale;
    a.radiusPixels = r;
    const QSize client = ClientSize();
    // Tests the whole circle's bounding square, not the arc, so it can accept an arc that is not
    // visible. The first test still matters for a zero radius with the centre on the left or top
    // edge, which the strict comparisons exclude.
    a.onScreen = InClient(c, client) ||
                 (-r < c.x() && c.x() < client.width() + r && -r < c.y() && c.y() < client.height() + r);
}

void CGraphViewTransform::UpdateLineScreen(SurveyLine& l) const
{
    const QPoint s = WorldToScreen(l.start.x, l.start.y);
    const QPoint e = WorldToScreen(l.end.x, l.end.y);
    l.startScreenX = s.x(), l.startScreenY = s.y();
    l.endScreenX = e.x(), l.endScreenY = e.y();
    const QSize client = ClientSize();
    PixelPoint a, b;
    // The clip test is for a line that crosses the window with both ends outside; its clipped ends
    // are not used.
    l.onScreen = InClient(s, client) || InClient(e, client) ||
                 ClipSegment(s.x(), s.y(), e.x(), e.y(), 0, 0, client.width(), client.height(), a, b);
}

} // namespace chart
