#pragma once
// The helmsman's guidance for one fix: the vessel against a stake-out target, against the locked
// line or arc, and the channel watch of the automatic line change. Plain functions on plain
// records; no window, no thread, no lock (the caller is the user-interface thread of the frame).
//
// Grid conventions: x north, y east, metres; azimuths degrees clockwise from north, atan2(dy, dx).
// Method: closed formulas in double precision. The line results use the signed projection of the
// vessel on the line (foot = A + u·t), so a vessel behind the start gets its foot behind the start
// and the offset is the exact perpendicular; nothing here can produce NaN from finite input.
#include <string>
#include <vector>

#include "devices/out_gps_data.h"
#include "chart/line_lock.h"
#include "project/org_file_struct.h"
#include "shell/guidance_info.h"

namespace acquisition {

// What guidance reads of a fix.
struct GuidanceFix {
    double x = 0.0, y = 0.0, z = 0.0; // grid position of the survey point
    double course = 0.0;              // degrees
    double speed = 0.0;               // m/s
    int valid = 0;
};
GuidanceFix GuidanceFixOf(const OutGpsData& fix, int valid);

// "%.3f km/h" (unit 1), "%.3f kn" (unit 2), else "%.3f m/s", of a speed in m/s.
std::string SpeedText(double metresPerSecond, int unit);

// Stake-out: fills the numbers and texts from the vessel to the active target and returns 1; with
// no active target clears them and returns 0.
int UpdateStakeoutInfo(shell::StakeoutInfo& info, const GuidanceFix& vessel);

// The not-locked state of the line guidance: both blocks zero, invalid and without texts; kind 1.
void ResetLineNavInfo(shell::LineLockInfo& info);

// One receiver against the line from a to b; course is the GPS1 course. Coincident ends give no
// direction: the block is cleared and marked invalid.
void ComputeLineBlock(shell::NavResult& block, const GuidanceFix& vessel, const chart::XY& a, const chart::XY& b,
                      double course);

// The locked line (kind 1): both receivers' blocks; gps2 counts only when its valid flag is set.
// Returns 1 while locked (also when no block could be computed), else resets and returns 0.
int UpdateLineNavInfo(shell::LineLockInfo& info, const GuidanceFix& gps1, const GuidanceFix& gps2, int reversed);

// The locked arc (kind 2): the GPS1 block only. Returns 1 while locked, else resets and returns 0.
// The offset follows the line's convention: the side word names the side the vessel is on, the
// number is a magnitude, the stored offset is positive to the right of the direction of travel.
int UpdateArcNavInfo(shell::LineLockInfo& info, const GuidanceFix& gps1, int reversed);

// The chart's survey point of a record: its texts read as numbers ("2019-04-12", "12:00:01.00").
chart::SurveyPoint ChartPointOfRecord(const project::OrgFileStruct& record);

// What a lock of the chart puts into the line-lock record (found 0: nothing locked, no name).
void ApplyLockTarget(shell::LineLockInfo& info, const chart::LockTarget& target);

// A plane point for the geometry helpers (x north, y east).
struct XY {
    double x = 0, y = 0;
};

// Distance from P to the line through A and B; 1 when the foot of the perpendicular lies strictly
// inside the segment. A segment of zero length gives the distance to A and 0.
int PointToSegmentDistance(XY p, XY a, XY b, double* distance);
// Smallest distance to a segment of the polyline whose foot lies inside it; 0 when there is none.
int DistanceToPolyline(XY p, const std::vector<XY>& vertices, double* distance);

// The automatic line change between two channel boundaries. The watch keeps its own copies of the
// boundary vertices, so deleting or reloading the chart's polylines never reaches it; a set-up with
// fewer than two boundaries leaves it without boundaries (and so never inside).
class CChannelWatch {
public:
    // Copies the boundaries; false (and cleared) unless both have at least two vertices and the
    // width is a positive number.
    bool SetBoundaries(std::vector<XY> first, std::vector<XY> second, double width);
    void Clear();
    bool HasBoundaries() const { return m_first.size() >= 2 && m_second.size() >= 2; }
    double Width() const { return m_width; }

    // The entry test while outside (onLine 0): true when the vessel has just entered, that is both
    // boundary distances exist and add up to the width within 0.5 m; the entry side is then noted
    // from the speed (metres run in half a second) or a 1.5 m margin, else the nearer boundary.
    bool TestEntry(XY vessel, double speed);
    // The exit test while inside: true when the distances to the entry and exit boundaries (0 when
    // there is none) differ from the width by more than 0.5 m.
    bool TestExit(XY vessel) const;
    // 0 entered at the first boundary, 1 at the second.
    int EntrySide() const { return m_entry; }

private:
    const std::vector<XY>& entryLine() const { return m_entry == 0 ? m_first : m_second; }
    const std::vector<XY>& exitLine() const { return m_entry == 0 ? m_second : m_first; }

    std::vector<XY> m_first, m_second;
    double m_width = 0.0;
    int m_entry = 0;
};

} // namespace acquisition
