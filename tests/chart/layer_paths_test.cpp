// The first layer reaches the screen along two paths: the background render of an unrotated chart
// and the frame's own layer draw of a rotated one. Both take their switches from the one mapping of
// the project's settings and the frame's switches; drawn at rotation 0 from the same settings, they
// must show the same things.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <string>

#include "chart/display_settings.h"
#include "chart/entity_drawing.h"
#include "chart/layer_renderer.h"
#include "screenshot.h"

using namespace chart;

namespace {

constexpr double kNorth = 3400000.0, kEast = 500000.0, kScale = 0.5;
const QSize kClient(400, 300);

// Unturned, the world origin at pixel (200, 150): whole pixels are whole half metres, so both
// paths put every entity on the same pixel.
ViewTransform unturned()
{
    ViewTransform t;
    t.scale = kScale;
    t.originX = kNorth, t.originY = kEast;
    t.screenX = 200, t.screenY = 150;
    return t;
}

// The world rectangle of the window, for the background render's image of the window's size.
ImageExtent windowExtent()
{
    const ViewTransform t = unturned();
    ImageExtent e;
    e.scale = kScale;
    e.world = {kNorth - (kClient.height() - t.screenY) * kScale, kEast - t.screenX * kScale,
               kNorth + t.screenY * kScale, kEast + (kClient.width() - t.screenX) * kScale};
    return e;
}

XY at(int px, int py, const char* name = "")
{
    return {name, kNorth - (py - 150) * kScale, kEast + (px - 200) * kScale, 0.0};
}

SurveyPoint point(int px, int py, const char* name, const char* solution, std::int32_t kind = kSurveyPoint)
{
    const XY p = at(px, py);
    SurveyPoint s;
    s.x = p.x, s.y = p.y, s.name = name, s.solution = solution, s.kind = kind;
    return s;
}

constexpr const char* kFixed = "固定解";  // black
constexpr const char* kSingle = "单点解"; // red

// Survey points A and B (the track line's midpoint between them), a red track point T, and a red
// point D that shares a thinning cell with C, which comes first; on the right a line and a polyline
// (green node marks at their first points), a text and a reference point.
void fillSample(CLayer& layer)
{
    layer.m_points.m_points.Append(std::vector<SurveyPoint>{
        point(100, 60, "A1", kFixed), point(20, 140, "B1", kFixed), point(100, 120, "", kSingle, kTrackPoint),
        point(201, 121, "C1", kFixed), point(203, 121, "D1", kSingle)});
    SurveyLine line;
    line.start = at(250, 200), line.end = at(350, 200);
    layer.m_lines.m_lines.Append(line);
    auto pline = std::make_shared<CDrawSurveyBasePLine>();
    pline->name = "P";
    pline->vertices = {at(250, 150), at(300, 170), at(350, 150)};
    layer.m_plines.m_plines.Append(pline);
    SurveyText text;
    text.text = "note", text.size = 30, text.colour = 0xFF0000, text.anchor = at(300, 60);
    layer.m_texts.m_texts.Append(text);
    RefPoint ref;
    ref.point = at(300, 260, "R");
    layer.m_refPoints.m_refPoints.Append(ref);
}

QImage backgroundRender(const CLayer& layer, const RenderSettings& settings)
{
    QImage image(kClient, QImage::Format_RGB32);
    CLayerRenderer().RenderAll(image, windowExtent(), layer, settings, true, [] { return true; });
    return image;
}

QImage rotatedPathDraw(const CLayer& layer, const RenderSettings& settings)
{
    QImage image(kClient, QImage::Format_RGB32);
    image.fill(ColourOf(settings.background));
    QPainter painter(&image);
    DrawLayer(painter, layer, {unturned(), kClient, settings});
    return image;
}

bool holds(const QImage& image, const QRect& area, QColor colour)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}

// Whether a pixel in the area is ink of that colour over the white background: the colour itself or,
// where the font antialiases, a blend of it with the background at least half way to it. Drawn text
// is judged so, whichever font and rendering the machine gives it.
bool holdsInk(const QImage& image, const QRect& area, QColor ink)
{
    constexpr int kTolerance = 24; // per channel, off the straight blend
    constexpr double kLeast = 0.5; // of the way from the background to the ink
    const QColor paper(255, 255, 255);
    const int channels[][2] = {{paper.red(), ink.red()}, {paper.green(), ink.green()}, {paper.blue(), ink.blue()}};
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int seen[] = {c.red(), c.green(), c.blue()};
            // How far the pixel is on the way to the ink, along the channel that changes most.
            int widest = 0;
            for (int i = 1; i < 3; ++i)
                if (std::abs(channels[i][1] - channels[i][0]) > std::abs(channels[widest][1] - channels[widest][0]))
                    widest = i;
            const double share = double(seen[widest] - channels[widest][0]) / (channels[widest][1] - channels[widest][0]);
            bool blend = share >= kLeast;
            for (int i = 0; i < 3 && blend; ++i)
                blend = std::abs(seen[i] - (channels[i][0] + share * (channels[i][1] - channels[i][0]))) <= kTolerance;
            if (blend)
                return true;
        }
    return false;
}

