// The fix pipeline and survey control on the frame's members, fed line by line as the GPS1 port
// delivers them, with the watchdog's ticks given by the test.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>

#include "acquisition_support.h"
#include "devices/nmea0183.h"
#include "acquisition/string_table.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace acqtest;
using acquisition::CSurveyAcquisition;

// Feeds receiver sentences one at a time into a fresh Engine, or sets its fix directly, and checks
// what the survey makes of them: the current fix, the prompts, the fixes passed to listeners, the
// live rows and the record files. Sentences build on each other, since an RMC or a GSV leaves
// speed, date or satellites behind for the GGA or GSA that follows. Settings are therefore made
// before the lines that depend on them. Time is the test's own: fixes carry their seconds in the
// sentence, and watchdog ticks are direct calls to OnTimer.
TEST(FixPipeline, ReductionAndLatencyMoveTheSurveyPointAlongTheHeading)
{
    struct Case {
        const char* what;
        double antX, antY, ptX, ptY, ptH, heading, delay, speed;
        // X is north and Y is east here, while the offsets have x to starboard and y to the bow.
        // With x and y as point minus antenna, dX = y cos h - x sin h and dY = y sin h + x cos h.
        // One metre to starboard heading east therefore gives dX = -1, a move to the south.
        double dX, dY, dH; // expected move of the survey point from the antenna
    };
    // In the last row the latency adds 0.25 s * 2 m/s = 0.5 m along the heading to the 1 m bow
    // offset, so the point moves 1.5 m east. In the antenna row the point lies 3 m ahead of the
    // antenna, which at heading 180 is 3 m south.
    const Case cases[] = {
        {"no offsets", 0, 0, 0, 0, 0, 90, 0, 0, 0, 0, 0},
        {"2 m towards the bow, heading north", 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0},
        {"2 m towards the bow, heading east", 0, 0, 0, 2, 0, 90, 0, 0, 0, 2, 0},
        {"1 m to starboard, heading north", 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0},
        {"1 m to starboard, heading east", 0, 0, 1, 0, 0, 90, 0, 0, -1, 0, 0},
        {"antenna aft of the point, 0.5 m lower", 0, -3, 0, 0, -0.5, 180, 0, 0, -3, 0, -0.5},
        {"latency 0.5 s at 4 m/s heading north", 0, 0, 0, 0, 0, 0, 0.5, 4, 2, 0, 0},
        {"latency and bow offset heading east", 0, 0, 0, 1, 0, 90, 0.25, 2, 0, 1.5, 0},
    };
    for (const Case& c : cases) {
        Engine e;
        auto& s = e.settings();
        s.GPS1Offsetx = c.antX, s.GPS1Offsety = c.antY;
        s.GPS1SurveyOffsetx = c.ptX, s.GPS1SurveyOffsety = c.ptY, s.GPS1SurveyOffseth = c.ptH;
        s.dSounderDelay = c.delay;
        s.nSounderUse = c.delay != 0;
        // The entered heading replaces the receiver's course. The RMC below always gives course
        // 0.0, so a heading of 90 or 180 can only come from this setting.
        s.bInputCompass = 1;
        s.dInputCompass = c.heading; // whole degrees read the same packed
        // Speed from the RMC (knots).
        char rmc[160];
        // Converts m/s to knots: 4 m/s is 14.4 km/h, or 7.775378 kn. Six decimals keep the
        // rounding error of the latency move well under the 1e-6 m tolerance below. The RMC has to
        // come before the GGA, which uses its speed.
        std::snprintf(rmc, sizeof rmc, "GPRMC,120000.00,A,3030.00000,N,11415.00000,E,%.6f,0.0,120419,,,A", c.speed / 1.852 * 3.6);
        e.feed(withChecksum(rmc));
        e.feed(gga(12, 0, 0));
        const OutGpsData& f = e.survey.m_CurrentFix;
        EXPECT_NEAR(f.dX - f.dAntX, c.dX, 1e-6) << c.what;
        EXPECT_NEAR(f.dY - f.dAntY, c.dY, 1e-6) << c.what;
        EXPECT_NEAR(f.dH - f.dAntH, c.dH, 1e-9) << c.what;
        EXPECT_NEAR(f.dHeading, c.heading, 1e-9) << c.what;
    }
}

