/*
 * Runs the base station dialog: it takes a position by hand or from live GPS1 fixes, converts it
 * between plane and geodetic form, and sends the receiver its set-up commands. The coordinates
 * live as texts in m_strCoord1 to m_strCoord3, and m_nCoordType says how to read them. Handlers
 * first call readControls, change the members, then call showCoordinates. Reading and setting both
 * open the GPS1 port in mode 1 and close it with mode 0. Numbers are checked against their ranges
 * only in accept, before anything is sent.
 */
#include "devices/ui/set_base.h"

#include "devices/base_station_setup.h"
#include "devices/communication.h"
#include "devices/device_tables.h"
#include "geodesy/convert.h"
#include "platform/angles.h"
#include "platform/c_number.h"
#include "platform/ui/number_field.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>
#include <numbers>
#include <optional>

namespace {

// Waited after the port is closed at the end of a reading. kSetPauseMs is waited twice in accept,
// after the port opens and after the last command.
constexpr int kReadStopPauseMs = 1000;
constexpr int kSetPauseMs = 1000;
using platform::kRadToDeg;

// A coordinate text as one number, for the conversion between the two kinds of coordinates; a text
// that is none is left as typed for "设置" to refuse.
std::optional<double> whole(const QString& text) { return platform::parseWholeFinite(text.toStdString()); }

// What the fields may hold: packed dd.mmss latitudes and longitudes, heights and plane coordinates
// in metres, the interval in whole seconds.
constexpr platform::NumberRange kLatitude{-90.0, 90.0};
constexpr platform::NumberRange kLongitude{-180.0, 180.0};
constexpr platform::NumberRange kHeight{-1.0e5, 1.0e5};
constexpr platform::NumberRange kPlaneCoordinate{-1.0e9, 1.0e9};
constexpr platform::NumberRange kAntenna{-1000.0, 1000.0};
constexpr int kMinInterval = 1, kMaxInterval = 3600;

QString fixed(double value, int decimals) { return QString::asprintf("%.*f", decimals, value); }

// Packed dd.mmss to degrees, and degrees to packed dd.mmss with 8 decimals.
double packedToDegrees(double packed) { return CConvert::ConvertAngle(packed, true, 10) * kRadToDeg; }
// Takes radians, unlike packedToDegrees, which returns degrees. A value in degrees must be divided
// by kRadToDeg first, as OnNewFix does; the results of planeToWgs84 can be passed as they are.
double radiansToPacked(double radians) { return CConvert::ConvertAngle(radians, false, 8); }

} // namespace

