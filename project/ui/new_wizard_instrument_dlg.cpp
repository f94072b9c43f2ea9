/*
 * Lets the user choose the GPS receiver, its data format, antenna height and serial line, and
 * whether the sounder is used. The constructor builds the widgets; OnInitDialog, which has to run
 * after SetProjectSettings, fills the lists, sets defaults, lays the loaded settings over them and
 * finally pins the sounder to one model and port. Values live in members and in a SerialLineFields
 * per device, and readControls and writeControls copy them from and to the widgets. Because
 * FillFormatList can end by writing all controls, its callers must have the members up to date.
 */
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
#include "project/survey_file_save.h"
#include "project/ui/qt_text.h"

namespace project::ui {
namespace {

// Ports are probed from COM1 up to and including this number.
constexpr int kMaxListedPort = 50;
// A position in the receiver list, counted from 0, so this is the third model.
constexpr int kDefaultReceiverModel = 2;
const char* const kBaudRates[] = {"110",   "300",   "600",   "1200",  "2400",   "4800",   "9600",  "14400",
                                  "19200", "38400", "56000", "57600", "115200", "128000", "256000"};
const char* const kDataBits[] = {"8", "7", "6", "5", "4"};
// The settings hold the position in this list, not the text: 0 is 1 stop bit, 1 is 1.5 and 2 is 2.
// Reordering the entries would change the meaning of stored projects; the same goes for the
// parities below.
const char* const kStopBits[] = {"1", "1.5", "2"};
const char* const kParities[] = {"无", "奇校验", "偶校验"};

QComboBox* combo(QWidget* parent, const char* name, bool editable)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(editable);
    return box;
}

// N is deduced from the array, so a list can grow without a separate count to maintain.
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

// The line's fields in two columns, each with its label (port, baud, data bits, stop bits, parity).
void placeLine(QGridLayout* grid, const SerialLineFields& line, std::initializer_list<QLabel*> labels)
{
    // The order must match the labels the callers pass, and there may be at most five labels,
    // since the same index runs along this array.
    QComboBox* const fields[] = {line.comboPort, line.comboBaud, line.comboDataBits, line.comboStopBits,
                                 line.comboParity};
    int i = 0;
    for (QLabel* label : labels) {
        // The fourth pair, i = 3, lands in row 1 at columns 2 and 3; the fifth, i = 4, starts row
        // 2 at column 0.
        grid->addWidget(label, i / 2, (i % 2) * 2);
        grid->addWidget(fields[i], i / 2, (i % 2) * 2 + 1);
        ++i;
    }
}

} // namespace

// The widgets are named from the prefix, "gps" giving "gpsPort" and "gpsBaud". Port, baud rate and
// data bits are editable, so a loaded value that is not in the list can still be shown. The port
// list stays empty here and is filled by OnInitDialog.
void SerialLineFields::create(QWidget* page, const char* name)
{
    const std::string prefix = name;
    comboPort = combo(page, (prefix + "Port").c_str(), true);
    comboBaud = combo(page, (prefix + "Baud").c_str(), true);
    comboDataBits = combo(page, (prefix + "DataBits").c_str(), true);
    comboStopBits = combo(page, (prefix + "StopBits").c_str(), false);
    comboParity = combo(page, (prefix + "Parity").c_str(), false);
    fill(comboBaud, kBaudRates);
    fill(comboDataBits, kDataBits);
    fill(comboStopBits, kStopBits);
    fill(comboParity, kParities);
}

// With no port present szPort keeps what it held. The two zeros are list positions: one stop bit
// and no parity.
void SerialLineFields::setDefaults(const std::vector<std::string>& ports)
{
    if (!ports.empty())
        szPort = ports.front();
    szBaud = "9600";
    szDataBits = "8";
    nStopBits = 0;
    nParity = 0;
}

// Port, baud rate and data bits become text, so port 3 turns into "COM3"; stop bits and parity
// pass through unchanged as list positions.
void SerialLineFields::load(int port, int baud, int dataBits, int stopBits, int parity)
{
    szPort = comText(port);
    szBaud = FormatInt(baud);
    szDataBits = FormatInt(dataBits);
    nStopBits = stopBits;
    nParity = parity;
}

void SerialLineFields::read()
{
    szPort = utf8(comboPort->currentText());
    szBaud = utf8(comboBaud->currentText());
    szDataBits = utf8(comboDataBits->currentText());
    nStopBits = comboStopBits->currentIndex();
    nParity = comboParity->currentIndex();
}

