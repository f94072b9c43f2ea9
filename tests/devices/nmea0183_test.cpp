// The standard sentence decoder: dispatch, checksum, field rules and the satellite table.
#include "devices/gps_data.h"
#include "devices/sentence_fields.h"

#include "sentence_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>

namespace {

using testsentences::nmea;

// The satellite of table 1 entry i as {number, elevation, azimuth, snr, constellation}.
std::array<int, 5> entry(const CNMEA0183& d, std::size_t i)
{
    // at() throws on an index outside the table, so a wrong index in a test fails loudly. In the
    // rows below the constellation is 0 for GPS, 1 for GLONASS and 2 for BeiDou.
    const GpsSatellite& s = d.m_receiveData.satellites.table1.at(i);
    return {s.number, s.elevation, s.azimuth, s.snr, s.constellation};
}

} // namespace

// The C library's rules themselves are tested with platform/c_number; here what the record's
// narrower types add: ints and floats saturate or read 0 rather than overflow.
TEST(SentenceFields, NumbersFitTheRecordsTypes)
{
    // Leading blanks are skipped and reading stops at the first character that is no part of an
    // integer, here the point.
    EXPECT_EQ(devices::readInt(" 12.5abc"), 12);
    EXPECT_EQ(devices::readInt("99999999999999999999"), INT_MAX);
    EXPECT_EQ(devices::readInt("-99999999999"), INT_MIN);
    // The last field of a sentence still carries its "*" and checksum; the number ends before
    // them.
    EXPECT_DOUBLE_EQ(devices::readDouble("0.83*1F"), 0.83);
    // Out of range reads as 0 rather than infinity. 1e39 fits a double but not a float, whose
    // largest value is about 3.4e38.
    EXPECT_EQ(devices::readDouble("1e400"), 0.0);
    EXPECT_EQ(devices::readFloat("1e39"), 0.0f);
    EXPECT_EQ(devices::readFloat("-2.5"), -2.5f);
    EXPECT_EQ(devices::wholeNumber(-7.9), -7);
    // Converting a double that does not fit an int is undefined in C++, so the range has to be
    // checked before the cast.
    EXPECT_EQ(devices::wholeNumber(1e30), INT_MAX);
    EXPECT_EQ(devices::wholeNumber(-1e30), INT_MIN);
}

TEST(SentenceFields, MissingFieldsAreEmptyAndLateFieldsAreFound)
{
    // Three places hold fields 0 to 2. An empty field keeps its place, so "d" is field 3 and not
    // field 2.
    const devices::SentenceFields<3> f("$A,b,,d,e");
    EXPECT_EQ(f[0], "$A");
    EXPECT_EQ(f[1], "b");
    EXPECT_EQ(f[2], "");
    EXPECT_EQ(f[3], "d"); // beyond the array: scanned for
    EXPECT_EQ(f[4], "e");
    EXPECT_EQ(f[5], "");
    // An index far past the end must neither wrap nor read outside the text; it gives an empty
    // field like any other missing one.
    EXPECT_EQ(f[100000000000ULL], "");
    const devices::SentenceFields<8> g("$A,b");
    EXPECT_EQ(g[1], "b");
    EXPECT_EQ(g[2], "");
    EXPECT_EQ(g[9], "");
}

