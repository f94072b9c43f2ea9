#pragma once
// The serial settings of one port, and the system settings: the document's five ports, the depth
// output's sentence type, marks, ruler increment, heave input, depth font and the palette.
#include <array>
#include <functional>

#include "sounder/serial_com.h"
#include "sounder/system_settings.h"
#include "sounder/ui/skin_dialog.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace sounder {

class CPulseColorControl;
class CColorPicBox;
class CTraButton;

class CSerialSetDlg : public CSkinDialog {
    Q_OBJECT
public:
    // `settings` is edited in place on OK; `ports` lists the COMn numbers offered.
    CSerialSetDlg(CMiniDCB& settings, const std::vector<int>& ports, QWidget* parent = nullptr);
    void OnOK();
    void OnDefault();
    QComboBox* PortCombo() const { return m_port; }
    QComboBox* BaudCombo() const { return m_baud; }
    QComboBox* DataBitsCombo() const { return m_dataBits; }

private:
    void show(const CMiniDCB& settings);

    CMiniDCB& m_settings;
    QComboBox* m_port;
    QComboBox* m_baud;
    QComboBox* m_parity;
    QComboBox* m_dataBits;
    QComboBox* m_stopBits;
};

class CSystemSetDlg : public CSkinDialog {
    Q_OBJECT
public:
    // `palette` may be null: the swatches and the palette buttons are then unavailable.
    CSystemSetDlg(CFathomixDoc& doc, const SystemSettings& settings, CPulseColorControl* palette,
                  QWidget* parent = nullptr);

    // The port dialog of port i (document order); tests answer it. Returns true for OK.
    using PortDialog = std::function<bool(CMiniDCB& settings)>;
    void SetPortDialog(PortDialog dialog) { m_portDialog = std::move(dialog); }
    void OnPortSetting(int port);
    // Takes the values from the controls; false (and the dialog stays) when they are refused.
    bool OnOK();
    void OnDefaultColor();
    // The palette's other mode (grey or colour), which the mode button names.

    const SystemSettings& Settings() const { return m_settings; }
    QComboBox* OutputCombo() const { return m_outType; }
    QComboBox* MarkCombo() const { return m_markType; }
    QComboBox* RulerCombo() const { return m_ruler; }
    QLineEdit* TimerEdit() const { return m_timer; }
    QString PortText(int port) const;
    int SwatchCount() const;
    // The last refusal as the user was told it.
    QString Refusal() const { return m_refusal; }

private:
    void showPorts();
    void updateTimerEdit();
    void ShowColourModeCaption();

    CFathomixDoc& m_doc;
    SystemSettings m_settings;
    CPulseColorControl* m_palette;
    PortDialog m_portDialog;
    std::array<QLabel*, CFathomixDoc::kPorts> m_portTexts{};
    QComboBox* m_outType;
    QComboBox* m_markType;
    QComboBox* m_ruler;
    QComboBox* m_heave;
    QLineEdit* m_timer;
    CTraButton* m_modeButton;
    std::vector<CColorPicBox*> m_swatches;
    QString m_refusal;
};

} // namespace sounder
