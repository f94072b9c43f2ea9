/*
 * Checks how the program settings and the path of the sounder program are read from and written to
 * a text file of lines in the form [key]value. Reading fills two records, the settings and the
 * sounder link, and falls back to a default for a key that is missing or empty. Only the sounder
 * path has a second source, the registry. Each test works in a temporary folder, which also serves
 * as the configuration folder until the test ends.
 */
#include "shell/program_settings.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/text.h"

namespace {

using platform::registry::Root;

class ProgramSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        platform::paths::setConfigDir(dir() / "config");
        m_file = dir() / "kestrova.sys";
    }
    // Goes back to the normal configuration folder before the temporary one is deleted with the
    // fixture.
    void TearDown() override { platform::paths::setConfigDir({}); }

    std::filesystem::path dir() const { return m_dir.path().toStdString(); }
    void writeFile(const std::string& bytes)
    {
        platform::TextFileWriter writer;
        writer.text(bytes);
        ASSERT_TRUE(writer.commit(m_file));
    }
    // The file is stored in GBK; converting it lets the tests compare it with their own UTF-8
    // text.
    std::string readFile() const
    {
        std::string bytes;
        EXPECT_TRUE(platform::readFileBytes(m_file, bytes));
        return platform::gbkToUtf8(bytes);
    }

    QTemporaryDir m_dir;
    std::filesystem::path m_file;
};

TEST_F(ProgramSettingsTest, MissingFileGivesDefaultsAndLeavesTheRegistryAlone)
{
    // The registry offers a path, yet it must not be used: the fallback applies to a file that
    // lacks the path, not to a file that is missing.
    platform::registry::writeString(Root::CurrentUser, shell::kSounderPathKey, shell::kSounderPathValue, "/opt/echo");
    shell::ProgramSettings settings;
    settings.m_lbkColor = 7; // must be reset
    shell::SounderOtherSetting link(dir());
    // The link is built with a path below its folder. It is kept here so that the check can show
    // that reading left it as it was.
    const std::string builtIn = link.szFathomixPath;
    shell::ReadProgramSettings(m_file, settings, link);

    EXPECT_EQ(settings.m_lbkColor, 0xFFFFFF);
    EXPECT_EQ(settings.m_lgridColor, 0xC6C3C6);
    EXPECT_EQ(settings.m_lboatColor, 0x0000FF);
    EXPECT_EQ(settings.m_lPlanlineColor, 0x404080);
    EXPECT_EQ(settings.m_ldeepFontColor, 0x00FF00);
    EXPECT_EQ(settings.m_ldeepFontSize, 50);
    EXPECT_EQ(settings.m_lDataViewWidth, 165);
    EXPECT_EQ(settings.m_bShowDataView, 1);
    EXPECT_EQ(settings.m_bShowDeepView, 1);
    EXPECT_EQ(settings.m_bShowInfoView, 1);
    EXPECT_EQ(settings.m_bDrawFormData, 1);
    EXPECT_EQ(settings.m_bAutoStart, 0);
    EXPECT_TRUE(settings.m_szAutoProject.empty());
    EXPECT_EQ(link.szFathomixPath, builtIn);
    EXPECT_EQ(link.szFathomixPath, (dir() / "fathomix").string());
    EXPECT_DOUBLE_EQ(link.dFathomixScrRate, 0.8868);
}

TEST_F(ProgramSettingsTest, WritesEveryKeyItReadsByteForByte)
{
    shell::ProgramSettings settings;
    // The changed values differ from the defaults, and the 0 for the background is chosen because
    // a reader could mistake it for a missing key.
    settings.m_bAutoStart = 1;
    settings.m_szAutoProject = "D:\\BraxeKestrova测量数据\\港池\\港池.tak";
    settings.m_lbkColor = 0;
    settings.m_ldeepFontSize = 72;
    settings.m_lDataViewWidth = 200;
    settings.m_bShowDeepView = 0;
    shell::SounderOtherSetting link;
    link.szFathomixPath = "/usr/bin/fathomix";
    link.dFathomixScrRate = 1.25;
    std::string error;
    ASSERT_TRUE(shell::WriteProgramSettings(m_file, settings, link, error)) << error;

    // The order of the keys is fixed. Colours are written in decimal, so the grid's 0xC6C3C6
    // appears as 13026246, and the rate has eight decimals. The fields not set above come out with
    // their defaults.
    EXPECT_EQ(readFile(),
              "[bAutoStart]1\r\n"
              "[szAutoProject]D:\\BraxeKestrova测量数据\\港池\\港池.tak\r\n"
              "[lbkColor]0\r\n"
              "[lgridColor]13026246\r\n"
              "[lboatColor]255\r\n"
              "[lPlanlineColor]4210816\r\n"
              "[ldeepFontColor]65280\r\n"
              "[ldeepFontSize]72\r\n"
              "[szFathomixPath]/usr/bin/fathomix\r\n"
              "[dFathomixScrRate]1.25000000\r\n"
              "[bDrawFormData]1\r\n"
              "[bShowDataView]1\r\n"
              "[bShowDeepView]0\r\n"
              "[bShowInfoView]1\r\n"
              "[lDataViewWidth]200\r\n");

    // Read back: the panel layout survives a close, automatic start does not.
    shell::ProgramSettings again;
    shell::SounderOtherSetting linkAgain;
    shell::ReadProgramSettings(m_file, again, linkAgain);
    EXPECT_EQ(again.m_lDataViewWidth, 200);
    EXPECT_EQ(again.m_bShowDeepView, 0);
    EXPECT_EQ(again.m_lbkColor, 0); // 0 is a value, not a missing key
    EXPECT_EQ(again.m_bAutoStart, 0);
    EXPECT_EQ(again.m_szAutoProject, settings.m_szAutoProject);
    EXPECT_EQ(linkAgain.szFathomixPath, "/usr/bin/fathomix");
    EXPECT_DOUBLE_EQ(linkAgain.dFathomixScrRate, 1.25);
}