CSetBase::CSetBase(IReceiverSetupHost& host, DialogServices services, QWidget* parent)
    : QDialog(parent), m_host(host), m_services(std::move(services))
{
    setWindowTitle(QStringLiteral("基准站设置"));

    m_model = new QLabel(this);
    m_model->setObjectName("model");
    auto* modelRow = new QHBoxLayout;
    modelRow->addWidget(new QLabel(QStringLiteral("当前仪器:")));
    modelRow->addWidget(m_model, 1);

    auto* kind = new QGroupBox(QStringLiteral("坐标类型"), this);
    m_radioPlane = new QRadioButton(QStringLiteral("直角坐标"), kind);
    m_radioGeodetic = new QRadioButton(QStringLiteral("大地坐标"), kind);
    m_radioPlane->setObjectName("plane");
    m_radioGeodetic->setObjectName("geodetic");
    auto* kindRow = new QHBoxLayout(kind);
    kindRow->addWidget(m_radioPlane);
    kindRow->addWidget(m_radioGeodetic);

    m_label1 = new QLabel(this);
    m_label2 = new QLabel(this);
    m_label3 = new QLabel(this);
    m_editCoord1 = new QLineEdit(this);
    m_editCoord2 = new QLineEdit(this);
    m_editCoord3 = new QLineEdit(this);
    m_label1->setBuddy(m_editCoord1);
    m_label2->setBuddy(m_editCoord2);
    m_label3->setBuddy(m_editCoord3);
    m_editCoord1->setObjectName("coord1");
    m_editCoord2->setObjectName("coord2");
    m_editCoord3->setObjectName("coord3");
    m_editBaseId = new QLineEdit(this);
    m_editBaseId->setObjectName("baseId");
    m_editBaseId->setMaxLength(4);
    m_editInterval = new QLineEdit(this);
    m_editInterval->setObjectName("interval");
    m_editAntenna = new QLineEdit(this);
    m_editAntenna->setObjectName("antennaHeight");
    m_cbFormat = new QComboBox(this);
    m_cbFormat->setObjectName("format");
    m_cbFormat->addItems({"RTCA", "CMR", "RTCM", "RTCMV3", "ROX"});
    m_checkRepeat = new QCheckBox(QStringLiteral("下次开机可以重复设站"), this);
    m_checkRepeat->setObjectName("repeat");

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("经纬度输入格式:dd.mmssssss")), 0, 0, 1, 2);
    grid->addWidget(m_label1, 1, 0);
    grid->addWidget(m_editCoord1, 1, 1);
    grid->addWidget(m_label2, 2, 0);
    grid->addWidget(m_editCoord2, 2, 1);
    grid->addWidget(m_label3, 3, 0);
    grid->addWidget(m_editCoord3, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("基站标识:")), 4, 0);
    grid->addWidget(m_editBaseId, 4, 1);
    auto* intervalLabel = new QLabel(QStringLiteral("发射间隔(秒):"), this);
    intervalLabel->setBuddy(m_editInterval);
    grid->addWidget(intervalLabel, 5, 0);
    grid->addWidget(m_editInterval, 5, 1);
    auto* antennaLabel = new QLabel(QStringLiteral("天线高(米):"), this);
    antennaLabel->setBuddy(m_editAntenna);
    grid->addWidget(antennaLabel, 6, 0);
    grid->addWidget(m_editAntenna, 6, 1);
    grid->addWidget(new QLabel(QStringLiteral("差分数据格式:")), 7, 0);
    grid->addWidget(m_cbFormat, 7, 1);
    grid->addWidget(m_checkRepeat, 8, 0, 1, 2);

    m_btnRead = new QPushButton(QStringLiteral("读取当前坐标"), this);
    m_btnSet = new QPushButton(QStringLiteral("设置"), this);
    m_btnCancel = new QPushButton(QStringLiteral("取消"), this);
    m_btnRead->setObjectName("readPosition");
    m_btnSet->setObjectName("set");
    m_btnCancel->setObjectName("cancel");
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a coordinate
    // field would then press one of them and start a reading or the set-up.
    for (QPushButton* b : {m_btnRead, m_btnSet, m_btnCancel})
        b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_btnRead);
    buttons->addStretch();
    buttons->addWidget(m_btnSet);
    buttons->addWidget(m_btnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(modelRow);
    layout->addWidget(kind);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    connect(m_btnRead, &QPushButton::clicked, this, &CSetBase::OnReadPosition);
    connect(m_btnSet, &QPushButton::clicked, this, &CSetBase::accept);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // clicked is used because showCoordinates calls setChecked on these buttons: a toggled signal
    // would come back into the conversion for a change the user did not make.
    connect(m_radioPlane, &QRadioButton::clicked, this, &CSetBase::OnPlaneClicked);
    connect(m_radioGeodetic, &QRadioButton::clicked, this, &CSetBase::OnGeodeticClicked);

    // OnInitDialog: the GPS1 model's name.
    if (const GPSDevice* model = m_host.DeviceTables().GpsDeviceAt(m_host.Gps1ModelIndex()))
        m_model->setText(QString::fromStdString(model->strName));
    showMembers();
}

CSetBase::~CSetBase() = default;

QMessageBox::StandardButton CSetBase::message(QMessageBox::Icon icon, const QString& text,
                                              QMessageBox::StandardButtons buttons)
{
    return m_services.messageBox(this, icon, QStringLiteral("提示"), text, buttons);
}

