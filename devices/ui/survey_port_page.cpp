/*
 * Edits serial line settings and tries them out on a live port: it shows incoming bytes, sends
 * commands and searches for the baud rate at which the receiver's lines become readable. Traffic
 * from m_Port arrives as window messages, which onMessage passes to OnByte while monitoring and to
 * OnProbeLine while probing. Monitoring and probing share that one port in different modes, so
 * starting the monitor ends a probe. During a probe a timer moves the port from rate to rate until
 * a line is accepted or the rates run out. The settings live in the public members, which
 * readControls must refresh before they are used.
 */
#include "devices/ui/survey_port_page.h"

#include "platform/message_ids.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui/number_field.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// These are suggestions only. The box is editable, and OnStart accepts a typed whole number from 1
// to kMaxBaud.
const char* const kBaudItems[] = {"1200",  "2400",  "4800",  "9600",   "14400",  "19200",
                                  "38400", "56000", "57600", "115200", "128000", "256000"};
const char* const kDataBitItems[] = {"8", "7", "6", "5", "4"};
const char* const kPresetCommands[] = {
    "HEX:01 6E 91 01 20 21 01",
    "$PMCAG,000,6*5E",
    "$PMCAG,005,9.6,GGA,001,GSV,001,GSA,001,ZDA,001*45",
    "$PMCAG,008,15,E,E,E,0.0,,E,45,9.6,,,,,,,*46",
    "$PMCAG,008,15,E,E,E,0.0,,E,45,4.8,,,,,,,*45",
    "$JOFF",
    "HEX:AA AA 04 02 F1 F7",
    "HEX:AA AA 04 02 F0 F6",
    "HEX:AA AA 04 02 A1 A7",
    "HEX:AA AA 04 02 A0 A6",
    "HEX:AA AA 04 02 01 07",
    "HEX:AA AA 04 02 05 03",
    " ",
    "BRAXE,OEM",
    "BRAXE,BEACON",
    "BRAXE,AUTO,ON",
    "BRAXE,AUTO,OFF",
    "",
    "$JBIN,1,1",
};

const QString kOpenFailed = QStringLiteral("端口打开失败,该端口可能已被占用");
// The button reads "自动探测" until a probe has run; stopping or ending one sets "开始探测".
const QString kProbeAuto = QStringLiteral("自动探测");
const QString kProbeStart = QStringLiteral("开始探测");
const QString kProbeStop = QStringLiteral("关闭探测");
const QString kBaudName = QStringLiteral("波特率");
const QString kDataBitsName = QStringLiteral("数据位");

// Text on the line is GBK, while Qt's fromStdString expects UTF-8, so received bytes are converted
// before they are shown.
QString fromWire(std::string_view bytes)
{
    return QString::fromStdString(platform::gbkToUtf8(bytes));
}

// A text that is in the list selects its entry. Otherwise an editable box shows the text as typed,
// so a baud rate of 460800 still appears, and a fixed list shows no selection instead of a wrong
// entry.
void setComboText(QComboBox* box, const QString& text)
{
    const int i = box->findText(text);
    if (i >= 0)
        box->setCurrentIndex(i);
    else if (box->isEditable())
        box->setEditText(text);
    else
        box->setCurrentIndex(-1);
}

} // namespace

CSurveyPortPage_2::CSurveyPortPage_2(DialogServices services, QWidget* parent)
    : QWidget(parent), m_services(std::move(services))
{
    setWindowTitle(QStringLiteral("端口设置"));
    // The folder and the clock are kept as functions, so OnSave asks for their values at the
    // moment of saving and not when the page is built.
    m_logFolder = [] { return platform::paths::dataRoot(); };
    m_clock = [] {
        std::time_t now = std::time(nullptr);
        std::tm local{};
        // localtime_r fills the caller's own struct, so the result is not shared with other users
        // of the C library's static buffer.
        localtime_r(&now, &local);
        return local;
    };
    buildControls();
    m_probeTimer = new QTimer(this);
    m_probeTimer->setInterval(CBaudProbe::kPeriodMs);
    connect(m_probeTimer, &QTimer::timeout, this, [this] { OnTimer(CBaudProbe::kTimerId); });
}

