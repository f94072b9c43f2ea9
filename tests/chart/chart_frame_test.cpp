// Whole frames of a known layer: grid labels at the edges, scale bar, vessel and the locked-line
// highlight where the view transform puts them.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <cmath>
#include <string>

#include "chart/chart_frame.h"
#include "chart/graph_control.h"

using namespace chart;

namespace {

constexpr double kNorth = 3400000.0, kEast = 500000.0;
const QSize kClient(640, 480);

ViewTransform transformAt(double rotation)
{
    ViewTransform t;
    t.scale = 0.5;
    t.rotation = rotation;
    t.originX = kNorth, t.originY = kEast;
    t.screenX = 320, t.screenY = 240;
    return t;
}

FrameInputs inputsAt(double rotation)
{
    FrameInputs in;
    in.client = kClient;
    in.transform = transformAt(rotation);
    in.gridSpacing = 50;
    in.labelPixels = 100;
    in.vesselShown = true;
    in.vesselX = kNorth, in.vesselY = kEast;
    // A heading of 90: the hull's centre line runs east from the reference point.
    in.vessel.outline = {{kNorth, kEast - 10, kNorth, kEast + 20}};
    in.vessel.gps1Point.x = kNorth, in.vessel.gps1Point.y = kEast;
    in.lockKind = 1;
    in.lockStart.x = kNorth - 40, in.lockStart.y = kEast - 60;
    in.lockEnd.x = kNorth - 40, in.lockEnd.y = kEast + 60;
    return in;
}

bool isRed(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
}

// A red pixel at p or next to it (a thin line's pixels are rounded, the expected point truncated).
bool redNear(const QImage& image, QPoint p)
{
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (isRed(image.pixel(p.x() + dx, p.y() + dy)))
                return true;
    return false;
}

} // namespace

TEST(ChartFrame, GridLabelsSitAtTheLeftAndBottomEdges)
{
    const int h = kClient.height();
    // At quarter turns the labels of the lines across the window sit on the left edge, those of
    // the lines along it on the bottom edge: north labels on the left at 0 and 180 degrees, at the
    // bottom at 90 and 270.
    for (double rotation : {0.0, 90.0, 180.0, 270.0}) {
        int north = 0, east = 0;
        for (const GridLabel& l : GridLabels(transformAt(rotation), kClient, 50)) {
            const bool acrossWindow = l.north == (rotation == 0.0 || rotation == 180.0);
            if (acrossWindow)
                EXPECT_TRUE(l.at.x() == 0 && l.at.y() >= 0 && l.at.y() <= h)
                    << rotation << " " << l.text << " at " << l.at.x() << "," << l.at.y();
            else
                EXPECT_TRUE(l.at.y() == h && l.at.x() >= 0 && l.at.x() <= kClient.width())
                    << rotation << " " << l.text << " at " << l.at.x() << "," << l.at.y();
            (l.north ? north : east) += 1;
        }
        EXPECT_GE(north, 4) << rotation;
        EXPECT_GE(east, 4) << rotation;
    }
    // Turned by 30 degrees: each label at the lower end of its line's visible piece, on the left or
    // the bottom edge; only a line that leaves by the right edge has it at its top end.
    for (double rotation : {30.0, -30.0}) {
        int leftOrBottom = 0;
        for (const GridLabel& l : GridLabels(transformAt(rotation), kClient, 50)) {
            const bool low = (l.at.x() == 0) != (l.at.y() == h);
            EXPECT_TRUE(low || l.at.y() == 0) << rotation << " " << l.text << " at " << l.at.x() << "," << l.at.y();
            leftOrBottom += low;
        }
        EXPECT_GE(leftOrBottom, 10) << rotation;
    }
    // The label of the northing through the origin sits where that line meets the left edge.
    const auto labels = GridLabels(transformAt(0), kClient, 50);
    const auto it = std::find_if(labels.begin(), labels.end(), [](const GridLabel& l) { return l.text == "3400000N"; });
    ASSERT_NE(it, labels.end());
    EXPECT_EQ(it->at, QPoint(0, transformAt(0).WorldToScreen(kNorth, kEast).y()));
    // Below a metre the labels carry two decimals, from a metre on none.
    EXPECT_EQ(GridLabels(transformAt(0), kClient, 0.5).front().text.substr(7), ".00N");
    EXPECT_EQ(GridLabels(transformAt(0), kClient, 5).front().text.find('.'), std::string::npos);
}

TEST(ChartFrame, OverlaysAtTheirScreenPositions)
{
    for (double rotation : {0.0, 30.0}) {
        const FrameInputs in = inputsAt(rotation);
        QImage image;
        ComposeChartFrame(image, in, nullptr, nullptr);
        ASSERT_EQ(image.size(), kClient);
        const ViewTransform& t = in.transform;
        // The locked line, thick and red, through its midpoint.
        const QPoint lockMid = t.WorldToScreen(kNorth - 40, kEast);
        EXPECT_TRUE(redNear(image, lockMid)) << rotation;
        // The vessel outline (red) a few metres ahead of the reference point, heading east.
        const QPoint bow = t.WorldToScreen(kNorth, kEast + 10);
        EXPECT_TRUE(redNear(image, bow)) << rotation;
        // The measuring point's square corner.
        const QPoint p = t.WorldToScreen(kNorth, kEast);
        EXPECT_EQ(image.pixel(p.x() - 4, p.y()), QColor(0, 200, 255).rgb()) << rotation;
        // The scale bar's bracket in the lower right corner (blue).
        EXPECT_EQ(image.pixel(kClient.width() - 45, kClient.height() - 14), QColor(0, 0, 255).rgb()) << rotation;
    }
    // Nothing locked: no highlight.
    FrameInputs in = inputsAt(0);
    in.lockKind = 0;
    QImage image;
    ComposeChartFrame(image, in, nullptr, nullptr);
    EXPECT_FALSE(redNear(image, in.transform.WorldToScreen(kNorth - 40, kEast)));
}

