/*
 * Supplies the logic behind the chart's entities: proposing the next name, completing arcs,
 * copying records, colouring points and storing survey points for concurrent readers. Points enter
 * the store through appendLocked, which keeps the full record, its small drawing vertex and the
 * box of its block in step. Lookups rely on every block but the last being full, so a removal
 * rebuilds the blocks instead of leaving a gap. Arcs are completed either through CircumCircle or
 * from the centre, and both ways check their numbers before touching the arc.
 */
#include "chart/survey_entities.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <mutex>
#include "platform/angles.h"

namespace chart {

namespace {

using platform::kPi;
using platform::kRadToDeg;

bool allFinite(std::initializer_list<double> values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

bool containsAny(std::string_view text, std::initializer_list<std::string_view> words)
{
    return std::any_of(words.begin(), words.end(),
                       [&](std::string_view w) { return text.find(w) != std::string_view::npos; });
}

// Decimal digits plus one, without leading zeros; any length.
std::string incrementDigits(std::string digits)
{
    const auto firstNonZero = digits.find_first_not_of('0');
    // Leading zeros go first, so padding is lost: "009" becomes "9" and then "10". A string of
    // zeros leaves nothing, which the next test turns into "1".
    digits.erase(0, firstNonZero == std::string::npos ? digits.size() : firstNonZero);
    if (digits.empty())
        return "1";
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return digits;
        }
        *it = '0';
    }
    // Reached when all digits were 9 and have become 0: "99" is now "00", and the 1 in front makes
    // "100".
    return "1" + digits;
}

// Latest name of the kind that a new entity continues: none of these letters marks names that the
// layouts give (channel, left, right, arcs).
bool isPlainName(std::string_view name)
{
    return name.find_first_of("cLRCA") == std::string_view::npos;
}

template <class Items, class Name>
std::string nextPlainName(const Items& items, Name nameOf, bool skipEmpty)
{
    // Searches from the newest entity back. An empty name holds none of the marking letters and so
    // counts as plain: without skipEmpty an unnamed newest entity ends the search and the proposal
    // is "0", the same as when no plain name is found.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        const std::string& name = nameOf(*it);
        if (skipEmpty && name.empty())
            continue;
        if (isPlainName(name))
            return IncrementName(name);
    }
    return IncrementName("");
}

// Azimuth in degrees of (x, y) seen from the centre; exactly north is 360, never 0.
double azimuthFrom(double cx, double cy, double x, double y)
{
    // With x north and y east, atan2(dy, dx) turns clockwise from north: a point due east gives 90
    // degrees, one due west gives -90, which the next step makes 270.
    double a = std::atan2(y - cy, x - cx);
    // The limit lies a little above zero so that rounding noise on either side of north ends up
    // near 360 and does not jump between 0 and 360.
    if (a < 1e-6)
        a += 2.0 * kPi;
    return a * kRadToDeg;
}

// The inverse of azimuthFrom: azimuth 0 adds the radius to x, azimuth 90 adds it to y. The point's
// name and z are left as they were.
void placeOnCircle(XY& point, const XY& centre, double radius, double azimuthDeg)
{
    const double a = azimuthDeg / kRadToDeg;
    point.x = centre.x + radius * std::cos(a);
    point.y = centre.y + radius * std::sin(a);
}

bool completeFromThreePoints(SurveyArc& arc)
{
    const auto circle = CircumCircle(arc.startPoint.x, arc.startPoint.y, arc.midPoint.x, arc.midPoint.y,
                                     arc.endPoint.x, arc.endPoint.y);
    if (!circle)
        return false;
    const double radius = std::hypot(arc.startPoint.x - circle->cx, arc.startPoint.y - circle->cy);
    const double start = azimuthFrom(circle->cx, circle->cy, arc.startPoint.x, arc.startPoint.y);
    const double mid = azimuthFrom(circle->cx, circle->cy, arc.midPoint.x, arc.midPoint.y);
    const double end = azimuthFrom(circle->cx, circle->cy, arc.endPoint.x, arc.endPoint.y);
    // Results stay in locals up to this check; assigning them earlier would leave a refused arc
    // half changed.
    if (!allFinite({radius, start, mid, end}))
        return false;
    arc.centre.name.clear();
    arc.centre.x = circle->cx;
    arc.centre.y = circle->cy;
    arc.centre.z = 0.0;
    arc.radius = radius;
    arc.startAzimuth = start;
    arc.midAzimuth = mid;
    arc.endAzimuth = end;
    return true;
}

