/*
 * Parses dashed dates and times, checks them, and moves a receiver's UTC time into the project's
 * zone. UtcToLocalTime picks a date first (the receiver's own, the one NearestDate finds, or a
 * placeholder), turns it into seconds with timegm, adds the zone offset and splits the sum again
 * with gmtime_r. Invalid input travels as a zero date or as -1 rather than as an exception.
 */
#include "project/gps_date.h"

#include <chrono>
#include <cmath>

#include "project/date_checks.h"
#include "project/number_text.h"

namespace project {
namespace {

// Drops `index` parts from the front and returns the next one, up to the following dash or the
// end. When there are too few parts the result is empty, which the number parsers turn into 0.
std::string_view dashPart(std::string_view text, int index)
{
    for (int i = 0; i < index; ++i) {
        size_t p = text.find('-');
        if (p == std::string_view::npos)
            return {};
        text.remove_prefix(p + 1);
    }
    return text.substr(0, text.find('-'));
}

// A date used when the receiver's is absent; only hour and minute come out of it then.
constexpr GpsDate kPlaceholderDate{2004, 3, 8};

constexpr std::time_t kDaySeconds = 86400;

// std::tm counts years from 1900 and months from 0. The fraction of a second is lost here, so
// instants are whole seconds.
std::tm utcFields(const GpsDate& d, const GpsTimeOfDay& t)
{
    std::tm fields{};
    fields.tm_year = d.year - 1900;
    fields.tm_mon = d.month - 1;
    fields.tm_mday = d.day;
    fields.tm_hour = t.hour;
    fields.tm_min = t.minute;
    fields.tm_sec = static_cast<int>(t.seconds);
    return fields;
}

GpsDate dateOf(const std::tm& fields) { return {fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday}; }

} // namespace

bool IsCalendarDate(int year, int month, int day)
{
    using namespace std::chrono;
    if (year < 1900 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31)
        return false;
    // The range test above lets 30 February through; ok() knows the month lengths and leap years
    // and refuses it.
    return year_month_day{std::chrono::year(year), std::chrono::month(unsigned(month)), std::chrono::day(unsigned(day))}.ok();
}

bool IsTimeOfDay(long long hour, long long minute, double seconds)
{
    // The upper bound of 61 admits a leap second such as 60.5. A NaN fails both comparisons of the
    // seconds.
    return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && seconds >= 0.0 && seconds < 61.0;
}

GpsDate ParseDateText(std::string_view text)
{
    return {ParseInt(dashPart(text, 0)), ParseInt(dashPart(text, 1)), ParseInt(dashPart(text, 2))};
}

GpsTimeOfDay ParseDashedTime(std::string_view text)
{
    return {ParseInt(dashPart(text, 0)), ParseInt(dashPart(text, 1)), platform::parseLeadingDouble(dashPart(text, 2)),
            0};
}

std::time_t ZoneOffsetSeconds(double zoneHours)
{
    // Truncation goes towards zero: 5.5 gives 18000 and -3.5 gives -10800.
    return static_cast<std::time_t>(std::trunc(zoneHours)) * 3600;
}

GpsDate NearestDate(const GpsTimeOfDay& time, std::time_t reference)
{
    std::tm today{};
    if (!IsTimeOfDay(time.hour, time.minute, time.seconds) || !gmtime_r(&reference, &today))
        return {};
    std::tm fields = utcFields(dateOf(today), time);
    std::time_t candidate = ::timegm(&fields);
    // With the reference at 00:00:01 and a time of 23:59:59, the candidate lies 86398 seconds
    // ahead, more than half a day, so it moves back one day. A distance of exactly twelve hours
    // stays on the reference's date.
    if (candidate - reference > kDaySeconds / 2)
        candidate -= kDaySeconds;
    else if (reference - candidate > kDaySeconds / 2)
        candidate += kDaySeconds;
    std::tm chosen{};
    return gmtime_r(&candidate, &chosen) ? dateOf(chosen) : GpsDate{};
}

std::time_t UtcInstant(const GpsDate& date, const GpsTimeOfDay& time)
{
    if (!IsCalendarDate(date.year, date.month, date.day) || !IsTimeOfDay(time.hour, time.minute, time.seconds))
        return static_cast<std::time_t>(-1);
    std::tm fields = utcFields(date, time);
    return ::timegm(&fields);
}

void UtcToLocalTime(GpsDate& date, GpsTimeOfDay& time, double zoneHours, bool receiverHasDate, std::time_t now)
{
    // A second call would add the zone offset again.
    if (time.flag)
        return;
    GpsDate d = kPlaceholderDate;
    bool present = true;
    if (!receiverHasDate) {
        d = NearestDate(time, now);
    } else if (date.year != 0 && date.month != 0 && date.day != 0) {
        d = date;
        // Days past 31 run into the next months and months past 12 into the next years, 31 days
        // to a month, as the receivers' dates have always been carried.
        if (d.day > 31) {
            // Day 32 gives k = 1 and becomes day 1 of the next month; day 63 gives k = 2 and also
            // ends at day 1. Days go before months because the carry can push the month past 12.
            int k = (d.day - 32) / 31 + 1;
            d.month += k;
            d.day -= 31 * k;
        }
        if (d.month > 12) {
            int k = (d.month - 13) / 12 + 1;
            d.year += k;
            d.month -= 12 * k;
        }
    } else {
        // d keeps the placeholder, which gives the hour and minute a valid day to be shifted on.
        present = false;
    }
    // UTC arithmetic throughout: the project's zone is a fixed offset, and the machine's zone (with
    // its daylight-saving rules) has nothing to do with the receiver's time.
    std::tm fields = utcFields(d, time);
    // Year 0 means that NearestDate refused the time.
    const std::time_t moment = d.year != 0 ? ::timegm(&fields) : static_cast<std::time_t>(-1);
    std::tm local{};
    const bool ok = moment != static_cast<std::time_t>(-1) && [&] {
        std::time_t shifted = moment + ZoneOffsetSeconds(zoneHours);
        return gmtime_r(&shifted, &local) != nullptr;
    }();
    if (present)
        date = ok ? dateOf(local) : GpsDate{};
    // The offset is a whole number of hours, so the seconds need no change. After a failure both
    // fields are -1, and the flag is still set.
    time.hour = ok ? local.tm_hour : -1;
    time.minute = ok ? local.tm_min : -1;
    time.flag = 1;
}

bool IsEarlierTimeStamp(const TimeStampEntry& a, const TimeStampEntry& b)
{
    // Packs the stamp into one number whose digits run from year to second: 2004-3-8 12:05:07
    // becomes 20040308.120507.
    auto key = [](const TimeStampEntry& e) {
        return e.date.year * 10000.0 + e.date.month * 100.0 + e.date.day + e.time.hour * 0.01
               + e.time.minute * 0.0001 + e.time.seconds * 0.000001;
    };
    return key(a) < key(b);
}

} // namespace project
