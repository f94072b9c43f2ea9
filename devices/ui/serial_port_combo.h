#pragma once
// The port list of the settings dialogs: the ports found (see port_list.h), editable so a port
// that is not present keeps its stored text. A USB device not mapped yet gets its COM number when
// the user picks it.
#include "devices/port_list.h"

#include <QComboBox>
#include <functional>

// The texts a crew gives a serial line in a settings dialog.
struct PortLineTexts {
    QString port, baud, dataBits;
};
inline constexpr int kMaxBaud = 4000000;
inline constexpr int kMinDataBits = 5;
inline constexpr int kMaxDataBits = 8;
// "name：message" for the first of port, baud rate and data bits that no serial line can be set to,
// empty when all three can. A text still as the dialog showed it passes as it came: a port never
// set up holds COM0 and a baud rate of 0.
QString PortLineRefusal(const PortLineTexts& typed, const PortLineTexts& shown);

class CSerialPortCombo : public QComboBox {
    Q_OBJECT
public:
    explicit CSerialPortCombo(QWidget* parent = nullptr);

    void FillPorts();
    // Shows the port of a "COMn" text: its list entry when present, else the text itself.
    void ShowPort(const QString& text);
    int PortNumber() const { return PortNumberOfText(currentText().toStdString()); }

    // Told when no COM number was free for a device the user picked.
    std::function<void(const QString&)> onNoFreeNumber;

private:
    void onChosen(int index);
    std::vector<SerialPortEntry> m_ports;
};
