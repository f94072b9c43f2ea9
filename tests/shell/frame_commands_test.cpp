// The frame's view and toggle commands: update rules, switches, keys and the fix listeners.
#include <gtest/gtest.h>

#include <QAction>
#include <QTest>

#include "frame_fixture.h"
#include "platform/message_ids.h"
#include "shell/app_globals.h"
#include "shell/command_ids.h"
#include "shell/command_rules.h"
#include "shell/ui/cool_bar.h"
#include "shell/ui/data_view.h"
#include "shell/ui/depth_trace.h"
#include "shell/ui/guidance_panels.h"
#include "screenshot.h"

namespace {

using namespace shell::cmd;

using shell::FrameCommandState;

FrameCommandState sessionState(const std::string& name)
{
    FrameCommandState s;
    s.projectOpen = name != "no project";
    s.connected = name == "connected";
    s.surveying = name == "surveying";
    s.paused = name == "paused";
    return s;
}

TEST(CommandRules, EnabledStatesFollowTheSession)
{
    // Columns: idle, connected, surveying, paused, no project.
    const std::vector<std::string> states = {"idle", "connected", "surveying", "paused", "no project"};
    struct Row {
        int id;
        const char* text;
        std::array<bool, 5> enabled;
    } const rows[] = {
        {ID_CONNECT, "连接仪器", {1, 0, 0, 0, 1}},
        {ID_START_SURVEY, "开始测量", {1, 1, 0, 1, 1}},
        {ID_PAUSE_SURVEY, "暂停测量", {0, 0, 1, 0, 0}},
        {ID_STOP_SURVEY, "停止测量", {0, 1, 1, 1, 0}},
        {ID_NEW_RECORD_FILE, "快速换线", {0, 0, 1, 1, 0}},
        {ID_STOP_RECORD, "停止记录", {0, 0, 1, 0, 0}},
        {ID_NEW_PROJECT, "新建工程", {1, 0, 0, 0, 1}},
        {ID_GPS1_SETUP, "GPS1设置", {1, 0, 0, 0, 1}},
        {ID_DATA_SAVE, "数据采集设置", {1, 1, 0, 1, 1}},
        {ID_ADJUST_WIZARD, "校正向导", {0, 1, 1, 1, 0}},
        {ID_COORD_LIB, "坐标管理库", {1, 1, 1, 1, 0}},
        {ID_BROWSE_PARAMETERS, "转换参数浏览", {1, 1, 1, 1, 0}},
        {ID_IMPORT_GRAPHICS, "导入图形", {1, 0, 0, 0, 1}},
        {ID_BOAT_DESIGN, "船形设计", {1, 0, 0, 0, 1}},
        {ID_SYSTEM_SETUP, "系统设置", {1, 1, 1, 1, 1}},
    };
    for (const Row& row : rows)
        for (size_t i = 0; i < states.size(); ++i) {
            const auto rule = shell::CommandUpdateRule(row.id, sessionState(states[i]));
            ASSERT_TRUE(rule) << row.text;
            EXPECT_EQ(rule->enabled, row.enabled[i]) << row.text << " while " << states[i];
        }
    EXPECT_FALSE(shell::CommandUpdateRule(ID_ZOOM_ONE_TO_ONE, FrameCommandState{})) << "1:1显示 keeps no rule";
}

TEST(CommandRules, ChartLoadsToolsAndDevicesDecideTheirCommands)
{
    FrameCommandState s;
    s.chart.loadingDxf = true;
    EXPECT_FALSE(shell::CommandUpdateRule(ID_DRAW_REF_POINT, s)->enabled); // 画参考点 while a DXF loads
    EXPECT_FALSE(shell::CommandUpdateRule(ID_OPEN_PROJECT, s)->enabled);
    s.chart = {};
    s.chart.loadingRecords = true;
    EXPECT_TRUE(shell::CommandUpdateRule(ID_DRAW_REF_POINT, s)->enabled);  // a track load is no chart load
    EXPECT_FALSE(shell::CommandUpdateRule(ID_OPEN_PROJECT, s)->enabled); // but opening a project waits for it
    EXPECT_FALSE(shell::CommandUpdateRule(ID_TRACK_SELECT, s)->enabled);

    s = {};
    s.operateMode = 2;
    EXPECT_TRUE(shell::CommandUpdateRule(ID_PAN, s)->checked);
    EXPECT_FALSE(shell::CommandUpdateRule(ID_ZOOM_WINDOW, s)->checked);
    EXPECT_FALSE(shell::CommandUpdateRule(ID_PICK_STAKEOUT_POINT, s)->enabled); // pick a target only in stake-out
    EXPECT_FALSE(shell::CommandUpdateRule(ID_REVERSE_LINE, s)->enabled); // 测线翻转 until a line is locked
    EXPECT_TRUE(shell::CommandUpdateRule(ID_LINE_LOCK, s)->checked);
    s.pointLayoutOn = true;
    s.lineLocked = true;
    EXPECT_TRUE(shell::CommandUpdateRule(ID_PICK_STAKEOUT_POINT, s)->enabled);
    EXPECT_TRUE(shell::CommandUpdateRule(ID_REVERSE_LINE, s)->enabled);
    EXPECT_TRUE(shell::CommandUpdateRule(ID_POINT_LAYOUT, s)->checked);
    EXPECT_FALSE(shell::CommandUpdateRule(ID_LINE_LOCK, s)->checked);

    s = {};
    s.connected = true;
    for (auto [type, baseInfo, diffFormat] : {std::tuple{0, true, false}, {2, true, true}, {3, false, true}, {4, false, false}}) {
        s.gps1Type = type;
        EXPECT_EQ(shell::CommandUpdateRule(ID_BASE_INFO, s)->enabled, baseInfo) << type;
        EXPECT_EQ(shell::CommandUpdateRule(ID_DIFF_FORMAT, s)->enabled, diffFormat) << type;
    }
    for (auto [sounder, enabled] : {std::pair{1, true}, {10, true}, {16, true}, {17, true}, {2, false}, {0, false}}) {
        s.sounderType = sounder;
        EXPECT_EQ(shell::CommandUpdateRule(ID_DUAL_FREQ_OPTIMIZE, s)->enabled, enabled) << sounder;
    }
}

// A chart view stand-in: records the view commands it gets.
class ChartStandIn : public platform::MessageReceiver {
public:
    platform::LRESULT onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM) override
    {
        if (msg == platform::msg::WM_VIEW_COMMAND)
            codes.push_back(int(wParam));
        return 1;
    }
    std::vector<int> codes;
};

