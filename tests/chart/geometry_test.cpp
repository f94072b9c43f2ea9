/*
 * Checks the chart's segment, distance, angle and arc functions and its colour table. The first
 * three tests draw 4000 random inputs from a fixed seed, write each as a text line, send the batch
 * to the GEOS oracle and compare its answers with the chart's own by index. Inputs and case lines
 * are therefore pushed in pairs, and a floor on the hits keeps a run from passing on misses alone.
 * The last two tests use worked values without the oracle.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "oracle.h"
#include "chart/chart_geometry.h"
#include "chart/dxf_reader.h"

using namespace chart;

namespace {

// Runs the GEOS oracle over the case lines and returns its answer lines.
std::vector<std::string> askGeos(const std::vector<std::string>& cases)
{
    return testsupport::AskOracle(QStringLiteral(GEOMETRY_ORACLE), cases);
}

// Writes one case line: the kind first, then the values in the order given. T and C take the
// segment's ends and then the box, D the point and then the segment.
std::string join(std::initializer_list<double> values, const char* kind)
{
    std::ostringstream s;
    // 17 significant digits read back as the same double; with the default of 6 the oracle would
    // judge slightly different shapes.
    s.precision(17);
    s << kind;
    for (double v : values)
        s << ' ' << v;
    return s.str();
}

} // namespace

TEST(ChartGeometry, SegmentsAgainstBoxesAgreeWithGeos)
{
    std::mt19937 rng(1402);
    std::uniform_real_distribution<double> coord(-50.0, 150.0);
    std::vector<std::string> cases;
    std::vector<std::pair<WorldRect, PixelPair>> inputs;
    for (int i = 0; i < 4000; ++i) {
        double a = coord(rng), b = coord(rng), c = coord(rng), d = coord(rng);
        const WorldRect r{std::min(a, b), std::min(c, d), std::max(a, b), std::max(c, d)};
        const PixelPair s{coord(rng), coord(rng), coord(rng), coord(rng)};
        inputs.push_back({r, s});
        cases.push_back(join({s.x1, s.y1, s.x2, s.y2, r.minX, r.minY, r.maxX, r.maxY}, "T"));
    }
    // Along an edge and through a corner: contact without the interior.
    const PixelPair edgeCases[] = {{2, 2, 2, 5}, {0, 2, 10, 2}, {4, 0, 4, 9}, {0, 3, 3, 0}};
    for (const auto& s : edgeCases) {
        inputs.push_back({{2, 2, 4, 5}, s});
        cases.push_back(join({s.x1, s.y1, s.x2, s.y2, 2, 2, 4, 5}, "T"));
    }
    const auto answers = askGeos(cases);
    // Fatal because the loop reads answers[i] for each input, and a short reply would run past the
    // end.
    ASSERT_EQ(answers.size(), inputs.size());
    int touching = 0;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const auto& [r, s] = inputs[i];
        const bool mine = SegmentTouchesRect(r, s.x1, s.y1, s.x2, s.y2);
        EXPECT_EQ(mine, answers[i] == "1") << cases[i];
        touching += mine;
    }
    EXPECT_GT(touching, 500); // both answers are well represented
    EXPECT_TRUE(SegmentTouchesRect({2, 2, 4, 5}, 0, 0, 10, 10));
}

TEST(ChartGeometry, ClippedPiecesAgreeWithGeos)
{
    std::mt19937 rng(77);
    std::uniform_int_distribution<int> coord(-300, 1100);
    std::vector<std::string> cases;
    std::vector<std::array<int, 4>> segments;
    const int left = 0, top = 0, right = 800, bottom = 600;
    while (segments.size() < 4000) {
        const std::array<int, 4> s{coord(rng), coord(rng), coord(rng), coord(rng)};
        // A zero-length segment is dropped before either list grows, so the loop still ends with
        // 4000 matched pairs.
        if (s[0] == s[2] && s[1] == s[3])
            continue;
        segments.push_back(s);
        cases.push_back(join({double(s[0]), double(s[1]), double(s[2]), double(s[3]), double(left), double(top),
                              double(right), double(bottom)},
                             "C"));
    }
    const auto answers = askGeos(cases);
    ASSERT_EQ(answers.size(), segments.size());
    int kept = 0;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const auto& s = segments[i];
        PixelPoint a, b;
        const bool mine = ClipSegment(s[0], s[1], s[2], s[3], left, top, right, bottom, a, b);
        // If the chart still keeps a piece here, its ends may be at most 1.5 apart, which admits
        // diagonal neighbours at 1.41. If it keeps nothing, a.x must hold the marker -1000.
        if (answers[i] == "none") {
            // A single point of contact is a degenerate piece either way.
            if (mine)
                EXPECT_LE(std::hypot(a.x - b.x, a.y - b.y), 1.5) << cases[i];
            else
                EXPECT_EQ(a.x, -1000);
            continue;
        }
        ASSERT_TRUE(mine) << cases[i];
        ++kept;
        double ax, ay, bx, by;
        std::istringstream(answers[i]) >> ax >> ay >> bx >> by;
        // One unit of slack on each axis leaves room for rounding to whole pixels: an exact 266.67
        // accepts 266 and 267.
        auto near = [](PixelPoint p, double x, double y) { return std::fabs(p.x - x) <= 1 && std::fabs(p.y - y) <= 1; };
        EXPECT_TRUE((near(a, ax, ay) && near(b, bx, by)) || (near(a, bx, by) && near(b, ax, ay)))
            << cases[i] << " -> " << answers[i] << " mine " << a.x << "," << a.y << " " << b.x << "," << b.y;
    }
    EXPECT_GT(kept, 1000);

    PixelPoint a, b;
    EXPECT_FALSE(ClipSegment(-50, 10, -20, 500, 0, 0, 800, 600, a, b)); // wholly left
    EXPECT_EQ(a.x, -1000);
    EXPECT_EQ(b.y, -1000);
}

TEST(ChartGeometry, DistancesAndFeetAgreeWithGeos)
{
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> coord(-1000.0, 3000.0);
    std::vector<std::string> cases;
    std::vector<std::array<double, 6>> inputs;
    for (int i = 0; i < 4000; ++i) {
        // Holds the point in 0 and 1 and the segment's ends in 2, 3 and 4, 5. Of every ten, one is
        // then made vertical and one horizontal, where slope formulas meet a zero divisor.
        std::array<double, 6> v{coord(rng), coord(rng), coord(rng), coord(rng), coord(rng), coord(rng)};
        if (i % 10 == 0)
            v[4] = v[2]; // vertical segments
        if (i % 10 == 1)
            v[5] = v[3]; // horizontal ones
        inputs.push_back(v);
        cases.push_back(join({v[0], v[1], v[2], v[3], v[4], v[5]}, "D"));
    }
    const auto answers = askGeos(cases);
    ASSERT_EQ(answers.size(), inputs.size());
    int inside = 0;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const auto& v = inputs[i];
        double distance, t, length, footX, footY;
        std::istringstream(answers[i]) >> distance >> t >> length >> footX >> footY;
        // t is measured from one end in the same unit as length, so both ends need a test. This
        // close to them, rounding could tip the inside flag either way.
        if (t < 1e-6 || length - t < 1e-6)
            continue; // the foot lies on or beyond an end: compared below only by the flag
        double mine = -1;
        const bool pixelInside = PointToSegmentDistance(v[0], v[1], v[2], v[3], v[4], v[5], mine);
        EXPECT_TRUE(pixelInside) << cases[i];
        EXPECT_NEAR(mine, distance, 1e-9) << cases[i];
        double fx, fy;
        // The order differs from the call above: results first, then the segment, then the point.
        const bool worldInside = PerpendicularFoot(fx, fy, v[2], v[3], v[4], v[5], v[0], v[1]);
        EXPECT_TRUE(worldInside) << cases[i];
        EXPECT_NEAR(fx, footX, 1e-9) << cases[i];
        EXPECT_NEAR(fy, footY, 1e-9) << cases[i];
        ++inside;
    }
    EXPECT_GT(inside, 1000);
    // Outside the ends the flag is false.
    double d;
    // The value is the distance to the endless line, not to the nearer end: (-5, 0) lies on that
    // line, so it is 0 and not 5.
    EXPECT_FALSE(PointToSegmentDistance(-5, 0, 0, 0, 10, 0, d));
    EXPECT_DOUBLE_EQ(d, 0.0);
}

TEST(ChartGeometry, AnglesLocksAndArcs)
{
    const double deg = M_PI / 180;
    // The range from 350 to 10 degrees wraps through zero. With true it holds 5 and 355 but not
    // 180; with false it runs the other way round and holds 180.
    EXPECT_TRUE(AngleInRange(5 * deg, 350 * deg, 10 * deg, true));
    EXPECT_TRUE(AngleInRange(355 * deg, 350 * deg, 10 * deg, true));
    EXPECT_FALSE(AngleInRange(180 * deg, 350 * deg, 10 * deg, true));
    EXPECT_TRUE(AngleInRange(180 * deg, 350 * deg, 10 * deg, false));

    double d = 0;
    EXPECT_TRUE(IsNearLockedLine({"", 50, 2, 0}, {"", 0, 0, 0}, {"", 100, 0, 0}, 5.0, d));
    EXPECT_DOUBLE_EQ(d, 2.0);
    EXPECT_FALSE(IsNearLockedLine({"", 50, 7, 0}, {"", 0, 0, 0}, {"", 100, 0, 0}, 5.0, d));
    // Unlike PointToSegmentDistance, this measures a point past the end to that end: 3, within the
    // limit of 5.
    EXPECT_TRUE(IsNearLockedLine({"", -3, 0, 0}, {"", 0, 0, 0}, {"", 100, 0, 0}, 5.0, d)); // near an end
    EXPECT_DOUBLE_EQ(d, 3.0);

    // Quarter circle of radius 10 from north to east; the vessel 8 m from the centre at 45 degrees.
    ArcOffsetResult r;
    const XY c{"", 0, 0, 0};
    // The arguments are the vessel, the arc's start, its end and its centre. The offset is 10 - 8
    // = 2, and 45 of 90 degrees splits the arc into two lengths of about 7.85.
    ASSERT_TRUE(ArcOffset({"", 8 * std::cos(M_PI / 4), 8 * std::sin(M_PI / 4), 0}, {"", 10, 0, 0}, {"", 0, 10, 0}, c, r));
    EXPECT_NEAR(r.offset, 2.0, 1e-12);
    EXPECT_NEAR(r.fromStart, 10 * M_PI / 4, 1e-12);
    EXPECT_NEAR(r.toEnd, 10 * M_PI / 4, 1e-12);
    // On the far side the offset adds the distance.
    ASSERT_TRUE(ArcOffset({"", -3, -3, 0}, {"", 10, 0, 0}, {"", 0, 10, 0}, c, r));
    // (-3, -3) lies 4.24 from the centre, directly opposite the arc's middle, so the offset is 10
    // + 4.24 = 14.24.
    EXPECT_NEAR(r.offset, 10 + std::hypot(3, 3), 1e-12);
    EXPECT_FALSE(ArcOffset({"", 3, -3, 0}, {"", 10, 0, 0}, {"", 0, 10, 0}, c, r));
}

// Every row the palette is known by; the import and the export read this one table.
TEST(ChartGeometry, DxfColourTable)
{
    const auto& t = DxfColourTable();
    const struct {
        int index;
        int r, g, b;
    } rows[] = {
        {0, 255, 0, 0},      {1, 255, 0, 0},      {2, 255, 255, 0},    {3, 0, 255, 0},      {4, 0, 255, 255},
        {5, 0, 0, 255},      {6, 255, 0, 255},    {7, 0, 0, 0},        {8, 70, 70, 70},     {9, 150, 150, 150},
        {10, 255, 0, 0},     {11, 255, 163, 163}, {12, 229, 0, 0},     {13, 229, 146, 146}, {14, 202, 0, 0},
        {15, 202, 128, 128}, {16, 163, 0, 0},     {17, 163, 103, 103}, {18, 117, 0, 0},     {19, 117, 74, 74},
        {20, 255, 103, 0},   {30, 255, 163, 0},   {40, 255, 212, 0},   {50, 255, 255, 0},   {60, 212, 255, 0},
        {70, 163, 255, 0},   {80, 103, 255, 0},   {90, 0, 255, 0},     {100, 0, 255, 103},  {110, 0, 255, 163},
        {120, 0, 255, 212},  {130, 0, 255, 255},  {140, 0, 212, 255},  {150, 0, 163, 255},  {160, 0, 103, 255},
        {170, 0, 0, 255},    {180, 103, 0, 255},  {190, 163, 0, 255},  {200, 212, 0, 255},  {210, 255, 0, 255},
        {220, 255, 0, 212},  {230, 255, 0, 163},  {240, 255, 0, 103},  {250, 124, 124, 124}, {251, 155, 155, 155},
        {252, 183, 183, 183}, {253, 208, 208, 208}, {254, 232, 232, 232}, {255, 250, 250, 250}};
    for (const auto& row : rows) {
        // Packs red in the low byte, then green, then blue: 163, 103, 103 in row 17 becomes
        // 0x6767A3.
        const ColorRef colour = ColorRef(row.r | row.g << 8 | row.b << 16);
        EXPECT_EQ(t[row.index], colour) << row.index;
        EXPECT_EQ(AciColour(row.index), colour) << "import of " << row.index;
    }
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(AciColour(i), t[i]) << i;
    EXPECT_EQ(DxfColourNumber(0x6767A3), 17); // the export of colour 17 as the import reads it
    EXPECT_EQ(DxfColourNumber(0x000000), 7);
    // Rows 0, 1 and 10 are all this red, so the reverse lookup passes over 0 as well.
    EXPECT_EQ(DxfColourNumber(0x0000FF), 1); // red: index 1, not 10
    EXPECT_EQ(DxfColourNumber(0xFF0000), 5);
    // Row 7 is black, so this 7 is not a match but the fallback for a colour without a row.
    EXPECT_EQ(DxfColourNumber(0x123456), 7);
}
