#pragma once
// The calibration wizard "校正向导(固定偏差)": the mode choice, the known-point pages, the
// confirmation with its fix smoothing, and the command that runs them in turn and finishes the
// calibration on the frame.
#include <QDialog>
#include <string>

#include "coordtools/calibration.h"
#include "coordtools/ui/point_lib_dlg.h"
#include "devices/fix_feed.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace coordtools::ui {

// What the wizard reaches of the frame besides the calibration records.
class CAdjustWizardHost : public CalibrationFrame {
public:
    virtual int& AdjustNextPage() = 0;
    virtual bool BaseReceived() const = 0;
    virtual int Gps1Type() const = 0;
    virtual CalibrationFix BasePosition() const = 0;
    virtual CalibrationFix CurrentFix() const = 0;
    // The frame's fixes, while the returned subscription lives.
    [[nodiscard]] virtual devices::FixSubscription AddFixListener(devices::FixListener listener) = 0;
    virtual void WriteProjectSettings() = 0;
    virtual LibraryFolders Folders() const = 0;
    virtual void Beep() {}
};

class CAdjustWizardMode : public QDialog {
    Q_OBJECT
public:
    // The known-base mode needs a received base position and one of the first four receiver models.
    CAdjustWizardMode(bool baseReceived, int gps1Type, QWidget* parent = nullptr);
    int m_nMode = 0;

public:
    void accept() override;

private:
    QRadioButton* m_known;
    QRadioButton* m_unknown;
};

// One known-point page. Its "校正" and "下一步" buttons store the typed point into the frame.
class CAdjustWizardPage : public QDialog {
    Q_OBJECT
public:
    enum Kind { Know1, Know2, UnKnow1, UnKnow2 };
    CAdjustWizardPage(Kind kind, CAdjustWizardHost& host, QWidget* parent = nullptr);

    std::string m_strAntHeight = "0.0", m_strKnownH = "0.0", m_strKnownX = "0.0", m_strKnownY = "0.0";
    int m_nAntMode = 0;

private:
    void store(int number, int nextPage);
    void readControls();
    void writeControls();
    void OnPick();

    Kind m_kind;
    int m_point;
    CAdjustWizardHost& m_host;
    QLineEdit* m_edits[4]; // X, Y, height, antenna height
    QRadioButton* m_vertical;
    QRadioButton* m_slant;
};

// The confirmation: receives the fixes while open and can smooth them.
class CAdjustWizardTip : public QDialog {
    Q_OBJECT
public:
    CAdjustWizardTip(CAdjustWizardHost& host, const std::string& modeText, QWidget* parent = nullptr);
    ~CAdjustWizardTip() override;

    void SmoothFix(const CalibrationFix& fix);

    int m_bUseSmoothing = 0;
    CalibrationFix m_Fix;
    CalibrationFix m_ptSmooth;
    FixSmoother m_smoother;

    QCheckBox* m_check;
    QPushButton* m_start;
    QPushButton* m_stop;
    QPushButton* m_ok;
    QLabel* m_count;

private:
    void OnCheck();
    void OnStart();
    void OnStop();
    CAdjustWizardHost& m_host;
    devices::FixSubscription m_fixSubscription;
};

// Command 32789: the wizard from the mode choice to the stored offsets.
void RunAdjustWizard(CAdjustWizardHost& host, QWidget* parent);

} // namespace coordtools::ui
