// A channel laid out on the chart steering the automatic line change: the channel dialog adds the
// survey band, "自动换线" finds its boundaries, and a generated receiver track played into a
// pseudo-terminal crosses the band; the fix that enters it starts a new record file.
#include <gtest/gtest.h>

#include <QAction>

#include <thread>

#include "acquisition_support.h"
#include "chart/ui/graph_view.h"
#include "planning/ui/wiring_dlg.h"
#include "pty_pair.h"

using namespace acqtest;

namespace {

constexpr int kPort = 48;

// GGA and RMC of one epoch, the position `north` metres (about) north of 30°30'N 114°15'E.
std::string epoch(int second, double north)
{
    const double minutes = 30.0 + north / 1852.0;
    char gga[200], rmc[200];
    std::snprintf(gga, sizeof gga, "GPGGA,1200%02d.00,30%08.5f,N,11415.00000,E,1,10,0.9,10.0,M,0.0,M,,", second, minutes);
    std::snprintf(rmc, sizeof rmc, "GPRMC,1200%02d.00,A,30%08.5f,N,11415.00000,E,2.0,0.0,120419,,,A", second, minutes);
    return withChecksum(rmc) + "\r\n" + withChecksum(gga) + "\r\n";
}

} // namespace

TEST(ChannelEndToEnd, EnteringTheLaidOutChannelStartsANewRecordFile)
{
    FrameSurvey rig(kPort);
    ASSERT_TRUE(rig.pty.ok());
    CMainFrame& frame = rig.frame;
    testsupport::PtyPair& pty = rig.pty;
    acquisition::CSurveyAcquisition& survey = rig.survey;
    FixListener& listener = rig.listener;
    frame.m_ConvertPar.dTCenter = 114.0;
    frame.m_ProjectSettings.SaveConfig.GPS1Time = 1000;
    auto* view = chart::ui::CGraphView::FindIn(frame);
    ASSERT_NE(view, nullptr);

    // Where the receiver starts in the grid: one fix while only connected.
    QAction* connect = frame.CommandAction(acquisition::ID_CONNECT);
    ASSERT_TRUE(connect && connect->isEnabled());
    connect->trigger();
    ASSERT_TRUE(pty.send(epoch(0, 0)));
    ASSERT_TRUE(pumpUntil([&] { return !listener.fixes.empty(); }));
    const double north = listener.fixes[0].dX, east = listener.fixes[0].dY;

    // A channel running east 30 m north of the start: band 40 m wide, from 10 m to 50 m north.
    chart::WiringPar& record = view->WiringRecord(chart::LayoutKind::kChannel);
    record.points = {{"0", north + 30, east - 300, 0}, {"1", north + 30, east + 300, 0}};
    planning::ui::CWiringChannelDlg dlg(&record, view, planning::LayoutStyle{});
    dlg.SetNumbers(20, 40, 10);
    dlg.OnOK();
    ASSERT_EQ(dlg.result(), QDialog::Accepted);

    QAction* autoChange = frame.CommandAction(acquisition::ID_AUTO_LINE_CHANGE);
    ASSERT_TRUE(autoChange && autoChange->isEnabled());
    autoChange->trigger();
    ASSERT_EQ(survey.m_bAutoLineChange, 1) << "the view found both boundaries";

    QAction* start = frame.CommandAction(acquisition::ID_START_SURVEY);
    ASSERT_TRUE(start && start->isEnabled());
    start->trigger();
    ASSERT_TRUE(frame.m_bSurveying);

    // Northwards at 4 m a fix: outside at 4 and 8 m, nothing is recorded.
    auto play = [&](int first, int last) {
        const std::size_t expected = listener.fixes.size() + std::size_t(last - first + 1);
        std::thread receiver([&] {
            for (int i = first; i <= last; ++i)
                pty.send(epoch(i, 4.0 * i));
        });
        const bool all = pumpUntil([&] { return listener.fixes.size() >= expected; });
        receiver.join();
        return all;
    };
    ASSERT_TRUE(play(1, 2));
    EXPECT_EQ(survey.m_bOnSurveyLine, 0);
    EXPECT_FALSE(std::filesystem::exists(survey.m_strRecordFile)) << "no record outside the channel";

    // From 12 m on inside: the entering fix starts the record file, every later one goes into it.
    ASSERT_TRUE(play(3, 8));
    EXPECT_EQ(survey.m_bOnSurveyLine, 1);
    const auto records = readRecords(survey.m_strRecordFile);
    ASSERT_EQ(records.size(), 6u);
    EXPECT_NEAR(std::stod(records.front()[7]), north + 12, 0.5) << "the file starts with the entering fix";
    EXPECT_NEAR(std::stod(records.back()[7]), north + 32, 0.5);
    frame.CommandAction(acquisition::ID_STOP_SURVEY)->trigger();
    listener.stop();
}
