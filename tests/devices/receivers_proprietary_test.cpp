// The proprietary sentences and NovAtel ASCII logs of CGpsData, as a table of lines and decoded
// values, and the CRC rules of the ASCII logs.
#include <gtest/gtest.h>

#include "devices/gps_data.h"
#include "devices/novatel_crc.h"

#include <functional>

namespace {

// Logs with their CRCs as a receiver computes them.
const std::string kBestposNarrowInt =
    "#BESTPOSA,COM1,0,55.0,FINESTEERING,1419,336208.600,00000040,6145,2724;SOL_COMPUTED,NARROW_INT,"
    "51.11636418888,-114.03832502118,1064.9520,-16.2712,WGS84,0.0161,0.0141,0.0315,\"AAAA\",1.000,2.500,"
    "19,18,18,18,0,06,0,33*26dacb13";
// Southern latitude, L1_FIXED as position type, second 0 of the week and an empty quoted station
// id, which must decode to an empty text without its quotes.
const std::string kBestposL1Fixed =
    "#BESTPOSA,COM1,0,55.0,FINESTEERING,1419,0.000,00000040,6145,2724;SOL_COMPUTED,L1_FIXED,-33.5,151.25,"
    "10.0,1.0,WGS84,1,2,3,\"\",0,0,1,1,1,1,0,0,0,0*75d65754";
// Its CRC, 0a80066a, begins with a zero digit.
const std::string kBestposPropagatedBody =
    "#BESTPOSA,COM1,0,55.0,FINESTEERING,1419,0.000,00000040,6145,2724;SOL_COMPUTED,PROPAGATED,1,2,3,4,"
    "WGS84,1,2,3,\"\",0,0,1,1,1,1,0,0,0,0*";
// The heading is the second number after NARROW_INT, 160.43; the number before it, 12.80, must not
// be taken for it.
const std::string kHeading =
    "#HEADINGA,COM1,0,66.5,FINESTEERING,1544,340322.000,00000000,9d28,3663;SOL_COMPUTED,NARROW_INT,"
    "12.801044464,160.432525635,-0.015716553,0.0,0.018702479,0.011530312,\"AAAA\",13,10,10,0,0,00,0,11*ed7eb286";
// The three coordinates follow the status word, and the quoted station id is the last field before
// the star.
const std::string kRefStation =
    "#REFSTATIONA,COM1,0,75.0,FINESTEERING,1544,340988.000,00000000,4e46,3663;00000000,-1634531.5683,"
    "-3664618.0326,4942496.3270,0,RTCAOBS,\"AAAA\"*332b9835";

// One row of the decoder table: the line goes to a new decoder, kind is the expected return value
// of ParseSentence, and check looks at the record afterwards. Kind and stored data are separate
// results, since a log with a bad CRC still returns its kind.
struct LineCase {
    const char* name;
    std::string line;
    int kind;
    std::function<void(const GpsReceiveData&)> check;
};

} // namespace

// The starting value 0 and the missing final inversion set this CRC apart from the common CRC-32,
// so a standard library routine would give a different value for the same text.
TEST(ProprietaryCrc, Crc32MatchesTheReferenceCheckValue)
{
    // CRC-32 with polynomial 0xEDB88320, initial value 0, no final inversion, of "123456789".
    EXPECT_EQ(devices::novatelCrc32(std::string_view("123456789")), 0x2DFD2D88u);
    // One step runs a single byte value through eight shifts. For 1 this gives the second entry of
    // the usual CRC-32 lookup table, which checks the polynomial apart from the loop over the
    // text.
    EXPECT_EQ(Crc32Step(1), 0x77073096u);
}

