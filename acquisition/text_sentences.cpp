// What one decoded text sentence brings into a receiver's fix, for GPS1 and GPS2 alike.
//
// Both receivers take the same sentences the same way, each into its own fix and live rows; where
// they differ it is said at the sentence: only GPS1 forwards its GGA to the network server, keeps a
// GGA's station identifier, takes the frame's date from any RMC or ZDA, marks the satellites its GSA
// names used, follows all three GSV groups, and shows the beacon receiver and the base logs; only
// GPS2 takes a speed from RMC and VTG and the time from ZDA.
#include "acquisition/survey_acquisition.h"

#include "acquisition/fix_tables.h"
#include "acquisition/string_table.h"

namespace acquisition {

using namespace fix_tables;

namespace {

double knotsToMetresPerSecond(double knots) { return knots * 1.852 / 3.6; }
double kmhToMetresPerSecond(double kmh) { return kmh * 1000.0 / 3600.0; }

// The satellites of a GPS2 fix: the first entries of the decoder's table.
constexpr std::size_t kGps2Satellites = 12;

} // namespace

CSurveyAcquisition::TextReceiver CSurveyAcquisition::gps1TextReceiver()
{
    return {m_gps1Text.m_receiveData, m_CurrentFix, settings().nGPS1Format, false};
}

CSurveyAcquisition::TextReceiver CSurveyAcquisition::gps2TextReceiver()
{
    return {m_gps2Text.m_receiveData, m_Gps2Fix, settings().nGPS2Format, true};
}

bool CSurveyAcquisition::takeTextSentence(const TextReceiver& rx, int kind, std::string_view line)
{
    using K = CNMEA0183::Kind;
    const GpsReceiveData& r = rx.data;
    OutGpsData& f = rx.fix;
    switch (kind) {
    case K::kGga:
    case K::kGnGga: // a multi-constellation receiver's GGA: without it format 0 would have no position
        if (rx.format != kFormatGga || !r.gga.valid)
            return false;
        if (!rx.second)
            forwardGgaToServer(line);
        takeGga(f, r.gga, !rx.second && kind == K::kGga, rx.second);
        return true;
    case K::kGgk:
        if (rx.format != kFormatGgk || !r.ggk.valid)
            return false;
        takeGgk(f, r.ggk, rx.second);
        return true;
    case K::kGll:
        if (rx.format != kFormatGll || !r.gll.valid)
            return false;
        takeGll(f, r.gll);
        return true;
    case K::kRmc:
        return r.rmc.valid && takeTextRmc(rx);
    case K::kGsa:
    case K::kGnGsa:
        if (r.gsa.valid)
            takeTextGsa(rx, kind == K::kGnGsa);
        return false;
    case K::kGst:
        if (r.gst.valid)
            takeGst(f, r.gst, rx.second);
        return false;
    case K::kGsv:
    case K::kGlonassGsv:
    case K::kBeidouGsv:
        takeTextSatellites(rx, kind == K::kGsv);
        return false;
    case K::kVtg:
        if (rx.second && r.vtg.valid)
            f.dSpeed = kmhToMetresPerSecond(r.vtg.speedKmh);
        return false;
    case K::kZda:
        if (r.zda.valid)
            takeTextZda(rx);
        return false;
    case CGpsData::kBestposLog:
        if (rx.format != kFormatBestpos || !r.bestpos.valid)
            return false;
        takeBestpos(f, r.bestpos, true, rx.second, rx.second ? ruleA : ruleC);
        return true;
    case CGpsData::kRefStationLog:
    case CGpsData::kBasePosition:
    case CGpsData::kBaseInformation:
        takeTextBase(rx, kind);
        return false;
    case CGpsData::kBeaconChannelStatus:
    case CGpsData::kBeaconSignalStatus:
        if (!rx.second)
            showBeaconStatus(kind == CGpsData::kBeaconChannelStatus ? r.beaconCs : r.beaconRmss);
        return false;
    default:
        return false;
    }
}

// GPS1 takes the receiver's date and time from every RMC and its position in the RMC format. GPS2
// takes all of them in the RMC format only, and its speed always; in the other formats an RMC then
// refreshes the last position with that speed, but before any position it would make a fix, and a
// record, at latitude and longitude zero.
bool CSurveyAcquisition::takeTextRmc(const TextReceiver& rx)
{
    const GpsRmcData& rmc = rx.data.rmc;
    OutGpsData& f = rx.fix;
    const bool rmcFormat = rx.format == kFormatRmc;
    if (!rx.second) {
        takeReceiverDate(f, rmc.year, rmc.month, rmc.day, rmc.time);
        CopyReceiverTime(f.tmTime, rmc.time);
    }
    if (rmcFormat) {
        f.dLatitude = signedDegrees(rmc.latitude, rmc.ns, 'N');
        f.dLongitude = signedDegrees(rmc.longitude, rmc.ew, 'E');
    }
    if (!rx.second)
        return rmcFormat;
    if (rmcFormat) {
        f.nYear = rmc.year, f.nMonth = rmc.month, f.nDay = rmc.day;
        CopyReceiverTime(f.tmTime, rmc.time);
    }
    f.dSpeed = knotsToMetresPerSecond(rmc.speedKnots);
    return rmcFormat || m_bGps2PositionValid;
}

// The dilutions for both receivers; GPS1 also marks the satellites used, and a GNGSA tells it
// that the receiver reports the used satellites per system.
void CSurveyAcquisition::takeTextGsa(const TextReceiver& rx, bool perSystem)
{
    const GpsGsaData& gsa = rx.data.gsa;
    OutGpsData& f = rx.fix;
    if (rx.second) {
        f.dPDOP = gsa.pdop, f.dHDOP = gsa.hdop, f.dVDOP = gsa.vdop;
        showDops(f, true);
        return;
    }
    takeGsa(f, gsa);
    if (perSystem)
        m_bMultiGsa = 1;
    showUsedSatellites();
    showDops(f, false);
}

// GPS1 follows the satellites of every group through its satellite view; GPS2 copies the first
// entries of a GPS group into its fix.
void CSurveyAcquisition::takeTextSatellites(const TextReceiver& rx, bool gpsGroup)
{
    if (!rx.second) {
        UpdateVisibleSatellites();
        return;
    }
    if (!gpsGroup)
        return;
    const GpsSatelliteData& satellites = rx.data.satellites;
    OutGpsData& f = rx.fix;
    f.nGpsShown = satellites.inView;
    for (std::size_t i = 0; i < kGps2Satellites; ++i) {
        const GpsSatellite& e = satellites.table1[i];
        f.arrSatellites[i] = {e.number, e.elevation, e.azimuth, e.snr, e.used, e.constellation};
    }
    setLiveI(key2(text::kVisible), "%d", f.nGpsShown);
}

// A ZDA date becomes the frame's date through GPS1; GPS2 keeps it, with the time, in its own fix.
void CSurveyAcquisition::takeTextZda(const TextReceiver& rx)
{
    const GpsZdaData& zda = rx.data.zda;
    OutGpsData& f = rx.fix;
    if (!rx.second) {
        takeReceiverDate(f, zda.year, zda.month, zda.day, zda.time);
        return;
    }
    f.nYear = zda.year, f.nMonth = zda.month, f.nDay = zda.day;
    CopyReceiverTime(f.tmTime, zda.time);
}

// GPS1 reports the base of every base log; GPS2 keeps the reference station's position in its fix.
void CSurveyAcquisition::takeTextBase(const TextReceiver& rx, int kind)
{
    if (!rx.second) {
        takeBaseLog(kind, rx.data);
        return;
    }
    OutGpsData& f = rx.fix;
    if (kind == CGpsData::kRefStationLog && rx.data.refStation.haveData)
        takeRefStation(f, rx.data.refStation, true, &f.dBaseLat, &f.dBaseLon, &f.dBaseHeight);
}

} // namespace acquisition
