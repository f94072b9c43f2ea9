/*
 * Drives a beacon receiver over a serial port of the dialog's own and mirrors its state in
 * read-only fields. The public members hold the values: readControls takes typed text into them,
 * showMembers writes them all back, and the handlers work on the members in between. Setting and
 * querying both open the port, queue text commands and start the status timer; each tick asks for
 * the signal state, and the reply comes back as a line through onMessage. However the dialog ends,
 * closePort must run so that the receiver is sent its OEM command before the port goes.
 */
#include "devices/ui/beacon_station_set.h"

#include "devices/sentence_fields.h"
#include "platform/c_number.h"
#include "platform/message_ids.h"
#include "platform/ui/number_field.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdio>

namespace {

constexpr std::string_view kBeaconMode = "BRAXE,BEACON\r\n";
constexpr std::string_view kOemMode = "BRAXE,OEM\r\n";
// Holds the OEM command once, followed by an empty line. OnStopQuery queues it three times, and
// closePort builds the same bytes from kOemMode.
constexpr std::string_view kOemModeTwice = "BRAXE,OEM\r\n\r\n";
constexpr std::string_view kAutomaticSearch = "$GPMSK,,A,,A,0\r\n";
constexpr std::string_view kStatusQuery = "$PCSI,1\r\n";
constexpr std::string_view kOemConfirmed = "BRAXE,GPS,OK";
constexpr std::string_view kChannelStatus = "$PCSI,CS0";
constexpr int kSetPauseMs = 1000;
constexpr int kStopPauseMs = 300;
constexpr int kCloseDrainMs = 100;
// The marine radio-beacon band, kHz, and the MSK rates its stations send at.
constexpr double kMinFrequency = 283.5, kMaxFrequency = 325.0;
constexpr int kMinBitRate = 25, kMaxBitRate = 200;

QLineEdit* readOnlyEdit(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    return edit;
}

// Numbers as the dialog shows them: floats to 6 significant digits, doubles to 15.
QString floatText(float v) { return QString::number(v, 'g', 6); }
QString doubleText(double v) { return QString::number(v, 'g', 15); }

} // namespace

