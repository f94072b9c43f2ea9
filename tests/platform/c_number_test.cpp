#include <gtest/gtest.h>

#include "platform/c_number.h"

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

// Readers that refuse a value which is there but unusable must tell it from a text with no number.
TEST(CNumber, LeadingDoubleKinds)
{
    using platform::LeadingNumber;
    const struct {
        const char* text;
        LeadingNumber kind;
        double value;
    } cases[] = {
        {"", LeadingNumber::None, 0},           {"  abc", LeadingNumber::None, 0},
        {"+-1", LeadingNumber::None, 0},        {" -12.5,7", LeadingNumber::Finite, -12.5},
        {"1.7e308", LeadingNumber::Finite, 1.7e308}, {"1e400", LeadingNumber::NotFinite, 0},
        {"-1e400", LeadingNumber::NotFinite, 0}, {"inf", LeadingNumber::NotFinite, 0},
        {"-Infinity", LeadingNumber::NotFinite, 0}, {"nan(1)", LeadingNumber::NotFinite, 0},
    };
    for (const auto& c : cases) {
        double value = 99.0;
        EXPECT_EQ(platform::readLeadingDouble(c.text, value), c.kind) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(CNumber, BoundedDoubles)
{
    const struct {
        const char* text;
        bool usable;
        double value;
    } cases[] = {
        {"", true, 0},       {"abc", true, 0},     {"-10", true, -10},  {"10.000", true, 10},
        {"10.001", false, 0}, {"-1e3", false, 0},  {"nan", false, 0},   {"1e400", false, 0},
    };
    for (const auto& c : cases) {
        double value = 99.0;
        EXPECT_EQ(platform::readBoundedDouble(c.text, 10.0, value), c.usable) << c.text;
        if (c.usable)
            EXPECT_EQ(value, c.value) << c.text;
    }
}
