// What the settings and calibration dialogs compute: velocities, slider positions, survey clamps,
// disk texts, the read-back status and the system settings' choices.
#include <gtest/gtest.h>

#include <cmath>

#include "sounder/disk_space.h"
#include "sounder/reply_sync.h"
#include "sounder/settings_forms.h"
#include "sounder/sound_velocity.h"
#include "sounder/string_table.h"
#include "sounder/system_settings.h"

using namespace sounder;

namespace {

TEST(SoundVelocity, FromTemperatureAndSalinity)
{
    struct Case {
        double t, s;
        float expected;
    };
    // The expected values are rounded, hence the tolerance of 0.005 in the comparison.
    const Case cases[] = {{25, 35, 1534.3562f}, {0, 0, 1402.30f}, {10, 30, 1483.79f}};
    for (const Case& c : cases)
        EXPECT_NEAR(VelocityFromTemperatureSalinity(c.t, c.s), c.expected, 0.005) << c.t << "/" << c.s;
    // Leading blanks are skipped and reading stops at the first character that does not belong to
    // the number. Text that does not start with a number gives 0, so 0 alone does not tell a
    // failure from a real zero.
    EXPECT_EQ(LeadingNumber("  25.5abc"), 25.5);
    EXPECT_EQ(LeadingNumber("x25"), 0.0);
}

// The calibration's texts must each be one number (the field's unit may follow it), and what no
// water can be is refused with the field it came from: before, "nan" showed "nan" and an absurd
// temperature -3990.80 m/s, which the survey settings then sent as 1300 m/s without a word; "1,5"
// was read as 1 and "12abc" as 12.
TEST(SoundVelocity, TemperatureAndSalinityTextsOutsideRealWaterAreRefused)
{
    // The language is a global switch. The test sets it before comparing texts and returns it to
    // English at the end, so that later tests do not depend on this one.
    SetChineseStrings(false);
    struct Case {
        const char* t;
        const char* s;
        CalibrationRefusal refusal;
        float velocity;
    };
    // Both ends of the ranges are accepted: -2 and 40 °C, 0 and 45 ‰, while -2.01 and 45.1 are
    // refused. "1e999" is too large for a double. Temperature is judged first, so two bad texts
    // name the temperature. The 0 given as velocity in refused rows is not compared.
    const Case cases[] = {
        {"25", "35", CalibrationRefusal::None, 1534.3562f},
        {" 10°C", "30‰", CalibrationRefusal::None, 1483.79f},
        {"10 °C ", " 30", CalibrationRefusal::None, 1483.79f},
        {"abc", "35", CalibrationRefusal::Temperature, 0},
        {"", "35", CalibrationRefusal::Temperature, 0},
        {"1,5", "35", CalibrationRefusal::Temperature, 0},
        {"12abc", "35", CalibrationRefusal::Temperature, 0},
        {"10‰", "35", CalibrationRefusal::Temperature, 0}, // the other field's unit
        {"25", "", CalibrationRefusal::Salinity, 0},
        {"25", "３５", CalibrationRefusal::Salinity, 0}, // full-width digits
        {"25", "35 35", CalibrationRefusal::Salinity, 0},
        {"-2", "45", CalibrationRefusal::None, VelocityFromTemperatureSalinity(-2, 45)},
        {"40", "0", CalibrationRefusal::None, VelocityFromTemperatureSalinity(40, 0)},
        {"nan", "35", CalibrationRefusal::Temperature, 0},
        {"inf", "35", CalibrationRefusal::Temperature, 0},
        {"1e999", "35", CalibrationRefusal::Temperature, 0},
        {"-2.01", "35", CalibrationRefusal::Temperature, 0},
        {"40.5", "35", CalibrationRefusal::Temperature, 0},
        {"250", "35", CalibrationRefusal::Temperature, 0},
        {"25", "-1", CalibrationRefusal::Salinity, 0},
        {"25", "45.1", CalibrationRefusal::Salinity, 0},
        {"25", "-nan", CalibrationRefusal::Salinity, 0},
        {"nan", "nan", CalibrationRefusal::Temperature, 0},
    };
    for (const Case& c : cases) {
        const TemperatureSalinityResult r = VelocityFromTexts(c.t, c.s);
        EXPECT_EQ(r.refusal, c.refusal) << c.t << "/" << c.s;
        if (c.refusal == CalibrationRefusal::None) {
            EXPECT_NEAR(r.velocity, c.velocity, 0.005) << c.t << "/" << c.s;
            // Any accepted pair must also give a velocity the calibration can use, including the
            // extreme pairs -2/45 and 40/0.
            EXPECT_TRUE(IsUsableVelocity(r.velocity)) << c.t << "/" << c.s;
        }
    }
    EXPECT_EQ(CalibrationRefusalText(CalibrationRefusal::Temperature), "This temperature (-2 to 40 °C) cannot be used.");
    EXPECT_EQ(CalibrationRefusalText(CalibrationRefusal::Salinity), "This salinity (0 to 45 ‰) cannot be used.");
    EXPECT_EQ(CalibrationRefusalText(CalibrationRefusal::None), "");
    SetChineseStrings(true);
    EXPECT_EQ(CalibrationRefusalText(CalibrationRefusal::Salinity), "无法使用该盐度(0 至 45 ‰)。");
    SetChineseStrings(false);
}

TEST(SoundVelocity, BarCheck)
{
    struct Case {
        const char* name;
        double bar, draft, velocity;
        float reading;
        float expected;
        bool usable;
    };
    // The velocity is scaled by true over measured distance below the draft: 1500 * (5 - 0.5) /
    // (5.10 - 0.5) = 1467.39. A reading at or above the draft would make the divisor zero or
    // negative, so the result is 0. One centimetre below gives 1500 * 4.5 / 0.01 = 675000, a
    // number but not a usable one.
    const Case cases[] = {
        {"5 m bar", 5, 0.5, 1500, 5.10f, 1467.39f, true},
        {"10 m bar", 10, 0.5, 1480, 9.80f, 1511.83f, true},
        {"reading at the draft", 5, 0.5, 1500, 0.5f, 0.0f, false},
        {"reading above the draft", 5, 0.5, 1500, 0.0f, 0.0f, false},
        {"reading just below the draft", 5, 0.5, 1500, 0.51f, 675000.0f, false},
    };
    for (const Case& c : cases) {
        const float v = BarCheckVelocity(c.bar, c.draft, c.velocity, c.reading);
        // The tolerance grows with the value. Near 675000 the small float difference 0.51 - 0.5 is
        // magnified, so a fixed 0.005 would be too strict; there 6.75 is allowed.
        EXPECT_NEAR(v, c.expected, std::max(0.005, c.expected * 1e-5)) << c.name;
        EXPECT_EQ(IsUsableVelocity(v), c.usable) << c.name;
    }
}

TEST(SoundVelocity, AverageTakesOnlyUsableTickedSteps)
{
    // Step 2 read just below the draft: offered unticked, so it never reaches the average.
    CalibrationSpeeds speeds = MakeCalibrationSpeeds({1467.39f, 675000.0f, 1511.83f}, 3, 1500.0f);
    EXPECT_EQ(speeds.used, (std::array<int, 3>{1, 0, 1}));
    // ASSERT, because the average is optional and is dereferenced on the next line. It is (1467.39
    // + 1511.83) / 2 = 1489.61.
    ASSERT_TRUE(AverageOfUsed(speeds));
    EXPECT_NEAR(*AverageOfUsed(speeds), (1467.39f + 1511.83f) / 2, 0.01);

    // Steps not run are neither used nor counted.
    speeds = MakeCalibrationSpeeds({1480.0f, 1490.0f, 1500.0f}, 2, 1500.0f);
    EXPECT_EQ(speeds.used, (std::array<int, 3>{1, 1, 0}));
    EXPECT_FLOAT_EQ(*AverageOfUsed(speeds), 1485.0f);

    // Nothing ticked gives no velocity at all, never 0.
    speeds.used = {0, 0, 0};
    EXPECT_FALSE(AverageOfUsed(speeds));
    // Three steps were run but 0 is not usable, so none is ticked and there is no average.
    EXPECT_FALSE(AverageOfUsed(MakeCalibrationSpeeds({0.0f, 0.0f, 0.0f}, 3, 1500.0f)));
}

TEST(ParameterPositions, BlankingScaleBothWays)
{
    struct Case {
        int position;
        float depth;
    };
    // The scale has three step widths: 0.1 m up to position 28 (0.2 + 28 * 0.1 = 3.0), 1 m up to
    // position 35 (10 m) and 2 m up to position 40 (20 m). The cases stand at the joints, where a
    // wrong step would show.
    const Case cases[] = {{0, 0.2f}, {28, 3.0f}, {29, 4.0f}, {35, 10.0f}, {36, 12.0f}, {40, 20.0f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(BlankingDepthOfPosition(c.position), c.depth, 1e-5) << c.position;
        EXPECT_EQ(BlankingPositionOf(c.depth), c.position) << c.depth;
    }
    // Values off the scale go to the nearest position: an empty reply field (0) is no 5 m blanking.
    struct Nearest {
        float depth;
        int position;
    };
    // Between 3 and 4 m, 3.4 goes down to 28 and 3.6 up to 29; 11.2 is nearer to 12 than to 10.
    // Depths beyond either end take the end position.
    const Nearest nearest[] = {{0.0f, 0}, {0.1f, 0}, {-3.0f, 0}, {3.4f, 28}, {3.6f, 29}, {11.2f, 36}, {25.0f, 40}};
    for (const Nearest& n : nearest)
        EXPECT_EQ(BlankingPositionOf(n.depth), n.position) << n.depth;
}

TEST(ParameterPositions, GroupsAndTextsOfTheEnds)
{
    ParameterPositions p;
    p.pulse = 0;
    p.tvg = 4;
    p.startGain = 7;
    p.gate = 5;
    p.blanking = 36;
    TransmitGroup t;
    SensitivityGroup s;
    FilterGroup f;
    // Positions are indices and the groups carry the device's values: tvg 4 becomes 30, start gain
    // 7 becomes 40, gate 5 becomes 0.5.
    GroupsFromPositions(p, t, s, f);
    EXPECT_FLOAT_EQ(t.PulseWidth, 0.01f);
    EXPECT_FLOAT_EQ(t.ClearWidth, 12.0f);
    EXPECT_EQ(s.TVGCurve, 30);
    EXPECT_EQ(f.StartGain, 40);
    EXPECT_FLOAT_EQ(f.LimitationEcho, 0.5f);
    // The way back must return the same positions, or a slider would move by itself after the
    // values are read back.
    const ParameterPositions back = PositionsFromGroups(t, s, f);
    EXPECT_EQ(back.pulse, 0);
    EXPECT_EQ(back.blanking, 36);
    EXPECT_EQ(back.tvg, 4);
    EXPECT_EQ(back.startGain, 7);
    EXPECT_EQ(back.gate, 5);

    SetChineseStrings(false);
    // The flag changes the padding of the gate text: two leading blanks with true, one with false.
    ParameterTexts texts = ParameterValueTexts(p, true);
    EXPECT_EQ(texts.pulse, " 0.01ms");
    EXPECT_EQ(texts.tvg, " 30LogR");
    EXPECT_EQ(texts.startGain, "40db");
    EXPECT_EQ(texts.gate, "  50%");
    EXPECT_EQ(ParameterValueTexts(p, false).gate, " 50%");
    // Position 0 has its own wording for tvg and gain, "Close" and "Auto", while start gain 0 is
    // still shown as a number.
    p.tvg = 0;
    p.startGain = 0;
    p.gain = 0;
    texts = ParameterValueTexts(p, true);
    EXPECT_EQ(texts.tvg, "Close  ");
    EXPECT_EQ(texts.startGain, " 0db");
    EXPECT_EQ(texts.gain, "Auto");

    // A step past the end of a range stays at the end. The gain steps stop at 1, so position 0,
    // "Auto", is not reached by stepping down.
    EXPECT_EQ(StepPosition(12, +1, kPulseRange), 12);
    EXPECT_EQ(StepPosition(1, -1, kGainRange), 1);
    EXPECT_EQ(StepPosition(3, +1, kGainRange), 4);
}

TEST(SurveyFields, ApplyClampsWhatIsSent)
{
    struct Case {
        const char* name;
        SurveyFields in;
        float draft, velocity, shallow;
        int maxDepth;
    };
    // The fields are draft, velocity, shallow limit and maximum depth. Velocity is held within
    // 1300 to 1700, draft at 0 or more, the shallow limit at 9.99 or less. The maximum depth loses
    // its fraction, 10.9 to 10, without rounding.
    const Case cases[] = {
        {"velocity low", {0.5, 1200, 0, 999}, 0.5f, 1300, 0, 999},
        {"velocity high", {0.5, 1800, 0, 999}, 0.5f, 1700, 0, 999},
        {"draft negative", {-0.2, 1500, 0, 999}, 0, 1500, 0, 999},
        {"shallow deep", {0.5, 1500, 12, 999}, 0.5f, 1500, 9.99f, 999},
        {"max depth kept unclamped, truncated", {0.5, 1500, 0, 10.9}, 0.5f, 1500, 0, 10},
    };
    // The form has no field for these two, so the values read from the device must go back
    // unchanged. Values other than 0 make a lost one visible.
    SurveyGroup read;
    read.WaterLevel = 1.25f;
    read.RefDepth = 2.5f;
    for (Case c : cases) {
        const SurveyGroup g = SurveyGroupToSend(c.in, read);
        EXPECT_EQ(g.Seagauge, c.draft) << c.name;
        EXPECT_EQ(g.SoundSpeed, c.velocity) << c.name;
        EXPECT_EQ(g.MinAdepth, c.shallow) << c.name;
        EXPECT_EQ(g.MaxAdepth, c.maxDepth) << c.name;
        EXPECT_EQ(g.WaterLevel, 1.25f) << c.name;
        EXPECT_EQ(g.RefDepth, 2.5f) << c.name;
    }
}

TEST(DiskSpace, TextsAndStatus)
{
    SetChineseStrings(false);
    constexpr std::uint64_t MiB = 1024 * 1024;
    struct Case {
        std::uint64_t free;
        const char* size;
        const char* time;
        DiskStatus status;
    };
    // Sizes use steps of 1024. The times match about 3584 bytes a second, seven 512-byte records:
    // 10 MiB / 3584 = 2926 s, or 48.8 minutes. 64 MiB and 10 MiB equal the two thresholds passed
    // below, so a threshold belongs to the worse status.
    const Case cases[] = {
        {500, " 500 Byte", " 0.0 Minute", kDiskAtLimit},
        {64 * MiB, " 64.0 MB", " 5.2 Hour", kDiskLow},
        {10 * MiB, " 10.0 MB", " 48.8 Minute", kDiskAtLimit},
        {5 * 1024 * MiB, " 5.0 GB", " 17.3 Day", kDiskEnough},
        {2048, " 2.0 KB", " 0.0 Minute", kDiskAtLimit},
    };
    for (const Case& c : cases) {
        const DiskReport r = RefreshDiskReport("/records/x.pl1", [&](const std::filesystem::path& folder) {
            // The query must get the folder, not the file path it was derived from.
            EXPECT_EQ(folder, std::filesystem::path("/records"));
            return std::optional<DiskSpace>(DiskSpace{100 * MiB, c.free});
        }, 67108864, 10485760);
        EXPECT_EQ(r.free, c.size) << c.free;
        EXPECT_EQ(r.recordTime, c.time) << c.free;
        EXPECT_EQ(r.status, c.status) << c.free;
    }
    // 300 * 4 GiB = 1200 GiB, and divided by 1024 that is 1.17, shown as 1.2 TB.
    EXPECT_EQ(FormatByteSize(std::uint64_t(300) << 32), " 1.2 TB");
    // Without an answer the status stays "enough" and the text empty, so an unknown disk raises no
    // warning.
    const DiskReport none = RefreshDiskReport("x.pl1", [](const auto&) { return std::optional<DiskSpace>(); }, 1, 1);
    EXPECT_EQ(none.status, kDiskEnough);
    EXPECT_TRUE(none.free.empty());
}

TEST(ReplySync, QueryingDotsThenSyncroOrAcsyncro)
{
    SetChineseStrings(false);
    // The mask names the replies to wait for, together 0xE00.
    ReplySync sync(0x200 | 0x400 | 0x800);
    sync.Start();
    EXPECT_EQ(sync.Suffix(), " - Querying");
    sync.Tick(0x200 | 0x400); // two of three replies are not enough
    EXPECT_EQ(sync.Suffix(), " - Querying.");
    // Together with the tick above this makes nine, one dot per tick. The tenth tick without the
    // full set of replies gives up.
    for (int i = 2; i <= 9; ++i)
        sync.Tick(0);
    EXPECT_EQ(sync.Suffix(), " - Querying.........");
    EXPECT_EQ(sync.Tick(0), ReplySync::kGaveUp);
    EXPECT_EQ(sync.Suffix(), " - Acsyncro");

    // Start() also serves for a second try: the count begins again after giving up.
    sync.Start();
    for (int i = 1; i <= 9; ++i)
        sync.Tick(0);
    // On the tenth tick the replies are looked at before giving up, so a full set arriving this
    // late still counts.
    EXPECT_EQ(sync.Tick(0xE00), ReplySync::kSynced); // on the tenth tick
    EXPECT_EQ(sync.Suffix(), " - Syncro");
}

TEST(SystemSettings, ChoicesTheDialogAccepts)
{
    // Types 0 to 7 and 11 can be chosen; 8 to 10 exist in the numbering but are refused, and so
    // are numbers outside it.
    for (int type = 0; type < kOutputTypes; ++type)
        EXPECT_EQ(OutputTypeAvailable(type), type < 8 || type == 11) << type;
    EXPECT_FALSE(OutputTypeAvailable(12));
    EXPECT_FALSE(OutputTypeAvailable(-1));
    EXPECT_EQ(RulerIndexOf(300), 3);
    // -1 means that the interval is not among the ruler choices.
    EXPECT_EQ(RulerIndexOf(45), -1);
    // The mark timer is in seconds and both ends, 1 and 3600, are valid. 0 is refused here, so it
    // cannot serve as "off".
    EXPECT_FALSE(MarkTimerValid(0));
    EXPECT_TRUE(MarkTimerValid(1));
    EXPECT_TRUE(MarkTimerValid(3600));
    EXPECT_FALSE(MarkTimerValid(3601));
    EXPECT_EQ(MarkTimerPeriodMs(30), 30000);
}

// A refusal is told whole in the program's language: the Chinese text carries no English word.
TEST(SystemSettings, ARefusalIsToldInTheProgramsLanguage)
{
    SystemSettings badType;
    badType.outType = 8;
    SystemSettings badTimer;
    badTimer.markTimer = 3601;
    // Both settings are bad here, the type 8 and the timer 0. The expected refusal names the
    // output type, which fixes the order of the checks: one refusal is told at a time.
    SystemSettings badBoth = badType;
    badBoth.markTimer = 0;
    struct Case {
        SystemSettings settings;
        SettingsRefusal refusal;
        const char* english;
        const char* chinese;
    } cases[] = {
        {SystemSettings{}, SettingsRefusal::None, "", ""},
        {badType, SettingsRefusal::OutputType, "This output type cannot be used.", "无法使用该输出类型。"},
        {badTimer, SettingsRefusal::MarkTimer, "This mark timer cannot be used.", "无法使用该定时打标间隔。"},
        {badBoth, SettingsRefusal::OutputType, "This output type cannot be used.", "无法使用该输出类型。"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ValidateSystemSettings(c.settings), c.refusal) << c.english;
        // The text is looked up when it is asked for, so the same refusal value gives either
        // language, depending on the switch at that moment.
        SetChineseStrings(false);
        EXPECT_EQ(RefusalText(c.refusal), c.english);
        SetChineseStrings(true);
        EXPECT_EQ(RefusalText(c.refusal), c.chinese);
    }
    SetChineseStrings(false);
}

} // namespace
