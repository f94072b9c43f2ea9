// Settings files, parameter set and log, auxiliary devices, units.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/paths.h"
#include "platform/text.h"
#include "sounder/aux_devices.h"
#include "sounder/depth_para.h"
#include "sounder/fathomix_doc.h"
#include "sounder/ini_file.h"
#include "sounder/program_folder.h"
#include "sounder/string_table.h"
#include "sounder/test_options.h"
#include "sounder/unit_ctrl.h"

using namespace sounder;
namespace fs = std::filesystem;

namespace {

// Every test gets a temporary folder of its own. SetUp also resets the state that belongs to the
// whole process: data root, test options, unit class and string language. Several tests change
// these, so without the reset a result would depend on which test ran before.
class Settings : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This must be fatal: without a valid folder, root and every path built from it would
        // point somewhere else.
        ASSERT_TRUE(dir.isValid());
        root = dir.path().toStdString();
        // The redirection has to come before a document is constructed, because the document
        // creates its "Deep Data" folder below the data root.
        platform::paths::setDataRoot(root / "data");
        Options() = TestOptions{};
        CUnitCtrl::SetLogicClass(0);
        SetChineseStrings(false);
    }
    // The folder goes when the fixture is destroyed, so the data root must not keep pointing into
    // it.
    void TearDown() override { platform::paths::setDataRoot({}); }
    // ASSERT_TRUE inside a helper returns from the helper only. A failed write marks the test as
    // failed, but the test body still runs on.
    void write(const std::string& name, const std::string& text)
    {
        platform::TextFileWriter w;
        w.text(text);
        ASSERT_TRUE(w.commit(root / name));
    }
    // Converts the stored GBK bytes to UTF-8 so that they can be compared with literals in this
    // source. Line ends are left alone, which is why expected texts spell out \r\n.
    std::string read(const std::string& name)
    {
        std::string bytes;
        platform::readFileBytes(root / name, bytes);
        return platform::gbkToUtf8(bytes);
    }
    QTemporaryDir dir;
    fs::path root;
};

TEST_F(Settings, MissingConfigGivesConstructionValuesAndIsWrittenWhole)
{
    {
        // The document lives in a block of its own because its settings reach Config.ini when it
        // is destroyed. The checks on the file are meaningful only after the closing brace.
        CFathomixDoc doc(root);
        EXPECT_EQ(doc.m_font.height, 24);
        EXPECT_EQ(doc.m_font.weight, 700);
        EXPECT_EQ(doc.m_font.name, "黑体");
        EXPECT_EQ(doc.port(0).Settings().PortName, "COM3");
        EXPECT_FLOAT_EQ(doc.Echo().Seagauge, 0.5f);
        EXPECT_EQ(doc.m_diskLimit, 10485760u);
        EXPECT_TRUE(fs::exists(root / "data" / "Deep Data"));
    }
    const IniFile config(root / "Config.ini");
    ASSERT_TRUE(config.exists());
    // Each section must hold at least one key. The streamed name tells which one is empty, as the
    // loop goes on after a failure.
    for (const char* section : {"COM_ES", "COM_WaterLevel", "COM_DepthOut", "COM_HeaveSensor", "UI", "DepthPara",
                                "Unit", "HeaveSensor", "DepthOut", "DepthPipe", "Screen", "Record", "Disk",
                                "Depth Font", "EchoSettings"})
        EXPECT_FALSE(config.keys(section).empty()) << section;
    EXPECT_EQ(config.getString("Depth Font", "Name", ""), "黑体");
    EXPECT_EQ(config.getString("DepthPara", "TopDepth", ""), "0.0");
    // These two files must not appear by themselves: the mere presence of an empty Beta.ini
    // switches the service options on, as a later test shows.
    EXPECT_FALSE(fs::exists(root / "Beta.ini"));
    EXPECT_FALSE(fs::exists(root / "Test.ini"));
    // The files are GBK with CR LF.
    std::string raw;
    // The raw bytes are searched instead of using read(), whose conversion would hide the
    // encoding. BA DA and CC E5 are the two characters of 黑体 in GBK.
    platform::readFileBytes(root / "Config.ini", raw);
    EXPECT_NE(raw.find("Name=\xBA\xDA\xCC\xE5\r\n"), std::string::npos);
}

