// The echogram palette: levels of intensities, pen widths and the Color.ini file.
#include <gtest/gtest.h>

#include "platform/text.h"
#include "sounder/fathomix_doc.h"
#include "sounder/pulse_color_control.h"
#include "sounder/string_table.h"
#include "sounder/ui/color_pic_box.h"
#include "sounder/ui/depth_font_dlg.h"
#include "fixture.h"

using namespace sounder;

namespace {

// Checks how an intensity becomes a pen and how the palette survives its file. LevelOf turns the
// intensity into one of sixteen levels, and GetPen gives the colour for it in the current mode,
// with separate widths for screen and print. The file test builds Color.ini by hand, lets a
// CFathomixDoc load it and compares the bytes afterwards. The last two tests cover the mode
// button's caption and the depth font.
TEST(Palette, IntensitiesMapToSixteenLevels)
{
    // The expected levels equal intensity / 6 - 1 in whole numbers, held within 0 to 15: 50 gives
    // 8 - 1 = 7, 95 gives 14, and 5 would give -1 but stays at 0.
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
    // Going grey must not overwrite the stored colours, or the way back would lose the yellow.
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
    // The layout is a four-byte mode, zero for colour, then sixteen level bytes and sixteen
    // colours of four bytes: 4 + 16 + 64 = 84.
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
        // The block ends the document's life before the file is read back, so anything written on
        // closing is compared too.
        CFathomixDoc doc(folder);
        EXPECT_FALSE(doc.Colors().GrayMode());
        // Intensity 96 is level 15, whose bytes above are 15 * 15, 255 - 15 and 15.
        EXPECT_EQ(doc.Colors().GetPen(96, false).color, Rgb(225, 240, 15));
    }
    std::string written;
    ASSERT_TRUE(platform::readFileBytes(folder / "Color.ini", written));
    EXPECT_EQ(written, bytes);

    // A short file is no palette: the defaults stay.
    CPulseColorControl palette;
    // The cut bytes still begin with the colour mode, so a grey palette afterwards shows that
    // nothing was taken from them.
    EXPECT_FALSE(palette.Deserialize(bytes.substr(0, 40)));
    EXPECT_TRUE(palette.GrayMode());
}

// The mode button names the mode a press switches to.
TEST(Palette, TheModeCaptionNamesTheOtherMode)
{
    struct Case {
        bool chinese;
        bool gray;
        const char* caption;
    } cases[] = {{false, true, "Color"}, {false, false, "Gray"}, {true, true, "彩色模式"}, {true, false, "灰度模式"}};
    for (const Case& c : cases) {
        SetChineseStrings(c.chinese);
        EXPECT_EQ(ColourModeCaption(c.gray), QString::fromUtf8(c.caption));
    }
    // The language is global state; later tests expect it back.
    SetChineseStrings(false);
}

// The depth font keeps its size in pixels, whichever way the chooser gave it, and takes the colour
// with it.
TEST(DepthFont, AChosenFontIsStoredInPixelsWithItsColour)
{
    QFont pixels(QStringLiteral("Serif"));
    pixels.setPixelSize(31);
    pixels.setWeight(QFont::Bold);
    QFont points(QStringLiteral("Serif"));
    points.setPointSize(18);
    struct Case {
        const char* name;
        QFont font;
        int dpi;
        int height;
    } cases[] = {{"pixels", pixels, 96, 31}, {"points at 96 dpi", points, 96, 24}, {"points at 120 dpi", points, 120, 30},
                 {"points without a dpi", points, 0, 24}};
    for (const Case& c : cases) {
        // A font set in points has no pixel size of its own, so it is converted at 72 points to
        // the inch: 18 * 96 / 72 = 24, and 30 at 120 dpi.
        const DepthFont font = DepthFontOf(c.font, Rgb(200, 30, 10), c.dpi, 24);
        EXPECT_EQ(font.height, c.height) << c.name;
        EXPECT_EQ(font.name, "Serif") << c.name;
        EXPECT_EQ(font.color, int(Rgb(200, 30, 10))) << c.name;
    }
    EXPECT_EQ(DepthFontOf(pixels, 0, 96, 24).weight, 700);
}

} // namespace