bool completeFromCentre(SurveyArc& arc)
{
    const double s = arc.startAzimuth;
    const double e = arc.endAzimuth;
    if (!allFinite({arc.centre.x, arc.centre.y, arc.radius, s, e}))
        return false;
    // An end below the start means that the arc crosses north, so a full turn is added before
    // halving: 350 to 10 gives (350 + 10 + 360) / 2 = 360, where the plain mean of 180 would lie
    // on the opposite side. The result may exceed 360, which the sine and cosine do not mind.
    arc.midAzimuth = (e < s ? s + e + 360.0 : s + e) / 2.0;
    placeOnCircle(arc.startPoint, arc.centre, arc.radius, s);
    placeOnCircle(arc.midPoint, arc.centre, arc.radius, arc.midAzimuth);
    placeOnCircle(arc.endPoint, arc.centre, arc.radius, e);
    return true;
}

} // namespace

SurveyPoint::SurveyPoint(const SurveyPoint& other)
{
    *this = other;
}

// The copy constructor comes through here too, so a field added to the record must also be listed
// here, or copies lose it. The defaulted moves carry the time flag along, which is why the store's
// Append methods clear it themselves.
SurveyPoint& SurveyPoint::operator=(const SurveyPoint& other)
{
    if (this == &other)
        return *this;
    name = other.name;
    year = other.year;
    month = other.month;
    day = other.day;
    time = other.time;
    time.flag = 0;
    antennaHeight = other.antennaHeight;
    x = other.x;
    y = other.y;
    h = other.h;
    solution = other.solution;
    hrms = other.hrms;
    vrms = other.vrms;
    pdop = other.pdop;
    hdop = other.hdop;
    vdop = other.vdop;
    satellites = other.satellites;
    depth = other.depth;
    screenX = other.screenX;
    screenY = other.screenY;
    kind = other.kind;
    onScreen = other.onScreen;
    colour = other.colour;
    return *this;
}

CDrawSurveyBasePLine::CDrawSurveyBasePLine(const CDrawSurveyBasePLine& other)
    : reserved1(other.reserved1), reserved2(other.reserved2), labelColour(other.labelColour),
      name(other.name), vertices(other.vertices)
{
}

CDrawSurveyBasePLine& CDrawSurveyBasePLine::operator=(const CDrawSurveyBasePLine& other)
{
    // The copy constructor picks what is handed on, and the temporary is then moved in, so the
    // target's own pen, second text and screen data fall back to the defaults. Without the self
    // test, assigning a polyline to itself would wipe those.
    if (this != &other)
        *this = CDrawSurveyBasePLine(other);
    return *this;
}

void CDrawSurveyBasePLine::ClearVertices()
{
    vertices.clear();
    screenPoints.clear();
}

std::string IncrementName(std::string_view s)
{
    std::string digits;
    for (char c : s)
        if (c >= '0' && c <= '9')
            digits += c;
    if (digits.empty())
        return std::string(s) + "0";
    // The prefix is cut by digit count, not by digit position. "P099" gives "P" + "100"; "A1B2"
    // has the digits "12", keeps its first two characters and gives "A113".
    return std::string(s.substr(0, s.size() - digits.size())) + incrementDigits(digits);
}

