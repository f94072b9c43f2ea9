// A survey from a real receiver log: the log goes into a pseudo-terminal at the receiver's pace
// (faster than real time), the frame's GPS1 port reads the other side, Connect and Start come from
// the frame's own commands, and the record file is read back afterwards.
#include <gtest/gtest.h>

#include <QAction>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <thread>

#include "acquisition/string_table.h"
#include "acquisition_support.h"
#include "devices/binary_streams.h"
#include "devices/novatel_crc.h"
#include "platform/angles.h"
#include "pty_pair.h"

using namespace acqtest;

namespace {

constexpr int kPort = 41;

struct LogFix {
    double lat, lon, h; // degrees, ellipsoidal height
    std::string utc;    // hhmmss.ss
};

double nmeaDegrees(const std::string& v, const std::string& hemi)
{
    const double raw = std::stod(v);
    const double deg = std::floor(raw / 100) + std::fmod(raw, 100) / 60;
    return hemi == "S" || hemi == "W" ? -deg : deg;
}

std::vector<std::string> splitCsv(const std::string& s)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        std::size_t c = s.find(',', start);
        out.push_back(s.substr(start, c - start));
        if (c == std::string::npos)
            return out;
        start = c + 1;
    }
}

// The receiver log's epochs (one string per second, starting with its RMC) and its GGA fixes.
void readLog(std::vector<std::string>& epochs, std::vector<LogFix>& fixes)
{
    for (const std::string& line : receiverLogLines()) {
        if (line.rfind("$GNRMC", 0) == 0)
            epochs.emplace_back();
        if (!epochs.empty())
            epochs.back() += line + "\r\n";
        if (line.rfind("$GNGGA", 0) == 0) {
            auto f = splitCsv(line);
            fixes.push_back({nmeaDegrees(f[2], f[3]), nmeaDegrees(f[4], f[5]), std::stod(f[9]) + std::stod(f[11]), f[1]});
        }
    }
}

void trigger(CMainFrame& frame, int command)
{
    QAction* action = frame.CommandAction(command);
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(action->isEnabled()) << command;
    action->trigger();
}

double packed(double degrees)
{
    return CConvert::ConvertAngle(degrees * platform::kPi / 180, false, 10);
}

} // namespace

