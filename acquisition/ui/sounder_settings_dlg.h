#pragma once
// The echo-sounder settings dialogs: the sounder program and screen share with a monitor of the
// depth texts the sounder program sends ("其他设置"), the transducer draft, and the depth delay.
#include "devices/port_monitor.h"

#include <QDialog>
#include <QMessageBox>
#include <ctime>
#include <filesystem>
#include <functional>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSlider;

namespace acquisition::ui {

class SounderConfigOther : public QDialog {
    Q_OBJECT
public:
    explicit SounderConfigOther(QWidget* parent = nullptr);
    ~SounderConfigOther() override;

    // The dialog open now, for the frame's depth-text intake; null when none is.
    static SounderConfigOther* Current();

    // Shows the members; the host calls it after setting them.
    void OnInitDialog();
    // A depth text from the sounder program; shown only while the monitor runs.
    void AppendMonitorText(const std::string& text);
    void OnThumbMoved(int position);
    void OnDefault();
    void OnSave();

    QString m_strPath;
    int m_nSounderUse = 0;
    double m_dRatio = 1.0;
    bool m_bShowMultiChannel = false;
    bool m_bMonitorRunning = false;
    CPortMonitor m_monitor;

    // Where "保存" writes and which time names the file; tests replace them.
    std::function<std::filesystem::path()> m_logFolder;
    std::function<std::tm()> m_clock;
    // Message boxes; tests replace it.
    std::function<void(QMessageBox::Icon, const QString&)> m_message;
    // "多通道设置"; the host runs the multi-channel dialog.
    std::function<void()> m_runMultiChannel;

    QSlider* slider() const { return m_slider; }
    QListWidget* monitorList() const { return m_list; }
    QString shownTexts() const; // "left|right|ratio", as the three boxes show them

protected:
    void accept() override;

private:
    void showRatio();

    QLineEdit* m_editPath;
    QCheckBox* m_checkUse;
    QSlider* m_slider;
    QLineEdit* m_editLeft;
    QLineEdit* m_editRight;
    QLineEdit* m_editRatio;
    QListWidget* m_list;
    QPushButton* m_btnMultiChannel;
};

class CDraftSetting : public QDialog {
    Q_OBJECT
public:
    static constexpr double kMin = 0.0;
    static constexpr double kMax = 100.0;
    explicit CDraftSetting(QWidget* parent = nullptr);
    void OnInitDialog();
    double m_dDraft = 0.0;
    int m_bShowDraft = 0;
    QLineEdit* draftEdit() const { return m_edit; }
    QCheckBox* showCheck() const { return m_check; }

protected:
    void accept() override;

private:
    QLineEdit* m_edit;
    QCheckBox* m_check;
};

class CDelayCorr : public QDialog {
    Q_OBJECT
public:
    static constexpr double kMin = -0.99;
    static constexpr double kMax = 0.99;
    explicit CDelayCorr(QWidget* parent = nullptr);
    void OnInitDialog();
    double m_dDelay = 0.0;
    QLineEdit* delayEdit() const { return m_edit; }

protected:
    void accept() override;

private:
    QLineEdit* m_edit;
};

} // namespace acquisition::ui
