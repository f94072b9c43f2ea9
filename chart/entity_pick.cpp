/*
 * Finds, marks, moves and deletes chart entities, mostly by projecting their world positions to
 * screen pixels and testing them there. A hit test returns kind, index and part; the marking,
 * anchor and move functions take that pick back and first pass it through PickStillValid, since
 * the lists may have changed in between. Inside the helpers part -2 means a miss, while -1 is a
 * real hit on a segment or curve, so tests compare with > -2. Polylines are replaced rather than
 * altered, because snapshots share them.
 */
#include "chart/entity_pick.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "chart/chart_geometry.h"
#include "platform/angles.h"
#include "project/plane_geometry.h"

namespace chart {

namespace {

using platform::kTwoPi;
using platform::kDegToRad;
constexpr double kSnapPixels = 15.0;

QPoint Screen(const PickView& v, const XY& p) { return v.transform.WorldToScreen(p.x, p.y); }

bool Near(QPoint a, QPoint b) { return PixelDistance(a.x(), a.y(), b.x(), b.y()) < kPickTolerance; }

bool OnSegment(QPoint pt, QPoint a, QPoint b)
{
    // The distance in d is used only when the call returns true; a false result counts as a miss.
    double d = 0.0;
    return PointToSegmentDistance(pt.x(), pt.y(), a.x(), a.y(), b.x(), b.y(), d) && d < kPickTolerance;
}

bool SegmentMeets(QPoint a, QPoint b, int left, int top, int right, int bottom)
{
    PixelPoint e1, e2;
    return ClipSegment(a.x(), a.y(), b.x(), b.y(), left, top, right, bottom, e1, e2);
}

bool SegmentInView(const PickView& v, QPoint a, QPoint b)
{
    const QRect& c = v.client;
    // QRect's right() and bottom() are the last pixels inside, so a client 800 wide from 0 is
    // clipped at 799. The clip catches a segment that crosses the view with both ends outside.
    return c.contains(a) || c.contains(b) || SegmentMeets(a, b, c.left(), c.top(), c.right(), c.bottom());
}

std::vector<QPoint> ScreenVertices(const PickView& v, const CDrawSurveyBasePLine& pline)
{
    std::vector<QPoint> out;
    out.reserve(pline.vertices.size());
    for (const XY& p : pline.vertices)
        out.push_back(Screen(v, p));
    return out;
}

bool PolylineInView(const PickView& v, const std::vector<QPoint>& s)
{
    for (const QPoint& p : s)
        if (v.client.contains(p))
            return true;
    for (std::size_t i = 1; i < s.size(); ++i)
        if (SegmentInView(v, s[i - 1], s[i]))
            return true;
    return false;
}

double RadiusPixels(const PickView& v, const SurveyArc& arc) { return arc.radius / v.transform.scale; }

bool ArcInView(const PickView& v, const SurveyArc& arc)
{
    const QPoint c = Screen(v, arc.centre);
    // Limited before the cast, as a double beyond int's range has no defined conversion. The extra
    // pixel makes up for truncation: 10.7 becomes 11. The square below bounds the full circle, so
    // passing it only means that the arc may be visible.
    const int r = int(std::min(RadiusPixels(v, arc), double(kPixelLimit))) + 1;
    return QRect(c.x() - r, c.y() - r, 2 * r + 1, 2 * r + 1).intersects(v.client);
}

// Whether azimuth a (radians) lies on the arc, which runs clockwise from its start azimuth to its
// end azimuth.
bool OnArcSweep(double a, const SurveyArc& arc)
{
    auto wrap = [](double x) {
        x = std::fmod(x, kTwoPi);
        // fmod keeps the sign of x, so a negative remainder is lifted into the range from 0 to a
        // full turn.
        return x < 0.0 ? x + kTwoPi : x;
    };
    const double s = arc.startAzimuth * kDegToRad;
    // Both angles are measured from the start, so a sweep across north needs no special case. From
    // 350 to 20 degrees the end lies at 30: azimuth 10 lies at 20 and is on the arc, 340 lies at
    // 350 and is not.
    return wrap(a - s) <= wrap(arc.endAzimuth * kDegToRad - s);
}

// part of an arc under pt, or -2 for none.
int ArcPart(const PickView& v, const SurveyArc& arc, QPoint pt)
{
    // The three named points are tried before the curve, so a click near an end yields that end
    // although the curve passes there too.
    const XY* ends[] = {&arc.startPoint, &arc.midPoint, &arc.endPoint};
    for (int part = 0; part < 3; ++part)
        if (Near(pt, Screen(v, *ends[part])))
            return part;
    const QPoint c = Screen(v, arc.centre);
    // The click must lie close to the circle, inside or outside it: for a radius of 100 pixels,
    // distances above 95 and below 105 pass.
    if (std::fabs(PixelDistance(pt.x(), pt.y(), c.x(), c.y()) - RadiusPixels(v, arc)) >= kPickTolerance)
        return -2;
    // The azimuth is taken in world coordinates, where x points north and y east, to match the
    // arc's own azimuths.
    double wx = 0.0, wy = 0.0;
    v.transform.ScreenToWorld(pt.x(), pt.y(), wx, wy);
    return OnArcSweep(std::atan2(wy - arc.centre.y, wx - arc.centre.x), arc) ? -1 : -2;
}

// (part, segment) of a polyline under pt, part -2 for none.
std::pair<int, int> PolylinePart(const std::vector<QPoint>& s, QPoint pt)
{
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (Near(pt, s[i]))
            return {int(i), 0};
        // Segment i is tested after vertex i but before vertex i + 1, so the lowest index wins
        // where a polyline runs close to itself.
        if (i > 0 && OnSegment(pt, s[i - 1], s[i]))
            return {-1, int(i)};
    }
    return {-2, 0};
}

int LinePart(const PickView& v, const SurveyLine& line, QPoint pt)
{
    const QPoint a = Screen(v, line.start), b = Screen(v, line.end);
    if (!SegmentInView(v, a, b))
        return -2;
    if (Near(pt, a))
        return 0;
    if (Near(pt, b))
        return 1;
    return OnSegment(pt, a, b) ? -1 : -2;
}

// The collection's items, or none while its display is switched off (hidden kinds are not picked).
template <class Array>
typename Array::Snapshot Shown(const std::atomic<int>& shown, const Array& array)
{
    // A hidden kind yields an empty list, not a null pointer, so callers loop over it without a
    // test. The returned pointer also keeps the items alive while they do.
    return shown ? array.Get() : std::make_shared<const typename Array::Items>();
}

template <class Items, class Test>
int FirstHit(const Items& items, Test&& test)
{
    // The polyline, line and arc tests store the part they found in a captured variable; stopping
    // at the first hit is what leaves the matching entity's part in it.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (test(items[i]))
            return int(i);
    return -1;
}

bool PointHit(const PickView& v, const XY& p, QPoint pt)
{
    const QPoint s = Screen(v, p);
    return v.client.contains(s) && Near(pt, s);
}

// Walks the store chunk by chunk and passes over a chunk whose bounding box, widened by the reach,
// does not hold the click, which saves projecting its points.
int SurveyPointHit(const CLayer& layer, const PickView& v, QPoint pt)
{
    double wx = 0.0, wy = 0.0;
    v.transform.ScreenToWorld(pt.x(), pt.y(), wx, wy);
    // With the tolerance of 5 this is 7 pixels in metres: at 0.1 m per pixel, 0.7 m. A smaller
    // margin could drop a chunk whose point the pixel test below would accept.
    const double reach = (kPickTolerance + 2.0) * v.transform.scale; // a pixel of truncation each way
    const auto& store = layer.m_points.m_points;
    int found = -1;
    for (std::size_t chunk = 0; found < 0; ++chunk) {
        const std::size_t count = store.ReadChunk(chunk, [&](const PointChunk& box, const TrackVertex* vertices,
                                                             const SurveyPoint*, std::size_t n) {
            if (wx < box.minX - reach || wx > box.maxX + reach || wy < box.minY - reach || wy > box.maxY + reach)
                return;
            for (std::size_t i = 0; i < n; ++i) {
                const QPoint s = v.transform.WorldToScreen(vertices[i].x, vertices[i].y);
                if (v.client.contains(s) && Near(pt, s)) {
                    // The index counts through the whole store: entry 5 of chunk 2 is 2 *
                    // kChunkSize + 5. The return leaves only the callback; the outer loop ends
                    // because found is no longer negative.
                    found = int(chunk * SurveyPointStore::kChunkSize + i);
                    return;
                }
            }
        });
        if (count == 0)
            break;
    }
    return found;
}

XY Moved(XY p, double dx, double dy)
{
    p.x += dx;
    p.y += dy;
    return p;
}

// A changed copy of a polyline that keeps its pen (the copy constructor starts a new pen).
std::shared_ptr<CDrawSurveyBasePLine> Edited(const CDrawSurveyBasePLine& old)
{
    auto copy = std::make_shared<CDrawSurveyBasePLine>(old);
    copy->penColour = old.penColour;
    copy->penWidth = old.penWidth;
    copy->penStyle = old.penStyle;
    return copy;
}

std::string Fixed3(double v)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", v);
    return text;
}

} // namespace

