#pragma once
// The echogram view: every piece of sounder data passes through it. The serial ports post
// WM_COMMAND with the id under which each device was bound to this view; the view asks the device
// what arrived, turns every pulse into a record, hands it to the document's store and to the
// echogram panel, and keeps the depth read-out. It also drives recording and replay.
#include <QWidget>
#include <filesystem>
#include <functional>

#include "platform/messages.h"
#include "sounder/es_pulse.h"
#include "sounder/serial_com.h"

class QLabel;
class QSlider;
class QTimer;

namespace sounder {

class CFathomixDoc;
class CMarkCtrl;
class CTraButton;

// Program-wide values shared by the view and the panels.
extern float g_fCurrentDepth;
extern bool g_bReplaying;
extern bool g_bRecording;

// Notification ids of the devices and the commands the view handles.
namespace cmd {
inline constexpr unsigned SounderData = 1109;
inline constexpr unsigned TideData = 1111;
inline constexpr unsigned PipeData = 1132;
inline constexpr unsigned MarkPortData = 1133;
inline constexpr unsigned HeaveData = 1134;
inline constexpr unsigned Open = 57601;
inline constexpr unsigned New = 57600;
inline constexpr unsigned Auto = 32839;
inline constexpr unsigned Manual = 32831;
inline constexpr unsigned Mark = 32808;
inline constexpr unsigned Record = 32793;
inline constexpr unsigned Replay = 32794;
inline constexpr unsigned Deeper = 32804;
inline constexpr unsigned Shallower = 32805;
inline constexpr unsigned Pause = 32818;
inline constexpr unsigned Speed2 = 32819;
inline constexpr unsigned Speed4 = 32820;
inline constexpr unsigned EndReplay = 32821;
inline constexpr unsigned Cycle = 32822;
inline constexpr unsigned Restore = 32826;
inline constexpr unsigned Jump = 32838;
inline constexpr unsigned RefreshParams = 40087;
} // namespace cmd

// Message 1035 to the main frame: a new blanking depth (lParam a float*, or 0 for the sounder's).
inline constexpr platform::UINT WM_BLANKING_DEPTH = 0x0400 + 11;

// The echogram panel. Placeholder: drawing the echogram comes with a later change, which replaces
// this class; it counts the columns it was given and shows the last depth.
class CPulsePicBox : public QWidget {
public:
    explicit CPulsePicBox(QWidget* parent);
    void OnNewPulse(const CESPulse* record);
    void ClearImages();
    long Columns() const { return m_columns; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    long m_columns = 0;
    float m_lastDepth = 0.0f;
};

class CFathomixView : public QWidget, public platform::MessageReceiver, public CSerialNotify {
    Q_OBJECT
public:
    CFathomixView(CFathomixDoc& doc, platform::HWND frame, QWidget* parent = nullptr);
    ~CFathomixView() override;

    // Binds the devices, opens the ports and starts the timers; once per process.
    void OnInitialUpdate();

    platform::LRESULT onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam) override;
    void OnSerialError(const std::string& text) override;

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

    // The Save-As dialog of a new recording; tests replace it. An empty path is a cancel.
    using FileChooser = std::function<std::filesystem::path(const std::filesystem::path& proposed)>;
    void SetRecordFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }

    CFathomixDoc& Document() { return m_doc; }
    CPulsePicBox* Echogram() { return m_echogram; }
    QString DepthText() const;
    bool Recording() const;
    // Marks from the survey program are taken while recording with the Record button enabled.
    bool LinkMarksWanted() const;
    bool ReplayPaused() const { return m_replayPaused; }
    int ReplayPeriod() const { return m_replayPeriod; }

signals:
    void titleSuffixChanged();

private:
    bool NewRecordFile();
    void EndRecordingForFullFile();
    void StopRecording();
    void HandlePulse(const CESPulse& record, float depth);
    void ShowDepth(float depth);
    void OnMarkPortData(CMarkCtrl& mark);
    void OnTideGaugeData();
    void OnHeaveData();
    long OnGradeChanged(long grade);
    void ReplayStep();
    void CheckDisk();
    void UpdateButtons();
    void UpdateParamDisplay();
    void ShowControlGroup(bool control);
    void UpdateTitle();
    void command(unsigned id);

    CFathomixDoc& m_doc;
    platform::HWND m_frame;
    FileChooser m_chooseFile;
    QLabel* m_depthLabel;
    QLabel* m_unitLabel;
    QLabel* m_pulseText;
    QLabel* m_gainText;
    QSlider* m_pulseSlider;
    QSlider* m_gainSlider;
    CPulsePicBox* m_echogram;
    std::vector<std::pair<unsigned, CTraButton*>> m_buttons;
    std::vector<QWidget*> m_groups; // range buttons, control group, replay group
    QTimer* m_replayTimer;
    QTimer* m_markTimer;
    QTimer* m_virtualTimer;
    QTimer* m_noteTimer;
    QTimer* m_diskTimer;
    int m_sounderGrade = 0;
    int m_replayPeriod = 20;
    bool m_replayCycle = false;
    bool m_replayPaused = false;
    bool m_autoEcho = false;
    bool m_restoreSettings = true;
    bool m_guard = false;
    QString m_depthText = QStringLiteral("0.00");
    QString m_unitText;
};

// A command's menu text as a button label: without its mnemonic and without the dots of a dialog.
QString CommandLabel(unsigned id);

CTraButton* FindButton(const std::vector<std::pair<unsigned, CTraButton*>>& buttons, unsigned id);

} // namespace sounder
