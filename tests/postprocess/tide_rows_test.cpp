// The rows of the tide-station dialog: typed times, the day carried into a row's date, batch rows,
// and the names a station file may have.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "postprocess/tide_rows.h"

using namespace postprocess;

namespace {

// The hour has one or two digits, blanks may stand around either number, and anything after a
// second colon is ignored. Neither part is held to a clock's range: "25:75" gives 25 * 60 + 75 =
// 1575. A refused text gives 0 minutes, the same as "0:0", so callers must look at the flag.
TEST(TideRowsTest, ParseTime)
{
    struct Case {
        const char* text;
        bool ok;
        int minutes;
    };
    const Case cases[] = {
        {"08:30", true, 510}, {" 8 : 5 ", true, 485}, {"25:75", true, 1575}, {"08:30:59", true, 510},
        {"0:0", true, 0},     {"0830", false, 0},     {"123:00", false, 0},  {"08:", false, 0},
        {":30", false, 0},    {"-1:30", false, 0},    {"8:3a", false, 0},    {"", false, 0},
    };
    for (const Case& c : cases) {
        // The flag starts as the opposite of what is expected, so a ParseTime that leaves it
        // unwritten fails here.
        bool ok = !c.ok;
        EXPECT_EQ(ParseTime(c.text, ok), c.minutes) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
    }
}

// Minutes count from midnight of the given date and may be negative or run past a day: 1470 is
// 1440 + 30, the next day at 00:30, and -20 is the day before at 23:40. With a text that is no
// date, the time still wraps into the day but the date stays as typed.
TEST(TideRowsTest, FormatMinutesCarriesTheDayIntoTheDate)
{
    struct Case {
        const char* date;
        int minutes;
        const char* outDate;
        const char* outTime;
    };
    // A date that can be read comes back trimmed and padded, so "2026-1-5" turns into
    // "2026-01-05". Two days and a minute from 28 February 2024 cross the leap day and land on 1
    // March. Some refused parts would look valid if cut to a narrow integer: 259 - 256 is month 3,
    // and 67536 - 65536 is year 2000.
    const Case cases[] = {
        {"2026-03-14", 510, "2026-03-14", "08:30"},   {"2026-03-14", 1470, "2026-03-15", "00:30"},
        {"2026-03-14", -20, "2026-03-13", "23:40"},   {"2026-03-14", 1440, "2026-03-15", "00:00"},
        {"2026-03-01", -1440, "2026-02-28", "00:00"}, {"2024-02-28", 2 * 1440 + 1, "2024-03-01", "00:01"},
        {"2026-12-31", 1439 + 1, "2027-01-01", "00:00"}, {"2026-1-5", 60, "2026-01-05", "01:00"},
        {"not a date", -20, "not a date", "23:40"},   {" 2026-03-14 ", 60, "2026-03-14", "01:00"},
        // Signs, wrapping and overflowing parts, trailing text: not a date, kept as typed.
        {"2026-259-14", 60, "2026-259-14", "01:00"},  {"2026--252-14", 60, "2026--252-14", "01:00"},
        {"2026-03--247", 60, "2026-03--247", "01:00"}, {"67536-03-14", 60, "67536-03-14", "01:00"},
        {"99999999999-03-14", 60, "99999999999-03-14", "01:00"}, {"+2026-03-14", 60, "+2026-03-14", "01:00"},
        {"2026-03-14x", 60, "2026-03-14x", "01:00"},  {"2026-03-1 4", 60, "2026-03-1 4", "01:00"},
        {"2026-02-30", 60, "2026-02-30", "01:00"},
    };
    for (const Case& c : cases) {
        const TideRowTime t = FormatMinutes(c.date, c.minutes);
        EXPECT_EQ(t.strDate, c.outDate) << c.date << " " << c.minutes;
        EXPECT_EQ(t.strTime, c.outTime) << c.date << " " << c.minutes;
    }
}

// Levels go in as metres and come out as centimetres, spread evenly over time. The last row stands
// at the end time even when the final step is short: over 50 minutes in steps of 30, the middle
// row gets 100 + 100 * 30 / 50 = 160. Equal ends give one row with the end level. A span past
// midnight needs an end above 1440, since an end before the start gives no rows.
TEST(TideRowsTest, BatchRows)
{
    struct Case {
        const char* name;
        int start, end, interval;
        std::vector<std::string> times;
        std::vector<double> levelsCm;
    };
    const std::vector<Case> cases = {
        {"whole_steps", 480, 540, 30, {"08:00", "08:30", "09:00"}, {100, 150, 200}},
        {"short_last_step", 480, 530, 30, {"08:00", "08:30", "08:50"}, {100, 160, 200}},
        {"equal", 480, 480, 30, {"08:00"}, {200}},
        {"past_midnight", 1410, 1470, 30, {"23:30", "00:00", "00:30"}, {100, 150, 200}},
        {"zero_interval", 480, 540, 0, {}, {}},
        {"negative_interval", 480, 540, -30, {}, {}},
        {"end_before_start", 540, 480, 30, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<TideRow> rows = BatchRows("2026-03-14", c.start, c.end, c.interval, 1.0, 2.0);
        // This must stop the test on a mismatch, because the loop below indexes the expected lists
        // by the row count.
        ASSERT_EQ(rows.size(), c.times.size());
        for (std::size_t k = 0; k < rows.size(); ++k) {
            EXPECT_EQ(rows[k].strTime, c.times[k]);
            EXPECT_DOUBLE_EQ(rows[k].dLevelCm, c.levelsCm[k]);
        }
    }
    const auto midnight = BatchRows("2026-03-14", 1410, 1470, 30, 1.0, 2.0);
    EXPECT_EQ(midnight[0].strDate, "2026-03-14");
    EXPECT_EQ(midnight[1].strDate, "2026-03-15");
}

TEST(TideRowsTest, StationNamesThatCannotNameAFile)
{
    for (const char* good : {"S1", "验潮站A", "Pier 3", "a-b_c"})
        EXPECT_EQ(StationNameProblem(good), "") << good;
    // A name of blanks alone counts as empty and gets that message, while a blank inside a name,
    // as in "Pier 3", is accepted.
    EXPECT_EQ(StationNameProblem(""), tide_text::kEmptyName);
    EXPECT_EQ(StationNameProblem("  "), tide_text::kEmptyName);
    for (const char* bad : {".", "..", "../x", "A.1", "a/b", "a\\b", "c:", "x*", "q?", "\"q\"", "<a>", "a|b", "tab\t"})
        EXPECT_EQ(StationNameProblem(bad), tide_text::kBadName) << bad;
}

TEST(TideRowsTest, TodayIsTheLocalDateNotTheUtcOne)
{
    auto dateOf = [](bool utc) {
        const std::time_t now = std::time(nullptr);
        std::tm tm{};
        utc ? gmtime_r(&now, &tm) : localtime_r(&now, &tm);
        char text[16];
        std::strftime(text, sizeof text, "%Y-%m-%d", &tm);
        return std::string(text);
    };
    // A zone whose date differs from UTC's at this hour: 14 hours ahead late in the UTC day, 12
    // behind early in it.
    std::tm utcNow{};
    // From 10:00 UTC on, adding 14 hours reaches the next day; before 10:00, taking 12 away falls
    // into the previous one. The sign in a POSIX TZ text is reversed, so "AHEAD-14" lies ahead of
    // UTC.
    const std::time_t now = std::time(nullptr);
    gmtime_r(&now, &utcNow);
    const char* old = std::getenv("TZ");
    // The value is copied because setenv may invalidate the pointer getenv returned; afterwards
    // that pointer only tells whether TZ was set.
    const std::string saved = old ? old : "";
    ::setenv("TZ", utcNow.tm_hour >= 10 ? "AHEAD-14" : "BEHIND+12", 1);
    ::tzset();
    // Local dates taken on both sides of the call let the test pass when midnight falls between
    // them.
    const std::string before = dateOf(false), today = TodayLocalDate(), after = dateOf(false), utc = dateOf(true);
    old ? ::setenv("TZ", saved.c_str(), 1) : ::unsetenv("TZ");
    ::tzset();
    EXPECT_TRUE(today == before || today == after) << today;
    EXPECT_NE(today, utc);
}

} // namespace
