// The heading sensor's line parser and the inclinometer's lines and binary frames.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "devices/compass_data.h"
#include "devices/tilt_sensor.h"

using devices::CCompassData;
using devices::CTiltFrameAssembler;

// A line that gives no usable heading leaves the old one in place, but bValid becomes 1 all the
// same. A reader of the record can therefore not take bValid as proof that the last line was
// understood.
TEST(CompassData, EachTypeReadsItsFieldAndEveryLineMakesTheRecordValid)
{
    struct Case {
        const char* what;
        int type;
        const char* line;
        double heading; // after a previous heading of 45.0
    };
    // A missing field and an unreadable one differ: "$HEHDT" alone sets the heading to 0, while
    // "abc" keeps 45. Values below 0 or beyond a full turn, such as 361.5, are refused too.
    const Case cases[] = {
        {"gyro: field 1", 0, "$HEHDT,123.4,T", 123.4},
        {"electronic compass: field 0", 1, "87.5", 87.5},
        {"magnetic compass: field 1", 2, "$HCHDM,201.25,M", 201.25},
        {"gyro without the field reads 0", 0, "$HEHDT", 0.0},
        {"non-numeric field keeps the heading", 0, "$HEHDT,abc,T", 45.0},
        {"heading beyond a turn keeps the heading", 2, "$HCHDM,361.5,M", 45.0},
        {"negative heading keeps the heading", 1, "-3.0", 45.0},
        {"heading receiver: only $HEHDT lines", 3, "$HEHDT,274.07,T*03", 274.07},
        {"heading receiver keeps the heading on other lines", 3, "$GPGGA,,,,,,0,,,,M,,M,,*66", 45.0},
        {"unknown type keeps the heading", 7, "$HEHDT,10.0,T", 45.0},
    };
    for (const Case& c : cases) {
        CCompassData parser;
        // Type 1 reads field 0, so the bare number sets a known heading. With 45 in place, a kept
        // heading can be told from one reset to 0.
        parser.ParseHeading(1, "45.0");
        const devices::CompassRecord r = parser.ParseHeading(c.type, c.line);
        EXPECT_DOUBLE_EQ(r.dHeading, c.heading) << c.what;
        EXPECT_EQ(r.bValid, 1) << c.what;
    }
    // Before any line has been parsed the record is not valid and its heading is 0.
    CCompassData fresh;
    EXPECT_EQ(fresh.Record().bValid, 0);
    EXPECT_EQ(fresh.Record().dHeading, 0.0);
}

