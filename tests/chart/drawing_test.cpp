#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>

#include "chart/entity_drawing.h"
#include "chart/label_glyphs.h"
#include "vector_paths.h"

using namespace chart;

TEST(ChartDrawing, TextHeightsAndRotations)
{
    const struct {
        double size, scale;
        int height;
    } heights[] = {{5, 1, 8}, {5, 3, 24}, {-3, 1, 1}, {-10, 1, 1}, {27, 1, 24}, {4.9, 1, 7}};
    for (const auto& h : heights)
        EXPECT_EQ(TextFontHeight(h.size, h.scale), h.height) << h.size << " x " << h.scale;
    EXPECT_DOUBLE_EQ(TextRotation(400), 40);
    EXPECT_DOUBLE_EQ(TextRotation(-30), -30);
    EXPECT_DOUBLE_EQ(TextRotation(360), 360);
}

TEST(ChartDrawing, PointCircleFollowsTheScale)
{
    RenderSettings settings;
    settings.circleRadius = 10;
    EXPECT_EQ(PointCircleRadius(settings, 0.5), 3);
    settings.displayCircle = true;
    EXPECT_EQ(PointCircleRadius(settings, 0.5), 20);
}

TEST(ChartDrawing, ArcThroughNorthStopsShortOfItsStart)
{
    const QPointF c(200, 200);
    const double r = 50;
    const auto pieces = ArcChain(c, r, 350, 10, 0, QRectF(0, 0, 400, 400));
    ASSERT_EQ(pieces.size(), 1u);
    const QPolygon& chain = pieces.front();
    const auto [startMark, endMark] = ArcMarkPoints(c, r, 350, 10, 0);
    EXPECT_EQ(chain.front(), endMark);
    for (const QPoint& p : chain)
        EXPECT_LT(p.y(), 200 - 0.95 * r); // the short way, over the top
    EXPECT_LE(std::hypot(chain.back().x() - startMark.x(), chain.back().y() - startMark.y()), 2.0);
}

TEST(ChartDrawing, ArcsThatCannotEndOrReachFarDrawNothingOrTheirVisiblePart)
{
    const QRectF clip(0, 0, 800, 600);
    EXPECT_TRUE(ArcChain({400, 300}, -5, 0, 90, 0, clip).empty());
    EXPECT_TRUE(ArcChain({400, 300}, 0, 0, 90, 0, clip).empty());
    EXPECT_TRUE(ArcChain({400, 300}, NAN, 0, 90, 0, clip).empty());
    // A circle of a billion pixels whose top runs through the window: only the visible steps.
    const double r = 1e9;
    const auto pieces = ArcChain({400, 300 + r}, r, 270, 90, 0, clip);
    std::size_t points = 0;
    for (const QPolygon& piece : pieces) {
        points += piece.size();
        for (const QPoint& p : piece) {
            EXPECT_TRUE(clip.adjusted(-1, -1, 1, 1).contains(p)) << p.x() << "," << p.y();
            EXPECT_NEAR(p.y(), 300, 1);
        }
    }
    EXPECT_GT(points, 700u);
    EXPECT_LT(points, 1000u);
}

