// Point and background imports: the file kinds, their odd lines and what the user is told.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>

#include "chart/point_imports.h"
#include "platform/text.h"

using namespace chart;
namespace fs = std::filesystem;

namespace {

fs::path write(const QTemporaryDir& dir, const char* name, std::string_view utf8)
{
    const fs::path path = fs::path(dir.path().toStdString()) / name;
    std::ofstream(path, std::ios::binary) << platform::utf8ToGbk(utf8);
    return path;
}

} // namespace

TEST(PointImports, LabelsFromXyzBlcDatAndSsd)
{
    QTemporaryDir dir;
    const struct {
        const char* file;
        const char* text;
        std::vector<std::string> labels;
        double firstNorth, firstEast, size;
    } cases[] = {
        {"a.xyz", "10.5,20.5,3.24\n\n10.5 20.5 3.26\n1\t2\t3\n1,2\n", {"3.2", "3.3"}, 20.5, 10.5, 5.0},
        {"b.Blc", "10.5,20.5,No.7 buoy\n1 2 浮标,A\n", {"No.7", "浮标"}, 20.5, 10.5, 3.0},
        {"c.dat", "P1,KZ,10.5,20.5,2.456\n\nP2,,1,2\n", {"2.46", "0.00"}, 20.5, 10.5, 10.0},
        {"d.SSD", "P1,KZ,1,2,3\nTRACK\nP2,KZ,1,2,3\n", {"3.00"}, 2, 1, 10.0},
        {"e.ssd", "TRACK\nP1,KZ,1,2,3\n", {}, 0, 0, 0},
        {"f.txt", "1,2,3\n", {}, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const PointImport r = ImportPointFile(write(dir, c.file, c.text));
        ASSERT_TRUE(r.opened) << c.file;
        std::vector<std::string> labels;
        for (const SurveyText& t : r.files.texts)
            labels.push_back(t.text);
        EXPECT_EQ(labels, c.labels) << c.file;
        if (c.labels.empty()) {
            // Read to its end, but nothing to place: said so, not "0 imported".
            EXPECT_TRUE(r.nothing) << c.file;
            EXPECT_EQ(r.message, (fs::path(dir.path().toStdString()) / c.file).string() + "中没有可读的点，未导入任何数据！") << c.file;
            continue;
        }
        EXPECT_FALSE(r.nothing) << c.file;
        EXPECT_EQ(r.message, "数据导入完毕! 共导入" + std::to_string(c.labels.size()) + "项。") << c.file;
        EXPECT_EQ(r.files.texts[0].anchor.x, c.firstNorth) << c.file;
        EXPECT_EQ(r.files.texts[0].anchor.y, c.firstEast) << c.file;
        EXPECT_EQ(r.files.texts[0].size, c.size) << c.file;
        EXPECT_EQ(r.files.texts[0].colour, 0xFF0000u) << c.file;
    }
    const PointImport missing = ImportPointFile(fs::path(dir.path().toStdString()) / "none.xyz");
    EXPECT_FALSE(missing.opened);
    EXPECT_EQ(missing.message, (fs::path(dir.path().toStdString()) / "none.xyz").string() + "无法打开！");
}

TEST(PointImports, MifRegionsAndReferencePoints)
{
    QTemporaryDir dir;
    const PointImport mif = ImportPointFile(write(dir, "m.mif",
                                                  "Version 300\nData\nRegion 1\n  3\n1 2\n3,4\n5 6\n"
                                                  "    Pen (1,2,16711680)\n    Brush (1,0)\n    Center 1 2\n"
                                                  "Region 1\n0\nPen (1,2,255)\nBrush\nCenter\n"
                                                  "Region 1\n5\n1 2\n"));
    ASSERT_EQ(mif.files.plines.size(), 2u); // the region cut short is passed over
    EXPECT_EQ(mif.files.plines[0]->vertices.size(), 3u);
    EXPECT_EQ(mif.files.plines[0]->vertices[1].x, 4);
    EXPECT_EQ(mif.files.plines[0]->vertices[1].y, 3);
    EXPECT_EQ(mif.files.plines[0]->penColour, 16711680u);
    EXPECT_TRUE(mif.files.plines[1]->vertices.empty());
    EXPECT_EQ(mif.files.plines[1]->penColour, 255u);

    const PointImport csv = LoadRefPointsCsv(write(dir, "p.dat", "P1,KZ,10.5,20.5,2.5\n\nP2\n"));
    ASSERT_EQ(csv.files.refPoints.size(), 2u);
    EXPECT_EQ(csv.files.refPoints[0].point.name, "P1");
    EXPECT_EQ(csv.files.refPoints[0].code, "KZ");
    EXPECT_EQ(csv.files.refPoints[0].point.x, 20.5);
    EXPECT_EQ(csv.files.refPoints[0].point.y, 10.5);
    EXPECT_EQ(csv.files.refPoints[0].point.z, 2.5);
    EXPECT_EQ(csv.files.refPoints[1].point.x, 0);

    const PointImport org = LoadRefPointsOrg(write(dir, "r.org", "A1,x,x,x,x,x,x,3400000.5,500000.25,12.5\n"));
    ASSERT_EQ(org.files.refPoints.size(), 1u);
    EXPECT_EQ(org.files.refPoints[0].code, "00000000");
    EXPECT_EQ(org.files.refPoints[0].point.x, 3400000.5);
    EXPECT_EQ(org.files.refPoints[0].point.z, 12.5);
}

// A value spelled "nan" or "inf", past the double range or beyond any survey grid cannot be placed:
// its row is refused whole and counted, so nothing non-finite or absurd is drawn, fitted by zoom to
// all or written to the graphics files; a text that is no number still reads as 0.
TEST(PointImports, RowsWithNonFiniteOrAbsurdValuesAreRefusedAndCounted)
{
    QTemporaryDir dir;
    const struct {
        const char* file;
        const char* text;
        std::size_t kept, refused;
    } cases[] = {
        {"a.xyz", "inf nan 1e999\n1e400 2 3\n1 2 -1e400\n1e12 2 3\n1 2 1e7\n-5 abc 2\n", 1, 5},
        {"b.blc", "1e400,2,Buoy\n1,2,Buoy\n", 1, 1},
        {"c.dat", "P1,KZ,inf,nan,1e999\nP2,KZ,1,2,1e999\nP3,KZ,1,2,3\n", 1, 2},
        {"d.ssd", "P1,KZ,1,1e300,3\nTRACK\n", 0, 1},
        {"e.mif", "Region 1\n2\n1 2\n1e400 3\nPen (1,2,3)\nBrush\nCenter\nRegion 1\n1\n1 2\nPen (1,2,3)\nB\nC\n", 1, 1},
    };
    for (const auto& c : cases) {
        const PointImport r = ImportPointFile(write(dir, c.file, c.text));
        EXPECT_EQ(r.files.Count(), c.kept) << c.file;
        EXPECT_EQ(r.refused, c.refused) << c.file;
        EXPECT_EQ(r.message, "数据导入完毕! 共导入" + std::to_string(c.kept) + "项。另有" + std::to_string(c.refused) +
                                 "项数值无效，未导入。")
            << c.file;
    }
    const PointImport xyz = ImportPointFile(write(dir, "f.xyz", "-5 abc 2\n"));
    ASSERT_EQ(xyz.files.texts.size(), 1u);
    EXPECT_EQ(xyz.files.texts[0].anchor.x, 0.0) << "no number reads as 0";
    EXPECT_EQ(xyz.files.texts[0].anchor.y, -5.0);

    const PointImport csv = LoadRefPointsCsv(write(dir, "p.dat", "P1,KZ,nan,inf,1e999\nP2,KZ,1,2,3\nP3,KZ,-inf,1,1\n"));
    const PointImport org = LoadRefPointsOrg(write(dir, "r.org", "A1,x,x,x,x,x,x,infinity,nan(1),1e999\nA2\n"));
    ASSERT_EQ(csv.files.refPoints.size(), 1u);
    EXPECT_EQ(csv.files.refPoints[0].point.name, "P2");
    EXPECT_EQ(csv.refused, 2u);
    ASSERT_EQ(org.files.refPoints.size(), 1u);
    EXPECT_EQ(org.files.refPoints[0].point.name, "A2");
    EXPECT_EQ(org.refused, 1u);
}

// The imports stream their file: progress rises to the end, Cancel stops the read between lines and
// keeps nothing, and a line without an end costs no more than the part of it that is read.
TEST(PointImports, ProgressCancelAndEndlessLines)
{
    QTemporaryDir dir;
    std::string many;
    for (int i = 0; i < 20000; ++i)
        many += std::to_string(i) + ",200," + std::to_string(i % 50) + ".25\n";
    const fs::path big = write(dir, "big.xyz", many);

    ImportProgress progress;
    const PointImport whole = ImportPointFile(big, &progress);
    EXPECT_EQ(whole.files.texts.size(), 20000u);
    EXPECT_EQ(progress.Percent(), 100);
    EXPECT_FALSE(whole.cancelled);

    ImportProgress cancelled;
    cancelled.Cancel();
    const PointImport none = ImportPointFile(big, &cancelled);
    EXPECT_TRUE(none.cancelled);
    EXPECT_EQ(none.files.Count(), 0u);
    EXPECT_EQ(none.message, kPointImportCancelled);

    // 8 MB on one line: the label takes its first 199 characters, as the line buffer always did.
    std::string endless = "1 2 3.25";
    endless.append(8 << 20, ' ');
    endless += "\n4 5 6\n";
    const PointImport r = ImportPointFile(write(dir, "long.xyz", endless));
    ASSERT_EQ(r.files.texts.size(), 2u);
    EXPECT_EQ(r.files.texts[0].text, "3.2");
    EXPECT_EQ(r.files.texts[1].anchor.x, 5.0);
}
