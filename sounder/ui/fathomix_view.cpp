/*
 * Ties the echogram window together: it owns the panels, buttons and read-outs, and stands between
 * the user, the devices and the recording session. Device notices and commands both arrive in
 * onMessage; the notices go to their own handlers, the rest to command, which checks the command's
 * rule against a fresh CommandState before acting. Records pass through OnNewRecord, which stores
 * them by way of the session and then updates the panels. The constructor builds the form before
 * it connects the session, OnInitialUpdate opens the ports later, and the destructor detaches the
 * callbacks before it closes the ports.
 */
#include "sounder/ui/fathomix_view.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QToolTip>
#include <QPainter>
#include <QSlider>
#include <QTimer>
#include <cmath>
#include <ctime>

#include "platform/paths.h"
#include "platform/registry.h"
#include "sounder/bar_buttons.h"
#include "sounder/depth_para.h"
#include "sounder/fathomix_doc.h"
#include "sounder/ini_file.h"
#include "sounder/language.h"
#include "sounder/string_table.h"
#include "sounder/test_options.h"
#include "sounder/unit_ctrl.h"
#include "sounder/panel_geometry.h"
#include "sounder/program_folder.h"
#include "sounder/disk_space.h"
#include "sounder/settings_forms.h"
#include "sounder/ui/device_info_dlg.h"
#include "sounder/ui/es_normal_set_dlg.h"
#include "sounder/printing/ui/view_printing.h"
#include "sounder/ui/pulse_pic_box.h"
#include "sounder/ui/ruler_pic_box.h"
#include "sounder/ui/select_position_dlg.h"
#include "sounder/ui/skin.h"

