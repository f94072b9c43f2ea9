// The decoder on real receiver logs, against gpsd's decoded reports of the same streams.
//
// Each NAME.log.chk repeats the sentences of NAME.log with gpsd's JSON reports interleaved, every
// report after the sentence that made gpsd emit it. gpsd merges a whole reporting cycle into one
// report, while this decoder keeps the last sentence of each kind with unsigned degrees and
// hemisphere letters, and decodes only the words of its table (GNVTG, GNZDA, GNGST, GBGSV, GNGNS
// and the like are not). So a report is compared only with the blocks the decoder filled for the
// same epoch:
//  - time: the time (and date) block of the sentence right before a TPV report;
//  - position: every GGA, RMC and GLL block whose time of day is the TPV's time;
//  - fix quality: a GGA right before a TPV: quality 0 is no fix (mode 0/1), 1 and above a fix
//    (mode 2/3) unless it names no satellite (gpsd takes that as no fix), quality 2 a
//    differential fix (status 2); with a fix, altitude and geoid separation;
//  - DOPs: the last GSA before a SKY report, when it has the standard layout and its DOPs are sent
//    (gpsd keeps older DOPs, or reads them from the end of a longer sentence);
//  - satellites: a SKY right after the last message of an unbroken GPGSV group: its GPS entries
//    (gnssid 0, no "sigid"; 1 to 32) are the table's satellites 1 to 32; signal strengths are
//    compared when the group is of the primary signal (no NMEA 4.10 signal id, or 1);
//  - GST: a GST report after a GPGST.
#include "devices/gps_data.h"
#include "platform/text.h"
#include "test_support.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Tolerances: gpsd prints degrees with 9 decimals, times with 3, DOPs with 2, GST values with 3.
constexpr double kDegreeTolerance = 1e-8;
constexpr double kSecondTolerance = 0.0005;
constexpr double kDopTolerance = 0.0051;
constexpr double kMetreTolerance = 0.0011; // also covers the single-precision geoid separation
constexpr long kDaysPerGpsEra = 1024 * 7;  // gpsd moves dates of receivers stuck an era back

std::filesystem::path logDir() { return testsupport::sharedDir() / "data" / "nmea"; }

std::vector<std::string> readLines(const std::filesystem::path& path)
{
    std::string bytes;
    EXPECT_TRUE(platform::readFileBytes(path, bytes)) << path;
    std::vector<std::string> lines;
    for (const std::string_view line : platform::splitLines(bytes))
        lines.emplace_back(line);
    return lines;
}

std::vector<std::filesystem::path> logs(std::string_view extension)
{
    std::vector<std::filesystem::path> found;
    for (const auto& e : std::filesystem::directory_iterator(logDir()))
        if (e.path().extension() == extension)
            found.push_back(e.path());
    std::sort(found.begin(), found.end());
    return found;
}

double secondsOfDay(const GpsTimeOfDay& t) { return t.hour * 3600.0 + t.minute * 60.0 + t.seconds; }
double signedDegrees(double degrees, char hemisphere)
{
    return hemisphere == 'S' || hemisphere == 'W' ? -degrees : degrees;
}

// Days since 1970-01-01 of a Gregorian date.
long daysFromCivil(int y, int m, int d)
{
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    return era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy - 719468;
}

struct ReportTime {
    long day = 0;
    double seconds = 0.0;
};

// "2019-04-12T00:39:56.000Z"
bool reportTime(const QJsonObject& report, ReportTime& out)
{
    const QString text = report.value("time").toString();
    if (text.size() < 20)
        return false;
    out.day = daysFromCivil(text.mid(0, 4).toInt(), text.mid(5, 2).toInt(), text.mid(8, 2).toInt());
    out.seconds = text.mid(11, 2).toInt() * 3600.0 + text.mid(14, 2).toInt() * 60.0 + text.mid(17, text.size() - 18).toDouble();
    return true;
}

// Which blocks one line filled: the decoder never clears a valid flag, so they are cleared before
// the line and restored after it.
struct Filled {
    bool gga = false, rmc = false, gll = false, zda = false, gsa = false, gst = false, gsv = false;
};

