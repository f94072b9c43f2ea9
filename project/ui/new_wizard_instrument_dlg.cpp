#include "project/ui/new_wizard_instrument_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <system_error>

#include "platform/serial_port.h"
#include "project/number_text.h"
#include "project/wizard_values.h"
#include "project/ui/qt_text.h"

namespace project::ui {
namespace {

constexpr int kMaxListedPort = 50;
constexpr int kDefaultReceiverModel = 2;
const char* const kBaudRates[] = {"110",   "300",   "600",   "1200",  "2400",   "4800",   "9600",  "14400",
                                  "19200", "38400", "56000", "57600", "115200", "128000", "256000"};
const char* const kDataBits[] = {"8", "7", "6", "5", "4"};
const char* const kStopBits[] = {"1", "1.5", "2"};
const char* const kParities[] = {"无", "奇校验", "偶校验"};

QComboBox* combo(QWidget* parent, const char* name, bool editable)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(editable);
    return box;
}

template <std::size_t N>
void fill(QComboBox* box, const char* const (&items)[N])
{
    for (const char* item : items)
        box->addItem(QString::fromUtf8(item));
}

std::string comText(int port)
{
    return "COM" + FormatInt(port);
}

} // namespace

std::vector<std::string> PresentSerialPorts()
{
    std::vector<std::string> ports;
    const platform::SerialPortMap& map = platform::SerialPortMap::instance();
    for (int n = 1; n <= kMaxListedPort; ++n) {
        std::error_code ec;
        if (std::filesystem::exists(map.devicePath(n), ec))
            ports.push_back(comText(n));
    }
    return ports;
}

CNewWizardInstrumentDlg::CNewWizardInstrumentDlg(QWidget* parent)
    : CWizardPage(parent)
{
    CDeviceTables builtIn;
    builtIn.BuildDeviceTables();
    m_devices = DeviceNamesOf(builtIn);
    m_comboReceiver = combo(this, "receiverModel", false);
    m_comboFormat = combo(this, "dataFormat", false);
    m_editAntenna = new QLineEdit(this);
    m_editAntenna->setObjectName("antennaHeight");
    m_comboGpsPort = combo(this, "gpsPort", true);
    m_comboGpsBaud = combo(this, "gpsBaud", true);
    m_comboGpsDataBits = combo(this, "gpsDataBits", true);
    m_comboGpsStopBits = combo(this, "gpsStopBits", false);
    m_comboGpsParity = combo(this, "gpsParity", false);
    m_checkSounderUse = new QCheckBox(QStringLiteral("使用"), this);
    m_checkSounderUse->setObjectName("sounderUse");
    m_comboSounderModel = combo(this, "sounderModel", false);
    m_comboSounderPort = combo(this, "sounderPort", true);
    m_comboSounderBaud = combo(this, "sounderBaud", true);
    m_comboSounderDataBits = combo(this, "sounderDataBits", true);
    m_comboSounderStopBits = combo(this, "sounderStopBits", false);
    m_comboSounderParity = combo(this, "sounderParity", false);
    for (QComboBox* box : {m_comboGpsBaud, m_comboSounderBaud})
        fill(box, kBaudRates);
    for (QComboBox* box : {m_comboGpsDataBits, m_comboSounderDataBits})
        fill(box, kDataBits);
    for (QComboBox* box : {m_comboGpsStopBits, m_comboSounderStopBits})
        fill(box, kStopBits);
    for (QComboBox* box : {m_comboGpsParity, m_comboSounderParity})
        fill(box, kParities);
    for (const char* format : {"GGA", "GLL", "RMC", "BESTPOS"})
        m_comboFormat->addItem(QString::fromUtf8(format));

    auto* layout = new QVBoxLayout(this);
    auto label = [this](const char* text) { return new QLabel(QString::fromUtf8(text), this); };

    auto* gps = new QGroupBox(QStringLiteral("GPS"), this);
    auto* gpsGrid = new QGridLayout(gps);
    gpsGrid->addWidget(label("型号"), 0, 0);
    gpsGrid->addWidget(m_comboReceiver, 0, 1, 1, 3);
    gpsGrid->addWidget(label("数据格式"), 1, 0);
    gpsGrid->addWidget(m_comboFormat, 1, 1);
    gpsGrid->addWidget(label("天线高(m)"), 1, 2);
    gpsGrid->addWidget(m_editAntenna, 1, 3);
    auto* gpsLine = new QGroupBox(QStringLiteral("通讯参数"), gps);
    auto* gpsLineGrid = new QGridLayout(gpsLine);
    gpsLineGrid->addWidget(label("端口"), 0, 0);
    gpsLineGrid->addWidget(m_comboGpsPort, 0, 1);
    gpsLineGrid->addWidget(label("波特率"), 0, 2);
    gpsLineGrid->addWidget(m_comboGpsBaud, 0, 3);
    gpsLineGrid->addWidget(label("数据位"), 1, 0);
    gpsLineGrid->addWidget(m_comboGpsDataBits, 1, 1);
    gpsLineGrid->addWidget(label("停止位"), 1, 2);
    gpsLineGrid->addWidget(m_comboGpsStopBits, 1, 3);
    gpsLineGrid->addWidget(label("校验"), 2, 0);
    gpsLineGrid->addWidget(m_comboGpsParity, 2, 1);
    gpsGrid->addWidget(gpsLine, 2, 0, 1, 4);
    layout->addWidget(gps);

    auto* sounder = new QGroupBox(QStringLiteral("测深仪"), this);
    auto* sounderGrid = new QGridLayout(sounder);
    sounderGrid->addWidget(m_checkSounderUse, 0, 0);
    QLabel* modelLabel = label("型号");
    sounderGrid->addWidget(modelLabel, 0, 1);
    sounderGrid->addWidget(m_comboSounderModel, 0, 2, 1, 2);
    auto* sounderLine = new QGroupBox(QStringLiteral("通讯参数"), sounder);
    auto* sounderLineGrid = new QGridLayout(sounderLine);
    m_sounderLabels = {modelLabel, label("端口"), label("波特率"), label("数据位"), label("停止位"), label("校验")};
    sounderLineGrid->addWidget(m_sounderLabels[1], 0, 0);
    sounderLineGrid->addWidget(m_comboSounderPort, 0, 1);
    sounderLineGrid->addWidget(m_sounderLabels[2], 0, 2);
    sounderLineGrid->addWidget(m_comboSounderBaud, 0, 3);
    sounderLineGrid->addWidget(m_sounderLabels[3], 1, 0);
    sounderLineGrid->addWidget(m_comboSounderDataBits, 1, 1);
    sounderLineGrid->addWidget(m_sounderLabels[4], 1, 2);
    sounderLineGrid->addWidget(m_comboSounderStopBits, 1, 3);
    sounderLineGrid->addWidget(m_sounderLabels[5], 2, 0);
    sounderLineGrid->addWidget(m_comboSounderParity, 2, 1);
    sounderGrid->addWidget(sounderLine, 1, 0, 1, 4);
    layout->addWidget(sounder);
    layout->addStretch();

    connect(m_comboReceiver, &QComboBox::activated, this, &CNewWizardInstrumentDlg::OnSelchangeReceiverModel);
    connect(m_checkSounderUse, &QCheckBox::clicked, this, &CNewWizardInstrumentDlg::OnUseSounder);
}

