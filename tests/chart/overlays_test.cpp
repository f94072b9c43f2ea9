// The chart's overlays as engine pieces: the approach alarm's beeps and range rings, the
// measurement's texts and popup placement, the tools' feedback drawn from state, the depths at the
// vessel, and where a frame puts the alarm rings and the depth labels.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <string>
#include <vector>

#include "chart/approach_alarm.h"
#include "chart/chart_frame.h"
#include "chart/depth_labels.h"
#include "chart/measure_readout.h"
#include "chart/tool_feedback.h"

using namespace chart;

namespace {

constexpr double kNorth = 3400000.0, kEast = 500000.0;

XY at(double x, double y)
{
    XY p;
    p.x = x, p.y = y;
    return p;
}

ViewTransform unrotated()
{
    ViewTransform t;
    t.scale = 0.5;
    t.originX = kNorth, t.originY = kEast;
    t.screenX = 320, t.screenY = 240;
    return t;
}

} // namespace

TEST(ApproachAlarm, BeepsOncePerEntryIntoTheRadius)
{
    struct Case {
        const char* name;
        std::vector<double> distances;
        bool sound;
        int beeps;
    };
    const Case cases[] = {
        {"staying inside beeps once", {20, 8, 5, 1, 8.99}, true, 1},
        {"in, out, in beeps twice", {20, 8, 12, 5}, true, 2},
        {"exactly at the radius is outside", {9, 9, 9}, true, 0},
        {"starting inside beeps at once", {0, 0}, true, 1},
        {"sound off never beeps", {20, 1, 20, 1}, false, 0},
    };
    const AlarmSettings on{3, 9, true};
    for (const Case& c : cases) {
        ApproachAlarm alarm;
        AlarmSettings s = on;
        s.sound = c.sound;
        int beeps = 0;
        for (double d : c.distances)
            beeps += alarm.Update(d, s);
        EXPECT_EQ(beeps, c.beeps) << c.name;
    }
    // The inside state follows the distance; a new target arms the alarm again.
    ApproachAlarm alarm;
    EXPECT_TRUE(alarm.Update(2, on));
    EXPECT_TRUE(alarm.Inside());
    EXPECT_FALSE(alarm.Update(2, on));
    alarm.Reset();
    EXPECT_TRUE(alarm.Update(2, on));
    EXPECT_FALSE(alarm.Update(10, on));
    EXPECT_FALSE(alarm.Inside());
}

