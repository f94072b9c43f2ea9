/*
 * Runs the point naming, date and time, and plane geometry helpers directly, mostly from tables
 * whose rows hold the input and the expected result. All checks are EXPECT ones, so a failing row
 * does not hide the rows after it, and the text streamed into a table check tells which row
 * failed. The conversion to local time runs in a fixture that pins the process to UTC, and its
 * current instant is passed in as a number, so the result depends on neither the clock nor the
 * machine.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <tuple>
#include <vector>

#include "project/date_checks.h"
#include "project/gps_date.h"
#include "project/plane_geometry.h"
#include "project/point_name.h"

namespace {

using namespace project;

TEST(PointNames, EveryMode)
{
    struct Case {
        const char* what;
        int mode;
        // In mode 2 the stem is cut to four bytes, counting two for a Chinese character as GBK
        // does. "测线一" keeps two characters; in "a测线" the third character would take bytes four and
        // five, so it goes and three bytes remain.
        const char* stem;
        int sounderUse;
        bool depthReceived;
        // While this is false, or sounderUse is 0, the depth mode gives "0" whatever depth holds.
        double depth;
        // The value before the call. Names show one more: 41 gives "42", and 14 gives the 15 of
        // "surv3-15".
        int counter;
        const char* name;
    } cases[] = {
        {"standard", 0, "Ln", 1, false, 0, 0, "1"},
        {"continued", 1, "Ln", 1, false, 0, 41, "42"},
        {"line and point", 2, "survey", 1, false, 0, 14, "surv3-15"},
        {"four-byte stem whole", 2, "abcd", 1, false, 0, 0, "abcd3-1"},
        {"two Chinese characters are four bytes", 2, "测线一", 1, false, 0, 0, "测线3-1"},
        {"a character across the fourth byte is left out", 2, "a测线", 1, false, 0, 0, "a测3-1"},
        {"depth", 3, "Ln", 1, true, 12.346, 0, "12.35"},
        {"negative depth", 3, "Ln", 1, true, -0.5, 0, "-0.50"},
        {"no depth yet", 3, "Ln", 1, false, 12.3, 0, "0"},
        {"sounder not in use", 3, "Ln", 0, true, 12.3, 0, "0"},
        {"unknown mode", 7, "Ln", 1, false, 0, 9, "10"},
    };
    for (const Case& c : cases) {
        ProjectSettings s;
        s.SaveConfig.strSaveFileName = c.stem;
        // The 3 before the dash in the line-and-point names.
        s.SaveConfig.nGPS1PtNo = 3;
        s.nSounderUse = c.sounderUse;
        // A copy, since MakePointName counts up the variable it is given.
        int counter = c.counter;
        EXPECT_EQ(MakePointName(s, {c.depth, c.depthReceived}, c.mode, counter), c.name) << c.what;
        // The counter moves on in every row, the depth rows included, although their names do not
        // show it.
        EXPECT_EQ(counter, c.counter + 1) << c.what;
    }
}

// A part that is absent or no number reads as 0 and does not stop the parts after it: " 2009-x-+7"
// loses the month but keeps day 7, and a leading space or plus sign is accepted.
TEST(DateTexts, Parsing)
{
    struct Case {
        const char* text;
        GpsDate date;
    } dates[] = {{"2004-3-8", {2004, 3, 8}}, {"", {0, 0, 0}}, {"2004-3", {2004, 3, 0}}, {" 2009-x-+7", {2009, 0, 7}}};
    for (const Case& c : dates) {
        GpsDate d = ParseDateText(c.text);
        EXPECT_EQ(d.year, c.date.year) << c.text;
        EXPECT_EQ(d.month, c.date.month) << c.text;
        EXPECT_EQ(d.day, c.date.day) << c.text;
    }
    GpsTimeOfDay t = ParseDashedTime("12-5-7.25");
    EXPECT_EQ(t.hour, 12);
    EXPECT_EQ(t.minute, 5);
    EXPECT_EQ(t.seconds, 7.25);
    // UtcToLocalTime sets this flag to 1, so a freshly parsed time must start at 0 to be converted
    // at all.
    EXPECT_EQ(t.flag, 0);
}

class LocalTime : public ::testing::Test {
protected:
    // tzset makes the C library take up the changed variable. There is no teardown, so the zone
    // stays UTC for tests that run later in the same process.
    void SetUp() override
    {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }
};

// Hours past either end of the day move the date. For example 20:30 plus 8 is 28:30, which becomes
// 4:30 on the next day, and January 31 becomes February 1; 2:00 minus 5 is 21:00 on the day
// before.
TEST_F(LocalTime, UtcToLocalTime)
{
    const std::time_t today = 1700000000; // 2023-11-14 22:13:20 UTC
    struct Case {
        const char* what;
        GpsDate date;
        GpsTimeOfDay time;
        // Only whole hours count: 5.5 moves 10:00 to 15:00.
        double zone;
        // When false, the date passed in is ignored and the day of the fixed instant is used:
        // 2023-11-14 at 23:00 plus 8 hours gives 7:00 on the 15th, not a day in 2001.
        bool receiverDate;
        GpsDate expectDate;
        int hour;
        int minute;
    } cases[] = {
        {"over midnight into the next month", {2009, 1, 31}, {20, 30, 15.5, 0}, 8, true, {2009, 2, 1}, 4, 30},
        {"over the year end", {2008, 12, 31}, {23, 0, 0, 0}, 8, true, {2009, 1, 1}, 7, 0},
        {"leap day", {2008, 2, 28}, {20, 0, 0, 0}, 8, true, {2008, 2, 29}, 4, 0},
        {"day 32 carried first", {2009, 1, 32}, {0, 0, 0, 0}, 0, true, {2009, 2, 1}, 0, 0},
        {"month 13 carried first", {2009, 13, 1}, {0, 0, 0, 0}, 0, true, {2010, 1, 1}, 0, 0},
        {"half hours are dropped", {2009, 1, 1}, {10, 0, 0, 0}, 5.5, true, {2009, 1, 1}, 15, 0},
        {"west of Greenwich", {2009, 3, 1}, {2, 0, 0, 0}, -5, true, {2009, 2, 28}, 21, 0},
        {"absent date stays", {2009, 0, 5}, {20, 30, 0, 0}, 8, true, {2009, 0, 5}, 4, 30},
        {"no receiver date: today's", {2001, 1, 1}, {23, 0, 0, 0}, 8, false, {2023, 11, 15}, 7, 0},
    };
    for (const Case& c : cases) {
        GpsDate d = c.date;
        GpsTimeOfDay t = c.time;
        UtcToLocalTime(d, t, c.zone, c.receiverDate, today);
        EXPECT_EQ(d.year, c.expectDate.year) << c.what;
        EXPECT_EQ(d.month, c.expectDate.month) << c.what;
        EXPECT_EQ(d.day, c.expectDate.day) << c.what;
        EXPECT_EQ(t.hour, c.hour) << c.what;
        EXPECT_EQ(t.minute, c.minute) << c.what;
        EXPECT_EQ(t.seconds, c.time.seconds) << c.what;
        EXPECT_EQ(t.flag, 1) << c.what;
        // A second pass changes nothing.
        GpsDate d2 = d;
        // Starts with flag 1 from the first pass, which is what keeps the zone from being added
        // twice.
        GpsTimeOfDay t2 = t;
        UtcToLocalTime(d2, t2, c.zone, c.receiverDate, today);
        EXPECT_EQ(t2.hour, t.hour) << c.what;
        EXPECT_EQ(d2.day, d.day) << c.what;
    }
}

// The day a time of day without a date falls on: the one nearest the reference instant, across
// midnight, month, year and leap-day ends.
TEST(DateOfTime, NearestDateOfATimeOfDay)
{
    // timegm reads the fields as UTC whatever TZ says, so this test needs no fixture. Years count
    // from 1900 and months from 0.
    const auto at = [](int y, int mo, int d, int h, int mi, int s) {
        std::tm f{};
        f.tm_year = y - 1900, f.tm_mon = mo - 1, f.tm_mday = d, f.tm_hour = h, f.tm_min = mi, f.tm_sec = s;
        return ::timegm(&f);
    };
    // The chosen day puts the time within twelve hours of the reference. 23:59:59 read at 00:00:01
    // is two seconds back on the 11th but nearly a day ahead on the 12th. At exactly twelve hours
    // behind, the reference's own day wins.
    struct Case {
        const char* what;
        std::time_t reference;
        GpsTimeOfDay time;
        // All zeros where the time is no time of day, such as hour 24.
        GpsDate expect;
    } cases[] = {
        {"23:59:59 read at 00:00:01", at(2019, 4, 12, 0, 0, 1), {23, 59, 59.0, 0}, {2019, 4, 11}},
        {"00:00:01 read at 23:59:59", at(2019, 4, 12, 23, 59, 59), {0, 0, 1.0, 0}, {2019, 4, 13}},
        {"twelve hours behind is the same day", at(2019, 4, 12, 12, 0, 0), {0, 0, 0.0, 0}, {2019, 4, 12}},
        {"just under twelve hours ahead", at(2019, 4, 12, 0, 0, 1), {12, 0, 0.0, 0}, {2019, 4, 12}},
        {"over the year end", at(2024, 1, 1, 0, 0, 5), {23, 59, 50.0, 0}, {2023, 12, 31}},
        {"back onto a leap day", at(2024, 3, 1, 0, 0, 1), {23, 59, 59.0, 0}, {2024, 2, 29}},
        {"no time of day", at(2019, 4, 12, 0, 0, 0), {24, 0, 0.0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        const GpsDate d = NearestDate(c.time, c.reference);
        EXPECT_EQ(std::tie(d.year, d.month, d.day), std::tie(c.expect.year, c.expect.month, c.expect.day)) << c.what;
    }
}

// The checks every reader of dated records applies before a date or time reaches the calendar
// functions, whose int fields overflow on what a damaged file holds.
TEST(DateTexts, CalendarDatesAndTimesOfDay)
{
    // The rows fix the year range at 1900 to 9999, both ends included, and the day limit follows
    // the month and the leap year.
    struct DateCase {
        int year, month, day;
        bool valid;
    };
    for (const DateCase& c : {DateCase{2024, 2, 29, true}, DateCase{2023, 2, 29, false}, DateCase{1900, 1, 1, true},
                              DateCase{1899, 12, 31, false}, DateCase{9999, 12, 31, true}, DateCase{10000, 1, 1, false},
                              DateCase{2019, 0, 7, false}, DateCase{2019, 13, 7, false}, DateCase{2019, 4, 31, false},
                              DateCase{2019, 1, 0, false}, DateCase{2019, 1, 287, false},
                              DateCase{INT_MIN, 1, 1, false}, DateCase{2019, INT_MAX, 1, false}})
        EXPECT_EQ(project::IsCalendarDate(c.year, c.month, c.day), c.valid) << c.year << "-" << c.month << "-" << c.day;
    // Hour and minute are long long so that LLONG_MAX arrives unchanged. Seconds are valid below
    // 61, which lets a leap second pass: 60.99 is accepted, 61 is not.
    struct TimeCase {
        long long hour, minute;
        double seconds;
        bool valid;
    };
    for (const TimeCase& c : {TimeCase{0, 0, 0, true}, TimeCase{23, 59, 60.99, true}, TimeCase{24, 0, 0, false},
                              TimeCase{-1, 0, 0, false}, TimeCase{12, 60, 0, false}, TimeCase{12, 0, 61, false},
                              TimeCase{12, 0, -0.01, false}, TimeCase{LLONG_MAX, 0, 0, false},
                              TimeCase{12, 0, std::nan(""), false}, TimeCase{12, 0, 1e300, false}})
        EXPECT_EQ(project::IsTimeOfDay(c.hour, c.minute, c.seconds), c.valid) << c.hour << ":" << c.minute << ":" << c.seconds;
}

TEST(TimeStamps, Order)
{
    // The flags of the last two entries serve as labels: those stamps have the same date and time,
    // and only the flag shows which came first.
    std::vector<TimeStampEntry> entries = {
        {{2009, 2, 1}, {0, 0, 0, 0}},
        {{2009, 1, 31}, {23, 59, 59, 0}},
        {{2009, 1, 31}, {23, 58, 0, 0}},
        {{2009, 1, 31}, {23, 58, 0, 1}}, // equal stamps keep their order
    };
    std::stable_sort(entries.begin(), entries.end(), IsEarlierTimeStamp);
    EXPECT_EQ(entries[0].time.flag, 0);
    EXPECT_EQ(entries[0].time.minute, 58);
    EXPECT_EQ(entries[1].time.flag, 1);
    EXPECT_EQ(entries[2].time.minute, 59);
    EXPECT_EQ(entries[3].date.month, 2);
}

// A type of the test's own, so RotatePlanePoint has to work with a caller's point type through
// these member names.
struct Pt {
    double X = 0, Y = 0, Z = 0;
};

TEST(PlaneGeometry, RotateAzimuthAndAngles)
{
    Pt out;
    // Both calls fit X = 100 + 2 cos a - 1 sin a and Y = 200 + 1 cos a + 2 sin a. At 90 degrees
    // this gives 99 and 202; at 0 the two offsets change places and give 102 and 201.
    EXPECT_EQ(RotatePlanePoint(90.0, Pt{0, 0, 0}, Pt{1, 2, 0}, Pt{100, 200, 7}, out), 1);
    EXPECT_NEAR(out.X, 99.0, 1e-12);
    EXPECT_NEAR(out.Y, 202.0, 1e-12);
    RotatePlanePoint(0.0, Pt{0, 0, 0}, Pt{1, 2, 0}, Pt{100, 200, 0}, out);
    EXPECT_NEAR(out.X, 102.0, 1e-12);
    EXPECT_NEAR(out.Y, 201.0, 1e-12);

    // Angles start on the positive X axis and grow towards positive Y, in the range from 0 up to
    // 360. Two equal points have no direction and give 0.
    struct {
        double x1, y1;
        double azimuth;
    } azimuths[] = {{10, 0, 0}, {0, 10, 90}, {-10, 0, 180}, {0, -10, 270}, {0, 0, 0}};
    for (const auto& a : azimuths)
        EXPECT_NEAR(CalcAzimuth(a.x1, a.y1, 0, 0), a.azimuth, 1e-12) << a.x1 << "," << a.y1;

    // The sign is dropped, a full turn stays 360 and is not folded to 0, and a huge or NaN angle
    // gives an empty text. Minutes are padded to two digits, seconds are not.
    struct {
        double angle;
        const char* text;
    } angles[] = {{30.5, "30°30'0\""}, {-30.5, "30°30'0\""}, {1.99999999, "2°00'0\""}, {0.0, "0°00'0\""},
                  {359.999999999, "360°00'0\""},
                  // Seconds that print as 60 carry into the minutes, 60 minutes into the degrees.
                  {10.0 + 59.0 / 60 + 59.7 / 3600, "11°00'0\""}, {10.0 + 30.0 / 60 + 59.6 / 3600, "10°31'0\""},
                  {359.9999, "360°00'0\""}, {12.0 + 0.4 / 3600, "12°00'0\""}, {1e300, ""},
                  {std::numeric_limits<double>::quiet_NaN(), ""}};
    for (const auto& a : angles)
        EXPECT_EQ(FormatDegreesDms(a.angle), a.text) << a.angle;
    // The stake-out azimuth's three decimals carry the same way.
    EXPECT_EQ(FormatDms(45.0 + 3.0 / 60 + 12.5 / 3600, 3), "45°03'12.500\"");
    // 59.99996 prints as 60.000 with three decimals, so it carries: 59 minutes become 60, and 44
    // degrees become 45.
    EXPECT_EQ(FormatDms(44.0 + 59.0 / 60 + 59.99996 / 3600, 3), "45°00'0.000\"");
}

} // namespace
