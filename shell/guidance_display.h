#pragma once
// What the navigation and stake-out panels show, apart from the painting: the navigation scale and
// its marker, the panels' captions and the stake-out target's row of position values. The panels
// compute no guidance; they show the records acquisition fills (shell/guidance_info.h).
#include <array>
#include <string>
#include <string_view>

#include "shell/guidance_info.h"

namespace shell {

// The off-track scales: the distance at each end of the scale, 1-2-5 steps up to 10 km.
inline constexpr std::array<double, 10> kNavScaleSteps = {10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000};
inline constexpr double kNavScaleMax = 10000.0;

// The scale for an off-track magnitude m given the current scale. Beyond 10 km the largest scale.
// A distance below 80 % of the next step takes that step (a distance just under a step stays on the
// larger scale, so the scale does not flicker), and a distance beyond the current scale always takes
// the smallest step that holds it: the marker never leaves its scale.
double ChooseNavScale(double m, double current);

// The off-track magnitude the navigation panel scales to: the first receiver's, or the larger of
// both when the project uses the second receiver and the record holds its values.
double NavOffsetMagnitude(const LineLockInfo& info, bool secondReceiverUsed);

// The x of the marker of distance d on a scale from x0 to x1 whose ends stand for ±scale: the centre
// is 0; beyond ±10 km the marker sits at the end of its side.
int NavMarkerX(double d, int x0, int x1, double scale);

// A value as it is shown with `decimals` decimals: one that rounds to zero is zero, so that it shows
// no minus sign, nor a side where a caller words the sign as one ("向右", "向左").
double ShownValue(double value, int decimals);

// The text at the navigation panel's marker: the distance off the line, in metres with two decimals.
std::string NavMarkerText(double d);

// Captions of the line-navigation table: [row][cell], cell 0 the first column, 1-4 the labels of the
// four column pairs (the second receiver's end in "2").
using LineTableCaptions = std::array<std::array<std::string, 5>, 3>;
const LineTableCaptions& LineNavigationCaptions();
// The value texts of the line table by row and pair (pairs 0-1 first receiver, 2-3 second).
std::string_view LineNavigationValue(const LineLockInfo& info, int row, int pair);

// Captions of the stake-out table: [row][cell], cell 0 the first column, 1-3 the labels. A target
// entered by latitude and longitude is captioned "纬度", "经度", a plane target "坐标x", "坐标y".
using StakeoutCaptions = std::array<std::array<std::string_view, 4>, 3>;
StakeoutCaptions StakeoutTableCaptions(bool latLonTarget);
// The three position values of the target's first row: latitude and longitude as degrees, minutes
// and seconds with the ellipsoidal height, or x, y and h with three decimals.
std::array<std::string, 3> StakeoutTargetValues(const chart::RefPoint& target);
// The value texts of the stake-out table's rows 1 and 2, in cell order.
std::string_view StakeoutValue(const StakeoutInfo& info, int row, int cell);

} // namespace shell