namespace sounder {

// Set by OnRecordSpeed to 1 or 2 and reported by CommandState, so that the matching command can
// show as chosen.
int g_nRecordSpeed = 1;

namespace {

// The view's values in the program's profile.
std::string profileKey() { return "Software\\" + LoadString(ids::ProfileKey) + "\\Fathomix\\Settings"; }

// Values are kept as decimal text, the form in which writeProfileInt stores them. The fallback
// applies when the value is missing; a text that is there goes through scanInt whatever it says.
int profileInt(const char* name, int fallback)
{
    const auto text = platform::registry::readValue(platform::registry::Root::CurrentUser, profileKey(), name);
    return text ? scanInt(*text) : fallback;
}

void writeProfileInt(const char* name, int value)
{
    platform::registry::writeString(platform::registry::Root::CurrentUser, profileKey(), name, std::to_string(value));
}

QString qs(const std::string& utf8) { return QString::fromStdString(utf8); }

// Template widths of the ruler and wave panels (20 and 45 dialog units).
constexpr int kRulerWidth = 30;
// One dialog unit is taken as 1.5 pixels: 20 units give 30, and 45 give 67.5, rounded up to 68.
constexpr int kWaveWidth = 68;

} // namespace

// Gives null for an id without a button. Button passes that on, and resizeEvent and
// ShowControlGroup use the result unchecked, so every id they name must be in the list BuildForm
// creates.
CTraButton* FindButton(const std::vector<std::pair<unsigned, CTraButton*>>& buttons, unsigned id)
{
    for (const auto& [bid, button] : buttons)
        if (bid == id)
            return button;
    return nullptr;
}

// ---------------------------------------------------------------------------------------------

CFathomixView::CFathomixView(CFathomixDoc& doc, platform::HWND frame, QWidget* parent)
    : QWidget(parent), m_doc(doc), m_session(doc), m_frame(frame)
{
    setObjectName(QStringLiteral("FathomixView"));
    // Must exist before the UpdateButtons call at the end, because CommandState lets it fill in
    // part of the state.
    m_printing = std::make_unique<CViewPrinting>(*this);
    // These four values are written back by the destructor under the same names; a change of a
    // name has to be made in both places.
    m_session.SetReplayPeriod(profileInt("Replay Speed", 20));
    m_session.SetReplayCycle(profileInt("Replay Round", 0) > 0);
    m_autoEcho = profileInt("Auto Echo", 0) != 0;
    DepthPara().RestoreSettings = profileInt("Replay UseControl", 1) != 0;

    // Held as a function so that it can be replaced: the "--record" option installs one that
    // returns a fixed path. NewRecordFile takes an empty path as a cancelled choice.
    m_chooseFile = [this](const std::filesystem::path& proposed) {
        const QString filter = QStringLiteral("Pulse Files (*.pl1);;Any Files (*)");
        const QString chosen = QFileDialog::getSaveFileName(this, QString(), QString::fromStdString(proposed.string()),
                                                            filter);
        return std::filesystem::path(platform::paths::withDefaultExtension(chosen, QStringLiteral(".pl1")).toStdString());
    };

    // -1 stands for a cancelled dialog; OnJumpTo acts on 0 and above.
    m_chooseJump = [this](const CPulseFileIndex& index, int preselected) {
        CSelectPositionDlg dialog(index, preselected, this);
        return dialog.exec() == QDialog::Accepted ? dialog.Selection() : -1;
    };
    BuildForm();

    // The timers are created stopped. OnInitialUpdate starts the one for the parameter log, and
    // the virtual pulses, five a second, only with the virtual depth option.
    auto makeTimer = [this](int interval, auto slot) {
        auto* timer = new QTimer(this);
        timer->setInterval(interval);
        connect(timer, &QTimer::timeout, this, slot);
        return timer;
    };
    m_virtualTimer = makeTimer(200, [this] { m_doc.Echo().GenerateVirtualPulse(); });
    m_noteTimer = makeTimer(60000, [this] { m_doc.Echo().FlushParamLog(); });

    m_doc.Echo().SetGradeReceiver(hwnd());
    // Without tracking, Qt delivers mouse moves only while a button is held, and the depth tip
    // would not follow a free cursor.
    setMouseTracking(true);
    m_doc.Echo().SetReportSink([](const std::string& text, int kind, const char* caption) {
        // Shown after the handler has returned: the box runs an event loop of its own.
        QTimer::singleShot(0, [t = qs(text), kind, c = QString::fromLatin1(caption)] { ShowMessage(t, kind, c); });
    });
    // Comes after BuildForm because the session's handlers draw on the echogram, the labels and
    // the buttons.
    ConnectSession();
    ShowControlGroup(true);
    UpdateButtons();
}

// What the session does reaches the screen: its records go through the intake, and its state,
// depth and reports are shown.
void CFathomixView::ConnectSession()
{
    // The sink brings the records made by the session into the same intake as the sounder's
    // pulses, so they are stored, printed and drawn alike.
    m_session.SetRecordSink([this](const CESPulse* record) { OnNewRecord(record); });
    connect(&m_session, &RecordingSession::stateChanged, this, &CFathomixView::ShowSessionState);
    connect(&m_session, &RecordingSession::depthChanged, this, [this] { ShowDepth(m_session.CurrentDepth()); });
    connect(&m_session, &RecordingSession::clearEchogram, this, [this] { m_echogram->ClearImages(); });
    connect(&m_session, &RecordingSession::replayStopped, this, [this] {
        QApplication::beep();
        platform::postMessage(m_frame, WM_BLANKING_DEPTH, 0, 0);
    });
    connect(&m_session, &RecordingSession::diskChecked, this, &CFathomixView::ShowDiskStatus);
    connect(&m_session, &RecordingSession::recordingEnded, this, [](const QString& reason) {
        // Shown after the intake has returned: the box runs an event loop of its own.
        const QString text = qs(format(LoadString(ids::RecordingStopped).c_str(), reason.toStdString().c_str()));
        QTimer::singleShot(0, [text] { ShowMessage(text, MB_KIND_ERROR, "error"); });
    });
}

void CFathomixView::ShowSessionState()
{
    ShowControlGroup(!m_session.Replaying());
    UpdateTitle();
    UpdateButtons();
}

// First cuts the ways back into the view (messages, dialog, replay, callbacks), then stops the
// sounder and closes the ports, and saves the profile values last. The session, the document and
// the depth parameters must all still be alive here, since their values are what is saved.
CFathomixView::~CFathomixView()
{
    unregisterReceiver();
    CDiskInfoDlg::DestroyInstance();
    m_session.StopReplay();
    CEchoDeviceCtrl& echo = m_doc.Echo();
    // Emptied before the stop commands, so that a report raised while they are sent cannot call
    // into a view that is being destroyed.
    echo.SetGradeReceiver({});
    echo.SetReportSink({});
    for (int i = 0; i < 3; ++i)
        echo.SendStop(false);
    m_doc.m_sounderRunning = 0;
    for (int i = 0; i < CFathomixDoc::kPorts; ++i) {
        // The notify pointer is dropped before the port closes; otherwise closing could report a
        // state to this view.
        m_doc.port(i).SetNotify(nullptr);
        m_doc.port(i).CloseConnection();
    }
    writeProfileInt("Replay Speed", m_session.ReplayPeriod());
    writeProfileInt("Replay Round", m_session.ReplayCycle() ? 1 : 0);
    writeProfileInt("Auto Echo", m_autoEcho ? 1 : 0);
    writeProfileInt("Replay UseControl", DepthPara().RestoreSettings ? 1 : 0);
}

// The form: the command buttons in the top band, the echogram, ruler and wave panels, and the
// read-outs in the bottom band; resizeEvent places them.
void CFathomixView::BuildForm()
{
    const auto label = [this](const QString& text, const QFont& font) {
        auto* l = new QLabel(text, this);
        l->setFont(font);
        return l;
    };
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(18);
    QFont depthFont(QStringLiteral("宋体"));
    depthFont.setPixelSize(30);
    depthFont.setBold(true);
    const bool chinese = ChineseStrings();
    m_depthCaption = label(chinese ? QStringLiteral("水深:") : QStringLiteral("Depth:"), arial);
    m_depthLabel = label(m_depthText, depthFont);
    m_depthLabel->setStyleSheet(QStringLiteral("color: rgb(0,60,180); background: rgb(234,241,249);"));
    m_unitLabel = label(QString(), arial);
    m_gainCaption = label(chinese ? QStringLiteral("增益: ") : QStringLiteral("Gain: "), arial);
    m_gainText = label(QStringLiteral("1"), arial);
    m_gainText->setObjectName(QStringLiteral("gainText"));
    m_gainText->setAlignment(Qt::AlignCenter);
    // Stays hidden, yet UpdateParamDisplay keeps its text up to date.
    m_pulseText = label(QString(), arial);
    m_pulseText->hide();

    // The sliders stay hidden: the gain buttons are the user's way to change the gain.
    m_pulseSlider = new QSlider(Qt::Horizontal, this);
    m_pulseSlider->setRange(0, 12);
    m_gainSlider = new QSlider(Qt::Horizontal, this);
    m_gainSlider->setRange(1, 7);
    for (QSlider* slider : {m_pulseSlider, m_gainSlider}) {
        slider->setPageStep(1);
        slider->setTickInterval(1);
        slider->hide();
    }
    // Slider positions are tenths of a millisecond, so 5 gives 0.5 and the top position 12 gives
    // 1.2. Position 0 stands for 0.01, not for a pulse of no length. The whole group is fetched
    // first, so its other fields go back to the sounder unchanged.
    connect(m_pulseSlider, &QSlider::sliderReleased, this, [this] {
        TransmitGroup transmit;
        m_doc.Echo().GetTransmit(transmit);
        const int position = m_pulseSlider->value();
        transmit.PulseWidth = position == 0 ? 0.01f : float(position) / 10.0f;
        m_doc.Echo().ApplyTransmit(transmit, false);
        UpdateParamDisplay();
    });
    connect(m_gainSlider, &QSlider::sliderReleased, this, [this] { ChangeGain(0); });

    m_gainDown = new CTraButton(QStringLiteral("-"), this);
    m_gainDown->LoadImages(strips::Minus, 35, 0);
    m_gainUp = new CTraButton(QStringLiteral("+"), this);
    m_gainUp->LoadImages(strips::Plus, 35, 0);
    m_gainDown->setObjectName(QStringLiteral("gainDown"));
    m_gainUp->setObjectName(QStringLiteral("gainUp"));
    // Sent through command instead of straight to ChangeGain, so the buttons obey the same
    // enabling rule as the other ways to give the command.
    connect(m_gainDown, &QPushButton::clicked, this, [this] { command(cmd::GainDown); });
    connect(m_gainUp, &QPushButton::clicked, this, [this] { command(cmd::GainUp); });

    m_echogram = new CPulsePicBox(this);
    m_ruler = new CRulerPicBox(this);
    m_wave = new CWavePicBox(this);
    m_wave->SetRecordSource([this] { return m_doc.CurrentRecord(); });

    QFont buttonFont;
    buttonFont.setPixelSize(12);
    // An id left out here has no button, and resizeEvent would then work on a null pointer. The
    // order in this list does not decide where a button stands.
    for (unsigned id : {cmd::Open, cmd::Auto, cmd::Manual, cmd::Mark, cmd::Record, cmd::Deeper, cmd::Shallower,
                        cmd::Pause, cmd::Speed2, cmd::Speed4, cmd::EndReplay, cmd::Cycle, cmd::Restore, cmd::Jump}) {
        // The button carries the short name of its tool tip, as the bar buttons do; the menu's longer
        // text with its mnemonic would not fit the picture.
        auto* button = new CTraButton(qs(BarButtonText(id)), this);
        button->LoadImages(strips::Button, 82, 0);
        button->SetStretch(true);
        button->setFont(buttonFont);
        button->setObjectName(QStringLiteral("button%1").arg(id));
        connect(button, &QPushButton::clicked, this, [this, id] { command(id); });
        m_buttons.push_back({id, button});
    }
}

void CFathomixView::resizeEvent(QResizeEvent*)
{
    const FormLayout f = ComputeFormLayout(rect(), kRulerWidth, kWaveWidth);
    m_echogram->setGeometry(f.echogram);
    m_ruler->setGeometry(f.ruler);
    m_wave->setGeometry(f.wave);
    // The place in these arrays is the place in the layout: entry i takes rectangle i of its
    // group. Both must hold seven ids to match the loop.
    const unsigned control[] = {cmd::Open, cmd::Auto, cmd::Manual, cmd::Mark, cmd::Record, cmd::Deeper, cmd::Shallower};
    const unsigned replay[] = {cmd::Pause, cmd::Speed2, cmd::Speed4, cmd::EndReplay, cmd::Cycle, cmd::Restore, cmd::Jump};
    for (std::size_t i = 0; i < 7; ++i) {
        Button(control[i])->setGeometry(f.controlGroup[i]);
        Button(replay[i])->setGeometry(f.replayGroup[i]);
    }
    m_depthCaption->setGeometry(f.depthLabel);
    m_depthLabel->setGeometry(f.depthValue);
    m_unitLabel->setGeometry(f.depthUnit);
    m_gainCaption->setGeometry(f.gainLabel);
    m_gainDown->setGeometry(f.gainDown);
    m_gainText->setGeometry(f.gainValue);
    m_gainUp->setGeometry(f.gainUp);
}

void CFathomixView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect();
    // QRect::right and bottom name the last pixel inside, so 1 is added to get the edge beyond it:
    // at a width of 800, right is 799, R is 800 and the middle is 400.
    const int L = r.left(), T = r.top(), R = r.right() + 1, B = r.bottom() + 1;
    p.fillRect(r, QColor(234, 241, 249));
    const QColor line(185, 194, 199);
    const int middle = (L + R) / 2;
    // Each divider is a grey line with a white one right beside it, which makes it look engraved.
    // The first pair halves the bottom band, the second stands in the top band, 491 pixels from
    // the left.
    const std::pair<QLine, QLine> verticals[] = {
        {QLine(middle, B - kBottomBand, middle, B), QLine(middle + 1, B - kBottomBand, middle + 1, B)},
        {QLine(L + 491, T, L + 491, T + kTopBand - 1), QLine(L + 492, T, L + 492, T + kTopBand - 1)}};
    for (const auto& [dark, light] : verticals) {
        p.setPen(line);
        p.drawLine(dark);
        p.setPen(Qt::white);
        p.drawLine(light);
    }
    p.setPen(line);
    p.drawLine(L, B - kBottomBand, R, B - kBottomBand);
    p.setPen(QColor(184, 193, 198));
    p.drawLine(L, T + kTopBand - 1, R, T + kTopBand - 1);
}

