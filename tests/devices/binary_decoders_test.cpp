// The byte-fed binary decoders on streams built from the message layouts: decoded values, the
// hunting rules, resynchronisation after garbage and after a message whose check fails.
#include <gtest/gtest.h>

#include "binary_streams.h"
#include "devices/gps_bestposb_data.h"
#include "devices/gps_binary_data.h"
#include "devices/gps_compass_data.h"
#include "devices/gps_csi_data.h"
#include "devices/gps_time.h"

#include <cmath>
#include <random>

using namespace teststreams;

namespace {

// Pushes the stream in random chunks (as a port hands over what it has read), testing the flag
// after every byte as the port handler does; returns how many times the flag was seen set.
template <class Decoder>
int feed(Decoder& decoder, const Bytes& stream, int Decoder::*flag, unsigned seed = 1)
{
    // A fixed seed gives the same chunk sizes on every run, so a failure can be repeated.
    std::mt19937 rng(seed);
    std::uniform_int_distribution<std::size_t> chunk(1, 37);
    int seen = 0;
    std::size_t i = 0;
    while (i < stream.size()) {
        const std::size_t end = std::min(stream.size(), i + chunk(rng));
        for (; i < end; ++i) {
            decoder.PushByte(stream[i]);
            // The flag arrives as a member pointer, so one helper serves decoders whose flags have
            // different names. A flag lasts only until the next byte, so each message is counted
            // once.
            seen += decoder.*flag ? 1 : 0;
        }
    }
    return seen;
}

Bytes garbage(std::size_t n, unsigned seed)
{
    std::mt19937 rng(seed);
    Bytes g(n);
    for (auto& b : g)
        b = static_cast<unsigned char>(rng() & 0x7F); // no 0xAA, so no accidental sync in between
    return g;
}

// Takes the message by value, so the caller's bytes stay intact. Callers choose an offset behind
// the sync and length bytes: the decoder then still collects the whole message and rejects it only
// at its check.
Bytes corrupted(Bytes message, std::size_t at)
{
    message[at] ^= 0x10;
    return message;
}

} // namespace

// ---- NovAtel BESTPOS binary -----------------------------------------------------------------

TEST(BestposbDecoder, DecodesEveryFieldOfTheLog)
{
    CGpsBestposbData d;
    Bestpos p;
    // 3 days and 21:23:28.600 into the week
    const std::uint32_t ms = ((3 * 24 + 21) * 3600 + 23 * 60 + 28) * 1000 + 600;
    // The time sent is 336208600 ms. Whole days are dropped, which leaves 21:23:28.6, and the
    // seconds field keeps 28, so the fraction is cut and not rounded up.
    EXPECT_EQ(feed(d, bestposLog(p, ms), &CGpsBestposbData::m_bNewFix), 1);
    const GpsBestposData& b = d.m_receiveData.bestpos;
    EXPECT_EQ(b.valid, 1);
    EXPECT_EQ(b.time.hour, 21);
    EXPECT_EQ(b.time.minute, 23);
    EXPECT_EQ(b.time.seconds, 28);
    EXPECT_EQ(b.positionType, 10);
    EXPECT_EQ(b.positionTypeText, "固定解");
    EXPECT_DOUBLE_EQ(b.latitude, 30.5);
    EXPECT_DOUBLE_EQ(b.longitude, 114.25);
    EXPECT_DOUBLE_EQ(b.height, 21.5);
    EXPECT_DOUBLE_EQ(b.undulation, -3.25);
    EXPECT_EQ(b.datumId, 61);
    // The value travels as a 32-bit float, so it is compared at float precision. As a double it
    // would differ from 0.03.
    EXPECT_FLOAT_EQ(static_cast<float>(b.heightSigma), 0.03f);
    EXPECT_EQ(b.stationId, "AB12");
    EXPECT_DOUBLE_EQ(b.differentialAge, 1.5);
    EXPECT_DOUBLE_EQ(b.solutionAge, 0.5);
    EXPECT_EQ(b.satellites, 17);
}

