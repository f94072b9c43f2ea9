// The survey's state in the window a crew starts: what starting and stopping leave in the frame and
// on the live panels, the automatic line change's menu item, and the tracks a reopened project shows.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QRadioButton>
#include <QTreeWidget>

#include "../acquisition/sounder_peer.h"
#include "acquisition/ui/line_lock_set_dlg.h"
#include "chart/ui/graph_view.h"
#include "composed_kestrova.h"
#include "geodesy/point_conversion.h"
#include "mouse_events.h"
#include "platform/ui/window_placement.h"
#include "screenshot.h"
#include "shell/command_ids.h"
#include "shell/ui/cool_bar.h"
#include "shell/ui/cool_tab_ctrl.h"
#include "shell/ui/data_view.h"
#include "shell/ui/depth_trace.h"
#include "shell/ui/guidance_panels.h"
#include "shell/ui/point_layout_dlg.h"
#include "shell/ui/toolbar_prompt_dlg.h"
#include "survey_receiver.h"

namespace {

using namespace shell::cmd;

using apptest::ComposedKestrova;
using apptest::ModalWindows;

constexpr int kPort = 72;

std::string live(const CMainFrame& frame, const std::string& key)
{
    const auto it = frame.m_mapLiveValues.find(key);
    return it == frame.m_mapLiveValues.end() ? std::string() : it->second;
}

bool logged(const CMainFrame& frame, const QString& text)
{
    QTreeWidget* list = frame.m_pPromptDlg->List();
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(0).contains(text))
            return true;
    return false;
}

// Fixes at one spot near the project's central meridian, a second apart, until `done` holds;
// `beforeEach` runs before each fix (a sounder's depth, which goes stale unless it keeps coming).
bool sendFixesUntil(testsupport::PtyPair& pty, const CMainFrame& frame, int& second, const std::function<bool()>& done,
                    const std::function<void()>& beforeEach = {})
{
    const double lonDeg = DmsToDegrees(frame.m_ConvertPar.dTCenter) + 0.1;
    for (int sent = 0; !done() && sent < 30; ++sent) {
        if (beforeEach)
            beforeEach();
        if (!pty.send(apptest::ggaAt(second++, 30.5, lonDeg, 10.0)) || testsupport::waitFor(done, 1000))
            break;
    }
    return done();
}

// "测深仪设置": depths from the sounder program, once it is linked.
bool useSounderProgram(CMainFrame& frame, acqtest::SounderPeer& sounder)
{
    frame.m_ProjectSettings.nSounderUse = 1;
    return sounder.waitLine("ready ") &&
           testsupport::waitFor([&] { return !frame.m_SounderLink.m_hSounderWnd.empty(); }, 30000);
}

// "点放样" with a target typed in plane coordinates.
void stakeOutPlanePoint(ComposedKestrova& kestrova, ModalWindows& modals)
{
    modals.answerDialog<CPointLayoutDlg>([](CPointLayoutDlg& dialog) {
        QTimer::singleShot(0, &dialog, [&dialog] {
            dialog.SelectMode(1);
            dialog.Edit(1138)->setText(QStringLiteral("P1"));
            dialog.Edit(1136)->setText(QStringLiteral("3378000"));
            dialog.Edit(1137)->setText(QStringLiteral("509000"));
            dialog.accept();
        });
    });
    ASSERT_TRUE(kestrova.run(ID_POINT_LAYOUT));
    ASSERT_TRUE(kestrova.frame().m_bLayoutTargetSet);
}

