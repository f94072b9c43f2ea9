/*
 * Hands port messages to the survey's handlers, clears its fix and depth state, and turns fixes
 * into the titled texts of the live value map. UpdateVisibleSatellites copies the GPS1 decoder's
 * satellite table into the current fix, while UpdateGpsInfoValues reads finished fixes, so it
 * shows whatever they hold when it is called. Both write through setLive, with GPS2 rows told
 * apart by a "2" after the title. A full reset and a stale depth share ForgetDepth, so both leave
 * the same "no depth" state.
 */
#include "acquisition/survey_acquisition.h"

#include <cmath>
#include <cstdio>
#include <mutex>

#include "acquisition/formatted_text.h"
#include "acquisition/string_table.h"
#include "devices/format_degree_dms.h"
#include "platform/message_ids.h"
#include "shell/app_globals.h"
#include "shell/prompt_message.h"

namespace acquisition {

// Unlike the other host services, whose defaults do nothing or return an empty handle, this one
// works without being overridden.
void SurveyHost::Prompt(std::string_view text, int level)
{
    ShowPromptMessage(text, level);
}

// The counters, guidance records and window handles are bound by reference to the frame's own, so
// the frame must outlive the survey and a change on either side is seen by both.
CSurveyAcquisition::CSurveyAcquisition(SurveyFrameRefs frame, SurveyHost& host)
    : m_nGPS1PotNum(frame.data.m_nGPS1PtCount), m_nGPS2PotNum(frame.data.m_nGPS2PtCount),
      m_Stakeout(frame.state.m_LayoutInfo), m_LineLock(frame.state.m_NavInfo),
      m_hStakeoutPane(frame.state.m_hLayoutWnd), m_hNavPane(frame.state.m_hNavWnd), m_frame(frame), m_host(host)
{
    m_CurrentDate = {frame.state.m_nYear, frame.state.m_nMonth, frame.state.m_nDay};
    m_DeviceTables.BuildDeviceTables();
    m_DeviceTables.LoadGpsDefFile(frame.project.m_szUserFileFolder);
    m_DeviceTables.LoadSounderDef(frame.project.m_szUserFileFolder);
    ResetPositionData();
    // One tick a second is what lets the silence limits, counted in ticks, be read as seconds: a
    // limit of 15 is 15 s. The interval is set here but the timer is not started.
    m_watchdog.setInterval(1000);
    QObject::connect(&m_watchdog, &QTimer::timeout, [this] { OnTimer(TIMER_DATA_WATCHDOG); });
    // Capturing this is sound because both timers are members and cannot outlive the survey.
    QObject::connect(&m_pressureCommands, &QTimer::timeout, [this] { sendNextPressureCommand(); });
    // The smoothing windows never hold more than their count; room for the largest is made once.
    m_arrPositionWindow.reserve(64);
    m_arrHeadingWindow.reserve(64);
}

CSurveyAcquisition::~CSurveyAcquisition()
{
    // Done in the destructor's body, while the members still exist, since the port handlers work
    // on them.
    unregisterReceiver();
}

platform::LRESULT CSurveyAcquisition::onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam)
{
    namespace m = platform::msg;
    switch (msg) {
    case m::WM_PORT_GPS1: return OnGps1Data(wParam, lParam);
    case m::WM_PORT_GPS2: return OnGps2Data(wParam, lParam);
    case m::WM_PORT_COMPASS: return OnCompassData(wParam, lParam);
    case m::WM_PORT_PRESSURE: return OnPressureData(wParam, lParam);
    case m::WM_PORT_TILT: return OnTiltData(wParam, lParam);
    case m::WM_PORT_STATE: return OnPortState(wParam, lParam);
    default: return 0;
    }
}

// An emptied row keeps its key with an empty text, which live() tells apart from a title that is
// absent (null).
void CSurveyAcquisition::setLive(std::string_view title, std::string_view value)
{
    // Titles are short (no allocation for the key); a value reuses the room of the previous one.
    auto it = m_frame.state.m_mapLiveValues.find(std::string(title));
    if (it == m_frame.state.m_mapLiveValues.end())
        m_frame.state.m_mapLiveValues.emplace(std::string(title), std::string(value));
    else
        it->second.assign(value);
}

// The format must hold exactly one conversion, for a double; setLiveI needs one for an int.
void CSurveyAcquisition::setLiveF(std::string_view title, const char* format, double value)
{
    setLive(title, FormatText(format, value));
}

void CSurveyAcquisition::setLiveI(std::string_view title, const char* format, int value)
{
    setLive(title, FormatText(format, value));
}

// The pointer leads into the map: the next setLive of the same title changes the text behind it,
// so copy what must last.
const std::string* CSurveyAcquisition::live(std::string_view title) const
{
    auto it = m_frame.state.m_mapLiveValues.find(std::string(title));
    return it == m_frame.state.m_mapLiveValues.end() ? nullptr : &it->second;
}

