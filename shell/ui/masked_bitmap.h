#pragma once
// A picture drawn with one colour left transparent.
#include <QPixmap>

class QPainter;

class CMaskedBitmap : public QPixmap {
public:
    using QPixmap::QPixmap;
    CMaskedBitmap(const QPixmap& pixmap) : QPixmap(pixmap) {}

    void DrawTransparent(QPainter& painter, int x, int y, const QColor& transparent) const;
};
