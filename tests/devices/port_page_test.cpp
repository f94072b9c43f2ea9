// The port settings page: its monitor, test commands, log saving and baud probe, in the engine and
// through the page over a pseudo-terminal that plays the instrument.
#include <gtest/gtest.h>

#include "devices/port_list.h"
#include "devices/port_monitor.h"
#include "devices/ui/survey_port_page.h"
#include "pty_pair.h"
#include "screenshot.h"
#include "test_support.h"

#include <QComboBox>
#include <QListWidget>

#include <fstream>
#include <sstream>

namespace {

// Passes the bytes to the monitor one at a time and merges the changes into one. A clear also
// drops the lines collected before it, so the result holds only what a list would still gain after
// its last clear.
CPortMonitor::Change feed(CPortMonitor& m, const std::string& bytes)
{
    CPortMonitor::Change all;
    for (unsigned char b : bytes) {
        auto c = m.AddByte(b);
        if (c.cleared) {
            all.cleared = true;
            all.added.clear();
        }
        all.added.insert(all.added.end(), c.added.begin(), c.added.end());
    }
    return all;
}

TEST(PortMonitor, HexDisplayListsElevenBytesALine)
{
    CPortMonitor m;
    m.m_bHexDisplay = true;
    std::string bytes;
    for (int i = 0; i < 24; ++i)
        bytes += static_cast<char>(0xA0 + i);
    // The 24 bytes run from A0 to B7. At eleven a line they fill two lines, and the two left over,
    // B6 and B7, wait in m_strLine. Every byte is written with a space after it, the last of a
    // line included.
    const auto c = feed(m, bytes);
    ASSERT_EQ(c.added.size(), 2u);
    EXPECT_EQ(c.added[0], "A0 A1 A2 A3 A4 A5 A6 A7 A8 A9 AA ");
    EXPECT_EQ(c.added[1], "AB AC AD AE AF B0 B1 B2 B3 B4 B5 ");
    EXPECT_EQ(m.m_strLine, "B6 B7 ");
    EXPECT_EQ(m.m_nLines, 2);
}

TEST(PortMonitor, TextLines)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> listed;
    };
    const std::string l300(300, 'x');
    // The explicit length of 15 keeps the zero inside the literal, where a plain C string would
    // end, and takes in the closing zero as well; neither is listed. CR ends a line and stays in
    // it, so the LF that follows opens the next line.
    const Case cases[] = {
        {"two lines, zero bytes dropped", std::string("$GPGGA\0,1\r\n$X\r", 15), {"$GPGGA,1\r", "\n$X\r"}},
        {"300 characters are kept", l300 + "\r", {l300 + "\r"}},
        {"the 301st character drops the line", l300 + "y\r", {"\r"}},
        {"a line without CR waits", "abc", {}},
    };
    for (const Case& c : cases) {
        CPortMonitor m;
        EXPECT_EQ(feed(m, c.bytes).added, c.listed) << c.name;
    }
}

TEST(PortMonitor, ThreeHundredAndOneLinesStartAgainAndPauseStillLogs)
{
    CPortMonitor m;
    std::string lines;
    for (int i = 0; i < 300; ++i)
        lines += "L\r";
    auto c = feed(m, lines);
    EXPECT_EQ(c.added.size(), 300u);
    EXPECT_EQ(m.m_nLines, 300);
    // The list holds 300 lines. The next complete line empties the list and the log and is not
    // listed itself, so the count goes back to 0 rather than to 1.
    c = feed(m, "M\r");
    EXPECT_TRUE(c.cleared);
    EXPECT_TRUE(c.added.empty());
    EXPECT_EQ(m.m_nLines, 0);
    EXPECT_TRUE(m.m_strLog.empty());

    // Pausing holds lines back from the display only. The log was emptied just above, so it now
    // holds exactly the paused line.
    m.m_bPauseDisplay = true;
    c = feed(m, "P\r");
    EXPECT_TRUE(c.added.empty());
    EXPECT_EQ(m.m_strLog, "P\r");
}

