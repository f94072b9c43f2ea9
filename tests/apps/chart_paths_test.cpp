// The chart of Kestrova as a crew starts it draws the same picture on every vector path the
// processor offers: boat PCs often lack the wider instructions this machine has.
#include <gtest/gtest.h>

#include <QImage>
#include <QScreen>
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "chart/point_batch.h"
#include "chart/ui/graph_view.h"
#include "composed_kestrova.h"
#include "screenshot.h"
#include "test_support.h"

namespace {

using apptest::ComposedKestrova;
using testsupport::waitFor;

// About the view's centre, in pixels of scale metres: survey lines 600 pixels long and 25 apart with
// a fix every 0.6 pixel, the solution and kind changing now and then, named now and then; then the
// boat standing still within a pixel for a few thousand fixes.
std::vector<chart::SurveyPoint> dayTrack(double north, double east, double scale)
{
    std::vector<chart::SurveyPoint> points;
    for (int i = 0; i < 8000; ++i) {
        const int line = i / 1000, along = i % 1000;
        chart::SurveyPoint p;
        p.x = north + scale * (25.0 * line - 100);
        p.y = east + scale * (0.6 * (line % 2 ? 1000 - along : along) - 300);
        p.solution = i % 37 < 3 ? "浮点解" : "固定解";
        p.kind = i % 10 == 9 ? chart::kTrackPoint : chart::kSurveyPoint;
        p.name = i % 250 == 0 ? "P" + std::to_string(i) : "";
        points.push_back(std::move(p));
    }
    for (int i = 0; i < 3000; ++i) {
        chart::SurveyPoint p;
        p.x = north + scale * (0.2 + 0.001 * (i % 5)), p.y = east + scale * 0.3;
        p.solution = i % 400 < 20 ? "单点解" : "固定解";
        points.push_back(std::move(p));
    }
    return points;
}

// A full render as published for the window, with the world rectangle it covers and the view's
// switches it was drawn by: two pictures show the same thing only when they cover the same
// rectangle at the same scale and size, drawn by the same switches.
struct Picture {
    QImage image;
    chart::ImageExtent extent;
    chart::RenderSettings settings;
    bool settingsHeld = true; // the switches stayed the same from the request to the picture

    bool sameView(const Picture& o) const
    {
        const chart::WorldRect &a = extent.world, &b = o.extent.world;
        return settingsHeld && o.settingsHeld && settings == o.settings && image.size() == o.image.size() &&
               extent.scale == o.extent.scale && a.minX == b.minX && a.minY == b.minY && a.maxX == b.maxX &&
               a.maxY == b.maxY;
    }
    bool operator==(const Picture& o) const { return sameView(o) && image == o.image; }
};

std::ostream& operator<<(std::ostream& out, const Picture& p)
{
    const chart::WorldRect& w = p.extent.world;
    return out << p.image.width() << "x" << p.image.height() << " px at " << p.extent.scale << " m/px over x "
               << w.minX << ".." << w.maxX << ", y " << w.minY << ".." << w.maxY
               << (p.settingsHeld ? "" : ", its switches changed meanwhile");
}

// A full render of the chart on the path, as published for the window.
Picture renderedOn(chart::ui::CGraphView& view, chart::VectorWidth path)
{
    chart::SetChartVectorWidth(path);
    const std::uint64_t renders = view.Renderer().FullRenders();
    const chart::RenderSettings settings = view.Snapshot().settings;
    view.GraphicsEdited();
    EXPECT_TRUE(waitFor([&] { return view.Renderer().FullRenders() > renders; }, 30000));
    const chart::PublishedImage published = view.Renderer().Published();
    return {published.image, published.extent, settings, view.Snapshot().settings == settings};
}

// The picture on the path once two renders in a row agree. The second of them began after the
// first had ended, so after the switch of path, with every point in the layer: on a loaded machine
// a render begun before the switch may be the one that finishes first.
Picture settledOn(chart::ui::CGraphView& view, chart::VectorWidth path)
{
    Picture picture = renderedOn(view, path);
    for (int attempt = 0; attempt < 10; ++attempt) {
        Picture next = renderedOn(view, path);
        if (next == picture)
            return next;
        picture = std::move(next);
    }
    ADD_FAILURE() << "the chart's picture on vector path " << int(path) << " never settled";
    return picture;
}

// Both pictures and their difference (red where they differ) beside the screenshots, so that a
// failure shows what differs.
void saveDifference(const QImage& plain, const QImage& other, const QString& name)
{
    plain.save(testsupport::screenshotPath(name + QStringLiteral("_plain")));
    other.save(testsupport::screenshotPath(name));
    if (plain.size() != other.size())
        return;
    QImage difference = plain.convertToFormat(QImage::Format_RGB32);
    int differing = 0;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x) {
            const bool same = plain.pixel(x, y) == other.pixel(x, y);
            differing += !same;
            const int grey = 160 + qGray(plain.pixel(x, y)) * 95 / 255;
            difference.setPixel(x, y, same ? qRgb(grey, grey, grey) : qRgb(255, 0, 0));
        }
    difference.save(testsupport::screenshotPath(name + QStringLiteral("_difference")));
    std::cout << name.toStdString() << ": " << differing << " pixels differ\n";
}

} // namespace

