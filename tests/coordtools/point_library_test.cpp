/*
 * Writes small library, import and export files into a temporary folder, reads them back and
 * compares rows or exact bytes. Points exist in two forms: library entries with numbers, and rows
 * of text as a table shows them, with PointFromRow and ListPlaneRows converting between the two.
 * Library files hold three decimals, whereas exports and geodetic libraries keep the typed texts.
 * File content is GBK with CR LF line ends, while strings in memory are UTF-8. The last tests
 * check which texts may be stored, how a path selects its reader and how a name search orders its
 * hits.
 */
#include <gtest/gtest.h>

#include "coord_test_support.h"
#include "coordtools/library_text.h"
#include "coordtools/point_library.h"

using namespace coordtools;
using coordtest::Folder;
using coordtest::recordLine;

TEST(PlaneLibrary, KindOneSetIsKeptThroughClearAndWrittenFirst)
{
    Folder dir;
    // Only the line starting with 1 goes to the separate set. Kinds 0, 2 and 7 all land in the
    // listed set, in file order, so B is row 1 and Short is row 2.
    const auto path = dir.write("a.lib", {"0,A,1.000,2.000,3.000,C,", "1,P1,10.000,20.000,3.000,K,",
                                          "2,B,4,5,6,D,", "7,Short"});
    PlaneLibrary lib;
    ASSERT_EQ(ReadCoordLibrary(path, lib), LibraryRead::Read);
    ASSERT_EQ(lib.kind1.size(), 1u);
    const auto rows = ListPlaneRows(lib);
    ASSERT_EQ(rows.size(), 3u); // the kind-1 point is not listed
    EXPECT_EQ(rows[1].first, "4.000");
    EXPECT_EQ(rows[2].name, "Short"); // missing fields read empty or zero
    EXPECT_EQ(rows[2].third, "0.000");

    lib.kind0.clear(); // "清除" empties the listed set only
    ASSERT_TRUE(SaveCoordLibrary(path, lib));
    EXPECT_EQ(dir.bytes("a.lib"), "1,P1,10.000,20.000,3.000,K,\r\n");

    // A kind-2 point is written back with its kind until it is edited.
    dir.write("b.lib", {"2,B,4,5,6,D,"});
    // lib still holds P1 from a.lib at this point. The single line expected after the save shows
    // that reading replaces both sets instead of adding to them.
    ASSERT_EQ(ReadCoordLibrary(dir.path("b.lib"), lib), LibraryRead::Read);
    ASSERT_TRUE(SaveCoordLibrary(dir.path("b.lib"), lib));
    EXPECT_EQ(dir.bytes("b.lib"), "2,B,4.000,5.000,6.000,D,\r\n");
    // Does what an edit does: the point becomes a text row and is rebuilt with kind 0, so its
    // original kind 2 is gone from the file.
    lib.kind0[0] = PointFromRow(ListPlaneRows(lib)[0], 0);
    ASSERT_TRUE(SaveCoordLibrary(dir.path("b.lib"), lib));
    EXPECT_EQ(dir.bytes("b.lib"), "0,B,4.000,5.000,6.000,D,\r\n");
}

TEST(PlaneLibrary, AddedPointExportsEastingFirstAndReopensRounded)
{
    Folder dir;
    // The row's order is name, code, first, second, third. The export swaps the two coordinates,
    // which puts 20.25 before 10.5, and keeps the texts unrounded.
    const PointRow typed{"P", "K", "10.5", "20.25", "1.5"};
    PlaneLibrary lib;
    lib.kind0.push_back(PointFromRow(typed, 0));
    ASSERT_TRUE(ExportDatFile(dir.path("out.dat"), {typed}));
    EXPECT_EQ(dir.bytes("out.dat"), "P,K,20.25,10.5,1.5,\r\n");

    ASSERT_TRUE(SaveCoordLibrary(dir.path("p.lib"), lib));
    // lib already contains the point, so a count of one also shows that the read does not append.
    ASSERT_EQ(ReadCoordLibrary(dir.path("p.lib"), lib), LibraryRead::Read);
    const auto rows = ListPlaneRows(lib);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].first + " " + rows[0].second + " " + rows[0].third, "10.500 20.250 1.500");

    // The export read back by the import gives the typed texts again.
    std::vector<PointRow> imported;
    ASSERT_TRUE(ReadPlaneImport(dir.path("out.dat"), ImportLayout::Dat, imported));
    ASSERT_EQ(imported.size(), 1u);
    EXPECT_EQ(imported[0].first, "10.5");
    EXPECT_EQ(imported[0].second, "20.25");
}