// Where two images first differ, as "x,y"; empty where they agree.
std::string firstDifference(const QImage& a, const QImage& b)
{
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return std::to_string(x) + "," + std::to_string(y);
    return {};
}

QRect around(QPoint p, int reach)
{
    return {p - QPoint(reach, reach), p + QPoint(reach, reach)};
}

} // namespace

TEST(LayerPaths, BothPathsFollowTheSameSwitches)
{
    const QColor black(0, 0, 0), red(255, 0, 0), green(0, 255, 0), blue(0, 0, 255);
    // What each switch shows, and where to look for it.
    struct Shows {
        bool trackPoints, trackLine, thinned, circles, nodes, names;
    };
    const struct {
        const char* name;
        int showTrack, showTrackLine, filter, circle, nodes;
        bool names;
        Shows shows;
    } rows[] = {
        {"everything off", 0, 0, 0, 0, 0, false, {false, false, false, false, false, false}},
        {"track points", 1, 0, 0, 0, 0, false, {true, false, false, false, false, false}},
        {"track line", 0, 1, 0, 0, 0, false, {false, true, false, false, false, false}},
        {"thinning, with the line and names", 1, 1, 1, 0, 0, true, {true, true, true, false, false, true}},
        {"circles and names", 1, 0, 0, 1, 0, true, {true, false, false, true, false, true}},
        {"nodes", 0, 0, 0, 0, 1, false, {false, false, false, false, true, false}},
        {"point names", 0, 0, 0, 0, 0, true, {false, false, false, false, false, true}},
        {"everything on", 1, 1, 1, 1, 1, true, {true, true, true, true, true, true}},
        {"switches stored as 5", 5, 5, 5, 5, 5, true, {true, true, true, true, true, true}},
    };
    CLayer layer;
    fillSample(layer);
    for (const auto& row : rows) {
        project::ProjectSettings project;
        project.bShowTrack = row.showTrack, project.bShowTrackLine = row.showTrackLine, project.bFilter = row.filter;
        project.bDisplayCircle = row.circle, project.dCircleRaduis = 5.0; // 10 pixels
        DisplaySwitches display;
        display.showPointNames = row.names;
        display.showNodes = row.nodes != 0;
        const RenderSettings settings = RenderSettingsOf(project, display);
        const Shows& s = row.shows;
        const struct {
            const char* path;
            QImage image;
            const char* screenshot;
        } paths[] = {{"background render", backgroundRender(layer, settings), "layer_paths_background"},
                     {"rotated chart's draw", rotatedPathDraw(layer, settings), "layer_paths_rotated"}};
        for (const auto& p : paths) {
            SCOPED_TRACE(std::string(row.name) + ", " + p.path);
            const QImage& image = p.image;
            EXPECT_EQ(holds(image, around({100, 120}, 2), red), s.trackPoints) << "track point";
            EXPECT_EQ(holds(image, around({60, 100}, 1), black), s.trackLine) << "track line";
            EXPECT_EQ(holds(image, QRect(195, 110, 45, 25), red), !s.thinned) << "the second point of a cell";
            EXPECT_EQ(holds(image, around({100, 50}, 1), black), s.circles) << "survey circle";
            EXPECT_EQ(holds(image, around({100, 57}, 0), black), !s.circles) << "the plain ring";
            EXPECT_EQ(holdsInk(image, QRect(111, 58, 25, 19), black), s.names) << "point name";
            EXPECT_EQ(holds(image, around({250, 200}, 2), green), s.nodes) << "line node";
            EXPECT_EQ(holds(image, around({250, 150}, 2), green), s.nodes) << "polyline node";
            EXPECT_TRUE(holds(image, around({300, 260}, 3), red)) << "reference point";
        }
        // Lines, polylines, texts and reference points: the same drawing routines, so the same
        // pixels (the text at the view's text scale on both).
        const QImage right[] = {paths[0].image.copy(240, 0, 160, 300), paths[1].image.copy(240, 0, 160, 300)};
        EXPECT_TRUE(holdsInk(right[0], QRect(40, 40, 40, 30), blue)) << row.name << ": the text";
        EXPECT_EQ(firstDifference(right[0], right[1]), "") << row.name;
        if (std::string(row.name) == "everything on")
            for (const auto& p : paths)
                p.image.save(testsupport::screenshotPath(QString::fromLatin1(p.screenshot)));
    }
}
