/*
 * Turns REC files, made of GGA and SEREC line pairs, into ORG files by replaying the pairs through
 * the survey's own record path. Convert saves the survey and frame state that the replay
 * overwrites, runs convertFile for each pair of paths and puts the state back. convertFile takes
 * the date from the first line and hands each GGA line with its depths to ConvertPoint, which
 * builds the fix and calls RecordSurveyPoint. The current fix, the previous fix and the pending
 * depths are shared with live work, and the depths are touched under g_DepthDataMutex.
 */
#include "acquisition/rec_to_org.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <system_error>

#include "acquisition/formatted_text.h"
#include "acquisition/string_table.h"
#include "devices/solution_texts.h"
#include "platform/c_number.h"
#include "platform/text.h"
#include "project/date_checks.h"
#include "project/gbk_text.h"
#include "project/number_text.h"
#include "project/plane_geometry.h"
#include "shell/app_globals.h"

namespace acquisition {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kGgaWord = "$GPGGA,";
constexpr std::string_view kSerecWord = "$SEREC";
// The depths of a SEREC line begin at character 20, and the last three characters do not belong to
// them.
constexpr std::size_t kSerecDepthStart = 20;
constexpr std::size_t kSerecTail = 3;

std::string upper(std::string_view text)
{
    std::string out(text);
    // The parameter is unsigned char because toupper is undefined for a negative char, which a
    // byte above 127 can be.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::toupper(c); });
    return out;
}

struct GgaSolution {
    std::string_view text;
    int code;
    bool differential; // the differential age becomes 3
};

GgaSolution ggaSolution(int quality)
{
    namespace t = devices::solution_text;
    switch (quality) {
    case 0: return {t::kInvalid, 0, false};
    case 1: return {t::kSingle, 5, false};
    case 2: return {t::kDifferential, 6, true};
    case 4: return {t::kFixed, 10, true};
    // Whatever is not 0, 1, 2 or 4 counts as float, so qualities 3 and 5 both give code 9.
    default: return {t::kFloat, 9, true};
    }
}

} // namespace

std::optional<RecDate> ParseRecDateLine(std::string_view line)
{
    const std::string_view t = project::TrimWhiteSpace(line);
    // The minimum of 13 is DATE, one separator that is not checked, and eight digits. "DATE
    // 20190731" gives 2019, 7 and 31, and text after the digits is ignored.
    if (!t.starts_with("DATE") || t.size() < 13)
        return std::nullopt;
    // "2019XX07" would read as month 0: a date of eight digits that is no day of the calendar is no
    // date line, and the records keep the date they have.
    const std::string_view digits = t.substr(5, 8);
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const RecDate date{project::ParseInt(digits.substr(0, 4)), project::ParseInt(digits.substr(4, 2)),
                       project::ParseInt(digits.substr(6, 2))};
    if (!project::IsCalendarDate(date.nYear, date.nMonth, date.nDay))
        return std::nullopt;
    return date;
}

// Returns false with depths empty for a line under 24 characters, which has no room for a depth.
// Otherwise the middle part is split at its commas and divided by 100: "1234,567" gives 12.34 and
// 5.67. At least one depth results, and a trailing comma adds one more entry.
bool ParseSerecDepths(std::string_view line, std::vector<double>& depths)
{
    depths.clear();
    if (line.size() <= kSerecDepthStart + kSerecTail)
        return false;
    std::string_view text = line.substr(kSerecDepthStart, line.size() - kSerecDepthStart - kSerecTail);
    while (true) {
        const std::size_t comma = text.find(',');
        depths.push_back(platform::parseLeadingDouble(text.substr(0, comma)) / 100.0);
        if (comma == std::string_view::npos)
            break;
        text.remove_prefix(comma + 1);
    }
    return true;
}

// The extension is matched in any letter case, so "A.rec" gives "A.org"; a name with another
// ending gives nullopt.
std::optional<std::string> SingleOrgName(const std::string& rec)
{
    if (rec.size() < 4 || upper(std::string_view(rec).substr(rec.size() - 4)) != ".REC")
        return std::nullopt;
    return rec.substr(0, rec.size() - 4) + ".org";
}