EntityPick HitTestPolyline(const CLayer& layer, const PickView& v, QPoint pt)
{
    EntityPick pick;
    pick.click = pt;
    const auto plines = Shown(layer.m_plines.m_bShown, layer.m_plines.m_plines);
    std::pair<int, int> part{-2, 0};
    pick.index = FirstHit(*plines, [&](const auto& p) {
        const auto s = ScreenVertices(v, *p);
        // The view test comes first, so part is written only for polylines in view. After a search
        // without a hit its value is not copied to the pick.
        return PolylineInView(v, s) && (part = PolylinePart(s, pt)).first > -2;
    });
    if (pick.index >= 0)
        pick.kind = kPickPolyline, pick.part = part.first, pick.segment = part.second;
    return pick;
}

EntityPick HitTestLine(const CLayer& layer, const PickView& v, QPoint pt)
{
    EntityPick pick;
    pick.click = pt;
    const auto lines = Shown(layer.m_lines.m_bShown, layer.m_lines.m_lines);
    int part = -2;
    pick.index = FirstHit(*lines, [&](const SurveyLine& l) { return (part = LinePart(v, l, pt)) > -2; });
    if (pick.index >= 0)
        pick.kind = kPickLine, pick.part = part;
    return pick;
}

EntityPick HitTest(const CLayer& layer, const PickView& v, QPoint pt, bool withSurveyPoints)
{
    EntityPick pick;
    pick.click = pt;
    auto take = [&](int kind, int index, int part, int segment = 0) {
        pick.kind = kind, pick.index = index, pick.part = part, pick.segment = segment;
        return pick;
    };
    const auto refs = Shown(layer.m_refPoints.m_bShown, layer.m_refPoints.m_refPoints);
    if (int i = FirstHit(*refs, [&](const RefPoint& r) { return PointHit(v, r.point, pt); }); i >= 0)
        return take(kPickRefPoint, i, -1);
    const auto arcs = Shown(layer.m_arcs.m_bShown, layer.m_arcs.m_arcs);
    int arcPart = -2;
    if (int i = FirstHit(*arcs, [&](const SurveyArc& a) { return ArcInView(v, a) && (arcPart = ArcPart(v, a, pt)) > -2; });
        i >= 0)
        return take(kPickArc, i, arcPart);
    const auto texts = Shown(layer.m_texts.m_bShown, layer.m_texts.m_texts);
    if (int i = FirstHit(*texts, [&](const SurveyText& t) { return PointHit(v, t.anchor, pt); }); i >= 0)
        return take(kPickText, i, -1);
    if (EntityPick p = HitTestPolyline(layer, v, pt); p.kind != kPickNone)
        return p;
    if (EntityPick p = HitTestLine(layer, v, pt); p.kind != kPickNone)
        return p;
    if (withSurveyPoints && layer.m_points.m_bShown)
        if (int i = SurveyPointHit(layer, v, pt); i >= 0)
            return take(kPickSurveyPoint, i, -1);
    return take(kPickNone, -1, -1);
}