TEST(BestposbDecoder, PositionTypeTable)
{
    struct Case { std::uint32_t type; int code; const char* text; };
    // Types outside the table, such as 48, give code 0 but share their text with type 0, whose
    // code is 1. Only the code tells the two apart.
    const Case cases[] = {{0, 1, "无效解"}, {1, 2, "基站状态"}, {16, 5, "单点解"}, {17, 6, "差分解"},
                          {32, 11, "单频浮点"}, {34, 8, "浮点解"}, {49, 10, "固定解"}, {50, 10, "固定解"},
                          {48, 0, "无效解"}, {0xFFFFFFFF, 0, "无效解"}};
    for (const Case& c : cases) {
        // A new decoder for each case keeps an earlier result from passing for this one.
        CGpsBestposbData d;
        Bestpos p;
        p.type = c.type;
        feed(d, bestposLog(p, 0), &CGpsBestposbData::m_bNewFix);
        EXPECT_EQ(d.m_receiveData.bestpos.positionType, c.code) << c.type;
        EXPECT_EQ(d.m_receiveData.bestpos.positionTypeText, c.text) << c.type;
    }
}

TEST(BestposbDecoder, ResynchronisesAfterGarbageAndAfterACorruptedLog)
{
    CGpsBestposbData d;
    Bestpos first, second, third;
    first.latitude = 1.0;
    second.latitude = 2.0;
    third.latitude = 3.0;
    // The third log follows the damaged one with no gap, so the decoder has to be hunting again by
    // the very next byte. Two fixes and one CRC failure are the full count for this stream.
    const Bytes stream = garbage(50, 1) + bestposLog(first, 0) + garbage(13, 2) +
                         corrupted(bestposLog(second, 0), 60) + bestposLog(third, 0);
    // The seed changes only where the chunks are cut. The outcome has to be the same for each of
    // them.
    for (unsigned seed = 1; seed < 6; ++seed) {
        CGpsBestposbData fresh;
        EXPECT_EQ(feed(fresh, stream, &CGpsBestposbData::m_bNewFix, seed), 2);
        EXPECT_EQ(fresh.m_nCrcFailures, 1);
        EXPECT_DOUBLE_EQ(fresh.m_receiveData.bestpos.latitude, 3.0);
    }
    // A corrupted log alone leaves the record untouched.
    EXPECT_EQ(feed(d, corrupted(bestposLog(second, 0), 100), &CGpsBestposbData::m_bNewFix), 0);
    EXPECT_EQ(d.m_receiveData.bestpos.valid, 0);
}

TEST(BestposbDecoder, ASecondSyncByteInsideTheSyncBytesLosesTheLog)
{
    CGpsBestposbData d;
    const Bytes log = bestposLog(Bestpos{}, 0);
    // The stream starts AA AA 44 12. The second AA arrives where 44 is due and is not taken as a
    // new start, so the rest of the log passes unused. The complete log sent next is decoded.
    EXPECT_EQ(feed(d, Bytes{0xAA} + log, &CGpsBestposbData::m_bNewFix), 0);
    EXPECT_EQ(feed(d, log, &CGpsBestposbData::m_bNewFix), 1);
}

TEST(BestposbDecoder, NewFixFlagLastsUntilTheNextByte)
{
    CGpsBestposbData d;
    const Bytes log = bestposLog(Bestpos{}, 0);
    // The flag is up right after the last byte and a single further byte clears it. A caller that
    // looks only after pushing a whole block can therefore miss a fix.
    for (unsigned char b : log)
        d.PushByte(b);
    EXPECT_EQ(d.m_bNewFix, 1);
    d.PushByte(0x00);
    EXPECT_EQ(d.m_bNewFix, 0);
}

// ---- frames beginning with 01 -----------------------------------------------------------------

