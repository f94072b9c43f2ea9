#pragma once
// Checks a date or time of day read from a file must pass before it reaches the calendar functions,
// whose int fields overflow on what a damaged file holds.

namespace project {

// A day the calendar has, in the years files write with four digits from 1900 on.
bool IsCalendarDate(int year, int month, int day);
// A time of day as files write it: hour 0-23, minute 0-59, seconds from 0 to below 61 (a leap
// second); the parts as read, before any narrowing.
bool IsTimeOfDay(long long hour, long long minute, double seconds);

} // namespace project
