/*
 * Lays out the sounder's seven slider parameters and the complex-mode switch, and carries their
 * values between the controls and the device. The state in the middle is m_positions:
 * UpdateValues(true) fills it from the controls, UpdateValues(false) writes it back with the value
 * texts, and PositionsFromGroups and GroupsFromPositions convert it to and from the three
 * parameter groups. Apply sends the groups and at once asks for them again through StartReadBack;
 * when the read-back reports that it is synced, OnSynced loads what the device holds into the
 * form.
 */
#include "sounder/ui/es_normal_set_dlg.h"

#include <QLabel>
#include <QRadioButton>

#include "sounder/echo_device_ctrl.h"
#include "sounder/fathomix_doc.h"
#include "sounder/ui/proper_sheet.h"
#include "sounder/ui/skin.h"

namespace sounder {
namespace {

// The range is in slider positions, not physical units; the texts with the real values come from
// ParameterValueTexts.
struct RowInfo {
    const char* english;
    const char* chinese;
    SliderRange range;
};
// Indexed by the Row enumerators, so the entries must stay in that order. The order on the screen
// is chosen separately in the constructor.
constexpr RowInfo kRowInfo[CESNormalSetDlg::kRows] = {
    {"Pulse Length: ", "发射脉宽: ", kPulseRange},     {"Blanking Pulse Length: ", "抑制水深: ", kBlankingRange},
    {"Gain: ", "增益: ", kGainRange},                  {"Threshold: ", "回波阈值: ", kThresholdRange},
    {"TVG Curve: ", "TVG曲线: ", kTvgRange},            {"Start Gain: ", "起始增益: ", kStartGainRange},
    {"Gate Depth: ", "时间门限: ", kGateRange},
};

constexpr int kRowTop = 62;
constexpr int kRowStep = 32;

} // namespace

CESNormalSetDlg::CESNormalSetDlg(CEchoDeviceCtrl& device, SettingsTarget target, QWidget* parent)
    : CSkinDialog(parent), m_device(device), m_target(target)
{
    setWindowTitle(Tr("Device Setting", "测量参数设置"));
    setFixedSize(520, 400);
    const bool english = EnglishUi();
    // The Chinese layout puts threshold after the start gain.
    const std::array<int, kRows> order = english
        ? std::array<int, kRows>{kPulse, kBlanking, kGain, kThreshold, kTvg, kStartGain, kGate}
        : std::array<int, kRows>{kPulse, kBlanking, kGain, kTvg, kStartGain, kThreshold, kGate};
    auto* transmitted = MakeSkinLabel(Tr("Transmitted intensity", "发射参数"), this, QRect(16, 38, 300, 20));
    transmitted->setFont(SkinLabelFont(700));
    auto* received = MakeSkinLabel(Tr("Received intensity", "接收参数"), this, QRect(16, kRowTop + 2 * kRowStep + 4, 300, 20));
    received->setFont(SkinLabelFont(700));
    for (int slot = 0; slot < kRows; ++slot) {
        const int row = order[std::size_t(slot)];
        // The slots from the third on move down 24 pixels to make room for the second heading.
        // Slot 1 lies at 62 + 32 = 94, the heading at 62 + 64 + 4 = 130 and slot 2 at 62 + 64 + 24
        // = 150.
        const int y = kRowTop + slot * kRowStep + (slot >= 2 ? 24 : 0);
        MakeSkinLabel(Tr(kRowInfo[row].english, kRowInfo[row].chinese), this, QRect(20, y, 140, 24));
        auto* minus = new CTraButton(this);
        minus->LoadImages(strips::Minus, 35, 0);
        minus->setGeometry(160, y, 35, 23);
        auto* slider = new CMySliderCtrl(this);
        slider->setRange(kRowInfo[row].range.low, kRowInfo[row].range.high);
        slider->setGeometry(200, y - 2, 180, 28);
        auto* plus = new CTraButton(this);
        plus->LoadImages(strips::Plus, 35, 0);
        plus->setGeometry(470, y, 35, 23);
        m_values[std::size_t(row)] = MakeSkinLabel(QString(), this, QRect(386, y, 80, 24));
        m_sliders[std::size_t(row)] = slider;
        // The handlers capture the parameter's row, not its slot on the screen, so they stay right
        // in both language layouts.
        connect(minus, &QPushButton::clicked, this, [this, row] { OnStep(row, -1); });
        connect(plus, &QPushButton::clicked, this, [this, row] { OnStep(row, +1); });
        // A moved slider: its position is read, its text rebuilt (programmatic moves are blocked).
        connect(slider, &QSlider::valueChanged, this, [this] {
            UpdateValues(true);
            UpdateValues(false);
        });
    }
    const int complexY = kRowTop + kRows * kRowStep + 24;
    MakeSkinLabel(Tr("Complex Survey Mode:", "复杂水域测量:"), this, QRect(20, complexY, 140, 24));
    m_complexOff = new QRadioButton(Tr("Close", "关"), this);
    m_complexOff->setGeometry(200, complexY, 70, 24);
    m_complexOn = new QRadioButton(Tr("Open", "开"), this);
    m_complexOn->setGeometry(280, complexY, 70, 24);

    const int y = height() - 42;
    connect(MakeSkinButton(Tr("Default", "默认设置"), this, QRect(40, y, 82, 30)), &QPushButton::clicked, this,
            &CESNormalSetDlg::OnDefault);
    m_ok = MakeSkinButton(Tr("OK", "确定"), this, QRect(160, y, 82, 30));
    connect(m_ok, &QPushButton::clicked, this, &CESNormalSetDlg::OnOK);
    connect(MakeSkinButton(Tr("Cancel", "取消"), this, QRect(280, y, 82, 30)), &QPushButton::clicked, this,
            &QDialog::reject);
    m_apply = MakeSkinButton(Tr("Apply", "应用"), this, QRect(400, y, 82, 30));
    connect(m_apply, &QPushButton::clicked, this, &CESNormalSetDlg::OnApply);
    // Closing by the corner button ends the dialog as accepted but sends nothing; the device is
    // written to in OnApply alone.
    connect(MakeCloseButton(this), &QPushButton::clicked, this, [this] {
        UpdateValues(true);
        accept();
    });

    // In automatic measurement the sounder chooses its parameters: nothing can be sent.
    if (m_device.AutoMode == 1) {
        m_ok->setEnabled(false);
        m_apply->setEnabled(false);
    }
    // The mask names the replies to the three queries that StartReadBack sends; a group added
    // there needs its flag here too.
    m_readBack = new ReadBackTitle(*this, reply::ESTRAN | reply::ESSENS | reply::ESFILT);
    connect(m_readBack, &ReadBackTitle::tick, this, [this] { m_readBack->Tick(m_device.ReplyFlags); });
    connect(m_readBack, &ReadBackTitle::synced, this, &CESNormalSetDlg::OnSynced);
    // Tied to finished, which QDialog emits for accept and reject alike, so the read-back ends
    // however the dialog is left.
    connect(this, &QDialog::finished, m_readBack, &ReadBackTitle::Stop);
    // The form is filled at once from what the groups hold after the queries are issued; OnSynced
    // fills it again when the replies are in.
    StartReadBack();
    m_positions = PositionsFromGroups(m_transmit, m_sensitivity, m_filter);
    UpdateValues(false);
}

// Gives a reference, so the same lookup serves for reading and for writing a row. The default case
// stands for kGate; a new row without a case of its own would silently share the gate's position.
int& CESNormalSetDlg::position(int row)
{
    switch (row) {
    case kPulse: return m_positions.pulse;
    case kBlanking: return m_positions.blanking;
    case kGain: return m_positions.gain;
    case kThreshold: return m_positions.threshold;
    case kTvg: return m_positions.tvg;
    case kStartGain: return m_positions.startGain;
    default: return m_positions.gate;
    }
}

QString CESNormalSetDlg::ValueText(int row) const { return m_values[std::size_t(row)]->text(); }

// Reading changes m_positions and leaves the texts as they are, so a caller that wants them
// renewed follows with UpdateValues(false), as the slider handler does.
void CESNormalSetDlg::UpdateValues(bool read)
{
    if (read) {
        for (int row = 0; row < kRows; ++row)
            position(row) = m_sliders[std::size_t(row)]->value();
        m_positions.complex = m_complexOn->isChecked() ? 1 : 0;
        return;
    }
    const ParameterTexts texts = ParameterValueTexts(m_positions, EnglishUi());
    // Must follow the order of the Row enumerators, because the loop below pairs texts and sliders
    // by index.
    const std::string* byRow[kRows] = {&texts.pulse, &texts.blanking, &texts.gain, &texts.threshold,
                                       &texts.tvg,   &texts.startGain, &texts.gate};
    for (int row = 0; row < kRows; ++row) {
        // Without the blocker, setValue would fire the slider's handler, which reads every slider
        // back: the rows not yet reached would overwrite their new positions with the old ones.
        QSignalBlocker block(m_sliders[std::size_t(row)]);
        m_sliders[std::size_t(row)]->setValue(position(row));
        m_values[std::size_t(row)]->setText(QString::fromStdString(*byRow[row]));
    }
    (m_positions.complex ? m_complexOn : m_complexOff)->setChecked(true);
}

void CESNormalSetDlg::OnStep(int row, int delta)
{
    position(row) = StepPosition(position(row), delta, kRowInfo[row].range);
    UpdateValues(false);
}

// The defaults are the initial values of ParameterPositions. They appear on the form and reach the
// sounder with the next Apply or OK.
void CESNormalSetDlg::OnDefault()
{
    m_positions = ParameterPositions{};
    UpdateValues(false);
}

void CESNormalSetDlg::StartReadBack()
{
    // Cleared before the queries go out, since these flags are what Tick is given: a bit left by
    // an earlier exchange would pass for an answer to this one.
    m_device.ReplyFlags = 0;
    m_device.QueryTransmit(m_transmit, true);
    m_device.QuerySensitivity(m_sensitivity, false);
    m_device.QueryFilter(m_filter, false);
    m_readBack->Start();
}

// Replaces the form's content by the device's values, including anything edited since the queries
// were sent.
void CESNormalSetDlg::OnSynced()
{
    m_device.GetTransmit(m_transmit);
    m_device.GetSensitivity(m_sensitivity);
    m_device.GetFilter(m_filter);
    m_positions = PositionsFromGroups(m_transmit, m_sensitivity, m_filter);
    UpdateValues(false);
    PostBlankingChanged(m_target);
}

void CESNormalSetDlg::OnApply()
{
    // Needed although slider moves are read as they happen: the radio buttons have no handler
    // here, so a change of the complex mode is picked up by this read.
    UpdateValues(true);
    GroupsFromPositions(m_positions, m_transmit, m_sensitivity, m_filter);
    m_device.ApplyTransmit(m_transmit, false);
    m_device.ApplySensitivity(m_sensitivity, false);
    m_device.ApplyFilter(m_filter, false);
    PostBlankingChanged(m_target);
    StartReadBack();
    UpdateValues(false);
}

// OnApply has just started a read-back, but accept emits finished, which stops it; OK therefore
// does not wait for the sounder's confirmation.
void CESNormalSetDlg::OnOK()
{
    OnApply();
    FinishSettingsOk(m_target);
    accept();
}

void RunSounderSettings(CFathomixDoc& doc, CFathomixView* view, platform::HWND frame, QWidget* parent)
{
    CESNormalSetDlg dialog(doc.Echo(), SettingsTarget{&doc, view, frame}, parent);
    dialog.exec();
    // A default handle means there is no frame to notify.
    if (frame != platform::HWND())
        platform::postMessage(frame, WM_COMMAND, kRefreshParamsCommand, 0);
}

} // namespace sounder
