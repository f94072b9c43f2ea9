#pragma once
// The simulator's dialog: the simulated values, the output rate and form, the port, and the log of
// what the sounder program sends back. The dialog is the device attached to the port.
#include <QDialog>
#include <QTimer>

#include "simulator/pulse_simulator.h"
#include "sounder/serial_com.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace simulator {

class COndrevarDlg : public QDialog, public sounder::ISerialDeviceCtrl {
    Q_OBJECT
public:
    explicit COndrevarDlg(QWidget* parent = nullptr);
    ~COndrevarDlg() override;

    // Bytes from the port (watcher thread); shown in the log on the user-interface thread.
    void OnRawData(const char* data, std::size_t count) override;

    void OnTimer();
    CPulseSimulator& Simulator() { return m_sim; }
    QString LogText() const { return m_strLog; }
    // The period of the tick timer: one message per period.
    int TickPeriodMs() const { return m_timer.interval(); }

private:
    // A typed field that was not taken: its edit and the message naming what it takes.
    struct Refusal {
        QLineEdit* edit = nullptr;
        QString message;
    };
    // From the controls: a field that is no number within its range keeps the value in use, and the
    // first such field is handed back. To the controls: the values are shown.
    Refusal UpdateData(bool fromControls);
    void OnApply();
    void OnAbout();
    void OnPortChanged();
    void OpenPort();
    void SendPulseText();
    void SendPulseBinary();

    CPulseSimulator m_sim;
    sounder::CSerialCom m_Port;
    QTimer m_timer;
    QString m_strLog;
    float m_fFrequency = 2.0f;
    bool m_bBinary = false;
    int m_nPortIndex = 3;

    QLineEdit* m_depthEdit;
    QLineEdit* m_widthEdit;
    QLineEdit* m_intensityEdit;
    QLineEdit* m_stepEdit;
    QLineEdit* m_frequencyEdit;
    QCheckBox* m_randomCheck;
    QCheckBox* m_binaryCheck;
    QComboBox* m_portList;
    QPlainTextEdit* m_logBox;
};

} // namespace simulator
