/*
 * Builds a real main frame in a private folder and checks its start state, its menus, its data
 * panel and above all its way of closing. A test makes the folder first, then the frame, and sets
 * the frame's public members directly instead of opening projects or loading charts. Closing goes
 * through the frame's close event, whose questions the test frame records and answers with a
 * preset value. The frame also works with program-wide globals, so a test that changes one has to
 * set it back before the next frame is made.
 */
#include "shell/command_ids.h"
#include "shell/ui/main_frame.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <chrono>

#include "platform/message_ids.h"
#include "shell/app_globals.h"
#include "platform/text.h"
#include "shell/ui/cool_bar.h"
#include "shell/ui/cool_tab_ctrl.h"
#include "frame_fixture.h"
#include "pty_pair.h"
#include "test_support.h"

namespace {

using namespace shell::cmd;

TEST(MainFrame, StartsWithItsDefaults)
{
    // The folder is declared before the frame so that it is destroyed after it: the frame may
    // still write settings while it goes, and needs the private paths until then.
    FrameFolder folder;
    auto frame = folder.makeFrame();
    ASSERT_TRUE(frame);
    // Creating the frame also publishes it through the global pointer.
    EXPECT_EQ(g_pMainFrame, frame.get());
    EXPECT_EQ(frame->m_szSoftVersion, "2014.08.08");
    // The order of the list matters, since entries are reached by index: the automatic entry comes
    // first, then the custom one, whose frequency of 0 leaves the value open, then the named
    // stations up to index 21.
    ASSERT_EQ(frame->m_arrBeaconStations.size(), 22u);
    EXPECT_EQ(frame->m_arrBeaconStations[0].strName, "自动");
    EXPECT_FLOAT_EQ(frame->m_arrBeaconStations[0].fFreq, 283.5f);
    EXPECT_EQ(frame->m_arrBeaconStations[1].strName, "自定义");
    EXPECT_FLOAT_EQ(frame->m_arrBeaconStations[1].fFreq, 0.0f);
    EXPECT_EQ(frame->m_arrBeaconStations[21].strName, "福建镇海角");
    EXPECT_TRUE(frame->m_szProjectFolder.empty());
    EXPECT_TRUE(frame->m_szProjectFileName.empty());
    EXPECT_EQ(frame->m_nSpeedUnit, 1);
    EXPECT_EQ(frame->m_bShowGrid, 1);
    EXPECT_DOUBLE_EQ(frame->m_dAntPhaseOffset, 0.014);
    // The empty last part gives the expected path a trailing separator. Path comparison goes by
    // components, so without it the two would differ.
    EXPECT_EQ(frame->m_szProjectRoot, folder.root() / "data" / "BraxeKestrova测量数据" / "");

    // Bars, panes and pages.
    EXPECT_EQ(frame->m_wndStatusPanes[0]->text(), QStringLiteral("坐标:"));
    EXPECT_EQ(frame->m_wndStatusPanes[0]->width(), 600);
    EXPECT_EQ(frame->m_wndStatusPanes[1]->width(), 300);
    EXPECT_EQ(frame->m_wndStatusPanes[2]->width(), 250);
    EXPECT_EQ(frame->m_wndInfoBar->windowTitle(), QStringLiteral("信息提示栏"));
    EXPECT_EQ(frame->m_wndDepthBar->windowTitle(), QStringLiteral("水深数据"));
    ASSERT_EQ(frame->m_wndInfoTabs->PageCount(), 3);
    EXPECT_EQ(frame->m_wndInfoTabs->Page(0).strTitle, QStringLiteral("信息提示"));
    EXPECT_EQ(frame->m_wndInfoTabs->Page(1).strTitle, QStringLiteral("导航信息"));
    EXPECT_EQ(frame->m_wndInfoTabs->Page(2).strTitle, QStringLiteral("放样信息"));
    EXPECT_EQ(frame->m_wndInfoTabs->CurrentPage(), 0);
}

// Started as the program starts it, maximised without a size of its own: the information bar takes
// its default height and shows its tab strip whole with room for the page above it.
TEST(MainFrame, TheInformationBarStartsAtItsDefaultHeight)
{
    FrameFolder folder;
    auto frame = folder.makeFrame();
    ASSERT_TRUE(frame);
    // Maximising and the layout that follows are carried out through events, so the heights are
    // not final when this call returns. That is why the height is polled below, for up to 20
    // seconds.
    frame->showMaximized();
    const int height = frame->m_wndInfoBar->DefaultSize().height();
    EXPECT_TRUE(testsupport::waitFor([&] { return frame->m_wndInfoBar->height() == height; }, 20000))
        << frame->m_wndInfoBar->height();
    // One strip height goes to the tabs themselves, so more than three in total leaves over two
    // for the page above them.
    EXPECT_GT(frame->m_wndInfoTabs->height(), 3 * CCoolTabCtrl::kTabHeight);
    EXPECT_EQ(frame->m_wndDepthBar->height(), height);
}

TEST(MainFrame, MenusCarryTheirCommandsAndLeaveOutTheRemovedOnes)
{
    FrameFolder folder;
    auto frame = folder.makeFrame();
    ASSERT_TRUE(frame);
    // A removed command has no action at all, rather than a disabled one, so code that looks up an
    // action by id must be ready for null.
    for (int removed : {ID_REC_TO_ORG, ID_LAYOUT_LINE_PARALLEL, ID_SLOPE_SETUP, ID_IMPORT_XYZ, ID_IMPORT_BRAXE_DATA})
        EXPECT_EQ(frame->CommandAction(removed), nullptr) << removed;
    QAction* connect = frame->CommandAction(ID_CONNECT);
    ASSERT_TRUE(connect);
    EXPECT_EQ(connect->text(), QStringLiteral("连接仪器"));
    EXPECT_EQ(connect->shortcut(), QKeySequence(QStringLiteral("F5")));
    EXPECT_TRUE(connect->isEnabled()); // idle: the instruments may be connected
    QAction* about = frame->CommandAction(57664);
    ASSERT_TRUE(about);
    EXPECT_EQ(about->text(), QStringLiteral("关于 Kestrova(&A)..."));
    EXPECT_TRUE(about->isEnabled());
    EXPECT_EQ(frame->CommandAction(ID_ZOOM_ALL)->shortcut(), QKeySequence(QStringLiteral("Ctrl+A")));
}

// Table of close situations: what is asked, whether the frame closes and what is written.
TEST(MainFrameClose, QuestionsAndSettingsFollowTheProjectAndTheChart)
{
    // An empty question list means that the frame closes silently. The question about changed
    // graphics cannot hold the close: it is answered no and the frame still goes. A running load
    // replaces the normal exit question, records come before DXF when both are loading, and a
    // graphics load is asked about instead of the unsaved changes. Each case expects at most one
    // question.
    struct Case {
        const char* name;
        bool projectOpen;
        bool answer;
        shell::ChartLoadState chart;
        bool graphicsChanged;
        QStringList questions;
        bool closes;
    } cases[] = {
        {"no project", false, true, {}, false, {}, true},
        {"no project, graphics changed", false, false, {}, true, {QStringLiteral("图形已经修改,是否保存?")}, true},
        {"project, yes", true, true, {}, false, {QStringLiteral("确认退出系统?")}, true},
        {"project, no", true, false, {}, false, {QStringLiteral("确认退出系统?")}, false},
        {"loading DXF", true, true, {false, true, false}, false, {QStringLiteral("正在读取DXF文件，确定要退出吗？")}, true},
        {"records and DXF", true, true, {true, true, false}, false, {QStringLiteral("正在读取ORG文件，确定要退出吗？")}, true},
        {"graphics loading, changed", true, true, {false, false, true}, true,
         {QStringLiteral("正在读取图形数据，确定要退出吗？")}, true},
    };
    // Each round gets its own folder and frame, so neither files nor recorded questions carry over
    // from one case to the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameFolder folder;
        auto frame = folder.makeFrame();
        ASSERT_TRUE(frame);
        const std::filesystem::path project = folder.root() / "data" / "港池" / "";
        if (c.projectOpen) {
            std::filesystem::create_directories(project);
            frame->m_szProjectFolder = project;
            frame->m_szProjectFileName = "港池.tak";
        }
        // The load state is set by hand; no chart is being read, so only the choice of the
        // question is tested.
        frame->m_ChartLoad = c.chart;
        g_bGraphicsChanged = c.graphicsChanged;
        frame->answer = c.answer;

        EXPECT_EQ(frame->closeLikeUser(), c.closes);
        // The flag is global and is cleared before the checks, because an ASSERT below leaves the
        // function at once and would hand the flag to the next test.
        g_bGraphicsChanged = 0;
        EXPECT_EQ(frame->questions, c.questions);
        // The program settings depend on the open project and not on the answer: in the case
        // "project, no" the frame stays open, yet the file has been written.
        EXPECT_EQ(std::filesystem::exists(folder.settingsFile()), c.projectOpen);
        if (c.projectOpen) {
            // The settings file is stored in GBK, so its bytes are converted before they are
            // compared with the UTF-8 path.
            std::string bytes;
            ASSERT_TRUE(platform::readFileBytes(folder.settingsFile(), bytes));
            EXPECT_NE(platform::gbkToUtf8(bytes).find("[szAutoProject]" + (project / "港池.tak").string() + "\r\n"),
                      std::string::npos);
            // The project settings file is written when the window goes.
            EXPECT_EQ(std::filesystem::exists(project / "港池.tak"), c.closes);
        }
    }
}

