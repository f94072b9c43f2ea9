// The receiver's fixes in the window a crew starts: while surveying, every fix reaches the live data
// panel and the depth trace as the survey processed it, and the chart follows the fixes.
#include <gtest/gtest.h>

#include "chart/ui/graph_view.h"
#include "composed_kestrova.h"
#include "geodesy/point_conversion.h"
#include "screenshot.h"
#include "shell/ui/data_view.h"
#include "shell/ui/depth_trace.h"
#include "survey_receiver.h"

namespace {

constexpr int kPort = 76;
constexpr int kStart = 32804;

bool sameTime(const GpsTimeOfDay& a, const GpsTimeOfDay& b)
{
    return a.hour == b.hour && a.minute == b.minute && a.seconds == b.seconds;
}

TEST(FixDelivery, TheLivePanelsShowEachSurveyFix)
{
    apptest::SurveyingKestrova window(QStringLiteral("fixes"), kPort);
    ASSERT_TRUE(window.ok());
    CMainFrame& frame = window.frame();
    const acquisition::CSurveyAcquisition& survey = window.kestrova.survey();
    const chart::ui::CGraphView* chart = chart::ui::CGraphView::FindIn(frame);
    ASSERT_NE(chart, nullptr);
    ASSERT_TRUE(chart->FollowsFixes());
    EXPECT_EQ(frame.m_pDataView->FixTime().hour, 0) << "no fix before the receiver's first";

    ASSERT_TRUE(window.kestrova.run(kStart));
    const double lonDeg = DmsToDegrees(frame.m_ConvertPar.dTCenter) + 0.1;
    for (int second : {5, 6}) {
        ASSERT_TRUE(window.pty.send(apptest::ggaAt(second, 30.5, lonDeg, 10.0)));
        ASSERT_TRUE(testsupport::waitFor(
            [&] { return survey.m_CurrentFix.tmTime.seconds == second && frame.m_pDataView->FixTime().seconds == second; },
            20000))
            << second;
        // The panels show the processed fix: its time of day as the survey keeps it.
        EXPECT_TRUE(sameTime(frame.m_pDataView->FixTime(), survey.m_CurrentFix.tmTime)) << second;
        EXPECT_TRUE(sameTime(frame.m_pDepthTrace->FixTime(), survey.m_CurrentFix.tmTime)) << second;
        EXPECT_NE(frame.m_pDataView->FixTime().hour, 0) << second;
    }
    testsupport::saveScreenshot(*frame.m_pDataView, QStringLiteral("data_view_survey_fix"));
    EXPECT_TRUE(window.close());
}

} // namespace