void CSurveyAcquisition::ResetPositionData()
{
    m_CurrentFix.ResetPosition();
    // GPS2's receiving flag tells that its port has spoken at all; a new project does not change that.
    const int gps2Receiving = m_Gps2Fix.bReceiving;
    m_Gps2Fix.ResetPosition();
    m_Gps2Fix.bReceiving = gps2Receiving;
    // HasGps2Position and Gps2Delivering answer false from here until a GPS2 position is taken
    // again.
    m_bGps2PositionValid = 0;
    ForgetDepth();
    m_compassData.Reset();
    m_CompassRecord = {};
    m_nSounderBytes = 0;
}

void CSurveyAcquisition::ForgetDepth()
{
    {
        // The lock covers the waiting samples and the current depths together, so another holder
        // of the mutex never finds the lists emptied but an old depth still standing.
        std::lock_guard lock(g_DepthDataMutex);
        m_frame.state.m_arrPendingDepths.clear();
        m_frame.state.m_arrPendingDepthsHigh.clear();
        m_frame.state.m_arrPendingDepthsLow.clear();
        m_frame.state.m_dCurrentDepth = 0;
        m_frame.state.m_fDepthHigh = m_frame.state.m_fDepthLow = 0;
    }
    m_frame.state.m_MultiChnData.ForgetValues();
    m_frame.state.m_bDepthReceived = 0;
    // Set to the limit, not to 0: the depth counts as silent at once, where 0 would make it look
    // fresh for another 15 ticks.
    m_nTicksSinceDepth = kSounderSilentTicks;
    m_DepthRhythm.Forget();
}

// A depth's age is kept twice, in watchdog ticks and in the rhythm's clock times; both must be
// renewed together.
void CSurveyAcquisition::NoteDepthArrived()
{
    m_nTicksSinceDepth = 0;
    m_DepthRhythm.Arrived(m_now());
}

void CSurveyAcquisition::DropStaleDepth()
{
    if (m_DepthRhythm.Stale(m_now()))
        ForgetDepth();
}

FormattedText SatelliteCountText(int highestSystem, int gps, int glonass, int beidou)
{
    // The highest system fixes the form, even if a lower one has no satellites: (2, 8, 0, 5) gives
    // "8+0+5(GP+GL+BD)".
    switch (highestSystem) {
    case 2: return FormatText("%d+%d+%d(GP+GL+BD)", gps, glonass, beidou);
    case 1: return FormatText("%d+%d(GPS+GLO)", gps, glonass);
    case 0: return FormatText("%d", gps);
    default: return FormattedText();
    }
}

void CSurveyAcquisition::UpdateVisibleSatellites()
{
    const auto& table = m_gps1Text.m_receiveData.satellites.table1;
    int count[3] = {0, 0, 0};
    // Every entry is overwritten, empty ones too, so a satellite that has left the table does not
    // linger in the fix.
    for (std::size_t i = 0; i < kSatelliteEntries; ++i) {
        SatelliteEntry& e = m_CurrentFix.arrSatellites[i];
        e.nNumber = table[i].number;
        e.nElevation = table[i].elevation;
        e.nAzimuth = table[i].azimuth;
        e.nSnr = table[i].snr;
        e.nSystem = table[i].constellation;
        // A number of 0 or less marks an unused entry. The range check on the system also keeps
        // the index inside count.
        if (e.nNumber > 0 && e.nSystem >= 0 && e.nSystem <= 2)
            ++count[e.nSystem];
    }
    OutGpsData& f = m_CurrentFix;
    // The shown figure never falls below the used one: 7 in the table with 9 used shows 9. Without
    // table entries for a system its earlier figure stays.
    if (count[0] > 0)
        f.nGpsShown = std::max(count[0], f.nGpsUsed);
    if (count[1] > 0)
        f.nGloShown = std::max(count[1], f.nGloUsed);
    if (count[2] > 0)
        f.nBdsShown = std::max(count[2], f.nBdsUsed);
    // Chosen from the table's counts, not from the shown figures, which may be older.
    const int highest = count[2] > 0 ? 2 : count[1] > 0 ? 1 : count[0] > 0 ? 0 : -1;
    setLive(kestrova::strings::k61303, SatelliteCountText(highest, f.nGpsShown, f.nGloShown, f.nBdsShown));
}

namespace {

bool heightsKnown(int format)
{
    return format != kFormatGll && format != kFormatRmc; // they carry no height
}

} // namespace

