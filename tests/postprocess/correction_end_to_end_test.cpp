// Whole correction runs over a generated project, compared with an independent Python reference
// (correction_reference.py): every switch, one to five tide stations in several layouts, a sampling
// file and a survey record file, every result format.
#include <gtest/gtest.h>

#include <map>

#include "correction_project.h"
#include "postprocess/deal_deep_correction.h"

using namespace postprocess;

namespace {

// Runs the correction engine once for each row of a case table, each time on a fresh copy of a
// generated source in a folder of its own. The settings of the same row go into cases.json, so the
// Python script works from the values the engine was given. The engine runs come first and the
// script last. Its "PROBLEM" lines fail the test, and its "records" lines give the counts checked
// at the end.
struct RunCase {
    const char* name;
    // True copies line2.org, false line1.dep.
    bool recordFile;
    // The rows are filled by position, in the order SetOptions takes these five, so a field moved
    // here shifts the values of the whole table.
    int sounder, speed, coord, depth, tide;
    double datum;
    int format;
    std::vector<std::string> stations;
    // Rows that end at the stations keep 1 and 1.0; one_station_dxf sets 1 and 2.0,
    // record_file_names_dxf 0 and 3.0.
    int label = 1;
    double size = 1.0;
};

const std::vector<RunCase>& runCases()
{
    static const std::vector<RunCase> cases = {
        {"plain_dat", false, 0, 0, 0, 0, 0, 0.0, 0, {}},
        {"all_ssd", false, 1, 1, 1, 1, 1, 1.5, 1, {"S1"}},
        {"coord_depth_user", false, 0, 0, 1, 1, 0, -2.0, 3, {}},
        {"sounder_speed_pair", false, 1, 1, 0, 0, 0, 0.0, 4, {}},
        {"one_station_dxf", false, 0, 0, 0, 0, 1, 0.5, 2, {"S1"}, 1, 2.0},
        {"two_stations", false, 0, 1, 0, 0, 1, 0.0, 4, {"S1", "S2"}},
        {"three_stations", false, 1, 0, 1, 0, 1, 0.0, 3, {"S1", "S2", "S3"}},
        {"four_with_far", false, 0, 0, 0, 1, 1, 0.0, 0, {"S1", "S2", "S3", "S4"}},
        {"five_nearest_three", false, 0, 0, 0, 0, 1, 0.0, 4, {"S1", "S2", "S3", "S5", "S4"}},
        {"collinear", false, 0, 0, 0, 0, 1, 0.0, 3, {"S1", "S6", "S7"}},
        {"coincident_pair", false, 0, 0, 0, 0, 1, 0.0, 3, {"S1", "S8"}},
        {"coincident_three", false, 0, 0, 0, 0, 1, 0.0, 3, {"S1", "S8", "S2"}},
        {"far_only_some_times", false, 0, 0, 0, 0, 1, 0.0, 3, {"S2", "S4", "S9", "S3"}},
        {"no_station_covers", false, 0, 0, 0, 0, 1, 0.0, 1, {"S9"}},
        {"record_file_all", true, 1, 1, 1, 1, 1, 0.8, 4, {"S1", "S2", "S3"}},
        {"record_file_names_dxf", true, 0, 0, 0, 0, 0, 0.0, 2, {}, 0, 3.0},
        {"record_file_draft", true, 0, 1, 0, 0, 0, 0.0, 3, {}},
        // A record file in a folder whose name holds ".dep" keeps its first record.
        {"old.dep", true, 0, 0, 0, 0, 0, 0.0, 3, {}},
    };
    return cases;
}

// Escapes quotes and backslashes, so C:\a becomes "C:\\a"; control characters pass unchanged, so
// the text must hold none.
std::string json(const std::string& s)
{
    std::string out = "\"";
    for (char c : s)
        out += (c == '"' || c == '\\') ? std::string("\\") + c : std::string(1, c);
    return out + "\"";
}

TEST(CorrectionEndToEndTest, RunsAgreeWithTheReference)
{
    pptest::TempDir dir;
    pptest::CorrectionProject project(dir.path());
    std::string casesFile;
    std::map<std::string, std::vector<DealReportLine>> reports;
    for (const RunCase& c : runCases()) {
        // The case name is also the folder name, so names must differ, and the folder count below
        // sees the files of one run.
        const auto caseDir = dir.path() / "runs" / c.name;
        std::filesystem::create_directories(caseDir);
        const auto original = c.recordFile ? project.recordFile() : project.samplingFile();
        const auto source = caseDir / original.filename();
        std::filesystem::copy_file(original, source);

        // A new engine per case, so no station, option or report line carries over from the row
        // before.
        CDealDeepCorrection engine;
        engine.SetFrame({project.adjust(), project.formats().formats});
        for (const std::string& s : c.stations)
            engine.m_arrStationFiles.push_back(project.station(s));
        engine.m_bLabelElevation = c.label;
        engine.m_dTextSize = c.size;
        engine.PrepareWorkFile(source.string());
        engine.SetOptions(c.sounder, c.speed, c.coord, c.depth, c.tide, c.datum, c.format);
        engine.Run();
        reports[c.name] = engine.Report();
        EXPECT_FALSE(engine.m_arrResultFiles.empty()) << c.name;
        EXPECT_EQ(pptest::readBytes(source), pptest::readBytes(original)) << c.name;
        // Nothing but the source and the results is left in the folder.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(caseDir), {}),
                  long(engine.m_arrResultFiles.size()) + 1) << c.name;

        // The stations are passed as the full paths the engine got, not as the short names of the
        // table.
        std::string stations;
        for (const std::string& s : engine.m_arrStationFiles)
            stations += (stations.empty() ? "" : ", ") + json(s);
        char numbers[160];
        // %.17g writes a double so that it reads back as the same value; 0.8 would lose nothing on
        // the way to the script.
        std::snprintf(numbers, sizeof numbers, "\"switches\": [%d, %d, %d, %d, %d], \"datum\": %.17g, \"format\": %d, "
                      "\"label\": %d, \"size\": %.17g", c.sounder, c.speed, c.coord, c.depth, c.tide, c.datum,
                      c.format, c.label, c.size);
        // One JSON object per line, not an array.
        casesFile += "{\"name\": " + json(c.name) + ", \"source\": " + json(source.string()) + ", \"adjust\": " +
                     json(project.adjust().string()) + ", \"formats\": " + json(project.formatFile().string()) +
                     ", \"stations\": [" + stations + "], " + numbers + "}\n";
    }
    pptest::writeBytes(dir.path() / "cases.json", casesFile);