TEST(ChartVectorPaths, TheTrackLooksTheSameOnEveryPathTheProcessorHas)
{
    ComposedKestrova kestrova;
    ASSERT_TRUE(kestrova.ok());
    chart::ui::CGraphView* view = chart::ui::CGraphView::FindIn(kestrova.frame());
    ASSERT_NE(view, nullptr);
    const chart::VectorWidth widest = chart::WidestVectorWidth();
    // A picture exists long before the window has its size: the first one may be of a view a pixel
    // high, laid out before the window was maximised.
    ASSERT_TRUE(waitFor([&] {
        return kestrova.frame().frameGeometry() == kestrova.frame().screen()->availableGeometry();
    })) << "the window is maximised";
    ASSERT_TRUE(waitFor([&] { return !renderedOn(*view, widest).image.isNull(); }, 30000)) << "a first picture";
    const chart::ViewTransform t = view->CurrentFrameInputs().transform;
    view->Layer(0)->m_points.m_points.Append(dayTrack(t.originX, t.originY, t.scale));
    std::vector<chart::VectorWidth> paths;
    for (const chart::VectorWidth path : {chart::VectorWidth::kAvx2, chart::VectorWidth::kAvx512}) {
        if (path <= widest)
            paths.push_back(path);
        else
            std::cout << "this processor lacks vector path " << int(path) << ": not compared\n";
    }
    // The window may still be taking its size (its layout settles from the event loop) when the
    // first picture exists: pictures are compared only when all of them show one view, and taken
    // again when it changed between them.
    bool compared = false;
    for (int round = 0; round < 5 && !compared; ++round) {
        const Picture plain = settledOn(*view, chart::VectorWidth::kScalar);
        ASSERT_FALSE(plain.image.isNull());
        std::vector<Picture> pictures;
        for (const chart::VectorWidth path : paths)
            pictures.push_back(settledOn(*view, path));
        const auto other = std::find_if(pictures.begin(), pictures.end(), [&](const Picture& p) { return !p.sameView(plain); });
        if (other != pictures.end()) {
            std::cout << "the view changed between the pictures (" << plain << ", then " << *other << "): taken again\n";
            continue;
        }
        compared = true;
        std::cout << "compared: " << plain << "\n";
        for (std::size_t i = 0; i < paths.size(); ++i) {
            if (pictures[i] == plain)
                continue;
            const QString name = QStringLiteral("chart_vector_path_%1").arg(int(paths[i]));
            saveDifference(plain.image, pictures[i].image, name);
            ADD_FAILURE() << "vector path " << int(paths[i]) << " drew another picture of the same view: see "
                          << testsupport::screenshotPath(name + QStringLiteral("_difference")).toStdString();
        }
    }
    EXPECT_TRUE(compared) << "the view never held still for a picture on every path";
    chart::SetChartVectorWidth(widest);
    const std::uint64_t composed = view->FramesComposed();
    view->RequestFrame();
    ASSERT_TRUE(waitFor([&] { return view->FramesComposed() > composed; }, 30000));
    view->update();
    testsupport::saveScreenshot(kestrova.frame(), QStringLiteral("chart_vector_paths"));
}
