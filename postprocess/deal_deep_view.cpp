/*
 * Converts soundings between series units and window pixels, and builds what the editor draws from
 * them. The scales, offsets and extents of the view are shared state: BuildDisplayLists reads the
 * visible times back from the window edges, projects the records found there and updates the
 * extents, and scrolling, panning and the ruler then work from those extents. A zoom step changes
 * a scale only, so the offsets have to be set again afterwards if the scroll position is to stay
 * the same.
 */
#include "postprocess/deal_deep_view.h"

#include <algorithm>
#include <cmath>

#include "platform/pixel.h"
#include "postprocess/deal_deep_sampling.h"

namespace postprocess {

namespace {

// Separate bits, so a point off a corner carries two of them and an AND of two codes finds a
// shared side.
constexpr int kCodeLeft = 1, kCodeRight = 2, kCodeAbove = 4, kCodeBelow = 8;
constexpr int kRejected = -1000;
constexpr int kIntoViewMargin = 20;

// [start, end) of the records around the visible span, one more on each side so the profile reaches
// its neighbours off screen; false when no record is visible.
bool visibleSpan(const DealDeepRecords& records, std::int64_t t0, std::int64_t t1, std::size_t& start,
                 std::size_t& end)
{
    // Overwrites the local copies of the times with record indexes.
    if (!TimeRangeToIndexRange(records, t0, t1))
        return false;
    const std::size_t f = std::size_t(t0);
    // The last index is -1 when the first record already lies right of the view. When the view
    // falls in a gap, say first 2 and last 1, the result is [1, 3): both neighbours, so the line
    // across the gap is still drawn.
    const std::size_t l = t1 < 0 ? 0 : std::size_t(t1);
    start = f > 0 ? f - 1 : f;
    end = l + 1 < records.size() ? l + 2 : l + 1;
    end = std::max(end, start);
    return true;
}

} // namespace

DepthSummary SummariseDepths(const DealDeepRecords& records)
{
    DepthSummary s;
    if (records.empty())
        return s;
    s.bEmpty = false;
    // Seeded from a real record, so the limits don't depend on the struct's defaults. DrawnDepth
    // is applied here as in BuildDisplayLists, which keeps the summary in step with the plotted
    // points.
    s.nDeepest = s.nShallowest = DrawnDepth(records.front().nDepth);
    for (const DealDeepStruct& r : records) {
        const std::int32_t d = DrawnDepth(r.nDepth);
        s.nDeepest = std::max(s.nDeepest, d);
        s.nShallowest = std::min(s.nShallowest, d);
        s.nLastTime = std::max(s.nLastTime, r.nTime);
    }
    return s;
}

// A point on the border counts as inside. Pixels grow downwards, so above means a smaller y; left
// and above together give 5.
int ComputeOutCode(double x, double y, int xmin, int xmax, int ymin, int ymax)
{
    int code = x < xmin ? kCodeLeft : x > xmax ? kCodeRight : 0;
    code += y < ymin ? kCodeAbove : y > ymax ? kCodeBelow : 0;
    return code;
}

ClippedLine ClipLine(int x1, int y1, int x2, int y2, int xmin, int xmax, int ymin, int ymax)
{
    ClippedLine out;
    // Both ends beyond the same side: nothing can cross the rectangle.
    if (ComputeOutCode(x1, y1, xmin, xmax, ymin, ymax) & ComputeOutCode(x2, y2, xmin, xmax, ymin, ymax))
        return out;
    // Liang-Barsky: the segment is p(u) = p1 + u (p2 - p1), kept for u in [u0, u1].
    const double dx = double(x2) - x1, dy = double(y2) - y1;
    double u0 = 0.0, u1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {double(x1) - xmin, double(xmax) - x1, double(y1) - ymin, double(ymax) - y1};
    for (int k = 0; k < 4; ++k) {
        // The line runs parallel to this side: it is either wholly outside it or not limited by
        // it, and dividing would be by zero.
        if (p[k] == 0.0) {
            if (q[k] < 0.0)
                return out;
            continue;
        }
        const double u = q[k] / p[k];
        // A negative p enters across the side and raises u0, a positive one leaves and lowers u1.
        // From (-50, 20) to (50, 20) in a 0 to 100 square, the left side gives u0 = 0.5 and the
        // result starts at (0, 20).
        if (p[k] < 0.0)
            u0 = std::max(u0, u);
        else
            u1 = std::min(u1, u);
    }
    // Leaves before it enters, so the line passes outside a corner.
    if (u0 > u1)
        return out;
    out.x1 = int(std::lround(x1 + u0 * dx));
    out.y1 = int(std::lround(y1 + u0 * dy));
    out.x2 = int(std::lround(x1 + u1 * dx));
    out.y2 = int(std::lround(y1 + u1 * dy));
    out.visible = true;
    return out;
}

void DealDeepView::DataToScreen(std::int64_t t, std::int32_t d, int& sx, int& sy) const
{
    sx = platform::SaturatePixel(double(t) * dTimeScale + nOffsetX + rcDraw.left);
    sy = platform::SaturatePixel(d * dDepthScale) + rcDraw.top + nOffsetY;
}

void DealDeepView::ScreenToData(int sx, int sy, std::int64_t& t, std::int32_t& d) const
{
    t = std::int64_t((sx - rcDraw.left - nOffsetX) / dTimeScale);
    d = std::int32_t((sy - rcDraw.top - nOffsetY) / dDepthScale);
}

// The time scale is left as it is. Extents start at 1 rather than 0 because the scroll positions
// divide by them; BuildDisplayLists raises them to the data.
void DealDeepView::ResetView()
{
    dDepthScale = 0.25;
    nOffsetX = nOffsetY = 0;
    nTimeExtent = 1;
    nDepthExtent = 1;
    nHorizontalPos = nVerticalPos = 0;
}

bool DealDeepView::ZoomDepthIn()
{
    // Tested before the step, so a scale just under the limit still doubles once. False means
    // nothing changed.
    if (dDepthScale >= kMaxDepthScale)
        return false;
    dDepthScale *= 2;
    return true;
}

bool DealDeepView::ZoomDepthOut()
{
    if (dDepthScale <= kMinDepthScale)
        return false;
    dDepthScale /= 2;
    return true;
}

bool DealDeepView::ZoomTimeIn()
{
    if (dTimeScale >= kMaxTimeScale)
        return false;
    dTimeScale *= 2;
    return true;
}

bool DealDeepView::ZoomTimeOut()
{
    if (dTimeScale <= kMinTimeScale)
        return false;
    dTimeScale /= 2;
    return true;
}

void DealDeepView::SetHorizontalPosition(int position)
{
    nHorizontalPos = std::clamp(position, 0, kHorizontalRange);
    // The extent can be negative when the whole series fits the window, see the end of
    // BuildDisplayLists; the offset then stays 0.
    const double extent = double(std::max<std::int64_t>(nTimeExtent, 0));
    // The position counts thousandths of the extent: 500 of 360000 cs at 0.01 pixels per cs moves
    // the profile 1800 pixels left.
    nOffsetX = -platform::SaturatePixel(nHorizontalPos * 0.001 * dTimeScale * extent);
}

void DealDeepView::SetVerticalPosition(int position)
{
    nVerticalPos = std::clamp(position, 0, kVerticalRange);
    // Here the position is a percentage: 50 of 2000 cm at 0.25 moves the profile up by 250 pixels.
    nOffsetY = -platform::SaturatePixel(nDepthExtent * dDepthScale * nVerticalPos * 0.01);
}

// Works from the offsets held when the button went down, so successive mouse moves don't add up.
// Offsets are rebuilt from the whole-number scroll positions, and kPanLimit is the furthest they
// go in the positive direction.
void DealDeepView::Pan(int pressX, int pressY, int pressOffsetX, int pressOffsetY, int x, int y)
{
    const double a = double(pressX - pressOffsetX - x);
    const double h = nTimeExtent > 0 ? std::clamp(a * 1000.0 * dTimeScale / double(nTimeExtent), -10.0, 1000.0) : 0.0;
    nHorizontalPos = platform::SaturatePixel(h);
    nOffsetX = std::min(platform::SaturatePixel(nHorizontalPos * double(std::max<std::int64_t>(nTimeExtent, 0)) * -0.001 * dTimeScale),
                        kPanLimit);
    const int b = pressY - pressOffsetY - y;
    const double v = nDepthExtent > 0 ? std::clamp((b * 100 / nDepthExtent) / dDepthScale, -2.0, 100.0) : 0.0;
    nVerticalPos = platform::SaturatePixel(v);
    const int w = platform::SaturatePixel(nDepthExtent * dDepthScale * nVerticalPos / -100.0);
    nOffsetY = w < 1 ? w + kPanLimit : kPanLimit;
}

void DealDeepView::BringIntoView(std::int64_t t)
{
    int sx = 0, sy = 0;
    DataToScreen(t, 0, sx, sy);
    // Moves the point at time t and depth 0 to pixel (20, 20).
    nOffsetX += kIntoViewMargin - sx;
    nOffsetY += kIntoViewMargin - sy;
    nHorizontalPos = nTimeExtent > 0 ? int(std::int64_t(nOffsetX) * -1000 / nTimeExtent) : 0;
    nVerticalPos = nDepthExtent > 0 ? platform::SaturatePixel((nOffsetY * -100 / nDepthExtent) / dDepthScale) : 0;
}

long DealDeepView::Pick(const DealDeepRecords& records, int sx) const
{
    std::int64_t t = 0;
    std::int32_t d = 0;
    ScreenToData(sx, rcDraw.top, t, d);
    // Pixels to centiseconds, so the reach in time widens as the view zooms out.
    const double tolerance = nPickTolerance / dTimeScale;
    // The first record with |nTime - t| < tolerance: in time order that is the first one past
    // t - tolerance, when it is also before t + tolerance.
    const auto it = std::partition_point(records.begin(), records.end(), [&](const DealDeepStruct& r) {
        return double(r.nTime - t) <= -tolerance;
    });
    // Gives the earliest record in reach, not the nearest: with t = 1000 and a tolerance of 100,
    // records at 920 and 1000 give the one at 920.
    if (it == records.end() || double(it->nTime - t) >= tolerance)
        return -1;
    return long(it - records.begin());
}

int DealDeepView::LineBottom() const { return platform::SaturatePixel(nDepthExtent * dDepthScale) + nLineMargin; }

void DealDeepView::BuildDisplayLists(const DealDeepRecords& orig, const DealDeepRecords& work,
                                     const DepthSummary& summary, DisplayLists& lists)
{
    lists.origPoints.clear();
    lists.workPoints.clear();
    lists.sampleLines.clear();
    std::int64_t t0 = 0, t1 = 0;
    std::int32_t d = 0;
    // Only the times matter here; the depth is discarded. Scales and offsets must be final before
    // this call.
    ScreenToData(0, 0, t0, d);
    ScreenToData(rcDraw.right, 0, t1, d);
    auto addPoint = [&](const DealDeepStruct& r, std::vector<DealPoint>& points) {
        const std::int32_t depth = DrawnDepth(r.nDepth);
        DealPoint& p = points.emplace_back();
        p.szName = r.szName;
        p.bNewPoint = r.bNewPoint;
        DataToScreen(r.nTime, depth, p.x, p.y);
        nTimeExtent = std::max(nTimeExtent, r.nTime);
        nDepthExtent = std::max(nDepthExtent, depth);
        return p.x;
    };
    std::size_t start = 0, end = 0;
    if (visibleSpan(orig, t0, t1, start, end))
        for (std::size_t i = start; i < end; ++i)
            addPoint(orig[i], lists.origPoints);
    lists.bWorkVisible = visibleSpan(work, t0, t1, start, end);
    // nFirstVisible keeps its earlier value on this path, so it means something only while
    // bWorkVisible is set.
    if (!lists.bWorkVisible)
        return;
    // Entry i of workPoints is record nFirstVisible + i of the work series, the off-screen
    // neighbour included.
    lists.nFirstVisible = int(start);
    for (std::size_t i = start; i < end; ++i) {
        const int x = addPoint(work[i], lists.workPoints);
        if (work[i].bSampled)
            lists.sampleLines.push_back({x, 0, x, LineBottom()});
    }
    // Restores the full length first, so the reduction below doesn't build up from one call to the
    // next.
    nTimeExtent = std::max(nTimeExtent, summary.nLastTime);
    nDepthExtent = std::max(nDepthExtent, summary.nDeepest);
    // Scroll position 1000 puts the last record at 95 % of the width.
    std::int64_t tEdge = 0;
    ScreenToData(platform::SaturatePixel(rcDraw.width() * 19 / 20.0), 0, tEdge, d);
    // Takes off the time that 95 % of the width covers. At 0.01 and a width of 1000 that is 95000
    // cs: a last record at 360000 leaves 265000, and scrolling to the end shifts by 2650, putting
    // it at pixel 950.
    nTimeExtent += t0 - tEdge;
}

std::vector<std::pair<int, double>> DealDeepView::DepthRuler() const
{
    std::vector<std::pair<int, double>> ticks;
    const std::int32_t extent = nDepthExtent > kDepthDrawLimit ? 15000 : nDepthExtent;
    // A tick every 50 pixels, labelled in metres, with ten more than the extent needs. At 0.25 the
    // ticks are 2 m apart, and 2000 cm gives 20 of them.
    for (int k = 0; k < extent * dDepthScale / 50 + 10; ++k)
        ticks.emplace_back(50 * k + nOffsetY + rcDraw.top, 50.0 * k / (dDepthScale * 100.0));
    return ticks;
}

} // namespace postprocess
