/*
 * Reads survey record files and sampling files into one record array with times in hundredths of a
 * second and depths in centimetres, and writes that array back as a sampling file. A survey record
 * line holds one fix with a list of depths; the reader sorts the fixes by time and spreads each
 * list over the stretch since the previous fix. A sampling file already has one depth per row and
 * is read straight through. Both readers store times relative to their first accepted line and
 * keep that origin in a DealTimeBase, without which the times cannot be turned back into dates.
 * Saving looks up each record's survey line by point name and copies the fields the record does
 * not hold.
 */
#include "postprocess/deal_deep_records.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <unordered_map>

#include "geodesy/convert.h"
#include "platform/c_number.h"
#include "platform/text.h"
#include "project/date_checks.h"
#include "postprocess/line_source.h"
#include "postprocess/work_record.h"

namespace postprocess {

namespace {

constexpr int kOrgMinimumFields = 22;
constexpr std::int64_t kCsPerSecond = 100;
constexpr std::int64_t kCsPerMinute = 6000;
constexpr std::int64_t kCsPerHour = 360000;
constexpr std::string_view kSamplingVersion = "VER1";

long long toInt(std::string_view text) { return platform::parseLeadingInt(text); }

// substr throws when the position lies beyond the end, so a short text gives an empty part here.
// In "2024-05" the month at 5 is "05" and the day at 8 is empty.
std::string_view fixedPart(std::string_view text, std::size_t position, std::size_t count)
{
    return position < text.size() ? text.substr(position, count) : std::string_view();
}

// Pieces of a text cut at every separator: empty pieces between two separators count, an empty piece
// at the very start or end is not produced, an empty text gives none.
template <typename Visit>
int forEachPiece(std::string_view text, char separator, Visit visit)
{
    if (text.empty())
        return 0;
    std::size_t first = 0, last = text.size();
    const bool leadingEmpty = text.front() == separator;
    int count = 0;
    for (std::size_t start = 0;;) {
        // Traced for ",a,,b,": the empty start is passed over, then "a", "" and "b" are visited as
        // 0, 1 and 2, the empty end is dropped, and the count is 3. A lone separator gives 0.
        const std::size_t cut = text.find(separator, start);
        const std::size_t end = cut == std::string_view::npos ? last : cut;
        const bool atStart = start == first, atEnd = cut == std::string_view::npos;
        if (!((atStart && leadingEmpty) || (atEnd && start == end)))
            visit(count++, text.substr(start, end - start));
        if (atEnd)
            break;
        start = cut + 1;
    }
    return count;
}

int countFields(std::string_view line)
{
    return forEachPiece(line, ',', [](int, std::string_view) {});
}

// Three pieces cut at the separator, or false.
bool threeParts(std::string_view text, char separator, std::string_view (&parts)[3])
{
    // Pieces beyond the third are counted but not stored, so a text with four parts is refused and
    // not cut short. On false, parts may be partly filled.
    const int n = forEachPiece(text, separator, [&](int k, std::string_view piece) {
        if (k < 3)
            parts[k] = piece;
    });
    return n == 3;
}

double round3(double value) { return std::round(value * 1000.0) / 1000.0; }

// Division in C++ cuts towards zero, which would put a time just before the origin on the wrong
// side of it: -150 / 100 is -1, the floor is -2.
std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Midnight of a date text, remembered for the next row of the same date.
struct MidnightCache {
    std::string date;
    std::int64_t seconds = 0;
    bool valid = false;

