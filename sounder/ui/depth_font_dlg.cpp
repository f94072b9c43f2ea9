/*
 * Converts between the stored depth font and Qt's font, and hosts the font chooser and a colour
 * button in one dialog. The chooser holds the font and the dialog the colour until Font() joins
 * them, so a caller can read the result once the dialog is accepted.
 */
#include "sounder/ui/depth_font_dlg.h"

#include <QColorDialog>
#include <QFontDialog>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "platform/ui/dialog_buttons.h"
#include "sounder/ui/color_pic_box.h"
#include "sounder/ui/sounder_dialogs.h"

namespace sounder {

DepthFont DepthFontOf(const QFont& font, ColorRef colour, int dpi, int fallbackHeight)
{
    DepthFont chosen;
    chosen.name = font.family().toStdString();
    // Qt reports -1 here for a font sized in points. A point is 1/72 inch, so 12 points at 96 dpi
    // become 16 pixels.
    if (font.pixelSize() > 0)
        chosen.height = font.pixelSize();
    else if (font.pointSizeF() > 0 && dpi > 0)
        chosen.height = int(std::lround(font.pointSizeF() * dpi / 72.0));
    else
        chosen.height = fallbackHeight;
    chosen.weight = int(font.weight());
    chosen.color = int(colour);
    return chosen;
}

CDepthFontDlg::CDepthFontDlg(const DepthFont& font, QWidget* parent)
    : QDialog(parent), m_height(font.height), m_colour(ColorRef(font.color) & 0xFFFFFFu)
{
    setWindowTitle(Tr("Depth Font", "水深字体"));
    auto* layout = new QVBoxLayout(this);
    // The system's chooser, embedded: its own buttons would close it apart from the colour.
    m_fonts = new QFontDialog(this);
    m_fonts->setWindowFlags(Qt::Widget);
    m_fonts->setOptions(QFontDialog::NoButtons);
    QFont current(QString::fromStdString(font.name));
    // The sign is dropped and zero avoided, since Qt accepts only pixel sizes above 0: -16 gives
    // 16 and 0 gives 1.
    current.setPixelSize(std::max(1, std::abs(font.height)));
    // Rounds down to whole hundreds within 100 to 900: 450 becomes 400, 0 becomes 100.
    current.setWeight(QFont::Weight(std::clamp(font.weight / 100 * 100, 100, 900)));
    m_fonts->setCurrentFont(current);
    layout->addWidget(m_fonts);

    m_colourButton = new QPushButton(Tr("Color...", "颜色..."), this);
    m_colourButton->setObjectName(QStringLiteral("colour"));
    connect(m_colourButton, &QPushButton::clicked, this, &CDepthFontDlg::OnColour);
    layout->addWidget(m_colourButton, 0, Qt::AlignLeft);
    // Puts the first swatch on the button, so it must come after the button is made.
    SetColour(m_colour);

    layout->addWidget(platform::ui::OkCancelButtons(this, Tr("OK", "确定"), Tr("Cancel", "取消")));
}

void CDepthFontDlg::SetColour(ColorRef colour)
{
    m_colour = colour & 0xFFFFFFu;
    QPixmap swatch(16, 16);
    swatch.fill(QColorOf(m_colour));
    m_colourButton->setIcon(QIcon(swatch));
}

void CDepthFontDlg::OnColour()
{
    const QColor chosen = QColorDialog::getColor(QColorOf(m_colour), this, Tr("Color", "颜色"));
    if (chosen.isValid())
        SetColour(ColorRefOf(chosen));
}

DepthFont CDepthFontDlg::Font() const
{
    return DepthFontOf(m_fonts->currentFont(), m_colour, logicalDpiY(), m_height);
}

} // namespace sounder