TEST(FrameCommands, ANewFrameShowsItsSwitchesAndTheyToggle)
{
    FrameFolder folder;
    auto frame = folder.makeFrame();
    ASSERT_TRUE(frame);
    frame->show();
    auto checked = [&](int id) { return frame->CommandAction(id)->isChecked(); };
    EXPECT_TRUE(checked(ID_SHOW_GRID));
    EXPECT_TRUE(checked(ID_SHOW_POINT_NUMBER));
    EXPECT_TRUE(checked(ID_SPEED_KMH));
    EXPECT_FALSE(checked(ID_BOAT_CENTRED));
    EXPECT_FALSE(checked(ID_HEADING_UP));

    // Heading-up on puts the screen origin at (width / 2.3, height / 3).
    frame->resize(1000, 700);
    frame->CommandAction(ID_HEADING_UP)->trigger();
    EXPECT_TRUE(checked(ID_HEADING_UP));
    EXPECT_DOUBLE_EQ(frame->m_ProjectSettings.GraphX2, 1000 / 2.3);
    EXPECT_DOUBLE_EQ(frame->m_ProjectSettings.GraphY2, 233);
    frame->CommandAction(ID_HEADING_UP)->trigger();
    EXPECT_FALSE(checked(ID_HEADING_UP));

    frame->CommandAction(ID_SPEED_KNOTS)->trigger();
    EXPECT_EQ(frame->m_nSpeedUnit, 2);
    EXPECT_TRUE(checked(ID_SPEED_KNOTS));
    EXPECT_FALSE(checked(ID_SPEED_KMH));

    frame->CommandAction(ID_SHOW_DEPTH_BAR)->trigger();
    EXPECT_TRUE(frame->m_wndDepthBar->isHidden());
    EXPECT_FALSE(checked(ID_SHOW_DEPTH_BAR));
    frame->CommandAction(ID_SHOW_INFO_VIEW)->trigger();
    EXPECT_TRUE(frame->m_wndInfoBar->isHidden());
    frame->CommandAction(ID_SHOW_DATA_VIEW)->trigger();
    EXPECT_EQ(frame->m_wndSplitter->HiddenColumn(), 0);
    frame->CommandAction(ID_SHOW_DATA_VIEW)->trigger();
    EXPECT_EQ(frame->m_wndSplitter->HiddenColumn(), -1);

    // Stopping the recording keeps the session connected but disables pause and itself; the quick
    // line change follows the pause.
    frame->m_bSurveying = 1;
    frame->UpdateCommandStates();
    frame->CommandAction(ID_STOP_RECORD)->trigger();
    EXPECT_FALSE(frame->m_bSurveying);
    EXPECT_FALSE(frame->CommandAction(ID_PAUSE_SURVEY)->isEnabled());
    EXPECT_FALSE(frame->CommandAction(ID_STOP_RECORD)->isEnabled());
    EXPECT_FALSE(frame->CommandAction(ID_NEW_RECORD_FILE)->isEnabled());
    frame->m_bPaused = 1;
    frame->UpdateCommandStates();
    EXPECT_TRUE(frame->CommandAction(ID_NEW_RECORD_FILE)->isEnabled());
}