// The depth under the cursor over the echogram, while the sounder runs or a replay runs.
void CFathomixView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (!m_echogram->geometry().contains(pos))
        return;
    if (!m_doc.m_sounderRunning && !m_session.Replaying()) {
        QToolTip::hideText();
        return;
    }
    const int unitClass = CUnitCtrl::GetLogicClass();
    // The row is counted from below the top band: a cursor at kTopBand + 100 asks for row 100 of
    // the echogram's height.
    const double depth = DepthAtRow(pos.y() - kTopBand, m_echogram->height(), DepthPara(), unitClass);
    const QString unit = qs(LoadString(unitClass != 0 ? ids::FeetUnit : ids::MetreUnit));
    const QString tip = QString::asprintf("%s:%.2f%s", LoadString(ids::DepthTip).c_str(), depth, unit.toUtf8().constData());
    // The tip belongs to a 3 by 3 pixel square around the cursor and goes away when the mouse
    // leaves it, or after half a second.
    QToolTip::showText(event->globalPosition().toPoint(), tip, this, QRect(pos - QPoint(1, 1), QSize(3, 3)), 500);
}

// A double click anywhere in the view, the echogram included, opens the sounder parameter dialog;
// the parameter read-out is refreshed afterwards.
void CFathomixView::mouseDoubleClickEvent(QMouseEvent*)
{
    RunSounderSettings(m_doc, this, m_frame, this);
}

