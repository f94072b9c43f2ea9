#pragma once
// Dates and times of fixes and records: texts written with "-" separators, the conversion of a
// receiver's UTC date and time into local time, and the order of time-stamped entries.
#include <ctime>
#include <string_view>

namespace project {

struct GpsDate {
    int year = 0;
    int month = 0;
    int day = 0;
};

struct GpsTimeOfDay {
    int hour = 0;
    int minute = 0;
    double seconds = 0.0;
    int flag = 0; // non-zero once converted to local time
};

// "2004-3-8": year, month, day; a missing or non-numeric part reads as 0.
GpsDate ParseDateText(std::string_view text);
// "12-5-7.25": hour, minute, seconds (with a fraction); the flag is 0.
GpsTimeOfDay ParseDashedTime(std::string_view text);

// The project's time zone in seconds east of UTC: only whole hours count.
std::time_t ZoneOffsetSeconds(double zoneHours);

// The calendar date on which `time` falls nearest to the instant `reference`, both read on one
// clock (UTC for a receiver's time of day): a fix at 23:59:59 seen at 00:00:01 belongs to the day
// before, one at 00:00:01 seen at 23:59:59 to the day after. An invalid time gives a zero date.
GpsDate NearestDate(const GpsTimeOfDay& time, std::time_t reference);

// The instant of a UTC date and time of day (whole seconds); -1 when they are no calendar date.
std::time_t UtcInstant(const GpsDate& date, const GpsTimeOfDay& time);

// Turns a receiver's UTC date and time into local time, once (the time's flag marks it done).
// zoneHours: the project's time zone, of which only whole hours count. receiverHasDate: `date` is
// the fix's UTC date; otherwise it is the date on which the fix's time of day falls nearest to the
// computer's clock at `now`. A receiver's date with a zero field is absent: it is left as it is and
// only the hour and minute change. The machine's own time zone plays no part.
void UtcToLocalTime(GpsDate& date, GpsTimeOfDay& time, double zoneHours, bool receiverHasDate, std::time_t now);

// An entry with a date and a time, as sorted by IsEarlierTimeStamp.
struct TimeStampEntry {
    GpsDate date;
    GpsTimeOfDay time;
};

// The less-than of time-stamped entries; equal stamps are not earlier than each other.
bool IsEarlierTimeStamp(const TimeStampEntry& a, const TimeStampEntry& b);

} // namespace project
