/*
 * Turns typed dates, times and levels into table rows and checks typed station names. Text is read
 * digit by digit into minutes and calendar days, the arithmetic is done on those numbers, and the
 * result is printed back as text. BatchRows steps through the minutes and hands them to
 * FormatMinutes, which carries whole days into the date. Bad input comes back as a flag, an empty
 * list, a message or the unchanged date text.
 */
#include "postprocess/tide_rows.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "platform/c_number.h"

namespace postprocess {

namespace {

std::string_view trimmed(std::string_view text)
{
    // isspace is undefined for negative values other than EOF, so bytes above 127 are cast first.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

// One to `most` decimal digits and nothing else: no sign, no blank, so no part can wrap around.
bool fewDigits(std::string_view part, std::size_t most, int& value)
{
    // The length cap comes before the sum and keeps it small: four digits reach 9999 at most.
    if (part.empty() || part.size() > most)
        return false;
    value = 0;
    for (char c : part) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

bool twoDigits(std::string_view part, int& value)
{
    return fewDigits(part, 2, value);
}

// "year-month-day" in digits only ("2026-03-14", "2026-3-4"), blanks around the whole allowed. Read
// part by part rather than with scanf, whose conversions take a sign and wrap a month of "-252" or
// "259" (and a year of 67536) onto a valid one.
bool parseDate(std::string_view text, std::chrono::sys_days& day)
{
    constexpr std::size_t kYearDigits = 4;
    text = trimmed(text);
    const std::size_t first = text.find('-');
    // A third dash ends up in the day part and fails the digit test there.
    const std::size_t second = first == std::string_view::npos ? first : text.find('-', first + 1);
    if (second == std::string_view::npos)
        return false;
    int y = 0, m = 0, d = 0;
    if (!fewDigits(text.substr(0, first), kYearDigits, y) || !twoDigits(text.substr(first + 1, second - first - 1), m) ||
        !twoDigits(text.substr(second + 1), d))
        return false;
    const std::chrono::year_month_day ymd{std::chrono::year(y), std::chrono::month(unsigned(m)),
                                          std::chrono::day(unsigned(d))};
    // Digits alone would let month 13 or 2026-2-30 through; ok checks the calendar, leap years
    // included.
    if (!ymd.ok())
        return false;
    day = std::chrono::sys_days(ymd);
    return true;
}

std::string dateText(int year, unsigned month, unsigned day)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d-%02u-%02u", year, month, day);
    return text;
}

std::string timeText(int minutes)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", minutes / 60, minutes % 60);
    return text;
}

} // namespace

int ParseTime(std::string_view text, bool& ok)
{
    ok = false;
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos)
        return 0;
    std::string_view minutePart = text.substr(colon + 1);
    minutePart = minutePart.substr(0, minutePart.find(':'));
    int hours = 0, minutes = 0;
    if (!twoDigits(trimmed(text.substr(0, colon)), hours) || !twoDigits(trimmed(minutePart), minutes))
        return 0;
    ok = true;
    return hours * 60 + minutes;
}

TideRowTime FormatMinutes(const std::string& date, int minutes)
{
    // Floor division: -20 minutes is 23:40 of the day before.
    const int days = minutes >= 0 ? minutes / kMinutesPerDay : -((-minutes + kMinutesPerDay - 1) / kMinutesPerDay);
    // For -20, days is -(1459 / 1440) = -1 and ofDay is -20 + 1440 = 1420, or 23:40. For -1440,
    // days is also -1 and ofDay is 0, so midnight stays with its own day.
    const int ofDay = minutes - days * kMinutesPerDay;
    std::chrono::sys_days day;
    if (!parseDate(date, day))
        return {date, timeText(ofDay)};
    const std::chrono::year_month_day ymd{day + std::chrono::days(days)};
    return {dateText(int(ymd.year()), unsigned(ymd.month()), unsigned(ymd.day())), timeText(ofDay)};
}

std::vector<TideRow> BatchRows(const std::string& date, int start, int end, int interval, double startLevel,
                               double endLevel)
{
    std::vector<TideRow> rows;
    if (interval <= 0 || start > end)
        return rows;
    auto row = [&](int minutes, double metres) {
        const TideRowTime t = FormatMinutes(date, minutes);
        // The level takes the same rounding as a typed one: 1.237 m becomes "1.24" and then 124
        // cm.
        rows.push_back({t.strDate, t.strTime, LevelCmOfText(LevelText(metres * 100.0))});
    };
    // n may be fractional: start 0, end 50 and interval 20 give 2.5, so the rows at 0, 20 and 40
    // get 0, 0.4 and 0.8 of the rise and the row at 50 all of it. When start equals end the loop
    // does not run, so nothing is divided by n = 0.
    const double n = double(end - start) / double(interval);
    int k = 0;
    for (int t = start; t < end; t += interval, ++k)
        row(t, startLevel + (endLevel - startLevel) * double(k) / n);
    row(end, endLevel);
    return rows;
}

std::string StationNameProblem(std::string_view name)
{
    if (trimmed(name).empty())
        return std::string(tide_text::kEmptyName);
    // The cast keeps bytes above 127, negative where char is signed, from counting as control
    // characters.
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || std::string_view(".\\/:*?\"<>|").find(c) != std::string_view::npos)
            return std::string(tide_text::kBadName);
    return {};
}

std::string TodayLocalDate()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return dateText(local.tm_year + 1900, unsigned(local.tm_mon + 1), unsigned(local.tm_mday));
}

} // namespace postprocess