CTraButton* CFathomixView::Button(unsigned id) const { return FindButton(m_buttons, id); }

// Each device is given this window and a command id of its own, and its notices come back under
// that id in onMessage. That is set up before the ports open, so the first data already finds its
// handler.
void CFathomixView::OnInitialUpdate()
{
    CEchoDeviceCtrl& echo = m_doc.Echo();
    echo.InitialDeviceCtrl(hwnd(), cmd::SounderData);
    m_doc.MarkOut().InitialDeviceCtrl(hwnd(), cmd::MarkPortData);
    m_doc.WaterLevel().InitialDeviceCtrl(hwnd(), cmd::TideData);
    m_doc.MarkPipe().InitialDeviceCtrl(hwnd(), cmd::PipeData);
    m_doc.Heave().InitialDeviceCtrl(hwnd(), cmd::HeaveData);
    for (int i = 0; i < CFathomixDoc::kPorts; ++i) {
        CSerialCom& port = m_doc.port(i);
        if (port.Settings().PortName.empty())
            continue;
        // With the virtual depth option the pulses come from m_virtualTimer, so the real sounder
        // port stays closed.
        if (i == CFathomixDoc::kSounderPort && Options().VirtualDepth)
            continue;
        // Set before opening, so that errors and state changes of the opening itself are shown.
        port.SetNotify(this);
        port.OpenConnection();
    }
    platform::postMessage(m_frame, WM_BLANKING_DEPTH, 0, 0);
    SetColorControl(&m_doc.Colors());
    CPagePicBox::SetBlankingTarget(m_frame);
    CPagePicBox::SetShowDigitised(m_doc.m_showDigitizedLine != 0);
    m_echogram->AttachStore(&m_doc);
    if (Options().VirtualDepth)
        m_virtualTimer->start();
    m_noteTimer->start();
    ShowDepth(0.0f);
    UpdateParamDisplay();
}

void CFathomixView::UpdateParamDisplay()
{
    TransmitGroup transmit;
    SensitivityGroup sensitivity;
    m_doc.Echo().GetTransmit(transmit);
    m_doc.Echo().GetSensitivity(sensitivity);
    // Undoes the slider's scale: 0.3 gives position 3, while 0.01 gives 0.1, which rounds to 0 and
    // is shown as 0.01 again.
    const int pulse = RoundHalfAway(transmit.PulseWidth * 10.0);
    // Setting the sliders from code sends nothing to the sounder, because their handlers listen to
    // sliderReleased and not to valueChanged.
    m_pulseSlider->setValue(pulse);
    // Gain 0 means automatic and lies below the slider's range of 1 to 7, so the slider rests at 1
    // while the text below shows the automatic label.
    m_gainSlider->setValue(sensitivity.Gain);
    m_pulseText->setText(QString::asprintf("%.2f", pulse == 0 ? 0.01 : pulse * 0.1) + qs(LoadString(ids::Milliseconds)));
    m_gainText->setText(sensitivity.Gain == 0 ? qs(LoadString(ids::AutoGain)) : QString::number(sensitivity.Gain));
}

