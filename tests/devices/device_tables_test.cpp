// Receiver models and sounder formats: built-in rows in order, gps.def and sounder.def by their
// rules, and indices across the built-in and user parts.
#include <gtest/gtest.h>

#include "devices/device_tables.h"
#include "platform/text.h"

#include <QTemporaryDir>
#include <fstream>

namespace {

// Binary mode keeps the GBK bytes and CR LF unchanged, and the temporary stream closes the file
// before the function returns.
void writeFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Runs the gps.def rules on text in memory, so the cases need neither a file nor a conversion from
// GBK.
std::vector<GPSDevice> parse(const std::string& text) { return ParseGpsDef(platform::splitLines(text)); }

} // namespace

// The order of the rows is part of what is tested: a row is reached by its index, and the user's
// entries are numbered after the built-in ones, so inserting a row would shift the indices behind
// it.
TEST(DeviceTables, BuiltInRowsInOrder)
{
    CDeviceTables t;
    t.BuildDeviceTables();
    const char* receivers[] = {"BraxeRTK R12T,R14T,R17T", "BraxeRTK R14C,R17C", "BraxeRTK R12,R14,R17",
                               "BraxeRTK R14,R17(2013)", "Braxe信标机", "其他接收机"};
    // An ASSERT and not an EXPECT, because the checks below index into the list and must not run
    // on a shorter one.
    ASSERT_EQ(t.m_arrGpsDevice.size(), 6u);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(t.GpsDeviceAt(i)->strName, receivers[i]);
    EXPECT_EQ(t.m_arrGpsDevice[2].arrFormat, std::vector<int>{3});
    EXPECT_EQ(t.m_arrGpsDevice[5].arrFormat, (std::vector<int>{0, 8, 2, 1, 5, 7}));
    EXPECT_EQ(t.m_arrGpsDevice[2].arrCommand.size(), 9u);
    EXPECT_EQ(t.m_arrGpsDevice[2].arrCommand[6], "log,com1,refstationa,ontime,10\r\n");
    EXPECT_EQ(t.m_arrGpsDevice[3].arrCommand.front(), "#sic,,unlog,all\r\n");
    EXPECT_TRUE(t.m_arrGpsDevice[5].arrCommand.empty());

    const char* sounders[] = {"Braxe单频", "Braxe双频", "Braxe多通道", "无锡QMR-21F", "无锡QMR-47A",
                              "无锡QMR-47B", "无锡HY1600", "无锡HY1620", "无锡ECHOTRAC", "ODOM单频",
                              "ODOM双频", "NMEA0183-DBT", "NMEA0183-DBS", "DESO25", "DESO30",
                              "Japan Fathomix", "KUNDSEN-320M", "Bathy 500DF", "CIS2000"};
    ASSERT_EQ(t.m_arrSounder.size(), 19u);
    for (int i = 0; i < 19; ++i)
        EXPECT_EQ(t.SounderAt(i)->strName, sounders[i]) << i;
    // One row is checked field by field, to catch values that have slipped into a neighbouring
    // field.
    const DefineSounder& qmr = t.m_arrSounder[4];
    EXPECT_EQ(qmr.strHeader, "C");
    EXPECT_EQ(qmr.nDepthStart, 3);
    EXPECT_EQ(qmr.nDepthLen, 5);
    EXPECT_EQ(qmr.fScale, 10.0f);
    EXPECT_EQ(qmr.chInvalid, 'N');
    EXPECT_EQ(qmr.nKind, 1);
    EXPECT_EQ(qmr.strMarkCmd, "HEX:41 24 4D 41 52 4B 2C 2A 0D");
    EXPECT_EQ(t.m_arrSounder[16].strMarkCmd, "$PKEL03");
    EXPECT_EQ(t.m_arrSounder[18].chEnd, 0);
    EXPECT_EQ(t.m_arrSounder[17].chEnd, 13);
    EXPECT_EQ(t.m_arrSounder[2].nChannel, 8);

    EXPECT_EQ(GpsDataFormatName(5), "CMC二进制");
    EXPECT_EQ(GpsDataFormatName(9), "COMPASSBINARY");
    // A number beyond the last named format gives an empty name, not an error.
    EXPECT_EQ(GpsDataFormatName(10), "");
}

TEST(DeviceTables, GpsDefRules)
{
    // Two models, A with one command line, B with none; both with the user formats.
    auto models = parse("[A]\r\nlog gpgga\r\n\r\n[B]\r\n\r\n");
    // A line with brackets opens a model, the lines after it become its commands, and an empty
    // line closes and adds it. B is closed at once, so it has no commands. The format list does
    // not come from the text; parsed models get a fixed one.
    ASSERT_EQ(models.size(), 2u);
    EXPECT_EQ(models[0].strName, "A");
    EXPECT_EQ(models[0].arrCommand, std::vector<std::string>{"log gpgga"});
    EXPECT_TRUE(models[1].arrCommand.empty());
    EXPECT_EQ(models[1].arrFormat, (std::vector<int>{0, 8, 1, 2}));

    // An unclosed last model is not taken; lines before the first model are ignored; two empty
    // lines add a model once; lines after a closing empty line join no model.
    models = parse("stray\r\n[A]\r\nx\r\n\r\n\r\nlate\r\n[C]\r\ny\r\n");
    // Only A remains: "stray" precedes any model, the second empty line finds none open, "late"
    // belongs to none, and the text ends before C is closed.
    ASSERT_EQ(models.size(), 1u);
    EXPECT_EQ(models[0].arrCommand, std::vector<std::string>{"x"});

    // A model line without its section end reads as a model line too (both brackets anywhere).
    models = parse("x[Y]z\n\n");
    ASSERT_EQ(models.size(), 1u);
    // The name is the line without its first and last characters: "[A]" gives "A", and "x[Y]z"
    // gives "[Y]".
    EXPECT_EQ(models[0].strName, "[Y]");
}

