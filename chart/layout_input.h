#pragma once
// Point input for the survey-line layout dialogs on the chart: the record each of the four layout
// dialogs (channel, parallel, area, perpendicular) keeps between openings, the view modes in which
// the user clicks a point list or picks a line for one of them, and the pick of a base line.
//
// The view owns one record per layout for its whole life; the dialogs read their numbers and
// points from it and write their numbers back, the view replaces its points after a digitise or a
// pick. Nothing here is stored in a file.
//
// World points are x north, y east, metres.
//
// Threads: the user-interface thread; the pick reads the layer through its snapshots.
#include <optional>
#include <vector>

#include "chart/entity_pick.h"
#include "chart/survey_entities.h"
#include "platform/messages.h"

namespace chart {

// The layout-input record. Every record starts with the same values; each dialog uses its fields.
struct WiringPar {
    bool drawLine = true;        // also draw the input line (axis, base line, boundary)
    double fairwayWidth = 20.0;  // channel width, m
    double surveyWidth = 40.0;   // channel survey width, m
    double spacing = 5.0;        // line spacing, m
    double angle = 90.0;         // area line direction, degrees from north towards east
    double leftOffset = 20.0;    // perpendicular reach to the left, m
    double rightOffset = 20.0;   // perpendicular reach to the right, m
    int leftCount = 0;           // parallel lines on the left
    int rightCount = 0;          // parallel lines on the right
    std::vector<XY> points;      // the dialog's point list
};

// The four layouts, in the order of their view modes.
enum class LayoutKind { kChannel = 0, kParallel = 1, kArea = 2, kVertical = 3 };

// View modes: digitise the point list (left click adds, right click finishes) and pick a line.
inline constexpr int kModeLayoutFirst = 30;
inline constexpr int kModeLayoutLast = 37;
constexpr int DigitiseMode(LayoutKind k) { return kModeLayoutFirst + 2 * int(k); }
constexpr int PickMode(LayoutKind k) { return DigitiseMode(k) + 1; }
constexpr bool IsLayoutInputMode(int mode) { return mode >= kModeLayoutFirst && mode <= kModeLayoutLast; }
constexpr bool IsLayoutDigitiseMode(int mode) { return IsLayoutInputMode(mode) && mode % 2 == 0; }
constexpr LayoutKind LayoutKindOfMode(int mode) { return LayoutKind((mode - kModeLayoutFirst) / 2); }

// The points as a dialog gets them: in order, each named by its index from 0 ("0", "1", ...).
std::vector<XY> NumberPoints(std::vector<XY> points);

// The base line under a pick square of half-width t around (x, y): the first line of the layer
// that meets the square (an end strictly inside, or the segment crossing a side strictly between
// its ends) gives its two ends; only when no line does, the first polyline with a segment that
// meets it gives all its vertices. Points named by index; nothing when neither is hit.
std::optional<std::vector<XY>> PickLayoutBaseLine(const CLayer& layer, double x, double y, double t);

// Modes in which a click hands a line or polyline to an open planning dialog: the area boundary,
// the straight parallel's base line, the polyline parallel's base, the cross lines' base and the
// channel route.
inline constexpr int kModePickArea = 19, kModePickLine = 20, kModePickPolyline = 21, kModePickCross = 22,
                     kModePickRoute = 23;
constexpr bool IsPlanPickMode(int mode) { return mode >= kModePickArea && mode <= kModePickRoute; }

// What a click in one of those modes sends, and its payload.
struct PlanPick {
    platform::UINT msg = 0;   // 0: nothing to send
    std::vector<XY> vertices; // the picked polyline's vertices (the vertex-list messages)
    SurveyLine line;          // the picked line (WM_PLAN_PICKLINE, WM_PLAN_PICKCROSSLINE)
};

// The pick of a click in mode 19 to 23 (5-pixel tolerance of the entity pick): 19 a polyline of
// more than two vertices, 20 a line or else a polyline's segment as a line named after the
// polyline (a vertex stands for the segment ending there, vertex 0 for the first), 21 and 23 a
// polyline, 22 a polyline or else a line.
PlanPick PlanPickAt(const CLayer& layer, const PickView& view, QPoint pt, int mode);

} // namespace chart