void CSetBase::setLabels()
{
    const bool geodetic = m_nCoordType == kGeodetic;
    m_label1->setText(geodetic ? "B:" : "x:");
    m_label2->setText(geodetic ? "L:" : "y:");
    m_label3->setText(geodetic ? "H:" : "h:");
}

void CSetBase::showMembers()
{
    showCoordinates();
    m_editBaseId->setText(m_strBaseID.left(4));
    m_editInterval->setText(QString::number(m_nInterval));
    // Fifteen significant digits without padding show 1.8 as 1.8, where 17 digits would bring out
    // the binary rounding of the double.
    m_editAntenna->setText(QString::number(m_dAntennaHeight, 'g', 15));
    m_cbFormat->setCurrentIndex(m_nDiffFormat);
    m_checkRepeat->setChecked(m_bRepeatOnStart);
}

// Only the coordinates change while the dialog runs (a fix read, the other kind chosen): the other
// fields keep what was typed until "设置" reads them.
void CSetBase::showCoordinates()
{
    m_radioPlane->setChecked(m_nCoordType == kPlane);
    m_radioGeodetic->setChecked(m_nCoordType == kGeodetic);
    setLabels();
    m_editCoord1->setText(m_strCoord1);
    m_editCoord2->setText(m_strCoord2);
    m_editCoord3->setText(m_strCoord3);
}

// The typed numbers, each read whole and within its range; the first that is not is refused by
// its name and gets the focus.
bool CSetBase::readTypedNumbers(double (&coords)[3])
{
    // Gives each box its own refusal handler, so the message names the field that failed. The
    // handler captures the box pointer by value and can outlive the call that made it.
    const auto refuse = [this](QLineEdit* box) {
        return [this, box](const QString& text) {
            message(QMessageBox::Warning, NamedRefusal(NumberFieldName(this, box), text));
        };
    };
    const bool geodetic = m_nCoordType == kGeodetic;
    // The ranges follow m_nCoordType, so readControls has to run first. A first coordinate of
    // 3500000 is accepted as plane x but refused as a latitude.
    const platform::NumberRange ranges[] = {geodetic ? kLatitude : kPlaneCoordinate,
                                            geodetic ? kLongitude : kPlaneCoordinate, kHeight};
    QLineEdit* const boxes[] = {m_editCoord1, m_editCoord2, m_editCoord3};
    for (int i = 0; i < 3; ++i)
        if (!ReadNumberField(boxes[i], ranges[i].min, ranges[i].max, coords[i], refuse(boxes[i])))
            return false;
    // Both numbers go through locals, so a refused antenna height does not leave a new interval in
    // the members.
    int interval = m_nInterval;
    double antenna = m_dAntennaHeight;
    if (!ReadIntField(m_editInterval, kMinInterval, kMaxInterval, interval, refuse(m_editInterval)) ||
        !ReadNumberField(m_editAntenna, kAntenna.min, kAntenna.max, antenna, refuse(m_editAntenna)))
        return false;
    m_nInterval = interval;
    m_dAntennaHeight = antenna;
    return true;
}

// Interval and antenna height are left out on purpose: they need a range check, and
// readTypedNumbers stores them once both have passed.
void CSetBase::readControls()
{
    m_nCoordType = m_radioPlane->isChecked() ? kPlane : kGeodetic;
    m_strCoord1 = m_editCoord1->text();
    m_strCoord2 = m_editCoord2->text();
    m_strCoord3 = m_editCoord3->text();
    m_strBaseID = m_editBaseId->text().left(4);
    m_nDiffFormat = m_cbFormat->currentIndex();
    m_bRepeatOnStart = m_checkRepeat->isChecked();
}

// The read button stays enabled while reading, since it is then the only one of the three buttons
// that can end it.
void CSetBase::setReadingControls(bool reading)
{
    m_btnRead->setText(reading ? QStringLiteral("停止") : QStringLiteral("读取当前坐标"));
    for (QWidget* w : std::initializer_list<QWidget*>{m_btnSet, m_btnCancel, m_radioPlane, m_radioGeodetic})
        w->setEnabled(!reading);
}

