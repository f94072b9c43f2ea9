#pragma once
// Which cursor the chart shows in each operate mode. The chart's tools tell the user what a click
// will do by the cursor: the pan hand while panning, the cross where a click places or measures
// something, the pointing hand where a click picks an entity, and the arrow otherwise.
//
// Pure function; any thread.

namespace chart {

enum class ModeCursor { kArrow, kPan, kCross, kSelect };

// The cursor of an operate mode; every value outside the known modes (negative ones included)
// shows the arrow.
ModeCursor CursorOfMode(int mode);

} // namespace chart