CBeaconStationSet::CBeaconStationSet(std::vector<sbxstruct> stations, BeaconPortSettings port,
                                     DialogServices services, QWidget* parent)
    : QDialog(parent), m_stations(std::move(stations)), m_portSettings(port), m_services(std::move(services))
{
    setWindowTitle(QStringLiteral("信标台设置"));

    m_cbStation = new QComboBox(this);
    m_cbStation->setObjectName("station");
    m_editFrequency = readOnlyEdit(this, "frequency");
    m_editBitRate = readOnlyEdit(this, "bitRate");
    m_editArea = readOnlyEdit(this, "area");
    m_editState = readOnlyEdit(this, "state");
    m_editLat = readOnlyEdit(this, "latitude");
    m_editLon = readOnlyEdit(this, "longitude");

    auto* stationGrid = new QGridLayout;
    stationGrid->addWidget(new QLabel(QStringLiteral("信标台:")), 0, 0);
    stationGrid->addWidget(m_cbStation, 0, 1, 1, 3);
    stationGrid->addWidget(new QLabel(QStringLiteral("频率:")), 1, 0);
    stationGrid->addWidget(m_editFrequency, 1, 1);
    stationGrid->addWidget(new QLabel(QStringLiteral("MSK:")), 1, 2);
    stationGrid->addWidget(m_editBitRate, 1, 3);
    stationGrid->addWidget(new QLabel(QStringLiteral("区域:")), 2, 0);
    stationGrid->addWidget(m_editArea, 2, 1);
    stationGrid->addWidget(new QLabel(QStringLiteral("状况:")), 2, 2);
    stationGrid->addWidget(m_editState, 2, 3);
    stationGrid->addWidget(new QLabel(QStringLiteral("纬度:")), 3, 0);
    stationGrid->addWidget(m_editLat, 3, 1);
    stationGrid->addWidget(new QLabel(QStringLiteral("经度:")), 3, 2);
    stationGrid->addWidget(m_editLon, 3, 3);

    auto* signal = new QGroupBox(QStringLiteral("信号信息"), this);
    m_editSignal = readOnlyEdit(signal, "signal");
    m_editSnr = readOnlyEdit(signal, "snr");
    m_editRxBitRate = readOnlyEdit(signal, "rxBitRate");
    m_editRxFrequency = readOnlyEdit(signal, "rxFrequency");
    auto* signalGrid = new QGridLayout(signal);
    signalGrid->addWidget(new QLabel(QStringLiteral("信号强度:")), 0, 0);
    signalGrid->addWidget(m_editSignal, 0, 1);
    signalGrid->addWidget(new QLabel(QStringLiteral("信噪比:")), 0, 2);
    signalGrid->addWidget(m_editSnr, 0, 3);
    signalGrid->addWidget(new QLabel(QStringLiteral("MSK:")), 1, 0);
    signalGrid->addWidget(m_editRxBitRate, 1, 1);
    signalGrid->addWidget(new QLabel(QStringLiteral("信标频率:")), 1, 2);
    signalGrid->addWidget(m_editRxFrequency, 1, 3);

    m_btnSet = new QPushButton(QStringLiteral("设置"), this);
    m_btnStart = new QPushButton(QStringLiteral("开始查询"), this);
    m_btnStop = new QPushButton(QStringLiteral("结束查询"), this);
    m_btnExit = new QPushButton(QStringLiteral("退出"), this);
    m_btnSet->setObjectName("set");
    m_btnStart->setObjectName("startQuery");
    m_btnStop->setObjectName("stopQuery");
    m_btnExit->setObjectName("exit");
    // The buttons start in the state setQuerying(false) gives: nothing to stop, everything else
    // available.
    m_btnStop->setEnabled(false);
    // A push button in a QDialog is auto-default, so Enter in the frequency or bit rate field
    // would otherwise press one of these and could send commands to the receiver.
    for (QPushButton* b : {m_btnSet, m_btnStart, m_btnStop, m_btnExit})
        b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {m_btnSet, m_btnStart, m_btnStop, m_btnExit})
        buttons->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(stationGrid);
    layout->addWidget(signal);
    layout->addLayout(buttons);

    connect(m_cbStation, &QComboBox::currentIndexChanged, this, &CBeaconStationSet::OnStationChanged);
    connect(m_btnSet, &QPushButton::clicked, this, &CBeaconStationSet::OnSet);
    connect(m_btnStart, &QPushButton::clicked, this, &CBeaconStationSet::OnStartQuery);
    connect(m_btnStop, &QPushButton::clicked, this, &CBeaconStationSet::OnStopQuery);
    connect(m_btnExit, &QPushButton::clicked, this, &QDialog::reject);
    m_statusTimer.setInterval(kStatusTimerMs);
    connect(&m_statusTimer, &QTimer::timeout, this, &CBeaconStationSet::OnStatusTimer);

    // OnInitDialog: the station list in table order, row 0 chosen with its frequency.
    {
        // A combo box selects its first item by itself when it is filled, which would run
        // OnStationChanged. With the signals blocked only the frequency of row 0 is taken below;
        // area, status and position keep their initial values until the user picks a row.
        const QSignalBlocker block(m_cbStation);
        for (const sbxstruct& station : m_stations)
            m_cbStation->addItem(QString::fromStdString(station.strName));
        m_cbStation->setCurrentIndex(m_stations.empty() ? -1 : 0);
    }
    if (!m_stations.empty()) {
        m_fFrequency = m_stations.front().fFreq;
        m_nStation = 0;
    }
    showMembers();
}

CBeaconStationSet::~CBeaconStationSet()
{
    // Covers a dialog destroyed without having gone through done(). After a normal end the call
    // finds no running port thread and merely stops the timer again.
    closePort();
    unregisterReceiver();
}

// A typed frequency or bit rate is taken only when it is one the receiver can be tuned to; "设置"
// refuses any other by its name.
void CBeaconStationSet::readControls()
{
    // The row is read first because typedRefusal, called next by OnSet, decides by m_nStation
    // whether the typed numbers matter at all.
    m_nStation = m_cbStation->currentIndex();
    // The field is parsed into a double and narrowed only after it was accepted, so a refused text
    // leaves m_fFrequency at its last valid value.
    double frequency = m_fFrequency;
    if (NumberFieldRefusal(m_editFrequency->text(), kMinFrequency, kMaxFrequency, frequency).isEmpty())
        m_fFrequency = static_cast<float>(frequency);
    IntFieldRefusal(m_editBitRate->text(), kMinBitRate, kMaxBitRate, m_nBitRate);
}