// The arcs' chains are exactly the pixels they have always been: vertex by vertex, the counts and
// a digest of every piece of a table of arcs (inside, cut by the clip, around it, tiny and huge).
TEST(ChartDrawing, ArcChainsKeepTheirPixels)
{
    const struct {
        QPointF centre;
        double r, start, end, rotation;
        std::size_t pieces, points;
        std::uint64_t digest;
    } arcs[] = {
        {{612.4, 377.9}, 25, 0, 90, 30, 1, 40, 0xcfd50573aa33ed24ull},
        {{960, 540}, 300, 350, 10, 0, 1, 105, 0xb8a839925ab308caull},
        {{100, 80}, 220, 10, 300, 45, 2, 535, 0x31307ee19c90ef32ull},
        {{1900, 1070}, 60, 0, 359, 200, 1, 128, 0xf92b0008596bb8d4ull},
        {{-30, 500}, 400, 120, 60, 0, 2, 782, 0xf6b9d38a12ed57b9ull},
        {{300, 300}, 0.7, 0, 180, 30, 1, 3, 0x1a18e291e2560bcbull},
        {{960, 540 + 1e6}, 1e6, 270, 90, 0, 1, 1924, 0xb1641dc1efb4b11bull},
        {{5000, 5000}, 50, 0, 90, 0, 0, 0, 0x14650fb0739d0383ull},
    };
    const QRectF clip(-2, -2, 1924, 1084);
    for (const auto& a : arcs) {
        const auto pieces = ArcChain(a.centre, a.r, a.start, a.end, a.rotation, clip);
        std::size_t points = 0;
        std::uint64_t digest = 1469598103934665603ull;
        for (const QPolygon& piece : pieces) {
            points += piece.size();
            for (const QPoint& p : piece)
                for (int v : {p.x(), p.y(), -1})
                    digest = (digest ^ std::uint32_t(v)) * 1099511628211ull;
        }
        EXPECT_EQ(pieces.size(), a.pieces) << a.centre.x() << " r " << a.r;
        EXPECT_EQ(points, a.points) << a.centre.x() << " r " << a.r;
        EXPECT_EQ(digest, a.digest) << a.centre.x() << " r " << a.r;
    }
}

TEST(ChartDrawing, ScaleBarAndReferencePoint)
{
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        DrawScaleBar(painter, image.size(), 1.0);
        RefPoint r;
        r.point.name = "K1";
        DrawRefPointEntity(painter, r, {100, 100});
    }
    EXPECT_EQ(image.pixelColor(400 - 80, 300 - 20 + 3), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(400 - 10, 300 - 20 + 6), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(100, 100), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(103, 103), QColor(255, 0, 0));
}

// Labels go straight into the image's pixels from cached glyphs; they must look like QPainter's.
TEST(ChartDrawing, LabelsWrittenDirectlyMatchQPainter)
{
    QImage direct(240, 40, QImage::Format_RGB32);
    direct.fill(Qt::white);
    QImage reference = direct.copy();
    const std::string name = "L123 测线";
    {
        QPainter painter(&direct);
        painter.setFont(ChartFont());
        DrawLabel(painter, {10, 10}, name, 0x0000FF);
    }
    {
        QPainter painter(&reference);
        painter.setFont(ChartFont());
        painter.setPen(QColor(255, 0, 0));
        painter.drawText(QPoint(16, 20), QString::fromStdString(name));
    }
    // Qt places glyphs at fractional advances: a pixel may move by one.
    int inked = 0, different = 0;
    for (int y = 0; y < direct.height(); ++y)
        for (int x = 1; x + 1 < direct.width(); ++x) {
            const int b = reference.pixelColor(x, y).green();
            if (b == 255)
                continue;
            ++inked;
            bool near = false;
            for (int dx = -1; dx <= 1; ++dx)
                near = near || std::abs(direct.pixelColor(x + dx, y).green() - b) <= 80;
            different += !near;
        }
    EXPECT_GT(inked, 40);
    EXPECT_LT(different, inked / 10) << different << " of " << inked;
}

