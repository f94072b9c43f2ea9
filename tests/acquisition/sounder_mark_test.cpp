// The fix mark of a survey point, as each sounder type takes it.
#include <gtest/gtest.h>

#include <string>

#include "acquisition/sounder_mark.h"
#include "devices/device_tables.h"

using acquisition::MarkDepths;
using acquisition::SounderMark;

namespace {

OutGpsData markedFix(std::string name)
{
    OutGpsData f;
    f.strPointName = std::move(name);
    f.nYear = 2019, f.nMonth = 4, f.nDay = 12;
    f.tmTime.hour = 8, f.tmTime.minute = 5, f.tmTime.seconds = 9.37;
    f.dX = 3380123.4567, f.dY = 512345.6789, f.dH = 12.3456;
    return f;
}

const MarkDepths kDepths{15.25, 15.5f, 15.75f};

unsigned char xorOf(std::string_view text)
{
    unsigned char sum = 0;
    for (const char c : text)
        sum ^= static_cast<unsigned char>(c);
    return sum;
}

} // namespace

TEST(SounderMark, EachSounderTypeHasItsForm)
{
    const std::string hex = "HEX:06 01 20 54 69 6d 65 3a 20 38 3a 35 3a 30 39 2e 33 37 20 54 58 20 50 30 30 31 32 20 "
                            "48 3a 31 35 2e 35 30 6d 20 4c 3a 31 35 2e 37 35 6d  04";
    const struct {
        int type;
        std::string mark;
    } cases[] = {
        {kSounderBraxeSingle, "$ESMARK,P0012,2019-04-12  08:05:09,3380123.457,512345.679,12.346\r\n"},
        // The dual-frequency sounder takes an NMEA checksum instead of the height.
        {kSounderBraxeDual, "$ESMARK,P0012,2019-04-12  08:05:09,3380123.457,512345.679*4F\r\n"},
        {kSounderKundsen320m, "$PKEL03,P0012,2019-04-12  08:05:09,LF,15.75,HF,15.50,3380123.457,512345.679,0.00\r\n"},
        {kSounderDeso30, " Time: 8:5:09.37 3380123.457 512345.679 P0012 H:15.50m L:15.75m"},
        {kSounderOdomDual, hex},
        {kSounderBathy500df, hex},
        // Any other sounder: time, name and the current depth.
        {kSounderHy1620, "08:05:09      P0012   15.250"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SounderMark(c.type, markedFix("P0012"), kDepths).view(), c.mark) << "sounder type " << c.type;
}

// A name too long for a mark is cut, but the mark still ends as the sounder expects it to.
TEST(SounderMark, OverlongNameStillEndsWhole)
{
    const OutGpsData f = markedFix(std::string(600, 'N'));

    const std::string dual(SounderMark(kSounderBraxeDual, f, kDepths).view());
    ASSERT_GE(dual.size(), 5u);
    const std::size_t star = dual.size() - 5;
    EXPECT_EQ(dual.substr(star, 1), "*");
    EXPECT_EQ(dual.substr(star + 3), "\r\n");
    EXPECT_EQ(std::stoi(dual.substr(star + 1, 2), nullptr, 16), xorOf(std::string_view(dual).substr(0, star)));

    const std::string hex(SounderMark(kSounderOdomDual, f, kDepths).view());
    EXPECT_EQ(hex.substr(hex.size() - 4), "  04");
    EXPECT_EQ(hex.substr(0, 10), "HEX:06 01 ");
}