// The digits after the star are compared as a number, not as text: a80066a equals 0a80066a, and
// upper case is the same value. A search for the digits inside the line would also accept 1a80066a
// or a ninth digit, and those rows must fail.
TEST(ProprietaryCrc, ComparesTheWholeValue)
{
    // The body constant already ends with the star, so each row built from it adds just the
    // digits. The last two rows have no usable span to compute a CRC over: one lacks the hash, the
    // other has its star before the hash.
    struct Case { std::string line; bool pass; };
    const Case cases[] = {
        {kBestposNarrowInt, true},
        {kBestposPropagatedBody + "0a80066a", true},
        {kBestposPropagatedBody + "0A80066A", true},   // upper case
        {kBestposPropagatedBody + "a80066a", true},    // leading zero left out
        {kBestposPropagatedBody + "1a80066a", false},  // holds the digits, is another value
        {kBestposPropagatedBody + "0a80066a0", false}, // nine digits
        {kBestposPropagatedBody + "0a80066b", false},
        {kBestposPropagatedBody, false},               // no CRC
        {"BESTPOSA,no hash*0a80066a", false},
        {"*12#BESTPOSA", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CGpsData::CheckAsciiLogCrc(c.line), c.pass) << c.line;
}

// Return values belong to the word found in the line, not to the success of decoding: 9 for
// BESTPOSA with a good or a bad CRC, 28 for HEADINGA, 10 for REFSTATIONA, and 0 when no word is
// known. JRTK 17 and 18 both return 17 although they fill different values.
TEST(ProprietaryDecoder, TableOfLines)
{
    // Lines beginning with a hash must pass their CRC before anything is stored. The bad-CRC rows
    // change one last digit and then expect the valid or have-data flag to be still 0.
    const LineCase cases[] = {
        {"bestpos narrow int", "\n" + kBestposNarrowInt, 9, [](const GpsReceiveData& r) {
             EXPECT_EQ(r.bestpos.valid, 1);
             // The numeric code and the display text are both derived from the word NARROW_INT in
             // the log; the log itself carries no number for it.
             EXPECT_EQ(r.bestpos.positionType, 10);
             EXPECT_EQ(r.bestpos.positionTypeText, "固定解");
             // The time of day comes from the seconds of the week: 336208.6 less three days of
             // 86400 leaves 77008.6, which is 21 h 23 min 28.6 s. The fraction is dropped, and no
             // leap seconds are taken off.
             EXPECT_EQ(r.bestpos.time.hour, 21);
             EXPECT_EQ(r.bestpos.time.minute, 23);
             EXPECT_EQ(r.bestpos.time.seconds, 28);
             EXPECT_DOUBLE_EQ(r.bestpos.latitude, 51.11636418888);
             EXPECT_DOUBLE_EQ(r.bestpos.longitude, -114.03832502118);
             EXPECT_DOUBLE_EQ(r.bestpos.height, 1064.9520);
             EXPECT_DOUBLE_EQ(r.bestpos.undulation, -16.2712);
             EXPECT_DOUBLE_EQ(r.bestpos.latitudeSigma, 0.0161);
             EXPECT_DOUBLE_EQ(r.bestpos.heightSigma, 0.0315);
             // The quotes around the id are removed.
             EXPECT_EQ(r.bestpos.stationId, "AAAA");
             EXPECT_DOUBLE_EQ(r.bestpos.differentialAge, 1.0);
             EXPECT_DOUBLE_EQ(r.bestpos.solutionAge, 2.5);
             EXPECT_EQ(r.bestpos.satellites, 0); // not set by this log
         }},
        {"bestpos L1 fixed", kBestposL1Fixed, 9, [](const GpsReceiveData& r) {
             // L1_FIXED has its own code and text, so it stays distinct from the narrow-integer
             // solution with code 10.
             EXPECT_EQ(r.bestpos.positionType, 12);
             EXPECT_EQ(r.bestpos.positionTypeText, "单频固定");
             EXPECT_EQ(r.bestpos.stationId, "");
         }},
        {"bestpos propagated", kBestposPropagatedBody + "0a80066a", 9, [](const GpsReceiveData& r) {
             // PROPAGATED falls to code 0 and its text, although the log itself passes its CRC and
             // is decoded.
             EXPECT_EQ(r.bestpos.positionType, 0);
             EXPECT_EQ(r.bestpos.positionTypeText, "无效解");
         }},
        {"bestpos bad crc", kBestposPropagatedBody + "0a80066b", 9,
         [](const GpsReceiveData& r) { EXPECT_EQ(r.bestpos.valid, 0); }},
        {"heading log", kHeading, 28, [](const GpsReceiveData& r) {
             // Compared as a float because the record stores the heading in single precision; the
             // log's twelve digits do not survive.
             EXPECT_FLOAT_EQ(r.heading.heading, 160.432525635f);
             EXPECT_EQ(r.heading.valid, 1);
         }},
        {"refstation", kRefStation, 10, [](const GpsReceiveData& r) {
             EXPECT_DOUBLE_EQ(r.refStation.x, -1634531.5683);
             EXPECT_DOUBLE_EQ(r.refStation.y, -3664618.0326);
             EXPECT_DOUBLE_EQ(r.refStation.z, 4942496.3270);
             EXPECT_EQ(r.refStation.stationType, "RTCAOBS");
             EXPECT_EQ(r.refStation.stationId, "AAAA");
             EXPECT_EQ(r.refStation.haveData, 1);
             // The first station data held is no change, since there is no earlier position to
             // compare it with.
             EXPECT_EQ(r.refStation.changed, 0);
         }},
        {"heading log bad crc", kHeading.substr(0, kHeading.size() - 1) + "7", 28,
         [](const GpsReceiveData& r) { EXPECT_EQ(r.heading.valid, 0); }},
        {"refstation bad crc", kRefStation.substr(0, kRefStation.size() - 1) + "6", 10,
         [](const GpsReceiveData& r) { EXPECT_EQ(r.refStation.haveData, 0); }},
        {"navpos", "#NAVPOSA,whatever", 11, [](const GpsReceiveData&) {}},
        {"beacon channel status", "$PCSI,CS0,PXXX-0.1,0001,305.5,D,200,0,45,18,0,0,0,0,0*00", 13,
         [](const GpsReceiveData& r) {
             // Strength and noise ratio are the two fields after "200,0", whereas frequency and
             // bit rate stand before them, so the order here is not the order in the line.
             EXPECT_EQ(r.beaconCs.signalStrength, 45);
             EXPECT_EQ(r.beaconCs.snr, 18);
             EXPECT_FLOAT_EQ(r.beaconCs.frequency, 305.5f);
             EXPECT_EQ(r.beaconCs.bitRate, 200);
         }},
        {"beacon signal status", "$CRMSS,52,21,313.5,100*4A", 14, [](const GpsReceiveData& r) {
             // Unlike the channel status line, this one gives strength and ratio first and the
             // frequency and bit rate after them.
             EXPECT_EQ(r.beaconRmss.signalStrength, 52);
             EXPECT_EQ(r.beaconRmss.snr, 21);
             EXPECT_FLOAT_EQ(r.beaconRmss.frequency, 313.5f);
             EXPECT_EQ(r.beaconRmss.bitRate, 100);
         }},
        {"attitude", "$PSAT,HPR,123519.00,245.5,-1.25,0.5,N*3C", 15, [](const GpsReceiveData& r) {
             // Heading and pitch follow the time field. The next row has the same pitch but
             // heading 0 and must come out as not valid, so the heading alone decides validity
             // there.
             EXPECT_FLOAT_EQ(r.attitude.heading, 245.5f);
             EXPECT_FLOAT_EQ(r.attitude.pitch, -1.25f);
             EXPECT_EQ(r.attitude.valid, 1);
         }},
        {"attitude without heading", "$PSAT,HPR,123519.00,0,-1.25,0.5,N*3C", 15,
         [](const GpsReceiveData& r) { EXPECT_EQ(r.attitude.valid, 0); }},
        {"HEHDT", "$HEHDT,123.4,T*22", 16, [](const GpsReceiveData& r) {
             // HEHDT fills the same heading block as the GPHDT, GNHDT and HEADINGA lines but
             // returns 16 where the other two HDT words return 21.
             EXPECT_FLOAT_EQ(r.heading.heading, 123.4f);
             EXPECT_EQ(r.heading.valid, 1);
         }},
        {"GPHDT", "$GPHDT,359.99,T*00", 21, [](const GpsReceiveData& r) {
             EXPECT_FLOAT_EQ(r.heading.heading, 359.99f);
         }},
        {"GNHDT zero", "$GNHDT,0.0,T*00", 21, [](const GpsReceiveData& r) {
             EXPECT_EQ(r.heading.heading, 0.0f);
             // A heading of exactly 0 counts as no heading: the value is stored and the flag stays
             // 0.
             EXPECT_EQ(r.heading.valid, 0);
         }},
        {"JRTK 17", "$>JRTK,17,30.5,114.25,21.5*00", 17, [](const GpsReceiveData& r) {
             EXPECT_DOUBLE_EQ(r.baseValues.value1, 30.5);
             EXPECT_DOUBLE_EQ(r.baseValues.value2, 114.25);
             EXPECT_DOUBLE_EQ(r.baseValues.value3, 21.5);
             EXPECT_EQ(r.baseValues.haveData, 1);
             EXPECT_EQ(r.baseValues.changed, 0);
         }},
        {"JRTK 18", "$>JRTK,18,1234.5*00", 17,
         [](const GpsReceiveData& r) { EXPECT_DOUBLE_EQ(r.baseValues.distance, 1234.5); }},
        {"PTNL south west", "$PTNL,PJK,123519.00,031524,3030.0000,S,11415.0000,W,EHT21.500,3,09,0.9,M*00", 26,
         [](const GpsReceiveData& r) {
             // 3030.0000 is 30 degrees and 30 minutes, so 30.5, and the S makes it negative. In
             // the same way 11415.0000 with W becomes -114.25.
             EXPECT_DOUBLE_EQ(r.basePosition.latitude, -30.5);
             EXPECT_DOUBLE_EQ(r.basePosition.longitude, -114.25);
             // The letters EHT in front of the number are skipped.
             EXPECT_DOUBLE_EQ(r.basePosition.height, 21.5);
             EXPECT_EQ(r.basePosition.haveData, 1);
         }},
        {"first word wins", kBestposNarrowInt + "$PTNL", 9, [](const GpsReceiveData& r) {
             // The trailing word does not spoil the CRC, because the run of hex digits ends at the
             // dollar sign, and it does not turn the line into a PTNL sentence.
             EXPECT_EQ(r.bestpos.valid, 1);
             EXPECT_EQ(r.basePosition.haveData, 0);
         }},
        {"nothing", "$GPXYZ,1,2,3*00", 0, [](const GpsReceiveData&) {}},
    };
    // A new decoder for each row keeps the flags set by one line from passing the check of the
    // next.
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        CGpsData decoder;
        EXPECT_EQ(decoder.ParseSentence(c.line), c.kind);
        c.check(decoder.m_receiveData);
    }
}