TEST(PortTestCommand, Table)
{
    struct Case {
        const char* name;
        std::string command;
        bool hex, crlf;
        std::vector<unsigned char> bytes;
        std::string text;
        bool refused;
        std::string keptCommand;
    };
    // Holds 254 pairs of a digit and a space, 508 characters. Cutting the last space gives the
    // 507-character row, and the first 255 characters give the longest accepted command after the
    // table.
    std::string longHex;
    for (int i = 0; i < 254; ++i)
        longHex += "1 ";
    // The hex flag decides how a command is sent, not its "HEX:" prefix, which is removed in both
    // modes. A group of more than two digits still gives one byte: "1 2ff" becomes 01 FF, and the
    // CR LF option adds 0D 0A.
    const Case cases[] = {
        {"hex six bytes", "HEX:AA AA 04 02 F1 F7", true, false, {0xAA, 0xAA, 0x04, 0x02, 0xF1, 0xF7}, "", false,
         "AA AA 04 02 F1 F7"},
        {"hex with CR LF", "HEX:1 2ff", true, true, {0x01, 0xFF, 0x0D, 0x0A}, "", false, "1 2ff"},
        {"hex text sent as text", "HEX:AA AA 04 02 F1 F7", false, false, {}, "AA AA 04 02 F1 F7", false,
         "AA AA 04 02 F1 F7"},
        {"text with CR LF", "$JOFF", false, true, {}, "$JOFF\r\n", false, "$JOFF"},
        {"a 507-character command refused", longHex.substr(0, 254 * 2 - 1), true, false, {}, "", true, ""},
        {"256 characters refused", std::string(256, 'A'), true, false, {}, "", true, ""},
    };
    for (const Case& c : cases) {
        // The builder takes the command by reference and removes the prefix from it, so each row
        // works on its own copy, which is compared with keptCommand at the end.
        std::string command = c.command;
        const PortTestCommand out = BuildPortTestCommand(command, c.hex, c.crlf);
        EXPECT_EQ(!out.error.empty(), c.refused) << c.name;
        // A refused row must yield no bytes. Its remaining columns are not compared, so the empty
        // keptCommand in those rows says nothing about the command after a refusal.
        if (c.refused) {
            EXPECT_TRUE(out.bytes.empty()) << c.name;
            continue;
        }
        EXPECT_EQ(out.bytes, c.bytes) << c.name;
        EXPECT_EQ(out.text, c.text) << c.name;
        EXPECT_EQ(command, c.keptCommand) << c.name;
    }
    // 255 characters is the longest command taken.
    std::string most = longHex.substr(0, 255);
    // In 255 characters the digits stand at the even positions 0 to 254, which makes 128 one-digit
    // groups and so 128 bytes.
    EXPECT_EQ(BuildPortTestCommand(most, true, false).bytes.size(), 128u);
}

TEST(PortMonitorLog, SavesUnderTheTimeAndFailsVisibly)
{
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    std::tm when{};
    // std::tm counts years from 1900 and months from 0, so these fields mean 2 January 2026,
    // 03:04:05, the digits expected in the file name.
    when.tm_year = 2026 - 1900;
    when.tm_mon = 0;
    when.tm_mday = 2;
    when.tm_hour = 3;
    when.tm_min = 4;
    when.tm_sec = 5;
    std::string error;
    // The "logs" folder does not exist yet, so saving has to create it as well as the file.
    const auto file = SaveMonitorLog(folder / "logs", when, "A\rB\r", &error);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->filename(), "20260102030405.txt");
    std::ifstream in(*file, std::ios::binary);
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), "A\rB\r");

    // A folder in the file's place: runs as root too, where permissions would not stop the write.
    std::filesystem::create_directories(folder / "blocked" / "20260102030405.txt");
    EXPECT_FALSE(SaveMonitorLog(folder / "blocked", when, "x", &error));
    // The message has to name the file that could not be written, so that the user can tell what
    // is in the way.
    EXPECT_NE(error.find("20260102030405.txt"), std::string::npos);
}

