/*
 * Moves the program between idle, recording and replay, and feeds the records it makes or replays
 * into one intake. Take hands a record to the sink, or straight to Store when there is none; a
 * failed Store itself ends the recording. Three timers drive replay steps, timed marks and disk
 * checks. The run state lives in the document, while the pause flag and the program-wide flags are
 * kept here, so the order in which a method changes them matters.
 */
#include "sounder/recording_session.h"

#include <QTimer>

#include <cmath>
#include <ctime>

#include "sounder/column_geometry.h"
#include "sounder/depth_para.h"
#include "sounder/es_pulse.h"
#include "sounder/ini_file.h"
#include "sounder/mark_ctrl.h"
#include "sounder/settings_forms.h"
#include "sounder/sounder_params.h"
#include "sounder/view_commands.h"

namespace sounder {

float g_fCurrentDepth = 0.0f;
bool g_bReplaying = false;
bool g_bRecording = false;

namespace {

constexpr int kDiskCheckPeriodMs = 600000;
constexpr int kTimedMarkType = 2;

// The local time in the locale's time format, as marks carry it.
std::string timeOfDay()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[64];
    std::strftime(text, sizeof text, "%X", &local);
    // strftime writes %X in the locale's own encoding; the detour through QString turns it into
    // UTF-8.
    return QString::fromLocal8Bit(text).toStdString();
}

} // namespace

RecordingSession::RecordingSession(CFathomixDoc& doc, QObject* parent)
    : QObject(parent), m_doc(doc), m_diskSource(QueryDiskSpace)
{
    // The timers are children of the session and are deleted with it. None of them runs yet.
    auto makeTimer = [this](int interval, auto slot) {
        auto* timer = new QTimer(this);
        timer->setInterval(interval);
        connect(timer, &QTimer::timeout, this, slot);
        return timer;
    };
    m_replayTimer = makeTimer(kReplayNormal, [this] { ReplayStep(); });
    m_markTimer = makeTimer(MarkTimerPeriodMs(10), [this] {
        if (Recording() && m_doc.m_sounderRunning)
            AddMark();
    });
    m_diskTimer = makeTimer(kDiskCheckPeriodMs, [this] { CheckDisk(); });
}

RecordingSession::~RecordingSession() = default;

bool RecordingSession::ReplayClockRunning() const { return m_replayTimer->isActive(); }

bool RecordingSession::Store(const CESPulse& record)
{
    if (m_doc.StorePulseRecord(record))
        return true;
    // The document has closed the file (the disk is full, or the file reached its limit).
    const QString reason = QString::fromStdString(m_doc.Store().LastError());
    StopRecording();
    emit recordingEnded(reason);
    return false;
}

void RecordingSession::Take(const CESPulse& record)
{
    if (m_sink)
        m_sink(&record);
    else
        Store(record);
}

void RecordingSession::ChangeRunState(RunState state)
{
    // Only the clock stops here. g_bReplaying stays set, so leaving a replay for good takes
    // StopReplay.
    if (g_bReplaying && !m_paused)
        m_replayTimer->stop();
    m_doc.SetRunState(state);
}

// ---------------------------------------------------------------------------------------------
// Recording

bool RecordingSession::NeedsRecordFile() const
{
    return !(m_doc.Store().IsOpen() && m_doc.Store().IsWritable());
}

bool RecordingSession::StartRecording()
{
    if (Recording())
        return true;
    if (NeedsRecordFile())
        return false;
    // The replay must end before the state becomes kRecording: StopReplay sets kIdle and would
    // undo it.
    if (g_bReplaying) {
        g_bRecording = false;
        StopReplay();
    }
    // The state comes before the records below, since AddSettingsRecord and AddRulerRecord do
    // nothing unless Recording() is true.
    ChangeRunState(kRecording);
    g_bRecording = true;
    m_doc.Echo().StartParamLog();
    if (m_doc.m_displayParameter)
        AddSettingsRecord();
    AddRulerRecord();
    ApplyMarkTimer();
    m_diskTimer->start();
    emit stateChanged();
    // Checked at once, as the timer's first tick is ten minutes away. It comes after stateChanged,
    // so receivers hear of the start before a full disk ends the recording.
    CheckDisk();
    return true;
}

