// Decoding allocates nothing per sentence: every global allocation made on the decoding thread is
// counted while a sentence is parsed, over a whole receiver log.
//
// The counting allocator replaces the global allocation functions of this whole test program.
#include "allocation_counter.h"
#include "devices/gps_data.h"
#include "platform/text.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testsupport::allocationsOf;

TEST(NmeaAllocations, DecodingAllocatesNothing)
{
    // The counter must see an allocation before its zero means anything.
    ASSERT_EQ(allocationsOf([] { std::string s(100, 'x'); (void)s; }), 1);

    for (const char* name : {"ublox-zed-f9p-nmea.log", "skytraq-dgps.log", "gp-320fw-2019-04-07-coldboot.log"}) {
        std::string bytes;
        ASSERT_TRUE(platform::readFileBytes(testsupport::sharedDir() / "data" / "nmea" / name, bytes)) << name;
        const std::vector<std::string_view> lines = platform::splitLines(bytes);
        CGpsData decoder;
        int decoded = 0;
        const long allocations = allocationsOf([&] {
            for (const std::string_view line : lines)
                decoded += decoder.ParseSentence(line) != 0;
        });
        EXPECT_EQ(allocations, 0) << name;
        EXPECT_GT(decoded, 0) << name;
    }
}