bool PickStillValid(const CLayer& layer, const EntityPick& pick)
{
    if (pick.index < 0)
        return false;
    const auto i = std::size_t(pick.index);
    switch (pick.kind) {
    case kPickSurveyPoint: return i < layer.m_points.m_points.Count();
    case kPickRefPoint: return i < layer.m_refPoints.m_refPoints.size();
    case kPickText: return i < layer.m_texts.m_texts.size();
    case kPickLine: return i < layer.m_lines.m_lines.size();
    case kPickArc: return i < layer.m_arcs.m_arcs.size();
    case kPickPolyline: {
        const auto plines = layer.m_plines.m_plines.Get();
        if (i >= plines->size())
            return false;
        const int count = int((*plines)[i]->vertices.size());
        // Segment k joins vertices k - 1 and k, so 0 names none. With 4 vertices, parts 0 to 3 and
        // segments 1 to 3 are valid.
        return pick.part >= 0 ? pick.part < count : pick.segment > 0 && pick.segment < count;
    }
    default: return false;
    }
}

PickMarks MarksOf(const CLayer& layer, const PickView& v, const EntityPick& pick)
{
    PickMarks m;
    if (!PickStillValid(layer, pick))
        return m;
    const auto i = std::size_t(pick.index);
    auto grip = [&](const XY& p) {
        const QPoint s = Screen(v, p);
        if (v.client.contains(s))
            m.grips.push_back(s);
    };
    switch (pick.kind) {
    case kPickSurveyPoint:
        if (auto p = layer.m_points.m_points.At(i))
            grip(XY{{}, p->x, p->y, 0.0});
        break;
    case kPickRefPoint: grip((*layer.m_refPoints.m_refPoints.Get())[i].point); break;
    case kPickText: grip((*layer.m_texts.m_texts.Get())[i].anchor); break;
    case kPickLine: {
        // Copied by value: the snapshot from Get() is released when the statement ends, so a
        // reference into it could be left dangling.
        const SurveyLine l = (*layer.m_lines.m_lines.Get())[i];
        const QPoint a = Screen(v, l.start), b = Screen(v, l.end);
        if (!SegmentInView(v, a, b))
            break;
        if (pick.part == 0 || pick.part == 1)
            m.grips.push_back(pick.part == 0 ? a : b);
        m.outline = {a, b};
        break;
    }
    case kPickPolyline: {
        const auto pline = (*layer.m_plines.m_plines.Get())[i];
        auto s = ScreenVertices(v, *pline);
        if (!PolylineInView(v, s))
            break;
        if (pick.part >= 0)
            m.grips.push_back(s[std::size_t(pick.part)]);
        m.outline = std::move(s);
        break;
    }
    case kPickArc: {
        const SurveyArc a = (*layer.m_arcs.m_arcs.Get())[i];
        // An arc moves only as a whole, so its three points are marked whichever part was picked.
        if (ArcInView(v, a))
            m.grips = {Screen(v, a.startPoint), Screen(v, a.midPoint), Screen(v, a.endPoint)};
        break;
    }
    default: break;
    }
    return m;
}

