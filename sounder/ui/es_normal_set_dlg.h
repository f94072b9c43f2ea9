#pragma once
// The sounder parameter dialog: one slider per transmit, sensitivity and filter parameter with
// step buttons and the value's text. It reads the sounder's values when it opens, sends the edited
// ones with Apply or OK, and reads them back to confirm.
#include <array>

#include "sounder/settings_forms.h"
#include "sounder/sounder_params.h"
#include "sounder/ui/skin_dialog.h"
#include "sounder/ui/sounder_dialogs.h"

class QLabel;
class QRadioButton;

namespace sounder {

class CMySliderCtrl;

class CESNormalSetDlg : public CSkinDialog {
    Q_OBJECT
public:
    enum Row { kPulse, kBlanking, kGain, kThreshold, kTvg, kStartGain, kGate, kRows };

    CESNormalSetDlg(CEchoDeviceCtrl& device, SettingsTarget target, QWidget* parent = nullptr);

    // read: positions from the controls; otherwise positions and texts to the controls.
    void UpdateValues(bool read);
    void OnStep(int row, int delta);
    void OnDefault();
    void OnApply();
    void OnOK();

    const ParameterPositions& Positions() const { return m_positions; }
    CMySliderCtrl* Slider(int row) const { return m_sliders[std::size_t(row)]; }
    QString ValueText(int row) const;
    ReadBackTitle& ReadBack() { return *m_readBack; }
    CTraButton* OkButton() const { return m_ok; }
    CTraButton* ApplyButton() const { return m_apply; }

private:
    void StartReadBack();
    void OnSynced();
    int& position(int row);

    CEchoDeviceCtrl& m_device;
    SettingsTarget m_target;
    TransmitGroup m_transmit;
    SensitivityGroup m_sensitivity;
    FilterGroup m_filter;
    ParameterPositions m_positions;
    std::array<CMySliderCtrl*, kRows> m_sliders{};
    std::array<QLabel*, kRows> m_values{};
    QRadioButton* m_complexOff;
    QRadioButton* m_complexOn;
    CTraButton* m_ok;
    CTraButton* m_apply;
    ReadBackTitle* m_readBack;
};

// Opens the dialog modally on the document's sounder, as the Device Setting command and a double
// click in the echogram do; afterwards the main window refreshes the parameter read-out, whatever
// the dialog's result.
void RunSounderSettings(CFathomixDoc& doc, CFathomixView* view, platform::HWND frame, QWidget* parent);

} // namespace sounder
