// The survey point list and the track selection: their rows from files written by the tests, and
// the two windows driven through their own functions.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <QTreeWidget>

#include "platform/message_ids.h"
#include "platform/messages.h"
#include "platform/text.h"
#include "project/survey_point_list.h"
#include "project/track_select.h"
#include "project/ui/survey_point_scan.h"
#include "project/ui/survey_track_select.h"
#include "project_test_support.h"
#include "screenshot.h"

namespace {

using namespace project;
using projecttest::ScratchDir;
namespace fs = std::filesystem;

// A record line: name, time, solution and mark in their fields, the other fields numbered.
std::string recordLine(const std::string& name, const std::string& solution, const std::string& mark)
{
    std::string line;
    // Fillers are numbered from 1 while i counts from 0, so "v3" is the field at index 2.
    for (int i = 0; i < 35; ++i) {
        std::string field = "v" + std::to_string(i + 1);
        if (i == 0)
            field = name;
        if (i == 10)
            field = solution;
        if (i == 25)
            field = mark;
        // The last field is followed by a comma too.
        line += field + ",";
    }
    return line + "\r\n";
}

// Writes UTF-8 text as the GBK file the programs keep.
void writeText(const fs::path& path, const std::string& utf8)
{
    platform::TextFileWriter w;
    w.text(utf8);
    // A failed ASSERT leaves only this helper; the calling test goes on and fails at its own
    // checks.
    ASSERT_TRUE(w.commit(path));
}

// A record is listed when its mark is exactly "1": "1 " of p2 and "01" of p3 do not count. The
// line of three fields is passed over, and reading still reaches p5 behind it. The marked p6,
// which stands after the empty line, is not among the three rows.
TEST(PointList, MarkedRecordsOnly)
{
    ScratchDir dir;
    writeText(dir / "l-H.org", recordLine("p1", "固定解", "1") + recordLine("p2", "浮点解", "1 ")
                                                 + recordLine("p3", "差分解", "01") + recordLine("p4", "差分解", "1")
                                                 + "a,b,c\r\n" + recordLine("p5", "无效解", "1") + "\r\n"
                                                 + recordLine("p6", "单点解", "1"));
    const auto rows = ReadPointListFile(dir / "l-H.org");
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 3u);
    EXPECT_EQ((*rows)[0].columns[0], "p1");
    // Columns pick record fields out of order: column 1 shows the third field, column 5 the 21st
    // and column 9 the 17th.
    EXPECT_EQ((*rows)[0].columns[1], "v3");
    EXPECT_EQ((*rows)[0].columns[5], "v21");
    EXPECT_EQ((*rows)[0].columns[9], "v17");
    // The image number follows the solution text: 2 for a fixed solution here, 4 for p4's
    // differential one.
    EXPECT_EQ((*rows)[0].nImage, 2);
    EXPECT_EQ((*rows)[1].columns[0], "p4");
    EXPECT_EQ((*rows)[1].nImage, 4);
    EXPECT_EQ((*rows)[2].nImage, 5); // "无效解"
    // An unreadable file gives no result at all, which a caller can tell from a file without
    // marked records.
    EXPECT_FALSE(ReadPointListFile(dir / "none.org"));
}

