#include <gtest/gtest.h>

#include <QImage>
#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "chart/entity_drawing.h"
#include "chart/layer_renderer.h"
#include "chart/point_batch.h"
#include "vector_paths.h"

using namespace chart;

namespace {

// A 200 x 100 image over 200 m east by 100 m north: a point at (col, row) lands on the pixel
// (ceil(col), ceil(row)).
constexpr int kWidth = 200, kHeight = 100;
const ImageExtent kExtent{1.0, {0.0, 0.0, double(kHeight), double(kWidth)}};

const char* const kFixed = "固定解";
const char* const kFloat = "浮点解";
const char* const kSingle = "单点解";

SurveyPoint at(double col, double row, const char* solution = kFixed, std::int32_t kind = kSurveyPoint,
               std::string name = {})
{
    SurveyPoint p;
    p.x = kHeight - row, p.y = col;
    p.solution = solution, p.kind = kind, p.name = std::move(name);
    return p;
}

// A wandering track of small steps (about a third of a pixel) that runs over the image's edges,
// with every kind of change between neighbours: colour, kind, name. Longer than a storage block.
std::vector<SurveyPoint> wanderingTrack(bool named)
{
    std::mt19937 rng(14);
    std::uniform_real_distribution<double> step(-0.3, 0.5), unit(0.0, 1.0);
    const char* const solutions[] = {kFixed, kFloat, kSingle, "无效解"};
    std::vector<SurveyPoint> points;
    double col = -3, row = 40;
    for (int i = 0; i < 3000; ++i) {
        col += step(rng), row += step(rng) * 0.5;
        if (col > kWidth + 5)
            col = -5; // off the right edge, back in at the left
        if (row > kHeight + 3)
            row = -3;
        const double r = unit(rng);
        const std::int32_t kind = r < 0.1 ? kTrackPoint : r < 0.13 ? 2 : kSurveyPoint;
        const char* solution = unit(rng) < 0.9 ? kFixed : solutions[i % 4];
        points.push_back(at(col, row, solution, kind, named && i % 7 == 0 ? "P" + std::to_string(i) : ""));
    }
    return points;
}

QImage render(PointWalk walk, const RenderSettings& settings, const std::vector<SurveyPoint>& points)
{
    CLayer layer;
    layer.m_points.m_points.Append(std::vector<SurveyPoint>(points));
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    CLayerRenderer(walk).RenderAll(image, kExtent, layer, settings, true, [] { return true; });
    return image;
}

const char* walkName(PointWalk walk)
{
    switch (walk) {
    case PointWalk::kBatched: return "batched";
    case PointWalk::kByDensity: return "by density";
    case PointWalk::kEachPoint: break;
    }
    return "each point";
}

int differingPixels(const QImage& a, const QImage& b)
{
    int differing = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            differing += a.pixel(x, y) != b.pixel(x, y);
    return differing;
}

} // namespace

// The batched walk leaves out points that would change nothing; what it draws on every vector path
// must be what the point-by-point walk draws on the plain path, wherever neighbouring points differ
// in any way the marks show.
class ChartPointsWalk : public charttest::OnEachVectorPath {};
INSTANTIATE_ON_EACH_VECTOR_PATH(ChartPointsWalk);

