/*
 * Checks the offset rule and the layouts built on it, parallel lines and channels, against
 * hand-worked numbers and against geometric properties on seeded random axes. x runs north and y
 * east, so the left of an axis along +x has negative y. OffsetToSide and ChannelLayout may delete
 * points from the axis they are handed, so the tests keep the input in a variable and look at it
 * again after the call. ChannelLayout returns its polylines in a fixed order, the axis if asked
 * for, then the two boundaries, then the two inner edges, and the tests index by that order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "layout_test_support.h"
#include "planning/channel_layout.h"
#include "planning/offset_polyline.h"

using namespace planning;

namespace {

// This colour must come back on the L and R lines and on the cross lines, while the Center line
// and the channel boundaries are expected in fixed colours of their own.
const LayoutStyle kStyle{0x00FF00};

} // namespace

TEST(OffsetRule, WorkedCases)
{
    // pointsLeft is how many points the input still has after the call. In the hairpin the legs
    // are 100 long with a rise of 5, so a mitre at distance 10 sits about 400.25 beyond the bend:
    // the outer side reaches x = 500.25, while the inner side would have to go back further than
    // either leg is long, so the bend goes and the remaining axis (0,0)-(0,5) is offset to x =
    // -10.
    struct Case {
        const char* name;
        std::vector<XY> base;
        double d;
        Side side;
        std::vector<XY> want;
        std::size_t pointsLeft;
    } cases[] = {
        {"straight two points, left", Pts({{0, 0}, {100, 0}}), 10, Side::kLeft, Pts({{0, -10}, {100, -10}}), 2},
        {"outer mitre 10*sqrt2 from the bend", Pts({{0, 0}, {100, 0}, {100, 100}}), 10, Side::kLeft,
         Pts({{0, -10}, {110, -10}, {110, 100}}), 3},
        {"inner bend", Pts({{0, 0}, {100, 0}, {100, 100}}), 10, Side::kRight, Pts({{0, 10}, {90, 10}, {90, 100}}), 3},
        {"hairpin inner side loses the bend", Pts({{0, 0}, {100, 0}, {0, 5}}), 10, Side::kRight,
         Pts({{-10, 0}, {-10, 5}}), 2},
        {"hairpin outer mitre is not limited", Pts({{0, 0}, {100, 0}, {0, 5}}), 10, Side::kLeft,
         Pts({{0, -10}, {500.25, -10}, {0.499, 14.988}}), 3},
        // The straight-on point is deleted rather than standing in for the next one.
        {"three collinear points", Pts({{0, 0}, {50, 0}, {100, 0}}), 10, Side::kLeft, Pts({{0, -10}, {100, -10}}), 2},
        {"collinear then a bend", Pts({{0, 0}, {50, 0}, {100, 0}, {100, 100}}), 10, Side::kLeft,
         Pts({{0, -10}, {110, -10}, {110, 100}}), 3},
        {"straight back on itself", Pts({{0, 0}, {100, 0}, {40, 0}}), 10, Side::kLeft, Pts({{0, -10}, {40, -10}}), 2},
        {"repeated points", Pts({{0, 0}, {0, 0}, {100, 0}, {100, 0}}), 10, Side::kLeft, Pts({{0, -10}, {100, -10}}), 2},
    };
    // The cases are const and OffsetToSide changes its argument, so each one works on a copy. The
    // tolerance is 1e-3 because the hairpin's expected corner is written to three decimals.
    for (const auto& c : cases) {
        std::vector<XY> points = c.base;
        ExpectPoints(OffsetToSide(points, c.d, c.side), c.want, 1e-3, c.name);
        EXPECT_EQ(points.size(), c.pointsLeft) << c.name;
    }
}

TEST(OffsetRule, BothSidesStayPairedWithTheAxis)
{
    // The fixed seed makes every run see the same axes. Turns of up to 2.6 rad, about 149 degrees,
    // and segments down to 1 long against an offset of 20 give many bends that a side cannot hold.
    std::mt19937 rng(4);
    std::uniform_real_distribution<double> turn(-2.6, 2.6), length(1.0, 60.0);
    for (int i = 0; i < 500; ++i) {
        std::vector<XY> axis;
        double x = 0, y = 0, a = 0;
        // The axes have 2 to 10 points, the count cycling with i.
        for (int k = 0; k < 2 + i % 9; ++k) {
            axis.push_back(XY{{}, x, y, 0});
            a += turn(rng);
            const double l = length(rng);
            x += l * std::cos(a), y += l * std::sin(a);
        }
        // The sizes are compared with the axis as it stands after the call, so a point missing
        // from one side must be missing from the other side and from the axis too. These checks
        // are fatal because the loop below indexes all three with one k.
        const OffsetSides band = OffsetBothSides(axis, 20);
        ASSERT_EQ(band.left.size(), axis.size());
        ASSERT_EQ(band.right.size(), axis.size());
        for (std::size_t k = 0; k < axis.size(); ++k) {
            // The two sides are mirror images through their axis point.
            EXPECT_NEAR(band.left[k].x + band.right[k].x, 2 * axis[k].x, 1e-6);
            // For example, at distance 10 the right-angle bend at (100,0) gives (110,-10) on the
            // left and (90,10) on the right, which add up to (200,0).
            EXPECT_NEAR(band.left[k].y + band.right[k].y, 2 * axis[k].y, 1e-6);
            ASSERT_TRUE(std::isfinite(band.left[k].x) && std::isfinite(band.left[k].y));
        }
    }
}

TEST(ParallelLayout, NamesCountsAndSpacing)
{
    // The fields are the base, the spacing 10, two lines on the left, one on the right, and
    // whether to draw the base. Line k of a side lies k spacings out, so L2 is at y = -20.
    ParallelInput in{Pts({{0, 0}, {100, 0}}), 10, 2, 1, true};
    auto out = ParallelLayout(in, kStyle);
    ASSERT_EQ(out.polylines.size(), 4u);
    const struct {
        const char* name;
        double y;
        chart::ColorRef colour;
    } want[] = {{"Center", 0, 0xFFC0C0}, {"L1", -10, 0x00FF00}, {"L2", -20, 0x00FF00}, {"R1", 10, 0x00FF00}};
    // The order is part of the contract here: base first, then the left lines outwards, then the
    // right ones.
    for (std::size_t i = 0; i < 4; ++i) {
        const auto& p = *out.polylines[i];
        EXPECT_EQ(p.name, want[i].name);
        EXPECT_EQ(p.penColour, want[i].colour);
        EXPECT_EQ(p.penWidth, 1);
        ExpectPoints(p.vertices, Pts({{0, want[i].y}, {100, want[i].y}}), 1e-9, want[i].name);
    }
    // A negative count works by its size here, so -3 still gives L1 to L3. StraightParallelLayout
    // and PolylineParallelLayout differ, as a negative count adds nothing there.
    in.leftCount = -3;
    in.rightCount = 0;
    in.drawBase = false;
    out = ParallelLayout(in, kStyle);
    ASSERT_EQ(out.polylines.size(), 3u);
    EXPECT_EQ(out.polylines[2]->name, "L3");
    EXPECT_EQ(CountParallelLayout(in), 3u);
    // With both counts at zero the base is still drawn on its own.
    in.leftCount = 0;
    in.drawBase = true;
    out = ParallelLayout(in, kStyle);
    ASSERT_EQ(out.polylines.size(), 1u);
    EXPECT_EQ(out.polylines[0]->name, "Center");
}

TEST(ChannelLayout, StraightHundredMetres)
{
    // The inner edges are 20 apart and the boundaries 40, so they lie 10 and 20 from the axis; the
    // cross lines are 10 apart.
    ChannelInput in{Pts({{0, 0}, {100, 0}}), 20, 40, 10, true};
    const auto out = ChannelLayout(in, 0, kStyle);
    ASSERT_EQ(out.polylines.size(), 5u);
    const char* names[] = {"0", "CHANNEL-31-40.000", "CHANNEL-32-40.000", "1", "3"};
    const double offsets[] = {0, -20, 20, -10, 10};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(out.polylines[i]->name, names[i]);
        ExpectPoints(out.polylines[i]->vertices, Pts({{0, offsets[i]}, {100, offsets[i]}}), 1e-9, names[i]);
    }
    EXPECT_EQ(out.polylines[1]->penStyle, 2);
    EXPECT_EQ(out.polylines[1]->penColour, 0xFF0000u);
    // Stations at 0, 10 and so on up to 100 make eleven lines, since both ends get one. Numbering
    // starts at C000.
    ASSERT_EQ(out.lines.size(), 11u);
    for (int i = 0; i <= 10; ++i) {
        const auto& l = out.lines[std::size_t(i)];
        char name[16];
        std::snprintf(name, sizeof name, "C%03d", i);
        EXPECT_EQ(l.name, name);
        EXPECT_NEAR(l.start.x, 10.0 * i, 1e-9) << name;
        EXPECT_NEAR(l.start.y, -20, 1e-9) << name << " runs from left to right";
        EXPECT_NEAR(l.end.y, 20, 1e-9) << name;
        EXPECT_EQ(l.penColour, 0x00FF00u);
    }
    // The count is taken before building, so it may lie above the 5 polylines and 11 lines really
    // made but must not fall below them.
    EXPECT_GE(CountChannelLayout(in), 5u + 11u);
}

TEST(ChannelLayout, BoundaryNamesCountTheLayersPolylines)
{
    // The number before the side digit is the layer's polyline count once both boundaries are in:
    // existing polylines, plus one for a drawn axis, plus two. So 0 + 1 + 2 gives 31 and 32, no
    // axis gives 21 and 22, and 7 + 1 + 2 gives 101 and 102. The width is written with three
    // decimals, so 12.3456 becomes 12.346.
    struct Case {
        bool drawAxis;
        std::size_t existing;
        double width;
        const char* left;
        const char* right;
    } cases[] = {{true, 0, 40, "CHANNEL-31-40.000", "CHANNEL-32-40.000"},
                 {false, 0, 40, "CHANNEL-21-40.000", "CHANNEL-22-40.000"},
                 {true, 7, 12.3456, "CHANNEL-101-12.346", "CHANNEL-102-12.346"}};
    for (const auto& c : cases) {
        ChannelInput in{Pts({{0, 0}, {100, 0}}), 20, c.width, 10, c.drawAxis};
        const auto out = ChannelLayout(in, c.existing, kStyle);
        // Without a drawn axis the left boundary moves up to index 0.
        const std::size_t first = c.drawAxis ? 1 : 0;
        EXPECT_EQ(out.polylines[first]->name, c.left);
        EXPECT_EQ(out.polylines[first + 1]->name, c.right);
    }
}

TEST(ChannelLayout, CollinearAxisKeepsEdgesFullLength)
{
    // The straight-on point (50,0) is deleted from the caller's axis too, which is why in.axis is
    // read after the call. With no axis drawn, the inner edges are at indices 2 and 3.
    ChannelInput in{Pts({{0, 0}, {50, 0}, {100, 0}}), 20, 40, 10, false};
    const auto out = ChannelLayout(in, 0, kStyle);
    ASSERT_EQ(out.polylines.size(), 4u);
    EXPECT_EQ(in.axis.size(), 2u);
    ExpectPoints(out.polylines[2]->vertices, Pts({{0, -10}, {100, -10}}), 1e-9, "left edge");
    ExpectPoints(out.polylines[3]->vertices, Pts({{0, 10}, {100, 10}}), 1e-9, "right edge");
    ASSERT_EQ(out.lines.size(), 11u);
    EXPECT_NEAR(out.lines.back().start.x, 100, 1e-9);
}

TEST(ChannelLayout, SharpTurnDropsTheBendFromEverything)
{
    // The right side cannot hold this bend, and the sides must stay paired, so the left side and
    // the axis lose it as well. What is left runs along +y, whose left is +x, so the left edge
    // lies at x = 10.
    ChannelInput in{Pts({{0, 0}, {100, 0}, {0, 5}}), 20, 40, 10, false};
    const auto out = ChannelLayout(in, 0, kStyle);
    ExpectPoints(in.axis, Pts({{0, 0}, {0, 5}}), 0, "axis");
    // No axis is drawn, so these four are the two boundaries and the two inner edges.
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(out.polylines[i]->vertices.size(), 2u);
    ExpectPoints(out.polylines[2]->vertices, Pts({{10, 0}, {10, 5}}), 1e-9, "left edge follows the short axis");
}

// Every cross line is square to its segment and ends on the outline of the band (the boundaries
// and the cells' mitre edges); they follow one another along the axis.
TEST(ChannelLayout, CrossLinesEndOnTheBand)
{
    // Turns stay within 0.7 rad and segments are at least 40 long. An inner mitre then takes at
    // most 20 * tan(0.35), about 7.3, off each end of a segment, so the bends are kept and
    // neighbouring mitres do not cross.
    std::mt19937 rng(77);
    std::uniform_real_distribution<double> turn(-0.7, 0.7), length(40.0, 150.0);
    // Distance from p to the segment a-b. Clamping t keeps the foot point between the ends, and a
    // segment of no length counts as the point a.
    auto distance = [](const XY& p, const XY& a, const XY& b) {
        const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
        const double t = l2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0, 1.0) : 0.0;
        return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
    };
    for (int i = 0; i < 100; ++i) {
        // The spacing runs through 3 to 9 and the axes have 2 to 7 points. The axis is not drawn,
        // so polylines 0 and 1 are the boundaries.
        ChannelInput in{{}, 20, 40, 3.0 + i % 7, false};
        double x = 0, y = 0, a = turn(rng) * 4;
        for (int k = 0; k < 2 + i % 6; ++k) {
            in.axis.push_back(XY{{}, x, y, 0});
            a += turn(rng);
            const double l = length(rng);
            x += l * std::cos(a), y += l * std::sin(a);
        }
        const auto out = ChannelLayout(in, 0, kStyle);
        const auto& lb = out.polylines[0]->vertices;
        const auto& rb = out.polylines[1]->vertices;
        ASSERT_EQ(lb.size(), in.axis.size());
        // Takes the nearest of all outline pieces: the join between the two boundaries at each
        // axis point, and the stretch of each boundary to the next point, which the last point
        // lacks.
        auto onBand = [&](const XY& p) {
            double best = 1e300;
            for (std::size_t k = 0; k < lb.size(); ++k) {
                best = std::min(best, distance(p, lb[k], rb[k]));
                if (k + 1 < lb.size())
                    best = std::min({best, distance(p, lb[k], lb[k + 1]), distance(p, rb[k], rb[k + 1])});
            }
            return best;
        };
        // Fatal, because front() and back() below need lines to exist.
        ASSERT_GE(out.lines.size(), 2u);
        for (const auto& l : out.lines) {
            EXPECT_LT(onBand(l.start), 1e-6) << "case " << i << " " << l.name;
            EXPECT_LT(onBand(l.end), 1e-6) << "case " << i << " " << l.name;
        }
        // The first line must start at the left boundary's first point and the last one end at the
        // right boundary's last point, so the axis is covered from end to end.
        EXPECT_NEAR(out.lines.front().start.x, lb.front().x, 1e-6);
        EXPECT_NEAR(out.lines.back().end.y, rb.back().y, 1e-6);
    }
}

// A spacing a hair short of dividing the axis evenly puts the last station on the square end of
// the segment, an edge whose two corners have one along value.
TEST(ChannelLayout, StationOnTheSquareEndStaysFinite)
{
    for (double shortBy : {1e-12, 1e-10, 0.0}) {
        // With shortBy 1e-12 the 300th spacing ends about 3e-11 before x = 30. Interpolating along
        // an edge whose corners share one along value would divide by zero there, which the finite
        // check would catch.
        ChannelInput in{Pts({{0, 0}, {30, 0}}), 20, 40, 0.1 * (1 - shortBy), false};
        const auto out = ChannelLayout(in, 0, kStyle);
        ASSERT_GE(out.lines.size(), 300u);
        for (const auto& l : out.lines) {
            for (double v : {l.start.x, l.start.y, l.end.x, l.end.y})
                ASSERT_TRUE(std::isfinite(v)) << l.name << " short by " << shortBy;
            // No tolerance here: a station may reach the end of the axis but not pass it.
            EXPECT_LE(l.start.x, 30.0);
        }
    }
}

// An axis a whole number of spacings long, give or take the rounding of grid coordinates or a
// few millimetres, puts a station on or just before the square end of the last segment. Every
// line must still reach from one boundary to the other, and a station that only rounding moved
// off the end makes no second end line.
TEST(ChannelLayout, WholeSpacingsAtGridMagnitudes)
{
    // Near 3400000 neighbouring doubles are about 5e-10 apart, so a length worked out from such
    // coordinates can miss 100 by a tiny amount either way. The origin at zero shows the same axes
    // without that loss.
    const XY origins[] = {XY{{}, 0, 0, 0}, XY{{}, 3400000, 500000, 0}};
    for (const XY& o : origins) {
        for (double azimuth : {0.0, 30.0, 45.0, 60.0, 135.0, 250.0}) {
            for (double length : {100.000, 100.001, 100.002, 100.003}) {
                const double a = azimuth * M_PI / 180.0;
                ChannelInput in{{o, XY{{}, o.x + length * std::cos(a), o.y + length * std::sin(a), 0}}, 20, 40, 10,
                                false};
                const auto out = ChannelLayout(in, 0, kStyle);
                const std::string where = "origin " + std::to_string(o.x) + " azimuth " + std::to_string(azimuth) +
                                          " length " + std::to_string(length);
                // At exactly 100 the station at 100 is also the end line, so there are 11. At
                // 100.001 the station at 100 and the end line are two different lines, which makes
                // 12.
                EXPECT_EQ(out.lines.size(), length == 100.000 ? 11u : 12u) << where;
                // Every line is square to the axis, so its length must be the full boundary width
                // of 40. A line cut short near the end would show up here.
                for (const auto& l : out.lines)
                    EXPECT_NEAR(std::hypot(l.end.x - l.start.x, l.end.y - l.start.y), 40.0, 1e-6) << where << " " << l.name;
            }
        }
    }
}