std::vector<QPoint> MoveAnchors(const CLayer& layer, const PickView& v, const EntityPick& pick)
{
    if (!PickStillValid(layer, pick))
        return {};
    if (pick.kind == kPickLine && pick.part >= 0) {
        const SurveyLine l = (*layer.m_lines.m_lines.Get())[std::size_t(pick.index)];
        // The end that stays put: moving the start gives the end, and the reverse.
        return {Screen(v, pick.part == 0 ? l.end : l.start)};
    }
    if (pick.kind == kPickPolyline && pick.part >= 0) {
        const auto pline = (*layer.m_plines.m_plines.Get())[std::size_t(pick.index)];
        const auto& p = pline->vertices;
        const std::size_t k = std::size_t(pick.part);
        std::vector<QPoint> anchors;
        // An inner vertex has two neighbours, an end vertex one: of 4 vertices, part 2 gives 1 and
        // 3, part 0 gives only 1.
        if (k > 0)
            anchors.push_back(Screen(v, p[k - 1]));
        if (k + 1 < p.size())
            anchors.push_back(Screen(v, p[k + 1]));
        return anchors;
    }
    return {pick.click};
}

MoveResult MovePicked(CLayer& layer, const EntityPick& pick, double dx, double dy)
{
    if (!PickStillValid(layer, pick))
        return MoveResult::kGone;
    const auto i = std::size_t(pick.index);
    switch (pick.kind) {
    case kPickSurveyPoint: return MoveResult::kSurveyPointFixed;
    case kPickRefPoint:
        layer.m_refPoints.m_refPoints.Modify([&](auto& items) {
            items[i].point = Moved(items[i].point, dx, dy);
            items[i].latLon = 0; // now held by its plane position
        });
        break;
    case kPickText:
        layer.m_texts.m_texts.Modify([&](auto& items) { items[i].anchor = Moved(items[i].anchor, dx, dy); });
        break;
    case kPickLine:
        layer.m_lines.m_lines.Modify([&](auto& items) {
            // The two tests exclude the opposite end rather than name their own, so part -1 passes
            // both and moves the whole line.
            if (pick.part != 1)
                items[i].start = Moved(items[i].start, dx, dy);
            if (pick.part != 0)
                items[i].end = Moved(items[i].end, dx, dy);
        });
        break;
    case kPickPolyline:
        layer.m_plines.m_plines.Modify([&](auto& items) {
            // The list holds pointers to polylines that older snapshots share, so the change goes
            // into a new object, which then takes the slot.
            auto copy = Edited(*items[i]);
            for (std::size_t k = 0; k < copy->vertices.size(); ++k)
                if (pick.part < 0 || k == std::size_t(pick.part))
                    copy->vertices[k] = Moved(copy->vertices[k], dx, dy);
            items[i] = std::move(copy);
        });
        break;
    case kPickArc:
        layer.m_arcs.m_arcs.Modify([&](auto& items) {
            SurveyArc& a = items[i];
            for (XY* p : {&a.centre, &a.startPoint, &a.midPoint, &a.endPoint})
                *p = Moved(*p, dx, dy);
        });
        break;
    default: return MoveResult::kGone;
    }
    return MoveResult::kMoved;
}