TEST(ApproachAlarm, RingRadiiInPixels)
{
    struct Case {
        AlarmSettings s;
        double scale;
        std::vector<int> radii;
    };
    const Case cases[] = {
        {{3, 9, true}, 1.0, {3, 6, 9}},
        {{3, 9, true}, 0.5, {6, 12, 18}},
        {{3, 10, true}, 1.0, {3, 6, 9, 12}}, // one ring beyond a radius that is no multiple
        {{0.3, 0.9, true}, 0.5, {1, 1}},      // 0.6 px truncates to nothing and is left out
        {{9, 3, true}, 1.0, {}},              // the ring spacing above the radius
        {{3, 3, true}, 1.0, {}},
        {{0.00001, 9, true}, 1.0, {}},
        {{3, 9, true}, 0.0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AlarmRingRadii(c.s, c.scale), c.radii) << c.s.minPrompt << "/" << c.s.maxPrompt << " at " << c.scale;
}

TEST(MeasureReadout, TextsAndThePopupsSide)
{
    struct Case {
        XY to;
        int quadrantBefore;
        const char* azimuth;
        const char* distance;
        int quadrantAfter;
    };
    // From the origin; x is north, y east.
    const Case cases[] = {
        {at(10, 0), 0, "方位:360°00'0\"", "距离:10.00米", 0}, // due north reads 360; q 2 keeps 0
        {at(0, 10), 0, "方位:90°00'0\"", "距离:10.00米", 3},  // east: q 3, opposite to 0
        {at(-3, -4), 0, "方位:233°07'48\"", "距离:5.00米", 0}, // south-west: q 1
        {at(-3, -4), 2, "方位:233°07'48\"", "距离:5.00米", 1}, // opposite: the popup changes side
        {at(1, -1), 1, "方位:315°00'0\"", "距离:1.41米", 1},
        {at(-1, 1), 0, "方位:135°00'0\"", "距离:1.41米", 3},
    };
    for (const Case& c : cases) {
        const MeasureReadout r = ReadMeasure(at(0, 0), c.to, c.quadrantBefore);
        EXPECT_EQ(r.azimuth, c.azimuth) << c.to.x << "," << c.to.y;
        EXPECT_EQ(r.distance, c.distance) << c.to.x << "," << c.to.y;
        EXPECT_EQ(r.status, r.azimuth + " " + r.distance);
        EXPECT_EQ(r.quadrant, c.quadrantAfter) << c.to.x << "," << c.to.y;
    }
    // Beside its end: right/below by 3 pixels, left/above by the popup's size and 3.
    EXPECT_EQ(MeasurePopupPosition(QPoint(500, 400), kPopupRight | kPopupBelow), QPoint(503, 403));
    EXPECT_EQ(MeasurePopupPosition(QPoint(500, 400), 0), QPoint(336, 316));
    // Dodging the cursor: to the far corner and the other side.
    int quadrant = 0;
    EXPECT_EQ(MeasurePopupDodge(QPoint(100, 100), quadrant), QPoint(100 + 162 + 3, 100 + 82 + 3));
    EXPECT_EQ(quadrant, 3);
    EXPECT_EQ(MeasurePopupDodge(QPoint(265, 185), quadrant), QPoint(265 - 1 - 164, 185 - 1 - 84));
    EXPECT_EQ(quadrant, 0);
}

TEST(ToolFeedback, DrawnFromStateOverThePicture)
{
    const ViewTransform t = unrotated();
    auto draw = [&](const ToolFeedback& f) {
        QImage image(640, 480, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        DrawToolFeedback(painter, f, t);
        return image;
    };
    // A dark pixel at p or beside it (a dotted line has gaps of two pixels).
    auto dark = [](const QImage& image, QPoint p) {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (qGray(image.pixel(p + QPoint(dx, dy))) < 100)
                    return true;
        return false;
    };
    // The polyline tool: clicked segments and the rubber line from the last click to the cursor.
    // The clicks are world points, at pixels (100, 100) and (200, 100) of this transform.
    ToolFeedback f;
    f.drawing.points = {at(kNorth + 70, kEast - 110), at(kNorth + 70, kEast - 60)};
    f.drawing.cursor = QPoint(200, 300);
    QImage image = draw(f);
    EXPECT_TRUE(dark(image, QPoint(150, 100)) || dark(image, QPoint(151, 100)));
    EXPECT_TRUE(dark(image, QPoint(200, 200)) || dark(image, QPoint(200, 201)));
    EXPECT_FALSE(dark(image, QPoint(150, 200)) || dark(image, QPoint(151, 200))); // not from the first click
    // No cursor: the clicks alone.
    f.drawing.cursor = kNoPixel;
    image = draw(f);
    EXPECT_FALSE(dark(image, QPoint(200, 200)) || dark(image, QPoint(200, 201)));
    // The layout input: one click so far and the rubber line from it.
    f.drawing = {};
    f.layoutInput.points = {at(kNorth + 70, kEast - 110)};
    f.layoutInput.cursor = QPoint(100, 300);
    image = draw(f);
    EXPECT_TRUE(dark(image, QPoint(100, 200)) || dark(image, QPoint(100, 201)));
    EXPECT_FALSE(dark(image, QPoint(150, 100)) || dark(image, QPoint(151, 100)));
    // Cleared: nothing left.
    f.Clear();
    image = draw(f);
    EXPECT_EQ(image.pixel(150, 100), QColor(Qt::white).rgb());
    // The measuring line from a world point to another, light blue and 2 pixels wide.
    f.measureShown = true;
    f.measureFrom = at(kNorth, kEast), f.measureTo = at(kNorth, kEast + 50);
    image = draw(f);
    EXPECT_EQ(image.pixel(370, 240), QColor(128, 128, 255).rgb());
    // The dragged rectangle in red.
    f.Clear();
    f.dragging = true, f.press = QPoint(10, 10), f.corner = QPoint(60, 40);
    image = draw(f);
    // Dotted: one of two neighbouring pixels of the left edge is inked.
    const auto red = [&](int x, int y) { return qRed(image.pixel(x, y)) > 200 && qGreen(image.pixel(x, y)) < 60; };
    EXPECT_TRUE(red(10, 20) || red(10, 21));
}

TEST(DepthLabels, OneLabelPerEnabledChannelAtItsTransducer)
{
    devices::MultiChnDataManager store;
    GpsTimeOfDay time;
    store.UpdateChannel(1, kNorth + 1, kEast - 2, 0, 12.345, time);
    store.UpdateChannel(2, kNorth + 1, kEast + 2, 0, 7.5, time);
    store.UpdateChannel(3, kNorth + 1, kEast + 4, 0, 8.0, time);
    store.CommitChannels();
    store.SetChannelEnabled(3, 0);
    project::MultiChnConfig layout;
    const auto labels = ChannelDepthLabels(store, layout);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0].text, "12.35");
    EXPECT_EQ(labels[1].text, "7.50");
    EXPECT_EQ(labels[1].y, kEast + 2);
    EXPECT_EQ(labels[0].colour, layout.ChannelColor(1));

    // In a frame: the label's mark at its transducer's pixel, in its colour.
    FrameInputs in;
    in.client = QSize(640, 480);
    in.transform = unrotated();
    in.vesselShown = true;
    in.vesselX = kNorth, in.vesselY = kEast;
    in.depthLabels = {{kNorth + 10, kEast - 20, "12.35", 0x00FF00}};
    QImage image;
    ComposeChartFrame(image, in, nullptr, nullptr);
    const QPoint p = in.transform.WorldToScreen(kNorth + 10, kEast - 20);
    EXPECT_EQ(image.pixel(p), QColor(0, 255, 0).rgb());
    // Without the labels, not.
    in.depthLabels.clear();
    ComposeChartFrame(image, in, nullptr, nullptr);
    EXPECT_NE(image.pixel(p), QColor(0, 255, 0).rgb());
}