Filled parseLine(CGpsData& decoder, std::string_view line, int& kind)
{
    GpsReceiveData& r = decoder.m_receiveData;
    int* flags[] = {&r.gga.valid, &r.rmc.valid, &r.gll.valid, &r.zda.valid, &r.gsa.valid, &r.gst.valid, &r.satellites.valid};
    int saved[std::size(flags)];
    for (std::size_t i = 0; i < std::size(flags); ++i) {
        saved[i] = *flags[i];
        *flags[i] = 0;
    }
    kind = decoder.ParseSentence(line);
    const Filled filled{r.gga.valid == 1, r.rmc.valid == 1, r.gll.valid == 1, r.zda.valid == 1,
                        r.gsa.valid == 1, r.gst.valid == 1, r.satellites.valid == 1};
    for (std::size_t i = 0; i < std::size(flags); ++i)
        *flags[i] |= saved[i];
    return filled;
}

struct Counts {
    int times = 0, dates = 0, positions = 0, qualities = 0, dops = 0, satellites = 0, gst = 0;
};

// Follows the GPGSV messages: complete when messages 1 to n of one group came one after another.
struct GsvGroup {
    int total = 0;
    int next = 0;
    bool primarySignal = true;

    bool take(std::string_view sentence, int kind)
    {
        if (kind == CNMEA0183::kGlonassGsv || kind == CNMEA0183::kBeidouGsv) {
            next = 0; // the other groups write the same entries
            return false;
        }
        if (kind != CNMEA0183::kGsv)
            return false;
        std::vector<std::string_view> f;
        for (std::size_t start = 0;;) {
            const std::size_t comma = sentence.find(',', start);
            f.push_back(sentence.substr(start, comma == std::string_view::npos ? comma : comma - start));
            if (comma == std::string_view::npos)
                break;
            start = comma + 1;
        }
        const int count = std::atoi(std::string(f[1]).c_str());
        const int message = std::atoi(std::string(f[2]).c_str());
        if (message == 1) {
            total = count;
            next = 1;
            primarySignal = f.size() < 21 || f[20].substr(0, 1) == "1";
        }
        if (message != next || count != total) {
            next = 0;
            return false;
        }
        ++next;
        return message == total;
    }
};

// The position of the last GGA, RMC or GLL sentence decoded.
struct LastPosition {
    const GpsTimeOfDay* time = nullptr;
    double latitude = 0.0;
    char ns = '\0';
    double longitude = 0.0;
    char ew = '\0';

    template <class Block>
    void take(const Block& b)
    {
        *this = {&b.time, b.latitude, b.ns, b.longitude, b.ew};
    }
};

void compareTpv(const CGpsData& d, const QJsonObject& tpv, const Filled& filled, const LastPosition& lastPosition, Counts& n)
{
    const GpsReceiveData& r = d.m_receiveData;
    const int mode = tpv.value("mode").toInt(0);
    ReportTime t;
    if (!reportTime(tpv, t))
        return;

    const GpsTimeOfDay* time = filled.gga ? &r.gga.time : filled.rmc ? &r.rmc.time : filled.gll ? &r.gll.time
                             : filled.zda ? &r.zda.time : nullptr;
    if (time) {
        EXPECT_NEAR(secondsOfDay(*time), t.seconds, kSecondTolerance);
        ++n.times;
    }
    if (filled.rmc || filled.zda) {
        const long day = filled.rmc ? daysFromCivil(r.rmc.year, r.rmc.month, r.rmc.day)
                                    : daysFromCivil(r.zda.year, r.zda.month, r.zda.day);
        EXPECT_EQ((t.day - day) % kDaysPerGpsEra, 0) << "gpsd day " << t.day << ", decoded " << day;
        ++n.dates;
    }
    if (filled.gga && std::fabs(secondsOfDay(r.gga.time) - t.seconds) < kSecondTolerance) {
        const int quality = r.gga.quality;
        if (quality == 0 || r.gga.satellites > 0) {
            EXPECT_EQ(mode >= 2, quality > 0) << "quality " << quality << ", mode " << mode;
        }
        if (quality == 1 || quality == 2) {
            EXPECT_EQ(tpv.value("status").toInt(1), quality);
        }
        if (quality > 0 && mode == 3 && tpv.contains("altMSL")) {
            EXPECT_NEAR(r.gga.altitude, tpv.value("altMSL").toDouble(), kMetreTolerance);
        }
        if (quality > 0 && mode == 3 && tpv.contains("geoidSep")) {
            EXPECT_NEAR(r.gga.geoidSeparation, tpv.value("geoidSep").toDouble(), kMetreTolerance);
        }
        ++n.qualities;
    }

    // A receiver may send slightly different positions for one epoch in different sentences; gpsd
    // reports the last one.
    if (mode < 2 || !tpv.contains("lat") || !tpv.contains("lon") || !lastPosition.time)
        return;
    if (std::fabs(secondsOfDay(*lastPosition.time) - t.seconds) >= kSecondTolerance)
        return;
    EXPECT_NEAR(signedDegrees(lastPosition.latitude, lastPosition.ns), tpv.value("lat").toDouble(), kDegreeTolerance);
    EXPECT_NEAR(signedDegrees(lastPosition.longitude, lastPosition.ew), tpv.value("lon").toDouble(), kDegreeTolerance);
    ++n.positions;
}