CSurveyPortPage_2::~CSurveyPortPage_2()
{
    // A widget can be destroyed without ever getting a close event, so the port is released here
    // as well as in closeEvent.
    unregisterReceiver();
    ClosePagePort();
}

void CSurveyPortPage_2::buildControls()
{
    auto* settings = new QGridLayout;
    auto addRow = [&](int row, const QString& label, QWidget* w) {
        settings->addWidget(new QLabel(label, this), row, 0);
        settings->addWidget(w, row, 1);
    };
    m_cbPort = new CSerialPortCombo(this);
    m_cbPort->onNoFreeNumber = [this](const QString& text) { message(QMessageBox::Warning, QStringLiteral("提示"), text); };
    m_cbBaud = new QComboBox(this);
    m_cbBaud->setEditable(true);
    for (const char* b : kBaudItems)
        m_cbBaud->addItem(QString::fromLatin1(b));
    m_cbDataBits = new QComboBox(this);
    m_cbDataBits->setEditable(true);
    for (const char* d : kDataBitItems)
        m_cbDataBits->addItem(QString::fromLatin1(d));
    m_cbParity = new QComboBox(this);
    // The position in this list is what m_nParity holds and what goes to SetPortSettings: 0 none,
    // 1 odd, 2 even. Reordering the entries would change the meaning of stored settings.
    m_cbParity->addItems({QStringLiteral("无"), QStringLiteral("奇校验"), QStringLiteral("偶校验")});
    m_cbStopBits = new QComboBox(this);
    // The stop bits are also passed on by position and not by value: 0 stands for 1, 1 for 1.5 and
    // 2 for 2.
    m_cbStopBits->addItems({QStringLiteral("1"), QStringLiteral("1.5"), QStringLiteral("2")});
    m_cbPort->setObjectName(QStringLiteral("port"));
    m_cbBaud->setObjectName(QStringLiteral("baud"));
    m_cbDataBits->setObjectName(QStringLiteral("dataBits"));
    m_cbStopBits->setObjectName(QStringLiteral("stopBits"));
    addRow(0, QStringLiteral("连接端口:"), m_cbPort);
    addRow(1, QStringLiteral("波 特 率:"), m_cbBaud);
    addRow(2, QStringLiteral("数 据 位:"), m_cbDataBits);
    addRow(3, QStringLiteral("奇偶校验:"), m_cbParity);
    addRow(4, QStringLiteral("停 止 位:"), m_cbStopBits);
    m_checkDtr = new QCheckBox(QStringLiteral("DTR"), this);
    m_checkRts = new QCheckBox(QStringLiteral("RTS"), this);
    auto* lines = new QHBoxLayout;
    lines->addWidget(m_checkDtr);
    lines->addWidget(m_checkRts);
    settings->addLayout(lines, 5, 1);

    m_btnStart = new QPushButton(QStringLiteral("开始"), this);
    m_btnStop = new QPushButton(QStringLiteral("停止"), this);
    auto* btnClear = new QPushButton(QStringLiteral("清除"), this);
    auto* btnSave = new QPushButton(QStringLiteral("保存"), this);
    m_btnProbe = new QPushButton(kProbeAuto, this);
    m_btnProbe->setObjectName(QStringLiteral("probe"));
    auto* monitorButtons = new QHBoxLayout;
    for (QPushButton* b : {m_btnStart, m_btnStop, btnClear, btnSave, m_btnProbe})
        monitorButtons->addWidget(b);

    m_cbCommand = new QComboBox(this);
    m_cbCommand->setEditable(true);
    for (const char* c : kPresetCommands)
        m_cbCommand->addItem(QString::fromLatin1(c));
    // A combo box selects the first item added to it, so the edit text is cleared to keep a preset
    // from standing ready to send.
    m_cbCommand->setEditText(QString());
    m_checkSendHex = new QCheckBox(QStringLiteral("十六进制"), this);
    m_checkCrLf = new QCheckBox(QStringLiteral("回车/换行"), this);
    auto* btnSend = new QPushButton(QStringLiteral("发送"), this);
    auto* send = new QHBoxLayout;
    send->addWidget(new QLabel(QStringLiteral("命令:"), this));
    send->addWidget(m_cbCommand, 1);
    send->addWidget(m_checkSendHex);
    send->addWidget(m_checkCrLf);
    send->addWidget(btnSend);

    m_checkPause = new QCheckBox(QStringLiteral("暂停显示"), this);
    m_checkHexDisplay = new QCheckBox(QStringLiteral("十六进显示"), this);
    m_editByteCount = new QLineEdit(this);
    m_editByteCount->setReadOnly(true);
    auto* display = new QHBoxLayout;
    display->addWidget(m_checkPause);
    display->addWidget(m_checkHexDisplay);
    display->addStretch();
    display->addWidget(new QLabel(QStringLiteral("接收字节:"), this));
    display->addWidget(m_editByteCount);
    m_lbMonitor = new QListWidget(this);

    auto* monitorBox = new QGroupBox(QStringLiteral("端口监视"), this);
    auto* monitorLayout = new QVBoxLayout(monitorBox);
    monitorLayout->addLayout(monitorButtons);
    monitorLayout->addLayout(send);
    monitorLayout->addLayout(display);
    monitorLayout->addWidget(m_lbMonitor, 1);

    auto* top = new QHBoxLayout(this);
    top->addLayout(settings);
    top->addWidget(monitorBox, 1);

    connect(m_btnStart, &QPushButton::clicked, this, &CSurveyPortPage_2::OnStart);
    connect(m_btnStop, &QPushButton::clicked, this, &CSurveyPortPage_2::OnStop);
    connect(btnClear, &QPushButton::clicked, this, &CSurveyPortPage_2::OnClear);
    connect(btnSave, &QPushButton::clicked, this, &CSurveyPortPage_2::OnSave);
    connect(btnSend, &QPushButton::clicked, this, &CSurveyPortPage_2::OnSend);
    connect(m_btnProbe, &QPushButton::clicked, this, &CSurveyPortPage_2::OnProbe);
    // Pause and hex display act on the monitor at once, so they can be switched while bytes are
    // arriving, without a call to readControls.
    connect(m_checkPause, &QCheckBox::toggled, this, [this](bool on) { m_monitor.m_bPauseDisplay = on; });
    connect(m_checkHexDisplay, &QCheckBox::toggled, this, [this](bool on) { m_monitor.m_bHexDisplay = on; });
}