TEST(SurveyState, StartMarksTheSurveyStartedAndStopLeavesNoStaleValuesOnThePanels)
{
    apptest::SurveyingKestrova window(QStringLiteral("day1"), kPort);
    ASSERT_TRUE(window.ok());
    ComposedKestrova& kestrova = window.kestrova;
    ModalWindows& modals = window.modals;
    CMainFrame& frame = window.frame();
    acqtest::SounderPeer sounder;
    ASSERT_TRUE(useSounderProgram(frame, sounder));
    stakeOutPlanePoint(kestrova, modals);

    ASSERT_TRUE(kestrova.run(ID_START_SURVEY));
    EXPECT_TRUE(frame.m_bSurveyStarted);
    EXPECT_TRUE(frame.m_bPortsRequested);
    int second = 0;
    CToolBarLayoutDlg& stakeoutPage = *frame.m_pLayoutDlg;
    // A depth with each fix: one sent once goes stale when the next fix comes late.
    ASSERT_TRUE(sendFixesUntil(
        window.pty, frame, second,
        [&] { return !live(frame, "水 深").empty() && stakeoutPage.StakeoutShown().active; },
        [&] { sounder.command("depth 12.34"); }));
    EXPECT_FALSE(live(frame, "时 间").empty());
    EXPECT_FALSE(live(frame, "坐标x").empty());
    EXPECT_NE(frame.m_pDataView->FixTime().hour, 0);
    EXPECT_FALSE(stakeoutPage.StakeoutShown().distanceText.empty());
    testsupport::saveRendering(stakeoutPage, {640, 120}, QStringLiteral("stakeout_page_surveying"));
    // The depth trace samples the depth when it paints.
    testsupport::saveRendering(*frame.m_pDepthTrace, {600, 150}, QStringLiteral("depth_trace_surveying"));
    EXPECT_FALSE(frame.m_pDepthTrace->History().Empty());

    ASSERT_TRUE(kestrova.run(ID_STOP_SURVEY));
    EXPECT_FALSE(frame.m_bSurveyStarted);
    EXPECT_FALSE(frame.m_bPortsRequested);
    for (const char* key : {"时 间", "坐标x", "坐标y", "纬 度", "经 度", "水 深", "解算状态", "当前测线"})
        EXPECT_EQ(live(frame, key), "") << key;
    EXPECT_EQ(frame.m_pDataView->FixTime().hour, 0);
    EXPECT_EQ(frame.m_pDataView->FixTime().seconds, 0.0);
    EXPECT_EQ(frame.m_pDataView->SatelliteCount(), 0u);
    EXPECT_EQ(frame.m_pDepthTrace->FixTime().hour, 0);
    testsupport::saveScreenshot(*frame.m_pDataView, QStringLiteral("data_view_after_stop"));
    testsupport::saveRendering(*frame.m_pDepthTrace, {600, 150}, QStringLiteral("depth_trace_after_stop"));
    testsupport::saveRendering(stakeoutPage, {640, 120}, QStringLiteral("stakeout_page_after_stop"));
    EXPECT_TRUE(frame.m_pDepthTrace->History().Empty()) << "no sample of the old depth, also after a paint";
    EXPECT_FALSE(stakeoutPage.StakeoutShown().active);
    EXPECT_EQ(stakeoutPage.StakeoutShown().distanceText, "");
    // The target itself stays for the next survey.
    EXPECT_TRUE(frame.m_bLayoutTargetSet);
    EXPECT_TRUE(frame.m_LayoutInfo.active);
    EXPECT_EQ(frame.m_LayoutInfo.target.point.name, "P1");
    EXPECT_TRUE(window.close());
}

// The depth trace draws as it paints, sampling the depth at a new fix time.
void drawTrace(CToolBarFathomix_DOCK& trace)
{
    QImage image(600, 150, QImage::Format_RGB32);
    QPainter painter(&image);
    trace.Render(painter, image.size());
}

// "清空断面" clears the depth trace's section: it starts again from the depth of now and goes on
// with the next fixes.
TEST(SurveyState, ClearSectionStartsTheDepthTraceAfresh)
{
    apptest::SurveyingKestrova window(QStringLiteral("section"), kPort + 1);
    ASSERT_TRUE(window.ok());
    ComposedKestrova& kestrova = window.kestrova;
    CMainFrame& frame = window.frame();
    acqtest::SounderPeer sounder;
    ASSERT_TRUE(useSounderProgram(frame, sounder));
    ASSERT_TRUE(kestrova.run(ID_START_SURVEY));
    CToolBarFathomix_DOCK& trace = *frame.m_pDepthTrace;
    auto samples = [&] {
        drawTrace(trace);
        return trace.History().Samples().size();
    };
    // A depth from the sounder program with each fix, until the trace holds `count` samples.
    const double lonDeg = DmsToDegrees(frame.m_ConvertPar.dTCenter) + 0.1;
    int second = 0;
    auto soundUntil = [&](std::size_t count) {
        for (int sent = 0; samples() < count && sent < 30; ++sent) {
            sounder.command("depth 12.34");
            if (!window.pty.send(apptest::ggaAt(second++, 30.5, lonDeg, 10.0)))
                break;
            testsupport::waitFor([&] { return samples() >= count; }, 1000);
        }
        return samples() >= count;
    };
    ASSERT_TRUE(soundUntil(3));

    ASSERT_TRUE(kestrova.run(ID_CLEAR_SECTION));
    EXPECT_EQ(samples(), 1u) << "the depth of now";
    EXPECT_EQ(frame.m_bClearSection, 0) << "the request is taken";
    EXPECT_EQ(samples(), 1u) << "once";
    EXPECT_TRUE(soundUntil(2)) << "and on";
    EXPECT_TRUE(window.close());
}