void RecordingSession::StopRecording()
{
    m_doc.Echo().StopParamLog();
    ChangeRunState(kIdle);
    g_bRecording = false;
    m_diskTimer->stop();
    m_markTimer->stop();
    emit stateChanged();
}

// ---------------------------------------------------------------------------------------------
// Replay

void RecordingSession::Replay(bool clearFirst)
{
    g_bRecording = false;
    if (!g_bReplaying)
        StartReplay(m_period, clearFirst);
    emit stateChanged();
}

void RecordingSession::StartReplay(int period, bool clearFirst)
{
    m_period = period;
    if (g_bReplaying) {
        // Restarting the timer also wakes a paused replay; ChangeSpeed clears m_paused after this
        // call.
        m_replayTimer->start(period);
        return;
    }
    ChangeRunState(kReplay);
    const CESPulse* first = m_doc.Store().GetRecord(0);
    m_doc.SetCurrentRecord(first);
    if (first) {
        g_bReplaying = true;
        if (clearFirst)
            emit clearEchogram();
        m_replayTimer->start(period);
        m_paused = false;
    } else {
        ChangeRunState(kIdle);
    }
    emit stateChanged();
}

void RecordingSession::StopReplay()
{
    if (!g_bReplaying)
        return;
    m_replayTimer->stop();
    m_paused = false;
    ChangeRunState(kIdle);
    // The live values come back after the replay's ruler-line records.
    SurveyGroup survey;
    m_doc.Echo().GetSurvey(survey);
    DepthPara().TakeSurvey(survey.Seagauge, survey.WaterLevel, survey.RefDepth);
    g_bReplaying = false;
    emit replayStopped();
    emit stateChanged();
}

void RecordingSession::EndReplay()
{
    // The clock stops before the file closes, so no tick asks a closed store for its next record.
    StopReplay();
    m_doc.CloseRecordFile();
    emit stateChanged();
}

void RecordingSession::TogglePause()
{
    if (!g_bReplaying)
        return;
    if (m_paused)
        m_replayTimer->start(m_period);
    else
        m_replayTimer->stop();
    m_paused = !m_paused;
    emit stateChanged();
}

void RecordingSession::ChangeSpeed(int pressedPeriod, bool clearFirst)
{
    StartReplay(NextReplayPeriod(m_period, pressedPeriod), clearFirst);
    m_paused = false;
    emit stateChanged();
}

void RecordingSession::ReplayStep()
{
    if (m_held) {
        // With no current record, the first tick after the hold takes nothing and goes straight to
        // GetNext, from wherever the store then stands.
        m_doc.SetCurrentRecord(nullptr);
        return;
    }
    if (const CESPulse* current = m_doc.CurrentRecord()) {
        // The depth a replayed pulse shows and sends out is its record's own; drawing its column
        // (or redrawing the screen meanwhile) decides nothing of it.
        if (current->isPulse())
            g_fCurrentDepth = PulseDepthOf(*current);
        // The depth is set before this call, so a sink that reads g_fCurrentDepth gets this
        // pulse's depth and not the previous one's. Other kinds of record leave the last pulse's
        // depth standing.
        Take(*current);
        emit depthChanged();
    }
    const CESPulse* next = m_doc.Store().GetNext();
    m_doc.SetCurrentRecord(next);
    if (!next) {
        // Copied first, because receivers of StopReplay's signals can set another period.
        const int period = m_period;
        StopReplay();
        // The picture is kept (no clearing). Without cycling the new run is paused at once and
        // waits at the first record until TogglePause; if no record was found, g_bReplaying is
        // false and there is nothing to pause.
        StartReplay(period, false);
        if (!m_cycle && g_bReplaying)
            TogglePause();
    }
}

// ---------------------------------------------------------------------------------------------
// Records of the program's own