void CSetBase::OnReadPosition()
{
    if (!m_bReading) {
        // The listener is registered before the port opens, so the first fix already has somewhere
        // to go. If opening fails, m_bReading stays false and the next click tries again.
        m_fixSubscription = m_host.SetFixDialog([this](const OutGpsData& fix, bool) { OnNewFix(fix); });
        if (!m_host.OpenGps1Port(1))
            return;
        m_bReading = true;
        setReadingControls(true);
        return;
    }
    // Mode 0 closes the port before the pause, and the controls come back only after it, so the
    // set button cannot reopen the port until the second has passed.
    m_host.SetFixDialogMode(0);
    m_services.pause(kReadStopPauseMs);
    m_bReading = false;
    setReadingControls(false);
}

void CSetBase::OnNewFix(const OutGpsData& fix)
{
    // Picks up the current controls first, so the fix is written in the kind of coordinates now
    // chosen. A hand-typed coordinate is overwritten by the next fix.
    readControls();
    if (m_nCoordType == kGeodetic) {
        // The fix holds degrees, which go through radians to packed form: 30.5 degrees becomes
        // 30.30000000, that is 30 degrees 30 minutes. Eight decimals keep the seconds to 0.0001,
        // about 3 mm of latitude, in step with the millimetres of the plane values.
        m_strCoord1 = fixed(radiansToPacked(fix.dLatitude / kRadToDeg), 8);
        m_strCoord2 = fixed(radiansToPacked(fix.dLongitude / kRadToDeg), 8);
        m_strCoord3 = fixed(fix.dEllHeight, 3);
    } else {
        // Plane values come from the fix as they are and do not pass through the working
        // parameters here.
        m_strCoord1 = fixed(fix.dX, 3);
        m_strCoord2 = fixed(fix.dY, 3);
        m_strCoord3 = fixed(fix.dH, 3);
    }
    showCoordinates();
}

// The other kind of coordinates chosen: the three texts converted when they are numbers, otherwise
// left as typed for "设置" to refuse.
void CSetBase::OnPlaneClicked()
{
    // The old kind has to be saved before readControls, which overwrites m_nCoordType from the
    // button that was just clicked. Clicking the plane button again gives was == kPlane, so
    // coordinates that are already plane are not converted a second time. A text that is no number
    // still lets the kind change, with all three texts kept.
    const int was = m_nCoordType;
    readControls();
    const std::optional<double> b = whole(m_strCoord1), l = whole(m_strCoord2), h = whole(m_strCoord3);
    if (was != kGeodetic || !b || !l || !h) {
        showCoordinates();
        return;
    }
    CConvert convert;
    double x = 0, y = 0, z = 0;
    // This direction takes latitude and longitude in degrees, so a typed 30.3000 goes in as 30.5.
    // LocalPlaneToWgs84 gives its angles back in radians, and the two must not be mixed up.
    convert.Wgs84ToLocalPlane(packedToDegrees(*b), packedToDegrees(*l), *h, m_host.WorkingConvertPar(), &x, &y, &z);
    m_strCoord1 = fixed(x, 3);
    m_strCoord2 = fixed(y, 3);
    m_strCoord3 = fixed(z, 3);
    showCoordinates();
}

// Plane x, y, h through the working parameters to WGS-84 (radians, metres).
void CSetBase::planeToWgs84(const double (&plane)[3], double& latRad, double& lonRad, double& height) const
{
    CConvert convert;
    convert.LocalPlaneToWgs84(plane[0], plane[1], plane[2], m_host.WorkingConvertPar(), &latRad, &lonRad, &height);
}

void CSetBase::OnGeodeticClicked()
{
    // Saved before readControls for the same reason as in OnPlaneClicked: only a real change from
    // plane to geodetic may convert the texts.
    const int was = m_nCoordType;
    readControls();
    const std::optional<double> x = whole(m_strCoord1), y = whole(m_strCoord2), z = whole(m_strCoord3);
    if (was != kPlane || !x || !y || !z) {
        showCoordinates();
        return;
    }
    double lat = 0, lon = 0, h = 0;
    planeToWgs84({*x, *y, *z}, lat, lon, h);
    m_strCoord1 = fixed(radiansToPacked(lat), 8);
    m_strCoord2 = fixed(radiansToPacked(lon), 8);
    m_strCoord3 = fixed(h, 3);
    showCoordinates();
}

