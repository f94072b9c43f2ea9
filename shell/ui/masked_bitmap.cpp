/*
 * Draws a pixmap without one colour, masking a copy so the original stays unchanged.
 */
#include "shell/ui/masked_bitmap.h"

#include <QBitmap>
#include <QPainter>

void CMaskedBitmap::DrawTransparent(QPainter& painter, int x, int y, const QColor& transparent) const
{
    QPixmap image = *this;
    image.setMask(createMaskFromColor(transparent, Qt::MaskInColor));
    painter.drawPixmap(x, y, image);
}
