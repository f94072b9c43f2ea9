#pragma once
// The channel layout: from a channel axis, the survey band's two boundaries (whose names carry the
// survey width, so that the automatic line change of the line lock finds them), the two channel
// edges and cross sections C000, C001, ... every spacing metres, each clipped to the band.
//
// Points are the project grid in metres, x north and y east; left and right as walking the axis.
//
// Method: the boundaries are the axis offset by half the survey width to both sides at once
// (OffsetBothSides: a bend either side cannot follow is deleted from the axis for both). The edges
// lie on the lines from each axis point to its boundary vertex, at the ratio channel width / survey
// width. Along each axis segment the stations run from the far end of the previous cross line; a
// cross line at a station reaches across the band cell of the segment (the quadrilateral between
// the two boundaries' vertices of the segment), so near a bend it is cut by the cell's mitre edge.
//
// Threads: pure functions, any thread.
#include <cstddef>
#include <vector>

#include "planning/offset_polyline.h"

namespace planning {

struct ChannelInput {
    std::vector<XY> axis;
    double fairwayWidth = 20.0; // channel width, m
    double surveyWidth = 40.0;  // m
    double spacing = 5.0;       // of the cross lines, m
    bool drawAxis = true;
};

// Upper bound of the entities the layout adds, without computing it (for the question before a
// layout of very many lines).
std::size_t CountChannelLayout(const ChannelInput& in);

// The layout's entities: axis "0" (when drawn), the boundaries "CHANNEL-<n>1-<w>" and
// "CHANNEL-<n>2-<w>" (n = existingPolylines + the polylines this layout adds, w = survey width
// with three decimals), the edges "1" and "3", then the cross lines. in.axis loses the bends the
// band cannot follow.
LayoutEntities ChannelLayout(ChannelInput& in, std::size_t existingPolylines, const LayoutStyle& style);

// The cross lines alone, for the axis and its (paired) boundaries.
std::vector<chart::SurveyLine> ChannelCrossLines(const std::vector<XY>& axis, const OffsetSides& band,
                                                 double spacing, const LayoutStyle& style);

} // namespace planning