TEST(Binary01Decoder, DecodesPositionMessage)
{
    CGpsBinaryData d;
    // The message carries radians and the record holds degrees: 0.5 * 180 / pi is 28.6478897565,
    // and -1.0 gives -57.2957795131.
    EXPECT_EQ(feed(d, cmcPosition({0.5, -1.0}), &CGpsBinaryData::m_bNewFix), 1);
    const GpsReceiveData& r = d.m_receiveData;
    EXPECT_NEAR(r.gga.latitude, 28.6478897565, 1e-9);
    EXPECT_NEAR(r.gga.longitude, -57.2957795131, 1e-9);
    EXPECT_DOUBLE_EQ(r.gga.altitude, 12.5);
    EXPECT_EQ(r.gga.quality, 4);
    EXPECT_EQ(r.gga.satellites, -13);
    EXPECT_EQ(r.gga.valid, 1);
    EXPECT_EQ(r.zda.time.hour, 12);
    EXPECT_EQ(r.zda.time.minute, 34);
    EXPECT_DOUBLE_EQ(r.zda.time.seconds, 56.25);
    EXPECT_EQ(r.zda.day, 15);
    EXPECT_EQ(r.zda.month, 3);
    EXPECT_EQ(r.zda.year, 2024);
    EXPECT_FLOAT_EQ(r.vtg.courseTrue, 271.0f);
    EXPECT_DOUBLE_EQ(r.vtg.speedKmh, 3.5);
    EXPECT_NEAR(r.gsa.hdop, 1.2, 1e-6);
    EXPECT_NEAR(r.gsa.vdop, 1.6, 1e-6);
    EXPECT_NEAR(r.gsa.pdop, 2.0, 1e-6);
}

TEST(Binary01Decoder, ChannelMessageAndSkippedMessages)
{
    CGpsBinaryData d;
    // An unknown frame (id 7) is counted through even when its payload holds bytes that look like
    // a header; then message 33 and message 20 decode.
    const Bytes unknown = frame01(7, Bytes{0x01, 0x14, 0xEB, 0x47, 0, 0, 0});
    // The four loose bytes begin with 01 like a frame, but 03 is not the complement of 02, which
    // would be FD. The decoder has to give them up without losing the position message behind
    // them.
    const Bytes stream = garbage(20, 3) + unknown + cmcChannels() + Bytes{0x01, 0x02, 0x03, 0x04} + cmcPosition({0.1, 0.2});
    // The count is one although two known messages arrive: the channel message fills the satellite
    // table without raising the fix flag.
    EXPECT_EQ(feed(d, stream, &CGpsBinaryData::m_bNewFix), 1);
    const GpsSatelliteData& s = d.m_receiveData.satellites;
    EXPECT_EQ(s.valid, 1);
    EXPECT_EQ(s.inView, 9);
    EXPECT_EQ(s.table1[0].number, 5);
    EXPECT_EQ(s.table1[0].elevation, -5);
    EXPECT_EQ(s.table1[0].azimuth, 300);
    EXPECT_EQ(s.table1[0].snr, 42);
    EXPECT_EQ(s.table1[1].number, 0);
    EXPECT_NEAR(d.m_receiveData.gga.latitude, 0.1 * 180 / M_PI, 1e-12);
}

// ---- NovAtel logs of a heading receiver ---------------------------------------------------------