// The gain buttons move the slider by one step (delta 0: the slider was moved), then the new gain
// goes to the sounder without waiting.
void CFathomixView::ChangeGain(int delta)
{
    const int gain = m_gainSlider->value() + delta;
    // A step past either end is dropped before anything is sent: at 7, one more step gives 8 and
    // returns.
    if (gain < 1 || gain > 7)
        return;
    m_gainSlider->setValue(gain);
    SensitivityGroup sensitivity;
    // Fetched first so that only the gain changes and the group's other fields are sent back as
    // they were.
    m_doc.Echo().GetSensitivity(sensitivity);
    sensitivity.Gain = gain;
    m_doc.Echo().ApplySensitivity(sensitivity, false);
    UpdateParamDisplay();
}

// The grade travels in lParam, a command id in wParam. Device notices go straight to their
// handlers and so are not subject to the enabling rules that command applies.
platform::LRESULT CFathomixView::onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (msg == WM_RANGE_GRADE)
        return OnGradeChanged(long(lParam));
    if (msg != WM_COMMAND)
        return 0;
    switch (unsigned(wParam)) {
    case cmd::SounderData: OnSounderData(); break;
    case cmd::MarkPortData: OnMarkPortData(m_doc.MarkOut()); break;
    case cmd::PipeData: OnMarkPortData(m_doc.MarkPipe()); break;
    case cmd::TideData: OnTideGaugeData(); break;
    case cmd::HeaveData: OnHeaveData(); break;
    default: command(unsigned(wParam)); break;
    }
    return 0;
}

void CFathomixView::command(unsigned id)
{
    // The single gate for buttons and posted commands: a command whose button is grey does nothing
    // even when it arrives as a message.
    if (!RuleOf(id, CommandState()).enabled)
        return;
    DepthParaState& range = DepthPara();
    CPulseColorControl& colors = m_doc.Colors();
    switch (id) {
    case cmd::Record: OnRecord(); break;
    case cmd::New: NewRecordFile(); break;
    case cmd::Replay: OnReplay(); break;
    case cmd::EndReplay: OnEndReplay(); break;
    case cmd::Pause: OnPauseReplay(); break;
    case cmd::Speed2: OnReplaySpeed(kReplay2x); break;
    case cmd::Speed4: OnReplaySpeed(kReplay4x); break;
    case cmd::Jump: OnJumpTo(); break;
    case cmd::Mark: AddMark(); break;
    case cmd::Auto: OnSwitchMode(true); break;
    case cmd::Manual: OnSwitchMode(false); break;
    case cmd::Open:
        // The frame owns the Open dialog (it opens files for the whole program).
        platform::postMessage(m_frame, WM_COMMAND, cmd::Open, 0);
        break;
    case cmd::Cycle: m_session.SetReplayCycle(!m_session.ReplayCycle()); break;
    case cmd::Restore: range.RestoreSettings = !range.RestoreSettings; break;
    case cmd::Deeper: m_doc.GoDeeper(); RangeChanged(true); break;
    case cmd::Shallower: m_doc.GoShallower(); RangeChanged(true); break;
    // Sparser, Denser and the two shifts return whether the range really moved; at a limit they
    // add no ruler record.
    case cmd::Sparser: RangeChanged(range.Sparser()); break;
    case cmd::Denser: RangeChanged(range.Denser()); break;
    case cmd::ViewDown: RangeChanged(range.ShiftDown()); break;
    case cmd::ViewUp: RangeChanged(range.ShiftUp()); break;
    case cmd::DefaultView:
        range.Reset();
        // Automatic ranging is switched off as well; left on, the next pulse could move the range
        // away from the default again through AutoRange.
        m_autoEcho = false;
        RangeChanged(true);
        break;
    case cmd::WindowAssistant: m_autoEcho = !m_autoEcho; break;
    case cmd::Metric: OnUnitClass(0); break;
    case cmd::British: OnUnitClass(1); break;
    case cmd::ClearBeforeReplay: m_doc.m_clearBeforeReplay = !m_doc.m_clearBeforeReplay; break;
    case cmd::HideMarks: range.HideMarksInReplay = !range.HideMarksInReplay; break;
    case cmd::DisplayParameter: m_doc.m_displayParameter = !m_doc.m_displayParameter; break;
    case cmd::DigitizedLine:
        m_doc.m_showDigitizedLine = !m_doc.m_showDigitizedLine;
        CPagePicBox::SetShowDigitised(m_doc.m_showDigitizedLine != 0);
        break;
    case cmd::GrayMode: colors.SetGrayMode(true); break;
    case cmd::ColorMode: colors.SetGrayMode(false); break;
    case cmd::RecordSpeed1: OnRecordSpeed(1); break;
    case cmd::RecordSpeed2: OnRecordSpeed(2); break;
    case cmd::SeriesPrint: OnSeriesPrint(); break;
    case cmd::PageSetup: OnPageSetup(); break;
    case cmd::Print: OnFilePrint(false); break;
    case cmd::VirtualPrint: OnFilePrint(true); break;
    case cmd::RefreshParams: UpdateParamDisplay(); break;
    case cmd::GainDown: ChangeGain(-1); break;
    case cmd::GainUp: ChangeGain(+1); break;
    default: break;
    }
    // Covers the commands that merely flip a value, such as Cycle or GrayMode, whose buttons or
    // menu marks would otherwise keep their old look.
    UpdateButtons();
}

// After a change of the display range: a ruler-line record, and the panels follow.
void CFathomixView::RangeChanged(bool changed)
{
    if (changed)
        AddRulerRecord();
    update();
}