void CNewWizardInstrumentDlg::SetProjectSettings(ProjectSettings settings)
{
    m_bLoaded = 1;
    m_Settings = std::move(settings);
}

void CNewWizardInstrumentDlg::OnInitDialog()
{
    const std::vector<std::string> ports = m_ports.empty() ? PresentSerialPorts() : m_ports;
    for (const std::string& port : ports) {
        m_comboGpsPort->addItem(qs(port));
        m_comboSounderPort->addItem(qs(port));
    }
    for (const GPSDevice& model : m_devices.receivers)
        m_comboReceiver->addItem(qs(model.strName));
    for (const std::string& name : m_devices.sounders)
        m_comboSounderModel->addItem(qs(name));

    if (m_comboReceiver->count() > 0) {
        m_nReceiverModel = kDefaultReceiverModel;
        FillFormatList(kDefaultReceiverModel);
    }
    if (!ports.empty())
        m_szGpsPort = ports.front();
    m_szGpsBaud = "9600";
    m_szGpsDataBits = "8";
    m_nGpsStopBits = 0;
    m_nGpsParity = 0;
    if (m_comboSounderModel->count() > 0)
        m_nSounderModel = 0;
    if (!ports.empty())
        m_szSounderPort = ports.front();
    m_szSounderBaud = "9600";
    m_szSounderDataBits = "8";
    m_nSounderStopBits = 0;
    m_nSounderParity = 0;

    if (m_bLoaded) {
        const ProjectSettings& s = m_Settings;
        m_szGpsPort = comText(s.nGps1Port);
        m_szGpsDataBits = FormatInt(s.nGps1Bytesize);
        m_szGpsBaud = FormatInt(s.nGps1Bandrate);
        m_nGpsParity = s.nGps1Parity;
        m_nGpsStopBits = s.nGps1Stopbit;
        m_bSounderUse = s.nSounderUse;
        m_szSounderPort = comText(s.nSounderPort);
        m_szSounderDataBits = FormatInt(s.nSounderBytesize);
        m_szSounderBaud = FormatInt(s.nSounderBandrate);
        m_nSounderStopBits = s.nSounderStopbit;
        m_nSounderParity = s.nSounderParity;
        m_nReceiverModel = s.nGPS1Type;
        FillFormatList(s.nGPS1Type);
        for (std::size_t i = 0; i < m_vecFormatCodes.size(); ++i)
            if (m_vecFormatCodes[i] == s.nGPS1Format)
                m_nDataFormat = static_cast<int>(i);
        if (m_nDataFormat >= m_comboFormat->count())
            m_nDataFormat = 0;
        m_nSounderModel = s.nSounderType;
        m_szAntennaHeight = FormatFixed(s.GPS1Anth, 3);
    }

    // The sounder is always the maker's own program on the internal link.
    m_comboSounderPort->addItem(QString::fromUtf8(kInternalPort));
    m_szSounderPort = kInternalPort;
    m_comboSounderModel->addItem(QString::fromUtf8(kOwnSounder));
    m_nSounderModel = m_comboSounderModel->count() - 1;

    EnableSounderFields();
    writeControls();
}

