#pragma once
// A swatch of one palette level: shows its grey or colour with the level's caption, and lets the
// user pick another with the colour dialog. The settings dialog makes sixteen of them over the
// document's palette. User-interface thread only.
#include <QColor>
#include <QWidget>
#include <functional>

#include "sounder/pulse_color_control.h"

namespace sounder {

class CColorPicBox : public QWidget {
public:
    explicit CColorPicBox(const QString& caption, QWidget* parent = nullptr);

    // The palette's grey-mode flag and the level's grey and colour; not owned. Unbound paints
    // nothing.
    void BindColour(std::uint32_t* grayMode, std::uint8_t* gray, ColorRef* colour);
    // The colour the swatch shows now.
    ColorRef Fill() const;

    // The colour dialog; tests replace it. Returns false when cancelled.
    using Chooser = std::function<bool(ColorRef initial, ColorRef* chosen)>;
    void SetChooser(Chooser chooser) { m_choose = std::move(chooser); }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::uint32_t* m_grayMode = nullptr;
    std::uint8_t* m_gray = nullptr;
    ColorRef* m_colour = nullptr;
    Chooser m_choose;
};

// Palette colours (0x00BBGGRR) as Qt's colours and back.
QColor QColorOf(ColorRef c);
ColorRef ColorRefOf(const QColor& c);

// The mode button's caption names the other mode: "Color" while grey, "Gray" while in colour.
QString ColourModeCaption(bool grayMode);

} // namespace sounder