void CSurveyPortPage_2::OnInitDialog()
{
    m_cbPort->FillPorts();
    m_btnProbe->setVisible(m_nDeviceKind == kKindPressure || m_nDeviceKind == kKindReceiver);
    m_btnStop->setEnabled(false);
    showMembers();
    // Remembers the texts as they were first shown, so that TypedNumbersAccepted can tell an
    // untouched value from a typed one. The port is taken from the combo box because that is the
    // text readControls will read back.
    m_shown = {m_cbPort->currentText(), m_strBaud, m_strDataBits};
}

void CSurveyPortPage_2::showMembers()
{
    // The host's port is shown even when it is not among the ports found, and comes back unchanged.
    m_cbPort->ShowPort(m_strPort);
    setComboText(m_cbBaud, m_strBaud);
    setComboText(m_cbDataBits, m_strDataBits);
    // An index outside the list is shown as no selection.
    m_cbParity->setCurrentIndex(m_nParity >= 0 && m_nParity < m_cbParity->count() ? m_nParity : -1);
    m_cbStopBits->setCurrentIndex(m_nStopBits >= 0 && m_nStopBits < m_cbStopBits->count() ? m_nStopBits : -1);
    m_checkDtr->setChecked(m_bDTR);
    m_checkRts->setChecked(m_bRTS);
    m_cbCommand->setEditText(m_strCommand);
    m_checkSendHex->setChecked(m_bSendHex);
    m_checkCrLf->setChecked(m_bAppendCRLF);
    m_checkPause->setChecked(m_monitor.m_bPauseDisplay);
    m_checkHexDisplay->setChecked(m_monitor.m_bHexDisplay);
}