TEST_F(Settings, ConfigWrittenAndReadBackKeepsFontAndSettingsWins)
{
    {
        // The first document changes values in memory and stores them on destruction; the second
        // one below is built from the files alone.
        CFathomixDoc doc(root);
        doc.m_font = {30, 400, "宋体", 255};
        doc.Echo().Seagauge = 1.25f;
        doc.port(0).Settings().PortName = "COM7";
    }
    // Section and key are in lower case on purpose: they must still match EchoSettings and
    // Seagauge. The draft of 1.25 stored in Config.ini then loses to 0.75.
    write("Settings.ini", "[echosettings]\r\nseagauge=0.75\r\n");
    CFathomixDoc doc(root);
    EXPECT_EQ(doc.m_font.height, 30);
    EXPECT_EQ(doc.m_font.weight, 400);
    EXPECT_EQ(doc.m_font.name, "宋体");
    EXPECT_EQ(doc.m_font.color, 255);
    EXPECT_EQ(doc.port(0).Settings().PortName, "COM7");
    // Settings.ini is read after Config.ini; a key it lacks takes the reader's default.
    EXPECT_FLOAT_EQ(doc.Echo().Seagauge, 0.75f);
    EXPECT_FLOAT_EQ(doc.Echo().ClearWidth, 0.4f);
}

// There are two sets of defaults. A newly constructed device has a draft of 0.5, but loading a
// section without that key replaces it by 2.0 and does not keep the constructed value.
TEST_F(Settings, SectionWithoutDraftGivesTwoMetres)
{
    CEchoDeviceCtrl fresh;
    EXPECT_FLOAT_EQ(fresh.Seagauge, 0.5f);
    write("p.ini", "[EchoSettings]\r\nGain=3\r\n");
    fresh.LoadParams("EchoSettings", IniFile(root / "p.ini"));
    EXPECT_FLOAT_EQ(fresh.Seagauge, 2.0f);
    EXPECT_EQ(fresh.Gain, 3);
    EXPECT_EQ(fresh.MaxAdepth, 999);
}

