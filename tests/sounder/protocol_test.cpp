// The sounder protocol over a pseudo-terminal: command bytes, reply matching, waits, clamps.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <chrono>

#include "platform/messages.h"
#include "pty_sounder.h"
#include "sounder/echo_device_ctrl.h"
#include "sounder/serial_com.h"
#include "sounder/string_table.h"
#include "sounder/test_options.h"
#include "test_support.h"

using namespace sounder;
using testsupport::PtySounder;

namespace {

// Must stay the number in the "COM61" port name of SetUp, or the port would not open this
// sounder's pseudo-terminal.
constexpr int kCom = 61;

// A device on an open port with a sounder behind it; a reply poll is counted and waits until the
// scripted sounder has answered and its answer has reached the device.
class SounderLine : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The options are shared by the whole process and the clamp test changes them, so each
        // test of this fixture starts from the defaults.
        Options() = TestOptions{};
        port.AttachDevice(&echo);
        port.Settings().PortName = "COM61";
        ASSERT_TRUE(port.OpenConnection());
        port.SetTap(&arrivals);
        // The device calls this between two looks for a reply. With a script running, settle()
        // holds it until the answer has arrived, so results do not depend on timing; without one
        // it returns at once and only the count goes up.
        echo.SetPollPause([this] {
            ++polls;
            sounder.settle([this] { return arrivals.Bytes(); });
        });
    }
    void TearDown() override
    {
        // The script thread ends first, so nothing is written to the line any more while the tap
        // is taken off and the port closed.
        sounder.stopScript();
        port.SetTap(nullptr);
        port.CloseConnection();
    }
    // Feeds a message straight into the device, as if the line had brought it.
    unsigned feed(const std::string& message)
    {
        // The bytes bypass the port and are parsed on the test's own thread, so the device's
        // fields can be checked as soon as this returns the message's reply flags.
        echo.OnGetData(message.data(), message.size());
        return echo.ApartMsg();
    }

    // Members are destroyed in reverse order: the pseudo-terminal and the tap outlive the port
    // that uses them, but the device goes before the port that points to it. The connection
    // therefore has to be closed in TearDown, while all of them still exist.
    PtySounder sounder{kCom};
    testsupport::ArrivalTap arrivals;
    CSerialCom port;
    CEchoDeviceCtrl echo;
    int polls = 0;
};

struct CommandCase {
    const char* name;
    std::function<void(CEchoDeviceCtrl&)> send;
    const char* bytes;
};

TEST_F(SounderLine, EveryCommandSendsItsBytes)
{
    // The values show the number format of each field: 0.5 is sent as 0.50 in ESSURV, while in
    // ESTRAN the pulse width 0.25 has two decimals and the clear width 0.4 only one. The 15 in the
    // survey row comes from none of the values set here.
    echo.Seagauge = 0.5f;
    echo.SoundSpeed = 1500.0f;
    echo.MinAdepth = 1.25f;
    echo.LightAlarmType = 1;
    echo.PulseWidth = 0.25f;
    echo.ClearWidth = 0.4f;
    echo.PowerType = 2;
    echo.Gain = 3;
    echo.ThresholdEcho = 4;
    echo.SurveyMode = 1;
    echo.TVGCurve = 20;
    echo.LimitationEcho = 0.3f;
    echo.StartGain = 12;
    const CommandCase cases[] = {
        {"open", [](auto& e) { e.SendOpen(false); }, "$ESOPEN\r\n"},
        {"stop", [](auto& e) { e.SendStop(false); }, "$ESSTOP\r\n"},
        {"auto", [](auto& e) { e.SendAuto(false); }, "$ESAUTO\r\n"},
        {"manual", [](auto& e) { e.SendManual(false); }, "$ESHAND\r\n"},
        {"grade 0", [](auto& e) { e.SetGrade(0); }, "$set,ESGRAD,0\r\n"},
        {"grade 7", [](auto& e) { e.SetGrade(7); }, "$set,ESGRAD,7\r\n"},
        {"log survey", [](auto& e) { e.SendLog("ESSURV"); }, "$log,ESSURV\r\n"},
        {"log filter", [](auto& e) { e.SendLog("ESFILT"); }, "$log,ESFILT\r\n"},
        {"survey", [](auto& e) { e.SetSurvey(false); }, "$set,ESSURV,0.50,1500.00,1.25,15,1\r\n"},
        {"transmit", [](auto& e) { e.SetTransmit(false); }, "$set,ESTRAN,0.25,0.4,2\r\n"},
        {"sensitivity", [](auto& e) { e.SetSensitivity(false); }, "$set,ESSENS,3,4,1,20\r\n"},
        {"filter", [](auto& e) { e.SetFilter(false); }, "$set,ESFILT,0.3,12\r\n"},
        {"compare on", [](auto& e) { e.SetCompare(5, true); }, "$set,ESCOMP,5,1\r\n"},
        {"compare off", [](auto& e) { e.SetCompare(5, false); }, "$set,ESCOMP,5,0\r\n"},
        {"system query", [](auto& e) { SounderInfo i; e.QueryDeviceInfo(i, false); }, "$log,ESSYST,VERSION\r\n"},
    };
    for (const CommandCase& c : cases) {
        c.send(echo);
        // The commands are sent without waiting for a reply. Reading the line back before the next
        // command keeps the rows apart; surplus bytes would make this row or the next one differ.
        EXPECT_EQ(sounder.readLines(1), c.bytes) << c.name;
    }
    // Grades outside 0-7 and alarm types other than 0 and 1 send nothing.
    EXPECT_EQ(echo.SetGrade(8), 0);
    echo.LightAlarmType = 2;
    EXPECT_EQ(echo.SetSurvey(false), 0);
    // Covers the refused calls above and also shows that the last row of the table left nothing
    // unread.
    EXPECT_EQ(sounder.read(100), "");
}

