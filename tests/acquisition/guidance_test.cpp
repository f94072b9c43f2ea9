// The helmsman's guidance: stake-out, line and arc results, the channel watch, and the navigation
// step of the GPS1 pipeline sending them to the panels.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "acquisition/guidance.h"
#include "acquisition/line_lock_config.h"
#include "acquisition/ui/line_lock_set_dlg.h"
#include "acquisition/string_table.h"
#include "acquisition_support.h"
#include "devices/format_degree_dms.h"
#include "platform/angles.h"
#include "screenshot.h"
#include "settings_command_run.h"

#include <QRadioButton>

#include <QLineEdit>

using acquisition::CChannelWatch;
using acquisition::GuidanceFix;
using acquisition::XY;

namespace {

using platform::kPi;

chart::XY point(double x, double y)
{
    chart::XY p;
    p.x = x, p.y = y;
    return p;
}

GuidanceFix vesselAt(double x, double y, double course = 0.0, double speed = 0.0)
{
    return {x, y, 0.0, course, speed, 1};
}

bool anyNan(const shell::NavResult& r)
{
    for (double v : {r.offset, r.angle, r.fromStart, r.toEnd, r.corrNorth, r.corrEast})
        if (!std::isfinite(v))
            return true;
    for (const std::string* t : {&r.offsetText, &r.angleText, &r.fromStartText, &r.toEndText, &r.northText, &r.eastText})
        if (t->find("nan") != std::string::npos || t->find("inf") != std::string::npos)
            return true;
    return false;
}

} // namespace

TEST(StakeoutGuidance, TextsAndNumbers)
{
    struct Case {
        const char* name;
        double dN, dE, speed; // target minus vessel, vessel speed
        const char *north, *east, *azimuth, *time;
    };
    const double a = (45.0 + 3.0 / 60 + 12.5 / 3600) * kPi / 180;
    const Case cases[] = {
        {"due north, standing", 10, 0, 0.0001, "向北 10.000米", "0.000米", "0°00'0.000\"", "船位静止"},
        {"south-west", -1.5, -2, 1, "向南 1.500米", "向西 2.000米", "233°07'48.368\"", "2秒"},
        {"an hour away", 3725, 0, 1, "向北 3725.000米", "0.000米", "0°00'0.000\"", "1小时2分钟5秒"},
        {"minutes away", 0, 125, 1, "0.000米", "向东 125.000米", "90°00'0.000\"", "2分钟5秒"},
        {"seconds truncated", 0, -59.9, 1, "0.000米", "向西 59.900米", "270°00'0.000\"", "59秒"},
        {"seconds shown", 100 * std::cos(a), 100 * std::sin(a), 0, "向北 70.645米", "向东 70.777米", "45°03'12.500\"",
         "船位静止"},
    };
    for (const Case& c : cases) {
        shell::StakeoutInfo info;
        info.active = 1;
        info.target.point = point(1000 + c.dN, 2000 + c.dE);
        info.target.point.z = 7.5;
        GuidanceFix v = vesselAt(1000, 2000, 0, c.speed);
        v.z = 2.0;
        ASSERT_EQ(acquisition::UpdateStakeoutInfo(info, v), 1);
        EXPECT_EQ(info.northText, c.north) << c.name;
        EXPECT_EQ(info.eastText, c.east) << c.name;
        EXPECT_EQ(info.azimuthText, c.azimuth) << c.name;
        EXPECT_EQ(info.timeText, c.time) << c.name;
        EXPECT_EQ(info.heightText, "5.500米") << c.name;
        EXPECT_NEAR(info.corrNorth, std::fabs(c.dN), 1e-9) << c.name;
        EXPECT_NEAR(info.corrEast, std::fabs(c.dE), 1e-9) << c.name;
        EXPECT_NEAR(info.distance, std::hypot(c.dN, c.dE), 1e-9) << c.name;
    }

    shell::StakeoutInfo off;
    off.distance = 3, off.distanceText = "3";
    EXPECT_EQ(acquisition::UpdateStakeoutInfo(off, vesselAt(0, 0)), 0);
    EXPECT_EQ(off.distance, 0.0);
    EXPECT_TRUE(off.distanceText.empty());
}

