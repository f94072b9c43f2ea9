// Runs that must not write, or must skip a step: the message the user gets, no result file where
// none may be written, and every input byte for byte as it was.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "correction_project.h"
#include "postprocess/deal_deep_correction.h"
#include "postprocess/result_writers.h"

using namespace postprocess;

namespace {

using Files = std::map<std::filesystem::path, std::string>;

// Drives the engine into refusals and unusable inputs, and judges it by comparing the whole
// project folder before and after. A snapshot maps each regular file's path to its bytes, so a
// created, deleted or altered file makes two snapshots differ. The fixture's run() takes one on
// either side of the engine and removes the reported results from both, and the tests then look at
// the messages, the results and what remains. Where a step is to be skipped, the result must equal
// that of a reference run made earlier in the same test.
Files snapshot(const std::filesystem::path& root)
{
    Files files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root))
        if (e.is_regular_file())
            files[e.path()] = pptest::readBytes(e.path());
    return files;
}

// The paths in results are already taken out of before and after, so equal maps mean that nothing
// but the results changed.
struct Outcome {
    std::vector<DealReportLine> report;
    std::vector<std::string> results;
    Files before, after;
};

// Finds the text anywhere in a line, so a message with a file name or other detail around it still
// counts; an empty report gives false.
bool mentions(const std::vector<DealReportLine>& report, std::string_view text)
{
    for (const DealReportLine& line : report)
        if (line.strText.find(text) != std::string::npos)
            return true;
    return false;
}

class CorrectionFailuresTest : public ::testing::Test {
protected:
    // Works because dir is declared before project: members are built in that order, and the
    // project writes its files into dir at once.
    CorrectionFailuresTest() : project(dir.path()) {}

    // Runs the sampling file with the frame's formats as changed by `formats`.
    Outcome run(int sounder, int speed, int tide, int format, std::function<void(std::vector<DealFormatFileStruct>&)> formats = {},
                std::vector<std::string> stations = {"S1"})
    {
        // A copy, so a format spoiled for one run does not reach the next.
        std::vector<DealFormatFileStruct> list = project.formats().formats;
        if (formats)
            formats(list);
        Outcome o;
        // Taken before PrepareWorkFile, so a work file left behind would show as a difference.
        o.before = snapshot(dir.path());
        CDealDeepCorrection engine;
        engine.SetFrame({project.adjust(), list});
        for (const std::string& s : stations)
            engine.m_arrStationFiles.push_back(project.station(s));
        engine.PrepareWorkFile(project.samplingFile().string());
        engine.SetOptions(sounder, speed, 0, 0, tide, 0.0, format);
        engine.Run();
        o.report = engine.Report();
        o.results = engine.m_arrResultFiles;
        o.after = snapshot(dir.path());
        // Erased from before as well: an earlier run in the same test may have left a result at
        // the same path, and the new one replaces it.
        for (const std::string& r : o.results) {
            o.before.erase(r);
            o.after.erase(r);
        }
        return o;
    }

    pptest::TempDir dir;
    pptest::CorrectionProject project;
};

TEST_F(CorrectionFailuresTest, RefusedFormatsWriteNothing)
{
    struct Case {
        const char* what;
        int format;
        std::function<void(std::vector<DealFormatFileStruct>&)> change;
        std::string_view message;
    };
    // Format 3 picks l[0] and 4 picks l[1], so with two user formats 5 is the first index past the
    // end. "ORG", "Dep" and "POS" are in other case than the names they clash with, so the
    // comparison must ignore case.
    const std::vector<Case> cases = {
        {"index beyond the list", 5, {}, deal_text::kNoSuchFormat},
        {"negative index", -1, {}, deal_text::kNoSuchFormat},
        {"record extension", 3, [](auto& l) { l[0].strPosExt = "ORG"; }, text::kReservedExtension},
        {"sampling extension", 4, [](auto& l) { l[1].strDepthExt = "Dep"; }, text::kReservedExtension},
        {"work extension", 3, [](auto& l) { l[0].strPosExt = "tmp"; }, text::kReservedExtension},
        {"equal extensions", 4, [](auto& l) { l[1].strDepthExt = "POS"; }, text::kSameExtensions},
        {"code 23", 3, [](auto& l) { l[0].strPosCodes = "0:23:"; }, text::kBadItemCodes},
        {"not a code", 4, [](auto& l) { l[1].strDepthCodes = "0:x:"; }, text::kBadItemCodes},
        {"colon in the separator", 3, [](auto& l) { l[0].strSeparator = ":"; }, text::kColonInText},
        {"path in the extension", 3, [](auto& l) { l[0].strPosExt = "x/../../y"; }, text::kPathInExtension},
    };
    // The cases share one project; since a refused run leaves no trace, each starts from the same
    // folder.
    for (const Case& c : cases) {
        const Outcome o = run(1, 1, 1, c.format, c.change);
        EXPECT_TRUE(mentions(o.report, c.message)) << c.what;
        EXPECT_TRUE(o.results.empty()) << c.what;
        EXPECT_TRUE(o.after == o.before) << c.what;
    }
}