TEST(ChartFrame, GuideLineAndAlarmRingsAroundTheTarget)
{
    for (double rotation : {0.0, 30.0}) {
        FrameInputs in;
        in.client = QSize(640, 480);
        in.transform = unrotated();
        in.transform.rotation = rotation;
        in.gridSpacing = 1000; // the grid out of the way
        in.vesselShown = true;
        in.vesselX = kNorth, in.vesselY = kEast;
        in.guideLine = true;
        in.targetX = kNorth + 50, in.targetY = kEast + 50;
        in.alarmRings = {40};
        QImage image;
        ComposeChartFrame(image, in, nullptr, nullptr);
        const QPoint target = in.transform.WorldToScreen(in.targetX, in.targetY);
        auto redAround = [&](QPoint c) {
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy) {
                    const QRgb q = image.pixel(c.x() + dx, c.y() + dy);
                    if (qRed(q) > 200 && qGreen(q) < 80 && qBlue(q) < 80)
                        return true;
                }
            return false;
        };
        // Somewhere on the ring's top, bottom, left or right.
        int onRing = 0;
        for (QPoint d : {QPoint(0, -40), QPoint(0, 40), QPoint(-40, 0), QPoint(40, 0)})
            onRing += redAround(target + d);
        EXPECT_GE(onRing, 2) << rotation;
        // The guide line's middle.
        const QPoint vessel = in.transform.WorldToScreen(in.vesselX, in.vesselY);
        EXPECT_TRUE(redAround((vessel + target) / 2) || redAround((vessel + target) / 2 + QPoint(2, 0)) ||
                    redAround((vessel + target) / 2 + QPoint(-2, 0)))
            << rotation;
    }
}
