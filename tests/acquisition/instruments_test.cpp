// The heading sensor, the pressure sensor, the inclinometer and the fix-mark output over
// pseudo-terminals, and Connect, Start and Stop with every instrument of a survey.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <thread>

#include "acquisition/string_table.h"
#include "acquisition_support.h"
#include "pty_pair.h"

using namespace acqtest;

namespace {

// Every message of one kind that reached a window: the double or the record's heading it carried.
class ValueListener : public platform::MessageReceiver {
public:
    explicit ValueListener(platform::UINT message) : m_message(message) {}
    // The WPARAM is a pointer to the sender's data. It is read inside the call and the double is
    // copied out, so no pointer is kept after the handler returns.
    platform::LRESULT onMessage(platform::UINT msg, platform::WPARAM w, platform::LPARAM) override
    {
        // The two kinds of message point at different types, so the kind decides the cast. A
        // message other than the one asked for adds nothing to the list.
        if (msg == platform::msg::WM_COMPASS_DATA && msg == m_message)
            values.push_back(reinterpret_cast<const devices::CompassRecord*>(w)->dHeading);
        else if (msg == platform::msg::WM_TILT_DATA && msg == m_message)
            values.push_back(*reinterpret_cast<const double*>(w));
        return 1;
    }
    // One entry per matching message, in order of arrival, so tests can compare by index.
    std::vector<double> values;

private:
    platform::UINT m_message;
};

std::string row(const Engine& e, const std::string& key)
{
    const auto& m = e.pf.frame->m_mapLiveValues;
    const auto it = m.find(key);
    return it == m.end() ? "<none>" : it->second;
}

// The HDT lines of a log, and gpsd's heading after each (0 where it reported none).
void headingLog(std::string& stream, std::vector<double>& headings)
{
    std::ifstream in(std::string(SURVEY_SHARED_DIR) + "/data/nmea/hemi.log.chk");
    std::string line;
    // True just while the previous line was an HDT sentence, which is what ties a report to its
    // sentence.
    bool afterHdt = false;
    while (std::getline(in, line)) {
        // With a start position of 0, rfind is a prefix test.
        if (line.rfind("$GPHDT", 0) == 0) {
            stream += line + "\r\n";
            // Each sentence gets its own entry at once, so the two outputs stay in step even where
            // no heading follows. A report on the next line overwrites the 0.
            headings.push_back(0.0);
            afterHdt = true;
            continue;
        }
        const std::size_t at = line.find("\"heading\":");
        // The key with its quotes and colon is 10 characters long, so the number starts at offset
        // 10, and stod stops at the first character that is not part of it.
        if (afterHdt && line.find("\"ATT\"") != std::string::npos && at != std::string::npos)
            headings.back() = std::stod(line.substr(at + 10));
        // Cleared after any other line, so a later ATT report cannot overwrite the heading of an
        // earlier sentence.
        afterHdt = false;
    }
}

// Compares whole lines. A text that is just part of a longer line does not count.
bool contains(const std::vector<std::string>& lines, std::string_view text)
{
    return std::find(lines.begin(), lines.end(), text) != lines.end();
}

} // namespace

TEST(Compass, GyroLogHeadingsReachTheListeners)
{
    Engine e;
    testsupport::PtyPair pty(71);
    ASSERT_TRUE(pty.ok());
    auto& s = e.settings();
    s.nCompassUse = 1;
    s.nCompassType = 0;
    s.nCompassPort = 71;
    ValueListener listener(platform::msg::WM_COMPASS_DATA);
    e.pf.frame->AddCompassListener(listener.hwnd());
    std::string stream;
    std::vector<double> headings;
    headingLog(stream, headings);
    // Keeps the test from passing on nothing: a log that cannot be opened gives no headings, and
    // the comparison loop below would then check none.
    ASSERT_GT(headings.size(), 200u);
    ASSERT_EQ(e.survey.OpenCompassPort(), 1);
    EXPECT_EQ(pty.drain(100), "") << "no commands to a gyro";
    // The log is written from a second thread so that this one can run the event loop and take the
    // readings as they come.
    std::thread sensor([&] { pty.send(stream, 10000); });
    // The outcome is kept and asserted after the join. A fatal assertion returns from the test,
    // and destroying a thread that is still joinable ends the whole program.
    const bool all = pumpUntil([&] { return listener.values.size() >= headings.size(); });
    sensor.join();
    ASSERT_TRUE(all) << listener.values.size();
    for (std::size_t i = 0; i < headings.size(); ++i)
        EXPECT_NEAR(listener.values[i], headings[i], 1e-9) << i;
    EXPECT_EQ(e.survey.m_CompassRecord.bValid, 1);
    e.survey.OnStopSurvey();
    EXPECT_FALSE(e.pf.frame->m_portCompass.IsThreadAlive());
}

