// The PC clock that a survey sets, in the window a crew starts: records carry the project's local
// time, and the clock must end at the same instant whichever zone the machine itself keeps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "composed_kestrova.h"
#include "geodesy/point_conversion.h"
#include "shell/command_ids.h"
#include "survey_receiver.h"

namespace {

using namespace shell::cmd;

constexpr int kPort = 77;

// The machine's time zone for the life of the object (POSIX rule strings, no zone database needed).
class MachineZone {
public:
    explicit MachineZone(const char* rule)
    {
        if (const char* old = std::getenv("TZ"))
            m_old = old;
        m_had = std::getenv("TZ") != nullptr;
        ::setenv("TZ", rule, 1);
        ::tzset();
    }
    ~MachineZone()
    {
        m_had ? ::setenv("TZ", m_old.c_str(), 1) : ::unsetenv("TZ");
        ::tzset();
    }
    MachineZone(const MachineZone&) = delete;
    MachineZone& operator=(const MachineZone&) = delete;

private:
    std::string m_old;
    bool m_had = false;
};

TEST(PcClock, ASurveySetsTheClockToTheFixInstantWhateverZoneTheMachineAndTheProjectKeep)
{
    // The PC clock stands at 12:00:00 UTC; the receiver's first fix comes at 12:02:00 UTC, on an
    // even minute, so the first record's copy sets the clock.
    constexpr std::time_t kFixInstant = 1555070400 + 120;
    constexpr int kFixSecond = 120;
    struct Case {
        const char* machineZone;
        double projectZone;
        const char* recordTime;
    } cases[] = {
        {"UTC0", 8, "20:02:00.00"},
        {"UTC0", 0, "12:02:00.00"},
        {"CST-8", 8, "20:02:00.00"},
        {"CST-8", 0, "12:02:00.00"},
    };
    for (const Case& c : cases) {
        const std::string what = std::string("machine ") + c.machineZone + ", project UTC+" + std::to_string(int(c.projectZone));
        MachineZone zone(c.machineZone);
        apptest::SurveyingKestrova window(QStringLiteral("clock"), kPort);
        ASSERT_TRUE(window.ok()) << what;
        CMainFrame& frame = window.frame();
        frame.m_ProjectSettings.dGMTTime = c.projectZone; // "时区设置"
        ASSERT_TRUE(window.kestrova.run(ID_START_SURVEY)) << what;
        const double lonDeg = DmsToDegrees(frame.m_ConvertPar.dTCenter) + 0.1;
        const acquisition::CSurveyAcquisition& survey = window.kestrova.survey();
        ASSERT_TRUE(window.pty.send(apptest::ggaAt(kFixSecond, 30.5, lonDeg, 10.0))) << what;
        ASSERT_TRUE(testsupport::waitFor([&] { return !window.clock.setTo.empty(); }, 10000)) << what;
        EXPECT_EQ(survey.m_Gps1Record.strTime, c.recordTime) << what << ": records keep the project's local time";
        EXPECT_EQ(window.clock.setTo, std::vector<std::time_t>{kFixInstant}) << what;
        ASSERT_TRUE(window.kestrova.run(ID_STOP_SURVEY)) << what;
        EXPECT_TRUE(window.close()) << what;
    }
}

// A clock that keeps time for the test: it reads the true instant plus its error, and setting it
// takes the error away (or makes a new one), as setting a real clock would.
class SettableClock {
public:
    SettableClock()
    {
        m_oldNow = platform::setCurrentTimeHook([this] { return trueNow + error; });
        m_oldSet = platform::setSystemClockHook([this](std::time_t t) {
            setTo.push_back(t);
            error = t - trueNow;
            return true;
        });
    }
    ~SettableClock()
    {
        platform::setCurrentTimeHook(m_oldNow);
        platform::setSystemClockHook(m_oldSet);
    }
    SettableClock(const SettableClock&) = delete;
    SettableClock& operator=(const SettableClock&) = delete;

