#pragma once
// The antenna and survey-point offsets of both receivers ("偏移设置"), typed or taken by name from
// the vessel's offset points, with the survey circle; and the two antenna heights ("天线高设置").
#include "acquisition/offset_points.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace acquisition::ui {

class COffsetSetDlg : public QDialog {
    Q_OBJECT
public:
    // Groups in the order GPS1 antenna, GPS1 survey point, GPS2 antenna, GPS2 survey point.
    static constexpr int kGroups = 4;

    explicit COffsetSetDlg(QWidget* parent = nullptr);
    void OnInitDialog();
    void OnSelect(int group, int position);
    void accept() override;

    int m_bGps2Enabled = 0;
    std::vector<OffsetPoint> m_arrOffsetPoints;
    std::array<std::array<QString, 3>, kGroups> m_strValues; // x, y, h texts
    // The same as numbers: what the caller hands in, and after OK the groups that could be edited
    // as read from their fields.
    std::array<std::array<double, 3>, kGroups> m_dValues{};
    int m_bDisplayCircle = 0;
    double m_dCircleRadius = 0.0;

    QComboBox* selector(int group) const { return m_selectors[group]; }
    QLineEdit* valueEdit(int group, int axis) const { return m_edits[group][axis]; }

private:
    void readControls();
    void showMembers();

    std::array<QComboBox*, kGroups> m_selectors{};
    std::array<std::array<QLineEdit*, 3>, kGroups> m_edits{};
    QCheckBox* m_checkCircle;
    QLineEdit* m_editRadius;
};

class CDialogAntHgtSetup : public QDialog {
    Q_OBJECT
public:
    explicit CDialogAntHgtSetup(QWidget* parent = nullptr);
    void OnInitDialog();
    void accept() override;
    double m_dGps1 = 0.0;
    double m_dGps2 = 0.0;

private:
    QLineEdit* m_edit1;
    QLineEdit* m_edit2;
};

} // namespace acquisition::ui