namespace {

// The body carries only the position and horizontal values. The vertical one has to be worked out:
// the square root of 2.0 squared less 1.2 squared is 1.6.
Bytes dopLog(float pdop, float hdop)
{
    Bytes body(12, 0);
    putF32(body, 4, pdop);
    putF32(body, 8, hdop);
    return novatelLog(174, body);
}

Bytes refStationLog(double x, double y, double z, std::uint32_t type, const std::string& id)
{
    Bytes body(44, 0);
    putF64(body, 4, x);
    putF64(body, 12, y);
    putF64(body, 20, z);
    putU32(body, 32, type);
    // The id field is the last 8 bytes of the 44. An id cut to 8 characters fills it with no room
    // for a terminator, so a reader has to stop at the field's width.
    putText(body, 36, id.substr(0, 8));
    return novatelLog(175, body);
}

// A satellite log of n items of 12 bytes (the receiver's body is one count word and the items).
Bytes satelliteLog(std::size_t n)
{
    // The count word stays zero, so the number of satellites cannot be taken from it and has to
    // follow from the length of the log.
    Bytes body(4 + 12 * n + 3, 0);
    for (std::size_t k = 0; k < n; ++k) {
        // Items start at offset 6 and are 12 bytes apart, so the 16-bit azimuth at the next byte
        // is unaligned for every item. Item 9 gets number 10, azimuth 90 and an odd index, hence
        // used = 1.
        const std::size_t at = 6 + 12 * k;
        putU8(body, at, static_cast<unsigned>(k + 1));
        putU16(body, at + 1, static_cast<unsigned>(10 * k));
        putU8(body, at + 3, 45);
        putU8(body, at + 4, k % 2);
        putU8(body, at + 5, 40);
    }
    return novatelLog(911, body);
}

} // namespace

TEST(CompassDecoder, DopLogAndValidFlagsOfTheOtherBlocks)
{
    CGpsCompassData d;
    EXPECT_EQ(feed(d, bestposLog(Bestpos{}, 0), &CGpsCompassData::m_bNewMessage), 1);
    EXPECT_EQ(d.m_receiveData.bestpos.valid, 1);
    EXPECT_EQ(feed(d, dopLog(2.0f, 1.2f), &CGpsCompassData::m_bNewMessage), 1);
    EXPECT_NEAR(d.m_receiveData.gsa.vdop, 1.6, 1e-6);
    EXPECT_NEAR(d.m_receiveData.gsa.pdop, 2.0, 1e-6);
    EXPECT_EQ(d.m_receiveData.gsa.valid, 1);
    // Each log marks its own block valid and clears the marks of the others, so a set mark tells
    // which block the latest log filled.
    EXPECT_EQ(d.m_receiveData.bestpos.valid, 0);
}

TEST(CompassDecoder, ReferenceStationChangedFlag)
{
    CGpsCompassData d;
    const Bytes base = refStationLog(-1634531.5683, -3664618.0326, 4942496.3270, 2, "0123456789");
    d.m_receiveData.refStation.changed = 7; // "as it was"
    feed(d, base, &CGpsCompassData::m_bNewMessage);
    // A reference into the decoder's record, so the checks after each later feed see the new
    // state.
    const GpsRefStationData& ref = d.m_receiveData.refStation;
    EXPECT_EQ(ref.changed, 7);
    EXPECT_DOUBLE_EQ(ref.x, -1634531.5683);
    EXPECT_EQ(ref.stationType, "RTCA");
    EXPECT_EQ(ref.stationId, "01234567");
    EXPECT_EQ(ref.haveData, 0); // this log sets no valid flag
    feed(d, base, &CGpsCompassData::m_bNewMessage);
    EXPECT_EQ(ref.changed, 0);
    // Only x differs from the station before, and that is enough to set the flag. Type 9 has no
    // name of its own and reads as NONE.
    feed(d, refStationLog(-1634531.0, -3664618.0326, 4942496.3270, 9, "AB"), &CGpsCompassData::m_bNewMessage);
    EXPECT_EQ(ref.changed, 1);
    EXPECT_EQ(ref.stationType, "NONE");
    EXPECT_EQ(ref.stationId, "AB");
}

