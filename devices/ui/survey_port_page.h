#pragma once
// The serial-port page of every instrument sheet ("端口设置"): port and line settings, plus a
// monitor of its own on the chosen port (text or hex display, test commands, save), and the baud
// probe of a GNSS receiver. The host fills the members, runs the sheet and reads them back after OK.
// Lives on the user-interface thread; the page's port delivers to it with synchronous messages.
#include "devices/communication.h"
#include "devices/port_list.h"
#include "devices/port_monitor.h"
#include "devices/ui/receiver_setup_host.h"
#include "devices/ui/serial_port_combo.h"
#include "devices/ui/typed_fields_page.h"
#include "platform/messages.h"

#include <QWidget>
#include <ctime>
#include <filesystem>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;

class CSurveyPortPage_2 : public QWidget, public platform::MessageReceiver, public TypedFieldsPage {
    Q_OBJECT
public:
    // The baud rate and data bits typed since OnInitDialog are whole numbers the line can take.
    bool TypedNumbersAccepted() override;
    // m_nDeviceKind values the hosts give.
    static constexpr int kKindPressure = 0;
    static constexpr int kKindReceiver = 1;
    static constexpr int kKindCompass = 3;
    static constexpr int kKindFixbox = 4;
    static constexpr int kKindSlope = 5;

    explicit CSurveyPortPage_2(DialogServices services = DialogServices::standard(), QWidget* parent = nullptr);
    ~CSurveyPortPage_2() override;

    platform::LRESULT onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam) override;

    // Fills the lists and shows the members; the host calls it after setting them.
    void OnInitDialog();
    // Takes the controls into the members (the sheet calls it on OK).
    void readControls();
    // The COM number the host stores.
    int PortNumber() const { return PortNumberOfText(m_strPort.toStdString()); }

    // Handlers, public so a test can drive the page as the user and the timer would.
    void OnStart();
    void OnStop();
    void OnClear();
    void OnSave();
    void OnSend();
    void OnProbe();
    void OnTimer(int id);
    void ClosePagePort();

    bool IsProbeTimerActive() const;

    // Where "保存" writes and which time names the file; tests replace them.
    std::function<std::filesystem::path()> m_logFolder;
    std::function<std::tm()> m_clock;

    QString m_strPort;
    QString m_strBaud;
    QString m_strDataBits;
    PortLineTexts m_shown; // as OnInitDialog showed them
    int m_nParity = -1;
    int m_nStopBits = -1;
    bool m_bDTR = false;
    bool m_bRTS = false;
    QString m_strCommand;
    bool m_bSendHex = false;
    bool m_bAppendCRLF = false;
    int m_nDeviceKind = kKindReceiver;

    CPortMonitor m_monitor; // m_strLine, m_strLog, m_nLines, display switches
    CBaudProbe m_probe;
    CCommunication m_Port;

    QListWidget* monitorList() const { return m_lbMonitor; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void showMembers();
    void setRunning(bool running);
    // True with value set when text is a whole number within [min, max]; otherwise the refusal naming
    // the field is shown.
    bool readTypedField(const QString& text, const QString& name, int min, int max, int& value);
    bool openPagePort(bool lineMode, platform::UINT message, int baud, bool dtr, bool rts);
    void addLine(const QString& text);
    void OnByte(unsigned char byte, int received);
    void OnProbeLine(const char* line);
    void endProbe(const QString& buttonText);
    void message(QMessageBox::Icon icon, const QString& caption, const QString& text);

    DialogServices m_services;

    CSerialPortCombo* m_cbPort;
    QComboBox* m_cbBaud;
    QComboBox* m_cbDataBits;
    QComboBox* m_cbParity;
    QComboBox* m_cbStopBits;
    QCheckBox* m_checkDtr;
    QCheckBox* m_checkRts;
    QComboBox* m_cbCommand;
    QCheckBox* m_checkSendHex;
    QCheckBox* m_checkCrLf;
    QCheckBox* m_checkPause;
    QCheckBox* m_checkHexDisplay;
    QLineEdit* m_editByteCount;
    QListWidget* m_lbMonitor;
    QPushButton* m_btnStart;
    QPushButton* m_btnStop;
    QPushButton* m_btnProbe;
    QTimer* m_probeTimer;
};