// The receiver's answer on its SBAS satellite goes to the message log as it comes. GPS1 counts the
// fields from the start of the line (GPS2 from the answer's own start).
TEST(FixPipeline, SatelliteReplyIsShownWithItsFields)
{
    // The second line has an extra field in front, so each value is read one place early: the
    // satellite number shows 1 and the longitude 129.
    const struct {
        const char* line;
        const char* shown;
    } cases[] = {
        {"$>JGEO,Sent,1,129,-74.0,30,120,x", "GPS1: 使用卫星号: 129,卫星经度: -74.0,高度角:30,方位角:120"},
        {"noise,$>JGEO,Sent,1,129,-74.0,30", "GPS1: 使用卫星号: 1,卫星经度: 129,高度角:-74.0,方位角:30"},
    };
    for (const auto& c : cases) {
        Engine e;
        e.feed(c.line);
        // Stops the test before back() is called on an empty list.
        ASSERT_FALSE(e.host.prompts.empty()) << c.line;
        EXPECT_EQ(e.host.prompts.back(), c.shown) << c.line;
    }
}

TEST(FixPipeline, PositionSmoothingWaitsForItsWindowAndGatesJumps)
{
    Engine e;
    e.settings().nPosSmooth = 3;
    // The factor 60 is cancelled by the division in the lambda below, so gga receives metres /
    // 1852 as minutes: 9.5 m gives about 0.00513.
    const double step = 1.0 / 1852 * 60; // about 1 m north, in minutes of latitude... near enough
    std::vector<double> antX;
    auto fix = [&](int i, double metresNorth) {
        e.feed(gga(12, 0, i, metresNorth * step / 60));
        // Stores the unsmoothed antenna position of each fix, including those not passed on, so
        // the expected means come from the pipeline's own projection and not from fixed numbers.
        antX.push_back(e.survey.m_CurrentFix.dAntX);
    };
    fix(0, 0);
    fix(1, 1);
    EXPECT_TRUE(e.listener.fixes.empty()) << "the window is not primed by two fixes";
    fix(2, 2);
    ASSERT_EQ(e.listener.fixes.size(), 1u);
    EXPECT_NEAR(e.listener.fixes[0].dX, (antX[1] + antX[2]) / 2, 1e-6) << "mean of the second and third";
    fix(3, 3);
    // The listener got nothing for the first two fixes, so its entry 1 belongs to fix 3.
    EXPECT_NEAR(e.listener.fixes[1].dX, (antX[2] + antX[3]) / 2, 1e-6);
    fix(4, 9.5); // 6 m beyond the smoothed position: not taken into the window
    // With the jump refused, the result is fix 3 alone, about 3 m north; a window that took it in
    // would give (3 + 9.5) / 2 = 6.25 m.
    EXPECT_NEAR(e.listener.fixes[2].dX, antX[3], 1e-6);
}

TEST(FixPipeline, WatchdogWarnsOncePerOutageAtTheSixteenthTick)
{
    Engine e;
    e.feed(gga(12, 0, 0));
    // Data must have arrived first, so that the silence below is an outage and not a receiver that
    // was never heard.
    ASSERT_EQ(e.survey.m_CurrentFix.bReceiving, 1);
    auto warnings = [&] {
        int n = 0;
        // rfind with position 0 matches only at the start of the text, which makes it a prefix
        // test; the number of seconds or other text behind it does not matter.
        for (const auto& p : e.host.prompts)
            n += p.rfind("未收到GPS1接收机的数据", 0) == 0;
        return n;
    };
    for (int tick = 1; tick <= 15; ++tick)
        e.survey.OnTimer(acquisition::TIMER_DATA_WATCHDOG);
    EXPECT_EQ(warnings(), 0);
    e.survey.OnTimer(acquisition::TIMER_DATA_WATCHDOG);
    EXPECT_EQ(warnings(), 1) << "the 16th tick";
    EXPECT_EQ(e.survey.m_CurrentFix.bReceiving, 0);
    // Brings the silence to 20 ticks, four past the limit, to show that the warning is not
    // repeated while the outage lasts.
    for (int tick = 0; tick < 4; ++tick)
        e.survey.OnTimer(acquisition::TIMER_DATA_WATCHDOG);
    EXPECT_EQ(warnings(), 1) << "20 s of silence, one pair of lines";
    // One line is enough to end the outage. It also restarts the tick count, as a full 16 ticks
    // are run again before the second warning is expected.
    e.feed(gga(12, 0, 21));
    for (int tick = 0; tick < 16; ++tick)
        e.survey.OnTimer(acquisition::TIMER_DATA_WATCHDOG);
    EXPECT_EQ(warnings(), 2) << "data came and went again";
}