TEST_F(SounderLine, DefaultsCommandWaitsForTheSounder)
{
    // Only this exact line is answered, so a command spelled differently would get no reply and
    // the call could not report success.
    sounder.script([](const std::string& line) { return line == "$set,ESDEFA\r\n" ? "$ESOK\r\n" : ""; });
    EXPECT_EQ(echo.SendDefaults(), 1);
}

TEST_F(SounderLine, ReplyWordsMatchWholeWordsInAnyCase)
{
    // A comma or the line end closes a reply word, so "$ESOK,1" matches and "$ESOKAY" does not.
    // The last two rows are too short to hold any word and must give 0.
    struct Case {
        const char* message;
        unsigned flag;
    } cases[] = {
        {"$esok\r\n", reply::ESOK},          {"$ESOK\r\n", reply::ESOK},
        {"$ESOKAY\r\n", 0},                  {"$ESOK,1\r\n", reply::ESOK},
        {"$EsErRo\r\n", reply::ESERRO},      {"$ESDEFA\r\n", reply::ESDEFA},
        {"$ESUPGR\r\n", reply::ESUPGR},      {"$ESMARK,T1\r\n", reply::ESMARK},
        {"$ESWATE,1.0\r\n", reply::ESWATE},  {"$GPGGA,1,2\r\n", 0},
        {"$\r\n", 0},                        {"$E\r\n", 0},
    };
    for (const Case& c : cases) {
        // Cleared for each row, so that the second check sees just what this message set and not a
        // flag of the row before.
        echo.ReplyFlags = 0;
        EXPECT_EQ(feed(c.message), c.flag) << c.message;
        EXPECT_EQ(echo.ReplyFlags, c.flag) << c.message;
    }
}

// A receiver that records the grade messages of the device.
struct GradeView : platform::MessageReceiver {
    std::vector<long> grades;
    platform::LRESULT onMessage(platform::UINT msg, platform::WPARAM, platform::LPARAM lParam) override
    {
        // The new grade travels in lParam; other messages are answered but not recorded.
        if (msg == WM_RANGE_GRADE)
            grades.push_back(long(lParam));
        return 1;
    }
};