TEST_F(ProgramSettingsTest, EmptyAndUnterminatedKeysTakeTheirDefaults)
{
    // A value counts only if CR LF ends its line. The empty colour and the empty rate take their
    // defaults instead of 0, and the width of 200 at the very end is not read at all.
    writeFile("[lbkColor]\r\n[ldeepFontSize]30\r\n[dFathomixScrRate]\r\n[lDataViewWidth]200");
    shell::ProgramSettings settings;
    shell::SounderOtherSetting link;
    shell::ReadProgramSettings(m_file, settings, link);
    EXPECT_EQ(settings.m_lbkColor, 0xFFFFFF);
    EXPECT_EQ(settings.m_ldeepFontSize, 30);
    EXPECT_EQ(settings.m_lDataViewWidth, 165); // the last line lacks CR LF
    EXPECT_DOUBLE_EQ(link.dFathomixScrRate, 0.8868);
}

// The registry stands in only when the file names no program.
TEST_F(ProgramSettingsTest, RegistryFallbackOnlyForMissingOrEmptyPath)
{
    // The last two rows differ in one point: a registry key without the value empties the path,
    // while a missing key leaves the path as it was.
    struct Case {
        const char* name;
        const char* file;
        bool keyExists;
        const char* registryValue; // nullptr: the key has no EchoPath value
        const char* expected;      // nullptr: the path from before the read
    } cases[] = {
        {"missing key, registry value", "[lbkColor]1\r\n", true, "/opt/echo/fathomix", "/opt/echo/fathomix"},
        {"empty key, registry value", "[szFathomixPath]\r\n", true, "/opt/echo/fathomix", "/opt/echo/fathomix"},
        {"path in file", "[szFathomixPath]/usr/local/bin/fathomix\r\n", true, "/opt/echo/fathomix", "/usr/local/bin/fathomix"},
        {"key without value", "[lbkColor]1\r\n", true, nullptr, ""},
        {"no registry key", "[lbkColor]1\r\n", false, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The registry outlives a round of the loop, so the key is removed first. Otherwise the
        // last case would still find the key made by the one before.
        platform::registry::deleteKey(Root::CurrentUser, shell::kSounderPathKey);
        // The key is created separately, because writing the value is skipped in the case that
        // needs a key without one.
        if (c.keyExists)
            platform::registry::createKey(Root::CurrentUser, shell::kSounderPathKey);
        if (c.registryValue)
            platform::registry::writeString(Root::CurrentUser, shell::kSounderPathKey, shell::kSounderPathValue, c.registryValue);
        writeFile(c.file);
        shell::ProgramSettings settings;
        shell::SounderOtherSetting link;
        // This start value differs from every path in the table, so a path that was kept can be
        // told from one that was emptied or replaced.
        link.szFathomixPath = "/before";
        shell::ReadProgramSettings(m_file, settings, link);
        EXPECT_EQ(link.szFathomixPath, c.expected ? c.expected : "/before");
    }
}

TEST_F(ProgramSettingsTest, AFailedWriteKeepsTheOldFile)
{
    writeFile("[lbkColor]5\r\n");
    shell::ProgramSettings settings;
    // A line break inside a value would split its line in two, so the writer refuses the whole
    // file and gives a reason. The old content must then still be there, complete and unchanged.
    settings.m_szAutoProject = "bad\r\nvalue";
    shell::SounderOtherSetting link;
    std::string error;
    EXPECT_FALSE(shell::WriteProgramSettings(m_file, settings, link, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(readFile(), "[lbkColor]5\r\n");
}

} // namespace