// A stored value its dialog could not have set (or one a float cannot even hold: converting it was
// undefined, and the sounder was then sent "inf") takes the value of a missing key and is named by
// its key; a value within its range is read whole.
TEST_F(Settings, StoredValuesOutsideTheirRangeTakeTheMissingKeysValueAndAreNamed)
{
    // In each row exactly one of the two member pointers is set, and it selects the field that is
    // compared. The key is both what is written to the file and what the refusal must name.
    struct Case {
        const char* key;
        const char* text;
        float CEchoDeviceCtrl::*real;
        int CEchoDeviceCtrl::*whole;
        double expected;
        bool refused;
    } cases[] = {
        {"SoundSpeed", "1e300", &CEchoDeviceCtrl::SoundSpeed, nullptr, 1480, true},
        {"SoundSpeed", "99999", &CEchoDeviceCtrl::SoundSpeed, nullptr, 1480, true},
        {"SoundSpeed", "-1480", &CEchoDeviceCtrl::SoundSpeed, nullptr, 1480, true},
        {"SoundSpeed", "1,5e3", &CEchoDeviceCtrl::SoundSpeed, nullptr, 1480, true},
        {"SoundSpeed", "1520.50", &CEchoDeviceCtrl::SoundSpeed, nullptr, 1520.5, false},
        {"Seagauge", "inf", &CEchoDeviceCtrl::Seagauge, nullptr, 2, true},
        {"Seagauge", "-50", &CEchoDeviceCtrl::Seagauge, nullptr, 2, true},
        {"Seagauge", "9.99", &CEchoDeviceCtrl::Seagauge, nullptr, 9.99, false},
        {"MinAdepth", "-1e6", &CEchoDeviceCtrl::MinAdepth, nullptr, 0, true},
        {"PulseWidth", "nan", &CEchoDeviceCtrl::PulseWidth, nullptr, 0.1, true},
        {"LimitationEcho", "1e400", &CEchoDeviceCtrl::LimitationEcho, nullptr, 0.1, true},
        {"ClearWidth", "0.3x", &CEchoDeviceCtrl::ClearWidth, nullptr, 0.4, true},
        {"RefDepth", "abc", &CEchoDeviceCtrl::RefDepth, nullptr, 0, true},
        {"WaterLevel", "-99999", &CEchoDeviceCtrl::WaterLevel, nullptr, -99999, false},
        {"Gain", "-5", nullptr, &CEchoDeviceCtrl::Gain, 1, true},
        {"Gain", "2.5", nullptr, &CEchoDeviceCtrl::Gain, 1, true},
        {"Gain", "7", nullptr, &CEchoDeviceCtrl::Gain, 7, false},
        {"MaxAdepth", "-100", nullptr, &CEchoDeviceCtrl::MaxAdepth, 999, true},
        {"MaxAdepth", "0x10", nullptr, &CEchoDeviceCtrl::MaxAdepth, 999, true},
        {"MaxAdepth", " 120 ", nullptr, &CEchoDeviceCtrl::MaxAdepth, 120, false},
    };
    // Each row writes a file with a single key, so all other keys are missing and take their
    // defaults. The rows show that the whole text must be a number: "1,5e3", "0.3x" and "0x10" are
    // refused, while blanks around 120 are accepted. Limits belong to the key: 99999 is refused as
    // a sound speed, but -99999 stands as a water level.
    for (const Case& c : cases) {
        write("p.ini", std::string("[EchoSettings]\r\n") + c.key + "=" + c.text + "\r\n");
        // A new device for each row, so a value loaded by the row before cannot make this one
        // pass.
        CEchoDeviceCtrl echo;
        const std::vector<std::string> refused = echo.LoadParams("EchoSettings", IniFile(root / "p.ini"));
        if (c.real)
            EXPECT_FLOAT_EQ(echo.*c.real, float(c.expected)) << c.key << "=" << c.text;
        else
            EXPECT_EQ(echo.*c.whole, int(c.expected)) << c.key << "=" << c.text;
        // Missing keys are not refusals, so the list holds one entry at most here. The check is
        // fatal because refused[0] is read next.
        ASSERT_EQ(refused.size(), c.refused ? 1u : 0u) << c.key << "=" << c.text;
        // The entry repeats the text as it was stored, for example "[EchoSettings] Gain=-5", not
        // the value used in its place.
        if (c.refused)
            EXPECT_EQ(refused[0], std::string("[EchoSettings] ") + c.key + "=" + c.text);
    }
}

TEST_F(Settings, ADepthRangeNoViewCanShowTakesItsDefault)
{
    // The two values fail differently: 1e300 is beyond what a float can hold, whereas -3e38 still
    // fits in one and has to be caught by the range itself.
    write("d.ini", "[DepthPara]\r\nViewHeight=1e300\r\nTopDepth=-3e38\r\n");
    DepthParaState range;
    range.Load(IniFile(root / "d.ini"), "DepthPara");
    EXPECT_FLOAT_EQ(range.ViewHeight, 64.0f);
    EXPECT_FLOAT_EQ(range.TopDepth, 0.0f);
}

