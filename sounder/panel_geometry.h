#pragma once
// Geometry of the panels beside the echogram, all on the same depth window: the depth ruler's ticks,
// the wave panel's A-scope trace of one pulse, the form's layout and the depth under the cursor.
//
// Rows are rounded half away from zero. The ruler places rows from metres and labels them in the
// display unit, so an imperial ruler reads 10, 20, 30 ft at 3.048 m spacing.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <array>

#include "sounder/column_geometry.h"
#include "sounder/depth_para.h"

namespace sounder {

class CESPulse;

// --- Depth ruler ------------------------------------------------------------------------------

struct RulerTick {
    int y;
    enum Kind { kLabelled, kHalf, kQuarter } kind;
    double label; // display units, for labelled ticks
};

// Calls tick(RulerTick) for every tick from the top of a panel `height` rows high down to its
// bottom: a labelled line every ruler step, a half-width tick half-way, quarter ticks every tenth.
template <class F>
void ForEachRulerTick(const DepthParaState& range, int height, F tick);

// --- Wave panel -------------------------------------------------------------------------------

inline constexpr int kWaveMaxPoints = 4 * 127 + 8;

struct WaveTrace {
    int count = 0;
    std::array<QPoint, kWaveMaxPoints> points;
    int entries = 0; // entries drawn
};

// The A-scope of a pulse in a panel of `size`: intensity 0 … 100 across the width less 5 pixels on
// each side, depth downwards. False (nothing to draw) for no record or a record that is no pulse.
bool ComputeWaveTrace(const CESPulse* record, const DepthParaState& range, QSize size, WaveTrace& out);
// Row of a depth (metres) in the wave panel.
int WaveRowOfDepth(double metres, const DepthParaState& range, int height);

// --- Form -------------------------------------------------------------------------------------

inline constexpr int kTopBand = 68;
inline constexpr int kBottomBand = 32;

struct FormLayout {
    QRect echogram, ruler, wave;
    std::array<QRect, 7> controlGroup; // Open, Auto, Manual, Mark, Record, Deeper, Shallower
    std::array<QRect, 7> replayGroup;  // Pause, 2X, 4X, End, Cycle, Restore, Jump
    QRect depthLabel, depthValue, depthUnit;
    QRect gainLabel, gainDown, gainValue, gainUp;
};

// The form in a client rectangle: buttons in the top band, the panels between the bands (the
// ruler and wave panels keep their widths at the right edge, the echogram takes the rest), the
// read-outs in the bottom band.
FormLayout ComputeFormLayout(const QRect& client, int rulerWidth, int waveWidth, int depthLabelX = 10,
                             int depthValueX = 62, int depthUnitX = 170);

// The depth under a cursor row of the echogram panel, in the display unit.
double DepthAtRow(int row, int panelHeight, const DepthParaState& range, int unitClass);

// --- implementation of the template ---

double RulerStepMetres(const DepthParaState& range);
int RoundRow(double value);

template <class F>
void ForEachRulerTick(const DepthParaState& range, int height, F tick)
{
    const double step = range.GetRulerStep();
    const double stepMetres = RulerStepMetres(range);
    const double top = range.TopDepth;
    const double view = range.ViewHeight;
    // Every tenth of the densest grid's steps: the count bounds the loop.
    constexpr int kMaxTicks = 10 * kMaxGridRows;
    int k = RoundRow(top / stepMetres * 10.0);
    for (int n = 0; n < kMaxTicks; ++n, ++k) {
        const int y = RoundRow((stepMetres * k / 10.0 - top) * height / view);
        if (y > height)
            return;
        const int rem = k % 10;
        if (rem == 0)
            tick(RulerTick{y, RulerTick::kLabelled, step * k / 10.0});
        else if (rem == 5 || rem == -5)
            tick(RulerTick{y, RulerTick::kHalf, 0.0});
        else
            tick(RulerTick{y, RulerTick::kQuarter, 0.0});
    }
}

} // namespace sounder