// Node marks, reference points' crosses and texts too small to write go straight into the pixels;
// a painter with a clip takes QPainter's way, which they must match pixel for pixel, at the image's
// edges too.
TEST(ChartDrawing, MarksWrittenDirectlyMatchQPainter)
{
    auto draw = [](bool clipped) {
        QImage image(200, 120, QImage::Format_RGB32);
        image.fill(QColor(250, 240, 230));
        QPainter painter(&image);
        if (clipped)
            painter.setClipRect(image.rect());
        for (QPoint at : {QPoint(50, 50), QPoint(1, 2), QPoint(198, 118), QPoint(-3, 60)}) {
            DrawRefPointEntity(painter, RefPoint{}, at);
            DrawNodeMark(painter, at + QPoint(20, 0), at.x() > 10);
        }
        const struct {
            double size;
            const char* text;
            QPoint anchor;
        } texts[] = {{-2, "dot", {120, 30}}, {1, "outline", {120, 60}}, {3, "wide outline", {150, 90}},
                     {2, "edge", {198, 4}}, {1, "i", {100, 100}}};
        for (const auto& t : texts) {
            SurveyText text;
            text.size = t.size, text.text = t.text, text.colour = 0x8000FF, text.style = t.size > 2;
            DrawTextEntity(painter, text, t.anchor, 1.0);
        }
        return image;
    };
    const QImage direct = draw(false), reference = draw(true);
    int inked = 0;
    for (int y = 0; y < direct.height(); ++y)
        for (int x = 0; x < direct.width(); ++x) {
            ASSERT_EQ(direct.pixel(x, y), reference.pixel(x, y)) << x << "," << y;
            inked += direct.pixel(x, y) != QColor(250, 240, 230).rgb();
        }
    EXPECT_GT(inked, 150);
}

// Labels are blended by vectors on the wider paths and pixel by pixel on the plain one: each test
// below runs on each path the processor has.
class ChartLabels : public charttest::OnEachVectorPath {};
INSTANTIATE_ON_EACH_VECTOR_PATH(ChartLabels);

// Glyphs blend by vectors where they lie whole across the image and pixel by pixel where an edge
// cuts them: the two must give the same pixels.
TEST_P(ChartLabels, LabelsCutByTheImageEdgeKeepTheirPixels)
{
    auto draw = [](int width, int x) {
        QImage image(width, 40, QImage::Format_RGB32);
        image.fill(QColor(40, 160, 220));
        QPainter painter(&image);
        painter.setFont(ChartFont());
        DrawLabel(painter, {x, 10}, "AK47 Lg 测", 0x2080F0);
        return image;
    };
    const QImage whole = draw(200, 50);
    const struct {
        int width, x, shift; // pixel (px, y) of the cut image is pixel (px + shift, y) of the whole
    } cuts[] = {{72, 50, 0}, {200, -13, 63}, {81, 50, 0}};
    for (const auto& cut : cuts) {
        const QImage image = draw(cut.width, cut.x);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width() && x + cut.shift < whole.width(); ++x)
                ASSERT_EQ(image.pixel(x, y), whole.pixel(x + cut.shift, y)) << cut.width << " " << x << "," << y;
    }
}

// A label is blended as one mask, by vectors with shortcuts for empty and full groups of pixels;
// the pixels must be those of blending its glyphs one after the other pixel by pixel, over
// backgrounds that vary from pixel to pixel and where the image's edges cut the label.
TEST_P(ChartLabels, LabelBlendMatchesGlyphByGlyphScalarBlend)
{
    const struct {
        const char* name;
        QRgb background; // 0: a pattern that differs in every channel from pixel to pixel
        QRgb colour;
    } looks[] = {{"white under red", 0xFFFFFFFF, 0xFFFF0000},
                 {"black under white", 0xFF000000, 0xFFFFFFFF},
                 {"pattern under grey", 0, 0xFF808080},
                 {"pattern under mixed", 0, 0xFF2080F0}};
    const struct {
        const char16_t* text;
        QPoint origin;
    } labels[] = {{u"L123", {20, 30}},          {u"WAVy fj", {40, 20}},   {u"A9999 测线", {3, 25}},
                  {u"AK47 Lg", {-9, 14}},       {u"P77", {84, 42}},       {u"ij//\\\\", {60, 2}},
                  {u"mmmmmmmmmmmm", {-40, 50}}, {u"Tyrfj", {70, 8}}};
    for (const auto& look : looks) {
        QImage background(100, 48, QImage::Format_RGB32);
        for (int y = 0; y < background.height(); ++y)
            for (int x = 0; x < background.width(); ++x)
                background.setPixel(x, y, look.background ? look.background : qRgb(x * 37 % 256, y * 53 % 256, (x ^ y) * 11 % 256));
        for (const auto& label : labels) {
            QImage fast = background.copy(), reference = background.copy();
            const std::u16string_view text(label.text);
            BlendLabel(fast, label.origin, text, look.colour);
            int x = label.origin.x();
            for (char16_t c : text) {
                const LabelGlyph& g = ChartGlyph(c);
                BlendMaskScalar(reference, g.mask, x + g.mask.offset.x(), label.origin.y() + g.mask.offset.y(),
                                look.colour);
                x += g.advance;
            }
            ASSERT_NE(reference, background) << look.name;
            for (int py = 0; py < fast.height(); ++py)
                for (int px = 0; px < fast.width(); ++px)
                    ASSERT_EQ(fast.pixel(px, py), reference.pixel(px, py))
                        << look.name << ", label " << QString::fromStdU16String(std::u16string(text)).toStdString()
                        << " at " << px << "," << py;
        }
    }
}

