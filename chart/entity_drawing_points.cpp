/*
 * Draws reference points as a red cross with a name, and survey points as a filled dot with
 * circles and a name for those of kind kSurveyPoint. The cross is stroked by QPainter once into a
 * small canvas, and its pixels are then copied into direct targets; other painters get the stroke
 * itself.
 */
#include "chart/entity_drawing.h"

#include <cmath>
#include <vector>

#include "chart/entity_drawing_detail.h"
#include "chart/span_writer.h"

namespace chart {

using namespace drawing_detail;

namespace {

constexpr ColorRef kRefPointRed = 0x0000FF;

// The reference point's cross: two diagonals of a two-pixel pen.
void strokeRefPointCross(QPainter& painter, QPoint at)
{
    painter.save();
    painter.setPen(PenOf(0, 2, kRefPointRed));
    painter.drawLine(at + QPoint(-4, -4), at + QPoint(4, 4));
    painter.drawLine(at + QPoint(-4, 4), at + QPoint(4, -4));
    painter.restore();
}

// The pixels of the cross about its centre, as QPainter strokes it: integer positions make it the
// same pattern wherever it stands, and stroking a wide pen costs microseconds.
const std::vector<QPoint>& refPointCrossPixels()
{
    // Built on the first call and only read afterwards; the language makes this initialisation
    // safe when several painting threads arrive together.
    static const std::vector<QPoint> pixels = [] {
        // The arms reach 4 pixels plus the pen's width, so they fit well within the 21 x 21
        // canvas.
        constexpr int kCentre = 10;
        QImage canvas(2 * kCentre + 1, 2 * kCentre + 1, QImage::Format_RGB32);
        canvas.fill(Qt::white);
        {
            QPainter painter(&canvas);
            strokeRefPointCross(painter, {kCentre, kCentre});
        }
        std::vector<QPoint> inked;
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x)
                if (canvas.pixel(x, y) != QColor(Qt::white).rgb())
                    inked.emplace_back(x - kCentre, y - kCentre);
        return inked;
    }();
    return pixels;
}

} // namespace

void DrawRefPointEntity(QPainter& painter, const RefPoint& point, QPoint at)
{
    // The limit keeps the sums of position and offset below far from integer overflow; farther
    // positions go to QPainter.
    if (QImage* image = std::abs(at.x()) < kLabelLimit && std::abs(at.y()) < kLabelLimit ? directTarget(painter)
                                                                                       : nullptr) {
        SpanWriter out(*image);
        const std::uint32_t c = opaquePixel(kRefPointRed);
        for (QPoint d : refPointCrossPixels())
            out.Set(at.x() + d.x(), at.y() + d.y(), c);
    } else {
        strokeRefPointCross(painter, at);
    }
    DrawLabel(painter, at, point.point.name, kRefPointRed);
}

// Walks one eighth of the circle and mirrors each step into eight dots. Radius 3 takes the steps
// (3, 0), (3, 1), (2, 2) and stops when y passes x. Dots on the axes and diagonals are appended
// twice, and radius 0 gives the centre eight times.
void AppendPixelCircle(std::vector<QPoint>& dots, QPoint c, int radius)
{
    int x = radius, y = 0, err = 1 - radius;
    while (x >= y) {
        for (QPoint d : {QPoint(x, y), QPoint(y, x), QPoint(-y, x), QPoint(-x, y), QPoint(-x, -y), QPoint(-y, -x),
                         QPoint(y, -x), QPoint(x, -y)})
            dots.push_back(c + d);
        ++y;
        if (err < 0) {
            err += 2 * y + 1;
        } else {
            --x;
            err += 2 * (y - x) + 1;
        }
    }
}

int PointCircleRadius(const RenderSettings& settings, double viewScale)
{
    if (!settings.displayCircle)
        return 3;
    // A radius of 5 at view scale 0.5 gives 10 pixels; fractions are cut off.
    return platform::SaturatePixel(std::trunc(settings.circleRadius / viewScale));
}

void DrawSurveyPointSymbol(QPainter& painter, const SurveyPoint& point, QPoint at, const RenderSettings& settings,
                           double viewScale)
{
    const ColorRef colour = QualityColour(point.solution);
    const int R = PointCircleRadius(settings, viewScale);
    painter.save();
    painter.setPen(PenOf(0, 1, colour));
    if (point.kind == kSurveyPoint) {
        std::vector<QPoint> dots;
        AppendPixelCircle(dots, at, 1);
        AppendPixelCircle(dots, at, R);
        painter.drawPoints(dots.data(), int(dots.size()));
    }
    painter.setBrush(ColourOf(colour));
    painter.drawEllipse(QRect(at.x() - 1, at.y() - 1, 2, 2));
    painter.restore();
    if (point.kind == kSurveyPoint && settings.showPtNames) {
        // DrawLabel adds (6, 10) itself, so that is taken off here to put the name at (R + 3, R +
        // 3) from the point: R = 10 passes (7, 3) and ends at (13, 13).
        const QPoint label = settings.displayCircle ? at + QPoint(R + 3 - 6, R + 3 - 10) : at;
        DrawLabel(painter, label, point.name, colour);
    }
}

} // namespace chart
