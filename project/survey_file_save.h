#pragma once
// The one object through which the survey program reads and writes the files of a project: the
// project settings file (.tak), the coordinate-parameter file (.apr) and control-point file (.adt),
// the survey record files (.org) with their running copies (.bk), and the record-file list
// ("TrackSelectFile"). The main frame owns one and hands it the frame members the files carry.
//
// Files that are rewritten whole go through a temporary file beside the target, so a failed write
// leaves the old file; a value the file could not hold is refused, never written (LastError()).
// Messages that the user must see go to the message sink (the frame shows them in a box).
//
// Record files grow by appending: every record handed in reaches its record file before
// WriteOrgRecords returns, so a crash loses no record and leaves no half line. The running copies
// follow on a two-minute rhythm of record time, and at every flush.
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geodesy/convert_par.h"
#include "project/org_file_struct.h"
#include "project/project_frame_data.h"
#include "project/user_message.h"

namespace project {

class CConfigFile;

// Messages of the project files, shown with the caption kMessageCaption.
inline constexpr std::string_view kMessageCaption = "提示";
// The caption of messages that stand for the program as a whole.
inline constexpr std::string_view kApplicationName = "Kestrova";
inline constexpr std::string_view kReadSettingsFailedMessage = "读配置参数文件错误";
inline constexpr std::string_view kReadCoordParFailedMessage = "读测量参数文件错误!";
inline constexpr std::string_view kReadControlPointsFailedMessage = "读校正点坐标文件错误!";
inline constexpr std::string_view kWriteControlPointsFailedMessage = "写校正点坐标文件错误";
inline constexpr std::string_view kWriteRecordListFailedMessage = "创建轨迹选择文件错误,请检查";
inline constexpr std::string_view kReadRecordListFailedMessage = "打开轨迹选择文件错误,请检查";
// Followed by the record file's path; shown with the caption kApplicationName.
inline constexpr std::string_view kRecordFileFailedMessage = "无法打开文件：";
// Introduces why, on the line after the path: a full disk and a folder without rights need different
// help from the crew.
inline constexpr std::string_view kFailureCauseLabel = "原因：";

// The record-file list, in the project's Adjust folder.
inline constexpr std::string_view kTrackSelectFileName = "TrackSelectFile";

// After this many consecutive record-file failures the user is told with a message box.
inline constexpr int kRecordFailuresBeforeMessage = 20;

// The message of a record file that could not be opened or written: the text above with the path,
// then the cause (errno) on a line of its own.
std::string RecordFileFailedText(const std::filesystem::path& path, int error);

// What the last WriteOrgRecords call met.
struct OrgWriteStatus {
    bool failed = false;               // a record file could not be opened or written
    std::filesystem::path failedPath;  // the first such file
    std::string error;                 // the system's reason, in the crew's words
    bool failureThresholdReached = false; // the failure that exceeded kRecordFailuresBeforeMessage
    bool invalidTime = false;          // the record's date and time are no valid local time
    bool copiesWritten = false;        // the running copies were brought up to date
    bool clockSet = false;             // the PC clock was set from the record's time
    bool clockRefused = false;         // the system refused to set the clock (not an error)
};

// Why a file of a project may not be opened, on the line after its path; empty when it may.
inline constexpr std::string_view kNotSettingsTextReason = "文件不是工程参数文件";
inline constexpr std::string_view kLostKeyReason = "文件不完整，缺少：";
inline constexpr std::string_view kRefusedStoredValueReason = "参数值不是有效数字或超出范围：";

// Why a file that exists at path is no usable project settings file, empty when it is one or when
// there is no file: it cannot be read, holds no text of the settings layout (a file overwritten
// with other bytes), holds a number that is not finite or outside its key's range, or, written by
// this program's version (softVersion), which always writes every key, has lost a section or key
// (a file cut short or with garbage in place of its tail).
std::string ProjectSettingsFileFault(const std::filesystem::path& path, std::string_view softVersion);
// The same for a coordinate-parameter file: a number not finite or outside its range, or, when the
// file must be whole (its project's settings file is of this version, which writes both files with
// every key), a lost section or key. Keys an older file lacks take their defaults. Empty when there
// is no file.
std::string CoordParFileFault(const std::filesystem::path& path, bool mustBeWhole);
class CConfigFile;
// Whether a settings file was written by this program's version (softVersion): then it and its
// coordinate-parameter file hold every key that version writes.
bool IsOwnVersionSettingsFile(const CConfigFile& file, std::string_view softVersion);
// The values a number of the settings file may hold, by its key (a channel key by its stem, such as
// "levelOffset_"); what a dialog that edits the setting takes as well.
platform::NumberRange ProjectSettingsNumberRange(std::string_view key);
platform::NumberRange ProjectSettingsIntegerRange(std::string_view key);
// A message that names the file and why it was refused.
std::string RefusedFileText(std::string_view message, const std::filesystem::path& path, std::string_view fault);

class CSurveyFileSave {
public:
    explicit CSurveyFileSave(ProjectFrameData& frame);
    virtual ~CSurveyFileSave();
    CSurveyFileSave(const CSurveyFileSave&) = delete;
    CSurveyFileSave& operator=(const CSurveyFileSave&) = delete;

