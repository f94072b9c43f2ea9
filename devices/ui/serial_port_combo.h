#pragma once
// The port list of the settings dialogs: the ports found (see port_list.h), editable so a port
// that is not present keeps its stored text. A USB device not mapped yet gets its COM number when
// the user picks it.
#include "devices/port_list.h"

#include <QComboBox>
#include <functional>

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
