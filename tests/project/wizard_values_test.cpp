// The wizard's rules apart from its widgets: data-format codes from their texts, port numbers,
// projection scales and the ellipsoid a stored datum name selects.
#include <gtest/gtest.h>

#include "devices/device_tables.h"
#include "geodesy/convert_par.h"
#include "project/device_names.h"
#include "project/wizard_values.h"
#include "project_test_support.h"

namespace {

using namespace project;

TEST(WizardValues, FormatCodeByTheFirstMatchingRule)
{
    // Texts with two names show the precedence: "RMC+GGA" gives 0, not 2, and "GGK GLL" gives 8,
    // not 1. "BESTPOSB" must give 6 although it contains "BESTPOS". Empty and unknown texts fall
    // back to 0.
    struct Case {
        const char* text;
        int code;
    } cases[] = {
        {"GGA", 0}, {"GLL", 1}, {"RMC", 2}, {"BESTPOS", 3}, {"NP", 4}, {"CMC二进制", 5}, {"BESTPOSB", 6},
        {"CSI", 7}, {"GGK", 8}, {"COMPASSBINARY", 9}, {"RMC+GGA", 0}, {"GGK GLL", 8}, {"", 0}, {"XYZ", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GpsFormatCodeFromText(c.text), c.code) << c.text;
    // Every code from 0 to 9 has to survive the way to its display name and back.
    for (int code = 0; code <= 9; ++code)
        EXPECT_EQ(GpsFormatCodeFromText(GpsDataFormatName(code)), code);
}

TEST(WizardValues, PortNumberFollowsTheFirstCom)
{
    EXPECT_EQ(PortNumberFromText("COM3"), 3);
    // Digits are read up to the first other character, so the 0 in the device path plays no part.
    // "COM" without digits gives 0, while a text without "COM" gives no number at all.
    EXPECT_EQ(PortNumberFromText("COM12 (/dev/ttyUSB0)"), 12);
    EXPECT_EQ(PortNumberFromText("COM"), 0);
    EXPECT_EQ(PortNumberFromText("内部端口"), std::nullopt);
    EXPECT_EQ(PortNumberFromText(""), std::nullopt);
}

TEST(WizardValues, ProjectionTypeSetsTheScale)
{
    // Returned unchanged for types 2 and 5, the two with an editable scale; the others ignore it.
    const double typed = 0.9999;
    const double expected[] = {1.0, 0.9996, typed, 0.99975, 0.99975, typed, 0.99984, 0.99984};
    for (int t = 0; t < 8; ++t) {
        EXPECT_EQ(DefaultProjectionScale(t, typed), expected[t]) << t;
        EXPECT_EQ(ScaleIsEditable(t), t == 2 || t == 5) << t;
        EXPECT_EQ(UsesBaseLatitude(t), t > 1) << t;
    }
}

TEST(WizardValues, EllipsoidItemOfAStoredName)
{
    std::vector<std::string> names;
    for (const EllipseData& row : EllipsoidTable())
        names.push_back(row.szName);
    EXPECT_EQ(FindEllipsoidItem(names, "WGS-84"), 3);
    EXPECT_EQ(FindEllipsoidItem(names, "wgs-84"), 3);
    EXPECT_EQ(FindEllipsoidItem(names, "北京-54"), 0);
    // An unknown name gives 0, the same answer as a match on the first row.
    EXPECT_EQ(FindEllipsoidItem(names, "no such datum"), 0);
    EXPECT_EQ(FindEllipsoidItem(names, ""), 1); // the search starts at item 1
    EXPECT_EQ(FindEllipsoidItem(names, "WGS"), 3); // a prefix takes the first that begins with it
}

TEST(WizardValues, TimeTextHasTwoBlanksBetweenDateAndTime)
{
    std::tm t{};
    t.tm_year = 2024 - 1900;
    // Months count from 0, so 4 is May. The negative tm_isdst lets mktime work out daylight saving
    // itself, which keeps the hour at 8 in any local zone.
    t.tm_mon = 4;
    t.tm_mday = 7;
    t.tm_hour = 8;
    t.tm_min = 9;
    t.tm_sec = 10;
    t.tm_isdst = -1;
    EXPECT_EQ(WizardTimeText(std::mktime(&t)), "2024-05-07  08:09:10");
}

TEST(WizardValues, DeviceListsTakeTheUserModelsAfterTheBuiltInOnes)
{
    projecttest::ScratchDir dir;
    projecttest::writeBytes(dir / "gps.def", "[MyRTK]\r\nlog gga\r\n\r\n");
    DeviceNameLists lists = LoadDeviceNames(dir.path());
    // Six built-in receivers plus the one from gps.def; a folder without the file gives the six
    // alone.
    ASSERT_EQ(lists.receivers.size(), 7u);
    EXPECT_EQ(lists.receivers[2].strName, "BraxeRTK R12,R14,R17");
    EXPECT_EQ(lists.receivers.back().strName, "MyRTK");
    EXPECT_EQ(lists.receivers.back().arrFormat, (std::vector<int>{0, 8, 1, 2}));
    EXPECT_EQ(lists.sounders.size(), 19u);
    EXPECT_EQ(LoadDeviceNames(dir / "none").receivers.size(), 6u);
}

} // namespace
