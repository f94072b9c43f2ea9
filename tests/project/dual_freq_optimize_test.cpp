// Dual-frequency depth optimisation on record lines and on file pairs written by the tests.
#include <gtest/gtest.h>

#include <string>

#include "project/dual_freq_optimize.h"
#include "project_test_support.h"

namespace {

using namespace project;
using projecttest::bytesOf;
using projecttest::ScratchDir;

// A record line of 35 fields, each followed by a comma, with the given depth text in field 20 and
// recognisable texts in the last fields.
std::string recordLine(const std::string& depth)
{
    std::string line;
    for (int i = 0; i < 35; ++i) {
        if (i == kDualFreqDepthField)
            line += depth;
        else
            line += "f" + std::to_string(i);
        line += ',';
    }
    return line;
}

TEST(DualFrequency, Pairs)
{
    struct Case {
        const char* what;
        const char* low;
        const char* high;
        const char* lowAfter;
    } cases[] = {
        {"shallower low depth raised", "12.30", "12.50", "12.7000"},
        {"further depths of the text go", "12.30*12.40#0", "12.50*1#0", "12.7000"},
        {"deeper low depth kept", "12.80", "12.50", "12.80"},
        {"equal depths kept", "12.50", "12.50", "12.50"},
        {"leading number only", "3x", "4.25abc", "4.4500"},
    };
    std::string lowOut, highOut;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string high = recordLine(c.high);
        OptimizeDualFreqPair(recordLine(c.low), high, 0.2f, lowOut, highOut);
        EXPECT_EQ(lowOut, recordLine(c.lowAfter)); // fields 33 and 34 kept
        EXPECT_EQ(highOut, high);
    }

    // A high-frequency file that ran out: depth 0, an empty line of fields in its output.
    OptimizeDualFreqPair(recordLine("1.5"), std::nullopt, 0.2f, lowOut, highOut);
    EXPECT_EQ(lowOut, recordLine("1.5"));
    EXPECT_EQ(highOut, std::string(kMissingLineFields, ','));
}

TEST(DualFrequency, Names)
{
    struct Case {
        const char* chosen;
        const char* high;
        const char* lowOut;
        const char* highOut;
    } cases[] = {
        {"/d/line3-L.org", "/d/line3-H.org", "/d/line3-LF.org", "/d/line3-HF.org"},
        {"/d/line3-l.ORG", "/d/line3-H.org", "/d/line3-LF.org", "/d/line3-HF.org"},
        {"/d/a-L.dep", "/d/a-H.dep", "/d/a-LF.dep", "/d/a-HF.dep"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        auto files = DualFreqFilesOf(c.chosen);
        ASSERT_TRUE(files);
        EXPECT_EQ(files->high, c.high);
        EXPECT_EQ(files->lowOut, c.lowOut);
        EXPECT_EQ(files->highOut, c.highOut);
    }
    EXPECT_FALSE(DualFreqFilesOf("/d/line3-H.org"));
    EXPECT_FALSE(DualFreqFilesOf("/d/line3.org"));
}

TEST(DualFrequency, Files)
{
    ScratchDir dir;
    const std::string crlf = "\r\n";
    // The empty low line is dropped with its high partner; the low file is longer than the high one.
    projecttest::writeBytes(dir / "s-L.org", recordLine("12.30") + crlf + crlf + recordLine("9.00") + crlf
                                                 + recordLine("5.00") + crlf);
    projecttest::writeBytes(dir / "s-H.org", recordLine("12.50") + crlf + recordLine("0") + crlf + recordLine("8.00")
                                                 + crlf);
    const DualFreqOutcome done = OptimizeDualFrequency(dir / "s-L.org", 0.2f);
    ASSERT_EQ(done.status, DualFreqStatus::Done);
    EXPECT_EQ(bytesOf(dir / "s-LF.org"),
              recordLine("12.7000") + crlf + recordLine("9.00") + crlf + recordLine("5.00") + crlf);
    EXPECT_EQ(bytesOf(dir / "s-HF.org"), recordLine("12.50") + crlf + recordLine("8.00") + crlf
                                             + std::string(kMissingLineFields, ',') + crlf);

    const DualFreqOutcome missing = OptimizeDualFrequency(dir / "t-L.org", 0.2f);
    EXPECT_EQ(missing.status, DualFreqStatus::LowUnreadable);
    projecttest::writeBytes(dir / "t-L.org", recordLine("1") + crlf);
    const DualFreqOutcome noPartner = OptimizeDualFrequency(dir / "t-L.org", 0.2f);
    EXPECT_EQ(noPartner.status, DualFreqStatus::HighMissing);
    EXPECT_EQ(noPartner.file, dir / "t-H.org");
    EXPECT_FALSE(std::filesystem::exists(dir / "t-LF.org"));
    EXPECT_EQ(OptimizeDualFrequency(dir / "t.org", 0.2f).status, DualFreqStatus::NotLowFile);
}

} // namespace
