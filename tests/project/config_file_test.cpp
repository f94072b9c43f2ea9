/*
 * Checks the rules by which settings text is looked up, converted and written, for files of
 * sections with key=value lines and for files of bracketed keys, and how a line reader fills a
 * small buffer. Lookups run on text given to LoadText or on files opened with Load. Writers go
 * through Open, the Write calls and then Close, whose result tells whether the new content was
 * accepted. The tests compare bytes on disk, because text is UTF-8 in memory but GBK with CR LF in
 * the files, and a refused or failed save must leave the old bytes in place.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <string>

#include "project/config_file.h"
#include "project/configure_file.h"
#include "project/ifstream_in08.h"
#include "project_test_support.h"

namespace {

using project::CConfigFile;
using project::CConfigureFile;

struct LookupCase {
    const char* what;
    std::string text;
    const char* section;
    const char* key;
    bool found;
    // Compared only when found is true; otherwise the caller's string must stay as it was.
    const char* value;
};

// Each section holds its own number as the value, so a lookup shows which section was really read.
std::string manySections(int n)
{
    std::string text;
    for (int i = 1; i <= n; ++i)
        text += "[S" + std::to_string(i) + "]\nk=" + std::to_string(i) + "\n";
    return text;
}

TEST(ConfigFile, MatchingRulesOfTheFormat)
{
    // A key is searched as plain text, not as a whole word: "Port" is first met inside
    // "nGps1Port", so the answer is 3 and not 5. The value starts after the next equals sign, even
    // on a later line, which is why "lonely" yields 9. A second section of the same name is
    // searched when the first lacks the key.
    const LookupCase cases[] = {
        {"plain key", "[A]\nx=1\ny=2\n", "A", "y", true, "2"},
        {"key inside an earlier key", "[GPS1 Port]\nnGps1Port=3\nPort=5\n", "GPS1 Port", "Port", true, "3"},
        {"value cut at an equals sign", "[A]\nk=12=34\n", "A", "k", true, "12"},
        {"section names are exact", "[a]\nk=1\n[A ]\nk=2\n", "A", "k", false, ""},
        {"a [ in a value starts a section", "[A]\nname=x[B]y\nafter=1\n", "A", "after", false, ""},
        {"...whose name runs to the ]", "[A]\nname=x[B]y\nafter=1\n", "B", "after", true, "1"},
        {"a ] in a value ends the body", "[A]\nname=x]y\nafter=1\n", "A", "after", false, ""},
        {"second section of the same name", "[A]\nx=1\n[B]\ny=0\n[A]\ny=2\n", "A", "y", true, "2"},
        {"key without equals sign", "[A]\nlonely\n", "A", "lonely", true, ""},
        {"...takes a later line's value", "[A]\nlonely\nz=9\n", "A", "lonely", true, "9"},
        {"text before the first section", "k=0\n[A]\nk=1\n", "A", "k", true, "1"},
        {"an empty part stops the reading", "[A]\nk=1\n[[B]\nk=2\n", "B", "k", false, ""},
        {"501st section is read", manySections(600), "S501", "k", true, "501"},
        {"502nd section is not", manySections(600), "S502", "k", false, ""},
        {"GBK trail byte 0x5B is no section start", "[A]\nk=\xE4\xB8\x82\nz=1\n", "A", "z", true, "1"},
    };
    for (const LookupCase& c : cases) {
        CConfigFile file;
        file.LoadText(c.text);
        std::string out = "unchanged";
        EXPECT_EQ(file.GetString(c.section, c.key, out), c.found) << c.what;
        EXPECT_EQ(out, c.found ? std::string(c.value) : std::string("unchanged")) << c.what;
    }
}

// A true result means that the key was found, not that its value is a number: "abc" gives true and
// 0. Blanks in front and letters behind are skipped, so "-42abc" reads as -42. A missing key
// leaves the caller's variable alone.
TEST(ConfigFile, NumberGettersFollowTheOldConversions)
{
    CConfigFile file;
    file.LoadText("[A]\ni=  -42abc\nd=1.5e2x\nbad=abc\n");
    int i = 7;
    double d = 0;
    int bad = 7;
    double missing = 3.25;
    EXPECT_TRUE(file.GetInt("A", "i", i));
    EXPECT_TRUE(file.GetDouble("A", "d", d));
    EXPECT_TRUE(file.GetInt("A", "bad", bad));
    EXPECT_FALSE(file.GetDouble("A", "none", missing));
    EXPECT_EQ(i, -42);
    EXPECT_EQ(d, 150.0);
    EXPECT_EQ(bad, 0);
    EXPECT_EQ(missing, 3.25);
}

TEST(ConfigFile, ReadsGbkCrLfFiles)
{
    projecttest::ScratchDir dir;
    projecttest::writeBytes(dir / "a.ini", "[\xB9\xA4\xB3\xCC]\r\nname=\xD6\xE9\xBD\xAD\r\n");
    CConfigFile file;
    ASSERT_TRUE(file.Load(dir / "a.ini"));
    std::string name;
    // The section name is passed in UTF-8 while the file holds it in GBK, so the lookup works only
    // if the text was converted on loading.
    ASSERT_TRUE(file.GetString("工程", "name", name));
    EXPECT_EQ(name, "珠江");
    EXPECT_FALSE(file.Load(dir / "missing.ini"));
    EXPECT_FALSE(file.Load(""));
}

TEST(ConfigFile, WriterRefusesValuesTheReaderWouldNotGiveBack)
{
    projecttest::ScratchDir dir;
    const auto path = dir / "a.ini";
    projecttest::writeBytes(path, "[A]\r\nold=1\r\n");
    // These values would be cut or misread on the next load. With "x later" in the first line, a
    // search for "later" hits that value, runs on to the next equals sign and returns 1, the value
    // of "middle", instead of 2.
    struct Case {
        const char* what;
        std::string value;
    } cases[] = {
        {"line feed", "a\nb"}, {"carriage return", "a\rb"}, {"section start", "x[y"},
        {"section end", "x]y"}, {"equals sign", "a=b"},     {"a later key", "x later"},
    };
    for (const Case& c : cases) {
        CConfigFile file;
        file.Open(path);
        file.WriteLine("[A]\n");
        file.WriteString("first", c.value);
        file.WriteString("middle", "1");
        file.WriteString("later", "2");
        EXPECT_FALSE(file.Close()) << c.what;
        // The error names section and key, so the user can tell which setting was refused.
        EXPECT_NE(file.LastError().find("[A] first"), std::string::npos) << c.what << ": " << file.LastError();
        EXPECT_EQ(projecttest::bytesOf(path), "[A]\r\nold=1\r\n") << c.what;
    }
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        CConfigFile file;
        file.Open(path);
        file.WriteLine("[A]\n");
        file.WriteDouble("x", bad, 3);
        EXPECT_FALSE(file.Close());
        EXPECT_NE(file.LastError().find(project::kNotANumberMessage), std::string::npos);
        EXPECT_EQ(projecttest::bytesOf(path), "[A]\r\nold=1\r\n");
    }
}

TEST(ConfigFile, FailedReplaceKeepsTheOldFile)
{
    projecttest::ScratchDir dir;
    const auto path = dir / "a.ini";
    projecttest::writeBytes(path, "[A]\r\nold=1\r\n");
    // What sits at the old fixed temporary name no longer stops a save; the temporary file cannot
    // be made when no descriptor is left, which holds for every user.
    std::filesystem::create_directory(dir / "a.ini.tmp");
    CConfigFile file;
    file.Open(path);
    file.WriteLine("[A]\n");
    file.WriteInt("new", 2);
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    // dup returns the lowest free descriptor number. Once it is closed again and made the limit,
    // no further file can be opened, since a descriptor must be below the limit. Descriptors
    // already open keep working.
    const int lowestFree = ::dup(0);
    ASSERT_GE(lowestFree, 0);
    ::close(lowestFree);
    rlimit none = saved;
    // Only the soft limit is lowered; the hard one stays, so the process may raise it again
    // afterwards.
    none.rlim_cur = static_cast<rlim_t>(lowestFree);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &none), 0);
    // The result is kept and checked only after the limit is restored, because reading the file
    // back for the comparison needs a descriptor too.
    const bool closed = file.Close();
    ::setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_FALSE(closed);
    EXPECT_FALSE(file.LastError().empty());
    EXPECT_EQ(projecttest::bytesOf(path), "[A]\r\nold=1\r\n");
}

// A value runs from the closing bracket to CR LF, so a last line without that ending counts as not
// found, and so does an empty value.
TEST(ConfigureFile, BracketedKeys)
{
    struct Case {
        const char* what;
        const char* text;
        const char* key;
        bool intOk;
        int intValue;
    } cases[] = {
        {"plain", "[bAutoStart]1\r\n", "bAutoStart", true, 1},
        {"leading blanks", "[n]   7\r\n", "n", true, 7},
        {"letters", "[n]abc\r\n", "n", true, 0},
        {"last line without CR LF", "[a]1\r\n[n]5", "n", false, 0},
        {"missing", "[a]1\r\n", "n", false, 0},
        {"empty value", "[n]\r\n", "n", false, 0},
    };
    for (const Case& c : cases) {
        CConfigureFile file;
        file.LoadText(c.text);
        // Starting at 99 shows that this GetInt writes 0 when it finds nothing, unlike the getters
        // of CConfigFile tested above. A default set before the call is lost.
        int value = 99;
        EXPECT_EQ(file.GetInt(c.key, value), c.intOk) << c.what;
        EXPECT_EQ(value, c.intValue) << c.what;
    }
    CConfigureFile file;
    file.LoadText("[name]\r\n[d]2.5\r\n");
    // GetString, in contrast, leaves the caller's text untouched when the value is empty.
    std::string name = "kept";
    double d = 0;
    EXPECT_FALSE(file.GetString("name", name));
    EXPECT_EQ(name, "kept");
    EXPECT_TRUE(file.GetDouble("d", d));
    EXPECT_EQ(d, 2.5);
}

// Doubles are written with eight decimals, so 0.5 is stored as "0.50000000". Reading the file back
// must give the UTF-8 path again, backslashes included.
TEST(ConfigureFile, WritesBracketedLinesInGbk)
{
    projecttest::ScratchDir dir;
    CConfigureFile out;
    out.Open(dir / "k.sys");
    out.WriteString("szAutoProject", "D:\\测量\\a.tak");
    out.WriteInt("bAutoStart", 1);
    out.WriteDouble("dDraft", 0.5);
    ASSERT_TRUE(out.Close());
    EXPECT_EQ(projecttest::bytesOf(dir / "k.sys"),
              "[szAutoProject]D:\\\xB2\xE2\xC1\xBF\\a.tak\r\n[bAutoStart]1\r\n[dDraft]0.50000000\r\n");
    CConfigureFile in;
    ASSERT_TRUE(in.Load(dir / "k.sys"));
    EXPECT_EQ(in.FindValue("szAutoProject"), "D:\\测量\\a.tak");

    CConfigureFile bad;
    bad.Open(dir / "k.sys");
    bad.WriteString("a", "x\ry");
    EXPECT_FALSE(bad.Close());
}

TEST(LineReader, LinesEndsAndCuts)
{
    projecttest::ScratchDir dir;
    projecttest::writeBytes(dir / "a.txt", "one\r\n\xD6\xE9\xBD\xAD\xBF\xDA\r\n0123456789\r\nlast");
    projecttest::writeBytes(dir / "empty.txt", "");
    project::ifstream_in08 in;
    ASSERT_TRUE(in.open(dir / "a.txt"));
    // Room for seven bytes and the terminator: "0123456789" is cut to "0123456", and its remaining
    // digits are dropped rather than returned as the next line.
    char buffer[8];
    std::vector<std::string> lines;
    // The end is reported right after "last", although no line break follows it, so the loop
    // yields no empty extra line.
    while (!in.eof()) {
        in.getline(buffer, sizeof buffer);
        lines.emplace_back(buffer);
    }
    in.close();
    // "珠江口" is 9 bytes in UTF-8: cut to two whole characters, never inside the third.
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "珠江", "0123456", "last"}));

    ASSERT_TRUE(in.open(dir / "empty.txt"));
    EXPECT_TRUE(in.eof());
    // The buffer still holds "last" here, so an empty string proves that getline writes a
    // terminator even at the end of the file.
    in.getline(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "");
    EXPECT_FALSE(in.open(dir / "missing.txt"));
}

} // namespace