void CSurveyPortPage_2::readControls()
{
    m_strPort = m_cbPort->currentText();
    m_strBaud = m_cbBaud->currentText();
    m_strDataBits = m_cbDataBits->currentText();
    m_nParity = m_cbParity->currentIndex();
    m_nStopBits = m_cbStopBits->currentIndex();
    m_bDTR = m_checkDtr->isChecked();
    m_bRTS = m_checkRts->isChecked();
    m_strCommand = m_cbCommand->currentText();
    m_bSendHex = m_checkSendHex->isChecked();
    m_bAppendCRLF = m_checkCrLf->isChecked();
    m_monitor.m_bPauseDisplay = m_checkPause->isChecked();
    m_monitor.m_bHexDisplay = m_checkHexDisplay->isChecked();
}

// The five line settings are locked while the port is in use, since they are applied only when it
// is opened. DTR and RTS stay enabled, but a change to them takes effect only at the next OnStart.
void CSurveyPortPage_2::setRunning(bool running)
{
    m_btnStart->setEnabled(!running);
    m_btnStop->setEnabled(running);
    for (QWidget* w : {static_cast<QWidget*>(m_cbPort), static_cast<QWidget*>(m_cbBaud),
                       static_cast<QWidget*>(m_cbDataBits), static_cast<QWidget*>(m_cbParity),
                       static_cast<QWidget*>(m_cbStopBits)})
        w->setEnabled(!running);
}

// Returns true with the parsed number in value. Otherwise it tells the user which field was
// refused and returns false, so callers can simply stop.
bool CSurveyPortPage_2::readTypedField(const QString& text, const QString& name, int min, int max, int& value)
{
    const QString refusal = IntFieldRefusal(text, min, max, value);
    if (refusal.isEmpty())
        return true;
    message(QMessageBox::Warning, QGuiApplication::applicationDisplayName(), NamedRefusal(name, refusal));
    return false;
}

// Checks the members and not the widgets, so readControls must have run first.
bool CSurveyPortPage_2::TypedNumbersAccepted()
{
    // What the page was given passes through as it came; only a typed text must be one the line
    // can take.
    const QString refusal = PortLineRefusal({m_strPort, m_strBaud, m_strDataBits}, m_shown);
    if (refusal.isEmpty())
        return true;
    message(QMessageBox::Warning, QGuiApplication::applicationDisplayName(), refusal);
    return false;
}

// Applies the current settings and opens the port, reporting a failure to the user itself. The
// mode and the message belong together: whole lines go with WM_PORT_TEST_LINE and single bytes
// with WM_PORT_TEST_BYTE. The baud rate and line signals are parameters because a probe uses its
// own in place of the user's.
bool CSurveyPortPage_2::openPagePort(bool lineMode, platform::UINT message, int baud, bool dtr, bool rts)
{
    // A typed size the line cannot take would otherwise open the port at some other size.
    int dataBits = 0;
    if (!readTypedField(m_strDataBits, kDataBitsName, kMinDataBits, kMaxDataBits, dataBits))
        return false;
    // Mode, owner and settings are all in place before OpenPort, so the first data received is
    // already delivered in the right form.
    m_Port.SetLineMode(lineMode);
    m_Port.SetOwner(hwnd(), message);
    m_Port.SetPortSettings(PortNumber(), baud, m_nParity, dataBits, m_nStopBits, dtr, rts);
    if (m_Port.OpenPort())
        return true;
    QString why = QString::fromStdString(m_Port.LastOpenError());
    // The parameter named message hides the method, hence the explicit this. A reason given by the
    // port goes on a second line below the general text.
    this->message(QMessageBox::Warning, QGuiApplication::applicationDisplayName(),
                  why.isEmpty() ? kOpenFailed : kOpenFailed + QLatin1Char('\n') + why);
    return false;
}

