#pragma once
// What the entity drawing files (entity_drawing*.cpp) share among themselves: a painter's direct
// pixel target, node marks and labels written through it, and the single-entity draws that the
// whole-layer draw reuses. The chart's drawing interface is entity_drawing.h; nothing outside
// these files includes this one.
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>

#include "chart/label_glyphs.h"
#include "chart/survey_entities.h"
#include "platform/pixel.h"

namespace chart::drawing_detail {

inline constexpr ColorRef kGreen = 0x00FF00;
inline constexpr ColorRef kBlack = 0x000000;
inline constexpr int kLabelLimit = 1 << 20; // farther labels cannot reach the image

inline QPoint truncated(QPointF p)
{
    return {platform::SaturatePixel(std::trunc(p.x())), platform::SaturatePixel(std::trunc(p.y()))};
}

inline std::uint32_t opaquePixel(ColorRef c)
{
    return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

QString text16(const std::string& s);

// The RGB32 image that the painter paints without a transform, a clip or blending; null for
// anything else. What is drawn into it pixel by pixel must be what QPainter would draw there.
QImage* directTarget(QPainter& painter);

// What the direct writers need of a painter, found once for many entities (asking the painter
// costs more than a label's pixels): its direct target, else null, and whether it holds the chart
// font. Valid while the painter's transform, clip, composition, opacity and font stay as they were.
struct Painting {
    explicit Painting(QPainter& p);
    QPainter& painter;
    QImage* image;
    bool chartFont;
    LabelTarget pixels{};
};

void fillSquare(Painting& w, int x, int y, int size, ColorRef colour);
void nodeMark(Painting& w, QPoint p, bool first);
// A chain of one-pixel steps with the painter's pen, straight into the pixels where it can.
void drawChain(QPainter& painter, const QPoint* chain, int count);
void drawLabel(Painting& w, QPoint p, const std::string& text, ColorRef colour);

void drawLineEntity(Painting& w, const SurveyLine& line, QPointF start, QPointF end, bool showNodes,
                    const QRectF& clip);
void drawPLineEntity(Painting& w, const CDrawSurveyBasePLine& pline, std::span<const QPointF> points,
                     bool showNodes, const QRectF& clip);
void drawArcEntity(Painting& w, const SurveyArc& arc, QPointF centre, double r, double rotation, const QRectF& clip);

} // namespace chart::drawing_detail
