#pragma once
// CSurveyAcquisition: the survey itself, the part of the main frame that turns the bytes of the GPS1
// receiver into fixes in the project grid, reduces them from the antenna to the survey point,
// records survey points into the record files and runs connect, start, pause and stop with the
// no-data watchdog.
//
// It works on the frame's own structures (settings, ports, the survey state with its flags and
// listener lists, the project-file writer), reached through SurveyFrameRefs, and on a few services
// of the window (status bar, message boxes) through SurveyHost, so it needs no widgets and runs
// headless in tests. It is the owner of the GPS1 port's deliveries: the port's watcher thread sends
// WM_PORT_GPS1 to it, and it runs on the user-interface thread like the frame.
#include <QTimer>

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "acquisition/depth_rhythm.h"
#include "acquisition/formatted_text.h"
#include "acquisition/guidance.h"
#include "devices/out_gps_data.h"
#include "acquisition/socket_client.h"
#include "devices/communication.h"
#include "devices/compass_data.h"
#include "devices/device_tables.h"
#include "devices/fix_feed.h"
#include "devices/gps_bestposb_data.h"
#include "devices/gps_binary_data.h"
#include "devices/gps_compass_data.h"
#include "devices/gps_csi_data.h"
#include "devices/gps_data.h"
#include "devices/multichn_data_manager.h"
#include "devices/script_line.h"
#include "devices/tilt_sensor.h"
#include "geodesy/convert.h"
#include "platform/messages.h"
#include "project/org_file_struct.h"
#include "project/project_frame_data.h"
#include "project/project_session.h"
#include "project/survey_file_save.h"
#include "shell/command_ids.h"
#include "shell/survey_frame_state.h"