TEST(SurveyEndToEnd, ReceiverLogBecomesRecordsInTheProjectGrid)
{
    FrameSurvey rig(kPort);
    ASSERT_TRUE(rig.pty.ok());
    CMainFrame& frame = rig.frame;
    testsupport::PtyPair& pty = rig.pty;
    acquisition::CSurveyAcquisition& survey = rig.survey;
    FixListener& listener = rig.listener;

    std::vector<std::string> epochs;
    std::vector<LogFix> fixes;
    readLog(epochs, fixes);
    ASSERT_EQ(fixes.size(), 29u);

    trigger(frame, acquisition::ID_CONNECT);
    ASSERT_TRUE(frame.m_bConnected);
    trigger(frame, acquisition::ID_START_SURVEY);
    ASSERT_TRUE(frame.m_bSurveying);
    EXPECT_FALSE(frame.CommandAction(acquisition::ID_START_SURVEY)->isEnabled());

    // The receiver talks at 1 Hz; here an epoch every 20 ms.
    std::thread receiver([&] {
        for (const std::string& epoch : epochs) {
            pty.send(epoch);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    const bool all = pumpUntil([&] { return listener.fixes.size() >= fixes.size(); });
    receiver.join();
    ASSERT_TRUE(all) << listener.fixes.size();
    trigger(frame, acquisition::ID_STOP_SURVEY);
    EXPECT_FALSE(frame.m_portGps1.IsThreadAlive());
    EXPECT_FALSE(frame.m_bSurveying || frame.m_bConnected);

    const auto file = rig.pf.project / "Data" / "T1.org";
    ASSERT_EQ(survey.m_strRecordFile, file);
    const auto records = readRecords(file);
    ASSERT_EQ(records.size(), fixes.size()) << "every accepted fix is a record";

    CConvert engine;
    int points = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const auto& r = records[i];
        ASSERT_EQ(r.size(), 35u);
        const LogFix& f = fixes[i];
        // Every second fix is a survey point (2000 ms at 1 Hz), the first one always.
        const bool point = i % 2 == 0;
        EXPECT_EQ(r[25], point ? "1" : "0") << i;
        EXPECT_EQ(listener.recorded[i], point ? 1 : 0) << i;
        points += point;
        EXPECT_EQ(r[0], std::to_string(points)) << "name of the point, or of the last point";
        // UTC 00:39:56 in zone +12; the date is the receiver's.
        EXPECT_EQ(r[1], "2019-04-12");
        const int hh = std::stoi(f.utc.substr(0, 2)) + 12;
        char time[32];
        std::snprintf(time, sizeof time, "%02d:%s:%05.2f", hh, f.utc.substr(2, 2).c_str(), std::stod(f.utc.substr(4)));
        EXPECT_EQ(r[2], time) << i;
        char lat[32], lon[32];
        std::snprintf(lat, sizeof lat, "%.10f", packed(f.lat));
        std::snprintf(lon, sizeof lon, "%.10f", packed(f.lon));
        EXPECT_EQ(r[3], lat);
        EXPECT_EQ(r[4], lon);
        EXPECT_NEAR(std::stod(r[5]), f.h, 0.0006);
        EXPECT_EQ(r[6], "1.500");
        double x, y, h;
        ASSERT_TRUE(engine.Wgs84ToLocalPlane(f.lat, f.lon, f.h, frame.m_ConvertPar, &x, &y, &h));
        EXPECT_NEAR(std::stod(r[7]), x, 0.0006) << i;
        EXPECT_NEAR(std::stod(r[8]), y, 0.0006) << i;
        EXPECT_NEAR(std::stod(r[9]), h - 1.5, 0.0006) << "antenna height taken off";
        EXPECT_EQ(r[10], "单点解");
        EXPECT_EQ(r[18], "TIME");
        EXPECT_EQ(r[19], "2000");
    }
    EXPECT_EQ(points, 15);
    EXPECT_EQ(frame.m_arrRecordFiles.back(), file);
    EXPECT_TRUE(std::filesystem::exists(rig.pf.project / "Adjust" / "TrackSelectFile"));
    listener.stop();
}

namespace {

// The survey engine on the frame, its GPS1 port a pseudo-terminal, recording every fix (1000 ms at
// 1 Hz); the host keeps what the survey said.
class SurveyOverPty : public ::testing::Test {
protected:
    SurveyOverPty()
    {
        auto& s = frame.m_ProjectSettings;
        s.nGps1Port = pty.port();
        s.SaveConfig.GPS1Time = 1000;
        frame.m_ConvertPar.dTCenter = 114.0;
        survey.SetScriptSleep([](int) {});
        listener.follow(frame);
    }

    FixedClock clock;
    ProjectFrame pf;
    CMainFrame& frame = *pf.frame;
    testsupport::PtyPair pty{kPort + 1};
    acqtest::RecordingHost host;
    acquisition::CSurveyAcquisition survey{acquisition::ui::FrameRefs(frame), host};
    FixListener listener;
};

} // namespace

TEST_F(SurveyOverPty, BinaryBestposStreamIsRecorded)
{
    ASSERT_TRUE(pty.ok());
    frame.m_ProjectSettings.nGPS1Format = 6;
    survey.OnStartSurvey();
    ASSERT_TRUE(frame.m_bSurveying);
    ASSERT_FALSE(frame.m_portGps1.IsLineMode()) << "binary formats are read byte by byte";

    constexpr int kLogs = 5;
    std::thread receiver([&] {
        for (int i = 0; i < kLogs; ++i) {
            teststreams::Bestpos p;
            p.latitude = 30.5 + i * 1e-5;
            p.longitude = 114.25;
            p.height = 21.5;
            auto log = teststreams::bestposLog(p, 3600000u + 1000u * i);
            pty.send(std::string(log.begin(), log.end()));
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    const bool all = pumpUntil([&] { return listener.fixes.size() >= kLogs; });
    receiver.join();
    ASSERT_TRUE(all);
    survey.OnStopSurvey();

    const auto records = readRecords(pf.project / "Data" / "T1.org");
    ASSERT_EQ(records.size(), std::size_t(kLogs));
    CConvert engine;
    for (int i = 0; i < kLogs; ++i) {
        const auto& r = records[i];
        EXPECT_EQ(r[25], "1") << "1000 ms at 1 Hz: every fix";
        double x, y, h;
        engine.Wgs84ToLocalPlane(30.5 + i * 1e-5, 114.25, 21.5, frame.m_ConvertPar, &x, &y, &h);
        EXPECT_NEAR(std::stod(r[7]), x, 0.0006);
        EXPECT_NEAR(std::stod(r[8]), y, 0.0006);
        EXPECT_NEAR(std::stod(r[9]), 21.5 - 1.5, 0.0006) << "the log's height, without the undulation";
        EXPECT_EQ(r[5], "21.500");
    }
}

// A receiver that sends impossible values with valid checksums among its fixes: none of them
// becomes a fix or a record, and the message log says so once per survey.
TEST_F(SurveyOverPty, SentencesWithImpossibleValuesAreNeverRecorded)
{
    ASSERT_TRUE(pty.ok());
    auto notes = [&] {
        return std::count_if(host.prompts.begin(), host.prompts.end(), [](const std::string& p) {
            return p.rfind(acquisition::text::kOutOfRange, 0) == 0;
        });
    };
    const std::string impossible[] = {
        withChecksum("GPGGA,120001.00,9952.65403,N,11415.00000,E,1,10,0.9,10.0,M,0.0,M,,"),
        withChecksum("GPGGA,120002.00,3030.00000,N,11415.00000,E,1,10,0.9,abc,M,0.0,M,,"),
        withChecksum("GPGGA,256199,3030.00000,N,11415.00000,E,1,10,0.9,10.0,M,0.0,M,,"),
    };

    survey.OnStartSurvey();
    ASSERT_TRUE(frame.m_bSurveying);
    std::string stream = gga(12, 0, 0) + "\r\n";
    for (const std::string& line : impossible)
        stream += line + "\r\n";
    stream += gga(12, 0, 4, 1e-4) + "\r\n";
    ASSERT_TRUE(pty.send(stream));
    ASSERT_TRUE(pumpUntil([&] { return listener.fixes.size() >= 2; })) << listener.fixes.size();
    survey.OnStopSurvey();

    const auto records = readRecords(pf.project / "Data" / "T1.org");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0][2], "00:00:00.00"); // 12:00 UTC in zone +12
    EXPECT_EQ(records[1][2], "00:00:04.00");
    EXPECT_EQ(listener.fixes.size(), 2u);
    EXPECT_EQ(survey.m_nOutOfRangeSentences, 3);
    EXPECT_EQ(notes(), 1);
    const std::string expected = std::string(acquisition::text::kOutOfRange) + impossible[0];
    EXPECT_TRUE(std::find(host.prompts.begin(), host.prompts.end(), expected) != host.prompts.end());

    // The next survey says it again, once.
    survey.OnStartSurvey();
    ASSERT_TRUE(pty.send(impossible[2] + "\r\n" + impossible[0] + "\r\n" + gga(12, 0, 8, 2e-4) + "\r\n"));
    ASSERT_TRUE(pumpUntil([&] { return listener.fixes.size() >= 3; }));
    survey.OnStopSurvey();
    EXPECT_EQ(survey.m_nOutOfRangeSentences, 2);
    EXPECT_EQ(notes(), 2);
}

namespace {

// "#" + body + "*" + its CRC: a NovAtel ASCII log that passes its CRC test.
std::string novatelLog(const std::string& body)
{
    char crc[12];
    std::snprintf(crc, sizeof crc, "*%08x", devices::novatelCrc32(body));
    return "#" + body + crc;
}

std::string bestposLog(const char* secondsOfWeek, const char* latitude)
{
    return novatelLog(std::string("BESTPOSA,COM1,0,55.0,FINESTEERING,2048,") + secondsOfWeek +
                      ",00000040,6145,2724;SOL_COMPUTED,SINGLE," + latitude +
                      ",114.25,21.5,0.0,WGS84,0.0161,0.0141,0.0315,\"AAAA\",1.000,2.500,19,18,18,18,0,06,0,33");
}

// The line with the last digit of its checksum or CRC changed.
std::string corrupted(std::string line)
{
    line.back() = line.back() == '0' ? '1' : '0';
    return line;
}

} // namespace

// A receiver that loses its fix goes on talking: its sentences come with empty positions, and a
// log may arrive with a wrong CRC. Such a sentence brings no position; it must not repeat the
// previous fix as a new one. Per data format: a fix, what the receiver sends without one, a fix.
TEST_F(SurveyOverPty, SentencesWithoutAFixRepeatNoFix)
{
    ASSERT_TRUE(pty.ok());
    struct Case {
        const char* what;
        int format;
        std::string first;
        std::vector<std::string> withoutFix;
        std::string last;
        double lastLatitude;
        bool recorded; // the format carries heights, so its fixes are recorded
    };
    const Case cases[] = {
        {"GGA", 0, gga(12, 0, 0),
         {withChecksum("GPGGA,120001.00,,,,,0,00,99.9,,M,,M,,"), withChecksum("GNGGA,120002.00,,,,,0,00,99.9,,M,,M,,"),
          withChecksum("GPGGA,,3030.00000,N,11415.00000,E,1,10,0.9,10.0,M,0.0,M,,"), corrupted(gga(12, 0, 3, 0.02))},
         gga(12, 0, 4, 0.03), 30.5 + 0.03 / 60, true},
        {"BESTPOSA", 3, bestposLog("388800.000", "30.5"), {corrupted(bestposLog("388801.000", "30.6"))},
         bestposLog("388802.000", "30.7"), 30.7, true},
        {"GGK", 8, withChecksum("GPGGK,120000.00,3030.00000,N,11415.00000,E,3,09,1.9,EHT21.500,M"),
         {withChecksum("GPGGK,120001.00,,,,,0,00,,EHT,M")},
         withChecksum("GPGGK,120002.00,3030.03000,N,11415.00000,E,3,09,1.9,EHT21.500,M"), 30.5 + 0.03 / 60, true},
        {"RMC", 2, withChecksum("GPRMC,120000.00,A,3030.00000,N,11415.00000,E,0.0,0.0,120419,,,A"),
         {withChecksum("GPRMC,120001.00,V,,,,,,,120419,,,N")},
         withChecksum("GPRMC,120002.00,A,3030.03000,N,11415.00000,E,0.0,0.0,120419,,,A"), 30.5 + 0.03 / 60, false},
        {"GLL", 1, withChecksum("GPGLL,3030.00000,N,11415.00000,E,120000.00,A,A"),
         {withChecksum("GPGLL,,,,,120001.00,V,N")}, withChecksum("GPGLL,3030.03000,N,11415.00000,E,120002.00,A,A"),
         30.5 + 0.03 / 60, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frame.m_ProjectSettings.nGPS1Format = c.format;
        listener.fixes.clear();
        listener.recorded.clear();
        survey.OnStartSurvey();
        ASSERT_TRUE(frame.m_bSurveying);
        std::string stream = c.first + "\r\n";
        for (const std::string& line : c.withoutFix)
            stream += line + "\r\n";
        stream += c.last + "\r\n";
        ASSERT_TRUE(pty.send(stream));
        ASSERT_TRUE(pumpUntil([&] { return listener.fixes.size() >= 2; })) << listener.fixes.size();
        survey.OnStopSurvey();

        ASSERT_EQ(listener.fixes.size(), 2u);
        EXPECT_NEAR(listener.fixes[0].dLatitude, 30.5, 1e-9);
        EXPECT_NEAR(listener.fixes[1].dLatitude, c.lastLatitude, 1e-9) << "the second fix is the last sentence's";
        EXPECT_EQ(survey.m_nOutOfRangeSentences, 0) << "nothing to say is no impossible value";
        if (c.recorded) {
            EXPECT_EQ(readRecords(survey.m_strRecordFile).size(), 2u);
        }
    }
}
