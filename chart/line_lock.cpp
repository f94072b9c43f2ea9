#include "chart/line_lock.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "chart/chart_geometry.h"
#include "platform/c_number.h"

namespace chart {

namespace {

constexpr double kSameDistance = 1e-6;

// The candidate is replaced by a hit at least as near (within the tolerance).
bool nearer(const LockTarget& best, double d)
{
    return !best.found || d - best.distance <= kSameDistance;
}

} // namespace

bool DistanceToArc(const XY& p, const SurveyArc& arc, double lockDistance, double& distance)
{
    // Off the rim by more than the lock distance: no angle test needed (the far side is farther
    // still). A box of the radius's upper bound |dx| + |dy| first: most arcs of a large chart lie
    // far from the vessel, and two roots for each of them were most of a fix's search.
    const double px = p.x - arc.centre.x, py = p.y - arc.centre.y;
    const double sx = arc.startPoint.x - arc.centre.x, sy = arc.startPoint.y - arc.centre.y;
    const double reach = std::fabs(sx) + std::fabs(sy) + lockDistance + kSameDistance;
    if (std::fabs(px) > reach || std::fabs(py) > reach)
        return false;
    const double rim = std::sqrt(px * px + py * py) - std::sqrt(sx * sx + sy * sy);
    if (std::fabs(rim) - lockDistance >= kSameDistance)
        return false;
    ArcOffsetResult r;
    if (!ArcOffset(p, arc.startPoint, arc.endPoint, arc.centre, r))
        return false;
    distance = std::fabs(r.offset);
    return distance - lockDistance < kSameDistance;
}

namespace {

// One thing the lock can take: a line, a polyline segment or an arc, with the box it lies in.
enum class LockKind : std::uint8_t { Line, Segment, Arc };
struct LockItem {
    LockKind kind;
    std::uint32_t entity, segment;
    double minX, minY, maxX, maxY;
};

// A uniform grid over the boxes of a layer's snapshots, so that a fix tests only what lies near it.
// Items are numbered in search order (lines, polyline segments, arcs, each in layer order); a
// query returns its candidates in that order, so ties are decided as a full scan decides them.
class LockIndex {
public:
    using Lines = SharedArray<SurveyLine>::Snapshot;
    using PLines = SharedArray<std::shared_ptr<const CDrawSurveyBasePLine>>::Snapshot;
    using Arcs = SharedArray<SurveyArc>::Snapshot;

    bool Holds(const Lines& l, const PLines& p, const Arcs& a) const
    {
        return l == m_lines && p == m_plines && a == m_arcs;
    }
    void Build(Lines lines, PLines plines, Arcs arcs);
    // The items whose boxes may lie within reach of p, in search order.
    void Query(double x, double y, double reach, std::vector<std::uint32_t>& out) const;

    Lines m_lines;
    PLines m_plines;
    Arcs m_arcs;
    std::vector<LockItem> m_items;

private:
    void addItem(LockKind kind, std::uint32_t entity, std::uint32_t segment, double x1, double y1, double x2,
                 double y2);
    std::int64_t cellOf(double v, double origin, std::int64_t cells) const;