TEST(DeviceTables, GpsDefRoundTripInGbkAndIndexArithmetic)
{
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    // The format lists are left empty because the file holds just names and commands.
    const std::vector<GPSDevice> models = {
        {"我的接收机", {"HEX:0A 0D", "log gpgga ontime 1", "DELAY:100", "BASE: fix position"}, {}},
        {"Other", {}, {}},
    };
    ASSERT_TRUE(CDeviceTables::WriteGpsDefFile(folder, models));
    std::string bytes;
    ASSERT_TRUE(platform::readFileBytes(folder / "gps.def", bytes));
    // An empty line follows the last model too. Without it the reader would not take that model.
    EXPECT_EQ(bytes, platform::utf8ToGbk("[我的接收机]\r\nHEX:0A 0D\r\nlog gpgga ontime 1\r\nDELAY:100\r\n"
                                         "BASE: fix position\r\n\r\n[Other]\r\n\r\n"));

    CDeviceTables t;
    t.BuildDeviceTables();
    EXPECT_FALSE(t.LoadSounderDef(folder)); // no sounder.def: the user part stays empty
    ASSERT_TRUE(t.LoadGpsDefFile(folder));
    ASSERT_EQ(t.m_arrUserGpsDevice.size(), 2u);
    EXPECT_EQ(t.m_arrUserGpsDevice[0].strName, "我的接收机");
    EXPECT_EQ(t.m_arrUserGpsDevice[0].arrCommand, models[0].arrCommand);
    // User entries follow the 6 built-in rows, so index 6 is the first of them and 7 the second.
    // Index 8 equals the total count and gives null, as does a negative index.
    EXPECT_EQ(t.GpsDeviceAt(6)->strName, "我的接收机");
    EXPECT_EQ(t.GpsDeviceAt(7)->strName, "Other");
    EXPECT_EQ(t.GpsDeviceAt(8), nullptr);
    EXPECT_EQ(t.GpsDeviceAt(-1), nullptr);
    EXPECT_EQ(t.GpsDeviceCount(), 8);

    // A missing file leaves the user part as it was.
    std::filesystem::remove(folder / "gps.def");
    EXPECT_FALSE(t.LoadGpsDefFile(folder));
    EXPECT_EQ(t.m_arrUserGpsDevice.size(), 2u);
}

TEST(DeviceTables, SounderDefRead)
{
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    // The fields are name, header, end character, depth start, depth length, scale, invalid mark,
    // kind, reserved value and mark command. The first line stops after the scale, so the rest
    // keep their empty values; an eleventh field is ignored, and the empty line adds no format.
    writeFile(folder / "sounder.def", platform::utf8ToGbk("测深仪,DT,13,4,6,100\r\n\r\n"
                                                          "Full,$SDX,13,5,7,-2.5e1,E,3,9,HEX:2A 0D,ignored\r\n"
                                                          "Junk,H,x,y,z,w\r\n"));
    CDeviceTables t;
    t.BuildDeviceTables();
    for (int load = 0; load < 2; ++load) // opening a project twice keeps each format once
        ASSERT_TRUE(t.LoadSounderDef(folder));
    ASSERT_EQ(t.m_arrUserSounder.size(), 3u);
    // There are 19 built-in sounders with indices 0 to 18, so the first user format is 19. The
    // size check above ensures that the pointer is not null.
    const DefineSounder& six = *t.SounderAt(19);
    EXPECT_EQ(six.strName, "测深仪");
    EXPECT_EQ(six.strHeader, "DT");
    EXPECT_EQ(six.chEnd, 13);
    EXPECT_EQ(six.nDepthStart, 4);
    EXPECT_EQ(six.nDepthLen, 6);
    EXPECT_EQ(six.fScale, 100.0f);
    EXPECT_EQ(six.chInvalid, 0);
    EXPECT_EQ(six.nKind, 0);
    EXPECT_EQ(six.nReserved, 0);
    EXPECT_EQ(six.strMarkCmd, "");
    const DefineSounder& full = *t.SounderAt(20);
    // The scale may be negative and in exponent form: -2.5e1 is -25.
    EXPECT_EQ(full.fScale, -25.0f);
    EXPECT_EQ(full.chInvalid, 'E');
    EXPECT_EQ(full.nKind, 3);
    EXPECT_EQ(full.nReserved, 9);
    EXPECT_EQ(full.strMarkCmd, "HEX:2A 0D");
    const DefineSounder& junk = *t.SounderAt(21);
    // Text that is no number reads as 0, and the line is still taken as a format.
    EXPECT_EQ(junk.nDepthStart, 0);
    EXPECT_EQ(junk.fScale, 0.0f);
    EXPECT_EQ(t.SounderAt(22), nullptr);
}