TEST(MainFrameClose, ClosingDuringASurveyStopsIt)
{
    FrameFolder folder;
    auto frame = folder.makeFrame();
    ASSERT_TRUE(frame);
    // The flags are set without any instrument or survey behind them; the close has to clear both
    // by itself.
    frame->m_bSurveying = 1;
    frame->m_bConnected = 1;
    EXPECT_TRUE(frame->closeLikeUser());
    EXPECT_EQ(frame->m_bSurveying, 0);
    EXPECT_EQ(frame->m_bConnected, 0);
}

// Ports delivering lines to the frame while it closes: every one ends closed and nothing hangs.
TEST(MainFrameClose, ClosesEveryOpenPortWhileDataArrive)
{
    FrameFolder folder;
    auto frame = folder.makeFrame();
    ASSERT_TRUE(frame);
    testsupport::PtyPair gps1(201), gps2(202), compass(203), pressure(204), markOut(205);
    // Each port reports with a message of its own, so the frame can tell the sources apart
    // although they share one window handle.
    struct Line {
        testsupport::PtyPair* pty;
        CCommunication* port;
        platform::UINT message;
    } lines[] = {
        {&gps1, &frame->m_portGps1, platform::msg::WM_PORT_GPS1},
        {&gps2, &frame->m_portGps2, platform::msg::WM_PORT_GPS2},
        {&compass, &frame->m_portCompass, platform::msg::WM_PORT_COMPASS},
        {&pressure, &frame->m_portPressure, platform::msg::WM_PORT_PRESSURE},
        {&markOut, &frame->m_portMarkOut, platform::msg::WM_PORT_MARKOUT},
    };
    for (Line& line : lines) {
        ASSERT_TRUE(line.pty->ok());
        // The owner is set before the port is opened, so the first line received already has a
        // receiver.
        line.port->SetOwner(frame->hwnd(), line.message);
        ASSERT_TRUE(line.port->InitPort(line.pty->port(), 9600, 0, 8, 0, true, true));
    }
    // Data keep coming, so watchers wait on the user-interface thread when the close starts.
    std::string burst;
    // Fifty sentences of 70 bytes make 3500 bytes for each port.
    for (int i = 0; i < 50; ++i)
        burst += "$GPGGA,012345.00,3000.0000,N,12000.0000,E,1,08,1.0,10.0,M,0.0,M,,*00\r\n";
    for (Line& line : lines)
        line.pty->send(burst);
    // The condition is never true, so this is simply a pause of 50 ms in which the data can reach
    // the watchers.
    testsupport::waitFor([] { return false; }, 50);

    // The limit catches a close that only ends after long waits; a true deadlock would never get
    // as far as the comparison.
    const auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(frame->closeLikeUser());
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
    for (Line& line : lines)
        EXPECT_FALSE(line.port->IsThreadAlive());
    // The frame is destroyed here, while the pseudo terminals still exist. At the end of the scope
    // they would go first, since they were declared after it.
    frame.reset();
}

TEST(MainFrame, SplitterHidesAndRestoresTheDataPanel)
{
    FrameFolder folder;
    auto frame = folder.makeFrame();
    ASSERT_TRUE(frame);
    // The splitter only has real pane widths once the window has a size, is shown and has handled
    // its events, so all three come before the width is read.
    frame->resize(1200, 800);
    frame->show();
    QCoreApplication::processEvents();
    const int width = frame->m_wndSplitter->sizes().at(0);
    EXPECT_GT(width, 0);
    frame->m_wndSplitter->HidePaneColumn(0);
    EXPECT_FALSE(frame->m_wndSplitter->widget(0)->isVisible());
    // The call names no column and no width: the splitter itself has to remember which pane it hid
    // and how wide it was.
    frame->m_wndSplitter->ShowPaneColumn();
    QCoreApplication::processEvents();
    EXPECT_TRUE(frame->m_wndSplitter->widget(0)->isVisible());
    EXPECT_EQ(frame->m_wndSplitter->sizes().at(0), width);
}

} // namespace
