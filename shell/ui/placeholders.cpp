/*
 * Shows a centred grey name on a filled background.
 */
#include "shell/ui/placeholders.h"

CPlaceholderPanel::CPlaceholderPanel(const QString& name, const QColor& background, QWidget* parent)
    : QLabel(name, parent)
{
    setAlignment(Qt::AlignCenter);
    // Without this the label would not paint the Window colour set below.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, background);
    pal.setColor(QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    setPalette(pal);
}
