// Pulse messages into 512-byte records, byte for byte.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "sounder/echo_device_ctrl.h"
#include "sounder/test_options.h"

using namespace sounder;

namespace {

// Builds the text form: `depth` in centimetres, then distance and intensity per pair, closed by CR
// LF. textPulse(1234, {{100, 50}}) gives "$ESPULS,1234,100,50".
std::string textPulse(int depth, const std::vector<std::pair<int, int>>& pairs)
{
    std::string m = "$ESPULS," + std::to_string(depth);
    for (auto [d, i] : pairs)
        m += "," + std::to_string(d) + "," + std::to_string(i);
    return m + "\r\n";
}

// A binary pulse message with n 3-byte samples (index, intensity); `announced` overrides N.
std::string binaryPulse(std::uint16_t depth, const std::vector<std::pair<int, int>>& samples, int announced = -1)
{
    // The payload is four bytes (depth and a zero word) plus three per sample, so N = 4 + 3n: 7
    // for one sample, 508 for 168. Bytes 9-10 of the message hold N, bytes 11-12 its complement,
    // and the payload starts at 13.
    std::string payload;
    auto u16 = [](std::string& s, unsigned v) {
        s += char(v & 0xFF);
        s += char((v >> 8) & 0xFF);
    };
    u16(payload, depth);
    u16(payload, 0);
    for (auto [index, intensity] : samples) {
        u16(payload, unsigned(index));
        payload += char(intensity);
    }
    // The default of -1 means the real payload size, so 0 can still be announced as a length.
    const unsigned n = announced >= 0 ? unsigned(announced) : unsigned(payload.size());
    std::string m = "$ESPULS#,";
    u16(m, n);
    // The check word is the 16-bit complement of N: 7 gives 0xFFF8.
    u16(m, ~n & 0xFFFF);
    return m + payload;
}

// The record's bytes at an offset, little-endian.
unsigned u16At(const CESPulse& r, std::size_t offset) { return r.data()[offset] | (r.data()[offset + 1] << 8); }

class Pulses : public ::testing::Test {
protected:
    // Options() is shared by the whole process. Without this reset, the Report or VirtualDepth set
    // by one test would carry over into the next.
    void SetUp() override { Options() = TestOptions{}; }
    // Takes one message through the whole path: buffer the bytes, let ApartMsg split and parse
    // them, then take the queued record. It uses EXPECT because gtest's ASSERT macros need a
    // function returning void, so after a failure the caller still gets a record.
    CESPulse parse(const std::string& message)
    {
        echo.OnGetData(message.data(), message.size());
        EXPECT_TRUE(echo.ApartMsg() & reply::ESPULS);
        CESPulse record;
        float depth = 0;
        EXPECT_TRUE(echo.TakePulse(record, depth));
        // Taking a pulse from the queue must leave the same record readable as the latest one.
        EXPECT_EQ(record, *echo.GetPulseRecord());
        return record;
    }
    CEchoDeviceCtrl echo;
};

TEST_F(Pulses, TextMessageFillsTheLayoutByteForByte)
{
    const CESPulse r = parse(textPulse(1234, {{100, 50}, {104, 250}}));
    unsigned char expected[512] = {};
    // Four bytes of kind, then 4-byte entries of two little-endian words. Entry 0 is 1234 (0x04D2)
    // with offset 0; the pairs start at entry 1. Intensity 250 is stored as 100, while 50 passes
    // unchanged.
    const unsigned char head[] = {0x01, 0, 0, 0, 0xD2, 0x04, 0, 0, 100, 0, 50, 0, 104, 0, 100, 0};
    std::memcpy(expected, head, sizeof head);
    EXPECT_EQ(std::memcmp(r.data(), expected, 512), 0);
    EXPECT_FLOAT_EQ(echo.CurrentDepth, 12.34f);

    // The offset is in metres. It is added to CurrentDepth (12.34 - 0.12 = 12.22) and stored as
    // signed centimetres in the second word of entry 0.
    echo.DepthOffset = -0.12f;
    const CESPulse shifted = parse(textPulse(1234, {{100, 50}}));
    EXPECT_EQ(u16At(shifted, 6), 0xFFF4u); // -12 cm
    EXPECT_EQ(shifted.depthOffsetCm(), -12);
    EXPECT_NEAR(echo.CurrentDepth, 12.22f, 1e-5);
}

TEST_F(Pulses, TextMessageStopsAtEntry126AndKeepsMissingIntensityZero)
{
    std::vector<std::pair<int, int>> pairs;
    // Counting from 1 puts pair k into entry k, so entry 126 must hold 1260 and 126 % 100 = 26.
    // The pairs from 127 to 140 have no room.
    for (int k = 1; k <= 140; ++k)
        pairs.push_back({k * 10, k % 100});
    const CESPulse r = parse(textPulse(500, pairs));
    EXPECT_EQ(r.first(126), 1260u);
    EXPECT_EQ(r.second(126), 26u);
    // Nothing is written beyond the 512 bytes: the last entry is 126.
    EXPECT_EQ(u16At(r, 508), 1260u);

    const CESPulse open = parse("$ESPULS,800,120,40,130\r\n");
    EXPECT_EQ(open.first(2), 130u);
    EXPECT_EQ(open.second(2), 0u);
    // An empty field counts as 0 but keeps its place: the depth and the intensity of 120 become 0,
    // and 130 with 7 still lands in entry 2.
    const CESPulse empty = parse("$ESPULS,,120,,130,7\r\n");
    EXPECT_EQ(empty.first(0), 0u);
    EXPECT_EQ(empty.second(1), 0u);
    EXPECT_EQ(empty.second(2), 7u);
}

TEST_F(Pulses, BinarySampleCountsFollowTheLength)
{
    echo.Seagauge = 0.5f;
    echo.SoundSpeed = 1500.0f;
    echo.SelectedGrade = 1;

    // 168 samples are more than the 126 entries after the depth. The last one stored is s = 125,
    // whose intensity 125 becomes 750, since binary intensities are multiplied by 6.
    std::vector<std::pair<int, int>> many;
    for (int s = 0; s < 168; ++s)
        many.push_back({s + 1, s % 256});
    const CESPulse full = parse(binaryPulse(700, many)); // N = 508
    EXPECT_NE(full.second(126), 0u);
    EXPECT_EQ(full.second(126), unsigned((125 % 256) * 6));

    // The distance includes the draft: 0.5 + 0.7595 = 1.2595 m, cut to 125 cm. Entry 2 staying 0
    // shows that the length allowed exactly one sample.
    const CESPulse one = parse(binaryPulse(700, {{1000, 40}})); // N = 7
    EXPECT_EQ(one.first(1), 125u); // trunc((0.5 + 1000 * 14 * 1500 / 27648000) * 100)
    EXPECT_EQ(one.second(1), 240u);
    EXPECT_EQ(one.first(2), 0u);
    EXPECT_EQ(one.first(0), 700u);

    // Six bytes leave two after the depth and the zero word, which is less than a 3-byte sample,
    // so no entry may be filled.
    std::string six = binaryPulse(700, {{1000, 40}}, 6);
    six.pop_back(); // the frame carries its 6 bytes of payload only
    const CESPulse none = parse(six);
    EXPECT_EQ(none.first(1), 0u);
    EXPECT_EQ(none.second(1), 0u);
}

TEST_F(Pulses, BinaryScalingUsesSelectedGradeThenReportedGrade)
{
    // With a draft of 0 the expected distances come from the index and the grade factor alone.
    echo.Seagauge = 0.0f;
    echo.SoundSpeed = 1500.0f;
    struct Case {
        int selected, reported;
        unsigned depthOfIndex1000;
    } cases[] = {
        {1, 7, 75},   // 1000*14*1500/27648000 = 0.7595 m
        {0, 4, 151},  // factor 28
        {0, 7, 531},  // factor 98
        {0, 0, 0},    // no grade: the previous (none) distance
    };
    // A selected grade other than 0 wins: grade 1 gives factor 14 although 7 is reported. With 0
    // selected, the reported grade decides: 1000 * 28 * 1500 / 27648000 = 1.519 m, so 151. The
    // last row must give 0, not the 531 of the message before it.
    for (const Case& c : cases) {
        echo.SelectedGrade = std::uint8_t(c.selected);
        echo.RangeGrade = c.reported;
        const CESPulse r = parse(binaryPulse(100, {{1000, 1}}));
        EXPECT_EQ(r.first(1), c.depthOfIndex1000) << c.selected << "/" << c.reported;
    }
}

TEST_F(Pulses, DamagedBinaryLengthIsReportedOnceAndParsedWithinBounds)
{
    Options().Report = 1;
    std::vector<std::string> reports;
    echo.SetReportSink([&](const std::string& text, int kind, const char* caption) {
        reports.push_back(std::string(caption) + ":" + text);
    });
    std::string bad = binaryPulse(900, {{11, 5}});
    bad[11] = 0; // check word no longer the complement
    bad += "\r\n";
    // The length mismatch is reported, yet the depth 900 and the sample are still read: intensity
    // 5 * 6 = 30.
    const CESPulse r = parse(bad);
    EXPECT_EQ(r.first(0), 900u);
    EXPECT_EQ(r.second(1), 30u);
    // ASSERT, because the next line indexes the first report.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], "error:The check of pulse message\n(Binary) length error!");
    // The same damage again on the same device object must not add a second report.
    parse(bad);
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(Pulses, VirtualDepthAddsItsDelta)
{
    // The delta is in metres and reaches both results: 10.00 + 1.5 = 11.5 m, stored as 1150 cm.
    Options().VirtualDepth = 1;
    Options().VirtualDelta = 1.5;
    const CESPulse r = parse(textPulse(1000, {}));
    EXPECT_FLOAT_EQ(echo.CurrentDepth, 11.5f);
    EXPECT_EQ(r.first(0), 1150u);
}

TEST_F(Pulses, EveryPulseOfOnePassBecomesARecordInOrder)
{
    // Three pulses and a reply arrive before the device is asked once.
    std::string burst = textPulse(100, {{10, 1}}) + binaryPulse(200, {{5, 2}}) + "$ESOK\r\n" +
                        textPulse(300, {{30, 3}});
    echo.OnGetData(burst.data(), burst.size());
    EXPECT_EQ(echo.ApartMsg(), reply::ESPULS | reply::ESOK);
    CESPulse r;
    float depth = 0;
    std::vector<unsigned> depths;
    while (echo.TakePulse(r, depth))
        depths.push_back(r.first(0));
    EXPECT_EQ(depths, (std::vector<unsigned>{100, 200, 300}));
}

TEST_F(Pulses, MessagesSplitAcrossReadsAndNoiseBetweenThem)
{
    const std::string stream = "noise" + textPulse(100, {}) + "$ESPU" /* cut short */ + textPulse(200, {}) +
                               binaryPulse(300, {{1, 1}}) + "\r\n" + textPulse(400, {});
    std::vector<unsigned> depths;
    // One byte per read makes ApartMsg meet each message in every unfinished state. It has to wait
    // for the rest, skip the noise and start afresh at the "$" that follows the cut "$ESPU".
    for (char c : stream) {
        echo.OnGetData(&c, 1);
        echo.ApartMsg();
    }
    CESPulse r;
    float depth = 0;
    while (echo.TakePulse(r, depth))
        depths.push_back(r.first(0));
    EXPECT_EQ(depths, (std::vector<unsigned>{100, 200, 300, 400}));
}

TEST(BottomEcho, BandMustLieBelowMinimumAndBeThickEnough)
{
    // Entries lie 4 cm apart with intensity 50, except 90 at 16 cm below the top. The limit k <
    // 126 leaves a place for the gap entry that closes the band.
    auto band = [](int from, int to) {
        CESPulse r;
        r.setKind(CESPulse::kPulse);
        int k = 1;
        for (int d = from; d <= to && k < 126; d += 4, ++k) {
            r.setFirst(k, std::uint16_t(d));
            r.setSecond(k, std::uint16_t(d == from + 16 ? 90 : 50));
        }
        r.setFirst(k, std::uint16_t(to + 50)); // a gap entry
        return r;
    };
    float top = 0, peak = 0;
    // This band spans 48 cm, more than the 40 cm of the accepted one below, so it is refused for
    // its depth and not for being thin.
    EXPECT_FALSE(FindBottomEcho(band(70, 120), 0.5f, &top, &peak));
    ASSERT_TRUE(FindBottomEcho(band(1000, 1040), 0.5f, &top, &peak));
    EXPECT_FLOAT_EQ(top, 10.0f);
    EXPECT_FLOAT_EQ(peak, 10.16f);
    // The same entries under another kind must be refused: the search looks at pulse records only.
    CESPulse mark = band(1000, 1040);
    mark.setKind(CESPulse::kMark);
    EXPECT_FALSE(FindBottomEcho(mark, 0.5f, &top, &peak));
}

TEST(RecordText, TextsStayInsideTheirField)
{
    CESPulse r;
    // The field has 376 bytes. One is kept for the terminator, so 375 of the 600 characters remain
    // and byte 511 is 0.
    r.setText(136, 512 - 136, std::string(600, 'x'));
    EXPECT_EQ(r.text(136, 512 - 136).size(), 512u - 136 - 1);
    EXPECT_EQ(r.data()[511], 0);
    CESPulse full;
    std::memset(full.data(), 'y', 512); // no terminator anywhere
    EXPECT_EQ(full.text(4, 508).size(), 508u);
    // A length reaching past the record is cut at its end: 512 - 500 = 12.
    EXPECT_EQ(full.text(500, 100).size(), 12u);
}

} // namespace

namespace {

TEST_F(Pulses, QueueKeepsTheNewestWhenTheViewFallsFarBehind)
{
    const std::size_t total = CEchoDeviceCtrl::kMaxPendingPulses + 4;
    for (std::size_t n = 0; n < total; ++n) {
        // The remainder keeps the depth within 16 bits. Nothing is taken during the loop, so the
        // four oldest pulses, 0 to 3, are dropped and 4 becomes the first.
        const std::string m = textPulse(int(n % 60000), {});
        echo.OnGetData(m.data(), m.size());
        echo.ApartMsg();
    }
    EXPECT_EQ(echo.PendingPulses(), CEchoDeviceCtrl::kMaxPendingPulses);
    EXPECT_EQ(echo.DroppedPulses(), 4u);
    CESPulse r;
    float depth = 0;
    ASSERT_TRUE(echo.TakePulse(r, depth));
    EXPECT_EQ(r.first(0), 4u);
}

} // namespace
