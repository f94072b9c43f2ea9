// Command scripts: the bytes each kind of line gives, and the bytes a script writes to a port.
#include <gtest/gtest.h>

#include "devices/communication.h"
#include "devices/device_tables.h"
#include "devices/script_line.h"
#include "pty_pair.h"

#include <array>

namespace {

// What one script line produces: bytes to send and the pauses it asks for.
struct Prepared {
    std::string bytes;
    std::vector<int> pauses;
};

// Runs one line through PrepareScriptLine with a callback that records the pause instead of
// sleeping, so a DELAY:500 row costs no time.
Prepared prepare(std::string_view line)
{
    std::array<unsigned char, devices::kScriptBufferSize> buffer{};
    // Starts at an impossible value because the function must set the count itself, even for lines
    // that send nothing. A count left at -1 would become a huge size in the assign below.
    int count = -1;
    Prepared p;
    PrepareScriptLine(line, buffer.data(), buffer.size(), count, [&](int ms) { p.pauses.push_back(ms); });
    p.bytes.assign(reinterpret_cast<const char*>(buffer.data()), static_cast<std::size_t>(count));
    return p;
}

} // namespace

TEST(ScriptLine, KindsOfLine)
{
    struct Case { std::string line; std::string bytes; std::vector<int> pauses; };
    // In the mixed HEX row 1FF keeps its low byte FF and zz reads as 0, giving 02 FF FF 00; the
    // length 4 is passed because the text ends in a zero byte. Plain text is sent as it stands,
    // cut at 250 characters, and a BASE: line sends nothing.
    const Case cases[] = {
        {"HEX:41 24 4D 41 52 4B 2C 2A 0D", "A$MARK,*\r", {}},
        {"HEX:2A 0D 0A", "*\r\n", {}},
        {"HEX:", "", {}},
        {"HEX:0x02,   ff 1FF zz", std::string("\x02\xff\xff\x00", 4), {}},
        {"DELAY:500", "", {500}},
        {"log DELAY:250", "", {0}},  // the number is read from the seventh character on: "LAY:25"
        {"xxDELAY:250", "", {0}},
        {"abcdefDELAY:", "", {0}},
        {"DELAY:", "", {0}},
        {"BASE: fix position", "", {}},
        {"log gpgga ontime 1\r\n", "log gpgga ontime 1\r\n", {}},
        {std::string(300, 'x'), std::string(250, 'x'), {}},
    };
    for (const Case& c : cases) {
        const Prepared p = prepare(c.line);
        EXPECT_EQ(p.bytes, c.bytes) << c.line;
        EXPECT_EQ(p.pauses, c.pauses) << c.line;
    }
    // A "DELAY:" line whose number starts at the seventh character.
    EXPECT_EQ(prepare("......DELAY:77").pauses, std::vector<int>{0});
    // Reading the number stops at the first character that is not a digit, so trailing words do no
    // harm.
    EXPECT_EQ(prepare("DELAY:77 and more").pauses, std::vector<int>{77});

    // More pieces than the buffer holds keep the first ones.
    std::string many = "HEX:";
    // Each piece gives one byte, and 2000 of them are more than the buffer takes. The result must
    // fill it exactly and not run past its end.
    for (int i = 0; i < 2000; ++i)
        many += "01 ";
    EXPECT_EQ(prepare(many).bytes.size(), devices::kScriptBufferSize);
}

// The same index means different formats by model: index 0 is cmr for model 3 and rtca for the
// others tried here. An index outside 0 to 3 gives an empty command.
TEST(ScriptLine, DifferentialFormatCommands)
{
    EXPECT_EQ(devices::DiffFormatCommand(3, 0), "#sic,,set,gnss.rover.diff_type,cmr\r\n");
    EXPECT_EQ(devices::DiffFormatCommand(3, 3), "#sic,,set,gnss.rover.diff_type,scmrx\r\n");
    EXPECT_EQ(devices::DiffFormatCommand(2, 0), "interfacemode,com2,rtca,novatel\r\n");
    EXPECT_EQ(devices::DiffFormatCommand(0, 3), "interfacemode,com2,rtcmv3,novatel\r\n");
    EXPECT_EQ(devices::DiffFormatCommand(7, 1), "interfacemode,com2,rtcm,novatel\r\n");
    EXPECT_EQ(devices::DiffFormatCommand(2, 4), "");
    EXPECT_EQ(devices::DiffFormatCommand(3, -1), "");
    std::array<unsigned char, devices::kScriptBufferSize> buffer{};
    int count = 0;
    SendDiffFormatCommand(1, 2, buffer.data(), buffer.size(), count);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer.data()), count), "interfacemode,com2,cmr,novatel\r\n");
}

