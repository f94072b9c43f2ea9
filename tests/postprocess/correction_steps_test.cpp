// Single steps of the correction run on hand-made records, where the numbers can be checked by eye.
#include <gtest/gtest.h>

#include "postprocess/adjust_files.h"
#include "postprocess/deal_deep_correction.h"
#include "postprocess_test_support.h"

using namespace postprocess;

namespace {

// A record line: name, date, time, x, y, h, depth (field 20), fix depth (21), kept flag (25).
std::string record(const std::string& name, const std::string& time, double x, double depth,
                   const std::string& kept = "1", const std::string& date = "2026-03-14", const std::string& fix = "")
{
    char buf[512];
    std::snprintf(buf, sizeof buf, "%s,%s,%s,0,0,0,0,%.3f,500.000,1.000,,,,,,,,,,,%.3f,%s,,,,%s,,,,,,,\r\n",
                  name.c_str(), date.c_str(), time.c_str(), x, depth, fix.c_str(), kept.c_str());
    return buf;
}

const std::string kHeader = "sampling,2,5.00,1,5.00,VER1,\r\n";

class CorrectionStepsTest : public ::testing::Test {
protected:
    CorrectionStepsTest()
    {
        std::filesystem::create_directories(dir.path() / "Adjust");
        DealFormatFileStruct f;
        f.strFormatName = "f";
        f.strSeparator = ",";
        f.strPosExt = "txt";
        f.strPosCodes = "0:20:10:11:9:";
        formats = {f};
    }
    // Fields 0, 20, 32, 33 and 9 of every result line.
    std::vector<std::string> run(const std::string& name, const std::string& source, int sounder, int speed,
                                 int coord, int depth, double datum = 0.0)
    {
        const auto path = dir.path() / name;
        pptest::writeBytes(path, source);
        CDealDeepCorrection engine;
        engine.SetFrame({dir.path() / "Adjust", formats});
        engine.PrepareWorkFile(path.string());
        engine.SetOptions(sounder, speed, coord, depth, 0, datum, 3);
        engine.Run();
        std::vector<std::string> lines;
        if (engine.m_arrResultFiles.size() != 1)
            return lines;
        std::string text = pptest::readBytes(engine.m_arrResultFiles[0]);
        for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
            lines.push_back(text.substr(start, end - start));
        return lines;
    }
    std::filesystem::path adjust(std::string_view name) const { return dir.path() / "Adjust" / name; }

    pptest::TempDir dir;
    std::vector<DealFormatFileStruct> formats;
};

TEST_F(CorrectionStepsTest, WhichLinesAreRecords)
{
    // A sampling header is never a record, even with field 25 "1"; an empty line ends the file;
    // only kept soundings count.
    std::string header = "sampling,2,5.00,1,5.00,VER1";
    for (int k = 6; k < 25; ++k)
        header += ",";
    header += ",1,\r\n";
    const std::string body = record("A", "10:00:00", 10, 5) + record("B", "10:00:01", 10, 6, "0") +
                             record("C", "10:00:02", 10, 7) + "\r\n" + record("D", "10:00:03", 10, 8);
    EXPECT_EQ(run("a.dep", header + body, 0, 0, 0, 0),
              (std::vector<std::string>{"A,5.000,-4.000,4.000,1.000", "C,7.000,-6.000,6.000,1.000"}));
    // Without ".dep" in its name the first line is a record; without a sampling header the file is a
    // survey record file, whose depth is the fix depth (field 21).
    const std::string org = record("A", "10:00:00", 10, 5, "1", "2026-03-14", "2.5") +
                            record("B", "10:00:01", 10, 5, "1", "2026-03-14", "");
    EXPECT_EQ(run("b.org", org, 0, 0, 0, 0, 1.0),
              (std::vector<std::string>{"A,2.5,-1.500,2.500,1.000", "B,,1.000,0.000,1.000"}));
}

// The correction keeps only soundings whose flag is exactly "1"; anything else, a padded "1" included,
// is left out of the results.
TEST_F(CorrectionStepsTest, OnlyAFlagOfExactlyOneKeepsASounding)
{
    struct Case {
        const char* flag;
        bool kept;
    };
    const Case cases[] = {{"1", true},   {"0", false},  {"2", false},  {" ", false}, {"x", false},
                          {"", false},   {"1 ", false}, {" 1", false}, {"01", false}, {"11", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("flag \"") + c.flag + "\"");
        const std::string body = record("A", "10:00:00", 10, 5) + record("B", "10:00:01", 10, 6, c.flag);
        std::vector<std::string> expected{"A,5.000,-4.000,4.000,1.000"};
        if (c.kept)
            expected.push_back("B,6.000,-5.000,5.000,1.000");
        EXPECT_EQ(run("a.dep", kHeader + body, 0, 0, 0, 0), expected);
    }
}

TEST_F(CorrectionStepsTest, DepthAndSounderCorrections)
{
    SaveDepthCorrection(adjust(adjust::kDepthFile), {0.1, 1.01});
    EXPECT_EQ(run("a.dep", kHeader + record("A", "10:00:00", 10, 10), 0, 0, 0, 1),
              std::vector<std::string>{"A,10.200,-9.200,9.200,1.000"});
    struct Case {
        std::vector<DealCorrectionPar> rows;
        double depth;
        const char* result;
    };
    const std::vector<Case> cases = {
        {{}, 4.0, "4.000"},
        {{{"3", "0.25"}}, 40.0, "40.250"},
        {{{"2", "0.1"}, {"4", "0.3"}}, 3.0, "3.200"},
        {{{"2", "0.1"}, {"4", "0.3"}}, 10.0, "10.900"}, // the straight line goes on outside
        {{{"0", "0"}, {"10", "1"}, {"20", "2"}, {"30", "3"}}, 25.0, "27.500"},
    };
    for (const Case& c : cases) {
        SaveCorrectionTable(adjust(adjust::kSounderFile), c.rows);
        const auto lines = run("a.dep", kHeader + record("A", "10:00:00", 10, c.depth), 1, 0, 0, 0);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].substr(2, lines[0].find(',', 2) - 2), c.result) << c.depth;
    }
}

TEST_F(CorrectionStepsTest, DynamicDraftFromTheSpeedInKnots)
{
    // Draft = speed in knots / 100 m: the first record stands still; then 10 m in 0.5 s (10.9 s to
    // 11.4 s) is 20 m/s; the next record has the same time and keeps that speed; across midnight
    // 1 m in 1 s.
    SaveCorrectionTable(adjust(adjust::kSpeedFile), {{"0", "0"}, {"100", "1"}});
    const std::string source = kHeader + record("A", "23:59:10.90", 100, 5) + record("B", "23:59:11.40", 110, 5) +
                               record("C", "23:59:11.40", 120, 5) + record("D", "23:59:59.50", 121, 5) +
                               record("E", "00:00:00.50", 122, 5, "1", "2026-03-15");
    const auto lines = run("a.dep", source, 0, 1, 0, 0);
    std::vector<std::string> depths;
    for (const std::string& l : lines)
        depths.push_back(l.substr(2, 5));
    auto draft = [](double metresPerSecond) {
        char text[16];
        std::snprintf(text, sizeof text, "%.3f", 5.0 + metresPerSecond * 3600.0 / 1852.0 / 100.0);
        return std::string(text);
    };
    EXPECT_EQ(depths, (std::vector<std::string>{"5.000", draft(20.0), draft(20.0), draft(1.0 / 48.1), draft(1.0)}));
}

} // namespace