TEST_F(SounderLine, ReplyFieldsStoreEmptyAsStartValueAndKeepMissingOnes)
{
    GradeView view;
    echo.SetGradeReceiver(view.hwnd());
    // 5 differs from the start value 1, so a kept grade and a reset one can be told apart.
    echo.RangeGrade = 5;
    feed("$ESGRAD\r\n"); // no field: nothing changes, nothing is sent
    EXPECT_EQ(echo.RangeGrade, 5);
    EXPECT_TRUE(view.grades.empty());
    feed("$ESGRAD,\r\n"); // present but empty: grade 1
    EXPECT_EQ(echo.RangeGrade, 1);
    feed("$ESGRAD,6\r\n");
    // Both messages with a field reported their grade, the empty one included, and the one without
    // a field reported none. The receiver has them as soon as feed() returns; no event loop runs
    // in between.
    EXPECT_EQ(view.grades, (std::vector<long>{1, 6}));

    echo.MaxAdepth = 40;
    echo.LightAlarmType = 1;
    // The trailing comma makes the fourth field present but empty, so the depth 40 is replaced.
    // The fifth field is not there at all, so the alarm type stays 1.
    feed("$ESSURV,1.5,1500,,\r\n"); // min depth empty -> 0, max depth empty -> 999, alarm kept
    EXPECT_FLOAT_EQ(echo.Seagauge, 1.5f);
    EXPECT_FLOAT_EQ(echo.SoundSpeed, 1500.0f);
    EXPECT_FLOAT_EQ(echo.MinAdepth, 0.0f);
    EXPECT_EQ(echo.MaxAdepth, 999);
    EXPECT_EQ(echo.LightAlarmType, 1);

    // A number beyond what a sounder gives is as garbled as no number: 0.
    feed("$ESSURV,1e300,inf,-1e6,40\r\n");
    EXPECT_FLOAT_EQ(echo.Seagauge, 0.0f);
    EXPECT_FLOAT_EQ(echo.SoundSpeed, 0.0f);
    EXPECT_FLOAT_EQ(echo.MinAdepth, 0.0f);
    // A garbled field spoils only itself: the fourth field of the same message is still taken.
    EXPECT_EQ(echo.MaxAdepth, 40);

    echo.DepthOffset = -0.25f;
    feed("$ESDEPT,12.5\r\n");
    // The offset is added to the depth received: 12.5 + (-0.25) = 12.25.
    EXPECT_FLOAT_EQ(echo.CurrentDepth, 12.25f);
    feed("$ESSYST,V2.31-build-1234567890,x\r\n"); // the version is cut to 16 characters
    SounderInfo info;
    echo.GetDeviceInfo(info);
    EXPECT_EQ(info.texts[0], "V2.31-build-1234");
    feed("$ESSYST\r\n");
    echo.GetDeviceInfo(info);
    EXPECT_EQ(info.texts[0], "V2.31-build-1234");
    feed("$ESTRAN,abc\r\n"); // garbled number: 0, clamped
    // The text gives 0, which is then raised to the lower bound 0.01; this needs the clamping to
    // be on in the default options set by SetUp.
    EXPECT_FLOAT_EQ(echo.PulseWidth, 0.01f);
}

