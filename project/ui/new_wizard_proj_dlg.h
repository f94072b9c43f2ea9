#pragma once
// Wizard page "投影参数": the ellipsoid and the map projection with its constants.
#include <array>
#include <vector>

#include "geodesy/convert_par.h"
#include "project/ui/wizard_page.h"

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;

namespace project::ui {

class CNewWizardProjDlg : public CWizardPage {
    Q_OBJECT
public:
    explicit CNewWizardProjDlg(QWidget* parent = nullptr);

    void SetCoordPar(CoordPar par);
    void OnInitDialog() override;
    bool readControls() override;
    void writeControls() override;

    void BuildEllipsoidTable();
    void SelectEllipsoid(int i);
    void UpdateProjectionFields(int t);

    CoordPar m_CoordPar;
    std::vector<EllipseData> m_arrEllipse;
    int m_nEllipse = 0;
    double m_dDa = 0, m_dDf = 0;
    int m_nTMode = 0;
    double m_dTCenter = 0, m_dTLat = 0, m_dTAzimuth = 0;
    double m_dTLat1 = 1, m_dTLat2 = 2, m_dTLon1 = 1, m_dTLon2 = 2;
    double m_dTx = 0, m_dTy = 0, m_dTK = 0, m_dTHeight = 0;

    QListWidget* m_listEllipse;
    QComboBox* m_comboProjType;

private:
    void OnSelchangeEllipsoid();
    void OnSelchangeProjType();
    QLineEdit* field(int id) const;
    // Every numeric field with the member it exchanges with.
    struct NumberBinding {
        QLineEdit* edit;
        double* value;
        double ConvertPar::* member; // the parameter the field edits, whose range it takes
    };
    std::vector<NumberBinding> numberBindings();

    QLineEdit* m_editA;
    QLineEdit* m_editF;
    QGridLayout* m_fieldGrid;
    // Fields 1016-1026 by id, and the labels 1027-1034.
    std::vector<std::pair<int, QLineEdit*>> m_fields;
    std::array<QLabel*, 8> m_labels{};
};

} // namespace project::ui
