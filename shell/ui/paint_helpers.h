#pragma once
// Small drawing steps shared by the panels that repaint at every fix.
#include <QString>
#include <QWidget>
#include <functional>
#include <string_view>

class QPainter;

// Paints the widget through one image of its size, shown whole: no flicker at the fix rate.
void PaintBuffered(QWidget& widget, const std::function<void(QPainter&)>& render);

// Dotted grid lines: single pixels at the even coordinates along the line, in the painter's pen.
void DrawDottedHorizontal(QPainter& painter, int x0, int x1, int y);
void DrawDottedVertical(QPainter& painter, int x, int y0, int y1);

inline QString Utf8Text(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}