void compareSatellites(const CGpsData& d, const QJsonObject& sky, bool compareSnr, Counts& n)
{
    std::map<int, std::array<int, 3>> decoded; // satellite: elevation, azimuth, snr
    for (const GpsSatellite& s : d.m_receiveData.satellites.table1)
        if (s.number >= 1 && s.number <= 32)
            decoded[s.number] = {s.elevation, s.azimuth, compareSnr ? s.snr : 0};
    std::map<int, std::array<int, 3>> reported;
    for (const QJsonValue& v : sky.value("satellites").toArray()) {
        const QJsonObject s = v.toObject();
        if (s.value("gnssid").toInt(-1) != 0 || s.contains("sigid"))
            continue;
        reported[s.value("svid").toInt(s.value("PRN").toInt())] = {
            qRound(s.value("el").toDouble()), qRound(s.value("az").toDouble()),
            compareSnr ? qRound(s.value("ss").toDouble()) : 0};
    }
    EXPECT_EQ(decoded, reported);
    ++n.satellites;
}

void compareGst(const CGpsData& d, const QJsonObject& report, Counts& n)
{
    const GpsGstData& g = d.m_receiveData.gst;
    ReportTime t;
    if (reportTime(report, t)) {
        EXPECT_NEAR(secondsOfDay(g.time), t.seconds, kSecondTolerance);
    }
    const std::pair<const char*, double> values[] = {
        {"rms", g.rms}, {"major", g.semiMajor}, {"minor", g.semiMinor}, {"orient", g.orientation},
        {"lat", g.latitudeSigma}, {"lon", g.longitudeSigma}, {"alt", g.altitudeSigma}};
    for (const auto& [key, value] : values) {
        if (report.contains(key)) {
            EXPECT_NEAR(value, report.value(key).toDouble(), kMetreTolerance) << key;
        }
    }
    ++n.gst;
}

// A GSA whose DOPs are where the standard puts them (18 fields, 19 with a system id) and are sent.
bool standardDops(std::string_view sentence)
{
    const auto commas = std::count(sentence.begin(), sentence.end(), ',');
    if (commas != 17 && commas != 18)
        return false;
    std::size_t pos = 0;
    for (int i = 0; i < 15; ++i)
        pos = sentence.find(',', pos) + 1;
    return sentence.substr(pos, 3).find(',') != 0 && sentence[pos] != ',';
}

} // namespace