// The changed flag compares new values with those already held. The first JRTK line has nothing to
// compare with, the second repeats it, and just the third, with 3.5 in place of 3, raises the
// flag.
TEST(ProprietaryDecoder, ChangedFlagsOfTheBasePositions)
{
    CGpsData d;
    // A reference to the live record, so the checks below see the result of each later parse.
    const GpsBaseValuesData& base = d.m_receiveData.baseValues;
    d.ParseSentence("$>JRTK,17,1,2,3");
    EXPECT_EQ(base.haveData, 1);
    EXPECT_EQ(base.changed, 0);
    d.ParseSentence("$>JRTK,17,1,2,3");
    EXPECT_EQ(base.changed, 0);
    d.ParseSentence("$>JRTK,17,1,2,3.5");
    EXPECT_EQ(base.changed, 1);

    // The reference-station log: a moved base sets changed once data is held.
    d.ParseSentence(kRefStation);
    EXPECT_EQ(d.m_receiveData.refStation.changed, 0);
    d.ParseSentence(kRefStation);
    EXPECT_EQ(d.m_receiveData.refStation.changed, 0);
    // Altering the held coordinate has the same effect as a moved station: the unchanged log now
    // differs from what the record holds. This avoids a second log with its own CRC.
    d.m_receiveData.refStation.x = 0;
    d.ParseSentence(kRefStation);
    EXPECT_EQ(d.m_receiveData.refStation.changed, 1);
}

// ParseSentence offers a line to the standard decoder first and to the proprietary one when that
// returns 0.
TEST(ProprietaryDecoder, StandardSentencesStayWithTheStandardDecoder)
{
    CGpsData d;
    EXPECT_EQ(d.ParseSentence("\n$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47"), 1);
    // The text is kept without the leading newline, starting at the dollar sign.
    EXPECT_EQ(d.m_strLastGga, "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47");
    // A standard sentence with a wrong checksum reaches the proprietary decoder, which takes nothing.
    EXPECT_EQ(d.ParseSentence("$GPGGA,123520,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*48"), 0);
    // The rejected sentence has second 20, so 19 shows that the earlier fix is untouched.
    EXPECT_EQ(d.m_receiveData.gga.time.seconds, 19.0);
}