// Two channel boundaries as the channel layout names them, in the chart's first layer.
void drawChannelBoundaries(CMainFrame& frame)
{
    auto* view = chart::ui::CGraphView::FindIn(frame);
    ASSERT_NE(view, nullptr);
    for (const char* name : {"CHANNEL-11-40.000", "CHANNEL-12-40.000"}) {
        auto line = std::make_shared<chart::CDrawSurveyBasePLine>();
        line->name = name;
        const double y = name[9] == '1' ? 0.0 : 40.0;
        line->vertices = {{"", 0.0, y, 0.0}, {"", 100.0, y, 0.0}};
        view->Layer(0)->m_plines.m_plines.Append(std::shared_ptr<const chart::CDrawSurveyBasePLine>(line));
    }
}

TEST(SurveyState, AutomaticLineChangeIsTickedWhileOnAndItsRefusalSaysWhichBoundariesItNeeds)
{
    ComposedKestrova kestrova;
    ASSERT_TRUE(kestrova.ok());
    ModalWindows modals;
    ASSERT_TRUE(kestrova.createProject(modals, QStringLiteral("channel")));
    CMainFrame& frame = kestrova.frame();
    QAction* item = frame.CommandAction(ID_AUTO_LINE_CHANGE);
    ASSERT_NE(item, nullptr);

    // No boundaries on the chart: refused, unticked, and the log says what is missing.
    ASSERT_TRUE(kestrova.run(ID_AUTO_LINE_CHANGE));
    EXPECT_TRUE(logged(frame, QString::fromUtf8("无法进入自动换线模式，请检查边界线!")));
    EXPECT_TRUE(logged(frame, QString::fromUtf8("两条名称含\"CHANNEL-\"的边界折线")));
    EXPECT_TRUE(logged(frame, QString::fromUtf8("只找到0条")));
    kestrova.enabled(ID_AUTO_LINE_CHANGE); // as when the menu opens: the states follow the frame
    EXPECT_TRUE(item->isCheckable());
    EXPECT_FALSE(item->isChecked());
    EXPECT_EQ(frame.m_ProjectSettings.bAutoChangeChannel, 0);

    // With both boundaries it is on and ticked, and the project keeps it.
    drawChannelBoundaries(frame);
    ASSERT_TRUE(kestrova.run(ID_AUTO_LINE_CHANGE));
    kestrova.enabled(ID_AUTO_LINE_CHANGE);
    EXPECT_TRUE(item->isChecked());
    EXPECT_EQ(frame.m_ProjectSettings.bAutoChangeChannel, 1);

    // Another project starts with it off; reopening this one ticks it again.
    ASSERT_TRUE(kestrova.createProject(modals, QStringLiteral("other")));
    kestrova.enabled(ID_AUTO_LINE_CHANGE);
    EXPECT_FALSE(item->isChecked());
    modals.answerDialog<project::ui::CNewOpenDlg>([](project::ui::CNewOpenDlg& dialog) {
        projecttest::child<QListWidget>(dialog, "projectList")->setCurrentRow(2); // the one before "other"
        projecttest::click(dialog, "ok");
    });
    ASSERT_TRUE(kestrova.run(ID_OPEN_PROJECT));
    ASSERT_EQ(frame.m_szProjectFileName, "channel.tak");
    kestrova.enabled(ID_AUTO_LINE_CHANGE);
    EXPECT_TRUE(item->isChecked());

    // Off again: unticked.
    ASSERT_TRUE(kestrova.run(ID_AUTO_LINE_CHANGE));
    kestrova.enabled(ID_AUTO_LINE_CHANGE);
    EXPECT_FALSE(item->isChecked());
    EXPECT_TRUE(logged(frame, QString::fromUtf8("系统退出自动换线模式!")));
    // The reopened project's graphics are read on a worker; closing meanwhile would ask about that.
    ASSERT_TRUE(testsupport::waitFor([&] { return kestrova.chartIdle(); }, 30000));
    modals.answerBox(QString::fromUtf8("确认退出系统?"), QMessageBox::Yes);
    EXPECT_TRUE(kestrova.close());
}

