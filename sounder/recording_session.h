#pragma once
// The recording side of the sounder program, apart from any window: the run state (idle, recording,
// replay), recording on and off, the replay clock (start, speed, pause, cycle, the hold while the
// jump list is open), the records the program makes of its own (ruler lines, settings, marks, and
// the timer of timed marks), the free-space check while recording, and the depth on display.
//
// Threads: user-interface thread only. The replay, mark and disk timers are QTimers of that thread;
// every state change and every record happens inside a call on it or inside one of those ticks.
//
// Ownership: the echogram view owns the one session and builds it on the document; the document
// (run state, pulse file store, device objects) outlives the session and is not owned by it. The
// session is the only writer of the run state, g_bRecording, g_bReplaying and g_fCurrentDepth (a
// live depth, or the depth of each replayed pulse record as the replay takes it).
//
// Records it makes or replays go to the record sink: the view's record intake, which stores them
// (through Store) and draws them. Without a sink they are stored only, which is all a test of the
// state machine needs. What the screen must show in turn is told with signals.
#include <QObject>

#include <functional>

#include "sounder/disk_space.h"
#include "sounder/fathomix_doc.h"

class QTimer;

namespace sounder {

class CESPulse;

// Program-wide values the view, the panels and the printing read.
// The depth on display, metres; also the HF depth of marks.
extern float g_fCurrentDepth;
// Set while a replay with at least one record runs.
extern bool g_bReplaying;
// Set while recording; cleared when the recording stops and when a replay starts.
extern bool g_bRecording;

// A live depth below this is no bottom: it shows and goes out as 0.
inline constexpr float kShallowestDepth = 0.25f;

class RecordingSession : public QObject {
    Q_OBJECT
public:
    explicit RecordingSession(CFathomixDoc& doc, QObject* parent = nullptr);
    ~RecordingSession() override;
    RecordingSession(const RecordingSession&) = delete;
    RecordingSession& operator=(const RecordingSession&) = delete;

    // The record intake every made or replayed record goes to (it calls Store, then draws).
    using RecordSink = std::function<void(const CESPulse* record)>;
    void SetRecordSink(RecordSink sink) { m_sink = std::move(sink); }
    // Stores one record in the document. False when a recording's file could not take it: the
    // recording has then ended and recordingEnded says why.
    bool Store(const CESPulse& record);

    RunState State() const { return m_doc.GetRunState(); }
    bool Recording() const { return State() == kRecording; }
    bool Replaying() const { return g_bReplaying; }
    bool ReplayPaused() const { return m_paused; }
    // The replay clock ticks: while a replay runs unpaused and the run state is replay.
    bool ReplayClockRunning() const;
    int ReplayPeriod() const { return m_period; }
    void SetReplayPeriod(int period) { m_period = period; }
    bool ReplayCycle() const { return m_cycle; }
    void SetReplayCycle(bool cycle) { m_cycle = cycle; }

    // Moves the run state; a replay running unpaused stops its clock first.
    void ChangeRunState(RunState state);

    // Recording. A recording needs a pulse file of its own, open for writing: a file opened for
    // replay is read-only.
    bool NeedsRecordFile() const;
    // Starts a recording into the open file (a running replay is stopped first); false, changing
    // nothing, when no file is open for writing.
    bool StartRecording();
    void StopRecording();

    // Replay of the open file. The Replay command: a replay starts unless one runs (a paused one
    // stays paused).
    void Replay(bool clearFirst);
    // Starts the replay at its first record; while replaying only the period changes. A file with
    // no records leaves the program idle.
    void StartReplay(int period, bool clearFirst);
    void StopReplay();
    // Ends the replay and closes its file.
    void EndReplay();
    void TogglePause();
    // A speed button: its period, or the normal one when that period runs already; not paused.
    void ChangeSpeed(int pressedPeriod, bool clearFirst);
    // One tick of the replay clock: the current record to the sink, the next one current. At the end
    // of the file the replay starts again from the first record, paused unless it cycles.
    void ReplayStep();
    // While held (the jump list is open) the clock's ticks draw nothing.
    void HoldReplay(bool hold) { m_held = hold; }

    // Records of the program's own. A ruler-line record and a settings record are made only while
    // recording; a mark always goes to the sink (stored while recording) and out on both mark lines.
    void AddRulerRecord();
    void AddSettingsRecord();
    void AddMark();
    // While recording, a timed ruler-line record is due once its interval has passed (0: never).
    bool RulerRecordDue() const;

    // Timed marks run while recording when the depth-output line's marks are timed.
    void ApplyMarkTimer();
    void StopMarkTimer();
    // The timed-mark period in milliseconds while that timer runs, else 0.
    int MarkTimerInterval() const;

    // The free space of the recording's disk, asked through `source` (the disk itself by default).
    void SetDiskSpaceSource(DiskSpaceSource source) { m_diskSource = std::move(source); }
    const DiskSpaceSource& DiskSource() const { return m_diskSource; }
    // While recording: the status of the free space; at the limit the recording ends. Outside a
    // recording there is nothing to check (enough). diskChecked tells the status after a check.
    DiskStatus CheckDisk();

    // A live depth from the sounder: below kShallowestDepth, or not a number, it is 0; it becomes the depth on
    // display, goes to both depth outputs and into the depth minimum and maximum.
    float TakeLiveDepth(float depth);
    // A replayed record has been drawn: the depth on display (the last replayed pulse's) goes to
    // both depth outputs and into the minimum and maximum as a live one does.
    void OutputReplayedDepth();
    float CurrentDepth() const { return g_fCurrentDepth; }

signals:
    // The run state, the replay or its pause changed: buttons, button groups and title follow.
    void stateChanged();
    // A replay starts with the screen to be cleared first.
    void clearEchogram();
    // A replay stopped (the live values are back).
    void replayStopped();
    // The depth on display changed.
    void depthChanged();
    // The recording's file could not take a record; the recording has ended.
    void recordingEnded(const QString& reason);
    // A disk check while recording found this status.
    void diskChecked(int status);

private:
    void Take(const CESPulse& record);
    void OutputDepth(float depth);

    CFathomixDoc& m_doc;
    RecordSink m_sink;
    DiskSpaceSource m_diskSource;
    QTimer* m_replayTimer;
    QTimer* m_markTimer;
    QTimer* m_diskTimer;
    int m_period = 20;
    bool m_cycle = false;
    bool m_paused = false;
    bool m_held = false;
};

} // namespace sounder
