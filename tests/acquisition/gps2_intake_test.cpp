// The second receiver: its sentences, its survey point and records, its SBAS query, and real receiver
// logs through a pseudo-terminal on the GPS2 port against gpsd's decoding of the same logs.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <cmath>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <thread>

#include "acquisition_support.h"
#include "devices/binary_streams.h"
#include "platform/angles.h"
#include "pty_pair.h"

using namespace acqtest;

namespace {

struct Gps2Engine : Engine {
    Gps2Engine()
    {
        auto& s = settings();
        s.nGPS2Use = 1;
        s.nGPS2Type = 1;
        s.nGPS2Format = 0;
        s.GPS2Anth = 0;
        survey.SetScriptSleep([](int) {});
    }
    void feed2(const std::string& line) { survey.OnGps2Data(reinterpret_cast<platform::WPARAM>(line.c_str()), 1); }
    std::string row(const std::string& key) const
    {
        const auto& m = pf.frame->m_mapLiveValues;
        const auto it = m.find(key);
        return it == m.end() ? "<none>" : it->second;
    }
    // GPS2 records on its own into the line's "_2" file.
    void recordOnItsOwn()
    {
        auto& c = settings().SaveConfig;
        c.GPS2Collect = 1;
        c.GPS2SaveSync = 0;
        c.GPS2Condition = 0;
        c.GPS2Mode = 0;
        c.GPS2Time = 1000;
        survey.StartNewRecordFile();
        pf.frame->m_bSurveying = 1;
        survey.m_bGps2Surveying = 1;
    }
    std::vector<std::vector<std::string>> gps2Records()
    {
        pf.frame->m_SurveyFileSave.WriteOrgRecords({}, project::OrgFileStruct{}, false, true);
        return readRecords(survey.m_strRecordFile2);
    }
};

std::string ggaLine(const char* talker, char ns, int quality, int age)
{
    char body[200];
    std::snprintf(body, sizeof body, "%sGGA,120000.00,3030.00000,%c,11415.00000,E,%d,10,0.9,10.0,M,0.0,M,%d,0001",
                  talker, ns, quality, age);
    return withChecksum(body);
}

} // namespace

TEST(Gps2Intake, SentencesFillTheSecondFixAndItsRows)
{
    struct Case {
        const char* what;
        int format;
        std::string line;
        double lat, lon;
        int solution;
        std::map<std::string, std::string> rows;
    };
    const Case cases[] = {
        {"GGA fixed, south, age 2", 0, ggaLine("GP", 'S', 4, 2), -30.5, 114.25, 10,
         {{"解算状态2", "固定解"}, {"差分状态2", "接收"}, {"Hdop值2", "0.90"}}},
        {"GGA single point, age 6", 0, ggaLine("GP", 'N', 1, 6), 30.5, 114.25, 5,
         {{"解算状态2", "单点解"}, {"差分状态2", "差分"}}},
        {"a multi-constellation receiver's GNGGA is its GGA", 0, ggaLine("GN", 'N', 2, 1), 30.5, 114.25, 6,
         {{"解算状态2", "差分解"}, {"差分状态2", "接收"}}},
        {"GGA outside format 0 changes nothing", 8, ggaLine("GP", 'N', 4, 2), 0, 0, 5, {{"解算状态2", "<none>"}}},
        {"RMC west in format 2", 2, withChecksum("GPRMC,120000.00,A,3030.00000,N,11415.00000,W,0.0,0.0,120419,,,A"),
         30.5, -114.25, 5, {}},
        {"GGK in format 8", 8,
         withChecksum("GPGGK,102939.00,5000.97323841,N,00827.62010742,E,3,09,1.9,EHT150.790,M"), 50.0162206402,
         8.4603351237, 10,
         {{"Hdop值2", "1.90"}, {"Pdop值2", "1.90"}, {"锁定卫星2", "09"}, {"差分状态2", "差分"}, {"解算状态2", "固定解"}}},
    };
    for (const Case& c : cases) {
        Gps2Engine e;
        e.settings().nGPS2Format = c.format;
        e.feed2(c.line);
        const OutGpsData& f = e.survey.m_Gps2Fix;
        EXPECT_NEAR(f.dLatitude, c.lat, 1e-9) << c.what;
        EXPECT_NEAR(f.dLongitude, c.lon, 1e-9) << c.what;
        EXPECT_EQ(f.nSolution, c.solution) << c.what;
        EXPECT_EQ(f.bReceiving, 1) << c.what;
        for (const auto& [key, value] : c.rows)
            EXPECT_EQ(e.row(key), value) << c.what << ": " << key;
        EXPECT_EQ(e.row("解算状态"), "<none>") << c.what << ": GPS1's rows are not GPS2's";
        EXPECT_EQ(e.survey.m_CurrentFix.dLatitude, 0.0) << c.what;
    }
}