// A rotated chart draws the layer itself; its survey points follow the same switches as the
// background render of an unrotated one: the track line and the track points.
TEST(ChartFrame, RotatedChartFollowsTheTrackSwitches)
{
    auto point = [](double x, double y, std::int32_t kind) {
        SurveyPoint p;
        p.x = x, p.y = y, p.kind = kind, p.solution = "固定解";
        return p;
    };
    CLayer layer;
    layer.m_points.m_points.Append(std::vector<SurveyPoint>{point(kNorth, kEast - 40, kSurveyPoint),
                                                            point(kNorth + 30, kEast, kTrackPoint),
                                                            point(kNorth, kEast + 40, kSurveyPoint)});
    FrameInputs in;
    in.client = kClient;
    in.transform = transformAt(30);
    in.showGrid = false;
    in.layer.showPtNames = false;
    const QPoint midway = in.transform.WorldToScreen(kNorth, kEast);
    const QPoint trackPoint = in.transform.WorldToScreen(kNorth + 30, kEast);
    auto inkNear = [](const QImage& image, QPoint p) {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (image.pixel(p.x() + dx, p.y() + dy) == qRgb(0, 0, 0))
                    return true;
        return false;
    };
    for (const bool line : {false, true})
        for (const bool track : {false, true}) {
            in.layer.showTrackLine = line, in.layer.showTrack = track;
            QImage image;
            ComposeChartFrame(image, in, &layer, nullptr);
            EXPECT_EQ(inkNear(image, midway), line) << "track line " << line;
            EXPECT_EQ(inkNear(image, trackPoint), track) << "track points " << track;
        }
}

// The vessel's marks in their colours at their pixels: anchors, the first receiver's antenna
// circle, its measuring point's square with the survey circle, the second receiver's pair only
// while it is shown. A circle is drawn from its rightmost corner round, so (r, 0) and (0, -r) from
// the centre are on it.
TEST(ChartFrame, VesselMarksInTheirColours)
{
    auto at = [](double x, double y) {
        XY p;
        p.x = x, p.y = y;
        return p;
    };
    FrameInputs in;
    in.client = kClient;
    in.transform = transformAt(0);
    in.gridSpacing = 1000; // the grid out of the way
    in.vesselShown = true;
    in.vessel.outline = {{kNorth + 30, kEast - 10, kNorth + 30, kEast + 20}};
    in.vessel.anchors = {at(kNorth + 10, kEast - 10)};
    in.vessel.gps1Antenna = at(kNorth - 10, kEast + 10);
    in.vessel.gps1Point = at(kNorth, kEast);
    in.vessel.circleRadius = 15; // 30 pixels at 0.5 m per pixel
    in.vessel.gps2Shown = true;
    in.vessel.gps2Antenna = at(kNorth + 20, kEast + 20);
    in.vessel.gps2Point = at(kNorth - 20, kEast - 20);
    const ViewTransform& t = in.transform;
    auto pixel = [&t](const XY& p) { return t.WorldToScreen(p.x, p.y); };
    const QPoint point = pixel(in.vessel.gps1Point);
    const struct {
        const char* what;
        QPoint at;
        QColor colour;
    } marks[] = {
        {"outline", t.WorldToScreen(kNorth + 30, kEast), QColor(255, 0, 0)},
        {"anchor", pixel(in.vessel.anchors[0]) + QPoint(7, 0), QColor(0, 255, 0)},
        {"GPS1 antenna", pixel(in.vessel.gps1Antenna) + QPoint(7, 0), QColor(0, 0, 255)},
        {"measuring point", point + QPoint(-4, 0), QColor(0, 200, 255)},
        {"survey circle", point + QPoint(30, 0), QColor(0, 200, 255)},
        {"survey circle top", point + QPoint(0, -30), QColor(0, 200, 255)},
        {"GPS2 antenna", pixel(in.vessel.gps2Antenna) + QPoint(6, 0), QColor(0, 0, 200)},
        {"GPS2 measuring point", pixel(in.vessel.gps2Point) + QPoint(-4, 0), QColor(0, 155, 155)},
    };
    QImage image;
    ComposeChartFrame(image, in, nullptr, nullptr);
    QDir().mkpath(QStringLiteral(SURVEY_SCREENSHOT_DIR));
    image.save(QStringLiteral(SURVEY_SCREENSHOT_DIR "/vessel_marks.png"));
    for (const auto& m : marks)
        EXPECT_EQ(QColor(image.pixel(m.at)), m.colour) << m.what;

    // The second receiver hidden, the circle switched off: none of their marks.
    in.vessel.gps2Shown = false;
    in.vessel.circleRadius = 0;
    ComposeChartFrame(image, in, nullptr, nullptr);
    for (const auto& m : marks) {
        const bool gone = std::string(m.what).find("GPS2") == 0 || std::string(m.what).find("survey") == 0;
        EXPECT_EQ(QColor(image.pixel(m.at)) == m.colour, !gone) << m.what;
    }
    // A radius that is no number, or one far beyond any window, draws no circle.
    for (double radius : {std::nan(""), 1e12, -5.0}) {
        in.vessel.circleRadius = radius;
        ComposeChartFrame(image, in, nullptr, nullptr);
        EXPECT_NE(QColor(image.pixel(point + QPoint(30, 0))), QColor(0, 200, 255)) << radius;
    }
}