TEST(CompassDecoder, SatelliteListIsBoundedByTheLogAndTheTable)
{
    CGpsCompassData d;
    feed(d, satelliteLog(10), &CGpsCompassData::m_bNewMessage);
    // Also a reference, which is why the larger log fed below shows up in s without fetching it
    // again.
    const GpsSatelliteData& s = d.m_receiveData.satellites;
    EXPECT_EQ(s.valid, 1);
    EXPECT_EQ(s.inView, 10);
    EXPECT_EQ(s.table1[9].number, 10);
    EXPECT_EQ(s.table1[9].azimuth, 90);
    EXPECT_EQ(s.table1[9].elevation, 45);
    EXPECT_EQ(s.table1[9].used, 1);
    EXPECT_EQ(s.table1[9].constellation, kConstellationBeidou);

    // 60 items announced: only the 56 entries of the table are filled.
    feed(d, satelliteLog(60), &CGpsCompassData::m_bNewMessage);
    EXPECT_EQ(s.inView, 56);
    EXPECT_EQ(s.table1[55].number, 56);
}

TEST(CompassDecoder, DropsLogsLongerThanItsBufferAndCorruptedLogs)
{
    CGpsCompassData d;
    // The body alone is as large as the buffer, so with header and CRC the log cannot fit. The
    // filler 0x11 never looks like the sync byte 0xAA, so skipping the log cannot start a false
    // one.
    Bytes tooLong = novatelLog(911, Bytes(CGpsCompassData::kBufferSize, 0x11));
    const Bytes stream = tooLong + corrupted(dopLog(3.0f, 1.0f), 40) + garbage(9, 4) + dopLog(2.0f, 1.2f);
    EXPECT_EQ(feed(d, stream, &CGpsCompassData::m_bNewMessage), 1);
    EXPECT_EQ(d.m_nLengthFailures, 1);
    EXPECT_EQ(d.m_nCrcFailures, 1);
    EXPECT_NEAR(d.m_receiveData.gsa.pdop, 2.0, 1e-6);
    // The dropped log carried the satellite id, so this shows that none of its bytes reached the
    // table.
    EXPECT_EQ(d.m_receiveData.satellites.valid, 0);
}

// ---- $BIN messages and $>JGE replies --------------------------------------------------------------

namespace {

// The satellite count sits at offset 1, ahead of the week. Offsets that are not set here stay
// zero.
Bytes bin1(std::uint16_t week, double seconds, double lat, double lon)
{
    Bytes data(52, 0);
    putU8(data, 1, 11);
    putU16(data, 2, week);
    putF64(data, 4, seconds);
    putF64(data, 12, lat);
    putF64(data, 20, lon);
    putF32(data, 28, 15.5f);
    putF32(data, 44, 0.75f);
    putU16(data, 48, 3);
    putU16(data, 50, 7);
    return binMessage(1, data);
}

Bytes bin2()
{
    Bytes data(16, 0);
    // Each set bit stands for one satellite: F and F give 4 + 4 = 8. The second mask uses the top
    // bit, which has to count like any other.
    putU32(data, 0, 0x0000F00Fu); // 8 tracked
    putU32(data, 4, 0x80000001u); // 2 used
    // These two are sent in tenths, so 15 and 22 read as 1.5 and 2.2.
    putU16(data, 8, 15);
    putU16(data, 10, 22);
    return binMessage(2, data);
}

Bytes bin99(std::uint16_t amplitude)
{
    Bytes data(304, 0);
    for (std::size_t k = 0; k < 12; ++k) {
        // Twelve items of 24 bytes follow a 12-byte head. The last one starts at 276 and ends at
        // 300, inside the 304 bytes of data.
        const std::size_t at = 12 + 24 * k;
        putU8(data, at + 1, static_cast<unsigned>(k + 1));
        putU8(data, at + 2, 3);
        putU8(data, at + 8, 30);
        // The azimuth is sent halved: 100 is read as 200 degrees. The elevation byte next to it is
        // taken as it stands.
        putU8(data, at + 9, 100);
        putU16(data, at + 12, k == 0 ? 0 : amplitude);
    }
    return binMessage(99, data);
}

} // namespace

