// Pulse files: growth, reopening, names, mark numbering, replay without change, export.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <csignal>
#include <fstream>
#include <sys/resource.h>

#include "platform/paths.h"
#include "platform/text.h"
#include "sounder/fathomix_doc.h"
#include "sounder/large_file_mapping.h"
#include "sounder/string_table.h"

using namespace sounder;
namespace fs = std::filesystem;

namespace {

// All values follow from n, so a test can rebuild the record it expects instead of keeping it. The
// first value is n itself, which keeps records apart up to 65535.
CESPulse pulseNumbered(int n)
{
    CESPulse r;
    r.setKind(CESPulse::kPulse);
    r.setFirst(0, std::uint16_t(n));
    r.setFirst(1, std::uint16_t(n * 3));
    r.setSecond(1, std::uint16_t(n % 100));
    return r;
}

std::string fileBytes(const fs::path& p)
{
    std::string bytes;
    platform::readFileBytes(p, bytes);
    return bytes;
}

class PulseFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        root = dir.path().toStdString();
        platform::paths::setDataRoot(root / "data");
        // The mark counter is one object for the whole process, so numbers used by one test would
        // otherwise carry on into the next.
        MarkNumber::instance().Reset();
    }
    // Runs before dir is destroyed and removes its folder, so the data root no longer points into
    // it by then.
    void TearDown() override { platform::paths::setDataRoot({}); }
    QTemporaryDir dir;
    fs::path root;
};

TEST_F(PulseFiles, WindowsGrowOneAtATime)
{
    CLargeFileMapping<CESPulse> store;
    const fs::path file = root / "a.pl1";
    ASSERT_TRUE(store.Open(file, true));
    // A window is 512 records of 512 bytes, 262144 in all. The file has that length before
    // anything is stored, so its size does not tell the number of records.
    EXPECT_EQ(fs::file_size(file), 262144u);
    EXPECT_EQ(store.GetCount(), 0);
    for (int i = 0; i < 512; ++i)
        ASSERT_NE(store.Append(pulseNumbered(i + 1)), nullptr);
    EXPECT_EQ(fs::file_size(file), 262144u);
    ASSERT_NE(store.Append(pulseNumbered(513)), nullptr); // record 512
    EXPECT_EQ(fs::file_size(file), 524288u);
    store.Close();
    // Record 512 starts at byte 512 * 512 = 262144, the first byte of the second window. The file
    // is read only after Close().
    EXPECT_EQ(fileBytes(file).substr(512 * 512, 512),
              std::string(reinterpret_cast<const char*>(pulseNumbered(513).data()), 512));
}

TEST_F(PulseFiles, ReopeningFindsExactlyTheStoredRecords)
{
    // The counts lie on both sides of a window's end. With 512 and 1024 the last window is full,
    // so there is no unused slot behind the last record to stop at.
    for (int stored : {1, 300, 511, 512, 513, 1024}) {
        const fs::path file = root / ("n" + std::to_string(stored) + ".pl1");
        {
            // The inner scope ends the writing store before the file is opened again for replay.
            CLargeFileMapping<CESPulse> store;
            ASSERT_TRUE(store.Open(file, true));
            for (int i = 0; i < stored; ++i)
                store.Append(pulseNumbered(i + 1));
        }
        CLargeFileMapping<CESPulse> replay;
        ASSERT_TRUE(replay.Open(file, false));
        EXPECT_EQ(replay.GetCount(), stored);
        const CESPulse* r = replay.GetRecord(0);
        int n = 0;
        // GetNext() goes on from the record GetRecord(0) fetched and gives null after the last
        // one, so n also shows that no unused slot is taken for a record.
        while (r) {
            ++n;
            EXPECT_EQ(*r, pulseNumbered(n));
            r = replay.GetNext();
        }
        EXPECT_EQ(n, stored);
    }
}

