// The file tools as the frame's commands: the track list chosen in its dialog reaches the frame, its
// file and the chart; the survey point list opens once and lists every recorded survey point.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <QAction>
#include <QDialog>
#include <QTreeWidget>

#include "acquisition/ui/file_tools_module.h"
#include "acquisition/ui/input_const_depth.h"
#include "acquisition/ui/rec2org.h"
#include "acquisition_support.h"
#include "project/ui/survey_point_scan.h"
#include "project/ui/survey_track_select.h"
#include "screenshot.h"

using namespace acqtest;
namespace fs = std::filesystem;

namespace {

// Drives the frame's file commands and the file conversion dialogs without a user: a callback
// replaces the modal run of the track dialog, and a lambda replaces the converter. ToolsFrame
// supplies a project frame with the survey module and the file tools attached, while ChartView
// plays the chart window and keeps the commands sent to it. The tests then check what came out at
// the far end: the list file read back from disk, the rows of the point window, or the file pairs
// and texts that the dialog handed on.
struct ToolsFrame {
    FixedClock clock;
    ProjectFrame pf;
    // Members are built in declaration order: the frame must exist before the module attaches to
    // it, and the module before its acquisition object is passed to the file tools.
    acquisition::ui::CSurveyModule& module = acquisition::ui::AttachSurveyModule(*pf.frame);
    acquisition::ui::CFileToolsModule& tools = acquisition::ui::AttachFileTools(*pf.frame, module.Acquisition());