TEST(CsiDecoder, DecodesPositionMasksAndChannels)
{
    CGpsCSIData d;
    // Message 1 comes last because it alone raises the flag. The masks and channels from the two
    // messages before it must still be in the record afterwards.
    const Bytes stream = bin2() + bin99(1000) + bin1(0, 0.0, 31.25, 121.5);
    EXPECT_EQ(feed(d, stream, &CGpsCSIData::m_bMessage1Done), 1);
    const GpsBinaryFixData& fix = d.m_receiveData.binaryFix;
    EXPECT_EQ(fix.valid, 1);
    // Week 0 at second 0 is the start of GPS time, 6 January 1980.
    EXPECT_EQ(fix.year, 1980);
    EXPECT_EQ(fix.month, 1);
    EXPECT_EQ(fix.day, 6);
    EXPECT_EQ(fix.time.hour, 0);
    EXPECT_DOUBLE_EQ(fix.latitude, 31.25);
    EXPECT_DOUBLE_EQ(fix.longitude, 121.5);
    EXPECT_DOUBLE_EQ(fix.height, 15.5);
    EXPECT_FLOAT_EQ(fix.residualSigma, 0.75f);
    EXPECT_EQ(fix.navigationMode, 3);
    EXPECT_EQ(fix.extendedDifferentialAge, 7);
    EXPECT_EQ(fix.satellites, 11);
    EXPECT_EQ(fix.satellitesTracked, 8);
    EXPECT_EQ(fix.satellitesUsed, 2);
    EXPECT_NEAR(fix.dop1, 1.5, 1e-12);
    EXPECT_NEAR(fix.dop2, 2.2, 1e-12);
    EXPECT_EQ(fix.channels[0].snr, 0.0); // amplitude 0
    // The ratio is 4096 * 1000 / 80000 = 51.2, about 17.1 dB. Amplitude 0 has no logarithm and is
    // given as 0. Amplitude 10, used further down, has a ratio of 0.512.
    EXPECT_NEAR(fix.channels[1].snr, 10 * std::log10(4096.0 * 1000 / 80000), 1e-12);
    EXPECT_EQ(fix.channels[1].satellite, 2);
    EXPECT_EQ(fix.channels[1].status, 3);
    EXPECT_EQ(fix.channels[1].elevation, 30);
    EXPECT_EQ(fix.channels[1].azimuth, 200);
    // An amplitude whose ratio is below one gives 0 rather than a negative ratio.
    feed(d, bin99(10), &CGpsCSIData::m_bMessage1Done);
    EXPECT_EQ(fix.channels[1].snr, 0.0);
}

TEST(CsiDecoder, DropsBadSumsAndOversizeMessagesAndResynchronises)
{
    CGpsCSIData d;
    // Only a header announcing 600 bytes is sent. The decoder must refuse it from the length
    // alone: waiting for 600 bytes would swallow the good message that follows.
    Bytes oversize{'$', 'B', 'I', 'N', 99, 0};
    putU16(oversize, 6, 600);
    const Bytes stream = corrupted(bin1(1, 0, 1, 1), 20) + oversize + garbage(40, 5) + bin1(2000, 3600.5, 2, 2);
    EXPECT_EQ(feed(d, stream, &CGpsCSIData::m_bMessage1Done), 1);
    EXPECT_EQ(d.m_nChecksumFailures, 1);
    EXPECT_EQ(d.m_nLengthFailures, 1);
    EXPECT_DOUBLE_EQ(d.m_receiveData.binaryFix.latitude, 2.0);
    // 3600.5 seconds into the week is one hour and half a second.
    EXPECT_EQ(d.m_receiveData.binaryFix.time.hour, 1);
    EXPECT_DOUBLE_EQ(d.m_receiveData.binaryFix.time.seconds, 0.5);
    // A message 99 too short for its twelve channel items is dropped, not read past its end.
    feed(d, binMessage(99, Bytes(40, 1)), &CGpsCSIData::m_bMessage1Done);
    EXPECT_EQ(d.m_nLengthFailures, 2);
}