    std::vector<std::string> lines;
    ASSERT_TRUE(pytest::runProcess({QString::fromStdString(std::string(SURVEY_TEST_DIR) + "/correction_reference.py"),
                                    QString::fromStdString((dir.path() / "cases.json").string())},
                                   "", lines));
    std::map<std::string, int> records;
    for (const std::string& line : lines) {
        EXPECT_EQ(line.rfind("PROBLEM", 0), std::string::npos) << line;
        // 63 characters and the closing null fill the buffer; lines of another form give fewer
        // than 2 matches and are passed over.
        char name[64];
        int n = 0;
        if (std::sscanf(line.c_str(), "records %63s %d", name, &n) == 2)
            records[name] = n;
    }
    // The cases are not vacuous: records pass, and the tide cases leave out what no station spans.
    EXPECT_EQ(records["plain_dat"], 60);
    // Of the 70 generated records the odd k carry the mark "1" in the org file, which gives 35. In
    // the dep file k = 3, 10, ... 66, ten records, carry "0", which leaves the 60 above.
    EXPECT_EQ(records["record_file_all"], 35);
    // The speed switch changes values, not which records pass, so both counts must be equal.
    EXPECT_EQ(records["old.dep"], records["record_file_draft"]);
    EXPECT_GT(records["two_stations"], 0);
    // S9 has rows for 2026-03-12 alone, while the survey runs from the 14th to the 15th.
    EXPECT_EQ(records["no_station_covers"], 0);
    EXPECT_EQ(reports["no_station_covers"].front().strText, deal_text::kTideNone);
    EXPECT_TRUE(reports["plain_dat"].empty());
}

} // namespace