    // Where messages for the user go; by default to the platform's warnings. The sink may be called
    // on any thread that writes records, and must not wait for the user there.
    using MessageSink = std::function<void(const UserMessage& message)>;
    void SetMessageSink(MessageSink sink) { m_messageSink = std::move(sink); }

    // Why the last write of a settings or parameter file was refused or failed; empty after success.
    // A project settings file that an open project cannot write is also reported through the message
    // sink, with its path and the reason (once for the same reason until a write succeeds).
    const std::string& LastError() const { return m_lastError; }

    // Project settings.
    void InitProjectSettingsDefaults(ProjectSettings& settings) const;
    int WriteProjectSettings(const std::filesystem::path& folder, const std::string& fileName,
                             ProjectSettings settings);
    int ReadProjectSettings(const std::filesystem::path& folder, const std::string& fileName,
                            ProjectSettings* pSettings, bool bTemplate);

    // Coordinate parameters and control points.
    int WriteCoordParFile(const std::filesystem::path& path, const CoordPar* pPar);
    // mustBeWhole: the file of a project of this version, which has every key (CoordParFileFault).
    int ReadCoordParFile(const std::filesystem::path& path, CoordPar* pPar, bool mustBeWhole = false);
    int WriteControlPointFile(const std::filesystem::path& path);
    int ReadControlPointFile(const std::filesystem::path& path);
    void ClearAdjustPoints();

    // Survey records. bFirstSet chooses the set (the second is the low-frequency depth file of a
    // dual-frequency sounder); bFlushNow ends a survey for that set: it writes every waiting record
    // and the copies, and ignores path and record. Returns 1, or 0 when a record file failed (its
    // records are kept and written with the next call of the set).
    int WriteOrgRecords(const std::filesystem::path& path, const OrgFileStruct& record, bool bFirstSet,
                        bool bFlushNow);
    const OrgWriteStatus& LastOrgWriteStatus() const { return m_orgStatus; }

    // Record-file list.
    int WriteRecordList(const std::filesystem::path& path);
    int ReadRecordList(const std::filesystem::path& path);
    void CheckRecordList(const std::filesystem::path& path);

private:
    struct RecordSet;

    void showMessage(std::string_view text, std::string_view caption = kMessageCaption,
                     MsgIcon icon = MsgIcon::Information) const;
    void writeSettingsText(CConfigFile& file, ProjectSettings& settings);
    void reportSettingsWriteFailure(const std::filesystem::path& path);
    bool writeWaiting(RecordSet& set);
    void writeCopies(RecordSet& set);

    ProjectFrameData& m_frame;
    MessageSink m_messageSink;
    std::string m_lastError;
    std::string m_reportedSettingsError; // the settings write failure last told to the user

    std::unique_ptr<RecordSet> m_set1;
    std::unique_ptr<RecordSet> m_set2;
    std::time_t m_tLastCopyWrite = 0;
    std::time_t m_tLastRecord = 0;
    OrgWriteStatus m_orgStatus;
};

} // namespace project