TEST(CsiDecoder, KeepsTextReplies)
{
    CGpsCSIData d;
    // CR ends a reply and neither it nor the LF is kept. The binary message directly after the
    // text shows that both kinds can share one stream.
    feed(d, text("$>JGEO,SENT,1,120,1.0*4F\r\n$>JGEO,SENT,2,126*11\r\n") + bin2(), &CGpsCSIData::m_bMessage1Done);
    EXPECT_EQ(d.m_strLastReply, "$>JGEO,SENT,2,126*11");
    ASSERT_EQ(d.m_arrReplies.size(), 2u);
    EXPECT_EQ(d.m_arrReplies[0], "$>JGEO,SENT,1,120,1.0*4F");
    // A reply that never ends is dropped at the buffer's size; the next one is taken.
    CGpsCSIData e;
    // The carriage return after the overlong reply must not deliver a cut piece of it. Hunting
    // resumes in time for the short reply right behind.
    feed(e, text("$>JGE" + std::string(600, 'x') + "\r$>JGE,OK\r"), &CGpsCSIData::m_bMessage1Done);
    EXPECT_EQ(e.m_nLengthFailures, 1);
    EXPECT_EQ(e.m_strLastReply, "$>JGE,OK");

    // Replies nobody takes keep only the newest.
    CGpsCSIData f;
    std::string many;
    for (int i = 0; i < 100; ++i)
        many += "$>JGE," + std::to_string(i) + "\r";
    feed(f, text(many), &CGpsCSIData::m_bMessage1Done);
    ASSERT_EQ(f.m_arrReplies.size(), CGpsCSIData::kMaxReplies);
    // The replies are numbered from 0, so the last one sent is 99. It sits at the back, which
    // means the oldest are dropped from the front.
    EXPECT_EQ(f.m_arrReplies.back(), "$>JGE,99");
}

TEST(GpsTime, WeekAndSecondsToCalendar)
{
    struct Case { int week; double seconds; int y, mo, d, h, mi; double s; };
    // Week 1042 begins on 26 December 1999: 432000 s are five days, giving the 31st, and 604799 s
    // is the week's last second, on 1 January. The results are GPS time without leap seconds, so
    // week 2190 plus four days is exactly midnight.
    const Case cases[] = {
        {0, 0.0, 1980, 1, 6, 0, 0, 0.0},
        {0, 86399.25, 1980, 1, 6, 23, 59, 59.25},
        {1042, 432000.0, 1999, 12, 31, 0, 0, 0.0},
        {1042, 604799.0, 2000, 1, 1, 23, 59, 59.0},  // across the century, a leap year
        {2190, 345600.0, 2021, 12, 30, 0, 0, 0.0},
        {0, -5.0, 1980, 1, 6, 0, 0, 0.0},            // out of the week: taken as its start
        {0, NAN, 1980, 1, 6, 0, 0, 0.0},
    };
    for (const Case& c : cases) {
        GpsDate date;
        GpsTimeOfDay time;
        // NAN compares false with every bound, so a range check has to be phrased so that NAN
        // counts as outside. The date and time are returned through the last two arguments.
        GpsWeekToDate(c.week, c.seconds, date, time);
        EXPECT_EQ(date.year, c.y) << c.week << " " << c.seconds;
        EXPECT_EQ(date.month, c.mo) << c.week << " " << c.seconds;
        EXPECT_EQ(date.day, c.d) << c.week << " " << c.seconds;
        EXPECT_EQ(time.hour, c.h) << c.week << " " << c.seconds;
        EXPECT_EQ(time.minute, c.mi) << c.week << " " << c.seconds;
        EXPECT_DOUBLE_EQ(time.seconds, c.s) << c.week << " " << c.seconds;
    }
}
