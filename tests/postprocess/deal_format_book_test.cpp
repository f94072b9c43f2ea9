// The format commands over dealformat.fmt and the item lists of the format dialog, at the engine
// level: what each command writes, what it refuses, and that the choice survives a new opening.
#include <gtest/gtest.h>

#include <functional>

#include "platform/text.h"
#include "postprocess/deal_format_book.h"
#include "postprocess_test_support.h"

using namespace postprocess;

namespace {

// Builds a format that passes the checks as long as the name and codes do. Without a depth file
// the depth fields stay empty, as they are after reading such a line back, so same() can compare
// the two directly.
DealFormatFileStruct format(const std::string& name, const std::string& codes, bool depthFile = false)
{
    DealFormatFileStruct f;
    f.strFormatName = name;
    f.strDescription = "B";
    f.strSeparator = ",";
    f.strPosExt = "txt";
    f.strPosCodes = codes;
    if (depthFile) {
        f.bDepthFile = 1;
        // "dep1" and not "dep", because that extension is reserved and the format would be
        // refused.
        f.strDepthExt = "dep1";
        f.strDepthCodes = "0:11:";
    }
    return f;
}

// Compares all eight fields, so a field that is lost or swapped on the way through the file shows
// up.
bool same(const DealFormatFileStruct& a, const DealFormatFileStruct& b)
{
    return a.bDepthFile == b.bDepthFile && a.strFormatName == b.strFormatName &&
           a.strDescription == b.strDescription && a.strSeparator == b.strSeparator && a.strPosExt == b.strPosExt &&
           a.strPosCodes == b.strPosCodes && a.strDepthExt == b.strDepthExt && a.strDepthCodes == b.strDepthCodes;
}

TEST(DealFormatItemsTest, TextsFollowTheCodesWhateverTheSeparator)
{
    struct Case {
        const char* name;
        const char* codes;
        const char* separator;
        const char* text;
    };
    // The separator follows each item, the last one included. Code 22 is the highest valid one, so
    // in "0:23:7:" the text ends after item 0 and the valid 7 behind the bad code is not reached.
    const Case cases[] = {
        {"two items", "0:7:", ",", "点名,北坐标,"},
        {"the same item twice", "11:11:", ",", "水深,水深,"},
        {"separator of several characters", "0:8:21:", "->", "点名->东坐标->回车换行->"},
        {"a code past the list stops the text", "0:23:7:", ",", "点名,"},
        {"nothing", "", ",", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ItemCodesText(c.codes, c.separator), c.text) << c.name;
}

TEST(DealFormatItemsTest, AddingAndDroppingWorkOnWholeCodes)
{
    struct Case {
        const char* codes;
        const char* dropped;
    };
    // Codes can have two digits, so dropping goes back to the previous colon and not by a fixed
    // number of characters: "12:" becomes empty, not "1", and "0:22:" becomes "0:". Empty codes
    // stay empty.
    const Case cases[] = {{"0:7:8:11:21:", "0:7:8:11:"}, {"12:", ""}, {"", ""}, {"0:22:", "0:"}};
    for (const Case& c : cases)
        EXPECT_EQ(DropLastItemCode(c.codes), c.dropped) << c.codes;
    // Each code brings its own closing colon, so appending to an empty string needs no special
    // case: "" becomes "0:", then "0:21:".
    EXPECT_EQ(AppendItemCode(AppendItemCode("", 0), 21), "0:21:");
    // Deleting with a separator of several characters keeps text and codes together.
    const std::string codes = DropLastItemCode("0:7:8:");
    EXPECT_EQ(ItemCodesText(codes, "-|"), "点名-|北坐标-|");
}

// Each test gets a fresh folder, and file() only names the path; the format file does not exist
// until a command writes it.
class DealFormatBookTest : public ::testing::Test {
protected:
    std::filesystem::path file() const { return dir.path() / "dealformat.fmt"; }
    pptest::TempDir dir;
    std::string error;
};

TEST_F(DealFormatBookTest, CommandsWriteTheFileAfterEveryChange)
{
    DealFormatBook book(file());
    std::vector<std::string> messages;
    ASSERT_TRUE(book.Load(messages)) << "no file yet: three built-in formats, index 0";
    EXPECT_EQ(book.Count(), 3);
    EXPECT_EQ(book.Selected(), 0);

    ASSERT_TRUE(book.Add(format("A", "0:7:8:11:"), error)) << error;
    // Indexes count the three built-in formats first, so the first user format is 3, and adding a
    // format selects it.
    EXPECT_EQ(book.Selected(), 3);
    // The first line is the selected index over the whole list, but only user formats are written
    // out. The built-in ones exist in the program alone, so the 3 here points at the single line
    // below it.
    EXPECT_EQ(pptest::readBytes(file()), "3\r\nA:B:,:COORDSTART:txt:0:7:8:11:\r\n");

    ASSERT_TRUE(book.Add(format("两个", "0:7:8:", true), error)) << error;
    // The file is in GBK. Only the second line is converted, since ASCII text has the same bytes
    // in both encodings.
    EXPECT_EQ(pptest::readBytes(file()),
              "4\r\nA:B:,:COORDSTART:txt:0:7:8:11:\r\n" +
                  platform::utf8ToGbk("两个:B:,:COORDSTART:txt:0:7:8:DEEPSTART:dep1:0:11:\r\n"));

    // Index 3 in the book is Formats()[0], because Formats() holds the user formats only.
    ASSERT_TRUE(book.Replace(3, format("C", "1:2:"), error)) << error;
    ASSERT_TRUE(book.Select(4, error));
    // A new opening (either dialog) reads the same eight fields and the choice.
    DealFormatBook again(file());
    ASSERT_TRUE(again.Load(messages));
    EXPECT_TRUE(messages.empty());
    ASSERT_EQ(again.Formats().size(), 2u);
    EXPECT_TRUE(same(again.Formats()[0], format("C", "1:2:")));
    EXPECT_TRUE(same(again.Formats()[1], format("两个", "0:7:8:", true)));
    EXPECT_EQ(again.Selected(), 4);

    // Deleting the first user format selects the entry before it, the built-in DXF format.
    ASSERT_TRUE(again.Remove(3, error));
    // The choice was 4 before the removal; it moves to 3 - 1 = 2 and is not kept at the old
    // number, which would now lie past the four remaining entries.
    EXPECT_EQ(again.Selected(), 2);
    EXPECT_EQ(again.Count(), 4);
}

TEST_F(DealFormatBookTest, RefusedCommandsChangeNothing)
{
    DealFormatBook book(file());
    ASSERT_TRUE(book.Add(format("A", "0:"), error));
    // These bytes are the reference for every case. All cases share one book, so a command that
    // wrongly succeeded would also upset the ones after it.
    const std::string bytes = pptest::readBytes(file());
    struct Case {
        const char* name;
        std::function<bool()> command;
        std::string_view message;
    };
    DealFormatFileStruct colon = format("A:1", "0:");
    DealFormatFileStruct noExt = format("D", "0:");
    noExt.strPosExt.clear();
    // With one user format the valid indexes are 0 to 3: 0 to 2 are built in, 3 can be edited and
    // 4 is past the end. Deleting with -1 or 4 gives the same message as deleting a built-in
    // format. The last case uses a valid index, so only the missing extension can refuse it.
    const Case cases[] = {
        {"edit a built-in format", [&] { return book.Replace(2, format("X", "0:"), error); }, text::kNoEditBuiltIn},
        {"delete a built-in format", [&] { return book.Remove(0, error); }, text::kNoDeleteBuiltIn},
        {"delete with nothing selected", [&] { return book.Remove(-1, error); }, text::kNoDeleteBuiltIn},
        {"delete past the list", [&] { return book.Remove(4, error); }, text::kNoDeleteBuiltIn},
        {"select past the list", [&] { return book.Select(4, error); }, text::kChooseFormatFirst},
        {"a name with a colon", [&] { return book.Add(colon, error); }, text::kColonInText},
        {"no extension", [&] { return book.Replace(3, noExt, error); }, text::kEmptyPosExt},
    };
    for (const Case& c : cases) {
        // Cleared so that the message of the case before can't satisfy this one.
        error.clear();
        EXPECT_FALSE(c.command()) << c.name;
        EXPECT_EQ(error, c.message) << c.name;
        EXPECT_EQ(pptest::readBytes(file()), bytes) << c.name;
        EXPECT_EQ(book.Count(), 4) << c.name;
    }
}

TEST_F(DealFormatBookTest, AFileThatCannotBeWrittenKeepsTheChangeInMemory)
{
    // The file's folder is a file: nothing can be created there, whatever the user's rights.
    pptest::writeBytes(dir.path() / "plain", "x");
    DealFormatBook book(dir.path() / "plain" / "dealformat.fmt");
    // False has two meanings: a refused command leaves the list alone, but a failed write, as
    // here, still leaves the new format in the list and selected. A caller has to look at the
    // message to tell them apart.
    EXPECT_FALSE(book.Add(format("A", "0:"), error));
    EXPECT_EQ(error, text::kCreateFormatFileError);
    EXPECT_EQ(book.Count(), 4);
    EXPECT_EQ(book.Selected(), 3);
}

} // namespace
