#pragma once
// The port assignment dialog ("端口分配"): a port list, a use switch and a "设置" button per
// instrument. The lists offer the serial ports found (devices/port_list.h); the sounder's is the
// internal link and cannot be changed. "设置" hands the current choices to the host, which runs
// the instrument's own settings, and shows the row again as the settings then hold it.
#include "acquisition/port_assignment.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace acquisition::ui {

class CDialogCommInformation : public QDialog {
    Q_OBJECT
public:
    explicit CDialogCommInformation(QWidget* parent = nullptr);

    // Fills the lists and shows the members.
    void OnInitDialog();
    // The controls' choices into the members.
    void readControls();
    // The row's text and use flag from the members.
    void showRow(PortRow row);

    PortAssignment m_values;
    // "设置" of a row: the members hold the current choices; the host stores them, runs the
    // instrument's settings and refreshes the row's members.
    std::function<void(PortRow)> onSettings;

    QComboBox* portList(PortRow row) const { return m_lists[int(row)]; }
    QCheckBox* useCheck(PortRow row) const { return m_checks[int(row)]; }
    QPushButton* settingsButton(PortRow row) const { return m_buttons[int(row)]; }

protected:
    void accept() override;

private:
    bool portsAccepted();
    QComboBox* m_lists[kPortRows];
    QCheckBox* m_checks[kPortRows] = {}; // none for GPS1
    QPushButton* m_buttons[kPortRows];
};

} // namespace acquisition::ui