std::optional<Circle> CircumCircle(double x1, double y1, double x2, double y2, double x3, double y3)
{
    // True when both products of the denominator below are zero: three points on one grid line, or
    // the second point equal to a neighbour. Equal first and third points pass here and are caught
    // by the zero denominator.
    if ((x3 == x2 || y2 == y1) && (x1 == x2 || y2 == y3))
        return std::nullopt;
    const double s1 = x1 * x1 + y1 * y1;
    const double s2 = x2 * x2 + y2 * y2;
    const double s3 = x3 * x3 + y3 * y3;
    const double denominator = 2.0 * (y2 - y1) * (x3 - x2) - 2.0 * (x2 - x1) * (y3 - y2);
    if (denominator == 0.0)
        return std::nullopt; // collinear: no circle
    Circle c;
    // For (0,0), (0,2), (2,0) the sums are 0, 4, 4 and the denominator is 8, so cx = (0 * 2 + 2 *
    // 4) / 8 = 1; then cy = 4 / 4 = 1 and the radius is the root of 2.
    c.cx = ((s3 - s2) * (y2 - y1) - (y3 - y2) * (s2 - s1)) / denominator;
    // cy comes from the equation of one pair of points and is divided by their y difference. When
    // the first pair is level, the second pair serves; its difference cannot be zero if y1 equals
    // y2, since the denominator would then have been zero.
    if (std::fabs(y2 - y1) >= 1e-6)
        c.cy = (s2 - s1 - 2.0 * (x2 - x1) * c.cx) / (2.0 * (y2 - y1));
    else
        c.cy = (x3 * x3 - x2 * x2 + y3 * y3 - y2 * y2 + 2.0 * (x2 - x3) * c.cx) / (2.0 * (y3 - y2));
    c.radius = std::hypot(x1 - c.cx, y1 - c.cy);
    // NaN input passes the equality tests above, because comparisons with NaN are false, and is
    // refused here.
    if (!allFinite({c.cx, c.cy, c.radius}))
        return std::nullopt;
    return c;
}

// Matches by substring, and the first group that matches wins. Fixed solutions are black, float
// and differential ones blue (the high byte is blue), single-point ones red; other text, the empty
// one included, is magenta.
ColorRef QualityColour(std::string_view solution)
{
    if (containsAny(solution, {"固定解", "单频固定"}))
        return 0x000000;
    if (containsAny(solution, {"浮点解", "差分解", "差分3D", "差分2D", "单频浮点"}))
        return 0xFF0000;
    if (containsAny(solution, {"单点解"}))
        return 0x0000FF;
    return 0xFF00FF;
}

// ---- survey points

SurveyPointStore::SurveyPointStore() = default;
SurveyPointStore::~SurveyPointStore() = default;

// The caller must hold the lock exclusively.
void SurveyPointStore::appendLocked(SurveyPoint&& point)
{
    if (m_blocks.empty() || m_blocks.back()->points.size() == kChunkSize) {
        auto block = std::make_unique<Block>();
        // Reserving the full block means that later appends do not reallocate it; growth of
        // m_blocks moves just the pointers to the blocks.
        block->vertices.reserve(kChunkSize);
        block->points.reserve(kChunkSize);
        // Starts the box at the point itself; the default zeros would stretch it to the grid
        // origin.
        block->box = {point.x, point.y, point.x, point.y};
        m_blocks.push_back(std::move(block));
    }
    Block& b = *m_blocks.back();
    // Taken before the push, so it is the index that the new point will have in its block.
    const auto inBlock = std::int32_t(b.points.size());
    PointChunk& c = b.box;
    c.minX = std::min(c.minX, point.x), c.maxX = std::max(c.maxX, point.x);
    c.minY = std::min(c.minY, point.y), c.maxY = std::max(c.maxY, point.y);
    if (point.kind == kSurveyPoint) {
        if (c.firstSurvey < 0)
            c.firstSurvey = inBlock;
        c.lastSurvey = inBlock;
    }
    // Must come before the next line, which moves the solution text out of the point. Both vectors
    // grow together, so one index serves both.
    b.vertices.push_back({point.x, point.y, QualityColour(point.solution), point.kind});
    b.points.push_back(std::move(point));
    ++m_count;
}

const SurveyPoint* SurveyPointStore::pointLocked(std::size_t index) const
{
    if (index >= m_count)
        return nullptr;
    // Index 2050 is block 2, entry 2. The pointer is good only while the caller holds the lock.
    return &m_blocks[index / kChunkSize]->points[index % kChunkSize];
}

void SurveyPointStore::Append(SurveyPoint point)
{
    point.time.flag = 0;
    std::unique_lock lock(m_mutex);
    appendLocked(std::move(point));
}

void SurveyPointStore::Append(std::vector<SurveyPoint> batch)
{
    // One lock for the whole batch, so no reader sees part of it.
    std::unique_lock lock(m_mutex);
    for (auto& p : batch) {
        p.time.flag = 0;
        appendLocked(std::move(p));
    }
}

