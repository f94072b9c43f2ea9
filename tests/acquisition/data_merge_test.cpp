// Merging result files and record files written by the tests.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "acquisition/data_merge.h"

namespace {

using namespace acquisition;
namespace fs = std::filesystem;

struct Folder {
    QTemporaryDir dir;
    fs::path path(const std::string& name) const { return fs::path(dir.path().toStdString()) / name; }
    fs::path write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(path(name), std::ios::binary) << bytes;
        return path(name);
    }
    std::string read(const std::string& name) const
    {
        std::ifstream in(path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

std::string record(const std::string& name, const std::string& date, const std::string& time)
{
    return name + "," + date + "," + time + ",rest,\r\n";
}

TEST(RawMerge, OrdersByFirstRecordTimeAndEndsEveryFile)
{
    Folder f;
    const fs::path late = f.write("late.org", record("c", "2024-05-02", "08:00:00.00"));
    const fs::path early1 = f.write("early1.org", "\r\n" + record("a", "2024-05-01", "23:59:59.00"));
    // No line end after the last record: the next file must not be glued to it.
    const fs::path early2 = f.write("early2.org", "b,2024-05-01,23:59:59.50,rest,");
    const fs::path empty = f.write("empty.org", "");
    const fs::path earlier = f.write("earlier.org", record("z", "2023-12-31", "10:00:00.00"));

    const std::vector<fs::path> sorted = SortRawFilesByTime({empty, late, early1, early2, earlier});
    // Equal keys (whole seconds) keep the selection order; a file without records goes last.
    EXPECT_EQ(sorted, (std::vector<fs::path>{earlier, early1, early2, late, empty}));

    const RawMergeOutcome done = MergeRawFiles(sorted, f.path("all.org"));
    ASSERT_EQ(done.status, RawMergeStatus::Done);
    EXPECT_EQ(f.read("all.org"), record("z", "2023-12-31", "10:00:00.00") + "\r\n"
                                     + record("a", "2024-05-01", "23:59:59.00") + "b,2024-05-01,23:59:59.50,rest,\r\n"
                                     + record("c", "2024-05-02", "08:00:00.00"));
}

TEST(RawMerge, FailuresLeaveNoOutput)
{
    Folder f;
    const fs::path a = f.write("a.org", record("a", "2024-05-01", "10:00:00.00"));
    const fs::path b = f.write("b.org", record("b", "2024-05-01", "11:00:00.00"));

    // An output that is one of the inputs is refused, also under another spelling, and the input kept.
    const RawMergeOutcome same = MergeRawFiles({a, b}, f.path(".") / "b.org");
    EXPECT_EQ(same.status, RawMergeStatus::OutputIsInput);
    EXPECT_EQ(f.read("b.org"), record("b", "2024-05-01", "11:00:00.00"));

    // An unreadable input is named; an existing output stays as it was.
    f.write("out.org", "old");
    const RawMergeOutcome unreadable = MergeRawFiles({a, f.path("gone.org"), b}, f.path("out.org"));
    EXPECT_EQ(unreadable.status, RawMergeStatus::InputUnreadable);
    EXPECT_EQ(unreadable.file, f.path("gone.org"));
    EXPECT_EQ(f.read("out.org"), "old");
    const RawMergeOutcome folder = MergeRawFiles({a, f.path(".")}, f.path("new.org"));
    EXPECT_EQ(folder.status, RawMergeStatus::InputUnreadable);
    EXPECT_FALSE(fs::exists(f.path("new.org")));
    for (const auto& entry : fs::directory_iterator(f.path(".")))
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
}

TEST(ResultMerge, PointsThenOneTrackSection)
{
    Folder f;
    const fs::path first = f.write("a.dat", "p1\r\np2\r\n\r\np3\r\nTRACK\r\nheader\r\nt1\r\n");
    const fs::path pointsOnly = f.write("b.dat", "q1\nq2");
    const fs::path second = f.write("c.ssd", "r1\r\nTRACK\r\nheader\r\nt2\r\nt3\r\n");

    const ResultMergeOutcome all = MergeResultFiles({first, f.path("gone.dat"), pointsOnly, second}, f.path("m.ssd"));
    ASSERT_TRUE(all.bWritten);
    EXPECT_EQ(all.arrUnreadable, std::vector<fs::path>{f.path("gone.dat")});
    // Past the empty line in a.dat; the second file's header dropped.
    EXPECT_EQ(f.read("m.ssd"), "p1\r\np2\r\np3\r\nq1\r\nq2\r\nr1\r\nTRACK\r\nheader\r\nt1\r\nt2\r\nt3\r\n");

    // A first file without tracks leaves the header to the first file that has them.
    ASSERT_TRUE(MergeResultFiles({pointsOnly, second, first}, f.path("h.ssd")).bWritten);
    EXPECT_EQ(f.read("h.ssd"), "q1\r\nq2\r\nr1\r\np1\r\np2\r\np3\r\nTRACK\r\nheader\r\nt2\r\nt3\r\nt1\r\n");

    const ResultMergeOutcome points = MergeResultFiles({pointsOnly}, f.path("p.dat"));
    ASSERT_TRUE(points.bWritten);
    EXPECT_EQ(f.read("p.dat"), "q1\r\nq2\r\n");

    EXPECT_FALSE(MergeResultFiles({first}, f.path("no/such/folder.dat")).bWritten);
}

// An input named as the output followed by ".tmp" (a work file of a correction run is named so) is
// read whole and stays as it was: the merge writes its output through a temporary of its own.
TEST(ResultMerge, AnInputNamedLikeTheOldTemporaryIsReadAndKept)
{
    Folder f;
    const std::string input = "p1\r\nTRACK\r\nheader\r\nt1\r\n";
    const fs::path work = f.write("m.dat.tmp", input);
    const fs::path other = f.write("b.dat", "q1\r\n");
    const ResultMergeOutcome merged = MergeResultFiles({other, work}, f.path("m.dat"));
    ASSERT_TRUE(merged.bWritten);
    EXPECT_TRUE(merged.arrUnreadable.empty());
    EXPECT_EQ(f.read("m.dat"), "q1\r\np1\r\nTRACK\r\nheader\r\nt1\r\n"); // the first track section gives the header
    EXPECT_EQ(f.read("m.dat.tmp"), input);
}

} // namespace
