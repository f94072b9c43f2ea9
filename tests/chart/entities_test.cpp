/*
 * Pins down how the chart's entity records behave away from the screen: naming, arc completion,
 * copying, colours, text scale and the point store. The naming tests feed strings to
 * IncrementName, then check that each collection picks a stored name and increments it. The arc
 * tests fill one of two input sets, call CompleteArc and read the derived fields from the same
 * SurveyArc, in coordinates where x is north and y is east. The last threaded test shares one
 * SurveyPointStore between a writer and a reader, with only an atomic flag to end the reading.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "chart/entity_drawing.h"
#include "chart/survey_entities.h"

using namespace chart;

TEST(ChartNames, IncrementName)
{
    // Leading zeros are not kept: P009 counts as 9 and becomes P10. A name without digits gets a 0
    // appended, and the run of nines in the last row exceeds a signed 64-bit integer, so the carry
    // has to work on longer numbers.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"L12", "L13"}, {"P009", "P10"}, {"A1B2", "A113"}, {"ABC", "ABC0"}, {"", "0"}, {"9", "10"},
                 {"P99999999999999999999", "P100000000000000000000"}};
    for (const auto& c : cases)
        EXPECT_EQ(IncrementName(c.in), c.out) << c.in;
}

TEST(ChartNames, NextNamesOfTheCollections)
{
    CLayer layer;
    EXPECT_EQ(layer.m_lines.NextName(), "0");
    for (const char* name : {"1", "L1", "2C"}) {
        SurveyLine l;
        l.name = name;
        layer.m_lines.m_lines.Append(l);
    }
    EXPECT_EQ(layer.m_lines.NextName(), "2"); // passes over 2C and L1

    // The unnamed polyline comes last, yet the answer is P5 and not the "0" that incrementing an
    // empty name gives, so empty names are passed over too.
    for (const char* name : {"P4", ""}) {
        auto p = std::make_shared<CDrawSurveyBasePLine>();
        p->name = name;
        layer.m_plines.m_plines.Append(p);
    }
    EXPECT_EQ(layer.m_plines.NextName(), "P5");

    EXPECT_EQ(layer.m_refPoints.NextName(), "0");
    RefPoint r;
    r.point.name = "K7";
    layer.m_refPoints.m_refPoints.Append(r);
    EXPECT_EQ(layer.m_refPoints.NextName(), "K8");
}

TEST(ChartArcs, CompleteFromCentreAndAzimuths)
{
    // When the end azimuth is below the start, the sweep crosses north and the end counts 360
    // more: 350 to 10 gives (350 + 370) / 2 = 360. The middle is not reduced afterwards, so 300 to
    // 100 gives 380.
    const struct {
        double start, end, mid;
    } cases[] = {{350, 10, 360}, {300, 100, 380}, {10, 90, 50}};
    for (const auto& c : cases) {
        SurveyArc arc;
        arc.centre.x = 100, arc.centre.y = 200, arc.radius = 10;
        arc.startAzimuth = c.start, arc.endAzimuth = c.end;
        ASSERT_TRUE(CDrawSurveyArc::CompleteArc(arc));
        EXPECT_DOUBLE_EQ(arc.midAzimuth, c.mid);
        const double a = c.end * M_PI / 180;
        EXPECT_NEAR(arc.endPoint.x, 100 + 10 * std::cos(a), 1e-9);
        EXPECT_NEAR(arc.endPoint.y, 200 + 10 * std::sin(a), 1e-9);
    }
}

TEST(ChartArcs, CompleteFromThreePoints)
{
    SurveyArc arc;
    // Switches the input: the three points are now given, and centre, radius and azimuths are
    // derived from them.
    arc.byThreePoints = 1;
    arc.startPoint = {"", 10, 0, 0}; // due north of the centre (0, 0)
    arc.midPoint = {"", 0, 10, 0};
    arc.endPoint = {"", -10, 0, 0};
    ASSERT_TRUE(CDrawSurveyArc::CompleteArc(arc));
    EXPECT_NEAR(arc.centre.x, 0, 1e-12);
    EXPECT_NEAR(arc.centre.y, 0, 1e-12);
    EXPECT_DOUBLE_EQ(arc.radius, 10);
    EXPECT_DOUBLE_EQ(arc.startAzimuth, 360); // not 0
    EXPECT_NEAR(arc.midAzimuth, 90, 1e-12);
    EXPECT_NEAR(arc.endAzimuth, 180, 1e-12);
}

TEST(ChartArcs, PointsWithoutACircleKeepThePreviousGeometry)
{
    const struct {
        const char* what;
        XY a, b, c;
    } cases[] = {{"collinear on a slant", {"", 0, 0, 0}, {"", 1, 1, 0}, {"", 2, 2, 0}},
                 {"collinear along x", {"", 0, 0, 0}, {"", 1, 0, 0}, {"", 3, 0, 0}},
                 {"two equal points", {"", 5, 5, 0}, {"", 5, 5, 0}, {"", 1, 2, 0}}};
    for (const auto& c : cases) {
        SurveyArc arc;
        // Values unlike anything the points could yield, so a partial write before the failure is
        // noticed would show.
        arc.centre = {"C", 7, 8, 0};
        arc.radius = 3, arc.startAzimuth = 10, arc.midAzimuth = 20, arc.endAzimuth = 30;
        arc.byThreePoints = 1;
        arc.startPoint = c.a, arc.midPoint = c.b, arc.endPoint = c.c;
        EXPECT_FALSE(CDrawSurveyArc::CompleteArc(arc)) << c.what;
        EXPECT_EQ(arc.centre.x, 7) << c.what;
        EXPECT_EQ(arc.centre.y, 8) << c.what;
        EXPECT_EQ(arc.radius, 3) << c.what;
        EXPECT_EQ(arc.startAzimuth, 10) << c.what;
        EXPECT_EQ(arc.endAzimuth, 30) << c.what;
    }
}

TEST(ChartRecords, CopiesAndDefaults)
{
    SurveyPoint p;
    p.name = "P1";
    p.time = {10, 20, 30.5, 1};
    SurveyPoint copy = p;
    // Both copy construction and assignment clear the time flag, while the seconds and the name
    // carry over.
    EXPECT_EQ(copy.time.flag, 0);
    EXPECT_EQ(copy.time.seconds, 30.5);
    SurveyPoint assigned;
    assigned = p;
    EXPECT_EQ(assigned.time.flag, 0);
    EXPECT_EQ(assigned.name, "P1");

    CDrawSurveyBasePLine pl;
    pl.penColour = 0xFF, pl.penWidth = 3, pl.reserved1 = 4, pl.name = "A", pl.labelColour = 0x12;
    pl.vertices.push_back({"", 1, 2, 3});
    pl.screenPoints.push_back({4, 5});
    pl.onScreen = 0;
    // A copy takes over the names, label colour and vertices, but the screen points, pen colour
    // and onScreen flag return to their defaults.
    const CDrawSurveyBasePLine handed = pl;
    EXPECT_EQ(handed.name, "A");
    EXPECT_EQ(handed.reserved1, 4);
    EXPECT_EQ(handed.labelColour, 0x12u);
    EXPECT_EQ(handed.vertices.size(), 1u);
    EXPECT_TRUE(handed.screenPoints.empty());
    EXPECT_EQ(handed.penColour, 0u);
    EXPECT_EQ(handed.onScreen, 1);

    CDrawSurveyText texts;
    texts.SetScale(2.0);
    // The refused factor leaves the earlier 2.0 in place; it is not raised to the floor.
    texts.SetScale(0.00005);
    EXPECT_EQ(texts.Scale(), 2.0);

    CDrawSurveyPoint points;
    EXPECT_EQ(points.m_bThinning, 1);
    EXPECT_EQ(points.m_nThinCell, 4);
    EXPECT_EQ(points.m_bConnectPoints, 0);
}

TEST(ChartRecords, QualityColours)
{
    // The first two rows share 固定 and one colour despite different text around it. An empty or
    // unrecognised solution gets 0xFF00FF.
    const struct {
        const char* solution;
        ColorRef colour;
    } cases[] = {{"RTK固定解OK", 0x000000}, {"单频固定", 0x000000}, {"差分2D", 0xFF0000},
                 {"浮点解", 0xFF0000},      {"单点解", 0x0000FF},   {"", 0xFF00FF},
                 {"无效解", 0xFF00FF}};
    for (const auto& c : cases)
        EXPECT_EQ(QualityColour(c.solution), c.colour) << c.solution;
}

// A reader walks the points in batches while another thread appends and removes: every batch it
// sees is whole, and removals never free what it reads (AddressSanitizer watches).
TEST(ChartPointStore, BatchReadersSurviveAppendsAndRemovals)
{
    SurveyPointStore store;
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int round = 0; round < 40; ++round) {
            std::vector<SurveyPoint> batch(500);
            // Each record's x equals its place in the batch, which lets the reader compare the
            // vertex array with the record array entry by entry.
            for (int i = 0; i < 500; ++i)
                batch[i].x = i, batch[i].name = "P" + std::to_string(i);
            store.Append(std::move(batch));
            store.RemoveAt(3);
            if (round % 7 == 6)
                store.RemoveAll();
        }
        done = true;
    });
    std::size_t seen = 0;
    while (!done) {
        // ReadBatch returns how many points it handed over; the reader advances by that number,
        // and 0 ends the pass, even if the store was emptied meanwhile.
        for (std::size_t first = 0;;) {
            const std::size_t n = store.ReadBatch(first, 64, [&](std::size_t, const TrackVertex* v,
                                                                 const SurveyPoint* p, std::size_t count) {
                for (std::size_t i = 0; i < count; ++i)
                    seen += (v[i].x == p[i].x) && !p[i].name.empty();
            });
            if (n == 0)
                break;
            first += n;
        }
    }
    writer.join();
    EXPECT_GT(seen, 0u);
    // Forty rounds each change the store, so its generation must have risen at least that often.
    EXPECT_GE(store.Generation(), 40u);
}

// Texts grow as the view zooms in; a factor below 0.0001 is not taken, and a view of no scale
// leaves texts at their own size.
TEST(ChartRecords, TextScaleOfTheViewAndItsFloor)
{
    EXPECT_DOUBLE_EQ(TextScaleAt(0.226), 0.5);
    EXPECT_DOUBLE_EQ(TextScaleAt(1e-9), 1.0);
    EXPECT_DOUBLE_EQ(TextScaleAt(0.0), 1.0);
    CDrawSurveyText texts;
    texts.SetScale(2.0);
    // The floor itself is still accepted; only smaller factors are refused.
    texts.SetScale(0.0001);
    EXPECT_EQ(texts.Scale(), 0.0001);
}
