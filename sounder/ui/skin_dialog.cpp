/*
 * Draws and moves the program's frameless dialogs. With no system caption, paintEvent has
 * PaintSkinFrame draw the title band over the whole window, and the mouse handlers do the
 * dragging: a press stores an offset that later moves subtract.
 */
#include "sounder/ui/skin_dialog.h"

#include <QMouseEvent>
#include <QPainter>

#include "sounder/ui/skin.h"

namespace sounder {

QFont SkinLabelFont(int weight)
{
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(12);
    font.setWeight(QFont::Weight(weight));
    return font;
}

void PaintSkinFrame(QPainter& p, const QRect& r, const QString& title)
{
    const int band = kSkinTitleHeight;
    // A QColor made from a QRgb ignores the alpha bits, so these constants without alpha still
    // fill opaquely. The body goes first because the band is painted over it.
    p.fillRect(r, QColor(kSkinBody));
    p.fillRect(QRect(r.left(), r.top(), r.width(), band), QColor(kSkinTitle));
    p.setPen(QColor(kSkinTitleEdge));
    p.drawPolyline(QPolygon({QPoint(r.left(), r.top()), QPoint(r.right(), r.top()), QPoint(r.right(), band),
                             QPoint(r.left(), band), QPoint(r.left(), r.top())}));
    p.setPen(QColor(209, 209, 209));
    p.drawPolyline(QPolygon({QPoint(r.left(), band + 1), QPoint(r.left(), r.bottom() - 1),
                             QPoint(r.right(), r.bottom() - 1), QPoint(r.right(), band)}));
    p.setPen(QColor(127, 127, 127));
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    p.setPen(Qt::white);
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(14);
    font.setWeight(QFont::Bold);
    p.setFont(font);
    p.drawText(QRect(r.left() + 6, r.top(), r.width() - 6, band - 1), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               title);
}

CSkinDialog::CSkinDialog(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog)
{
    setFont(SkinLabelFont());
}

void CSkinDialog::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    PaintSkinFrame(p, rect(), windowTitle());
}

void CSkinDialog::mousePressEvent(QMouseEvent* e)
{
    // A press at (500,300) on a window at (400,250) stores (100,50); a move to (510,300) then puts
    // the window at (410,250).
    if (e->button() == Qt::LeftButton)
        m_dragFrom = e->globalPosition().toPoint() - frameGeometry().topLeft();
    QDialog::mousePressEvent(e);
}

void CSkinDialog::mouseMoveEvent(QMouseEvent* e)
{
    // A move event has no button() of its own, so the held buttons are tested.
    if (e->buttons() & Qt::LeftButton)
        move(e->globalPosition().toPoint() - m_dragFrom);
    QDialog::mouseMoveEvent(e);
}

} // namespace sounder
