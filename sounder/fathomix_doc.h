#pragma once
// The one document of the sounder program: every device object and its port, the pulse file store,
// the settings that survive a restart, and the run state (idle, recording, replay).
//
// The document is engine code: dialogs and message boxes belong to the user interface, which asks
// the user and then calls the operations here (BeginRecordFile after the Save-As dialog, for one).
#include <array>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "sounder/aux_devices.h"
#include "sounder/echo_device_ctrl.h"
#include "sounder/es_pulse.h"
#include "sounder/large_file_mapping.h"
#include "sounder/pulse_file_indexer.h"
#include "sounder/mark_ctrl.h"
#include "sounder/pulse_color_control.h"
#include "sounder/pulse_file_index.h"
#include "sounder/serial_com.h"

namespace sounder {

enum RunState : std::int32_t { kIdle = 0, kRecording = 1, kReplay = 2 };

struct DepthFont {
    int height = 24;
    int weight = 700;
    std::string name = "黑体";
    int color = 0;
};

class CFathomixDoc {
public:
    // Reads the settings files of `folder` (the program folder by default).
    explicit CFathomixDoc(std::filesystem::path folder = {});
    // Writes the settings files and closes the pulse file.
    ~CFathomixDoc();
    CFathomixDoc(const CFathomixDoc&) = delete;
    CFathomixDoc& operator=(const CFathomixDoc&) = delete;

    // Ports in their fixed roles.
    enum Port { kSounderPort = 0, kDepthOutPort = 1, kTidePort = 2, kPipePort = 3, kHeavePort = 4, kPorts = 5 };
    CSerialCom& port(int i) { return m_ports[std::size_t(i)]; }

    CEchoDeviceCtrl& Echo() { return m_echo; }
    CMarkCtrl& MarkOut() { return m_markOut; }
    CMarkCtrl& MarkPipe() { return m_markPipe; }
    CWaterLevelCtrl& WaterLevel() { return m_water; }
    CHeaveSensorCtrl& Heave() { return m_heave; }
    CLargeFileMapping<CESPulse>& Store() { return m_store; }
    CPulseFileIndex& Index() { return m_index; }
    // Fills the index of a file opened for replay while the replay runs.
    CPulseFileIndexer& Indexer() { return m_indexer; }
    CPulseColorControl& Colors() { return m_colors; }

    RunState GetRunState() const { return m_runState; }
    // Leaving a replay drops what the devices gathered while it ran (their handlers take nothing
    // then, and it is old now), so each device notifies again and live data flows from fresh input.
    void SetRunState(RunState state);

    // Records from the sounder, marks and the view's own records. False only when a recording's
    // file could not take the record: the file is then closed and the caller must end the
    // recording.
    bool StorePulseRecord(const CESPulse& record);
    const CESPulse* CurrentRecord() const { return m_current; }
    void SetCurrentRecord(const CESPulse* record) { m_current = record; }

    // A new recording file (the user has chosen `path`); false when it could not be created.
    bool BeginRecordFile(const std::filesystem::path& path);
    // Opens a pulse file for replay, read-only; false when it could not be opened.
    bool OpenForReplay(const std::filesystem::path& path);
    // What a file chosen for replay holds, judged by its first records in use (those before the
    // first all-zero record, as a recording leaves the rest of its last window).
    enum class PulseFileContent {
        Records,    // records of the kinds this program writes
        NoRecords,  // empty, or no record in use
        NotRecords, // other bytes: a drawing, an archive, a text renamed .pl1, a piece of a record
        Unreadable, // left to OpenForReplay, which says why
    };
    static PulseFileContent ProbePulseFile(const std::filesystem::path& path);
    void CloseRecordFile();
    const std::filesystem::path& PathName() const { return m_path; }
    bool FileBegun() const { return m_fileBegun; }
    void ClearFileBegun() { m_fileBegun = false; }

    // Writes the text of every mark record to `target`, one CR LF line each. False with the reason
    // in `error` when the file could not be written.
    bool ExportMarks(const std::filesystem::path& target, std::string* error);

    // "%02d%02d%02d_%02d%02d" of the local time.
    static std::string MakeRecordFileName(std::time_t when);
    std::filesystem::path RecordFolder() const { return m_recordFolder; }

    // Depth range by StepIndex 0 (8 m) to 6 (300 m): the grade goes to the sounder.
    void SelectRange(int stepIndex);
    // Automatic range change (grade 0).
    void SelectAutoRange();
    // The range buttons follow the selected grade: no deeper range than 300 m, no shallower than
    // 8 m, neither while the sounder changes range by itself.
    bool CanGoDeeper() const;
    bool CanGoShallower() const;
    // The next deeper or shallower grade; at 8 m Shallower runs the 8 m command again.
    void GoDeeper();
    void GoShallower();

    // Sounder modes (the Auto and Manual commands). The result says what the user is to be told.
    enum class ModeResult { Started, Stopped, Switched, Failed };
    ModeResult SwitchMode(bool automatic);

    // Minimum and maximum depth of the recording.
    void ResetDepthRange() { m_depthValid = false; m_depthMin = m_depthMax = 0.0; }
    void NoteDepth(double depth);
    bool DepthRangeValid() const { return m_depthValid; }
    double DepthMin() const { return m_depthMin; }
    double DepthMax() const { return m_depthMax; }

    const std::filesystem::path& Folder() const { return m_folder; }
    void SaveSettings();

    // Settings.
    DepthFont m_font;
    int m_showMaxMin = 0;
    int m_showDigitizedLine = 1;
    int m_sounderRunning = 0;
    int m_displayParameter = 1;
    int m_clearBeforeReplay = 1;
    int m_useCabinet = 1;
    unsigned m_diskLimit = 10485760;
    unsigned m_diskLow = 67108864;
    int m_faceType = 32790;
    // A print job runs; the frame does not close meanwhile.
    bool m_printing = false;
    // The stored settings refused at start, each "file: [section] key=value"; their defaults are used.
    const std::vector<std::string>& SettingsRefusals() const { return m_settingsRefusals; }

private:
    void DropDeviceInput();
    void LoadConfig();
    void noteRefused(const char* file, const std::vector<std::string>& keys);
    void SaveConfig();
    void HandDrawStateTo();

    std::filesystem::path m_folder;
    std::vector<std::string> m_settingsRefusals;
    std::array<CSerialCom, kPorts> m_ports;
    CEchoDeviceCtrl m_echo;
    CMarkCtrl m_markOut{false};
    CMarkCtrl m_markPipe{true};
    CWaterLevelCtrl m_water;
    CHeaveSensorCtrl m_heave;
    CLargeFileMapping<CESPulse> m_store;
    CPulseFileIndex m_index;
    CPulseFileIndexer m_indexer{m_index};
    std::filesystem::path m_recordFolder;
    std::filesystem::path m_path;
    bool m_depthValid = false;
    double m_depthMin = 0.0;
    double m_depthMax = 0.0;
    RunState m_runState = kIdle;
    bool m_fileBegun = false;
    CESPulse m_live;
    const CESPulse* m_current = nullptr;
    CPulseColorControl m_colors;
};

// Byte offsets of the file-information record.
inline constexpr std::size_t kFileInfoTextAt = 8;
inline constexpr std::size_t kFileInfoTextSize = 128;
inline constexpr std::size_t kFileInfoMarkAt = 136;
inline constexpr std::size_t kFileInfoMarkSize = CESPulse::kSize - kFileInfoMarkAt;

} // namespace sounder