TEST_F(PulseFiles, RecordingThroughTheDocumentReplaysTheSameRecords)
{
    const fs::path file = root / "rec.pl1";
    std::vector<CESPulse> written;
    {
        CFathomixDoc doc(root / "settings");
        ASSERT_TRUE(doc.BeginRecordFile(file));
        doc.SetRunState(kRecording);
        for (int i = 0; i < 700; ++i) {
            written.push_back(pulseNumbered(i + 1));
            ASSERT_TRUE(doc.StorePulseRecord(written.back()));
            ASSERT_NE(doc.CurrentRecord(), nullptr);
            EXPECT_EQ(*doc.CurrentRecord(), written.back());
        }
        // Two numbers are used after the last pulse was stored, yet the information record at the
        // start of the file must show T000002 in the end.
        MarkNumber::instance().Next();
        MarkNumber::instance().Next();
        doc.SetRunState(kIdle);
        doc.CloseRecordFile();
        EXPECT_TRUE(fs::exists(root / "rec.pl1.txt"));
    }
    // Without this the counter would still stand at T000002, and the check below would pass even
    // if nothing were read from the file.
    MarkNumber::instance().Reset();
    CFathomixDoc doc(root / "settings");
    ASSERT_TRUE(doc.OpenForReplay(file));
    // One information record and 700 pulses; pulse i is therefore record i + 1.
    ASSERT_EQ(doc.Store().GetCount(), 701);
    const CESPulse* info = doc.Store().GetRecord(0);
    EXPECT_EQ(info->kind(), CESPulse::kFileInfo);
    EXPECT_EQ(info->word32(1), 1u);
    EXPECT_EQ(info->text(kFileInfoTextAt, kFileInfoTextSize), LoadString(ids::FileInfoText));
    EXPECT_EQ(info->text(kFileInfoMarkAt, kFileInfoMarkSize), "T000002");
    EXPECT_EQ(MarkNumber::instance().Format(), "T000002"); // marks continue their numbers
    for (int i = 0; i < 700; ++i)
        EXPECT_EQ(*doc.Store().GetRecord(i + 1), written[std::size_t(i)]);
}

TEST_F(PulseFiles, ReplayNeverChangesTheFile)
{
    const fs::path file = root / "keep.pl1";
    {
        CLargeFileMapping<CESPulse> store;
        ASSERT_TRUE(store.Open(file, true));
        CESPulse info;
        info.setKind(CESPulse::kFileInfo);
        info.setText(kFileInfoMarkAt, kFileInfoMarkSize, "T000050");
        store.Append(info);
        for (int i = 0; i < 10; ++i)
            store.Append(pulseNumbered(i));
    }
    // A file cut to a length that is no multiple of a window, as another program may leave it.
    fs::resize_file(file, 11 * 512);
    // The file now holds just the information record and ten pulses, 11 * 512 = 5632 bytes, far
    // less than a window. Replay must neither fill it up to a full window nor write a mark number
    // into it.
    const std::string before = fileBytes(file);
    // With the write permission gone, the replay has to manage with a file it can only read.
    fs::permissions(file, fs::perms::owner_read);
    {
        CFathomixDoc doc(root / "settings");
        MarkNumber::instance().Next(); // the program has moved on since
        ASSERT_TRUE(doc.OpenForReplay(file));
        doc.SetRunState(kReplay);
        EXPECT_EQ(doc.Store().GetCount(), 11);
        // The result is true although nothing is stored, since false would mean that the store
        // failed.
        EXPECT_TRUE(doc.StorePulseRecord(pulseNumbered(99))); // ignored while replaying
        doc.SetRunState(kIdle);
        doc.CloseRecordFile();
    }
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fileBytes(file), before);
}

