// The PC clock that a survey sets, in the window a crew starts: records carry the project's local
// time, and the clock must end at the same instant whichever zone the machine itself keeps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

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

} // namespace
