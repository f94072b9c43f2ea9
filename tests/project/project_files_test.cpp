/*
 * Writes and reads project settings, coordinate parameters and control points through
 * CSurveyFileSave, and compares the files byte for byte with fixtures. A Writer joins the frame
 * data, the saver working on it and the messages the saver sends; a second Writer does the reading
 * where a value must be shown to come from the file. The damage tests take a good file, change or
 * cut it, and expect a return of 0, the old values kept and one message. Files the tests write go
 * to a scratch folder, so the fixtures stay as they are.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>
#include <limits>
#include <string>
#include <vector>

#include "project/survey_file_save.h"
#include "project_test_support.h"

namespace {

using namespace project;
using projecttest::bytesOf;
using projecttest::fixture;
using projecttest::ScratchDir;

// The saver holds on to the frame it is given, so frame must be declared before save: members are
// built in that order.
struct Writer {
    ProjectFrameData frame;
    CSurveyFileSave save{frame};
    std::vector<std::string> messages;
    Writer()
    {
        // Set before a test asks for defaults, because InitProjectSettingsDefaults copies this
        // text into the record, and the checks of a file compare its version with it.
        frame.m_szSoftVersion = "V3.2 测深版";
        // The sink keeps a pointer to this Writer, so a Writer must stay where it was built; a
        // copy would still report to the first one.
        save.SetMessageSink([this](const UserMessage& m) { messages.push_back(m.text); });
    }
};

// The record of the fixture survey1.tak: the defaults with the changes a user would make.
ProjectSettings fixtureSettings(Writer& w)
{
    ProjectSettings s;
    // Comes first, since it would overwrite the changes below.
    w.save.InitProjectSettingsDefaults(s);
    ProjectBaseInfo& b = s.BaseInfo;
    b.strProjName = "珠江口测量";
    b.strConstructCo = "水上工程公司";
    b.strConstructAdr = "广州";
    b.timeConstruct = "2009-01-31";
    b.strOperateName = "张三";
    b.strProjFileName = "survey1.tak";
    b.strProjFilePath = "D:\\测量数据\\survey1\\";
    b.timeCreate = "2009-01-31 08:00:00";
    b.timeModify = "2009-02-01 09:30:00";
    s.nPlaneNihe = 1;
    s.nGps1Port = 3;
    s.nGps1Bandrate = 115200;
    s.nSounderType = 2;
    // More digits than the file keeps: it reads back as 1.235.
    s.GPS1Anth = 1.23456;
    s.dMapRotate = -12.5;
    s.GPS1Offsetx = 0.1;
    s.GPS1Offsety = -0.2;
    s.bInputCompass = 1;
    // Kept with far more digits than the offsets; it reads back as 123.302512345679.
    s.dInputCompass = 123.3025123456789;
    s.SaveConfig.GPS1Condition = 2;
    s.SaveConfig.GPS1Time = 1000;
    s.SaveConfig.strSaveFileName = "测线";
    s.SaveConfig.nGPS1PtNo = s.SaveConfig.nGPS2PtNo = 3;
    s.SaveConfig.nGPS1GetPtNameMode = s.SaveConfig.nGPS2GetPtNameMode = 2;
    s.dBaseLat = 23.0759123;
    s.dBaseLon = 113.3012345678;
    s.dBaseAlt = 12.3456;
    // One record per channel, closed by a semicolon: the number first, the y offset third and the
    // use flag last. Reading turns it into m_MultiChnOffsets, a list apart from the MultiChn
    // layout set below.
    s.szMultichannel = "01,1.50,-2.25,0.00,1;02,0.00,0.00,0.00,0;";
    s.MultiChn.DisPlayDectector = true;
    s.MultiChn.SetChannelOffset(1, -3.0, 0.0, 255);
    s.MultiChn.SetChannelEnabled(1, true);
    s.MultiChn.SetChannelOffset(2, -2.0, 0.5, 16711935);
    s.MultiChn.SetChannelEnabled(2, false);
    s.MultiChn.SetChannelOffset(3, 1.25, 0.0, 65280);
    s.MultiChn.SetChannelEnabled(3, true);
    // The draft and the point count live in the frame, not in the record, yet go into the same
    // file. That is why this function needs the Writer.
    w.frame.m_dShipDraft = 0.5;
    w.frame.m_bShowDraftLine = 1;
    w.frame.m_nGPS1PtCount = 42;
    // The stem decides which point counter is stored. Without "_2" at its end it is the one of
    // GPS1, here 42.
    w.frame.m_szLastRecordStem = "Ln3";
    return s;
}

TEST(ProjectSettingsFile, WritesTheFixtureByteForByteAndReadsItBack)
{
    ScratchDir dir;
    Writer w;
    ASSERT_EQ(w.save.WriteProjectSettings(dir.path(), "survey1.tak", fixtureSettings(w)), 1) << w.save.LastError();
    EXPECT_EQ(bytesOf(dir / "survey1.tak"), bytesOf(fixture("survey1.tak")));

    // Read into a fresh frame whose record holds the defaults and a longer channel list.
    Writer r;
    ProjectSettings s;
    r.save.InitProjectSettingsDefaults(s);
    // Eight channels against the three of the file: the read has to shorten the list, not just
    // fill its front.
    for (int n = 1; n <= 8; ++n)
        s.MultiChn.SetChannelEnabled(n, true);
    s.nOpenFailCount = 5;
    // The last argument says whether the file is read as a template; here it is the project
    // itself.
    ASSERT_EQ(r.save.ReadProjectSettings(fixture("").parent_path(), "survey1.tak", &s, false), 1);
    EXPECT_EQ(s.BaseInfo.strProjName, "珠江口测量");
    EXPECT_EQ(s.SaveConfig.strSaveFileName, "测线");
    // The written value was rounded to three decimals, so the exact comparison is with 1.235 and
    // not with 1.23456.
    EXPECT_EQ(s.GPS1Anth, 1.235);
    EXPECT_EQ(s.dInputCompass, 123.302512345679);
    EXPECT_EQ(s.GraphCellPixel, 75);
    EXPECT_EQ(s.nOpenFailCount, 5); // working state is not stored
    EXPECT_EQ(r.frame.m_dShipDraft, 0.5);
    EXPECT_EQ(r.frame.m_nGPS1PtCount, 42);
    ASSERT_EQ(s.MultiChn.Channels.size(), 3u);
    EXPECT_EQ(s.MultiChn.ChnNum, 3);
    EXPECT_EQ(s.MultiChn.Channels[1].levelYOffset, 0.5);
    EXPECT_EQ(s.MultiChn.Channels[1].DectectorCLolor, 16711935u);
    EXPECT_FALSE(s.MultiChn.Channels[1].bUsed);
    EXPECT_EQ(r.frame.m_MultiChnOffsets[0].nChannel, 1);
    EXPECT_EQ(r.frame.m_MultiChnOffsets[0].y, -2.25f);
    EXPECT_EQ(r.frame.m_MultiChnOffsets[0].nUse, 1);
    EXPECT_EQ(r.frame.m_MultiChnOffsets[2].nChannel, 0); // fewer than 16 records: zeros
    EXPECT_TRUE(r.messages.empty());

    // Written again, the read record gives the same file.
    ASSERT_EQ(r.save.WriteProjectSettings(dir.path(), "again.tak", s), 1);
    // The first write has already rounded the values, so a second write loses nothing more.
    EXPECT_EQ(bytesOf(dir / "again.tak"), bytesOf(fixture("survey1.tak")));
}

TEST(ProjectSettingsFile, MissingKeysKeepTheirValues)
{
    ScratchDir dir;
    // The project name is given as GBK bytes and must arrive as UTF-8 text.
    projecttest::writeBytes(dir / "p.tak",
                            "[BaseInformation]\r\nstrProjName=\xB2\xE2\r\n\r\n"
                            "[GPS1 Port]\r\nnGps1Port=7\r\n\r\n"
                            "[MiniLPS Port]\r\nnMiniLPSDtr=0\r\n\r\n" // misspelt: the default stays
                            "[Data Save Config]\r\nnGPS1PtNo=9\r\n\r\n"
                            "[GPSPotNum]\r\nGPS2PotNum=17\r\n");
    Writer w;
    ProjectSettings s;
    w.save.InitProjectSettingsDefaults(s);
    // Set to 1 so that the fall to 0 can be seen; other absent keys would leave a 1 in place.
    s.nPlaneNihe = s.nCurveNihe = 1;
    s.MultiChn.SetChannelEnabled(1, true);
    // Differs from the 9 in the file, so the check below shows which of the two won.
    s.SaveConfig.nGPS1PtNo = 4;
    w.frame.m_szLastRecordStem = "Ln4_2";
    // Read as a template, unlike the other reads here.
    ASSERT_EQ(w.save.ReadProjectSettings(dir.path(), "p.tak", &s, true), 1);
    EXPECT_EQ(s.BaseInfo.strProjName, "测");
    EXPECT_EQ(s.nGps1Port, 7);
    EXPECT_EQ(s.nGps1Bandrate, 9600);
    EXPECT_EQ(s.nMiniLPSDTR, 1);
    EXPECT_EQ(s.nMiniLPSBandrate, 19200);
    // Equals 10 divided by the default cell size of 75 pixels.
    EXPECT_EQ(s.GraphScale, 10.0 / 75);
    EXPECT_EQ(s.SaveConfig.nGPS1PtNo, 4); // a template keeps the line numbers
    EXPECT_EQ(s.nPlaneNihe, 0);           // the fitting flags fall to 0
    EXPECT_EQ(s.nCurveNihe, 0);
    EXPECT_EQ(s.MultiChn.Channels.size(), 1u); // no channel section: the layout stays
    EXPECT_EQ(w.frame.m_nGPS2PtCount, 17);

    // Taken before the failing read, to show that it leaves the record alone.
    ProjectSettings untouched = s;
    EXPECT_EQ(w.save.ReadProjectSettings(dir.path(), "missing.tak", &s, false), 0);
    EXPECT_EQ(w.messages, std::vector<std::string>{std::string(kReadSettingsFailedMessage)});
    EXPECT_EQ(s.nGps1Port, untouched.nGps1Port);
}

TEST(ProjectSettingsFile, Gps2CounterAndMissingColour)
{
    ScratchDir dir;
    // Two channels are announced but few of their keys are given. The list still gets two entries,
    // and what is absent takes the channel defaults, such as colour 65280.
    projecttest::writeBytes(dir / "p.tak", "[MultiChnConifgData]\r\nChnNum=2\r\nlevelOffset_1=1.5\r\nbUsed_2=1\r\n\r\n");
    Writer w;
    ProjectSettings s;
    w.save.InitProjectSettingsDefaults(s);
    ASSERT_EQ(w.save.ReadProjectSettings(dir.path(), "p.tak", &s, false), 1);
    ASSERT_EQ(s.MultiChn.Channels.size(), 2u);
    EXPECT_EQ(s.MultiChn.Channels[0].levelOffset, 1.5);
    EXPECT_EQ(s.MultiChn.Channels[0].DectectorCLolor, 65280u);
    EXPECT_TRUE(s.MultiChn.Channels[1].bUsed);
    EXPECT_EQ(s.MultiChn.MainPointOffset, 1.0);

    // The ending "_2" selects the counter of GPS2, so 6 is stored and the 5 of GPS1 is left out.
    w.frame.m_szLastRecordStem = "Ln2_2";
    w.frame.m_nGPS1PtCount = 5;
    w.frame.m_nGPS2PtCount = 6;
    ASSERT_EQ(w.save.WriteProjectSettings(dir.path(), "q.tak", s), 1);
    const std::string bytes = bytesOf(dir / "q.tak");
    EXPECT_TRUE(bytes.ends_with("[GPSPotNum]\r\nGPS2PotNum=6\r\n"));
    EXPECT_EQ(bytes.find("GPS1PotNum"), std::string::npos);
}

TEST(ProjectSettingsFile, RefusedValueLeavesTheOldFile)
{
    ScratchDir dir;
    Writer w;
    ProjectSettings s = fixtureSettings(w);
    ASSERT_EQ(w.save.WriteProjectSettings(dir.path(), "p.tak", s), 1);
    const std::string before = bytesOf(dir / "p.tak");
    ProjectSettings broken = s;
    // Written as it stands, the line break would start a new section and change the meaning of the
    // lines after it. The writer refuses the value and names its key.
    broken.BaseInfo.strOther = "第一行\r\n[GPS1 Port]";
    EXPECT_EQ(w.save.WriteProjectSettings(dir.path(), "p.tak", broken), 0);
    EXPECT_NE(w.save.LastError().find("strOther"), std::string::npos) << w.save.LastError();
    // Back to the good record, so that GPS1Anth is the only fault left.
    broken = s;
    broken.GPS1Anth = std::nan("");
    EXPECT_EQ(w.save.WriteProjectSettings(dir.path(), "p.tak", broken), 0);
    EXPECT_NE(w.save.LastError().find("GPS1Anth"), std::string::npos);
    EXPECT_EQ(w.save.WriteProjectSettings(dir / "no-such-folder", "p.tak", s), 0);
    EXPECT_FALSE(w.save.LastError().empty());
    // Compared after three refused writes: neither a bad value nor a missing folder may touch the
    // file on disk.
    EXPECT_EQ(bytesOf(dir / "p.tak"), before);
}

TEST(ProjectSettingsFile, AFailedWriteIsToldWithThePathAndTheKeyOnceForTheSameCause)
{
    ScratchDir dir;
    Writer w;
    ProjectSettings s = fixtureSettings(w);
    const std::string path = (dir / "p.tak").string();
    ProjectSettings broken = s;
    broken.szfixcommand = "$FIX\r\n"; // a command turned from HEX to ASCII with its line end
    EXPECT_EQ(w.save.WriteProjectSettings(dir.path(), "p.tak", broken), 0);
    ASSERT_EQ(w.messages.size(), 1u);
    // rfind with position 0 tests only the start: the fixed message comes first, then the full
    // path.
    EXPECT_EQ(w.messages[0].rfind(std::string(kRecordFileFailedMessage) + path, 0), 0u) << w.messages[0];
    EXPECT_NE(w.messages[0].find("szfixcommand"), std::string::npos) << w.messages[0];

    // Every later change fails the same way until the value is mended: told once, not at each write.
    broken.GPS1Anth = 2.0;
    EXPECT_EQ(w.save.WriteProjectSettings(dir.path(), "p.tak", broken), 0);
    EXPECT_EQ(w.messages.size(), 1u);
    // Another cause is told again; after a write that succeeds, the first cause is told anew.
    ProjectSettings otherCause = s;
    // An equals sign inside a value is refused as well.
    otherCause.BaseInfo.strOther = "a=b";
    EXPECT_EQ(w.save.WriteProjectSettings(dir.path(), "p.tak", otherCause), 0);
    EXPECT_EQ(w.messages.size(), 2u);
    // The good write clears the remembered cause; without it the next failure would stay silent.
    EXPECT_EQ(w.save.WriteProjectSettings(dir.path(), "p.tak", s), 1);
    EXPECT_EQ(w.save.WriteProjectSettings(dir.path(), "p.tak", otherCause), 0);
    EXPECT_EQ(w.messages.size(), 3u);

    // Without an open project there is no file to write and nothing to tell.
    EXPECT_EQ(w.save.WriteProjectSettings({}, {}, broken), 0);
    EXPECT_EQ(w.messages.size(), 3u);
}

// The text with the value of the first "key=" line replaced.
std::string withValue(std::string text, const std::string& key, const std::string& value)
{
    // The line feed in front keeps a longer key with the same ending from matching. It also means
    // that a key on the very first line is not found.
    const std::size_t at = text.find("\n" + key + "=");
    // An EXPECT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_NE(at, std::string::npos) << key;
    // Skips the line feed, the key and the equals sign: a match at 100 for "lport" puts the value
    // at 107.
    const std::size_t start = at + key.size() + 2;
    // Replaces up to the carriage return, so the line end stays.
    return text.replace(start, text.find('\r', start) - start, value);
}

TEST(ProjectSettingsFile, StoredNumbersThatAreNotFiniteReadAsZero)
{
    // Not any more: a number no field can hold refuses the file, its key named, the record as it was.
    ScratchDir dir;
    Writer w;
    {
        // Binary mode keeps the line ends exactly as given.
        std::ofstream out(dir / "p.tak", std::ios::binary);
        out << "[Data Format]\r\nGPS1Anth=inf\r\nGPS2Anth=nan\r\nGPS1Offsetx=1e400\r\nGPS1Offsety=-1e999\r\n\r\n"
               "[Data Save Config]\r\nGPS1Dis=NAN\r\nGPS2Dis=-infinity\r\n\r\n"
               "[UseDefStr Port]\r\ndCircleRaduis=inf\r\n";
    }
    ProjectSettings s;
    w.save.InitProjectSettingsDefaults(s);
    // A value the file does not hold. It must survive, which shows that the record is not filled
    // before the whole file has been checked.
    s.GPS1Anth = 1.5;
    ASSERT_EQ(w.save.ReadProjectSettings(dir.path(), "p.tak", &s, false), 0);
    EXPECT_EQ(s.GPS1Anth, 1.5);
    ASSERT_EQ(w.messages.size(), 1u);
    EXPECT_NE(w.messages[0].find((dir / "p.tak").string()), std::string::npos) << w.messages[0];
    // Several values are bad; the message gives the first with its section, key and text.
    EXPECT_NE(w.messages[0].find("[Data Format] GPS1Anth=inf"), std::string::npos) << w.messages[0];
}

TEST(ProjectSettingsFile, ANumberThatIsNotWhollyOneWithinItsKeysRangeRefusesTheFile)
{
    ScratchDir dir;
    Writer w;
    ProjectSettings written = fixtureSettings(w);
    ASSERT_EQ(w.save.WriteProjectSettings(dir.path(), "whole.tak", written), 1) << w.save.LastError();
    // Every case starts from this good file, so the one changed value is the only reason to refuse
    // it.
    const std::string whole = bytesOf(dir / "whole.tak");
    // The values fail in different ways: beyond the range of the key (port 300, time zone 99), not
    // finite, trailing text ("12abc", "3000ms"), a comma for the point, or a fraction where a
    // whole number is due ("75.500"). The key names also serve to find the line that is changed.
    const struct {
        const char* key;
        const char* value;
    } cases[] = {{"nGps1Port", "1e20"},           {"nGps1Port", "100000000000000000000"}, {"nGps1Port", "300"},
                 {"GPS1Anth", "-1e308"},          {"GPS1Anth", "inf"},    {"GPS1Anth", "nan"},
                 {"GPS1Anth", "1e400"},           {"GPS1Anth", "1,5"},    {"GPS1Anth", "12abc"},
                 {"GPS1Anth", "\xA3\xB1\xA3\xB2"}, // full-width digits in GBK
                 {"nGps1Bandrate", "-9600"},      {"GPS1Dis", "-5.000"},  {"GPS1Time", "3000ms"},
                 {"GraphCellPixel", "75.500"},    {"GraphCellPixel", "0.000"}, {"lport", "70000"},
                 {"dGMTTime", "99.000"},          {"ChnNum", "100000"},   {"levelOffset_2", "nan"},
                 {"dCircleRaduis", "-1.000"}};
    for (const auto& c : cases) {
        projecttest::writeBytes(dir / "p.tak", withValue(whole, c.key, c.value));
        // A fresh record in each round, so one case cannot leave values behind for the next.
        ProjectSettings s;
        w.save.InitProjectSettingsDefaults(s);
        const ProjectSettings before = s;
        // Emptied so that the count of one below belongs to this case alone.
        w.messages.clear();
        EXPECT_EQ(w.save.ReadProjectSettings(dir.path(), "p.tak", &s, false), 0) << c.key << "=" << c.value;
        // Two fields stand for the whole record; both are among the keys the cases damage.
        EXPECT_EQ(s.nGps1Port, before.nGps1Port) << c.key;
        EXPECT_EQ(s.GPS1Anth, before.GPS1Anth) << c.key;
        ASSERT_EQ(w.messages.size(), 1u) << c.key;
        EXPECT_NE(w.messages[0].find((dir / "p.tak").string()), std::string::npos) << w.messages[0];
        EXPECT_NE(w.messages[0].find(std::string(c.key) + "="), std::string::npos) << w.messages[0];
    }
    // The whole file itself is read, every value as written.
    ProjectSettings s;
    // Guards against checks that are too strict: the unchanged file must still be accepted.
    w.save.InitProjectSettingsDefaults(s);
    EXPECT_EQ(w.save.ReadProjectSettings(dir.path(), "whole.tak", &s, false), 1);
    EXPECT_EQ(s.nGps1Bandrate, 115200);
}

TEST(ProjectSettingsFile, AFileOfThisVersionThatLostItsTailIsRefusedByName)
{
    ScratchDir dir;
    Writer w;
    ProjectSettings written = fixtureSettings(w);
    ASSERT_EQ(w.save.WriteProjectSettings(dir.path(), "whole.tak", written), 1);
    const std::string whole = bytesOf(dir / "whole.tak");
    // The fixed seed gives the same bytes in each run, so a failure can be repeated.
    std::mt19937 random(11);
    std::string garbage;
    // As many bytes as were cut off, so the length of the file gives no hint of the damage.
    for (std::size_t i = whole.size() / 3; i < whole.size(); ++i)
        garbage += static_cast<char>(' ' + random() % 95); // printable: no zero byte, no line end
    // Joins the text before nGps1DTR to the text from nGps1RTS on, which takes out just the line
    // of that key.
    const std::string lostKey = whole.substr(0, whole.find("nGps1DTR=")) + whole.substr(whole.find("nGps1RTS="));
    // The point counter is the last section, so this is a file cut cleanly between two sections,
    // with no broken line to notice.
    const std::string lostSection = whole.substr(0, whole.find("[GPSPotNum]"));
    const struct {
        const char* name;
        std::string bytes;
        // Null where the cut falls in the middle of the text and the test does not fix which fault
        // is found first.
        const char* lost; // the section and key the message names
    } cases[] = {{"third.tak", whole.substr(0, whole.size() / 3), nullptr},
                 {"garbage.tak", whole.substr(0, whole.size() / 3) + garbage, nullptr},
                 {"key.tak", lostKey, "[GPS1 Port] nGps1DTR"},
                 {"section.tak", lostSection, "[GPSPotNum] GPS1PotNum"}};
    for (const auto& c : cases) {
        projecttest::writeBytes(dir / c.name, c.bytes);
        // The running version is passed in because the search for lost keys applies only to a file
        // that carries that same version.
        const std::string fault = ProjectSettingsFileFault(dir / c.name, w.frame.m_szSoftVersion);
        // A cut line may come first, as a value that is no number.
        EXPECT_FALSE(fault.empty()) << c.name;
        if (c.lost)
            EXPECT_EQ(fault, std::string(kLostKeyReason) + c.lost);
        ProjectSettings s;
        w.save.InitProjectSettingsDefaults(s);
        w.messages.clear();
        EXPECT_EQ(w.save.ReadProjectSettings(dir.path(), c.name, &s, false), 0) << c.name;
        ASSERT_EQ(w.messages.size(), 1u) << c.name;
        EXPECT_NE(w.messages[0].find((dir / c.name).string()), std::string::npos) << w.messages[0];
    }
    // A file of another version may lack keys: older programs wrote fewer.
    projecttest::writeBytes(dir / "older.tak", withValue(lostKey, "szSoftVersion", "2009.01.01"));
    // The same key is missing as in key.tak, but with another version text that is no fault.
    EXPECT_EQ(ProjectSettingsFileFault(dir / "older.tak", w.frame.m_szSoftVersion), "");
}

TEST(ProjectSettingsFile, AFileThatHoldsNoSettingsIsDamagedButAnOldOneIsNot)
{
    ScratchDir dir;
    std::mt19937 random(7);
    std::string noise(4096, '\0');
    // Bytes of any value, zero included, unlike the printable garbage of the test before.
    for (char& c : noise)
        c = static_cast<char>(random() & 0xFF);
    // A file counts as settings when it has a known section with a known key; one such key is
    // enough, as old.tak shows. Text without sections, a foreign section, an empty file and zero
    // bytes after a good line are all damage.
    const struct {
        const char* name;
        std::string bytes;
        bool damaged;
    } cases[] = {{"noise.tak", noise, true},
                 {"text.tak", "hello\r\nworld=1\r\n", true},
                 {"other.tak", "[Graph]\r\nscale=2\r\n", true},
                 {"zero.tak", "[SoftInfo]\r\nszSoftVersion=2014.08.08" + std::string(2, '\0'), true},
                 {"empty.tak", "", true},
                 {"old.tak", "[GPS1 Port]\r\nnGps1Port=5\r\n", false},
                 {"channels.tak", "[MultiChnConifgData]\r\nChnNum=0\r\n", false}};
    Writer w;
    for (const auto& c : cases) {
        {
            std::ofstream out(dir / c.name, std::ios::binary);
            out << c.bytes;
        }
        // The fault text is turned into a yes or no, since here only the verdict counts and not
        // the wording.
        EXPECT_EQ(!ProjectSettingsFileFault(dir / c.name, w.frame.m_szSoftVersion).empty(), c.damaged) << c.name;
        ProjectSettings s;
        w.save.InitProjectSettingsDefaults(s);
        w.messages.clear();
        EXPECT_EQ(w.save.ReadProjectSettings(dir.path(), c.name, &s, false), c.damaged ? 0 : 1) << c.name;
        EXPECT_EQ(w.messages.size(), c.damaged ? 1u : 0u) << c.name;
    }
    // A file that does not exist has no fault by this function; reporting it is left to
    // ReadProjectSettings.
    EXPECT_EQ(ProjectSettingsFileFault(dir / "missing.tak", w.frame.m_szSoftVersion), "");
}

CoordPar fixtureCoordPar()
{
    CoordPar par;
    // Fills all parameters first; only those below differ from the defaults.
    InitCoordParDefaults(par);
    ConvertPar& p = par.convertPar;
    p.dTCenter = 114.0;
    p.nUseFour = 1;
    p.dFourX = -12.345;
    // The chosen values have no more digits than the file keeps, which is what lets the read-back
    // test compare the parameters exactly.
    p.dFourY = 6.789;
    p.dFourA = 0.001234;
    p.dFourK = 1.000012345679;
    p.szConF = "D:\\测量数据\\survey1\\Adjust\\控制点.cot";
    return par;
}

TEST(CoordParFile, WritesTheFixtureAndReadsItBack)
{
    ScratchDir dir;
    Writer w;
    const CoordPar par = fixtureCoordPar();
    ASSERT_EQ(w.save.WriteCoordParFile(dir / "survey1.apr", &par), 1) << w.save.LastError();
    EXPECT_EQ(bytesOf(dir / "survey1.apr"), bytesOf(fixture("survey1.apr")));

    CoordPar back;
    back.nReserved1 = 3; // not stored, so untouched
    ASSERT_EQ(w.save.ReadCoordParFile(fixture("survey1.apr"), &back), 1);
    // Exact equality over all conversion parameters, so one that is not stored or not read shows
    // up here.
    EXPECT_EQ(back.convertPar, par.convertPar);
    EXPECT_EQ(back.nReserved1, 3);
}

TEST(CoordParFile, MissingKeysTakeTheDefaults)
{
    ScratchDir dir;
    projecttest::writeBytes(dir / "a.apr", "\r\n[DatumPar]\r\nszSysName=WGS84\r\ndDa=6378137.000000\r\n");
    Writer w;
    // Starts from changed parameters. Absent keys must go back to the defaults here, while in the
    // settings file most of them keep the value they had.
    CoordPar par = fixtureCoordPar();
    ASSERT_EQ(w.save.ReadCoordParFile(dir / "a.apr", &par), 1);
    ConvertPar expected;
    InitCoordSystemDefaults(expected);
    expected.szSysName = "WGS84";
    expected.dDa = 6378137.0;
    EXPECT_EQ(par.convertPar, expected);

    EXPECT_EQ(w.save.ReadCoordParFile(dir / "none.apr", &par), 0);
    EXPECT_EQ(w.messages, std::vector<std::string>{std::string(kReadCoordParFailedMessage)});
    // The failed read leaves the parameters of the read before it.
    EXPECT_EQ(par.convertPar, expected);
}

TEST(CoordParFile, NonFiniteParameterIsNeverWritten)
{
    ScratchDir dir;
    Writer w;
    CoordPar par = fixtureCoordPar();
    // Puts a good file in place first, so that the refused write has something to spoil.
    ASSERT_EQ(w.save.WriteCoordParFile(dir / "a.apr", &par), 1);
    par.convertPar.dSevenK = std::numeric_limits<double>::infinity();
    EXPECT_EQ(w.save.WriteCoordParFile(dir / "a.apr", &par), 0);
    EXPECT_NE(w.save.LastError().find("dSevenK"), std::string::npos);
    EXPECT_EQ(bytesOf(dir / "a.apr"), bytesOf(fixture("survey1.apr")));
    // No folder: a silent 0.
    EXPECT_EQ(w.save.WriteCoordParFile(dir / "none" / "a.apr", &par), 0);
    // Covers both failures: this writer leaves its reason in LastError and sends no message,
    // unlike the one for settings.
    EXPECT_TRUE(w.messages.empty());
}

TEST(CoordParFile, AValueNoConversionCanUseRefusesTheFileByItsKey)
{
    ScratchDir dir;
    Writer w;
    const CoordPar written = fixtureCoordPar();
    ASSERT_EQ(w.save.WriteCoordParFile(dir / "whole.apr", &written), 1);
    const std::string whole = bytesOf(dir / "whole.apr");
    // Besides text that is no number, this includes numbers a conversion cannot work with: a zero
    // in dTK or dDf, and a dTCenter of 400. A fraction is refused for the whole-number key
    // nUseFour.
    const struct {
        const char* key;
        const char* value;
    } cases[] = {{"dTCenter", "inf"},   {"dTCenter", "nan"},     {"dTCenter", "1e400"}, {"dTCenter", "1,5"},
                 {"dTCenter", "12abc"}, {"dTCenter", "\xA3\xB1\xA3\xB1\xA3\xB4"}, {"dTCenter", "400.0"},
                 {"dTK", "0.000000"},   {"dDf", "0.0000000000"}, {"dDa", "1e20"},      {"dFourK", "-inf"},
                 {"dSevenK", "nan"},    {"nTMode", "1e20"},      {"nUseFour", "1.5"},  {"dCorrectionH", "-1e308"}};
    for (const auto& c : cases) {
        projecttest::writeBytes(dir / "p.apr", withValue(whole, c.key, c.value));
        CoordPar par;
        InitCoordParDefaults(par);
        // Neither the 114 of the fixture nor a damaged value, so a partly applied read would be
        // noticed.
        par.convertPar.dTCenter = 117.0;
        const CoordPar before = par;
        w.messages.clear();
        EXPECT_EQ(w.save.ReadCoordParFile(dir / "p.apr", &par), 0) << c.key << "=" << c.value;
        // The whole parameter set is compared, not single fields.
        EXPECT_EQ(par, before) << c.key;
        ASSERT_EQ(w.messages.size(), 1u) << c.key;
        EXPECT_EQ(w.messages[0].rfind(std::string(kReadCoordParFailedMessage), 0), 0u) << w.messages[0];
        EXPECT_NE(w.messages[0].find((dir / "p.apr").string()), std::string::npos) << w.messages[0];
        EXPECT_NE(w.messages[0].find(std::string(c.key) + "="), std::string::npos) << w.messages[0];
        // Passing false only waives the search for lost keys; values that are present are still
        // checked.
        EXPECT_NE(CoordParFileFault(dir / "p.apr", false).find(c.key), std::string::npos) << c.key;
    }
    EXPECT_EQ(CoordParFileFault(dir / "whole.apr", true), "");
    // As with settings, a missing file is no fault here, even when the file has to be whole.
    EXPECT_EQ(CoordParFileFault(dir / "missing.apr", true), "");
}

// A file that must be whole names the first section and key it lost; one that need not (an older
// project's) reads them as their defaults.
TEST(CoordParFile, AFileCutShortNamesTheFirstKeyItLost)
{
    ScratchDir dir;
    Writer w;
    const CoordPar written = fixtureCoordPar();
    ASSERT_EQ(w.save.WriteCoordParFile(dir / "whole.apr", &written), 1);
    const std::string whole = bytesOf(dir / "whole.apr");
    const std::size_t four = whole.find("[FourPar]");
    // The first key after nUseFour that a case removes alone, with its section still in place.
    const std::size_t fourX = whole.find("dFourX=");
    const struct {
        const char* name;
        std::string bytes;
        // The first loss in file order. When the section line is cut or overwritten, its keys no
        // longer belong to it, so the first of them, nUseFour, is named.
        const char* lost;
    } cases[] = {
        {"cut before [FourPar]", whole.substr(0, four), "[FourPar] nUseFour"},
        {"[FourPar] overwritten", whole.substr(0, four) + "#####$%&" + whole.substr(four + 9), "[FourPar] nUseFour"},
        {"dFourX= removed", whole.substr(0, fourX) + whole.substr(whole.find('\n', fourX) + 1), "[FourPar] dFourX"},
        {"last key cut", whole.substr(0, whole.rfind("dCorrectionH=")), "[AdjustPar] dCorrectionH"},
    };
    for (const auto& c : cases) {
        projecttest::writeBytes(dir / "p.apr", c.bytes);
        // The same bytes are judged twice: the flag alone decides whether a lost key is a fault.
        EXPECT_EQ(CoordParFileFault(dir / "p.apr", true), std::string(kLostKeyReason) + c.lost) << c.name;
        EXPECT_EQ(CoordParFileFault(dir / "p.apr", false), "") << c.name;
    }
}

void setFixturePoints(ProjectFrameData& f)
{
    // Must agree with the number of points filled in below.
    f.m_nAdjustNumber = 2;
    // The values follow the member order of the point: the eighth is dKnowy and the tenth
    // nAntMode, both checked after reading.
    f.m_AdjustPoints[0] = {23.0759123, 113.30123457, 12.3456, 2558123.456, 435678.901, 12.346, 2558100.0, 435600.0, 10.0,
                           1, 1.8};
    f.m_AdjustPoints[1] = {23.08, 113.31, 15.0, 2558200.0, 435700.0, 15.0, 2558180.5, 435650.25, 13.125, 0, 2.0};
}

TEST(ControlPointFile, WritesTheFixtureAndReadsItBack)
{
    ScratchDir dir;
    Writer w;
    setFixturePoints(w.frame);
    ASSERT_EQ(w.save.WriteControlPointFile(dir / "survey1.adt"), 1);
    EXPECT_EQ(bytesOf(dir / "survey1.adt"), bytesOf(fixture("survey1.adt")));

    Writer r;
    // Lies beyond the two points of the file. Reading must clear it, or points of an earlier
    // project would remain behind the new ones.
    r.frame.m_AdjustPoints[2].dKnowx = 99; // replaced by the file's zeros
    ASSERT_EQ(r.save.ReadControlPointFile(fixture("survey1.adt")), 1);
    EXPECT_EQ(r.frame.m_nAdjustNumber, 2);
    EXPECT_EQ(r.frame.m_AdjustPoints[0].nAntMode, 1);
    EXPECT_EQ(r.frame.m_AdjustPoints[1].dKnowy, 435650.25);
    EXPECT_EQ(r.frame.m_AdjustPoints[2].dKnowx, 0.0);
    ASSERT_EQ(r.save.WriteControlPointFile(dir / "again.adt"), 1);
    EXPECT_EQ(bytesOf(dir / "again.adt"), bytesOf(fixture("survey1.adt")));
}

TEST(ControlPointFile, MissingPointsReadAsZeroAndFailuresAreShown)
{
    ScratchDir dir;
    // Announces two points but gives one coordinate of the first. The read succeeds and everything
    // else becomes 0.
    projecttest::writeBytes(dir / "a.adt", "\r\n[AdjustNumber]\r\nnAdjustNumber=2\r\n\r\n[PointBase]\r\ndKnowx0=5.000\r\n");
    Writer w;
    // Fills the frame first, so the zeros below can only come from the read.
    setFixturePoints(w.frame);
    ASSERT_EQ(w.save.ReadControlPointFile(dir / "a.adt"), 1);
    EXPECT_EQ(w.frame.m_AdjustPoints[0].dKnowx, 5.0);
    EXPECT_EQ(w.frame.m_AdjustPoints[0].dSourceLat, 0.0);
    EXPECT_EQ(w.frame.m_AdjustPoints[1].dKnowy, 0.0);

    EXPECT_EQ(w.save.WriteControlPointFile(dir / "none" / "a.adt"), 0);
    EXPECT_EQ(w.save.ReadControlPointFile(dir / "none.adt"), 0);
    // Both failures are shown, in the order they happened; a missing folder is not silent here as
    // it is for the coordinate parameters.
    EXPECT_EQ(w.messages, (std::vector<std::string>{std::string(kWriteControlPointsFailedMessage),
                                                   std::string(kReadControlPointsFailedMessage)}));
    // Resets the count and the points together, so no old point is left behind a count of 0.
    w.save.ClearAdjustPoints();
    EXPECT_EQ(w.frame.m_nAdjustNumber, 0);
    EXPECT_EQ(w.frame.m_AdjustPoints[0].dKnowx, 0.0);
}

TEST(ProjectSettingsDefaults, NewRecord)
{
    Writer w;
    ProjectSettings s;
    w.save.InitProjectSettingsDefaults(s);
    // Taken from the frame, where the Writer put it.
    EXPECT_EQ(s.szSoftVersion, "V3.2 测深版");
    EXPECT_EQ(s.nMiniLPSDTR, 1);
    EXPECT_EQ(s.nMiniLPSRTS, 0);
    EXPECT_EQ(s.nMiniLPSPort, 9);
    EXPECT_EQ(s.nHeightPort, 9);
    EXPECT_EQ(s.nSounderPort, 20);
    EXPECT_EQ(s.GraphScale, 10.0 / 75);
    // Sixteen records of 20 characters each, 320 in all. This works because channel numbers are
    // padded to two digits.
    EXPECT_EQ(s.szMultichannel.size(), 16 * std::string("01,0.00,0.00,0.00,0;").size());
    EXPECT_TRUE(s.szMultichannel.starts_with("01,0.00,0.00,0.00,0;02,"));
    EXPECT_TRUE(s.szMultichannel.ends_with("16,0.00,0.00,0.00,0;"));
    EXPECT_EQ(s.strRoverID.size(), 9u);

    // Enabling a channel creates it with its default offset; for channel 2 that is -2.0, the value
    // checked at the end.
    s.MultiChn.SetChannelEnabled(1, true);
    s.MultiChn.SetChannelEnabled(2, true);
    s.MultiChn.SetChannelEnabled(3, true);
    // Copies must be independent. If both records shared one channel list, the 7.0 set in the copy
    // would show up in s.
    ProjectSettings copy = s;
    copy.MultiChn.SetChannelOffset(2, 7.0, 0.0, 1);
    EXPECT_EQ(s.MultiChn.Channels[1].levelOffset, -2.0);
}

} // namespace
