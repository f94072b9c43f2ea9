// Numbers of the correction run's records read and written as the C library would.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <random>

#include "postprocess/work_record.h"

using namespace postprocess;

namespace {

TEST(WorkRecordTest, NumbersAsAtofAndPrintfHaveThem)
{
    std::mt19937_64 random(9);
    std::vector<std::string> texts = {"0", "-0.000", "12.", ".5", "2558254.790", "123456789012345", "1234567890123456",
                                      "0.1234567890123456789", " 7.5", "+3", "1e3", "abc", "", "-", "5x", "1.2.3",
                                      "-999999999.999", "0.0625"};
    for (int k = 0; k < 20000; ++k) {
        char text[64];
        std::snprintf(text, sizeof text, "%.*f", int(random() % 9),
                      std::uniform_real_distribution<double>(-1e7, 1e7)(random));
        texts.push_back(text);
    }
    for (const std::string& t : texts) {
        ASSERT_EQ(ParseNumber(t), std::atof(t.c_str())) << t;
        WorkRecord r;
        r.Split(t);
        const double value = r.SetNumber(field::kDepth, std::atof(t.c_str()) * 1.0001);
        char printed[400];
        std::snprintf(printed, sizeof printed, "%.3f", std::atof(t.c_str()) * 1.0001);
        ASSERT_EQ(r.Field(field::kDepth), printed) << t;
        // SetNumber returns the value of the rounded text, not the number passed in, so the result
        // agrees with what a later read of the field gives.
        ASSERT_EQ(value, std::atof(printed)) << t;
    }
}

TEST(WorkRecordTest, FixedThreeAsPrintf)
{
    // Ties of the exact binary value go to even, as printf rounds them; signs of zero stay.
    std::mt19937_64 random(4);
    // 0.0625 is an exact tie and prints as 0.062, while 0.1875 goes up to 0.188.
    std::vector<double> values = {0.0625, -0.0625, 0.1875, 0.0005, 1.0005, 2.5e-4, -0.0001, -0.0, 0.0, 999999999999.9995,
                                  1e12, -1e12, 123456789.0125, 1e300, -4.9e-324, 0.9995, -0.9995};
    for (int k = 0; k < 100000; ++k) {
        values.push_back(std::uniform_real_distribution<double>(-3e6, 3e6)(random));
        // Odd sixteenths have a 5 as their fourth and last decimal, so this produces many exact
        // ties, which plain random values hardly ever hit.
        values.push_back(std::round(values.back() * 16.0) / 16.0);
    }
    for (double v : values) {
        // FormatFixed3 returns the length and the test adds the terminator, hence the extra byte.
        // The printf buffer must hold 1e300, which takes 305 characters.
        char mine[kFixedRoom + 1], printed[400];
        mine[FormatFixed3(v, mine)] = '\0';
        std::snprintf(printed, sizeof printed, "%.3f", v);
        ASSERT_STREQ(mine, printed) << v;
        WorkRecord r;
        ASSERT_EQ(r.SetNumber(field::kBottom, v), std::atof(printed)) << v;
    }
}

TEST(WorkRecordTest, SplitKeepsThirtyTwoFields)
{
    WorkRecord r;
    std::string line;
    for (int k = 0; k < 35; ++k)
        line += "f" + std::to_string(k) + ",";
    r.Split(line);
    EXPECT_EQ(r.Field(0), "f0");
    EXPECT_EQ(r.Field(31), "f31");
    EXPECT_EQ(r.Field(32), "");
    // The same record is reused with a shorter line: field 31 held "f31" and must now read as
    // empty, so Split may not leave old fields behind.
    r.Split("a,,c");
    EXPECT_EQ(r.Field(1), "");
    EXPECT_EQ(r.Field(2), "c");
    EXPECT_EQ(r.Field(3), "");
    EXPECT_EQ(r.Field(31), "");
}

} // namespace