TEST(BaudProbe, StepsEveryRateThenFails)
{
    CBaudProbe probe;
    probe.Start();
    // Start already selects 2400, so that rate is recorded before the first tick. Six ticks then
    // step to 115200, and the seventh returns something other than NextRate, which ends the loop.
    std::vector<int> rates{probe.Rate()};
    while (probe.Tick() == CBaudProbe::Step::NextRate)
        rates.push_back(probe.Rate());
    EXPECT_EQ(rates, (std::vector<int>{2400, 4800, 9600, 14400, 19200, 57600, 115200}));
    EXPECT_FALSE(probe.m_bProbing);

    probe.Start();
    // Only a GPGGA sentence ends the probe. The GNGGA one is not taken, and probing goes on to the
    // next line.
    EXPECT_FALSE(probe.TakeLine("$GNGGA,1,2"));
    EXPECT_TRUE(probe.TakeLine("$GPGGA,1,2"));
    EXPECT_FALSE(probe.m_bProbing);
}

TEST(PortList, NumberOfText)
{
    EXPECT_EQ(PortNumberOfText("12"), 12);
    EXPECT_EQ(PortNumberOfText("COM12"), 12);
    // The first number in the text counts: in "COM3 (/dev/ttyS2)" the 2 of the device path must
    // not be picked up.
    EXPECT_EQ(PortNumberOfText("COM3 (/dev/ttyS2)"), 3);
}

TEST(PortList, UnmappedUsbDeviceGetsAFreeNumber)
{
    testsupport::PrivateFolders folders;
    folders.enter();
    QTemporaryDir dev;
    const std::filesystem::path root = dev.path().toStdString();
    std::filesystem::create_directories(root / "serial" / "by-id");
    // Plain files play the device nodes, since the listing is given this folder as its root. The
    // link under serial/by-id gives ttyACM7 a second name, while ttyACM8 has only its own.
    std::ofstream(root / "ttyACM7").put('x');
    std::filesystem::create_symlink(root / "ttyACM7", root / "serial" / "by-id" / "usb-Gnss_1");
    std::ofstream(root / "ttyACM8").put('x');

    auto list = ListSerialPorts(root);
    std::vector<std::string> unmapped;
    for (const auto& e : list)
        if (e.port == 0)
            unmapped.push_back(e.path);
    // The by-id name stands for ttyACM7, so that device is offered once, by its stable name.
    EXPECT_EQ(unmapped, (std::vector<std::string>{(root / "serial/by-id/usb-Gnss_1").string(),
                                                  (root / "ttyACM8").string()}));

    const int n = AssignComNumber(unmapped[0]);
    ASSERT_GT(n, 0);
    EXPECT_EQ(platform::SerialPortMap::instance().devicePath(n), unmapped[0]);
    list = ListSerialPorts(root);
    bool listedAsCom = false;
    for (const auto& e : list) {
        EXPECT_NE(e.path == unmapped[0] && e.port == 0, true);
        // The entry's text has to lead back to the same number through PortNumberOfText, because
        // the text is what a user picks or types.
        listedAsCom |= e.port == n && PortNumberOfText(e.text) == n;
    }
    EXPECT_TRUE(listedAsCom);
    std::ifstream map(folders.config() / "serial-ports.ini");
    std::stringstream text;
    text << map.rdbuf();
    EXPECT_NE(text.str().find("COM" + std::to_string(n) + "="), std::string::npos);
    // The map is one instance shared by the whole process, so the number is released here and does
    // not stay taken for later tests.
    platform::SerialPortMap::instance().clear(n);
}

// The page over a pseudo-terminal; message boxes are recorded.
class PortPage : public ::testing::Test {
protected:
    static constexpr int kCom = 61;
    // Declared before the page, so it is destroyed after it: the page lets go of its port while
    // the pseudo-terminal still exists. The recorded boxes outlive the page for the same reason,
    // as its message callback writes to them.
    testsupport::PtyPair pty{kCom};
    std::vector<QString> boxes;
    std::vector<QMessageBox::Icon> icons;
    std::unique_ptr<CSurveyPortPage_2> page;

    void SetUp() override
    {
        ASSERT_TRUE(pty.ok());
        DialogServices s;
        // Answers every box with Ok at once, so a test never waits for a user, and keeps text and
        // icon for the checks.
        s.messageBox = [this](QWidget*, QMessageBox::Icon icon, const QString&, const QString& text,
                              QMessageBox::StandardButtons) {
            boxes.push_back(text);
            icons.push_back(icon);
            return QMessageBox::Ok;
        };
        page = std::make_unique<CSurveyPortPage_2>(s);
        page->m_strPort = QStringLiteral("COM%1").arg(kCom);
        page->m_strBaud = QStringLiteral("9600");
        page->m_strDataBits = QStringLiteral("8");
        page->m_nParity = 0;
        page->m_nStopBits = 0;
        page->OnInitDialog();
    }
    QStringList listed() const
    {
        QStringList out;
        for (int i = 0; i < page->monitorList()->count(); ++i)
            out << page->monitorList()->item(i)->text();
        return out;
    }
};

