/*
 * Edits the sounder's survey group in three layers: the texts in the edits, the values in m_fields
 * and the device's block in m_block. UpdateValues converts between texts and values,
 * SurveyFieldsOf and SurveyGroupToSend between values and block. A send runs through send(), the
 * settle pause and finishSend(), which starts a new query whose answer comes back through OnTick
 * and OnSynced. Button and spin actions go through whenSettled; those that arrive during the pause
 * wait in m_afterSettle and run afterwards in their order.
 */
#include "sounder/ui/survey_set_dlg.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <cmath>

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

// The sounder takes a moment over a new survey group before it answers a query again.
constexpr int kSettleMs = 200;
// The hidden step buttons, in display units.
constexpr double kSteps[] = {-0.01, +0.01, -0.1, +0.1, -1, +1, -10, +10};

std::string toStd(const QString& s) { return s.toStdString(); }

// String ids of the fields' names, in the order of CSurveySetDlg::Field.
constexpr int kFieldNames[] = {ids::DraftField, ids::VelocityField, ids::ShallowAlarmField, ids::MaxDepthField};
// The range limits named in a refusal use the same format as the field, so that both read alike.
const char* fieldFormat(int field) { return field == CSurveySetDlg::kMaxDepth ? "%.0lf" : "%.2lf"; }

// A spin with no value of its own: each click is handed on.
class FieldSpin : public QAbstractSpinBox {
public:
    FieldSpin(QWidget* parent, std::function<void(int)> clicked) : QAbstractSpinBox(parent), m_clicked(std::move(clicked)) {}
    void stepBy(int steps) override { m_clicked(steps); }

protected:
    // The base class allows no step to a spin without a value type, so without this override no
    // click would reach stepBy(). Both directions stay open because the spin itself knows no end
    // of the range.
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }

private:
    std::function<void(int)> m_clicked;
};

} // namespace

CSurveySetDlg::CSurveySetDlg(CEchoDeviceCtrl& device, SettingsTarget target, QWidget* parent)
    : CSkinDialog(parent), m_device(device), m_target(target)
{
    setWindowTitle(Tr("Survey Setting", "测量参数"));
    setFixedSize(480, 320);
    buildFields();
    buildKeypad();
    buildButtons();
    buildHiddenControls();

    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    connect(&m_settle, &QTimer::timeout, this, &CSurveySetDlg::finishSend);
    // The dialog is its QObject parent and deletes it.
    m_readBack = new ReadBackTitle(*this, reply::ESSURV);
    connect(m_readBack, &ReadBackTitle::tick, this, &CSurveySetDlg::OnTick);
    connect(m_readBack, &ReadBackTitle::synced, this, &CSurveySetDlg::OnSynced);
    // Closing ends the poll even when the sounder has not answered, so a finished dialog stops
    // asking its device.
    connect(this, &QDialog::finished, m_readBack, &ReadBackTitle::Stop);

    StartQuery();
    // The query has only just gone out; what shows until synced() is what the block holds at this
    // moment.
    m_fields = SurveyFieldsOf(m_block);
    UpdateValues(false);
}

void CSurveySetDlg::buildFields()
{
    const char* labels[][2] = {{"Draft: ", "吃水: "}, {"Sound Velocity: ", "声速: "}, {"Shallow Alarm: ", "浅水报警: "}};
    // The index is the Field value as well as the row, so the labels must keep the order of the
    // enum. Rows start at 45 and lie 34 pixels apart: the shallow alarm, 2, is at y = 113.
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
        // m_focus is set when an edit gains the focus but not cleared when it loses it, so keypad
        // and step buttons act on the field that had it last.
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
    connect(calibration, &QPushButton::clicked, this, [this] { whenSettled([this] { OnCalibration(); }); });
}

void CSurveySetDlg::buildKeypad()
{
    // 1-9, 0 and "." then backspace and Clear.
    const QString keys[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "."};
    for (int k = 0; k < 11; ++k) {
        // Three keys to a row: "0" is k = 9 and falls in column 0 of row 3, "." is k = 10 in
        // column 1. Column 2 of that row is left for the backspace, at x = 300 + 104.
        auto* key = MakeSkinButton(keys[k], this, QRect(kKeypadX + (k % 3) * 52, kRowTop + (k / 3) * 36, 47, 30));
        // A key press must not take the focus from the edit being filled, which would lose its
        // place for typing.
        key->setFocusPolicy(Qt::NoFocus);
        connect(key, &QPushButton::clicked, this, [this, text = keys[k]] { whenSettled([this, text] { OnKey(text); }); });
    }
    auto* back = MakeSkinButton(QStringLiteral("←"), this, QRect(kKeypadX + 104, kRowTop + 3 * 36, 47, 30));
    back->setFocusPolicy(Qt::NoFocus);
    connect(back, &QPushButton::clicked, this, [this] { whenSettled([this] { OnBackspace(); }); });
    auto* clear = MakeSkinButton(Tr("Clear", "清除"), this, QRect(kKeypadX, kRowTop + 4 * 36, 151, 30));
    clear->setFocusPolicy(Qt::NoFocus);
    connect(clear, &QPushButton::clicked, this, [this] { whenSettled([this] { OnClear(); }); });
}