TEST_F(Settings, EmptyBetaIniTurnsOnTheServiceOptionsAndIsFilled)
{
    // A file of zero bytes is enough: its existence is the switch, and the values expected below
    // are the defaults that apply once it is there.
    write("Beta.ini", "");
    write("Test.ini", "[View]\r\nVirtualDepth=1\r\nVirtualDelta=1.5\r\n");
    // Loading fills the process-wide Options(), which SetUp has reset, so the non-zero values
    // below come from these two files and their defaults.
    LoadTestOptions(root);
    const TestOptions& o = Options();
    EXPECT_EQ(o.FixPara, 0);
    EXPECT_EQ(o.EnableCommView, 1);
    EXPECT_EQ(o.CalculateDepth, 1);
    EXPECT_EQ(o.CountWENumber, 1);
    EXPECT_EQ(o.ViewOnIdle, 1);
    EXPECT_EQ(o.FreqStep, 2);
    EXPECT_EQ(o.Report, 1);
    EXPECT_EQ(o.VirtualDepth, 1);
    EXPECT_DOUBLE_EQ(o.VirtualDelta, 1.5);
    SaveTestOptions(root);
    // The whole text is compared, so the order of sections and keys and the CR LF line ends are
    // fixed too. Saving writes out the defaults that the empty file had implied.
    EXPECT_EQ(read("Beta.ini"), "[UI]\r\nFixPara=0\r\nEnableCommView=1\r\n[Wave]\r\nCalculateDepth=1\r\n"
                                "CountWENumber=1\r\nViewOnIdle=1\r\n[FreqCount]\r\nStep=2\r\n[Error]\r\nReport=1\r\n");
    // Reals are stored with two decimals, so the 1.5 that was read comes back as 1.50.
    EXPECT_EQ(read("Test.ini"), "[View]\r\nVirtualDepth=1\r\nVirtualDelta=1.50\r\n");
}

TEST_F(Settings, ParameterLogWritesOnlyWhileLogging)
{
    CEchoDeviceCtrl echo;
    const fs::path log = root / "x.pl1.txt";
    // Naming the log creates the file at once, although nothing is written to it until logging
    // starts.
    echo.SetParamLogFile(log, true);
    EXPECT_TRUE(fs::exists(log));
    TransmitGroup t{0.2f, 0.4f, 2};
    echo.ApplyTransmit(t, false); // not logging: nothing appended
    EXPECT_TRUE(echo.PendingLog().empty());
    echo.FlushParamLog();
    EXPECT_EQ(fs::file_size(log), 0u);

    // Starting puts the header with the current parameters into the pending text. Stopping moves
    // that text to the file and leaves the buffer empty, so the file is read only after
    // StopParamLog.
    echo.StartParamLog();
    EXPECT_NE(echo.PendingLog().find("Survey mode:Manual"), std::string::npos);
    echo.StopParamLog();
    const std::string text = read("x.pl1.txt");
    EXPECT_NE(text.find("Surveying:Transducer draft0.50m,Velocity of Sound1480.00m/s"), std::string::npos);
    EXPECT_NE(text.find("Power High;\r\n"), std::string::npos);
    EXPECT_EQ(text.find("\n\n\n\n"), std::string::npos);
    EXPECT_EQ(text.find('\n', 0), 1u); // the header starts with a line break, written as CR LF
    EXPECT_TRUE(echo.PendingLog().empty());
}