    std::time_t trueNow = 0;
    std::time_t error = 0;
    std::vector<std::time_t> setTo;

private:
    platform::CurrentTimeHook m_oldNow;
    platform::SetClockHook m_oldSet;
};

std::tm utcFields(std::time_t t)
{
    std::tm f{};
    gmtime_r(&t, &f);
    return f;
}

std::string nmeaPosition()
{
    return "3030.00000,N,11412.00000,E";
}

std::string ggaAtInstant(std::time_t t)
{
    const std::tm f = utcFields(t);
    char body[160];
    std::snprintf(body, sizeof body, "GPGGA,%02d%02d%02d.00,%s,4,12,0.8,10.000,M,0.0,M,,", f.tm_hour, f.tm_min,
                  f.tm_sec, nmeaPosition().c_str());
    return acqtest::withChecksum(body) + "\r\n";
}

std::string rmcAtInstant(std::time_t t)
{
    const std::tm f = utcFields(t);
    char body[160];
    std::snprintf(body, sizeof body, "GPRMC,%02d%02d%02d.00,A,%s,0.0,0.0,%02d%02d%02d,,,D", f.tm_hour, f.tm_min,
                  f.tm_sec, nmeaPosition().c_str(), f.tm_mday, f.tm_mon + 1, f.tm_year % 100);
    return acqtest::withChecksum(body) + "\r\n";
}

// The record's date and time texts of an instant in a project zone.
std::pair<std::string, std::string> recordStamp(std::time_t utc, int zoneHours)
{
    const std::tm f = utcFields(utc + zoneHours * 3600);
    char date[32], time[32];
    std::snprintf(date, sizeof date, "%d-%02d-%02d", f.tm_year + 1900, f.tm_mon + 1, f.tm_mday);
    std::snprintf(time, sizeof time, "%02d:%02d:%05.2f", f.tm_hour, f.tm_min, double(f.tm_sec));
    return {date, time};
}

// A receiver that sends GGA only takes its date from the clock: the day on which the fix's UTC time
// of day falls nearest to the clock, whatever zone the machine keeps. One that sends RMC gives its
// own. Either way a record carries the project's local date and time of the fix, the clock is set
// once to the fix's instant where it is wrong (by its time of day only where the date came from the
// clock itself), and the next settings move nothing further.
TEST(PcClock, RecordsCarryTheFixDateAndTheClockSettlesAcrossZonesAndMidnight)
{
    constexpr std::time_t kDay = 86400, kHour = 3600;
    constexpr std::time_t kDate = 1555027200; // 2019-04-12 00:00:00 UTC
    struct Case {
        const char* what;
        int projectZone;
        std::time_t firstFix;   // UTC instant of the first of three fixes two minutes apart
        std::time_t clockError; // the clock's error before the first fix
        bool fromRmc;           // the records' dates come from the receiver
        bool clockSet;          // the first fix sets the clock right
        std::time_t recordShift; // what the records' instants are off by (the clock's day, GGA only)
    };
    std::vector<Case> cases;
    for (bool rmc : {false, true}) {
        for (int zone : {8, 0, -5})
            for (std::time_t utc : {2 * kHour, 12 * kHour, 23 * kHour + 59 * 60})
                cases.push_back({"three hours slow", zone, kDate + utc, -3 * kHour, rmc, true, 0});
        for (int zone : {8, -5}) {
            cases.push_back({"23:59:59 read at 00:00:01", zone, kDate + kDay - 1, 2, rmc, false, 0});
            cases.push_back({"00:00:01 read at 23:59:59", zone, kDate + 1, -2, rmc, false, 0});
        }
        // A clock a day slow: only a receiver's date can set that right; a GGA-only fix keeps the
        // clock's day and sets nothing.
        cases.push_back({"a day slow", 8, kDate + 12 * kHour, -kDay, rmc, rmc, rmc ? 0 : -kDay});
    }
    for (const char* machineZone : {"UTC0", "CST-8", "EST5EDT,M3.2.0,M11.1.0"}) {
        MachineZone zone(machineZone);
        for (bool rmc : {false, true}) {
            const std::string receiver = rmc ? "RMC and GGA" : "GGA only";
            apptest::SurveyingKestrova window(QStringLiteral("clock"), kPort);
            ASSERT_TRUE(window.ok()) << machineZone;
            SettableClock clock;
            CMainFrame& frame = window.frame();
            const acquisition::CSurveyAcquisition& survey = window.kestrova.survey();
            for (const Case& c : cases) {
                if (c.fromRmc != rmc)
                    continue;
                const std::string what = std::string(c.what) + ", machine " + machineZone + ", project UTC"
                                         + std::to_string(c.projectZone) + ", " + receiver + ", first fix "
                                         + recordStamp(c.firstFix, 0).first + " " + recordStamp(c.firstFix, 0).second;
                frame.m_ProjectSettings.dGMTTime = c.projectZone; // "时区设置"
                clock.setTo.clear();
                clock.trueNow = c.firstFix;
                clock.error = c.clockError;
                ASSERT_TRUE(window.kestrova.run(ID_START_SURVEY)) << what;
                for (int k = 0; k < 3; ++k) {
                    const std::time_t fix = c.firstFix + 120 * k;
                    clock.trueNow = fix;
                    const std::string lines = rmc ? rmcAtInstant(fix) + ggaAtInstant(fix) : ggaAtInstant(fix);
                    ASSERT_TRUE(window.pty.send(lines)) << what;
                    const auto [date, time] = recordStamp(fix + c.recordShift, c.projectZone);
                    EXPECT_TRUE(testsupport::waitFor([&] { return survey.m_Gps1Record.strTime == time; }, 10000))
                        << what << ", fix " << k << ": " << survey.m_Gps1Record.strTime;
                    EXPECT_EQ(survey.m_Gps1Record.strDate, date) << what << ", fix " << k;
                }
                EXPECT_EQ(clock.setTo, c.clockSet ? std::vector<std::time_t>{c.firstFix} : std::vector<std::time_t>{})
                    << what;
                ASSERT_TRUE(window.kestrova.run(ID_STOP_SURVEY)) << what;
            }
            EXPECT_TRUE(window.close()) << machineZone;
        }
    }
}

} // namespace
