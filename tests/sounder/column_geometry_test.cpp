// Where a record's column goes: scale, grid, trace segments, draft and text sides.
#include <gtest/gtest.h>

#include "sounder/column_geometry.h"
#include "sounder/es_pulse.h"
#include "sounder/unit_ctrl.h"

using namespace sounder;

namespace {

// A pulse with echoes {position cm, intensity} from entry 1 on; the rest lie at 0 with no echo.
CESPulse pulse(std::uint16_t depthCm, std::initializer_list<std::pair<int, int>> echoes)
{
    // Entry 0 carries the digitised depth, which is why the echoes start at entry 1. An empty list
    // gives a pulse with a depth and no trace.
    CESPulse r;
    r.setKind(CESPulse::kPulse);
    r.setFirst(0, depthCm);
    int k = 1;
    for (auto [cm, intensity] : echoes) {
        r.setFirst(k, std::uint16_t(cm));
        r.setSecond(k, std::uint16_t(intensity));
        ++k;
    }
    return r;
}

DepthParaState range64()
{
    DepthParaState s;
    s.ViewHeight = 64;
    s.TopDepth = 0;
    s.StepIndex = 3; // 10 m
    s.Draft = 0.5f;
    return s;
}

TEST(ColumnGeometry, ScaleOfTheWindow)
{
    // 64 m are 6400 cm, so k is 1940 / 6400 = 0.303125 rows per cm. 1234 cm then give 374.06,
    // which becomes row 374.
    const ColumnScale scale(range64(), 1940);
    EXPECT_DOUBLE_EQ(scale.k, 0.303125);
    EXPECT_EQ(scale.RowOfCm(1234), 374);
    EXPECT_EQ(scale.RowOfDepth(0.5), 15); // 15.156 rounds down
}

struct TraceCase {
    const char* name;
    CESPulse record;
    int dir;
    std::vector<TraceSegment> segments;
};

TEST(ColumnGeometry, TraceSegments)
{
    // In the midpoint case 1000 and 1100 cm fall on rows 303 and 333, so the two echoes meet at
    // 318. The entry at 1200 cm has no echo, so the second segment runs the whole way to its row,
    // 364.
    const TraceCase cases[] = {
        {"one echo: one segment in its colour down to the next position", pulse(1234, {{1234, 60}, {1300, 0}}), 1,
         {{374, 394, 9}}},
        {"on paper the rows point up", pulse(1234, {{1234, 60}, {1300, 0}}), -1, {{-374, -394, 9}}},
        {"each echo reaches to the midpoints", pulse(1000, {{1000, 30}, {1100, 90}, {1200, 0}}), 1,
         {{303, 318, 4}, {318, 364, 14}}},
        {"first echo below the window: no trace", pulse(7000, {{7000, 60}, {7100, 60}}), 1, {}},
        {"trace is cut at the bottom", pulse(6000, {{6000, 60}, {7000, 60}}), 1, {{1819, 1940, 9}}},
        {"echo above the top is clamped to row 0", pulse(0, {{0, 90}, {100, 0}}), 1, {{0, 30, 14}}},
        {"weak intensities use the lowest level", pulse(500, {{500, 3}, {600, 0}}), 1, {{152, 182, 0}}},
        {"a gap then a deeper echo starts again below it", pulse(500, {{500, 60}, {600, 0}, {900, 60}, {1000, 0}}),
         1, {{152, 182, 9}, {272, 303, 9}}},
    };
    const DepthParaState range = range64();
    for (const TraceCase& c : cases) {
        // The checks below print just the segment index. The trace adds the case name to their
        // failures.
        SCOPED_TRACE(c.name);
        PulseColumn column;
        ComputePulseColumn(c.record, range, 1940, c.dir, column);
        // The counts must agree before the loop, which indexes the expected vector by
        // segmentCount.
        ASSERT_EQ(column.segmentCount, int(c.segments.size()));
        for (int i = 0; i < column.segmentCount; ++i) {
            EXPECT_EQ(column.segments[std::size_t(i)].from, c.segments[std::size_t(i)].from) << i;
            EXPECT_EQ(column.segments[std::size_t(i)].to, c.segments[std::size_t(i)].to) << i;
            EXPECT_EQ(column.segments[std::size_t(i)].level, c.segments[std::size_t(i)].level) << i;
        }
    }
}

TEST(ColumnGeometry, GridDraftAndDigitisedRows)
{
    // The unit is program-wide state. It is set here so that the expected metres do not depend on
    // an earlier test.
    CUnitCtrl::SetLogicClass(0);
    DepthParaState range = range64();
    PulseColumn column;
    // 640 rows for 64 m make 10 rows per metre: the 10 m line is at row 100, the 0.5 m draft at
    // row 5, and 12.34 m at row 123.
    ComputePulseColumn(pulse(1234, {}), range, 640, 1, column);
    ASSERT_EQ(column.grid.count, 7); // 0, 10 … 60 m; 70 m lies below
    EXPECT_EQ(column.grid.rows[1].y, 100);
    EXPECT_DOUBLE_EQ(column.grid.rows[6].value, 60.0);
    EXPECT_EQ(column.draftRow, 5);
    EXPECT_EQ(column.digitisedRow, 123);
    EXPECT_FLOAT_EQ(column.depth, 12.34f);

    // A top between steps puts the first line above the window.
    range.TopDepth = 3;
    ComputePulseColumn(pulse(1234, {}), range, 640, 1, column);
    // The first line stays at 0 m, 3 m above the top, so its row is (0 - 3) * 10 = -30. The column
    // is reused, so this also shows that the old rows are overwritten.
    EXPECT_EQ(column.grid.rows[0].y, -30);

    // A top far beyond any depth still ends the list.
    range.TopDepth = 1e30f;
    // At 1e30 adding a 10 m step no longer changes a floating-point value, so a loop that waits
    // for the depth to pass the bottom would not end. The row limit has to stop it.
    ComputePulseColumn(pulse(1234, {}), range, 640, 1, column);
    EXPECT_LE(column.grid.count, kMaxGridRows);
}

TEST(ColumnGeometry, TextSides)
{
    // The arguments are the line's x, the text width and whether it is paper. 5 - 31 = -26 would
    // be off the page, so paper falls back to the line's own x.
    EXPECT_EQ(TextLeftOf(5, 31, true), 5) << "paper: right of the line when the left would leave the page";
    EXPECT_EQ(TextLeftOf(5, 31, false), -26) << "screen: always left of the line";
    EXPECT_EQ(TextLeftOf(100, 31, true), 69);
    // 5 - 20 is negative too, but a label moved to the right starts one column past the line, at
    // 6.
    EXPECT_EQ(LabelLeftOf(5, 20, true), 6);
    // 630 + 12 = 642 passes the bottom at 640, so the label goes above its line. 600 + 12 = 612
    // still fits below.
    EXPECT_TRUE(LabelAboveLine(630, 12, 640));
    EXPECT_FALSE(LabelAboveLine(600, 12, 640));
}

} // namespace