TEST(Gps2Intake, RmcRefreshesOnlyAPositionAlreadyTaken)
{
    Gps2Engine e;
    e.recordOnItsOwn();
    const std::string rmc = withChecksum("GPRMC,120001.00,A,3030.00000,N,11415.00000,E,10.0,0.0,120419,,,A");
    e.feed2(rmc);
    EXPECT_FALSE(e.survey.HasGps2Position()) << "no position before the first GGA";
    EXPECT_TRUE(e.gps2Records().empty()) << "no record at latitude and longitude zero";
    e.feed2(ggaLine("GP", 'N', 1, 0));
    const double x = e.survey.m_Gps2Fix.dX;
    e.feed2(rmc);
    EXPECT_TRUE(e.survey.HasGps2Position());
    EXPECT_NEAR(e.survey.m_Gps2Fix.dSpeed, 10.0 * 1.852 / 3.6, 1e-12);
    EXPECT_EQ(e.survey.m_Gps2Fix.dX, x) << "the GGA position, again";
    const auto records = e.gps2Records();
    ASSERT_EQ(records.size(), 2u) << "the GGA and the RMC";
    EXPECT_EQ(records[1][33], "5.14") << "the RMC's speed";
}

// The chart marks the second receiver while its positions arrive: from its first position until the
// watchdog has counted it silent, and again from its next position on.
TEST(Gps2Intake, DeliveringFromItsFirstPositionUntilTheWatchdogFindsItSilent)
{
    Gps2Engine e;
    EXPECT_FALSE(e.survey.Gps2Delivering());
    e.feed2(ggaLine("GP", 'N', 1, 0));
    EXPECT_TRUE(e.survey.Gps2Delivering());
    for (int tick = 1; tick <= acquisition::kReceiverSilentTicks; ++tick) {
        e.survey.OnTimer(acquisition::TIMER_DATA_WATCHDOG);
        EXPECT_TRUE(e.survey.Gps2Delivering()) << tick;
    }
    e.survey.OnTimer(acquisition::TIMER_DATA_WATCHDOG);
    EXPECT_FALSE(e.survey.Gps2Delivering()) << "silent";
    e.feed2(ggaLine("GP", 'N', 1, 0));
    EXPECT_TRUE(e.survey.Gps2Delivering());
}

TEST(Gps2Intake, SurveyPointTurnsWithTheGps1Heading)
{
    struct Case {
        double heading, antX, antY, ptX, ptY, antH, ptH;
        double dX, dY, dH; // survey point less antenna
    };
    const Case cases[] = {
        {90, 0, 0, 1, 0, 0, 0, -1, 0, 0},
        {0, 0, 0, 1, 0, 0, 0, 0, 1, 0},
        {0, 0.5, -2, 0.5, 1, 0.25, -1, 3, 0, -1.25},
        {180, 0, 0, 0, 2, 0, 0, -2, 0, 0},
    };
    for (const Case& c : cases) {
        Gps2Engine e;
        auto& s = e.settings();
        s.GPS2Offsetx = c.antX, s.GPS2Offsety = c.antY, s.GPS2Offseth = c.antH;
        s.GPS2SurveyOffsetx = c.ptX, s.GPS2SurveyOffsety = c.ptY, s.GPS2SurveyOffseth = c.ptH;
        e.survey.m_CurrentFix.dHeading = c.heading;
        e.feed2(ggaLine("GP", 'N', 1, 0));
        const OutGpsData& f = e.survey.m_Gps2Fix;
        EXPECT_EQ(f.dHeading, c.heading);
        EXPECT_NEAR(f.dX - f.dAntX, c.dX, 1e-9) << c.heading;
        EXPECT_NEAR(f.dY - f.dAntY, c.dY, 1e-9) << c.heading;
        EXPECT_NEAR(f.dH - f.dAntH, c.dH, 1e-9) << c.heading;
    }
}

