// Recording: the record of every accepted GPS1 fix, the decision which fixes are survey points,
// their names and fix marks, the record files by sounder type, and new record files.
#include "acquisition/survey_acquisition.h"

#include <cmath>
#include <cstdio>
#include <mutex>

#include "acquisition/formatted_text.h"
#include "acquisition/sounder_mark.h"
#include "acquisition/string_table.h"
#include "platform/angles.h"
#include "platform/message_ids.h"
#include "platform/system_clock.h"
#include "project/gps_date.h"
#include "project/ifstream_in08.h"
#include "project/number_text.h"
#include "project/point_name.h"
#include "shell/app_globals.h"

namespace acquisition {

namespace {

using platform::kPi;

// Depths "%.3f" joined with "*", then "#" and the depth mode.
void joinDepths(std::string& column, const std::vector<double>& depths, int mode)
{
    // An empty list still gets its mode. Depths 1.5 and 2.25 in mode 1 give "1.500*2.250#1", and
    // no depths give "#1". FormatUserOutput cuts the column at this "#".
    column.clear();
    char item[64];
    for (std::size_t i = 0; i < depths.size(); ++i) {
        std::snprintf(item, sizeof item, i ? "*%.3f" : "%.3f", depths[i]);
        column.append(item);
    }
    std::snprintf(item, sizeof item, "#%d", mode);
    column.append(item);
}

// The survey point a fix became, as the interval tests measure from it.
void remember(LastSurveyPoint& point, const OutGpsData& f)
{
    point.strName.assign(f.strPointName);
    point.x = f.dX, point.y = f.dY, point.h = f.dH;
    point.time = f.tmTime;
    point.time.flag = 0;
    point.nYear = f.nYear, point.nMonth = f.nMonth, point.nDay = f.nDay;
    point.bValid = 1;
}

} // namespace

// Sounder types whose fixes writeRecordFiles writes twice, once with the high-frequency depths and
// once with the low-frequency ones.
bool IsDualFrequencySounder(int type)
{
    return type == kSounderBraxeDual || type == kSounderHy1620 || type == kSounderOdomDual || type == kSounderDeso30 ||
           type == kSounderKundsen320m || type == kSounderBathy500df;
}

// Decides how StartNewRecordFile names the main record file. The set differs from
// IsDualFrequencySounder: it adds the single Braxe type and leaves out HY1620 and DESO30, so a new
// sounder type has to be considered for each list separately.
bool NamesHighFrequencyFile(int type)
{
    return type == kSounderBraxeSingle || type == kSounderBraxeDual || type == kSounderOdomDual ||
           type == kSounderKundsen320m || type == kSounderBathy500df;
}

void CSurveyAcquisition::fixDate(const OutGpsData& f, int& year, int& month, int& day) const
{
    // A year of 4 or less counts as no date from the receiver. A fix still holding year 0
    // therefore takes the date from the clock below.
    if (f.nYear > 4) {
        year = f.nYear, month = f.nMonth, day = f.nDay;
        return;
    }
    // Today in the project's time, as the record's time of day is kept; the machine's zone is
    // another place's.
    const std::time_t now = platform::currentTime() + project::ZoneOffsetSeconds(settings().dGMTTime);
    // The project's offset is already added to now, so the split must be the UTC one; localtime
    // would shift it a second time. With an offset of 28800 seconds, 20:00 UTC becomes 04:00 and
    // the date is the next day's.
    std::tm local{};
    gmtime_r(&now, &local);
    year = local.tm_year + 1900, month = local.tm_mon + 1, day = local.tm_mday;
}

// The columns both receivers fill alike from their fix and their live rows (titles followed by
// `suffix`). Date and heights come from the fix being recorded, not from the live rows, which are
// refreshed only after recording.
void CSurveyAcquisition::fillFixColumns(project::OrgFileStruct& r, const OutGpsData& f, int format,
                                        std::string_view suffix)
{
    using namespace text;
    // Without a live row the column keeps what the previous record had, because the record is a
    // member refilled in place for each fix, not a fresh one.
    auto fromLive = [&](std::string& column, std::string_view title) {
        char key[64];
        // snprintf returns the length it wanted, not the length it wrote, so the view below is
        // capped at the 63 characters the buffer can hold.
        const int n = std::snprintf(key, sizeof key, "%.*s%.*s", int(title.size()), title.data(), int(suffix.size()),
                                    suffix.data());
        if (const std::string* v = live(std::string_view(key, std::size_t(std::min(n, int(sizeof key) - 1)))))
            column.assign(*v);
    };
    int year, month, day;
    fixDate(f, year, month, day);
    r.strDate = FormatText("%d-%02d-%02d", year, month, day);
    // The width 05 includes the point and two decimals, so 9 h 5 min 7.5 s gives "09:05:07.50".
    // ReadOrgFileTime relies on two-digit parts at fixed places when it reads a time back.
    r.strTime = FormatText("%02d:%02d:%05.2f", f.tmTime.hour, f.tmTime.minute, f.tmTime.seconds);
    r.strLat = FormatText("%.10f", CConvert::ConvertAngle(f.dLatitude * kPi / 180, false, 10));
    r.strLon = FormatText("%.10f", CConvert::ConvertAngle(f.dLongitude * kPi / 180, false, 10));
    // GLL and RMC sentences carry no height. The columns are emptied rather than written as
    // "0.000", which would pass for a measured height, and emptying them also drops values left
    // from an earlier record.
    if (format != kFormatGll && format != kFormatRmc) {
        r.strEllipsoidH = FormatText("%.3f", f.dEllHeight);
        r.strH = FormatText("%.3f", f.dH);
    } else {
        r.strEllipsoidH.clear();
        r.strH.clear();
    }
    r.strX = FormatText("%.3f", f.dX);
    r.strY = FormatText("%.3f", f.dY);
    fromLive(r.strSolution, kSolution);
    fromLive(r.strHRMS, kHrms);
    fromLive(r.strVRMS, kVrms);
    fromLive(r.strPDOP, kPdop);
    fromLive(r.strHDOP, kHdop);
    fromLive(r.strVDOP, kVdop);
    fromLive(r.strSatellites, kVisible);
    r.strHeading = FormatText("%.2f", f.dHeading);
    r.strSpeed = FormatText("%.2f", f.dSpeed);
}

void CSurveyAcquisition::fillSettingColumns(project::OrgFileStruct& r, const ReceiverRecordSettings& c)
{
    r.strAntennaH = FormatText("%.3f", c.antennaHeight);
    r.strCondition = FormatText("%d", c.condition);
    r.strMode.assign(c.mode == 0 ? "TIME" : c.mode == 1 ? "DISTANCE" : c.mode == 2 ? "SPACE" : "");
    // The interval's meaning follows the mode: a time of 10 gives "10", a distance of 5 gives
    // "5.00". Mode 2 has no interval because its points come from manual requests.
    if (c.mode == 0)
        r.strInterval = FormatText("%d", c.time);
    else if (c.mode == 1)
        r.strInterval = FormatText("%.2f", c.distance);
    else
        r.strInterval.clear();
    r.strReserved.clear();
    // The offsets are taken by position: 0 to 2 are the antenna's x, y and h, 3 to 5 the survey
    // point's. The brace lists in BuildGps1Record and BuildGps2Record must keep this order.
    r.strAntOffsetX = FormatText("%.3f", c.offsets[0]);
    r.strAntOffsetY = FormatText("%.3f", c.offsets[1]);
    r.strAntOffsetH = FormatText("%.3f", c.offsets[2]);
    r.strPtOffsetX = FormatText("%.3f", c.offsets[3]);
    r.strPtOffsetY = FormatText("%.3f", c.offsets[4]);
    r.strPtOffsetH = FormatText("%.3f", c.offsets[5]);
}

// Fills the record from the current fix, the settings and the pending depths, and returns the
// verdict of CheckRecordFields. Mark and point name are not set here, since they depend on the
// decision RecordSurveyPoint takes afterwards.
int CSurveyAcquisition::BuildGps1Record()
{
    project::OrgFileStruct& r = m_Gps1Record;
    const OutGpsData& f = m_CurrentFix;
    const auto& s = settings();
    const auto& c = s.SaveConfig;
    fillFixColumns(r, f, s.nGPS1Format, "");
    // A PDOP of practically zero means none was delivered, so HDOP stands in: 0.9 gives "0.90".
    // This must follow fillFixColumns, which writes the same column from the live row.
    if (f.dPDOP < 1e-5)
        r.strPDOP = FormatText("%.2f", f.dHDOP);
    fillSettingColumns(r, {s.GPS1Anth, c.GPS1Condition, c.GPS1Mode, c.GPS1Time, c.GPS1Dis,
                           {s.GPS1Offsetx, s.GPS1Offsety, s.GPS1Offseth, s.GPS1SurveyOffsetx,
                            s.GPS1SurveyOffsety, s.GPS1SurveyOffseth}});
    // For the single Braxe sounder and the dual-frequency types this column is provisional:
    // writeRecordFiles replaces it with the depths of one frequency before writing.
    joinDepths(r.strDepthList, m_frame.state.m_arrPendingDepths, c.DeepMode);
    // The state's depth is the fallback; the live row below overrides it when there is one.
    r.strDepth = FormatText("%.3f", m_frame.state.m_dCurrentDepth);
    if (const std::string* v = live("水 深2"))
        r.strDepth.assign(*v);
    if (const std::string* v = live("水 深3"))
        r.strDepth3.assign(*v);
    if (const std::string* v = live("水 深4"))
        r.strDepth4.assign(*v);
    r.strResidual = FormatText("%.3f", double(f.fResidual));
    return CheckRecordFields(r);
}

int CSurveyAcquisition::BuildGps2Record(int inStep)
{
    project::OrgFileStruct& r = m_Gps2Record;
    const auto& s = settings();
    const auto& c = s.SaveConfig;
    fillFixColumns(r, m_Gps2Fix, s.nGPS2Format, "2");
    // In step with GPS1 the record carries GPS1's recording rule.
    fillSettingColumns(r, {s.GPS2Anth, inStep ? c.GPS1Condition : c.GPS2Condition, inStep ? c.GPS1Mode : c.GPS2Mode,
                           inStep ? c.GPS1Time : c.GPS2Time, inStep ? c.GPS1Dis : c.GPS2Dis,
                           {s.GPS2Offsetx, s.GPS2Offsety, s.GPS2Offseth, s.GPS2SurveyOffsetx,
                            s.GPS2SurveyOffsety, s.GPS2SurveyOffseth}});
    return CheckRecordFields(r);
}

// Writes a GPS2 record for each fix that passes the checks, marked 1 for a survey point and 0
// otherwise. In step, decision and name are GPS1's, so GPS1 must have handled its fix first. When
// a check fails, recorded is left untouched, so the caller has to set it beforehand.
void CSurveyAcquisition::RecordGps2Point(int* recorded, int gps1Decision, int inStep)
{
    if (!CheckGps2Quality() || !BuildGps2Record(inStep))
        return;
    const auto& s = settings();
    const auto& c = s.SaveConfig;
    OutGpsData& f = m_Gps2Fix;
    project::OrgFileStruct& r = m_Gps2Record;
    int decision;
    if (inStep) {
        decision = gps1Decision;
    } else if (c.GPS2Mode == 2) {
        decision = m_frame.state.m_bManualRecord;
        // Reading the request uses it up; left standing, it would turn each later fix into a point
        // as well.
        m_frame.state.m_bManualRecord = 0;
    } else {
        decision = IsGps2RecordDue();
    }
    *recorded = decision;
    r.strMark.assign(1, decision ? '1' : '0');
    if (decision && !inStep) {
        // The suffix goes onto a copy because MakePointName takes the stem from the settings;
        // changing the project's own would rename GPS1's files and points. It must match the "_2"
        // that noteRecordStem appends.
        project::ProjectSettings named = s;
        named.SaveConfig.strSaveFileName += "_2";
        project::PointNameDepth depth{m_frame.state.m_dCurrentDepth, m_frame.state.m_bDepthReceived != 0};
        f.strPointName = project::MakePointName(named, depth, c.nGPS2GetPtNameMode, m_nGPS2PotNum);
        noteRecordStem(true);
        // Comes after the naming, since remember copies the point name along with the position.
        remember(m_LastGps2Point, f);
    }
    // In step no name was made for the GPS2 fix, so the record carries the GPS1 point's name and
    // the two can be paired.
    r.strPtName.assign(inStep ? m_CurrentFix.strPointName : f.strPointName);
    r.strAntennaH = FormatText("%.3f", s.GPS2Anth);
    m_frame.files.WriteOrgRecords(m_strRecordFile2, r, true, false);
}

// The receiver whose counter named the last point: the project settings file keeps that counter.
void CSurveyAcquisition::noteRecordStem(bool gps2)
{
    std::string& stem = m_frame.data.m_szLastRecordStem;
    const std::string& base = settings().SaveConfig.strSaveFileName;
    const std::string_view suffix = gps2 ? "_2" : "";
    // Assigned only when it changes: a steady survey allocates nothing per point.
    if (stem.size() == base.size() + suffix.size() && stem.starts_with(base) && stem.ends_with(suffix))
        return;
    stem.assign(base).append(suffix);
}

void CSurveyAcquisition::noteIncompleteRecord()
{
    const int format = settings().nGPS1Format;
    // Told once and only for GLL and RMC, the formats whose records lack heights; with other
    // formats an incomplete record is dropped without a message.
    if (m_bIncompleteNoted || (format != kFormatGll && format != kFormatRmc))
        return;
    m_bIncompleteNoted = 1;
    m_host.Prompt(text::kNoHeightsNoRecords, 2);
}

// Takes one GPS1 fix through quality check, record, decision, naming, marks to the devices, and
// files. The order matters: the name must exist before the sounder mark and remember use the fix,
// and the mark column before the record is written.
void CSurveyAcquisition::RecordSurveyPoint(int* recorded)
{
    // Both early returns leave recorded, the manual request and the new-file flag as they were, so
    // a request made during a poor fix is honoured at the next accepted one.
    if (!CheckGps1Quality())
        return;
    if (!BuildGps1Record()) {
        noteIncompleteRecord();
        return;
    }
    const auto& s = settings();
    const auto& c = s.SaveConfig;
    OutGpsData& f = m_CurrentFix;
    project::OrgFileStruct& r = m_Gps1Record;
    // With automatic line change on and the vessel off the line, a fix can still be decided a
    // point, but it gets no new name and no sounder mark.
    const bool betweenLines = m_bAutoLineChange == 1 && m_bOnSurveyLine == 0;

    int decision;
    if (c.GPS1Mode == 2) {
        decision = m_frame.state.m_bManualRecord;
        m_frame.state.m_bManualRecord = 0;
    } else if (m_frame.state.m_bManualRecord) {
        // In the time and distance modes a manual request adds a point at once, without asking the
        // interval test. In mode 2 above, the request is the only ordinary source of points.
        decision = 1;
        m_frame.state.m_bManualRecord = 0;
    } else {
        decision = IsGps1RecordDue();
    }
    // Set by StartNewRecordFile: the first record built after it becomes a point whatever the mode
    // or interval says, and the flag is then used up.
    if (m_bNewRecordFile) {
        m_bNewRecordFile = 0;
        decision = 1;
    }
    *recorded = decision;

    if (decision) {
        r.strMark.assign(1, '1');
        if (!betweenLines) {
            project::PointNameDepth depth{m_frame.state.m_dCurrentDepth, m_frame.state.m_bDepthReceived != 0};
            f.strPointName = project::MakePointName(s, depth, c.nGPS1GetPtNameMode, m_nGPS1PotNum);
            noteRecordStem(false);
        }
        // Converted records are history: nothing of them goes to the sounder or the ports.
        const bool live = s.bConverting == 0;
        if (!betweenLines && live) {
            const shell::SurveyFrameState& state = m_frame.state;
            const MarkDepths depths{state.m_dCurrentDepth, state.m_fDepthHigh, state.m_fDepthLow};
            m_host.SendMarkToSounderApp(SounderMark(s.nSounderType, f, depths));
        }
        // Unlike the sounder mark, the fix box command also goes out between lines.
        if (s.nFixboxUse && live)
            m_frame.ports.m_portMarkOut.SendCommand(s.szfixcommand);
        // Done between lines too, so the next interval is measured from this fix rather than from
        // the last one on the line.
        remember(m_LastGps1Point, f);
        if (s.nUseDefStrUse && live && m_frame.ports.m_portUserString.IsThreadAlive())
            m_frame.ports.m_portUserString.WriteString(FormatUserOutput(r));
    } else {
        r.strMark.assign(1, '0');
    }
    r.strPtName.assign(f.strPointName);
    if (decision) {
        // The window gets the address of the member record, which the next fix overwrites, so it
        // must copy what it wants to keep. At this moment the depth list is still the one
        // BuildGps1Record joined, not that of a single frequency.
        if (const platform::HWND scan = m_host.PointScanWindow())
            platform::sendMessage(scan, platform::msg::WM_POINT_RECORDED, reinterpret_cast<platform::WPARAM>(&r), 0);
    }
    r.strAntennaH = FormatText("%.3f", s.GPS1Anth);
    writeRecordFiles(decision != 0, betweenLines);
}

// The main record file without its extension and, for the types listed, without the last two
// characters of its name: "survey7XY.abc" becomes "survey7XY", then "survey7". The name is
// expected to have an extension, since the cut is made at the last dot of the whole path.
std::filesystem::path CSurveyAcquisition::recordBaseName() const
{
    std::string base = m_strRecordFile.string();
    const std::size_t dot = base.rfind('.');
    if (dot != std::string::npos)
        base.resize(dot);
    const int t = settings().nSounderType;
    if ((t == kSounderBraxeSingle || t == kSounderBraxeDual || t == kSounderHy1620 || t == kSounderOdomDual ||
         t == kSounderKundsen320m || t == kSounderBathy500df) &&
        base.size() >= 2)
        base.resize(base.size() - 2);
    return base;
}

// The sounder type picks the files: one per channel, the high-frequency file, the high and low
// pair, or the plain file. Only the plain file leaves out fixes between lines.
void CSurveyAcquisition::writeRecordFiles(bool surveyPoint, bool betweenLines)
{
    const auto& s = settings();
    project::OrgFileStruct& r = m_Gps1Record;
    const int type = s.nSounderType;
    // The channel files need the sounder switched on as well; with it off, this type falls through
    // to the plain file. The branches below look at the type alone.
    if (s.nSounderUse && type == kSounderBraxeMultiChannel) {
        writeChannelRecords();
        return;
    }
    if (type == kSounderBraxeSingle) {
        {
            // Joining and clearing under one lock keeps a depth added by another holder of the
            // lock in between from being cleared unwritten. The block ends before the file is
            // written, so the lock is not held during disk work.
            std::lock_guard lock(g_DepthDataMutex);
            joinDepths(r.strDepthList, m_frame.state.m_arrPendingDepthsHigh, s.SaveConfig.DeepMode);
            m_frame.state.m_arrPendingDepthsHigh.clear();
            r.strDepth = FormatText("%.3f", m_frame.state.m_dCurrentDepth);
        }
        // In a conversion the main file name is used as it stands, without deriving a
        // high-frequency name from it.
        const auto file = s.bConverting ? m_strRecordFile : project::HighFrequencyFileOf(recordBaseName());
        m_frame.files.WriteOrgRecords(file, r, true, false);
        return;
    }
    if (IsDualFrequencySounder(type)) {
        const auto base = recordBaseName();
        // Both files share one record, so the high depths must be written before the low ones
        // replace them in the column. Each list is emptied once joined, so a depth goes into one
        // record only.
        joinDepths(r.strDepthList, m_frame.state.m_arrPendingDepthsHigh, s.SaveConfig.DeepMode);
        m_frame.state.m_arrPendingDepthsHigh.clear();
        m_frame.files.WriteOrgRecords(project::HighFrequencyFileOf(base), r, true, false);
        joinDepths(r.strDepthList, m_frame.state.m_arrPendingDepthsLow, s.SaveConfig.DeepMode);
        m_frame.state.m_arrPendingDepthsLow.clear();
        m_frame.files.WriteOrgRecords(project::LowFrequencyFileOf(base), r, false, false);
        return;
    }
    if (!betweenLines)
        m_frame.files.WriteOrgRecords(m_strRecordFile, r, true, false);
}

namespace {

// What a channel's file and record need of its stored record, copied under the store lock without
// the samples.
struct ChannelValues {
    int channel = 0;
    double x = 0, y = 0, z = 0, depth = 0;
};

bool storedChannel(devices::MultiChnDataManager& store, int index, ChannelValues& out)
{
    // The stored record is read only while the lock is held, and the caller gets a copy. For a
    // missing or disabled channel out stays unchanged and the result is false.
    std::lock_guard lock(store.Lock());
    const devices::MultiChnRecord* r = store.StoredAt(index);
    if (!r || !r->enabled)
        return false;
    out = {r->ChnID, r->x, r->y, r->z, r->depth};
    return true;
}

} // namespace

// One record per enabled channel of the multi-channel store that delivered since the sounder last
// fell silent, each to its channel's file: the GPS1 record with the channel's transducer position
// and depth, and the channel's offsets when the layout has an entry at the record's position.
void CSurveyAcquisition::writeChannelRecords()
{
    const project::MultiChnConfig& layout = settings().MultiChn;
    devices::MultiChnDataManager& store = m_frame.state.m_MultiChnData;
    // Committed before the count is taken, so the loop runs over the store as the commit left it.
    store.CommitChannels();
    const auto& c = settings().SaveConfig;
    const int count = store.GetRecordCount();
    for (int i = 0; i < count; ++i) {
        ChannelValues channel;
        // The store is read by position i, but pending data is asked for by channel number; the
        // two need not agree.
        if (!storedChannel(store, i, channel) || !store.HasPending(channel.channel))
            continue;
        // A fresh copy for each channel, so one channel's position and offsets reach neither the
        // next channel nor the GPS1 record.
        project::OrgFileStruct r = m_Gps1Record;
        r.strX = FormatText("%.4f", channel.x);
        r.strY = FormatText("%.4f", channel.y);
        r.strH = FormatText("%.4f", channel.z);
        // One depth with four decimals, such as "12.3456", without the "#" and mode that
        // joinDepths adds.
        r.strDepthList = FormatText("%.4f", channel.depth);
        // The layout is matched by position, not by channel number. Both limits are tested because
        // ChnNum is kept apart from the list's real length; past either one, the GPS1 offsets stay
        // in the record.
        if (i < layout.ChnNum && i < int(layout.Channels.size())) {
            const project::MultiChnChannel& entry = layout.Channels[std::size_t(i)];
            r.strPtOffsetX = FormatText("%.3f", entry.levelOffset);
            r.strPtOffsetY = FormatText("%.3f", entry.levelYOffset);
            r.strPtOffsetH = FormatText("%.3f", layout.VerticalOffset);
        }
        m_frame.files.WriteOrgRecords(
            project::ChannelRecordFile(m_frame.data.m_szDataFolder, c.strSaveFileName, c.nGPS1PtNo, channel.channel),
            r, true, false);
    }
}

void CSurveyAcquisition::UpdateChannelFlags()
{
    const auto& s = settings();
    devices::MultiChnDataManager& store = m_frame.state.m_MultiChnData;
    for (const project::MultiChnChannel& entry : s.MultiChn.Channels)
        store.SetChannelEnabled(entry.ChnID, entry.bUsed ? 1 : 0);
    // The windows receive the address of the project's own layout, not a copy, so they see later
    // changes to it. The other message argument is 1 when a multi-channel sounder is in use and 0
    // otherwise.
    const auto config = reinterpret_cast<platform::WPARAM>(&settings().MultiChn);
    const platform::LPARAM multiChannel = s.nSounderUse && (s.nSounderType == kSounderBraxeMultiChannel || s.nSounderType == kSounderJapanFathomix);
    const shell::SurveyFrameState& state = m_frame.state;
    for (platform::HWND window : {state.m_pChartView, state.m_hDataView, state.m_hDepthTraceWnd})
        if (window)
            platform::sendMessage(window, platform::msg::WM_DEPTH_DATA, config, multiChannel);
}

int CSurveyAcquisition::GetChannelColor(int n) const
{
    return int(settings().MultiChn.ChannelColor(n));
}

// A new record file: the line number is saved with the settings, the file joins the track list,
// and GPS2 records go to the file of the same line.
void CSurveyAcquisition::registerNewRecordFile()
{
    auto& s = settings();
    const auto& c = s.SaveConfig;
    m_frame.files.WriteProjectSettings(m_frame.data.m_szProjectFolder, m_frame.project.m_szProjectFileName, s);
    // nameChannelFiles has already listed the files of this type, so adding the main name here
    // would list one of them twice.
    if (s.nSounderType != kSounderBraxeMultiChannel)
        m_frame.data.m_arrRecordFiles.push_back(m_strRecordFile);
    m_frame.files.WriteRecordList(m_frame.project.m_szAdjustFolder / project::kTrackSelectFileName);
    if (s.nGPS2Use && c.GPS2Collect)
        m_strRecordFile2 = project::Gps2RecordFile(m_frame.data.m_szDataFolder, c.strSaveFileName, c.nGPS1PtNo);
}

// The files of the enabled stored channels for the current line number, in store order, up to the
// first that exists; the missing ones join the track list. The main name is the last one formed;
// false when no channel gave one.
bool CSurveyAcquisition::nameChannelFiles()
{
    const auto& c = settings().SaveConfig;
    devices::MultiChnDataManager& store = m_frame.state.m_MultiChnData;
    const int count = store.GetRecordCount();
    bool named = false;
    for (int i = 0; i < count; ++i) {
        ChannelValues channel;
        if (!storedChannel(store, i, channel))
            continue;
        named = true;
        m_strRecordFile = project::ChannelRecordFile(m_frame.data.m_szDataFolder, c.strSaveFileName, c.nGPS1PtNo,
                                                     channel.channel);
        std::error_code ec;
        // Stopping leaves the existing file as the main name, which is how StartNewRecordFile sees
        // that this line number is taken and tries the next.
        if (std::filesystem::exists(m_strRecordFile, ec))
            break;
        m_frame.data.m_arrRecordFiles.push_back(m_strRecordFile);
    }
    return named;
}

// Looks for the first free line number from the current one up: at 3, with files for 3 and 4
// present, it settles on 5. Only then are settings and track list written, because both carry the
// number or name found.
void CSurveyAcquisition::StartNewRecordFile()
{
    auto& s = settings();
    auto& c = s.SaveConfig;
    const auto& folder = m_frame.data.m_szDataFolder;
    const int type = s.nSounderType;
    for (int guard = 0; guard < 100000; ++guard) {
        if (NamesHighFrequencyFile(type)) {
            m_strRecordFile = project::HighFrequencyRecordFile(folder, c.strSaveFileName, c.nGPS1PtNo);
        } else if (type == kSounderBraxeMultiChannel) {
            if (!nameChannelFiles())
                break; // no enabled channel stored yet: no file to name, the line number stays
        } else {
            m_strRecordFile = project::Gps1RecordFile(folder, c.strSaveFileName, c.nGPS1PtNo);
        }
        // With an error code, exists does not throw; a check that fails reads as no such file and
        // ends the search.
        std::error_code ec;
        if (!std::filesystem::exists(m_strRecordFile, ec))
            break;
        ++c.nGPS1PtNo;
    }
    registerNewRecordFile();
    m_frame.files.WriteOrgRecords({}, project::OrgFileStruct{}, true, true);
    m_frame.files.WriteOrgRecords({}, project::OrgFileStruct{}, false, true);
    // Point counting starts again with each new file, for both receivers.
    m_nGPS1PotNum = m_nGPS2PotNum = 0;
    m_bNewRecordFile = 1;
}

// Builds the line for the user port from a list of item numbers. Format "0:2:3" with separator ","
// gives "P7,500.000,300.000," and a line end: the separator also follows the last item. A number
// outside 0 to 8 adds only its separator.
std::string CSurveyAcquisition::FormatUserOutput(project::OrgFileStruct record) const
{
    // "1.500*2.250#1" gives "1.500*2.250"; a list without "#" gives no depths.
    const std::size_t hash = record.strDepthList.find('#');
    const std::string depths = hash == std::string::npos ? std::string() : record.strDepthList.substr(0, hash);
    // In the order of kUserOutputItems, which the user-string dialog lists.
    const std::string* items[9] = {&record.strPtName, &record.strTime, &record.strX,
                                   &record.strY,      &record.strLat,  &record.strLon,
                                   &depths,           &record.strH,    &record.strEllipsoidH};
    std::string out;
    std::string_view format = settings().szUseDefStrFormat;
    while (true) {
        const std::size_t colon = format.find(':');
        const std::string_view token = format.substr(0, colon);
        // An empty token ends the list, so "0::3" yields item 0 only and an empty format yields
        // just the line end.
        if (token.empty())
            break;
        const int index = project::ParseInt(token);
        if (index >= 0 && index < 9)
            out += *items[index];
        out += settings().szUseDefStrInter;
        if (colon == std::string_view::npos)
            break;
        format.remove_prefix(colon + 1);
    }
    out += "\r\n";
    return out;
}

// Takes date and time from the first non-empty line of a record file: "P1,2024-03-05,09:05:07.50"
// gives 2024, 3, 5 and 9, 5, 7, the fraction of the second being dropped. True means only that
// such a line was found, not that its fields held a valid date.
bool CSurveyAcquisition::ReadOrgFileTime(const std::filesystem::path& path, CalendarDate* date, GpsTimeOfDay* time)
{
    project::ifstream_in08 in;
    if (!in.open(path))
        return false;
    char line[501];
    line[0] = '\0';
    while (!in.eof()) {
        in.getline(line, sizeof line);
        if (line[0])
            break;
    }
    in.close();
    if (!line[0])
        return false;
    const std::string_view text(line);
    auto field = [&](int n) {
        std::size_t start = 0;
        for (int i = 0; i < n; ++i) {
            start = text.find(',', start);
            if (start == std::string_view::npos)
                return std::string_view();
            ++start;
        }
        // For the last field find returns npos; the count is then far too large and substr limits
        // it to the end of the text.
        return text.substr(start, text.find(',', start) - start);
    };
    auto part = [](std::string_view f, std::size_t from, std::size_t count) {
        // substr throws when the start lies beyond the end, so a short or missing field gives an
        // empty part here instead.
        return from < f.size() ? f.substr(from, count) : std::string_view();
    };
    const std::string_view d = field(1), t = field(2);
    date->nYear = project::ParseInt(part(d, 0, 4));
    date->nMonth = project::ParseInt(part(d, 5, 2));
    date->nDay = project::ParseInt(part(d, 8, 2));
    time->hour = project::ParseInt(part(t, 0, 2));
    time->minute = project::ParseInt(part(t, 3, 2));
    time->seconds = project::ParseInt(part(t, 6, 2));
    return true;
}

} // namespace acquisition