// Each column shows its record field as written, HRMS and VRMS (fields 11 and 12) included, whether
// the row comes from a record file, from a record the recording path sends, or reaches the window.
TEST(PointList, EachColumnShowsItsRecordFieldAsWritten)
{
    struct Column {
        const char* title;
        const char* shown;
    };
    // The order here is the column order of the window. The number after "v" is one above the
    // field's index, so HRMS at index 11 must show "v12" and VRMS at index 12 "v13"; a shift by
    // one would be seen at once.
    const Column columns[kPointListColumns] = {{"点名", "p1"},   {"时间", "v3"},    {"坐标x", "v8"}, {"坐标y", "v9"},
                                               {"高程h", "v10"}, {"水深", "v21"},   {"解状态", "固定解"},
                                               {"HRMS", "v12"},  {"VRMS", "v13"},  {"卫星数", "v17"}};
    ScratchDir dir;
    writeText(dir / "a.org", recordLine("p1", "固定解", "1"));
    const auto fromFile = ReadPointListFile(dir / "a.org");
    ASSERT_TRUE(fromFile);
    ASSERT_EQ(fromFile->size(), 1u);

    OrgFileStruct record;
    // Columns() gives pointers to the record's own texts in field order, so the loop fills the
    // same values that recordLine writes.
    const auto fields = record.Columns();
    for (int i = 0; i < OrgFileStruct::kColumns; ++i)
        *fields[i] = "v" + std::to_string(i + 1);
    // Set after the loop, which would otherwise overwrite them.
    record.strPtName = "p1";
    record.strSolution = "固定解";
    const PointListRow sent = PointListRowOf(record);

    auto* window = new project::ui::CSurveyPointScan([] {});
    window->LoadPointFile(dir / "a.org");
    ASSERT_EQ(window->m_ListPoints->topLevelItemCount(), 1);
    ASSERT_EQ(window->m_ListPoints->columnCount(), kPointListColumns);
    for (int c = 0; c < kPointListColumns; ++c) {
        SCOPED_TRACE(columns[c].title);
        EXPECT_EQ((*fromFile)[0].columns[c], columns[c].shown);
        EXPECT_EQ(sent.columns[c], columns[c].shown);
        EXPECT_EQ(window->m_ListPoints->headerItem()->text(c), QString::fromUtf8(columns[c].title));
        EXPECT_EQ(window->m_ListPoints->topLevelItem(0)->text(c), QString::fromUtf8(columns[c].shown));
    }
    // Precisions keep the digits the record was written with; nothing is rounded or padded.
    record.strHRMS = "0.0125";
    record.strVRMS = "12";
    const PointListRow precise = PointListRowOf(record);
    EXPECT_EQ(precise.columns[7], "0.0125");
    EXPECT_EQ(precise.columns[8], "12");
    // The window was made with new and is not deleted here: closing it and then delivering the
    // deferred deletes by hand takes the place of an event loop, which this test does not run.
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(PointList, WindowAppendsRecordedPoints)
{
    ScratchDir dir;
    writeText(dir / "a.org", recordLine("A1", "固定解", "1") + recordLine("A2", "浮点解", "1"));
    int closed = 0;
    // The callback is how the window tells its owner that it has closed.
    auto* window = new project::ui::CSurveyPointScan([&] { ++closed; });
    window->LoadPointFile(dir / "a.org");
    ASSERT_EQ(window->m_ListPoints->topLevelItemCount(), 2);

    OrgFileStruct record;
    record.strPtName = "R9";
    record.strSolution = "差分解";
    record.strX = "3375000.123";
    record.strMark = "1";
    // The record is passed as a bare pointer to a local variable. The row is checked right after
    // the call, so the window has to read the record before sendMessage returns.
    platform::sendMessage(window->hwnd(), platform::msg::WM_POINT_RECORDED, reinterpret_cast<platform::WPARAM>(&record), 0);
    ASSERT_EQ(window->m_ListPoints->topLevelItemCount(), 3);
    EXPECT_EQ(window->m_ListPoints->topLevelItem(2)->text(0), "R9");
    EXPECT_EQ(window->m_ListPoints->topLevelItem(2)->text(2), "3375000.123");
    window->resize(700, 360);
    EXPECT_FALSE(testsupport::saveScreenshot(*window, "survey_point_scan").isEmpty());

    // A file that cannot be read keeps the rows; a file replaces them, the recorded ones included.
    window->LoadPointFile(dir / "none.org");
    EXPECT_EQ(window->m_ListPoints->topLevelItemCount(), 3);
    // Stands in for the file dialog, so OnImport runs without a user.
    window->m_chooseFile = [&] { return dir / "a.org"; };
    window->OnImport();
    // Only A1 and A2 of the file remain; R9 is gone.
    EXPECT_EQ(window->m_ListPoints->topLevelItemCount(), 2);

    window->close();
    EXPECT_EQ(closed, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(TrackSelect, RowsAndTickedTracks)
{
    ScratchDir dir;
    const fs::path data = dir / "Data";
    // A folder whose name ends in .org, which must not become a row.
    fs::create_directories(data / "folder.org");
    // The extension counts in either case, so a.ORG is found; c.txt is not a track.
    for (const char* name : {"a.ORG", "b.org", "c.txt", "listed.org"})
        projecttest::writeBytes(data / name, "x,\r\n");
    // Listed tracks stay even when the file is missing, as gone.org is. Names are compared with
    // their case, so A.org does not stand for a.ORG and both get a row: three listed ones plus
    // a.ORG and b.org make five.
    const std::vector<fs::path> listed = {data / "listed.org", data / "gone.org", data / "A.org"};

    std::vector<TrackRow> rows = TrackRowsOf(listed, data);
    ASSERT_EQ(rows.size(), 5u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rows[i].path, listed[i]);
        EXPECT_TRUE(rows[i].bTicked);
    }
    std::vector<fs::path> others = {rows[3].path, rows[4].path};
    // A folder is read in no fixed order, so the two found files are sorted before they are
    // compared.
    std::sort(others.begin(), others.end());
    EXPECT_EQ(others, (std::vector<fs::path>{data / "a.ORG", data / "b.org"}));
    EXPECT_FALSE(rows[3].bTicked || rows[4].bTicked);
    EXPECT_TRUE(TrackRowsOf({}, dir / "missing").empty());

    project::ui::CSurveyTrackSelect dialog(listed, data);
    ASSERT_EQ(dialog.m_ListTracks->topLevelItemCount(), 5);
    dialog.m_chooseFiles = [&] { return std::vector<fs::path>{data / "listed.org"}; };
    dialog.OnImport();
    // An imported file gets a row of its own even when it is listed already.
    ASSERT_EQ(dialog.m_ListTracks->topLevelItemCount(), 6);
    EXPECT_FALSE(testsupport::saveScreenshot(dialog, "survey_track_select").isEmpty());
    dialog.m_ListTracks->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    dialog.m_ListTracks->topLevelItem(3)->setCheckState(0, Qt::Checked);
    dialog.accept();
    // The ticked rows in list order: 0, 2, 3 and the imported 5. Row 1 was unticked and row 4
    // never ticked. Row 3 is taken from rows because either found file may stand there.
    const std::vector<fs::path> expected = {data / "listed.org", data / "A.org", rows[3].path, data / "listed.org"};
    EXPECT_EQ(dialog.Tracks(), expected);

    // The result is read after accept(), which takes over the ticks as they are then.
    dialog.OnSelectNone();
    dialog.accept();
    EXPECT_TRUE(dialog.Tracks().empty());
}

} // namespace