// A snapshot, rebuilt for each command and each button update. The range is the exception: it is a
// pointer to the live depth parameters, not a copy.
ViewCommandState CFathomixView::CommandState() const
{
    ViewCommandState s;
    s.recording = m_session.Recording();
    s.replaying = m_session.Replaying();
    s.paused = m_session.ReplayPaused();
    s.cycle = m_session.ReplayCycle();
    s.restoreSettings = DepthPara().RestoreSettings;
    s.fileOpen = m_doc.Store().IsOpen();
    s.sounderStarted = m_doc.m_sounderRunning != 0;
    s.automaticMode = m_doc.Echo().AutoMode == 1;
    s.autoEcho = m_autoEcho;
    s.grayMode = m_doc.Colors().GrayMode();
    s.clearBeforeReplay = m_doc.m_clearBeforeReplay != 0;
    s.hideMarks = DepthPara().HideMarksInReplay;
    s.displayParameter = m_doc.m_displayParameter != 0;
    s.digitisedLine = m_doc.m_showDigitizedLine != 0;
    s.replayPeriod = m_session.ReplayPeriod();
    s.grade = m_doc.Echo().SelectedGrade;
    s.recordSpeed = g_nRecordSpeed;
    s.unitClass = CUnitCtrl::GetLogicClass();
    s.range = &DepthPara();
    m_printing->FillState(s);
    return s;
}

void CFathomixView::OnSerialError(const std::string& text) { ShowMessage(qs(text), MB_KIND_ERROR, "error"); }

void CFathomixView::OnSerialState(const CSerialCom& port, const std::string& text, bool deviceThere)
{
    emit statusMessage(qs(text));
    // The port is recognised by its address. Losing another device leaves the depth on show, as it
    // comes from the sounder.
    if (!deviceThere && &port == &m_doc.port(CFathomixDoc::kSounderPort))
        ShowNoDepth();
}

bool CFathomixView::Recording() const { return m_session.Recording(); }

// The same test as in OnMarkPortData: a recording must be running and its button enabled.
bool CFathomixView::LinkMarksWanted() const
{
    const CTraButton* record = FindButton(m_buttons, cmd::Record);
    return Recording() && record && record->isEnabled();
}

// ShowDepth cuts the text in two for its labels; put together again, the parts give the whole
// read-out, or nothing after ShowNoDepth.
QString CFathomixView::DepthText() const { return m_depthText + m_unitText; }

// ---------------------------------------------------------------------------------------------
// Device data

void CFathomixView::OnSounderData()
{
    CEchoDeviceCtrl& echo = m_doc.Echo();
    // The guard turns away a call that arrives while an earlier one is still at work. Leaving here
    // loses no pulses, since the loop below takes all that have gathered by the next call.
    if (m_session.Replaying() || m_guard || echo.WaitingForReply())
        return;
    m_guard = true;
    unsigned flags = echo.ApartMsg();

    // Every pulse parsed since the last call, in order, also those parsed while a command waited
    // for its reply: the flag only says that at least one came.
    CESPulse record;
    float depth = 0.0f;
    while (echo.TakePulse(record, depth))
        HandlePulse(record, depth);
    flags &= ~reply::ESPULS;

    // A depth that comes without a pulse goes to the session and refreshes the echogram, but makes
    // no record here.
    if (flags & reply::ESDEPT) {
        flags &= ~reply::ESDEPT;
        m_session.TakeLiveDepth(echo.GetDepth());
        m_echogram->update();
    }
    if (flags & reply::ESAUTO) {
        flags &= ~reply::ESAUTO;
        UpdateParamDisplay();
        platform::postMessage(m_frame, WM_BLANKING_DEPTH, 0, 0);
    }
    if (flags & (reply::ESTRAN | reply::ESSENS))
        UpdateParamDisplay();
    // Every path past the check at the top has to reach this line. An early return added in
    // between would leave the guard set, and later sounder data would be ignored.
    m_guard = false;
}

// The record is stored before its depth is taken up, and the ranging below works with the depth
// that TakeLiveDepth returns, not with the one passed in.
void CFathomixView::HandlePulse(const CESPulse& record, float depth)
{
    CEchoDeviceCtrl& echo = m_doc.Echo();
    // An offset set by OnHeaveData lasts until the next pulse is handled.
    echo.DepthOffset = 0.0f;
    OnNewRecord(&record);
    echo.ClearPulseRecord();
    depth = m_session.TakeLiveDepth(depth);
    // AutoRange tells whether it changed the range; the ruler record then marks the change among
    // the pulses, right after the one that caused it.
    if (m_autoEcho && DepthPara().AutoRange(depth))
        AddRulerRecord();
    if (m_session.RulerRecordDue())
        AddRulerRecord();
}

// The number and its unit go to separate labels, so the formatted text is cut two digits after the
// point.
void CFathomixView::ShowDepth(float depth)
{
    std::string text;
    CLengthCtrl::GetLogicString(text, "%.2lf", depth, kUnitLength, 0);
    const QString shown = qs(format(LoadString(ids::DepthFormat).c_str(), text.c_str()));
    const int point = shown.indexOf(QLatin1Char('.'));
    // For "12.34m" the point is at 2 and the cut at 5, which gives "12.34" and "m". The lower
    // bound keeps the cut inside a shorter text: "5.2" is cut at 3, not 4. Without a point, the
    // whole text goes to the number label.
    const int cut = point < 0 ? int(shown.size()) : std::min(int(shown.size()), point + 3);
    m_depthText = shown.left(cut);
    m_unitText = shown.mid(cut);
    m_depthLabel->setText(m_depthText);
    m_unitLabel->setText(m_unitText);
}

