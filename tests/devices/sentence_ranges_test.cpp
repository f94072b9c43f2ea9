// Sentences that pass their checksum but hold an impossible value, and sentences the decoder
// declines (nothing to say, a failed CRC): the decoder takes none of them and keeps what it had.
#include "devices/gps_data.h"
#include "devices/novatel_crc.h"

#include "sentence_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using testsentences::nmea;

// "#" + body + "*" + its CRC: a NovAtel ASCII log that passes its CRC test.
std::string novatel(std::string_view body)
{
    // Room for the star, eight hex digits and the closing zero, ten characters in all.
    char crc[12];
    // The CRC covers the text between the hash and the star, without either of them. The fixed
    // width of eight keeps leading zeros.
    std::snprintf(crc, sizeof crc, "*%08x", devices::novatelCrc32(body));
    return "#" + std::string(body) + crc;
}

// A GPGGA sentence in which just time, position and altitude vary. Hemispheres, fix quality 1 and
// the other fields stay good, so a refusal can be traced to the argument under test. Latitude is
// written as degrees and minutes, ddmm.mmm, and longitude as dddmm.mmm.
std::string gga(std::string_view time, std::string_view lat, std::string_view lon, std::string_view altitude = "545.4")
{
    return nmea("GPGGA," + std::string(time) + "," + std::string(lat) + ",N," + std::string(lon) + ",E,1,08,0.9," +
                std::string(altitude) + ",M,46.9,M,,");
}

// A BESTPOSA log with a matching CRC, so that a refusal comes from the values and not from the
// checksum. Here latitude and longitude are signed decimal degrees, unlike the degrees and minutes
// of the gga helper.
std::string bestpos(std::string_view secondsOfWeek, std::string_view lat, std::string_view lon)
{
    return novatel("BESTPOSA,COM1,0,55.0,FINESTEERING,1419," + std::string(secondsOfWeek) +
                   ",00000040,6145,2724;SOL_COMPUTED,NARROW_INT," + std::string(lat) + "," + std::string(lon) +
                   ",1064.9520,-16.2712,WGS84,0.0161,0.0141,0.0315,\"AAAA\",1.000,2.500,19,18,18,18,0,06,0,33");
}

// Every block a text sentence can fill, by its valid or have-data flag.
int filledBlocks(const GpsReceiveData& r)
{
    // The sum is used as "none" or "some", not as an exact count. The JRTK distance and the two
    // beacon blocks are judged by a value other than 0, so good lines for them need a non-zero
    // distance or bit rate to be noticed.
    return r.gga.valid + r.zda.valid + r.satellites.valid + r.vtg.valid + r.rmc.valid + r.gll.valid + r.gsa.valid +
           r.gst.valid + r.ggk.valid + r.rre.valid + r.attitude.valid + r.heading.valid + r.bestpos.valid +
           r.refStation.haveData + r.baseValues.haveData + r.basePosition.haveData + (r.baseValues.distance != 0) +
           (r.beaconCs.bitRate != 0) + (r.beaconRmss.bitRate != 0);
}

} // namespace