// Every built-in model's script, and a user model with every kind of line, written to a
// pseudo-terminal as the port opener writes them.
TEST(ScriptLine, ScriptsOnAPort)
{
    // The port below is opened under the same number, 71, so what it writes can be read back from
    // this pseudo-terminal.
    testsupport::PtyPair pty(71);
    ASSERT_TRUE(pty.ok());
    CCommunication port;
    port.SetPortSettings(71, 9600, 0, 8, 0, true, true);
    ASSERT_TRUE(port.OpenPort());

    CDeviceTables tables;
    tables.BuildDeviceTables();
    std::vector<int> pauses;
    auto sleep = [&](int ms) { pauses.push_back(ms); };

    struct Case { int model; std::string expected; };
    // The command of model 0 is binary and holds zero bytes, so its length of 23 is given; without
    // it the text would end after the first byte.
    const Case cases[] = {
        {0, std::string("\x02\x00\x64\x11\x00\x00\x00\x03\x00\x01\x00\x07\x08\x29\x00\x06\x00\x00\x00\x00\x00\xB7\x03", 23)},
        {1, "unlogall com1\r\nlog gpgga ontime 1\r\nlog gpzda ontime 10\r\nlog gpgsv ontime 5\r\n"
            "log com1 gpgsa ontime 5\r\nlog gpvtg ontime 1\r\nlog gpgst ontime 1\r\nsaveconfig\r\n"},
        {2, "unlogall\r\necutoff,10\r\nlog,com1,bestposa,ontime,1\r\nlog,com1,gpzda,ontime,10\r\n"
            "log,com1,gpgsa,ontime,5\r\nlog,com1,gpgsv,ontime,5\r\nlog,com1,refstationa,ontime,10\r\n"
            "undulation,user,0.0\r\nsaveconfig\r\n"},
        {3, "#sic,,unlog,all\r\n#sic,,log,gpxxx\r\n#sic,,log,gga,ontime,1\r\n#sic,,log,gsa,ontime,10\r\n"
            "#sic,,log,gsv,ontime,10\r\n#sic,,log,zda,ontime,10\r\n#sic,,log,vtg,ontime,1\r\n#sic,,log,gst,ontime,1\r\n"},
        {4, ""},
        {5, ""},
    };
    for (const Case& c : cases) {
        // The recording list is shared by all rows, so pauses of the previous model must go first.
        pauses.clear();
        EXPECT_TRUE(devices::SendScript(port, tables.GpsDeviceAt(c.model)->arrCommand, sleep));
        // Draining also empties the terminal, so the next model's comparison starts with no
        // leftover bytes.
        EXPECT_EQ(pty.drain(150), c.expected) << c.model;
        // This script writes nothing at all, and its two pauses are the sole sign that its lines
        // were run.
        if (c.model == 4) {
            EXPECT_EQ(pauses, (std::vector<int>{500, 500}));
        }
    }

    // No line end is added to a text line: the two bytes of the HEX line supply it, which is why
    // the output reads as one complete command. The BASE: line contributes neither bytes nor a
    // pause.
    const std::vector<std::string> user = {"DELAY:20", "log gpgga", "BASE: fix position 1 2 3", "HEX:0D 0A"};
    pauses.clear();
    EXPECT_TRUE(devices::SendScript(port, user, sleep));
    EXPECT_EQ(pty.drain(150), "log gpgga\r\n");
    EXPECT_EQ(pauses, std::vector<int>{20});

    // A closed port: the failure is reported.
    port.ClosePort();
    EXPECT_FALSE(devices::SendScript(port, user, sleep));
}