// The per-fix rows of the position, time, motion and base station. The date and heights come from
// the fix itself, so a record built from the same fix agrees with them.
void CSurveyAcquisition::UpdateGpsInfoValues()
{
    using namespace text;
    const OutGpsData& f = m_CurrentFix;
    const auto& s = settings();
    setLive(kCurrentLine, FormatText("%s%d", s.SaveConfig.strSaveFileName.c_str(), s.SaveConfig.nGPS1PtNo));
    setLive(kPointName, f.strPointName);
    // The hemisphere letter carries the sign, so the angle is written without one.
    auto hemisphereRow = [&](std::string_view title, double angle, const char* positive, const char* negative) {
        char dms[kDegreeDmsSize];
        // An angle below 0.00001, exact zero included, takes the negative letter.
        const char* hemisphere = angle >= 0.00001 ? positive : negative;
        setLive(title, FormatText("%s%s", FormatDegreeDms(std::fabs(angle), dms), hemisphere));
    };
    hemisphereRow(kLongitude, f.dLongitude, " E", " W");
    hemisphereRow(kLatitude, f.dLatitude, " N", " S");
    // The seconds are padded to five characters with two decimals: 7.5 is shown as 07.50.
    setPositionRows(f, s.nGPS1Format, "", "%02d:%02d:%05.2f");
    setLive(kSpeed, SpeedText(f.dSpeed, m_frame.state.m_nSpeedUnit));
    setLiveF(kCourse, "%.5f", f.dHeading);
    // The base station is known once a reference-station message gave a position (a base of zeros
    // is never stored).
    const bool base = f.dBaseLat != 0 || f.dBaseLon != 0;
    auto baseDistanceTo = [&](std::string_view title, const OutGpsData& receiver) {
        if (!base) {
            setLive(title, kNoBase);
            return;
        }
        double azimuth = 0, distance = 0;
        // A plane distance between projected coordinates. Both receivers are measured from the
        // base held in the GPS1 fix.
        CConvert::CalcAzimuthDistance(f.dBaseX, f.dBaseY, receiver.dProjX, receiver.dProjY, &azimuth, &distance);
        setLiveF(title, "%.3f", distance);
    };
    baseDistanceTo(kBaseDistance, f);
    baseDistanceTo(kBaseDistance2, m_Gps2Fix);
    // Emptied with each update, so guidance worked out for an earlier fix does not stand beside
    // the new position.
    for (std::string_view title : {kTargetDistance, kStartDistance, kEndDistance, kTargetDirection})
        setLive(title, "");
    // The GPS2 rows are thus also refreshed at the pace of the GPS1 updates.
    if (s.nGPS2Use)
        updateGps2InfoValues();
}

// The grid position, heights, date and time rows of a receiver; suffix follows each title.
void CSurveyAcquisition::setPositionRows(const OutGpsData& f, int format, std::string_view suffix,
                                         const char* timeFormat)
{
    using namespace text;
    auto set = [&](std::string_view title, std::string_view value) {
        setLive(std::string(title) + std::string(suffix), value);
    };
    auto setF = [&](std::string_view title, double value) { set(title, FormatText("%.3f", value)); };
    set(kEllHeight, "");
    set(kHeight, "");
    // Both height rows were blanked just before, so a format without heights leaves them empty
    // instead of showing an earlier height or a zero.
    if (heightsKnown(format)) {
        setF(kEllHeight, f.dEllHeight);
        setF(kHeight, f.dH);
    }
    setF(kGridX, f.dX);
    setF(kGridY, f.dY);
    set(kDate, f.nYear > 4 ? FormatText("%4d-%02d-%02d", f.nYear, f.nMonth, f.nDay) : FormattedText());
    set(kTime, FormatText(timeFormat, f.tmTime.hour, f.tmTime.minute, f.tmTime.seconds));
}

// The second receiver's rows: its titles are the first receiver's with "2" appended. Without a
// valid fix they are emptied, so no stale position stays on show.
void CSurveyAcquisition::updateGps2InfoValues()
{
    using namespace text;
    const OutGpsData& f = m_Gps2Fix;
    auto set = [&](std::string_view title, std::string_view value) { setLive(std::string(title) + "2", value); };
    // Any value other than exactly 1 counts as no valid fix.
    if (f.bReceiving != 1) {
        for (std::string_view title : {kLongitude, kLatitude, kEllHeight, kGridX, kHeight, kGridY, kDate, kTime,
                                       kTargetDistance, kStartDistance, kEndDistance, kTargetDirection,
                                       kPointInterval})
            set(title, "");
        return;
    }
    // One buffer serves both angles in turn, so each text must be stored before the next is
    // formatted. The angles go in with their sign, as these rows carry no hemisphere letter.
    char dms[kDegreeDmsSize];
    set(kLongitude, FormatDegreeDms(f.dLongitude, dms));
    set(kLatitude, FormatDegreeDms(f.dLatitude, dms));
    setPositionRows(f, settings().nGPS2Format, "2", "%02d:%02d:%02.0f");
    // These rows stay empty for GPS2 even with a valid fix.
    for (std::string_view title : {kTargetDistance, kStartDistance, kEndDistance, kTargetDirection, kPointInterval})
        set(title, "");
}

} // namespace acquisition
