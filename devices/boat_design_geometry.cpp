/*
 * Converts between vessel metres and frame pixels, and builds the zooming, snapping, hit testing,
 * dragging and grid drawing of the shape on that conversion. All state lives in the view and shape
 * passed in. A hit test returns a copy of the element found together with its row; moving and
 * finishing a drag change the copy held as the shape's current item and then write it back to the
 * list by that row. Distances for snaps and hits are measured in pixels, so their reach in metres
 * changes with the zoom.
 */
#include "devices/boat_design_geometry.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/angles.h"
#include "platform/pixel.h"

namespace devices {

namespace {

using platform::kPi;
// The zoom steps run between these limits: the metres per cell change while the cell is 30 px
// wide, and the cell's width changes only at the finest metres.
constexpr double kFinestMetres = 0.25;
constexpr double kCoarsestMetres = 64.0;
constexpr int kBasePixels = 30;
constexpr int kFinestPixels = 120;
constexpr double kScaleEpsilon = 0.000001;
// A grid never needs more lines than this; it stops a degenerate view from looping for long.
constexpr int kMaxGridLines = 10000;

// The index of the grid node nearest to a pixel offset from the origin, rounding half away.
int nearestNode(int offset, int cell)
{
    // Division truncates toward zero, so the remainder has the sign of the offset and the
    // correction must follow it. With 30 px cells, 46 gives 1 remainder 16 and becomes 2, and -46
    // becomes -2. An offset of 45 leaves exactly 15, which is not more than half, and stays at 1.
    int k = offset / cell;
    const int remainder = offset % cell;
    if (std::abs(remainder) > cell / 2)
        k += offset < 0 ? -1 : 1;
    return k;
}

// The model element the current item stands for, rewritten from it.
void storeCurrent(CBoatShape& shape)
{
    const BoatShapeItem& c = shape.current;
    // A row of -1, or one past the end of a list that has since shrunk, writes nothing.
    const auto inRange = [&](const auto& list) { return c.row >= 0 && c.row < (int)list.size(); };
    switch (c.kind) {
    case 1:
    case 11:
    case 12:
        // A dragged end also writes back the whole segment, so the current item must hold the
        // other end's coordinates too.
        if (inRange(shape.outline))
            shape.outline[c.row] = c.segment;
        break;
    case 2:
        if (inRange(shape.anchors))
            shape.anchors[c.row] = c.point;
        break;
    case 3:
        if (inRange(shape.offsets))
            shape.offsets[c.row] = c.point;
        break;
    default:
        break;
    }
}

bool movableKind(int kind)
{
    // Kind 1 is a whole segment, 11 its first end, 12 its second end, 2 an anchor and 3 an offset
    // point.
    return kind == 1 || kind == 11 || kind == 12 || kind == 2 || kind == 3;
}

// One end of a dragged segment at the end of the drag: onto a point, else onto the grid, else it
// stays where the drag left it.
void snapSegmentEnd(const BoatCanvasView& view, const CBoatShape& shape, BoatSnaps snaps, double& x, double& y)
{
    const PixelPoint before = view.ModelToPixel(x, y);
    PixelPoint pixel = before;
    double sx = 0.0, sy = 0.0;
    if (snaps.endpoint && SnapToEndpoint(view, shape, pixel, sx, sy)) {
        x = sx, y = sy;
    } else if (snaps.grid && SnapToGrid(view, pixel)) {
        // The pixel shift is added to the model position instead of converting the snapped pixel
        // back, so the fraction lost in truncating to pixels stays in the coordinate. At 5 m per
        // 30 px, a shift of 6 px to the right adds 1 m. Y is subtracted the other way round
        // because pixels grow downwards.
        x += (pixel.x - before.x) * view.MetresPerPixel();
        y += (before.y - pixel.y) * view.MetresPerPixel();
    }
}

std::string gridLabel(double value, double cellMetres)
{
    char text[64];
    // Cells shorter than 1 m need decimals, or neighbouring lines would carry the same label.
    std::snprintf(text, sizeof text, 1.0 - cellMetres > kScaleEpsilon ? "%.2f" : "%.0f", value);
    return text;
}

} // namespace

double PointDistance(int x1, int y1, int x2, int y2)
{
    // Widening before the subtraction keeps two far-apart pixels from overflowing int.
    const double dx = double(x2) - x1, dy = double(y2) - y1;
    return std::sqrt(dx * dx + dy * dy);
}

bool PointToSegmentDistance(double px, double py, double x1, double y1, double x2, double y2, double& distance)
{
    const double dx = x2 - x1, dy = y2 - y1;
    const double length2 = dx * dx + dy * dy;
    // A segment of no length has no direction to project on. Returning false means the select tool
    // can hit it only through its ends.
    if (length2 == 0.0) {
        distance = std::hypot(px - x1, py - y1);
        return false;
    }
    // `t` is the foot's position along the segment, 0 at the first end and 1 at the second. For
    // (0,0)-(10,0), the point (5,3) gives t 0.5, distance 3 and true; (12,3) gives t 1.2, still
    // distance 3, but false. Callers must therefore test the result as well as the distance.
    const double t = ((px - x1) * dx + (py - y1) * dy) / length2;
    distance = std::hypot(px - (x1 + t * dx), py - (y1 + t * dy));
    return t > 0.0 && t < 1.0;
}

BoatGridScale NextZoomInStep(BoatGridScale s)
{
    // From 1 m at 30 px the steps are 0.5 m and 0.25 m at 30 px, then 0.25 m at 60 and 120 px. The
    // unchanged scale returned after that is what stops the loop in FitView.
    if (s.cellMetres - kFinestMetres > kScaleEpsilon)
        return {s.cellMetres / 2.0, kBasePixels};
    if (s.cellPixels < kFinestPixels)
        return {kFinestMetres, s.cellPixels * 2};
    return s;
}

BoatGridScale NextZoomOutStep(BoatGridScale s)
{
    if (s.cellPixels > kBasePixels)
        return {kFinestMetres, s.cellPixels / 2};
    // The limit is tested before doubling, so 40 m still goes to 80 m, while 64 m stays.
    if (s.cellMetres < kCoarsestMetres)
        return {s.cellMetres * 2.0, kBasePixels};
    return s;
}

PixelPoint BoatCanvasView::ModelToPixel(double x, double y) const
{
    // With a 600 by 400 frame centred on (0,0) and 5 m per 30 px, the model point (10,5) lands on
    // pixel (360,170). The halves of the frame are integer divisions here and in PixelToModel;
    // both must use the same ones to stay inverse to each other.
    const double px = (x - centreX) * scale.cellPixels / scale.cellMetres + width / 2;
    const double py = height / 2 - (y - centreY) * scale.cellPixels / scale.cellMetres;
    return {platform::SaturatePixel(px), platform::SaturatePixel(py)};
}

void BoatCanvasView::PixelToModel(PixelPoint pixel, double& x, double& y) const
{
    x = (pixel.x - width / 2) * scale.cellMetres / scale.cellPixels + centreX;
    y = centreY - (pixel.y - height / 2) * scale.cellMetres / scale.cellPixels;
}

bool BoatCanvasView::Contains(PixelPoint p) const
{
    return p.x >= 0 && p.x < width && p.y >= 0 && p.y < height;
}

bool GetShapeBounds(const CBoatShape& shape, double& minX, double& minY, double& maxX, double& maxY)
{
    std::vector<std::pair<double, double>> points;
    for (const auto& s : shape.outline) {
        points.emplace_back(s.x1, s.y1);
        points.emplace_back(s.x2, s.y2);
    }
    for (const auto* list : {&shape.anchors, &shape.offsets})
        for (const auto& p : *list)
            points.emplace_back(p.x, p.y);
    // One segment is enough, since it gives two points, but a lone anchor is not. The outputs are
    // left untouched on failure.
    if (points.size() < 2)
        return false;
    minX = maxX = points[0].first;
    minY = maxY = points[0].second;
    for (const auto& [x, y] : points) {
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    return true;
}

void FitView(BoatCanvasView& view, const CBoatShape& shape)
{
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    if (view.height <= 0 || !GetShapeBounds(shape, minX, minY, maxX, maxY))
        return;
    // The X axis stays in the frame's middle row, so the farther Y from it decides.
    const double need = std::max(2.0 * std::fabs(minY), 2.0 * std::fabs(maxY)) / view.height;
    BoatGridScale& s = view.scale;
    // `need` is the metres each pixel must cover. For Y from -4 to 12 in 400 px it is 24 / 400 =
    // 0.06. Starting at 5 m per 30 px (0.167), the view zooms in to 2.5 m (0.083) and stops,
    // because 1.25 m (0.042) would be too fine.
    if (view.MetresPerPixel() < need) {
        while (view.MetresPerPixel() < need) {
            const BoatGridScale next = NextZoomOutStep(s);
            if (next == s)
                break;
            s = next;
        }
    } else {
        while (view.MetresPerPixel() > need) {
            const BoatGridScale next = NextZoomInStep(s);
            // The next step is checked before it is taken, so the shape never outgrows the height.
            // When every Y is 0, `need` is 0 and only the unchanged scale ends the loop.
            if (next == s || next.cellMetres / next.cellPixels < need)
                break;
            s = next;
        }
    }
    view.centreX = (minX + maxX) / 2.0;
    view.centreY = (minY + maxY) / 2.0;
}

bool SnapToGrid(const BoatCanvasView& view, PixelPoint& pixel)
{
    const PixelPoint origin = view.Origin();
    const int p = view.scale.cellPixels;
    // With the origin at column 300 and 30 px cells, column 347 is 47 px away, nearest to node 2,
    // and moves to 360.
    const PixelPoint node{origin.x + nearestNode(pixel.x - origin.x, p) * p,
                          origin.y + nearestNode(pixel.y - origin.y, p) * p};
    if (!view.Contains(node))
        return false;
    pixel = node;
    return true;
}

bool SnapToEndpoint(const BoatCanvasView& view, const CBoatShape& shape, PixelPoint& pixel, double& x, double& y)
{
    const BoatShapeItem& current = shape.current;
    // Whichever part of a segment is current, both its ends are left out; otherwise a dragged end
    // would snap to its own stored position or collapse onto its other end.
    const bool skipSegment = current.kind == 1 || current.kind == 11 || current.kind == 12;
    struct Candidate {
        double x, y;
    };
    std::vector<Candidate> candidates;
    for (int i = 0; i < (int)shape.outline.size(); ++i) {
        if (skipSegment && i == current.row)
            continue;
        const auto& s = shape.outline[i];
        candidates.push_back({s.x1, s.y1});
        candidates.push_back({s.x2, s.y2});
    }
    for (int i = 0; i < (int)shape.anchors.size(); ++i)
        if (!(current.kind == 2 && i == current.row))
            candidates.push_back({shape.anchors[i].x, shape.anchors[i].y});
    for (int i = 0; i < (int)shape.offsets.size(); ++i)
        if (!(current.kind == 3 && i == current.row))
            candidates.push_back({shape.offsets[i].x, shape.offsets[i].y});
    // The first candidate in reach wins, not the nearest, so the list order is the priority:
    // segment ends, anchors, offset points. The reach is one cell, hence 30 to 120 px depending on
    // the zoom.
    for (const Candidate& c : candidates) {
        const PixelPoint at = view.ModelToPixel(c.x, c.y);
        if (PointDistance(pixel.x, pixel.y, at.x, at.y) >= view.scale.cellPixels)
            continue;
        // A candidate in reach but outside the frame ends the search; later ones are not tried.
        if (!view.Contains(at))
            return false;
        pixel = at;
        x = c.x, y = c.y;
        return true;
    }
    return false;
}

void SnapPoint(const BoatCanvasView& view, const CBoatShape& shape, BoatSnaps snaps, PixelPoint& pixel, double& x,
               double& y)
{
    // The endpoint's own coordinates are returned rather than its pixel converted back, so joined
    // points coincide exactly.
    if (snaps.endpoint && SnapToEndpoint(view, shape, pixel, x, y))
        return;
    // The result can be ignored, because a failed grid snap leaves the pixel as it was.
    if (snaps.grid)
        SnapToGrid(view, pixel);
    view.PixelToModel(pixel, x, y);
}

BoatShapeItem HitTestSelect(const BoatCanvasView& view, const CBoatShape& shape, PixelPoint click)
{
    const auto near = [&](PixelPoint at) { return PointDistance(click.x, click.y, at.x, at.y) < kHitTolerancePixels; };
    BoatShapeItem hit;
    // Ends are tested before the body, so a click near a corner picks the end. Where two segments
    // share a corner, the one earlier in the outline is taken.
    for (int i = 0; i < (int)shape.outline.size(); ++i) {
        const auto& s = shape.outline[i];
        const PixelPoint a = view.ModelToPixel(s.x1, s.y1), b = view.ModelToPixel(s.x2, s.y2);
        double distance = 0.0;
        if (near(a))
            hit.kind = 11;
        else if (near(b))
            hit.kind = 12;
        else if (PointToSegmentDistance(click.x, click.y, a.x, a.y, b.x, b.y, distance) &&
                 distance < kHitTolerancePixels)
            hit.kind = 1;
        if (hit.kind != 0) {
            hit.segment = s;
            hit.row = i;
            return hit;
        }
    }
    const std::pair<const std::vector<BoatDesignPoint>*, int> lists[] = {{&shape.anchors, 2}, {&shape.offsets, 3}};
    for (const auto& [list, kind] : lists)
        for (int i = 0; i < (int)list->size(); ++i)
            if (near(view.ModelToPixel((*list)[i].x, (*list)[i].y))) {
                hit.kind = kind;
                hit.point = (*list)[i];
                hit.row = i;
                return hit;
            }
    hit.row = -1;
    return hit;
}

bool MoveCurrentItem(CBoatShape& shape, double dx, double dy)
{
    BoatShapeItem& c = shape.current;
    if (!movableKind(c.kind)) {
        c.kind = 0;
        return false;
    }
    // Kind 1 moves both ends and so keeps its length and direction; 11 and 12 move one end only.
    // Steps add up in the current item, so a caller passes the movement since the last call, not
    // since the drag began.
    if (c.kind == 1 || c.kind == 11)
        c.segment.x1 += dx, c.segment.y1 += dy;
    if (c.kind == 1 || c.kind == 12)
        c.segment.x2 += dx, c.segment.y2 += dy;
    if (c.kind == 2 || c.kind == 3)
        c.point.x += dx, c.point.y += dy;
    storeCurrent(shape);
    return true;
}

bool FinishDrag(const BoatCanvasView& view, CBoatShape& shape, BoatSnaps snaps, PixelPoint lastDrag, PixelPoint up)
{
    BoatShapeItem& c = shape.current;
    if (!movableKind(c.kind))
        return false;
    if (c.kind == 1) {
        if (!snaps.grid && !snaps.endpoint) {
            MoveCurrentItem(shape, (up.x - lastDrag.x) * view.MetresPerPixel(),
                            (lastDrag.y - up.y) * view.MetresPerPixel());
        } else {
            // Each end snaps on its own, starting from where the last move left it, so the
            // segment's length and direction may change.
            snapSegmentEnd(view, shape, snaps, c.segment.x1, c.segment.y1);
            snapSegmentEnd(view, shape, snaps, c.segment.x2, c.segment.y2);
        }
    } else {
        // A single point or end takes the position of the button-up pixel itself, not a step, so
        // rounding in earlier moves does not add up.
        PixelPoint pixel = up;
        double x = 0.0, y = 0.0;
        SnapPoint(view, shape, snaps, pixel, x, y);
        if (c.kind == 11)
            c.segment.x1 = x, c.segment.y1 = y;
        else if (c.kind == 12)
            c.segment.x2 = x, c.segment.y2 = y;
        else
            c.point.x = x, c.point.y = y;
    }
    storeCurrent(shape);
    return true;
}

std::string NewPointName(std::string_view prefix, const std::vector<std::string>& names)
{
    long long n = 1;
    for (const std::string& name : names) {
        if (name.find(prefix) == std::string::npos)
            continue;
        long long number = 0;
        // Capping after each digit keeps a long run of digits from overflowing and holds the new
        // number within int.
        for (char ch : name)
            if (ch >= '0' && ch <= '9')
                number = std::min<long long>(number * 10 + (ch - '0'), INT_MAX - 1);
        // Gaps are not refilled: with prefix "A", the names A1, A5 and B9 give A6. With no
        // matching name the number is 1.
        if (number >= n)
            n = number + 1;
    }
    return std::string(prefix) + std::to_string(n);
}

std::vector<BoatGridLine> GridLines(const BoatCanvasView& view)
{
    double left = 0, top = 0, right = 0, bottom = 0;
    view.PixelToModel({0, 0}, left, top);
    view.PixelToModel({view.width, view.height}, right, bottom);
    const double m = view.scale.cellMetres;
    std::vector<BoatGridLine> lines;
    // The cast truncates toward zero: a left edge of -7 m with 5 m cells starts at -5, and one of
    // 7 m starts at 5, just outside the frame. From -50 to 50 m this gives 20 lines, as the one at
    // 50 is excluded.
    for (long long i = (long long)(left / m), count = 0; count < kMaxGridLines; ++i, ++count) {
        const double x = i * m;
        if (count > 0 && !(x < right))
            break;
        lines.push_back({true, view.ModelToPixel(x, 0.0).x, i == 0, gridLabel(x, m)});
    }
    // Model Y grows upwards, so the rows are counted from the bottom edge to the top one.
    for (long long i = (long long)(bottom / m), count = 0; count < kMaxGridLines; ++i, ++count) {
        const double y = i * m;
        if (count > 0 && !(y < top))
            break;
        lines.push_back({false, view.ModelToPixel(0.0, y).y, i == 0, gridLabel(y, m)});
    }
    return lines;
}

std::vector<PixelPoint> CirclePoints(PixelPoint centre, int radius)
{
    // A radius of 10 gives 62 corners, and zero or less gives none. The first corner, to the right
    // of the centre, is not repeated at the end.
    const int n = int(2.0 * kPi * radius);
    std::vector<PixelPoint> points;
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * kPi * i / n;
        points.push_back({centre.x + int(radius * std::cos(a)), centre.y + int(-radius * std::sin(a))});
    }
    return points;
}

} // namespace devices