TEST_P(ChartPointsWalk, BatchedDrawsWhatEachPointDraws)
{
    RenderSettings plain;
    plain.showPtNames = false;
    RenderSettings joined = plain;
    joined.showTrackLine = true;
    RenderSettings named = joined;
    named.showPtNames = true;
    RenderSettings thinned = joined;
    thinned.filter = true;
    RenderSettings circles = joined;
    circles.displayCircle = true, circles.circleRadius = 4;
    RenderSettings noTrack = joined;
    noTrack.showTrack = false;

    const struct {
        const char* name;
        RenderSettings settings;
        std::vector<SurveyPoint> points;
    } cases[] = {
        {"colour changes on one pixel", plain,
         {at(50.2, 50.2), at(50.4, 50.3, kFloat), at(50.6, 50.4), at(50.7, 50.5), at(50.9, 50.6, kSingle)}},
        {"kinds alternate on one pixel", joined,
         {at(60.2, 30.2), at(60.3, 30.3, kFixed, kTrackPoint), at(60.4, 30.4), at(60.5, 30.5, kFixed, kTrackPoint),
          at(60.6, 30.6, kFixed, 2), at(60.7, 30.7)}},
        {"a point leaves the image and comes back to its pixel", joined,
         {at(10.2, 10.2), at(10.4, 10.4), at(-30, 10.4), at(10.3, 10.3), at(10.5, 10.5), at(10.6, 10.6)}},
        {"the track crosses the image between points outside it", joined,
         {at(-5, 50), at(-5, 50), at(250, 60), at(250, 60), at(-5, 70)}},
        {"the first point of a run shares the pixel of the last one before it", joined,
         {at(20.2, 20.2), at(21.5, 20.5), at(20.6, 20.6), at(20.8, 20.8)}},
        {"names on one pixel", named,
         {at(80.2, 40.2, kFixed, kSurveyPoint, "A"), at(80.4, 40.4, kFixed, kSurveyPoint, "B"),
          at(80.6, 40.6, kFloat, kSurveyPoint, "C"), at(80.8, 40.8, kFixed, kSurveyPoint, "D")}},
        {"steps of several pixels", joined,
         {at(40.5, 50.5), at(45.2, 52.1), at(46.1, 52.9), at(52.7, 60.3), at(53.4, 60.8), at(60.2, 49.6)}},
        {"on the image's edges", joined,
         {at(-0.9, -0.9), at(-0.5, -0.5), at(0, 0), at(-1, 5), at(199, 99), at(198.5, 98.5), at(199.5, 99.5)}},
        {"wandering track", plain, wanderingTrack(false)},
        {"wandering track joined", joined, wanderingTrack(false)},
        {"wandering track with names", named, wanderingTrack(true)},
        {"wandering track thinned", thinned, wanderingTrack(true)},
        {"wandering track in circles", circles, wanderingTrack(false)},
        {"wandering track without track points", noTrack, wanderingTrack(false)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QImage each;
        {
            const charttest::VectorPathScope plainPath(VectorWidth::kScalar);
            each = render(PointWalk::kEachPoint, c.settings, c.points);
        }
        QImage blank(kWidth, kHeight, QImage::Format_RGB32);
        blank.fill(ColourOf(c.settings.background));
        EXPECT_NE(each, blank) << "draws nothing to compare";
        for (const PointWalk walk : {PointWalk::kBatched, PointWalk::kByDensity, PointWalk::kEachPoint}) {
            EXPECT_EQ(differingPixels(render(walk, c.settings, c.points), each), 0) << walkName(walk);
        }
    }
}

// Every vector width keeps the same points at the same pixels as the plain loop, across batches
// (the point before a batch is the last of the one before) and on every lane of a group of eight.
class ChartPointBatch : public charttest::OnEachVectorPath {};
INSTANTIATE_ON_EACH_VECTOR_PATH(ChartPointBatch);

TEST_P(ChartPointBatch, EveryVectorWidthKeepsWhatThePlainLoopKeeps)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> step(-0.4, 0.6), unit(0.0, 1.0);
    std::vector<TrackVertex> track;
    double col = -2, row = 3;
    for (int i = 0; i < 5000; ++i) {
        col += step(rng), row += step(rng) * 0.3;
        if (col > kWidth + 2)
            col = -2;
        if (row > kHeight + 2)
            row = -2;
        const double r = unit(rng);
        track.push_back({kHeight - row, col, r < 0.05 ? ColorRef(0xFF0000) : ColorRef(0),
                         r > 0.9 ? kTrackPoint : kSurveyPoint});
        if (i % 300 == 0) // exactly on a pixel's edge, where the ceiling stays
            track.back().y = std::floor(track.back().y);
        // Beyond the integers on either side, and not a number: outside, whatever the rounding.
        const double far[] = {1e12, -1e12, std::numeric_limits<double>::quiet_NaN()};
        if (i % 400 == 200)
            track.back().y = far[i / 400 % 3];
        if (i % 700 == 350)
            track.back().x = far[i / 700 % 3];
    }
    const PixelMapping mapping{0.0, double(kHeight), 1.0, 1.0, kWidth - 1.0, kHeight - 1.0, kWidth};
    // Batches of every length from 1 to the largest, so the groups of eight start on any lane.
    auto keptBy = [&](VectorWidth width) {
        PointBatch batch(width);
        std::vector<std::array<std::int32_t, 3>> kept;
        for (std::size_t first = 0, n = 1; first < track.size(); first += n, n = n % PointBatch::kSize + 1) {
            n = std::min(n, track.size() - first);
            const std::size_t count = batch.Map(mapping, track.data() + first, n);
            for (std::size_t k = 0; k < count; ++k)
                kept.push_back({batch.x[k], batch.y[k], std::int32_t(first) + batch.index[k]});
        }
        return kept;
    };
    const auto plain = keptBy(VectorWidth::kScalar);
    ASSERT_GT(plain.size(), 1000u);
    ASSERT_LT(plain.size(), 4000u) << "the track should share pixels";
    EXPECT_EQ(keptBy(GetParam()), plain);
}