TEST(LineGuidance, OffsetsSidesDistancesAndCorrections)
{
    struct Case {
        const char* name;
        chart::XY a, b;
        double vx, vy, course;
        int reversed;
        double offset, angle, fromStart, toEnd;
        const char *offsetText, *north, *east;
    };
    // A line running east from (0, 0) to (0, 100) unless stated.
    const chart::XY a = point(0, 0), b = point(0, 100);
    const Case cases[] = {
        {"3 m right of an eastward line", a, b, -3, 50, 90, 0, 3, 0, std::hypot(3, 50), std::hypot(3, 50),
         "向右3.000米", "向北3.000米", "0.000米"},
        {"left of it and beyond the end", a, b, 2, 110, 100, 0, -2, 10, std::hypot(2, 110), -std::hypot(2, 10),
         "向左2.000米", "向南2.000米", "0.000米"},
        // The foot of a vessel behind the start lies behind the start too: no correction along.
        {"behind the start", a, b, -3, -10, 90, 0, 3, 0, -std::hypot(3, 10), std::hypot(3, 110), "向右3.000米",
         "向北3.000米", "0.000米"},
        {"reversed: run westwards", a, b, -3, 50, 270, 1, -3, 0, std::hypot(3, 50), std::hypot(3, 50), "向左3.000米",
         "向北3.000米", "0.000米"},
        {"a line due north has azimuth 360", a, point(100, 0), 20, 1, 10, 0, 1, -350, std::hypot(20, 1),
         std::hypot(80, 1), "向右1.000米", "0.000米", "向西1.000米"},
    };
    for (const Case& c : cases) {
        shell::LineLockInfo info;
        info.locked = 1;
        info.start = c.a, info.end = c.b;
        ASSERT_EQ(acquisition::UpdateLineNavInfo(info, vesselAt(c.vx, c.vy, c.course), {}, c.reversed), 1);
        const shell::NavResult& r = info.gps1;
        EXPECT_EQ(r.valid, 1) << c.name;
        EXPECT_NEAR(r.offset, c.offset, 1e-9) << c.name;
        EXPECT_NEAR(r.angle, c.angle, 1e-9) << c.name;
        EXPECT_NEAR(r.fromStart, c.fromStart, 1e-9) << c.name;
        EXPECT_NEAR(r.toEnd, c.toEnd, 1e-9) << c.name;
        EXPECT_EQ(r.offsetText, c.offsetText) << c.name;
        EXPECT_EQ(r.northText, c.north) << c.name;
        EXPECT_EQ(r.eastText, c.east) << c.name;
        EXPECT_EQ(info.gps2.valid, 0) << c.name;
    }
}

TEST(LineGuidance, DegenerateInputNeverShowsNan)
{
    shell::LineLockInfo info;
    info.locked = 1;
    // A vessel exactly on a long slanted line, where a root of a rounding-negative would appear.
    info.start = point(3141592.653, 512345.678), info.end = point(3141592.653 + 3000.1, 512345.678 + 4000.7);
    const double t = 0.37;
    const GuidanceFix on =
        vesselAt(info.start.x + t * (info.end.x - info.start.x), info.start.y + t * (info.end.y - info.start.y));
    acquisition::UpdateLineNavInfo(info, on, on, 0);
    EXPECT_FALSE(anyNan(info.gps1));
    EXPECT_LT(std::fabs(info.gps1.offset), 1e-6);
    EXPECT_EQ(info.gps2.valid, 1);

    // Coincident ends: no direction, no results, nothing undefined.
    info.end = info.start;
    EXPECT_EQ(acquisition::UpdateLineNavInfo(info, vesselAt(1, 1), {}, 0), 1);
    EXPECT_EQ(info.gps1.valid, 0);
    EXPECT_FALSE(anyNan(info.gps1));
}