TEST(NmeaLogs, AgreeWithGpsdReports)
{
    // Comparisons each log must reach, so that a silent skip cannot pass the test.
    const std::map<std::string, Counts> minimum = {
        {"beidou-gb.log.chk", {.times = 1, .dates = 1, .positions = 2, .dops = 2, .satellites = 1}},
        {"ch-4701.log.chk", {.times = 26, .positions = 26, .qualities = 26, .satellites = 4}},
        {"gp-320fw-2019-04-07-coldboot.log.chk", {.times = 14, .positions = 1, .qualities = 7, .satellites = 7}},
        {"hemi.log.chk", {.times = 21, .positions = 6, .qualities = 21}},
        {"isync.log.chk", {.times = 2, .dates = 1, .positions = 13, .qualities = 1, .dops = 12, .satellites = 6, .gst = 11}},
        {"skytraq-dgps.log.chk", {.times = 1, .dates = 1, .positions = 97, .dops = 33, .satellites = 1, .gst = 96}},
        {"triton400.log.chk", {.times = 7, .dates = 4, .positions = 8, .dops = 3, .satellites = 4}},
        {"ublox-zed-f9p-nmea.log.chk", {.times = 3, .dates = 1, .positions = 35, .qualities = 1, .dops = 176, .satellites = 2}},
    };
    for (const std::filesystem::path& chk : logs(".chk")) {
        SCOPED_TRACE(chk.filename().string());
        CGpsData decoder;
        Counts n;
        GsvGroup group;
        int kind = 0;
        Filled filled;
        bool gsvComplete = false;
        bool dopsComparable = false;
        LastPosition lastPosition;
        for (const std::string& line : readLines(chk)) {
            if (!line.empty() && line.front() == '{') {
                const QJsonObject report = QJsonDocument::fromJson(QByteArray::fromStdString(line)).object();
                const QString cls = report.value("class").toString();
                if (cls == "TPV")
                    compareTpv(decoder, report, filled, lastPosition, n);
                if (cls == "SKY" && dopsComparable) {
                    const GpsGsaData& gsa = decoder.m_receiveData.gsa;
                    for (const auto& [key, value] : {std::pair{"pdop", gsa.pdop}, {"hdop", gsa.hdop}, {"vdop", gsa.vdop}}) {
                        if (report.contains(key)) {
                            EXPECT_NEAR(value, report.value(key).toDouble(), kDopTolerance) << key << " " << line;
                        }
                    }
                    ++n.dops;
                }
                if (cls == "SKY" && gsvComplete)
                    compareSatellites(decoder, report, group.primarySignal, n);
                if (cls == "GST" && filled.gst)
                    compareGst(decoder, report, n);
                continue;
            }
            filled = parseLine(decoder, line, kind);
            gsvComplete = group.take(SentenceFromLine(line), kind);
            const GpsReceiveData& r = decoder.m_receiveData;
            if (filled.gga)
                lastPosition.take(r.gga);
            if (filled.rmc)
                lastPosition.take(r.rmc);
            if (filled.gll)
                lastPosition.take(r.gll);
            if (filled.gsa)
                dopsComparable = standardDops(SentenceFromLine(line));
        }
        const auto it = minimum.find(chk.filename().string());
        const Counts m = it == minimum.end() ? Counts{} : it->second;
        EXPECT_GE(n.times, m.times);
        EXPECT_GE(n.dates, m.dates);
        EXPECT_GE(n.positions, m.positions);
        EXPECT_GE(n.qualities, m.qualities);
        EXPECT_GE(n.dops, m.dops);
        EXPECT_GE(n.satellites, m.satellites);
        EXPECT_GE(n.gst, m.gst);
    }
}

