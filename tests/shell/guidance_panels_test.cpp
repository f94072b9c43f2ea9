// The navigation and stake-out pages: the scale they choose, where the marker stands, the captions
// by target kind, and the frame's reset of the guidance display.
#include <gtest/gtest.h>

#include <QImage>
#include <QKeyEvent>
#include <QPainter>

#include "platform/message_ids.h"
#include "screenshot.h"
#include "shell/guidance_display.h"
#include "shell/ui/guidance_panels.h"

namespace {

using platform::msg::WM_LAYOUT_INFO;
using platform::msg::WM_NAV_INFO;

// The choice has a dead band: below 80 % of a step that step is taken, between 80 % and the step
// the current scale stays as long as it holds the distance. This keeps the scale from flickering
// when the distance hovers near a step.
TEST(NavScale, FollowsTheOffTrackDistanceInOneTwoFiveSteps)
{
    // Two rows show the limits of the dead band. 9.5 lies between 8 and 10, so a current scale of
    // 500 stays although 20 would hold it; 90 lies between 80 and 100, but the current 10 cannot
    // hold it, so the scale goes up to 100.
    struct Case {
        const char* name;
        double m, current, expected;
    } const cases[] = {
        {"just under 80 % of the first step", 7.9, 20, 10},
        {"between 80 % and the step stays", 8.5, 20, 20},
        {"past the first step", 12, 10, 20},
        {"past the second", 30, 20, 50},
        {"past two kilometres", 2500, 2000, 5000},
        {"the largest scale holds ten kilometres", 9999, 5000, 10000},
        {"beyond ten kilometres pins the largest", 10001, 10, 10000},
        {"a jump beyond the scale never leaves the marker outside", 90, 10, 100},
        {"a jump to just under a step", 9.5, 500, 500},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shell::ChooseNavScale(c.m, c.current), c.expected) << c.name;
}

TEST(NavScale, MarkerStandsAtItsDistanceAndIsPinnedBeyondTenKilometres)
{
    // The ends 100 and 500 put zero at 300 with 200 pixels on each side, so -5 on scale 10 gives
    // 300 - 200 * 5 / 10 = 200.
    EXPECT_EQ(shell::NavMarkerX(-5, 100, 500, 10), 200); // a quarter from the left end
    EXPECT_EQ(shell::NavMarkerX(0, 100, 500, 10), 300);
    EXPECT_EQ(shell::NavMarkerX(10, 100, 500, 10), 500);
    EXPECT_EQ(shell::NavMarkerX(10001, 100, 500, 10000), 500);
    EXPECT_EQ(shell::NavMarkerX(-10001, 100, 500, 10000), 100);

    // The magnitude is the larger absolute offset of the receivers that count. The second one
    // counts only when the caller asks for two receivers and its valid flag is set, so 7 wins over
    // 3 in just one of the three calls.
    shell::LineLockInfo info;
    info.gps1.offset = -3;
    info.gps2.offset = 7;
    EXPECT_EQ(shell::NavOffsetMagnitude(info, true), 3); // second receiver's values not filled
    info.gps2.valid = 1;
    EXPECT_EQ(shell::NavOffsetMagnitude(info, true), 7);
    EXPECT_EQ(shell::NavOffsetMagnitude(info, false), 3);
}

TEST(NavPanel, MarkerForMinusFiveMetresOnScaleTenStandsAQuarterFromTheLeft)
{
    // The page asks this callback for the number of receivers, so changing the variable later
    // switches the same page to two scales. It is captured by reference and must therefore be
    // declared before the page.
    bool twoReceivers = false;
    CToolBarNavDlg page([&] { return twoReceivers; });
    page.resize(600, 120);
    shell::LineLockInfo info;
    info.locked = 1;
    info.gps1.offset = -5;
    info.speedText = "3.2节";
    info.gps1.angleText = "1.5度";
    // The message carries the address of the record, not a copy, and the answer 1 means that the
    // page took it.
    EXPECT_EQ(platform::sendMessage(page.hwnd(), WM_NAV_INFO, platform::WPARAM(&info)), 1);

    const QImage image = page.grab().toImage();
    EXPECT_EQ(page.Scale(), 10);
    int x0 = 0, x1 = 0, y = 0;
    // The ends come from the page's own geometry, so the test holds for other page sizes. On scale
    // 10 an offset of -5 lies halfway between the left end and the centre, which is a quarter of
    // the whole length.
    CToolBarNavDlg::ScaleEnds(page.size(), false, 0, x0, x1, y);
    const int quarter = x0 + (x1 - x0) / 4;
    const QColor marker(255, 250, 250);
    EXPECT_EQ(image.pixelColor(quarter, y - 8), marker);
    EXPECT_NE(image.pixelColor((x0 + x1) / 2, y - 8), marker);
    testsupport::saveScreenshot(page, QStringLiteral("nav_panel_one_receiver"));

    // Two receivers: two scales, the second receiver's marker on the right one.
    twoReceivers = true;
    // 5 m and 12 m now both count, and the larger one sets the scale to 20. The second marker
    // stands at 12 / 20 of the right half, which is 80 % of the way from x0 to x1.
    info.gps2.valid = 1;
    info.gps2.offset = 12;
    platform::sendMessage(page.hwnd(), WM_NAV_INFO, platform::WPARAM(&info));
    const QImage both = page.grab().toImage();
    EXPECT_EQ(page.Scale(), 20);
    CToolBarNavDlg::ScaleEnds(page.size(), true, 1, x0, x1, y);
    EXPECT_EQ(both.pixelColor(shell::NavMarkerX(12, x0, x1, 20), y - 8), marker);
    testsupport::saveScreenshot(page, QStringLiteral("nav_panel_two_receivers"));
}

TEST(StakeoutPanel, CaptionsAndPositionValuesFollowTheTargetKind)
{
    chart::RefPoint plane;
    plane.point = {"P1", 3512345.6786, 512345.1, 12.0};
    EXPECT_EQ(shell::StakeoutTableCaptions(false)[0][1], "坐标x");
    EXPECT_EQ(shell::StakeoutTableCaptions(false)[0][2], "坐标y");
    EXPECT_EQ(shell::StakeoutTargetValues(plane), (std::array<std::string, 3>{"3512345.679", "512345.100", "12.000"}));

    // The copy keeps its plane x and y, so the values expected below show that latLon alone
    // selects B, L and H. B packs minutes and seconds as digit pairs after the point; read as
    // decimal degrees, 31.3015 would give 31:18:05.4 instead.
    chart::RefPoint geographic = plane;
    geographic.latLon = 1;
    geographic.B = 31.3015; // 31°30'15"
    geographic.L = 121.0000;
    geographic.H = 8.5;
    EXPECT_EQ(shell::StakeoutTableCaptions(true)[0][1], "纬度");
    EXPECT_EQ(shell::StakeoutTableCaptions(true)[0][2], "经度");
    const auto values = shell::StakeoutTargetValues(geographic);
    EXPECT_EQ(values[0], "031:30:15.0000");
    EXPECT_EQ(values[1], "121:00:00.0000");
    EXPECT_EQ(values[2], "8.500");
}

TEST(StakeoutPanel, ShowsTheTableOfTheLastRecordAndIgnoresEnter)
{
    CToolBarLayoutDlg page;
    page.resize(640, 120);
    shell::StakeoutInfo layout;
    layout.active = 1;
    layout.target.point = {"放样1", 100, 200, 3};
    layout.northText = "北 1.200米";
    layout.eastText = "东 0.300米";
    layout.distanceText = "1.237米";
    EXPECT_EQ(platform::sendMessage(page.hwnd(), WM_LAYOUT_INFO, platform::WPARAM(&layout)), 1);
    EXPECT_EQ(page.ShowModeNow(), CToolBarLayoutDlg::StakeoutTable);
    testsupport::saveScreenshot(page, QStringLiteral("stakeout_panel_point"));

    shell::LineLockInfo nav;
    nav.locked = 1;
    nav.name = "L12";
    nav.gps1.offsetText = "左 2.31米";
    EXPECT_EQ(platform::sendMessage(page.hwnd(), WM_NAV_INFO, platform::WPARAM(&nav)), 1);
    EXPECT_EQ(page.ShowModeNow(), CToolBarLayoutDlg::LineTable);
    testsupport::saveScreenshot(page, QStringLiteral("stakeout_panel_line"));

    // Without the second receiver its pairs stay empty: the value cells of pairs 2 and 3 are black.
    const QImage image = page.grab().toImage();
    // This repeats the table's column layout: a caption of 12 % of the width, then pairs of a
    // quarter of 85 % each, with 40 % of a pair for its label. At width 640 that gives c = 76, a =
    // 136 and e = 54, so the value cell of pair 2 starts at 405 and is 76 wide. Pairs count from
    // 0, and the 3 pixel margin keeps the borders out.
    const int w = page.width(), c = int(w * 0.12), a = int(w * 0.85 * 0.25), e = int(a * 0.4);
    for (int pair : {2, 3}) {
        const QRect cell(c + pair * a + e + 3, 3, a - e - 6, page.height() - 6);
        bool blank = true;
        for (int x = cell.left(); x <= cell.right(); ++x)
            for (int y = cell.top(); y <= cell.bottom(); ++y)
                if (image.pixelColor(x, y) != Qt::black && image.pixelColor(x, y) != QColor(132, 130, 132))
                    blank = false;
        EXPECT_TRUE(blank) << pair;
    }

    // A key event starts out accepted and QWidget's own handler ignores it. Still being accepted
    // here means that the page consumed Enter, so it does not travel on to the parent widget.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(&page, &enter);
    EXPECT_TRUE(enter.isAccepted());
}

} // namespace
