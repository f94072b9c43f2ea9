#pragma once
// "坐标系统设置": the project's ellipsoid, map projection and the four transformation sets, edited
// on the dialog's own copy of the values and handed back only on "确定". Four small dialogs, opened
// with the ">>" buttons, edit one set each.
#include <QDialog>
#include <array>
#include <string>
#include <vector>

#include "coordtools/ui/coord_ui_support.h"
#include "geodesy/convert_par.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace coordtools::ui {

// One set's values on a copy of the working parameters; "确定" reads the edits back into it.
class CParameterSetDialog : public QDialog {
    Q_OBJECT
public:
    struct Row {
        const char* label;
        const char* name;
        double ConvertPar::*value;
    };
    CParameterSetDialog(QWidget* parent, const char* caption, std::vector<Row> rows, const char* note = nullptr);

    ConvertPar m_par;
    int exec() override;

public:
    void accept() override;

private:
    NumberFields m_fields;
    std::vector<std::pair<QLineEdit*, double ConvertPar::*>> m_edits;
};

class CSysFourSetup : public CParameterSetDialog {
public:
    explicit CSysFourSetup(QWidget* parent = nullptr);
};
class CSysSevenSetup : public CParameterSetDialog {
public:
    explicit CSysSevenSetup(QWidget* parent = nullptr);
};
class CSysNiheSetup : public CParameterSetDialog {
public:
    explicit CSysNiheSetup(QWidget* parent = nullptr);
};
class CSysAdjustParSetup : public CParameterSetDialog {
public:
    explicit CSysAdjustParSetup(QWidget* parent = nullptr);
};

class CCoordParSetup : public QDialog {
    Q_OBJECT
public:
    explicit CCoordParSetup(QWidget* parent = nullptr);

    // Copies the project's parameter set into the dialog and shows it; call before exec().
    void LoadParameters(const CoordPar& par);

    // After "确定": every number and use flag, and the selected ellipsoid's name.
    ConvertPar m_values;
    std::string m_strDatumName;
    int m_nEllipse = 0;
    std::vector<EllipseData> m_arrEllipse;

    QComboBox* m_comboEllipsoid;
    QComboBox* m_comboProjection;

public:
    void accept() override;

private:
    void InitEllipsoidTable();
    // Shows, orders and labels the rows of a projection type; the type's default scale is applied
    // only when the user picks the type, so a stored scale survives opening the dialog.
    void LayoutProjectionRows(int type, bool applyDefaultScale);
    void UpdateEnableStates();
    void OnSelchangeEllipsoid();
    void OnSelchangeProjection();
    void runSetDialog(CParameterSetDialog& dialog);
    bool readControls();
    void writeControls();
    QLineEdit* projectionEdit(int id) const;

    NumberFields m_fields;
    QLineEdit* m_editA;
    QLineEdit* m_editF;
    QGridLayout* m_projectionGrid;
    std::vector<std::pair<int, QLineEdit*>> m_projectionEdits;
    std::array<QLabel*, 8> m_rowLabels{};
    std::array<QCheckBox*, 4> m_useChecks{};
};

} // namespace coordtools::ui
