// The importers of outside parameter files (.par, .cp) and of the older product's project file
// (.spj), on files written by the tests.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

#include "geodesy/convert_par.h"
#include "platform/text.h"
#include "project/cp_file_reader.h"
#include "project/ini_file_tessaly.h"
#include "project/new_ini_file_corvenal.h"
#include "project_test_support.h"

namespace {

using namespace project;
using projecttest::ScratchDir;

constexpr double kDegree = std::numbers::pi / 180.0;

// A failed commit marks the test as failed, but ASSERT_TRUE leaves only this helper, and the
// calling test goes on.
void writeUtf8AsGbk(const std::filesystem::path& path, const std::string& utf8)
{
    platform::TextFileWriter w;
    w.text(utf8);
    ASSERT_TRUE(w.commit(path));
}

// A record whose fields all hold recognisable values, so that untouched fields show.
ConvertPar handedIn()
{
    ConvertPar p;
    // Not a name that the importers give, so a check can tell a kept name from a new one.
    p.szDatumName = "handed";
    p.dDa = 6378137;
    p.dDf = 298.257222101;
    p.dTx = 11;
    p.dTK = 0.9996;
    p.dFourX = 3;
    p.dSevenX = 4;
    p.nTMode = 1;
    return p;
}

TEST(ParImport, Files)
{
    // Each case pairs the text of a file with a check of the record read from it; the loop below
    // writes, imports and checks them in turn.
    struct Case {
        const char* what;
        const char* text;
        std::function<void(const ConvertPar&)> check;
    } cases[] = {
        {"only nCoord: datum named, correction on, other fields kept", "[TouYin Par]\r\nnCoord=2\r\n",
         [](const ConvertPar& p) {
             // Code 2 gives the name. The correction flag becomes 1 although the file has no key
             // for it.
             EXPECT_EQ(p.szDatumName, "WGS-84");
             EXPECT_EQ(p.nUseCorrection, 1);
             EXPECT_EQ(p.dTx, 11);
             EXPECT_EQ(p.dTK, 0.9996);
             EXPECT_EQ(p.dDa, 6378137);
             EXPECT_EQ(p.nTMode, 1);
         }},
        {"missing nCoord names Beijing-54", "[Four Par]\r\nszdCx1=7\r\n",
         [](const ConvertPar& p) {
             // The name is replaced even when the code is missing; the handed-in one does not
             // survive.
             EXPECT_EQ(p.szDatumName, "北京-54");
             EXPECT_EQ(p.dFourX, 7);
         }},
        {"unknown ellipsoid code", "[TouYin Par]\nnCoord=9\n",
         [](const ConvertPar& p) { EXPECT_EQ(p.szDatumName, "用户自定义"); }},
        {"degrees become packed dd.mmss", "[TouYin Par]\r\nszdCenter=117.5\r\nszdTlon=30.25\r\n",
         [](const ConvertPar& p) {
             // 117.5 degrees are 117°30', packed as 117.30, and 30.25 degrees are 30°15', packed
             // as 30.15. The key szdTlon fills dTLat.
             EXPECT_NEAR(p.dTCenter, 117.3, 1e-9);
             EXPECT_NEAR(p.dTLat, 30.15, 1e-9);
         }},
        {"rotations radians to arc seconds, scale ratio to ppm",
         "[Seven Par]\nszdWx=4.84813681109536e-06\nszdWz=-4.84813681109536e-06\nszddK=0.0000025\nszddx=-12.5\n",
         [](const ConvertPar& p) {
             // 4.84813681109536e-06 radians are one arc second, and a scale of 0.0000025 is 2.5
             // parts per million. The shift of -12.5 is taken unchanged.
             EXPECT_NEAR(p.dSevenRx, 1.0, 1e-9);
             EXPECT_NEAR(p.dSevenRz, -1.0, 1e-9);
             EXPECT_NEAR(p.dSevenK, 2.5, 1e-9);
             EXPECT_EQ(p.dSevenX, -12.5);
         }},
        {"four-parameter rotation radians to dd.mmss", "[Four Par]\nszdCa1=-0.017453292519943295\n",
         [](const ConvertPar& p) { EXPECT_NEAR(p.dFourA, -1.0, 1e-9); }},
        {"key found in a second section of the same name",
         "[Four Par]\nszdCx1=1\n[Base Coordinate]\nszdCorrectionX=2\n[Four Par]\nszdCy1=5\n",
         [](const ConvertPar& p) {
             // The search does not stop at the first section of that name: szdCx1 comes from the
             // first [Four Par] and szdCy1 from the second, with another section in between.
             EXPECT_EQ(p.dFourX, 1);
             EXPECT_EQ(p.dFourY, 5);
             EXPECT_EQ(p.dCorrectionX, 2);
         }},
        {"value ends at the next equals sign", "[Four Par]\nszdCk1=1.5=2\n",
         [](const ConvertPar& p) { EXPECT_EQ(p.dFourK, 1.5); }},
        {"doubled brackets and a bracket at the end still read", "[[TouYin Par]\nnCoord=3\n[[[Four Par]]x=1\n[",
         [](const ConvertPar& p) { EXPECT_EQ(p.szDatumName, "WGS-72"); }},
        {"section names are exact", "[touyin par]\nnCoord=2\n",
         [](const ConvertPar& p) { EXPECT_EQ(p.szDatumName, "北京-54"); }},
    };
    ScratchDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeUtf8AsGbk(dir / "a.par", c.text);
        // Starts from the handed-in values again, so that a field set by one case cannot satisfy
        // the next.
        ConvertPar par = handedIn();
        CNewIniFile_Corvenal file;
        ASSERT_TRUE(file.ReadConvertPar(dir.path(), "a.par", par));
        // The parsed sections are not kept once the call has returned.
        EXPECT_TRUE(file.sections().empty());
        c.check(par);
    }