TEST(FixPipeline, PauseStopAndNewFileLoseAndDoubleNothing)
{
    Engine e;
    auto& s = e.settings();
    s.SaveConfig.GPS1Time = 1000;
    e.startRecording();
    const auto first = e.survey.m_strRecordFile;
    int second = 0;
    // The second advances even when the fix is not recorded, so a paused fix leaves a gap in the
    // times: 12:00:02 must not appear in either file.
    auto next = [&] { e.feed(gga(12, 0, second, second * 1e-4)); ++second; };
    next();
    next();
    e.survey.OnPauseSurvey();
    next(); // paused: not recorded
    // Resumes by setting the frame's flags directly, without a command, so the same record file
    // goes on.
    e.pf.frame->m_bPaused = 0;
    e.pf.frame->m_bSurveying = 1;
    next();
    // Switches files between second 3 and second 4. The first file must hold seconds 0, 1 and 3,
    // the second file 4 and 5.
    e.survey.StartNewRecordFile();
    next();
    next();
    e.survey.OnStopSurvey();
    // Both files are read only after the stop, when no further record can be written to them.
    const auto a = readRecords(first);
    const auto b = readRecords(e.survey.m_strRecordFile);
    ASSERT_NE(first, e.survey.m_strRecordFile);
    ASSERT_EQ(a.size(), 3u);
    ASSERT_EQ(b.size(), 2u);
    const char* expected[] = {"12:00:00.00", "12:00:01.00", "12:00:03.00", "12:00:04.00", "12:00:05.00"};
    std::vector<std::string> times;
    // Joins the times of both files in order, so a record lost at the switch or written to both
    // files would shift the comparison below.
    for (const auto& r : a)
        times.push_back(r[2]);
    for (const auto& r : b)
        times.push_back(r[2]);
    // Shifting 12:00:01 by 12 hours gives 24:00:01, written as 00:00:01, so only the hour digits
    // of the expected text change.
    for (std::size_t i = 0; i < times.size(); ++i)
        EXPECT_EQ(times[i], std::string(expected[i]).replace(0, 2, "00")) << i; // zone +12 hours of the project
    EXPECT_EQ(b[0][25], "1") << "the first fix of a new file is a survey point";
}

TEST(FixPipeline, RecordCarriesTheDateAndHeightsOfItsOwnFix)
{
    Engine e;
    // With no zone shift, midnight in the sentences is also midnight in the records; the date
    // would otherwise change at another hour.
    e.settings().dGMTTime = 0;
    e.startRecording();
    // The RMC brings the date, so it has to come before the GGA of the same second.
    e.feed(withChecksum("GPRMC,235959.00,A,3030.00000,N,11415.00000,E,0.0,0.0,120419,,,A"));
    e.feed(gga(23, 59, 59, 0, 1, "10.0"));
    e.feed(withChecksum("GPRMC,000000.00,A,3030.00000,N,11415.00000,E,0.0,0.0,130419,,,A"));
    e.feed(gga(0, 0, 0, 0, 1, "20.0"));
    e.survey.OnStopSurvey();
    const auto r = readRecords(e.survey.m_strRecordFile);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1][1], "2019-04-13") << "the first record after midnight has the new date";
    EXPECT_EQ(r[0][5], "10.000");
    EXPECT_EQ(r[1][5], "20.000") << "the record's own height, not the previous fix's";
    // This field lies 1.5 below the 20.000 of field 5. A height left over from the first fix would
    // give 8.500 instead.
    EXPECT_EQ(r[1][9], "18.500");
}

