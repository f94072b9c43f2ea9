// The GPS1 fix pipeline: intake of every delivery of the GPS1 port, what each sentence or binary
// message brings into the fix, and the completion of a fix with a position.
#include "acquisition/survey_acquisition.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "acquisition/base_info.h"
#include "acquisition/fix_tables.h"
#include "acquisition/formatted_text.h"
#include "acquisition/string_table.h"
#include "devices/sentence_fields.h"
#include "platform/message_ids.h"
#include "platform/system_clock.h"
#include "project/gps_date.h"
#include "project/plane_geometry.h"

namespace acquisition {

using namespace fix_tables;

void CSurveyAcquisition::setStatusText(int lParam)
{
    const auto& s = settings();
    const std::string_view w = text::kSounderWord;
    const long g1 = lParam, g2 = m_Gps2Fix.nByteCount, snd = m_nSounderBytes;
    const FormattedText status = [&] {
        if (s.nGPS1Use == 0)
            return FormattedText();
        if (s.nGPS2Use && s.nSounderUse)
            return FormatText("GPS1:%ld GPS2:%ld %.*s:%ld", g1, g2, int(w.size()), w.data(), snd);
        if (s.nSounderUse)
            return FormatText("GPS1:%ld %.*s:%ld", g1, int(w.size()), w.data(), snd);
        if (s.nGPS2Use)
            return FormatText("GPS1:%ld GPS2:%ld", g1, g2);
        return FormatText("GPS1:%ld", g1);
    }();
    m_host.SetStatusPane(status);
}

// The beacon receiver's answer on the SBAS satellite it uses, shown as it comes.
bool CSurveyAcquisition::showSatelliteReply(std::string_view line, bool second)
{
    // The result says whether the line was such a reply. For the second receiver the text in front
    // of the mark is cut off, so its field numbers count from the mark.
    const std::size_t at = line.find("$>JGEO");
    if (at == std::string_view::npos)
        return false;
    const devices::SentenceFields<8> fields(second ? line.substr(at) : line);
    auto f = [&](int i) { return fields[i]; };
    m_host.Prompt(FormatText("%s: 使用卫星号: %.*s,卫星经度: %.*s,高度角:%.*s,方位角:%.*s", second ? "GPS2" : "GPS1",
                             int(f(3).size()), f(3).data(), int(f(4).size()), f(4).data(), int(f(5).size()),
                             f(5).data(), int(f(6).size()), f(6).data()),
                  3);
    return true;
}

// Handles one delivery: in line mode wParam points to a text line, otherwise it is a single byte.
// Status and forwarding come first, then decoding, then CompleteFix, which learns from taken
// whether this delivery brought a position.
platform::LRESULT CSurveyAcquisition::OnGps1Data(platform::WPARAM wParam, platform::LPARAM lParam)
{
    // Has to stand before bReceiving is set below, or the prompt would never show.
    if (!m_CurrentFix.bReceiving)
        m_host.Prompt(text::kStartReceivingGps1, 0);
    m_nGps1NoDataSec = 0;
    m_bGps1SinceDepth = 1;
    m_strPointNameBase.assign(settings().SaveConfig.strSaveFileName);
    m_nPointNameCount = m_nGPS1PotNum;
    setStatusText(static_cast<int>(lParam));
    m_CurrentFix.bReceiving = 1;

    bool taken = false;
    const bool forward = settings().nOtherUse && m_frame.ports.m_portGpsForward.IsThreadAlive();
    if (m_frame.ports.m_portGps1.IsLineMode()) {
        const char* text = reinterpret_cast<const char*>(wParam);
        const std::string_view line = text ? std::string_view(text) : std::string_view();
        if (forward) {
            // Room for a full-length line, CR LF and one spare byte. A longer line is cut to
            // kMaxLineLength, so the forwarded copy still ends in CR LF.
            char out[CCommunication::kMaxLineLength + 3];
            const std::size_t n = std::min(line.size(), std::size_t(CCommunication::kMaxLineLength));
            std::memcpy(out, line.data(), n);
            std::memcpy(out + n, "\r\n", 2);
            m_frame.ports.m_portGpsForward.WriteBuffer(out, static_cast<int>(n + 2));
        }
        showSatelliteReply(line);
        const int kind = m_gps1Text.ParseSentence(line);
        m_CurrentFix.nByteCount = static_cast<int>(lParam);
        // A sentence that left its block as it was (no fix, failed CRC) brings nothing: taking it
        // would repeat the previous fix from the block's old values.
        if (m_gps1Text.OutOfRange())
            noteOutOfRange(line);
        else if (m_gps1Text.Updated())
            taken = TakeSentence(kind, line);
    } else {
        const auto byte = static_cast<unsigned char>(wParam);
        if (forward)
            m_frame.ports.m_portGpsForward.WriteByte(byte);
        taken = TakeByte(byte);
    }
    // Called even when nothing was taken: the grid position is still worked out and handed to the
    // fix dialog in its mode, while dating, recording and publishing are skipped.
    CompleteFix(taken);
    if (taken)
        receiverDataValid(platform::msg::WM_PORT_GPS1);
    return 0;
}

// A sentence with an impossible value is no fix. The decoder left its block as it was, so taking
// the sentence would repeat the previous fix; it is counted and said once per survey instead.
void CSurveyAcquisition::noteOutOfRange(std::string_view line)
{
    // Counts each such sentence; the flag below limits only the prompt. Five in a row raise the
    // count by 5 and give at most one message.
    ++m_nOutOfRangeSentences;
    if (m_bOutOfRangeNoted)
        return;
    m_bOutOfRangeNoted = 1;
    const std::string_view sentence = SentenceFromLine(line);
    m_host.Prompt(FormatText("%.*s%.*s", int(text::kOutOfRange.size()), text::kOutOfRange.data(),
                             int(sentence.size()), sentence.data()),
                  2);
}

void CSurveyAcquisition::showPdop(const OutGpsData& f, bool second)
{
    // While dPDOP is still 0, the HDOP stands in under the PDOP label: dPDOP 0 with dHDOP 0.9
    // shows 0.90.
    setLiveF(liveKey(text::kPdop, second), "%.2f", f.dPDOP >= 0.00001 ? f.dPDOP : f.dHDOP);
}

void CSurveyAcquisition::showDops(const OutGpsData& f, bool second)
{
    setLiveF(liveKey(text::kPdop, second), "%.2f", f.dPDOP);
    setLiveF(liveKey(text::kHdop, second), "%.2f", f.dHDOP);
    setLiveF(liveKey(text::kVdop, second), "%.2f", f.dVDOP);
}

void CSurveyAcquisition::showUsedSatellites()
{
    const OutGpsData& f = m_CurrentFix;
    // The index of the last system with used satellites, or -1 for none. nGpsUsed 8, nGloUsed 0
    // and nBdsUsed 4 give 2, although the middle count is 0.
    const int highest = f.nBdsUsed > 0 ? 2 : f.nGloUsed > 0 ? 1 : f.nGpsUsed > 0 ? 0 : -1;
    setLive(text::kUsed, SatelliteCountText(highest, f.nGpsUsed, f.nGloUsed, f.nBdsUsed));
}

void CSurveyAcquisition::forwardGgaToServer(std::string_view line)
{
    if (!settings().bNetSend || !m_SocketClient.IsConnected())
        return;
    char out[CCommunication::kMaxLineLength + 3];
    const std::size_t n = std::min(line.size(), std::size_t(CCommunication::kMaxLineLength));
    std::memcpy(out, line.data(), n);
    std::memcpy(out + n, "\r\n", 2);
    // A send that gets through rearms the log message, so the next outage is announced again. A
    // result of 0 counts as a failure, like a negative one.
    if (m_SocketClient.SendText(std::string_view(out, n + 2)) > 0) {
        m_bNetSendFailed = 0;
        return;
    }
    // Once per outage, in the log: a box for every line would stack modal boxes inside the port's
    // delivery.
    if (!m_bNetSendFailed)
        m_host.Prompt(text::kNetSendFailed, 2);
    m_bNetSendFailed = 1;
}

// stationId says whether the sentence's station name may replace the one in the fix; when it is
// false, the name set by another message stays.
void CSurveyAcquisition::takeGga(OutGpsData& f, const GpsGgaData& gga, bool stationId, bool second)
{
    f.dLatitude = signedDegrees(gga.latitude, gga.ns, 'N');
    f.dLongitude = signedDegrees(gga.longitude, gga.ew, 'E');
    // The ellipsoidal height is the altitude plus the geoid separation: 12.30 and 8.50 give 20.80.
    // gridPosition starts from this value.
    f.dEllHeight = gga.altitude + gga.geoidSeparation;
    CopyReceiverTime(f.tmTime, gga.time);
    if (stationId)
        f.strBaseId.assign(gga.stationId.view());
    f.dHDOP = gga.hdop;
    setLiveF(liveKey(text::kHdop, second), "%.2f", f.dHDOP);
    if (!second)
        showPdop(f, false);
    f.nDiffState = gga.differentialAge;
    const SolutionRow row = ggaSolution(gga.quality);
    f.strSolution.assign(row.text);
    f.nSolution = row.code;
    // The age survives only for qualities 0 and 1. Quality 4 with an age of 12 ends as nSolution
    // 10 and nDiffState 3, so ruleA sees 3 and not an age outside its ranges.
    if (row.differential)
        f.nDiffState = 3;
    setLive(liveKey(text::kDiffState, second), ruleA(f.nDiffState));
    setLive(liveKey(text::kSolution, second), f.strSolution);
}

// Height and solution are not touched here, so they keep what an earlier message set.
void CSurveyAcquisition::takeGll(OutGpsData& f, const GpsGllData& gll)
{
    f.dLatitude = signedDegrees(gll.latitude, gll.ns, 'N');
    f.dLongitude = signedDegrees(gll.longitude, gll.ew, 'E');
    CopyReceiverTime(f.tmTime, gll.time);
}

void CSurveyAcquisition::takeGst(OutGpsData& f, const GpsGstData& gst, bool second)
{
    CopyReceiverTime(f.tmTime, gst.time);
    // The horizontal error is the root of the summed squares of both axes: 0.03 and 0.04 give
    // 0.05, shown as 0.050.
    f.dHRMS = std::sqrt(gst.latitudeSigma * gst.latitudeSigma + gst.longitudeSigma * gst.longitudeSigma);
    f.dVRMS = gst.altitudeSigma;
    setLiveF(liveKey(text::kHrms, second), "%.3f", f.dHRMS);
    setLiveF(liveKey(text::kVrms, second), "%.3f", f.dVRMS);
}

void CSurveyAcquisition::takeGgk(OutGpsData& f, const GpsGgkData& ggk, bool second)
{
    f.dLatitude = signedDegrees(ggk.latitude, ggk.ns, 'N');
    f.dLongitude = signedDegrees(ggk.longitude, ggk.ew, 'E');
    f.dEllHeight = ggk.height;
    CopyReceiverTime(f.tmTime, ggk.time);
    f.dHDOP = ggk.dop;
    setLiveF(liveKey(text::kHdop, second), "%.2f", f.dHDOP);
    showPdop(f, second);
    setLiveI(liveKey(text::kUsed, second), "%02d", ggk.satellites);
    // GGK numbers its qualities differently from GGA: 3 gives code 10 here, while ggaSolution
    // gives 9 for 3 and 10 for 4. The two tables are not interchangeable.
    const SolutionRow row = ggkSolution(ggk.quality);
    f.strSolution.assign(row.text);
    f.nSolution = row.code;
    if (row.differential)
        f.nDiffState = 3;
    setLive(liveKey(text::kDiffState, second), ruleB(f.nDiffState));
    setLive(liveKey(text::kSolution, second), f.strSolution);
}

// withUndulation says whether the undulation must still be added to reach dEllHeight, and rule
// picks the differential text. The binary intake passes false and ruleC.
void CSurveyAcquisition::takeBestpos(OutGpsData& f, const GpsBestposData& best, bool withUndulation, bool second,
                                     std::string_view (*rule)(int))
{
    f.dLatitude = best.latitude;
    f.dLongitude = best.longitude;
    f.dEllHeight = withUndulation ? best.height + best.undulation : best.height;
    CopyReceiverTime(f.tmTime, best.time);
    f.dHRMS = std::sqrt(best.latitudeSigma * best.latitudeSigma + best.longitudeSigma * best.longitudeSigma);
    f.dVRMS = best.heightSigma;
    // The age loses its fraction before rule sees it: 2.7 becomes 2, which ruleC shows as
    // receiving. nSolution below takes the message's own position type, not a code from the
    // solution tables.
    f.nDiffState = static_cast<int>(best.differentialAge);
    f.strSolution.assign(best.positionTypeText.view());
    f.nSolution = best.positionType;
    setLiveF(liveKey(text::kHrms, second), "%.3f", f.dHRMS);
    setLiveF(liveKey(text::kVrms, second), "%.3f", f.dVRMS);
    setLive(liveKey(text::kDiffState, second), rule(f.nDiffState));
    setLive(liveKey(text::kSolution, second), f.strSolution);
}

void CSurveyAcquisition::takeBinaryFixMode(OutGpsData& f, int fixMode, int format, bool second)
{
    f.nDiffState = fixMode;
    // The same mode number differs by format. Mode 3 is a 2D fix with code 5 for CMC; for the
    // beacon receiver it is remapped to 5 and gives code 6 with the differential flag set. A mode
    // outside the table gives no position and code 1.
    const FixModeRow row = binaryFixMode(fixMode, format);
    f.strSolution.assign(row.text);
    f.nSolution = row.code;
    f.bDifferential = row.differential;
    setLive(liveKey(text::kDiffState, second), ruleD(f.bDifferential));
    setLive(liveKey(text::kSolution, second), f.strSolution);
}

// m_Converter serves both the base and the fix conversions. Each loads the project's parameters
// just before converting, so changed project settings take effect at the next conversion.
void CSurveyAcquisition::loadProjection()
{
    const ConvertPar& p = m_frame.project.m_ConvertPar;
    m_Converter.SetEllipsoid(p.dDa, p.dDf);
    m_Converter.SetProjectionParameters(p.dTx, p.dTy, p.dTCenter, p.dTK, p.dTLat, p.dTHeight, p.dTAzimuth, p.dTLon1,
                                        p.dTLon2, p.dTLat1, p.dTLat2);
}

// Measured from m_CurrentFix as it stands, that is, from the latest position taken so far.
double CSurveyAcquisition::baseDistance(double lat, double lon, double height) const
{
    return SpatialDistanceWgs84(lat, lon, height, m_CurrentFix.dLatitude, m_CurrentFix.dLongitude,
                                m_CurrentFix.dEllHeight);
}

void CSurveyAcquisition::storeBase(double lat, double lon, double height)
{
    OutGpsData& f = m_CurrentFix;
    // A base of zeros is a receiver that does not know its base yet; a base that did not move needs
    // no rewrite of the control-point file.
    const bool zero = std::fabs(lat) < 0.000001 && std::fabs(lon) < 0.000001 && std::fabs(height) < 0.000001;
    if (zero)
        return;
    // Has to be worked out before the new values overwrite the old. Exact comparison works because
    // the values are stored unchanged.
    const bool same = f.dBaseLat == lat && f.dBaseLon == lon && f.dBaseHeight == height;
    f.dBaseLat = lat;
    f.dBaseLon = lon;
    f.dBaseHeight = height;
    loadProjection();
    // The plane coordinates are renewed even for a base that did not move, so they follow a
    // changed projection.
    m_Converter.BLToPlane(m_frame.project.m_ConvertPar.nTMode, lat, lon, &f.dBaseX, &f.dBaseY);
    f.dBaseH = height;
    project::AdjustPoint& p = m_frame.data.m_AdjustPoints[0];
    // The control point is compared too: if entry 0 was altered elsewhere, an unmoved base still
    // writes it back.
    if (same && p.dSourceLat == lat && p.dSourceLon == lon && p.dSourceHgt == height)
        return;
    p.dSourceLat = lat;
    p.dSourceLon = lon;
    p.dSourceHgt = height;
    p.dSourcex = f.dBaseX;
    p.dSourcey = f.dBaseY;
    p.dSourceh = f.dBaseH;
    // Without a file name the base is kept in memory only.
    if (!m_frame.project.m_szControlPointFile.empty())
        m_frame.files.WriteControlPointFile(m_frame.project.m_szControlPointFile);
}

void CSurveyAcquisition::reportBase(double lat, double lon, double height, bool withDistance, int moved)
{
    const bool zero = std::fabs(lat) < 0.000001 && std::fabs(lon) < 0.000001 && std::fabs(height) < 0.000001;
    // Among the table codes, 0, 1 and 5 stop here, and the differential ones, 6, 9 and 10, pass. A
    // pending report stays pending until such a fix is there.
    if (m_CurrentFix.nSolution < 6 || zero)
        return;
    if (m_bReportBaseInfo) {
        m_bReportBaseInfo = 0;
        const double b = CConvert::ConvertAngle(lat * kDegToRad, false, 10);
        const double l = CConvert::ConvertAngle(lon * kDegToRad, false, 10);
        if (withDistance)
            m_host.Prompt(FormatText("Base Information:%.8f   %.8f   %.8f     d:%.8f\n\n", b, l, height,
                                     baseDistance(lat, lon, height)),
                          1);
        else
            m_host.Prompt(FormatText("Base Information:%.8f   %.8f   %.8f\n\n", b, l, height), 1);
    }
    // Armed after the report above, so a move is told in two steps: with the flag clear, this
    // message says only that the base moved, and the next one that passes the test prints its
    // coordinates.
    if (moved) {
        m_bReportBaseInfo = 1;
        m_host.Prompt(text::kBaseMoved, 2);
    }
}

void CSurveyAcquisition::takeBaseJ(const GpsBaseValuesData& base)
{
    m_bBaseInfoReceived = 1;
    reportBase(base.value1, base.value2, base.value3, false, base.changed);
    storeBase(base.value1, base.value2, base.value3);
    m_bBaseReported = 1;
}

void CSurveyAcquisition::takeBaseP(const GpsBasePositionData& base)
{
    m_bBaseInfoReceived = 1;
    storeBase(base.latitude, base.longitude, base.height);
    // No station name is taken from this message; the one shown is what the fix already holds, for
    // instance from a GGA.
    setLive(text::kBaseId, m_CurrentFix.strBaseId);
    m_CurrentFix.strBaseType.assign(text::kAdaptive);
    setLive(text::kBaseType, m_CurrentFix.strBaseType);
    reportBase(base.latitude, base.longitude, base.height, true, base.changed);
    m_bBaseReported = 1;
}

// A reference-station message's names, and its earth-centred position as WGS-84 degrees and height.
void CSurveyAcquisition::takeRefStation(OutGpsData& f, const GpsRefStationData& ref, bool second, double* lat,
                                        double* lon, double* h)
{
    f.strBaseType.assign(ref.stationType.view());
    f.strBaseId.assign(ref.stationId.view());
    // A separate converter with the WGS-84 axis and inverse flattening, since m_Converter carries
    // the project's ellipsoid. XYZToBLH delivers the angles in radians, hence the division below,
    // while the height goes straight to h.
    CConvert wgs;
    wgs.SetEllipsoid(6378137.0, 298.257223563);
    double latRad = 0, lonRad = 0;
    wgs.XYZToBLH(ref.x, ref.y, ref.z, &latRad, &lonRad, h);
    *lat = latRad / kDegToRad, *lon = lonRad / kDegToRad;
    setLive(liveKey(text::kBaseId, second), f.strBaseId);
    setLive(liveKey(text::kBaseType, second), f.strBaseType);
}

void CSurveyAcquisition::takeBaseE(const GpsRefStationData& ref)
{
    m_bBaseInfoReceived = 1;
    double lat = 0, lon = 0, h = 0;
    takeRefStation(m_CurrentFix, ref, false, &lat, &lon, &h);
    storeBase(lat, lon, h);
    reportBase(lat, lon, h, true, ref.changed);
    m_bBaseReported = 1;
}

// A date from the receiver: the fix's, and the frame's from now on, with the time of day it came with.
void CSurveyAcquisition::takeReceiverDate(OutGpsData& f, int year, int month, int day, const GpsTimeOfDay& utc)
{
    // The date is stored before the check, so it is kept even when no instant can be formed. The
    // anchor for recordFixDate, a receiver instant paired with the computer time it came at, is
    // then left alone; its halves are only valid together.
    m_CurrentDate = {year, month, day};
    f.nYear = year, f.nMonth = month, f.nDay = day;
    const std::time_t instant = project::UtcInstant({year, month, day}, {utc.hour, utc.minute, utc.seconds, 0});
    if (instant == static_cast<std::time_t>(-1))
        return;
    m_bHaveReceiverDate = 1;
    m_tReceiverDated = instant;
    m_tReceiverDatedAt = platform::currentTime();
}

// The dilutions of a GSA, and its satellites marked used in the table, counted per system; a
// system with none in this sentence keeps its count (a receiver sends one GSA per system).
void CSurveyAcquisition::takeGsa(OutGpsData& f, const GpsGsaData& gsa)
{
    f.dPDOP = gsa.pdop, f.dHDOP = gsa.hdop, f.dVDOP = gsa.vdop;
    int used[3] = {0, 0, 0};
    // Zero is an empty slot. A number missing from the table is not counted, and one whose system
    // lies outside 0 to 2 is marked used but not counted. If 3 and 7 are in the table with system
    // 0 and 68 is absent, used[0] becomes 2.
    for (int number : gsa.satellites) {
        if (number == 0)
            continue;
        for (SatelliteEntry& e : f.arrSatellites) {
            if (e.nNumber == number) {
                e.bUsed = 1;
                if (e.nSystem >= 0 && e.nSystem <= 2)
                    ++used[e.nSystem];
                break;
            }
        }
    }
    if (used[0] > 0)
        f.nGpsUsed = used[0];
    if (used[1] > 0)
        f.nGloUsed = used[1];
    if (used[2] > 0)
        f.nBdsUsed = used[2];
}

// The base station of one of the receivers' base logs, once the log has been read whole.
void CSurveyAcquisition::takeBaseLog(int kind, const GpsReceiveData& r)
{
    // Testing kind as well as haveData ties the base to the log just parsed, so an unrelated
    // sentence does not take an old base again.
    if (kind == CGpsData::kRefStationLog && r.refStation.haveData)
        takeBaseE(r.refStation);
    else if (kind == CGpsData::kBasePosition && r.basePosition.haveData)
        takeBaseP(r.basePosition);
    else if (kind == CGpsData::kBaseInformation && r.baseValues.haveData)
        takeBaseJ(r.baseValues);
}

void CSurveyAcquisition::showBeaconStatus(const GpsBeaconStatus& b)
{
    setLiveI(text::kK43Strength, "%d", b.signalStrength);
    setLiveI(text::kK43Snr, "%d", b.snr);
    setLiveF(text::kK43Frequency, "%.2f", b.frequency);
}

bool CSurveyAcquisition::TakeSentence(int kind, std::string_view line)
{
    return takeTextSentence(gps1TextReceiver(), kind, line);
}

void CSurveyAcquisition::takeBinaryBestpos(OutGpsData& f, const GpsBestposData& best, bool second)
{
    f.bReceiving = 1;
    takeBestpos(f, best, false, second, ruleC);
    f.nGpsUsed = best.satellites;
    setLiveI(liveKey(text::kUsed, second), "%d", f.nGpsUsed);
}

// One message of the heading receiver's binary logs: a position, the satellite list or the DOPs,
// each taken once. GPS2 keeps its own used flags and systems in the satellite table.
bool CSurveyAcquisition::takeCompassBinary(OutGpsData& f, GpsReceiveData& r, bool second)
{
    bool taken = false;
    // Each valid flag is cleared as its block is used, so one block is not taken twice. Only a
    // position makes the result true; a satellite list or DOPs update the fix and the display but
    // complete nothing.
    if (r.bestpos.valid) {
        r.bestpos.valid = 0;
        takeBinaryBestpos(f, r.bestpos, second);
        taken = true;
    }
    if (r.satellites.valid) {
        r.satellites.valid = 0;
        for (std::size_t i = 0; i < kSatelliteEntries; ++i) {
            const GpsSatellite& s = r.satellites.table1[i];
            SatelliteEntry& e = f.arrSatellites[i];
            e.nNumber = s.number, e.nElevation = s.elevation, e.nAzimuth = s.azimuth, e.nSnr = s.snr;
            // The comma keeps both assignments under the one if; as two statements without braces,
            // the second would run for GPS2 as well.
            if (!second)
                e.bUsed = s.used, e.nSystem = s.constellation;
        }
        f.nGpsShown = r.satellites.inView;
        setLiveI(liveKey(text::kVisible, second), "%d", f.nGpsShown);
    }
    if (r.gsa.valid) {
        r.gsa.valid = 0;
        f.dHDOP = r.gsa.hdop, f.dPDOP = r.gsa.pdop, f.dVDOP = r.gsa.vdop;
        showDops(f, second);
    }
    return taken;
}

// The beacon receiver's binary fix: its date becomes the frame's date.
void CSurveyAcquisition::takeCsiFix(OutGpsData& f, const GpsBinaryFixData& b, bool second)
{
    f.bReceiving = 1;
    // Sets the date anchor before CompleteFix runs recordFixDate, which then reckons from this
    // very message.
    takeReceiverDate(f, b.year, b.month, b.day, b.time);
    // Channels go to the first 12 table entries by position; later entries keep what they held.
    for (std::size_t i = 0; i < 12; ++i) {
        const GpsChannel& c = b.channels[i];
        f.arrSatellites[i].nNumber = c.satellite;
        f.arrSatellites[i].nElevation = c.elevation;
        f.arrSatellites[i].nAzimuth = c.azimuth;
        f.arrSatellites[i].nSnr = static_cast<int>(c.snr);
    }
    CopyReceiverTime(f.tmTime, b.time);
    f.dLatitude = b.latitude;
    f.dLongitude = b.longitude;
    f.dEllHeight = b.height;
    f.dHDOP = b.dop1;
    f.dVDOP = b.dop2;
    // PDOP is derived from its horizontal and vertical parts: 0.9 and 1.2 give 1.5.
    f.dPDOP = std::sqrt(f.dHDOP * f.dHDOP + f.dVDOP * f.dVDOP);
    showDops(f, second);
    takeBinaryFixMode(f, b.navigationMode, kFormatCsi, second);
    f.nGpsUsed = f.nGpsShown = b.satellites;
    setLiveI(liveKey(text::kVisible, second), "%d", f.nGpsShown);
    setLiveI(liveKey(text::kUsed, second), "%d", f.nGpsUsed);
}

// Feeds the byte to the decoder of the configured format and returns true only when it completed a
// message with a position. The decoder's flag is cleared on taking, so one message makes one fix.
// A format without a case here brings nothing.
bool CSurveyAcquisition::TakeByte(unsigned char byte)
{
    OutGpsData& f = m_CurrentFix;
    switch (settings().nGPS1Format) {
    case kFormatBestposb:
        m_gps1Bestposb.PushByte(byte);
        if (!m_gps1Bestposb.m_bNewFix || !m_gps1Bestposb.m_receiveData.bestpos.valid)
            return false;
        m_gps1Bestposb.m_bNewFix = 0;
        takeBinaryBestpos(f, m_gps1Bestposb.m_receiveData.bestpos, false);
        return true;
    case kFormatCompassBinary: {
        m_gps1Compass.PushByte(byte);
        if (!m_gps1Compass.m_bNewMessage)
            return false;
        m_gps1Compass.m_bNewMessage = 0;
        GpsReceiveData& r = m_gps1Compass.m_receiveData;
        const bool taken = takeCompassBinary(f, r, false);
        // The base is handled apart from the position, so it is stored even when taken is false.
        if (r.refStation.haveData) {
            r.refStation.haveData = 0;
            takeBaseE(r.refStation);
        }
        return taken;
    }
    case kFormatCmcBinary: {
        m_gps1Binary.PushByte(byte);
        if (!m_gps1Binary.m_bNewFix)
            return false;
        m_gps1Binary.m_bNewFix = 0;
        const GpsReceiveData& r = m_gps1Binary.m_receiveData;
        f.bReceiving = 1;
        takeReceiverDate(f, r.zda.year, r.zda.month, r.zda.day, r.zda.time);
        CopyReceiverTime(f.tmTime, r.zda.time);
        f.dLatitude = r.gga.latitude;
        f.dLongitude = r.gga.longitude;
        f.dEllHeight = r.gga.altitude;
        f.dHeading = r.vtg.courseTrue;
        // From km/h to m/s: 36 becomes 10. CompleteFix replaces heading and speed with
        // GetCurrentHeading and GetCurrentSpeed, so these two values stand only in the fix
        // dialog's mode.
        f.dSpeed = r.vtg.speedKmh * 1000.0 / 3600.0;
        f.dPDOP = r.gsa.pdop, f.dHDOP = r.gsa.hdop, f.dVDOP = r.gsa.vdop;
        showPdop(f, false);
        setLiveF(text::kHdop, "%.2f", f.dHDOP);
        setLiveF(text::kVdop, "%.2f", f.dVDOP);
        takeBinaryFixMode(f, r.gga.quality, kFormatCmcBinary, false);
        f.nGpsShown = m_gps1Text.m_receiveData.satellites.inView;
        for (std::size_t i = 0; i < 12; ++i) {
            const GpsChannel& c = r.binaryFix.channels[i];
            f.arrSatellites[i].nNumber = c.satellite;
            f.arrSatellites[i].nElevation = c.elevation;
            f.arrSatellites[i].nAzimuth = c.azimuth;
            f.arrSatellites[i].nSnr = static_cast<int>(c.snr);
        }
        setLiveI(text::kVisible, "%d", f.nGpsShown);
        // The kinematics read speed and course from the text decoder's record.
        m_gps1Text.m_receiveData = r;
        return true;
    }
    case kFormatCsi: {
        m_gps1Csi.PushByte(byte);
        if (!m_gps1Csi.m_bMessage1Done)
            return false;
        m_gps1Csi.m_bMessage1Done = 0;
        // Replies gathered by the decoder wait for a finished fix message, then are shown and
        // dropped, so each appears once.
        for (const std::string& reply : m_gps1Csi.m_arrReplies)
            showSatelliteReply(reply);
        m_gps1Csi.m_arrReplies.clear();
        const GpsBinaryFixData& b = m_gps1Csi.m_receiveData.binaryFix;
        takeCsiFix(f, b, false);
        f.fResidual = b.residualSigma;
        setLiveF(text::kResidual, "%.2f", f.fResidual);
        return true;
    }
    default:
        return false;
    }
}

// The fix's UTC date is the day on which its time of day falls nearest to the receiver's time now:
// reckoned from its last dated sentence where it sent one (a GGA at 00:00:00 after an RMC of
// 23:59:59 belongs to the new day), else the computer's clock.
void CSurveyAcquisition::recordFixDate(OutGpsData& f)
{
    project::GpsTimeOfDay time{f.tmTime.hour, f.tmTime.minute, f.tmTime.seconds, f.tmTime.flag};
    const std::time_t now = platform::currentTime();
    // Once a date is known, only the time elapsed on the computer's clock counts, so a computer
    // set to the wrong day does no harm. Anchored at 23:59:59, one second later this is midnight
    // of the next day.
    const std::time_t receiverNow = m_bHaveReceiverDate ? m_tReceiverDated + (now - m_tReceiverDatedAt) : now;
    project::GpsDate date = project::NearestDate(time, receiverNow);
    // Date and time are converted together because the zone shift can cross midnight. tmTime is
    // UTC before this and local after, so it must run once per fix; a second run would shift the
    // time again.
    project::UtcToLocalTime(date, time, settings().dGMTTime, true, now);
    f.nYear = date.year, f.nMonth = date.month, f.nDay = date.day;
    f.tmTime.hour = time.hour, f.tmTime.minute = time.minute, f.tmTime.seconds = time.seconds;
    f.tmTime.flag = time.flag;
}

void CSurveyAcquisition::reduceToSurveyPoint()
{
    OutGpsData& f = m_CurrentFix;
    const auto& s = settings();
    // Works from dAntX, dAntY, dAntH and dHeading, so CompleteFix has to set them first. For the
    // height, an antenna at 10.0 with antenna offset 3.0 and point offset -1.0 gives 6.0.
    ReduceToSurveyPoint(f, {s.GPS1Offsetx, s.GPS1Offsety, s.GPS1Offseth, s.GPS1SurveyOffsetx, s.GPS1SurveyOffsety,
                            s.GPS1SurveyOffseth});
    if (s.dSounderDelay != 0 && s.nSounderUse) {
        // dX grows to the north and dY to the east, hence cosine for dX. At heading 90, speed 4
        // and delay 0.5, dY gains 2 and dX stays.
        const double theta = f.dHeading * kDegToRad;
        f.dX += std::cos(theta) * s.dSounderDelay * f.dSpeed;
        f.dY += std::sin(theta) * s.dSounderDelay * f.dSpeed;
    }
}

void CSurveyAcquisition::gridPosition(OutGpsData& f, double antennaHeight)
{
    const ConvertPar& par = m_frame.project.m_ConvertPar;
    loadProjection();
    // dProjX and dProjY hold the plain projection; dX, dY and dH below hold the locally
    // transformed position. They are written afresh from latitude and longitude, so offsets or
    // smoothing applied to the previous fix do not add up.
    m_Converter.BLToPlane(par.nTMode, f.dLatitude, f.dLongitude, &f.dProjX, &f.dProjY);
    f.dProjH = f.dEllHeight;
    m_Converter.Wgs84ToLocalPlane(f.dLatitude, f.dLongitude, f.dEllHeight, par, &f.dX, &f.dY, &f.dH);
    if (par.nUseNihe) {
        m_Converter.SetHeightFitParameters(par.dNiheA0, par.dNiheA1, par.dNiheA2, par.dNiheA3, par.dNiheA4,
                                           par.dNiheA5, par.dNiheX0, par.dNiheY0);
        double dh = 0;
        // The height correction is looked up by local plane position, so it has to follow the
        // transformation. A height of 25.0 with dh 8.0 and an antenna height of 2.0 ends as 15.0.
        m_Converter.GetHeightFitValue(f.dX, f.dY, &dh);
        f.dH -= dh;
    }
    f.dH -= antennaHeight;
}

// The order matters: grid position, date, heading and speed, reduction to the survey point,
// recording, guidance, smoothing. Recording and guidance work on the unsmoothed point, because
// smoothing overwrites the fix last.
void CSurveyAcquisition::CompleteFix(bool positionTaken)
{
    OutGpsData& f = m_CurrentFix;
    const auto& s = settings();
    gridPosition(f, s.GPS1Anth);
    // In this mode the dialog gets the antenna's position, and nothing is recorded or broadcast
    // even when a position was taken.
    if (m_frame.state.m_nFixDialogMode == 1) {
        m_frame.state.m_FixDialog.publish(m_CurrentFix, false);
        return;
    }
    // Kept now because the survey point later overwrites dX, dY and dH, and the reduction needs
    // the antenna's values.
    f.dAntX = f.dX, f.dAntY = f.dY, f.dAntH = f.dH;
    if (!positionTaken)
        return;

    recordFixDate(f);
    // Without m_bMultiGsa the GGA's satellite count replaces nGpsUsed. With it, the per-system
    // counts of takeGsa stand, which a single total would overwrite.
    if (!m_bMultiGsa && m_gps1Text.m_receiveData.gga.valid) {
        f.nGpsUsed = m_gps1Text.m_receiveData.gga.satellites;
        setLiveI(text::kUsed, "%d", f.nGpsUsed);
    }
    if (f.nGpsShown == 0) {
        f.nGpsShown = f.nGpsUsed;
        setLiveI(text::kVisible, "%d", f.nGpsShown);
    }
    f.dHeading = GetCurrentHeading();
    f.dSpeed = GetCurrentSpeed();
    // A zero, as from a standing vessel, does not replace the remembered value. After a heading of
    // 45, a fix with 0 is given 45 further down, so the offsets do not swing round when the vessel
    // stops.
    if (std::fabs(f.dHeading) > 1e-6)
        m_dLastHeading = f.dHeading;
    if (std::fabs(f.dSpeed) > 1e-6)
        m_dLastSpeed = f.dSpeed;
    // Saved before the reduction, so m_PrevFix holds the antenna's grid position, not the survey
    // point.
    m_PrevFix = {f.dX, f.dY, f.dH, f.tmTime, f.nYear, f.nMonth, f.nDay, 1};
    m_PrevFix.time.flag = 0;
    if (std::fabs(f.dHeading) < 1e-6)
        f.dHeading = m_dLastHeading;
    if (std::fabs(f.dSpeed) < 1e-6)
        f.dSpeed = m_dLastSpeed;
    reduceToSurveyPoint();
    DropStaleDepth();

    // Live values.
    if (s.nSounderUse && (s.nGPS1Type == 1 || s.nGPS1Type == 2 || s.nGPS1Type == 3))
        setLiveF(text::kBottomHeight, "%.3f", f.dH - m_frame.state.m_dCurrentDepth);
    // Plane distance to the last point, height left out: differences of 3 and 4 show 5.000. Until
    // there is a valid point the row is blank.
    if (m_LastGps1Point.bValid)
        setLiveF(text::kPointInterval, "%.3f", std::hypot(f.dX - m_LastGps1Point.x, f.dY - m_LastGps1Point.y));
    else
        setLive(text::kPointInterval, "");
    if (s.nSounderUse && m_frame.state.m_bDepthReceived) {
        if (IsDualFrequencySounder(s.nSounderType)) {
            setLiveF(text::kDepth, "%.2f", m_frame.state.m_fDepthHigh);
            setLiveF(text::kLfDepth, "%.2f", m_frame.state.m_fDepthLow);
        } else {
            setLiveF(text::kDepth, "%.2f", m_frame.state.m_dCurrentDepth);
        }
    } else {
        setLive(text::kDepth, "");
    }

    int recorded = 0;
    if (m_frame.state.m_bSurveying == 1) {
        // With automatic line change on, fixes off the line are recorded for neither receiver, but
        // guidance and broadcast still get them.
        const bool betweenLines = m_bAutoLineChange == 1 && m_bOnSurveyLine == 0;
        if (!betweenLines) {
            const int limit = s.SaveConfig.nSavePtCount;
            // Tested before recording, so the next point goes into the new file: a limit of 500
            // acts at 500, 1000 and so on. Without the test for a point number above 0 a survey
            // would change files at once, since 0 % 500 is 0; a limit of 0 would divide by zero.
            if (s.SaveConfig.bUnlimitSave == 0 && limit > 0 && m_nGPS1PotNum > 0 && m_nGPS1PotNum % limit == 0)
                StartNewRecordFile();
            RecordSurveyPoint(&recorded);
        }
        const auto& c = s.SaveConfig;
        if (s.nGPS2Use && c.GPS2Collect && c.GPS2SaveSync && m_Gps2Fix.bReceiving == 1) {
            // GPS2's fix is given GPS1's date and time, so points recorded in step carry the same
            // stamp.
            m_Gps2Fix.nYear = f.nYear, m_Gps2Fix.nMonth = f.nMonth, m_Gps2Fix.nDay = f.nDay;
            CopyReceiverTime(m_Gps2Fix.tmTime, f.tmTime);
            if (!betweenLines)
                RecordGps2Point(&recorded, recorded, 1);
        }
    }
    // Emptied on each fix that gets here, surveying or not, so depths do not pile up between
    // surveys. It has to stay after the recording.
    m_frame.state.m_arrPendingDepths.clear();
    UpdateGpsInfoValues();
    RunGuidance(recorded);
    smoothAndBroadcast(recorded);
}

// Returns false while a window is still filling, and then publishes nothing. Position smoothing
// takes precedence: with both settings on, the heading is left unsmoothed.
bool CSurveyAcquisition::smoothAndBroadcast(int recorded)
{
    OutGpsData& f = m_CurrentFix;
    const auto& s = settings();

    // One windowed mean: the value is appended while the window fills, then only when it lies
    // within the gate of the running mean; the oldest entry leaves; the mean of what remains is
    // taken. A window that the gate emptied starts again from the current fix.
    auto smooth = [&](std::vector<OutGpsData>& window, int count, int& primed, auto inGate, auto apply) {
        // With count 5, four fixes return false; the fifth primes the window, the oldest is
        // dropped and the mean of four is sent. After that each accepted fix makes five again and
        // the drop leaves four.
        if (!primed) {
            window.push_back(f);
            if (static_cast<int>(window.size()) < count)
                return false;
            primed = 1;
        }
        if (static_cast<int>(window.size()) < count && inGate())
            window.push_back(f);
        if (!window.empty())
            window.erase(window.begin());
        if (window.empty())
            window.push_back(f);
        // The entries were copied before apply overwrites f, so the window holds unsmoothed values
        // and a mean is not averaged again.
        apply(window);
        return true;
    };

    if (s.nPosSmooth != 0) {
        const bool sent = smooth(
            m_arrPositionWindow, s.nPosSmooth, m_bPositionPrimed,
            [&] { return std::fabs(m_dSmoothX - f.dX) < 5.0 && std::fabs(m_dSmoothY - f.dY) < 5.0; },
            [&](const std::vector<OutGpsData>& w) {
                double x = 0, y = 0;
                for (const OutGpsData& e : w)
                    x += e.dX, y += e.dY;
                // The mean is also the centre of the next gate: at 100.0, a dX of 104.9 is
                // accepted and 105.0 is not. dY has to pass the same test.
                f.dX = m_dSmoothX = x / double(w.size());
                f.dY = m_dSmoothY = y / double(w.size());
            });
        if (sent)
            m_frame.state.m_arrFixListeners.publish(f, recorded != 0);
        return sent;
    }
    if (s.nHeadingSmooth != 0) {
        const bool sent = smooth(
            m_arrHeadingWindow, s.nHeadingSmooth, m_bHeadingPrimed,
            [&] { return std::fabs(m_dHeadingMean - f.dHeading) < 5.0; },
            [&](const std::vector<OutGpsData>& w) {
                double h = 0;
                for (const OutGpsData& e : w)
                    h += e.dHeading;
                // The heading's gate is centred on this mean too: after 90, a heading of 94 enters
                // the window and 96 does not.
                f.dHeading = m_dHeadingMean = h / double(w.size());
            });
        if (sent)
            m_frame.state.m_arrFixListeners.publish(f, recorded != 0);
        return sent;
    }
    m_frame.state.m_arrFixListeners.publish(f, recorded != 0);
    m_frame.state.m_DepthTraceFix.publish(f, recorded != 0);
    return true;
}

} // namespace acquisition