TEST(Compass, CorrectedHeadingSteersTheFix)
{
    Engine e;
    auto& s = e.settings();
    s.nCompassUse = 1;
    s.nCompassType = 1;
    s.dCompassCor = 1.3000; // one degree thirty minutes
    const std::string reading = "10.0";
    e.survey.OnCompassData(reinterpret_cast<platform::WPARAM>(reading.c_str()), 1);
    e.feed(gga(12, 0, 0));
    EXPECT_NEAR(e.survey.m_CurrentFix.dHeading, 11.5, 1e-9);
}

TEST(Compass, HeadingReceiverIsToldToSendHdt)
{
    Engine e;
    testsupport::PtyPair pty(72);
    ASSERT_TRUE(pty.ok());
    e.settings().nCompassType = 3;
    e.settings().nCompassPort = 72;
    ASSERT_EQ(e.survey.OpenCompassPort(), 1);
    // Each command carries two line ends, and the comparison is byte for byte.
    const std::string expected = "$JASC,HEHDT,1\r\n\r\n$JSAVE\r\n\r\n";
    EXPECT_EQ(pty.receive(expected.size()), expected);
    e.survey.OnStopSurvey();
}

// The rate frame is the first built-in model's own: a model of the crew's own (gps.def) gets exactly
// its lines, in order, whatever the rate setting says.
TEST(ReceiverPorts, OnlyTheFirstBuiltInModelIsSentTheRateFrame)
{
    // The length is given because the bytes include zeros, at which a string built from a plain
    // literal would stop.
    const std::string rate0D("\x02\x00\x64\x11\x00\x00\x00\x03\x00\x01\x00\x07\x08\x06\x00\x0D\x00\x00\x00\x00\x00\x9B\x03",
                             23);
    const std::string rateShort("\x00\x00\x00\x03\x00\x01\x00\x07\x08\x06\x00\x0D\x00\x00\x00\x00\x00", 17);
    const std::string userLines = "log gpgga\r\nlog gpzda\r\nsaveconfig\r\n";
    const struct {
        const char* name;
        bool userModel;
        int frequency;
        std::string rate; // what follows the model's own lines
    } cases[] = {
        {"first built-in model at 20", false, 20, rate0D},
        {"first built-in model above 20", false, 21, rateShort},
        {"the crew's own model", true, 20, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine e;
        // Replaces the pause between script lines with nothing, so the commands go out without
        // waiting.
        e.survey.SetScriptSleep([](int) {});
        testsupport::PtyPair pty(73);
        ASSERT_TRUE(pty.ok());
        auto& tables = e.survey.m_DeviceTables;
        // The crew's model is appended behind the ones already in the tables, so its type number
        // is the device count less one.
        tables.m_arrUserGpsDevice.push_back({"own", {"log gpgga\r\n", "log gpzda\r\n", "saveconfig\r\n"}, {0}});
        e.settings().nGps1Port = 73;
        e.settings().nGPS1Format = 0;
        e.settings().nGPS1Frequency = c.frequency;
        e.settings().nGPS1Type = c.userModel ? tables.GpsDeviceCount() - 1 : 0;
        ASSERT_EQ(e.survey.OpenGps1Port(0), 1);
        // The first built-in model's own line is one 23-byte frame.
        const std::size_t expected = c.userModel ? userLines.size() : 23 + c.rate.size();
        // Waits for the expected number of bytes first, then collects whatever else arrives, so
        // surplus output makes the comparison fail instead of going unseen.
        std::string sent = pty.receive(expected, 10000);
        sent += pty.drain(200); // anything written after it comes in the same burst
        if (c.userModel) {
            EXPECT_EQ(sent, userLines);
        } else {
            // Fatal, because substr(23) throws on a string shorter than 23 bytes. With the rate
            // frame the total is 23 + 23 = 46 at a setting of 20 and 23 + 17 = 40 at 21.
            ASSERT_EQ(sent.size(), expected);
            EXPECT_EQ(sent.substr(23), c.rate);
        }
        e.survey.OnStopSurvey();
    }
}

TEST(PressureSensor, CommandsGoOutFromATimerInOrder)
{
    Engine e;
    testsupport::PtyPair pty(73);
    ASSERT_TRUE(pty.ok());
    e.settings().nMiniLPSUse = 1;
    e.settings().nMiniLPSPort = 73;
    e.survey.OpenPressurePort();
    ASSERT_TRUE(e.pf.frame->m_portPressure.IsThreadAlive());
    // The opener returned before the first pause ended, and the pauses need the event loop: nothing
    // goes out while it does not run.
    EXPECT_EQ(pty.drain(150), "");
    const std::string expected = "#028;\r\n\r\n#020;M\r\n\r\n#013;VALEPORT\r\n\r\n#028;\r\n\r\n";
    std::string got;
    // Counts how often the condition is tried, which shows whether the loop kept turning between
    // the four commands.
    int turns = 0;
    ASSERT_TRUE(pumpUntil([&] {
        ++turns;
        // The output arrives in pieces, so each turn appends what is there. The port is not waited
        // on for long, which would hold up the timers that send the rest.
        got += pty.drain(1);
        return got.size() >= expected.size();
    }));
    EXPECT_EQ(got, expected);
    EXPECT_GT(turns, 4) << "the event loop ran while the commands went out";
    e.survey.OnStopSurvey();
}

// The last character is dropped whatever it is: "12.345M" gives 12.345, but "12.345" without a
// unit loses its 5 and shows 12.340. With no digits left the row shows zero.
TEST(PressureSensor, LineLosesItsUnitLetterBeforeReading)
{
    const std::pair<const char*, const char*> cases[] = {
        {"12.345M", "12.345"}, {"12.345", "12.340"}, {"  7.5M", "7.500"}, {"M", "0.000"}, {"", "0.000"}};
    for (const auto& [line, shown] : cases) {
        Engine e;
        e.survey.OnPressureData(reinterpret_cast<platform::WPARAM>(line), 1);
        EXPECT_EQ(row(e, "水位高"), shown) << line;
    }
}

// The shown angle is moved by one turn at most: 0 becomes 360, -5 becomes 355, 359.99 stays, and
// 725 becomes 365. The listeners get the angle before this step.
TEST(Inclinometer, TextAnglesAreShownWithinAFullCircle)
{
    const std::pair<const char*, const char*> cases[] = {
        {"R0", "360.0000"}, {"R-5", "355.0000"}, {"R359.99", "359.9900"}, {"R725", "365.0000"}};
    for (const auto& [line, shown] : cases) {
        Engine e;
        ValueListener listener(platform::msg::WM_TILT_DATA);
        e.pf.frame->m_arrTiltListeners.add(listener.hwnd());
        e.survey.OnTiltData(reinterpret_cast<platform::WPARAM>(line), 1);
        EXPECT_EQ(row(e, "倾斜角度"), shown) << line;
        // Fatal, so that the index below is valid. It also checks that one line produces one
        // message.
        ASSERT_EQ(listener.values.size(), 1u);
        EXPECT_EQ(listener.values[0], e.survey.m_dTiltAngle) << "the angle as measured";
    }
}

TEST(Inclinometer, BinaryFramesThroughThePortSurviveABrokenLength)
{
    Engine e;
    testsupport::PtyPair pty(74);
    ASSERT_TRUE(pty.ok());
    auto& s = e.settings();
    s.nSlopeUse = 1;
    s.nSlopeType = 1;
    s.nSlopeOutput = 1;
    s.nHeightPort = 74;
    ValueListener listener(platform::msg::WM_TILT_DATA);
    e.pf.frame->m_arrTiltListeners.add(listener.hwnd());
    e.survey.OpenTiltPort();
    ASSERT_TRUE(e.pf.frame->m_portInclinometer.IsThreadAlive());
    const std::string commands("\xAA\xAA\x04\x02\xF1\xF7\xAA\xAA\x04\x02\xA1\xA7", 12);
    // The opening commands are taken off the line before any data is sent, which also shows that
    // the port is up and writing.
    EXPECT_EQ(pty.receive(commands.size()), commands);

    std::string bytes("\xAA\xAA\xFF\x02\x00", 5); // a length the payload buffer cannot hold
    // The filler contains no 0xAA, so the next header in the stream is that of the good frame.
    bytes.append(250, '\x11');
    // Built with its length because of the zero bytes inside. This frame reads as 1.0.
    bytes += std::string("\xAA\xAA\x0D\x02\x00\x00\x00\x00\x00\xFF\x9B\x00\x00\x00\x00", 15);
    ASSERT_TRUE(pty.send(bytes));
    ASSERT_TRUE(pumpUntil([&] { return !listener.values.empty(); }));
    // The good frame's angle is the first value to arrive, so the broken frame produced no reading
    // ahead of it.
    EXPECT_EQ(listener.values, std::vector<double>{1.0});
    EXPECT_EQ(row(e, "倾斜角度"), "1.0000");
    e.survey.OnStopSurvey();
    EXPECT_FALSE(e.pf.frame->m_portInclinometer.IsThreadAlive());
}

namespace {

// A project with both receivers and every sensor, each on its own pseudo-terminal.
struct FullSurvey {
    Engine e;
    // The numbers must match the port settings made in the constructor, and each instrument has
    // its own, so one can fail without touching the others.
    testsupport::PtyPair gps1{81}, gps2{82}, compass{83}, pressure{84}, tilt{85}, markOut{86};

    FullSurvey()
    {
        auto& s = e.settings();
        s.nGps1Port = 81;
        s.nGPS2Use = 1, s.nGPS2Type = 1, s.nGps2Port = 82;
        s.nCompassUse = 1, s.nCompassPort = 83;
        s.nMiniLPSUse = 1, s.nMiniLPSPort = 84;
        s.nSlopeUse = 1, s.nHeightPort = 85;
        s.nFixboxUse = 1, s.nFixboxPort = 86;
        s.SaveConfig.GPS2Collect = 1;
        e.survey.SetScriptSleep([](int) {});
    }
    // Each port with the COM number it was given.
    std::vector<std::pair<int, CCommunication*>> ports()
    {
        CMainFrame& f = *e.pf.frame;
        return {{81, &f.m_portGps1},    {82, &f.m_portGps2},          {83, &f.m_portCompass},
                {84, &f.m_portPressure}, {85, &f.m_portInclinometer}, {86, &f.m_portMarkOut}};
    }
};

} // namespace

TEST(SurveyControl, StartOpensEveryInstrumentAndStopClosesThem)
{
    FullSurvey f;
    // Start is called without Connect before it, so it has to open the ports itself.
    f.e.survey.OnStartSurvey();
    ASSERT_TRUE(f.e.pf.frame->m_bSurveying);
    for (auto [number, port] : f.ports())
        EXPECT_TRUE(port->IsThreadAlive()) << number;
    EXPECT_EQ(f.e.survey.m_bGps2Surveying, 1);
    // A reference, not a copy: the closing messages are added after this point and are looked up
    // through the same name below.
    const auto& said = f.e.host.prompts;
    for (std::string_view text : {"*****成功打开GPS1口*****", "*****成功打开GPS2口*****", "*****成功打开电罗经口*****",
                                  "*****成功打开角度传感器*****", "*****成功打开压力传感器*****"})
        EXPECT_TRUE(contains(said, text)) << text;

    // Data on every line reach the survey: a GPS2 fix, a heading, a tilt, a water level.
    f.gps2.send(gga(12, 0, 0) + "\r\n");
    f.compass.send("$HEHDT,45.5,T\r\n");
    f.tilt.send("R-1.5\r\n");
    f.pressure.send("3.25M\r\n");
    // The four lines are independent and may arrive in any order, so the wait is for all the
    // results together. The tilt of -1.5 shows as 358.5, and 45.5 has an exact binary form, so
    // comparing with == works.
    ASSERT_TRUE(pumpUntil([&] {
        return f.e.survey.HasGps2Position() && f.e.survey.m_CompassRecord.dHeading == 45.5 &&
               row(f.e, "倾斜角度") == "358.5000" && row(f.e, "水位高") == "3.250";
    }));

    f.e.survey.OnStopSurvey();
    for (auto [number, port] : f.ports())
        EXPECT_FALSE(port->IsThreadAlive()) << number;
    for (std::string_view text : {"*****成功关闭GPS1口*****", "*****成功关闭GPS2口*****", "*****成功关闭电罗经口*****",
                                  "*****成功关闭角度传感器*****", "*****成功关闭压力传感器*****"})
        EXPECT_TRUE(contains(said, text)) << text;
}

// Connect leaves port 86, the mark output, closed. Start then follows on the same engine and must
// open it while taking over the ports that are already open.
TEST(SurveyControl, ConnectOpensTheSensorsButNotTheMarkOutput)
{
    FullSurvey f;
    f.e.survey.OnConnect();
    ASSERT_TRUE(f.e.pf.frame->m_bConnected);
    for (auto [number, port] : f.ports())
        EXPECT_EQ(port->IsThreadAlive(), number != 86) << number;
    EXPECT_EQ(f.e.survey.m_bGps2Surveying, 0) << "Connect records nothing";
    f.e.survey.OnStartSurvey();
    EXPECT_TRUE(f.e.pf.frame->m_portMarkOut.IsThreadAlive());
    EXPECT_EQ(f.e.survey.m_bGps2Surveying, 1) << "GPS2 opened by Connect serves the survey too";
    f.e.survey.OnStopSurvey();
}

TEST(SurveyControl, AMissingDeviceIsReportedAndTheSurveyGoesOn)
{
    struct Case {
        const char* what;
        int missing; // which port number has no device
        // Null means that no box at all may appear. The reason is still expected in the message
        // log.
        const char* box;   // its message box, or none
    };
    const Case cases[] = {
        {"compass", 83, "电罗经端口设置错误,该端口可能已被占用,请检查"},
        {"inclinometer", 85, "倾斜仪端口设置错误,该端口可能已被占用,请检查!"},
        {"pressure sensor: silently", 84, nullptr},
        {"GPS2", 82, "GPS2端口设置错误,该端口可能已被占用,请检查"},
    };
    for (const Case& c : cases) {
        FullSurvey f;
        // The path is replaced after the fixture has set up its terminals and before Start opens
        // the ports, so just this one number leads nowhere.
        platform::SerialPortMap::instance().setPath(c.missing, "/nonexistent/tty-missing");
        f.e.survey.OnStartSurvey();
        EXPECT_TRUE(f.e.pf.frame->m_bSurveying) << c.what;
        // Every other port must still open, whichever one is missing.
        for (auto [number, port] : f.ports())
            EXPECT_EQ(port->IsThreadAlive(), number != c.missing) << c.what << " " << number;
        if (c.box)
            // The box keeps its text and says why beneath it.
            EXPECT_TRUE(contains(f.e.host.boxes, std::string(c.box) + "\n/nonexistent/tty-missing: 串口不存在"))
                << c.what;
        else
            EXPECT_TRUE(f.e.host.boxes.empty()) << c.what;
        bool reason = false;
        for (const auto& p : f.e.host.prompts)
            reason |= p.find("/nonexistent/tty-missing") != std::string::npos;
        EXPECT_TRUE(reason) << c.what << ": the port's reason goes to the message log";
        f.e.survey.OnStopSurvey();
    }
}

TEST(SurveyControl, TwoReceiversOnTheirPortsRecordGps2InStepWithGps1)
{
    FullSurvey f;
    auto& c = f.e.settings().SaveConfig;
    c.GPS2SaveSync = 1;
    c.GPS1Time = 1000;
    f.e.survey.OnStartSurvey();
    ASSERT_TRUE(f.e.pf.frame->m_bSurveying);
    // GPS2 half a minute of latitude north of GPS1.
    ASSERT_TRUE(f.gps2.send(gga(12, 0, 0, 0.5, 4) + "\r\n"));
    // GPS2 must have a position before GPS1 sends anything. The two lines are read independently,
    // and otherwise the first GPS1 fix could come before there is a GPS2 position to record.
    ASSERT_TRUE(pumpUntil([&] { return f.e.survey.HasGps2Position(); }));
    std::string gps1;
    // Four fixes one second apart, from 12:00:00 to 12:00:03.
    for (int i = 0; i < 4; ++i)
        gps1 += gga(12, 0, i, 0, 4) + "\r\n";
    ASSERT_TRUE(f.gps1.send(gps1));
    ASSERT_TRUE(pumpUntil([&] { return f.e.listener.fixes.size() >= 4; }));
    // The survey is stopped before the record files are read back.
    f.e.survey.OnStopSurvey();

    const auto main = readRecords(f.e.survey.m_strRecordFile);
    const auto second = readRecords(f.e.survey.m_strRecordFile2);
    ASSERT_EQ(f.e.survey.m_strRecordFile2.filename(), "T1_2.org");
    ASSERT_EQ(main.size(), 4u);
    // GPS2 sent a single sentence yet has four records: a record is written for each GPS1 fix,
    // with the latest GPS2 position.
    ASSERT_EQ(second.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(second[i][2], main[i][2]) << "GPS1's time, " << i;
        EXPECT_EQ(second[i][25], main[i][25]) << "GPS1's decision, " << i;
        // Latitude is written as degrees, minutes and seconds run together: 30.3000 is 30 degrees
        // 30 minutes. GPS2's extra half minute is 30 seconds, which gives 30.3030.
        EXPECT_EQ(main[i][3], "30.3000000000");
        EXPECT_EQ(second[i][3], "30.3030000000") << "GPS2's own position";
    }
}