TEST(FixPipeline, FormatsWithoutHeightsSayOnceWhyNothingIsRecorded)
{
    Engine e;
    // In this setting the positions come from GLL sentences, which carry latitude, longitude and
    // time but no height.
    e.settings().nGPS1Format = 1;
    e.startRecording();
    for (int i = 0; i < 3; ++i)
        e.feed(withChecksum("GPGLL,3030.00000,N,11415.00000,E,12000" + std::to_string(i) + ".00,A,A"));
    int notes = 0;
    for (const auto& p : e.host.prompts)
        notes += p == acquisition::text::kNoHeightsNoRecords;
    EXPECT_EQ(notes, 1);
    // The positions still reach the listeners. Only the recording is held back, and no record file
    // is created although recording was started.
    EXPECT_EQ(e.listener.fixes.size(), 3u);
    EXPECT_FALSE(std::filesystem::exists(e.survey.m_strRecordFile));
}

TEST(FixPipeline, ZeroBaseIsIgnoredAndAnUnchangedBaseWritesNoFile)
{
    Engine e;
    const auto adt = e.pf.frame->m_szControlPointFile;
    GpsBasePositionData zero;
    zero.haveData = 1;
    // Puts the base straight into the decoder's result and then announces the sentence, so no
    // encoded base message is needed. haveData is set with all coordinates zero, which shows that
    // the flag alone does not make a base valid.
    e.survey.m_gps1Text.m_receiveData.basePosition = zero;
    e.survey.TakeSentence(CGpsData::kBasePosition, "");
    EXPECT_FALSE(std::filesystem::exists(adt)) << "a zero base is not stored";
    GpsBasePositionData base;
    base.latitude = 30.5, base.longitude = 114.25, base.height = 12.0, base.haveData = 1;
    e.survey.m_gps1Text.m_receiveData.basePosition = base;
    e.survey.TakeSentence(CGpsData::kBasePosition, "");
    ASSERT_TRUE(std::filesystem::exists(adt));
    const auto written = std::filesystem::last_write_time(adt);
    // Deleting the file turns "not rewritten" into "does not come back", a check that does not
    // depend on the resolution of file times.
    std::filesystem::remove(adt);
    e.survey.TakeSentence(CGpsData::kBasePosition, "");
    EXPECT_FALSE(std::filesystem::exists(adt)) << "the same base again: no rewrite";
    EXPECT_EQ(e.survey.m_bBaseReported, 1);
    (void)written;
    e.survey.m_gps1Text.m_receiveData.basePosition = zero;
    e.survey.TakeSentence(CGpsData::kBasePosition, "");
    EXPECT_EQ(e.survey.m_CurrentFix.dBaseLat, 30.5) << "a zero base leaves the known base";
}

TEST(FixPipeline, FailedGgaSendsToTheServerAreReportedOncePerOutage)
{
    Engine e;
    e.settings().bNetSend = 1;
    // A server that accepts and is then closed: sends fail from then on.
    int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    // The address was cleared, so the port is 0 and the system picks a free one; getsockname reads
    // it back for the settings.
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    socklen_t len = sizeof addr;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
    ::listen(listener, 1);
    e.settings().strIP = "127.0.0.1";
    e.settings().lport = ntohs(addr.sin_port);
    // The connection succeeds before accept is called because the listening socket queues it.
    e.survey.OnNetConnect();
    ASSERT_TRUE(e.survey.m_SocketClient.IsConnected());
    int peer = ::accept(listener, nullptr, nullptr);
    ::close(peer);
    ::close(listener);
    // Six fixes, not one: TCP may still take the first send after the peer has closed, and only
    // later sends report the failure.
    for (int i = 0; i < 6; ++i)
        e.feed(gga(12, 0, i));
    int failures = 0;
    for (const auto& p : e.host.prompts)
        failures += p == acquisition::text::kNetSendFailed;
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(e.host.boxes.empty()) << "no message box inside the port's delivery";
}

