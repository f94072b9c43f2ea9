#pragma once
// Wizard page "仪器选择": the first receiver's model, data format, antenna height and serial line,
// and whether the echo sounder is used. The sounder itself is fixed to the maker's sounder program
// on the internal link; only its use can be switched.
#include <string>
#include <vector>

#include "project/device_names.h"
#include "project/project_settings.h"
#include "project/ui/wizard_page.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace project::ui {

inline constexpr const char* kInternalPort = "内部端口";
inline constexpr const char* kOwnSounder = "Braxe测深仪";

// The fields of one serial line: port, baud rate and data bits as texts, stop-bit and parity
// indexes.
struct SerialLineFields {
    std::string szPort, szBaud, szDataBits;
    int nStopBits = -1, nParity = -1;
    QComboBox* comboPort = nullptr;
    QComboBox* comboBaud = nullptr;
    QComboBox* comboDataBits = nullptr;
    QComboBox* comboStopBits = nullptr;
    QComboBox* comboParity = nullptr;

    void create(QWidget* page, const char* name);
    // The page's defaults: the first port listed, 9600 baud, 8 data bits, stop-bit and parity 0.
    void setDefaults(const std::vector<std::string>& ports);
    void load(int port, int baud, int dataBits, int stopBits, int parity);
    void read();
    void write();
    void setEnabled(bool enabled);
};

class CNewWizardInstrumentDlg : public CWizardPage {
    Q_OBJECT
public:
    explicit CNewWizardInstrumentDlg(QWidget* parent = nullptr);

    void SetProjectSettings(ProjectSettings settings);
    // The receiver models and sounder formats to list (the frame's device tables); the built-in
    // rows unless set.
    void SetDeviceNames(DeviceNameLists names) { m_devices = std::move(names); }
    // The serial ports to list ("COMn" texts, ascending); those present on this machine unless set.
    void SetPortNames(std::vector<std::string> ports) { m_ports = std::move(ports); }

    void OnInitDialog() override;
    bool readControls() override;
    void writeControls() override;

    void FillFormatList(int i);
    void EnableSounderFields();

    ProjectSettings m_Settings;
    std::vector<int> m_vecFormatCodes;
    int m_nReceiverModel = -1;
    int m_nDataFormat = -1;
    std::string m_szAntennaHeight;
    double m_dAntennaHeight = 0.0; // the height as a number, once readControls has taken it
    SerialLineFields m_gpsLine;
    int m_bSounderUse = 0;
    int m_nSounderModel = -1;
    SerialLineFields m_sounderLine;

    QComboBox* m_comboReceiver;
    QComboBox* m_comboFormat;
    QCheckBox* m_checkSounderUse;
    QComboBox* m_comboSounderModel;

private:
    void OnSelchangeReceiverModel();
    void OnUseSounder();

    DeviceNameLists m_devices;
    std::vector<std::string> m_ports;
    QLineEdit* m_editAntenna;
    std::vector<QLabel*> m_sounderLabels; // model, then port, baud, data bits, stop bits, parity
};

// "COMn" for every port 1-50 whose device is present on this machine, in ascending order.
std::vector<std::string> PresentSerialPorts();

} // namespace project::ui