TEST(Gps2Intake, RecordsOnItsOwnOnlyWhenNotInStepWithGps1)
{
    struct Case {
        const char* what;
        int saveSync, gps2Surveying, surveying;
        std::size_t records;
    };
    const Case cases[] = {
        {"own mode during the survey", 0, 1, 1, 2},
        {"in step: the GPS1 fixes record GPS2", 1, 1, 1, 0},
        {"port not opened by the survey", 0, 0, 1, 0},
        {"not surveying", 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        Gps2Engine e;
        e.recordOnItsOwn();
        e.settings().SaveConfig.GPS2SaveSync = c.saveSync;
        e.survey.m_bGps2Surveying = c.gps2Surveying;
        e.pf.frame->m_bSurveying = c.surveying;
        e.feed2(ggaLine("GP", 'N', 1, 0));
        e.feed2(ggaLine("GP", 'N', 4, 0));
        const auto records = e.gps2Records();
        ASSERT_EQ(records.size(), c.records) << c.what;
        if (!records.empty()) {
            EXPECT_EQ(records[0][0], "1") << "GPS2's own point count";
            EXPECT_EQ(records[1][10], "固定解");
            EXPECT_EQ(records[1][18], "TIME") << "GPS2's own recording rule";
        }
    }
}

TEST(Gps2Intake, SbasQueryGoesOutEveryFourthSentenceUntilAnswered)
{
    Gps2Engine e;
    testsupport::PtyPair pty(61);
    ASSERT_TRUE(pty.ok());
    e.settings().nGps2Port = 61;
    ASSERT_EQ(e.survey.OpenGps2Port(), 1);
    pty.drain(100);
    auto queries = [&] {
        const std::string out = pty.drain(100);
        int n = 0;
        for (std::size_t at = out.find("$JGEO,ALL\r\n"); at != std::string::npos; at = out.find("$JGEO,ALL\r\n", at + 1))
            ++n;
        return n;
    };
    const std::string gga = ggaLine("GP", 'N', 1, 0);
    for (int i = 0; i < 9; ++i) {
        e.feed2(gga);
        e.feed2("not a sentence");
    }
    EXPECT_EQ(queries(), 3) << "sentences 1, 5 and 9";
    e.feed2("$>JGEO,Sent,1,129,-74.0,30,120,x");
    EXPECT_EQ(e.host.prompts.back(), "GPS2: 使用卫星号: 129,卫星经度: -74.0,高度角:30,方位角:120");
    for (int i = 0; i < 8; ++i)
        e.feed2(gga);
    EXPECT_EQ(queries(), 0) << "answered";
    e.survey.OnStopSurvey();
}

namespace {

struct Reference {
    double lat, lon, height;
    bool differential;
};

// gpsd's fix of the epoch of every GGA of a log (its next report of the same time), by the time of
// day "hh:mm:ss" (UTC).
std::map<std::string, Reference> referenceFixes(const std::string& log)
{
    std::ifstream in(std::string(SURVEY_SHARED_DIR) + "/data/nmea/" + log + ".chk");
    std::map<std::string, Reference> out;
    const std::regex number("\"(lat|lon|altHAE|status)\":(-?[0-9.]+)"), time("T([0-9:]{8})");
    std::string pending; // the time of the last GGA without its report yet
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("$", 0) == 0) {
            if (line.find("GGA,") == 3 && line.size() > 13)
                pending = line.substr(7, 2) + ":" + line.substr(9, 2) + ":" + line.substr(11, 2);
            continue;
        }
        std::smatch m;
        if (pending.empty() || line.find("\"TPV\"") == std::string::npos || !std::regex_search(line, m, time) ||
            m[1] != pending)
            continue;
        pending.clear();
        Reference r{0, 0, 0, false};
        for (auto it = std::sregex_iterator(line.begin(), line.end(), number); it != std::sregex_iterator(); ++it) {
            const std::string key = (*it)[1];
            const double v = std::stod((*it)[2]);
            if (key == "lat") r.lat = v;
            if (key == "lon") r.lon = v;
            if (key == "altHAE") r.height = v;
            if (key == "status") r.differential = v == 2;
        }
        out[m[1]] = r;
    }
    return out;
}

std::string logStream(const std::string& log)
{
    std::ifstream in(std::string(SURVEY_SHARED_DIR) + "/data/nmea/" + log, std::ios::binary);
    std::string out, line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line[0] == '$')
            out += line + "\r\n";
    }
    return out;
}

double packed(double degrees)
{
    return CConvert::ConvertAngle(degrees * platform::kPi / 180, false, 10);
}

// "hh:mm:ss" of a record's local time, back in UTC (the project's zone is +12 hours).
std::string utcOf(const std::string& localTime)
{
    char out[16];
    std::snprintf(out, sizeof out, "%02d%s", (std::stoi(localTime.substr(0, 2)) + 12) % 24, localTime.substr(2, 6).c_str());
    return out;
}

} // namespace