std::optional<XY> RefPointNear(const CLayer& layer, const PickView& v, double x, double y)
{
    const auto refs = layer.m_refPoints.m_refPoints.Get();
    // The pixel reach becomes metres through the scale: at 0.2 m per pixel it is 3 m, with 3 m
    // itself outside.
    for (const RefPoint& r : *refs)
        if (v.client.contains(Screen(v, r.point)) &&
            std::hypot(r.point.x - x, r.point.y - y) < kSnapPixels * v.transform.scale)
            return r.point;
    return std::nullopt;
}

bool SnapToRefPoint(const CLayer& layer, const PickView& v, double& x, double& y)
{
    const std::optional<XY> r = RefPointNear(layer, v, x, y);
    if (!r)
        return false;
    x = r->x;
    y = r->y;
    return true;
}

std::size_t DeleteInArea(CLayer& layer, const PickView& v, QPoint corner1, QPoint corner2, DeleteKinds kinds)
{
    const int left = std::min(corner1.x(), corner2.x()), right = std::max(corner1.x(), corner2.x());
    const int top = std::min(corner1.y(), corner2.y()), bottom = std::max(corner1.y(), corner2.y());
    // Integer pixels: the half-open [left, right) is the closed [left, right - 1].
    auto inside = [&](QPoint p) { return p.x() >= left && p.x() < right && p.y() >= top && p.y() < bottom; };
    auto meets = [&](QPoint a, QPoint b) {
        return inside(a) || inside(b) || SegmentMeets(a, b, left, top, right - 1, bottom - 1);
    };
    // World positions of two opposite corners, for the arc test, which takes north as up: the top
    // has the larger x, so x1 > x2, and the left the smaller y, so y1 < y2.
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    v.transform.ScreenToWorld(left, top, x1, y1);
    v.transform.ScreenToWorld(right, bottom, x2, y2);
    std::size_t deleted = 0;
    auto sweep = [&](auto& array, auto&& hit) {
        array.Modify([&](auto& items) {
            const std::size_t before = items.size();
            // Each kind is filtered in one change of its list, and the drop in size is the number
            // deleted. Items after a deleted one move up, so their indexes change.
            std::erase_if(items, hit);
            deleted += before - items.size();
        });
    };
    if (kinds.texts)
        sweep(layer.m_texts.m_texts, [&](const SurveyText& t) { return inside(Screen(v, t.anchor)); });
    if (kinds.refPoints)
        sweep(layer.m_refPoints.m_refPoints, [&](const RefPoint& r) { return inside(Screen(v, r.point)); });
    if (kinds.lines)
        sweep(layer.m_lines.m_lines, [&](const SurveyLine& l) { return meets(Screen(v, l.start), Screen(v, l.end)); });
    if (kinds.polylines)
        sweep(layer.m_plines.m_plines, [&](const auto& p) {
            const auto s = ScreenVertices(v, *p);
            for (std::size_t k = 0; k < s.size(); ++k)
                if (inside(s[k]) || (k > 0 && meets(s[k - 1], s[k])))
                    return true;
            return false;
        });
    if (kinds.arcs)
        sweep(layer.m_arcs.m_arcs, [&](const SurveyArc& a) {
            const double r = a.radius, cx = a.centre.x, cy = a.centre.y;
            // Widening the rectangle by r on each side and testing the centre is the same as
            // overlapping it with the square around the full circle. With r 10, a centre 8 m above
            // the top edge still counts, one 12 m above does not.
            return inside(Screen(v, a.centre)) || (x2 - r < cx && cx < x1 + r && y1 - r < cy && cy < y2 + r);
        });
    return deleted;
}

