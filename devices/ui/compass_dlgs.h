#pragma once
// The typed heading ("手工输入罗经值") and the compass correction ("罗经角改正设置"). Both are thin
// forms: the command fills the members, shows the dialog and takes the members back after OK.
#include <QDialog>

class QCheckBox;
class QLineEdit;

class CCompassInputDlg : public QDialog {
    Q_OBJECT
public:
    explicit CCompassInputDlg(QWidget* parent = nullptr);
    // Shows the members; the heading box is enabled only while the switch is on.
    void OnInitDialog();

    bool m_bManual = false;
    QString m_strValue; // packed dd.mmss as typed

    QCheckBox* manualCheck() const { return m_check; }
    QLineEdit* valueEdit() const { return m_edit; }

protected:
    void accept() override;

private:
    QCheckBox* m_check;
    QLineEdit* m_edit;
};

class CCompassCorr : public QDialog {
    Q_OBJECT
public:
    explicit CCompassCorr(QWidget* parent = nullptr);
    void OnInitDialog();

    double m_dCorrection = 0.0; // packed dd.mmss

    QLineEdit* correctionEdit() const { return m_edit; }

protected:
    void accept() override; // a text that is no number is refused

private:
    QLineEdit* m_edit;
};
