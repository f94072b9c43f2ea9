#pragma once
// The area layout (parallel lines filling a closed boundary) and the perpendicular layout (short
// lines across a base line) of the layout dialogs, as chart entities.
//
// Conventions: x north, y east, metres. Directions are decimal degrees from north towards east.
// Left and right are seen walking the base line from its first point to its last (for a segment
// running north, left is west).
//
// Both layouts count their lines before making them and refuse (nullopt) more than
// kMaxLayoutLines, so a tiny spacing over a large area cannot freeze the program. They do not check
// the dialogs' messages (spacing at least 0.0001 m, enough points); the dialog does that first. A
// spacing that is not a positive finite number gives no lines.
//
// Method: the area layout rotates the ring so that the lines run along v, scans it at u = umin +
// spacing/2, + spacing, ... below umax and pairs the sorted crossings (even-odd; an edge counts
// when lo < u <= hi, so a vertex is met once where the boundary passes and twice or never where it
// turns back). The edges are sorted by their lowest u and swept, so a run costs about
// (lines + edges) times the edges a scan line meets. Plain double arithmetic, no tolerance.
//
// Threads: pure functions, any thread; the result goes to a layer through AppendLayout.
#include <optional>
#include <vector>

#include "planning/line_layouts.h"
#include "planning/offset_polyline.h"

namespace planning {

struct AreaLayoutInput {
    std::vector<XY> boundary; // in ring order, the first point not repeated at the end
    double spacing = 5.0;     // between neighbouring lines, m
    double angle = 0.0;       // direction of the lines: 0 north, 90 east
    bool drawLine = true;     // add the boundary as a closed polyline
};

// The boundary polyline (empty name, closed by repeating its first point, when drawn), then the
// lines A001, A002, ... in scan order, each from its end of smaller v to that of larger v, so that
// it points in the direction angle. Fewer than three points give no entities at all.
std::optional<LayoutEntities> AreaLayout(const AreaLayoutInput& in, const LayoutStyle& style);

struct PerpendicularLayoutInput {
    std::vector<XY> base;       // in order
    double spacing = 5.0;       // between lines along a segment, m; its absolute value is used
    double leftOffset = 20.0;   // reach to the left of the base line, m; absolute value
    double rightOffset = 20.0;  // reach to the right, m; absolute value
    bool drawLine = true;       // add the base line as polyline "0"
};

// The base polyline "0" (when drawn), then the lines V001, V002, ... from the left end to the
// right end. Each segment has its own stations at spacing, 2·spacing, ... strictly before its end
// (none at the vertices); the numbers run on across segments. Fewer than two points give no
// entities at all.
std::optional<LayoutEntities> PerpendicularLayout(const PerpendicularLayoutInput& in, const LayoutStyle& style);

} // namespace planning
