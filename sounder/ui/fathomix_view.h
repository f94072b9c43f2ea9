#pragma once
// The echogram view: every piece of sounder data passes through it. The serial ports post
// WM_COMMAND with the id under which each device was bound to this view; the view asks the device
// what arrived, turns every pulse into a record, hands it to the document's store and to the
// echogram panel, and keeps the depth read-out. Recording and replay run in its recording session
// (sounder/recording_session.h); the view's commands call it and show what it tells.
#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>

#include "platform/messages.h"
#include "sounder/es_pulse.h"
#include "sounder/recording_session.h"
#include "sounder/serial_com.h"
#include "sounder/view_commands.h"

class QLabel;
class QSlider;
class QTimer;

namespace sounder {

class CFathomixDoc;
class CMarkCtrl;
class CTraButton;
class CPulsePicBox;
class CRulerPicBox;
class CWavePicBox;
class CPulseFileIndex;
class CViewPrinting;

// Columns per record on the screen (the record speed, 1 or 2).
extern int g_nRecordSpeed;


// Message 1035 to the main frame: a new blanking depth (lParam a float*, or 0 for the sounder's).
inline constexpr platform::UINT WM_BLANKING_DEPTH = 0x0400 + 11;

class CFathomixView : public QWidget, public platform::MessageReceiver, public CSerialNotify {
    Q_OBJECT
public:
    CFathomixView(CFathomixDoc& doc, platform::HWND frame, QWidget* parent = nullptr);
    ~CFathomixView() override;

    // Binds the devices, opens the ports and starts the timers; once per process.
    void OnInitialUpdate();

    platform::LRESULT onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam) override;
    void OnSerialError(const std::string& text) override;
    // A port's device went away or came back: told in the status bar, the recording goes on.
    void OnSerialState(const CSerialCom& port, const std::string& text, bool deviceThere) override;

    // The single entry of every record, live or replayed.
    void OnNewRecord(const CESPulse* record);
    void AddRulerRecord();
    void AddSettingsRecord();
    void AddMark();
    void StartReplay(int period, bool clearFirst);
    void StopReplay();
    void ChangeRunState(int state);

    void OnSounderData();
    void OnRecord();
    void OnReplay();
    void OnEndReplay();
    void OnPauseReplay();
    void OnSwitchMode(bool automatic);
    void OnReplaySpeed(int period);
    void OnJumpTo();
    void OnUnitClass(int unitClass);
    void OnRecordSpeed(int speed);
    // The timed-mark timer: stopped while the system settings are open, then started again with the
    // mark interval when marks are timed and a recording runs.
    void StopMarkTimer();
    void ApplyMarkTimer();
    // The timed-mark period in milliseconds while that timer runs, else 0.
    int MarkTimerInterval() const;
    // Runs a view command as the menus, bars and buttons send it.
    void command(unsigned id);
    // What the enable and tick rules look at now.
    ViewCommandState CommandState() const;
    // Enables the buttons and shows their pressed pictures by the rules.
    void UpdateButtons();

    // The jump-to list; tests replace it. Returns the chosen element position, or -1 for Cancel.
    using JumpChooser = std::function<int(const CPulseFileIndex& index, int preselected)>;
    void SetJumpChooser(JumpChooser chooser) { m_chooseJump = std::move(chooser); }

    // The Save-As dialog of a new recording; tests replace it. An empty path is a cancel.
    using FileChooser = std::function<std::filesystem::path(const std::filesystem::path& proposed)>;
    void SetRecordFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }

    CFathomixDoc& Document() { return m_doc; }
    RecordingSession& Session() { return m_session; }
    CViewPrinting& Printing() { return *m_printing; }
    CPulsePicBox* Echogram() { return m_echogram; }
    CRulerPicBox* Ruler() { return m_ruler; }
    CWavePicBox* Wave() { return m_wave; }
    CTraButton* Button(unsigned id) const;
    bool AutoEcho() const { return m_autoEcho; }
    bool ReplayCycle() const { return m_session.ReplayCycle(); }
    QString DepthText() const;
    bool Recording() const;
    // Marks from the survey program are taken while recording with the Record button enabled.
    bool LinkMarksWanted() const;
    bool ReplayPaused() const { return m_session.ReplayPaused(); }
    int ReplayPeriod() const { return m_session.ReplayPeriod(); }

signals:
    void titleSuffixChanged();
    // A text for the status bar's message pane.
    void statusMessage(const QString& text);
    // The buttons were brought up to date with the rules; the bars follow.
    void commandStateChanged();

protected:
    void resizeEvent(QResizeEvent*) override;
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool NewRecordFile();
    void ConnectSession();
    void ShowSessionState();
    void ShowDiskStatus(int status);
    void HandlePulse(const CESPulse& record, float depth);
    void ShowDepth(float depth);
    // No depth is current (the sounder's line is gone): none is shown until the next one comes.
    void ShowNoDepth();
    void OnMarkPortData(CMarkCtrl& mark);
    void OnTideGaugeData();
    void OnHeaveData();
    long OnGradeChanged(long grade);
    void UpdateParamDisplay();
    void ChangeGain(int delta);
    void ShowControlGroup(bool control);
    void UpdateTitle();
    void RangeChanged(bool changed);
    void BuildForm();
    // Print hooks (sounder/printing/ui/view_printing.h).
    void OnPageSetup();
    void OnFilePrint(bool preview);
    void OnSeriesPrint();

    CFathomixDoc& m_doc;
    RecordingSession m_session;
    platform::HWND m_frame;
    FileChooser m_chooseFile;
    JumpChooser m_chooseJump;
    QLabel* m_depthCaption;
    QLabel* m_depthLabel;
    QLabel* m_unitLabel;
    QLabel* m_gainCaption;
    QLabel* m_pulseText;
    QLabel* m_gainText;
    QSlider* m_pulseSlider;
    QSlider* m_gainSlider;
    CTraButton* m_gainDown;
    CTraButton* m_gainUp;
    CPulsePicBox* m_echogram;
    CRulerPicBox* m_ruler;
    CWavePicBox* m_wave;
    std::vector<std::pair<unsigned, CTraButton*>> m_buttons;
    QTimer* m_virtualTimer;
    QTimer* m_noteTimer;
    int m_sounderGrade = 0;
    bool m_autoEcho = false;
    bool m_guard = false;
    QString m_depthText = QStringLiteral("0.00");
    QString m_unitText;
    std::unique_ptr<CViewPrinting> m_printing;
};

CTraButton* FindButton(const std::vector<std::pair<unsigned, CTraButton*>>& buttons, unsigned id);

} // namespace sounder
