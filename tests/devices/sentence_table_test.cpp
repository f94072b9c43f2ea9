// The sentence tables the text decoder dispatches by: every row is taken by its word, refuses a
// sentence with fewer fields than it needs, and reports the blocks it updated; and the word search
// that finds a table's words anywhere in a line.
#include "devices/gps_data.h"
#include "devices/novatel_crc.h"
#include "devices/sentence_table.h"

#include "sentence_text.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <map>
#include <string>

namespace {

using testsentences::nmea;
namespace block = devices::block;

std::string asciiLog(std::string_view body)
{
    char crc[16];
    std::snprintf(crc, sizeof crc, "*%08x", devices::novatelCrc32(body));
    return "#" + std::string(body) + crc;
}

// A complete sentence of each word and the blocks it updates.
struct Sample {
    std::string line;
    devices::ReceiveBlocks blocks;
};

const std::map<std::string_view, Sample>& samples()
{
    static const std::map<std::string_view, Sample> table{
        {"GPGGA", {nmea("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"), block::kGga}},
        {"GNGGA", {nmea("GNGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"), block::kGga}},
        {"GPGGK", {nmea("GPGGK,102939.00,5000.97323841,N,00827.62010742,E,3,09,1.9,EHT150.790,M,x"), block::kGgk}},
        {"GPGLL", {nmea("GPGLL,4916.45,N,12311.12,W,225444,A"), block::kGll}},
        {"GNGLL", {nmea("GNGLL,4916.45,N,12311.12,W,225444,A"), block::kGll}},
        {"GPGSA", {nmea("GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1"), block::kGsa}},
        {"$GNGSA", {nmea("GNGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1"), block::kGsa}},
        {"GPGST", {nmea("GPGST,024603.00,3.2,6.6,4.7,47.3,5.8,5.6,22.0"), block::kGst}},
        {"GPGSV", {nmea("GPGSV,2,1,08,01,40,083,46,02,17,308,41"), block::kSatellites}},
        {"$GLGSV", {nmea("GLGSV,2,1,08,65,40,083,46"), block::kSatellites}},
        {"$BDGSV", {nmea("BDGSV,2,1,08,201,40,083,46"), block::kSatellites}},
        {"$GBDGSV", {nmea("GBDGSV,2,1,08,201,40,083,46"), block::kSatellites}},
        {"GPRMC", {nmea("GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394"), block::kRmc}},
        {"GNRMC", {nmea("GNRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394"), block::kRmc}},
        {"GPVTG", {nmea("GPVTG,054.7,T,034.4,M,005.5,N,010.2,K"), block::kVtg}},
        {"GPZDA", {nmea("GPZDA,201530.00,04,07,2002,00,00"), block::kZda}},
        {"GPRRE", {nmea("GPRRE,2,05,1.5,12,-2.5,3.1,4.2"), block::kRre}},
        // Receiver information updates no block; it names the receiver.
        {"GPXXX", {"$GPXXX,1,2,3,4,OEM-V3,6", block::kNone}},
        {"BESTPOSA",
         {asciiLog("BESTPOSA,COM1,0,55.0,FINESTEERING,1419,336208.600,00000040,6145,2724;SOL_COMPUTED,NARROW_INT,"
                   "51.11636418888,-114.03832502166,1064.9520,-16.2712,WGS84,0.0085,0.0069,0.0108,\"AAAA\",1.000,"
                   "0.000,12,11,11,11,0,01,0,33"),
          block::kBestpos}},
        {"HEADINGA",
         {asciiLog("HEADINGA,COM1,0,66.5,FINESTEERING,1544,340322.000,00000000,9d28,3663;SOL_COMPUTED,NARROW_INT,"
                   "12.235388,227.411316,-0.015309,0.0,0.104266,0.138105,\"G097\",9,9,9,9,0,01,0,33"),
          block::kHeading}},
        {"REFSTATION",
         {asciiLog("REFSTATIONA,COM1,0,75.0,FINESTEERING,1544,340988.000,00000000,4e46,3663;00000000,-1634531.5683,"
                   "-3664618.0326,4942496.3270,0,RTCAOBS3,\"AAAA\""),
          block::kRefStation}},
        // Recognised so that it is taken for nothing else; it updates no block.
        {"NAVPOS", {"#NAVPOSA,whatever", block::kNone}},
        {"$PCSI,CS0", {"$PCSI,CS0,PXXX-0.1,0001,305.5,D,200,0,45,18,0,0,0,0,0*00", block::kBeaconCs}},
        {"$CRMSS", {"$CRMSS,52,21,313.5,100*4A", block::kBeaconRmss}},
        {"$PSAT,HPR", {"$PSAT,HPR,123519.00,245.5,-1.25,0.5,N*3C", block::kAttitude}},
        {"$HEHDT", {"$HEHDT,123.4,T*22", block::kHeading}},
        {"$>JRTK,17", {"$>JRTK,17,30.5,114.25,21.5*00", block::kBaseValues}},
        {"$>JRTK,18", {"$>JRTK,18,1234.5*00", block::kBaseValues}},
        {"$GPHDT", {"$GPHDT,359.99,T*00", block::kHeading}},
        {"$GNHDT", {"$GNHDT,1.5,T*00", block::kHeading}},
        {"$PTNL",
         {"$PTNL,PJK,123519.00,031524,3030.0000,S,11415.0000,W,EHT21.500,3,09,0.9,M*00", block::kBasePosition}},
    };
    return table;
}

// The sentence cut to its first `fields` fields, with a checksum it passes.
std::string firstFields(const std::string& line, std::size_t fields)
{
    const std::size_t dollar = line.find('$');
    std::string body = line.substr(dollar + 1, line.find('*') - dollar - 1);
    std::size_t end = 0;
    for (std::size_t k = 0; k < fields; ++k)
        end = body.find(',', end) + 1;
    return nmea(body.substr(0, end - 1));
}

template <class Row>
void checkRow(const Row& row)
{
    SCOPED_TRACE(std::string(row.word));
    const auto found = samples().find(row.word);
    ASSERT_NE(found, samples().end()) << "a row without a sample sentence";
    const Sample& sample = found->second;
    CGpsData decoder;
    EXPECT_EQ(decoder.ParseSentence(sample.line), row.kind);
    EXPECT_EQ(decoder.UpdatedBlocks(), sample.blocks);
    EXPECT_FALSE(decoder.OutOfRange());
    if (row.minFields <= 1)
        return;
    // Exactly the fields the row needs: decoded as the whole sentence is.
    CGpsData least;
    const std::string enough = firstFields(sample.line, row.minFields);
    EXPECT_EQ(least.ParseSentence(enough), row.kind) << enough;
    EXPECT_EQ(least.UpdatedBlocks(), sample.blocks) << enough;
    // One field short: still the row's kind, but nothing is updated, and nothing out of range.
    CGpsData fresh;
    const std::string shorter = firstFields(sample.line, row.minFields - 1);
    EXPECT_EQ(fresh.ParseSentence(shorter), row.kind) << shorter;
    EXPECT_EQ(fresh.UpdatedBlocks(), block::kNone) << shorter;
    EXPECT_FALSE(fresh.OutOfRange()) << shorter;
    EXPECT_EQ(fresh.m_bOemV, 0) << shorter;
}

} // namespace

