#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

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

// The checked reading keeps atof's rules for texts with or without a number, and has nothing for a
// text that starts with a number no finite value can hold.
TEST(CNumber, ALeadingNumberThatIsNoFiniteValueIsToldApart)
{
    for (const char* text : {"nan", "inf", "-inf", " INFINITY", "1e999", "-1e400x", "nan(1)"})
        EXPECT_FALSE(platform::parseLeadingFinite(text).has_value()) << text;
    struct Case {
        const char* text;
        double value;
    };
    for (const Case& c : {Case{"", 0}, Case{"abc", 0}, Case{"+-1", 0}, Case{" 25.5°", 25.5}, Case{"-1.8", -1.8},
                          Case{"1e300", 1e300}, Case{"in", 0}}) {
        const std::optional<double> value = platform::parseLeadingFinite(c.text);
        ASSERT_TRUE(value.has_value()) << c.text;
        EXPECT_DOUBLE_EQ(*value, c.value) << c.text;
    }
}

TEST(CNumber, FiniteReaderRefusesWhatADoubleCannotHoldAndReadsTooSmallAsZero)
{
    struct Case {
        std::string text;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"1e308", 1e308},
        {"-1.7e308", -1.7e308},
        {"1e309", std::nullopt},
        {"-1e999x", std::nullopt},
        {"1" + std::string(400, '0'), std::nullopt}, // too large without an exponent
        {"inf", std::nullopt},
        {" -nan", std::nullopt},
        {"1e-400", 0.0},
        {"0." + std::string(400, '0') + "1", 0.0}, // too small without an exponent
        {"", 0.0},
        {"abc", 0.0},
        {" 12.5 ", 12.5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::parseLeadingFinite(c.text), c.value) << c.text.substr(0, 20);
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

// A field read as a whole is a number only when nothing but blanks stands around it.
TEST(CNumber, AWholeFieldIsANumberOnlyWhenNothingElseStandsInIt)
{
    struct Case {
        std::string text;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"1480", 1480.0},     {" -0.25\t", -0.25}, {"+3", 3.0},        {".5", 0.5},
        {"5.", 5.0},          {"2e3", 2000.0},    {"1e-400", 0.0},    {"1e308", 1e308},
        {"", std::nullopt},   {"  ", std::nullopt}, {"1,5", std::nullopt}, {"12abc", std::nullopt},
        {"1.2.3", std::nullopt}, {"1480m", std::nullopt}, {"- 5", std::nullopt}, {"+-1", std::nullopt},
        {"inf", std::nullopt}, {"-inf", std::nullopt}, {"nan", std::nullopt}, {"1e400", std::nullopt},
        {"0x10", std::nullopt}, {".", std::nullopt}, {"e5", std::nullopt},  {"1e", std::nullopt},
        {"\xef\xbc\x91\xef\xbc\x95\xef\xbc\x90", std::nullopt}, // full-width digits 150
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::parseWholeFinite(c.text), c.value) << c.text;
    // A field's own unit may follow its number, once; no other text.
    const Case withUnit[] = {{"25°C", 25.0}, {" 25 °C ", 25.0}, {"25", 25.0},  {"°C", std::nullopt},
                             {"25°C°C", std::nullopt}, {"25C", std::nullopt}, {"inf°C", std::nullopt}};
    for (const Case& c : withUnit)
        EXPECT_EQ(platform::parseWholeFinite(c.text, "°C"), c.value) << c.text;
}

// Plain decimals take a shorter road than other numbers; both must give the double the C library
// gives, bit for bit. The edges of that road: the most digits and the largest value it takes, a
// point first or last, a second point, an exponent after plain digits.
TEST(CNumber, PlainDecimalsReadBitForBitAsTheCLibraryReadsThem)
{
    auto sameAsStrtod = [](const std::string& text) {
        const double expected = std::strtod(text.c_str(), nullptr);
        const double read = platform::parseLeadingDouble(text);
        EXPECT_EQ(std::memcmp(&read, &expected, sizeof read), 0) << text << ": " << read << " vs " << expected;
    };
    const char* edges[] = {
        "0",          "-0",         "-0.0",       "0.1",        "4807.038",    "01131.0001", "12.",
        ".5",         "-.5",        "1.2.3",      "1.5e3",      "15E-1",       "7e",         "9007199254740992",
        "9007199254740993",         "900719925474099.3",        "1234567890123456789",      "12345678901234567890",
        "0.0000000000000000000001", "0.000000000000000000001",  "1.0000000000000000000001", "-245.5*3C",
        "3.14159265358979323846",   "00000000000000000000012.5", "2.2250738585072014e-308",
    };
    for (const char* text : edges)
        sameAsStrtod(text);
    // Decimals of every length and point position, digits drawn from a fixed sequence.
    std::uint64_t state = 0x9e3779b97f4a7c15ULL;
    auto next = [&state] { return state = state * 6364136223846793005ULL + 1442695040888963407ULL; };
    for (int length = 1; length <= 24; ++length) {
        for (int trial = 0; trial < 200; ++trial) {
            std::string text;
            for (int i = 0; i < length; ++i)
                text += static_cast<char>('0' + (next() >> 33) % 10);
            const std::size_t point = (next() >> 33) % (text.size() + 2);
            if (point <= text.size())
                text.insert(point, ".");
            sameAsStrtod(text);
        }
    }
}

TEST(CNumber, AWholeIntegerFieldIsDigitsAndNothingElse)
{
    const struct {
        const char* text;
        std::optional<long long> value;
    } whole[] = {{"42", 42},           {" -7 ", -7},            {"+3", 3},
                 {"9223372036854775807", 9223372036854775807LL}, {"9223372036854775808", std::nullopt},
                 {"1e20", std::nullopt}, {"2.5", std::nullopt}, {"3abc", std::nullopt}, {"", std::nullopt},
                 {"\xEF\xBC\x93", std::nullopt}};
    for (const auto& c : whole)
        EXPECT_EQ(platform::parseWholeInt(c.text), c.value) << c.text;
}