void SurveyPointStore::RemoveAt(std::size_t index)
{
    // Declared outside the locked scope so that the old blocks are freed after the lock is
    // released.
    std::vector<std::unique_ptr<Block>> old;
    {
        std::unique_lock lock(m_mutex);
        if (index >= m_count)
            return;
        old.swap(m_blocks);
        m_count = 0;
        // Appending the survivors again closes the gap and rebuilds boxes, vertices and first and
        // last survey indices. Moving points out does not change the size of the old vectors, so i
        // * kChunkSize + k stays the original index.
        for (std::size_t i = 0; i < old.size(); ++i)
            for (std::size_t k = 0; k < old[i]->points.size(); ++k)
                if (i * kChunkSize + k != index)
                    appendLocked(std::move(old[i]->points[k]));
        // An index past the end returns before this, so the generation changes only when a point
        // has gone.
        m_generation.fetch_add(1, std::memory_order_release);
    }
}

void SurveyPointStore::RemoveAll()
{
    std::vector<std::unique_ptr<Block>> old;
    {
        std::unique_lock lock(m_mutex);
        old.swap(m_blocks);
        m_count = 0;
        m_generation.fetch_add(1, std::memory_order_release);
    }
    // freed here, without holding readers back
}

std::size_t SurveyPointStore::Count() const
{
    std::shared_lock lock(m_mutex);
    return m_count;
}

std::optional<SurveyPoint> SurveyPointStore::At(std::size_t index) const
{
    std::shared_lock lock(m_mutex);
    const SurveyPoint* p = pointLocked(index);
    // Copied while the lock is held, so the caller's point outlives a later removal.
    return p ? std::optional<SurveyPoint>(*p) : std::nullopt;
}

std::optional<SurveyPoint> SurveyPointStore::Last() const
{
    std::shared_lock lock(m_mutex);
    const SurveyPoint* p = m_count ? pointLocked(m_count - 1) : nullptr;
    return p ? std::optional<SurveyPoint>(*p) : std::nullopt;
}

std::optional<SurveyPoint> SurveyPointStore::LastOfKindBefore(std::size_t index, std::int32_t kind) const
{
    std::shared_lock lock(m_mutex);
    // The index is clamped to the count, and the decrement inside the test lets the unsigned
    // counter stop at 0: index 5 looks at 4 down to 0, index 0 at nothing.
    for (std::size_t i = std::min(index, m_count); i-- > 0;) {
        const SurveyPoint* p = pointLocked(i);
        if (p->kind == kind)
            return *p;
    }
    return std::nullopt;
}

// ---- other collections

void CDrawSurveyText::SetScale(double scale)
{
    if (scale < 0.0001)
        return;
    m_dTextScale.store(scale);
}

std::string CDrawSurveyLine::NextName() const
{
    return nextPlainName(*m_lines.Get(), [](const SurveyLine& l) -> const std::string& { return l.name; }, false);
}

std::string CDrawSurveyPLine::NextName() const
{
    return nextPlainName(
        *m_plines.Get(), [](const auto& p) -> const std::string& { return p->name; }, true);
}

std::string CDrawSurveyRefPoint::NextName() const
{
    // Holds the snapshot while the string_view below points into it. Just the last point counts
    // here, whatever letters its name has.
    const auto points = m_refPoints.Get();
    return IncrementName(points->empty() ? std::string_view() : std::string_view(points->back().point.name));
}

bool CDrawSurveyArc::CompleteArc(SurveyArc& arc)
{
    // Any value other than 1 takes the centre form.
    return arc.byThreePoints == 1 ? completeFromThreePoints(arc) : completeFromCentre(arc);
}

// The collections are emptied one after another, not in one step, so a concurrent draw may find
// some of them still filled. The layer's name, styles and switches stay.
void CLayer::RemoveAll()
{
    m_texts.RemoveAll();
    m_points.RemoveAll();
    m_lines.RemoveAll();
    m_plines.RemoveAll();
    m_arcs.RemoveAll();
    m_refPoints.RemoveAll();
}

} // namespace chart