TEST(FrameCommands, KeysAndChartCommandsReachTheRegisteredChartView)
{
    FrameFolder folder;
    auto frame = folder.makeFrame();
    ASSERT_TRUE(frame);
    frame->show();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get())); // shortcuts work in the active window
    ChartStandIn chart;

    // No chart view: the keys do nothing.
    frame->SetChartView(platform::HWND{});
    QTest::keyClick(frame.get(), Qt::Key_Up);
    QTest::keyClick(frame.get(), Qt::Key_Space);
    EXPECT_FALSE(frame->m_bManualRecord);

    frame->SetChartView(chart.hwnd());
    const std::pair<Qt::Key, int> keys[] = {{Qt::Key_Up, 1},     {Qt::Key_Down, 2},   {Qt::Key_Left, 3},
                                            {Qt::Key_Right, 4},  {Qt::Key_Delete, 19}, {Qt::Key_Plus, 5},
                                            {Qt::Key_Minus, 6}};
    for (const auto& [key, code] : keys) {
        chart.codes.clear();
        QTest::keyClick(frame.get(), key);
        EXPECT_EQ(chart.codes, std::vector<int>{code}) << key;
    }
    chart.codes.clear();
    QTest::keyClick(frame.get(), Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(chart.codes, std::vector<int>{5});
    QTest::keyClick(frame.get(), Qt::Key_Space);
    EXPECT_TRUE(frame->m_bManualRecord);

    // F5 refreshes the layers once, whether or not "连接仪器" takes the key as well.
    for (bool connectEnabled : {false, true}) {
        chart.codes.clear();
        frame->m_bConnected = !connectEnabled;
        frame->UpdateCommandStates();
        int connects = 0;
        auto connection = QObject::connect(frame->CommandAction(ID_CONNECT), &QAction::triggered, [&] { ++connects; });
        QTest::keyClick(frame.get(), Qt::Key_F5);
        QObject::disconnect(connection);
        EXPECT_EQ(chart.codes, std::vector<int>{18}) << connectEnabled;
        EXPECT_EQ(connects, connectEnabled ? 1 : 0);
    }

    chart.codes.clear();
    frame->CommandAction(ID_ZOOM_IN)->trigger(); // 放大
    frame->CommandAction(ID_AZIMUTH_DISTANCE)->trigger(); // 方位角距离
    EXPECT_EQ(chart.codes, (std::vector<int>{5, 34}));
}