QString CBeaconStationSet::typedRefusal() const
{
    // Automatic search sends neither number, so whatever the two fields contain must not block it.
    if (m_nStation == kBeaconStationAutomatic)
        return {};
    // Parsed into locals: this check only reports, and the members stay as readControls left them.
    // The frequency is judged first, so with both fields wrong the user is told about the
    // frequency.
    double frequency = 0.0;
    int bitRate = 0;
    QString refusal = NumberFieldRefusal(m_editFrequency->text(), kMinFrequency, kMaxFrequency, frequency);
    if (!refusal.isEmpty())
        return NamedRefusal(QStringLiteral("频率"), refusal);
    refusal = IntFieldRefusal(m_editBitRate->text(), kMinBitRate, kMaxBitRate, bitRate);
    return refusal.isEmpty() ? QString() : NamedRefusal(QStringLiteral("MSK"), refusal);
}

void CBeaconStationSet::showMembers()
{
    // Setting the row from here must not count as a choice by the user: OnStationChanged would
    // load the table's values over the members and call this method again.
    if (m_cbStation->currentIndex() != m_nStation) {
        const QSignalBlocker block(m_cbStation);
        m_cbStation->setCurrentIndex(m_nStation);
    }
    // Text typed since the last readControls is lost here. Six digits suit a float: 301.3 is
    // stored as about 301.299988 and still shows as 301.3, where fifteen digits would show the
    // stored error.
    m_editFrequency->setText(floatText(m_fFrequency));
    m_editBitRate->setText(QString::number(m_nBitRate));
    m_editArea->setText(m_strArea);
    m_editState->setText(m_strState);
    m_editLat->setText(doubleText(m_dLat));
    m_editLon->setText(doubleText(m_dLon));
    m_editSignal->setText(doubleText(m_dSignal));
    m_editSnr->setText(doubleText(m_dSNR));
    m_editRxBitRate->setText(QString::number(m_nRxBitRate));
    m_editRxFrequency->setText(doubleText(m_dRxFrequency));
}

void CBeaconStationSet::OnStationChanged(int row)
{
    // Takes a typed bit rate before showMembers rewrites the fields. The table row supplies no bit
    // rate, so the accepted one carries over to the new station; the frequency read here is
    // replaced by the row's below.
    readControls();
    // An empty selection arrives as -1 and leaves the station values untouched.
    if (row < 0 || row >= static_cast<int>(m_stations.size()))
        return;
    const sbxstruct& station = m_stations[static_cast<std::size_t>(row)];
    m_fFrequency = station.fFreq;
    m_strArea = QString::fromStdString(station.strArea);
    m_strState = QString::fromStdString(station.strState);
    m_dLat = station.dLat;
    m_dLon = station.dLon;
    // Only the custom row lets the user type. On the other rows the fields show the table's
    // frequency and the current bit rate, and OnSet sends those.
    const bool custom = row == kBeaconStationCustom;
    m_editFrequency->setReadOnly(!custom);
    m_editBitRate->setReadOnly(!custom);
    showMembers();
}

// The beacon receiver's line wants DTR raised and RTS lowered, whatever the GPS1 port's own options.
bool CBeaconStationSet::openPort()
{
    constexpr bool kDtr = true;
    constexpr bool kRts = false;
    // Mode, receiver and settings are all given before the port is opened. Line mode matters to
    // onMessage, which takes each message as one text line.
    m_Port.SetLineMode(true);
    m_Port.SetOwner(hwnd(), platform::msg::WM_PORT_TEST_LINE);
    m_Port.SetPortSettings(m_portSettings.port, m_portSettings.baud, m_portSettings.parity, m_portSettings.dataBits,
                           m_portSettings.stopBits, kDtr, kRts);
    return m_Port.OpenPort();
}

void CBeaconStationSet::setQuerying(bool querying)
{
    // Leaving by the exit button is possible only after the query was stopped. Escape and the
    // window's close button still work and reach closePort through done().
    m_btnStop->setEnabled(querying);
    m_btnStart->setEnabled(!querying);
    m_btnExit->setEnabled(!querying);
}

