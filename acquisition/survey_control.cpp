// Survey control (connect, start, pause, stop, the no-data watchdog) and the receiver ports with
// their set-up commands.
#include "acquisition/survey_acquisition.h"

#include <cstdio>

#include "acquisition/fix_tables.h"
#include "acquisition/formatted_text.h"
#include "acquisition/string_table.h"
#include "chart/view_commands.h"
#include "platform/message_ids.h"
#include "project/project_session.h"

namespace acquisition {

namespace {

using namespace kestrova::strings;
using fix_tables::IsBinaryFormat;

// The rate command of the first built-in receiver model, by the output-rate setting.
std::string_view rateCommand(int frequency)
{
    // The settings are matched by range, not by exact value: 10 fails the tests for 3 and 7 and
    // takes the command under 15. Zero and negative settings fall into the first range.
    if (frequency <= 3)
        return "HEX:02 00 64 11 00 00 00 03 00 01 00 07 08 06 00 03 00 00 00 00 00 91 03 ";
    if (frequency <= 7)
        return "HEX:02 00 64 11 00 00 00 03 00 01 00 07 08 06 00 02 00 00 00 00 00 90 03 ";
    if (frequency <= 15)
        return "HEX:02 00 64 11 00 00 00 03 00 01 00 07 08 06 00 01 00 00 00 00 00 8F 03 ";
    if (frequency <= 20)
        return "HEX:02 00 64 11 00 00 00 03 00 01 00 07 08 06 00 0D 00 00 00 00 00 9B 03 ";
    return "HEX:00 00 00 03 00 01 00 07 08 06 00 0D 00 00 00 00 00 ";
}

// The name a port goes by in the message log, by the message it delivers with.
std::string_view portName(platform::UINT message)
{
    namespace m = platform::msg;
    // The view may be handed to FormatText only after a copy into a std::string, because a
    // string_view promises no terminating zero. A message without an entry still gets a generic
    // name, so a log line can be built for it.
    switch (message) {
    case m::WM_PORT_GPS1: return "GPS1";
    case m::WM_PORT_GPS2: return "GPS2";
    case m::WM_PORT_COMPASS: return "电罗经";
    case m::WM_PORT_PRESSURE: return "压力传感器";
    case m::WM_PORT_TILT: return "倾斜仪";
    case m::WM_PORT_MARKOUT: return "打标输出";
    default: return "串口";
    }
}

// Maps a delivery message to its instrument port, with null for a message that has none. The two
// receiver messages must stay in step with trialOf: receiverDataValid and tickReopenTrials use the
// port found here without a null test.
CCommunication* portOf(shell::InstrumentPorts& ports, platform::UINT message)
{
    namespace m = platform::msg;
    switch (message) {
    case m::WM_PORT_GPS1: return &ports.m_portGps1;
    case m::WM_PORT_GPS2: return &ports.m_portGps2;
    case m::WM_PORT_COMPASS: return &ports.m_portCompass;
    case m::WM_PORT_PRESSURE: return &ports.m_portPressure;
    case m::WM_PORT_TILT: return &ports.m_portInclinometer;
    case m::WM_PORT_MARKOUT: return &ports.m_portMarkOut;
    default: return nullptr;
    }
}

// The COMn map as the user last saved it: a corrected entry counts from the next Connect or Start,
// without a restart.
void readPortMap()
{
    platform::SerialPortMap::instance().load(platform::SerialPortMap::userFile());
}

} // namespace

// Builds the text for a message box: the caller's sentence, then on a new line the port's own
// reason if it left one. Without a reason the text stays as it came, with no empty second line.
std::string PortRefusal(std::string_view text, const CCommunication& port)
{
    std::string message(text);
    if (!port.LastOpenError().empty())
        message.append("\n").append(port.LastOpenError());
    return message;
}

// Handles a port's report that its device has gone or come back, while the port's thread lives on
// through the loss. It logs the change and, for a receiver that came back, starts a trial that
// valid data must pass. tickReopenTrials and receiverDataValid carry that trial on.
platform::LRESULT CSurveyAcquisition::OnPortState(platform::WPARAM which, platform::LPARAM state)
{
    // The first parameter carries the message the port delivers with, not an index, and that
    // message is the key for portOf, trialOf and portName.
    const auto message = static_cast<platform::UINT>(which);
    const CCommunication* port = portOf(m_frame.ports, message);
    // A state that no longer holds (the port was closed or reopened meanwhile) is not reported.
    if (!port || !port->IsThreadAlive())
        return 0;
    // Any state other than kPortLost is treated as the device being back.
    const bool lost = state == CCommunication::kPortLost;
    platform::ReopenTrial* trial = trialOf(message);
    // After a failed trial the port keeps looking: what it opens is said once valid data comes.
    const bool looking = trial && trial->failed();
    // This must come after failed() has been read, so that the choice between logging and silence
    // rests on the trial as it stood when the report arrived.
    if (trial && !lost)
        trial->start();
    const std::string name(portName(message));
    if (!looking)
        m_host.Prompt(FormatText(lost ? text::kPortDeviceLost : text::kPortDeviceBack, name.c_str(),
                                 port->DevicePath().c_str()),
                      lost ? 2 : 1);
    // A lost GPS1 device makes the current fix stale at once, without waiting for the watchdog's
    // silence limit. This runs even when the log line was held back, since the state must be right
    // whether or not the user is told.
    if (lost && message == platform::msg::WM_PORT_GPS1) {
        m_CurrentFix.bReceiving = 0;
        m_host.LiveDataLost();
    }
    return 0;
}

// Trials exist for the two receivers alone. For other messages the result is null, which
// OnPortState and receiverDataValid test for; tickReopenTrials may dereference it directly because
// it passes just these two messages.
platform::ReopenTrial* CSurveyAcquisition::trialOf(platform::UINT message)
{
    switch (message) {
    case platform::msg::WM_PORT_GPS1: return &m_Gps1Trial;
    case platform::msg::WM_PORT_GPS2: return &m_Gps2Trial;
    default: return nullptr;
    }
}

// Takes note that a receiver delivered valid data. If that completes a trial, the "device back"
// line is logged here, which covers the case where OnPortState kept silent after an earlier
// failure.
void CSurveyAcquisition::receiverDataValid(platform::UINT message)
{
    platform::ReopenTrial* trial = trialOf(message);
    if (!trial || !trial->passed())
        return;
    const CCommunication* port = portOf(m_frame.ports, message);
    m_host.Prompt(FormatText(text::kPortDeviceBack, std::string(portName(message)).c_str(),
                             port->DevicePath().c_str()),
                  1);
}

// Runs on each watchdog tick and ends the trial of a reopened receiver that has stayed without
// valid data up to the silence limit. The port is then told to look for another device, and the
// user is warned about the one that was opened.
void CSurveyAcquisition::tickReopenTrials()
{
    for (const platform::UINT message : {platform::msg::WM_PORT_GPS1, platform::msg::WM_PORT_GPS2}) {
        platform::ReopenTrial& trial = *trialOf(message);
        if (!trial.failsAt(kReceiverSilentTicks))
            continue;
        CCommunication& port = *portOf(m_frame.ports, message);
        // If the port will not look again, the trial is dropped, so it does not stay in the failed
        // state that would silence later reports in OnPortState.
        if (!port.LookAgain()) {
            trial.reset();
            continue;
        }
        m_host.Prompt(FormatText(text::kPortDeviceNotTheReceiver, std::string(portName(message)).c_str(),
                                 port.DevicePath().c_str()),
                      2);
    }
}

// Turns one script line into bytes and writes them in a single call. A positive limit cuts the
// tail without notice: with a limit of 100, a line of 130 bytes loses its last 30. A limit of 0
// means no cut.
bool CSurveyAcquisition::sendScriptLine(CCommunication& port, std::string_view line, int limit)
{
    unsigned char bytes[devices::kScriptBufferSize];
    int count = 0;
    PrepareScriptLine(line, bytes, sizeof bytes, count, m_sleep);
    if (limit > 0 && count > limit)
        count = limit;
    // A line that yields no bytes counts as success, so false means that a write was tried and
    // failed.
    return count <= 0 || port.WriteBuffer(bytes, count);
}

// Sets line mode, owner and line settings before opening, so that the port starts with its final
// configuration and its data has a window to go to. On failure the port's reason goes to the log
// and false is returned; showing a message box is left to the caller.
bool CSurveyAcquisition::openInstrumentPort(CCommunication& port, platform::UINT message, bool lineMode,
                                            const PortLine& line)
{
    port.SetLineMode(lineMode);
    port.SetOwner(hwnd(), message);
    port.SetPortSettings(line.port, line.baud, line.parity, line.bytes, line.stop, line.dtr != 0, line.rts != 0);
    if (port.OpenPort())
        return true;
    if (!port.LastOpenError().empty())
        m_host.Prompt(port.LastOpenError(), 2);
    return false;
}

// The receiver model's set-up lines in their order; the first built-in model also gets its rate.
void CSurveyAcquisition::sendModelScript(CCommunication& port, const GPSDevice& model, int type, int frequency)
{
    // The results of the writes are not looked at, so one failed line does not keep the following
    // ones from being sent.
    for (const std::string& line : model.arrCommand)
        sendScriptLine(port, line, devices::kMaxScriptWrite);
    if (type == 0) {
        // The pause separates the model's set-up lines from the rate command. The rate command is
        // then sent with limit 0, so it is not cut at kMaxScriptWrite as the lines above are.
        m_sleep(200);
        sendScriptLine(port, rateCommand(frequency), 0);
    }
}

// Opens the main receiver and returns 1 when its port is open, 0 when the model is invalid or the
// port refuses. A port that is already open is left as it is: no new settings, no set-up script,
// and mode is not stored.
int CSurveyAcquisition::OpenGps1Port(int mode)
{
    const auto& s = settings();
    const GPSDevice* model = m_DeviceTables.GpsDeviceAt(s.nGPS1Type);
    // The negative test is needed besides the null test, because type is also compared and passed
    // on by value further down; a model is accepted just when both hold.
    if (!model || s.nGPS1Type < 0) {
        m_host.Prompt(text::kGps1ModelInvalid, 2);
        return 0;
    }
    CCommunication& port = m_frame.ports.m_portGps1;
    if (port.IsThreadAlive())
        return 1;
    // Set before the attempt to open, so it remains set even if the port refuses.
    m_bNewRecordFile = 1;
    // Line mode is on for text formats and off for binary ones, whose bytes cannot be split at
    // line ends.
    if (!openInstrumentPort(port, platform::msg::WM_PORT_GPS1, !IsBinaryFormat(s.nGPS1Format), ACQ_PORT_LINE(s, Gps1))) {
        m_host.MessageBox(PortRefusal(k61511, port), text::kCaption);
        return 0;
    }
    sendModelScript(port, *model, s.nGPS1Type, s.nGPS1Frequency);
    m_frame.state.m_nFixDialogMode = mode;
    return 1;
}

// Tells the free function that the buffer holds 500 bytes, so a caller must supply at least that
// much. The leading :: is required because this member hides the free function of the same name.
void CSurveyAcquisition::SendDiffFormatCommand(int type, int format, unsigned char* buffer, int* length)
{
    ::SendDiffFormatCommand(type, format, buffer, 500, *length);
}

// Stores the chosen correction formats, sends the matching commands to the receivers and saves the
// settings with the project. The GPS2 format is stored only while GPS2 is in use; otherwise
// gps2Format is ignored.
void CSurveyAcquisition::ApplyDiffFormats(int gps1Format, int gps2Format)
{
    auto& s = settings();
    unsigned char bytes[devices::kScriptBufferSize];
    int count = 0;
    // Written whether or not the port is open: a closed port drops them.
    s.nGPS1DifFormat = gps1Format;
    SendDiffFormatCommand(s.nGPS1Type, s.nGPS1DifFormat, bytes, &count);
    if (count > 0)
        m_frame.ports.m_portGps1.WriteBuffer(bytes, count);
    if (s.nGPS2Use) {
        s.nGPS2DifFormat = gps2Format;
        // The buffer and count are shared with GPS1. Without this reset, a GPS2 type that produces
        // no command could leave the old count standing and send GPS1's bytes to GPS2.
        count = 0;
        SendDiffFormatCommand(s.nGPS2Type, s.nGPS2DifFormat, bytes, &count);
        if (count > 0)
            m_frame.ports.m_portGps2.WriteBuffer(bytes, count);
    }
    // With no project open the new formats live in memory alone, as there is no project file to
    // write them to.
    if (!m_frame.data.m_szProjectFolder.empty())
        m_frame.files.WriteProjectSettings(m_frame.data.m_szProjectFolder, m_frame.project.m_szProjectFileName, s);
}

// Answers whether the station list may be opened, and tells the user when it may not. An open GPS1
// port is the one reason for refusal.
bool CSurveyAcquisition::MayShowBeaconStations()
{
    if (!m_frame.ports.m_portGps1.IsThreadAlive())
        return true;
    m_host.MessageBox(text::kBeaconGps1Connected, text::kInfoCaption);
    return false;
}

// Flips the beacon mode from the flag kept here, not from an answer of the receiver, and ignores
// the request outside a running survey.
void CSurveyAcquisition::OnBeaconAutoMode()
{
    if (!m_frame.state.m_bSurveying)
        return;
    m_bBeaconAutoMode = !m_bBeaconAutoMode;
    if (m_bBeaconAutoMode) {
        m_frame.ports.m_portGps1.SendCommand("BRAXE,AUTO,ON\r\n");
    } else {
        m_frame.ports.m_portGps1.SendCommand("BRAXE,OEM\r\n");
        m_frame.ports.m_portGps1.SendCommand("BRAXE,AUTO,OFF");
    }
}

void CSurveyAcquisition::OnNetConnect()
{
    const auto& s = settings();
    if (m_SocketClient.IsConnected()) {
        m_host.Prompt(text::kNetAlreadyConnected, 1);
        return;
    }
    if (m_SocketClient.ConnectServer(s.strIP, s.lport)) {
        // The rover ID line goes out first on a new connection, before the failure flag is
        // cleared.
        m_SocketClient.SendText(FormatText("BRAXE,ROVE,%s,PC,\r\n", s.strRoverID.c_str()));
        m_bNetSendFailed = 0;
        m_host.Prompt(text::kNetConnected, 1);
    }
}

void CSurveyAcquisition::OnNetDisconnect()
{
    if (m_SocketClient.IsConnected()) {
        m_host.Prompt(m_SocketClient.Disconnect() ? text::kNetDisconnected : text::kNetDisconnectFailed, 1);
    } else {
        m_host.Prompt(text::kNetAlreadyDisconnected, 1);
    }
}

// Opens one of the two extra ports, for forwarding and for the user string. True means the port is
// open, whether from before or just now; false means it is switched off or was refused. OnConnect
// and OnStartSurvey ignore the result, so a refusal here does not hold up the survey.
bool CSurveyAcquisition::openAuxPort(CCommunication& port, int use, int portNo, int baud, int parity, int bytes,
                                     int stop)
{
    if (!use)
        return false;
    // The last two arguments are DTR on and RTS off, fixed here rather than taken from the
    // settings. They are applied before the test for an open port, so an open port receives the
    // current settings too.
    port.SetPortSettings(portNo, baud, parity, bytes, stop, true, false);
    if (port.IsThreadAlive())
        return true;
    // An empty owner and kNoDelivery mean that no window message is tied to this port, which is
    // why portOf has no entry for it.
    port.SetOwner({}, platform::msg::kNoDelivery);
    if (port.OpenPort()) {
        m_host.Prompt(k61502, 1);
        return true;
    }
    m_host.MessageBox(k61503, text::kCaption);
    return false;
}

void CSurveyAcquisition::autoLineChange()
{
    auto& s = settings();
    if (!s.bAutoChangeChannel)
        return;
    // With bAutoStart set, the change works once: the setting is cleared here, the view command
    // below still goes out, and the next Connect or Start returns at the test above.
    if (s.bAutoStart) {
        s.bAutoChangeChannel = 0;
        m_bAutoLineChange = 0;
    }
    m_host.SendViewCommand(chart::view_commands::vc::kAutoLineChange);
}

// Opens the ports without starting a survey. GPS1 is essential: if it fails, nothing else is
// opened and the state flags stay as they were. The other ports are optional, and a failure among
// them does not undo the connection.
void CSurveyAcquisition::OnConnect()
{
    const auto& s = settings();
    m_bConnectOnly = 1;
    autoLineChange();
    readPortMap();
    if (!OpenGps1Port(0))
        return;
    m_frame.state.m_bConnected = 1;
    m_frame.state.m_bPortsRequested = 1;
    m_host.Prompt(k61501, 1);
    openAuxPort(m_frame.ports.m_portGpsForward, s.nOtherUse, s.nOtherPort, s.nOtherBandrate, s.nOtherParity,
                s.nOtherBytesize, s.nOtherStopbit);
    openAuxPort(m_frame.ports.m_portUserString, s.nUseDefStrUse, s.nUseDefStrPort, s.nUseDefStrBandrate,
                s.nUseDefStrParity, s.nUseDefStrBytesize, s.nUseDefStrStopbit);
    if (s.nGPS2Use && OpenGps2Port())
        m_host.Prompt(k61504, 1);
    // A sounder type that was announced, shown by a value of 0 or more, overrides the configured
    // one. The write goes through settings() because s is a const reference to the same data.
    if (m_nAnnouncedSounderType >= 0)
        settings().nSounderType = m_nAnnouncedSounderType;
    if (s.nCompassUse) {
        OpenCompassPort();
        announceIfOpen(m_frame.ports.m_portCompass, k61506);
    }
    if (s.nSlopeUse)
        OpenTiltPort();
    if (s.nMiniLPSUse) {
        OpenPressurePort();
        announceIfOpen(m_frame.ports.m_portPressure, text::kPressureOpened);
    }
    m_watchdog.start();
    // Silence is counted from this moment; counts left from an earlier session would make the
    // watchdog warn too soon. The trials are dropped for the same reason.
    m_nGps1NoDataSec = m_nGps2NoDataSec = m_nSounderNoDataSec = 0;
    m_Gps1Trial.reset();
    m_Gps2Trial.reset();
    m_host.SurveyStateChanged();
}

// Picks the record file for a new survey and moves the point counters on. nGPS1GetPtNameMode
// decides what happens when the name is taken: mode 1 appends to the existing file, other modes go
// on to a higher number.
void CSurveyAcquisition::chooseRecordFile()
{
    auto& s = settings();
    auto& c = s.SaveConfig;
    const auto& folder = m_frame.data.m_szDataFolder;
    const int type = s.nSounderType;
    bool appending = false;
    // The bound keeps a folder full of taken names from holding the program in an endless search.
    for (int guard = 0; guard < 100000; ++guard) {
        // In mode 1 the high-frequency name keeps its number, so a new start finds the same file
        // and appends to it. The other two branches raise the number before building a name.
        if (NamesHighFrequencyFile(type)) {
            if (c.nGPS1GetPtNameMode != 1)
                ++c.nGPS1PtNo;
            m_strRecordFile = project::HighFrequencyRecordFile(folder, c.strSaveFileName, c.nGPS1PtNo);
        } else if (type == kSounderBraxeMultiChannel) {
            ++c.nGPS1PtNo;
            for (int channel = 1; channel <= 8; ++channel) {
                m_strRecordFile = project::ChannelRecordFile(folder, c.strSaveFileName, c.nGPS1PtNo, channel);
                std::error_code ec;
                // Stops at the first channel file that exists, leaving its path in
                // m_strRecordFile. The test after the branches then sees a taken name and treats
                // the number as used.
                if (std::filesystem::exists(m_strRecordFile, ec))
                    break;
                m_frame.data.m_arrRecordFiles.push_back(m_strRecordFile);
            }
        } else {
            ++c.nGPS1PtNo;
            m_strRecordFile = project::Gps1RecordFile(folder, c.strSaveFileName, c.nGPS1PtNo);
        }
        std::error_code ec;
        // The error_code form does not throw; if the file system cannot answer, exists returns
        // false and the name is taken as free.
        if (!std::filesystem::exists(m_strRecordFile, ec))
            break;
        if (c.nGPS1GetPtNameMode == 1) {
            appending = true;
            break;
        }
        // This adds to the increment at the top of the loop: with the number at 4 and file 5
        // present, it becomes 6 here and 7 on the next pass.
        ++c.nGPS1PtNo;
    }
    if (!appending) {
        registerNewRecordFile();
    }
    if (c.nGPS1GetPtNameMode == 1) {
        if (!c.bUnlimitSave) {
            // With nSavePtCount at 3, successive starts count 1, 2, 3; the next one raises the
            // file number and returns the count to 0. The path chosen above is not rebuilt, so the
            // new number shows in the next name that is built.
            if (m_nGPS1PotNum < c.nSavePtCount) {
                ++m_nGPS1PotNum;
            } else {
                ++c.nGPS1PtNo;
                m_nGPS1PotNum = 0;
            }
        }
    } else {
        m_nGPS1PotNum = 0;
    }
    if (c.nGPS2GetPtNameMode == 1) {
        // Unlike GPS1 above, GPS2 keeps counting when saving is unlimited.
        if (c.bUnlimitSave) {
            ++m_nGPS2PotNum;
        } else if (m_nGPS2PotNum < c.nSavePtCount) {
            ++m_nGPS2PotNum;
        } else {
            ++c.nGPS2PtNo;
            m_nGPS2PotNum = 0;
        }
    } else {
        m_nGPS2PotNum = 0;
    }
}

// Start's ports after the receivers' outputs: GPS2, the sensors and the fix-mark output.
void CSurveyAcquisition::openSurveySensors()
{
    const auto& s = settings();
    // The test for a live port avoids a second opening and a second log line when Connect has
    // already opened GPS2.
    if (s.nGPS2Use && !m_frame.ports.m_portGps2.IsThreadAlive() && OpenGps2Port())
        m_host.Prompt(k61504, 1);
    // GPS2 records on its own whenever its port serves this survey, also when Connect opened it: a
    // survey started after Connect would otherwise never write its own GPS2 points.
    if (s.nGPS2Use && m_frame.ports.m_portGps2.IsThreadAlive())
        m_bGps2Surveying = 1;
    if (m_nAnnouncedSounderType >= 0)
        settings().nSounderType = m_nAnnouncedSounderType;
    if (s.nCompassUse && !m_frame.ports.m_portCompass.IsThreadAlive()) {
        OpenCompassPort();
        announceIfOpen(m_frame.ports.m_portCompass, k61506);
    }
    // The fix-mark output is opened by Start alone; Connect leaves it closed.
    if (s.nFixboxUse)
        OpenMarkOutputPort();
    if (s.nSlopeUse) {
        OpenTiltPort();
        announceIfOpen(m_frame.ports.m_portInclinometer, text::kTiltOpened);
    }
    if (s.nMiniLPSUse) {
        OpenPressurePort();
        announceIfOpen(m_frame.ports.m_portPressure, text::kPressureOpened);
    }
}

// Starts a survey or resumes a paused one. A resume only turns the flags back, since a pause
// leaves ports, watchdog and record file untouched. A fresh start opens what Connect has not
// opened yet, picks a record file and resets the watchdog counts. If GPS1 cannot be opened, it
// returns before a record file is chosen.
void CSurveyAcquisition::OnStartSurvey()
{
    // Records belong to a project's Data folder; without one they would land wherever the program
    // was started.
    if (m_frame.data.m_szProjectFolder.empty()) {
        m_host.MessageBox(project::kNoProjectMessage, text::kCaption);
        return;
    }
    const auto& s = settings();
    m_bConnectOnly = 0;
    autoLineChange();
    if (m_frame.state.m_bPaused) {
        m_frame.state.m_bPaused = 0;
        m_frame.state.m_bSurveying = 1;
        m_frame.state.m_bSurveyStarted = 1;
    } else {
        readPortMap();
        if (!m_frame.ports.m_portGps1.IsThreadAlive()) {
            if (!OpenGps1Port(0))
                return;
            m_frame.state.m_bSurveying = 1;
            m_host.Prompt(k61501, 1);
        }
        openAuxPort(m_frame.ports.m_portGpsForward, s.nOtherUse, s.nOtherPort, s.nOtherBandrate, s.nOtherParity,
                    s.nOtherBytesize, s.nOtherStopbit);
        openAuxPort(m_frame.ports.m_portUserString, s.nUseDefStrUse, s.nUseDefStrPort, s.nUseDefStrBandrate,
                    s.nUseDefStrParity, s.nUseDefStrBytesize, s.nUseDefStrStopbit);
        openSurveySensors();
        chooseRecordFile();
        m_watchdog.start();
        m_nGps1NoDataSec = m_nGps2NoDataSec = m_nSounderNoDataSec = 0;
    m_Gps1Trial.reset();
    m_Gps2Trial.reset();
        m_frame.state.m_bSurveying = 1;
        m_frame.state.m_bSurveyStarted = 1;
        m_frame.state.m_bPortsRequested = 1;
        m_frame.state.m_bRecordStopped = 0;
        // These marks and the count belong to one survey, so a fresh start clears them while a
        // resume keeps them.
        m_bIncompleteNoted = 0;
        m_bOutOfRangeNoted = 0;
        m_nOutOfRangeSentences = 0;
    }
    // Done for a resume as well: positions from before a pause would otherwise be averaged with
    // new ones and pull the smoothed track back. The heading window below is cleared for the same
    // reason.
    if (s.nPosSmooth) {
        m_bPositionPrimed = 0;
        m_arrPositionWindow.clear();
    }
    if (s.nHeadingSmooth) {
        m_bHeadingPrimed = 0;
        m_arrHeadingWindow.clear();
    }
    m_host.SurveyStateChanged();
}

// Pausing changes flags only. The ports stay open and the watchdog keeps running, so a silent
// receiver is still reported during a pause.
void CSurveyAcquisition::OnPauseSurvey()
{
    m_frame.state.m_bSurveying = 0;
    m_frame.state.m_bPaused = 1;
    m_host.Prompt(k61639, 1);
    m_host.SurveyStateChanged();
}

// Judges by the port itself, since the sensor openers called before it have their results ignored.
void CSurveyAcquisition::announceIfOpen(const CCommunication& port, std::string_view text)
{
    if (port.IsThreadAlive())
        m_host.Prompt(text, 1);
}

// Returns whether the port is closed afterwards, which is also true for a port that was not open
// to begin with.
bool CSurveyAcquisition::closePort(CCommunication& port)
{
    if (port.IsThreadAlive())
        port.ClosePort();
    return !port.IsThreadAlive();
}

// Ends the survey: forgets the depth, saves the settings, closes the ports and stops the watchdog.
// It also serves to drop a connection made by OnConnect without a survey.
void CSurveyAcquisition::OnStopSurvey()
{
    const auto& s = settings();
    // The watchdog stops with the survey, so a depth kept now would look current to the next one.
    ForgetDepth();
    if (!m_frame.data.m_szProjectFolder.empty())
        m_frame.files.WriteProjectSettings(m_frame.data.m_szProjectFolder, m_frame.project.m_szProjectFileName, s);
    m_frame.files.WriteOrgRecords({}, project::OrgFileStruct{}, true, true);
    m_frame.files.WriteOrgRecords({}, project::OrgFileStruct{}, false, true);
    m_frame.ports.m_portGps1.ClosePort();
    // The flags are cleared only once GPS1 is really closed. If it stays open, the state still
    // says connected or surveying, and IsCommandEnabled keeps Stop available for another try.
    if (!m_frame.ports.m_portGps1.IsThreadAlive()) {
        m_frame.state.m_bSurveying = m_frame.state.m_bPaused = m_frame.state.m_bConnected = 0;
        m_frame.state.m_bSurveyStarted = m_frame.state.m_bPortsRequested = 0;
        m_host.Prompt(k61507, 1);
    }
    if (s.nOtherUse)
        closePort(m_frame.ports.m_portGpsForward);
    if (s.nUseDefStrUse)
        closePort(m_frame.ports.m_portUserString);
    if (s.nGPS2Use && closePort(m_frame.ports.m_portGps2))
        m_host.Prompt(k61508, 1);
    if (s.nCompassUse && closePort(m_frame.ports.m_portCompass))
        m_host.Prompt(k61510, 1);
    if (s.nFixboxUse)
        closePort(m_frame.ports.m_portMarkOut);
    if (s.nSlopeUse && closePort(m_frame.ports.m_portInclinometer))
        m_host.Prompt(text::kTiltClosed, 1);
    // Stopped before the pressure port is closed, and regardless of whether the sensor is still
    // switched on in the settings.
    m_pressureCommands.stop();
    if (s.nMiniLPSUse && closePort(m_frame.ports.m_portPressure))
        m_host.Prompt(text::kPressureClosed, 1);
    m_watchdog.stop();
    m_bReportBaseInfo = 1;
    m_host.SurveyStateChanged();
}

// Ends recording but leaves the ports and the watchdog running. As this is not a pause, the next
// Start takes the full path: it picks a record file again and clears m_bRecordStopped.
void CSurveyAcquisition::OnStopRecord()
{
    m_frame.state.m_bSurveying = 0;
    m_frame.state.m_bRecordStopped = 1;
    m_host.SurveyStateChanged();
}

// Serves two timers: the beacon poll, which just sends its query, and the watchdog, which ages the
// data of the receivers and the sounder. Other ids are ignored.
void CSurveyAcquisition::OnTimer(int id)
{
    const auto& s = settings();
    if (id == TIMER_BEACON_POLL) {
        m_frame.ports.m_portGps1.SendCommand("$PCSI,1\r\n");
        return;
    }
    if (id != TIMER_DATA_WATCHDOG)
        return;
    tickReopenTrials();
    // Counts up to the limit, warns on the tick after it, then parks one above the limit so that
    // the warning comes once. With a limit of 10, the eleventh silent tick warns and later ones do
    // nothing until the count is set back to 0.
    if (m_nGps1NoDataSec < kReceiverSilentTicks) {
        ++m_nGps1NoDataSec;
    } else if (m_nGps1NoDataSec == kReceiverSilentTicks) {
        m_nGps1NoDataSec = kReceiverSilentTicks + 1;
        m_host.Prompt(k61380, 2);
        m_host.Prompt(k61381, 2);
        m_CurrentFix.bReceiving = 0;
        m_host.VesselPositionLost();
    }
    // The request is repeated on each watchdog tick until the base has been reported, for receiver
    // type 2 only.
    if (!m_bBaseReported && s.nGPS1Type == 2)
        m_frame.ports.m_portGps1.SendCommand("log,com1,refstationa,once\r\n");
    if (s.nGPS2Use) {
        if (m_nGps2NoDataSec < kReceiverSilentTicks) {
            ++m_nGps2NoDataSec;
        } else if (m_nGps2NoDataSec == kReceiverSilentTicks) {
            m_nGps2NoDataSec = kReceiverSilentTicks + 1;
            m_host.Prompt(k61382, 2);
            m_host.Prompt(k61383, 2);
        }
    }
    if (s.nSounderUse) {
        // This count is not capped; the equality test makes the warning come once, on the very
        // tick that reaches the limit.
        if (++m_nSounderNoDataSec == kSounderSilentTicks) {
            m_host.Prompt(text::kNoSounderData, 2);
            m_frame.state.m_bDepthReceived = 0;
        }
        // A depth belongs to the survey points only while the sounder delivers depths; lines
        // without one (a lost bottom, texts of other kinds) do not keep the last one current.
        if (m_nTicksSinceDepth < kSounderSilentTicks && ++m_nTicksSinceDepth == kSounderSilentTicks)
            ForgetDepth();
    }
}

// Decides which commands are available from the three state flags. Start is open while paused,
// where it resumes, and after Connect; Connect needs all three flags clear. The beacon commands
// depend on the GPS1 type instead, and ids not listed here are enabled.
bool CSurveyAcquisition::IsCommandEnabled(int id) const
{
    const shell::SurveyFrameState& state = m_frame.state;
    const int surveying = state.m_bSurveying, paused = state.m_bPaused, connected = state.m_bConnected;
    switch (id) {
    case ID_START_SURVEY: return !surveying;
    case ID_PAUSE_SURVEY: return surveying && !paused;
    case ID_STOP_SURVEY: return surveying || paused || connected;
    case ID_CONNECT: return !surveying && !paused && !connected;
    case ID_STOP_RECORD: return surveying && !m_frame.state.m_bRecordStopped;
    case ID_BEACON_AUTO:
    case ID_BEACON_STATION_SELECT: return settings().nGPS1Type == 4;
    default: return true;
    }
}

} // namespace acquisition