    bool get(std::string_view text, std::int64_t& out)
    {
        // A date that failed is remembered too, so a run of rows with the same bad date is parsed
        // once. The empty text equals the starting value and comes out as not valid without
        // parsing.
        if (text != date) {
            date.assign(text);
            const int year = int(toInt(fixedPart(text, 0, 4)));
            const int month = int(toInt(fixedPart(text, 5, 2)));
            const int day = int(toInt(fixedPart(text, 8, std::string_view::npos)));
            valid = LocalMidnight(year, month, day, seconds);
        }
        out = seconds;
        return valid;
    }
};

} // namespace

std::int32_t MetresToCentimetres(double metres)
{
    const double cm = std::round(metres * 100.0);
    // Clamped because converting a double outside the range of the integer type is undefined.
    // 12.34 m gives 1234, and anything above the range gives the largest value.
    return cm >= 2147483647.0 ? 2147483647 : cm <= -2147483648.0 ? -2147483647 - 1 : std::int32_t(cm);
}

std::int64_t SecondsToCentiseconds(double seconds) { return std::llround(seconds * 100.0); }

// Midnight in the computer's own time zone, as seconds since 1970. On false, seconds keeps its old
// value.
bool LocalMidnight(int year, int month, int day, std::int64_t& seconds)
{
    if (!project::IsCalendarDate(year, month, day))
        return false;
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    // Lets mktime find out whether summer time applies on that date; a fixed 0 would shift
    // midnight by an hour in summer.
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    // -1 is the error value of mktime but also a real moment, one second before 1970 in UTC, so it
    // is accepted for the one date that can produce it.
    if (t == std::time_t(-1) && !(tm.tm_year == 69 && tm.tm_mon == 11 && tm.tm_mday == 31))
        return false;
    seconds = std::int64_t(t);
    return true;
}

bool ParseTimeOfDay(std::string_view time, std::int64_t& centiseconds)
{
    // Reads fixed columns, so hours and minutes need two digits each. "08:30:15.25" gives 8 *
    // 360000 + 30 * 6000 + 1525 = 3061525.
    const long long hour = toInt(fixedPart(time, 0, 2)), minute = toInt(fixedPart(time, 3, 2));
    const double seconds = ParseNumber(fixedPart(time, 6, std::string_view::npos));
    if (!project::IsTimeOfDay(hour, minute, seconds))
        return false;
    centiseconds = hour * kCsPerHour + minute * kCsPerMinute + SecondsToCentiseconds(seconds);
    return true;
}

bool ParseDateTime(std::string_view date, std::string_view time, std::int64_t& centiseconds)
{
    // The cache lives for this call only and saves nothing between calls; a loop over rows does
    // better with a MidnightCache of its own, as ReadSamplingFile has.
    MidnightCache cache;
    std::int64_t midnight = 0, ofDay = 0;
    if (!cache.get(date, midnight) || !ParseTimeOfDay(time, ofDay))
        return false;
    centiseconds = midnight * kCsPerSecond + ofDay;
    return true;
}

std::string DealTimeBase::DateText(std::int64_t t) const
{
    // Seconds are counted from the base midnight and rounded down, so a time before that midnight
    // gets the previous day's date.
    const std::time_t when = std::time_t(floorDiv(nBaseDay, kCsPerSecond) + floorDiv(t + nBaseTime - nBaseDay, kCsPerSecond));
    std::tm tm{};
    char text[32];
    if (!localtime_r(&when, &tm))
        return "0000-00-00";
    // The zero padding matters: ReadSamplingFile takes year, month and day from columns 0, 5 and 8
    // of this text.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    return text;
}

std::string DealTimeBase::TimeText(std::int64_t t) const
{
    // Hundredths since the base midnight, which may be negative or run over several days. For -1
    // the hours are -1, the minutes 59 and the rest 5999, and the hour wraps to 23: "23:59:59.99".
    const std::int64_t g = t + nBaseTime - nBaseDay;
    const std::int64_t hours = floorDiv(g, kCsPerHour);
    const std::int64_t minutes = (g - hours * kCsPerHour) / kCsPerMinute;
    const std::int64_t rest = g - hours * kCsPerHour - minutes * kCsPerMinute;
    char text[48];
    std::snprintf(text, sizeof text, "%02d:%02d:%05.2f", int(((hours % 24) + 24) % 24), int(minutes),
                  double(rest) / 100.0);
    return text;
}

// ---- survey record file

SurveyRecordsReader::LineResult SurveyRecordsReader::ParseOrgLine(std::string_view line, OrgRecord& out)
{
    // Lines too short, or whose date or time does not have three parts, are passed over silently;
    // a well-formed line with an impossible date or time is reported as BadDate and counted by the
    // caller.
    if (countFields(line) < kOrgMinimumFields)
        return LineResult::Skipped;
    WorkRecord fields;
    fields.Split(line);
    std::string_view date[3], time[3];
    if (!threeParts(fields.Field(field::kDate), '-', date) || !threeParts(fields.Field(field::kTime), ':', time))
        return LineResult::Skipped;
    const int year = int(toInt(date[0])), month = int(toInt(date[1])), day = int(toInt(date[2]));
    std::int64_t midnight = 0;
    // Midnight is computed again only when the date changes, as mktime would otherwise run for
    // each line. The result is kept for bad dates as well.
    if (year != m_cachedYear || month != m_cachedMonth || day != m_cachedDay) {
        m_cachedValid = LocalMidnight(year, month, day, m_cachedMidnight);
        m_cachedYear = year, m_cachedMonth = month, m_cachedDay = day;
    }
    if (!m_cachedValid)
        return LineResult::BadDate;
    midnight = m_cachedMidnight;
    const long long hour = toInt(time[0]), minute = toInt(time[1]);
    const double seconds = platform::parseLeadingDouble(time[2]);
    if (!project::IsTimeOfDay(hour, minute, seconds))
        return LineResult::BadDate;
    const std::int64_t absolute =
        midnight * kCsPerSecond + hour * kCsPerHour + minute * kCsPerMinute + SecondsToCentiseconds(seconds);
    // The origin is the first accepted line in file order, not the earliest one, so lines that are
    // out of order can get negative times.
    if (!bHaveBase) {
        bHaveBase = true;
        base.szDate.assign(fields.Field(field::kDate));
        base.nBaseDay = midnight * kCsPerSecond;
        base.nBaseTime = absolute;
        base.nYear = year;
        base.nMonth = month;
        base.nDay = day;
    }
    out.nTime = absolute - base.nBaseTime;
    out.szName.assign(fields.Field(field::kName));
    out.dX = ParseNumber(fields.Field(field::kNorth));
    out.dY = ParseNumber(fields.Field(field::kEast));
    out.dH = ParseNumber(fields.Field(field::kElevation));
    out.szDepthList.assign(fields.Field(field::kDepth));
    out.nFixDepth = MetresToCentimetres(ParseNumber(fields.Field(field::kFixDepth)));
    return LineResult::Accepted;
}

void SurveyRecordsReader::PlaceRecordPair(const OrgRecord& earlier, const OrgRecord& later, DealDeepRecords& out)
{
    // Without a time span there is nothing to spread the depths over, so of two fixes with equal
    // times the later one is not placed.
    if (earlier.nTime == later.nTime)
        return;
    std::string_view parts[64];
    std::vector<std::string_view> many;
    // The first 64 pieces go into a fixed array, which spares an allocation for ordinary lists;
    // longer lists spill over into the vector.
    const int n = forEachPiece(later.szDepthList, '*', [&](int k, std::string_view piece) {
        if (k < 64)
            parts[k] = piece;
        else
            many.push_back(piece);
    });
    // A fix with an empty depth list adds no record at all, not even for the fix itself.
    if (n == 0)
        return;
    if (!bFirstRecordPending) {
        const std::int64_t span = later.nTime - earlier.nTime;
        // With the list 5.1*5.2*5.3*5.4 between fixes at times 0 and 100, n is 4 and records are
        // made at 25, 50 and 75 with depths 5.1, 5.2 and 5.3; the fix itself follows at 100 with
        // its own depth.
        for (int k = 1; k < n; ++k) {
            const double f = double(k) / double(n);
            // The k-th depth (from 1); the last one was taken at the fix, which has its own depth.
            const int at = k - 1;
            const std::string_view part = at < 64 ? parts[at] : many[std::size_t(at - 64)];
            work.nDepth = MetresToCentimetres(ParseNumber(part));
            work.dX = round3(earlier.dX + (later.dX - earlier.dX) * f);
            work.dY = round3(earlier.dY + (later.dY - earlier.dY) * f);
            work.dH = round3(earlier.dH + (later.dH - earlier.dH) * f);
            // Multiplied before dividing, since k / n alone would be 0 in whole numbers. A span of
            // 100 in three parts gives 33 and 66.
            work.nTime = earlier.nTime + span * k / n;
            work.bInterpolated = 1;
            work.bNewPoint = 0;
            out.push_back(work);
        }
    }
    bFirstRecordPending = false;
    // The name changes only here, after the interpolated records are out, so those still carry the
    // name of the fix placed before them.
    work.szName = later.szName;
    work.bInterpolated = 0;
    // A fix is the first of its point only when its name changes.
    work.bNewPoint = work.szName != szLastName;
    if (work.bNewPoint)
        szLastName = work.szName;
    work.nTime = later.nTime;
    work.nDepth = later.nFixDepth;
    work.dX = later.dX;
    work.dY = later.dY;
    work.dH = later.dH;
    out.push_back(work);
}

SurveyRecordsResult ReadSurveyRecords(const std::filesystem::path& path, DealDeepRecords& records)
{
    SurveyRecordsResult result;
    LineSource source(path.string());
    if (!source.isOpen())
        return result;
    result.bOpened = true;
    SurveyRecordsReader reader;
    std::vector<OrgRecord> list;
    std::string_view line;
    OrgRecord record;
    for (;;) {
        // next() also returns false for an empty line, so the end and a read failure have to be
        // told apart from it; otherwise a blank line would cut the file short.
        if (!source.next(line)) {
            if (source.atEnd() || source.failed())
                break;
            continue; // an empty line inside the file
        }
        switch (reader.ParseOrgLine(line, record)) {
        case SurveyRecordsReader::LineResult::Accepted: list.push_back(std::move(record)); break;
        case SurveyRecordsReader::LineResult::BadDate: ++result.nBadDates; break;
        case SurveyRecordsReader::LineResult::Skipped: break;
        }
    }
    // Fixes have to be in time order before they are paired. The stable sort keeps file order
    // among equal times, so the first of them in the file is the one that is placed.
    std::stable_sort(list.begin(), list.end(), [](const OrgRecord& a, const OrgRecord& b) { return a.nTime < b.nTime; });
    records.clear();
    result.base = reader.base;
    // A single fix has no partner, so the file counts as opened but gives no records.
    if (list.size() < 2)
        return result;
    std::size_t expected = list.size();
    // A list of n depths has n - 1 stars, which is the number of records interpolated before its
    // fix; adding the stars to the number of fixes allows for all of them in one allocation.
    for (const OrgRecord& r : list)
        expected += std::size_t(std::count(r.szDepthList.begin(), r.szDepthList.end(), '*'));
    records.reserve(expected);
    // The first fix has nothing before it to interpolate from. It is passed as the later one of a
    // swapped pair, and the pending-first flag makes the call place it alone.
    reader.PlaceRecordPair(list[1], list[0], records);
    for (std::size_t i = 0; i + 1 < list.size(); ++i)
        reader.PlaceRecordPair(list[i], list[i + 1], records);
    return result;
}

// ---- sampling file

void SamplingSettings::Normalise()
{
    // Written as a negated range test so that a value that is not a number also falls back to the
    // default.
    if (!(dTimeInterval >= 0.05 && dTimeInterval <= 10000.0))
        dTimeInterval = 5.0;
    if (!(dDistInterval >= 0.05 && dDistInterval <= 1000.0))
        dDistInterval = 5.0;
    if (nMarkInterval < 1 || nMarkInterval > 10000)
        nMarkInterval = 1;
}

SamplingReadResult ReadSamplingFile(const std::filesystem::path& path, SamplingFileContent& content)
{
    LineSource source(path.string());
    if (!source.isOpen())
        return SamplingReadResult::CannotOpen;
    std::string_view line;
    WorkRecord fields;
    const bool headerLine = source.next(line);
    if (headerLine) {
        fields.Split(line);
        // Compared as text: a missing field sorts before "VER1" and is refused, while "VER1" or
        // "VER2" passes.
        if (fields.Field(5).compare(kSamplingVersion) < 0)
            return SamplingReadResult::NotSamplingFile;
        content.settings.nSampleMode = int(toInt(fields.Field(1)));
        content.settings.dTimeInterval = platform::parseLeadingDouble(fields.Field(2));
        content.settings.nMarkInterval = int(toInt(fields.Field(3)));
        content.settings.dDistInterval = platform::parseLeadingDouble(fields.Field(4));
        content.settings.Normalise();
        content.bHeaderRead = true;
    } else if (source.atEnd()) {
        return SamplingReadResult::NotSamplingFile;
    }
    content.records.clear();
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // Dividing by a little less than the row size reserves slightly too much: 1.8 MB holds about
    // 10000 rows and reserves 11250. If the size cannot be read, the array simply grows as needed.
    content.records.reserve(ec ? 0 : std::size_t(size / 160)); // rows are about 180 bytes
    MidnightCache midnight;
    std::string previousName;
    bool first = true;
    // Unlike the survey record reader, this loop stops at the first empty line.
    while (source.next(line)) {
        fields.Split(line);
        std::int64_t day = 0, ofDay = 0;
        if (!midnight.get(fields.Field(field::kDate), day) || !ParseTimeOfDay(fields.Field(field::kTime), ofDay)) {
            ++content.nBadDates;
            continue;
        }
        const std::int64_t absolute = day * kCsPerSecond + ofDay;
        // The first row with a good date and time sets the origin; bad rows before it are only
        // counted.
        if (first) {
            first = false;
            DealTimeBase& base = content.base;
            base.szDate.assign(fields.Field(field::kDate));
            base.nBaseDay = day * kCsPerSecond;
            base.nBaseTime = absolute;
            base.nYear = int(toInt(fixedPart(base.szDate, 0, 4)));
            base.nMonth = int(toInt(fixedPart(base.szDate, 5, 2)));
            base.nDay = int(toInt(fixedPart(base.szDate, 8, std::string_view::npos)));
        }
        DealDeepStruct& r = content.records.emplace_back();
        r.szName.assign(fields.Field(field::kName));
        r.dX = ParseNumber(fields.Field(field::kNorth));
        r.dY = ParseNumber(fields.Field(field::kEast));
        r.dH = ParseNumber(fields.Field(field::kElevation));
        r.nDepth = MetresToCentimetres(ParseNumber(fields.Field(field::kDepth)));
        r.nTime = absolute - content.base.nBaseTime;
        // Anything other than exactly "0" counts as sampled.
        r.bSampled = fields.Field(field::kSampled) != "0";
        r.bNewPoint = r.szName != previousName;
        if (r.bNewPoint)
            previousName = r.szName;
    }
    return SamplingReadResult::Read;
}

struct RowPositioner::Impl {
    ConvertPar par;
    CConvert convert;
};

// The height fit is set up once here, so Position can be called for each row at little cost.
RowPositioner::RowPositioner(const ConvertPar& par) : m_impl(new Impl{par, {}})
{
    m_impl->convert.SetHeightFitParameters(par.dNiheA0, par.dNiheA1, par.dNiheA2, par.dNiheA3, par.dNiheA4,
                                           par.dNiheA5, par.dNiheX0, par.dNiheY0);
}

RowPositioner::~RowPositioner() { delete m_impl; }

void RowPositioner::Position(double x, double y, double h, double& latDms, double& lonDms, double& ellipsoidH)
{
    // The fitted correction depends on the plane position and has to be added to the height before
    // the conversion, which takes that height as input.
    if (m_impl->par.nUseNihe == 1) {
        double zeta = 0.0;
        m_impl->convert.GetHeightFitValue(x, y, &zeta);
        h += zeta;
    }
    double lat = 0.0, lon = 0.0;
    ellipsoidH = 0.0;
    // A failed conversion is not reported: latitude and longitude become zero and the row can
    // still be written.
    if (!m_impl->convert.LocalPlaneToWgs84(x, y, h, m_impl->par, &lat, &lon, &ellipsoidH))
        lat = lon = 0.0;
    latDms = CConvert::ConvertAngle(lat, false, 10);
    lonDms = CConvert::ConvertAngle(lon, false, 10);
}

namespace {

// The survey record lines in memory with, per point name, the indices of its lines in file order.
struct OrgLineIndex {
    // Owns the text that the lines and the map keys point into, so it must stay unchanged for as
    // long as the index is used.
    std::string bytes;
    std::vector<std::string_view> lines;
    std::unordered_map<std::string_view, std::vector<std::uint32_t>> byName;

