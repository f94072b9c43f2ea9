/*
 * Offers flicker-free painting through an off-screen image, and dotted lines.
 */
#include "shell/ui/paint_helpers.h"

#include <QImage>
#include <QPainter>

void PaintBuffered(QWidget& widget, const std::function<void(QPainter&)>& render)
{
    // The image starts with undefined pixels, so render must cover the whole area.
    QImage image(widget.size(), QImage::Format_RGB32);
    {
        QPainter buffer(&image);
        render(buffer);
    }
    QPainter(&widget).drawImage(0, 0, image);
}

void DrawDottedHorizontal(QPainter& p, int x0, int x1, int y)
{
    // An odd start moves up by one: 5 begins at 6.
    for (int x = x0 + (x0 & 1); x <= x1; x += 2)
        p.drawPoint(x, y);
}

void DrawDottedVertical(QPainter& p, int x, int y0, int y1)
{
    for (int y = y0 + (y0 & 1); y <= y1; y += 2)
        p.drawPoint(x, y);
}
