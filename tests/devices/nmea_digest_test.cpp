// The text decoder's whole output over the shared receiver logs, reduced to one digest.
//
// Every line of every log is decoded, and with it variants that reach the decoder's edges: the line
// cut after each of its commas (with a fresh checksum, so the short sentence is taken), the line
// with a wrong checksum, and a set of proprietary and rare sentences the logs do not carry. After
// each line the digest takes the kind returned, the updated and out-of-range flags and every block
// of the record the text decoders fill, bit for bit. Reworking the decoder for speed must leave the
// digest as it is; a change of what is decoded changes it, and then the new value is printed.
#include "devices/gps_data.h"
#include "devices/novatel_crc.h"
#include "platform/text.h"
#include "test_support.h"

#include "sentence_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using testsentences::nmea;

// FNV-1a over the bytes of each value.
class Digest {
public:
    void bytes(const void* data, std::size_t size)
    {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i)
            m_value = (m_value ^ p[i]) * 0x100000001b3ULL;
    }
    template <class T>
    Digest& operator<<(const T& value)
    {
        static_assert(std::is_arithmetic_v<T>);
        bytes(&value, sizeof value);
        return *this;
    }
    Digest& operator<<(std::string_view text)
    {
        *this << text.size();
        bytes(text.data(), text.size());
        return *this;
    }
    template <std::size_t N>
    Digest& operator<<(const devices::FixedText<N>& text) { return *this << text.view(); }
    Digest& operator<<(const GpsTimeOfDay& t) { return *this << t.hour << t.minute << t.seconds << t.flag; }
    Digest& operator<<(const GpsSatellite& s)
    {
        return *this << s.number << s.elevation << s.azimuth << s.snr << s.used << s.constellation;
    }
    Digest& operator<<(const GpsBeaconStatus& b) { return *this << b.signalStrength << b.snr << b.frequency << b.bitRate; }
    template <class T, std::size_t N>
    Digest& operator<<(const std::array<T, N>& items)
    {
        for (const T& item : items)
            *this << item;
        return *this;
    }

    std::uint64_t value() const { return m_value; }

private:
    std::uint64_t m_value = 0xcbf29ce484222325ULL;
};

void addPositionBlocks(Digest& d, const GpsReceiveData& r)
{
    const GpsGgaData& g = r.gga;
    d << g.time << g.latitude << g.ns << g.longitude << g.ew << g.quality << g.satellites << g.hdop << g.altitude
      << g.geoidSeparation << g.differentialAge << g.stationId << g.valid;
    const GpsRmcData& m = r.rmc;
    d << m.time << m.year << m.month << m.day << m.status << m.latitude << m.ns << m.longitude << m.ew << m.speedKnots
      << m.course << m.valid;
    const GpsGllData& l = r.gll;
    d << l.time << l.latitude << l.ns << l.longitude << l.ew << l.valid;
    const GpsGgkData& k = r.ggk;
    d << k.time << k.latitude << k.ns << k.longitude << k.ew << k.quality << k.satellites << k.dop << k.height
      << k.trailer << k.valid;
    const GpsBestposData& b = r.bestpos;
    d << b.time << b.positionType << b.positionTypeText << b.satellites << b.latitude << b.longitude << b.height
      << b.undulation << b.datumId << b.latitudeSigma << b.longitudeSigma << b.heightSigma << b.stationId
      << b.differentialAge << b.solutionAge << b.valid;
}

void addOtherBlocks(Digest& d, const GpsReceiveData& r)
{
    d << r.zda.year << r.zda.month << r.zda.day << r.zda.time << r.zda.valid;
    d << r.satellites.inView << r.satellites.table1 << r.satellites.valid;
    d << r.vtg.courseTrue << r.vtg.courseMagnetic << r.vtg.speedKnots << r.vtg.speedKmh << r.vtg.valid;
    d << r.gsa.fixMode << r.gsa.satellites << r.gsa.pdop << r.gsa.hdop << r.gsa.vdop << r.gsa.valid;
    const GpsGstData& s = r.gst;
    d << s.time << s.rms << s.semiMajor << s.semiMinor << s.orientation << s.latitudeSigma << s.longitudeSigma
      << s.altitudeSigma << s.valid;
    d << r.rre.satellites << r.rre.residuals << r.rre.horizontalError << r.rre.verticalError << r.rre.valid;
    d << r.attitude.heading << r.attitude.pitch << r.attitude.valid << r.heading.heading << r.heading.valid;
    const GpsBaseValuesData& v = r.baseValues;
    d << v.value1 << v.value2 << v.value3 << v.distance << v.haveData << v.changed;
    const GpsBasePositionData& p = r.basePosition;
    d << p.latitude << p.longitude << p.height << p.reserved << p.haveData << p.changed;
    const GpsRefStationData& f = r.refStation;
    d << f.x << f.y << f.z << f.stationType << f.stationId << f.haveData << f.changed;
    d << r.beaconCs << r.beaconRmss;
}

void addLine(Digest& d, CGpsData& decoder, std::string_view line)
{
    d << decoder.ParseSentence(line) << decoder.Updated() << decoder.OutOfRange();
    addPositionBlocks(d, decoder.m_receiveData);
    addOtherBlocks(d, decoder.m_receiveData);
    d << decoder.m_bOemV << decoder.m_nGpsGsvCount << decoder.m_nGpsGlonassGsvCount << decoder.m_strLastGga;
}

// The sentence without its checksum and ending: "$" up to, not including, "*".
std::string_view body(std::string_view line)
{
    const std::size_t dollar = line.find('$');
    if (dollar == std::string_view::npos)
        return {};
    line.remove_prefix(dollar + 1);
    return line.substr(0, line.find('*'));
}