TEST_F(PulseFiles, FileWithoutInformationRecordKeepsMarkNumbering)
{
    const fs::path file = root / "foreign.pl1";
    {
        CLargeFileMapping<CESPulse> store;
        ASSERT_TRUE(store.Open(file, true));
        store.Append(pulseNumbered(1));
    }
    MarkNumber::instance().SetFromName("T000077");
    CFathomixDoc doc(root / "settings");
    ASSERT_TRUE(doc.OpenForReplay(file));
    // Opening does not add the missing information record either; the one pulse remains the only
    // record.
    EXPECT_EQ(doc.Store().GetCount(), 1);
    EXPECT_EQ(MarkNumber::instance().Format(), "T000077");
}

TEST_F(PulseFiles, RecordFileNamesFollowTheLocalTime)
{
    std::tm t{};
    // tm_year counts from 1900 and tm_mon from 0, so 6 is July.
    t.tm_year = 2013 - 1900;
    t.tm_mon = 6;
    t.tm_mday = 30;
    t.tm_hour = 9;
    t.tm_min = 5;
    // Lets mktime find out whether daylight saving applies, so that 09:05 stays 09:05 in the name
    // whatever the time zone.
    t.tm_isdst = -1;
    EXPECT_EQ(CFathomixDoc::MakeRecordFileName(std::mktime(&t)), "130730_0905");
}

TEST_F(PulseFiles, StoreThatCannotGrowEndsTheRecordingWithFalse)
{
    // Going past the file size limit raises SIGXFSZ, which ends the process by default; ignored,
    // the call fails with an error the store can report.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    // Only the soft limit is lowered. The hard limit stays, so the old value can be set again
    // without special rights.
    rlimit small = old;
    small.rlim_cur = 300000; // the first window fits, the second not
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    bool failed = false;
    std::int64_t stored = 0;
    {
        CFathomixDoc doc(root / "settings");
        ASSERT_TRUE(doc.BeginRecordFile(root / "full.pl1"));
        doc.SetRunState(kRecording);
        for (int i = 0; i < 600 && !failed; ++i)
            failed = !doc.StorePulseRecord(pulseNumbered(i + 1));
        stored = doc.Store().GetCount();
        // The failed growth closes the store by itself and leaves no current record, while the
        // count can still be read.
        EXPECT_FALSE(doc.Store().IsOpen());
        EXPECT_EQ(doc.CurrentRecord(), nullptr);
        doc.SetRunState(kIdle);
    }
    ::setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_TRUE(failed);
    // The first window holds the information record and 511 pulses, so storing the 512th pulse is
    // the call that fails.
    EXPECT_EQ(stored, 512);
}

TEST_F(PulseFiles, ExportWritesMarkTextsAndReportsFailure)
{
    const fs::path file = root / "marks.pl1";
    {
        CLargeFileMapping<CESPulse> store;
        ASSERT_TRUE(store.Open(file, true));
        store.Append(pulseNumbered(1));
        CESPulse mark;
        mark.setKind(CESPulse::kMark);
        mark.setText(4, 508, "T000001,10:00:00,LF,0.00,HF,12.34,,,,0.00\r\n");
        store.Append(mark);
        CESPulse runaway; // a mark whose text has no terminator inside the record
        runaway.setKind(CESPulse::kMark);
        std::memset(runaway.data() + 4, 'A', 508);
        store.Append(runaway);
    }
    CFathomixDoc doc(root / "settings");
    ASSERT_TRUE(doc.OpenForReplay(file));
    std::string error;
    ASSERT_TRUE(doc.ExportMarks(root / "marks.txt", &error));
    // The pulse record leaves no line. The first mark brings its own line end, which is not
    // doubled, and the runaway mark stops after 512 - 4 = 508 characters and gets one.
    EXPECT_EQ(fileBytes(root / "marks.txt"),
              "T000001,10:00:00,LF,0.00,HF,12.34,,,,0.00\r\n" + std::string(508, 'A') + "\r\n");
    // The export does not create a missing folder; it fails, and the error text names the path.
    EXPECT_FALSE(doc.ExportMarks(root / "missing-folder" / "marks.txt", &error));
    EXPECT_NE(error.find("missing-folder"), std::string::npos);
}

} // namespace