void CSurveyPortPage_2::OnStart()
{
    readControls();
    // A probe holds the same port in line mode, so it has to be ended before the port is opened
    // again for single bytes.
    if (m_probe.m_bProbing)
        endProbe(kProbeStart);
    int baud = 0;
    // The baud rate is checked before the port is touched, and the controls are locked only once
    // the port is open.
    if (!readTypedField(m_strBaud, kBaudName, 1, kMaxBaud, baud) ||
        !openPagePort(false, platform::msg::WM_PORT_TEST_BYTE, baud, m_bDTR, m_bRTS))
        return;
    setRunning(true);
}

// Serves both uses of the port. For a probe, endProbe closes the port a second time, which the
// check in ClosePagePort makes harmless.
void CSurveyPortPage_2::OnStop()
{
    setRunning(false);
    ClosePagePort();
    if (m_probe.m_bProbing)
        endProbe(kProbeStart);
}

// Does nothing when the port's thread is not running, so callers need not know whether the port is
// open.
void CSurveyPortPage_2::ClosePagePort()
{
    if (m_Port.IsThreadAlive())
        m_Port.ClosePort();
}

void CSurveyPortPage_2::OnClear()
{
    // The list only mirrors lines handed out by the monitor, so both are cleared together to keep
    // them in step.
    m_lbMonitor->clear();
    m_monitor.Clear();
}

void CSurveyPortPage_2::addLine(const QString& text)
{
    m_lbMonitor->addItem(text);
    // Making the newest row current scrolls the list to it.
    m_lbMonitor->setCurrentRow(m_lbMonitor->count() - 1);
}

// received is the running count that came with the byte and is shown whatever the monitor does
// with the byte. One byte can leave the list unchanged, clear it, add lines, or clear it and then
// add.
void CSurveyPortPage_2::OnByte(unsigned char byte, int received)
{
    m_editByteCount->setText(QString::number(received));
    const CPortMonitor::Change change = m_monitor.AddByte(byte);
    // The clear has to come before the additions, or the new lines would be wiped with the old
    // ones.
    if (change.cleared)
        m_lbMonitor->clear();
    for (const std::string& line : change.added) {
        std::string_view shown(line);
        // Lines that end in CR LF arrive with the CR still attached. It is dropped for display
        // only: "AB\r" is shown as "AB". The empty test comes first because back() needs at least
        // one character.
        if (!shown.empty() && shown.back() == '\r')
            shown.remove_suffix(1);
        addLine(fromWire(shown));
    }
}

void CSurveyPortPage_2::OnSave()
{
    std::string error;
    // Saves the monitor's own log text and not the rows of the list, which also holds the page's
    // probe messages.
    const auto file = SaveMonitorLog(m_logFolder(), m_clock(), m_monitor.m_strLog, &error);
    if (!file) {
        message(QMessageBox::Warning, QStringLiteral("提示"), QStringLiteral("保存失败: ") + QString::fromStdString(error));
        return;
    }
    message(QMessageBox::Information, QStringLiteral("提示"),
            QString::fromStdString(file->string()) + QStringLiteral("保存成功!"));
}

void CSurveyPortPage_2::OnSend()
{
    readControls();
    // The receiver gets GBK bytes, so the command is converted before it is built. It is converted
    // back afterwards, so that any change made to it during the build shows in the field.
    std::string command = platform::utf8ToGbk(m_strCommand.toStdString());
    const PortTestCommand out = BuildPortTestCommand(command, m_bSendHex, m_bAppendCRLF);
    m_strCommand = QString::fromStdString(platform::gbkToUtf8(command));
    m_cbCommand->setEditText(m_strCommand);
    if (!out.error.empty()) {
        message(QMessageBox::Warning, QStringLiteral("提示"), QString::fromStdString(out.error));
        return;
    }
    // With no open port the command is not sent and no message appears, but the field has already
    // been updated.
    if (!m_Port.IsThreadAlive())
        return;
    // Hex input can contain zero bytes, so it is written with an explicit length and not as text.
    if (out.hex)
        m_Port.WriteBuffer(out.bytes.data(), static_cast<int>(out.bytes.size()));
    else
        m_Port.SendCommand(out.text);
}

