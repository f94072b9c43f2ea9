#pragma once
// The small settings dialogs: smoothing ("平滑设置"), work area ("工作区域设置"), time zone
// ("时区设置") and the display settings (" 系统设置"). Each shows its members and, on OK, takes the
// controls back through the field rules of acquisition/settings_fields.h; the commands store them.
#include "shell/colour_rules.h"

#include <QDialog>
#include <array>

class CColorPicker;
class QCheckBox;
class QComboBox;
class QLineEdit;

namespace acquisition::ui {

class CSmoothSetting : public QDialog {
    Q_OBJECT
public:
    explicit CSmoothSetting(QWidget* parent = nullptr);
    void OnInitDialog();
    int m_nPosSmooth = 0;
    int m_nHeadingSmooth = 0;
    QLineEdit* positionEdit() const { return m_edits[0]; }
    QLineEdit* headingEdit() const { return m_edits[1]; }

protected:
    void accept() override;

private:
    QLineEdit* m_edits[2];
};

class CWorkRangeSetup : public QDialog {
    Q_OBJECT
public:
    explicit CWorkRangeSetup(QWidget* parent = nullptr);
    void OnInitDialog();
    bool m_bShowRange = false;
    double m_dRangeWidth = 0, m_dRangeHeight = 0, m_dRangeXs = 0, m_dRangeYw = 0;
    int m_nRangeScale = 1000;
    QCheckBox* showCheck() const { return m_check; }
    // width, height, Xs, Yw, scale
    QLineEdit* edit(int i) const { return m_edits[i]; }

protected:
    void accept() override;

private:
    QCheckBox* m_check;
    QLineEdit* m_edits[5];
};

class CZoneSet : public QDialog {
    Q_OBJECT
public:
    explicit CZoneSet(QWidget* parent = nullptr);
    void OnInitDialog();
    double m_dTimeZone = 0;
    QLineEdit* zoneEdit() const { return m_edit; }

protected:
    void accept() override;

private:
    QLineEdit* m_edit;
};

class CSystemSet : public QDialog {
    Q_OBJECT
public:
    static constexpr int kColours = 5; // background, grid labels, vessel, planned lines, depth text
    explicit CSystemSet(QWidget* parent = nullptr);
    void OnInitDialog();
    std::array<shell::ColorRef, kColours> m_colours{};
    int m_nFontSize = 30;
    bool m_bAutoStart = false; // not offered: it passes through
    CColorPicker* picker(int i) const { return m_pickers[i]; }
    QComboBox* fontSizeList() const { return m_fontSize; }

protected:
    void accept() override;

private:
    CColorPicker* m_pickers[kColours];
    QComboBox* m_fontSize;
    QCheckBox* m_autoStart;
};

} // namespace acquisition::ui
