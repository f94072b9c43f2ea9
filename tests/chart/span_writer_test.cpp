#include <gtest/gtest.h>

#include <QImage>
#include <set>
#include <utility>

#include "chart/span_writer.h"

using namespace chart;

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFFFFu, kInk = 0xFF000000u;

using Pixels = std::set<std::pair<int, int>>;

Pixels inked(const QImage& image)
{
    Pixels p;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == kInk)
                p.insert({x, y});
    return p;
}

QImage blank()
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(kWhite);
    return image;
}

} // namespace

// A track's step to a neighbouring pixel (the common case at a wide zoom) is its two ends, in every
// direction; a step within one pixel is that pixel; a longer step still walks between its ends.
TEST(ChartSpanWriter, LineBetweenPixels)
{
    const struct {
        QPoint a, b;
        Pixels expected;
    } cases[] = {
        {{3, 3}, {3, 3}, {{3, 3}}},
        {{3, 3}, {4, 3}, {{3, 3}, {4, 3}}},
        {{3, 3}, {2, 3}, {{3, 3}, {2, 3}}},
        {{3, 3}, {3, 4}, {{3, 3}, {3, 4}}},
        {{3, 3}, {3, 2}, {{3, 3}, {3, 2}}},
        {{3, 3}, {4, 4}, {{3, 3}, {4, 4}}},
        {{3, 3}, {2, 2}, {{3, 3}, {2, 2}}},
        {{3, 3}, {4, 2}, {{3, 3}, {4, 2}}},
        {{3, 3}, {2, 4}, {{3, 3}, {2, 4}}},
        {{1, 1}, {5, 3}, {{1, 1}, {2, 2}, {3, 2}, {4, 3}, {5, 3}}},
    };
    for (const auto& c : cases) {
        QImage image = blank();
        SpanWriter(image).LineWithin(c.a, c.b, kInk);
        EXPECT_EQ(inked(image), c.expected) << c.a.x() << "," << c.a.y() << " to " << c.b.x() << "," << c.b.y();
    }
}

// A plus mark is its centre and four neighbours, cut at the image's edges.
TEST(ChartSpanWriter, PlusMark)
{
    const struct {
        QPoint at;
        Pixels expected;
    } cases[] = {
        {{3, 3}, {{3, 3}, {2, 3}, {4, 3}, {3, 2}, {3, 4}}},
        {{0, 0}, {{0, 0}, {1, 0}, {0, 1}}},
        {{7, 5}, {{7, 5}, {6, 5}, {7, 4}}},
        {{8, 3}, {{7, 3}}},
    };
    for (const auto& c : cases) {
        QImage image = blank();
        SpanWriter(image).Plus(c.at, kInk);
        EXPECT_EQ(inked(image), c.expected) << c.at.x() << "," << c.at.y();
    }
}

// A ring is the sixteen pixels at distance 3: three across each side's middle and the diagonal
// pairs at 2, also where it touches the image's last column and row.
TEST(ChartSpanWriter, RingWithinWritesTheSixteenPixels)
{
    for (const QPoint centre : {QPoint(3, 3), QPoint(5, 4), QPoint(6, 6)}) {
        QImage image(10, 10, QImage::Format_RGB32);
        image.fill(kWhite);
        SpanWriter::RingWithin(reinterpret_cast<std::uint32_t*>(image.bits()), image.bytesPerLine() / 4, centre, kInk);
        Pixels expected;
        auto add = [&](QPoint d) { expected.insert({centre.x() + d.x(), centre.y() + d.y()}); };
        for (int i = -1; i <= 1; ++i)
            for (const QPoint d : {QPoint(i, -3), QPoint(i, 3), QPoint(-3, i), QPoint(3, i)})
                add(d);
        for (const QPoint d : {QPoint(-2, -2), QPoint(2, -2), QPoint(-2, 2), QPoint(2, 2)})
            add(d);
        EXPECT_EQ(inked(image), expected) << centre.x() << "," << centre.y();
    }
}