// Empties the read-out instead of showing 0, which would look like a measured depth.
void CFathomixView::ShowNoDepth()
{
    m_depthText.clear();
    m_unitText.clear();
    m_depthLabel->clear();
    m_unitLabel->clear();
}

// The common intake for pulses, marks and the session's own records. A record that the session
// does not store goes no further: it is neither printed nor drawn.
void CFathomixView::OnNewRecord(const CESPulse* record)
{
    if (!m_session.Store(*record))
        return;
    m_printing->OnNewRecord(record);
    // When idle without the view-on-idle option the echogram stands still, while the wave and
    // ruler panels keep following the sounder.
    if (m_doc.GetRunState() == kIdle && !Options().ViewOnIdle) {
        m_wave->update();
        m_ruler->update();
        return;
    }
    // The document's current record is drawn when there is one, and the record passed in serves as
    // the fallback.
    const CESPulse* current = m_doc.CurrentRecord() ? m_doc.CurrentRecord() : record;
    m_echogram->OnNewPulse(current);
    m_session.OutputReplayedDepth();
    m_echogram->update();
    m_wave->update();
    m_ruler->update();
}

// Serves both the mark port and the pipe port, which differ only in the object passed in.
void CFathomixView::OnMarkPortData(CMarkCtrl& mark)
{
    if (m_session.Replaying())
        return;
    const unsigned flags = mark.ApartMsg();
    if (!(flags & reply::ESMARK))
        return;
    CTraButton* record = FindButton(m_buttons, cmd::Record);
    if (Recording() && record && record->isEnabled()) {
        OnNewRecord(mark.GetMarkRecord());
        // Leaves out the record's first four bytes. The text is taken before ClearMarkRecord
        // below, which must stay last.
        const std::string text = mark.GetMarkRecord()->text(4, CESPulse::kSize - 4);
        mark.SendData(text.data(), text.size());
        mark.SendData(text.data(), text.size());
    }
    // Done even when nothing was recorded, so a mark given outside a recording is not picked up by
    // a later one.
    mark.ClearMarkRecord();
}

void CFathomixView::OnTideGaugeData()
{
    if (m_session.Replaying())
        return;
    const unsigned flags = m_doc.WaterLevel().ApartMsg();
    // Acts on a changed level only, so a gauge that keeps repeating one reading does not fill the
    // file with ruler records.
    if ((flags & reply::ESWATE) && m_doc.WaterLevel().GetTideLevel() != DepthPara().WaterLevel) {
        DepthPara().SetWaterLevel(m_doc.WaterLevel().GetTideLevel());
        AddRulerRecord();
    }
}

void CFathomixView::OnHeaveData()
{
    if (m_session.Replaying())
        return;
    // The sign is turned: a Heave of 0.3 becomes an offset of -0.3. It holds until HandlePulse
    // sets the offset back to 0.
    if (m_doc.Heave().ApartMsg())
        m_doc.Echo().DepthOffset = float(-m_doc.Heave().Heave);
}

long CFathomixView::OnGradeChanged(long grade)
{
    m_sounderGrade = int(grade);
    // The reported grade is remembered in either case, but the displayed range follows it only
    // while SelectedGrade is 0.
    if (m_doc.Echo().SelectedGrade != 0)
        return 1;
    if (DepthPara().SelectGrade(int(grade)))
        AddRulerRecord();
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Records of the view's own

void CFathomixView::AddRulerRecord()
{
    m_session.AddRulerRecord();
    m_ruler->update();
    m_wave->update();
}

void CFathomixView::AddSettingsRecord() { m_session.AddSettingsRecord(); }

void CFathomixView::AddMark() { m_session.AddMark(); }

// ---------------------------------------------------------------------------------------------
// Recording and replay

bool CFathomixView::NewRecordFile()
{
    // Returns false for a refusal during replay, for a cancelled choice and for a file that cannot
    // be begun; a cancel is the one case without a message.
    if (!Recording())
        m_doc.ClearFileBegun();
    if (m_session.Replaying() || m_session.State() == kReplay) {
        const bool english = LanguageValue() == kLanguageEnglish;
        ShowMessage(english ? QStringLiteral("You can't new a file when repalying!")
                            : QStringLiteral("当前正在回放数据文件，请结束回放后新建!"),
                    MB_KIND_ERROR, "error");
        return false;
    }
    const std::filesystem::path proposed =
        m_doc.RecordFolder() / (CFathomixDoc::MakeRecordFileName(std::time(nullptr)) + ".pl1");
    const std::filesystem::path chosen = m_chooseFile(proposed);
    if (chosen.empty())
        return false;
    if (!m_doc.BeginRecordFile(chosen)) {
        ShowMessage(qs(format(LoadString(ids::FileOpenFailed).c_str(), m_doc.Store().LastError().c_str())),
                    MB_KIND_ERROR, "error");
        return false;
    }
    return true;
}

void CFathomixView::OnRecord()
{
    // The command is a switch: given during a recording, it ends it. The depth range is reset in
    // both directions.
    m_doc.ResetDepthRange();
    if (m_session.Recording()) {
        m_session.StopRecording();
        return;
    }
    if (m_session.NeedsRecordFile()) {
        // Replay must end first, because NewRecordFile refuses to work while one is running.
        m_session.StopReplay();
        if (!NewRecordFile()) {
            UpdateButtons();
            return;
        }
    }
    if (!m_session.StartRecording())
        return;
    platform::postMessage(m_frame, WM_COMMAND, cmd::RefreshParams, 0);
    platform::postMessage(m_frame, WM_BLANKING_DEPTH, 0, 0);
}

void CFathomixView::ChangeRunState(int state) { m_session.ChangeRunState(RunState(state)); }

void CFathomixView::OnReplay() { m_session.Replay(m_doc.m_clearBeforeReplay != 0); }

void CFathomixView::StartReplay(int period, bool clearFirst) { m_session.StartReplay(period, clearFirst); }

void CFathomixView::StopReplay() { m_session.StopReplay(); }

void CFathomixView::OnEndReplay() { m_session.EndReplay(); }

void CFathomixView::OnPauseReplay() { m_session.TogglePause(); }

void CFathomixView::OnSwitchMode(bool automatic)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const CFathomixDoc::ModeResult result = m_doc.SwitchMode(automatic);
    // Restored before the message box opens, which would otherwise appear under the wait cursor.
    QApplication::restoreOverrideCursor();
    if (result == CFathomixDoc::ModeResult::Failed)
        ShowMessage(qs(LoadString(automatic ? ids::AutoModeFailed : ids::ManualModeFailed)), MB_KIND_ERROR, "error");
    // Posted after a failure too, so that the frame and the read-outs show what the sounder is
    // really set to.
    platform::postMessage(m_frame, WM_BLANKING_DEPTH, 0, 0);
    platform::postMessage(m_frame, WM_COMMAND, cmd::RefreshParams, 0);
    UpdateButtons();
}