TEST(LineGuidance, StaleBlocksAndReset)
{
    shell::LineLockInfo info;
    info.locked = 1;
    info.start = point(0, 0), info.end = point(0, 100);
    acquisition::UpdateLineNavInfo(info, vesselAt(-3, 50, 90), vesselAt(-4, 50), 0);
    EXPECT_EQ(info.gps2.offsetText, "向右4.000米");
    EXPECT_NEAR(info.gps2.angle, 0.0, 1e-12); // the second receiver steers by GPS1's course

    GuidanceFix lost = vesselAt(-8, 50);
    lost.valid = 0;
    EXPECT_EQ(acquisition::UpdateLineNavInfo(info, lost, {}, 0), 1);
    EXPECT_EQ(info.gps1.valid, 0);
    EXPECT_EQ(info.gps1.offsetText, "向右3.000米"); // kept, marked stale

    info.locked = 0;
    info.kind = 2;
    EXPECT_EQ(acquisition::UpdateLineNavInfo(info, vesselAt(0, 0), {}, 0), 0);
    EXPECT_EQ(info.kind, 1);
    EXPECT_TRUE(info.gps1.offsetText.empty());
    EXPECT_EQ(info.gps1.offset, 0.0);
}

TEST(ArcGuidance, SideFollowsTheDirectionOfTravel)
{
    // A quarter circle of radius 100 from due north of the centre to due east (clockwise).
    shell::LineLockInfo info;
    info.locked = 1, info.kind = 2;
    info.arc.centre = point(0, 0);
    info.arc.startPoint = point(100, 0);
    info.arc.endPoint = point(0, 100);
    info.arc.name = "ARC7";
    const double c = std::cos(kPi / 4), quarter = 100 * kPi / 4;
    struct Case {
        const char* name;
        double r, course;
        int reversed;
        double offset, angle;
        const char* offsetText;
    };
    const Case cases[] = {
        {"inside, clockwise: right", 95, 135, 0, 5, 0, "向右5.000米"},
        {"outside, clockwise: left", 103, 140, 0, -3, 5, "向左3.000米"},
        {"inside, run back: left", 95, 315, 1, -5, 360, "向左5.000米"},
    };
    for (const Case& k : cases) {
        ASSERT_EQ(acquisition::UpdateArcNavInfo(info, vesselAt(k.r * c, k.r * c, k.course), k.reversed), 1);
        EXPECT_NEAR(info.gps1.offset, k.offset, 1e-9) << k.name;
        EXPECT_EQ(info.gps1.offsetText, k.offsetText) << k.name;
        EXPECT_NEAR(info.gps1.angle, k.angle, 1e-9) << k.name;
        EXPECT_NEAR(info.gps1.fromStart, quarter, 1e-9) << k.name;
        EXPECT_NEAR(info.gps1.toEnd, quarter, 1e-9) << k.name;
        EXPECT_TRUE(info.gps1.northText.empty()) << k.name;
    }
    EXPECT_EQ(info.name, "ARC7");
}