TEST(FixPipeline, InformationRowsOfEveryFix)
{
    // The rows are given by title, and each case lists only the titles it is about. The other
    // inputs go directly into the current fix.
    struct Case {
        const char* what;
        double lat, lon;
        int format, year, speedUnit;
        bool base;
        std::map<std::string, std::string> rows;
    };
    // The base distance is the plane distance between 1030/2040 and 1000/2000, sqrt(30² + 40²) =
    // 50. A speed of 2 m/s shows as 2 * 3.6 = 7.200 km/h, or 7.2 / 1.852 = 3.888 kn. A year of 3
    // leaves the date row empty.
    const Case cases[] = {
        {"north-east, km/h, a base 30 m and 40 m away", 30.5, 114.25, 0, 2019, 1, true,
         {{"经 度", "114°15'00.0000\" E"}, {"纬 度", "030°30'00.0000\" N"}, {"航 速", "7.200 km/h"},
          {"日 期", "2019-04-12"}, {"椭球高", "10.000"}, {"基站距离", "50.000"}, {"当前测线", "T5"},
          {"测量点名", "T5_7"}, {"航 向", "45.25000"}}},
        {"zero latitude and longitude are south and west, knots, no base", 0, 0, 0, 2019, 2, false,
         {{"经 度", "000°00'00.0000\" W"}, {"纬 度", "000°00'00.0000\" S"}, {"航 速", "3.888 kn"},
          {"基站距离", "无基站"}, {"基站距离2", "无基站"}}},
        {"south-west: the letter alone carries the sign", -33.5, -75.5, 0, 2019, 1, false,
         {{"经 度", "075°30'00.0000\" W"}, {"纬 度", "033°30'00.0000\" S"}}},
        {"no heights in the format, no date, m/s", 30.5, 114.25, 1, 3, 0, false,
         {{"椭球高", ""}, {"高程h", ""}, {"日 期", ""}, {"时 间", "12:00:01.50"}, {"航 速", "2.000 m/s"}}},
    };
    for (const Case& c : cases) {
        Engine e;
        e.settings().nGPS1Format = c.format;
        e.settings().SaveConfig.nGPS1PtNo = 5;
        e.pf.frame->m_nSpeedUnit = c.speedUnit;
        OutGpsData& f = e.survey.m_CurrentFix;
        f.dLatitude = c.lat, f.dLongitude = c.lon, f.dEllHeight = 10;
        f.nYear = c.year, f.nMonth = 4, f.nDay = 12;
        f.tmTime.hour = 12, f.tmTime.minute = 0, f.tmTime.seconds = 1.5;
        f.dSpeed = 2, f.dHeading = 45.25;
        f.strPointName = "T5_7";
        f.dProjX = 1000, f.dProjY = 2000;
        // Without these values the base stays at zero, which the rows show as having no base and
        // not as a distance to the origin.
        if (c.base) {
            f.dBaseLat = 30.4, f.dBaseLon = 114.2;
            f.dBaseX = 1030, f.dBaseY = 2040;
        }
        e.survey.UpdateGpsInfoValues();
        const auto& live = e.pf.frame->m_mapLiveValues;
        for (const auto& [title, value] : c.rows) {
            // A title that is not there is reported by name here; at() on the next line would
            // throw instead.
            ASSERT_TRUE(live.count(title)) << c.what << ": " << title;
            EXPECT_EQ(live.at(title), value) << c.what << ": " << title;
        }
        // No target or line has been set, so these rows must exist but stay empty.
        for (const char* empty : {"目标距离", "起点距离", "终点距离", "目标方向"})
            EXPECT_EQ(live.at(empty), "") << c.what;
    }
}

// A GSA marks its satellites used in the table the GSV made and counts them per system; a GSA
// that names none of the table's satellites keeps the count it found before.
TEST(FixPipeline, GsaMarksUsedSatellitesAndKeepsTheCountOfASystemItDoesNotName)
{
    Engine e;
    e.feed(withChecksum("GPGSV,1,1,04,01,40,083,46,02,17,308,41,12,07,344,39,14,22,228,45"));
    // A reference, not a copy, so the checks further down see what each later sentence changed.
    const OutGpsData& f = e.survey.m_CurrentFix;
    ASSERT_EQ(f.arrSatellites[2].nNumber, 12);
    e.feed(withChecksum("GPGSA,A,3,01,12,14,,,,,,,,,,1.5,0.8,1.2"));
    EXPECT_EQ(f.nGpsUsed, 3);
    EXPECT_EQ(f.dPDOP, 1.5);
    EXPECT_EQ(f.dVDOP, 1.2);
    EXPECT_TRUE(f.arrSatellites[0].bUsed && f.arrSatellites[2].bUsed && f.arrSatellites[3].bUsed);
    EXPECT_FALSE(f.arrSatellites[1].bUsed);
    // Numbers 65 and 66 are not in the table built from the GSV. The count stays at 3, yet the
    // dilution values are still taken from this sentence.
    e.feed(withChecksum("GPGSA,A,3,65,66,,,,,,,,,,,1.6,0.9,1.3"));
    EXPECT_EQ(f.nGpsUsed, 3);
    EXPECT_EQ(f.dPDOP, 1.6);
}

