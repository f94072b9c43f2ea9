#include "sounder/ui/survey_set_dlg.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "sounder/depth_para.h"
#include "sounder/echo_device_ctrl.h"
#include "sounder/string_table.h"
#include "sounder/unit_ctrl.h"
#include "sounder/ui/skin.h"

namespace sounder {
namespace {

constexpr int kLabelX = 20;
constexpr int kEditX = 140;
constexpr int kRowTop = 45;
constexpr int kRowStep = 34;
constexpr int kKeypadX = 300;

std::string toStd(const QString& s) { return s.toStdString(); }

// String ids of the fields' names, in the order of CSurveySetDlg::Field.
constexpr int kFieldNames[] = {ids::DraftField, ids::VelocityField, ids::ShallowAlarmField, ids::MaxDepthField};

} // namespace

CSurveySetDlg::CSurveySetDlg(CEchoDeviceCtrl& device, SettingsTarget target, QWidget* parent)
    : CSkinDialog(parent), m_device(device), m_target(target)
{
    setWindowTitle(Tr("Survey Setting", "测量参数"));
    setFixedSize(480, 320);

    const char* labels[][2] = {{"Draft: ", "吃水: "}, {"Sound Velocity: ", "声速: "}, {"Shallow Alarm: ", "浅水报警: "}};
    for (int i = 0; i < 3; ++i) {
        MakeSkinLabel(Tr(labels[i][0], labels[i][1]), this, QRect(kLabelX, kRowTop + i * kRowStep, 118, 24));
        m_edits[std::size_t(i)] = new QLineEdit(this);
        m_edits[std::size_t(i)]->setGeometry(kEditX, kRowTop + i * kRowStep, 110, 24);
    }
    MakeSkinLabel(Tr("/S", "/秒"), this, QRect(kEditX + 114, kRowTop + kRowStep, 30, 24));
    // The maximum depth is not offered to the user; it passes through with the sounder's value.
    m_edits[kMaxDepth] = new QLineEdit(this);
    m_edits[kMaxDepth]->hide();
    for (int i = 0; i < kFieldCount; ++i) {
        connect(qApp, &QApplication::focusChanged, this, [this, i](QWidget*, QWidget* now) {
            if (now == m_edits[std::size_t(i)])
                m_focus = i;
        });
    }

    MakeSkinLabel(Tr("No Echo Alarm: ", "无回波报警: "), this, QRect(kLabelX, kRowTop + 3 * kRowStep, 118, 24));
    m_alarmOff = new QRadioButton(Tr("Close", "关"), this);
    m_alarmOff->setGeometry(kEditX, kRowTop + 3 * kRowStep, 60, 24);
    m_alarmOn = new QRadioButton(Tr("Open", "开"), this);
    m_alarmOn->setGeometry(kEditX + 64, kRowTop + 3 * kRowStep, 60, 24);

    auto* calibration = new CTraButton(Tr("Calibration", "校正"), this);
    calibration->LoadImages(strips::Button, 82, 0);
    calibration->setGeometry(kEditX, kRowTop + 4 * kRowStep, 110, 28);
    connect(calibration, &QPushButton::clicked, this, &CSurveySetDlg::OnCalibration);

    // Keypad: 1-9, 0 and "." then backspace and Clear.
    const QString keys[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "."};
    for (int k = 0; k < 11; ++k) {
        auto* key = MakeSkinButton(keys[k], this, QRect(kKeypadX + (k % 3) * 52, kRowTop + (k / 3) * 36, 47, 30));
        key->setFocusPolicy(Qt::NoFocus);
        connect(key, &QPushButton::clicked, this, [this, text = keys[k]] { OnKey(text); });
    }
    auto* back = MakeSkinButton(QStringLiteral("←"), this, QRect(kKeypadX + 104, kRowTop + 3 * 36, 47, 30));
    back->setFocusPolicy(Qt::NoFocus);
    connect(back, &QPushButton::clicked, this, &CSurveySetDlg::OnBackspace);
    auto* clear = MakeSkinButton(Tr("Clear", "清除"), this, QRect(kKeypadX, kRowTop + 4 * 36, 151, 30));
    clear->setFocusPolicy(Qt::NoFocus);
    connect(clear, &QPushButton::clicked, this, &CSurveySetDlg::OnClear);

    const int y = height() - 45;
    connect(MakeSkinButton(Tr("Default", "默认设置"), this, QRect(30, y, 82, 30)), &QPushButton::clicked, this,
            &CSurveySetDlg::OnDefault);
    connect(MakeSkinButton(Tr("OK", "确定"), this, QRect(140, y, 82, 30)), &QPushButton::clicked, this,
            &CSurveySetDlg::OnOK);
    connect(MakeSkinButton(Tr("Cancel", "取消"), this, QRect(250, y, 82, 30)), &QPushButton::clicked, this,
            &QDialog::reject);
    connect(MakeSkinButton(Tr("Apply", "应用"), this, QRect(360, y, 82, 30)), &QPushButton::clicked, this,
            &CSurveySetDlg::OnApply);
    connect(MakeCloseButton(this), &QPushButton::clicked, this, &CSurveySetDlg::OnOK);

    m_readBack = new ReadBackTitle(*this, reply::ESSURV);
    connect(m_readBack, &ReadBackTitle::tick, this, &CSurveySetDlg::OnTick);
    connect(m_readBack, &ReadBackTitle::synced, this, &CSurveySetDlg::OnSynced);
    connect(this, &QDialog::finished, m_readBack, &ReadBackTitle::Stop);

    StartQuery();
    m_fields = SurveyFieldsOf(m_block);
    UpdateValues(false);
}

bool CSurveySetDlg::UpdateValues(bool save)
{
    double* values[] = {&m_fields.draft, &m_fields.velocity, &m_fields.shallowAlarm, &m_fields.maxDepth};
    if (save) {
        // All fields or none: a refused one leaves every value as it was and nothing is sent.
        std::array<double, kFieldCount> typed{};
        for (int i = 0; i < kFieldCount; ++i) {
            QLineEdit* edit = m_edits[std::size_t(i)];
            const std::optional<double> value = ReadSurveyField(toStd(edit->text()));
            if (!value) {
                ShowMessage(QString::fromStdString(FieldRefusalText(kFieldNames[i])), MB_KIND_WARNING,
                            QStringLiteral("warn"));
                edit->setFocus(Qt::OtherFocusReason);
                edit->selectAll();
                return false;
            }
            typed[std::size_t(i)] = *value;
        }
        for (int i = 0; i < kFieldCount; ++i)
            *values[i] = typed[std::size_t(i)];
        m_fields.noEchoAlarm = m_alarmOn->isChecked() ? 1 : 0;
        return true;
    }
    for (int i = 0; i < kFieldCount; ++i) {
        std::string text;
        CLengthCtrl::GetLogicString(text, i == kMaxDepth ? "%.0lf" : "%.2lf", *values[i], kUnitLength, 0);
        m_edits[std::size_t(i)]->setText(QString::fromStdString(text));
    }
    (m_fields.noEchoAlarm ? m_alarmOn : m_alarmOff)->setChecked(true);
    return true;
}

void CSurveySetDlg::StartQuery()
{
    m_device.ReplyFlags = 0;
    m_device.QuerySurvey(m_block, false);
    m_readBack->Start();
}

void CSurveySetDlg::OnTick() { m_readBack->Tick(m_device.ReplyFlags); }

void CSurveySetDlg::OnSynced()
{
    m_device.GetSurvey(m_block);
    const int alarm = m_fields.noEchoAlarm;
    const int spare = m_fields.spare;
    m_fields = SurveyFieldsOf(m_block);
    m_fields.noEchoAlarm = alarm;
    m_fields.spare = spare;
    UpdateValues(false);
    ApplyDisplayRange();
}

void CSurveySetDlg::ApplyDisplayRange()
{
    DepthPara().SetDraft(m_block.Seagauge);
    DepthPara().SetWaterLevel(m_block.WaterLevel);
    DepthPara().SetRefDepth(m_block.RefDepth);
    PostBlankingChanged(m_target);
}

bool CSurveySetDlg::OnApply()
{
    if (!UpdateValues(true))
        return false;
    m_block = SurveyGroupToSend(m_fields, m_block);
    m_device.ApplySurvey(m_block, false);
    ApplyDisplayRange();
    StartQuery();
    UpdateValues(false);
    return true;
}

void CSurveySetDlg::OnOK()
{
    if (!OnApply())
        return; // the refused field has the focus; the dialog stays open
    FinishSettingsOk(m_target);
    accept();
}

void CSurveySetDlg::OnDefault()
{
    m_fields = SurveyFields{};
    UpdateValues(false);
}

void CSurveySetDlg::OnCalibration()
{
    // The values as last read or stepped; a typed but not applied value is not used.
    if (m_calibrate) {
        if (const auto v = m_calibrate(m_fields.velocity, m_fields.draft))
            m_fields.velocity = *v;
    }
    std::string text;
    CLengthCtrl::GetLogicString(text, "%.2lf", m_fields.velocity, kUnitLength, 0);
    m_edits[kVelocity]->setText(QString::fromStdString(text));
}

void CSurveySetDlg::FocusField(int field)
{
    m_focus = field;
    m_edits[std::size_t(field)]->setFocus();
}

QLineEdit* CSurveySetDlg::focusedKeypadEdit() const
{
    return m_focus >= kDraft && m_focus <= kShallow ? m_edits[std::size_t(m_focus)] : nullptr;
}

void CSurveySetDlg::OnKey(const QString& key)
{
    if (QLineEdit* edit = focusedKeypadEdit()) {
        edit->setFocus();
        edit->insert(key);
    }
}

void CSurveySetDlg::OnBackspace()
{
    // The unit text stays at the end: the character before it goes.
    QLineEdit* edit = focusedKeypadEdit();
    if (!edit)
        return;
    std::string unit;
    CUnitCtrl::GetUnitString(toStd(edit->text()), unit);
    const QString text = edit->text();
    const QString unitText = QString::fromStdString(unit);
    const int at = unitText.isEmpty() ? int(text.size()) : int(text.indexOf(unitText));
    const QString number = at < 0 ? text : text.left(at);
    edit->setText(number.left(std::max<qsizetype>(0, number.size() - 1)) + unitText);
    edit->setFocus();
}

void CSurveySetDlg::OnClear()
{
    QLineEdit* edit = focusedKeypadEdit();
    if (!edit)
        return;
    std::string unit;
    CUnitCtrl::GetUnitString(toStd(edit->text()), unit);
    edit->setText(QString::fromStdString(unit));
    edit->setFocus();
}

} // namespace sounder
