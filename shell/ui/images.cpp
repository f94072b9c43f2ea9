/*
 * Draws the splash picture and the icons in code, without reading image files. The functions share
 * no state: each paints a new pixmap of fixed size and returns it, so a caller that needs a
 * picture often should keep it. QPixmap needs the GUI application object to exist first.
 */
#include "shell/ui/images.h"

#include <QLinearGradient>
#include <cmath>
#include <QPainter>
#include <QPainterPath>

#include "shell/command_ids.h"

namespace shell::ui {

QPixmap SplashPicture()
{
    QPixmap pixmap(480, 280);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 280);
    sky.setColorAt(0, QColor(18, 52, 96));
    sky.setColorAt(1, QColor(40, 120, 170));
    p.fillRect(pixmap.rect(), sky);
    // Depth soundings under a survey line.
    p.setPen(QPen(QColor(160, 220, 240), 2));
    QPainterPath bottom(QPointF(0, 230));
    // Straight pieces 20 pixels long follow a sine wave between about 207 and 243. Dividing by
    // 55.0 keeps the fraction that an integer division would lose.
    for (int x = 0; x <= 480; x += 20)
        bottom.lineTo(x, 225 + 18 * std::sin(x / 55.0));
    p.drawPath(bottom);
    p.setPen(QPen(QColor(255, 255, 255, 90), 1));
    // Uses the same wave from 222 instead of 225, so each line ends about 3 pixels above the
    // bottom: at x = 20 it ends at 228 and the bottom lies near 231. Change both formulas
    // together.
    for (int x = 20; x < 480; x += 40)
        p.drawLine(x, 170, x, 222 + int(18 * std::sin(x / 55.0)));
    // The vessel.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 240, 240));
    p.drawPolygon(QPolygonF({QPointF(190, 160), QPointF(300, 160), QPointF(285, 175), QPointF(200, 175)}));
    p.drawRect(225, 145, 30, 15);
    p.setPen(Qt::white);
    QFont title(QStringLiteral("Sans"), 28, QFont::Bold);
    p.setFont(title);
    p.drawText(QRect(0, 30, 480, 50), Qt::AlignCenter, QStringLiteral("Kestrova"));
    p.setFont(QFont(QStringLiteral("Sans"), 13));
    p.drawText(QRect(0, 80, 480, 30), Qt::AlignCenter, QStringLiteral("水上工程测量与导航"));
    p.setPen(QColor(255, 255, 255, 160));
    p.setBrush(Qt::NoBrush);
    // One pixel smaller each way, because the outline would otherwise fall outside at the right
    // and lower edges.
    p.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return pixmap;
}

// Index 1 is blue, 3 red with an exclamation mark, 5 green; another index gives a grey disc, so
// there is an icon for every value.
QIcon LevelImage(int index)
{
    QColor colour;
    switch (index) {
    case 1: colour = QColor(30, 90, 220); break;
    case 3: colour = QColor(220, 40, 30); break;
    case 5: colour = QColor(40, 170, 60); break;
    default: colour = QColor(128, 128, 128); break;
    }
    QPixmap pixmap(16, 16);
    // A new pixmap has undefined contents; without this fill the corners around the disc could
    // show garbage.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(colour.darker(130));
    p.setBrush(colour);
    p.drawEllipse(QRectF(2, 2, 12, 12));
    p.setPen(Qt::white);
    p.setFont(QFont(QStringLiteral("Sans"), 7, QFont::Bold));
    p.drawText(QRect(2, 2, 12, 12), Qt::AlignCenter, index == 3 ? QStringLiteral("!") : QStringLiteral("i"));
    return QIcon(pixmap);
}

// A case sets the glyph and, if needed, one base colour; the border, background and text shades
// are derived from it below. An id without a case gets a dot, not an empty icon.
QIcon CommandIcon(int id)
{
    // A plain glyph per command: the first letters of what it does.
    QString glyph;
    QColor colour(60, 90, 140);
    switch (id) {
    case cmd::ID_NEW_PROJECT: glyph = QStringLiteral("新"); break;
    case cmd::ID_OPEN_PROJECT: glyph = QStringLiteral("开"); break;
    case cmd::ID_CONNECT: glyph = QStringLiteral("连"); colour = QColor(40, 130, 70); break;
    case cmd::ID_START_SURVEY: glyph = QStringLiteral("▶"); colour = QColor(40, 130, 70); break;
    case cmd::ID_PAUSE_SURVEY: glyph = QStringLiteral("Ⅱ"); colour = QColor(190, 130, 20); break;
    case cmd::ID_STOP_SURVEY: glyph = QStringLiteral("■"); colour = QColor(180, 40, 40); break;
    case cmd::ID_ZOOM_IN: glyph = QStringLiteral("+"); break;
    case cmd::ID_ZOOM_OUT: glyph = QStringLiteral("−"); break;
    case cmd::ID_ZOOM_ALL: glyph = QStringLiteral("全"); break;
    case cmd::ID_ZOOM_WINDOW: glyph = QStringLiteral("局"); break;
    case cmd::ID_PAN: glyph = QStringLiteral("移"); break;
    case cmd::ID_APP_ABOUT: glyph = QStringLiteral("?"); break;
    default: glyph = QStringLiteral("·"); break;
    }
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(colour.darker(120));
    p.setBrush(colour.lighter(170));
    // The half-pixel offset centres the one-pixel border on whole pixels, which keeps its straight
    // sides sharp under antialiasing.
    p.drawRoundedRect(QRectF(1.5, 1.5, 21, 21), 4, 4);
    p.setPen(colour.darker(140));
    p.setFont(QFont(QStringLiteral("Sans"), 11, QFont::Bold));
    p.drawText(pixmap.rect(), Qt::AlignCenter, glyph);
    return QIcon(pixmap);
}

} // namespace shell::ui
