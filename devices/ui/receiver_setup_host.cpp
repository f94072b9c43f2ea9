#include "devices/ui/receiver_setup_host.h"

#include "platform/event_wait.h"

DialogServices DialogServices::standard()
{
    DialogServices s;
    s.messageBox = [](QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text,
                      QMessageBox::StandardButtons buttons) {
        QMessageBox box(icon, caption, text, buttons, parent);
        return static_cast<QMessageBox::StandardButton>(box.exec());
    };
    // The receiver is given its time while the window keeps painting and the port's lines keep
    // arriving; clicks and keys wait, so the dialog's own buttons cannot start another command.
    s.pause = [](int milliseconds) {
        if (milliseconds > 0)
            platform::pauseOnEventLoop(milliseconds);
    };
    return s;
}
