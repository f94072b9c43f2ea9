#pragma once
// Where one record's column of the echogram goes: the grid rows, the echo trace as coloured
// segments, the draft row and the digitised-depth row, worked out for any drawing surface (the
// screen strip draws downwards in pixels, paper upwards in logical units) before anything is drawn.
//
// Method: a position p (cm) lies at row nearest((p − top × 100) × k) with k = height / (view
// height × 100) units per cm, nearest() rounding half away from zero; the device row is row × dir.
// The trace walks the 127 entries once: each echo's colour reaches from the midpoint before it to
// the midpoint after it; positions above the top are clamped to the top and the trace is cut at the
// bottom. Everything goes into fixed arrays, so working out a column never allocates.
#include <array>
#include <cstdint>

#include "sounder/depth_para.h"

namespace sounder {

class CESPulse;

// The densest grid: the smallest ruler step (1 foot, when lengths are shown in feet) over the
// deepest window (512 m), about 1680 rows; the list stops there whatever the range says.
inline constexpr double kSmallestRulerStepMetres = 0.3048;
inline constexpr int kMaxGridRows = int(DepthParaState::kMaxViewHeight / kSmallestRulerStepMetres) + 3;
// Every entry ends at most one segment and starts at most one more.
inline constexpr int kMaxTraceSegments = 2 * 127;

struct ColumnScale {
    float top = 0.0f;     // metres
    double k = 0.0;       // units per cm
    int height = 0;       // units
    ColumnScale(const DepthParaState& range, int height);
    int RowOfCm(double cm) const;
    int RowOfDepth(double metres) const { return RowOfCm(metres * 100.0); }
};

// One grid row and its depth in display units (for the labels).
struct GridRow {
    int y;
    double value;
};

struct GridRows {
    int count = 0;
    std::array<GridRow, kMaxGridRows> rows;
};

// Rows of the depth grid: from the step multiple nearest the top (possibly just above it, y < 0)
// down to the last row not below `height`.
void ComputeGridRows(const DepthParaState& range, int height, GridRows& out);

// A vertical run of the trace in device units, from `from` towards `to` (`to` itself not drawn), in
// the pen of an intensity level (0 to 15).
struct TraceSegment {
    int from;
    int to;
    int level;
};

struct PulseColumn {
    GridRows grid;
    int segmentCount = 0;
    std::array<TraceSegment, kMaxTraceSegments> segments;
    int draftRow = 0;       // logical row (times dir for the device)
    int digitisedRow = 0;   // logical row of entry 0's depth
    // Whether those rows lie within the range (0 to height): a mark outside it is not drawn, so
    // nothing of a column lands beyond the frame of a printed page.
    bool draftInside = false;
    bool digitisedInside = false;
    float depth = 0.0f;     // entry 0's depth in metres
};

void ComputePulseColumn(const CESPulse& record, const DepthParaState& range, int height, int dir, PulseColumn& out);

// The depth of a pulse record's column: entry 0's depth in metres. It is what a replayed pulse
// sends out and shows, whatever surface its column is drawn on.
float PulseDepthOf(const CESPulse& record);

// Left edge of text that runs beside a column line: `width` to the left of x, except on paper where
// that would leave the page, then from x on.
inline int TextLeftOf(int x, int width, bool print) { return print && x - width < 0 ? x : x - width; }
// Left edge of a depth label: beside the line, or just right of it on paper when it would leave
// the page.
inline int LabelLeftOf(int x, int width, bool print) { return print && x - width < 0 ? x + 1 : x - width; }

// Range labels sit below their line, or above it when they would pass the bottom.
inline bool LabelAboveLine(int y, int textHeight, int height) { return y + textHeight >= height; }

} // namespace sounder