TEST(SurveyState, AReopenedProjectShowsTheTracksOfItsSelectionAndTheNextFileJoinsThem)
{
    apptest::SurveyingKestrova window(QStringLiteral("tracks"), kPort);
    ASSERT_TRUE(window.ok());
    ComposedKestrova& kestrova = window.kestrova;
    ModalWindows& modals = window.modals;
    CMainFrame& frame = window.frame();
    auto* view = chart::ui::CGraphView::FindIn(frame);
    ASSERT_NE(view, nullptr);

    // The day's line: a few recorded fixes.
    ASSERT_TRUE(kestrova.run(ID_START_SURVEY));
    const std::filesystem::path dayFile = kestrova.survey().m_strRecordFile;
    int second = 0;
    ASSERT_TRUE(
        sendFixesUntil(window.pty, frame, second, [&] { return view->Layer(0)->m_points.m_points.Count() >= 4; }));
    ASSERT_TRUE(kestrova.run(ID_STOP_SURVEY));
    const std::size_t dayPoints = view->Layer(0)->m_points.m_points.Count();

    // Another project, then this one again from "打开工程".
    ASSERT_TRUE(kestrova.createProject(modals, QStringLiteral("elsewhere")));
    ASSERT_TRUE(testsupport::waitFor([&] { return !view->TrackLoadRunning(); }));
    EXPECT_EQ(view->Layer(0)->m_points.m_points.Count(), 0u);
    modals.answerDialog<project::ui::CNewOpenDlg>([](project::ui::CNewOpenDlg& dialog) {
        projecttest::child<QListWidget>(dialog, "projectList")->setCurrentRow(2);
        projecttest::click(dialog, "ok");
    });
    ASSERT_TRUE(kestrova.run(ID_OPEN_PROJECT));
    ASSERT_EQ(frame.m_szProjectFileName, "tracks.tak");
    EXPECT_EQ(frame.m_arrRecordFiles, std::vector<std::filesystem::path>{dayFile});
    ASSERT_TRUE(testsupport::waitFor(
        [&] { return !view->TrackLoadRunning() && view->Layer(0)->m_points.m_points.Count() == dayPoints; }, 20000))
        << view->Layer(0)->m_points.m_points.Count() << " of " << dayPoints;

    // The next line's file joins the selection on disk.
    ASSERT_TRUE(kestrova.run(ID_START_SURVEY));
    const std::filesystem::path nextFile = kestrova.survey().m_strRecordFile;
    ASSERT_NE(nextFile, dayFile);
    ASSERT_TRUE(kestrova.run(ID_STOP_SURVEY));
    std::string list;
    ASSERT_TRUE(platform::readFileBytes(frame.m_szAdjustFolder / "TrackSelectFile", list));
    EXPECT_NE(list.find(dayFile.filename().string()), std::string::npos) << list;
    EXPECT_NE(list.find(nextFile.filename().string()), std::string::npos) << list;
    EXPECT_TRUE(window.close());
}