void CNewWizardInstrumentDlg::FillFormatList(int i)
{
    if (i < 0 || i >= m_comboReceiver->count() || i >= static_cast<int>(m_devices.receivers.size()))
        return;
    m_comboFormat->clear();
    m_vecFormatCodes.clear();
    for (int code : m_devices.receivers[i].arrFormat) {
        const std::string text = GpsDataFormatName(code);
        if (text.empty())
            continue;
        m_comboFormat->addItem(qs(text));
        m_vecFormatCodes.push_back(code);
    }
    if (m_comboFormat->count() > 0)
        m_nDataFormat = 0;
    writeControls();
}

void CNewWizardInstrumentDlg::EnableSounderFields()
{
    // Only the check can change: the sounder's model and line are fixed.
    for (QWidget* w : std::initializer_list<QWidget*>{m_comboSounderModel, m_comboSounderPort, m_comboSounderBaud,
                                                      m_comboSounderDataBits, m_comboSounderStopBits,
                                                      m_comboSounderParity})
        w->setEnabled(false);
    for (QLabel* l : m_sounderLabels)
        l->setEnabled(false);
}

bool CNewWizardInstrumentDlg::readControls()
{
    m_nReceiverModel = m_comboReceiver->currentIndex();
    m_nDataFormat = m_comboFormat->currentIndex() >= 0 ? m_comboFormat->currentIndex() : m_nDataFormat;
    m_szAntennaHeight = utf8(m_editAntenna->text());
    m_szGpsPort = utf8(m_comboGpsPort->currentText());
    m_szGpsBaud = utf8(m_comboGpsBaud->currentText());
    m_szGpsDataBits = utf8(m_comboGpsDataBits->currentText());
    m_nGpsStopBits = m_comboGpsStopBits->currentIndex();
    m_nGpsParity = m_comboGpsParity->currentIndex();
    m_bSounderUse = m_checkSounderUse->isChecked() ? 1 : 0;
    m_nSounderModel = m_comboSounderModel->currentIndex();
    m_szSounderPort = utf8(m_comboSounderPort->currentText());
    m_szSounderBaud = utf8(m_comboSounderBaud->currentText());
    m_szSounderDataBits = utf8(m_comboSounderDataBits->currentText());
    m_nSounderStopBits = m_comboSounderStopBits->currentIndex();
    m_nSounderParity = m_comboSounderParity->currentIndex();
    return true;
}

void CNewWizardInstrumentDlg::writeControls()
{
    m_comboReceiver->setCurrentIndex(m_nReceiverModel);
    m_comboFormat->setCurrentIndex(m_nDataFormat);
    m_editAntenna->setText(qs(m_szAntennaHeight));
    m_comboGpsPort->setCurrentText(qs(m_szGpsPort));
    m_comboGpsBaud->setCurrentText(qs(m_szGpsBaud));
    m_comboGpsDataBits->setCurrentText(qs(m_szGpsDataBits));
    m_comboGpsStopBits->setCurrentIndex(m_nGpsStopBits);
    m_comboGpsParity->setCurrentIndex(m_nGpsParity);
    m_checkSounderUse->setChecked(m_bSounderUse != 0);
    m_comboSounderModel->setCurrentIndex(m_nSounderModel);
    m_comboSounderPort->setCurrentText(qs(m_szSounderPort));
    m_comboSounderBaud->setCurrentText(qs(m_szSounderBaud));
    m_comboSounderDataBits->setCurrentText(qs(m_szSounderDataBits));
    m_comboSounderStopBits->setCurrentIndex(m_nSounderStopBits);
    m_comboSounderParity->setCurrentIndex(m_nSounderParity);
}

void CNewWizardInstrumentDlg::OnSelchangeReceiverModel()
{
    readControls();
    FillFormatList(m_nReceiverModel);
}

void CNewWizardInstrumentDlg::OnUseSounder()
{
    readControls();
    EnableSounderFields();
}

} // namespace project::ui
