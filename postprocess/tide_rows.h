#pragma once
// The rows of the tide-station dialog as plain functions: times typed as "h:m", the rows that
// "增加", "插入" and "批量增加" make, the names a station may have, and today's date. A time past
// midnight or before it moves into the next or the previous day of the row, so every row is a real
// date and a time of that day (the correction run matches them with the survey's times).
// No state; any thread.
#include <string>
#include <string_view>
#include <vector>

#include "postprocess/tide_station_store.h"

namespace postprocess {

constexpr int kMinutesPerDay = 24 * 60;

// "h:m" (anything after a second ":" ignored), each part one or two digits after trimming; the
// minutes of the day it names (25:75 gives 1575). ok false, result 0, when it is not such a text.
int ParseTime(std::string_view text, bool& ok);

// A date "y-m-d" and a count of minutes from its midnight, possibly outside the day.
struct TideRowTime {
    std::string strDate; // "%d-%02d-%02d"
    std::string strTime; // "%02d:%02d", within the day
};
// The day carried into the date: ("2026-03-14", 1470) is 2026-03-15 00:30; ("2026-03-14", -20) is
// 2026-03-13 23:40. A date that does not parse keeps its text and the time wraps within the day.
TideRowTime FormatMinutes(const std::string& date, int minutes);

// The rows of "批量增加": every interval from start to end, levels (metres) interpolated, and a last
// row at end. Empty when interval <= 0 or start > end (the caller names which).
std::vector<TideRow> BatchRows(const std::string& date, int start, int end, int interval, double startLevel,
                               double endLevel);

// Why a typed station name cannot name a station file: empty, or holding a "." (the list cuts
// names at it), a path separator or a character Windows refuses in file names. Empty when it can.
std::string StationNameProblem(std::string_view name);

// Today's local calendar date, "%d-%02d-%02d".
std::string TodayLocalDate();

namespace tide_text {
inline constexpr std::string_view kBadInterval = "间隔必须大于0";
inline constexpr std::string_view kEmptyName = "验潮站名不能为空";
inline constexpr std::string_view kBadName = "验潮站名不能含有 . / \\ : * ? \" < > | 等字符";
} // namespace tide_text

} // namespace postprocess
