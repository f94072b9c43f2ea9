#include "project/gps_date.h"

#include <chrono>
#include <cmath>

#include "project/date_checks.h"
#include "project/number_text.h"

namespace project {
namespace {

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

std::time_t localMoment(const GpsDate& d, const GpsTimeOfDay& t)
{
    std::tm fields{};
    fields.tm_year = d.year - 1900;
    fields.tm_mon = d.month - 1;
    fields.tm_mday = d.day;
    fields.tm_hour = t.hour;
    fields.tm_min = t.minute;
    fields.tm_sec = static_cast<int>(t.seconds);
    fields.tm_isdst = -1;
    return std::mktime(&fields);
}

} // namespace

bool IsCalendarDate(int year, int month, int day)
{
    using namespace std::chrono;
    if (year < 1900 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31)
        return false;
    return year_month_day{std::chrono::year(year), std::chrono::month(unsigned(month)), std::chrono::day(unsigned(day))}.ok();
}

bool IsTimeOfDay(long long hour, long long minute, double seconds)
{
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
    return static_cast<std::time_t>(std::trunc(zoneHours)) * 3600;
}

void UtcToLocalTime(GpsDate& date, GpsTimeOfDay& time, double zoneHours, bool receiverHasDate, std::time_t now)
{
    if (time.flag)
        return;
    const bool present = date.year != 0 && date.month != 0 && date.day != 0;
    GpsDate d = kPlaceholderDate;
    if (present) {
        d = date;
        // Days past 31 run into the next months and months past 12 into the next years, 31 days
        // to a month, as the receivers' dates have always been carried.
        if (d.day > 31) {
            int k = (d.day - 32) / 31 + 1;
            d.month += k;
            d.day -= 31 * k;
        }
        if (d.month > 12) {
            int k = (d.month - 13) / 12 + 1;
            d.year += k;
            d.month -= 12 * k;
        }
    }
    const std::time_t shift = ZoneOffsetSeconds(zoneHours);
    if (!receiverHasDate) {
        // Today's date in the receiver's time, from the computer's clock.
        std::time_t receiverNow = now - shift;
        std::tm today{};
        if (localtime_r(&receiverNow, &today)) {
            d.year = today.tm_year + 1900;
            d.month = today.tm_mon + 1;
            d.day = today.tm_mday;
        }
    }
    std::time_t moment = localMoment(d, time);
    std::tm local{};
    const bool ok = moment != static_cast<std::time_t>(-1) && [&] {
        std::time_t shifted = moment + shift;
        return localtime_r(&shifted, &local) != nullptr;
    }();
    if (present) {
        date.year = ok ? local.tm_year + 1900 : 0;
        date.month = ok ? local.tm_mon + 1 : 0;
        date.day = ok ? local.tm_mday : 0;
    }
    time.hour = ok ? local.tm_hour : -1;
    time.minute = ok ? local.tm_min : -1;
    time.flag = 1;
}

bool IsEarlierTimeStamp(const TimeStampEntry& a, const TimeStampEntry& b)
{
    auto key = [](const TimeStampEntry& e) {
        return e.date.year * 10000.0 + e.date.month * 100.0 + e.date.day + e.time.hour * 0.01
               + e.time.minute * 0.0001 + e.time.seconds * 0.000001;
    };
    return key(a) < key(b);
}

} // namespace project