TEST(ChannelWatch, EntryExitAndSide)
{
    const std::vector<XY> first{{0, 0}, {1000, 0}};
    auto secondAt = [](double y) { return std::vector<XY>{{0, y}, {1000, y}}; };
    struct Case {
        const char* name;
        double secondY, vesselY, speed;
        bool enters;
        int side;
    };
    const Case cases[] = {
        {"10 and 30.4 m: inside", 40.4, 10, 0, true, 0},
        {"10 and 30.6 m: outside", 40.6, 10, 0, false, 0},
        {"2.5 m from A at 6 m/s: A", 40, 2.5, 6, true, 0},
        {"2.5 m from A standing: nearer", 40, 2.5, 0, true, 0},
        {"1.5 m from B: B", 40, 38.5, 0, true, 1},
        {"nearer B", 40, 25, 0, true, 1},
    };
    for (const Case& c : cases) {
        CChannelWatch watch;
        ASSERT_TRUE(watch.SetBoundaries(first, secondAt(c.secondY), 40));
        EXPECT_EQ(watch.TestEntry({500, c.vesselY}, c.speed), c.enters) << c.name;
        if (c.enters) {
            EXPECT_EQ(watch.EntrySide(), c.side) << c.name;
        }
    }

    CChannelWatch watch;
    ASSERT_TRUE(watch.SetBoundaries(first, secondAt(40), 40));
    ASSERT_TRUE(watch.TestEntry({500, 1}, 0));
    EXPECT_FALSE(watch.TestExit({500, 39.9}));
    EXPECT_TRUE(watch.TestExit({500, 45}));
    // No foot on a boundary (past its end): that distance counts 0.
    EXPECT_TRUE(watch.TestExit({1500, 20}));

    EXPECT_FALSE(watch.SetBoundaries(first, {{0, 40}}, 40));
    EXPECT_FALSE(watch.HasBoundaries());
    EXPECT_FALSE(watch.TestEntry({500, 10}, 0));
}

namespace {

using namespace acqtest;

// A guidance panel: the records it was sent, in order.
class PanelSpy : public platform::MessageReceiver {
public:
    platform::LRESULT onMessage(platform::UINT msg, platform::WPARAM w, platform::LPARAM) override
    {
        if (msg == platform::msg::WM_NAV_INFO)
            nav.push_back(*reinterpret_cast<const shell::LineLockInfo*>(w));
        if (msg == platform::msg::WM_LAYOUT_INFO)
            layout.push_back(*reinterpret_cast<const shell::StakeoutInfo*>(w));
        return 1;
    }
    std::vector<shell::LineLockInfo> nav;
    std::vector<shell::StakeoutInfo> layout;
};

struct GuidedEngine : Engine {
    PanelSpy stakeoutPane, navPane;
    int second = 0;
    GuidedEngine()
    {
        survey.m_hStakeoutPane = stakeoutPane.hwnd();
        survey.m_hNavPane = navPane.hwnd();
    }
    // One fix a second, running north about 0.185 m a second.
    const OutGpsData& next()
    {
        feed(gga(12, 0, second, second * 1e-4));
        ++second;
        return listener.fixes.back();
    }
};

} // namespace

TEST(NavigationStep, LineGuidanceBlankSendAndStakeout)
{
    GuidedEngine e;
    const OutGpsData first = e.next();
    ASSERT_EQ(e.navPane.nav.size(), 1u); // nothing locked in line mode: empty guidance
    EXPECT_EQ(e.navPane.nav[0].locked, 1);
    EXPECT_TRUE(e.navPane.nav[0].gps1.offsetText.empty());
    EXPECT_EQ(e.survey.m_LineLock.locked, 0);

    // A line 5 m east of the vessel, running north: the vessel is on its left.
    auto& lock = e.survey.m_LineLock;
    lock.locked = 1;
    lock.start = point(first.dX - 1000, first.dY + 5);
    lock.end = point(first.dX + 1000, first.dY + 5);
    const OutGpsData second = e.next();
    ASSERT_EQ(e.stakeoutPane.nav.size(), 2u);
    ASSERT_EQ(e.navPane.nav.size(), 2u);
    const shell::LineLockInfo& sent = e.navPane.nav.back();
    EXPECT_EQ(sent.gps1.valid, 1);
    EXPECT_NEAR(sent.gps1.offset, second.dY - (first.dY + 5), 1e-6);
    EXPECT_EQ(sent.gps1.offsetText.rfind("向左", 0), 0u);
    EXPECT_EQ(sent.speedText, acquisition::SpeedText(second.dSpeed, 1));
    EXPECT_EQ(sent.gps2.valid, 0);

    // Point stake-out: only the stake-out record, only to its panel.
    e.pf.frame->m_bPointLayoutOn = 1;
    e.survey.m_Stakeout.active = 1;
    e.survey.m_Stakeout.target.point = point(second.dX + 30, second.dY);
    e.next();
    EXPECT_EQ(e.navPane.nav.size(), 2u);
    ASSERT_EQ(e.stakeoutPane.layout.size(), 1u);
    EXPECT_NEAR(e.stakeoutPane.layout[0].distance, 30 - 0.185, 0.01);
}