namespace acquisition {

// Timers of the frame that the survey serves.
inline constexpr int TIMER_DATA_WATCHDOG = 5555;
inline constexpr int TIMER_START_DELAY = 9999;
inline constexpr int TIMER_BEACON_POLL = 7879;
// Watchdog ticks (seconds) without data after which the sounder counts as silent.
inline constexpr int kSounderSilentTicks = 15;
// Watchdog ticks (seconds) without data that a receiver may stay quiet before it counts as silent.
inline constexpr int kReceiverSilentTicks = 15;

// Survey commands of the frame's menu.
using shell::cmd::ID_CONNECT;
using shell::cmd::ID_START_SURVEY;
using shell::cmd::ID_PAUSE_SURVEY;
using shell::cmd::ID_STOP_SURVEY;
using shell::cmd::ID_STOP_RECORD;
using shell::cmd::ID_NEW_RECORD_FILE;
using shell::cmd::ID_BASE_SETUP;
using shell::cmd::ID_DIFF_FORMAT;
using shell::cmd::ID_SATELLITE_VIEW;
using shell::cmd::ID_BEACON_AUTO;
using shell::cmd::ID_BEACON_STATION_SELECT;
using shell::cmd::ID_NET_CONNECT;
using shell::cmd::ID_NET_DISCONNECT;
using shell::cmd::ID_SELECT_LINE;
using shell::cmd::ID_LINE_LOCK;
using shell::cmd::ID_AUTO_LINE_CHANGE;
using shell::cmd::ID_PLOT_REF_POINTS;

// The parts of the main frame the survey works on; they stay the frame's. Each is a structure of a
// type of its own, handed whole: no member can be wired to the wrong one.
struct SurveyFrameRefs {
    project::ProjectFrameData& data;
    // The open project's paths and coordinate parameters.
    const project::OpenProjectData& project;
    // The writer of the project's settings, record and point files.
    project::CSurveyFileSave& files;
    shell::InstrumentPorts& ports;
    shell::SurveyFrameState& state;
};

// Window services of the frame.
class SurveyHost {
public:
    virtual ~SurveyHost() = default;
    // One line in the message log.
    virtual void Prompt(std::string_view text, int level);
    // A message box with an OK button.
    virtual void MessageBox(std::string_view text, std::string_view caption) {}
    // Pane 2 of the status bar, repainted at once.
    virtual void SetStatusPane(std::string_view text) {}
    // The survey flags changed: the commands' enabling follows.
    virtual void SurveyStateChanged() {}
    // The GPS1 receiver's data stopped: the live panels no longer show its last fix and depth as
    // current.
    virtual void LiveDataLost() {}
    // The vessel has no current position: the GPS1 receiver has been silent too long.
    virtual void VesselPositionLost() {}
    // The fix mark of a survey point for the echo-sounder control program.
    virtual void SendMarkToSounderApp(std::string_view mark) {}
    // A chart-view command (automatic line change) to the chart view, when there is one.
    virtual void SendViewCommand(int command) {}
    // The measured-points window while it is open, else none.
    virtual platform::HWND PointScanWindow() { return {}; }
};

// The line settings of one instrument port, as the project keeps them.
struct PortLine {
    int port, baud, parity, bytes, stop, dtr, rts;
};
#define ACQ_PORT_LINE(s, p) \
    PortLine { s.n##p##Port, s.n##p##Bandrate, s.n##p##Parity, s.n##p##Bytesize, s.n##p##Stopbit, s.n##p##DTR, s.n##p##RTS }

// Pause between the pressure sensor's set-up commands.
inline constexpr int kPressureCommandGapMs = 100;

// Grid position of the last survey point of a receiver.
struct LastSurveyPoint {
    std::string strName;
    double x = 0, y = 0, h = 0;
    GpsTimeOfDay time;
    int nYear = 0, nMonth = 0, nDay = 0;
    int bValid = 0;
};

// The previous GPS1 fix, as speed and heading from displacement need it.
struct PreviousFix {
    double x = 0, y = 0, h = 0;
    GpsTimeOfDay time;
    int nYear = 0, nMonth = 0, nDay = 0;
    int bValid = 0;
};

struct CalendarDate {
    int nYear = 0, nMonth = 0, nDay = 0;
};

// A port's refusal to open as a message box says it: the text, then why the device could not be
// opened (missing, in use, no rights), when the port knows.
std::string PortRefusal(std::string_view text, const CCommunication& port);

// Sounder types that give a high- and a low-frequency depth.
bool IsDualFrequencySounder(int type);
// Sounder types whose main record file is the high-frequency one ("-H.org").
bool NamesHighFrequencyFile(int type);

// The satellite counts as the live display shows them, up to the highest system present (0 GPS,
// 1 GLONASS, 2 BeiDou): "g", "g+r(GPS+GLO)" or "g+r+b(GP+GL+BD)"; empty when none is (-1).
FormattedText SatelliteCountText(int highestSystem, int gps, int glonass, int beidou);

// A date and a time of day cut to whole seconds, on one continuous scale of seconds.
long long InstantSeconds(int year, int month, int day, const GpsTimeOfDay& time);

class CSurveyAcquisition : public platform::MessageReceiver {
public:
    CSurveyAcquisition(SurveyFrameRefs frame, SurveyHost& host);
    ~CSurveyAcquisition() override;

    // The deliveries of every instrument port the survey opens come here.
    platform::LRESULT onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam) override;

    // A port's device went away or came back (WM_PORT_STATE): said in the message log; a lost GPS1
    // receiver also no longer counts as receiving.
    platform::LRESULT OnPortState(platform::WPARAM which, platform::LPARAM state);

    // ---- the GPS1 pipeline
    platform::LRESULT OnGps1Data(platform::WPARAM wParam, platform::LPARAM lParam);
    // One decoded sentence (line mode): what it brings into the fix; true when a position.
    bool TakeSentence(int kind, std::string_view line);
    // One byte of a binary format; true when it completed a message with a position.
    bool TakeByte(unsigned char byte);
    // Conversion, reduction, recording, smoothing and broadcast after every message.
    void CompleteFix(bool positionTaken);
    void ResetPositionData();
    // The depth state as before the sounder's first depth: no current depth, no samples waiting.
    void ForgetDepth();
    void UpdateVisibleSatellites();
    void UpdateGpsInfoValues();
    // The guidance of a fix processed in full: stake-out or line guidance to the panels, with the
    // channel entry and exit of the automatic line change around it.
    void RunGuidance(int recorded);
    // ---- line selection and the automatic line change
    // F1: the chart waits for a line to be clicked (automatic selection off until it stops waiting).
    void OnSelectLine();
    // The chart's tool changed: automatic selection is on again once it no longer waits for a line
    // (the settings file is written only when that changes the setting).
    void OnChartModeChanged(int mode);
    // The line-lock dialog confirmed: automatic selection with the typed distance (read like atof),
    // or manual selection (the distance is not taken). chartMode is the chart's current tool.
    void ApplyLineLockDialog(bool automatic, std::string_view distanceText, int chartMode);
    // The automatic line change on or off; saved with the project settings.
    void OnAutoLineChange();
    // The project's line-lock settings file, when it has one.
    void ReadLineLockSettings(const std::filesystem::path& projectFolder);
    // A project was opened or created: the automatic line change as its settings keep it, without
    // the boundaries of the chart before (the chart's channel set-up finds them again).
    void TakeAutoLineChangeFromProject();
    // The channel boundaries found by the chart's set-up (copied); with fewer than two the automatic
    // line change is switched off with a warning.
    void SetChannelBoundaries(std::vector<XY> first, std::vector<XY> second, double width, int found);

    // ---- the GPS2 intake: the second receiver's own fix, in the grid and reduced to its survey
    // point with the GPS1 heading, recorded on its own when it is not recorded in step with GPS1
    platform::LRESULT OnGps2Data(platform::WPARAM wParam, platform::LPARAM lParam);
    bool TakeGps2Sentence(int kind, std::string_view line);
    bool TakeGps2Byte(unsigned char byte);
    void CompleteGps2Fix();
    // For the second receiver's display rows: a GPS2 position was taken since the position reset.
    bool HasGps2Position() const { return m_bGps2PositionValid != 0; }
    // The second receiver's positions are arriving: one was taken and the watchdog has not yet
    // found the receiver silent.
    bool Gps2Delivering() const { return HasGps2Position() && m_nGps2NoDataSec <= kReceiverSilentTicks; }

    // ---- auxiliary sensors
    int OpenCompassPort();
    platform::LRESULT OnCompassData(platform::WPARAM wParam, platform::LPARAM lParam);
    // The four set-up commands go out 100 ms apart from a timer: the window keeps working meanwhile.
    void OpenPressurePort();
    platform::LRESULT OnPressureData(platform::WPARAM wParam, platform::LPARAM lParam);
    void OpenTiltPort();
    platform::LRESULT OnTiltData(platform::WPARAM wParam, platform::LPARAM lParam);
    // The fix-mark output to the echo sounder; true when open.
    bool OpenMarkOutputPort();

    // ---- kinematics and intervals
    double GetCurrentSpeed();
    double GetCurrentHeading();
    int IsGps1RecordDue() const;
    int IsGps2RecordDue() const;

    // ---- quality
    int CheckGps1Quality();
    int CheckGps2Quality() const;
    static int CheckRecordFields(const project::OrgFileStruct& record);

    // ---- recording
    int BuildGps1Record();
    int BuildGps2Record(int inStep);
    void RecordSurveyPoint(int* recorded);
    // The GPS2 record: with inStep set it takes GPS1's decision and point name.
    void RecordGps2Point(int* recorded, int gps1Decision, int inStep);
    void StartNewRecordFile();
    // The channels' enabled flags in the multi-channel store follow the project's channel layout;
    // the chart view, the live data panel and the depth-trace panel are told the layout changed.
    void UpdateChannelFlags();
    // The colour of layout entry n (1-based); 0 outside the layout.
    int GetChannelColor(int n) const;
    std::string FormatUserOutput(project::OrgFileStruct record) const;
    static bool ReadOrgFileTime(const std::filesystem::path& path, CalendarDate* date, GpsTimeOfDay* time);

    // ---- ports and set-up
    int OpenGps1Port(int mode);
    int OpenGps2Port();
    static void SendDiffFormatCommand(int type, int format, unsigned char* buffer, int* length);
    // The formats chosen in the rover differential-format dialog: stored, sent to the receivers and
    // saved with the project settings.
    void ApplyDiffFormats(int gps1Format, int gps2Format);
    void OnBeaconAutoMode();
    // The guard in front of the beacon receiver dialog, which opens the GPS1 port itself: false,
    // after telling the user, while the survey holds that port.
    bool MayShowBeaconStations();
    void OnNetConnect();
    void OnNetDisconnect();

    // ---- survey control
    void OnConnect();
    void OnStartSurvey();
    void OnPauseSurvey();
    void OnStopSurvey();
    void OnStopRecord();
    void OnTimer(int id);
    bool IsCommandEnabled(int id) const;

    // How the script pauses of the receiver set-up wait (tests make them instant).
    void SetScriptSleep(devices::ScriptSleep sleep) { m_sleep = std::move(sleep); }
    // The clock that times the sounder's depths (tests step it by hand).
    using SteadyClock = std::function<DepthRhythm::Clock::time_point()>;
    void SetSteadyClock(SteadyClock now) { m_now = std::move(now); }
    // A depth arrived from the sounder (the depth intake's common update).
    void NoteDepthArrived();
    // A fix's depth: the sounder's latest depth is let go of when its rhythm says it is no longer
    // current, so the fix is recorded as one without a depth.
    void DropStaleDepth();

    // ---- state (the names of the frame's members they stand for)
    OutGpsData m_CurrentFix;
    OutGpsData m_Gps2Fix;
    CalendarDate m_CurrentDate;
    PreviousFix m_PrevFix;
    LastSurveyPoint m_LastGps1Point;
    LastSurveyPoint m_LastGps2Point;
    project::OrgFileStruct m_Gps1Record;
    project::OrgFileStruct m_Gps2Record;
    std::filesystem::path m_strRecordFile;
    std::filesystem::path m_strRecordFile2;
    int m_bNewRecordFile = 0;
    int m_bConnectOnly = 0;
    int m_bGps2Surveying = 0;
    int m_nGps1NoDataSec = 0;
    int m_nGps2NoDataSec = 0;
    int m_nSounderNoDataSec = 0;
    // Watchdog ticks since the last depth; at kSounderSilentTicks the depth no longer belongs to
    // the survey points.
    int m_nTicksSinceDepth = kSounderSilentTicks;
    DepthRhythm m_DepthRhythm;
    int m_bGps1SinceDepth = 0;
    int m_nSounderBytes = 0;
    int m_bMultiGsa = 0;
    int m_nOutOfRangeSentences = 0; // GPS1 sentences with an impossible value, this survey
    int m_bBaseInfoReceived = 0;
    int m_bBaseReported = 0;
    int m_bReportBaseInfo = 1;
    int m_bBeaconAutoMode = 0;
    int m_bAutoLineChange = 0;
    int m_bOnSurveyLine = 0;
    int m_nAnnouncedSounderType = -1; // the sounder kind the echo-sounder program announced
    double m_dLastHeading = 0, m_dLastSpeed = 0;
    devices::CompassRecord m_CompassRecord; // the heading sensor's last record
    double m_dTiltAngle = 0;                // the inclinometer's last angle, degrees as measured
    int m_nSbasQueries = 0;                 // GPS2 sentences until the next SBAS query; -1 answered
    // The receivers' devices on trial after they came back (another device may have their path).
    platform::ReopenTrial m_Gps1Trial;
    platform::ReopenTrial m_Gps2Trial;
    int m_bGps2PositionValid = 0;
    std::vector<OutGpsData> m_arrHeadingWindow;
    std::vector<OutGpsData> m_arrPositionWindow;
    int m_bHeadingPrimed = 0, m_bPositionPrimed = 0;
    double m_dHeadingMean = 0, m_dSmoothX = 0, m_dSmoothY = 0;
    // The point counters are the frame's, which the project settings file keeps between runs.
    int& m_nGPS1PotNum;
    int& m_nGPS2PotNum;
    // The frame's guidance records sent to the panels, the panels' windows, the channel.
    shell::StakeoutInfo& m_Stakeout;
    shell::LineLockInfo& m_LineLock;
    platform::HWND& m_hStakeoutPane;
    platform::HWND& m_hNavPane;
    CChannelWatch m_Channel;
    std::string m_strPointNameBase;
    int m_nPointNameCount = 0;

    CGpsData m_gps1Text;
    CGpsBinaryData m_gps1Binary;
    CGpsBestposbData m_gps1Bestposb;
    CGpsCSIData m_gps1Csi;
    CGpsCompassData m_gps1Compass;
    CGpsData m_gps2Text;
    CGpsBinaryData m_gps2Binary;
    CGpsBestposbData m_gps2Bestposb;
    CGpsCSIData m_gps2Csi;
    CGpsCompassData m_gps2Compass;
    devices::CCompassData m_compassData;
    devices::CTiltFrameAssembler m_tiltFrames;
    CDeviceTables m_DeviceTables;
    CConvert m_Converter;
    CConvert m_HeadingConverter; // the dual-antenna heading's working converter
    CSocketClient m_SocketClient;
    QTimer m_watchdog;
    QTimer m_pressureCommands;

private:
    project::ProjectSettings& settings() { return m_frame.data.m_ProjectSettings; }
    const project::ProjectSettings& settings() const { return m_frame.data.m_ProjectSettings; }
    void setLive(std::string_view title, std::string_view value);
    void setLiveF(std::string_view title, const char* format, double value);
    void setLiveI(std::string_view title, const char* format, int value);
    const std::string* live(std::string_view title) const;
    void loadProjection();
    // A live-value key of the second receiver: the row title followed by "2".
    static std::string key2(std::string_view title);
    static std::string liveKey(std::string_view title, bool second)
    {
        return second ? key2(title) : std::string(title);
    }
    void showPdop(const OutGpsData& f, bool second);
    void showDops(const OutGpsData& f, bool second);
    void showUsedSatellites();
    // What one block brings into a receiver's fix; `second` writes the GPS2 rows.
    void takeGga(OutGpsData& f, const GpsGgaData& gga, bool stationId, bool second);
    void takeGgk(OutGpsData& f, const GpsGgkData& ggk, bool second);
    void takeGll(OutGpsData& f, const GpsGllData& gll);
    void takeReceiverDate(OutGpsData& f, int year, int month, int day, const GpsTimeOfDay& utc);
    void takeGsa(OutGpsData& f, const GpsGsaData& gsa);
    void showBeaconStatus(const GpsBeaconStatus& status);
    void takeBaseLog(int kind, const GpsReceiveData& r);
    void takeGst(OutGpsData& f, const GpsGstData& gst, bool second);
    // A BESTPOS log into a receiver's fix; `rule` chooses the differential text of its status.
    void takeBestpos(OutGpsData& f, const GpsBestposData& best, bool withUndulation, bool second,
                     std::string_view (*rule)(int));
    void takeBinaryFixMode(OutGpsData& f, int fixMode, int format, bool second);
    void takeBinaryBestpos(OutGpsData& f, const GpsBestposData& best, bool second);
    bool takeCompassBinary(OutGpsData& f, GpsReceiveData& r, bool second);
    void takeCsiFix(OutGpsData& f, const GpsBinaryFixData& b, bool second);
    void takeGps2CmcFix();
    // A receiver of text sentences as the shared sentence consumer sees it: its decoder's record,
    // its fix, its data format and whether it is GPS2.
    struct TextReceiver {
        const GpsReceiveData& data;
        OutGpsData& fix;
        int format;
        bool second;
    };
    TextReceiver gps1TextReceiver();
    TextReceiver gps2TextReceiver();
    // One decoded sentence of either receiver: what it brings into that receiver's fix; true when a
    // position.
    bool takeTextSentence(const TextReceiver& rx, int kind, std::string_view line);
    bool takeTextRmc(const TextReceiver& rx);
    void takeTextGsa(const TextReceiver& rx, bool perSystem);
    void takeTextSatellites(const TextReceiver& rx, bool gpsGroup);
    void takeTextZda(const TextReceiver& rx);
    void takeTextBase(const TextReceiver& rx, int kind);
    void takeRefStation(OutGpsData& f, const GpsRefStationData& ref, bool second, double* lat, double* lon,
                        double* h);
    void sendSbasQuery(int kind);
    // The receiver's antenna in the project grid: projection-only coordinates, the grid position
    // after the datum chain and height fitting, less the antenna height.
    void gridPosition(OutGpsData& f, double antennaHeight);
    void takeBaseJ(const GpsBaseValuesData& base);
    void takeBaseP(const GpsBasePositionData& base);
    void takeBaseE(const GpsRefStationData& ref);
    void storeBase(double lat, double lon, double height);
    void reportBase(double lat, double lon, double height, bool withDistance, int moved);
    double baseDistance(double lat, double lon, double height) const;
    void forwardGgaToServer(std::string_view line);
    void setStatusText(int lParam);
    // The beacon receiver's SBAS satellite reply, shown as it comes; true when the line was one.
    bool showSatelliteReply(std::string_view line, bool second = false);
    void noteOutOfRange(std::string_view line);
    // The receiver ports' trials of a device that came back: a valid fix ends one, and a device
    // that gave none for the silence time is let go of and looked for again.
    platform::ReopenTrial* trialOf(platform::UINT message);
    void receiverDataValid(platform::UINT message);
    void tickReopenTrials();
    void recordFixDate(OutGpsData& f);
    void reduceToSurveyPoint();
    bool smoothAndBroadcast(int recorded);
    void writeRecordFiles(bool surveyPoint, bool betweenLines);
    void writeChannelRecords();
    bool nameChannelFiles();
    std::filesystem::path recordBaseName() const;
    void chooseRecordFile();
    void registerNewRecordFile();
    bool sendScriptLine(CCommunication& port, std::string_view line, int limit);
    // Opens an instrument port delivering to this survey with `message`; on failure the port's
    // reason (missing device, in use, no rights: the user must join the dialout group) goes to the
    // message log.
    bool openInstrumentPort(CCommunication& port, platform::UINT message, bool lineMode, const PortLine& line);
    void sendModelScript(CCommunication& port, const GPSDevice& model, int type, int frequency);
    void sendNextPressureCommand();
    bool openAuxPort(CCommunication& port, int use, int portNo, int baud, int parity, int bytes, int stop);
    void autoLineChange();
    void openSurveySensors();
    // The port's opening said in the message log, when it is open.
    void announceIfOpen(const CCommunication& port, std::string_view text);
    // Closes a port when open; true when it is closed afterwards.
    bool closePort(CCommunication& port);
    void enterChannel();
    void updateGps2InfoValues();
    void setPositionRows(const OutGpsData& fix, int format, std::string_view suffix, const char* timeFormat);
    void sendNavInfo(int recorded);
    bool writeLineLockSettings();
    void noteIncompleteRecord();
    void fixDate(const OutGpsData& fix, int& year, int& month, int& day) const;
    // What a receiver's records carry of its settings.
    struct ReceiverRecordSettings {
        double antennaHeight;
        int condition, mode, time;
        double distance;
        double offsets[6]; // antenna x, y, h, then survey point x, y, h
    };
    void noteRecordStem(bool gps2);
    void fillFixColumns(project::OrgFileStruct& r, const OutGpsData& fix, int format, std::string_view suffix);
    void fillSettingColumns(project::OrgFileStruct& r, const ReceiverRecordSettings& c);

    SurveyFrameRefs m_frame;
    SurveyHost& m_host;
    devices::ScriptSleep m_sleep = devices::sleepMilliseconds;
    SteadyClock m_now = DepthRhythm::Clock::now;
    int m_bHaveReceiverDate = 0;
    // The receiver's last dated instant (UTC) and the computer's clock when it came: the receiver's
    // time now is reckoned from them, so a fix without a date of its own takes the day it falls on.
    std::time_t m_tReceiverDated = 0;
    std::time_t m_tReceiverDatedAt = 0;
    int m_bNetSendFailed = 0;
    int m_bIncompleteNoted = 0;
    int m_bOutOfRangeNoted = 0;
    int m_nPressureStep = 0;
};

} // namespace acquisition