// Swaps the last three characters without looking at them, so the caller must pass a name with a
// three-letter extension. A name shorter than that gives just "org".
std::string BatchOrgName(const std::string& rec)
{
    return rec.substr(0, rec.size() >= 3 ? rec.size() - 3 : 0) + "org";
}

// An hour smaller than the one before means that local midnight has passed. With zone 8, UTC 15
// gives 23 and UTC 16 then gives 0, which sets advance. The first point has no earlier hour to
// compare with and leaves advance false.
int RecDateRule::LocalHour(int utcHour, int zone, bool* advance)
{
    int hour = (utcHour + zone) % 24;
    // The remainder keeps the sign of a negative sum: UTC 3 in zone -5 gives -2, which becomes 22.
    if (hour < 0)
        hour += 24;
    *advance = !m_bFirstPoint && hour < m_nLastHour;
    m_bFirstPoint = false;
    m_nLastHour = hour;
    return hour;
}

RecDate NextDay(RecDate date)
{
    using namespace std::chrono;
    // year_month_day arithmetic through sys_days needs a real date, so one outside the calendar
    // comes back unchanged. For a real one the ends of months and years carry over: 2019-12-31
    // gives 2020-01-01.
    if (!project::IsCalendarDate(date.nYear, date.nMonth, date.nDay))
        return date;
    const year_month_day ymd{year(date.nYear), month(unsigned(date.nMonth)), day(unsigned(date.nDay))};
    const year_month_day next{sys_days(ymd) + days(1)};
    return {int(next.year()), int(unsigned(next.month())), int(unsigned(next.day()))};
}

// What the conversion changes of the survey and the frame, put back at its end.
struct CRecToOrgConverter::SavedState {
    OutGpsData fix;
    fs::path recordFile;
    int nSounderType = 0;
    int bConverting = 0;
    PreviousFix prevFix;
    LastSurveyPoint lastPoint;
    int nPointNumber = 0;
    GpsReceiveData receiveData;
    std::vector<double> fixDepths, hfDepths;
    double dCurrentDepth = 0;
    int bSounderDataSeen = 0;
    // An empty optional marks a key that was absent, so that the restore erases it instead of
    // leaving an empty text behind.
    std::vector<std::pair<std::string, std::optional<std::string>>> liveValues;
};

CRecToOrgConverter::CRecToOrgConverter(CSurveyAcquisition& survey, SurveyFrameRefs frame)
    : m_survey(survey), m_frame(frame)
{
}

namespace {

// The live rows a converted record takes its texts from.
constexpr std::string_view kLiveKeys[] = {text::kDate, text::kEllHeight, text::kHeight, text::kSolution, text::kHrms,
                                          text::kVrms, text::kPdop,      text::kHdop,   text::kVdop,     text::kVisible};

} // namespace

