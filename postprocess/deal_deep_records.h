#pragma once
// The sounding series of the sampling editor and its two files: the survey record file (.org) it
// is read from, and the sampling file (.dep) it is saved to and read back from.
//
// Units: depths are whole centimetres and times centiseconds after the first record of the file.
// Every conversion from the files' metres and seconds rounds to the nearest unit, so a depth or a
// time survives any number of saves and reads unchanged (truncation would lose 1 cm on 1.15 m and
// keep losing it at each cycle).
//
// Texts (point names, copied fields) are kept as the files' GBK bytes: they are only compared and
// written back, and the display converts them when it shows them.
//
// Calendar times are local time (mktime/localtime_r), as the files hold the local clock. Everything
// here runs on the caller's thread and blocks on the file system.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "postprocess/huge_page_allocator.h"

struct ConvertPar;

namespace postprocess {

struct DealDeepStruct {
    std::string szName; // field 0 of the survey record line (GBK bytes)
    double dX = 0.0;    // grid north, m
    double dY = 0.0;    // grid east, m
    double dH = 0.0;    // height, m
    std::int32_t nDepth = 0;   // cm, positive down
    std::int64_t nTime = 0;    // cs after the first record of the file
    std::int32_t bNewPoint = 0;     // first record of a fix (name differs from the record before)
    std::int32_t bSampled = 0;      // a result sounding
    std::int32_t bInterpolated = 0; // placed between two fixes by the reader; not stored
};

using DealDeepRecords = std::vector<DealDeepStruct, HugePageAllocator<DealDeepStruct>>;

// Metres to whole centimetres and seconds to centiseconds, rounded to the nearest.
std::int32_t MetresToCentimetres(double metres);
std::int64_t SecondsToCentiseconds(double seconds);

// Where the series' times start: the first record's absolute time and its midnight (both cs since
// 1970, local time) and its date.
struct DealTimeBase {
    std::int64_t nBaseTime = 0;
    std::int64_t nBaseDay = 0;
    int nYear = 0, nMonth = 0, nDay = 0;
    std::string szDate; // field 1 of the first record, as it stands

    // "%04d-%02d-%02d" of the local date at series time t (a series may pass midnight).
    std::string DateText(std::int64_t t) const;
    // "%02d:%02d:%05.2f" of the local time of day at series time t.
    std::string TimeText(std::int64_t t) const;
};

// Local midnight of a valid calendar date (year 1900 or later) in seconds since 1970; false for a
// date the calendar does not have (month 13, 31 February).
bool LocalMidnight(int year, int month, int day, std::int64_t& seconds);
// "y-m-d" and "h:m:s.ss" as the files write them: absolute centiseconds, local time. The date's
// parts are read at the fixed positions of "%04d-%02d-%02d"; false when it is no date.
bool ParseDateTime(std::string_view date, std::string_view time, std::int64_t& centiseconds);
// Centiseconds after midnight of "h:m:s.ss" read at its fixed positions; false when it is no time
// of day.
bool ParseTimeOfDay(std::string_view time, std::int64_t& centiseconds);

// ---- survey record file

// One line of a survey record file as the reader needs it.
struct OrgRecord {
    std::int64_t nTime = 0; // cs after the first accepted line
    std::string szName;
    double dX = 0.0, dY = 0.0, dH = 0.0;
    std::string szDepthList; // field 20: the depths since the previous fix, "*"-joined, in metres
    std::int32_t nFixDepth = 0; // field 21, cm
};

struct SurveyRecordsReader {
    enum class LineResult { Accepted, Skipped, BadDate };

    DealTimeBase base;
    bool bFirstRecordPending = true;
    std::string szLastName = "_";
    DealDeepStruct work; // reused from record to record
    bool bHaveBase = false;

    // Parses one line (without its line end); Skipped for too few fields or a date or time that is
    // not three parts, BadDate for three numbers that are no calendar date or time of day.
    LineResult ParseOrgLine(std::string_view line, OrgRecord& out);
    // Places the soundings between two neighbouring records and then the later record.
    void PlaceRecordPair(const OrgRecord& earlier, const OrgRecord& later, DealDeepRecords& out);

private:
    // The last date's midnight: mktime is slow and a day's file has one or two dates.
    int m_cachedYear = -1, m_cachedMonth = -1, m_cachedDay = -1;
    bool m_cachedValid = false;
    std::int64_t m_cachedMidnight = 0;
};

struct SurveyRecordsResult {
    bool bOpened = false;
    int nBadDates = 0; // lines skipped for an impossible date or time
    DealTimeBase base;
};

// Reads a survey record file into records: sorted by time, the depths recorded between two fixes
// spread over the interval between them. Lines with an impossible date are skipped and counted.
SurveyRecordsResult ReadSurveyRecords(const std::filesystem::path& path, DealDeepRecords& records);

// ---- sampling file

struct SamplingSettings {
    int nSampleMode = 2; // 0 time, 1 distance, 2 marks
    double dTimeInterval = 5.0;
    int nMarkInterval = 1;
    double dDistInterval = 5.0;

    // Values outside what the sampling dialog accepts become its defaults (a mark interval below 1
    // would divide by zero).
    void Normalise();
};

enum class SamplingReadResult { Read, CannotOpen, NotSamplingFile };

struct SamplingFileContent {
    SamplingSettings settings;
    bool bHeaderRead = false;
    int nBadDates = 0; // rows skipped for an impossible date or time
    DealTimeBase base;
    DealDeepRecords records;
};

// Reads a sampling file (header "sampling,...,VER1," or later version); the header's settings are
// brought into the dialog's ranges. Rows with an impossible date or time are skipped and counted.
SamplingReadResult ReadSamplingFile(const std::filesystem::path& path, SamplingFileContent& content);

// Turns a record's grid position into latitude and longitude (packed dd.mmss) and ellipsoidal
// height through the project's coordinate system, with the height fitting when it is on.
class RowPositioner {
public:
    explicit RowPositioner(const ConvertPar& par);
    ~RowPositioner();
    RowPositioner(const RowPositioner&) = delete;
    RowPositioner& operator=(const RowPositioner&) = delete;
    void Position(double x, double y, double h, double& latDms, double& lonDms, double& ellipsoidH);

private:
    struct Impl;
    Impl* m_impl;
};

enum class SamplingSaveStatus { Saved, NoSurveyFile, CannotCreate, WriteFailed };

struct SamplingSaveResult {
    SamplingSaveStatus status = SamplingSaveStatus::Saved;
    std::size_t nWritten = 0;
    // Records whose point name is not found in the survey record file at or after the line of the
    // record before them: they have no line to take their copied fields from.
    std::size_t nUnwritten = 0;
};

// Writes the sampling file: the header, then one row per record in array order, each taking the
// untouched fields of the first survey record line of its name at or after the line of the record
// before it. The file is written beside the target and renamed over it, so a failure leaves the old
// file as it was.
SamplingSaveResult SaveSamplingFile(const std::filesystem::path& orgPath, const std::filesystem::path& depPath,
                                    const SamplingSettings& settings, const DealTimeBase& base,
                                    const DealDeepRecords& records, RowPositioner& positioner);

// The other file of a pair: the path less its last three characters followed by "dep" or "org" (or
// "DEP", "ORG" when only that one exists).
std::filesystem::path SiblingFile(const std::filesystem::path& path, std::string_view extension);
// True when the last five characters of the path hold ".org" in any case (a Windows-made LINE1.ORG
// is a survey record file too).
bool IsSurveyRecordPath(const std::filesystem::path& path);

} // namespace postprocess
