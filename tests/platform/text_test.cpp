/*
 * Pins the exact bytes of the GBK and UTF-8 conversions, the splitting of lines, and two ways of
 * saving a file: lines collected in memory and a block stream, both of which replace the target
 * only on commit. Conversion at program start and end cannot be seen from inside a running test,
 * so a separate program does it and its output is compared. The saving tests work in a folder
 * under the system's temporary directory, named by process id so that parallel runs stay apart.
 * They remove it as their last step, so a failed ASSERT leaves it behind.
 */
#include <gtest/gtest.h>

#include <QProcess>

#include <filesystem>
#include <fstream>

#include "platform/text.h"

namespace {

TEST(Text, GbkRoundTrip)
{
    // "水上工程" in GBK.
    const std::string gbk = "\xCB\xAE\xC9\xCF\xB9\xA4\xB3\xCC";
    EXPECT_EQ(platform::gbkToUtf8(gbk), "水上工程");
    EXPECT_EQ(platform::utf8ToGbk("水上工程"), gbk);
    EXPECT_EQ(platform::utf8ToGbk("$GPGGA,1"), "$GPGGA,1");
}

TEST(Text, BadBytesAreReplacedNotFatal)
{
    // The literal is split because a hex escape takes in every hex digit that follows: "\xFFB"
    // would be read as one escape, not as the byte FF and a B.
    EXPECT_EQ(platform::gbkToUtf8("A\xFF" "B"), "A\xEF\xBF\xBD" "B");
    EXPECT_EQ(platform::gbkToUtf8("AB\xCB"), "AB\xEF\xBF\xBD"); // lead byte cut off at the end
    EXPECT_EQ(platform::utf8ToGbk("a\xF0\x9F\x98\x80z"), "a?z");  // no GBK form
    // C3 opens a two-byte sequence and z cannot continue it: the lead byte alone becomes the
    // question mark and z is kept.
    EXPECT_EQ(platform::utf8ToGbk("a\xC3z"), "a?z");              // broken UTF-8
}

// A static object converts in its constructor, before main, and in its destructor, after every
// thread-local object of the main thread has gone.
TEST(Text, FitsGbkOnlyWhenEveryCharacterComesBack)
{
    struct Case {
        const char* utf8;
        bool fits;
    };
    // The first text holds a real question mark, which must not be taken for the one that stands
    // in for a character without a GBK form.
    for (const Case& c : {Case{"", true}, Case{"水上工程 P-1?", true}, Case{"测点α", true},
                          Case{"a\xF0\x9F\x98\x80", false}, // emoji
                          Case{"\xC3\x85", false},            // Å
                          Case{"a\xC3", false}})               // broken UTF-8
        EXPECT_EQ(platform::fitsGbk(c.utf8), c.fits) << c.utf8;
}

TEST(Text, ConvertsBeforeMainAndWhileTheProgramEnds)
{
    QProcess program;
    program.start(QStringLiteral(TEXT_AT_EXIT_BINARY), {});
    ASSERT_TRUE(program.waitForFinished(50000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << program.readAllStandardError().toStdString();
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    const std::string converted = " CBAEC9CFB9A4B3CC 水上工程\n";
    // The order shows the three moments: constructor, main, destructor. A conversion failing
    // during exit would lose or change the last line.
    EXPECT_EQ(program.readAllStandardOutput().toStdString(),
              "before-main" + converted + "in-main" + converted + "at-exit" + converted);
}

TEST(Text, WriterUsesCrLfAndReplacesAtomically)
{
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("text_test_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::path file = dir / "a.txt";
    {
        std::ofstream(file) << "old";
    }
    platform::TextFileWriter w;
    w.line("[工程]");
    w.line("x=1");
    ASSERT_TRUE(w.commit(file));
    std::string bytes;
    ASSERT_TRUE(platform::readFileBytes(file, bytes));
    EXPECT_EQ(bytes, "[\xB9\xA4\xB3\xCC]\r\nx=1\r\n");
    EXPECT_FALSE(fs::exists(dir / "a.txt.tmp"));

    // The writer still holds its two lines after the commit, so appending adds them again: 2 + 2 =
    // 4, with no extra empty line after the final CR LF.
    ASSERT_TRUE(w.append(file));
    ASSERT_TRUE(platform::readFileBytes(file, bytes));
    EXPECT_EQ(platform::splitLines(bytes).size(), 4u);

    // The parent folder is not created for the caller; the commit reports failure.
    EXPECT_FALSE(w.commit(dir / "missing" / "b.txt"));
    fs::remove_all(dir);
}

TEST(Text, ReplacingFileStreamsAndPutsInPlaceOnlyOnCommit)
{
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("replacing_test_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path file = dir / "r.txt";
    {
        std::ofstream(file) << "old";
    }
    const std::string block(300000, 'x'); // more than one buffer's worth
    {
        // Leaving this scope without a commit must drop the temporary and leave "old" in the
        // target.
        platform::ReplacingFile abandoned;
        ASSERT_TRUE(abandoned.open(file));
        ASSERT_TRUE(abandoned.write(block));
    }
    std::string bytes;
    ASSERT_TRUE(platform::readFileBytes(file, bytes));
    EXPECT_EQ(bytes, "old");
    EXPECT_FALSE(fs::exists(dir / "r.txt.tmp"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "no temporary of any name";

    platform::ReplacingFile out;
    ASSERT_TRUE(out.open(file));
    ASSERT_TRUE(out.write(block));
    ASSERT_TRUE(out.write("end"));
    ASSERT_TRUE(out.commit());
    ASSERT_TRUE(platform::readFileBytes(file, bytes));
    EXPECT_EQ(bytes, block + "end");
    EXPECT_FALSE(fs::exists(dir / "r.txt.tmp"));

    // A target that cannot be replaced (a folder) is refused at once and keeps what it was, and no
    // temporary is made.
    fs::create_directories(dir / "folder");
    platform::ReplacingFile onFolder;
    EXPECT_FALSE(onFolder.open(dir / "folder"));
    // After a refused open the object stays unusable: write and commit fail too, instead of
    // reaching some other file.
    EXPECT_FALSE(onFolder.write("x"));
    EXPECT_FALSE(onFolder.commit());
    EXPECT_TRUE(fs::is_directory(dir / "folder"));
    EXPECT_FALSE(fs::exists(dir / "folder.tmp"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2) << "no temporary of any name";
    fs::remove_all(dir);
}

TEST(Text, SplitLinesKeepsLastLineWithoutEnding)
{
    auto lines = platform::splitLines("a\r\nb\n\r\nc");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "a");
    EXPECT_EQ(lines[1], "b");
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "c");
}

} // namespace
