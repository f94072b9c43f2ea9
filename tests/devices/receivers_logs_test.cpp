// The real receiver logs through CGpsData::ParseSentence: no standard sentence is taken by the
// proprietary decoder, and the proprietary lines in them decode.
#include <gtest/gtest.h>

#include "devices/gps_data.h"
#include "platform/text.h"
#include "test_support.h"

#include <filesystem>

TEST(ReceiverLogs, ProprietaryDecoderTakesNoStandardSentence)
{
    const std::filesystem::path folder = testsupport::sharedDir() / "data" / "nmea";
    ASSERT_TRUE(std::filesystem::exists(folder)) << folder;
    int files = 0;
    int standard = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".log")
            continue;
        ++files;
        std::string bytes;
        ASSERT_TRUE(platform::readFileBytes(entry.path(), bytes));
        CGpsData whole;    // the decoder as the port handler runs it
        CNMEA0183 nmea;    // the standard half alone
        for (const std::string_view line : platform::splitLines(bytes)) {
            if (line.empty() || line.front() == '#')
                continue;
            const int standardKind = nmea.ParseSentence(line);
            const int kind = whole.ParseSentence(line);
            if (standardKind != 0) {
                ++standard;
                EXPECT_EQ(kind, standardKind) << entry.path().filename() << ": " << line;
            } else {
                // Only the words of the proprietary table may be taken; a standard word never is.
                CGpsData extra;
                const int extraKind = extra.ParseExtraSentence(line);
                if (extraKind != 0) {
                    EXPECT_TRUE(line.find("HDT") != std::string_view::npos || line.find("$P") != std::string_view::npos)
                        << entry.path().filename() << ": " << line;
                }
            }
        }
        // The whole decoder's standard blocks are those of the standard decoder alone.
        EXPECT_EQ(whole.m_receiveData.gga.latitude, nmea.m_receiveData.gga.latitude) << entry.path();
        EXPECT_EQ(whole.m_receiveData.satellites.inView, nmea.m_receiveData.satellites.inView) << entry.path();
    }
    EXPECT_GT(files, 5);
    EXPECT_GT(standard, 1000);
}

TEST(ReceiverLogs, HeadingReceiverLog)
{
    std::string bytes;
    ASSERT_TRUE(platform::readFileBytes(testsupport::sharedDir() / "data" / "nmea" / "hemi.log", bytes));
    CGpsData d;
    int headings = 0;
    for (const std::string_view line : platform::splitLines(bytes))
        headings += d.ParseSentence(line) == CGpsData::kHeading ? 1 : 0;
    EXPECT_EQ(headings, 215);
    // The log ends with a heading of 274.11 degrees (the reference decoder reports the same).
    EXPECT_FLOAT_EQ(d.m_receiveData.heading.heading, 274.11f);
    EXPECT_EQ(d.m_receiveData.heading.valid, 1);
    // An empty HDT reads as heading 0, not valid.
    d.ParseSentence("$GPHDT,,T*1B");
    EXPECT_EQ(d.m_receiveData.heading.valid, 0);
}
