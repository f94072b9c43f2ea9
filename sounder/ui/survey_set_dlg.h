#pragma once
// The survey settings dialog: draft, sound velocity, shallow-water alarm, no-echo alarm (and the
// hidden maximum depth). It reads the values back from the sounder, sends them with Apply or OK,
// offers a keypad for touch screens and opens the sound-velocity calibration.
#include <array>
#include <functional>
#include <optional>

#include "sounder/settings_forms.h"
#include "sounder/sounder_params.h"
#include "sounder/ui/skin_dialog.h"
#include "sounder/ui/sounder_dialogs.h"

class QLineEdit;
class QRadioButton;

namespace sounder {

class CSurveySetDlg : public CSkinDialog {
    Q_OBJECT
public:
    CSurveySetDlg(CEchoDeviceCtrl& device, SettingsTarget target, QWidget* parent = nullptr);

    // with save: texts to values (metres in the display unit); false, with the field's message shown
    // and its edit focused, when a text is no number the field can take. Without: values to texts.
    bool UpdateValues(bool save);

    // False, sending nothing, when a field is refused.
    bool OnApply();
    void OnOK();
    void OnDefault();
    void OnCalibration();
    // Keypad: a digit or ".", backspace, Clear; they act on the focused draft, velocity or shallow
    // alarm field.
    void OnKey(const QString& key);
    void OnBackspace();
    void OnClear();

    // The calibration dialog; tests replace it. Returns the calibrated velocity, or none to keep.
    using Calibrator = std::function<std::optional<double>(double velocity, double draft)>;
    void SetCalibrator(Calibrator c) { m_calibrate = std::move(c); }

    ReadBackTitle& ReadBack() { return *m_readBack; }
    const SurveyFields& Fields() const { return m_fields; }
    QLineEdit* Edit(int field) const { return m_edits[std::size_t(field)]; }
    enum Field { kDraft, kVelocity, kShallow, kMaxDepth, kFieldCount };
    void FocusField(int field);

private:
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
    int m_focus = -1;
    QRadioButton* m_alarmOff;
    QRadioButton* m_alarmOn;
    ReadBackTitle* m_readBack;
    Calibrator m_calibrate;
};

} // namespace sounder