void CSurveySetDlg::buildButtons()
{
    const int y = height() - 45;
    connect(MakeSkinButton(Tr("Default", "默认设置"), this, QRect(30, y, 82, 30)), &QPushButton::clicked, this,
            [this] { whenSettled([this] { OnDefault(); }); });
    connect(MakeSkinButton(Tr("OK", "确定"), this, QRect(140, y, 82, 30)), &QPushButton::clicked, this,
            &CSurveySetDlg::OnOK);
    connect(MakeSkinButton(Tr("Cancel", "取消"), this, QRect(250, y, 82, 30)), &QPushButton::clicked, this,
            &CSurveySetDlg::reject);
    connect(MakeSkinButton(Tr("Apply", "应用"), this, QRect(360, y, 82, 30)), &QPushButton::clicked, this,
            &CSurveySetDlg::OnApply);
    // The corner button sends and accepts as OK does. Escape ends in reject() and sends nothing.
    connect(MakeCloseButton(this), &QPushButton::clicked, this, &CSurveySetDlg::OnOK);
}

void CSurveySetDlg::buildHiddenControls()
{
    for (double step : kSteps) {
        auto* button = new QPushButton(QString::asprintf("%+g", step), this);
        // %+g writes the sign and drops trailing zeros, so -0.01 gives step-0.01 and 10 gives
        // step+10.
        button->setObjectName(QString::asprintf("step%+g", step));
        button->setFocusPolicy(Qt::NoFocus);
        button->hide();
        connect(button, &QPushButton::clicked, this, [this, step] { whenSettled([this, step] { OnStep(step); }); });
        // These two are locked together with the maximum depth. The exact comparison holds because
        // 1 and -1 are stored without rounding.
        if (std::fabs(step) == 1.0)
            m_maxDepthSteps.push_back(button);
    }
    const char* spinNames[] = {"draftSpin", "velocitySpin", "shallowSpin", "maxDepthSpin"};
    for (int i = 0; i < kFieldCount; ++i) {
        auto* spin = new FieldSpin(this, [this, i](int clicks) { whenSettled([this, i, clicks] { OnSpin(i, clicks); }); });
        spin->setObjectName(QString::fromLatin1(spinNames[i]));
        spin->hide();
        m_spins[std::size_t(i)] = spin;
    }
    // A switch locks its field's controls while it is checked.
    auto fieldSwitch = [this](const char* name, std::vector<QWidget*> locked) {
        auto* box = new QCheckBox(this);
        box->setObjectName(QString::fromLatin1(name));
        box->hide();
        // clicked comes from a press and not from setChecked(), so when UpdateValues sets the
        // mark, the locked controls keep the state they have.
        connect(box, &QCheckBox::clicked, this, [locked](bool on) {
            for (QWidget* w : locked)
                w->setEnabled(!on);
        });
        return box;
    };
    // The lists are copied into the slot, so the edits, spins and step buttons named here must
    // exist by now; buildFields has to run before this method.
    m_shallowSwitch = fieldSwitch("shallowSwitch", {m_edits[kShallow], m_spins[kShallow]});
    std::vector<QWidget*> maxDepthControls{m_edits[kMaxDepth], m_spins[kMaxDepth]};
    maxDepthControls.insert(maxDepthControls.end(), m_maxDepthSteps.begin(), m_maxDepthSteps.end());
    m_maxDepthSwitch = fieldSwitch("maxDepthSwitch", maxDepthControls);
}

void CSurveySetDlg::refuseField(int field, const std::string& refusal)
{
    ShowMessage(QString::fromStdString(refusal), MB_KIND_WARNING, QStringLiteral("warn"));
    QLineEdit* edit = m_edits[std::size_t(field)];
    // Gaining the focus also makes this the field the keypad acts on, and with the whole text
    // selected the next character typed replaces the refused one.
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
}

