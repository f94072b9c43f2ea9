/*
 * Drives CSurveyFileSave::WriteOrgRecords with records of chosen times and compares the resulting
 * files byte by byte or line by line. The fixture swaps in its own clock hooks and message sink,
 * so the tests decide the computer's time and see each attempt to set it. They cover the running
 * copy, the clock, failures and retries. A separate crash test starts a recording program, reads
 * its reports through a pipe, kills it and compares the file with the reports. The last test
 * checks how record file names are put together.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <random>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/system_clock.h"
#include "project/ifstream_in08.h"
#include "project/survey_file_save.h"
#include "project_test_support.h"

// POSIX leaves this declaration to the program; the crash test passes it on so that the child
// inherits the environment.
extern char** environ;

namespace {

using namespace project;
using projecttest::bytesOf;
using projecttest::ScratchDir;

// Every test here runs with a stand-in clock: the computer's clock is never set by a test.
class Records : public ::testing::Test {
protected:
    // The time zone is fixed to UTC because record dates and times are compared with time_t
    // values: 2009-01-31 10:14:00 must give 1233396840 on every machine.
    void SetUp() override
    {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        m_oldNow = platform::setCurrentTimeHook([this] { return now; });
        // The hook's return value plays the system's answer: false means that it refused to set
        // the clock.
        m_oldSet = platform::setSystemClockHook([this](std::time_t t) {
            clockSetTo.push_back(t);
            return allowClock;
        });
        save.SetMessageSink([this](const UserMessage& m) {
            messages.push_back(m.text);
            captions.emplace_back(m.caption);
        });
    }
    void TearDown() override
    {
        // The hooks capture this fixture, so the previous ones must be back in place before it is
        // destroyed.
        platform::setCurrentTimeHook(m_oldNow);
        platform::setSystemClockHook(m_oldSet);
    }

    static OrgFileStruct record(const std::string& name, const std::string& time, const std::string& date = "2009-01-31")
    {
        OrgFileStruct r;
        r.strPtName = name;
        r.strDate = date;
        r.strTime = time;
        r.strMark = "0";
        return r;
    }
    // Counts line ends, so a last line without one is not counted: "a\r\nb" gives 1.
    static int lines(const std::filesystem::path& path)
    {
        std::string bytes = bytesOf(path);
        int n = 0;
        for (size_t p = 0; (p = bytes.find("\r\n", p)) != std::string::npos; p += 2)
            ++n;
        return n;
    }

    std::time_t now = 1233396000; // 2009-01-31 10:00:00 UTC
    bool allowClock = true;
    std::vector<std::time_t> clockSetTo;
    std::vector<std::string> messages;
    std::vector<std::string> captions;
    ProjectFrameData frame;
    CSurveyFileSave save{frame};
    ScratchDir dir;

private:
    platform::CurrentTimeHook m_oldNow;
    platform::SetClockHook m_oldSet;
};

TEST_F(Records, LinesMatchTheFixtureAndReadBack)
{
    const std::vector<std::string> first = {
        "测线3-15", "2009-01-31", "20:30:15.50", "23.0759123000", "113.3012345678", "12.345", "1.800", "2558123.456",
        "435678.901", "10.123", "固定解", "0.010", "0.020", "1.50", "0.90", "1.20", "12", "2", "TIME", "1000",
        "12.345*12.350#0", "12.350", "", "", "", "1", "0.100", "-0.200", "0.000", "0.000", "0.000", "0.000", "45.67",
        "3.21", "0.005"};
    // Columns() gives pointers to the fields in file order, which lets the 35 texts be filled in
    // by index.
    OrgFileStruct r1;
    auto columns = r1.Columns();
    for (size_t i = 0; i < first.size(); ++i)
        *columns[i] = first[i];
    // This field is not among the columns; its text must not turn up in the file.
    r1.strExtra = "not stored";
    OrgFileStruct r2 = record("16", "20:30:16.50");
    r2.strMark.clear();
    r2.strSolution = "a,b"; // not quoted: shifts the later columns

    const auto path = dir / "records.org";
    ASSERT_EQ(save.WriteOrgRecords(path, r1, true, false), 1);
    EXPECT_EQ(lines(path), 1); // in the file before the call returns
    ASSERT_EQ(save.WriteOrgRecords(path, r2, true, false), 1);
    EXPECT_EQ(bytesOf(path), bytesOf(projecttest::fixture("records.org")));

    ifstream_in08 in;
    ASSERT_TRUE(in.open(path));
    char buffer[500];
    in.getline(buffer, sizeof buffer);
    std::vector<std::string> fields;
    std::stringstream line(buffer);
    // The comma after the last field adds no empty entry, because getline finds nothing left and
    // stops the loop at 35 fields.
    for (std::string f; std::getline(line, f, ',');)
        fields.push_back(f);
    EXPECT_EQ(fields, first);
}

// The computer's time stays at 10:00:00 throughout, so the copy is driven by the times in the
// records. The record file grows at once with each record, while the copy waits for a new
// two-minute period: 10:15:59.90 still belongs to the one begun at 10:14, and 10:16:01.00 opens
// the next and brings the copy from 2 to 5 lines.
TEST_F(Records, CopiesFollowTwoMinutesOfRecordTimeAndEveryFlush)
{
    const auto path = dir / "Ln1.org";
    const auto copy = RunningCopyOf(path);
    struct Step {
        const char* time; // empty: a flush
        int orgLines;
        int copyLines;
    } steps[] = {
        {"10:12:30.00", 1, 0}, // buffered for the copy only
        {"10:14:00.00", 2, 2}, // an even minute: the copy catches up
        {"10:15:00.40", 3, 2},
        {"10:15:59.90", 4, 2},
        {"10:16:01.00", 5, 5}, // a new two-minute period without a record at second 0
        {"10:16:30.00", 6, 5},
        {"", 6, 6},            // a flush writes the copy too
        {"10:17:00.00", 7, 6},
        {"10:18:00.00", 8, 8},
        {"10:17:30.00", 9, 9}, // time going back starts another period
    };
    for (const Step& s : steps) {
        // A flush is a call with an empty path, an empty record and the last argument true. It
        // adds no line to the record file, but brings the copy from 5 lines to 6.
        if (*s.time)
            EXPECT_EQ(save.WriteOrgRecords(path, record("p", s.time), true, false), 1) << s.time;
        else
            EXPECT_EQ(save.WriteOrgRecords("", OrgFileStruct(), true, true), 1);
        EXPECT_EQ(lines(path), s.orgLines) << s.time;
        EXPECT_EQ(lines(copy), s.copyLines) << s.time;
    }
    // Equal bytes show that catching up in portions neither lost, repeated nor reordered a line.
    EXPECT_EQ(bytesOf(copy), bytesOf(path));
}

// There is no earlier period to compare with here, yet second 0 of an even minute is enough. A
// first record at 10:12:30 leaves the copy unwritten, as the test above shows.
TEST_F(Records, FirstRecordOnAnEvenMinuteWritesTheCopy)
{
    const auto path = dir / "a.org";
    ASSERT_EQ(save.WriteOrgRecords(path, record("1", "10:14:00.00"), true, false), 1);
    EXPECT_EQ(lines(RunningCopyOf(path)), 1);
}

// The clock is looked at when the copies are written, so each case needs two records: 10:13:30
// opens a period and 10:14:00 ends it. A gap of 5 s is tolerated and one of 7 s is not, in either
// direction.
TEST_F(Records, ClockIsSetOnlyFromLiveRecordsFarFromThePcTime)
{
    const std::time_t at1014 = 1233396840; // 2009-01-31 10:14:00 UTC
    struct Case {
        const char* what;
        std::time_t pc;
        int converting;
        bool allow;
        bool set;
        bool refused;
    } cases[] = {
        {"7 s behind", at1014 - 7, 0, true, true, false},
        {"5 s behind", at1014 - 5, 0, true, false, false},
        {"7 s ahead", at1014 + 7, 0, true, true, false},
        {"converted records", at1014 - 7, 1, true, false, false},
        {"refused by the system", at1014 - 7, 0, false, false, true},
    };
    for (const Case& c : cases) {
        // A frame and a writer for each case, so that no waiting record or period carries over
        // from the case before.
        ProjectFrameData f;
        CSurveyFileSave s(f);
        f.m_ProjectSettings.bConverting = c.converting;
        now = c.pc;
        allowClock = c.allow;
        clockSetTo.clear();
        const auto path = dir / "clock.org";
        EXPECT_EQ(s.WriteOrgRecords(path, record("1", "10:13:30.00"), true, false), 1) << c.what;
        EXPECT_TRUE(clockSetTo.empty()) << c.what << ": not before the copies' turn";
        EXPECT_EQ(s.WriteOrgRecords(path, record("2", "10:14:00.00"), true, false), 1) << c.what;
        EXPECT_EQ(s.LastOrgWriteStatus().clockSet, c.set) << c.what;
        EXPECT_EQ(s.LastOrgWriteStatus().clockRefused, c.refused) << c.what;
        // A refusal also passes through the hook, so both outcomes leave exactly one attempt, with
        // the time of the second record.
        if (c.set || c.refused) {
            EXPECT_EQ(clockSetTo, std::vector<std::time_t>{at1014}) << c.what;
        }
    }
}

// The third argument selects the set. Files a and b share the first one, so b2 at 10:14:00 ends
// the period for both, and the copy of a is written although a received no record at that time.
TEST_F(Records, TwoFilesInOneSetKeepTheirOwnLinesAndOrder)
{
    const auto a = dir / "Ln1.org";
    const auto b = dir / "Ln1_2.org";
    save.WriteOrgRecords(a, record("a1", "10:12:30.00"), true, false);
    save.WriteOrgRecords(b, record("b1", "10:12:30.00"), true, false);
    save.WriteOrgRecords(a, record("a2", "10:12:31.00"), true, false);
    save.WriteOrgRecords(b, record("b2", "10:14:00.00"), true, false);
    // The second set is apart: its records wait for their own period.
    save.WriteOrgRecords(dir / "Ln1-L.org", record("l1", "10:13:59.00"), false, false);
    EXPECT_TRUE(bytesOf(a).starts_with("a1,"));
    EXPECT_NE(bytesOf(a).find("\r\na2,"), std::string::npos);
    EXPECT_EQ(lines(a), 2);
    EXPECT_EQ(lines(b), 2);
    EXPECT_EQ(bytesOf(RunningCopyOf(a)), bytesOf(a));
    EXPECT_EQ(bytesOf(RunningCopyOf(b)), bytesOf(b));
    // Its one record, at 10:13:59, has not reached a new period, and the other set's turn at
    // 10:14:00 does not count for it.
    EXPECT_FALSE(std::filesystem::exists(RunningCopyOf(dir / "Ln1-L.org")));
}

TEST_F(Records, EmptyAndUntimedRecords)
{
    const auto path = dir / "a.org";
    EXPECT_EQ(save.WriteOrgRecords(path, OrgFileStruct(), true, false), 1);
    EXPECT_FALSE(std::filesystem::exists(path)); // 35 empty texts are never written
    // Hour 25 cannot be turned into a time; further down, an empty date has the same effect. Such
    // records are stored and flagged through invalidTime, and the return value stays 1.
    OrgFileStruct untimed = record("x", "25:00:00.00");
    EXPECT_EQ(save.WriteOrgRecords(path, untimed, true, false), 1);
    EXPECT_TRUE(save.LastOrgWriteStatus().invalidTime);
    EXPECT_EQ(lines(path), 1); // kept all the same
    EXPECT_EQ(save.WriteOrgRecords(path, record("y", "10:00:00.00", ""), true, false), 1);
    EXPECT_TRUE(save.LastOrgWriteStatus().invalidTime);
    EXPECT_EQ(lines(path), 2);
    // A record without a valid time gives nothing to set the clock by.
    EXPECT_TRUE(clockSetTo.empty());
}

// The folder is missing, so 21 writes in a row fail. The count climbs from 1 to 20; the 21st
// failure reaches the threshold, shows the message and puts the count back to 0.
TEST_F(Records, FailuresAreReportedAtOnceAndRecordsKept)
{
    const auto folder = dir / "Data";
    const auto path = folder / "Ln1.org";
    for (int i = 1; i <= 21; ++i) {
        EXPECT_EQ(save.WriteOrgRecords(path, record(std::to_string(i), "10:12:30.00"), true, false), 0) << i;
        const OrgWriteStatus& status = save.LastOrgWriteStatus();
        EXPECT_TRUE(status.failed);
        EXPECT_EQ(status.failedPath, path);
        EXPECT_EQ(status.failureThresholdReached, i == 21) << i;
        EXPECT_EQ(frame.m_ProjectSettings.nOpenFailCount, i == 21 ? 0 : i);
    }
    // One message for 21 failures: the crew is told at the threshold, while the status reports
    // each failure at once.
    EXPECT_EQ(messages, std::vector<std::string>{std::string(kRecordFileFailedMessage) + path.string() + "\n原因：文件夹不存在"});
    EXPECT_EQ(captions, std::vector<std::string>{std::string(kApplicationName)});

    std::filesystem::create_directories(folder);
    // The first write that succeeds also brings in the 21 records still waiting, ahead of its own.
    EXPECT_EQ(save.WriteOrgRecords(path, record("22", "10:12:31.00"), true, false), 1);
    EXPECT_EQ(frame.m_ProjectSettings.nOpenFailCount, 0);
    std::string expected;
    // Only record 22 carries the later time, so the expected text is rebuilt with the same choice
    // to check content as well as order.
    for (int i = 1; i <= 22; ++i)
        expected += record(std::to_string(i), i == 22 ? "10:12:31.00" : "10:12:30.00").FileLine();
    EXPECT_EQ(bytesOf(path), expected);
}

// A full disk and a folder without rights need different help from the crew, so the message names
// the cause after the path; the records wait for the next write either way.
TEST_F(Records, AFailureSaysWhyTheFileCouldNotBeWritten)
{
    const auto readOnly = dir / "ReadOnly";
    std::filesystem::create_directories(readOnly);
    // Read and execute rights let the folder be entered, but no file can be created in it.
    std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    struct Case {
        std::filesystem::path path;
        const char* cause;
        bool needsUser; // rights do not stop the administrator
    };
    // On Linux, a write to /dev/full fails as if the disk had no space left, which tests that
    // cause without filling a real disk.
    const Case cases[] = {
        {"/dev/full", "磁盘空间已满", false},
        {readOnly / "Ln1.org", "没有写入该文件或文件夹的权限", true},
        {dir / "none" / "Ln1.org", "文件夹不存在", false},
    };
    for (const Case& c : cases) {
        if (c.needsUser && ::geteuid() == 0)
            continue;
        // A writer of its own, so that no record of an earlier case is still waiting.
        CSurveyFileSave writer{frame};
        std::vector<std::string> told;
        writer.SetMessageSink([&](const UserMessage& m) { told.push_back(m.text); });
        // The frame is shared by the cases, so the count starts from 0 again and the message is
        // due at the 21st write.
        frame.m_ProjectSettings.nOpenFailCount = 0;
        for (int i = 1; i <= 21; ++i)
            writer.WriteOrgRecords(c.path, record(std::to_string(i), "10:12:30.00"), true, false);
        // The status holds the bare cause; the message puts the path and a label in front of it.
        EXPECT_EQ(writer.LastOrgWriteStatus().error, c.cause) << c.path;
        EXPECT_EQ(told, std::vector<std::string>{std::string(kRecordFileFailedMessage) + c.path.string() + "\n" +
                                                 std::string(kFailureCauseLabel) + c.cause})
            << c.path;
    }
    std::filesystem::permissions(readOnly, std::filesystem::perms::owner_all);
}

// A child records without end and is killed at a random moment: every record it reported as
// handed in is a whole line of the file, in order, and nothing but whole lines is there.
TEST(RecordCrash, KilledWriterLeavesEveryRecordHandedIn)
{
    ScratchDir dir;
    // Seeded afresh, so each run kills the child at other moments.
    std::mt19937 random(std::random_device{}());
    for (int round = 0; round < 3; ++round) {
        const auto path = dir / ("crash" + std::to_string(round) + ".org");
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child's standard output becomes the write end of the pipe, and it closes the read
        // end, which it does not use.
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        std::string program = RECORD_CHILD_PATH;
        std::string target = path.string();
        // argv needs writable char pointers, hence the named strings, which must outlive the spawn
        // call.
        char* argv[] = {program.data(), target.data(), nullptr};
        pid_t child = 0;
        ASSERT_EQ(::posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);

        // Let it run for a random number of reports, then kill it without warning.
        const long killAfter = std::uniform_int_distribution<long>(1, 4000)(random);
        std::string reports;
        char buffer[4096];
        long reported = 0;
        // One read may bring several reports or part of one, so line ends are counted over all the
        // text gathered so far.
        while (reported < killAfter) {
            ssize_t n = ::read(fds[0], buffer, sizeof buffer);
            ASSERT_GT(n, 0) << "the child stopped on its own";
            reports.append(buffer, static_cast<size_t>(n));
            reported = std::count(reports.begin(), reports.end(), '\n');
        }
        ::kill(child, SIGKILL);
        // Once waitpid returns the child is gone, and neither the file nor the pipe can grow any
        // more.
        int status = 0;
        ::waitpid(child, &status, 0);
        // Collects the reports still in the pipe at the kill. The loop ends because no write end
        // is left open: the parent closed its own after the spawn, and the child is dead.
        for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
            reports.append(buffer, static_cast<size_t>(n));
        ::close(fds[0]);
        reported = std::count(reports.begin(), reports.end(), '\n');

        const std::string bytes = bytesOf(path);
        ASSERT_TRUE(bytes.ends_with(",\r\n")) << "a half line at the end";
        long index = 0;
        for (size_t start = 0; start < bytes.size(); ++index) {
            size_t end = bytes.find("\r\n", start);
            ASSERT_NE(end, std::string::npos);
            const std::string line = bytes.substr(start, end - start);
            ASSERT_TRUE(line.starts_with(std::to_string(index) + ",")) << "line " << index << ": " << line;
            // Every one of the 35 columns is followed by a comma, so a torn or merged line shows
            // in the count.
            ASSERT_EQ(std::count(line.begin(), line.end(), ','), 35) << "line " << index;
            start = end + 2;
        }
        // The child reports a record after its write has returned, so a kill between the two
        // leaves one line more than reports. With 500 reports, 500 or 501 lines are right.
        EXPECT_GE(index, reported) << "records handed in are missing";
        EXPECT_LE(index, reported + 1) << "more lines than records";
    }
}

} // namespace

namespace {

// Nothing here touches the disk, so the folder need not exist. The running copy's ending is added
// after .org and does not replace it.
TEST(RecordFileNames, FromStemAndLine)
{
    const std::filesystem::path data = "/p/survey1/Data";
    struct {
        std::filesystem::path made;
        const char* name;
    } cases[] = {
        {project::Gps1RecordFile(data, "Ln", 3), "Ln3.org"},
        {project::Gps2RecordFile(data, "Ln", 3), "Ln3_2.org"},
        {project::ChannelRecordFile(data, "测线", 12, 4), "测线12Chn4-M.org"},
        {project::HighFrequencyRecordFile(data, "Ln", 0), "Ln0-H.org"},
        {project::LowFrequencyFileOf(data / "Ln3"), "Ln3-L.org"},
        {project::HighFrequencyFileOf(data / "Ln3"), "Ln3-H.org"},
        {project::RunningCopyOf(data / "Ln3.org"), "Ln3.org.bk"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.made, data / c.name);
}

} // namespace