TEST(Nmea0183, CheckSum)
{
    // The sum is the XOR of the characters between "$" and "*". For this body the two commas
    // cancel and the rest gives hexadecimal 55, so the "00" put in its place below is wrong.
    const std::string good = nmea("GPGGA,1,2");
    struct Case {
        std::string line;
        bool pass;
    };
    const Case cases[] = {
        {good, true},
        {"\n" + good, true},                                       // text before "$" is not summed
        {good.substr(0, good.size() - 2) + "00", false},            // wrong sum
        {"$GPGSA,A,1,,,,,,,,,,,,,,,*1e", true},                     // lower-case hexadecimal
        {"$GPGSA,A,1,,,,,,,,,,,,,,,*1E\r", true},                   // reading stops at the first non-hex
        {"$GPGSA,A,1,,,,,,,,,,,,,,,", false},                       // no "*"
        {"GPGSA,A,1,,,,,,,,,,,,,,,*1E", false},                     // no "$"
        {"$", false},                                               // too short
        {"$*", true},                                               // nothing summed, nothing read: 0 == 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(CNMEA0183::CheckSum(c.line), c.pass) << c.line;
}

// The GP and GN talkers have kinds of their own for GGA and GSA but share one for GLL and RMC. The
// "$GPXXX" lines are taken without a checksum; the others need a right one.
TEST(Nmea0183, DispatchByWordInTableOrder)
{
    struct Case {
        std::string line;
        int kind;
    };
    const Case cases[] = {
        {nmea("GPGGA,120000,1,N,2,E,1"), CNMEA0183::kGga},
        {"\n" + nmea("GPGGA,120000,1,N,2,E,1"), CNMEA0183::kGga}, // as the port delivers it
        {nmea("GNGGA,120000,1,N,2,E,1"), CNMEA0183::kGnGga},
        {nmea("GPGGK,120000,010101,1,N,2,E,3"), CNMEA0183::kGgk},
        {nmea("GPGLL,1,N,2,E,120000"), CNMEA0183::kGll},
        {nmea("GNGLL,1,N,2,E,120000"), CNMEA0183::kGll},
        {nmea("GPGSA,A,3"), CNMEA0183::kGsa},
        {nmea("GNGSA,A,3"), CNMEA0183::kGnGsa},
        {nmea("GPGST,120000"), CNMEA0183::kGst},
        {nmea("GPGSV,1,1,0"), CNMEA0183::kGsv},
        {nmea("GLGSV,1,1,0"), CNMEA0183::kGlonassGsv},
        {nmea("BDGSV,1,1,0"), CNMEA0183::kBeidouGsv},
        {nmea("GBDGSV,1,1,0"), CNMEA0183::kBeidouGsv},
        {nmea("GPRMC,120000,A,1,N"), CNMEA0183::kRmc},
        {nmea("GNRMC,120000,A,1,N"), CNMEA0183::kRmc},
        {nmea("GPVTG,1,T"), CNMEA0183::kVtg},
        {nmea("GPZDA,120000,1,2,2024"), CNMEA0183::kZda},
        {nmea("GPRRE,0,1,2"), CNMEA0183::kRre},
        {"$GPXXX,no checksum at all", CNMEA0183::kReceiverInfo},
        {"$GPXXX,GPGGA,unchecked", CNMEA0183::kGga},        // a word of the table still wins
        {nmea("GPZDA,GPGGA"), CNMEA0183::kGga},             // the first word of the table decides
        {nmea("GNVTG,1,T"), CNMEA0183::kNone},              // talkers and words outside the table
        {nmea("GNZDA,120000,1,2,2024"), CNMEA0183::kNone},
        {nmea("GBGSV,1,1,0"), CNMEA0183::kNone},
        {nmea("GPHDT,1,T"), CNMEA0183::kNone},
        {"$GPGGA,120000,1,N,2,E,1*00", CNMEA0183::kNone}, // checksum fails
        {"", CNMEA0183::kNone},
    };
    for (const Case& c : cases) {
        // A new decoder for each row, so that no row depends on what an earlier one left behind.
        CNMEA0183 decoder;
        EXPECT_EQ(decoder.ParseSentence(c.line), c.kind) << c.line;
    }
}

TEST(Nmea0183, GgaFillsItsBlockAndWrongChecksumLeavesIt)
{
    CGpsData decoder;
    const std::string gga = nmea("GPGGA,123519.25,4807.038,N,01131.5,W,2,08,0.9,545.4,M,46.9,M,3.7,0012");
    ASSERT_EQ(decoder.ParseSentence("\n" + gga), CNMEA0183::kGga);
    // A reference into the decoder: the checks after later sentences see the block as it is then.
    const GpsGgaData& g = decoder.m_receiveData.gga;
    EXPECT_EQ(g.time.hour, 12);
    EXPECT_EQ(g.time.minute, 35);
    EXPECT_DOUBLE_EQ(g.time.seconds, 19.25);
    // Latitude is two digits of degrees and then minutes: 4807.038 is 48 degrees and 7.038
    // minutes, about 48.1173.
    EXPECT_DOUBLE_EQ(g.latitude, 48 + 7.038 / 60);
    EXPECT_EQ(g.ns, 'N');
    // Longitude has three digits of degrees: 01131.5 is 11 degrees and 31.5 minutes, 11.525. It
    // stays positive for west; the hemisphere is only in ew.
    EXPECT_DOUBLE_EQ(g.longitude, 11 + 31.5 / 60);
    EXPECT_EQ(g.ew, 'W');
    EXPECT_EQ(g.quality, 2);
    EXPECT_EQ(g.satellites, 8);
    // The value is read as a float and then widened, so it equals 0.9f and not the double 0.9. The
    // altitude is read as a double.
    EXPECT_EQ(g.hdop, static_cast<double>(0.9f));
    EXPECT_DOUBLE_EQ(g.altitude, 545.4);
    EXPECT_EQ(g.geoidSeparation, static_cast<double>(46.9f));
    // The age is a whole number: 3.7 is cut to 3, not rounded.
    EXPECT_EQ(g.differentialAge, 3);
    EXPECT_EQ(g.stationId.view(), "0012");
    EXPECT_EQ(g.valid, 1);
    EXPECT_EQ(decoder.m_strLastGga.view(), gga); // kept from its "$"

    // A damaged sentence and one without a position change nothing.
    const GpsGgaData before = g;
    EXPECT_EQ(decoder.ParseSentence("$GPGGA,000000,0000.000,S,00000.0,E,1,01,9,9,M,9,M,,*00"), 0);
    // The kind says which sentence was recognized, not that its values were taken: without a
    // latitude it is still kGga, while the damaged one above gives 0.
    EXPECT_EQ(decoder.ParseSentence(nmea("GPGGA,000000,,S,00000.0,E,1,01,9,9,M,9,M,,")), CNMEA0183::kGga);
    EXPECT_EQ(g.time.hour, before.time.hour);
    EXPECT_EQ(g.latitude, before.latitude);
    EXPECT_EQ(g.ns, before.ns);
    EXPECT_EQ(g.quality, before.quality);
}

// Both talkers write the same gga block, so the values may come from a later GN sentence than the
// text in m_strLastGga.
TEST(Nmea0183, OnlyGpsGgaIsKeptAsLastGgaText)
{
    CGpsData decoder;
    const std::string gp = nmea("GPGGA,010203,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,");
    const std::string gn = nmea("GNGGA,040506,4500.000,S,17000.000,E,4,12,0.6,14.2,M,1.8,M,,");
    ASSERT_EQ(decoder.ParseSentence(gp), CNMEA0183::kGga);
    ASSERT_EQ(decoder.ParseSentence(gn), CNMEA0183::kGnGga);
    EXPECT_EQ(decoder.m_receiveData.gga.time.hour, 4);
    EXPECT_EQ(decoder.m_receiveData.gga.ns, 'S');
    EXPECT_EQ(decoder.m_receiveData.gga.quality, 4);
    EXPECT_EQ(decoder.m_strLastGga.view(), gp);

    // Texts a device makes longer than their buffers are cut to them.
    const std::string longGga = nmea("GPGGA,010203,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"
                                     "STATION-ID-FAR-TOO-LONG," + std::string(600, '0'));
    ASSERT_EQ(decoder.ParseSentence(longGga), CNMEA0183::kGga);
    // The first 15 characters remain. The long text must not spill into the fields next to it.
    EXPECT_EQ(decoder.m_receiveData.gga.stationId.view(), "STATION-ID-FAR-");
    EXPECT_EQ(decoder.m_strLastGga.view(), longGga.substr(0, CGpsData::kLastGgaCapacity));
}

// One sentence per row and the block it must leave behind.
TEST(Nmea0183, SentenceBlocks)
{
    // One decoder serves all rows, and a block keeps its values until a sentence replaces them.
    // The rows that expect old values rely on the sentence just before them.
    CNMEA0183 d;
    const GpsReceiveData& r = d.m_receiveData;

    // The numbers compared with are the sentence kinds: 6 is what the dispatch test calls kRmc.
    // The date 150324 is day, month and two digits of the year, with 2000 added.
    ASSERT_EQ(d.ParseSentence(nmea("GPRMC,225446.5,A,4916.45,N,12311.12,W,000.5,054.7,150324,020.3,E")), 6);
    EXPECT_EQ(r.rmc.time.hour, 22);
    EXPECT_EQ(r.rmc.time.minute, 54);
    EXPECT_DOUBLE_EQ(r.rmc.time.seconds, 46.5);
    EXPECT_EQ(r.rmc.status, 'A');
    EXPECT_DOUBLE_EQ(r.rmc.latitude, 49 + 16.45 / 60);
    EXPECT_EQ(r.rmc.ew, 'W');
    EXPECT_DOUBLE_EQ(r.rmc.speedKnots, 0.5);
    EXPECT_DOUBLE_EQ(r.rmc.course, 54.7);
    EXPECT_EQ(r.rmc.day, 15);
    EXPECT_EQ(r.rmc.month, 3);
    EXPECT_EQ(r.rmc.year, 2024);
    EXPECT_EQ(r.rmc.valid, 1);
    // Without a status the sentence is recognized but not stored, so the day stays 15 and does not
    // become 1.
    ASSERT_EQ(d.ParseSentence(nmea("GPRMC,010101,,4916.45,N,12311.12,W,,,010100")), 6); // no status
    EXPECT_EQ(r.rmc.day, 15);

    ASSERT_EQ(d.ParseSentence(nmea("GPGLL,4916.45,S,12311.12,E,225444.25,A")), 2);
    EXPECT_DOUBLE_EQ(r.gll.latitude, 49 + 16.45 / 60);
    EXPECT_EQ(r.gll.ns, 'S');
    EXPECT_DOUBLE_EQ(r.gll.longitude, 123 + 11.12 / 60);
    EXPECT_EQ(r.gll.ew, 'E');
    EXPECT_DOUBLE_EQ(r.gll.time.seconds, 44.25);
    EXPECT_EQ(r.gll.valid, 1);

    ASSERT_EQ(d.ParseSentence(nmea("GPVTG,054.7,T,034.4,M,005.5,N,010.2,K")), 7);
    // The courses are floats and the speeds doubles, hence the two ways of comparing. The letters
    // between the numbers take up fields of their own.
    EXPECT_EQ(r.vtg.courseTrue, 54.7f);
    EXPECT_EQ(r.vtg.courseMagnetic, 34.4f);
    EXPECT_DOUBLE_EQ(r.vtg.speedKnots, 5.5);
    EXPECT_DOUBLE_EQ(r.vtg.speedKmh, 10.2);

    ASSERT_EQ(d.ParseSentence(nmea("GPZDA,201530.00,04,07,2002,00,00")), 8);
    EXPECT_EQ(r.zda.time.hour, 20);
    EXPECT_EQ(r.zda.day, 4);
    EXPECT_EQ(r.zda.month, 7);
    EXPECT_EQ(r.zda.year, 2002);
    ASSERT_EQ(d.ParseSentence(nmea("GPZDA,,05,08,2003,00,00")), 8); // no time: the date is not taken
    EXPECT_EQ(r.zda.day, 4);
    EXPECT_EQ(r.zda.month, 7);
    EXPECT_EQ(r.zda.year, 2002);

    // Twelve satellite places follow the mode, and an empty one reads as 0 without moving the
    // rest: 24 stays in place 7. The three DOP values come after all twelve.
    ASSERT_EQ(d.ParseSentence(nmea("GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1")), 3);
    EXPECT_EQ(r.gsa.fixMode, 3);
    EXPECT_EQ(r.gsa.satellites[0], 4);
    EXPECT_EQ(r.gsa.satellites[2], 0);
    EXPECT_EQ(r.gsa.satellites[7], 24);
    EXPECT_DOUBLE_EQ(r.gsa.pdop, 2.5);
    EXPECT_DOUBLE_EQ(r.gsa.hdop, 1.3);
    EXPECT_DOUBLE_EQ(r.gsa.vdop, 2.1); // read up to the "*"
    // The GN form fills the same block. It has one more field at the end, so here the VDOP ends at
    // a comma.
    ASSERT_EQ(d.ParseSentence(nmea("GNGSA,A,2,01,,,,,,,,,,,,3.5,2.5,1.5,1")), 24);
    EXPECT_EQ(r.gsa.fixMode, 2);
    EXPECT_DOUBLE_EQ(r.gsa.vdop, 1.5);

    ASSERT_EQ(d.ParseSentence(nmea("GPGST,024603.00,3.2,6.6,4.7,47.3,5.8,5.6,22.0")), 4);
    EXPECT_EQ(r.gst.time.minute, 46);
    EXPECT_DOUBLE_EQ(r.gst.rms, 3.2);
    EXPECT_DOUBLE_EQ(r.gst.semiMajor, 6.6);
    EXPECT_DOUBLE_EQ(r.gst.semiMinor, 4.7);
    EXPECT_DOUBLE_EQ(r.gst.orientation, 47.3);
    EXPECT_DOUBLE_EQ(r.gst.latitudeSigma, 5.8);
    EXPECT_DOUBLE_EQ(r.gst.longitudeSigma, 5.6);
    EXPECT_DOUBLE_EQ(r.gst.altitudeSigma, 22.0);

    ASSERT_EQ(d.ParseSentence(nmea("GPGGK,102939.00,5000.97323841,N,00827.62010742,E,3,09,1.9,EHT150.790,M,x")), 18);
    EXPECT_DOUBLE_EQ(r.ggk.latitude, 50 + 0.97323841 / 60);
    EXPECT_EQ(r.ggk.ns, 'N');
    EXPECT_DOUBLE_EQ(r.ggk.longitude, 8 + 27.62010742 / 60);
    EXPECT_EQ(r.ggk.quality, 3);
    EXPECT_EQ(r.ggk.satellites, 9);
    EXPECT_EQ(r.ggk.dop, static_cast<double>(1.9f));
    // The height is read past the letters "EHT" in front of it.
    EXPECT_DOUBLE_EQ(r.ggk.height, 150.79);
    EXPECT_EQ(r.ggk.trailer.view(), "x*"); // field 11 up to and including its "*"
    // A missing trailer empties the stored one; otherwise "x*" from the sentence before would
    // remain.
    ASSERT_EQ(d.ParseSentence(nmea("GPGGK,102940.00,5000.9,N,00827.6,E,3,09,1.9,EHT150.790,M")), 18);
    EXPECT_EQ(r.ggk.trailer.view(), ""); // no field 11
}

TEST(Nmea0183, RreCountsAreBoundedByTheResidualTable)
{
    CNMEA0183 d;
    const GpsRreData& rre = d.m_receiveData.rre;

    // Field 1 is the count n, then come n pairs of satellite number and residual, then the two
    // errors in fields 2n + 2 and 2n + 3. With n = 2 the residuals are fields 3 and 5 and the
    // errors fields 6 and 7.
    ASSERT_EQ(d.ParseSentence(nmea("GPRRE,2,5,-3.7,12,4.9,1.5,2.5")), 20);
    EXPECT_EQ(rre.satellites, 2);
    EXPECT_EQ(rre.residuals[0], -3); // field 3, cut toward zero
    EXPECT_EQ(rre.residuals[1], 4);  // field 5
    EXPECT_EQ(rre.horizontalError, 1.5f);
    EXPECT_EQ(rre.verticalError, 2.5f);

    // 50 satellites: 48 residuals kept, the errors still after the 50th pair.
    std::string body = "GPRRE,50";
    for (int k = 0; k < 50; ++k)
        body += "," + std::to_string(k + 1) + "," + std::to_string(k + 100);
    // The errors are found with the sent count of 50, in fields 102 and 103, although only 48 is
    // stored. With 48 they would be read from the 49th pair. The last kept residual is 100 + 47 =
    // 147.
    ASSERT_EQ(d.ParseSentence(nmea(body + ",7.5,8.5")), 20);
    EXPECT_EQ(rre.satellites, 48);
    EXPECT_EQ(rre.residuals[47], 147);
    EXPECT_EQ(rre.horizontalError, 7.5f);
    EXPECT_EQ(rre.verticalError, 8.5f);

    // Counts the sentence cannot hold: nothing is read outside it.
    ASSERT_EQ(d.ParseSentence(nmea("GPRRE,2147483647,1,2")), 20);
    EXPECT_EQ(rre.satellites, 48);
    EXPECT_EQ(rre.horizontalError, 0.0f);
    ASSERT_EQ(d.ParseSentence(nmea("GPRRE,-5,1,2,3")), 20);
    EXPECT_EQ(rre.satellites, 0);
    EXPECT_EQ(rre.horizontalError, 1.0f); // taken as no satellites: fields 2 and 3
    EXPECT_EQ(rre.verticalError, 2.0f);
}

TEST(Nmea0183, GpsGsvGroup)
{
    CNMEA0183 d;
    const GpsSatelliteData& sats = d.m_receiveData.satellites;
    // Message m fills four entries from 4 * (m - 1), so message 2 starts at entry 4. Satellite 30
    // is put there to give the next message 1 something to clear.
    ASSERT_EQ(d.ParseSentence(nmea("GPGSV,2,2,9,30,1,2,3")), 5);
    ASSERT_EQ(entry(d, 4), (std::array<int, 5>{30, 1, 2, 3, 0}));

    ASSERT_EQ(d.ParseSentence(nmea("GPGSV,3,1,11,01,10,100,40,02,20,200,41,03,30,300,42,04,40,301,43")), 5);
    EXPECT_EQ(entry(d, 4)[0], 0); // message 1 clears the table
    EXPECT_EQ(entry(d, 3), (std::array<int, 5>{4, 40, 301, 43, 0}));
    // Satellite 5 has an empty signal field, which is stored as 0; the satellites after it keep
    // their places.
    ASSERT_EQ(d.ParseSentence(nmea("GPGSV,3,2,11,05,11,101,,06,21,201,31,07,31,302,32,08,41,303,33")), 5);
    ASSERT_EQ(d.ParseSentence(nmea("GPGSV,3,3,11,09,12,102,44,10,22,202,45,11,32,303,46")), 5);
    EXPECT_EQ(entry(d, 4), (std::array<int, 5>{5, 11, 101, 0, 0}));
    EXPECT_EQ(entry(d, 10), (std::array<int, 5>{11, 32, 303, 46, 0}));
    EXPECT_EQ(entry(d, 11), (std::array<int, 5>{0, 0, 0, 0, 0})); // a short message fills zeros
    EXPECT_EQ(sats.inView, 11);
    EXPECT_EQ(sats.valid, 1);
    // The group's message count, field 1 of the sentence, and not the number of satellites.
    EXPECT_EQ(d.m_nGpsGsvCount, 3);

    // Message 7 has no place in the table and changes nothing.
    const GpsSatelliteData before = sats;
    // A GPS group has room for six messages, entries 0 to 23; a seventh would start at entry 24.
    // It is still recognized as kind 5.
    ASSERT_EQ(d.ParseSentence(nmea("GPGSV,7,7,27,25,1,2,3")), 5);
    EXPECT_EQ(sats.inView, before.inView);
    EXPECT_EQ(d.m_nGpsGsvCount, 3);
    for (std::size_t i = 0; i < sats.table1.size(); ++i)
        EXPECT_EQ(entry(d, i)[0], before.table1[i].number) << i;
}

TEST(Nmea0183, GroupsOverwriteOrFollowEachOtherByReceiverType)
{
    const std::string gps[] = {nmea("GPGSV,3,1,12,01,1,1,1,02,1,1,1,03,1,1,1,04,1,1,1"),
                               nmea("GPGSV,3,2,12,05,1,1,1,06,1,1,1,07,1,1,1,08,1,1,1"),
                               nmea("GPGSV,3,3,12,09,1,1,1,10,1,1,1,11,1,1,1,12,1,1,1")};
    const std::string glonass1 = nmea("GLGSV,2,1,8,65,5,6,7,66,5,6,7,67,5,6,7,68,5,6,7");
    const std::string glonass2 = nmea("GLGSV,2,2,8,69,5,6,7");
    const std::string beidou1 = nmea("BDGSV,1,1,2,201,8,9,10,202,8,9,10");

    // An ordinary receiver: every group writes from entry 0 on, the last message wins.
    CNMEA0183 plain;
    for (const std::string& s : gps)
        plain.ParseSentence(s);
    plain.ParseSentence(glonass1);
    // The GLONASS message replaces entries 0 to 3 only, so entry 4 still holds GPS satellite 5.
    EXPECT_EQ(entry(plain, 0), (std::array<int, 5>{65, 5, 6, 7, 1}));
    EXPECT_EQ(entry(plain, 4)[0], 5);
    plain.ParseSentence(beidou1);
    EXPECT_EQ(entry(plain, 0), (std::array<int, 5>{201, 8, 9, 10, 2}));
    EXPECT_EQ(entry(plain, 2)[0], 0);
    // On an ordinary receiver the GLONASS sentences leave this count at its starting value, 8.
    EXPECT_EQ(plain.m_nGpsGlonassGsvCount, 8);

    // An OEM-V: GLONASS after the 3 GPS messages, BeiDou after both groups.
    CNMEA0183 oemv;
    // Field 5 naming an OEM-V switches the decoder to placing the groups one after another. It has
    // to come before the satellite sentences, since it does not move entries already written.
    EXPECT_EQ(oemv.ParseSentence("$GPXXX,1,2,3,4,OEM-V3 receiver"), CNMEA0183::kReceiverInfo);
    ASSERT_EQ(oemv.m_bOemV, 1);
    for (const std::string& s : gps)
        oemv.ParseSentence(s);
    // The slot is GPS messages - 1 + message number: 3 - 1 + 1 = 3, and four entries to a slot
    // make it entry 12.
    oemv.ParseSentence(glonass1);
    EXPECT_EQ(entry(oemv, 11)[0], 12);
    EXPECT_EQ(entry(oemv, 12), (std::array<int, 5>{65, 5, 6, 7, 1}));
    EXPECT_EQ(entry(oemv, 15), (std::array<int, 5>{68, 5, 6, 7, 1}));
    oemv.ParseSentence(glonass2);
    EXPECT_EQ(entry(oemv, 16), (std::array<int, 5>{69, 5, 6, 7, 1}));
    // 3 GPS and 2 GLONASS messages. BeiDou message 1 therefore goes to slot 5 - 1 + 1 = 5, entry
    // 20.
    EXPECT_EQ(oemv.m_nGpsGlonassGsvCount, 5);
    oemv.ParseSentence(beidou1);
    EXPECT_EQ(entry(oemv, 20), (std::array<int, 5>{201, 8, 9, 10, 2}));
    EXPECT_EQ(entry(oemv, 16)[0], 69);
    // The count belongs to the group decoded last; it is not the sum over the three groups.
    EXPECT_EQ(oemv.m_receiveData.satellites.inView, 2);
}

// Message numbers and counts a device can send that would point outside the table: each message
// either lands inside its group's slots or changes nothing.
TEST(Nmea0183, GsvNeverLeavesTheTable)
{
    struct Case {
        const char* gpsCount; // sets the GPS message count through a taken GPS message 1
        std::string sentence;
        int firstEntry;       // -1: ignored
    };
    // GPS and GLONASS messages may use slots 0 to 5, BeiDou ones up to slot 9, with four entries
    // each. BeiDou message 2 gets slot 8 - 1 + 2 = 9, entry 36, and message 3 would need slot 10.
    // The rows near the int limits need a sum that cannot overflow: 2147483647 - 1 - 2147483641 is
    // exactly 5.
    const Case cases[] = {
        {"3", nmea("GPGSV,3,0,1,99,1,1,1"), -1},
        {"3", nmea("GPGSV,3,-1,1,99,1,1,1"), -1},
        {"3", nmea("GPGSV,3,6,1,99,1,1,1"), 20},
        {"3", nmea("GPGSV,3,2147483647,1,99,1,1,1"), -1},
        {"3", nmea("GPGSV,3,-2147483648,1,99,1,1,1"), -1},
        {"3", nmea("GLGSV,3,3,1,99,1,1,1"), 20},                   // 3 - 1 + 3 = slot 5
        {"3", nmea("GLGSV,3,4,1,99,1,1,1"), -1},
        {"2147483647", nmea("GLGSV,3,1,1,99,1,1,1"), -1},
        {"2147483647", nmea("GLGSV,3,-2147483641,1,99,1,1,1"), 20}, // wraps nothing: slot 5
        {"-2147483648", nmea("GLGSV,3,1,1,99,1,1,1"), -1},
        {"-5", nmea("GLGSV,3,6,1,99,1,1,1"), 0},
        {"3", nmea("BDGSV,9,2,1,99,1,1,1"), 36},                   // the initial GPS+GLONASS count is 8
        {"3", nmea("BDGSV,9,3,1,99,1,1,1"), -1},
        {"3", nmea("BDGSV,9,2147483647,1,99,1,1,1"), -1},
    };
    for (const Case& c : cases) {
        CNMEA0183 d;
        // Only an OEM-V adds the earlier groups' counts to the message number; without this line
        // the GLONASS and BeiDou rows would not test them.
        d.ParseSentence("$GPXXX,,,,,OEM-V");
        // It carries no satellites, so it sets the count and leaves the table without a 99.
        d.ParseSentence(nmea(std::string("GPGSV,") + c.gpsCount + ",1,0"));
        // An ignored message still returns its kind, so the result cannot show whether it was
        // stored; the search for satellite 99 does.
        ASSERT_NE(d.ParseSentence(c.sentence), 0) << c.sentence;
        int found = -1;
        for (std::size_t i = 0; i < d.m_receiveData.satellites.table1.size(); ++i) {
            if (entry(d, i)[0] == 99) {
                found = static_cast<int>(i);
                break;
            }
        }
        // Only the first entry with 99 is compared, and -1 remains when the whole table has none.
        EXPECT_EQ(found, c.firstEntry) << c.gpsCount << " " << c.sentence;
    }
}
