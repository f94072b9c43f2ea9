/*
 * Declares dialogs whose public members are both input and result, while the controls stay private
 * behind a few accessors. Set the members, call OnInitDialog() where there is one, run the dialog,
 * and use the members only if it was accepted.
 */
#pragma once
// The recording settings dialogs: how survey points are taken ("数据采集设置"), how record files
// are named and cut ("存储设置"), and the note written into the message log ("日志注释").
#include "acquisition/record_settings.h"

#include <QDialog>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;

namespace acquisition::ui {

class CDataSaveSetDlg : public QDialog {
    Q_OBJECT
public:
    explicit CDataSaveSetDlg(QWidget* parent = nullptr);
    void OnInitDialog();
    void accept() override;

    // False disables the RTK condition of that receiver.
    bool m_bGps1Fixed = true;
    bool m_bGps2Fixed = false;
    // False disables the GPS2 check boxes and group whatever m_config holds.
    bool m_bGps2Enabled = false;
    bool m_bDepthEnabled = false;
    project::DataSaveConfig m_config;

    QButtonGroup* gps2Condition() const { return m_gps2Condition; }
    QCheckBox* collectGps2() const { return m_checkCollect; }
    QCheckBox* syncGps2() const { return m_checkSync; }

private:
    void applyGps2State();

    // The constructor sets all these pointers. The controls belong to Qt's parent tree and are
    // deleted with the dialog, so no destructor is needed.
    QButtonGroup* m_gps1Condition;
    QButtonGroup* m_gps1Mode;
    QButtonGroup* m_gps2Condition;
    QButtonGroup* m_gps2Mode;
    QButtonGroup* m_depthMode;
    QLineEdit* m_gps1Time;
    QLineEdit* m_gps1Dis;
    QLineEdit* m_gps2Time;
    QLineEdit* m_gps2Dis;
    QCheckBox* m_checkCollect;
    QCheckBox* m_checkSync;
    // The GPS2 group box; accept() reads the GPS2 intervals only while it is enabled.
    QWidget* m_gps2Controls;
};

class CDataSaveFileSetDlg : public QDialog {
    Q_OBJECT
public:
    explicit CDataSaveFileSetDlg(QWidget* parent = nullptr);
    void OnInitDialog();
    void accept() override;

    // Loaded by OnInitDialog() and written by accept() only after the name and numbers pass.
    StorageValues m_values;
    QString m_strPath; // shown only
    std::function<void(const QString&)> m_message; // tests replace it

    QLineEdit* fileNameEdit() const { return m_editName; }
    QLineEdit* pointsEdit() const { return m_editPoints; }
    QCheckBox* unlimitedCheck() const { return m_checkUnlimited; }

private:
    QLineEdit* m_editName;
    QLineEdit* m_editPath;
    QLineEdit* m_editLine;
    QLineEdit* m_editPoints;
    QCheckBox* m_checkUnlimited;
    QButtonGroup* m_naming;
};

class CNavLogEdit : public QDialog {
    Q_OBJECT
public:
    CNavLogEdit(int messageMode, QWidget* parent = nullptr);
    // Written by accept() alone; empty until then.
    QString m_strNote;
    QLineEdit* noteEdit() const { return m_edit; }
    QPushButton* sendButton() const { return m_send; }
    void accept() override;

private:
    QLineEdit* m_edit;
    QPushButton* m_send;
};

} // namespace acquisition::ui
