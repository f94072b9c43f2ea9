/*
 * Works out, from a vessel position, how far and which way to steer to reach a stake-out target or
 * stay on a locked line or arc, and stores each result both as a number and as display text. A
 * lock is first copied into the line-lock record; the line or arc update then reads it with the
 * current fix and rewrites the receiver blocks, or resets them when nothing is locked. The free
 * functions keep no state between calls, so stale or cleared results live in the caller's records.
 * The channel watch does hold state: boundaries are set first, a successful entry test notes the
 * side, and the exit test reads that side.
 */
#include "acquisition/guidance.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "acquisition/formatted_text.h"
#include "acquisition/string_table.h"
#include "platform/angles.h"
#include "platform/c_number.h"
#include "project/gps_date.h"
#include "project/plane_geometry.h"
#include "shell/guidance_display.h"

namespace acquisition {

namespace {

using platform::kPi;
using platform::kTwoPi;
// Lines shorter than this have no direction to steer by.
constexpr double kMinLineLength = 1e-9;
// Channel entry and exit tolerance on the width, metres.
constexpr double kChannelTolerance = 0.5;
// Below 3 m/s the half-second run is shorter than this, so the margin decides there whether a
// boundary counts as just crossed.
constexpr double kEntryMargin = 1.5;

// Must agree with the "%.3f" in the formats below; otherwise the test for a value shown as zero
// and the printed digits would use different roundings.
constexpr int kMetreDecimals = 3;

std::string metres(double value)
{
    return FormatString("%.3f%s", shell::ShownValue(value, kMetreDecimals), std::string(text::kMetre).c_str());
}

// "<word> <value>米" style texts: the side's word (`positive` or `negative` by the value's sign), a
// separator, the size with three decimals and the metre. A value shown as zero has no side.
std::string sideMetres(std::string_view positive, std::string_view negative, const char* separator, double value)
{
    // The side is chosen from the shown value, not the raw one, so the word and the digits come
    // from the same number.
    const double shown = shell::ShownValue(value, kMetreDecimals);
    if (shown == 0.0)
        return metres(0.0);
    return FormatString("%s%s%.3f%s", std::string(shown > 0.0 ? positive : negative).c_str(), separator,
                        std::fabs(shown), std::string(text::kMetre).c_str());
}

// An azimuth in [0, 360) as degrees, minutes and seconds with three decimals: 45°03'12.500".
std::string azimuthDms(double azimuth)
{
    return project::FormatDms(azimuth, 3);
}

// The angle between the course and the line as the helmsman reads it: its size, where a full turn
// is none (a line due north has azimuth 360, so a vessel on it at course 0 is 360 off in numbers).
std::string deviationText(double angle)
{
    // The texts are compared instead of the angles, so an angle that merely prints like 360
    // degrees also reads as zero.
    const std::string text = project::FormatDegreesDms(angle);
    return text == project::FormatDegreesDms(360.0) ? project::FormatDegreesDms(0.0) : text;
}

// Fractions of a second are cut off and leading zero units are dropped: 3725 m at 1 m/s gives 1
// hour, 2 minutes, 5 seconds, while 59 m gives seconds alone. The speed test comes first because
// it also keeps the division away from zero.
std::string timeToGo(double distance, double speed)
{
    if (speed <= 0.0001)
        return std::string(text::kStandingStill);
    const long long t = static_cast<long long>(distance / speed);
    const int hours = static_cast<int>(t / 3600), minutes = static_cast<int>(t % 3600 / 60);
    const int seconds = static_cast<int>(t % 60);
    const std::string h(text::kHours), m(text::kMinutes), s(text::kSeconds);
    if (hours > 0)
        return FormatString("%d%s%d%s%d%s", hours, h.c_str(), minutes, m.c_str(), seconds, s.c_str());
    if (minutes > 0)
        return FormatString("%d%s%d%s", minutes, m.c_str(), seconds, s.c_str());
    return FormatString("%d%s", seconds, s.c_str());
}

void clearBlock(shell::NavResult& block)
{
    block = shell::NavResult{};
}

// The result is above 0 and reaches 360, unlike the stake-out azimuth, where north is 0. West
// comes out of atan2 as -90 and becomes 270.
double azimuthDegrees(double dy, double dx)
{
    double a = std::atan2(dy, dx) * 180.0 / kPi;
    if (a < 1e-9)
        a += 360.0; // a line pointing exactly north has azimuth 360
    return a;
}

void storeOffset(shell::NavResult& block, double offset)
{
    block.offset = offset;
    block.offsetText = sideMetres(text::kToRight, text::kToLeft, "", offset);
}

void storeAlong(shell::NavResult& block, double fromStart, double toEnd)
{
    block.fromStart = fromStart;
    block.toEnd = toEnd;
    block.fromStartText = metres(fromStart);
    block.toEndText = metres(toEnd);
}

} // namespace

GuidanceFix GuidanceFixOf(const OutGpsData& fix, int valid)
{
    return {fix.dX, fix.dY, fix.dH, fix.dHeading, fix.dSpeed, valid};
}

// 10 m/s reads 36.000 km/h in unit 1 and 19.438 kn in unit 2; an unknown unit falls back to m/s.
std::string SpeedText(double metresPerSecond, int unit)
{
    if (unit == 1)
        return FormatString("%.3f km/h", metresPerSecond * 3.6);
    if (unit == 2)
        return FormatString("%.3f kn", metresPerSecond * 3.6 / 1.852);
    return FormatString("%.3f m/s", metresPerSecond);
}

// The vessel's valid flag is not read here, so the caller decides whether the fix may be used. For
// a target at (100, 200) and a vessel at (130, 160), the differences are -30 and 40: 30 m south,
// 40 m east, distance 50 m, azimuth about 126.87 degrees, and 25 s to go at 2 m/s.
int UpdateStakeoutInfo(shell::StakeoutInfo& info, const GuidanceFix& vessel)
{
    if (!info.active) {
        info.corrNorth = info.corrEast = info.dHeight = info.distance = info.azimuth = 0.0;
        info.northText.clear(), info.eastText.clear(), info.heightText.clear();
        info.distanceText.clear(), info.azimuthText.clear(), info.timeText.clear();
        return 0;
    }
    const double dN = info.target.point.x - vessel.x;
    const double dE = info.target.point.y - vessel.y;
    const double dH = info.target.point.z - vessel.z;
    info.distance = std::hypot(dN, dE);
    info.corrNorth = std::fabs(dN);
    info.corrEast = std::fabs(dE);
    info.dHeight = dH;
    // Differences are target minus vessel, so the word names the way to go, while corrNorth and
    // corrEast hold bare sizes.
    info.northText = sideMetres(text::kToNorth, text::kToSouth, " ", dN);
    info.eastText = sideMetres(text::kToEast, text::kToWest, " ", dE);
    info.heightText = metres(dH);
    info.distanceText = metres(info.distance);
    double azimuth = std::atan2(dE, dN) * 180.0 / kPi;
    if (azimuth < 0)
        azimuth += 360.0;
    info.azimuth = azimuth;
    info.azimuthText = azimuthDms(azimuth);
    info.timeText = timeToGo(info.distance, vessel.speed);
    return 1;
}

// The lock flag, name and end points stay as they are; only the results and the kind are reset.
void ResetLineNavInfo(shell::LineLockInfo& info)
{
    clearBlock(info.gps1);
    clearBlock(info.gps2);
    info.kind = 1;
}

// Example: for a line from (0, 0) to (100, 0) and a vessel at (30, 5), along is 30 and across is
// 5, to the right. The foot is (30, 0), so the correction is 5 m to the west and none north or
// south.
void ComputeLineBlock(shell::NavResult& block, const GuidanceFix& vessel, const chart::XY& a, const chart::XY& b,
                      double course)
{
    const double ux = b.x - a.x, uy = b.y - a.y;
    const double length = std::hypot(ux, uy);
    // Written as a negated comparison so that a NaN length is rejected too, before anything is
    // divided by it.
    if (!(length > kMinLineLength)) {
        clearBlock(block);
        return;
    }
    const double vx = vessel.x - a.x, vy = vessel.y - a.y;
    // Signed distance along the line from A to the foot, and across it (positive to the right of
    // the direction of travel: east of a line running north).
    const double along = (vx * ux + vy * uy) / length;
    const double across = (ux * vy - uy * vx) / length;
    const double dA = std::hypot(vx, vy);
    const double dB = std::hypot(vessel.x - b.x, vessel.y - b.y);
    storeOffset(block, across);
    block.angle = course - azimuthDegrees(uy, ux);
    block.angleText = deviationText(block.angle);
    // These are straight distances to the end points, not to the foot; the projection only
    // supplies the sign. Behind A the first turns negative, beyond B the second does.
    storeAlong(block, along < 0.0 ? -dA : dA, along > length ? -dB : dB);
    const double footX = a.x + ux * along / length, footY = a.y + uy * along / length;
    const double cN = vessel.x - footX, cE = vessel.y - footY;
    // Here the difference is vessel minus foot, the reverse of the stake-out, so the words are
    // swapped to keep naming the way back to the line.
    block.northText = sideMetres(text::kToSouth, text::kToNorth, "", cN);
    block.eastText = sideMetres(text::kToWest, text::kToEast, "", cE);
    block.corrNorth = std::fabs(cN);
    block.corrEast = std::fabs(cE);
    block.valid = 1;
}

// Reversing swaps the ends, which flips the sign of the offset and exchanges the two distances
// along the line. The gps2 block also measures its angle with the gps1 course.
int UpdateLineNavInfo(shell::LineLockInfo& info, const GuidanceFix& gps1, const GuidanceFix& gps2, int reversed)
{
    if (!info.locked) {
        ResetLineNavInfo(info);
        return 0;
    }
    const chart::XY& a = reversed ? info.end : info.start;
    const chart::XY& b = reversed ? info.start : info.end;
    // A receiver without a valid fix keeps its last results, marked stale.
    auto block = [&](shell::NavResult& result, const GuidanceFix& fix) {
        if (fix.valid)
            ComputeLineBlock(result, fix, a, b, gps1.course);
        else
            result.valid = 0;
    };
    block(info.gps1, gps1);
    block(info.gps2, gps2);
    return 1;
}

// Example: centre (0, 0), P1 (100, 0), P2 (0, 100), vessel (80, 80). The azimuths are 0, 90 and 45
// degrees, so the run is clockwise with tangent 135. Both distances along the arc are 78.54 m, and
// the offset is 100 - 113.14 = -13.14 m, to the left. The gps2 block is left untouched while
// locked.
int UpdateArcNavInfo(shell::LineLockInfo& info, const GuidanceFix& gps1, int reversed)
{
    if (!info.locked) {
        ResetLineNavInfo(info);
        return 0;
    }
    if (!gps1.valid) {
        info.gps1.valid = 0;
        return 1;
    }
    const chart::XY& c = info.arc.centre;
    const chart::XY& p1 = reversed ? info.arc.endPoint : info.arc.startPoint;
    const chart::XY& p2 = reversed ? info.arc.startPoint : info.arc.endPoint;
    auto angleOf = [&](double x, double y) {
        const double a = std::atan2(y - c.y, x - c.x);
        return a < 0 ? a + kTwoPi : a;
    };
    const double a1 = angleOf(p1.x, p1.y), a2 = angleOf(p2.x, p2.y), av = angleOf(gps1.x, gps1.y);
    // Adding a full turn handles arcs across north: 350 to 10 degrees gives -340, then 20,
    // clockwise. From 90 to 0 gives 270, which is counter-clockwise.
    double span = a2 - a1;
    if (span < 0)
        span += kTwoPi;
    // The arc is run the short way from P1 to P2; clockwise is increasing azimuth.
    const bool clockwise = span < kPi;
    const double tangent = clockwise ? av + kPi / 2 : av - kPi / 2;
    const double r = std::hypot(gps1.x - c.x, gps1.y - c.y);
    const double radius = std::hypot(p1.x - c.x, p1.y - c.y);
    // Takes the shorter way round, so azimuths 350 and 10 lie 20 degrees apart, not 340.
    double d1 = std::fabs(av - a1);
    if (d1 > kPi)
        d1 = std::fabs(kTwoPi - d1);
    double sweep = std::fabs(span);
    if (sweep > kPi)
        sweep = std::fabs(kTwoPi - sweep);
    shell::NavResult& block = info.gps1;
    // Lengths are measured on the arc's own radius, not the vessel's. The distance to the end
    // turns negative once the vessel's angle from P1 exceeds the sweep.
    storeAlong(block, d1 * radius, radius * sweep - d1 * radius);
    block.angle = gps1.course - tangent * 180.0 / kPi;
    block.angleText = deviationText(block.angle);
    // The centre lies to the right of a clockwise run: inside the circle is the right side then.
    storeOffset(block, clockwise ? radius - r : r - radius);
    // No north or east correction is worked out for an arc, so texts left by an earlier line must
    // go.
    block.northText.clear();
    block.eastText.clear();
    info.name = info.arc.name;
    block.valid = 1;
    return 1;
}

chart::SurveyPoint ChartPointOfRecord(const project::OrgFileStruct& r)
{
    using platform::parseLeadingDouble;
    chart::SurveyPoint p;
    p.name = r.strPtName;
    const project::GpsDate date = project::ParseDateText(r.strDate);
    p.year = date.year, p.month = date.month, p.day = date.day;
    std::string time = r.strTime;
    // The dashed-time parser is given dashes, so "12:00:01.00" becomes "12-00-01.00" in a copy;
    // the record keeps its colons.
    std::replace(time.begin(), time.end(), ':', '-');
    p.time = project::ParseDashedTime(time);
    p.antennaHeight = static_cast<float>(parseLeadingDouble(r.strAntennaH));
    // Grid coordinates stay double: near 4,000,000 m a float moves in steps of 0.25 m.
    p.x = parseLeadingDouble(r.strX);
    p.y = parseLeadingDouble(r.strY);
    p.h = static_cast<float>(parseLeadingDouble(r.strH));
    p.solution = r.strSolution;
    // Derived from the solution text, so it has to follow that assignment.
    p.colour = chart::QualityColour(p.solution);
    p.hrms = static_cast<float>(parseLeadingDouble(r.strHRMS));
    p.vrms = static_cast<float>(parseLeadingDouble(r.strVRMS));
    p.pdop = static_cast<float>(parseLeadingDouble(r.strPDOP));
    p.hdop = static_cast<float>(parseLeadingDouble(r.strHDOP));
    p.vdop = static_cast<float>(parseLeadingDouble(r.strVDOP));
    p.satellites = static_cast<std::int32_t>(platform::parseLeadingInt(r.strSatellites));
    p.depth = r.strDepth;
    return p;
}

// Without a target the old kind, ends and arc remain, so readers must test locked first. The arc
// is copied for kind 2 alone; under a line lock it may still be that of an earlier lock.
void ApplyLockTarget(shell::LineLockInfo& info, const chart::LockTarget& target)
{
    info.locked = target.found;
    if (!target.found) {
        info.name.clear();
        return;
    }
    info.kind = target.kind;
    info.arcFlag = target.kind == 2;
    info.name = target.name;
    info.start = target.start;
    info.end = target.end;
    if (target.kind == 2)
        info.arc = target.arc;
}

bool CChannelWatch::SetBoundaries(std::vector<XY> first, std::vector<XY> second, double width)
{
    // Clearing before the checks means a refused set-up leaves no earlier channel active.
    Clear();
    // The width is read from the polylines' names: a name without a number there gives no channel.
    if (first.size() < 2 || second.size() < 2 || !std::isfinite(width) || width <= 0)
        return false;
    m_first = std::move(first);
    m_second = std::move(second);
    m_width = width;
    return true;
}

void CChannelWatch::Clear()
{
    m_first.clear();
    m_second.clear();
    m_width = 0.0;
    m_entry = 0;
}

// Between parallel boundaries the two distances add up to the width; outside they add up to more.
// With width 20 and distances 4 and 16.3 the sum is 0.3 off, so the vessel is inside. The entry
// side changes only when the result is true.
bool CChannelWatch::TestEntry(XY vessel, double speed)
{
    double dA = 0, dB = 0;
    if (!HasBoundaries() || !DistanceToPolyline(vessel, m_first, &dA) || !DistanceToPolyline(vessel, m_second, &dB))
        return false;
    if (std::fabs(dA + dB - m_width) >= kChannelTolerance)
        return false;
    const double run = 0.5 * speed; // metres in half a second
    // At 10 m/s the run is 5 m, so a vessel 4 m from the first boundary entered there. If both
    // boundaries are that near the first is taken, whereas equal distances in the last branch give
    // the second.
    if (dA <= run || dA <= kEntryMargin)
        m_entry = 0;
    else if (dB <= run || dB <= kEntryMargin)
        m_entry = 1;
    else
        m_entry = std::fabs(dB) <= std::fabs(dA) ? 1 : 0;
    return true;
}

// Expects an earlier successful entry test, though swapping the two sides would not change the
// sum.
bool CChannelWatch::TestExit(XY vessel) const
{
    // A missing distance counts as 0, so leaving past the ends of both boundaries gives a
    // difference of the full width and reads as an exit when that exceeds the tolerance.
    double dEntry = 0, dExit = 0;
    if (!DistanceToPolyline(vessel, entryLine(), &dEntry))
        dEntry = 0;
    if (!DistanceToPolyline(vessel, exitLine(), &dExit))
        dExit = 0;
    // Between parallel boundaries each metre outside adds two to the sum, so the exit comes 0.25 m
    // beyond a boundary.
    return std::fabs(m_width - dEntry - dExit) > kChannelTolerance;
}

} // namespace acquisition