TEST_F(PortPage, MonitorListsLinesAndHexDisplay)
{
    page->OnStart();
    ASSERT_TRUE(page->m_Port.IsThreadAlive()) << (boxes.empty() ? QString() : boxes.back()).toStdString();
    // The 301 z's go over the line limit and are dropped, so their CR leaves an empty entry. The
    // list shows its entries without the CR that the monitor keeps.
    ASSERT_TRUE(pty.send("$GPGGA,1\r" + std::string(301, 'z') + "\r"));
    ASSERT_TRUE(testsupport::waitFor([&] { return page->monitorList()->count() == 2; }));
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("$GPGGA,1"), QString()}));

    // Without this the two lines from before would already satisfy the count waited for below.
    page->OnClear();
    page->m_monitor.m_bHexDisplay = true;
    ASSERT_TRUE(pty.send(std::string(24, '\x5A')));
    // Two full lines of eleven bytes and two over; the first two bytes alone also read "5A 5A ".
    ASSERT_TRUE(testsupport::waitFor(
        [&] { return page->monitorList()->count() == 2 && page->m_monitor.m_strLine == "5A 5A "; }));
    testsupport::saveScreenshot(*page, QStringLiteral("survey_port_page"));
    page->OnStop();
    EXPECT_FALSE(page->m_Port.IsThreadAlive());
}

TEST_F(PortPage, SendsHexAndTextCommands)
{
    page->OnStart();
    ASSERT_TRUE(page->m_Port.IsThreadAlive());
    page->m_strCommand = QStringLiteral("HEX:AA AA 04 02 F1 F7");
    // Through the controls, as the user sends it.
    page->m_bSendHex = true;
    page->OnInitDialog();
    page->OnSend();
    EXPECT_EQ(pty.receive(6), "\xAA\xAA\x04\x02\xF1\xF7");
    // Nothing may follow the six bytes: this hex command goes out without CR LF, while the text
    // command below gets them.
    EXPECT_EQ(pty.drain(100), "");

    page->m_strCommand = QStringLiteral("HEX:AA AA 04 02 F1 F7");
    page->m_bSendHex = false;
    page->OnInitDialog();
    page->OnSend();
    // With the prefix gone the text has 17 characters, and CR LF makes 19.
    EXPECT_EQ(pty.receive(19), "AA AA 04 02 F1 F7\r\n");

    std::string tooMany = "HEX:";
    for (int i = 0; i < 254; ++i)
        tooMany += "1 ";
    page->m_strCommand = QString::fromStdString(tooMany);
    page->m_bSendHex = true;
    page->OnInitDialog();
    // Drops earlier boxes so that the count below belongs to this send alone. A refused command
    // shows one box and puts nothing on the line.
    boxes.clear();
    page->OnSend();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(pty.drain(100), "");
}

TEST_F(PortPage, ProbeStepsRatesAndFindsGga)
{
    page->OnProbe();
    ASSERT_TRUE(page->m_probe.m_bProbing);
    EXPECT_TRUE(page->IsProbeTimerActive());
    // The timer's periods are played by hand: a pseudo-terminal takes any rate anyway.
    for (int i = 0; i < 5; ++i)
        page->OnTimer(CBaudProbe::kTimerId);
    EXPECT_EQ(page->m_probe.Rate(), 57600);
    platform::DCB dcb;
    page->m_Port.GetDCB(&dcb);
    EXPECT_EQ(page->m_Port.PortSettings().baudRate, 57600);

    ASSERT_TRUE(pty.send("$GNGGA,1\r\n$GPGGA,2\r\n"));
    ASSERT_TRUE(testsupport::waitFor([&] { return !page->m_probe.m_bProbing; }));
    EXPECT_EQ(page->m_strBaud, QStringLiteral("57600"));
    EXPECT_FALSE(page->IsProbeTimerActive());
    EXPECT_FALSE(page->m_Port.IsThreadAlive());
    const QStringList lines = listed();
    // The two last entries are read by index below, so a shorter list has to stop the test here.
    // The GPGGA line comes first and the success message after it; the GNGGA line that did not
    // match is never listed.
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines.back(), QStringLiteral("波特率探测成功,当前波特率为:57600"));
    EXPECT_TRUE(lines[lines.size() - 2].contains(QStringLiteral("$GPGGA,2")));
    EXPECT_FALSE(lines.join('|').contains(QStringLiteral("GNGGA")));
}

