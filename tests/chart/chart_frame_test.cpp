// Whole frames of a known layer: grid labels at the edges, scale bar, vessel and the locked-line
// highlight where the view transform puts them.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>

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
    in.vesselOutline = {{kNorth, kEast - 10, kNorth, kEast + 20}};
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