    // The first line of this name at or after line `from`, or -1.
    long find(std::string_view name, std::size_t from) const
    {
        const auto it = byName.find(name);
        if (it == byName.end())
            return -1;
        const auto at = std::lower_bound(it->second.begin(), it->second.end(), std::uint32_t(from));
        return at == it->second.end() ? -1 : long(*at);
    }
};

bool loadOrgLines(const std::filesystem::path& path, OrgLineIndex& index)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec) || !platform::readFileBytes(path, index.bytes))
        return false;
    for (std::string_view line : platform::splitLines(index.bytes)) {
        if (line.empty())
            break; // an empty line ends a record file for its readers
        index.lines.push_back(line);
    }
    for (std::size_t k = 0; k < index.lines.size(); ++k) {
        const std::string_view line = index.lines[k];
        // The name is the text before the first comma; a line without a comma is its own name.
        index.byName[line.substr(0, std::min(line.find(','), line.size()))].push_back(std::uint32_t(k));
    }
    return true;
}

void appendRow(std::string& out, const DealDeepStruct& r, const WorkRecord& org, const DealTimeBase& base,
               RowPositioner& positioner)
{
    double lat = 0, lon = 0, ellipsoidH = 0;
    positioner.Position(r.dX, r.dY, r.dH, lat, lon, ellipsoidH);
    // Fields the record does not hold are copied from its survey line. Together with the values
    // written from the record they make 32 fields in fixed order, numbered from 0, with the depth
    // at 20 and the sample flag at 25; adding or dropping one would move all that follow.
    auto copy = [&](int from, int to) {
        for (int k = from; k <= to; ++k) {
            out += org.Field(k);
            out += ',';
        }
    };
    char buf[512];
    out += r.szName;
    out += ',';
    out += base.DateText(r.nTime);
    out += ',';
    out += base.TimeText(r.nTime);
    std::snprintf(buf, sizeof buf, ",%.10f,%.10f,%.3f,", lat, lon, ellipsoidH);
    out += buf;
    copy(6, 6);
    std::snprintf(buf, sizeof buf, "%.3f,%.3f,%.3f,", r.dX, r.dY, r.dH);
    out += buf;
    copy(10, 19);
    std::snprintf(buf, sizeof buf, "%.2f,", double(r.nDepth) / 100.0);
    out += buf;
    copy(21, 24);
    out += r.bSampled ? "1," : "0,";
    copy(26, 31);
    out += platform::kCrLf;
}

} // namespace

