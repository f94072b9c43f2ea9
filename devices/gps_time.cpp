/*
 * Turns a GPS week and seconds of the week into a date and a time of day by adding whole days to
 * the GPS epoch. Week 1 with 90061.5 seconds gives day 1 of that week, so 1980-01-14, 01:01:01.5.
 */
#include "devices/gps_time.h"

#include <chrono>
#include <cmath>

namespace {
constexpr double kSecondsPerWeek = 7 * 86400.0;
}

void GpsWeekToDate(int week, double secondsOfWeek, GpsDate& date, GpsTimeOfDay& time)
{
    using namespace std::chrono;
    // The negated test also catches NaN, for which every comparison is false.
    if (!(secondsOfWeek >= 0.0 && secondsOfWeek < kSecondsPerWeek))
        secondsOfWeek = 0.0;
    const int wholeSeconds = static_cast<int>(secondsOfWeek);
    const int dayOfWeek = wholeSeconds / 86400;
    const sys_days gpsEpoch = year{1980} / January / 6;
    // The long long factor keeps the product from overflowing int for large weeks.
    const year_month_day ymd{gpsEpoch + days{7LL * week + dayOfWeek}};
    date.year = static_cast<int>(ymd.year());
    date.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    date.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    time.hour = wholeSeconds / 3600 - 24 * dayOfWeek;
    time.minute = (wholeSeconds % 3600) / 60;
    time.seconds = secondsOfWeek - std::floor(secondsOfWeek / 60.0) * 60.0;
}
