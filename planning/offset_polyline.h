#pragma once
// Offset polylines for the parallel and channel layouts, and the parallel layout itself.
//
// Points are the project grid in metres, x north and y east. Left and right are seen walking from
// the first point to the last (for a segment running north, left is west).
//
// Method: each segment is shifted by the distance along its normal and neighbouring shifted
// segments are joined at their intersection (an unlimited mitre). Where a junction would run
// backwards along its segment (the inner side of a bend sharper than the distance allows), or the
// two segments are parallel, the point of the bend is deleted and the junction before it is
// worked out again with the new neighbour; so every remaining point keeps exactly one vertex of
// the result. Plain double arithmetic, no iteration beyond the deletions (at most one per point).
//
// Threads: pure functions, any thread.
#include <cstddef>
#include <memory>
#include <vector>

#include "chart/survey_entities.h"
#include "planning/layout_entities.h"

namespace planning {

using chart::XY;

enum class Side { kLeft, kRight };

// The result of offsetting a point list to one or more sides at once. After the call the point
// list and every side have the same number of points, vertex i belonging to point i; with fewer
// than two distinct points the sides are empty.
struct OffsetSides {
    std::vector<XY> left, right;
};

// Offsets points by d to both sides, deleting from points the bends that neither side can follow
// (a deletion for one side is a deletion for both, so the sides stay paired with the points).
// Consecutive repeated points are dropped first.
OffsetSides OffsetBothSides(std::vector<XY>& points, double d);

// The offset of points by d to one side; points loses the bends that side cannot follow.
std::vector<XY> OffsetToSide(std::vector<XY>& points, double d, Side side);

// Colours of the layouts' entities (0x00BBGGRR).
inline constexpr chart::ColorRef kInputLineColour = 0xFFC0C0;

struct LayoutStyle {
    chart::ColorRef planLineColour = 0x0000FF; // the plan-line colour setting
};

// Beyond this many entities a layout asks before it adds them (a tiny spacing over a long line
// would otherwise stall the program).
inline constexpr std::size_t kLayoutAskAbove = 10000;

struct ParallelInput {
    std::vector<XY> base;
    double spacing = 5.0;
    int leftCount = 0, rightCount = 0; // absolute values are used
    bool drawBase = true;
};

// Number of entities the parallel layout would add, without computing it.
std::size_t CountParallelLayout(const ParallelInput& in);

// "Center" (when drawn), then L1, L2, ... each the offset of the one before by the spacing, then
// R1, R2, ....
LayoutEntities ParallelLayout(const ParallelInput& in, const LayoutStyle& style);

// A polyline with the layouts' drawn style: name, points, colour, width 1, the given pen style.
std::shared_ptr<chart::CDrawSurveyBasePLine> MakeLayoutPolyline(std::string name, std::vector<XY> vertices,
                                                                chart::ColorRef colour, int penStyle = 0);

// A layout line (SurveyLine) in the plan-line colour, width 1, solid, grey label.
chart::SurveyLine MakeLayoutLine(std::string name, double x1, double y1, double x2, double y2,
                                 const LayoutStyle& style);

} // namespace planning