// A long polyline clear of the window is not transformed vertex by vertex; its names, which may
// still reach into the window, and everything of the polylines at its edges look as when every
// polyline is drawn whole.
TEST(ChartDrawing, PolylinesOffTheWindowKeepTheirNames)
{
    ViewTransform t;
    t.scale = 0.5, t.rotation = 30, t.originX = 1000, t.originY = 2000, t.screenX = 150, t.screenY = 100;
    const QSize client(300, 200);
    auto polyline = [&](double sx, double sy, std::string name) { // 40 vertices along x of the screen
        auto p = std::make_shared<CDrawSurveyBasePLine>();
        p->name = std::move(name);
        for (int i = 0; i < 40; ++i) {
            // Screen (sx + i / 4, sy) back to the world.
            XY v;
            t.ScreenToWorld(sx + i / 4.0, sy, v.x, v.y);
            p->vertices.push_back(v);
        }
        return p;
    };
    const struct {
        const char* what;
        double x, y;
        const char* name;
    } plines[] = {{"left, long name reaching in", -60, 80, "A very long polyline name"},
                  {"left, clear", -17, 120, "P1"},
                  {"left, at the clip's edge", -11.5, 140, "P2"},
                  {"below", 100, 230, "P3"},
                  {"right", 320, 50, "P4"},
                  {"inside", 100, 60, "P5"}};
    CLayer layer;
    layer.m_plines.m_plines.Modify([&](auto& items) {
        for (const auto& p : plines)
            items.push_back(polyline(p.x, p.y, p.name));
    });
    LayerDrawStyle style;
    style.transform = t, style.client = client, style.settings.showNodes = true;
    auto canvas = [&] {
        QImage image(client, QImage::Format_RGB32);
        image.fill(QColor(240, 250, 230));
        return image;
    };
    QImage layerImage = canvas(), whole = canvas();
    {
        QPainter painter(&layerImage);
        DrawLayer(painter, layer, style);
    }
    {
        QPainter painter(&whole);
        painter.setFont(ChartFont());
        const QRectF clip(-2, -2, client.width() + 4, client.height() + 4);
        for (const auto& p : *layer.m_plines.m_plines.Get()) {
            std::vector<QPointF> points;
            for (const XY& v : p->vertices)
                points.push_back(t.WorldToScreenF(v.x, v.y));
            DrawPLineEntity(painter, *p, points, true, clip);
        }
    }
    ASSERT_NE(whole, canvas());
    for (int y = 0; y < client.height(); ++y)
        for (int x = 0; x < client.width(); ++x)
            ASSERT_EQ(layerImage.pixel(x, y), whole.pixel(x, y)) << x << "," << y;
}
