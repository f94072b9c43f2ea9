// The Adjust folder's files as the Windows programs lay them out, byte for byte, and read back.
#include <gtest/gtest.h>

#include "platform/text.h"
#include "postprocess/adjust_files.h"
#include "postprocess/deal_deep_correction.h"
#include "postprocess/tide_station_store.h"
#include "postprocess_test_support.h"

using namespace postprocess;

namespace {

// GoogleTest builds a new fixture for each test, so the files one test leaves in the folder are
// not seen by the next.
class AdjustFilesTest : public ::testing::Test {
protected:
    std::filesystem::path file(std::string_view name) const { return dir.path() / name; }
    pptest::TempDir dir;
};

TEST_F(AdjustFilesTest, ValueFilesAndTablesKeepTheirBytes)
{
    ASSERT_TRUE(SaveCoordCorrection(file(adjust::kCoordFile), {0.15, -0.02, 0.0}));
    EXPECT_EQ(pptest::readBytes(file(adjust::kCoordFile)), "0.150,-0.020,0.000,\r\n");
    // A default depth correction is not all zeros: its second field is 1, written with eight
    // decimals where the first has three.
    ASSERT_TRUE(SaveDepthCorrection(file(adjust::kDepthFile), {}));
    EXPECT_EQ(pptest::readBytes(file(adjust::kDepthFile)), "0.000,1.00000000,\r\n");
    // Table fields are text and go out as given, so "10.0" keeps its zero. Rows end in CR CR LF,
    // and the load below must take that as one row end, since an empty line would stop the table
    // after its first row.
    ASSERT_TRUE(SaveCorrectionTable(file(adjust::kSounderFile), {{"5.0", "0.12"}, {"10.0", "0.2"}}));
    EXPECT_EQ(pptest::readBytes(file(adjust::kSounderFile)), "5.0,0.12,\r\r\n10.0,0.2,\r\r\n");
    // An empty table still makes a file, with no bytes in it.
    ASSERT_TRUE(SaveCorrectionTable(file(adjust::kSpeedFile), {}));
    EXPECT_EQ(pptest::readBytes(file(adjust::kSpeedFile)), "");
    // Unlike the value files, the switches have neither a closing comma nor a line end.
    ASSERT_TRUE(SaveCorrectionSwitches(file(adjust::kSwitchFile), {1, 0, 1, 0, 1}));
    EXPECT_EQ(pptest::readBytes(file(adjust::kSwitchFile)), "1,0,1,0,1");

    CoordCorrection coord;
    ASSERT_TRUE(LoadCoordCorrection(file(adjust::kCoordFile), coord));
    EXPECT_EQ(coord.dx, 0.15);
    EXPECT_EQ(coord.dy, -0.02);
    std::vector<DealCorrectionPar> rows;
    ASSERT_TRUE(LoadCorrectionTable(file(adjust::kSounderFile), rows));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].strArgument, "10.0");
    EXPECT_EQ(rows[1].strCorrection, "0.2");
}

TEST_F(AdjustFilesTest, ReadersTakeWhatTheFileHolds)
{
    // Rows end at the first empty line; a first empty line keeps the values; missing fields read 0.
    pptest::writeBytes(file(adjust::kSounderFile), "1,0.1,\r\n2,0.2\r\n\r\n3,0.3,\r\n");
    // The second row lacks its closing comma and still counts; the row after the empty line does
    // not, so both the loader and the line count give 2.
    std::vector<DealCorrectionPar> rows;
    ASSERT_TRUE(LoadCorrectionTable(file(adjust::kSounderFile), rows));
    EXPECT_EQ(rows.size(), 2u);
    EXPECT_EQ(CDealDeepCorrection::CountTableLines(file(adjust::kSounderFile)), 2);
    // A missing file gives -1, which keeps it apart from any count of rows.
    EXPECT_EQ(CDealDeepCorrection::CountTableLines(file("none.eor")), -1);

    pptest::writeBytes(file(adjust::kCoordFile), "\r\n1,2,3,\r\n");
    // Starting values other than zero show that the empty first line left them alone; the load
    // still reports success and does not go on to the second line.
    CoordCorrection coord{7, 8, 9};
    ASSERT_TRUE(LoadCoordCorrection(file(adjust::kCoordFile), coord));
    EXPECT_EQ(coord.dx, 7);
    DepthCorrection depth;
    // No depth file was written in this test, so this is the missing-file case.
    EXPECT_FALSE(LoadDepthCorrection(file(adjust::kDepthFile), depth));

    pptest::writeBytes(file(adjust::kSwitchFile), "  1,1,x \r\n");
    // All switches start at 1 so that the zeros must come from the load: the x is no number and
    // reads 0, and the two absent fields are set to 0 instead of keeping their 1.
    CorrectionSwitches switches{1, 1, 1, 1, 1};
    ASSERT_TRUE(LoadCorrectionSwitches(file(adjust::kSwitchFile), switches));
    EXPECT_EQ((std::vector<int>{switches.nCoord, switches.nDepth, switches.nSounder, switches.nSpeed, switches.nTide}),
              (std::vector<int>{1, 1, 0, 0, 0}));

    // 1,1,1,1,1 with only corcoord.eor: only the coordinate and tide switches stay.
    std::filesystem::remove(file(adjust::kSounderFile));
    // The coordinate file is the one written above, while the depth and speed files were never
    // made here. The tide switch stays although the folder holds no station file.
    CorrectionSwitches all{1, 1, 1, 1, 1};
    DropSwitchesWithoutTables(dir.path(), all);
    ASSERT_TRUE(SaveCorrectionSwitches(file(adjust::kSwitchFile), all));
    EXPECT_EQ(pptest::readBytes(file(adjust::kSwitchFile)), "1,0,0,0,1");
}

