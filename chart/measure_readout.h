#pragma once
// The distance-and-angle measurement of the chart: the texts of the status bar and of the popup
// for two world points, the side of its reference point the popup keeps to, and where the popup
// goes. Plain functions: any thread; the chart view calls them on the user-interface thread.
#include <QPoint>
#include <QSize>
#include <string>

#include "chart/survey_entities.h"

namespace chart {

// Popup placement: bit 2 set, right of its reference point; bit 1 set, below it.
inline constexpr int kPopupRight = 2, kPopupBelow = 1;
inline constexpr QSize kMeasurePopupSize(161, 81);

struct MeasureReadout {
    std::string distance; // "距离:12.34米"
    std::string azimuth;  // "方位:45°00'00\""
    std::string status;   // both, for the status bar
    int quadrant = 0;     // the popup's side after this reading
};

// The readout from one point to another. The azimuth is measured from north (x) towards east (y)
// and shown in degrees, minutes and whole seconds in (0, 360] (due north reads 360). The popup changes side only when
// the line has turned into the opposite quadrant (both bits differ), so it does not flicker across
// an axis.
MeasureReadout ReadMeasure(const XY& from, const XY& to, int quadrant);

// The popup's top-left corner beside a screen point of the measured end.
QPoint MeasurePopupPosition(QPoint end, int quadrant);

// The cursor came over the popup while nothing is being measured: the popup jumps to its corner
// beyond the cursor and to the opposite side. popupTopLeft and the result are screen points.
QPoint MeasurePopupDodge(QPoint popupTopLeft, int& quadrant);

} // namespace chart
