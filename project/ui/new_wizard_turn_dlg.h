#pragma once
// Wizard page "转换参数": the seven-parameter datum shift, the four-parameter plane transformation and
// the fixed coordinate correction, each with its check.
#include <vector>

#include "geodesy/convert_par.h"
#include "project/ui/wizard_page.h"

class QCheckBox;
class QLineEdit;

namespace project::ui {

class CNewWizardTurnDlg : public CWizardPage {
    Q_OBJECT
public:
    explicit CNewWizardTurnDlg(QWidget* parent = nullptr);

    void SetCoordPar(CoordPar par);
    void OnInitDialog() override;
    bool readControls() override;
    void writeControls() override;

    void EnableSevenFields();
    void EnableFourFields();
    void EnableCorrectionFields();

    CoordPar m_CoordPar;
    int m_nUseSeven = 0, m_nUseFour = 0, m_nUseCorrection = 0;
    double m_dSevenX = 0, m_dSevenY = 0, m_dSevenZ = 0, m_dSevenRx = 0, m_dSevenRy = 0, m_dSevenRz = 0,
           m_dSevenK = 0;
    double m_dFourX = 0, m_dFourY = 0, m_dFourA = 0, m_dFourK = 0;
    double m_dCorrectionX = 0, m_dCorrectionY = 0, m_dCorrectionH = 0;

    QCheckBox* m_checkSeven;
    QCheckBox* m_checkFour;
    QCheckBox* m_checkCorrection;

private:
    struct Binding {
        QLineEdit* edit;
        double* value;
        platform::NumberRange range; // that of the parameter the field edits
    };
    std::vector<Binding> m_seven, m_four, m_correction;
};

} // namespace project::ui
