// The echogram palette: levels of intensities, pen widths and the Color.ini file.
#include <gtest/gtest.h>

#include "platform/text.h"
#include "sounder/fathomix_doc.h"
#include "sounder/pulse_color_control.h"
#include "fixture.h"

using namespace sounder;

namespace {

TEST(Palette, IntensitiesMapToSixteenLevels)
{
    const std::pair<int, int> cases[] = {{0, 0}, {5, 0}, {6, 0}, {11, 0}, {12, 1}, {50, 7},
                                         {95, 14}, {96, 15}, {100, 15}, {600, 15}, {-3, 0}};
    for (auto [intensity, level] : cases)
        EXPECT_EQ(CPulseColorControl::LevelOf(intensity), level) << intensity;

    CPulseColorControl palette;
    EXPECT_EQ(palette.GetPen(0, false).color, Rgb(192, 192, 192));
    EXPECT_EQ(palette.GetPen(100, false).color, Rgb(12, 12, 12));
}

TEST(Palette, ModeAndWidthsRebuildThePens)
{
    CPulseColorControl palette;
    palette.SetGrayMode(false);
    EXPECT_EQ(palette.GetPen(100, false).color, Rgb(0, 0, 0));
    EXPECT_EQ(palette.GetPen(0, false).color, Rgb(255, 255, 0));
    palette.SetGrayMode(true);
    palette.SetGrayMode(false);
    EXPECT_EQ(palette.GetPen(0, false).color, Rgb(255, 255, 0)) << "colours survive a trip through grey";

    palette.SetPenWidth(2);
    EXPECT_EQ(palette.GetPen(50, false).width, 2);
    EXPECT_EQ(palette.GetPen(50, true).width, 3) << "print pens keep the printed column width";
}

TEST(Palette, ColorIniRoundTripsByteForByte)
{
    testsupport::ProgramFolders folders;
    const std::filesystem::path folder = folders.root / "program";
    // A palette as another copy of the program wrote it: colour mode, odd levels and colours.
    std::string bytes;
    for (unsigned char b : {0, 0, 0, 0})
        bytes += char(b);
    for (int i = 0; i < 16; ++i)
        bytes += char(200 - 7 * i);
    for (int i = 0; i < 16; ++i)
        for (unsigned char b : {std::uint8_t(i * 15), std::uint8_t(255 - i), std::uint8_t(i), std::uint8_t(0)})
            bytes += char(b);
    ASSERT_EQ(bytes.size(), CPulseColorControl::kFileSize);
    ASSERT_TRUE(platform::replaceFile(folder / "Color.ini", bytes));
    {
        CFathomixDoc doc(folder);
        EXPECT_FALSE(doc.Colors().GrayMode());
        EXPECT_EQ(doc.Colors().GetPen(96, false).color, Rgb(225, 240, 15));
    }
    std::string written;
    ASSERT_TRUE(platform::readFileBytes(folder / "Color.ini", written));
    EXPECT_EQ(written, bytes);

    // A short file is no palette: the defaults stay.
    CPulseColorControl palette;
    EXPECT_FALSE(palette.Deserialize(bytes.substr(0, 40)));
    EXPECT_TRUE(palette.GrayMode());
}

} // namespace
