// The chart of Kestrova as a crew starts it draws the same picture on every vector path the
// processor offers: boat PCs often lack the wider instructions this machine has.
#include <gtest/gtest.h>

#include <QImage>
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

// A full render of the chart on the path, as published for the window.
QImage renderedOn(chart::ui::CGraphView& view, chart::VectorWidth path)
{
    chart::SetChartVectorWidth(path);
    const std::uint64_t renders = view.Renderer().FullRenders();
    view.GraphicsEdited();
    EXPECT_TRUE(waitFor([&] { return view.Renderer().FullRenders() > renders; }, 30000));
    return view.Renderer().Published().image;
}

// The picture on the path once two renders in a row agree: on a loaded machine a render begun before
// the path or the points changed may be the one that finishes first.
QImage settledOn(chart::ui::CGraphView& view, chart::VectorWidth path)
{
    QImage image = renderedOn(view, path);
    for (int attempt = 0; attempt < 10; ++attempt) {
        QImage next = renderedOn(view, path);
        if (next == image)
            return next;
        image = std::move(next);
    }
    ADD_FAILURE() << "the chart's picture on vector path " << int(path) << " never settled";
    return image;
}

} // namespace

TEST(ChartVectorPaths, TheTrackLooksTheSameOnEveryPathTheProcessorHas)
{
    ComposedKestrova kestrova;
    ASSERT_TRUE(kestrova.ok());
    chart::ui::CGraphView* view = chart::ui::CGraphView::FindIn(kestrova.frame());
    ASSERT_NE(view, nullptr);
    const chart::VectorWidth widest = chart::WidestVectorWidth();
    ASSERT_TRUE(waitFor([&] { return !renderedOn(*view, widest).isNull(); }, 30000)) << "the window has its size";
    const chart::ViewTransform t = view->CurrentFrameInputs().transform;
    view->Layer(0)->m_points.m_points.Append(dayTrack(t.originX, t.originY, t.scale));
    const QImage plain = settledOn(*view, chart::VectorWidth::kScalar);
    ASSERT_FALSE(plain.isNull());
    for (const chart::VectorWidth path : {chart::VectorWidth::kAvx2, chart::VectorWidth::kAvx512}) {
        if (path > widest) {
            std::cout << "this processor lacks vector path " << int(path) << ": not compared\n";
            continue;
        }
        EXPECT_TRUE(settledOn(*view, path) == plain) << "vector path " << int(path);
    }
    chart::SetChartVectorWidth(widest);
    const std::uint64_t composed = view->FramesComposed();
    view->RequestFrame();
    ASSERT_TRUE(waitFor([&] { return view->FramesComposed() > composed; }, 30000));
    view->update();
    testsupport::saveScreenshot(kestrova.frame(), QStringLiteral("chart_vector_paths"));
}