// GPS2 in the CMC binary format on its port, byte by byte: the channels, then a position, which
// fills the second fix and its rows by the fix mode and hands its record to the text decoder's.
TEST(Gps2EndToEnd, CmcBinaryBytesOnTheGps2PortFillTheSecondFixAndItsRows)
{
    struct Case {
        unsigned char mode; // the fix mode in the low five bits
        const char* solution;
        int code;
        int differential;
        const char* diffRow;
    };
    const Case cases[] = {{0xE4, "差分3D", 6, 1, "接收"}, {0xE5, "差分2D", 6, 1, "接收"},
                          {0x02, "3D状态", 5, 0, "无差分"}, {0x07, "位置无效", 1, 0, "无差分"}};
    for (const Case& c : cases) {
        Gps2Engine e;
        e.settings().nGPS2Format = 5;
        testsupport::PtyPair pty(63);
        ASSERT_TRUE(pty.ok());
        e.settings().nGps2Port = 63;
        ASSERT_EQ(e.survey.OpenGps2Port(), 1);
        EXPECT_FALSE(e.pf.frame->m_portGps2.IsLineMode()) << "a binary format is read byte by byte";
        using teststreams::operator+;
        const teststreams::Bytes stream = teststreams::cmcChannels() + teststreams::cmcPosition({0.5, -1.0, c.mode, 8});
        ASSERT_TRUE(pty.send(std::string(stream.begin(), stream.end())));
        ASSERT_TRUE(pumpUntil([&] { return e.survey.HasGps2Position(); })) << c.solution;
        e.survey.OnStopSurvey();

        const OutGpsData& f = e.survey.m_Gps2Fix;
        EXPECT_NEAR(f.dLatitude, 28.6478897565, 1e-9) << c.solution;
        EXPECT_NEAR(f.dLongitude, -57.2957795131, 1e-9);
        EXPECT_DOUBLE_EQ(f.dEllHeight, 12.5);
        EXPECT_NEAR(f.dSpeed, 3.5 / 3.6, 1e-6) << "km/h to m/s";
        EXPECT_EQ(f.strSolution, c.solution);
        EXPECT_EQ(f.nSolution, c.code);
        EXPECT_EQ(f.bDifferential, c.differential);
        EXPECT_EQ(f.nDiffState, c.mode & 0x1F);
        EXPECT_EQ(f.nGpsShown, 9) << "the channels' count";
        EXPECT_EQ(f.arrSatellites[0].nNumber, 5);
        EXPECT_EQ(f.nGpsUsed, 8) << "the position's count, through the text decoder's record";
        EXPECT_EQ(f.nByteCount, int(stream.size()));
        const std::map<std::string, std::string> rows = {
            {"解算状态2", c.solution}, {"差分状态2", c.diffRow}, {"Hdop值2", "1.20"}, {"Vdop值2", "1.60"},
            {"Pdop值2", "2.00"},       {"可见卫星2", "9"},       {"锁定卫星2", "8"}};
        for (const auto& [key, value] : rows)
            EXPECT_EQ(e.row(key), value) << c.solution << " " << key;
    }
}

TEST(Gps2EndToEnd, ReceiverLogsThroughTheGps2PortAgreeWithTheReference)
{
    for (const char* log : {"ublox-zed-f9p-nmea.log", "skytraq-dgps.log"}) {
        const auto reference = referenceFixes(log);
        ASSERT_GT(reference.size(), 20u) << log;
        Gps2Engine e;
        testsupport::PtyPair pty(62);
        ASSERT_TRUE(pty.ok());
        e.settings().nGps2Port = 62;
        e.recordOnItsOwn();
        ASSERT_EQ(e.survey.OpenGps2Port(), 1) << log;
        const std::string stream = logStream(log);
        std::thread receiver([&] { pty.send(stream, 10000); });
        // Done when the line ended by the stream's last CR was handled: the fix's time cannot tell,
        // since a ZDA between two positions leaves it in the receiver's UTC.
        const int lastLineEnd = int(stream.size()) - 1;
        auto handled = [&] { return e.survey.m_Gps2Fix.nByteCount; };
        // The whole log takes long on a loaded machine: wait while lines keep coming, and give up
        // only when they stall.
        bool done = handled() == lastLineEnd;
        while (!done) {
            const int before = handled();
            if (!pumpUntil([&] { return handled() == lastLineEnd || handled() != before; }))
                break;
            done = handled() == lastLineEnd;
        }
        receiver.join();
        e.survey.OnStopSurvey();
        ASSERT_TRUE(done) << log;
        EXPECT_FALSE(e.pf.frame->m_portGps2.IsThreadAlive());
        const auto records = e.gps2Records();
        std::set<std::string> seen;
        for (const auto& r : records) {
            ASSERT_GE(r.size(), 35u);
            const std::string utc = utcOf(r[2]);
            const auto it = reference.find(utc);
            ASSERT_NE(it, reference.end()) << log << ": a record at " << r[2] << " that the receiver gave no fix for";
            const Reference& ref = it->second;
            EXPECT_NEAR(std::stod(r[3]), packed(ref.lat), 2e-10) << log << " " << utc;
            EXPECT_NEAR(std::stod(r[4]), packed(ref.lon), 2e-10) << log << " " << utc;
            EXPECT_NEAR(std::stod(r[5]), ref.height, 0.0006) << log << " " << utc;
            EXPECT_EQ(r[10], ref.differential ? "差分解" : "单点解") << log << " " << utc;
            seen.insert(utc);
        }
        EXPECT_EQ(seen.size(), reference.size()) << log << ": every fix of the log is recorded";
    }
}