// Every check of the recording's disk brings the disk information dialog up to date (it reads the
// disk the session asked); one that found the disk low or at its limit shows it (the recording has
// ended at the limit).
void CFathomixView::ShowDiskStatus(int status)
{
    CDiskInfoDlg& disk = CDiskInfoDlg::GetInstance(m_doc.Echo());
    // Handed over at every check because the one dialog lasts the whole run, while the file and
    // the limits can change between checks.
    disk.SetLocation(m_doc.PathName());
    disk.SetMarks(m_doc.m_diskLow, m_doc.m_diskLimit);
    disk.SetSpaceSource(m_session.DiskSource());
    if (status == kDiskEnough)
        disk.Refresh();
    else
        disk.ShowRefreshed();
}

void CFathomixView::StopMarkTimer() { m_session.StopMarkTimer(); }

int CFathomixView::MarkTimerInterval() const { return m_session.MarkTimerInterval(); }

void CFathomixView::ApplyMarkTimer() { m_session.ApplyMarkTimer(); }


// The two groups take turns in the top band. Deeper and Shallower are in neither list and stay
// visible during replay.
void CFathomixView::ShowControlGroup(bool control)
{
    for (unsigned id : {cmd::Open, cmd::Auto, cmd::Manual, cmd::Mark, cmd::Record})
        Button(id)->setVisible(control);
    for (unsigned id : {cmd::Pause, cmd::Speed2, cmd::Speed4, cmd::EndReplay, cmd::Cycle, cmd::Restore, cmd::Jump})
        Button(id)->setVisible(!control);
}

void CFathomixView::UpdateButtons()
{
    // One snapshot serves all the buttons, so they are judged by the same state.
    const ViewCommandState state = CommandState();
    for (const auto& [id, button] : m_buttons) {
        const CommandRule rule = RuleOf(id, state);
        button->setEnabled(rule.enabled);
        // Buttons that are not checkable are left alone, so their pressed look stays with the
        // mouse.
        if (rule.checkable)
            button->setDown(rule.checked);
    }
    emit commandStateChanged();
}

void CFathomixView::OnReplaySpeed(int period)
{
    m_session.ChangeSpeed(period, m_doc.m_clearBeforeReplay != 0);
}

void CFathomixView::OnJumpTo()
{
    // The dialog runs an event loop in which the replay would go on, so it is held until a place
    // is chosen. The release at the end is reached after a cancel too.
    m_session.HoldReplay(true);
    const int preselected = m_doc.Index().FindElementAtOrBefore(m_doc.Store().GetCurrentIndex());
    const int chosen = m_chooseJump(m_doc.Index(), preselected);
    // Asked again because the replay may have ended while the dialog was open.
    if (chosen >= 0 && m_session.Replaying()) {
        m_echogram->RedrawFrom(chosen);
        update();
    }
    m_session.HoldReplay(false);
}

void CFathomixView::OnUnitClass(int unitClass)
{
    // The new unit must be set before ShowDepth formats the current depth with it. The ruler
    // record then notes the change, as it does for a new range.
    CUnitCtrl::SetLogicClass(unitClass);
    ShowDepth(m_session.CurrentDepth());
    UpdateTitle();
    AddRulerRecord();
    update();
}

void CFathomixView::OnRecordSpeed(int speed)
{
    g_nRecordSpeed = speed;
    // The speed doubles as the pen width: speed 2 draws with a pen of width 2.
    m_doc.Colors().SetPenWidth(speed);
}

void CFathomixView::UpdateTitle() { emit titleSuffixChanged(); }

} // namespace sounder
