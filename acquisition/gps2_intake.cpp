// The GPS2 intake: the second receiver's port opener and every delivery of its port. GPS2 keeps its
// own fix with its own decoders and live rows (titles with "2"); it borrows the vessel heading and
// the date from GPS1, sends no window messages and records either in step with GPS1 (done by the
// GPS1 pipeline) or on its own here.
#include "acquisition/survey_acquisition.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "acquisition/fix_tables.h"
#include "acquisition/formatted_text.h"
#include "acquisition/string_table.h"
#include "platform/message_ids.h"

namespace acquisition {

using namespace fix_tables;

namespace {

// The differential-format command of the third built-in model on its second port.
std::string_view gps2DiffCommand(int format)
{
    switch (format) {
    case 0: return "interfacemode,com2,rtca,novatel\r\n";
    case 1: return "interfacemode,com2,rtcm,novatel\r\n";
    case 2: return "interfacemode,com2,cmr,novatel\r\n";
    case 3: return "interfacemode,com2,rtcmv3,novatel\r\n";
    default: return {};
    }
}

// The receiver answers the SBAS query once; until then it is asked on every fourth sentence.
constexpr int kSbasQueryPeriod = 4;
constexpr int kSbasAnswered = -1;

} // namespace

std::string CSurveyAcquisition::key2(std::string_view title)
{
    return std::string(title) + '2';
}

int CSurveyAcquisition::OpenGps2Port()
{
    const auto& s = settings();
    const GPSDevice* model = m_DeviceTables.GpsDeviceAt(s.nGPS2Type);
    if (!model || s.nGPS2Type < 0) {
        m_host.Prompt(text::kGps2ModelInvalid, 2);
        return 0;
    }
    CCommunication& port = m_frame.ports.m_portGps2;
    if (port.IsThreadAlive())
        return 1;
    if (!openInstrumentPort(port, platform::msg::WM_PORT_GPS2, !IsBinaryFormat(s.nGPS2Format), ACQ_PORT_LINE(s, Gps2))) {
        m_host.MessageBox(PortRefusal(kestrova::strings::k61513, port), text::kCaption);
        return 0;
    }
    sendModelScript(port, *model, s.nGPS2Type, s.nGPS2Frequency);
    if (s.nGPS2Type == 2)
        sendScriptLine(port, gps2DiffCommand(s.nGPS2DifFormat), devices::kMaxScriptWrite);
    return 1;
}

platform::LRESULT CSurveyAcquisition::OnGps2Data(platform::WPARAM wParam, platform::LPARAM lParam)
{
    m_nGps2NoDataSec = 0;
    m_Gps2Fix.bReceiving = 1;
    m_Gps2Fix.nByteCount = static_cast<int>(lParam);
    bool taken = false;
    if (m_frame.ports.m_portGps2.IsLineMode()) {
        const char* text = reinterpret_cast<const char*>(wParam);
        const std::string_view line = text ? std::string_view(text) : std::string_view();
        if (showSatelliteReply(line, true))
            m_nSbasQueries = kSbasAnswered;
        const int kind = m_gps2Text.ParseSentence(line);
        sendSbasQuery(kind);
        // As for GPS1: a sentence that left its block as it was brings nothing.
        if (!m_gps2Text.OutOfRange() && m_gps2Text.Updated())
            taken = TakeGps2Sentence(kind, line);
    } else {
        taken = TakeGps2Byte(static_cast<unsigned char>(wParam));
    }
    if (taken) {
        CompleteGps2Fix();
        receiverDataValid(platform::msg::WM_PORT_GPS2);
    }
    return 0;
}

void CSurveyAcquisition::sendSbasQuery(int kind)
{
    if (kind == 0 || m_nSbasQueries == kSbasAnswered)
        return;
    if (m_nSbasQueries == 0)
        m_frame.ports.m_portGps2.SendCommand("$JGEO,ALL");
    m_nSbasQueries = (m_nSbasQueries + 1) % kSbasQueryPeriod;
}

bool CSurveyAcquisition::TakeGps2Sentence(int kind, std::string_view line)
{
    return takeTextSentence(gps2TextReceiver(), kind, line);
}

bool CSurveyAcquisition::TakeGps2Byte(unsigned char byte)
{
    OutGpsData& f = m_Gps2Fix;
    const int format = settings().nGPS2Format;
    bool taken = false;
    // The CMC decoder sees every byte, whatever the format: its fixes count in any format.
    m_gps2Binary.PushByte(byte);
    if (format == kFormatBestposb) {
        m_gps2Bestposb.PushByte(byte);
        if (m_gps2Bestposb.m_bNewFix && m_gps2Bestposb.m_receiveData.bestpos.valid) {
            m_gps2Bestposb.m_bNewFix = 0;
            takeBinaryBestpos(f, m_gps2Bestposb.m_receiveData.bestpos, true);
            taken = true;
        }
    } else if (format == kFormatCompassBinary) {
        m_gps2Compass.PushByte(byte);
        if (m_gps2Compass.m_bNewMessage) {
            m_gps2Compass.m_bNewMessage = 0;
            taken = takeCompassBinary(f, m_gps2Compass.m_receiveData, true);
        }
    }
    if (m_gps2Binary.m_bNewFix) {
        m_gps2Binary.m_bNewFix = 0;
        takeGps2CmcFix();
        taken = true;
    }
    if (format == kFormatCsi) {
        m_gps2Csi.PushByte(byte);
        if (m_gps2Csi.m_bMessage1Done) {
            m_gps2Csi.m_bMessage1Done = 0;
            m_gps2Csi.m_arrReplies.clear();
            takeCsiFix(f, m_gps2Csi.m_receiveData.binaryFix, true);
            taken = true;
        }
    }
    return taken;
}

void CSurveyAcquisition::takeGps2CmcFix()
{
    OutGpsData& f = m_Gps2Fix;
    GpsReceiveData& r = m_gps2Binary.m_receiveData;
    f.bReceiving = 1;
    f.nYear = r.zda.year, f.nMonth = r.zda.month, f.nDay = r.zda.day;
    CopyReceiverTime(f.tmTime, r.zda.time);
    f.dLatitude = r.gga.latitude;
    f.dLongitude = r.gga.longitude;
    f.dEllHeight = r.gga.altitude;
    f.dSpeed = r.vtg.speedKmh * 1000.0 / 3600.0;
    f.dPDOP = r.gsa.pdop, f.dHDOP = r.gsa.hdop, f.dVDOP = r.gsa.vdop;
    showDops(f, true);
    takeBinaryFixMode(f, r.gga.quality, kFormatCmcBinary, true);
    f.nGpsShown = r.satellites.inView;
    for (std::size_t i = 0; i < 12; ++i) {
        const GpsSatellite& e = r.satellites.table1[i];
        f.arrSatellites[i] = {e.number, e.elevation, e.azimuth, e.snr, e.used, e.constellation};
    }
    setLiveI(key2(text::kVisible), "%d", f.nGpsShown);
    // Later readers of the GPS2 record see the binary data, but not as a course or an RMC.
    r.vtg.valid = 0;
    r.rmc.valid = 0;
    m_gps2Text.m_receiveData = r;
}

// The grid position, the date, the satellites used, the GPS1 heading, the survey point, the
// interval to the last GPS2 point and, when GPS2 records on its own, its record.
void CSurveyAcquisition::CompleteGps2Fix()
{
    OutGpsData& f = m_Gps2Fix;
    const auto& s = settings();
    gridPosition(f, s.GPS2Anth);
    f.dAntX = f.dX, f.dAntY = f.dY, f.dAntH = f.dH;
    recordFixDate(f);
    const GpsReceiveData& r = m_gps2Text.m_receiveData;
    if (r.gga.valid) {
        f.nGpsUsed = r.gga.satellites;
        setLiveI(key2(text::kUsed), "%d", f.nGpsUsed);
    } else if (r.satellites.valid) {
        int used = 0;
        for (std::size_t i = 0; i < 12; ++i)
            used += r.satellites.table1[i].number != 0;
        f.nGpsUsed = used;
        setLiveI(key2(text::kUsed), "%d", f.nGpsUsed);
    }
    if (f.nGpsShown == 0) {
        f.nGpsShown = f.nGpsUsed;
        setLiveI(key2(text::kVisible), "%d", f.nGpsShown);
    }
    f.dHeading = m_CurrentFix.dHeading;
    ReduceToSurveyPoint(f, {s.GPS2Offsetx, s.GPS2Offsety, s.GPS2Offseth, s.GPS2SurveyOffsetx, s.GPS2SurveyOffsety,
                            s.GPS2SurveyOffseth});
    m_bGps2PositionValid = 1;
    if (m_LastGps2Point.bValid) {
        const double interval = std::hypot(f.dX - m_LastGps2Point.x, f.dY - m_LastGps2Point.y);
        setLive(key2(text::kPointInterval), FormatText("%.3f%s", interval, text::kMetre.data()));
    } else {
        setLive(key2(text::kPointInterval), "");
    }
    const auto& c = s.SaveConfig;
    if (m_frame.state.m_bSurveying && m_bGps2Surveying && s.nGPS2Use && c.GPS2Collect && !c.GPS2SaveSync) {
        int recorded = 0;
        RecordGps2Point(&recorded, 0, 0);
    }
}

} // namespace acquisition
