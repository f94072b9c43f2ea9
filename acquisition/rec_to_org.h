#pragma once
// REC to ORG conversion: raw captures (a date line, then pairs of a GGA sentence and a "$SEREC"
// depth line) become survey record files by going through the survey's own fix and record path,
// with the open project's coordinate parameters, antenna offsets and time zone.
//
// A conversion never reaches the outside world: the writer's conversion flag (bConverting) is up
// for every record and flush, so the computer's clock is not set from old record times, and the
// record path sends no fix mark, fix-box command or user string. HRMS, VRMS, PDOP and VDOP stay
// empty (a GGA has none; the record path puts the HDOP in place of a missing PDOP, as it does for
// every GGA-only receiver). The survey's live state that the conversion disturbs is kept and put
// back at the end.
//
// Blocking file work on the user-interface thread, like the survey it borrows; run only while no
// survey is running.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "acquisition/survey_acquisition.h"

namespace acquisition {

// ---- the REC file

struct RecDate {
    int nYear = 0, nMonth = 0, nDay = 0;
};
// Line 1, trimmed: "DATE", any one separator, then YYYYMMDD.
std::optional<RecDate> ParseRecDateLine(std::string_view line);
// The depths of a "$SEREC" line in metres: the text from its 21st character without the line's last
// three, cut at commas, each piece centimetres (an empty piece 0). False when that text is empty.
bool ParseSerecDepths(std::string_view line, std::vector<double>& depths);

// ORG names: on the single-file page only a ".REC" ending (any case) is replaced; in a batch the
// last three characters always are.
std::optional<std::string> SingleOrgName(const std::string& rec);
std::string BatchOrgName(const std::string& rec);

// The date rule of a file's points: the GGA hour is UTC and the local hour is hour + zone (wrapped
// into 0..23); the date moves on one day at a point whose local hour is below the previous point's,
// i.e. where the capture passed local midnight. The file's first point keeps the date line's date,
// whatever its hour, in any zone east or west of UTC.
class RecDateRule {
public:
    void StartFile() { m_bFirstPoint = true; }
    // The local hour of a UTC hour; *advance is set when the date moves on one day.
    int LocalHour(int utcHour, int zone, bool* advance);

private:
    bool m_bFirstPoint = true;
    int m_nLastHour = 0;
};

// The next calendar day; the date unchanged when it is no valid date.
RecDate NextDay(RecDate date);

// ---- the conversion

enum class RecFileStatus {
    Converted,
    RecUnreadable, // the REC file could not be opened
    SameAsRec,     // the ORG file is the REC file itself: refused
    Kept,          // the ORG file existed and the user kept it
};

struct RecFileOutcome {
    RecFileStatus status = RecFileStatus::Converted;
    std::filesystem::path rec, org;
    int nPoints = 0; // GGA and depth pairs handed to the record path
};

class CRecToOrgConverter {
public:
    // Asked before an existing ORG file is replaced; true replaces it.
    using ConfirmReplace = std::function<bool(const std::filesystem::path& org)>;

    CRecToOrgConverter(CSurveyAcquisition& survey, SurveyFrameRefs frame);

    // Converts the pairs in order. Each ORG file and its running copy start afresh; both are
    // flushed to disk before the next file.
    std::vector<RecFileOutcome> Convert(const std::vector<std::pair<std::filesystem::path, std::filesystem::path>>& pairs,
                                        const ConfirmReplace& confirm);

    // One GGA and its depths (metres) through the fix and record path into `org`; false when the
    // GGA does not decode. Exposed for the benchmark; Convert sets up and restores the state.
    bool ConvertPoint(std::string_view gga, const std::vector<double>& depths, const std::filesystem::path& org);

private:
    struct SavedState;
    RecFileOutcome convertFile(const std::filesystem::path& rec, const std::filesystem::path& org,
                               const ConfirmReplace& confirm);
    void flushRecords();
    void setLiveValues();

    CSurveyAcquisition& m_survey;
    SurveyFrameRefs m_frame;
    RecDateRule m_dateRule;
};

} // namespace acquisition