// The one button both starts and stops a probe, depending on m_bProbing.
void CSurveyPortPage_2::OnProbe()
{
    readControls();
    if (m_probe.m_bProbing) {
        endProbe(kProbeStart);
        return;
    }
    m_probe.Start();
    // The probe opens at its first rate with DTR on and RTS off, whatever the boxes say, but with
    // the user's parity, data bits and stop bits. A wrong choice of those can therefore spoil the
    // search at every rate. If the port does not open, the probe state is taken back, so the next
    // click starts again.
    if (!openPagePort(true, platform::msg::WM_PORT_TEST_LINE, CBaudProbe::kRates[0], true, false)) {
        m_probe.Stop();
        return;
    }
    setRunning(true);
    m_btnProbe->setText(kProbeStop);
    m_probeTimer->start();
    m_lbMonitor->clear();
    addLine(kProbeStart + QStringLiteral("GGA....."));
}

// The common end of a probe, whether it succeeded, failed or was stopped. The timer goes first, so
// no further step tries to change the rate of a closed port.
void CSurveyPortPage_2::endProbe(const QString& buttonText)
{
    m_probeTimer->stop();
    ClosePagePort();
    m_probe.Stop();
    m_btnProbe->setText(buttonText);
}

void CSurveyPortPage_2::OnTimer(int id)
{
    // Ignores other timers and any call made while no probe is running, when the port may be
    // closed or in use by the monitor.
    if (id != CBaudProbe::kTimerId || !m_probe.m_bProbing)
        return;
    if (m_probe.Tick() == CBaudProbe::Step::Failed) {
        endProbe(kProbeStart);
        addLine(QStringLiteral("探测波特率失败!"));
        return;
    }
    // The rate is switched on the open port, without closing and opening it again for each try.
    m_Port.SetBaudRate(m_probe.Rate());
    addLine(QStringLiteral("正在探测:%1...").arg(m_probe.Rate()));
}

// A line that TakeLine turns down changes nothing, and the timer goes on to further rates. An
// accepted line ends the search.
void CSurveyPortPage_2::OnProbeLine(const char* line)
{
    if (!m_probe.TakeLine(line))
        return;
    // The rate is copied and the line shown before endProbe stops the probe and closes the port
    // that delivered the line, so neither is needed afterwards.
    const int rate = m_probe.Rate();
    addLine(fromWire(line));
    endProbe(kProbeStart);
    m_strBaud = QString::number(rate);
    addLine(QStringLiteral("波特率探测成功,当前波特率为:%1").arg(rate));
    // The box is locked during a probe, but code can still set it, so the rate found is ready for
    // the next OnStart.
    setComboText(m_cbBaud, m_strBaud);
}

bool CSurveyPortPage_2::IsProbeTimerActive() const
{
    return m_probeTimer->isActive();
}

// A byte message carries the byte in wParam and the count so far in lParam. A line message carries
// a pointer to a zero-terminated text in wParam, and a null pointer is ignored.
platform::LRESULT CSurveyPortPage_2::onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (msg == platform::msg::WM_PORT_TEST_BYTE)
        OnByte(static_cast<unsigned char>(wParam), static_cast<int>(lParam));
    else if (msg == platform::msg::WM_PORT_TEST_LINE && wParam)
        OnProbeLine(reinterpret_cast<const char*>(wParam));
    return 0;
}

void CSurveyPortPage_2::closeEvent(QCloseEvent* event)
{
    // Closing a widget normally only hides it, so without this the hidden page would keep the port
    // from other users.
    ClosePagePort();
    QWidget::closeEvent(event);
}

void CSurveyPortPage_2::message(QMessageBox::Icon icon, const QString& caption, const QString& text)
{
    m_services.messageBox(this, icon, caption, text, QMessageBox::Ok);
}