namespace {

void expectPlausibleTime(const GpsTimeOfDay& t)
{
    EXPECT_TRUE(t.hour >= 0 && t.hour <= 23) << t.hour;
    EXPECT_TRUE(t.minute >= 0 && t.minute <= 59) << t.minute;
    EXPECT_TRUE(t.seconds >= 0.0 && t.seconds < 61.0) << t.seconds;
}

void expectPlausiblePosition(double latitude, char ns, double longitude, char ew)
{
    EXPECT_TRUE(latitude >= 0.0 && latitude <= 90.0) << latitude;
    EXPECT_TRUE(longitude >= 0.0 && longitude <= 180.0) << longitude;
    EXPECT_TRUE(ns == '\0' || ns == 'N' || ns == 'S') << int(ns);
    EXPECT_TRUE(ew == '\0' || ew == 'E' || ew == 'W') << int(ew);
}

// Whatever the sentence, no number of the blocks this decoder fills is infinite or NaN.
void expectFiniteRecord(const GpsReceiveData& r)
{
    const double values[] = {
        r.gga.time.seconds, r.gga.latitude, r.gga.longitude, r.gga.hdop, r.gga.altitude, r.gga.geoidSeparation,
        r.rmc.time.seconds, r.rmc.latitude, r.rmc.longitude, r.rmc.speedKnots, r.rmc.course,
        r.gll.time.seconds, r.gll.latitude, r.gll.longitude, r.zda.time.seconds,
        r.gsa.pdop, r.gsa.hdop, r.gsa.vdop, r.vtg.courseTrue, r.vtg.courseMagnetic, r.vtg.speedKnots, r.vtg.speedKmh,
        r.gst.time.seconds, r.gst.rms, r.gst.semiMajor, r.gst.semiMinor, r.gst.orientation, r.gst.latitudeSigma,
        r.gst.longitudeSigma, r.gst.altitudeSigma,
        r.ggk.time.seconds, r.ggk.latitude, r.ggk.longitude, r.ggk.dop, r.ggk.height,
        r.rre.horizontalError, r.rre.verticalError};
    for (const double v : values)
        EXPECT_TRUE(std::isfinite(v)) << v;
}

// What the blocks filled from whole sentences of a real receiver that passed their checksum hold.
void expectPlausibleRecord(const GpsReceiveData& r)
{
    expectFiniteRecord(r);
    if (r.gga.valid) {
        expectPlausibleTime(r.gga.time);
        expectPlausiblePosition(r.gga.latitude, r.gga.ns, r.gga.longitude, r.gga.ew);
        EXPECT_TRUE(r.gga.quality >= 0 && r.gga.quality <= 9) << r.gga.quality;
        EXPECT_TRUE(r.gga.satellites >= 0 && r.gga.satellites <= 99) << r.gga.satellites;
    }
    if (r.rmc.valid) {
        expectPlausibleTime(r.rmc.time);
        expectPlausiblePosition(r.rmc.latitude, r.rmc.ns, r.rmc.longitude, r.rmc.ew);
        EXPECT_TRUE(r.rmc.status == 'A' || r.rmc.status == 'V') << int(r.rmc.status);
    }
    if (r.gll.valid) {
        expectPlausibleTime(r.gll.time);
        expectPlausiblePosition(r.gll.latitude, r.gll.ns, r.gll.longitude, r.gll.ew);
    }
    if (r.zda.valid)
        expectPlausibleTime(r.zda.time);
    if (r.gst.valid)
        expectPlausibleTime(r.gst.time);
    EXPECT_TRUE(r.satellites.inView >= 0 && r.satellites.inView <= 99) << r.satellites.inView;
    for (const GpsSatellite& s : r.satellites.table1) {
        if (s.number == 0)
            continue;
        EXPECT_TRUE(s.number > 0 && s.number <= 255) << s.number;
        EXPECT_TRUE(s.elevation >= -90 && s.elevation <= 90) << s.elevation;
        EXPECT_TRUE(s.azimuth >= 0 && s.azimuth <= 360) << s.azimuth;
        EXPECT_TRUE(s.snr >= 0 && s.snr <= 99) << s.snr;
        EXPECT_TRUE(s.constellation >= 0 && s.constellation <= 2) << s.constellation;
    }
}

} // namespace

// Every line of every log, malformed and cold-start ones included, as the port delivers it (after
// the LF of the previous line). Then every sentence cut after each of its fields and sealed with a
// valid checksum, so that each parser also meets every shorter layout: such made-up sentences can
// hold any text in any field, so of them only finite numbers (and no fault under the sanitizers)
// are asked.
TEST(NmeaLogs, EveryLineDecodesToPlausibleValues)
{
    for (const std::filesystem::path& log : logs(".log")) {
        SCOPED_TRACE(log.filename().string());
        CGpsData decoder;
        int decoded = 0;
        for (const std::string& line : readLines(log)) {
            if (!line.empty() && line.front() == '#')
                continue;
            if (decoder.ParseSentence("\n" + line) != 0) {
                ++decoded;
                expectPlausibleRecord(decoder.m_receiveData);
            }
            const std::string_view sentence = SentenceFromLine(line);
            const std::size_t star = sentence.find('*');
            for (std::size_t comma = sentence.find(','); comma != std::string_view::npos && comma < star;
                 comma = sentence.find(',', comma + 1)) {
                unsigned sum = 0;
                for (const char c : sentence.substr(1, comma - 1))
                    sum ^= static_cast<unsigned char>(c);
                char checksum[4];
                std::snprintf(checksum, sizeof checksum, "*%02X", sum);
                CGpsData cut = decoder;
                cut.ParseSentence(std::string(sentence.substr(0, comma)) + checksum);
                expectFiniteRecord(cut.m_receiveData);
            }
            if (::testing::Test::HasFailure())
                FAIL() << "after " << line;
        }
        if (log.filename() != "sounder.log") {
            EXPECT_GT(decoded, 0);
        }
    }
}
