/*
 * Checks how the list of record files is saved as text and read back through CSurveyFileSave. The
 * fixture makes a scratch folder with a Data folder in it and points a ProjectFrameData at both.
 * The save object works on that frame, so the tests fill m_arrRecordFiles before a write and
 * inspect it after a read. Messages meant for the user are collected in a vector instead of being
 * shown.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/paths.h"
#include "project/survey_file_save.h"
#include "project_test_support.h"

namespace {

using namespace project;
using projecttest::bytesOf;
using projecttest::ScratchDir;

class RecordList : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(data);
        frame.m_szProjectFolder = dir.path();
        frame.m_szDataFolder = data;
        save.SetMessageSink([this](const UserMessage& m) { messages.push_back(m.text); });
    }
    void touch(const std::string& name) { projecttest::writeBytes(data / name, ""); }

    // Declaration order matters: data is built from dir, and save from frame.
    ScratchDir dir;
    std::filesystem::path data = dir / "Data";
    ProjectFrameData frame;
    CSurveyFileSave save{frame};
    std::vector<std::string> messages;
};

TEST_F(RecordList, WritesOnePathPerLineAndDropsMissingFilesOnRead)
{
    touch("Ln1.org");
    touch("Ln3.org");
    frame.m_arrRecordFiles = {data / "Ln1.org", data / "Ln2.org", data / "Ln3.org"};
    const auto list = dir / "TrackSelectFile";
    ASSERT_EQ(save.WriteRecordList(list), 1);
    // Appending an empty name leaves a trailing separator, so prefix plus file name is a full
    // line.
    const std::string prefix = (data / "").string();
    EXPECT_EQ(bytesOf(list), prefix + "Ln1.org\r\n" + prefix + "Ln2.org\r\n" + prefix + "Ln3.org\r\n");
    // Cleared so that the paths checked below can come from the file alone; Ln2.org was never
    // created.
    frame.m_arrRecordFiles.clear();
    ASSERT_EQ(save.ReadRecordList(list), 1);
    EXPECT_EQ(frame.m_arrRecordFiles, (std::vector<std::filesystem::path>{data / "Ln1.org", data / "Ln3.org"}));
}

TEST_F(RecordList, StoredWindowsPathsAndEndOfList)
{
    touch("Ln1.org");
    touch("Ln2.org");
    touch("Ln3.org");
    platform::paths::setDataRoot(dir.path());
    // Both the drive path and the relative one resolve under the data root. The empty line ends
    // the list, so Ln3.org is left out although it exists.
    projecttest::writeBytes(dir / "TrackSelectFile", "D:\\Data\\Ln1.org\r\nData\\Ln2.org\r\n\r\nData\\Ln3.org\r\n");
    ASSERT_EQ(save.ReadRecordList(dir / "TrackSelectFile"), 1);
    platform::paths::setDataRoot({});
    EXPECT_EQ(frame.m_arrRecordFiles, (std::vector<std::filesystem::path>{data / "Ln1.org", data / "Ln2.org"}));
}

TEST_F(RecordList, AllGoneRefillsFromTheDataFolder)
{
    touch("a.org");
    touch("B.ORG");
    touch("c.org.bk");
    std::filesystem::create_directory(data / "d.org");
    projecttest::writeBytes(dir / "TrackSelectFile", (data / "gone.org").string() + "\r\n");
    ASSERT_EQ(save.ReadRecordList(dir / "TrackSelectFile"), 1);
    auto files = frame.m_arrRecordFiles;
    // Folder listings have no fixed order; sorting puts the capital B before a.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::filesystem::path>{data / "B.ORG", data / "a.org"}));

    projecttest::writeBytes(dir / "empty", "");
    ASSERT_EQ(save.ReadRecordList(dir / "empty"), 1);
    EXPECT_TRUE(frame.m_arrRecordFiles.empty()); // nothing removed: no search
}

TEST_F(RecordList, FailuresAreShownAndTheListKept)
{
    frame.m_arrRecordFiles = {data / "a.org"};
    EXPECT_EQ(save.ReadRecordList(dir / "none"), 0);
    EXPECT_EQ(frame.m_arrRecordFiles.size(), 1u);
    EXPECT_EQ(save.WriteRecordList(dir / "none" / "TrackSelectFile"), 0);
    // A line break inside a name would split one path over two lines, so the write is refused and
    // no file appears.
    frame.m_arrRecordFiles = {data / "a\nb.org"};
    EXPECT_EQ(save.WriteRecordList(dir / "TrackSelectFile"), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "TrackSelectFile"));
    EXPECT_EQ(messages, (std::vector<std::string>{std::string(kReadRecordListFailedMessage),
                                                 std::string(kWriteRecordListFailedMessage),
                                                 std::string(kWriteRecordListFailedMessage)}));
}

} // namespace
