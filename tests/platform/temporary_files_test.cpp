// Temporaries of replacing writes: made exclusively under a name of their own, so a link or a
// user's file at "<target>.tmp" is never written through or lost, and removed at the next start
// only when the process that made them is provably gone.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <climits>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/temporary_files.h"
#include "platform/text.h"

namespace {

namespace fs = std::filesystem;

std::string bytesOf(const fs::path& path)
{
    std::string bytes;
    platform::readFileBytes(path, bytes);
    return bytes;
}

std::set<std::string> namesIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

void writeBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// The id of a process that has ended (and been reaped).
pid_t endedProcess()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

void setModified(const fs::path& path, std::time_t when)
{
    const timespec times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// What sits at "<target>.tmp" before a save: a link to another file (a project folder from a stick or
// an archive can carry one), or the user's own file of that name. Either stays as it was.
TEST(TemporaryFiles, ASaveNeverWritesThroughOrOverWhatSitsAtTheOldTemporaryName)
{
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    const fs::path target = folder / "Boat.def", oldTemporary = folder / "Boat.def.tmp", victim = folder / "other.txt";
    struct Case {
        const char* what;
        bool link;
    };
    for (const Case& c : {Case{"a link to another file", true}, Case{"the user's own file", false}}) {
        fs::remove(oldTemporary);
        writeBytes(victim, "precious");
        writeBytes(target, "old");
        if (c.link)
            fs::create_symlink(victim, oldTemporary);
        else
            writeBytes(oldTemporary, "user's");

        ASSERT_TRUE(platform::replaceFile(target, "new")) << c.what;
        EXPECT_EQ(bytesOf(target), "new") << c.what;
        EXPECT_EQ(bytesOf(victim), "precious") << c.what;
        EXPECT_EQ(fs::is_symlink(oldTemporary), c.link) << c.what;
        EXPECT_EQ(bytesOf(oldTemporary), c.link ? "precious" : "user's") << c.what;
        EXPECT_EQ(namesIn(folder), (std::set<std::string>{"Boat.def", "Boat.def.tmp", "other.txt"})) << c.what;
    }
}

TEST(TemporaryFiles, TwoWritersOfOneTargetEachGetTheirOwnTemporary)
{
    QTemporaryDir dir;
    const fs::path target = fs::path(dir.path().toStdString()) / "settings.ini";
    platform::ReplacingFile first, second;
    ASSERT_TRUE(first.open(target));
    ASSERT_TRUE(second.open(target));
    ASSERT_TRUE(first.write("first"));
    ASSERT_TRUE(second.write("second"));
    ASSERT_TRUE(first.commit());
    EXPECT_EQ(bytesOf(target), "first");
    ASSERT_TRUE(second.commit());
    EXPECT_EQ(bytesOf(target), "second");
    EXPECT_EQ(namesIn(target.parent_path()), std::set<std::string>{"settings.ini"});
}

TEST(TemporaryFiles, ATargetWithTheLongestNameStillSaves)
{
    QTemporaryDir dir;
    const fs::path target = fs::path(dir.path().toStdString()) / std::string(NAME_MAX, 'n');
    ASSERT_TRUE(platform::replaceFile(target, "x")) << std::strerror(errno);
    EXPECT_EQ(bytesOf(target), "x");
    EXPECT_EQ(namesIn(target.parent_path()).size(), 1u);
}

// A library that opens its file by name writes into exactly the temporary made.
TEST(TemporaryFiles, TheOpenedPathReachesTheTemporaryItself)
{
    QTemporaryDir dir;
    const fs::path target = fs::path(dir.path().toStdString()) / "chart.dxf";
    platform::ReplacingFile out;
    ASSERT_TRUE(out.open(target));
    std::ofstream(out.openedPath(), std::ios::binary) << "by name";
    ASSERT_TRUE(out.commit());
    EXPECT_EQ(bytesOf(target), "by name");
}

TEST(TemporaryFiles, OnlyNamesOfThePatternNameTheirMaker)
{
    struct Case {
        const char* name;
        pid_t maker; // 0: not ours
    };
    const Case cases[] = {
        {"Boat.def.~4711-Xa9kQ2.tmp", 4711},
        {".~1-abcdef.tmp", 1},
        {"a.b.~c.~22-ZZZZZZ.tmp", 22},
        {"Boat.def.tmp", 0},           // the old fixed name: may be a user's file
        {"W.tmp", 0},                  // a correction's work file
        {"x.~12-abcde.tmp", 0},        // five letters
        {"x.~12-abc_ef.tmp", 0},       // not a letter or digit
        {"x.~-abcdef.tmp", 0},         // no id
        {"x.~1a-abcdef.tmp", 0},       // not a number
        {"x.~0-abcdef.tmp", 0},        // no process
        {"x.~12345678901-abcdef.tmp", 0},
        {"x.~12-abcdef.TMP", 0},
        {"x.~12-abcdef.tmp.bak", 0},
    };
    for (const Case& c : cases) {
        const std::optional<pid_t> maker = platform::temporaryFileMaker(c.name);
        EXPECT_EQ(maker.value_or(0), c.maker) << c.name;
    }
}

TEST(TemporaryFiles, OnlyTemporariesOfAGoneMakerAreRemoved)
{
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    const std::string ours = std::to_string(::getpid());
    const std::string ended = std::to_string(endedProcess());
    const std::time_t now = std::time(nullptr);
    struct Case {
        std::string name;
        std::time_t modified;
        bool stays;
    };
    const Case cases[] = {
        {"Boat.def.~" + ended + "-Ab12Cd.tmp", now, false},   // its process ended
        {"Boat.def.~" + ours + "-Ab12Cd.tmp", now, true},     // being written now
        // Made under our id by an earlier process, long before this one started.
        {"Recent.~" + ours + "-Xy34Zw.tmp", now - 10 * 365 * 24 * 3600, false},
        {"Data.~1-Qq11Ww.tmp", now, true},                    // a process running since boot
        {"Boat.def.tmp", 0, true},
        {"W.tmp", 0, true},
        {"T1.org", 0, true},
        {"x.~" + ended + "-abc.tmp", 0, true},
    };
    for (const Case& c : cases) {
        writeBytes(folder / c.name, "x");
        if (c.modified)
            setModified(folder / c.name, c.modified);
    }
    // A folder or a link of the pattern is nobody's save.
    fs::create_directory(folder / ("folder.~" + ended + "-Ab12Cd.tmp"));
    fs::create_symlink(folder / "T1.org", folder / ("link.~" + ended + "-Ab12Cd.tmp"));

    EXPECT_EQ(platform::removeStaleTemporaries(folder), 2);
    for (const Case& c : cases)
        EXPECT_EQ(fs::exists(folder / c.name), c.stays) << c.name;
    EXPECT_TRUE(fs::is_directory(folder / ("folder.~" + ended + "-Ab12Cd.tmp")));
    EXPECT_TRUE(fs::is_symlink(folder / ("link.~" + ended + "-Ab12Cd.tmp")));
    EXPECT_EQ(platform::removeStaleTemporaries(folder / "missing"), 0);
}

} // namespace