TEST(PlaneLibrary, EmptyLineEndsEveryReader)
{
    Folder dir;
    PlaneLibrary lib;
    // B stands after the empty line and is not read, yet the result is still Read: an empty line
    // is an end, not an error.
    ASSERT_EQ(ReadCoordLibrary(dir.write("e.lib", {"0,A,1,2,3,,", "", "0,B,1,2,3,,"}), lib), LibraryRead::Read);
    EXPECT_EQ(lib.kind0.size(), 1u);
    std::vector<PointRow> rows;
    ASSERT_TRUE(ReadPlaneImport(dir.write("e.dat", {"A,K,2,1,3,", "", "B,K,2,1,3,"}), ImportLayout::Dat, rows));
    EXPECT_EQ(rows.size(), 1u);
    // Cleared so that the count below belongs to the next reader alone.
    rows.clear();
    ASSERT_EQ(ReadBlhLibrary(dir.write("e.blh", {"A,23.1,113.2,5,K,", "", "B,1,2,3,K,"}), rows), LibraryRead::Read);
    EXPECT_EQ(rows.size(), 1u);
}

TEST(PlaneLibrary, MissingAndUnreadableFiles)
{
    Folder dir;
    PlaneLibrary lib;
    EXPECT_EQ(ReadCoordLibrary(dir.path("none.lib"), lib), LibraryRead::Missing);
    // A folder exists at the path but cannot be read as a file, so the reader must answer Failed.
    // Missing is kept for a path with nothing there.
    std::filesystem::create_directory(dir.path("dir.lib"));
    EXPECT_EQ(ReadCoordLibrary(dir.path("dir.lib"), lib), LibraryRead::Failed);
    // A file that cannot be created (a folder of that name) is reported, not silently lost.
    lib.kind0.push_back(LibCoordinate{0, "A", 1, 2, 3, ""});
    EXPECT_FALSE(SaveCoordLibrary(dir.path("dir.lib"), lib));
    std::vector<PointRow> rows{{"A", "", "1", "2", "3"}};
    EXPECT_FALSE(SaveBlhLibrary(dir.path("dir.lib"), rows));
    EXPECT_FALSE(ExportDatFile(dir.path("dir.lib"), rows));
}

TEST(PointFiles, FieldsWithSeparatorsAreRefused)
{
    struct Case {
        const char* text;
        bool storable;
    };
    // A comma would split the field and a CR or LF would split the line. Empty texts, spaces and
    // Chinese characters do no such harm.
    for (const Case& c : {Case{"P1", true}, Case{"", true}, Case{"测点 一", true}, Case{"P,1", false},
                          Case{"P\n1", false}, Case{"P\r", false}})
        EXPECT_EQ(IsStorableField(c.text), c.storable) << c.text;
}

TEST(PointFiles, FieldsGbkCannotHoldAreRefusedWithTheirOwnMessage)
{
    struct Case {
        const char* text;
        std::string_view refusal;
    };
    // An empty refusal means the text is accepted. A typed question mark passes, so it is not
    // mistaken for a failed conversion. Refused are a character outside GBK, a sequence cut off
    // after its first byte, and a comma, which is reported first when both faults are present.
    for (const Case& c : {Case{"测点α", ""}, Case{"P?", ""}, Case{"P\xF0\x9F\x98\x80", kFieldCharacterText},
                          Case{"\xC3\x85ngstr\xC3\xB6m", kFieldCharacterText}, Case{"P\xC3", kFieldCharacterText},
                          Case{"P,\xF0\x9F\x98\x80", kFieldSeparatorText}})
        EXPECT_EQ(StorableFieldRefusal(c.text), c.refusal) << c.text;
}

TEST(PointFiles, GbkNamesRoundTrip)
{
    Folder dir;
    PlaneLibrary lib;
    lib.kind0.push_back(LibCoordinate{0, "控制点甲", 1, 2, 3, "水准"});
    ASSERT_TRUE(SaveCoordLibrary(dir.path("g.lib"), lib));
    // Looks for the GBK bytes in the raw file, since a round trip alone would also pass if names
    // were written as UTF-8.
    EXPECT_NE(dir.bytes("g.lib").find(platform::utf8ToGbk("控制点甲")), std::string::npos);
    PlaneLibrary back;
    ASSERT_EQ(ReadCoordLibrary(dir.path("g.lib"), back), LibraryRead::Read);
    EXPECT_EQ(back.kind0[0].name, "控制点甲");
    EXPECT_EQ(back.kind0[0].code, "水准");

    // The row has the code second, but the file puts it last. All eight decimals stay, because the
    // coordinates are written as text.
    const std::vector<PointRow> rows{{"基站", "码", "23.07591234", "113.30123456", "12.5"}};
    ASSERT_TRUE(SaveBlhLibrary(dir.path("g.blh"), rows));
    EXPECT_EQ(dir.bytes("g.blh"), platform::utf8ToGbk("基站,23.07591234,113.30123456,12.5,码,\r\n"));
    std::vector<PointRow> blh;
    ASSERT_EQ(ReadBlhLibrary(dir.path("g.blh"), blh), LibraryRead::Read);
    ASSERT_EQ(blh.size(), 1u);
    EXPECT_EQ(blh[0].name + blh[0].code + blh[0].first + blh[0].second + blh[0].third,
              "基站码23.07591234113.3012345612.5");
}