    ConvertPar par = handedIn();
    CNewIniFile_Corvenal file;
    EXPECT_FALSE(file.ReadConvertPar(dir.path(), "missing.par", par));
    // A file that cannot be read leaves the whole record as it was, datum name included.
    EXPECT_EQ(par, handedIn());
}

// The datum name follows from the axis and 1/f, whose deviations are added and held against 1e-5.
// Off by 0.000006 and 0.000005, the sum is 0.000011 and the datum counts as user-defined; twice
// 0.000004 makes 0.000008 and still gives the known name.
TEST(CpImport, Files)
{
    struct Case {
        const char* what;
        const char* text;
        std::function<void(const ConvertPar&)> check;
    } cases[] = {
        {"empty file: only flags and datum naming", "",
         [](const ConvertPar& p) {
             // Even an empty file renames the datum: the handed-in 6378137 and 298.257222101
             // decide the name. Comparing whole records shows that no other field moved.
             ConvertPar expected = handedIn();
             expected.szDatumName = "国家-2000";
             EXPECT_EQ(p, expected);
         }},
        {"trimmed keys, mode above 2, flags to 1",
         "  [Convertpar.project.nMode]5\r\n\t[Convertpar.four.bUseFour]7\r\n[Convertpar.seven.bUseSeven]0\r\n",
         [](const ConvertPar& p) {
             // A mode of 5 is out of range and becomes 0, not the handed-in 1. A flag of 7 is
             // reduced to 1, while 0 stays 0.
             EXPECT_EQ(p.nTMode, 0);
             EXPECT_EQ(p.nUseFour, 1);
             EXPECT_EQ(p.nUseSeven, 0);
         }},
        {"a key that is not at the start of the line is not taken",
         "x[Convertpar.project.dN]5\r\n[Convertpar.project.dE] 500000.5\r\n",
         [](const ConvertPar& p) {
             // The x before the bracket makes the first line void, so dTx keeps its 11. A space
             // between key and value does no harm. dN goes to dTx and dE to dTy.
             EXPECT_EQ(p.dTx, 11);
             EXPECT_EQ(p.dTy, 500000.5);
         }},
        {"the first line of a key wins; values as they stand",
         "[Convertpar.nihe.a3]1.5\n[Convertpar.nihe.a3]2\n[Convertpar.seven.dWx]1.25\n[Convertpar.adjust.dAdjustH]-3\n",
         [](const ConvertPar& p) {
             // The second a3 line, with 2, is ignored. The rotation of 1.25 is stored unchanged,
             // whereas the .par importer converts its rotations from radians.
             EXPECT_EQ(p.dNiheA3, 1.5);
             EXPECT_EQ(p.dSevenRx, 1.25);
             EXPECT_EQ(p.dCorrectionH, -3);
         }},
        {"datum from the file", "[Convertpar.datum.da]6378140\n[Convertpar.datum.df]298.257\n",
         [](const ConvertPar& p) { EXPECT_EQ(p.szDatumName, "国家-80"); }},
        {"off by just over 1e-5 in sum is user-defined", "[Convertpar.datum.da]6378140.000006\n[Convertpar.datum.df]298.257005\n",
         [](const ConvertPar& p) { EXPECT_EQ(p.szDatumName, "用户自定义"); }},
        {"just inside the tolerance", "[Convertpar.datum.da]6378245.000004\n[Convertpar.datum.df]298.300004\n",
         [](const ConvertPar& p) { EXPECT_EQ(p.szDatumName, "北京-54"); }},
    };
    ScratchDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeUtf8AsGbk(dir / "a.cp", c.text);
        ConvertPar par = handedIn();
        ASSERT_TRUE(CCpFileReader().Read(dir.path(), "a.cp", par));
        c.check(par);
    }
    ConvertPar par = handedIn();
    EXPECT_FALSE(CCpFileReader().Read(dir.path(), "missing.cp", par));
    EXPECT_EQ(par, handedIn());
}