TEST_F(PortPage, ProbeWithoutGgaFailsAfterTheLastRate)
{
    page->OnProbe();
    // Six ticks reach 115200 and the seventh finds no rate left, which ends the probe, lists the
    // failure and closes the port.
    for (int i = 0; i < 7; ++i)
        page->OnTimer(CBaudProbe::kTimerId);
    EXPECT_FALSE(page->m_probe.m_bProbing);
    EXPECT_EQ(listed().back(), QStringLiteral("探测波特率失败!"));
    EXPECT_FALSE(page->m_Port.IsThreadAlive());
}

TEST_F(PortPage, SaveThatCannotCreateItsFileSaysSo)
{
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    std::tm when{};
    when.tm_year = 126;
    when.tm_mday = 1;
    // A fixed clock makes the file name known in advance: year 126 is 2026 and month 0 is January,
    // so the name is 20260101000000.txt. A folder of that name then blocks the first save, and
    // removing it lets the second succeed.
    page->m_clock = [when] { return when; };
    page->m_logFolder = [folder] { return folder; };
    std::filesystem::create_directories(folder / "20260101000000.txt");
    page->OnSave();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(icons.back(), QMessageBox::Warning);
    EXPECT_FALSE(boxes.back().contains(QStringLiteral("保存成功")));

    std::filesystem::remove(folder / "20260101000000.txt");
    page->OnSave();
    EXPECT_TRUE(boxes.back().endsWith(QStringLiteral("保存成功!")));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "20260101000000.txt"));
}

} // namespace

// A typed rate or character size that is not a whole number the line can take is refused by name and
// the port stays closed; a good pair opens it.
TEST_F(PortPage, TypedBaudAndDataBitsAreCheckedBeforeTheLineOpens)
{
    struct Case {
        const char* baud;
        const char* dataBits;
        const char* refusedField; // nullptr: the port opens
    };
    // The first rows fail on the rate: trailing letters, infinity, a value beyond double's range,
    // a comma, full-width digits, zero, a sign, empty text and a fraction. The next four fail on
    // the character size, where 4 and 9 lie just outside the usual 5 to 8. Spaces around a number
    // are accepted.
    const Case cases[] = {
        {"12abc", "8", "波特率"},   {"inf", "8", "波特率"},  {"1e400", "8", "波特率"},
        {"1,5", "8", "波特率"},     {"９６００", "8", "波特率"}, {"0", "8", "波特率"},
        {"-9600", "8", "波特率"},   {"", "8", "波特率"},     {"9600.5", "8", "波特率"},
        {"9600", "4", "数据位"},    {"9600", "9", "数据位"},  {"9600", "nan", "数据位"},
        {"9600", "7x", "数据位"},   {"19200", "7", nullptr}, {" 9600 ", "8", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.baud) + " / " + c.dataBits);
        // An accepted row leaves the port open. It is closed before the next one, or IsThreadAlive
        // would report the earlier row's port.
        page->OnStop();
        boxes.clear();
        page->m_strBaud = QString::fromUtf8(c.baud);
        page->m_strDataBits = QString::fromUtf8(c.dataBits);
        page->OnInitDialog();
        page->OnStart();
        if (!c.refusedField) {
            EXPECT_TRUE(page->m_Port.IsThreadAlive());
            EXPECT_TRUE(boxes.empty());
            continue;
        }
        EXPECT_FALSE(page->m_Port.IsThreadAlive());
        // Exactly one box, even though two fields are checked, and it must exist before its text
        // is read. The text has to begin with the name of the refused field.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(boxes[0].startsWith(QString::fromUtf8(c.refusedField))) << boxes[0].toStdString();
    }
    page->OnStop();
}