TEST_F(SounderLine, ParameterClampsFollowTheFixOption)
{
    // The rows with fix 1 send values beyond a bound and expect the bound, for example pulse width
    // 5 becomes 1.2 and 0.001 becomes 0.01. The rows with fix 0 expect the same kind of values
    // unchanged.
    struct Case {
        const char* message;
        int fix;
        std::function<void(const CEchoDeviceCtrl&)> check;
    } cases[] = {
        {"$ESTRAN,5,100,2\r\n", 1,
         [](auto& e) { EXPECT_FLOAT_EQ(e.PulseWidth, 1.2f); EXPECT_FLOAT_EQ(e.ClearWidth, 58.4f); EXPECT_EQ(e.PowerType, 2); }},
        {"$ESTRAN,5,100,2\r\n", 0,
         [](auto& e) { EXPECT_FLOAT_EQ(e.PulseWidth, 5.0f); EXPECT_FLOAT_EQ(e.ClearWidth, 100.0f); }},
        {"$ESTRAN,0.001,0.1,0\r\n", 1,
         [](auto& e) { EXPECT_FLOAT_EQ(e.PulseWidth, 0.01f); EXPECT_FLOAT_EQ(e.ClearWidth, 0.2f); }},
        {"$ESSENS,0,9,3,31\r\n", 1,
         [](auto& e) { EXPECT_EQ(e.Gain, 1); EXPECT_EQ(e.ThresholdEcho, 5); EXPECT_EQ(e.SurveyMode, 3); EXPECT_EQ(e.TVGCurve, 30); }},
        {"$ESSENS,7,5,0,30\r\n", 1,
         [](auto& e) { EXPECT_EQ(e.Gain, 7); EXPECT_EQ(e.ThresholdEcho, 5); EXPECT_EQ(e.TVGCurve, 30); }},
        {"$ESSENS,0,9,3,31\r\n", 0, [](auto& e) { EXPECT_EQ(e.Gain, 0); EXPECT_EQ(e.TVGCurve, 31); }},
        {"$ESFILT,0.9,77\r\n", 1, [](auto& e) { EXPECT_FLOAT_EQ(e.LimitationEcho, 0.5f); EXPECT_EQ(e.StartGain, 77); }},
        {"$ESFILT,-1,3\r\n", 1, [](auto& e) { EXPECT_FLOAT_EQ(e.LimitationEcho, 0.0f); }},
        {"$ESAUTO,0.3,0.5,55,9,0,0.2,4,12\r\n", 1,
         [](auto& e) {
             // ESAUTO has limits of its own: start gain 55 is cut to 40, while the ESFILT row lets
             // 77 through, and survey mode 4 becomes 1, while the ESSENS row keeps 3.
             EXPECT_FLOAT_EQ(e.PulseWidth, 0.3f); EXPECT_EQ(e.StartGain, 40); EXPECT_EQ(e.Gain, 7);
             EXPECT_EQ(e.ThresholdEcho, 1); EXPECT_FLOAT_EQ(e.LimitationEcho, 0.2f); EXPECT_EQ(e.SurveyMode, 1);
             EXPECT_EQ(e.TVGCurve, 12); EXPECT_EQ(e.AutoMode, 1u);
         }},
        {"$ESAUTO,0.3,0.5,55,9,0,0.2,0,12\r\n", 0,
         [](auto& e) { EXPECT_EQ(e.StartGain, 55); EXPECT_EQ(e.Gain, 9); EXPECT_EQ(e.SurveyMode, 0); }},
    };
    for (const Case& c : cases) {
        // Set before the message is fed, because the clamping happens while it is parsed.
        Options().FixPara = c.fix;
        // Cleared so that the ESAUTO row proves it sets the mode. The other parameters carry over
        // from row to row, so a check should only name fields its own message brings.
        echo.AutoMode = 0;
        feed(c.message);
        // The checks run inside the row's function, so a failure there would not tell which
        // message and option it belongs to without this trace.
        SCOPED_TRACE(std::string(c.message) + " fix " + std::to_string(c.fix));
        c.check(echo);
    }
}

TEST_F(SounderLine, WaitsEndOnReplyErrorOrAfterTenPolls)
{
    // Silence: ten polls, result 0.
    EXPECT_EQ(echo.SendOpen(true), 0);
    // No script runs yet, so each poll returns at once and the ten polls cost no waiting for an
    // answer.
    EXPECT_EQ(polls, 10);

    // Accepted.
    sounder.script([](const std::string&) { return "$ESOK\r\n"; });
    EXPECT_EQ(echo.SendStop(true), 1);

    // Refused: ESERRO ends the wait at once; SendAuto gives up without its 20 waits.
    sounder.script([](const std::string&) { return "$ESERRO\r\n"; });
    // Starts the count again after the calls above, so that the bound below holds for SendAuto
    // alone. A refusal that went unnoticed would use up ten polls in the first wait.
    polls = 0;
    EXPECT_EQ(echo.SendAuto(true), 0);
    EXPECT_LE(polls, 3);
    EXPECT_EQ(echo.AutoMode, 0u);

    // Auto: ESOK, then the automatic parameters.
    sounder.script([](const std::string& line) {
        // One answer carries two messages: the first accepts the command, the second brings the
        // parameters. The gain is the fourth field, 3.
        return line == "$ESAUTO\r\n" ? "$ESOK\r\n$ESAUTO,0.2,0.4,10,3,2,0.1,1,5\r\n" : "";
    });
    EXPECT_EQ(echo.SendAuto(true), 1);
    EXPECT_EQ(echo.AutoMode, 1u);
    EXPECT_EQ(echo.Gain, 3);

    // Manual clears the automatic mode on success.
    sounder.script([](const std::string& line) { return line == "$ESHAND\r\n" ? "$ESOK\r\n" : ""; });
    EXPECT_EQ(echo.SendManual(true), 1);
    // The mode was 1 after the SendAuto above, so this check depends on the order of the steps in
    // this test.
    EXPECT_EQ(echo.AutoMode, 0u);
}