// What is sent is what was typed: a field still showing what the sounder, a step or Default gave
// passes as it is (Apply clamps it), a typed one must lie in the range it is sent in. The steps
// read typed texts too, and keep them within the bounds a step has.
bool CSurveySetDlg::typedInRange()
{
    // In the order of Field. The values must already come from the texts, which is why send()
    // calls UpdateValues(true) first.
    const double values[] = {m_fields.draft, m_fields.velocity, m_fields.shallowAlarm, m_fields.maxDepth};
    for (int i = 0; i < kFieldCount; ++i) {
        const SurveyRange range = SurveyTypedRange(SurveyField(i));
        // A field counts as typed when its text differs from the one last shown. Typing the same
        // text again therefore counts as untouched, and such a field passes even with a value
        // outside the range.
        if (m_edits[std::size_t(i)]->text() == m_shown[std::size_t(i)] || (values[i] >= range.min && values[i] <= range.max))
            continue;
        std::string min, max;
        CLengthCtrl::GetLogicString(min, fieldFormat(i), range.min, kUnitLength, 0);
        CLengthCtrl::GetLogicString(max, fieldFormat(i), range.max, kUnitLength, 0);
        refuseField(i, FieldRangeText(kFieldNames[i], min, max));
        return false;
    }
    return true;
}

bool CSurveySetDlg::UpdateValues(bool save)
{
    double* values[] = {&m_fields.draft, &m_fields.velocity, &m_fields.shallowAlarm, &m_fields.maxDepth};
    if (save) {
        // All fields or none: a refused one leaves every value as it was and nothing is sent.
        std::array<double, kFieldCount> typed{};
        for (int i = 0; i < kFieldCount; ++i) {
            QLineEdit* edit = m_edits[std::size_t(i)];
            // The value comes back with the digits on show: with metres as the display unit, a
            // draft of 1.234 appears as 1.23 and is saved as 1.23.
            const std::optional<double> value = ReadSurveyField(toStd(edit->text()));
            if (!value) {
                refuseField(i, FieldRefusalText(kFieldNames[i]));
                return false;
            }
            typed[std::size_t(i)] = *value;
        }
        for (int i = 0; i < kFieldCount; ++i)
            *values[i] = typed[std::size_t(i)];
        m_maxDepthSwitchOn = m_maxDepthSwitch->isChecked();
        m_fields.noEchoAlarm = m_alarmOn->isChecked() ? 1 : 0;
        return true;
    }
    for (int i = 0; i < kFieldCount; ++i) {
        std::string text;
        CLengthCtrl::GetLogicString(text, fieldFormat(i), *values[i], kUnitLength, 0);
        m_edits[std::size_t(i)]->setText(QString::fromStdString(text));
        // Read from the edit and not from the formatted string, so that the later comparison is
        // with what the edit really holds.
        m_shown[std::size_t(i)] = m_edits[std::size_t(i)]->text();
    }
    m_shallowSwitch->setChecked(m_fields.noEchoAlarm != 0);
    m_maxDepthSwitch->setChecked(m_maxDepthSwitchOn);
    (m_fields.noEchoAlarm ? m_alarmOn : m_alarmOff)->setChecked(true);
    return true;
}

void CSurveySetDlg::StartQuery()
{
    // Cleared before the query goes out; a flag left from an earlier reply would otherwise pass
    // for the answer to this one.
    m_device.ReplyFlags = 0;
    m_device.QuerySurvey(m_block, false);
    m_readBack->Start();
}

void CSurveySetDlg::OnTick() { m_readBack->Tick(m_device.ReplyFlags); }

void CSurveySetDlg::OnSynced()
{
    m_device.GetSurvey(m_block);
    // The alarm index and the spare value keep what the dialog holds; the block supplies the other
    // fields. UpdateValues then sets the radio pair from the kept index, and texts typed since the
    // query give way to the values read.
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
    // Taken from the block, that is from what was sent or read back; values merely typed or
    // stepped do not reach the display.
    DepthPara().SetDraft(m_block.Seagauge);
    DepthPara().SetWaterLevel(m_block.WaterLevel);
    DepthPara().SetRefDepth(m_block.RefDepth);
    PostBlankingChanged(m_target);
}

void CSurveySetDlg::whenSettled(std::function<void()> then)
{
    // The queue is a member of the dialog, so functions that capture the dialog are destroyed with
    // it and cannot run later.
    if (m_settle.isActive())
        m_afterSettle.push_back(std::move(then));
    else
        then();
}

bool CSurveySetDlg::send()
{
    // UpdateValues(true) writes all the fields before their range is checked, so a refusal there
    // needs the old values to go back to.
    const SurveyFields before = m_fields;
    if (!UpdateValues(true))
        return false;
    if (!typedInRange()) {
        m_fields = before; // nothing typed is taken until all of it can be sent
        return false;
    }
    m_block = SurveyGroupToSend(m_fields, m_block);
    m_device.ApplySurvey(m_block, false);
    // Typing now would be overwritten by the clamped values at the end of the pause.
    for (QLineEdit* edit : m_edits)
        edit->setReadOnly(true);
    // From here until finishSend() whenSettled queues instead of running, which OnOK relies on.
    m_settle.start();
    return true;
}