    double m_x0 = 0, m_y0 = 0, m_cell = 1;
    std::int64_t m_nx = 0, m_ny = 0;
    std::vector<std::uint32_t> m_cellStart, m_cellItems; // items of cell c: [start[c], start[c + 1])
    std::vector<std::uint32_t> m_wide;                   // boxes too large (or not finite) for cells
};

constexpr std::int64_t kMaxCellsPerSide = 1024;
constexpr std::int64_t kMaxCellsPerItem = 64;

void LockIndex::addItem(LockKind kind, std::uint32_t entity, std::uint32_t segment, double x1, double y1, double x2,
                        double y2)
{
    m_items.push_back({kind, entity, segment, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)});
}

std::int64_t LockIndex::cellOf(double v, double origin, std::int64_t cells) const
{
    // Clamped as a double: a far-off point must not overflow the conversion.
    return static_cast<std::int64_t>(std::clamp(std::floor((v - origin) / m_cell), 0.0, double(cells - 1)));
}

void LockIndex::Build(Lines lines, PLines plines, Arcs arcs)
{
    m_lines = std::move(lines), m_plines = std::move(plines), m_arcs = std::move(arcs);
    m_items.clear();
    for (std::uint32_t i = 0; i < m_lines->size(); ++i) {
        const SurveyLine& l = (*m_lines)[i];
        addItem(LockKind::Line, i, 0, l.start.x, l.start.y, l.end.x, l.end.y);
    }
    for (std::uint32_t i = 0; i < m_plines->size(); ++i) {
        const auto& v = (*m_plines)[i]->vertices;
        for (std::uint32_t k = 0; k + 1 < v.size(); ++k)
            addItem(LockKind::Segment, i, k, v[k].x, v[k].y, v[k + 1].x, v[k + 1].y);
    }
    for (std::uint32_t i = 0; i < m_arcs->size(); ++i) {
        const SurveyArc& a = (*m_arcs)[i];
        const double r = std::hypot(a.startPoint.x - a.centre.x, a.startPoint.y - a.centre.y);
        addItem(LockKind::Arc, i, 0, a.centre.x - r, a.centre.y - r, a.centre.x + r, a.centre.y + r);
    }
    // The grid covers the finite boxes, about one cell per item.
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    auto finite = [](const LockItem& it) {
        return std::isfinite(it.minX) && std::isfinite(it.minY) && std::isfinite(it.maxX) && std::isfinite(it.maxY);
    };
    for (const LockItem& it : m_items)
        if (finite(it))
            minX = std::min(minX, it.minX), minY = std::min(minY, it.minY), maxX = std::max(maxX, it.maxX),
            maxY = std::max(maxY, it.maxY);
    const double side = std::max({maxX - minX, maxY - minY, 1.0});
    const double perSide = std::clamp(std::sqrt(double(m_items.size())), 1.0, double(kMaxCellsPerSide));
    m_cell = side / perSide;
    m_x0 = minX, m_y0 = minY;
    m_nx = minX > maxX ? 0 : std::min<std::int64_t>(kMaxCellsPerSide, std::int64_t((maxX - minX) / m_cell) + 1);
    m_ny = minY > maxY ? 0 : std::min<std::int64_t>(kMaxCellsPerSide, std::int64_t((maxY - minY) / m_cell) + 1);
    // Two passes over the items: count per cell, then fill (compressed rows).
    m_wide.clear();
    m_cellStart.assign(std::size_t(m_nx * m_ny + 1), 0);
    auto forCells = [&](const LockItem& it, auto&& f) {
        const std::int64_t x1 = cellOf(it.minX, m_x0, m_nx), x2 = cellOf(it.maxX, m_x0, m_nx);
        const std::int64_t y1 = cellOf(it.minY, m_y0, m_ny), y2 = cellOf(it.maxY, m_y0, m_ny);
        for (std::int64_t cx = x1; cx <= x2; ++cx)
            for (std::int64_t cy = y1; cy <= y2; ++cy)
                f(std::size_t(cx * m_ny + cy));
    };
    auto isWide = [&](const LockItem& it) {
        return !finite(it) || m_nx == 0 || m_ny == 0 ||
               ((it.maxX - it.minX) / m_cell + 2) * ((it.maxY - it.minY) / m_cell + 2) > double(kMaxCellsPerItem);
    };
    for (std::uint32_t i = 0; i < m_items.size(); ++i) {
        if (isWide(m_items[i]))
            m_wide.push_back(i);
        else
            forCells(m_items[i], [&](std::size_t c) { ++m_cellStart[c + 1]; });
    }
    for (std::size_t c = 1; c < m_cellStart.size(); ++c)
        m_cellStart[c] += m_cellStart[c - 1];
    m_cellItems.assign(m_cellStart.back(), 0);
    std::vector<std::uint32_t> fill(m_cellStart.begin(), m_cellStart.end() - 1);
    for (std::uint32_t i = 0; i < m_items.size(); ++i)
        if (!isWide(m_items[i]))
            forCells(m_items[i], [&](std::size_t c) { m_cellItems[fill[c]++] = i; });
}

void LockIndex::Query(double x, double y, double reach, std::vector<std::uint32_t>& out) const
{
    out = m_wide;
    auto near = [&](const LockItem& it) {
        return x >= it.minX - reach && x <= it.maxX + reach && y >= it.minY - reach && y <= it.maxY + reach;
    };
    if (m_nx > 0 && m_ny > 0 && x + reach >= m_x0 && y + reach >= m_y0 && x - reach <= m_x0 + m_nx * m_cell &&
        y - reach <= m_y0 + m_ny * m_cell) {
        const std::int64_t x1 = cellOf(x - reach, m_x0, m_nx), x2 = cellOf(x + reach, m_x0, m_nx);
        const std::int64_t y1 = cellOf(y - reach, m_y0, m_ny), y2 = cellOf(y + reach, m_y0, m_ny);
        for (std::int64_t cx = x1; cx <= x2; ++cx)
            for (std::int64_t cy = y1; cy <= y2; ++cy) {
                const std::size_t c = std::size_t(cx * m_ny + cy);
                for (std::uint32_t k = m_cellStart[c]; k < m_cellStart[c + 1]; ++k)
                    if (near(m_items[m_cellItems[k]]))
                        out.push_back(m_cellItems[k]);
            }
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

} // namespace

LockTarget FindNearestLockTarget(const CLayer& layer, double x, double y, double lockDistance)
{
    LockTarget best;
    XY p;
    p.x = x, p.y = y;
    // The index of the snapshots last searched on this thread; it keeps them alive, so a snapshot
    // address is never mistaken for a newer one. Rebuilt when any of them changed.
    thread_local LockIndex index;
    auto lines = layer.m_lines.m_lines.Get();
    auto plines = layer.m_plines.m_plines.Get();
    auto arcs = layer.m_arcs.m_arcs.Get();
    if (!index.Holds(lines, plines, arcs))
        index.Build(std::move(lines), std::move(plines), std::move(arcs));
    // Everything that may be within the lock distance (a point or a distance that is no number:
    // everything, and the exact tests decide as before).
    const double reach = lockDistance + kSameDistance;
    thread_local std::vector<std::uint32_t> candidates;
    if (std::isfinite(x) && std::isfinite(y) && std::isfinite(reach)) {
        index.Query(x, y, reach, candidates);
    } else {
        candidates.resize(index.m_items.size());
        for (std::uint32_t i = 0; i < candidates.size(); ++i)
            candidates[i] = i;
    }
    auto take = [&](double d, int kind, const std::string& name, const XY& a, const XY& b) {
        best.found = 1;
        best.kind = kind;
        best.distance = d;
        best.name = name;
        best.start = a, best.end = b;
    };
    double d = 0.0;
    for (std::uint32_t i : candidates) {
        const LockItem& it = index.m_items[i];
        if (it.kind == LockKind::Line) {
            const SurveyLine& line = (*index.m_lines)[it.entity];
            if (IsNearLockedLine(p, line.start, line.end, lockDistance, d) && nearer(best, d))
                take(d, 1, line.name, line.start, line.end);
        } else if (it.kind == LockKind::Segment) {
            const CDrawSurveyBasePLine& pline = *(*index.m_plines)[it.entity];
            const XY &a = pline.vertices[it.segment], &b = pline.vertices[it.segment + 1];
            if (IsNearLockedLine(p, a, b, lockDistance, d) && nearer(best, d))
                take(d, 1, pline.name, a, b);
        } else {
            const SurveyArc& arc = (*index.m_arcs)[it.entity];
            if (DistanceToArc(p, arc, lockDistance, d) && nearer(best, d)) {
                take(d, 2, arc.name, arc.startPoint, arc.endPoint);
                best.arc = arc;
            }
        }
    }
    return best;
}

ChannelBoundaries FindChannelBoundaries(const CLayer& layer)
{
    ChannelBoundaries result;
    for (const auto& pline : *layer.m_plines.m_plines.Get()) {
        const std::string& name = pline->name;
        if (name.find("CHANNEL-") == std::string::npos)
            continue;
        // The width is the number after the last "-" of the name; one that is not finite reads as 0.
        result.width = platform::parseLeadingDouble(std::string_view(name).substr(name.rfind('-') + 1));
        (result.found == 0 ? result.first : result.second) = pline->vertices;
        if (++result.found == 2)
            break;
    }
    return result;
}

} // namespace chart