TEST(PointFiles, RecordImportsTakeMarkedPointsOnly)
{
    Folder dir;
    // Field 26 decides: " 1 " counts despite its spaces, while 0 and an empty field leave the
    // record out. The plane import takes fields 8 to 10, the geodetic import fields 4 to 7.
    const auto org = dir.write(
        "s.org", {recordLine({{1, "R1"}, {4, "23.0759123400"}, {5, "113.3012345600"}, {6, "12.3456"}, {7, "1.800"},
                              {8, "2558100.123"}, {9, "435600.456"}, {10, "10.546"}, {26, " 1 "}}),
                  recordLine({{1, "fix"}, {8, "1"}, {9, "2"}, {10, "3"}, {26, "0"}}),
                  recordLine({{1, "fix2"}, {8, "1"}, {9, "2"}, {10, "3"}})});
    std::vector<PointRow> plane;
    ASSERT_TRUE(ReadPlaneImport(org, ImportLayout::Record, plane));
    ASSERT_EQ(plane.size(), 1u);
    EXPECT_EQ(plane[0].name, "R1");
    EXPECT_EQ(plane[0].code, "00000000");
    EXPECT_EQ(plane[0].first + " " + plane[0].second + " " + plane[0].third, "2558100.123 435600.456 10.546");

    std::vector<PointRow> blh;
    ASSERT_TRUE(ReadBlhImport(org, BlhImportKind::Record, blh));
    ASSERT_EQ(blh.size(), 1u);
    EXPECT_EQ(blh[0].first, "23.0759123400"); // copied character for character
    EXPECT_EQ(blh[0].third, "10.546");       // 12.3456 - 1.8
}

TEST(PointFiles, ReceiverFileSkipsRemarkLines)
{
    Folder dir;
    // Starting with the letters Rem is not enough to be skipped, as the point named Remark shows.
    // The height is 12.3456 less the last field, 1.8, so 10.5456, rounded to 10.546.
    const auto rtk = dir.write("r.RTK", {"Rem exported points", "P1,23.1,113.2,12.3456,K1,1.8,",
                                         "Remark,23.2,113.3,5,K2,0,"});
    std::vector<PointRow> rows;
    ASSERT_TRUE(ReadBlhImport(rtk, BlhImportKind::Receiver, rows));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name + "|" + rows[0].code + "|" + rows[0].third, "P1|K1|10.546");
    EXPECT_EQ(rows[1].name, "Remark");
}

TEST(PointFiles, FileKindsFollowTheExactEnding)
{
    EXPECT_EQ(BlhKindForPath("a.RTK"), BlhImportKind::Receiver);
    EXPECT_EQ(BlhKindForPath("a.org"), BlhImportKind::Record);
    EXPECT_EQ(BlhKindForPath("a.rtk"), BlhImportKind::None);
    EXPECT_EQ(BlhKindForPath("a.ORG"), BlhImportKind::None);
    // The ending .DAT does not decide the layout, so the caller's choice stands. The ending .org
    // overrides that choice.
    EXPECT_EQ(LayoutForPath("a.DAT", ImportLayout::Dat), ImportLayout::Dat);
    EXPECT_EQ(LayoutForPath("b.DAT", ImportLayout::Record), ImportLayout::Record);
    EXPECT_EQ(LayoutForPath("c.org", ImportLayout::Dat), ImportLayout::Record);
    EXPECT_EQ(LibraryPath("/p/Adjust", "abc.tak", "lib"), std::filesystem::path("/p/Adjust/abc.lib"));
}

TEST(PointFind, MatchesOrderedByPositionThenRow)
{
    const std::vector<PointRow> rows{{"P1", "", "1", "2", "3"}, {"AP1", "", "4", "5", "6"},
                                     {"P10", "", "7", "8", "9"}, {"Q", "", "0", "0", "0"}};
    const auto all = FindCandidates(rows);
    const auto found = FindByName(all, "p1");
    // The search ignores case. P1 and P10 match at position 0 and keep their row order; AP1
    // matches at position 1 and comes last, although its row precedes that of P10.
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].name + found[1].name + found[2].name, "P1P10AP1");
    EXPECT_EQ(found[2].matchPos, 1);
    EXPECT_EQ(found[2].row, 1);
    // An empty search text matches every row.
    EXPECT_EQ(FindByName(all, "").size(), 4u);
    EXPECT_TRUE(FindByName(all, "Z").empty());
    // A multibyte name is searched as it stands.
    EXPECT_EQ(FindByName(FindCandidates({{"测点a", "", "", "", ""}}), "点A").size(), 1u);
}