TEST_F(CorrectionFailuresTest, UnreadableSourceLeavesAnEarlierWorkFileAlone)
{
    // This file is never created; the gone.tmp written next stands where its work file would go.
    const auto source = dir.path() / "Data" / "gone.dep";
    pptest::writeBytes(dir.path() / "Data" / "gone.tmp", "left by an earlier run\r\n");
    const Files before = snapshot(dir.path());
    CDealDeepCorrection engine;
    engine.SetFrame({project.adjust(), project.formats().formats});
    engine.PrepareWorkFile(source.string());
    engine.SetOptions(1, 1, 1, 1, 0, 0.0, 0);
    engine.Run();
    // Stops the test here if lines are missing, as the next check indexes the report.
    ASSERT_EQ(engine.Report().size(), 2u);
    EXPECT_EQ(engine.Report()[0].strText, deal_text::kOpenSource);
    EXPECT_TRUE(mentions(engine.Report(), deal_text::kSourceSkipped));
    EXPECT_TRUE(engine.m_arrResultFiles.empty());
    EXPECT_TRUE(snapshot(dir.path()) == before);
}

TEST_F(CorrectionFailuresTest, ResultThatCannotBeCreatedIsReported)
{
    // A folder where the ssd file would go.
    std::filesystem::create_directories(dir.path() / "Data" / "line1.ssd" / "busy");
    // The inner folder keeps line1.ssd from being empty, so a plain remove cannot clear it out of
    // the way. Format 1 is the one that writes the ssd file.
    const Outcome o = run(0, 0, 0, 1);
    EXPECT_TRUE(mentions(o.report, result_text::kCreateSsd));
    EXPECT_TRUE(o.results.empty());
    EXPECT_TRUE(o.after == o.before);
}

// A table or station that cannot be used skips its step (or station), says so, and the run goes on
// as if that step were off.
TEST_F(CorrectionFailuresTest, UnusableTablesSkipTheirStep)
{
    const Outcome reference = run(0, 0, 0, 3);
    // Read now, because the runs below write to the same path.
    const std::string expected = pptest::readBytes(reference.results.at(0));
    struct Case {
        const char* what;
        std::function<void()> spoil;
        int sounder, speed;
        std::string_view message;
    };
    // The variable has the name of a namespace; in adjust::kSounderFile the lookup before :: skips
    // variables, so both can be used in one expression.
    const auto adjust = project.adjust();
    // The damage stays on disk from case to case, but each case switches on just the step whose
    // table it spoils. Rows in the messages count from 1: with 0, 5, 5 the third is the first that
    // does not rise.
    const std::vector<Case> cases = {
        {"sounder rows not rising",
         [&] { SaveCorrectionTable(adjust / adjust::kSounderFile, {{"0", "0.1"}, {"5", "0.2"}, {"5", "0.3"}}); }, 1, 0,
         "corsounder.eor 第3行"},
        {"draft rows falling", [&] { SaveCorrectionTable(adjust / adjust::kSpeedFile, {{"4", "0.1"}, {"2", "0.2"}}); },
         0, 1, "corspeed.eor 第2行"},
        {"draft table missing", [&] { std::filesystem::remove(adjust / adjust::kSpeedFile); }, 0, 1,
         deal_text::kSpeedTable},
        {"sounder table missing", [&] { std::filesystem::remove(adjust / adjust::kSounderFile); }, 1, 0,
         deal_text::kSounderTable},
    };
    for (const Case& c : cases) {
        // Must come before run(), whose first snapshot then already holds the spoiled table.
        c.spoil();
        const Outcome o = run(c.sounder, c.speed, 0, 3);
        EXPECT_TRUE(mentions(o.report, c.message)) << c.what;
        ASSERT_EQ(o.results.size(), 1u) << c.what;
        EXPECT_EQ(pptest::readBytes(o.results[0]), expected) << c.what;
        EXPECT_TRUE(o.after == o.before) << c.what;
    }
}

TEST_F(CorrectionFailuresTest, StationsThatCannotBeUsedAreLeftOut)
{
    const Outcome reference = run(0, 0, 1, 3, {}, {"S1"});
    const std::string expected = pptest::readBytes(reference.results.at(0));
    TideStationFile spoiled;
    spoiled.x = 2558100.0;
    spoiled.y = 434900.0;
    spoiled.rows = {{"2026-03-14", "23:00", 300}, {"2026-03-14", "23:00", 310}};
    WriteStationFile(project.station("BAD"), spoiled);
    // The first line, where the position belongs, is left blank.
    pptest::writeBytes(project.station("NOPOS"), "\r\n2026-03-14,23:00,300,\r\n");
    // MISSING has no file and comes first, so a station that fails must not end the reading of the
    // list.
    const Outcome o = run(0, 0, 1, 3, {}, {"MISSING", "S1", "BAD", "NOPOS"});
    EXPECT_TRUE(mentions(o.report, deal_text::kStationFile));
    EXPECT_TRUE(mentions(o.report, "BAD.tdd 第3行"));
    EXPECT_TRUE(mentions(o.report, deal_text::kStationNoPosition));
    // Four stations were chosen, so the rule for many applies; S1 alone serves.
    ASSERT_EQ(o.results.size(), 1u);
    EXPECT_EQ(pptest::readBytes(o.results[0]), expected);
}

} // namespace