// The last two fields select existing entries, so create must have filled their lists first; a
// position outside the list leaves nothing selected.
void SerialLineFields::write()
{
    comboPort->setCurrentText(qs(szPort));
    comboBaud->setCurrentText(qs(szBaud));
    comboDataBits->setCurrentText(qs(szDataBits));
    comboStopBits->setCurrentIndex(nStopBits);
    comboParity->setCurrentIndex(nParity);
}

void SerialLineFields::setEnabled(bool enabled)
{
    for (QComboBox* box : {comboPort, comboBaud, comboDataBits, comboStopBits, comboParity})
        box->setEnabled(enabled);
}

// The ascending order matters: setDefaults takes the first entry, which is therefore the lowest
// port found.
std::vector<std::string> PresentSerialPorts()
{
    std::vector<std::string> ports;
    const platform::SerialPortMap& map = platform::SerialPortMap::instance();
    for (int n = 1; n <= kMaxListedPort; ++n) {
        std::error_code ec;
        // With ec given, a path that cannot be examined counts as absent instead of throwing.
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
    m_editAntenna = lineEdit("antennaHeight");
    m_gpsLine.create(this, "gps");
    m_checkSounderUse = new QCheckBox(QStringLiteral("使用"), this);
    m_checkSounderUse->setObjectName("sounderUse");
    m_comboSounderModel = combo(this, "sounderModel", false);
    m_sounderLine.create(this, "sounder");
    // These entries serve until FillFormatList replaces them with the formats of a receiver; they
    // stay when no receiver is listed.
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
    QLabel* antennaLabel = label("天线高(m)");
    antennaLabel->setBuddy(m_editAntenna);
    gpsGrid->addWidget(antennaLabel, 1, 2);
    gpsGrid->addWidget(m_editAntenna, 1, 3);
    auto* gpsLine = new QGroupBox(QStringLiteral("通讯参数"), gps);
    auto* gpsLineGrid = new QGridLayout(gpsLine);
    placeLine(gpsLineGrid, m_gpsLine, {label("端口"), label("波特率"), label("数据位"), label("停止位"), label("校验")});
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
    // Kept so that EnableSounderFields can grey them: entry 0 is the model label, entries 1 to 5
    // are the line labels in the order placeLine needs.
    m_sounderLabels = {modelLabel, label("端口"), label("波特率"), label("数据位"), label("停止位"), label("校验")};
    placeLine(sounderLineGrid, m_sounderLine,
              {m_sounderLabels[1], m_sounderLabels[2], m_sounderLabels[3], m_sounderLabels[4], m_sounderLabels[5]});
    sounderGrid->addWidget(sounderLine, 1, 0, 1, 4);
    layout->addWidget(sounder);
    layout->addStretch();

    // activated and clicked fire for the user's actions, not for setCurrentIndex or setChecked, so
    // writeControls cannot set off these slots.
    connect(m_comboReceiver, &QComboBox::activated, this, &CNewWizardInstrumentDlg::OnSelchangeReceiverModel);
    connect(m_checkSounderUse, &QCheckBox::clicked, this, &CNewWizardInstrumentDlg::OnUseSounder);
}

void CNewWizardInstrumentDlg::SetProjectSettings(ProjectSettings settings)
{
    m_bLoaded = 1;
    m_Settings = std::move(settings);
}

// Entries are appended without clearing the lists, so a second run would show them twice.
void CNewWizardInstrumentDlg::OnInitDialog()
{
    // A filled m_ports takes the place of the scan.
    const std::vector<std::string> ports = m_ports.empty() ? PresentSerialPorts() : m_ports;
    for (const std::string& port : ports) {
        m_gpsLine.comboPort->addItem(qs(port));
        m_sounderLine.comboPort->addItem(qs(port));
    }
    for (const GPSDevice& model : m_devices.receivers)
        m_comboReceiver->addItem(qs(model.strName));
    for (const std::string& name : m_devices.sounders)
        m_comboSounderModel->addItem(qs(name));

    if (m_comboReceiver->count() > 0) {
        // Set before the call, because FillFormatList writes this member to the receiver list.
        m_nReceiverModel = kDefaultReceiverModel;
        FillFormatList(kDefaultReceiverModel);
    }
    m_gpsLine.setDefaults(ports);
    if (m_comboSounderModel->count() > 0)
        m_nSounderModel = 0;
    m_sounderLine.setDefaults(ports);

    if (m_bLoaded) {
        const ProjectSettings& s = m_Settings;
        m_gpsLine.load(s.nGps1Port, s.nGps1Bandrate, s.nGps1Bytesize, s.nGps1Stopbit, s.nGps1Parity);
        m_bSounderUse = s.nSounderUse;
        m_sounderLine.load(s.nSounderPort, s.nSounderBandrate, s.nSounderBytesize, s.nSounderStopbit,
                           s.nSounderParity);
        m_nReceiverModel = s.nGPS1Type;
        FillFormatList(s.nGPS1Type);
        // The settings keep the format's code, while the list works by position. With codes 4, 6
        // and 9 listed, a stored 9 gives position 2; a code that is not listed leaves the position
        // FillFormatList chose.
        for (std::size_t i = 0; i < m_vecFormatCodes.size(); ++i)
            if (m_vecFormatCodes[i] == s.nGPS1Format)
                m_nDataFormat = static_cast<int>(i);
        if (m_nDataFormat >= m_comboFormat->count())
            m_nDataFormat = 0;
        m_nSounderModel = s.nSounderType;
        // Three decimals are shown, so 1.5 appears as "1.500".
        m_szAntennaHeight = FormatFixed(s.GPS1Anth, 3);
    }

    // The sounder is always the maker's own program on the internal link.
    m_sounderLine.comboPort->addItem(QString::fromUtf8(kInternalPort));
    // This comes after the load so that the stored port gives way; the stored baud rate, data
    // bits, stop bits and parity are still shown.
    m_sounderLine.szPort = kInternalPort;
    m_comboSounderModel->addItem(QString::fromUtf8(kOwnSounder));
    // The entry just added is the last one, so with four sounders before it the position is 4.
    m_nSounderModel = m_comboSounderModel->count() - 1;

    EnableSounderFields();
    writeControls();
}

// An index outside the combo box or the device table leaves the current formats alone.
void CNewWizardInstrumentDlg::FillFormatList(int i)
{
    if (i < 0 || i >= m_comboReceiver->count() || i >= static_cast<int>(m_devices.receivers.size()))
        return;
    m_comboFormat->clear();
    m_vecFormatCodes.clear();
    for (int code : m_devices.receivers[i].arrFormat) {
        // Codes without a name are left out of the combo box and of m_vecFormatCodes alike, so
        // that a position means the same format in both.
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
    m_comboSounderModel->setEnabled(false);
    m_sounderLine.setEnabled(false);
    for (QLabel* l : m_sounderLabels)
        l->setEnabled(false);
}

bool CNewWizardInstrumentDlg::readControls()
{
    m_nReceiverModel = m_comboReceiver->currentIndex();
    // An empty list reports -1; the former position is then kept.
    m_nDataFormat = m_comboFormat->currentIndex() >= 0 ? m_comboFormat->currentIndex() : m_nDataFormat;
    m_szAntennaHeight = utf8(m_editAntenna->text());
    m_gpsLine.read();
    m_bSounderUse = m_checkSounderUse->isChecked() ? 1 : 0;
    m_nSounderModel = m_comboSounderModel->currentIndex();
    m_sounderLine.read();
    // The number is checked last, so the other members are stored even when the result is false.
    return readNumber(m_editAntenna, ProjectSettingsNumberRange("GPS1Anth"), m_dAntennaHeight);
}

void CNewWizardInstrumentDlg::writeControls()
{
    m_comboReceiver->setCurrentIndex(m_nReceiverModel);
    m_comboFormat->setCurrentIndex(m_nDataFormat);
    m_editAntenna->setText(qs(m_szAntennaHeight));
    m_gpsLine.write();
    m_checkSounderUse->setChecked(m_bSounderUse != 0);
    m_comboSounderModel->setCurrentIndex(m_nSounderModel);
    m_sounderLine.write();
}

// Reading first takes over the new model and protects edits in the other fields from the
// writeControls call that ends FillFormatList. The format goes back to the first one the new model
// offers.
void CNewWizardInstrumentDlg::OnSelchangeReceiverModel()
{
    readControls();
    FillFormatList(m_nReceiverModel);
}

// The check goes into m_bSounderUse at once, and the model and line stay greyed whichever way it
// is set.
void CNewWizardInstrumentDlg::OnUseSounder()
{
    readControls();
    EnableSounderFields();
}

} // namespace project::ui