TEST(FixPipeline, Gps2InStepRecordsGoToTheLinesGps2FileWithGps1sNamesAndMarks)
{
    struct Case {
        const char* what;
        const char* gps2Solution;
        int saveSync;
        bool recorded;
    };
    const Case cases[] = {
        {"in step, fixed solution", "固定解", 1, true},
        {"in step, but the GPS2 gate refuses an invalid solution", "无效解", 1, false},
        {"not in step: nothing from the GPS1 fixes", "固定解", 0, false},
    };
    for (const Case& c : cases) {
        Engine e;
        auto& s = e.settings();
        s.nGPS2Use = 1;
        s.SaveConfig.GPS2Collect = 1;
        s.SaveConfig.GPS2SaveSync = c.saveSync;
        s.SaveConfig.GPS1Time = 1000;
        s.SaveConfig.nGPS1PtNo = 3;
        s.GPS2Anth = 2.25;
        // The second receiver's fix is set once and stays as it is. Each GPS1 fix fed below may
        // trigger a record built from it.
        OutGpsData& g = e.survey.m_Gps2Fix;
        g.bReceiving = 1;
        g.strSolution = c.gps2Solution;
        g.dLatitude = 30.5, g.dLongitude = 114.25, g.dEllHeight = 11;
        g.dX = 3377000.125, g.dY = 500000.5, g.dH = 9.5;
        e.survey.StartNewRecordFile();
        ASSERT_EQ(e.survey.m_strRecordFile2, e.pf.project / "Data" / "T3_2.org") << c.what;
        e.pf.frame->m_bSurveying = 1;
        std::vector<std::string> gps1Marks, gps1Names, gps1Times;
        for (int i = 0; i < 4; ++i) {
            // Fixes come every 0.5 s with a point interval of 1000 ms, so every second one is a
            // survey point and the marks run 1, 0, 1, 0.
            e.feed(gga(12, 0, i * 0.5, i * 0.0001));
            // The record is overwritten by the next fix, so its name, mark and time are copied
            // after each line.
            gps1Marks.push_back(e.survey.m_Gps1Record.strMark);
            gps1Names.push_back(e.survey.m_Gps1Record.strPtName);
            gps1Times.push_back(e.survey.m_Gps1Record.strTime);
        }
        // Recording has not been stopped here, so this call without new records writes out what is
        // still held back before the file is read.
        e.pf.frame->m_SurveyFileSave.WriteOrgRecords({}, project::OrgFileStruct{}, true, true);
        const auto records = readRecords(e.survey.m_strRecordFile2);
        if (!c.recorded) {
            EXPECT_TRUE(records.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(records.size(), 4u) << c.what;
        for (std::size_t i = 0; i < records.size(); ++i) {
            const auto& r = records[i];
            // Checked first, because the lines below index fields up to 25.
            ASSERT_EQ(r.size(), 35u);
            EXPECT_EQ(r[0], gps1Names[i]) << c.what << " " << i;
            EXPECT_EQ(r[25], gps1Marks[i]) << c.what << " " << i;
            EXPECT_EQ(r[2], gps1Times[i]) << c.what << ": GPS1's time";
            EXPECT_EQ(r[6], "2.250");
            EXPECT_EQ(r[7], "3377000.125");
            EXPECT_EQ(r[8], "500000.500");
            EXPECT_EQ(r[18], "TIME") << "GPS1's rule in step";
        }
        EXPECT_EQ(gps1Marks, (std::vector<std::string>{"1", "0", "1", "0"})) << c.what;
    }
}