// Starts the survey and runs the vessel due north along the central meridian (where the grid's north
// is true north, so the fixes run along x alone) on a line due north `eastOfLine` metres west of it
// (azimuth 360), which the automatic lock takes; true once the stake-out page shows its guidance.
bool guideAlongLineDueNorth(apptest::SurveyingKestrova& window, double eastOfLine)
{
    CMainFrame& frame = window.frame();
    // "测线锁定": automatic, within a distance that takes the line.
    window.modals.answerDialog<acquisition::ui::CLineLockSetDlg>([eastOfLine](acquisition::ui::CLineLockSetDlg& dialog) {
        dialog.AutomaticButton()->setChecked(true);
        dialog.DistanceEdit()->setText(QString::number(std::fabs(eastOfLine) + 5.0, 'f', 3));
        dialog.accept();
    });
    if (!window.kestrova.run(ID_LINE_LOCK) || !window.kestrova.run(ID_START_SURVEY))
        return false;
    const double lonDeg = DmsToDegrees(frame.m_ConvertPar.dTCenter);
    const acquisition::CSurveyAcquisition& survey = window.kestrova.survey();
    int second = 0;
    const auto fixAt = [&](double latDeg) { return window.pty.send(apptest::ggaAt(second++, latDeg, lonDeg, 10.0)); };
    if (!fixAt(30.5) || !testsupport::waitFor([&] { return survey.m_CurrentFix.dX != 0.0; }, 10000))
        return false;
    const double x0 = survey.m_CurrentFix.dX, y0 = survey.m_CurrentFix.dY - eastOfLine;
    auto* view = chart::ui::CGraphView::FindIn(frame);
    if (!view)
        return false;
    auto line = std::make_shared<chart::CDrawSurveyBasePLine>();
    line->name = "N1";
    line->vertices = {{"", x0 - 100.0, y0, 0.0}, {"", x0 + 1000.0, y0, 0.0}};
    view->Layer(0)->m_plines.m_plines.Append(std::shared_ptr<const chart::CDrawSurveyBasePLine>(line));

    const shell::LineLockInfo& shown = frame.m_pLayoutDlg->LineShown();
    const auto guided = [&] { return shown.locked && shown.name == "N1" && !shown.gps1.angleText.empty(); };
    for (int i = 1; i < 20 && !guided(); ++i)
        if (!fixAt(30.5 + i * 0.00001) || testsupport::waitFor(guided, 1000))
            break;
    return guided();
}

TEST(SurveyState, AVesselOnALineDueNorthFollowingItExactlyIsShownNoHeadingDeviation)
{
    apptest::SurveyingKestrova window(QStringLiteral("north"), kPort);
    ASSERT_TRUE(window.ok());
    CMainFrame& frame = window.frame();
    ASSERT_TRUE(guideAlongLineDueNorth(window, 0.0));
    const shell::LineLockInfo& shown = frame.m_pLayoutDlg->LineShown();
    EXPECT_NEAR(std::fabs(shown.gps1.angle), 360.0, 1e-6) << "course 0 against a line's azimuth of 360";
    EXPECT_EQ(shown.gps1.angleText, "0°00'0\"");
    EXPECT_NEAR(shown.gps1.offset, 0.0, 1e-3);
    testsupport::saveRendering(*frame.m_pLayoutDlg, {640, 120}, QStringLiteral("line_table_due_north"));
    ASSERT_TRUE(window.kestrova.run(ID_STOP_SURVEY));
    EXPECT_TRUE(window.close());
}

// A vessel a fraction of a millimetre beside its line, either side, is on it as the panels show it:
// 偏航距 with no side, the navigation marker with no minus sign.
TEST(SurveyState, AnOffsetThatRoundsToZeroIsShownAsZeroWithNoSide)
{
    for (double eastOfLine : {0.0, 0.0003, -0.0003, 0.02}) {
        const std::string what = "east of the line " + std::to_string(eastOfLine);
        apptest::SurveyingKestrova window(QStringLiteral("onLine"), kPort);
        ASSERT_TRUE(window.ok()) << what;
        CMainFrame& frame = window.frame();
        ASSERT_TRUE(guideAlongLineDueNorth(window, eastOfLine)) << what;
        const shell::LineLockInfo& shown = frame.m_pLayoutDlg->LineShown();
        const QString marker = frame.m_pNavDlg->MarkerText(0);
        if (eastOfLine == 0.02) {
            // A real offset keeps its side, and its sign at the marker.
            const bool right = shown.gps1.offsetText == "向右0.020米", left = shown.gps1.offsetText == "向左0.020米";
            EXPECT_TRUE(right || left) << what << ": " << shown.gps1.offsetText;
            EXPECT_EQ(marker, right ? QStringLiteral("0.02") : QStringLiteral("-0.02")) << what;
        } else {
            EXPECT_EQ(shown.gps1.offsetText, "0.000米") << what;
            EXPECT_EQ(marker, QStringLiteral("0.00")) << what;
        }
        ASSERT_TRUE(window.kestrova.run(ID_STOP_SURVEY)) << what;
        EXPECT_TRUE(window.close()) << what;
    }
}

