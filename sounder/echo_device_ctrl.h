#pragma once
// The sounder's device object: builds and sends every command, sorts the sounder's messages by
// their word, keeps the sounder's parameter set and turns pulse messages into 512-byte records.
//
// Every pulse message becomes a record of its own: the records wait in order until the view takes
// them (TakePulse), so several pulses cut in one pass, or pulses that arrive while a command waits
// for its reply, are all kept.
#include <cstdint>
#include <vector>
#include <filesystem>
#include <functional>
#include <span>
#include <string>

#include "sounder/es_pulse.h"
#include "sounder/serial_com.h"
#include "sounder/sounder_params.h"
#include "sounder/virtual_pulse.h"

namespace sounder {

class IniFile;

// Reply words and their flags.
namespace reply {
inline constexpr unsigned ESSYST = 0x1;
inline constexpr unsigned ESDEPT = 0x2;
inline constexpr unsigned ESPULS = 0x4;
inline constexpr unsigned ESOK = 0x10;
inline constexpr unsigned ESERRO = 0x20;
inline constexpr unsigned ESGRAD = 0x40;
inline constexpr unsigned ESSURV = 0x100;
inline constexpr unsigned ESTRAN = 0x200;
inline constexpr unsigned ESSENS = 0x400;
inline constexpr unsigned ESFILT = 0x800;
inline constexpr unsigned ESDEFA = 0x10000;
inline constexpr unsigned ESUPGR = 0x20000;
inline constexpr unsigned ESMARK = 0x100000;
inline constexpr unsigned ESWATE = 0x200000;
inline constexpr unsigned ESAUTO = 0x1000000;
} // namespace reply

// The flag of a reply word (compared without regard to case, the whole word); 0 when unknown.
unsigned LookupReplyWord(const char* word);

// Message 2030 to the active view: the sounder reported a new range grade (lParam).
inline constexpr platform::UINT WM_RANGE_GRADE = 2030;

class CEchoDeviceCtrl : public CDeviceCtrl {
public:
    CEchoDeviceCtrl();

    unsigned ParseMessage(const char* message, std::size_t length) override;

    // 1 when a reply with a bit of the mask came, -1 on ESERRO, 0 after ten polls 100 ms apart.
    int WaitReply(unsigned mask);
    int SendAndWait(const char* text, std::size_t length);

    int SendOpen(bool wait);
    int SendStop(bool wait);
    int SendAuto(bool wait);
    int SendManual(bool wait);
    int SendDefaults();
    // 0 asks the sounder to change range by itself; 1 to 7 fix it. Other grades send nothing.
    int SetGrade(int grade);
    int SendLog(const char* word);
    int SetSurvey(bool wait);
    int SetTransmit(bool wait);
    int SetSensitivity(bool wait);
    int SetFilter(bool wait);
    int SetCompare(int value, bool on);

    int QuerySurvey(SurveyGroup& group, bool wait);
    int QueryTransmit(TransmitGroup& group, bool wait);
    int QuerySensitivity(SensitivityGroup& group, bool wait);
    int QueryFilter(FilterGroup& group, bool wait);
    int QueryDeviceInfo(SounderInfo& info, bool wait);
    void GetDeviceInfo(SounderInfo& info) const { info = m_info; }

    float GetDepth() const { return CurrentDepth; }
    // The record of the last pulse parsed.
    CESPulse* GetPulseRecord() { return &m_pulse; }
    void ClearPulseRecord() { m_pulse.clear(); }

    // The oldest pulse record not yet taken, with the depth parsed from it; false when none waits.
    bool TakePulse(CESPulse& record, float& depth);
    std::size_t PendingPulses() const { return m_pulses.size() - m_taken; }
    // Forgets the pulse records the view has not taken.
    void DropPulses()
    {
        m_pulses.clear();
        m_taken = 0;
    }
    // Records kept for the view at most; beyond it the oldest are dropped (and counted).
    static constexpr std::size_t kMaxPendingPulses = 4096;
    std::size_t DroppedPulses() const { return m_droppedPulses; }

    // Parameter set.
    // The keys of the file's section refused and set to their defaults, as "[section] key=value".
    std::vector<std::string> LoadParams(const std::string& section, const IniFile& file);
    void SaveParams(const std::string& section, IniFile& file) const;
    void GetSurvey(SurveyGroup& g) const;
    void GetTransmit(TransmitGroup& g) const;
    void GetSensitivity(SensitivityGroup& g) const;
    void GetFilter(FilterGroup& g) const;
    void GetParams(SounderParams& p) const;
    int ApplySurvey(const SurveyGroup& g, bool wait);
    int ApplyTransmit(const TransmitGroup& g, bool wait);
    int ApplySensitivity(const SensitivityGroup& g, bool wait);
    int ApplyFilter(const FilterGroup& g, bool wait);
    void DescribeSurvey(std::string& out) const;
    void DescribeTransmit(std::string& out) const;
    void DescribeSensitivity(std::string& out) const;
    void DescribeFilter(std::string& out) const;
    static void DescribeParamRecord(const SounderParams& p, std::string& survey, std::string& transmit,
                                    std::string& sensitivity, std::string& filter);
    float GetBlankingDepth() const { return Seagauge + ClearWidth; }
    static float BlankingDepthOf(const SounderParams& p);

