#include "chart/mode_cursor.h"

#include "chart/layout_input.h"
#include "chart/view_commands.h"

namespace chart {

using namespace view_commands;

namespace {
// Modes without a name of their own: 6 is never entered; 17 and 18 digitise an area layout and a
// channel route.
constexpr int kModeUnused6 = 6, kModeAreaInput = 17, kModeRouteInput = 18;
} // namespace

ModeCursor CursorOfMode(int mode)
{
    switch (mode) {
    case kModePan:
        return ModeCursor::kPan;
    case kModeZoomWindow:
    case kModeDrawRefPoint:
    case kModeDrawLine:
    case kModeDrawPolyline:
    case kModeUnused6:
    case kModeDrawText:
    case kModeAreaDelete:
    case kModeRectangle:
    case kModeMeasure:
    case kModeAreaInput:
    case kModeRouteInput:
        return ModeCursor::kCross;
    case kModeAttributes:
    case kModeMove:
    case kModeSingleDelete:
    case kModePickStakeout:
    case kModeSelectLine:
    case kModePickArea:
    case kModePickLine:
    case kModePickPolyline:
    case kModePickCross:
        return ModeCursor::kSelect;
    default:
        break;
    }
    // The layout modes alternate: digitising points (cross), then picking a base line (select).
    if (IsLayoutInputMode(mode))
        return IsLayoutDigitiseMode(mode) ? ModeCursor::kCross : ModeCursor::kSelect;
    return ModeCursor::kArrow;
}

} // namespace chart
