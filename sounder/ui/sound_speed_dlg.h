#pragma once
// Sound-velocity calibration: from temperature and salinity, or by a bar check of up to three bar
// depths (one step dialog each) whose velocities the result dialog averages.
#include <array>
#include <functional>
#include <optional>

#include "sounder/sound_velocity.h"
#include "sounder/ui/skin_dialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace sounder {

class CTraButton;

// What a bar-check step needs from the program: the sounder's state, the Auto and Mark commands of
// the echogram view, the depth the sounder read at the mark, and the sounder's compare mode.
struct BarCheckHost {
    std::function<bool()> sounderRunning;
    std::function<void()> startAuto;
    std::function<void()> mark;
    std::function<float()> markedDepth;
    std::function<void(int barDepth, bool on)> setCompare;
};

// One step of the bar check (step 1, 2 or 3; bars of 5, 10 and 15 m at first).
class CThanDepth : public CSkinDialog {
    Q_OBJECT
public:
    enum EndState { kClosed = 0, kNext = 1, kFinish = 2 };
    CThanDepth(int step, double velocity, double draft, BarCheckHost host, QWidget* parent = nullptr);

    void OnDepth(int metres);
    void OnApply();
    void OnMark();
    void OnNext();
    void OnFinish();
    void OnCloseButton();

    int EndStateOf() const { return m_end; }
    float StepVelocity() const { return m_velocity; }
    // A step is offered for the average only with a velocity a sound-speed profile can have.
    bool Used() const { return IsUsableVelocity(m_velocity); }
    int BarDepth() const { return m_barDepth; }
    CTraButton* Button(const char* name) const;

private:
    void UpdateValues(bool save);

    int m_step;
    double m_current;
    double m_draft;
    BarCheckHost m_host;
    int m_barDepth;
    float m_velocity = 0.0f;
    float m_reading = 0.0f;
    int m_end = kClosed;
    QLineEdit* m_barText;
    QLineEdit* m_readingText;
    QLineEdit* m_velocityText;
    CTraButton* m_mark;
    CTraButton* m_next;
    CTraButton* m_finish;
};

// The bar check's result: the steps' velocities, ticked where usable, and their average.
class CCaluSpeedResult : public CSkinDialog {
    Q_OBJECT
public:
    explicit CCaluSpeedResult(const CalibrationSpeeds& speeds, QWidget* parent = nullptr);

    void SetUsed(int step, bool used);
    void OnCalculate();
    // Ok is available only while some step is ticked; it hands back their average.
    std::optional<float> Average() const { return AverageOfUsed(m_speeds); }
    QCheckBox* Box(int step) const { return m_boxes[std::size_t(step)]; }
    CTraButton* OkButton() const { return m_ok; }
    CTraButton* CalculateButton() const { return m_calculate; }
    QString ResultText() const;

private:
    void updateButtons();

    CalibrationSpeeds m_speeds;
    std::array<QCheckBox*, 3> m_boxes{};
    QLabel* m_result;
    CTraButton* m_calculate;
    CTraButton* m_ok;
};

// The calibration dialog the survey settings open: Calculate from temperature and salinity, or the
// bar-check wizard.
class CCalculateSoundspeedDlg : public CSkinDialog {
    Q_OBJECT
public:
    CCalculateSoundspeedDlg(double velocity, double draft, BarCheckHost host, QWidget* parent = nullptr);

    void OnCalculate();
    void OnWizard();
    // The calibrated velocity after OK, when there is one.
    std::optional<double> Result() const { return m_result; }

    QLineEdit* Temperature() const { return m_temperature; }
    QLineEdit* Salinity() const { return m_salinity; }
    QString ResultText() const;

    // Runs one modal dialog of the wizard; tests answer instead of a user.
    using Runner = std::function<int(QDialog&)>;
    void SetRunner(Runner run) { m_run = std::move(run); }

private:
    int run(QDialog& dialog);

    double m_current;
    double m_draft;
    BarCheckHost m_host;
    std::optional<double> m_result;
    QLineEdit* m_temperature;
    QLineEdit* m_salinity;
    QLabel* m_resultLabel;
    Runner m_run;
};

// "previous velocity/S,calibrated velocity/S" of the result label.
QString VelocityResultText(double previous, double calibrated);

} // namespace sounder