// "设置". A port that cannot be opened, or a command the port does not take, is reported and the
// dialog stays open; success is reported only when every command was written.
void CSetBase::accept()
{
    // The kind of coordinates must be current before readTypedNumbers chooses its ranges by it.
    readControls();
    double coords[3] = {};
    if (!readTypedNumbers(coords))
        return;
    if (message(QMessageBox::Question, QStringLiteral("确定基准站设置吗?"), QMessageBox::Yes | QMessageBox::No) !=
        QMessageBox::Yes)
        return;

    // The request is filled completely before the port opens, so a fix that arrives during the
    // pauses cannot alter what is sent. Its latitude and longitude are in degrees for both kinds
    // of coordinates.
    devices::BaseStationRequest request;
    if (m_nCoordType == kGeodetic) {
        request.latitude = packedToDegrees(coords[0]);
        request.longitude = packedToDegrees(coords[1]);
        request.height = coords[2];
    } else {
        double lat = 0, lon = 0, h = 0;
        planeToWgs84(coords, lat, lon, h);
        request.latitude = lat * kRadToDeg;
        request.longitude = lon * kRadToDeg;
        request.height = h;
    }
    // The antenna height is added after any conversion, so it raises the WGS-84 height and not the
    // plane one. A typed H of 25.3 with an antenna of 1.8 is sent as 27.1.
    request.height += m_dAntennaHeight;
    request.format = m_nDiffFormat;
    request.interval = m_nInterval;
    request.stationId = m_strBaseID.left(4).toStdString();
    request.repeatOnStart = m_bRepeatOnStart;

    if (!m_host.OpenGps1Port(1)) {
        // The host may have no port object at all, in which case the message goes out without a
        // reason.
        CCommunication* port = m_host.Gps1Port();
        const QString reason = port ? QString::fromStdString(port->LastOpenError()) : QString();
        message(QMessageBox::Warning, QStringLiteral("基准站设置失败：GPS1端口无法打开。%1").arg(reason));
        return;
    }
    m_services.pause(kSetPauseMs);

    const devices::BaseStationCommands commands =
        devices::BuildBaseStationCommands(devices::BaseDialectOfModel(m_host.Gps1ModelIndex()), request);
    // Each send stands to the left of && so that it runs even when an earlier one failed; with
    // sent first, the remaining commands would be skipped. One failure is enough to keep sent
    // false to the end.
    bool sent = true;
    for (const std::string& line : commands.lines)
        sent = m_host.SendToGps1Port(line) && sent;
    CCommunication* port = m_host.Gps1Port();
    // The repeat frame belongs between the ordinary lines and the final line, and is sent only
    // when there is a final line. A null port counts as a failed write.
    if (!commands.finalLine.empty()) {
        if (commands.sendRepeatFrame)
            sent = port && port->SendBinaryCommand(devices::kBaseRepeatFrameId, commands.repeatFramePieces) && sent;
        sent = m_host.SendToGps1Port(commands.finalLine) && sent;
    }
    if (!commands.hexFrame.empty())
        sent = port && port->SendHexWithChecksum(commands.hexFrame) && sent;

    // The pause comes before mode 0 because that closes the port, and the receiver gets its time
    // after the last command. The port is closed whether or not the writes succeeded, and commands
    // already written are not taken back.
    m_services.pause(kSetPauseMs);
    m_host.SetFixDialogMode(0);
    if (!sent) {
        message(QMessageBox::Warning, QStringLiteral("基准站设置失败：命令未能写入GPS1端口。"));
        return;
    }
    message(QMessageBox::Information, QStringLiteral("基准站设置成功"));
    QDialog::accept();
}
