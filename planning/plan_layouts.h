#pragma once
// The layouts of the chart's point-list dialogs: the planning area (lines of one direction clipped
// to a boundary), the polyline-parallel layout, the cross lines along a polyline and the channel
// route, as chart entities computed with the layout engine (CSeaRoute).
//
// Conventions: x north, y east, metres; left and right are seen walking from the first point to the
// last. Every layout counts its lines before making them and refuses (nullopt) more than
// kMaxLayoutLines.
//
// Lines take the plan-line colour given; auxiliary entities (base lines, boundaries, the channel
// route's lines) 0xFFC0C0.
//
// Threads: pure functions, any thread; the result goes to a layer through AppendLayout.
#include <optional>
#include <string_view>
#include <vector>

#include "planning/line_layouts.h"

namespace planning {

using chart::XY;

inline constexpr std::string_view kTooFewBasePointsText = "基准线上至少要有两个点！";

// True when the points hold at least two distinct consecutive points, so that a polyline offset
// of them exists.
bool HasBaseLine(const std::vector<XY>& points);

// The point lists of the layout dialogs: row `row` changes places with its neighbour row + step
// (step -1 or +1); false, nothing moved, when either is outside the list.
bool SwapWithNeighbour(std::vector<XY>& points, std::size_t row, int step);

// A picked polyline's vertices as list points: named "1", "2", ... by position, height 0.
std::vector<XY> PickedVertices(const std::vector<XY>& vertices);

struct PlanAreaInput {
    std::vector<XY> boundary; // in ring order
    double angle = 90.0;      // azimuth of the lines, packed dd.mmss (45.3 is 45°30')
    double spacing = 10.0;    // m; its absolute value is used
    bool drawBoundary = false;
};

// One line "Area%03d" per piece of a layout line inside the boundary (all pieces of a layout line
// share its number, and a line with no piece uses one up), then the closed boundary polyline
// (empty name) when drawn. Fewer than three points give no entities.
std::optional<LayoutEntities> PlanAreaLayout(const PlanAreaInput& in, chart::ColorRef planColour);

struct PolylineParallelInput {
    std::vector<XY> base;
    double spacing = 5.0;
    int leftCount = 5, rightCount = 5; // counts below 1 give none on that side
    bool drawBase = false;
};

// "L1", "L2", ... at multiples of the spacing to the left (mitred offsets of the base), then "R1",
// ..., then "Center" (the base points) when drawn. Without a base line (HasBaseLine) no entities.
std::optional<LayoutEntities> PolylineParallelLayout(const PolylineParallelInput& in, chart::ColorRef planColour);

struct CrossLineInput {
    std::vector<XY> base;
    double leftOffset = 10.0, rightOffset = 10.0; // reach of each line to the left and right, m
    double spacing = 5.0;                         // along each segment, counted from its first point
    bool drawBase = false;
};

// "L001", "L002", ... from the left end to the right end, at spacing, 2·spacing, ... from each
// segment's first point (its last point gets one only at an exact multiple); "Center" first when
// drawn.
std::optional<LayoutEntities> CrossLineLayout(const CrossLineInput& in, chart::ColorRef planColour);

struct ChannelRouteInput {
    std::vector<XY> axis;
    double channelWidth = 20.0, surveyWidth = 40.0; // full widths, m
    double spacing = 5.0;                           // of the survey lines, m
};

struct ChannelRoute {
    LayoutEntities entities;
    std::vector<XY> leftBoundary, rightBoundary; // the survey strip's outer boundaries
};

// The channel route: edges "C1" (left) and "C3" (right), boundaries "CHANNEL-<n>1-<w>" and
// "CHANNEL-<n>2-<w>" (n = existingPolylines + 1, the polylines of the layer once "C1" is in; w the
// survey width with three decimals), the axis "C0", the lines "C001", ... across the strip at every
// axis vertex, then the survey lines "C001", ... across each segment, cut to the segment's strip.
// Fewer than two distinct axis points give no entities.
std::optional<ChannelRoute> ChannelRouteLayout(const ChannelRouteInput& in, std::size_t existingPolylines);

} // namespace planning