// Every text of the stake-out page ("放样信息") at the size the window gives it: whole in its cell,
// and at a size a crew reads.
void expectReadable(const CToolBarLayoutDlg& page, const std::string& table)
{
    constexpr int kReadablePixels = 11;
    const std::vector<GuidanceCell> cells = page.Cells(page.size());
    EXPECT_GE(cells.size(), 10u) << table;
    for (const GuidanceCell& cell : cells) {
        const std::string what = table + ": " + cell.text.toStdString();
        const QFontMetrics metrics(cell.font);
        EXPECT_LE(metrics.horizontalAdvance(cell.text), cell.rect.width()) << what;
        EXPECT_LE(metrics.height(), cell.rect.height()) << what;
        EXPECT_GE(QFontInfo(cell.font).pixelSize(), kReadablePixels) << what;
    }
}

TEST(SurveyState, TheStakeoutPageIsReadableAtTheWidthTheProgramTakesBesideTheSounderProgram)
{
    apptest::SurveyingKestrova window(QStringLiteral("narrow"), kPort);
    ASSERT_TRUE(window.ok());
    CMainFrame& frame = window.frame();
    // Beside the sounder program on a screen 1600 pixels wide the window is 752 pixels wide.
    frame.showNormal();
    platform::ui::PlaceWindowFrame(frame, QRect(0, 0, 752, 860));
    ASSERT_TRUE(testsupport::waitFor([&] { return frame.frameGeometry().width() == 752; }, 5000))
        << frame.frameGeometry().width();
    // The crew clicks the page's tab.
    const QRect tab = frame.m_wndInfoTabs->Page(2).rect;
    testsupport::SendMouse(*frame.m_wndInfoTabs, QEvent::MouseButtonPress, tab.center(), Qt::LeftButton, Qt::LeftButton);
    testsupport::SendMouse(*frame.m_wndInfoTabs, QEvent::MouseButtonRelease, tab.center(), Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(frame.m_wndInfoTabs->CurrentPage(), 2);
    QApplication::processEvents();
    CToolBarLayoutDlg& page = *frame.m_pLayoutDlg;
    ASSERT_TRUE(page.isVisible());
    EXPECT_GE(page.width(), 752 / 2) << "the page has the greater part of its row";

    ASSERT_TRUE(guideAlongLineDueNorth(window, -12.345));
    testsupport::saveScreenshot(frame, QStringLiteral("window_752_line_table"));
    expectReadable(page, "line table");

    stakeOutPlanePoint(window.kestrova, window.modals);
    int second = 100;
    ASSERT_TRUE(sendFixesUntil(window.pty, frame, second, [&] { return page.StakeoutShown().active; }));
    testsupport::saveScreenshot(frame, QStringLiteral("window_752_stakeout_table"));
    expectReadable(page, "stake-out table");
    ASSERT_TRUE(window.kestrova.run(ID_STOP_SURVEY));
    EXPECT_TRUE(window.close());
}

// Counts the paints a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget& w) { w.installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        paints += e->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

TEST(SurveyState, ADepthFromTheSounderProgramRepaintsTheDepthTraceWithoutAFix)
{
    apptest::SurveyingKestrova window(QStringLiteral("trace"), kPort);
    ASSERT_TRUE(window.ok());
    CMainFrame& frame = window.frame();
    acqtest::SounderPeer sounder;
    ASSERT_TRUE(useSounderProgram(frame, sounder));
    ASSERT_TRUE(window.kestrova.run(ID_START_SURVEY));
    ASSERT_TRUE(frame.m_pDepthTrace->isVisible());
    const PaintCounter counter(*frame.m_pDepthTrace);
    // Whatever was pending has been painted; from here only a depth can ask for a paint.
    QApplication::processEvents();
    const int before = counter.paints;

    sounder.command("depth 7.25");
    ASSERT_TRUE(testsupport::waitFor([&] { return frame.m_dCurrentDepth == 7.25; }, 10000));
    EXPECT_TRUE(testsupport::waitFor([&] { return counter.paints > before; }, 10000)) << "the trace was told to redraw";
    ASSERT_TRUE(window.kestrova.run(ID_STOP_SURVEY));
    EXPECT_TRUE(window.close());
}

} // namespace