// The line itself, then the sentence cut after each comma, then the line with a wrong checksum.
std::vector<std::string> variants(std::string_view line)
{
    std::vector<std::string> out{std::string(line)};
    const std::string_view b = body(line);
    for (std::size_t comma = b.find(','); comma != std::string_view::npos; comma = b.find(',', comma + 1))
        out.push_back(nmea(b.substr(0, comma + 1)));
    const std::size_t star = line.rfind('*');
    if (star != std::string_view::npos && star + 1 < line.size()) {
        std::string wrong(line);
        wrong[star + 1] = wrong[star + 1] == '0' ? '1' : '0';
        out.push_back(std::move(wrong));
    }
    return out;
}

std::string asciiLog(std::string_view body)
{
    char crc[16];
    std::snprintf(crc, sizeof crc, "*%08x", devices::novatelCrc32(body));
    return "#" + std::string(body) + crc;
}

// Sentences of every word the logs do not carry, with a receiver that names itself an OEM-V first
// so that the grouped GSV slots are reached too.
std::vector<std::string> rareSentences()
{
    return {
        "$GPXXX,1,2,3,4,OEM-V3,6",
        nmea("GPGSV,3,1,12,01,40,083,46,02,17,308,41,12,07,344,39,14,22,228,45"),
        nmea("GLGSV,2,1,08,65,40,083,46,66,17,308,41,67,07,344,39,68,22,228,45"),
        nmea("GLGSV,2,2,08,69,40,083,46"),
        nmea("BDGSV,2,1,08,201,40,083,46,202,17,308,41"),
        nmea("GBDGSV,2,2,08,203,40,083,46"),
        nmea("GPGGK,123519.00,031524,4807.0381,N,01131.0001,E,3,09,1.2,EHT545.12,M*4A"),
        nmea("GPGGK,123519.00,031524,4807.0381,N,01131.0001,E,3,09,1.2,EHT545.12,M"),
        nmea("GPGGK,102939.00,5000.97323841,N,00827.62010742,E,3,09,1.9,EHT150.790,M,x"),
        nmea("GPRRE,2,05,1.5,12,-2.5,3.1,4.2"),
        nmea("GPRRE,-4,1,2"),
        nmea("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,3,0012"),
        nmea("GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W"),
        nmea("GPVTG,054.7,T,034.4,M,005.5,N,010.2,K"),
        nmea("GPZDA,201530.00,04,07,2002,00,00"),
        nmea("GPGST,024603.00,3.2,6.6,4.7,47.3,5.8,5.6,22.0"),
        nmea("GPGLL,4916.45,N,12311.12,W,225444,A"),
        nmea("GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1"),
        asciiLog("BESTPOSA,COM1,0,55.0,FINESTEERING,1419,336208.600,00000040,6145,2724;SOL_COMPUTED,NARROW_INT,"
                 "51.11636418888,-114.03832502166,1064.9520,-16.2712,WGS84,0.0085,0.0069,0.0108,\"AAAA\",1.000,0.000,"
                 "12,11,11,11,0,01,0,33"),
        asciiLog("HEADINGA,COM1,0,66.5,FINESTEERING,1544,340322.000,00000000,9d28,3663;SOL_COMPUTED,NARROW_INT,"
                 "12.235388,227.411316,-0.015309,0.0,0.104266,0.138105,\"G097\",9,9,9,9,0,01,0,33"),
        asciiLog("REFSTATIONA,COM1,0,75.0,FINESTEERING,1544,340988.000,00000000,4e46,3663;00000000,-1634531.5683,"
                 "-3664618.0326,4942496.3270,0,RTCAOBS3,\"AAAA\""),
        "#NAVPOSA,whatever",
        "$PCSI,CS0,PXXX-0.1,0001,305.5,D,200,0,45,18,0,0,0,0,0*00",
        "$CRMSS,52,21,313.5,100*4A",
        "$PSAT,HPR,123519.00,245.5,-1.25,0.5,N*3C",
        "$HEHDT,123.4,T*22",
        "$GNHDT,359.99,T*00",
        "$>JRTK,17,30.5,114.25,21.5*00",
        "$>JRTK,17,30.5,114.25,22.5*00",
        "$>JRTK,18,1234.5*00",
        "$PTNL,PJK,123519.00,031524,3030.0000,S,11415.0000,W,EHT21.500,3,09,0.9,M*00",
        "\n" + nmea("GPGGA,123520,4807.038,N,01131.000,E,2,08,0.9,545.4,M,46.9,M,,"),
        nmea("GPGGA,123521,9907.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"),
        nmea("GPZDA,GPGGA"),
        "$GPXXX,GPGGA,unchecked",
    };
}

std::uint64_t decodeEverything()
{
    std::vector<std::filesystem::path> logs;
    for (const auto& e : std::filesystem::directory_iterator(testsupport::sharedDir() / "data" / "nmea"))
        if (e.path().extension() == ".log")
            logs.push_back(e.path());
    std::sort(logs.begin(), logs.end());
    EXPECT_FALSE(logs.empty());

    Digest digest;
    CGpsData decoder;
    for (const std::filesystem::path& log : logs) {
        std::string bytes;
        EXPECT_TRUE(platform::readFileBytes(log, bytes)) << log;
        for (const std::string_view line : platform::splitLines(bytes))
            for (const std::string& variant : variants(line))
                addLine(digest, decoder, variant);
    }
    for (const std::string& line : rareSentences())
        for (const std::string& variant : variants(line))
            addLine(digest, decoder, variant);
    return digest.value();
}

} // namespace

TEST(NmeaDigest, DecodingOfTheLogsIsUnchanged)
{
    const std::uint64_t digest = decodeEverything();
    EXPECT_EQ(digest, 0xe16169d60cde6cf3ULL) << "digest now " << std::hex << "0x" << digest;
}