TEST_F(Settings, DescriptionsAndBlankingDepth)
{
    CEchoDeviceCtrl echo;
    std::string s;
    echo.PowerType = 0;
    echo.DescribeTransmit(s);
    EXPECT_NE(s.find("Low"), std::string::npos);
    SetChineseStrings(true);
    echo.PowerType = 2;
    echo.DescribeTransmit(s);
    EXPECT_NE(s.find("高"), std::string::npos);

    // The expected 0.875 is 0.5 + (0.1 + 0.4) * 1500 / 2000: both widths are taken as times in
    // milliseconds, turned into distance with the sound speed and halved for the way there and
    // back.
    SounderParams p;
    p.draft = 0.5f;
    p.pulseWidth = 0.1f;
    p.clearWidth = 0.4f;
    p.soundSpeed = 1500.0f;
    EXPECT_FLOAT_EQ(CEchoDeviceCtrl::BlankingDepthOf(p), 0.875f);
    echo.Seagauge = 0.5f;
    echo.ClearWidth = 0.4f;
    // This result differs from BlankingDepthOf: 0.9 is simply the draft of 0.5 plus the clear
    // width of 0.4, so the two methods are not interchangeable.
    EXPECT_FLOAT_EQ(echo.GetBlankingDepth(), 0.9f);

    // A round trip alone would still pass if writer and reader moved a field together. The check
    // of the bytes at offset 4 therefore pins the position and byte order of the draft.
    CESPulse record;
    WriteParamsRecord(p, record);
    EXPECT_EQ(ReadParamsRecord(record), p);
    EXPECT_EQ(record.u32At(4), 0x3F000000u); // 0.5f, little-endian from byte 4
}

TEST_F(Settings, HeaveTideAndRateCounter)
{
    CHeaveSensorCtrl heave;
    ASSERT_EQ(heave.SetInputType(0), 1);
    // An unknown input type returns 0 and leaves the type chosen before in force.
    EXPECT_EQ(heave.SetInputType(5), 0);
    EXPECT_EQ(heave.InputType, 0);
    // The four digits are hundredths with a sign, so -0012 gives -0.12. The letter behind them
    // decides what ApartMsg returns: 1 for U, 0 for G. The value is taken over in both cases.
    const std::string up = ":000000 -0012U 0000 0000\r\n";
    heave.OnGetData(up.data(), up.size());
    EXPECT_EQ(heave.ApartMsg(), 1u);
    EXPECT_DOUBLE_EQ(heave.Heave, -0.12);
    const std::string good = ":000000 +0034G 0000 0000\r\n";
    heave.OnGetData(good.data(), good.size());
    EXPECT_EQ(heave.ApartMsg(), 0u);
    EXPECT_DOUBLE_EQ(heave.Heave, 0.34);

    CHeaveSensorCtrl cr;
    cr.SetInputType(1);
    // With this input type the values are separated by CR alone. Two complete ones arrive in one
    // piece, and the later one, -0005, is what remains.
    const std::string stream = "\r+0012\r-0005\r";
    cr.OnGetData(stream.data(), stream.size());
    EXPECT_EQ(cr.ApartMsg(), 1u);
    EXPECT_DOUBLE_EQ(cr.Heave, -0.05);

    CWaterLevelCtrl tide;
    // The second sentence has a different header and must leave the level of 1.25 from the first
    // untouched.
    const std::string level = "$ESWATE,1.25\r\n$GPGGA,9\r\n";
    tide.OnGetData(level.data(), level.size());
    EXPECT_EQ(tide.ApartMsg(), 0x200000u);
    EXPECT_FLOAT_EQ(tide.GetTideLevel(), 1.25f);

    CFreqCounter counter;
    counter.Reset(2);
    const auto start = counter.Start;
    // Times are passed in, so the test does not wait. Six messages arrive from 0 to 1000 ms, and
    // the one at 2 s is counted as well: 7 messages / 2 s = 3.5.
    for (int i = 0; i < 6; ++i)
        counter.Count(start + std::chrono::milliseconds(200 * i));
    EXPECT_DOUBLE_EQ(counter.Count(start + std::chrono::seconds(2)), 3.5);
    CFreqCounter off;
    // A period of 0 switches the counter off: it returns 0 and does not even count the message.
    off.Reset(0);
    EXPECT_DOUBLE_EQ(off.Count(), 0.0);
    EXPECT_EQ(off.MessageCount, 0);
}

