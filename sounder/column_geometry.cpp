/*
 * Converts one pulse record and the display range into rows and coloured trace segments for a
 * surface of a given height. ColumnScale does the conversion from depth to row for the grid, the
 * trace and the marks alike, so they line up. ComputePulseColumn overwrites the caller's
 * PulseColumn in place. Only the trace is multiplied by dir here; grid and mark rows stay logical.
 */
#include "sounder/column_geometry.h"

#include <algorithm>
#include <cmath>

#include "sounder/es_pulse.h"
#include "sounder/pulse_color_control.h"
#include "sounder/unit_ctrl.h"

namespace sounder {
namespace {

// Rounds half away from zero; values beyond any surface saturate, so a far-off depth from a
// damaged file stays far off instead of wrapping.
int nearest(double value)
{
    // Clamping comes before the cast because converting a double outside the range of int is
    // undefined. 2.5 becomes 3 and -2.5 becomes -3.
    constexpr double kFar = 1e9;
    return static_cast<int>(std::clamp(value + std::copysign(0.5, value), -kFar, kFar));
}

// The trace as a pen that moves and draws, the way the walk describes it.
class TracePen {
public:
    TracePen(PulseColumn& out) : m_out(out) {}
    void moveTo(int y) { m_pos = y; }
    void select(int intensity) { m_level = CPulseColorControl::LevelOf(intensity); }
    void lineTo(int y)
    {
        // Runs of no length are dropped, and the limit keeps the fixed array from overflowing; the
        // pen still moves in both cases.
        if (y != m_pos && m_out.segmentCount < kMaxTraceSegments)
            m_out.segments[std::size_t(m_out.segmentCount++)] = {m_pos, y, m_level};
        m_pos = y;
    }

private:
    PulseColumn& m_out;
    int m_pos = 0;
    int m_level = 0;
};

struct Entries {
    const CESPulse& record;
    const ColumnScale& scale;
    int row(int i) const { return std::max(0, scale.RowOfCm(record.first(i))); }
    int intensity(int i) const { return record.second(i); }
};

// Each new echo first ends the previous colour at the midpoint, then selects its own: echoes at
// rows 10 and 20 change colour at row 15. Rows never decrease along the trace, and the first entry
// below the bottom ends it.
void WalkTrace(const Entries& e, int height, int dir, PulseColumn& out)
{
    TracePen pen(out);
    int cur = e.row(1);
    pen.select(e.intensity(1));
    if (cur > height)
        return;
    pen.moveTo(cur * dir);
    int i = 1;
    while (i < CESPulse::kEntries) {
        const int yi = e.row(i);
        bool restart = false;
        if (yi > height) {
            pen.lineTo(height * dir);
            return;
        }
        if (yi < cur) {
            pen.lineTo(cur * dir);
            restart = true;
        } else if (e.intensity(i) != 0) {
            pen.lineTo(((yi + cur) * dir) / 2);
            pen.select(e.intensity(i));
            cur = yi;
            ++i;
            continue;
        } else {
            cur = std::max(cur, yi);
            pen.lineTo(cur * dir);
            restart = true;
        }
        // A gap or a step back: the trace goes on only with an echo below the current row.
        const int j = i + 1;
        if (restart && j < CESPulse::kEntries) {
            const int yj = e.row(j);
            if (yj < cur || e.intensity(j) == 0 || yj > height)
                return;
            pen.select(e.intensity(j));
            cur = yj;
            // Starting one unit before the row gives the restarted echo a visible run even when
            // the next entry falls on the same row.
            pen.moveTo(yj * dir - 1);
            i = j + 1;
            continue;
        }
        return;
    }
}

} // namespace

// ViewHeight must not be zero. A 64 m view on 640 units gives k = 0.1, so 32 m below the top is
// row 320.
ColumnScale::ColumnScale(const DepthParaState& range, int h)
    : top(range.TopDepth), k(double(h) / (double(range.ViewHeight) * 100.0)), height(h)
{
}

int ColumnScale::RowOfCm(double cm) const { return nearest((cm - double(top) * 100.0) * k); }

void ComputeGridRows(const DepthParaState& range, int height, GridRows& out)
{
    out.count = 0;
    const ColumnScale scale(range, height);
    const double step = range.GetRulerStep();
    const double stepMetres = CLengthCtrl::GetMetricValue(step, kUnitLength);
    // Counting steps, not adding them: a far-off top depth cannot stall the sum.
    const int first = nearest(double(range.TopDepth) / stepMetres);
    // With a 2 m step, a top of 2.6 m starts at multiple 1, a line above the window, and a top of
    // 3.4 m at multiple 2, the line at 4 m. The row limit ends the loop even if no row passes the
    // bottom.
    for (int n = first; out.count < kMaxGridRows; ++n) {
        const int y = scale.RowOfDepth(double(n) * stepMetres);
        if (y > height)
            break;
        out.rows[std::size_t(out.count++)] = {y, double(n) * step};
    }
}

float PulseDepthOf(const CESPulse& record) { return record.first(0) / 100.0f; }

void ComputePulseColumn(const CESPulse& record, const DepthParaState& range, int height, int dir, PulseColumn& out)
{
    const ColumnScale scale(range, height);
    out.depth = PulseDepthOf(record);
    ComputeGridRows(range, height, out.grid);
    // The pen appends to the segments, so the count must be cleared before the walk.
    out.segmentCount = 0;
    WalkTrace(Entries{record, scale}, height, dir, out);
    out.draftRow = scale.RowOfDepth(range.Draft);
    out.digitisedRow = scale.RowOfCm(record.first(0));
    out.draftInside = out.draftRow >= 0 && out.draftRow <= height;
    out.digitisedInside = out.digitisedRow >= 0 && out.digitisedRow <= height;
}

} // namespace sounder
