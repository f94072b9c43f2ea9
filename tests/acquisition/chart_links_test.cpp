// The chart inside the running frame: its graphics files go to the open project's Graph folder, the
// cursor's position reaches the status bar, and deleting everything releases the line lock and the
// stake-out target.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>

#include "acquisition_support.h"
#include "chart/sg_files.h"
#include "chart/ui/graph_view.h"
#include "chart/ui/graph_view_draw.h"
#include "chart/view_commands.h"

using namespace acqtest;

namespace {

// The steps share one frame and build on each other: K1 from the save step is counted again in the
// stake-out step, and the final delete needs the points and the line added before it.
TEST(ChartLinks, TheFramesProjectStatusBarAndLockReachTheChart)
{
    ProjectFrame pf;
    CMainFrame& frame = *pf.frame;
    frame.m_szGraphFolder = pf.project / "Graph";
    std::filesystem::create_directories(frame.m_szGraphFolder);
    acquisition::CSurveyAcquisition& survey = acquisition::ui::AttachSurvey(frame);
    auto* view = chart::ui::CGraphView::FindIn(frame);
    ASSERT_NE(view, nullptr);

    chart::RefPoint k1;
    k1.point = {"K1", 3400000.0, 500000.0};
    view->Layer(0)->m_refPoints.m_refPoints.Append(k1);
    // The point was appended straight to the layer's container, so the view is told of the edit
    // separately, before the save.
    view->GraphicsEdited();
    ASSERT_TRUE(view->SaveGraphics());
    EXPECT_TRUE(std::filesystem::exists(frame.m_szGraphFolder / chart::kRefPtSg));

    QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), view->mapToGlobal(QPointF(10, 10)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    // sendEvent delivers synchronously, so the label can be read right after it without running
    // the event loop.
    QApplication::sendEvent(view, &move);
    ASSERT_NE(frame.m_wndStatusPanes[0], nullptr);
    const QString status = frame.m_wndStatusPanes[0]->text();
    // Only the fixed labels are checked, not the coordinates under pixel (10, 10).
    EXPECT_TRUE(status.startsWith(QStringLiteral("坐标:x="))) << status.toStdString();
    EXPECT_TRUE(status.contains(QStringLiteral("经纬度"))) << "the project converts: " << status.toStdString();

    // The stake-out target joins the reference points by the frame's command.
    survey.m_Stakeout.target.point = {"T1", 3400010.0, 500010.0};
    survey.m_Stakeout.active = 1;
    frame.SendViewCommand(chart::view_commands::vc::kAddStakeoutTarget);
    // K1 plus the target makes two; the count is asserted first because the next line reads
    // back().
    ASSERT_EQ(view->Layer(0)->m_refPoints.m_refPoints.size(), 2u);
    EXPECT_EQ(view->Layer(0)->m_refPoints.m_refPoints.Get()->back().point.name, "T1");

    chart::SurveyLine line;
    line.name = "L1";
    line.start = {"", 3400000.0, 500000.0};
    line.end = {"", 3400100.0, 500000.0};
    view->Layer(0)->m_lines.m_lines.Append(line);
    // All three flags are raised by hand, so the zeros expected at the end must come from the
    // delete.
    frame.m_bLayoutTargetSet = 1;
    survey.m_Stakeout.active = 1;
    survey.m_LineLock.locked = 1;
    survey.m_LineLock.name = "L1";
    chart::ui::DrawDialogs dialogs;
    // Answers in place of the dialog: returning true accepts the kinds exactly as they were passed
    // in.
    dialogs.chooseDeleteAllKinds = [](chart::DeleteKinds&) { return true; };
    view->SetDrawDialogs(dialogs);
    view->OnDeleteAll();
    EXPECT_EQ(survey.m_LineLock.locked, 0);
    EXPECT_EQ(survey.m_Stakeout.active, 0) << "the stake-out target went with the reference points";
    EXPECT_EQ(frame.m_bLayoutTargetSet, 0);
}

} // namespace
