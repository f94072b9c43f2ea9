#pragma once
// What the receiver set-up dialogs need of the program around them. The main frame implements
// IReceiverSetupHost; tests implement it over a pseudo-terminal.
#include "devices/fix_feed.h"

#include <QMessageBox>
#include <functional>
#include <string_view>

class CCommunication;
class CDeviceTables;
struct ConvertPar;

class IReceiverSetupHost {
public:
    virtual ~IReceiverSetupHost() = default;

    virtual int Gps1ModelIndex() const = 0;                // nGPS1Type
    virtual const CDeviceTables& DeviceTables() const = 0;
    virtual const ConvertPar& WorkingConvertPar() const = 0;

    // The fix dialog: while the mode is 1 every GPS1 fix goes to this listener alone. It replaces
    // the one before and is called while the returned subscription lives.
    [[nodiscard]] virtual devices::FixSubscription SetFixDialog(devices::FixListener listener) = 0;
    // Opens the GPS1 port (sending the model's script) and sets the mode; false when the port
    // could not be opened (the host has told the user).
    virtual bool OpenGps1Port(int mode) = 0;
    // Mode 0 closes the GPS1 port.
    virtual void SetFixDialogMode(int mode) = 0;
    // Writes the text unchanged; false when the port is closed or the write failed.
    virtual bool SendToGps1Port(std::string_view text) = 0;
    virtual CCommunication* Gps1Port() = 0;
};

// Message boxes and pauses of the set-up dialogs; tests replace them.
struct DialogServices {
    using MessageBoxFn = std::function<QMessageBox::StandardButton(
        QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text,
        QMessageBox::StandardButtons buttons)>;
    MessageBoxFn messageBox;
    std::function<void(int)> pause;

    static DialogServices standard();
};
