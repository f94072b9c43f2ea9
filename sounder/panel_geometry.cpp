/*
 * Maps depths to pixel rows and back, traces one pulse's intensity over depth as an outline, and
 * places the form's buttons, panels and read-outs. ComputeWaveTrace sends each entry's depth
 * through WaveRowOfDepth and RoundRow and collects the corners in a bounded Polyline. The depth
 * window is in metres; DepthAtRow converts to feet at the very end.
 */
#include "sounder/panel_geometry.h"

#include <algorithm>
#include <cmath>

#include "sounder/es_pulse.h"
#include "sounder/unit_ctrl.h"

namespace sounder {
namespace {

constexpr int kWaveMargin = 5;
constexpr double kFeetPerMetre = 3.28083989501312;

// Writes into the caller's trace and drops points once it is full. last() needs an earlier to(),
// which the two opening points of ComputeWaveTrace ensure.
class Polyline {
public:
    explicit Polyline(WaveTrace& out) : m_out(out) { m_out.count = 0; }
    void to(int x, int y)
    {
        if (m_out.count < kWaveMaxPoints)
            m_out.points[std::size_t(m_out.count++)] = QPoint(x, y);
    }
    QPoint last() const { return m_out.points[std::size_t(m_out.count - 1)]; }

private:
    WaveTrace& m_out;
};

} // namespace

int RoundRow(double value)
{
    constexpr double kFar = 1e9;
    // std::clamp passes a NaN through, and a NaN has no int: such a row is the top one.
    if (std::isnan(value))
        return 0;
    // Adding a half with the value's own sign before truncating gives 3 for 2.5 and -3 for -2.5.
    // The clamp comes first because converting a double outside int's range is undefined.
    return int(std::clamp(value + std::copysign(0.5, value), -kFar, kFar));
}

double RulerStepMetres(const DepthParaState& range)
{
    return CLengthCtrl::GetMetricValue(double(range.GetRulerStep()), kUnitLength);
}

int WaveRowOfDepth(double metres, const DepthParaState& range, int height)
{
    const int bottom = height - 1;
    // The last row, height - 1, is the bottom of the window: with 101 rows, TopDepth 10 and
    // ViewHeight 20, a depth of 15 m lands on row 25.
    return RoundRow((metres - range.TopDepth) * 100.0 * bottom / range.ViewHeight / 100.0);
}

bool ComputeWaveTrace(const CESPulse* record, const DepthParaState& range, QSize size, WaveTrace& out)
{
    out.count = 0;
    out.entries = 0;
    if (!record || !record->isPulse())
        return false;
    const int bottom = size.height() - 1;
    const double xScale = (size.width() - 2 * kWaveMargin) / 100.0;
    auto row = [&](int i) { return WaveRowOfDepth(record->first(i) / 100.0, range, size.height()); };
    auto column = [&](int i) { return kWaveMargin + RoundRow(record->second(i) * xScale); };

    Polyline line(out);
    line.to(kWaveMargin, 0);
    line.to(kWaveMargin, std::min(std::max(0, row(1)), bottom));
    for (int i = 1; i < CESPulse::kEntries; ++i) {
        const QPoint prev = line.last();
        const int x = column(i);
        const int y = row(i);
        ++out.entries;
        if (y > bottom) {
            line.to(x, bottom);
            break;
        }
        if (y >= prev.y() && record->second(i) != 0) {
            line.to(x, y);
            continue;
        }
        // A gap or a step back: out to the baseline, then on only with an echo below.
        const int r = std::max(y, prev.y());
        // With rows 10, 20, 30 and intensity 0 at row 20, the outline drops from row 10 to 20,
        // goes in to the margin, down to row 30 and out to that echo. A step back with an echo
        // skips the first leg.
        if (record->second(i) == 0)
            line.to(prev.x(), r);
        line.to(kWaveMargin, r);
        const int j = i + 1;
        if (j >= CESPulse::kEntries || row(j) < r || record->second(j) == 0 || row(j) > bottom)
            break;
        line.to(kWaveMargin, row(j));
        line.to(column(j), row(j));
        ++out.entries;
        // The entry looked ahead to is already drawn, so the loop resumes after it.
        i = j;
    }
    line.to(kWaveMargin, line.last().y());
    line.to(kWaveMargin, bottom);
    return true;
}

FormLayout ComputeFormLayout(const QRect& client, int rulerWidth, int waveWidth, int depthLabelX, int depthValueX,
                             int depthUnitX)
{
    FormLayout f;
    // QRect::right() and bottom() are the last pixels inside, so R and B are one past the edge and
    // widths come from plain subtraction.
    const int L = client.left(), T = client.top(), R = client.right() + 1, B = client.bottom() + 1;
    const QSize button(63, 61);
    for (int i = 0; i < 7; ++i)
        f.controlGroup[std::size_t(i)] = QRect(QPoint(L + 10 + 68 * i, T + 4), button);
    for (int i = 0; i < 5; ++i)
        f.replayGroup[std::size_t(i)] = QRect(QPoint(L + 10 + 68 * i, T + 4), button);
    f.replayGroup[5] = QRect(QPoint(L + 501, T + 4), button);
    f.replayGroup[6] = QRect(QPoint(L + 569, T + 4), button);

    const int panelTop = T + kTopBand;
    const int panelHeight = std::max(1, B - kBottomBand - panelTop);
    f.wave = QRect(R - waveWidth, panelTop, waveWidth, panelHeight);
    f.ruler = QRect(f.wave.left() - rulerWidth, panelTop, rulerWidth, panelHeight);
    f.echogram = QRect(L, panelTop, std::max(1, f.ruler.left() - L), panelHeight);

    f.depthLabel = QRect(L + depthLabelX, B - 24, 50, 29);
    f.depthValue = QRect(L + depthValueX, B - 30, 105, 29);
    f.depthUnit = QRect(L + depthUnitX, B - 24, 120, 29);
    const int gainX = (R - L) / 2 + 11;
    f.gainLabel = QRect(gainX, B - 24, 50, 29);
    // Each after the previous one, raised from the band's line by a few pixels.
    const int line = B - 24;
    f.gainDown = QRect(f.gainLabel.right() + 1, line - 4, 35, 29);
    f.gainValue = QRect(f.gainDown.right() + 1 + 4, line - 2, 34, 25);
    f.gainUp = QRect(f.gainValue.right() + 1 + 8, line - 4, 35, 29);
    return f;
}

double DepthAtRow(int row, int panelHeight, const DepthParaState& range, int unitClass)
{
    // Row 50 of 200 with ViewHeight 40 and TopDepth 10 is 20 m.
    const double metres = double(row) * range.ViewHeight / std::max(1, panelHeight) + range.TopDepth;
    return unitClass != 0 ? metres * kFeetPerMetre : metres;
}

} // namespace sounder
