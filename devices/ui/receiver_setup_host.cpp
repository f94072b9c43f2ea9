#include "devices/ui/receiver_setup_host.h"

#include "devices/script_line.h"

DialogServices DialogServices::standard()
{
    DialogServices s;
    s.messageBox = [](QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text,
                      QMessageBox::StandardButtons buttons) {
        QMessageBox box(icon, caption, text, buttons, parent);
        return static_cast<QMessageBox::StandardButton>(box.exec());
    };
    s.pause = devices::sleepMilliseconds;
    return s;
}