// Holds both outputs of ImportOldProject, so that one check function can look at either.
struct SpjResult {
    ConvertPar par;
    ProjectSettings settings;
};

TEST(SpjImport, Files)
{
    struct Case {
        const char* what;
        const char* text;
        std::function<void(const SpjResult&)> check;
    } cases[] = {
        {"substring key: nGpsOut answers nGps", "[Survey Instrument]\nnGpsOut=3\nnGps=9\nnSS=4\n",
         [](const SpjResult& r) {
             // A key matches any line that contains it, and the first such line wins: nGpsOut=3 is
             // used and nGps=9 is not. Code 3 then becomes receiver type 2, and sounder code 4
             // becomes type 8.
             EXPECT_EQ(r.settings.nGPS1Type, 2);
             EXPECT_EQ(r.settings.nSounderType, 8);
         }},
        {"receiver and sounder translations", "[Survey Instrument]\nnGps=17\nnSS=-2\n[Assistant GPS]\nnGps2=9\n",
         [](const SpjResult& r) {
             // Device codes are translated, not copied, and several may share a type: 17 for the
             // first receiver and 9 for the second both give 4.
             EXPECT_EQ(r.settings.nGPS1Type, 4);
             EXPECT_EQ(r.settings.nSounderType, 3);
             EXPECT_EQ(r.settings.nGPS2Type, 4);
         }},
        {"ports plus one, trimmed whole baud, parity letters",
         "[Port Setup]\nnGPort=0\nlGBaud=  4800.7  \ncGParity=e\nnSPort=2\ncSParity=E\ncLParity=O\nnGDataBit=7\n",
         [](const SpjResult& r) {
             // The file counts ports from 0 and the settings from 1, so 0 becomes 1 and 2 becomes
             // 3. The rate loses its spaces and its fraction: 4800.7 gives 4800.
             EXPECT_EQ(r.settings.nGps1Port, 1);
             EXPECT_EQ(r.settings.nGps1Bandrate, 4800);
             // Parity letters are case-sensitive: e is not recognised and gives 0, while E gives 2
             // and O gives 1.
             EXPECT_EQ(r.settings.nGps1Parity, 0);
             EXPECT_EQ(r.settings.nGps1Bytesize, 7);
             EXPECT_EQ(r.settings.nSounderPort, 3);
             EXPECT_EQ(r.settings.nSounderParity, 2);
             EXPECT_EQ(r.settings.nCompassParity, 1);
         }},
        {"a port or rate no serial line has leaves the default (the port once overflowed adding 1)",
         "[Port Setup]\nnGPort=2147483647\nlGBaud=99999999999999\nnSPort=-1\nlSBaud=-9600\nnLPort=255\n"
         "[Assistant GPS]\nnGPort2=7\nlGBaud2=0\n",
         [](const SpjResult& r) {
             // Adding 1 to 2147483647 does not fit an int, -1 would give port 0, and 255 would
             // give 256; all three leave port 1. Port 7 is accepted and becomes 8. A refused rate
             // leaves 0 for the first receiver and the sounder, but 9600 for the second receiver.
             const ProjectSettings& s = r.settings;
             EXPECT_EQ(s.nGps1Port, 1);
             EXPECT_EQ(s.nGps1Bandrate, 0);
             EXPECT_EQ(s.nSounderPort, 1);
             EXPECT_EQ(s.nSounderBandrate, 0);
             EXPECT_EQ(s.nCompassPort, 1);
             EXPECT_EQ(s.nGps2Port, 8);
             EXPECT_EQ(s.nGps2Bandrate, 9600);
         }},
        {"no Assistant GPS section: second receiver defaults", "[Port Setup]\nnGPort=4\n",
         [](const SpjResult& r) {
             // The port of the first receiver, 4 in the file, has no influence on the second one's
             // values.
             const ProjectSettings& s = r.settings;
             EXPECT_EQ(s.nGps2Port, 1);
             EXPECT_EQ(s.nGps2Bandrate, 9600);
             EXPECT_EQ(s.nGps2Parity, 0);
             EXPECT_EQ(s.nGps2Bytesize, 8);
             EXPECT_EQ(s.nGps2Stopbit, 1);
             EXPECT_EQ(s.nGPS2Type, 2);
             EXPECT_EQ(s.nGPS2Use, 0);
             EXPECT_EQ(s.bShowTrack, 1);
             EXPECT_EQ(s.SaveConfig.GPS2SaveSync, 1);
         }},
        {"rotations: radians to arc seconds and dd.mmss",
         "[Seven Par]\nszdWx=-0.017453292519943295\nszdWy=0\n[Four Par]\nszdCa1=-0.017453292519943295\n",
         [](const SpjResult& r) {
             // The same angle, minus one degree, is stored in two units: -3600 arc seconds for the
             // seven parameters and -1.0 in packed dd.mmss for the four.
             EXPECT_NEAR(r.par.dSevenRx, -3600.0, 1e-6);
             EXPECT_EQ(r.par.dSevenRy, 0.0);
             EXPECT_NEAR(r.par.dFourA, -1.0, 1e-9);
         }},
        {"key behind a later section found; key before its section not",
         "nSMet=1\n[Survey Instrument]\n[Instrument Setup]\nnSMet=2\nszdGMTTime=8\n",
         [](const SpjResult& r) {
             // The search starts at the section's line and runs on past later sections. So nSMet=1
             // above it is not seen, and nSMet=2 below [Instrument Setup] is.
             EXPECT_EQ(r.settings.nSounderUse, 2);
             EXPECT_EQ(r.settings.dGMTTime, 8.0);
         }},
        {"section line needs no brackets; lines with [ are skipped", "Survey Method here\nx[=1\nnGTime=5\nszLineName = 测线A \n",
         [](const SpjResult& r) {
             // The single value nGTime=5 fills the time and the distance settings of both
             // receivers. The spaces around the line name are dropped.
             const DataSaveConfig& s = r.settings.SaveConfig;
             EXPECT_EQ(s.GPS1Time, 5);
             EXPECT_EQ(s.GPS2Time, 5);
             EXPECT_EQ(s.GPS1Dis, 5.0);
             EXPECT_EQ(s.GPS2Dis, 5.0);
             EXPECT_EQ(s.strSaveFileName, "测线A");
         }},
        {"WGS-84 within 1e-6 m", "[TouYin Par]\nszdDa=6378137.0000005\nszdDf=298.257223563\nszlTx=12.9\n",
         [](const SpjResult& r) {
             // The axis is off by 0.0000005 m, within the limit. The easting or northing value
             // 12.9 is cut to 12, not rounded to 13.
             EXPECT_EQ(r.par.szDatumName, "WGS-84");
             EXPECT_EQ(r.par.dTx, 12.0);
             EXPECT_EQ(r.par.dTHeight, 0.0);
         }},
        {"other 1/f is user-defined", "[TouYin Par]\nszdDa=6378137\nszdDf=298.2572\n",
         [](const SpjResult& r) { EXPECT_EQ(r.par.szDatumName, "用户自定义"); }},
    };
    ScratchDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeUtf8AsGbk(dir / "old.spj", c.text);
        SpjResult r{handedIn(), {}};
        // Values other than 0, planted so that the importer's reset of these two fields can be
        // seen.
        r.par.dTHeight = 9;
        r.settings.GPS2Anth = 2;
        ASSERT_TRUE(CIniFile_Tessaly().ImportOldProject(dir.path(), "old.spj", &r.par, &r.settings));
        EXPECT_EQ(r.settings.GPS2Anth, 0.0);
        // The system name is not part of the import and must come through unchanged.
        EXPECT_EQ(r.par.szSysName, handedIn().szSysName);
        c.check(r);
    }
    SpjResult r{handedIn(), {}};
    // 7 differs from the default port 1, so a reset to defaults before the failed open would show.
    r.settings.nGps1Port = 7;
    EXPECT_FALSE(CIniFile_Tessaly().ImportOldProject(dir.path(), "missing.spj", &r.par, &r.settings));
    EXPECT_EQ(r.par, handedIn());
    EXPECT_EQ(r.settings.nGps1Port, 7);
}

} // namespace