    // Parameter log beside a recording.
    void SetParamLogFile(const std::filesystem::path& path, bool create);
    void StartParamLog();
    void StopParamLog();
    void FlushParamLog();
    void LogAllParams();
    const std::string& PendingLog() const { return m_logText; }

    // Where message 2030 goes (the active view); null for nobody.
    void SetGradeReceiver(platform::HWND view) { m_gradeReceiver = view; }
    // Where the once-per-run reports of damaged binary frames go (text, icon kind, caption).
    using ReportSink = std::function<void(const std::string& text, int kind, const char* caption)>;
    void SetReportSink(ReportSink sink) { m_report = std::move(sink); }
    // Lets tests run the reply polls without the real 100 ms pause.
    void SetPollPause(std::function<void()> pause) { m_pause = std::move(pause); }
    // A command waits for the sounder's reply: the messages that come meanwhile are the wait's to
    // cut, not the view's.
    bool WaitingForReply() const { return m_waitingReply; }

    // Feeds one made-up binary pulse message into this device as if it came on the line (the
    // simulated-depth timer's tick).
    void GenerateVirtualPulse();

    // Parameter set (metres, m/s, ms).
    int MaxAdepth = 999;
    float MinAdepth = 0.0f;
    float RefDepth = 0.0f;
    float Seagauge = 0.5f;
    float SoundSpeed = 1480.0f;
    float WaterLevel = 0.0f;
    int LightAlarmType = 0;
    int DeepAlarmType = 0;
    float ClearWidth = 0.2f;
    float PulseWidth = 0.1f;
    int PowerType = 0;
    int Gain = 1;
    int ThresholdEcho = 1;
    int SurveyMode = 0;
    int TVGCurve = 0;
    float LimitationEcho = 0.1f;
    int StartGain = 0;

    // Device state.
    std::uint32_t ReplyFlags = 0;
    std::uint32_t AutoMode = 0;
    std::int32_t RangeGrade = 0;
    std::uint8_t SelectedGrade = 1;
    float CurrentDepth = 0.0f;
    float DepthOffset = 0.0f;

private:
    int sendText(const std::string& text);
    int sendCommand(const std::string& text, bool wait);
    void ParseSystem(const char* message);
    void ParseDepth(const char* message);
    void ParsePulse(const char* message, std::size_t length, bool binary);
    void ParseGrade(const char* message);
public:
    struct ReplyField;

private:
    void ParseFields(const char* message, std::span<const ReplyField> fields);
    int queryGroup(const char* word, unsigned flag, bool wait);
    // The four description lines, in the order of DescribeParamRecord.
    enum DescriptionLine { kSurveyLine, kTransmitLine, kSensitivityLine, kFilterLine };
    std::string describeLine(int line) const;
    void LogGroup(int line);
    void ParseSurvey(const char* message);
    void ParseTransmit(const char* message);
    void ParseSensitivity(const char* message);
    void ParseFilter(const char* message);
    void ParseAuto(const char* message);
    void ParsePulseText(const char* message);
    void ParsePulseBinary(const char* message, std::size_t length);
    void reportOnce(const std::string& text, int kind, const char* caption);

    void LogHeader();
    void LogLine(const std::string& description);
    void LogModeLine();
    bool logging() const { return !m_logPath.empty() && m_logging; }

    SounderInfo m_info;
    CESPulse m_pulse;
    VirtualPulseGenerator m_generator;
    VirtualPulse m_virtual;
    struct PendingPulse {
        CESPulse record;
        float depth;
    };
    // Records not yet taken start at m_taken; the vector keeps its capacity, so the steady state
    // allocates nothing.
    std::vector<PendingPulse> m_pulses;
    std::size_t m_taken = 0;
    std::size_t m_droppedPulses = 0;
    platform::HWND m_gradeReceiver;
    ReportSink m_report;
    std::function<void()> m_pause;
    bool m_waitingReply = false;
    bool m_reported = false;

    std::filesystem::path m_logPath;
    bool m_logging = false;
    std::string m_logText;
};

} // namespace sounder