    CMainFrame& frame() { return *pf.frame; }
};

// Keeps the command number of each WM_VIEW_COMMAND in order of arrival; other messages are
// answered with 0 and leave no trace.
class ChartView : public platform::MessageReceiver {
public:
    platform::LRESULT onMessage(platform::UINT msg, platform::WPARAM w, platform::LPARAM) override
    {
        if (msg == platform::msg::WM_VIEW_COMMAND)
            commands.push_back(int(w));
        return 0;
    }
    std::vector<int> commands;
};

TEST(FileToolsCommands, TrackSelectionWritesTheListAndReloadsTheChart)
{
    ToolsFrame t;
    const fs::path data = t.pf.project / "Data";
    // One ending is in capitals and one is not, so a case-sensitive search of the folder would
    // list a single track.
    for (const char* name : {"L1.ORG", "L2.org"})
        std::ofstream(data / name) << "x,\r\n";
    // Runs in place of the modal loop. The reference cast throws if the command opens some other
    // dialog, so a wrong dialog fails the test instead of being accepted unnoticed.
    t.tools.m_runDialog = [](QDialog& dialog) {
        auto& select = dynamic_cast<project::ui::CSurveyTrackSelect&>(dialog);
        EXPECT_EQ(select.m_ListTracks->topLevelItemCount(), 2); // the upper-case ending too
        select.OnSelectAll();
        select.accept();
        return int(QDialog::Accepted);
    };
    // Without a chart view nothing is sent; with one it reloads its tracks.
    t.tools.OnTrackSelect();
    ChartView chart;
    t.frame().SetChartView(chart.hwnd());
    t.tools.OnTrackSelect();
    // The chart is declared after the frame and so is destroyed first; detaching it here keeps the
    // frame from holding a handle to a dead receiver.
    t.frame().SetChartView({});
    EXPECT_EQ(chart.commands, std::vector<int>{project::VC_LOAD_TRACKS});

    // Emptied so that the paths compared below can only come from the file, not from what the
    // selection left in the frame.
    t.frame().m_arrRecordFiles.clear();
    ASSERT_EQ(t.frame().m_SurveyFileSave.ReadRecordList(t.pf.project / "Adjust" / "TrackSelectFile"), 1);
    std::vector<fs::path> read = t.frame().m_arrRecordFiles;
    // The order of the tracks in the file is not part of the check, so both sides are compared
    // sorted.
    std::sort(read.begin(), read.end());
    EXPECT_EQ(read, (std::vector<fs::path>{data / "L1.ORG", data / "L2.org"}));
}

TEST(FileToolsCommands, PointListOpensOnceAndTakesRecordedPoints)
{
    ToolsFrame t;
    t.tools.OnPointScan();
    QWidget* window = t.frame().m_pPointScanDlg;
    ASSERT_NE(window, nullptr);
    // A second call with the window already open must keep the same window, hence the pointer
    // comparison.
    t.tools.OnPointScan();
    EXPECT_EQ(t.frame().m_pPointScanDlg, window);

    auto* scan = dynamic_cast<project::ui::CSurveyPointScan*>(window);
    ASSERT_NE(scan, nullptr);
    project::OrgFileStruct record;
    // The mark "1" makes this record a survey point. The message carries only the address of this
    // local record, so the record has to live until the send returns.
    record.strPtName = "P7";
    record.strMark = "1";
    platform::sendMessage(t.module.PointScanWindow(), platform::msg::WM_POINT_RECORDED,
                          reinterpret_cast<platform::WPARAM>(&record), 0);
    ASSERT_EQ(scan->m_ListPoints->topLevelItemCount(), 1);
    EXPECT_EQ(scan->m_ListPoints->topLevelItem(0)->text(0), "P7");

    window->close();
    EXPECT_EQ(t.frame().m_pPointScanDlg, nullptr);
    // Runs deletions queued with deleteLater now, while the frame still exists; without an event
    // loop they would otherwise stay pending.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(FileToolsCommands, ConversionDialogs)
{
    acquisition::ui::CInputConstDepth input;
    EXPECT_EQ(input.m_edit->text(), "0.2");
    input.m_edit->setText("0.35");
    input.accept();
    // The text becomes a float only on accept. 0.35 has no exact binary form, so the comparison
    // allows for float rounding.
    EXPECT_FLOAT_EQ(input.m_fConstDepth, 0.35f);
    EXPECT_FALSE(testsupport::saveScreenshot(input, "input_const_depth").isEmpty());

    std::vector<acquisition::ui::CRec2Org::Pairs> converted;
    // The conversion step is passed in, so no REC file is needed: the lambda stores the pairs it
    // gets and reports the first one as unreadable.
    acquisition::ui::CRec2Org dialog([&](const acquisition::ui::CRec2Org::Pairs& pairs,
                                         const acquisition::CRecToOrgConverter::ConfirmReplace&) {
        converted.push_back(pairs);
        return std::vector<acquisition::RecFileOutcome>{
            {acquisition::RecFileStatus::RecUnreadable, pairs.empty() ? fs::path() : pairs[0].first, {}, 0}};
    });
    std::vector<QString> shown;
    dialog.m_inform = [&](const QString& text) { shown.push_back(text); };
    // With no file chosen the dialog only asks for one. The later count of exactly one conversion
    // also proves that this call never reached the converter.
    dialog.ConvertRecToOrg();
    EXPECT_EQ(shown, std::vector<QString>{"请先选择REC文件！"});
    dialog.m_editRec->setText("/d/line.REC");
    // Setting the REC path alone fills in the target: same folder and name, with the ending
    // changed to .org.
    EXPECT_EQ(dialog.m_editOrg->text(), "/d/line.org");
    EXPECT_FALSE(testsupport::saveScreenshot(dialog, "rec2org_single").isEmpty());
    shown.clear();
    dialog.ConvertRecToOrg();
    ASSERT_EQ(converted.size(), 1u);
    EXPECT_EQ(converted[0], (acquisition::ui::CRec2Org::Pairs{{"/d/line.REC", "/d/line.org"}}));
    // The reported outcome becomes a line naming the file, and the closing line follows even
    // though that file failed.
    EXPECT_EQ(shown, (std::vector<QString>{"无法打开REC文件：/d/line.REC", "转换完成！"}));

    dialog.m_tabMode->setCurrentIndex(1);
    dialog.m_chooseBatch = [] { return QStringList{"/d/a.rec", "/d/b.REC"}; };
    dialog.OnSelectBatchFiles();
    EXPECT_FALSE(testsupport::saveScreenshot(dialog, "rec2org_batch").isEmpty());
    dialog.ConvertRecToOrg();
    ASSERT_EQ(converted.size(), 2u);
    // Batch mode passes both files in one call, in the order chosen, and replaces the ending
    // whatever its case.
    EXPECT_EQ(converted[1], (acquisition::ui::CRec2Org::Pairs{{"/d/a.rec", "/d/a.org"}, {"/d/b.REC", "/d/b.org"}}));
}

} // namespace
