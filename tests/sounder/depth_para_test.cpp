// The display range: bottom following, shifts, grades, the settings section and ruler-line records.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>
#include <limits>

#include "sounder/depth_para.h"
#include "sounder/es_pulse.h"
#include "sounder/ini_file.h"

using namespace sounder;

namespace {

// Exercises DepthParaState, the window of depths the echogram shows, without any user interface. A
// table of these rows seeds a state, calls AutoRange once and compares the result and all three
// range fields. The other tests move the window by hand, pick grades, apply survey and tide
// values, and pass the state through a settings file and through CESPulse records. Each test
// builds its own states, so nothing carries over between them.
struct AutoRangeCase {
    const char* name;
    float top, height;
    int step;
    float depth;
    bool changed;
    float topAfter, heightAfter;
    int stepAfter;
};

TEST(DepthRange, AutoRangeFollowsTheBottom)
{
    // Where the height changes, the expected value is 2.5 times the depth, up to the limit: 2 m
    // gives 5, 60 m gives 150, and 900 m would give 2250 but stops at 512. A bottom at 12 m under
    // a top of 10 m moves only the top and the step. Rows expecting false also check that no field
    // was touched.
    const AutoRangeCase cases[] = {
        {"shallow bottom shrinks the window", 0, 64, 1, 2.0f, true, 0, 5, 0},
        {"deep bottom grows the window", 0, 64, 1, 60.0f, true, 0, 150, 4},
        {"bottom near the top lifts the window", 10, 64, 1, 12.0f, true, 0, 64, 2},
        {"bottom well inside changes nothing", 10, 64, 2, 40.0f, false, 10, 64, 2},
        {"no bottom (depth 0) changes nothing", 10, 64, 2, 0.0f, false, 10, 64, 2},
        {"negative depth changes nothing", 10, 64, 2, -1.0f, false, 10, 64, 2},
        {"very deep bottom stops at 512 m", 0, 64, 1, 900.0f, true, 0, 512, 6},
    };
    for (const AutoRangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh state for each row keeps one row's result from becoming the next row's start.
        DepthParaState s;
        s.TopDepth = c.top;
        s.ViewHeight = c.height;
        s.StepIndex = c.step;
        EXPECT_EQ(s.AutoRange(c.depth), c.changed);
        EXPECT_FLOAT_EQ(s.TopDepth, c.topAfter);
        EXPECT_FLOAT_EQ(s.ViewHeight, c.heightAfter);
        EXPECT_EQ(s.StepIndex, c.stepAfter);
    }
}

TEST(DepthRange, ShiftsAndStepsStopAtTheirLimits)
{
    DepthParaState s;
    // A shift moves the top by a tenth of the height, here 6.4 for the default 64 m.
    s.TopDepth = -5;
    EXPECT_FALSE(s.CanShiftDown()); // -11.4 < -10
    EXPECT_FALSE(s.ShiftDown());
    EXPECT_FLOAT_EQ(s.TopDepth, -5);
    // The limit applies to the top alone: 466.4 + 64 lies beyond 512 and the shift is still
    // accepted, while 510 + 6.4 is refused.
    s.TopDepth = 460;
    EXPECT_TRUE(s.ShiftUp());
    EXPECT_FLOAT_EQ(s.TopDepth, 466.4f);
    s.TopDepth = 510;
    EXPECT_FALSE(s.ShiftUp());
    s.TopDepth = 0;
    // The top may go above the surface, as -6.4 is still within the -10 limit.
    EXPECT_TRUE(s.ShiftDown());
    EXPECT_FLOAT_EQ(s.TopDepth, -6.4f);

    // Sparser raises the index and Denser lowers it, within 0 to 6.
    s.StepIndex = 6;
    EXPECT_FALSE(s.Sparser());
    EXPECT_TRUE(s.Denser());
    s.StepIndex = 0;
    EXPECT_FALSE(s.Denser());
    EXPECT_EQ(s.StepIndex, 0);

    // Only the first element names std::pair; the list takes its type from it and the other braces
    // convert to that type.
    for (auto [h, clamped] : {std::pair{0.5f, 1.0f}, {600.0f, 512.0f}, {64.0f, 64.0f}}) {
        s.SetViewHeight(h);
        EXPECT_FLOAT_EQ(s.ViewHeight, clamped) << h;
    }
    // Indexes 4 and 5 share one spacing, so a step between them changes the index but not the
    // ruler.
    EXPECT_FLOAT_EQ(RulerStepOfIndex(4), 20.0f);
    EXPECT_FLOAT_EQ(RulerStepOfIndex(5), 20.0f);
}

TEST(DepthRange, GradesSetHeightAndStep)
{
    DepthParaState s;
    EXPECT_TRUE(s.SelectGrade(2));
    EXPECT_FLOAT_EQ(s.ViewHeight, 15.5f);
    EXPECT_EQ(s.StepIndex, 1);
    EXPECT_TRUE(s.SelectGrade(7));
    EXPECT_FLOAT_EQ(s.ViewHeight, 301.0f);
    EXPECT_EQ(s.StepIndex, 6);
    // Grades run from 1 to 7. A refused one must leave the range of the last accepted grade in
    // place.
    EXPECT_FALSE(s.SelectGrade(0));
    EXPECT_FALSE(s.SelectGrade(8));
    EXPECT_EQ(s.StepIndex, 6);
}

TEST(DepthRange, WaterLevelDifferenceAndReferenceDepth)
{
    DepthParaState s;
    EXPECT_FLOAT_EQ(s.WaterDiff, 1000.0f);
    s.TakeSurvey(0.6f, 2.0f, 5.0f);
    EXPECT_FLOAT_EQ(s.Draft, 0.6f);
    EXPECT_FLOAT_EQ(s.WaterDiff, -3.0f); // water level 2 − reference depth 5
    // The new difference replaces the old one: 2.5 - 2.0 = 0.5, not -3.0 + 0.5. It needs the level
    // TakeSurvey stored before.
    s.SetWaterLevel(2.5f);              // a tide reading: the change of the level
    EXPECT_FLOAT_EQ(s.WaterDiff, 0.5f);

    CESPulse record;
    DepthParaState r;
    r.TakeSurvey(0, 0, 3.0f);
    // The record carries the difference 0 - 3 in word 5 and the time in word 7; 3723 seconds are
    // 3600 + 2 * 60 + 3.
    r.CopyTo(record, 3723);
    EXPECT_FLOAT_EQ(record.float32(5), -3.0f);
    EXPECT_EQ(record.word32(7), 3723u);
    EXPECT_EQ(FormatSeconds(3723), "1:02:03");
}

TEST(DepthRange, SaveAndLoadStartAtTheSurface)
{
    QTemporaryDir dir;
    const auto path = std::filesystem::path(dir.path().toStdString()) / "Config.ini";
    DepthParaState saved;
    saved.StepIndex = 4;
    saved.ViewHeight = 121.0f;
    // Both this top and the 9 set before loading are non-zero, so the 0 expected below can come
    // from neither the file nor the old state; Load itself has to put the window at the surface.
    saved.TopDepth = 37.5f;
    saved.AutoRulerTime = 60;
    IniFile out(path);
    saved.Save(out, "DepthPara");
    ASSERT_TRUE(out.save());

    DepthParaState loaded;
    loaded.TopDepth = 9;
    loaded.Load(IniFile(path), "DepthPara");
    EXPECT_EQ(loaded.StepIndex, 4);
    EXPECT_FLOAT_EQ(loaded.ViewHeight, 121.0f);
    EXPECT_FLOAT_EQ(loaded.TopDepth, 0.0f);
    EXPECT_EQ(loaded.AutoRulerTime, 60);
}

// Ruler-line records come from files: only a sensible one replaces the range.
TEST(DepthRange, RulerRecordsAreCheckedBeforeTheyAreTaken)
{
    // Every ordered comparison with NaN is false, so a plain clamp would let it through. That is
    // why a NaN height has to refuse the record, while -5 and 0 are simply raised to 1.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        // Unsigned like the record's word: 0xFFFFFFFF is the bit pattern of -1, which a check of
        // the upper bound alone on a signed index would miss.
        std::uint32_t step;
        float height, top;
        bool taken;
        float heightAfter;
    } cases[] = {
        {"sound record", 2, 31.0f, 4.0f, true, 31.0f},
        {"step index past the table", 9, 31.0f, 4.0f, false, 64.0f},
        {"negative step index", 0xFFFFFFFFu, 31.0f, 4.0f, false, 64.0f},
        {"negative view height is clamped", 2, -5.0f, 4.0f, true, 1.0f},
        {"zero view height is clamped", 2, 0.0f, 4.0f, true, 1.0f},
        {"NaN view height", 2, nan, 4.0f, false, 64.0f},
        {"infinite top depth", 2, 31.0f, inf, false, 64.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CESPulse record;
        record.setKind(CESPulse::kRuler);
        record.setWord32(1, c.step);
        record.setFloat32(2, c.height);
        record.setFloat32(6, c.top);
        DepthParaState s;
        EXPECT_EQ(s.ApplyRulerRecord(record), c.taken);
        EXPECT_FLOAT_EQ(s.ViewHeight, c.heightAfter);
        // Taken rows all carry step 2 and the default is 1, so a refused record must not have left
        // its step behind.
        EXPECT_EQ(s.StepIndex, c.taken ? 2 : 1);
    }
}

} // namespace