TEST(NavigationStep, ChannelEntryStartsTheNextRecordFileAndExitStopsRecording)
{
    GuidedEngine e;
    e.settings().SaveConfig.GPS1Time = 1000;
    const OutGpsData first = e.next();
    // Boundaries across the track, 5 m behind and 35 m ahead: the vessel is inside from the next fix.
    auto across = [&](double north) {
        return std::vector<XY>{{first.dX + north, first.dY - 500}, {first.dX + north, first.dY + 500}};
    };
    e.survey.SetChannelBoundaries(across(-5), across(35), 40, 2);
    e.survey.m_bAutoLineChange = 1;
    e.startRecording();
    const auto direct = e.survey.m_strRecordFile;
    e.next();
    e.next();
    ASSERT_EQ(e.survey.m_bOnSurveyLine, 1);
    const auto line = e.survey.m_strRecordFile;
    EXPECT_NE(line, direct);
    EXPECT_FALSE(std::filesystem::exists(direct));
    EXPECT_EQ(readRecords(line).size(), 2u);

    // The boundaries move apart (a new channel set-up): the fix that finds the vessel out is the
    // line's last record, nothing after it is recorded.
    e.survey.SetChannelBoundaries(across(-5), across(60), 40, 2);
    e.next();
    EXPECT_EQ(e.survey.m_bOnSurveyLine, 0);
    e.next();
    e.next();
    EXPECT_EQ(readRecords(line).size(), 3u);

    // A set-up that found fewer than two boundaries switches the automatic line change off.
    e.survey.SetChannelBoundaries(across(-5), {}, 40, 1);
    EXPECT_EQ(e.survey.m_bAutoLineChange, 0);
    ASSERT_GE(e.host.prompts.size(), 2u);
    EXPECT_EQ(e.host.prompts[e.host.prompts.size() - 2], acquisition::text::kNoChannelBoundaries);
}

