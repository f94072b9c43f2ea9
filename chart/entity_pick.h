#pragma once
// Picking and editing the first layer's entities on the chart: the hit test of a click, the marks
// of a pick, the move of a picked entity or of one of its ends or vertices, the delete of every
// entity of chosen kinds inside a screen rectangle, and the line offered for locking by a click.
//
// A pick names its entity by kind and index in its collection, never by pointer: every use reads
// the entity again from the layer at that index, and an index the layer no longer holds (after a
// delete-all or a reload) makes the use do nothing, so a pick can outlive any change of the layer.
//
// Screen positions are worked out for the view given on each call (the view's transform and
// client rectangle), so a pick always sees the entities where the current frame shows them.
// Pixel distances are Euclidean between integer pixel points; a hit needs less than 5 pixels
// (5 itself misses). Only entities in view (a point inside the client rectangle, a segment
// crossing it) are picked.
//
// Threads: the user-interface thread, which alone changes the layers; reads go through the
// collections' snapshots, changes through their copy-on-write Modify, so the render threads are
// never disturbed.
#include <QPoint>
#include <QRect>
#include <optional>
#include <string>
#include <vector>

#include "chart/line_lock.h"
#include "chart/survey_entities.h"
#include "chart/view_transform.h"

namespace chart {

enum PickKind : int {
    kPickNone = 0,
    kPickSurveyPoint = 1,
    kPickRefPoint = 2,
    kPickText = 3,
    kPickLine = 4,
    kPickPolyline = 5,
    kPickArc = 6,
};

inline constexpr double kPickTolerance = 5.0; // pixels, exclusive

// What a click picked. part: line 0 start, 1 end, -1 the segment; polyline the vertex index or -1
// for segment `segment` (from vertex segment - 1 to vertex segment); arc 0 start, 1 middle, 2 end,
// -1 the curve; -1 for the point kinds.
struct EntityPick {
    int kind = kPickNone;
    int index = -1;
    int part = -1;
    int segment = 0;
    QPoint click{-1, -1};
};

struct PickView {
    ViewTransform transform;
    QRect client;
};

// The first entity under pt, trying the kinds in the order reference point, arc, text, polyline,
// line, survey point (the last only when withSurveyPoints); within a kind the first in the
// collection wins, not the nearest. A polyline's vertex i is tried before its segment (i-1, i).
EntityPick HitTest(const CLayer& layer, const PickView& view, QPoint pt, bool withSurveyPoints);

// The same test for one kind alone: the first polyline (vertex i before segment (i-1, i)), or the
// first line (start, end, then the segment), under pt.
EntityPick HitTestPolyline(const CLayer& layer, const PickView& view, QPoint pt);
EntityPick HitTestLine(const CLayer& layer, const PickView& view, QPoint pt);

// The small squares and the outline that show a pick, from the entity as the layer now holds it;
// both empty when the pick is gone or out of view.
struct PickMarks {
    std::vector<QPoint> grips;
    std::vector<QPoint> outline;
};
PickMarks MarksOf(const CLayer& layer, const PickView& view, const EntityPick& pick);

// Whether the layer still holds an entity of the pick's kind at its index (and, for a polyline
// vertex, that vertex).
bool PickStillValid(const CLayer& layer, const EntityPick& pick);

// The points from which the move's rubber band runs to the cursor: the neighbours of a moved end
// or vertex, else the pick click. Empty when the pick is gone.
std::vector<QPoint> MoveAnchors(const CLayer& layer, const PickView& view, const EntityPick& pick);

enum class MoveResult { kMoved, kSurveyPointFixed, kGone };
// Moves the picked entity by (dx, dy) world metres: a line's picked end or the whole line, a
// polyline's picked vertex or the whole polyline, an arc always whole, a reference point (then
// held by plane coordinates) or a text's anchor. Survey points never move.
MoveResult MovePicked(CLayer& layer, const EntityPick& pick, double dx, double dy);

// The first reference point in view within 15 pixels' worth of world distance of (x, y).
std::optional<XY> RefPointNear(const CLayer& layer, const PickView& view, double x, double y);
// (x, y) moved onto that reference point; false when there is none.
bool SnapToRefPoint(const CLayer& layer, const PickView& view, double& x, double& y);

struct DeleteKinds {
    bool texts = true, refPoints = true, lines = true, polylines = true, arcs = true;
};
// Deletes every entity of the checked kinds that meets the screen rectangle (given by two corners
// in any order; left and top edges inside, right and bottom outside). Returns how many went.
std::size_t DeleteInArea(CLayer& layer, const PickView& view, QPoint corner1, QPoint corner2, DeleteKinds kinds);

// The line a click offers for locking: a line (ends, then segment), else a polyline segment (a
// hit on a vertex off the segments offers the segment ending there, at vertex 0 the first), else
// an arc. found 0 when nothing is under the click.
LockTarget LockCandidateAt(const CLayer& layer, const PickView& view, QPoint pt);

// The texts of the line-lock question: ends "%.3f", azimuth as degrees, minutes and seconds (due
// north shows 360 degrees), length "%.3f".
struct LockTexts {
    std::string name, startX, startY, endX, endY, azimuth, distance;
};
LockTexts LockConfirmTexts(const LockTarget& line);

} // namespace chart
