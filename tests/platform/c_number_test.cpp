#include <gtest/gtest.h>

#include "platform/c_number.h"
#include "platform/finite_number.h"

TEST(CNumber, LeadingNumbersAsTheCLibraryReadsThem)
{
    struct Case {
        const char* text;
        int base;
        long long value;
    };
    const Case ints[] = {
        {"", 10, 0},         {"abc", 10, 0},     {"  42x", 10, 42},   {"-7", 10, -7},
        {"+3", 10, 3},       {"12.9", 10, 12},   {"4D", 16, 0x4D},    {"0x1f", 16, 0x1F},
        {"ff*", 16, 255},    {"99999999999999999999", 10, INT64_MAX}, {"-", 10, 0},
    };
    for (const Case& c : ints)
        EXPECT_EQ(platform::parseLeadingInt(c.text, c.base), c.value) << c.text;

    struct DoubleCase {
        const char* text;
        double value;
    };
    const DoubleCase doubles[] = {
        {"", 0}, {"x1", 0}, {" 1.5", 1.5}, {"-0.25*7A", -0.25}, {"1e3", 1000}, {"+-1", 0},
        {"inf", 0}, {"nan", 0}, {"1e999", 0}, {".5", 0.5},
    };
    for (const DoubleCase& c : doubles)
        EXPECT_DOUBLE_EQ(platform::parseLeadingDouble(c.text), c.value) << c.text;
}

// The checked reading keeps atof's rules for texts with or without a number, and has nothing for a
// text that starts with a number no finite value can hold.
TEST(CNumber, ALeadingNumberThatIsNoFiniteValueIsToldApart)
{
    for (const char* text : {"nan", "inf", "-inf", " INFINITY", "1e999", "-1e400x", "nan(1)"})
        EXPECT_FALSE(platform::parseLeadingFiniteDouble(text).has_value()) << text;
    struct Case {
        const char* text;
        double value;
    };
    for (const Case& c : {Case{"", 0}, Case{"abc", 0}, Case{"+-1", 0}, Case{" 25.5°", 25.5}, Case{"-1.8", -1.8},
                          Case{"1e300", 1e300}, Case{"in", 0}}) {
        const std::optional<double> value = platform::parseLeadingFiniteDouble(c.text);
        ASSERT_TRUE(value.has_value()) << c.text;
        EXPECT_DOUBLE_EQ(*value, c.value) << c.text;
    }
}
