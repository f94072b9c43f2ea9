/*
 * Draws a fixed explanatory picture of a sounding into a pixmap, using constant pixel heights and
 * no survey data. Small helpers each paint one kind of element, and SoundingSketch calls them from
 * back to front: areas first, then levels, the vessel and the dimensions. All share the same
 * height constants, so moving a level moves the lines and arrows tied to it.
 */
#include "postprocess/ui/sounding_sketch.h"

#include <QPainter>
#include <QPolygon>

namespace postprocess::ui {
namespace {

// All coordinates below are pixels within this size.
constexpr int kWidth = 260, kHeight = 300;
// Heights of the drawing's levels, in pixels from the top.
constexpr int kSurface = 80, kLevel = 125, kDatum = 160, kBottom = 255;
constexpr int kArrow = 7, kLabelWidth = 40, kLabelHeight = 18;

// A dimension between two heights: a vertical line with an arrow head at each end and its letter.
void dimension(QPainter& p, int x, int top, int bottom, const QString& letter)
{
    // Expects top above bottom, that is top < bottom; otherwise both arrow heads would point the
    // wrong way.
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::black);
    p.drawLine(x, top, x, bottom);
    // The head is 7 pixels long and reaches 3 to either side, as kArrow / 2 is an integer
    // division.
    p.drawPolygon(QPolygon({QPoint(x, top), QPoint(x - kArrow / 2, top + kArrow), QPoint(x + kArrow / 2, top + kArrow)}));
    p.drawPolygon(
        QPolygon({QPoint(x, bottom), QPoint(x - kArrow / 2, bottom - kArrow), QPoint(x + kArrow / 2, bottom - kArrow)}));
    // Centres the letter's box on the line: for heights 80 and 125 it starts at (80 + 125 - 18) /
    // 2 = 93 and ends at 111.
    p.drawText(QRect(x + 4, (top + bottom - kLabelHeight) / 2, kLabelWidth, kLabelHeight), Qt::AlignLeft | Qt::AlignVCenter,
               letter);
}

// A level across the sketch, named at its right end.
void level(QPainter& p, int y, const QPen& pen, const QString& name)
{
    p.setPen(pen);
    p.drawLine(0, y, kWidth, y);
    // Without this the name would take the colour of the level's line.
    p.setPen(Qt::black);
    // The box stands on the line with a 4-pixel margin at the right: for y = 80 it spans x 216 to
    // 256 and y 62 to 80.
    p.drawText(QRect(kWidth - kLabelWidth - 4, y - kLabelHeight, kLabelWidth, kLabelHeight), Qt::AlignRight | Qt::AlignBottom,
               name);
}

void waterAndBottom(QPainter& p)
{
    // The areas come before their level lines, which would otherwise be half covered by the fill.
    p.fillRect(QRect(0, kSurface, kWidth, kBottom - kSurface), QColor(210, 232, 255));
    p.fillRect(QRect(0, kBottom, kWidth, kHeight - kBottom), QBrush(QColor(150, 110, 60), Qt::BDiagPattern));
    level(p, kSurface, QPen(QColor(0, 90, 200), 2), QStringLiteral("水面"));
    level(p, kBottom, QPen(QColor(120, 80, 30), 2), QStringLiteral("水底"));
}

// The vessel on the surface with the sounder's transducer under its keel.
void vessel(QPainter& p, int centre)
{
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(180, 180, 180));
    // The hull reaches 18 pixels above the surface and 6 below it.
    p.drawPolygon(QPolygon({QPoint(centre - 40, kSurface - 18), QPoint(centre + 40, kSurface - 18),
                            QPoint(centre + 30, kSurface + 6), QPoint(centre - 30, kSurface + 6)}));
    p.setBrush(Qt::black);
    // Starts at the keel and is 5 high, so it ends at kSurface + 11, the height at which the S
    // dimension begins.
    p.drawRect(centre - 4, kSurface + 6, 8, 5);
}

} // namespace

QPixmap SoundingSketch()
{
    QPixmap sketch(kWidth, kHeight);
    sketch.fill(Qt::white);
    QPainter p(&sketch);
    p.setRenderHint(QPainter::Antialiasing);
    waterAndBottom(p);
    level(p, kLevel, QPen(Qt::darkGray, 1, Qt::DashLine), QStringLiteral("水准面"));
    level(p, kDatum, QPen(QColor(0, 140, 0), 1, Qt::DashDotLine), QStringLiteral("基准面"));
    constexpr int kVessel = 110;
    vessel(p, kVessel);
    dimension(p, 30, kSurface, kLevel, QStringLiteral("E"));
    dimension(p, 30, kLevel, kDatum, QStringLiteral("B"));
    // Shares the vessel's x so that the distance starts right under the transducer.
    dimension(p, kVessel, kSurface + 11, kBottom, QStringLiteral("S"));
    // H and FS span the same two heights and therefore stand side by side in separate columns.
    dimension(p, 160, kLevel, kBottom, QStringLiteral("H"));
    dimension(p, 195, kLevel, kBottom, QStringLiteral("FS"));
    return sketch;
}

} // namespace postprocess::ui
