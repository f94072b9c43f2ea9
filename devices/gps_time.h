#pragma once
// Calendar date and time of day from GPS time (weeks and seconds since 1980-01-06, no leap
// seconds applied).
#include "devices/gps_receive_data.h"

struct GpsDate {
    int year = 0;
    int month = 0;
    int day = 0;
};

// Seconds of the week outside one week (or not a number) are taken as 0: they come from a damaged
// message and would otherwise give an hour past 23.
void GpsWeekToDate(int week, double secondsOfWeek, GpsDate& date, GpsTimeOfDay& time);