TEST_F(SounderLine, QueriesFillTheRecordWithOrWithoutReply)
{
    echo.Seagauge = 0.7f;
    SurveyGroup survey;
    polls = 0;
    EXPECT_EQ(echo.QuerySurvey(survey, true), 0);
    // Although the query failed, the record is filled with the value the device already held; the
    // return value is what tells an answered query from a silent one.
    EXPECT_FLOAT_EQ(survey.Seagauge, 0.7f);
    EXPECT_EQ(polls, 10);

    // A lambda without a stated return type needs the same type in all its returns, so the
    // literals are wrapped to match the empty std::string at the end.
    sounder.script([](const std::string& line) {
        if (line == "$log,ESTRAN\r\n")
            return std::string("$ESTRAN,0.5,1.0,1\r\n");
        if (line == "$log,ESSYST,VERSION\r\n")
            return std::string("$ESSYST,TLQ-V3.0\r\n");
        return std::string();
    });
    TransmitGroup transmit;
    // The reply passes through the device first: its fields are updated by the message, then
    // copied to the caller's record.
    EXPECT_EQ(echo.QueryTransmit(transmit, true), 1);
    EXPECT_FLOAT_EQ(transmit.PulseWidth, 0.5f);
    EXPECT_EQ(transmit.PowerType, 1);
    SounderInfo info;
    EXPECT_EQ(echo.QueryDeviceInfo(info, true), 1);
    EXPECT_EQ(info.texts[0], "TLQ-V3.0");
}

// A port that cannot be opened is named with its device and the reason, in the program's language.
TEST(SerialPortMessages, AFailedOpenIsToldInTheProgramsLanguage)
{
    using platform::SerialOpenFailure;
    struct Case {
        SerialOpenFailure failure;
        const char* english;
        const char* chinese;
    } cases[] = {
        {SerialOpenFailure::NoRights, "COM5 (/dev/ttyUSB0): no right to use the port (the user must be in the dialout group)",
         "COM5 (/dev/ttyUSB0): 没有使用该串口的权限(用户需属于 dialout 组)"},
        {SerialOpenFailure::InUse, "COM5 (/dev/ttyUSB0): the port is in use", "COM5 (/dev/ttyUSB0): 串口已被占用"},
        {SerialOpenFailure::Missing, "COM5 (/dev/ttyUSB0): the port does not exist", "COM5 (/dev/ttyUSB0): 串口不存在"},
        {SerialOpenFailure::BadSettings, "COM5 (/dev/ttyUSB0): the port settings could not be applied",
         "COM5 (/dev/ttyUSB0): 串口参数设置失败"},
        {SerialOpenFailure::Other, "COM5 (/dev/ttyUSB0): the port could not be opened: I/O error",
         "COM5 (/dev/ttyUSB0): 串口打开失败: I/O error"},
    };
    for (const Case& c : cases) {
        SetChineseStrings(false);
        // The system's reason is passed in every case, but only the text for Other shows it; the
        // remaining failures have a wording of their own.
        EXPECT_EQ(CSerialCom::OpenFailureText("COM5", "/dev/ttyUSB0", c.failure, "I/O error"), c.english);
        SetChineseStrings(true);
        EXPECT_EQ(CSerialCom::OpenFailureText("COM5", "/dev/ttyUSB0", c.failure, "I/O error"), c.chinese);
    }

    // Through a real open: a name that is no port, and a device that is not there.
    struct Notes : CSerialNotify {
        std::vector<std::string> texts;
        void OnSerialError(const std::string& text) override { texts.push_back(text); }
    } notes;
    // Port 79 is mapped to a path that does not exist, so the second open below fails the same way
    // on any machine.
    platform::SerialPortMap::instance().setPath(79, "/nonexistent/port79");
    CSerialCom port;
    port.SetNotify(&notes);
    // The loop leaves the Chinese texts switched on, and that switch is shared by the whole
    // program.
    SetChineseStrings(false);
    port.Settings().PortName = "USB";
    EXPECT_FALSE(port.OpenConnection());
    port.Settings().PortName = "COM79";
    EXPECT_FALSE(port.OpenConnection());
    // Each failed open gives exactly one note. "USB" is refused as a name, so its text has no
    // device path, while COM79 gets as far as its mapped path.
    EXPECT_EQ(notes.texts, (std::vector<std::string>{"Invalid port name: USB", "COM79 (/nonexistent/port79): the port does not exist"}));
    // The map is shared by the whole process, so the entry is taken out again for the tests that
    // follow.
    platform::SerialPortMap::instance().clear(79);
}

} // namespace