LockTarget LockCandidateAt(const CLayer& layer, const PickView& v, QPoint pt)
{
    LockTarget t;
    const auto lines = Shown(layer.m_lines.m_bShown, layer.m_lines.m_lines);
    for (const SurveyLine& l : *lines)
        if (LinePart(v, l, pt) > -2) {
            t.found = 1, t.kind = 1, t.name = l.name, t.start = l.start, t.end = l.end;
            return t;
        }
    const auto plines = Shown(layer.m_plines.m_bShown, layer.m_plines.m_plines);
    for (const auto& p : *plines) {
        const auto s = ScreenVertices(v, *p);
        // A polyline without a segment has nothing to lock, and the indexing below needs at least
        // two vertices.
        if (s.size() < 2 || !PolylineInView(v, s))
            continue;
        const auto [part, segment] = PolylinePart(s, pt);
        if (part == -2)
            continue;
        // A vertex offers the segment that ends there; vertex 0 the first one.
        const std::size_t k = part == -1 ? std::size_t(segment) : std::max<std::size_t>(1, std::size_t(part));
        // k is at least 1 here: a hit on segment 3 gives vertices 2 and 3, a hit on vertex 0 gives
        // 0 and 1.
        t.found = 1, t.kind = 1, t.name = p->name, t.start = p->vertices[k - 1], t.end = p->vertices[k];
        return t;
    }
    const auto arcs = Shown(layer.m_arcs.m_bShown, layer.m_arcs.m_arcs);
    for (const SurveyArc& a : *arcs)
        if (ArcInView(v, a) && ArcPart(v, a, pt) > -2) {
            // Kind 2 carries the whole arc besides its ends; the line and polyline cases above use
            // kind 1 and leave arc alone.
            t.found = 1, t.kind = 2, t.name = a.name, t.arc = a, t.start = a.startPoint, t.end = a.endPoint;
            return t;
        }
    return t;
}

LockTexts LockConfirmTexts(const LockTarget& line)
{
    const double dx = line.end.x - line.start.x, dy = line.end.y - line.start.y;
    double a = std::atan2(dy, dx);
    if (a < 1e-6)
        a += kTwoPi; // due north reads 360 degrees
    // The order must follow the fields of LockTexts, which are filled by position. The last value
    // is the straight distance between the ends.
    return {line.name,
            Fixed3(line.start.x),
            Fixed3(line.start.y),
            Fixed3(line.end.x),
            Fixed3(line.end.y),
            project::FormatDegreesDms(a / kDegToRad),
            Fixed3(std::hypot(dx, dy))};
}

} // namespace chart