namespace {

// A track whose second storage block is a pile of points with the box [col0, col1] x [row0, row1]
// (its corners among them, colours and kinds changing in runs), between a lead-in that crosses the
// image's right edge and a way out.
std::vector<SurveyPoint> pileTrack(double col0, double row0, double col1, double row1)
{
    const std::size_t block = SurveyPointStore::kChunkSize;
    std::vector<SurveyPoint> points;
    for (std::size_t i = 0; i < block; ++i)
        points.push_back(at(150 + 0.06 * double(i), 80.5 - 0.02 * double(i), i % 50 == 0 ? kFloat : kFixed,
                            i % 10 == 9 ? kTrackPoint : kSurveyPoint));
    const char* const solutions[] = {kFixed, kFloat, kSingle};
    const double mid = (col0 + col1) / 2, middle = (row0 + row1) / 2;
    const double cols[] = {col0, col1, col0, col1, mid}, rows[] = {row0, row1, row1, row0, middle};
    for (std::size_t i = 0; i < block; ++i) {
        const std::int32_t kind = i % 11 == 5 ? kTrackPoint : i % 13 == 7 ? 2 : kSurveyPoint;
        points.push_back(at(cols[i % 5], rows[i % 5], solutions[i / 7 % 3], kind, "N" + std::to_string(i)));
    }
    points.push_back(at(30.4, 30.4));
    points.push_back(at(31.4, 30.6, kFloat));
    return points;
}

} // namespace

// A storage block whose points all land on one pixel is drawn without mapping each point; blocks
// that reach a second pixel, even by a point on a pixel's edge, or leave the image are walked. The
// picture stays that of the point-by-point walk on the plain path.
TEST_P(ChartPointsWalk, BlocksOnOnePixelDrawWhatEachPointDraws)
{
    RenderSettings joined;
    joined.showPtNames = false, joined.showTrackLine = true;
    RenderSettings thinnedNamed = joined;
    thinnedNamed.filter = true, thinnedNamed.showPtNames = true;
    RenderSettings circlesNamed = joined;
    circlesNamed.displayCircle = true, circlesNamed.circleRadius = 3, circlesNamed.showPtNames = true;
    circlesNamed.showTrack = false;

    const struct {
        const char* name;
        double col0, row0, col1, row1;
    } piles[] = {
        {"inside one pixel", 40.2, 60.2, 40.9, 60.7},
        {"one pixel up to its right and bottom edges", 40.5, 60.5, 41.0, 61.0},
        {"all on one pixel's corner", 40.0, 60.0, 40.0, 60.0},
        {"one pixel wide, points on both edges", 40.0, 60.5, 41.0, 60.8},
        {"one pixel high, points on both edges", 40.5, 60.0, 40.7, 61.0},
        {"two pixels wide and high", 40.0, 60.0, 42.0, 61.0},
        {"on the image's first pixel", -0.5, -0.5, 0.0, 0.0},
        {"partly left of the image", -1.0, 10.2, -0.5, 10.7},
        {"on the image's last pixel", 198.5, 98.5, 199.0, 99.0},
        {"partly right of the image", 199.0, 98.5, 199.5, 99.0},
    };
    for (const auto& pile : piles) {
        const std::vector<SurveyPoint> points = pileTrack(pile.col0, pile.row0, pile.col1, pile.row1);
        for (const RenderSettings& settings : {joined, thinnedNamed, circlesNamed}) {
            SCOPED_TRACE(std::string(pile.name) + (settings.filter ? ", thinned" : "") +
                         (settings.displayCircle ? ", circles" : ""));
            QImage each;
            {
                const charttest::VectorPathScope plainPath(VectorWidth::kScalar);
                each = render(PointWalk::kEachPoint, settings, points);
            }
            for (const PointWalk walk : {PointWalk::kBatched, PointWalk::kByDensity}) {
                EXPECT_EQ(differingPixels(render(walk, settings, points), each), 0) << walkName(walk);
            }
        }
    }
}