TEST(SentenceTable, EveryRowTakesItsWordAndReportsItsBlocks)
{
    for (const CNMEA0183::Row& row : CNMEA0183::Sentences())
        checkRow(row);
    for (const CGpsData::ExtraRow& row : CGpsData::ExtraSentences())
        checkRow(row);
}

TEST(SentenceTable, WordsAreFoundAnywhereWithTheirEdges)
{
    struct Word {
        std::string_view word;
    };
    constexpr std::array words{Word{"GPGGA"}, Word{"$GLGSV"}, Word{"$>JRTK,17"}, Word{"GPGG"}};
    static constexpr devices::WordSet set(words);
    struct Case {
        std::string_view text;
        std::uint32_t found;
    };
    const Case cases[] = {
        {"", 0},
        {"GPG", 0},                               // shorter than every word
        {"GPGG", 0b1000},
        {"GPGGA", 0b1001},                        // a word inside another is found too
        {"xxGPGGA", 0b1001},                      // the word ends the text
        {"$GPGG$GLGSV", 0b1010},
        {"$GLGS", 0},                             // all but the last character
        {"$>JRTK,18,GPGGA*00", 0b1001},
        {"GPGGA...$>JRTK,17", 0b1101},
        {"gpgga,$glgsv", 0},                      // case counts
        {"GPGXA GPXGA", 0},                       // the lead matches, the rest does not
    };
    for (const Case& c : cases)
        EXPECT_EQ(set.occurring(c.text), c.found) << c.text;
    EXPECT_EQ(devices::firstRow(words, set.occurring("GPGG $GLGSV")), &words[1]);
    EXPECT_EQ(devices::firstRow(words, set.occurring("1,2,3")), nullptr);
}

TEST(SentenceTable, FieldCounts)
{
    struct Case {
        std::string_view sentence;
        std::size_t fields;
    };
    const Case cases[] = {{"", 1}, {"$GPGGA", 1}, {"$GPGGA,", 2}, {"$GPGGA,1,,3*00", 4}, {",,,", 4}};
    for (const Case& c : cases) {
        EXPECT_TRUE(devices::hasFields(c.sentence, c.fields)) << c.sentence;
        EXPECT_FALSE(devices::hasFields(c.sentence, c.fields + 1)) << c.sentence;
        EXPECT_TRUE(devices::hasFields(c.sentence, 0)) << c.sentence;
    }
}
