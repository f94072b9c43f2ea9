/*
 * Paints a dialog's background by repeating one picture; while no picture is set, the normal
 * dialog background is drawn.
 */
#include "shell/ui/bk_dialog.h"

#include <QPainter>

bool CBackgroundUtil::SetBitmap(const QPixmap& bitmap)
{
    m_bitmap = bitmap;
    return !m_bitmap.isNull();
}

void CBackgroundUtil::TileBitmap(QPainter& painter, const QRect& area) const
{
    // A null picture has width and height 0, so the loops below would never advance.
    if (m_bitmap.isNull())
        return;
    for (int y = 0; y < area.height(); y += m_bitmap.height())
        for (int x = 0; x < area.width(); x += m_bitmap.width())
            painter.drawPixmap(x, y, m_bitmap);
}

CBkDialog::CBkDialog(QWidget* parent) : QDialog(parent) {}

void CBkDialog::SetBkBitmapArea(int left, int top, int right, int bottom)
{
    m_bFixedArea = true;
    // The right and bottom arguments are exclusive while QRect's corner points are inclusive: 0,
    // 0, 100, 50 gives an area 100 wide and 50 high.
    m_area = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

void CBkDialog::paintEvent(QPaintEvent* event)
{
    if (!m_background.HasBitmap()) {
        QDialog::paintEvent(event);
        return;
    }
    QPainter painter(this);
    m_background.TileBitmap(painter, m_bFixedArea ? m_area : rect());
}