SamplingSaveResult SaveSamplingFile(const std::filesystem::path& orgPath, const std::filesystem::path& depPath,
                                    const SamplingSettings& settings, const DealTimeBase& base,
                                    const DealDeepRecords& records, RowPositioner& positioner)
{
    SamplingSaveResult result;
    OrgLineIndex org;
    // The survey lines are loaded before the target is opened, so a missing survey record file
    // stops the save without touching the sampling file.
    if (!loadOrgLines(orgPath, org)) {
        result.status = SamplingSaveStatus::NoSurveyFile;
        return result;
    }
    platform::ReplacingFile file;
    if (!file.open(depPath)) {
        result.status = SamplingSaveStatus::CannotCreate;
        return result;
    }
    char header[160];
    std::snprintf(header, sizeof header, "sampling,%d,%.2f,%d,%.2f,VER1,\r\n", settings.nSampleMode,
                  settings.dTimeInterval, settings.nMarkInterval, settings.dDistInterval);
    std::string out = header;
    WorkRecord fields;
    long current = -1;
    std::size_t cursor = 0;
    for (const DealDeepStruct& r : records) {
        const long at = org.find(r.szName, cursor);
        if (at < 0) {
            ++result.nUnwritten;
            continue;
        }
        // Neighbouring records often share a line, which is split only when it changes.
        if (at != current) {
            current = at;
            cursor = std::size_t(at);
            fields.Split(org.lines[std::size_t(at)]);
        }
        appendRow(out, r, fields, base, positioner);
        ++result.nWritten;
        // Written out in pieces of about 1 MiB, so a long survey is not held in memory as one
        // text.
        if (out.size() > (1u << 20)) {
            file.write(out);
            out.clear();
        }
    }
    if (!file.write(out) || !file.commit())
        result.status = SamplingSaveStatus::WriteFailed;
    return result;
}

std::filesystem::path SiblingFile(const std::filesystem::path& path, std::string_view extension)
{
    std::string text = path.string();
    // Cuts the three letters of the extension and keeps the dot: "line1.org" with "dep" becomes
    // "line1.dep". A path shorter than three characters becomes the extension alone.
    text.resize(text.size() >= 3 ? text.size() - 3 : 0);
    const std::filesystem::path lower = text + std::string(extension);
    std::string upper(extension);
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    std::error_code ec;
    // A pair made on Windows may carry its extensions in capitals.
    if (!std::filesystem::exists(lower, ec) && std::filesystem::exists(text + upper, ec))
        return text + upper;
    // Also the answer when neither spelling exists, so a new file gets the extension as it was
    // passed in.
    return lower;
}

bool IsSurveyRecordPath(const std::filesystem::path& path)
{
    std::string text = path.string();
    // Looks at the last five characters in lower case, so "LINE.ORG" is recognised through
    // "e.org".
    std::string tail = text.substr(text.size() >= 5 ? text.size() - 5 : 0);
    std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return tail.find(".org") != std::string::npos;
}

} // namespace postprocess
