/*
 * Checks the boat shape model against the bytes of its text file. Most tests put text into a file
 * in a temporary folder, let a CBoatShape read it and compare the lists of segments, anchors and
 * offsets it then holds; others go from model to file, or from file to model and back to file. The
 * remaining tests cover copying between models and the check on point names. No state is shared
 * between tests, since folders and models are local to them.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>
#include <fstream>

#include "devices/boat_shape.h"

using devices::CBoatShape;

namespace {

// Binary mode keeps CR LF and GBK bytes as given. The stream is a temporary, so it is flushed and
// closed at the end of its statement, before the caller opens the path for reading. The file name
// is fixed, so a second call with the same folder overwrites the first file; the case loops
// therefore make a folder per case.
std::filesystem::path writeFile(const QTemporaryDir& dir, const std::string& bytes)
{
    const std::filesystem::path path = dir.filePath("Boat").toStdString();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

} // namespace

TEST(BoatShape, WrittenFileReadsBack)
{
    QTemporaryDir dir;
    CBoatShape shape;
    shape.outline = {{-1.5, 0, 1.5, 0}};
    // Numbers are written with two decimals: -3.004 goes out as -3.00, which is why the value read
    // back is compared with -3.0.
    shape.anchors = {{"锚", 0, -3.004, 0}};
    shape.offsets = {{"GPS 1", 0.2, 1, 2.5}};
    const std::filesystem::path path = dir.filePath("a.shp").toStdString();
    ASSERT_EQ(shape.WriteShapeFile(path), 1);
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // A blank line stands before each of the three lists, and the name comes last on its line, in
    // GBK although the model holds it in UTF-8.
    EXPECT_EQ(bytes, "\r\nARC -1.50 0.00 1.50 0.00\r\n\r\nANC 0.00 -3.00 \xC3\xAA\r\n\r\nOFFSET 0.20 1.00 2.50 GPS 1\r\n");

    CBoatShape back;
    // Set before the read to show that reading replaces the lists but leaves the current item
    // alone.
    back.current.kind = 3;
    back.ReadShapeFile(path);
    ASSERT_EQ(back.outline.size(), 1u);
    EXPECT_EQ(back.outline[0].x1, -1.5);
    ASSERT_EQ(back.anchors.size(), 1u);
    EXPECT_EQ(back.anchors[0].name, "锚");
    EXPECT_EQ(back.anchors[0].y, -3.0);
    ASSERT_EQ(back.offsets.size(), 1u);
    EXPECT_EQ(back.offsets[0].name, "GPS"); // cut at the space
    EXPECT_EQ(back.offsets[0].z, 2.5);
    EXPECT_EQ(back.current.kind, 3);
    EXPECT_EQ(CBoatShape().WriteShapeFile(dir.filePath("no/such/folder/x.shp").toStdString()), 0);
}

TEST(BoatShape, ReaderCases)
{
    // In the count form the first line gives the number of vertices, and n vertices read give n
    // segments, the closing one included: 3 give 3, while a count of 5 with two vertex lines gives
    // 2. A single vertex gives none. Fields are split at single spaces, so "ARC  1 2 3 4" has an
    // empty first number: x1 reads as 0 and y1 as 1.
    const struct {
        const char* what;
        std::string text;
        std::size_t segments, anchors, offsets;
        double firstX1, firstY1;
        const char* firstName; // of the first anchor, else of the first offset
    } cases[] = {
        {"blank lines only", "\r\n  \r\n\r\n", 0, 0, 0, 0, 0, ""},
        {"an empty model's file", "\r\n\r\n\r\n", 0, 0, 0, 0, 0, ""},
        {"count form", "3\r\n0 0\r\n1 0\r\n1 1\r\n", 3, 0, 0, 0, 0, ""},
        {"count beyond the lines", "5\r\n0 0\r\n2 0\r\n", 2, 0, 0, 0, 0, ""},
        {"count of one", "1\r\n4 4\r\n", 0, 0, 0, 0, 0, ""},
        {"three decimals read", "ARC 1.234 -2.5 3 4\r\n", 1, 0, 0, 1.234, -2.5, ""},
        {"two spaces make an empty field", "ARC  1 2 3 4\r\n", 1, 0, 0, 0, 1, ""},
        {"an anchor named MARC", "ANC 1 2 MARC\r\n", 0, 1, 0, 0, 0, "MARC"},
        {"an offset named ANC1", "OFFSET 1 2 3 ANC1\r\n", 0, 0, 1, 0, 0, "ANC1"},
        {"an offset named OFFARC", "\r\nANC 0 0 a\r\nOFFSET 1 2 3 OFFARC\r\n", 0, 1, 1, 0, 0, "a"},
        {"a keyword inside field 0 is none", "XARC 1 2 3 4\r\nANCHOR 1 2 n\r\n", 0, 0, 0, 0, 0, ""},
        {"lower case is nothing", "arc 1 2 3 4\r\n", 0, 0, 0, 0, 0, ""},
        {"last line without an ending", "ARC 1 2 3 4", 1, 0, 0, 1, 2, ""},
        {"unterminated last line keeps its blanks", "ARC 5 5 5 5\r\n ARC 1 2 3 4", 1, 0, 0, 5, 5, ""},
        {"trimmed when it ends with CR LF", " ARC 1 2 3 4\r\n", 1, 0, 0, 1, 2, ""},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        CBoatShape shape;
        // An entry from before the read. Cases that expect no offsets pass only if the read clears
        // the old list, even when the file holds nothing usable.
        shape.offsets = {{"old", 1, 1, 1}};
        shape.ReadShapeFile(writeFile(dir, c.text));
        EXPECT_EQ(shape.outline.size(), c.segments) << c.what;
        EXPECT_EQ(shape.anchors.size(), c.anchors) << c.what;
        EXPECT_EQ(shape.offsets.size(), c.offsets) << c.what;
        // Guards the access to element 0; in cases without segments the two expected coordinates
        // in the table are unused.
        if (!shape.outline.empty()) {
            EXPECT_EQ(shape.outline[0].x1, c.firstX1) << c.what;
            EXPECT_EQ(shape.outline[0].y1, c.firstY1) << c.what;
        }
        if (!shape.anchors.empty() || !shape.offsets.empty())
            EXPECT_EQ((shape.anchors.empty() ? shape.offsets : shape.anchors)[0].name, c.firstName) << c.what;
    }
    // The closing segment of the count form runs from the first to the last vertex.
    QTemporaryDir dir;
    CBoatShape shape;
    shape.ReadShapeFile(writeFile(dir, "3\r\n0 0\r\n1 0\r\n1 1\r\n"));
    ASSERT_EQ(shape.outline.size(), 3u);
    // The middle segment joins the second vertex (1, 0) to the third (1, 1).
    EXPECT_EQ(shape.outline[1].x1, 1);
    EXPECT_EQ(shape.outline[1].y2, 1);
    EXPECT_EQ(shape.outline[2].x1, 0);
    EXPECT_EQ(shape.outline[2].x2, 1);
    EXPECT_EQ(shape.outline[2].y2, 1);
    // A missing file, or a folder in its place, leaves the model alone.
    shape.ReadShapeFile(dir.filePath("missing").toStdString());
    EXPECT_EQ(shape.outline.size(), 3u);
    // A folder is a case of its own because POSIX systems let a directory be opened for reading
    // and fail only when data is asked for.
    std::filesystem::create_directory(dir.filePath("folder").toStdString());
    shape.ReadShapeFile(dir.filePath("folder").toStdString());
    EXPECT_EQ(shape.outline.size(), 3u);
}

// Reading and writing again must give identical bytes. This holds because the numbers in the texts
// already have two decimals, so nothing is rounded. An empty list still gets its blank line, so an
// empty model comes out as three line endings.
TEST(BoatShape, FilesReadBackAsWritten)
{
    // GBK names pass byte for byte; names holding a keyword's letters stay what they are.
    const std::string files[] = {
        "\r\nARC -1.50 0.00 1.50 0.00\r\n\r\nANC 0.00 -3.00 MARC\r\n\r\nOFFSET 0.20 1.00 2.50 ANC1\r\n",
        "\r\n\r\nANC 1.00 2.00 \xC3\xAA\xB5\xE3\x31\r\n\r\nOFFSET 0.00 0.00 -1.25 \xC6\xAB\xD2\xC6\x32\r\n",
        "\r\n\r\n\r\n",
    };
    for (const std::string& bytes : files) {
        QTemporaryDir dir;
        CBoatShape shape;
        shape.ReadShapeFile(writeFile(dir, bytes));
        // A name other than the input's, so that the comparison cannot succeed by finding the
        // input file untouched.
        const std::filesystem::path again = dir.filePath("again").toStdString();
        ASSERT_EQ(shape.WriteShapeFile(again), 1);
        std::ifstream in(again, std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), bytes);
    }
}

// Copy replaces the target's lists even where the source's list is empty, so the anchor "a"
// disappears. The current item keeps its own kind 2 instead of taking 3, and the source's polygon
// is not carried over.
TEST(BoatShape, CopyTakesTheListsOnly)
{
    CBoatShape from;
    from.outline = {{1, 2, 3, 4}};
    from.offsets = {{"GPS1", 1, 2, 3}};
    from.current.kind = 3;
    from.polygons.resize(1);
    CBoatShape to;
    to.anchors = {{"a", 0, 0, 0}};
    to.current.kind = 2;
    to.Copy(from);
    EXPECT_EQ(to.outline.size(), 1u);
    EXPECT_TRUE(to.anchors.empty());
    ASSERT_EQ(to.offsets.size(), 1u);
    EXPECT_EQ(to.offsets[0].name, "GPS1");
    EXPECT_EQ(to.current.kind, 2);
    EXPECT_TRUE(to.polygons.empty());
}

// The reader cuts a name at the first space, so a name holding one would not come back whole from
// the file.
TEST(BoatShape, NamesWithBlanksAreRefused)
{
    EXPECT_TRUE(devices::IsBoatPointName("GPS1"));
    EXPECT_TRUE(devices::IsBoatPointName("偏移1"));
    EXPECT_FALSE(devices::IsBoatPointName("GPS 1"));
    EXPECT_FALSE(devices::IsBoatPointName("GPS\t1"));
}

TEST(BoatShape, NamesGbkCannotHoldAreRefusedWithTheirOwnMessage)
{
    // Null means the name is accepted. The last name below has both a space and a character
    // outside GBK, and the space message is the one expected, so blanks are reported ahead of
    // characters.
    EXPECT_EQ(devices::BoatPointNameRefusal("偏移1"), nullptr);
    EXPECT_STREQ(devices::BoatPointNameRefusal("GPS\xF0\x9F\x9A\xA2"), devices::kBoatNameCharacterMessage);
    EXPECT_STREQ(devices::BoatPointNameRefusal("\xC3\x85"), devices::kBoatNameCharacterMessage);
    EXPECT_STREQ(devices::BoatPointNameRefusal("A \xC3\x85"), devices::kBoatNameSpaceMessage);
}

// A number that is not finite or lies beyond any hull leaves its item out (the chart would otherwise
// place the outline a billion metres off and draw it across the window); a text that is no number
// still reads as 0.
TEST(BoatShape, ItemsWithNonFiniteOrAbsurdNumbersAreLeftOut)
{
    // 1e400 is beyond the range of a double, whose largest value is about 1.8e308. In the count
    // form a bad vertex drops out by itself: the two left of three still give one edge and the
    // closing segment, hence 2.
    const struct {
        const char* what;
        const char* text;
        std::size_t segments, anchors, offsets;
    } cases[] = {
        {"segment far off", "ARC 1e12 0 1 1\r\nARC 1 2 3 4\r\n", 1, 0, 0},
        {"segment past double", "ARC 1 1e400 1 1\r\n", 0, 0, 0},
        {"anchor nan", "ANC nan 1 a\r\nANC 1 1 b\r\n", 0, 1, 0},
        {"offset height inf", "OFFSET 1 2 inf c\r\nOFFSET 1 2 -1000 d\r\n", 0, 0, 1},
        {"count-form vertex", "3\r\n0 0\r\n-1e12 0\r\n1 1\r\n", 2, 0, 0},
        {"no number is 0", "ARC x 1 2 3\r\n", 1, 0, 0},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        CBoatShape shape;
        shape.ReadShapeFile(writeFile(dir, c.text));
        EXPECT_EQ(shape.outline.size(), c.segments) << c.what;
        EXPECT_EQ(shape.anchors.size(), c.anchors) << c.what;
        EXPECT_EQ(shape.offsets.size(), c.offsets) << c.what;
        // The comparison also fails for NaN, since NaN is not less than or equal to anything, so
        // this check covers both huge and undefined coordinates.
        for (const devices::BoatDesignShape& s : shape.outline)
            for (double v : {s.x1, s.y1, s.x2, s.y2})
                EXPECT_LE(std::fabs(v), devices::kMaxBoatMetres) << c.what;
    }
}
