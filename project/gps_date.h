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

// Turns a receiver's UTC date and time into local time, once (the time's flag marks it done).
// zoneHours: the project's time zone, of which only whole hours count. receiverHasDate: a decoder
// holds a valid date from the receiver; otherwise the date comes from the computer's clock at now.
// A date with a zero field is absent: it is left as it is and only the hour and minute change.
// The calendar is the computer's own (its time-zone rules carry the days).
void UtcToLocalTime(GpsDate& date, GpsTimeOfDay& time, double zoneHours, bool receiverHasDate, std::time_t now);

// An entry with a date and a time, as sorted by IsEarlierTimeStamp.
struct TimeStampEntry {
    GpsDate date;
    GpsTimeOfDay time;
};

// The less-than of time-stamped entries; equal stamps are not earlier than each other.
bool IsEarlierTimeStamp(const TimeStampEntry& a, const TimeStampEntry& b);

} // namespace project
