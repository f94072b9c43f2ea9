// The receiver page's engine: gps.def round trip, refused lines, format preselection and codes.
#include <gtest/gtest.h>

#include "devices/gps_page_model.h"
#include "platform/text.h"
#include "test_support.h"

#include <fstream>
#include <sstream>

namespace {

// Two built-in models take indices 0 and 1, so the first user model gets index 2. The last list of
// each holds its format codes: {0} for the first, {0, 3, 6} for the second.
std::vector<GPSDevice> builtin()
{
    return {{"Built-in A", {}, {0}}, {"Built-in B", {}, {0, 3, 6}}};
}

std::string readFile(const std::filesystem::path& p)
{
    // Binary mode keeps each "\r\n" as it is on disk; text mode on Windows would fold it and the
    // byte comparisons would fail.
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class GpsPageModel : public ::testing::Test {
protected:
    // Must stay declared before folder, whose initializer reads its path; members are built in
    // declaration order.
    QTemporaryDir dir;
    std::filesystem::path folder{dir.path().toStdString()};
};

TEST_F(GpsPageModel, UserModelsRoundTripThroughGpsDef)
{
    CGpsPageModel page(builtin(), folder);
    // No gps.def exists yet: loading adds nothing and the two built-in models remain.
    page.LoadUserModels();
    EXPECT_EQ(page.ModelCount(), 2);
    std::string error;
    const int rover = page.AddUserModel("流动站", &error);
    ASSERT_EQ(rover, 2) << error;
    // AddCommand returns the error text, so an empty string means the line was taken. With true,
    // "AA AA" is stored as "HEX:AA AA".
    EXPECT_EQ(page.AddCommand(rover, "AA AA", true), "");
    EXPECT_EQ(page.AddCommand(rover, "$JOFF", false), "");
    EXPECT_EQ(page.AddUserModel("second", &error), 3);
    ASSERT_TRUE(page.Save(&error));
    // The file is GBK, like every file the Windows programs share.
    EXPECT_EQ(readFile(folder / "gps.def"),
              platform::utf8ToGbk("[流动站]\r\nHEX:AA AA\r\n$JOFF\r\n\r\n[second]\r\n\r\n"));

    CGpsPageModel again(builtin(), folder);
    again.LoadUserModels();
    EXPECT_EQ(again.ModelNames(), (std::vector<std::string>{"Built-in A", "Built-in B", "流动站", "second"}));
    EXPECT_EQ(again.Model(2)->arrCommand, (std::vector<std::string>{"HEX:AA AA", "$JOFF"}));
    // gps.def holds only names and commands, so a user model read from it offers these four
    // formats.
    EXPECT_EQ(again.FormatNames(3), (std::vector<std::string>{"GGA", "GGK", "GLL", "RMC"}));

    // Deleting the first user model shows the last built-in one, whose lines cannot be edited.
    const int shown = again.RemoveUserModel(2, &error);
    // The removal rewrites gps.def by itself: the file is read below without a call of Save.
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(again.IsUserModel(shown));
    EXPECT_NE(again.AddCommand(shown, "x", false), "");
    EXPECT_EQ(readFile(folder / "gps.def"), "[second]\r\n\r\n");
}

// Each refused line would read back as a different set of models and shift the stored indices.
TEST_F(GpsPageModel, LinesThatWouldReadBackAsOtherModelsAreRefused)
{
    CGpsPageModel page(builtin(), folder);
    std::string error;
    const int m = page.AddUserModel("M", &error);
    ASSERT_EQ(m, 2);
    struct Case {
        const char* typed;
        bool hex;
        bool refused;
    } cases[] = {
        {"", false, true},       {"[X]", false, true},       {"a\r\nb", false, true},
        {"a\nb", false, true},   {"[only", false, false}, {"$PMCAG,000,6*5E", false, false},
        {"", true, false}, // "HEX:" alone is not empty
    };
    // Three lines are taken in this order: "[only", the "$PMCAG" one and "HEX:". A "[" without its
    // "]" does not make a model header.
    for (const Case& c : cases)
        EXPECT_EQ(!page.AddCommand(m, c.typed, c.hex).empty(), c.refused) << c.typed;
    page.AddCommand(m, "ok", false);
    EXPECT_NE(page.ReplaceCommand(m, 0, "[Y]", false), "");
    EXPECT_EQ(page.Model(m)->arrCommand.front(), "[only");
    EXPECT_EQ(page.AddUserModel("a\nb", &error), -1);
    ASSERT_TRUE(page.Save(&error));

    CGpsPageModel again(builtin(), folder);
    again.LoadUserModels();
    ASSERT_EQ(again.ModelCount(), 3);
    EXPECT_EQ(again.Model(2)->arrCommand, page.Model(2)->arrCommand);
}

TEST_F(GpsPageModel, SaveThatCannotWriteSaysSo)
{
    // A directory under the file's name makes the write fail. AddUserModel saves at once, so it
    // reports the failure and takes the new model back out.
    std::filesystem::create_directories(folder / "gps.def");
    CGpsPageModel page(builtin(), folder);
    std::string error;
    EXPECT_EQ(page.AddUserModel("M", &error), -1);
    EXPECT_NE(error.find("gps.def"), std::string::npos);
    EXPECT_EQ(page.ModelCount(), 2);
}

TEST(GpsPageFormats, PreselectionAndCodeOfName)
{
    // Nothing is loaded or saved here, so the folder need not exist.
    CGpsPageModel page(builtin(), "/nonexistent");
    // The result is a position in the model's own list, not a code: in {0, 3, 6}, code 6 is entry
    // 2. A code not in the list gives entry 0, an unknown model -1.
    EXPECT_EQ(page.FormatEntryOfCode(1, 6), 2); // BESTPOSB, not BESTPOS
    EXPECT_EQ(page.FormatNames(1)[2], "BESTPOSB");
    EXPECT_EQ(page.FormatEntryOfCode(1, 9), 0);
    EXPECT_EQ(page.FormatEntryOfCode(7, 0), -1);

    // Names must match whole. An empty or unknown name gives 0, the same code as "GGA", so the
    // result cannot tell them apart.
    const std::pair<const char*, int> names[] = {
        {"GGA", 0}, {"GGK", 8}, {"GLL", 1}, {"RMC", 2}, {"NP", 4}, {"BESTPOSB", 6}, {"BESTPOS", 3},
        {"CMC二进制", 5}, {"CSI", 7}, {"COMPASSBINARY", 9}, {"", 0}, {"other", 0},
    };
    for (const auto& [name, code] : names)
        EXPECT_EQ(FormatCodeOfName(name), code) << name;
}

} // namespace

#include "devices/fixbox_command.h"

namespace {

// Each character becomes two upper-case digits and a space, the last one included. Text already in
// the wanted form comes back unchanged, and a 00 byte is left out of the ASCII form.
TEST(FixboxCommand, BothFormsConvert)
{
    const std::string hex = FixboxCommandToHex("$COMMAND>FIX");
    EXPECT_EQ(hex, "HEX:24 43 4F 4D 4D 41 4E 44 3E 46 49 58 ");
    EXPECT_EQ(FixboxCommandToHex(hex), hex);
    EXPECT_EQ(FixboxCommandToAscii(hex), "$COMMAND>FIX");
    EXPECT_EQ(FixboxCommandToAscii("HEX:41 42"), "AB");
    EXPECT_EQ(FixboxCommandToAscii("AB"), "AB");
    EXPECT_EQ(FixboxCommandToAscii("HEX:41 00 42"), "AB");
}

// One 0D or 0A anywhere is enough for a refusal, which is an empty optional and not an empty
// string.
TEST(FixboxCommand, AnAsciiFormWithALineBreakIsRefused)
{
    const struct {
        const char* command;
        std::optional<std::string> ascii;
    } cases[] = {{"HEX:24 46 49 58 0D 0A", std::nullopt},
                 {"HEX:24 0A", std::nullopt},
                 {"HEX:0D", std::nullopt},
                 {"HEX:24 46 49 58", "$FIX"},
                 {"$FIX", "$FIX"}};
    for (const auto& c : cases)
        EXPECT_EQ(FixboxCommandAsciiForm(c.command), c.ascii) << c.command;
}

} // namespace