TEST_F(AdjustFilesTest, TimeToSecondsTakesDecimalParts)
{
    // 10 * 3600 + 30 * 60 + 15.25 = 37815.25. A fraction is allowed in the hours as well: 1.5 *
    // 3600 = 5400. Missing seconds count as 0: 8 * 3600 + 30 * 60 = 30600.
    EXPECT_DOUBLE_EQ(CDealDeepCorrection::TimeToSeconds("10:30:15.25"), 37815.25);
    EXPECT_DOUBLE_EQ(CDealDeepCorrection::TimeToSeconds("1.5:0:0"), 5400.0);
    EXPECT_DOUBLE_EQ(CDealDeepCorrection::TimeToSeconds("08:30"), 30600.0);
}

TEST_F(AdjustFilesTest, StationFilesAndTheirList)
{
    TideStationFile station;
    station.x = 2558744.986;
    station.y = 435080.741;
    // The level is given in metres but stored in whole centimetres: 5.384 is written as 538, so it
    // reads back as 5.38 and the last digit is gone.
    station.rows = {{"2005-01-01", "08:30", LevelCmOfText("5.384")}};
    ASSERT_TRUE(WriteStationFile(StationPath(dir.path(), "海旺码头"), station));
    EXPECT_EQ(pptest::readBytes(StationPath(dir.path(), "海旺码头")), "2558744.986,435080.741\r\n2005-01-01,08:30,538,\r\n");
    TideStationFile back;
    ASSERT_TRUE(ReadStationFile(StationPath(dir.path(), "海旺码头"), back));
    EXPECT_TRUE(back.bHasPosition);
    EXPECT_EQ(back.x, 2558744.986);
    ASSERT_EQ(back.rows.size(), 1u);
    EXPECT_EQ(LevelText(back.rows[0].dLevelCm), "5.38");

    pptest::writeBytes(dir.path() / "A.1.tdd", "1,2\r\n");
    // Neither a folder with the station extension nor a file with another one may show up in the
    // list below. The comparison also fixes the order of the names.
    std::filesystem::create_directories(dir.path() / "folder.tdd");
    pptest::writeBytes(dir.path() / "other.txt", "");
    // A name with a point is the whole name before ".tdd", and its path is the file listed.
    EXPECT_EQ(ListTideStations(dir.path()), (std::vector<std::string>{"A.1", "海旺码头"}));
    EXPECT_EQ(StationPath(dir.path(), "A.1"), dir.path() / "A.1.tdd");
    EXPECT_TRUE(DeleteStation(dir.path(), "海旺码头"));
    // Deleting reports whether there was a station to remove, so the second call fails.
    EXPECT_FALSE(DeleteStation(dir.path(), "海旺码头"));
    EXPECT_EQ(ListTideStations(dir.path()), std::vector<std::string>{"A.1"});
}

TEST_F(AdjustFilesTest, ImportOfForeignTideFiles)
{
    struct Case {
        const char* file;
        const char* bytes;
        bool read;
        std::vector<std::string> row; // date, time, level in metres as the dialog shows it
        // The position expected after the import. 1.0 is what the station holds beforehand, so it
        // means the file left the position alone.
        double x;
    };
    // The .CXX date comes month first and is turned into year first. The .txt rows behave as if
    // split at each single blank with fields 0, 2 and 4 taken: two blanks leave an empty field
    // between values, while with one blank field 2 is already 538, which lands in the time, and
    // the level is missing and reads 0. Only the .TDD case brings a position line. The .dat row is
    // well formed, yet refused for its extension.
    const std::vector<Case> cases = {
        {"a.CXX", "01-15-2005,08:30,538\r\n", true, {"2005-01-15", "08:30", "5.38"}, 1.0},
        {"b.txt", "2005-01-15  08:30  538\r\n", true, {"2005-01-15", "08:30", "5.38"}, 1.0},
        {"c.txt", "2005-01-15 08:30 538\r\n", true, {"2005-01-15", "538", "0.00"}, 1.0},
        {"d.TDD", "10.5,20.5\r\n2005-01-15,08:30,538.4,\r\n", true, {"2005-01-15", "08:30", "5.38"}, 10.5},
        // The file's extension decides, not a folder's name.
        {"old.tdd/x.txt", "2005-01-15  09:00  100\r\n", true, {"2005-01-15", "09:00", "1.00"}, 1.0},
        {"f.tdd.txt", "2005-01-15  09:30  100\r\n", true, {"2005-01-15", "09:30", "1.00"}, 1.0},
        {"e.dat", "2005-01-15,08:30,538\r\n", false, {}, 1.0},
        {"missing.CXX", nullptr, false, {}, 1.0},
    };
    for (const Case& c : cases) {
        const auto path = dir.path() / c.file;
        // Null bytes mean the file is not created, which gives the missing-file case.
        if (c.bytes) {
            // Needed for "old.tdd/x.txt", whose folder does not exist yet.
            std::filesystem::create_directories(path.parent_path());
            pptest::writeBytes(path, c.bytes);
        }
        TideStationFile station;
        station.x = 1.0;
        ASSERT_EQ(ImportTideFile(path, station), c.read) << c.file;
        // Checked before the skip below, so a refused or missing file is also shown to leave the
        // position as it was.
        EXPECT_EQ(station.x, c.x) << c.file;
        if (!c.read)
            continue;
        ASSERT_EQ(station.rows.size(), 1u) << c.file;
        const TideRow& r = station.rows[0];
        EXPECT_EQ((std::vector<std::string>{r.strDate, r.strTime, LevelText(r.dLevelCm)}), c.row) << c.file;
    }
}

} // namespace
