// The built-in pulse generator: profiles, 16-bit depth words and what the parser reads back.
#include <gtest/gtest.h>

#include "sounder/echo_device_ctrl.h"
#include "sounder/test_options.h"
#include "sounder/virtual_pulse.h"

using namespace sounder;

namespace {

// Makes artificial echo pulses, sends them through the binary message and compares what
// CEchoDeviceCtrl reads back with what was generated. The first test encodes the pulse itself and
// checks every entry; the second lets the device generate its own at settings around the limit of
// a 16-bit depth word.
struct GeneratorCase {
    int maxDepth;
    int grade;           // a range that holds the depth
    bool multiple;       // a multiple echo is made in shallow water
};

TEST(VirtualPulse, ProfilesAndWhatTheParserReads)
{
    // The options are global, so they are reset to defaults before generating.
    Options() = TestOptions{};
    const GeneratorCase cases[] = {{10, 1, true}, {50, 4, false}, {300, 7, false}};
    for (const GeneratorCase& c : cases) {
        SCOPED_TRACE(c.maxDepth);
        VirtualPulseInput input;
        input.maxDepth = c.maxDepth;
        VirtualPulseGenerator generator;
        VirtualPulse pulse;
        generator.Make(input, pulse);
        ASSERT_LE(pulse.count, VirtualPulse::kMaxEntries);
        EXPECT_NEAR(pulse.bottom, c.maxDepth, 0.011);
        // A multiple lies near twice the depth: for 10 m the last entry must be deeper than 19 m.
        EXPECT_EQ(pulse.entries[std::size_t(pulse.count - 1)].depth > 2 * c.maxDepth - 1.0f, c.multiple);

        CEchoDeviceCtrl echo;
        // Receiver, encoder and step calculation need the same grade, since the metres per sample
        // index depend on it.
        echo.SelectedGrade = std::uint8_t(c.grade);
        const std::string message = EncodeBinaryPulse(pulse, input.draft, input.soundSpeed, c.grade);
        echo.OnRawData(message.data(), message.size());
        ASSERT_TRUE(echo.ApartMsg() & reply::ESPULS);
        CESPulse record;
        float depth = 0;
        ASSERT_TRUE(echo.TakePulse(record, depth));
        EXPECT_EQ(record.first(0), DepthWord(pulse.bottom));
        const double step = MetresPerSampleIndex(c.grade, input.soundSpeed);
        for (int k = 1; k < pulse.count; ++k) {
            // Rounding to a sample index costs up to half a step, and the centimetre word a little
            // more.
            EXPECT_NEAR(record.first(k) / 100.0, pulse.entries[std::size_t(k)].depth, step / 2 + 0.011) << k;
            EXPECT_NEAR(record.second(k), pulse.entries[std::size_t(k)].intensity, 3) << k;
        }
    }
}

TEST(VirtualPulse, DeepSettingsClampTheDepthWordInsteadOfWrapping)
{
    Options() = TestOptions{};
    // The word holds centimetres up to 65535, or 655.35 m. At 656 m, 65600 would wrap to 64 and
    // read as 0.64 m.
    for (int maxDepth : {10, 50, 300, 655, 656, 999}) {
        CEchoDeviceCtrl echo;
        echo.MaxAdepth = maxDepth;
        echo.SelectedGrade = 7;
        for (int n = 0; n < 5; ++n) {
            echo.GenerateVirtualPulse();
            ASSERT_TRUE(echo.ApartMsg() & reply::ESPULS) << maxDepth;
            CESPulse record;
            float depth = 0;
            ASSERT_TRUE(echo.TakePulse(record, depth));
            // Gain 1 jitters the bottom by at most a centimetre.
            EXPECT_NEAR(depth, std::min(double(maxDepth), 655.35), 0.0125) << maxDepth;
            // Starts at 1 because entry 0 is the bottom, which may itself be clamped to 65535.
            for (int k = 1; k < CESPulse::kEntries; ++k)
                EXPECT_LT(record.first(k), 65535) << "no sample beyond the depth word's reach";
        }
    }
}

} // namespace
