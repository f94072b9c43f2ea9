#pragma once
// Drawing of the chart entities with QPainter: lines, polylines, arcs, reference points, texts and
// survey points, their node marks and name labels, the scale bar, and a whole layer for the
// rotated chart. Pure drawing: positions come from the caller (the renderers keep their own), and
// nothing is written into an entity.
//
// Every routine saves the painter's state it changes and restores it before it returns. They run on
// whichever thread paints (the user-interface thread or a render thread); QImage targets only.
//
// One source file per kind: entity_drawing.cpp (colours, pens, node marks, labels, the scale bar),
// _lines (lines and polylines), _arcs, _texts, _points (survey and reference points) and _layer
// (a whole layer).
#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <span>
#include <string>
#include <vector>

#include "chart/render_settings.h"
#include "chart/survey_entities.h"
#include "chart/view_transform.h"

namespace chart {

QColor ColourOf(ColorRef c);
QPen PenOf(std::int32_t style, std::int32_t width, ColorRef colour);
// The chart font: 15 pixels high, the default face.
QFont ChartFont();

// Filled 4 x 4 square without outline at p: green for an entity's first point, else black.
void DrawNodeMark(QPainter& painter, QPoint p, bool first);
// The name with its baseline-left corner at (x + 6, y + 10), in the label colour.
void DrawLabel(QPainter& painter, QPoint p, const std::string& text, ColorRef colour);

// The part of the segment inside clip (far ends are clipped in doubles before Qt sees them).
void DrawClippedSegment(QPainter& painter, QPointF a, QPointF b, const QRectF& clip);
// An entity's pen for its lines while it lives: a thin solid pen over a painter that paints an RGB32
// image plainly writes straight into the pixels (as the painter would); any other pen is set on the
// painter, whose state is saved and restored.
class EntityPen {
public:
    EntityPen(QPainter& painter, std::int32_t style, std::int32_t width, ColorRef colour);
    // direct: the painter's RGB32 target as found for many entities before (null when it has none).
    EntityPen(QPainter& painter, QImage* direct, std::int32_t style, std::int32_t width, ColorRef colour);
    ~EntityPen();
    EntityPen(const EntityPen&) = delete;
    EntityPen& operator=(const EntityPen&) = delete;
    // The part of the segment inside clip.
    void Segment(QPointF a, QPointF b, const QRectF& clip);
    void Chain(const QPolygon& chain);
    void Chain(const QPoint* chain, int count);

private:
    QPainter& m_painter;
    QImage* m_image = nullptr; // the direct target, else null
    std::uint32_t m_pixel = 0;
    std::uint32_t* m_bits = nullptr;
    std::ptrdiff_t m_stride = 0;
    int m_right = -1, m_bottom = -1; // the image's last column and row
};

void DrawLineEntity(QPainter& painter, const SurveyLine& line, QPointF start, QPointF end, bool showNodes,
                    const QRectF& clip);
void DrawPLineEntity(QPainter& painter, const CDrawSurveyBasePLine& pline, std::span<const QPointF> points,
                     bool showNodes, const QRectF& clip);
void DrawRefPointEntity(QPainter& painter, const RefPoint& point, QPoint at);

// The text scale of a view: 0.113 / view scale, or 1 when the scale is not above 1e-9.
double TextScaleAt(double viewScale);
// Font height of a text of the given size at the text scale: (size + 3) x scale, 1...24 pixels.
int TextFontHeight(double size, double textScale);
// Rotation reduced by whole turns when above 360; negative values stay.
double TextRotation(double rotation);
void DrawTextEntity(QPainter& painter, const SurveyText& text, QPoint anchor, double textScale);

// The arc through its chain of steps of 1/r radians, as polylines of the pieces inside clip. A
// radius that is not positive and finite draws nothing; a huge one walks only the visible angles.
// centre in pixels, r in pixels, rotation of the view in degrees.
std::vector<QPolygon> ArcChain(QPointF centre, double r, double startAzimuth, double endAzimuth, double rotation,
                               const QRectF& clip);
// The arc's two mark points (start, end) at the rotation.
std::pair<QPoint, QPoint> ArcMarkPoints(QPointF centre, double r, double startAzimuth, double endAzimuth,
                                        double rotation);
void DrawArcEntity(QPainter& painter, const SurveyArc& arc, QPointF centre, double r, double rotation,
                   const QRectF& clip);

// The arc as a chain on the unrotated screen of the transform (the locked arc's display).
void DrawArcPolyline(QPainter& painter, const SurveyArc& arc, const ViewTransform& transform, QSize client);

// The midpoint circle of one-pixel dots.
void AppendPixelCircle(std::vector<QPoint>& dots, QPoint centre, int radius);

// Radius in pixels of a survey point's outer circle: 3, or the settings' circle radius at the view
// scale while circles are shown.
int PointCircleRadius(const RenderSettings& settings, double viewScale);
// A survey point's symbol and (as the settings say) its name.
void DrawSurveyPointSymbol(QPainter& painter, const SurveyPoint& point, QPoint at, const RenderSettings& settings,
                           double viewScale);

// The scale bar in the window's lower right corner.
void DrawScaleBar(QPainter& painter, QSize client, double viewScale);

// Everything a layer draw reads: the view, and the display switches exactly as the background
// render takes them.
struct LayerDrawStyle {
    ViewTransform transform;
    QSize client;
    RenderSettings settings;
};
// The whole layer, in the order texts, survey points, lines, polylines, arcs, reference points,
// positions and the text scale computed here from the transform.
void DrawLayer(QPainter& painter, const CLayer& layer, const LayerDrawStyle& style);

} // namespace chart
