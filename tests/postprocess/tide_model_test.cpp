// The tide rules in space, with stations whose levels stay constant over the time asked for.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "postprocess/tide_correction.h"

using namespace postprocess;

namespace {

TideStationTable station(double x, double y, double levelCm, double from = 0.0, double to = 1000.0)
{
    return {"", x, y, AkimaTable({from, to}, {levelCm, levelCm})};
}

double levelAt(int chosen, std::vector<TideStationTable> stations, double x, double y, double t = 500.0)
{
    TideModel model(chosen, std::move(stations));
    double level = std::nan("");
    return model.LevelAt(t, x, y, level) ? level : -9999.0;
}

TEST(TideModelTest, PlanesLinesAndTheirFallbacks)
{
    // Levels of 0 everywhere: a plane through the origin of levels is no special case.
    EXPECT_EQ(levelAt(3, {station(0, 0, 0), station(100, 0, 0), station(0, 100, 0)}, 30, 40), 0.0);
    // T = 100 + x - 2y, also outside the triangle.
    const std::vector<TideStationTable> plane = {station(0, 0, 100), station(100, 0, 200), station(0, 100, -100)};
    EXPECT_NEAR(levelAt(3, plane, 30, 40), 50.0, 1e-9);
    EXPECT_NEAR(levelAt(3, plane, -500, 700), -1800.0, 1e-9);
    // On one line (typed to the millimetre, so the differences are not exact): the two farthest apart.
    EXPECT_NEAR(levelAt(3, {station(1000.1, 2000.2, 10), station(1000.3, 2000.6, 30), station(1000.2, 2000.4, 99)},
                        1000.2 + 0.2, 2000.4 - 0.1),
                20.0, 1e-6);
    // A second station where the first stands: the first alone.
    EXPECT_EQ(levelAt(2, {station(5, 5, 70), station(5, 5, 10)}, 100, 100), 70.0);
    // A station that does not span the time is not used: the other alone.
    EXPECT_EQ(levelAt(2, {station(0, 0, 70, 600, 900), station(100, 0, 10)}, 50, 0), 10.0);
    EXPECT_EQ(levelAt(2, {station(0, 0, 70, 600, 900), station(100, 0, 10, 0, 499)}, 50, 0), -9999.0);
    // The span takes both its ends: a sounding exactly at the first or the last row is served.
    EXPECT_EQ(levelAt(1, {station(0, 0, 70, 500, 900)}, 0, 0), 70.0);
    EXPECT_EQ(levelAt(1, {station(0, 0, 70, 100, 500)}, 0, 0), 70.0);
    EXPECT_EQ(levelAt(1, {station(0, 0, 70, 100, 499.999)}, 0, 0), -9999.0);
}

TEST(TideModelTest, AlongTheLineNeverFailsNearAStation)
{
    // Points close to the perpendicular through a station lie at u = 0 (or 1) within rounding.
    std::mt19937_64 random(5);
    std::uniform_real_distribution<double> across(-0.05, 0.05), offset(-3000, 3000);
    const std::vector<TideStationTable> pair = {station(2558100.123, 434900.456, 300), station(2561234.5, 437000.25, 500)};
    TideModel model(2, pair);
    const double dx = pair[1].x - pair[0].x, dy = pair[1].y - pair[0].y, d = std::hypot(dx, dy);
    for (int k = 0; k < 100000; ++k) {
        const double a = across(random), c = offset(random);
        const double x = pair[0].x + a * dx / d - c * dy / d, y = pair[0].y + a * dy / d + c * dx / d;
        double level = 0.0;
        ASSERT_TRUE(model.LevelAt(500.0, x, y, level));
        ASSERT_NEAR(level, 300.0 + 200.0 * a / d, 1e-6) << k;
    }
}

TEST(TideModelTest, ManyStationsTakeTheNearestWithinReach)
{
    // Four near stations: the farthest is left out (its level would tilt the plane).
    const std::vector<TideStationTable> four = {station(0, 0, 100), station(100, 0, 100), station(0, 100, 100),
                                                station(-900, -900, 5000)};
    EXPECT_NEAR(levelAt(4, four, 10, 10), 100.0, 1e-9);
    // Exactly at 200 km stays a candidate and can be chosen.
    EXPECT_NEAR(levelAt(4, {station(-1000, 0, 100), station(200000, 0, 300), station(0, 250000, 7),
                            station(0, -250000, 7)},
                        0, 0),
                100.0 + 200.0 * 1000.0 / 201000.0, 1e-9);
    // None within reach: the nearest three all the same.
    EXPECT_NEAR(levelAt(4, {station(300000, 0, 100), station(300000, 100, 100), station(300100, 0, 200),
                            station(900000, 0, 9999)},
                        0, 0),
                100.0 - 300000.0, 1e-6);
}

} // namespace
