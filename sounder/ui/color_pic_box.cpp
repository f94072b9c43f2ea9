/*
 * Paints a rectangle in a colour read through three borrowed pointers and, on a left click, writes
 * the user's choice back through them. The box holds no copy of the colour, so the bound values
 * must outlive it, and a change made to them elsewhere shows at the next repaint.
 */
#include "sounder/ui/color_pic_box.h"

#include <QColorDialog>
#include <QMouseEvent>
#include <QPainter>

#include "sounder/string_table.h"

namespace sounder {
CColorPicBox::CColorPicBox(const QString& caption, QWidget* parent) : QWidget(parent)
{
    setWindowTitle(caption);
    m_choose = [this](ColorRef initial, ColorRef* chosen) {
        const QColor c = QColorDialog::getColor(QColorOf(initial), this);
        // A cancelled dialog yields an invalid colour; returning false then leaves the bound value
        // as it was.
        if (!c.isValid())
            return false;
        *chosen = ColorRefOf(c);
        return true;
    };
}

void CColorPicBox::BindColour(std::uint32_t* grayMode, std::uint8_t* gray, ColorRef* colour)
{
    m_grayMode = grayMode;
    m_gray = gray;
    m_colour = colour;
    update();
}

ColorRef CColorPicBox::Fill() const
{
    if (!m_grayMode)
        return 0;
    return *m_grayMode ? Rgb(*m_gray, *m_gray, *m_gray) : *m_colour;
}

void CColorPicBox::paintEvent(QPaintEvent*)
{
    if (!m_grayMode || !m_gray || !m_colour)
        return;
    QPainter p(this);
    const ColorRef fill = Fill();
    p.fillRect(rect(), QColorOf(fill));
    p.setPen(QColorOf(SwatchTextColor(fill)));
    p.drawText(rect(), Qt::AlignHCenter | Qt::AlignTop, windowTitle());
}

void CColorPicBox::mousePressEvent(QMouseEvent* event)
{
    if (m_grayMode && m_gray && m_colour && event->button() == Qt::LeftButton) {
        ColorRef chosen = 0;
        if (m_choose(Fill(), &chosen)) {
            // Only the value of the current mode is written: a pick made in grey mode leaves the
            // level's colour intact for the return to colour mode.
            if (*m_grayMode)
                *m_gray = GrayOfChoice(chosen);
            else
                *m_colour = chosen;
            update();
        }
    }
    QWidget::mousePressEvent(event);
}

QColor QColorOf(ColorRef c) { return QColor(int(RedOf(c)), int(GreenOf(c)), int(BlueOf(c))); }
ColorRef ColorRefOf(const QColor& c) { return Rgb(unsigned(c.red()), unsigned(c.green()), unsigned(c.blue())); }

QString ColourModeCaption(bool grayMode)
{
    return QString::fromStdString(LoadString(grayMode ? ids::ColorModeCaption : ids::GrayModeCaption));
}

} // namespace sounder