// The receiver is switched to its beacon mode, tuned and switched back to its OEM mode. The
// completion message says whether the port took the commands; whether the receiver took them
// shows in the status it reports while querying.
void CBeaconStationSet::OnSet()
{
    readControls();
    // Checked before the port is opened, so a refused number sends nothing and leaves the buttons
    // as they were.
    if (const QString refusal = typedRefusal(); !refusal.isEmpty()) {
        m_services.messageBox(this, QMessageBox::Warning, QStringLiteral("提示"), refusal, QMessageBox::Ok);
        return;
    }
    // Stays empty as long as all goes well; the message at the end is chosen by that alone.
    QString failure;
    if (!openPort()) {
        failure = QStringLiteral("信标机设置失败：端口无法打开。%1").arg(QString::fromStdString(m_Port.LastOpenError()));
    } else {
        // Set and query share one state: once the port is open the timer runs, and the stop button
        // is the way to end it.
        setQuerying(true);
        char tune[96];
        // For the custom row at 301.5 kHz and 200 baud the command becomes
        // "$GPMSK,301.50,M,200,M,0". The range check in typedRefusal keeps the numbers to six and
        // three characters, well within the buffer.
        if (m_nStation == kBeaconStationAutomatic)
            std::snprintf(tune, sizeof tune, "%s", std::string(kAutomaticSearch).c_str());
        else
            std::snprintf(tune, sizeof tune, "$GPMSK,%.2f,M,%d,M,0\r\n", m_fFrequency, m_nBitRate);
        bool sent = true;
        // SendCommand stands left of the && so that it runs for every command. The other way
        // round, one failure would skip the rest, including the return to OEM mode.
        for (std::string_view command : {kBeaconMode, kBeaconMode, std::string_view(tune), kOemMode, kOemMode})
            sent = m_Port.SendCommand(command) && sent;
        m_services.pause(kSetPauseMs);
        // The timer starts even when a command was not taken, in keeping with the buttons, which
        // already show a running query.
        m_statusTimer.start();
        if (!sent)
            failure = QStringLiteral("信标机设置失败：命令未能写入端口。");
    }
    if (failure.isEmpty())
        m_services.messageBox(this, QMessageBox::Information, QStringLiteral("提示"),
                              QStringLiteral("设置完成,请检查设置是否正确!"), QMessageBox::Ok);
    else
        m_services.messageBox(this, QMessageBox::Warning, QStringLiteral("提示"), failure, QMessageBox::Ok);
}

void CBeaconStationSet::OnStartQuery()
{
    // A port that does not open leaves the buttons unchanged, so the query can be started again.
    if (!openPort())
        return;
    setQuerying(true);
    // Unlike OnSet, no OEM command follows: the receiver is left in beacon mode for the status
    // queries until OnStopQuery switches it back.
    m_Port.SendCommand(kBeaconMode);
    m_Port.SendCommand(kBeaconMode);
    m_statusTimer.start();
}

void CBeaconStationSet::OnStatusTimer()
{
    // The reply is not awaited here; it arrives later in onMessage. A tick that finds the port
    // thread gone does nothing.
    if (m_Port.IsThreadAlive())
        m_Port.SendCommand(kStatusQuery);
}

void CBeaconStationSet::OnStopQuery()
{
    if (!m_Port.IsThreadAlive())
        return;
    // Stopped first, so that no status query is queued between or after the OEM commands.
    m_statusTimer.stop();
    for (int i = 0; i < 3; ++i)
        m_Port.SendCommand(kOemModeTwice);
    m_services.pause(kStopPauseMs);
    setQuerying(false);
}

platform::LRESULT CBeaconStationSet::onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM)
{
    if (msg != platform::msg::WM_PORT_TEST_LINE || wParam == 0)
        return 0;
    // The parameter is the address of a zero-terminated line; a null one was turned away above,
    // since measuring its length would read through it.
    const std::string_view line(reinterpret_cast<const char*>(wParam));
    if (line.find(kOemConfirmed) != std::string_view::npos)
        m_services.messageBox(this, QMessageBox::NoIcon, QApplication::applicationName(),
                              QStringLiteral("成功转入OEM模式!"), QMessageBox::Ok);
    if (line.find(kChannelStatus) != std::string_view::npos) {
        const devices::SentenceFields<15> f(line);
        // Picked by position in the status sentence: 4 is the frequency, 6 the bit rate, 8 the
        // signal strength and 9 the signal-to-noise ratio. A line of another kind leaves the last
        // values on display.
        m_dSignal = devices::readInt(f[8]);
        m_dSNR = devices::readInt(f[9]);
        m_dRxFrequency = devices::readFloat(f[4]);
        m_nRxBitRate = devices::readInt(f[6]);
        showMembers();
    }
    return 0;
}

void CBeaconStationSet::closePort()
{
    // Stopped before the pause below, so no status query follows the OEM command out.
    m_statusTimer.stop();
    if (m_Port.IsThreadAlive()) {
        // Written directly, with the line end a queued command gets, and given time to leave the
        // port: closing discards what has not been sent.
        m_Port.WriteString(std::string(kOemMode) + "\r\n");
        m_services.pause(kCloseDrainMs);
        m_Port.ClosePort();
    }
}

// The receiver goes back to its OEM mode when the dialog ends.
void CBeaconStationSet::done(int result)
{
    // Exit, Escape and the close button all pass through here, and the port is released before the
    // dialog reports its result.
    closePort();
    QDialog::done(result);
}