std::vector<RecFileOutcome> CRecToOrgConverter::Convert(const std::vector<std::pair<fs::path, fs::path>>& pairs,
                                                        const ConfirmReplace& confirm)
{
    project::ProjectSettings& s = m_frame.data.m_ProjectSettings;
    SavedState saved;
    saved.fix = m_survey.m_CurrentFix;
    saved.recordFile = m_survey.m_strRecordFile;
    saved.nSounderType = s.nSounderType;
    saved.bConverting = s.bConverting;
    saved.prevFix = m_survey.m_PrevFix;
    saved.lastPoint = m_survey.m_LastGps1Point;
    saved.nPointNumber = m_survey.m_nGPS1PotNum;
    saved.receiveData = m_survey.m_gps1Text.m_receiveData;
    {
        // The lock covers just the copying and ends with this block, since ConvertPoint takes the
        // same mutex for each point.
        std::lock_guard lock(g_DepthDataMutex);
        saved.fixDepths = m_frame.state.m_arrPendingDepths;
        saved.hfDepths = m_frame.state.m_arrPendingDepthsHigh;
    }
    saved.dCurrentDepth = m_frame.state.m_dCurrentDepth;
    saved.bSounderDataSeen = m_frame.state.m_bDepthReceived;
    for (std::string_view key : kLiveKeys) {
        const auto it = m_frame.state.m_mapLiveValues.find(std::string(key));
        saved.liveValues.emplace_back(std::string(key), it == m_frame.state.m_mapLiveValues.end()
                                                            ? std::nullopt
                                                            : std::optional<std::string>(it->second));
    }

    // Sounder type 0 makes the record path take the depths handed to it; the flag keeps the
    // writer off the clock and the record path off the ports for the whole conversion.
    s.nSounderType = 0;
    s.bConverting = 1;

    std::vector<RecFileOutcome> outcomes;
    // A refused pair yields an outcome too, so the results line up one to one with the pairs.
    for (const auto& [rec, org] : pairs)
        outcomes.push_back(convertFile(rec, org, confirm));

    m_survey.m_CurrentFix = saved.fix;
    m_survey.m_strRecordFile = saved.recordFile;
    m_survey.m_PrevFix = saved.prevFix;
    m_survey.m_LastGps1Point = saved.lastPoint;
    m_survey.m_nGPS1PotNum = saved.nPointNumber;
    m_survey.m_gps1Text.m_receiveData = saved.receiveData;
    {
        std::lock_guard lock(g_DepthDataMutex);
        m_frame.state.m_arrPendingDepths = saved.fixDepths;
        m_frame.state.m_arrPendingDepthsHigh = saved.hfDepths;
    }
    m_frame.state.m_dCurrentDepth = saved.dCurrentDepth;
    m_frame.state.m_bDepthReceived = saved.bSounderDataSeen;
    for (auto& [key, value] : saved.liveValues) {
        if (value)
            m_frame.state.m_mapLiveValues[key] = *value;
        else
            m_frame.state.m_mapLiveValues.erase(key);
    }
    s.nSounderType = saved.nSounderType;
    s.bConverting = saved.bConverting;
    return outcomes;
}

// Passes no new records. convertFile calls it before the points, to clear out what was waiting,
// and after them, to send the converted ones out before the next file or the restore.
void CRecToOrgConverter::flushRecords()
{
    m_frame.files.WriteOrgRecords({}, {}, true, true);
}

// The three refusals come before the first change: until they have passed, no file is removed and
// no survey state is touched. The whole REC file is in memory by then as well.
RecFileOutcome CRecToOrgConverter::convertFile(const fs::path& rec, const fs::path& org, const ConfirmReplace& confirm)
{
    RecFileOutcome outcome{RecFileStatus::Converted, rec, org, 0};
    std::error_code ec;
    // equivalent gives false when the target does not exist yet, so the normalised paths are
    // compared too. Without this test the removal below could delete the source itself.
    if (fs::equivalent(rec, org, ec) || rec.lexically_normal() == org.lexically_normal())
        return {RecFileStatus::SameAsRec, rec, org, 0};
    std::string bytes;
    if (!fs::is_regular_file(rec, ec) || !platform::readFileBytes(rec, bytes))
        return {RecFileStatus::RecUnreadable, rec, org, 0};
    // With no confirm callback an existing target is kept.
    if (fs::exists(org, ec) && !(confirm && confirm(org)))
        return {RecFileStatus::Kept, rec, org, 0};

    // Records still waiting for a file (the live file among them) go out and their files close
    // before the target and its running copy are started afresh.
    flushRecords();
    fs::remove(org, ec);
    fs::remove(project::RunningCopyOf(org), ec);

    const std::vector<std::string_view> lines = platform::splitLines(bytes);
    // Without a usable date line the fix keeps its date, which is the live one or that of the last
    // point converted before.
    if (!lines.empty())
        if (const std::optional<RecDate> date = ParseRecDateLine(lines[0])) {
            OutGpsData& f = m_survey.m_CurrentFix;
            f.nYear = date->nYear, f.nMonth = date->nMonth, f.nDay = date->nDay;
        }
    m_dateRule.StartFile();
    // Each file is a track of its own: speed, heading and the latency's pull come from its own
    // points, not from the live receiver's last RMC/VTG nor from the previous file's last fix.
    m_survey.m_gps1Text.m_receiveData.rmc.valid = 0;
    m_survey.m_gps1Text.m_receiveData.vtg.valid = 0;
    m_survey.m_PrevFix.bValid = 0;
    std::vector<double> depths;
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
        // Cutting to the length of the word first keeps the upper-casing short, and a shorter line
        // simply fails to match.
        if (!upper(lines[i].substr(0, kGgaWord.size())).starts_with(kGgaWord))
            continue;
        const std::string_view depthLine = lines[++i];
        if (!upper(depthLine.substr(0, kSerecWord.size())).starts_with(kSerecWord))
            continue;
        if (!ParseSerecDepths(depthLine, depths))
            continue;
        // The index already stands on the depth line, so the GGA line is one back. The count is of
        // sentences ConvertPoint accepted, not of what RecordSurveyPoint reports.
        if (ConvertPoint(lines[i - 1], depths, org))
            ++outcome.nPoints;
    }
    flushRecords();
    return outcome;
}