TEST(TiltSensor, TextLinesTakeTheNumberAfterTheAxisLetter)
{
    struct Case {
        const char* line;
        int axis;
        double angle;
    };
    // The number is cut by width, not by its own end: after P the seven characters "+12.345" are
    // read and the remaining digits are lost. The same line serves both axes, with the letter
    // choosing the part. Text that is no number gives 0.
    const Case cases[] = {
        {"R-001.25P+002.50", devices::kTiltAxisY, 2.5},
        {"P+12.3456789", devices::kTiltAxisY, 12.345}, // seven characters after P
        {"R-001.25P+002.50", devices::kTiltAxisX, -1.25},
        {"12.5", devices::kTiltAxisY, 12.5},  // no P: the first seven characters
        {"3.75", devices::kTiltAxisX, 3.75},  // no R: the whole line
        {"Rxx", devices::kTiltAxisX, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(devices::TiltFromLine(c.line, c.axis), c.angle) << c.line << " axis " << c.axis;
}

namespace {

// A frame of the sensor: header AA AA 0D 02 00 and ten payload bytes with the two axes' values.
std::vector<unsigned char> frame(unsigned char y0, unsigned char y1, unsigned char x0, unsigned char x1)
{
    // The length byte 0x0D, 13, counts itself and everything after it, so with the two sync bytes
    // the frame has 15 bytes. The Y value sits at offsets 9 and 10 and the X value at 11 and 12,
    // high byte first.
    return {0xAA, 0xAA, 0x0D, 0x02, 0x00, 0x01, 0x02, 0x03, 0x04, y0, y1, x0, x1, 0x09, 0x0A};
}

// PushByte gives an angle just when a byte completes a frame, so the size of the result is the
// number of frames recognised.
std::vector<double> push(CTiltFrameAssembler& a, const std::vector<unsigned char>& bytes, int axis)
{
    std::vector<double> out;
    for (unsigned char b : bytes)
        if (const std::optional<double> angle = a.PushByte(b, axis))
            out.push_back(*angle);
    return out;
}

} // namespace

TEST(TiltSensor, BinaryFramesGiveTheAxisAngleInHundredthsOfADegree)
{
    struct Case {
        const char* what;
        int axis;
        unsigned char hi, lo;
        double angle;
    };
    // Y comes out with its sign turned and X does not: 00 64 is 100 hundredths, hence -1.00 and
    // 1.00. High values count down from FF FF: FF 9C is 99 below it, so X reads -0.99, and FF 9B
    // is 100 below it, so Y reads 1.00. 80 00 still counts as 32768 upwards.
    const Case cases[] = {
        {"Y 00 64", devices::kTiltAxisY, 0x00, 0x64, -1.00},
        {"Y FF 9B", devices::kTiltAxisY, 0xFF, 0x9B, 1.00},
        {"Y 80 00", devices::kTiltAxisY, 0x80, 0x00, -327.68},
        {"X FF 9C", devices::kTiltAxisX, 0xFF, 0x9C, -0.99},
        {"X 00 64", devices::kTiltAxisX, 0x00, 0x64, 1.00},
    };
    for (const Case& c : cases) {
        CTiltFrameAssembler a;
        // The other axis is left at zero, so reading the wrong pair of bytes would show as an
        // angle of 0.
        const auto bytes = c.axis == devices::kTiltAxisY ? frame(c.hi, c.lo, 0, 0) : frame(0, 0, c.hi, c.lo);
        const auto angles = push(a, bytes, c.axis);
        ASSERT_EQ(angles.size(), 1u) << c.what;
        EXPECT_NEAR(angles[0], c.angle, 1e-12) << c.what;
    }
}

// After a refused length the assembler must go back to looking for the sync bytes. If it waited
// for the announced bytes, it would swallow the good frame that follows.
TEST(TiltSensor, FramesWithAnImpossibleLengthAreDroppedAndTheNextFrameIsRead)
{
    struct Case {
        const char* what;
        unsigned char length;
    };
    // 0xFF would run 252 bytes into a 200-byte buffer; 0x03 and below would never end.
    const Case cases[] = {{"too long", 0xFF}, {"longest that does not fit", 204}, {"never ends", 0x03}, {"zero", 0x00}};
    for (const Case& c : cases) {
        CTiltFrameAssembler a;
        std::vector<unsigned char> bytes = {0xAA, 0xAA, c.length, 0x02, 0x00};
        // The remainder stays below 0xA0, so no noise byte can equal the sync byte 0xAA and start
        // a second false frame.
        for (int i = 0; i < 300; ++i) // noise without a sync byte, longer than the buffer
            bytes.push_back(static_cast<unsigned char>(i % 0xA0));
        const auto good = frame(0xFF, 0x9B, 0, 0);
        bytes.insert(bytes.end(), good.begin(), good.end());
        const auto angles = push(a, bytes, devices::kTiltAxisY);
        ASSERT_EQ(angles.size(), 1u) << c.what;
        EXPECT_NEAR(angles[0], 1.0, 1e-12) << c.what;
        // One refused header counts once; the noise behind it adds nothing to the counter.
        EXPECT_EQ(a.DroppedFrames(), 1) << c.what;
    }
    // The longest frame that fits is read whole.
    CTiltFrameAssembler a;
    // 203 less the three header bytes it covers leaves 200 payload bytes, exactly the buffer size;
    // 204 in the table above is one too many.
    std::vector<unsigned char> longest = {0xAA, 0xAA, 203, 0x02, 0x00};
    longest.resize(longest.size() + 200, 0x00);
    // Offsets 9 and 10 hold the Y value here too, whatever the length of the frame. 00 64 gives
    // -1.00.
    longest[5 + 4] = 0x00, longest[5 + 5] = 0x64;
    EXPECT_EQ(push(a, longest, devices::kTiltAxisY), std::vector<double>{-1.0});
}
