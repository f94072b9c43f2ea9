#pragma once
// What the layout dialogs share apart from their widgets: the view's layout-input record of each
// dialog, the point-list rules, the checks of the channel layout's numbers and the hand-over of a
// layout's entities to a layer.
//
// Threads: the user-interface thread (the layer is changed through its copy-on-write collections).
#include <cstddef>
#include <string>
#include <vector>

#include "chart/layout_input.h"
#include "planning/channel_layout.h"

namespace planning {

// The input a layout dialog starts from and leaves behind; the chart view holds one per dialog.
using chart::WiringPar;

// The row before which "插入" puts the edited point: the first selected row among all but the
// last, else the last row (0 in an empty list). selected lists the selected rows in any order.
std::size_t InsertIndex(const std::vector<int>& selected, std::size_t rows);

// The ranges the layout dialogs read their numbers in. Beyond them a layout's coordinates would
// overflow or lose all precision on the chart; a grid coordinate with its zone number stays well
// inside kMaxLayoutCoordinate.
inline constexpr double kMaxLayoutLength = 1.0e6;     // m: spacings, widths, offsets, radii
inline constexpr double kMaxLayoutCoordinate = 1.0e8; // m: grid north and east
inline constexpr double kMaxLayoutAngle = 36000.0;    // degrees, either sign

// The first failing check of the channel numbers (each a finite length of at least 0.0001 m and
// at most kMaxLayoutLength), as the message to show; empty when all pass.
std::string CheckChannelNumbers(double fairwayWidth, double surveyWidth, double spacing);

// The same for the numbers a layout of this kind uses (every kind checks its spacing).
std::string CheckLayoutNumbers(chart::LayoutKind kind, const WiringPar& numbers);

// The message when the point list is too short for the layout (an area needs three points, the
// others two); empty when it is long enough. A point at the place of the one before it does not
// count: a base of coincident points has no direction to lay lines by.
std::string CheckLayoutPointCount(chart::LayoutKind kind, const std::vector<XY>& points);

// How many lines the area layout would lay across the boundary (one per scan position, the
// boundary polyline besides), without computing them; for the question before a huge layout.
std::size_t CountAreaLayout(const std::vector<XY>& boundary, double spacing, double angle, bool drawLine);

// The same for the perpendicular layout: a line every spacing strictly inside each segment.
std::size_t CountPerpendicularLayout(const std::vector<XY>& base, double spacing, bool drawLine);

} // namespace planning