TEST(FrameCommands, AFixListenerSubscribedTwiceGetsEachFixTwiceUntilItsSubscriptionsGo)
{
    FrameFolder folder;
    auto frame = folder.makeFrame();
    ASSERT_TRUE(frame);
    std::vector<std::string> calls;
    auto listener = [&calls](std::string name) {
        return [&calls, name](const OutGpsData& fix, bool) { calls.push_back(name + fix.strPointName); };
    };
    devices::FixSubscription twiceFirst = frame->AddFixListener(listener("twice:"));
    devices::FixSubscription once = frame->AddFixListener(listener("once:"));
    devices::FixSubscription twiceSecond = frame->AddFixListener(listener("twice:"));
    OutGpsData fix;
    fix.strPointName = "P1";
    frame->m_arrFixListeners.publish(fix, false);
    EXPECT_EQ(calls, (std::vector<std::string>{"twice:P1", "once:P1", "twice:P1"}));
    twiceFirst.reset();
    twiceSecond.reset();
    calls.clear();
    fix.strPointName = "P2";
    frame->m_arrFixListeners.publish(fix, false);
    EXPECT_EQ(calls, (std::vector<std::string>{"once:P2"}));
}

} // namespace

namespace {

TEST(FramePanels, TheFrameHoldsThePanelsAndResetsTheGuidanceDisplay)
{
    FrameFolder folder;
    auto frame = folder.makeFrame();
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->m_hDataView);
    EXPECT_TRUE(frame->m_hDepthTraceWnd);
    EXPECT_TRUE(frame->m_hNavWnd);
    EXPECT_TRUE(frame->m_hLayoutWnd);
    ASSERT_EQ(frame->m_arrDisplayItems.size(), 59u);
    EXPECT_EQ(frame->m_arrDisplayItems.front().first, "当前测线");
    EXPECT_EQ(frame->m_mapLiveValues.count("残差"), 1u);

    shell::StakeoutInfo layout;
    layout.active = 1;
    platform::sendMessage(frame->m_hLayoutWnd, platform::msg::WM_LAYOUT_INFO, platform::WPARAM(&layout));
    EXPECT_EQ(frame->m_pLayoutDlg->ShowModeNow(), CToolBarLayoutDlg::StakeoutTable);
    frame->m_NavInfo.locked = 1;
    frame->m_NavInfo.name = "L1";
    frame->ResetSurveyDisplay();
    EXPECT_EQ(frame->m_NavInfo.locked, 0);
    EXPECT_TRUE(frame->m_NavInfo.name.empty());
    EXPECT_EQ(frame->m_pLayoutDlg->ShowModeNow(), CToolBarLayoutDlg::LineTable);

    frame->resize(1000, 700);
    frame->show();
    testsupport::saveScreenshot(*frame, QStringLiteral("main_frame_panels"));
    frame.reset();
}

TEST(FramePanels, AnotherProjectsDisplayResetLeavesNoLiveValueOfTheLastFix)
{
    FrameFolder folder;
    auto frame = folder.makeFrame();
    ASSERT_TRUE(frame);
    // What the last survey (or a conversion of raw records) left on the panels.
    frame->m_mapLiveValues["时 间"] = "20:00:05.00";
    frame->m_mapLiveValues["坐标x"] = "3378000.000";
    frame->m_mapLiveValues["水 深"] = "12.34";
    GpsTimeOfDay time;
    time.hour = 20, time.seconds = 5;
    frame->m_pDataView->TakeFix(time, {{5, 45, 90, true}});
    frame->m_pDepthTrace->TakeFixTime(time);
    testsupport::saveRendering(*frame->m_pDepthTrace, {600, 150}, QStringLiteral("depth_trace_before_reset"));
    ASSERT_FALSE(frame->m_pDepthTrace->History().Empty()) << "a paint samples the depth";

    frame->ResetSurveyDisplay();
    for (const char* key : {"时 间", "坐标x", "水 深"})
        EXPECT_EQ(frame->m_mapLiveValues[key], "") << key;
    EXPECT_EQ(frame->m_mapLiveValues.count("残差"), 1u) << "the keys stay";
    EXPECT_EQ(frame->m_pDataView->FixTime().hour, 0);
    EXPECT_EQ(frame->m_pDataView->SatelliteCount(), 0u);
    EXPECT_EQ(frame->m_pDepthTrace->FixTime().seconds, 0.0);
    EXPECT_TRUE(frame->m_pDepthTrace->History().Empty());
    testsupport::saveRendering(*frame->m_pDepthTrace, {600, 150}, QStringLiteral("depth_trace_after_reset"));
    EXPECT_TRUE(frame->m_pDepthTrace->History().Empty());
    frame.reset();
}

} // namespace
