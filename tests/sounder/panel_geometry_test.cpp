// The depth ruler, the wave panel's trace, the form layout and the depth under the cursor.
#include <gtest/gtest.h>

#include <limits>

#include "sounder/column_geometry.h"
#include "sounder/depth_para.h"
#include "sounder/es_pulse.h"
#include "sounder/panel_geometry.h"
#include "sounder/pulse_color_control.h"
#include "sounder/unit_ctrl.h"

using namespace sounder;

namespace {

DepthParaState window(float top, float height, int step)
{
    DepthParaState s;
    s.TopDepth = top;
    s.ViewHeight = height;
    s.StepIndex = step;
    return s;
}

std::vector<RulerTick> ticks(const DepthParaState& range, int height)
{
    std::vector<RulerTick> out;
    ForEachRulerTick(range, height, [&](const RulerTick& t) { out.push_back(t); });
    return out;
}

TEST(PanelGeometry, RulerTicks)
{
    CUnitCtrl::SetLogicClass(0);
    const auto metric = ticks(window(0, 64, 3), 640);
    ASSERT_EQ(metric.size(), 65u); // every metre from 0 to 64
    EXPECT_EQ(metric[10].y, 100);
    EXPECT_EQ(metric[10].kind, RulerTick::kLabelled);
    EXPECT_DOUBLE_EQ(metric[10].label, 10.0);
    EXPECT_EQ(metric[5].y, 50);
    EXPECT_EQ(metric[5].kind, RulerTick::kHalf);
    EXPECT_EQ(metric[1].kind, RulerTick::kQuarter);

    const auto shifted = ticks(window(3, 64, 3), 640);
    EXPECT_EQ(shifted[0].y, 0) << "the first tick is k = 3";
    EXPECT_EQ(shifted[7].y, 70) << "the first label stands at k = 10";
    EXPECT_EQ(shifted[7].kind, RulerTick::kLabelled);

    CUnitCtrl::SetLogicClass(1);
    const auto imperial = ticks(window(0, 64, 3), 640);
    CUnitCtrl::SetLogicClass(0);
    EXPECT_DOUBLE_EQ(imperial[10].label, 10.0);
    EXPECT_EQ(imperial[10].y, 30) << "10 ft = 3.048 m";
    EXPECT_EQ(imperial[20].y, 61);
}

// The densest case, every foot over the deepest window in every position: the grid and the ruler
// reach the bottom of the panel.
TEST(PanelGeometry, DensestGridAndRulerReachTheBottom)
{
    CUnitCtrl::SetLogicClass(1);
    for (float top : {0.0f, 100.0f, 1000.0f}) {
        const DepthParaState range = window(top, DepthParaState::kMaxViewHeight, 0);
        const int height = 1680;
        GridRows grid;
        ComputeGridRows(range, height, grid);
        ASSERT_GT(grid.count, 0);
        EXPECT_GE(grid.rows[std::size_t(grid.count - 1)].y, height - 2) << "grid from " << top;
        const auto all = ticks(range, height);
        ASSERT_FALSE(all.empty());
        EXPECT_GE(all.back().y, height - 1) << "ruler from " << top;
    }
    CUnitCtrl::SetLogicClass(0);
}

CESPulse pulse(std::initializer_list<std::pair<int, int>> echoes)
{
    CESPulse r;
    r.setKind(CESPulse::kPulse);
    int k = 1;
    for (auto [cm, intensity] : echoes) {
        r.setFirst(k, std::uint16_t(cm));
        r.setSecond(k++, std::uint16_t(intensity));
    }
    return r;
}

TEST(PanelGeometry, WaveTrace)
{
    const DepthParaState range = window(0, 64, 3);
    WaveTrace trace;
    CESPulse markRecord;
    markRecord.setKind(CESPulse::kMark);
    EXPECT_FALSE(ComputeWaveTrace(&markRecord, range, QSize(110, 641), trace)) << "a mark leaves the panel empty";
    EXPECT_FALSE(ComputeWaveTrace(nullptr, range, QSize(110, 641), trace));

    // First echo below the bottom: down the baseline to the bottom, out to its intensity there.
    const CESPulse below = pulse({{7000, 50}});
    ASSERT_TRUE(ComputeWaveTrace(&below, range, QSize(110, 641), trace));
    const std::vector<QPoint> deep(trace.points.begin(), trace.points.begin() + trace.count);
    EXPECT_EQ(deep, (std::vector<QPoint>{{5, 0}, {5, 640}, {55, 640}, {5, 640}, {5, 640}}));

    // An echo, then a gap: out and back to the baseline.
    const CESPulse gap = pulse({{1000, 50}, {1100, 0}});
    ASSERT_TRUE(ComputeWaveTrace(&gap, range, QSize(110, 641), trace));
    const std::vector<QPoint> echo(trace.points.begin(), trace.points.begin() + trace.count);
    EXPECT_EQ(echo, (std::vector<QPoint>{{5, 0}, {5, 100}, {55, 100}, {55, 110}, {5, 110}, {5, 110}, {5, 640}}));
}

TEST(PanelGeometry, WideningWidensOnlyTheEchogram)
{
    const FormLayout narrow = ComputeFormLayout(QRect(0, 0, 800, 600), 30, 68);
    const FormLayout wide = ComputeFormLayout(QRect(0, 0, 1200, 600), 30, 68);
    EXPECT_EQ(wide.echogram.width() - narrow.echogram.width(), 400);
    EXPECT_EQ(wide.ruler.size(), narrow.ruler.size());
    EXPECT_EQ(wide.wave.right(), 1199);
    EXPECT_EQ(wide.ruler.right() + 1, wide.wave.left());
    EXPECT_EQ(wide.echogram.top(), 68);
    EXPECT_EQ(wide.echogram.bottom(), 600 - 32 - 1);
    EXPECT_EQ(wide.replayGroup[5].left(), 501);
}

TEST(PanelGeometry, DepthUnderTheCursor)
{
    const DepthParaState range = window(2, 64, 3);
    EXPECT_DOUBLE_EQ(DepthAtRow(100, 640, range, 0), 12.0);
    EXPECT_NEAR(DepthAtRow(100, 640, range, 1), 39.37, 0.005);
}

TEST(Swatch, CaptionColourAndGreyChoice)
{
    EXPECT_EQ(SwatchTextColor(Rgb(255, 0, 0)), 0x777877u) << "the carry runs out of the red byte";
    EXPECT_EQ(SwatchTextColor(Rgb(255, 255, 255)), 0x777777u);
    EXPECT_EQ(GrayOfChoice(Rgb(255, 0, 0)), 85);
}

} // namespace

// Rows are ints: a depth far off the window lands at the far row, and one that is no number at the
// top, never on a NaN converted to int.
TEST(PanelGeometry, RowsOfDepthsThatAreNoNumberOrFarOff)
{
    DepthParaState range;
    range.TopDepth = 0.0f;
    range.ViewHeight = 64.0f;
    const struct {
        double metres;
        int row;
    } cases[] = {{32.0, 50}, {std::numeric_limits<double>::quiet_NaN(), 0}, {1e300, 1000000000},
                 {-std::numeric_limits<double>::infinity(), -1000000000}};
    for (const auto& c : cases)
        EXPECT_EQ(WaveRowOfDepth(c.metres, range, 101), c.row) << c.metres;
}
