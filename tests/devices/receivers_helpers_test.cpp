// Block copies of the receiver record and the degree text.
#include <gtest/gtest.h>

#include "devices/format_degree_dms.h"
#include "devices/gps_receive_data.h"

// Seconds carry four decimals, and rounding carries upwards: 10.99999999 is 10°59'59.99996", which
// rounds to 60.0000" and must print as 011°00'00.0000". The case -0.5 has zero whole degrees, so
// its minus sign has to be written apart from the degree number.
TEST(ReceiverHelpers, FormatDegreeDms)
{
    struct Case { double degrees; const char* text; };
    const Case cases[] = {
        {30.5, "030°30'00.0000\""},
        {120.25, "120°15'00.0000\""},
        {-120.25, "-120°15'00.0000\""}, // the sign is kept
        {10.99999999, "011°00'00.0000\""},
        {0.0, "000°00'00.0000\""},
        {114.50698, "114°30'25.1280\""},
        {-0.5, "-000°30'00.0000\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatDegreeDms(c.degrees), c.text) << c.degrees;
}

// Assignment copies values, texts and valid flags, but leaves the time flag of the gga, ggk and
// bestpos blocks at 0, whatever the source holds.
TEST(ReceiverHelpers, BlockCopiesClearTheTimeFlag)
{
    GpsReceiveData source;
    source.gga.time = {12, 34, 56.5, 1};
    source.gga.latitude = 30.5;
    source.gga.stationId.assign("0042");
    source.gga.valid = 1;
    source.ggk.time.flag = 1;
    source.ggk.trailer.assign("abc*");
    source.bestpos.time.flag = 1;
    source.bestpos.positionTypeText.assign("固定解");
    source.heading.heading = 12.5f;
    source.heading.valid = 1;

    GpsReceiveData copy;
    // Set beforehand so that the 0 expected below must come from the assignment and not from the
    // record's starting state.
    copy.gga.time.flag = 1;
    copy = source;
    EXPECT_EQ(copy.gga.time.hour, 12);
    EXPECT_EQ(copy.gga.time.seconds, 56.5);
    EXPECT_EQ(copy.gga.time.flag, 0);
    EXPECT_EQ(copy.gga.latitude, 30.5);
    EXPECT_EQ(copy.gga.stationId, "0042");
    EXPECT_EQ(copy.gga.valid, 1);
    EXPECT_EQ(copy.ggk.time.flag, 0);
    EXPECT_EQ(copy.ggk.trailer, "abc*");
    EXPECT_EQ(copy.bestpos.time.flag, 0);
    EXPECT_EQ(copy.bestpos.positionTypeText, "固定解");
    EXPECT_EQ(copy.heading.heading, 12.5f);
    EXPECT_EQ(copy.heading.valid, 1);
}