TEST(NavigationStep, ARefusedChannelSetUpSaysWhatTheBoundariesLack)
{
    const std::vector<XY> line{{0, 0}, {100, 0}}, other{{0, 40}, {100, 40}}, stub{{0, 40}};
    const double inf = std::numeric_limits<double>::infinity();
    const struct Case {
        const char* what;
        std::vector<XY> first, second;
        double width;
        int found;
        const char* detail; // empty: accepted
    } cases[] = {
        {"none found", {}, {}, 0, 0, "只找到0条"},
        {"one found", line, {}, 40, 1, "只找到1条"},
        {"a boundary of one vertex", line, stub, 40, 2, "两个以上节点"},
        {"no width in the names", line, other, 0, 2, "测量宽需为正数"},
        {"a width that is no number", line, other, inf, 2, "测量宽需为正数"},
        {"a negative width", line, other, -40, 2, "测量宽需为正数"},
        {"two boundaries 40 m apart", line, other, 40, 2, ""},
    };
    for (const Case& c : cases) {
        Engine e;
        e.survey.m_bAutoLineChange = 1;
        e.settings().bAutoChangeChannel = 1;
        e.survey.SetChannelBoundaries(c.first, c.second, c.width, c.found);
        const bool accepted = c.detail[0] == 0;
        EXPECT_EQ(e.survey.m_bAutoLineChange, accepted ? 1 : 0) << c.what;
        EXPECT_EQ(e.settings().bAutoChangeChannel, accepted ? 1 : 0) << c.what;
        if (accepted) {
            EXPECT_TRUE(e.host.prompts.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(e.host.prompts.size(), 2u) << c.what;
        EXPECT_EQ(e.host.prompts[0], acquisition::text::kNoChannelBoundaries) << c.what;
        EXPECT_NE(e.host.prompts[1].find(c.detail), std::string::npos) << c.what << ": " << e.host.prompts[1];
        EXPECT_NE(e.host.prompts[1].find("CHANNEL-"), std::string::npos) << c.what;
    }
}

TEST(SecondReceiverRows, ValidFixAndLostFix)
{
    Engine e;
    e.settings().nGPS2Use = 1;
    e.settings().nGPS2Format = 0;
    OutGpsData& g = e.survey.m_Gps2Fix;
    g.bReceiving = 1;
    g.dLongitude = 114.25, g.dLatitude = -30.5;
    g.dX = 3375000.1234, g.dY = 524000.5, g.dH = 12.25, g.dEllHeight = 30.0;
    g.nYear = 2019, g.nMonth = 4, g.nDay = 12;
    g.tmTime.hour = 7, g.tmTime.minute = 5, g.tmTime.seconds = 9.6;
    e.survey.UpdateGpsInfoValues();
    auto row = [&](const char* title) { return e.pf.frame->m_mapLiveValues[std::string(title) + "2"]; };
    const struct {
        const char* title;
        std::string value;
    } shown[] = {{"经 度", FormatDegreeDms(114.25)}, {"纬 度", FormatDegreeDms(-30.5)}, {"坐标x", "3375000.123"},
                 {"坐标y", "524000.500"},          {"高程h", "12.250"},                 {"椭球高", "30.000"},
                 {"日 期", "2019-04-12"},          {"时 间", "07:05:10"},              {"目标距离", ""}};
    for (const auto& r : shown)
        EXPECT_EQ(row(r.title), r.value) << r.title;

    g.bReceiving = 0;
    e.survey.UpdateGpsInfoValues();
    for (const char* title : {"经 度", "纬 度", "坐标x", "坐标y", "高程h", "日 期", "时 间"})
        EXPECT_EQ(row(title), "") << title;
    EXPECT_EQ(e.pf.frame->m_mapLiveValues["基站距离2"], "无基站");
}

namespace {

// A host that also keeps the view commands the survey sent to the chart.
class CommandHost : public RecordingHost {
public:
    void SendViewCommand(int command) override { commands.push_back(command); }
    std::vector<int> commands;
};

std::string fileBytes(const std::filesystem::path& path)
{
    std::string bytes;
    platform::readFileBytes(path, bytes);
    return bytes;
}

} // namespace

TEST(LineLockConfig, WrittenOncePerChangeOfTheSelection)
{
    FixedClock clock;
    ProjectFrame pf;
    CommandHost host;
    acquisition::CSurveyAcquisition survey{acquisition::ui::FrameRefs(*pf.frame), host};
    const auto file = pf.project / acquisition::kLineLockConfigName;

    survey.OnSelectLine();
    EXPECT_EQ(fileBytes(file), "[LineLockConfig]\r\nbAutoSelLine=0\r\ndLockDis=5.000\r\n");
    EXPECT_EQ(host.commands, std::vector<int>{29});

    // While the chart waits for a click nothing is written; leaving that tool writes once.
    std::filesystem::remove(file);
    survey.OnChartModeChanged(15);
    EXPECT_FALSE(std::filesystem::exists(file));
    survey.OnChartModeChanged(0);
    EXPECT_EQ(fileBytes(file), "[LineLockConfig]\r\nbAutoSelLine=1\r\ndLockDis=5.000\r\n");
    std::filesystem::remove(file);
    survey.OnChartModeChanged(1);
    EXPECT_FALSE(std::filesystem::exists(file));

    // Read back on project open; a missing key keeps the current value.
    pf.frame->bAutoSelLine = 1, pf.frame->dLockDis = 2.0;
    std::ofstream(file, std::ios::binary) << "[LineLockConfig]\r\nbAutoSelLine=0\r\n";
    survey.ReadLineLockSettings(pf.project);
    EXPECT_EQ(pf.frame->bAutoSelLine, 0);
    EXPECT_EQ(pf.frame->dLockDis, 2.0);
}

TEST(LineLockConfig, DialogChoices)
{
    FixedClock clock;
    ProjectFrame pf;
    CommandHost host;
    acquisition::CSurveyAcquisition survey{acquisition::ui::FrameRefs(*pf.frame), host};
    pf.frame->m_bPointLayoutOn = 1;

    // Manual selection ignores the typed distance and puts the chart into line selection.
    survey.ApplyLineLockDialog(false, "9.5", 0);
    EXPECT_EQ(pf.frame->bAutoSelLine, 0);
    EXPECT_EQ(pf.frame->dLockDis, 5.0);
    EXPECT_EQ(pf.frame->m_bPointLayoutOn, 0);
    EXPECT_EQ(host.commands, (std::vector<int>{29, 30}));

    // Automatic selection takes the distance the dialog took and ends the selection tool.
    host.commands.clear();
    survey.ApplyLineLockDialog(true, "7.25", 15);
    EXPECT_EQ(pf.frame->bAutoSelLine, 1);
    EXPECT_EQ(pf.frame->dLockDis, 7.25);
    EXPECT_EQ(host.commands, (std::vector<int>{0, 30}));
    EXPECT_EQ(fileBytes(pf.project / "LineLockConfig"), "[LineLockConfig]\r\nbAutoSelLine=1\r\ndLockDis=7.250\r\n");

    acquisition::ui::CLineLockSetDlg dialog(true, 7.25);
    EXPECT_EQ(dialog.DistanceEdit()->text(), "7.250");
    EXPECT_TRUE(dialog.AutomaticChosen());
    EXPECT_FALSE(testsupport::saveScreenshot(dialog, "line_lock_set_dlg").isEmpty());

    // A distance that is not one number is refused by its name and the dialog stays; manual
    // selection uses no distance and takes any text.
    acqtest::BoxAnswerer boxes;
    dialog.show();
    for (const char* text : {"7.25m", "1e309", "-1", "12,5"}) {
        dialog.DistanceEdit()->setText(QString::fromUtf8(text));
        dialog.accept();
        EXPECT_NE(dialog.result(), QDialog::Accepted) << text;
    }
    ASSERT_EQ(boxes.texts.size(), 4);
    EXPECT_TRUE(boxes.texts.back().startsWith(QStringLiteral("锁定距离(米)："))) << boxes.texts.back().toStdString();
    dialog.ManualButton()->setChecked(true);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(LineLockConfig, AutoLineChangeTogglesAndSaves)
{
    FixedClock clock;
    ProjectFrame pf;
    CommandHost host;
    acquisition::CSurveyAcquisition survey{acquisition::ui::FrameRefs(*pf.frame), host};
    survey.OnAutoLineChange();
    EXPECT_EQ(survey.m_bAutoLineChange, 1);
    EXPECT_EQ(pf.frame->m_ProjectSettings.bAutoChangeChannel, 1);
    EXPECT_EQ(host.prompts.back(), acquisition::text::kAutoLineChangeOn);
    EXPECT_EQ(host.commands, std::vector<int>{46});
    survey.OnAutoLineChange();
    EXPECT_EQ(survey.m_bAutoLineChange, 0);
    EXPECT_EQ(host.prompts.back(), acquisition::text::kAutoLineChangeOff);
    EXPECT_EQ(host.commands.size(), 1u);
}