// Three results are kept apart: the return value says which sentence was recognised, OutOfRange
// that a field was impossible, and Updated that the record took new values. A single bad field
// refuses the whole sentence, even when the other fields are good.
TEST(SentenceRanges, FieldsOutOfTheirRangeMakeNoFix)
{
    struct Case {
        const char* what;
        std::string line;
        bool inRange;
    };
    // Limits are inclusive: 9000.0000 is exactly 90 degrees and passes, 9000.0001 does not, and
    // 18000.000 passes where 18000.001 fails. Minutes and seconds must stay below 60. A number
    // must fill its whole field, so "545.4m" and "5e2" are refused, while an empty altitude or RMC
    // date is merely absent and passes. A minus sign is fine in an altitude but not in a GGA
    // latitude, whose sign is carried by the N or S.
    const Case cases[] = {
        {"ordinary fix", gga("123519.25", "4807.038", "01131.500"), true},
        {"latitude degrees above 90", gga("123519", "9952.65403", "01131.5"), false},
        {"latitude minutes of 60", gga("123519", "4860.000", "01131.5"), false},
        {"latitude of exactly 90", gga("123519", "9000.0000", "01131.5"), true},
        {"latitude just past 90", gga("123519", "9000.0001", "01131.5"), false},
        {"latitude with a sign", gga("123519", "-4807.038", "01131.5"), false},
        {"longitude of exactly 180", gga("123519", "4807.038", "18000.000"), true},
        {"longitude just past 180", gga("123519", "4807.038", "18000.001"), false},
        {"longitude degrees of 181", gga("123519", "4807.038", "18100.000"), false},
        {"longitude minutes of 60", gga("123519", "4807.038", "01160.000"), false},
        {"last second of the day", gga("235959.99", "4807.038", "01131.5"), true},
        {"hour 24", gga("240000", "4807.038", "01131.5"), false},
        {"hour 25, minute 61, second 99", gga("256199", "4807.038", "01131.5"), false},
        {"minute 60", gga("126000", "4807.038", "01131.5"), false},
        {"second 60", gga("123560", "4807.038", "01131.5"), false},
        {"time not a number", gga("12:35:19", "4807.038", "01131.5"), false},
        {"altitude not a number", gga("123519", "4807.038", "01131.5", "abc"), false},
        {"altitude with trailing text", gga("123519", "4807.038", "01131.5", "545.4m"), false},
        {"altitude with an exponent", gga("123519", "4807.038", "01131.5", "5e2"), false},
        {"negative altitude", gga("123519", "4807.038", "01131.5", "-12.5"), true},
        {"empty altitude", gga("123519", "4807.038", "01131.5", ""), true},
        {"satellites not a number", nmea("GPGGA,123519,4807.038,N,01131.5,E,1,x8,0.9,545.4,M,46.9,M,,"), false},
        {"GLL latitude out of range", nmea("GPGLL,9916.45,S,12311.12,E,225444.25,A"), false},
        {"GGK time out of range", nmea("GPGGK,242939.00,5000.97,N,00827.62,E,3,09,1.9,EHT150.790,M"), false},
        {"GGK height not a number", nmea("GPGGK,102939.00,5000.97,N,00827.62,E,3,09,1.9,EHTabc,M"), false},
        {"RMC day 32", nmea("GPRMC,225446.5,A,4916.45,N,12311.12,W,000.5,054.7,320324,020.3,E"), false},
        {"RMC month 13", nmea("GPRMC,225446.5,A,4916.45,N,12311.12,W,000.5,054.7,151324,020.3,E"), false},
        {"RMC speed not a number", nmea("GPRMC,225446.5,A,4916.45,N,12311.12,W,fast,054.7,150324,020.3,E"), false},
        {"RMC without a date", nmea("GPRMC,225446.5,A,4916.45,N,12311.12,W,000.5,054.7,,,"), true},
        {"ZDA minute 75", nmea("GPZDA,207530.00,04,07,2002,00,00"), false},
        {"ZDA month 0", nmea("GPZDA,201530.00,04,00,2002,00,00"), false},
        {"VTG course not a number", nmea("GPVTG,054.7x,T,034.4,M,005.5,N,010.2,K"), false},
        {"GSA with its DOPs before the checksum", nmea("GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1"), true},
        {"GSA DOP not a number", nmea("GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,?"), false},
        {"GST sigma not a number", nmea("GPGST,024603.00,3.2,6.6,4.7,47.3,5.8,5.6,2..0"), false},
        {"GSV elevation not a number", nmea("GPGSV,3,1,11,01,1O,100,40"), false},
        {"RRE residual not a number", nmea("GPRRE,2,5,-3.7,12,four,1.5,2.5"), false},
        {"BESTPOSA", bestpos("336208.600", "51.11636418888", "-114.03832502118"), true},
        {"BESTPOSA latitude beyond -90", bestpos("336208.600", "-91.5", "-114.0"), false},
        {"BESTPOSA longitude beyond 180", bestpos("336208.600", "51.1", "180.5"), false},
        {"BESTPOSA negative time of week", bestpos("-5.0", "51.1", "-114.0"), false},
        {"HEADINGA heading not a number",
         novatel("HEADINGA,COM1,0,66.5,FINESTEERING,1544,340322.000,00000000,9d28,3663;SOL_COMPUTED,NARROW_INT,"
                 "12.801044464,north,-0.015716553,0.0,0.018702479,0.011530312,\"AAAA\",13,10,10,0,0,00,0,11"),
         false},
        {"REFSTATIONA coordinate not a number",
         novatel("REFSTATIONA,COM1,0,75.0,FINESTEERING,1544,340988.000,00000000,4e46,3663;00000000,-1634531.5683,"
                 "-3664618.0326,4942496.32.70,0,RTCAOBS,\"AAAA\""),
         false},
        {"PTNL latitude minutes of 75", "$PTNL,PJK,123519.00,031524,3075.0000,S,11415.0000,W,EHT21.500,3,09,0.9,M*00",
         false},
        {"PTNL height not a number", "$PTNL,PJK,123519.00,031524,3030.0000,S,11415.0000,W,EHT2l.5,3,09,0.9,M*00", false},
        {"JRTK base latitude beyond 90", "$>JRTK,17,90.5,114.25,21.5*00", false},
        {"JRTK base longitude below -180", "$>JRTK,17,30.5,-180.25,21.5*00", false},
        {"JRTK base", "$>JRTK,17,30.5,-114.25,21.5*00", true},
        {"JRTK distance not a number", "$>JRTK,18,12O4.5*00", false},
        {"HDT heading not a number", "$GPHDT,12a.4,T*22", false},
        {"attitude pitch not a number", "$PSAT,HPR,123519.00,245.5,-1.2.5,0.5,N*3C", false},
        {"beacon frequency not a number", "$CRMSS,52,21,313.5kHz,100*4A", false},
        {"beacon status strength not a number", "$PCSI,CS0,PXXX-0.1,0001,305.5,D,200,0,4S,18,0,0,0,0,0*00", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGpsData decoder;
        // The kind is returned even for a refused sentence, so a caller must ask Updated before
        // using the record. The newline in front must not hinder recognition.
        EXPECT_NE(decoder.ParseSentence("\n" + c.line), 0) << c.line;
        // In this table the two answers are opposites, since every row either stores something or
        // has an impossible value. Sentences for which both are false have their own test further
        // down.
        EXPECT_EQ(decoder.OutOfRange(), !c.inRange) << c.line;
        EXPECT_EQ(decoder.Updated(), c.inRange) << c.line;
        if (c.inRange) {
            EXPECT_GT(filledBlocks(decoder.m_receiveData), 0) << c.line;
        } else {
            // The decoder is new, so any flag set here would mean that part of a refused sentence
            // was stored before the bad field was found.
            EXPECT_EQ(filledBlocks(decoder.m_receiveData), 0) << c.line;
        }
    }
}

// An impossible sentence keeps the previous one's values, is not kept as the last GGA text, and
// does not make the next good sentence look out of range.
TEST(SentenceRanges, RejectedSentenceKeepsThePreviousValues)
{
    // One decoder is kept throughout, because the point is what remains from one sentence to the
    // next.
    CGpsData decoder;
    const std::string good = gga("123519", "4807.038", "01131.500");
    ASSERT_EQ(decoder.ParseSentence(good), CNMEA0183::kGga);
    // Refers to the live block, so the checks after the refused sentence read the current values
    // and not a copy taken before it.
    const GpsGgaData& g = decoder.m_receiveData.gga;

    // Time, latitude and altitude are all impossible at once, so storing any one of them early
    // would show in the checks that follow.
    ASSERT_EQ(decoder.ParseSentence(gga("256199", "9952.65403", "01131.5", "abc")), CNMEA0183::kGga);
    EXPECT_TRUE(decoder.OutOfRange());
    EXPECT_EQ(g.time.hour, 12);
    EXPECT_EQ(g.time.minute, 35);
    // 4807.038 is 48 degrees and 7.038 minutes, about 48.1173 degrees.
    EXPECT_DOUBLE_EQ(g.latitude, 48 + 7.038 / 60);
    EXPECT_DOUBLE_EQ(g.altitude, 545.4);
    // The kept text must match the values in the record, so a refused GGA may not replace it.
    EXPECT_EQ(decoder.m_strLastGga.view(), good);

    // A good sentence of another kind clears the flag, which therefore describes just the latest
    // sentence. The HDT lines then repeat this for the proprietary decoder.
    EXPECT_EQ(decoder.ParseSentence(nmea("GPZDA,201530.00,04,07,2002,00,00")), CNMEA0183::kZda);
    EXPECT_FALSE(decoder.OutOfRange());
    EXPECT_EQ(decoder.ParseSentence("$GPHDT,abc,T*00"), CGpsData::kHeading);
    EXPECT_TRUE(decoder.OutOfRange());
    EXPECT_EQ(decoder.ParseSentence("$GPHDT,12.5,T*00"), CGpsData::kHeading);
    EXPECT_FALSE(decoder.OutOfRange()) << "a proprietary sentence starts afresh too";
}

// What a receiver sends when it has nothing to say (no fix, no time), logs that fail their CRC and
// GSV messages beyond the table: recognised, but they write nothing. After a good sentence of the
// same kind has set the block's valid flag they must still not count as an update, or the old
// values would be taken again as new ones.
TEST(SentenceRanges, DeclinedSentencesUpdateNothing)
{
    // The three logs are built once, so that the good and the damaged text of a row differ in
    // nothing but the CRC.
    const std::string bestposLog = bestpos("336208.600", "51.11636418888", "-114.03832502118");
    const std::string headingLog =
        novatel("HEADINGA,COM1,0,66.5,FINESTEERING,1544,340322.000,00000000,9d28,3663;SOL_COMPUTED,NARROW_INT,"
                "12.801044464,160.432525635,-0.015716553,0.0,0.018702479,0.011530312,\"AAAA\",13,10,10,0,0,00,0,11");
    const std::string refStationLog =
        novatel("REFSTATIONA,COM1,0,75.0,FINESTEERING,1544,340988.000,00000000,4e46,3663;00000000,-1634531.5683,"
                "-3664618.0326,4942496.3270,0,RTCAOBS,\"AAAA\"");
    // The same log with the last digit of its CRC changed.
    auto wrongCrc = [](std::string log) {
        // A last digit of 0 becomes 1 and any other becomes 0. The result is sure to differ and is
        // still a hex digit, so the log fails by its value and not by its form.
        log.back() = log.back() == '0' ? '1' : '0';
        return log;
    };
    // The good sentence sets the valid flag and the declined one follows it. Both must return the
    // same kind, which shows that the declined one was recognised and not passed over as unknown.
    struct Case {
        const char* what;
        std::string good; // a sentence of the same kind that is taken; empty when the kind has none
        std::string declined;
        int kind;
    };
    // Most rows lack what makes a report usable: a fix, a status or a time. The GSV row is
    // complete but is message 7, for which the satellite table has no place. The NAVPOS and
    // receiver information rows have no good sentence, since these kinds fill none of the blocks
    // counted above.
    const Case cases[] = {
        {"GGA without a fix", gga("123519", "4807.038", "01131.000"), nmea("GPGGA,123520.00,,,,,0,00,99.9,,M,,M,,"),
         CNMEA0183::kGga},
        {"GGA without a time", gga("123519", "4807.038", "01131.000"),
         nmea("GPGGA,,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"), CNMEA0183::kGga},
        {"GNGGA without a fix", nmea("GNGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"),
         nmea("GNGGA,123520.00,,,,,0,00,99.9,,M,,M,,"), CNMEA0183::kGnGga},
        {"RMC without a fix", nmea("GPRMC,225446.5,A,4916.45,N,12311.12,W,000.5,054.7,150324,020.3,E"),
         nmea("GPRMC,225447.00,V,,,,,,,150324,,,N"), CNMEA0183::kRmc},
        {"RMC without a status", nmea("GPRMC,225446.5,A,4916.45,N,12311.12,W,000.5,054.7,150324,020.3,E"),
         nmea("GPRMC,225447.00,,4916.45,N,12311.12,W,000.5,054.7,150324,020.3,E"), CNMEA0183::kRmc},
        {"GLL without a fix", nmea("GPGLL,4916.45,N,12311.12,W,225444.25,A"), nmea("GPGLL,,,,,225445.00,V,N"),
         CNMEA0183::kGll},
        {"GGK without a fix", nmea("GPGGK,102939.00,5000.97,N,00827.62,E,3,09,1.9,EHT150.790,M"),
         nmea("GPGGK,102940.00,,,,,0,00,,EHT,M"), CNMEA0183::kGgk},
        {"ZDA without a time", nmea("GPZDA,201530.00,04,07,2002,00,00"), nmea("GPZDA,,04,07,2002,00,00"),
         CNMEA0183::kZda},
        {"GST without a time", nmea("GPGST,024603.00,3.2,6.6,4.7,47.3,5.8,5.6,22.0"), nmea("GPGST,,,,,,,,"),
         CNMEA0183::kGst},
        {"GSV message beyond the table", nmea("GPGSV,3,1,11,01,10,100,40"), nmea("GPGSV,7,7,25,01,10,100,40"),
         CNMEA0183::kGsv},
        {"BESTPOSA with a wrong CRC", bestposLog, wrongCrc(bestposLog), CGpsData::kBestposLog},
        {"HEADINGA with a wrong CRC", headingLog, wrongCrc(headingLog), CGpsData::kHeadingLog},
        {"REFSTATIONA with a wrong CRC", refStationLog, wrongCrc(refStationLog), CGpsData::kRefStationLog},
        {"NAVPOS, recognised and not stored", "", "#NAVPOSA,COM1,0,55.0,FINESTEERING,1419,0.000;1,2,3*00",
         CGpsData::kNavPos},
        {"receiver information", "", "$GPXXX,1,2,3,4,OEM-V,6", CNMEA0183::kReceiverInfo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first pass uses a new decoder, where no flag is set yet, so a declined sentence that
        // stored something would be seen at once.
        CGpsData fresh;
        EXPECT_EQ(fresh.ParseSentence("\n" + c.declined), c.kind) << c.declined;
        EXPECT_FALSE(fresh.Updated());
        // This separates silence from error: a receiver without a fix must not be reported as
        // sending impossible values.
        EXPECT_FALSE(fresh.OutOfRange()) << "nothing to say is no impossible value";
        EXPECT_EQ(filledBlocks(fresh.m_receiveData), 0);
        // Without a good sentence there is no earlier update that could be mistaken for a new one,
        // so the second pass is left out.
        if (c.good.empty())
            continue;
        // The second pass starts with the good sentence, so the block's valid flag is already 1
        // when the declined one arrives. An Updated that merely looked at that flag would pass the
        // first round and fail here.
        CGpsData decoder;
        // Stops the test if the good sentence is not recognised, because the check on the declined
        // one would then prove nothing.
        ASSERT_EQ(decoder.ParseSentence(c.good), c.kind) << c.good;
        EXPECT_TRUE(decoder.Updated());
        EXPECT_EQ(decoder.ParseSentence(c.declined), c.kind);
        EXPECT_FALSE(decoder.Updated()) << "the valid flag of the good sentence is no update";
    }
}