TEST_F(Settings, UnitsRoundTripAndRounding)
{
    std::string text;
    CLengthCtrl::GetLogicString(text, "%.2lf", 12.345, kUnitLength, 0);
    EXPECT_EQ(text, "12.35m"); // rounding of the double 12.345 by printf
    CUnitCtrl::SetLogicClass(1);
    CLengthCtrl::GetLogicString(text, "%.2lf", 10.0, kUnitLength, 0);
    EXPECT_EQ(text, "32.81ft");
    // The round trip runs while the unit class is still 1, where lengths really are converted, so
    // the result is compared with a small tolerance.
    for (int type : {kUnitLength, kUnitPage, kUnitPrinter})
        EXPECT_NEAR(CLengthCtrl::GetMetricValue(CLengthCtrl::GetLogicValue(3.7, type), type), 3.7, 1e-12);
    // A refused text gives an empty optional. value_or turns it into 0.0, which fails the
    // comparison instead of reading a value that is not there.
    EXPECT_NEAR(CLengthCtrl::ReadMetricValue("32.8084ft", kUnitLength).value_or(0.0), 10.0, 1e-4);
    // The class must go back to 0 before the table: "12.5ft" is refused there only because feet
    // are not the unit of this class, whereas class 1 has just accepted "32.8084ft".
    CUnitCtrl::SetLogicClass(0);
    // A typed length is the whole text: the number, bare or with the class's own unit.
    const struct {
        const char* text;
        std::optional<double> metres;
    } typed[] = {{"12.50m", 12.5}, {" 12.5 ", 12.5}, {"-0.2m", -0.2}, {"12.5 m", 12.5},  {"12.5ft", std::nullopt},
                 {"m", std::nullopt}, {"12abc", std::nullopt}, {"1,5", std::nullopt}, {"infm", std::nullopt},
                 {"nan", std::nullopt}, {"1e400m", std::nullopt}, {"12.5mm", std::nullopt}};
    // Whole optionals are compared, so a refusal must be an empty result and not a zero. Exact
    // equality works because metres are read without conversion.
    for (const auto& c : typed)
        EXPECT_EQ(CLengthCtrl::ReadMetricValue(c.text, kUnitLength), c.metres) << c.text;
    EXPECT_EQ(CLengthCtrl::ReadMetricValue("5.00cm", kUnitPage), 0.05);
    // Halves go away from zero on both sides. Adding 0.5 and rounding down would give -2 for -2.5.
    EXPECT_EQ(RoundHalfAway(2.5), 3);
    EXPECT_EQ(RoundHalfAway(-2.5), -3);
    EXPECT_EQ(RoundHalfAway(-2.4), -2);
    EXPECT_EQ(RoundHalfAway(0.0), 0);
}

} // namespace

// A mark timer the settings dialog would refuse is not taken from Config.ini either: 0 fired the
// timed mark on every pass of the event loop, and a huge one overflowed the period in milliseconds.
TEST_F(Settings, AMarkTimerOutOfRangeInConfigGivesTheDefault)
{
    struct Case {
        const char* stored;
        std::uint32_t loaded;
    };
    // The accepted range is 1 to 3600, with both ends and both neighbours tried. 2147483 would
    // still fit 32 bits as milliseconds (2147483000) and is refused because of the range alone;
    // 99999999999 does not even fit as seconds.
    for (const Case& c : {Case{"0", 10}, Case{"3601", 10}, Case{"-1", 10}, Case{"99999999999", 10},
                          Case{"2147483", 10}, Case{"x", 10}, Case{"1", 1}, Case{"3600", 3600}, Case{"25", 25}}) {
        // The file is written anew for each row because the document stores its own settings when
        // it goes. MarkType stands beside the timer to show that a refused key does not spoil its
        // section.
        write("Config.ini", std::string("[DepthOut]\r\nMarkType=2\r\nMarkTimer=") + c.stored + "\r\n");
        CFathomixDoc doc(root);
        EXPECT_EQ(doc.MarkOut().MarkTimer, c.loaded) << c.stored;
        EXPECT_EQ(doc.MarkOut().MarkType, 2);
    }
}