void RecordingSession::AddRulerRecord()
{
    if (!Recording())
        return;
    CESPulse r;
    r.setKind(CESPulse::kRuler);
    // One reading of the clock serves both the record and LastRulerTime, so the next interval
    // counts from the time written in the record.
    const std::uint32_t now = SecondsOfDay();
    DepthPara().CopyTo(r, now);
    DepthPara().LastRulerTime = now;
    Take(r);
}

void RecordingSession::AddSettingsRecord()
{
    if (!Recording())
        return;
    CESPulse r;
    r.setKind(CESPulse::kSettings);
    SounderParams params;
    m_doc.Echo().GetParams(params);
    WriteParamsRecord(params, r);
    Take(r);
}

void RecordingSession::AddMark()
{
    // Stepping first gives this mark the new number. The number moves on even when no recording
    // runs.
    MarkNumber::instance().Next();
    CESPulse r;
    r.setKind(CESPulse::kMark);
    // The LF value is fixed at zero. A depth of 12.5 and a water level of 1.5 give
    // "LF,0.00,HF,12.50,,,,1.50" after the number and time.
    const std::string text = format("%s,%s,LF,%.2f,HF,%.2f,,,,%.2f\r\n", MarkNumber::instance().Format().c_str(),
                                    timeOfDay().c_str(), 0.0, double(g_fCurrentDepth),
                                    double(DepthPara().WaterLevel));
    // The text starts at byte 4 and may fill the rest of the record. The two mark lines below send
    // the string itself, whatever fits here.
    r.setText(4, CESPulse::kSize - 4, text);
    Take(r);
    m_doc.MarkOut().SendData(text.data(), text.size());
    m_doc.MarkPipe().SendData(text.data(), text.size());
}

bool RecordingSession::RulerRecordDue() const
{
    // With an interval of 60 and the last ruler record at second 36000, the next is due from 36060
    // on.
    const int interval = DepthPara().AutoRulerTime;
    return Recording() && interval != 0 &&
           SecondsOfDay() - DepthPara().LastRulerTime >= std::uint32_t(interval);
}

void RecordingSession::ApplyMarkTimer()
{
    // Changed mark settings take effect only when this runs again, which also restarts the wait
    // for the next mark.
    const CMarkCtrl& out = m_doc.MarkOut();
    if (Recording() && out.MarkType == kTimedMarkType) {
        m_markTimer->setInterval(MarkTimerPeriodMs(int(out.MarkTimer)));
        m_markTimer->start();
    } else {
        m_markTimer->stop();
    }
}

void RecordingSession::StopMarkTimer() { m_markTimer->stop(); }

int RecordingSession::MarkTimerInterval() const { return m_markTimer->isActive() ? m_markTimer->interval() : 0; }

// ---------------------------------------------------------------------------------------------
// Disk and depth

DiskStatus RecordingSession::CheckDisk()
{
    if (!Recording())
        return kDiskEnough;
    const DiskStatus status =
        RefreshDiskReport(m_doc.PathName(), m_diskSource, m_doc.m_diskLow, m_doc.m_diskLimit).status;
    if (status == kDiskAtLimit) {
        // As the Record command ends a recording.
        m_doc.ResetDepthRange();
        StopRecording();
    }
    // Sent last, so at the limit the receivers find the recording already ended.
    emit diskChecked(status);
    return status;
}

void RecordingSession::OutputDepth(float depth)
{
    m_doc.MarkOut().OutputDepth(depth, m_doc.Echo());
    m_doc.MarkPipe().OutputDepth(depth, m_doc.Echo());
    m_doc.NoteDepth(depth);
}

float RecordingSession::TakeLiveDepth(float depth)
{
    // NaN needs the test of its own: it compares false with everything, so the lower bound alone
    // would let it through, as it would positive infinity.
    if (!std::isfinite(depth) || depth < kShallowestDepth)
        depth = 0.0f;
    g_fCurrentDepth = depth;
    OutputDepth(depth);
    emit depthChanged();
    return depth;
}

void RecordingSession::OutputReplayedDepth()
{
    // A live depth has already gone out in TakeLiveDepth; without this test it would go out twice.
    if (g_bReplaying)
        OutputDepth(g_fCurrentDepth);
}

} // namespace sounder
