#pragma once
// The depth font of the echogram's minimum and maximum read-out: the system's font chooser and the
// text colour in one dialog, so that OK takes both together.
#include <QDialog>

#include "sounder/fathomix_doc.h"
#include "sounder/pulse_color_control.h"

class QFontDialog;
class QPushButton;

namespace sounder {

class CDepthFontDlg : public QDialog {
    Q_OBJECT
public:
    CDepthFontDlg(const DepthFont& font, QWidget* parent = nullptr);

    // The font and colour as chosen now.
    DepthFont Font() const;
    QFontDialog* FontChooser() const { return m_fonts; }
    QPushButton* ColourButton() const { return m_colourButton; }
    void SetColour(ColorRef colour);

private:
    void OnColour();

    QFontDialog* m_fonts;
    QPushButton* m_colourButton;
    int m_height;
    ColorRef m_colour;
};

// A chosen Qt font as the stored depth font: a size given in points becomes the pixel height at the
// screen's `dpi`; a font without any size keeps `fallbackHeight`.
DepthFont DepthFontOf(const QFont& font, ColorRef colour, int dpi, int fallbackHeight);

} // namespace sounder
