#pragma once
// The survey settings dialog: draft, sound velocity, shallow-water alarm, no-echo alarm (and the
// hidden maximum depth). It reads the values back from the sounder, sends them with Apply or OK,
// offers a keypad for touch screens and opens the sound-velocity calibration. The step buttons,
// spins and the two switches of the fields are hidden, as on the sounder's own panel, and still
// work when pressed (objects "step-0.01" ... "step+10", "draftSpin", "velocitySpin",
// "shallowSpin", "maxDepthSpin", "shallowSwitch" and "maxDepthSwitch").
#include <QTimer>

#include <array>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sounder/settings_forms.h"
#include "sounder/sounder_params.h"
#include "sounder/ui/skin_dialog.h"
#include "sounder/ui/sounder_dialogs.h"

class QAbstractSpinBox;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace sounder {

class CSurveySetDlg : public CSkinDialog {
    Q_OBJECT
public:
    CSurveySetDlg(CEchoDeviceCtrl& device, SettingsTarget target, QWidget* parent = nullptr);

    // with save: texts to values (metres in the display unit); false, with the field's message shown
    // and its edit focused, when a text is no number the field can take. Without: values to texts.
    bool UpdateValues(bool save);

    // A field that is not a number is refused with its message and nothing is sent; a send lets the
    // sounder have its pause (below) before the values show and the read-back starts.
    void OnApply();
    void OnOK();
    void OnDefault();
    void OnCalibration();
    // Keypad: a digit or ".", backspace, Clear; they act on the focused draft, velocity or shallow
    // alarm field.
    void OnKey(const QString& key);
    void OnBackspace();
    void OnClear();
    // A step button: `step` in the display unit added to the focused field.
    void OnStep(double step);
    // A spin of `field`: up (+1) or down (-1) clicks.
    void OnSpin(int field, int clicks);

    // After a send the sounder is given 200 ms before the display range takes the values and the
    // read-back starts; what the crew does meanwhile waits for that. Closing waits too.
    bool Settling() const { return m_settle.isActive(); }
    void reject() override;

    // The calibration dialog; tests replace it. Returns the calibrated velocity, or none to keep.
    using Calibrator = std::function<std::optional<double>(double velocity, double draft)>;
    void SetCalibrator(Calibrator c) { m_calibrate = std::move(c); }

    ReadBackTitle& ReadBack() { return *m_readBack; }
    const SurveyFields& Fields() const { return m_fields; }
    QLineEdit* Edit(int field) const { return m_edits[std::size_t(field)]; }
    enum Field { kDraft, kVelocity, kShallow, kMaxDepth, kFieldCount };
    void FocusField(int field);

private:
    void refuseField(int field, const std::string& refusal);
    bool typedInRange();
    void buildFields();
    void buildKeypad();
    void buildButtons();
    void buildHiddenControls();
    // Runs `then` at once, or after the pause when one is running.
    void whenSettled(std::function<void()> then);
    // False, sending nothing, when a field is refused.
    bool send();
    void finishSend();
    void StartQuery();
    void OnTick();
    void OnSynced();
    void ApplyDisplayRange();
    QLineEdit* focusedKeypadEdit() const;

    CEchoDeviceCtrl& m_device;
    SettingsTarget m_target;
    SurveyGroup m_block;
    SurveyFields m_fields;
    std::array<QLineEdit*, kFieldCount> m_edits{};
    std::array<QString, kFieldCount> m_shown; // the texts UpdateValues last showed
    int m_focus = -1;
    QRadioButton* m_alarmOff;
    QRadioButton* m_alarmOn;
    QCheckBox* m_shallowSwitch;  // bound to the no-echo alarm index as well, the radio pair decides
    QCheckBox* m_maxDepthSwitch; // its own flag
    bool m_maxDepthSwitchOn = false;
    std::array<QAbstractSpinBox*, kFieldCount> m_spins{};
    std::vector<QWidget*> m_maxDepthSteps; // the buttons -1 and +1
    QTimer m_settle;
    std::deque<std::function<void()>> m_afterSettle;
    ReadBackTitle* m_readBack;
    Calibrator m_calibrate;
};

} // namespace sounder