void CSurveySetDlg::finishSend()
{
    for (QLineEdit* edit : m_edits)
        edit->setReadOnly(false);
    ApplyDisplayRange();
    StartQuery();
    // This also renews m_shown, so the values just sent no longer count as typed.
    UpdateValues(false);
    // In the order they came; one that sends again makes the rest wait for its own pause.
    std::deque<std::function<void()>> waiting;
    // The queue is emptied first because the functions run below may add to it. With a key, OK and
    // Default waiting, the key runs, OK sends and puts its closing in the new queue, and Default
    // lines up behind that closing.
    waiting.swap(m_afterSettle);
    for (auto& then : waiting)
        whenSettled(std::move(then));
}

void CSurveySetDlg::OnApply()
{
    whenSettled([this] { send(); });
}

void CSurveySetDlg::OnOK()
{
    whenSettled([this] {
        if (!send())
            return; // the refused field has the focus; the dialog stays open
        // send() has just started the pause, so this is queued and does not run at once. The
        // dialog closes after finishSend() has set the display range, and closing stops the poll
        // started there.
        whenSettled([this] {
            FinishSettingsOk(m_target);
            accept();
        });
    });
}

void CSurveySetDlg::reject()
{
    // The base class is named because a plain reject() would call this override again.
    whenSettled([this] { QDialog::reject(); });
}

void CSurveySetDlg::OnDefault()
{
    // The alarm index and the spare value are reset too. The defaults are only shown; they go to
    // the sounder with Apply or OK.
    m_fields = SurveyFields{};
    UpdateValues(false);
}

void CSurveySetDlg::OnCalibration()
{
    // The values as last read or stepped; a typed but not applied value is not used.
    if (m_calibrate) {
        // No result keeps the present velocity.
        if (const auto v = m_calibrate(m_fields.velocity, m_fields.draft))
            m_fields.velocity = *v;
    }
    std::string text;
    CLengthCtrl::GetLogicString(text, "%.2lf", m_fields.velocity, kUnitLength, 0);
    // Only the velocity text is rewritten, so other typed texts stay. m_shown is left alone: a
    // calibrated velocity that reads differently from the one last shown counts as typed and must
    // lie in the range when it is sent.
    m_edits[kVelocity]->setText(QString::fromStdString(text));
}

void CSurveySetDlg::OnStep(double step)
{
    // The typed texts are taken first, so the step adds to what the user sees. One unreadable text
    // in any field stops the step with its message.
    if (!UpdateValues(true))
        return;
    if (m_focus >= 0) {
        // The step is in the display unit and the fields are in metres, so it is converted before
        // it is added. With no field chosen yet, m_focus is -1 and nothing is stepped.
        StepSurveyField(m_fields, SurveyField(m_focus), CLengthCtrl::GetMetricValue(step, kUnitLength));
        m_edits[std::size_t(m_focus)]->setFocus();
    }
    UpdateValues(false);
}

void CSurveySetDlg::OnSpin(int field, int clicks)
{
    if (!UpdateValues(true))
        return;
    const SurveyField which = SurveyField(field);
    // A spin belongs to its own field, whatever m_focus says, and leaves the focus where it is.
    // The clicks carry the sign, so -1 takes one step off.
    StepSurveyField(m_fields, which, CLengthCtrl::GetMetricValue(clicks * SurveySpinStep(which), kUnitLength));
    UpdateValues(false);
}

void CSurveySetDlg::FocusField(int field)
{
    // Set directly as well, because a hidden edit or one in an inactive window does not gain the
    // focus at once and so gives no focusChanged.
    m_focus = field;
    m_edits[std::size_t(field)]->setFocus();
}

QLineEdit* CSurveySetDlg::focusedKeypadEdit() const
{
    // Values 0 to 2 give an edit. Both -1, no field chosen yet, and 3, the maximum depth, give
    // null, and the keypad methods then do nothing.
    return m_focus >= kDraft && m_focus <= kShallow ? m_edits[std::size_t(m_focus)] : nullptr;
}

void CSurveySetDlg::OnKey(const QString& key)
{
    if (QLineEdit* edit = focusedKeypadEdit()) {
        edit->setFocus();
        // insert() works at the cursor and replaces a selection, so after a refusal the first key
        // starts the number afresh.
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
    // For the text 12.5m with the unit m the position is 4, the number 12.5, and the result 12.m.
    // Without a unit the whole text is the number.
    const int at = unitText.isEmpty() ? int(text.size()) : int(text.indexOf(unitText));
    const QString number = at < 0 ? text : text.left(at);
    // With no number left the count is held at 0, and the unit alone remains.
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
    // The number goes and the unit stays, so that it need not be typed again.
    edit->setText(QString::fromStdString(unit));
    edit->setFocus();
}

} // namespace sounder