// Must run once the fix is final and before RecordSurveyPoint. Each key written here has to be in
// kLiveKeys too, or Convert would not put the live text back.
void CRecToOrgConverter::setLiveValues()
{
    const OutGpsData& f = m_survey.m_CurrentFix;
    auto set = [&](std::string_view key, const FormattedText& value) {
        m_frame.state.m_mapLiveValues[std::string(key)].assign(value.view());
    };
    set(text::kDate, FormatText("%04d-%02d-%02d", f.nYear, f.nMonth, f.nDay));
    set(text::kEllHeight, FormatText("%.3f", f.dEllHeight));
    set(text::kHeight, FormatText("%.3f", f.dH));
    m_frame.state.m_mapLiveValues[std::string(text::kSolution)] = f.strSolution;
    set(text::kHdop, FormatText("%.2f", f.dHDOP));
    set(text::kVisible, FormatText("%d", f.nGpsShown));
    // A GGA carries none of these: the record leaves them empty rather than take the live fix's.
    for (std::string_view key : {text::kHrms, text::kVrms, text::kPdop, text::kVdop})
        m_frame.state.m_mapLiveValues[std::string(key)].clear();
}

// Returns false when the line does not parse as a GGA sentence or is out of range; the depths are
// already handed over then, and the next point replaces them. The steps after that build on each
// other: plane position, height fit, latency, antenna height, local time, heading and the offset
// to the survey point.
bool CRecToOrgConverter::ConvertPoint(std::string_view ggaLine, const std::vector<double>& depths, const fs::path& org)
{
    {
        std::lock_guard lock(g_DepthDataMutex);
        m_frame.state.m_arrPendingDepths.assign(depths.begin(), depths.end());
        // A REC record holds one set of depths, so both frequencies' lists get the same values.
        m_frame.state.m_arrPendingDepthsHigh.assign(depths.begin(), depths.end());
    }
    m_frame.state.m_dCurrentDepth = depths.empty() ? 0.0 : depths.front();
    m_frame.state.m_bDepthReceived = 1;
    if (m_survey.m_strRecordFile != org)
        m_survey.m_strRecordFile = org;

    if (m_survey.m_gps1Text.ParseSentence(ggaLine) != CNMEA0183::kGga || m_survey.m_gps1Text.OutOfRange())
        return false;
    const GpsGgaData& gga = m_survey.m_gps1Text.m_receiveData.gga;
    const project::ProjectSettings& s = m_frame.data.m_ProjectSettings;
    const ConvertPar& par = m_frame.project.m_ConvertPar;
    OutGpsData& f = m_survey.m_CurrentFix;

    // Southern and western positions become negative, as does a value with any letter other than N
    // or E.
    f.dLatitude = gga.ns == 'N' ? gga.latitude : -gga.latitude;
    f.dLongitude = gga.ew == 'E' ? gga.longitude : -gga.longitude;
    // GGA gives the altitude above the geoid, so adding the separation yields the ellipsoidal
    // height: 12.5 and 8.3 make 20.8.
    f.dEllHeight = gga.altitude + gga.geoidSeparation;
    CopyReceiverTime(f.tmTime, gga.time);
    f.strBaseId.assign(gga.stationId.view());
    f.dHDOP = gga.hdop;
    f.dPDOP = f.dVDOP = f.dHRMS = f.dVRMS = 0;
    f.nDiffState = gga.differentialAge;
    const GgaSolution solution = ggaSolution(gga.quality);
    f.strSolution.assign(solution.text);
    f.nSolution = solution.code;
    if (solution.differential)
        f.nDiffState = 3;

    CConvert& c = m_survey.m_Converter;
    c.SetEllipsoid(par.dDa, par.dDf);
    c.SetProjectionParameters(par.dTx, par.dTy, par.dTCenter, par.dTK, par.dTLat, par.dTHeight, par.dTAzimuth,
                              par.dTLon1, par.dTLon2, par.dTLat1, par.dTLat2);
    c.BLToPlane(par.nTMode, f.dLatitude, f.dLongitude, &f.dProjX, &f.dProjY);
    f.dProjH = f.dEllHeight;
    // The bare projection stays in dProjX and dProjY; the steps below work on these local values.
    double x = 0, y = 0, h = 0;
    c.Wgs84ToLocalPlane(f.dLatitude, f.dLongitude, f.dEllHeight, par, &x, &y, &h);
    if (par.nUseNihe) {
        c.SetHeightFitParameters(par.dNiheA0, par.dNiheA1, par.dNiheA2, par.dNiheA3, par.dNiheA4, par.dNiheA5,
                                 par.dNiheX0, par.dNiheY0);
        double zeta = 0;
        // The fit is evaluated at the local x and y, so it has to follow the plane conversion.
        c.GetHeightFitValue(x, y, &zeta);
        h -= zeta;
    }
    // The sounder's latency moves the point back towards the previous fix of the conversion.
    const double d = s.dSounderDelay;
    if (d != 0 && m_survey.m_PrevFix.bValid) {
        // The delay acts as a fraction of the step between fixes: from 100 to 110 with a delay of
        // 0.2 gives 108. The first point of a file has no valid previous fix and stays where it
        // is.
        x = m_survey.m_PrevFix.x + (x - m_survey.m_PrevFix.x) * (1 - d);
        y = m_survey.m_PrevFix.y + (y - m_survey.m_PrevFix.y) * (1 - d);
    }
    // Taken off before dAntH is set, so the antenna height kept in the previous fix is the reduced
    // one.
    h -= s.GPS1Anth;
    f.dAntX = f.dX = x;
    f.dAntY = f.dY = y;
    f.dAntH = f.dH = h;

    bool advance = false;
    f.tmTime.hour = m_dateRule.LocalHour(gga.time.hour, static_cast<int>(s.dGMTTime), &advance);
    if (advance) {
        // The fix keeps its date from point to point, so each midnight in a file moves it one day
        // further.
        const RecDate next = NextDay({f.nYear, f.nMonth, f.nDay});
        f.nYear = next.nYear, f.nMonth = next.nMonth, f.nDay = next.nDay;
    }
    f.nGpsUsed = gga.satellites;
    if (f.nGpsShown == 0)
        f.nGpsShown = gga.satellites;
    f.dSpeed = m_survey.GetCurrentSpeed();
    // The heading must be set before the rotation below, which turns the boat offsets by it.
    f.dHeading = m_survey.GetCurrentHeading();

    struct P {
        double X = 0, Y = 0;
    } out;
    project::RotatePlanePoint(f.dHeading, P{s.GPS1Offsetx, s.GPS1Offsety}, P{s.GPS1SurveyOffsetx, s.GPS1SurveyOffsety},
                              P{f.dAntX, f.dAntY}, out);
    f.dX = out.X;
    f.dY = out.Y;
    // Heights need no rotation, just the difference of the offsets: 0.5 for the survey point and
    // 2.0 for the antenna lower dH by 1.5, while dAntH stays.
    f.dH += s.GPS1SurveyOffseth - s.GPS1Offseth;

    setLiveValues();
    int recorded = 0;
    m_survey.RecordSurveyPoint(&recorded);
    // Replaced last, so that the latency step above still saw the earlier fix. It holds the
    // antenna position and not the survey point, because that step works on antenna coordinates.
    m_survey.m_PrevFix = {f.dAntX, f.dAntY, f.dAntH, f.tmTime, f.nYear, f.nMonth, f.nDay, 1};
    m_survey.m_PrevFix.time.flag = 0;
    return true;
}

} // namespace acquisition
