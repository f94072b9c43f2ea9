/*
 * Ties the devices, their ports, the settings files and the pulse file together. The constructor
 * attaches the devices, then reads the settings; the destructor saves them and closes everything.
 * Incoming records pass through StorePulseRecord, which appends them to the open recording or
 * keeps just the latest in m_live, and m_current points at the one to show. Recording and replay
 * share one store and one index, so both begin with CloseRecordFile. Opening a file does not start
 * a recording or replay: that is a separate SetRunState call.
 */
#include "sounder/fathomix_doc.h"
#include "sounder/recent_files.h"

#include <cstring>
#include <fstream>

#include "platform/diagnostics.h"
#include "platform/file_error.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "sounder/depth_para.h"
#include "sounder/ini_file.h"
#include "sounder/program_folder.h"
#include "sounder/settings_forms.h"
#include "sounder/string_table.h"
#include "sounder/test_options.h"
#include "sounder/unit_ctrl.h"
#include "sounder/view_commands.h"

namespace sounder {
namespace {

constexpr const char* kEchoSection = "EchoSettings";

// Port sections of Config.ini; the second depth output (port 3) has none.
struct PortSection {
    int port;
    const char* section;
};
// LoadConfig and SaveConfig both walk this table, so a port is read from the section it was
// written to.
constexpr PortSection kPortSections[] = {
    {CFathomixDoc::kSounderPort, "COM_ES"},
    {CFathomixDoc::kDepthOutPort, "COM_WaterLevel"},
    {CFathomixDoc::kTidePort, "COM_DepthOut"},
    {CFathomixDoc::kHeavePort, "COM_HeaveSensor"},
};

const char* flagText(int on) { return on ? "1" : "0"; }

// The parameter log beside a pulse file: its name with ".txt" appended.
std::filesystem::path companionLog(std::filesystem::path path)
{
    // Appending keeps the extension: "a.pl1" gives "a.pl1.txt", so files that differ just in
    // extension have separate logs.
    path += ".txt";
    return path;
}

} // namespace

// Order matters here: built-in defaults first, then Config.ini, then Settings.ini, and the range
// last, because it needs the StepIndex loaded into DepthPara.
CFathomixDoc::CFathomixDoc(std::filesystem::path folder) : m_folder(folder.empty() ? GetProgramFolder() : folder)
{
    m_ports[kSounderPort].AttachDevice(&m_echo);
    m_ports[kDepthOutPort].AttachDevice(&m_markOut);
    m_ports[kTidePort].AttachDevice(&m_water);
    m_ports[kPipePort].AttachDevice(&m_markPipe);
    m_ports[kHeavePort].AttachDevice(&m_heave);
    m_ports[kSounderPort].Settings().PortName = "COM3";
    m_markOut.MarkTimer = m_markPipe.MarkTimer = kDefaultMarkTimer;
    m_markOut.MarkType = m_markPipe.MarkType = 1;
    m_markOut.OutType = m_markPipe.OutType = 1;
    m_store.SetErrorSink([](const std::string& text) { platform::warn(text); });

    LoadConfig();
    HandDrawStateTo();
    if (std::filesystem::exists(m_folder / "Color.ini") && !m_colors.Load(m_folder / "Color.ini"))
        platform::warn("Color.ini is no palette; the default colours are used");
    const IniFile settings(m_folder / "Settings.ini");
    if (settings.exists()) {
        // The same section was already read from Config.ini; this second reading comes later, so
        // the display range must be given the survey values again.
        noteRefused("Settings.ini", m_echo.LoadParams(kEchoSection, settings));
        HandDrawStateTo();
    }
    LoadTestOptions(m_folder);
    FreqCounter().Reset(Options().FreqStep);

    m_recordFolder = platform::paths::dataRoot() / LoadString(ids::RecordFolder);
    std::error_code ec;
    // With the error code, a folder that cannot be created does not throw out of the constructor.
    std::filesystem::create_directories(m_recordFolder, ec);

    SetRunState(kIdle);
    m_current = &m_live;
    SelectRange(DepthPara().StepIndex);
}

// Members are destroyed in reverse order, so the devices go before m_ports. Closing and detaching
// here keeps a port from holding a device that is already gone.
CFathomixDoc::~CFathomixDoc()
{
    SaveSettings();
    CloseRecordFile();
    for (CSerialCom& p : m_ports) {
        p.CloseConnection();
        p.DetachDevice();
    }
}

// A file that cannot be written gives a warning and the others are still saved. The echo
// parameters go to both Settings.ini and, through SaveConfig, Config.ini.
void CFathomixDoc::SaveSettings()
{
    IniFile settings(m_folder / "Settings.ini");
    m_echo.SaveParams(kEchoSection, settings);
    if (!settings.save())
        platform::warn("无法写入 " + settings.path().string());
    if (!m_colors.Save(m_folder / "Color.ini"))
        platform::warn("无法写入 " + (m_folder / "Color.ini").string());
    SaveConfig();
    SaveTestOptions(m_folder);
}

// Draft, water level and reference depth go to the display range.
void CFathomixDoc::HandDrawStateTo()
{
    DepthPara().TakeSurvey(m_echo.Seagauge, m_echo.WaterLevel, m_echo.RefDepth);
}

void CFathomixDoc::LoadConfig()
{
    const IniFile config(m_folder / "Config.ini");
    // Without the file, the values set by the constructor and the member initialisers stay. The
    // defaults in the calls below serve a file that lacks the key.
    if (!config.exists())
        return;
    for (const PortSection& p : kPortSections)
        m_ports[std::size_t(p.port)].INILoad(p.section, config);
    m_faceType = config.getInt("UI", "FaceType", 32790);
    DepthPara().Load(config, "DepthPara");
    CUnitCtrl::SetLogicClass(config.getInt("Unit", "Type", 0) != 0 ? 1 : 0);
    m_heave.SetInputType(config.getInt("HeaveSensor", "InputType", 0));
    // A timer the dialog would refuse (0 fires on every pass of the event loop) gives the default.
    const int markTimer = config.getInt("DepthOut", "MarkTimer", kDefaultMarkTimer);
    m_markOut.MarkTimer = std::uint32_t(MarkTimerValid(markTimer) ? markTimer : kDefaultMarkTimer);
    m_markOut.MarkType = config.getInt("DepthOut", "MarkType", 0);
    m_markOut.OutType = config.getInt("DepthOut", "OutType", 1);
    m_markPipe.OutType = config.getInt("DepthPipe", "OutType", 1);
    // For the switches compared with 1, any other number means off, so a stored 2 reads as 0.
    m_clearBeforeReplay = config.getInt("Screen", "Clear", 1) == 1;
    m_displayParameter = config.getInt("Screen", "DisplayParameter", 1) == 1;
    m_useCabinet = config.getInt("Record", "UseCabinet", 1) == 1;
    m_diskLimit = unsigned(config.getInt("Disk", "Limit", 10485760));
    m_diskLow = unsigned(config.getInt("Disk", "Low", 67108864));
    m_font.height = scanInt(config.getString("Depth Font", "Height", "24", 12));
    m_font.weight = scanInt(config.getString("Depth Font", "Weight", "100", 12));
    m_font.name = config.getString("Depth Font", "Name", "黑体", 12);
    m_font.color = scanInt(config.getString("Depth Font", "lFontColor", "0", 12));
    m_showMaxMin = config.getInt("Depth Font", "Showmaxmin", 1) == 1;
    m_showDigitizedLine = config.getInt("Depth Font", "ShowDigitizedline", 1) == 1;
    noteRefused("Config.ini", m_echo.LoadParams(kEchoSection, config));
}

// Called for both settings files, so a key refused in each is listed twice, told apart by the file
// name.
void CFathomixDoc::noteRefused(const char* file, const std::vector<std::string>& keys)
{
    for (const std::string& key : keys)
        m_settingsRefusals.push_back(std::string(file) + ": " + key);
}

void CFathomixDoc::SaveConfig()
{
    IniFile config(m_folder / "Config.ini");
    for (const PortSection& p : kPortSections)
        m_ports[std::size_t(p.port)].INISave(p.section, config);
    config.setString("UI", "FaceType", format("%d", m_faceType));
    DepthPara().Save(config, "DepthPara");
    config.setString("Unit", "Type", flagText(CUnitCtrl::GetLogicClass()));
    config.setString("HeaveSensor", "InputType", format("%u", unsigned(m_heave.InputType)));
    config.setString("DepthOut", "MarkTimer", format("%u", m_markOut.MarkTimer));
    config.setString("DepthOut", "MarkType", format("%d", m_markOut.MarkType));
    config.setString("DepthOut", "OutType", format("%d", m_markOut.OutType));
    config.setString("DepthPipe", "MarkTimer", format("%u", m_markPipe.MarkTimer));
    config.setString("DepthPipe", "MarkType", format("%d", m_markPipe.MarkType));
    config.setString("DepthPipe", "OutType", format("%d", m_markPipe.OutType));
    config.setString("Screen", "Clear", flagText(m_clearBeforeReplay));
    config.setString("Screen", "DisplayParameter", flagText(m_displayParameter));
    config.setString("Record", "UseCabinet", flagText(m_useCabinet));
    config.setString("Disk", "Limit", format("%u", m_diskLimit));
    config.setString("Disk", "Low", format("%u", m_diskLow));
    config.setString("Depth Font", "Height", format("%d", m_font.height));
    config.setString("Depth Font", "Weight", format("%d", m_font.weight));
    config.setString("Depth Font", "Name", m_font.name);
    config.setString("Depth Font", "lFontColor", format("%d", m_font.color));
    config.setString("Depth Font", "Showmaxmin", flagText(m_showMaxMin));
    config.setString("Depth Font", "ShowDigitizedline", flagText(m_showDigitizedLine));
    m_echo.SaveParams(kEchoSection, config);
    if (!config.save())
        platform::warn("无法写入 " + config.path().string());
}

void CFathomixDoc::SetRunState(RunState state)
{
    // The m_current test lets the constructor's call through: the state is already kIdle, but no
    // record is set yet.
    if (state == m_runState && m_current)
        return;
    if (m_runState == kReplay && state != kReplay)
        DropDeviceInput();
    m_runState = state;
    if (state == kIdle) {
        m_live.clear();
        m_current = &m_live;
    } else {
        // Recording and replay start with no current record; it stays null until a record is
        // stored or SetCurrentRecord is called, so readers must expect null.
        m_current = nullptr;
    }
}

void CFathomixDoc::DropDeviceInput()
{
    const std::initializer_list<CDeviceCtrl*> devices{&m_echo, &m_markOut, &m_markPipe, &m_water, &m_heave};
    for (CDeviceCtrl* device : devices)
        device->ClearData();
    m_echo.DropPulses();
}

bool CFathomixDoc::StorePulseRecord(const CESPulse& record)
{
    // The record is dropped but reported as success, since false tells the caller to end a
    // recording.
    if (m_runState == kReplay)
        return true;
    if (m_runState == kRecording && m_store.IsOpen() && m_store.IsWritable()) {
        const CESPulse* stored = m_store.Append(record);
        // Set before the test, so a failed append leaves null here and not a pointer to an earlier
        // record.
        m_current = stored;
        if (!stored)
            return false;
        m_index.IndexRecord(*stored, m_store.GetCount() - 1);
        return true;
    }
    // A single slot that each record overwrites. A recording without a writable file also ends up
    // here.
    m_live = record;
    m_current = &m_live;
    return true;
}

// The previous file is closed first, so it stays closed even if the new one cannot be created. The
// run state is left to the caller.
bool CFathomixDoc::BeginRecordFile(const std::filesystem::path& path)
{
    CloseRecordFile();
    ResetDepthRange();
    if (!m_store.Open(path, true))
        return false;
    m_path = path;
    m_echo.SetParamLogFile(companionLog(path), true);
    // This must be record 0: CloseRecordFile and OpenForReplay look for the mark number there. The
    // text takes bytes 8 to 135 and the mark number the remaining 376, from 136 on.
    CESPulse info;
    info.setKind(CESPulse::kFileInfo);
    info.setWord32(1, 1);
    info.setText(kFileInfoTextAt, kFileInfoTextSize, LoadString(ids::FileInfoText));
    info.setText(kFileInfoMarkAt, kFileInfoMarkSize, MarkNumber::instance().Format());
    // A file without its information record is not kept open, and neither m_fileBegun nor the
    // recent files learn of it.
    if (!m_store.Append(info)) {
        m_store.Close();
        return false;
    }
    m_index.IndexRecord(info, 0);
    m_fileBegun = true;
    AddRecentFile(path.string());
    return true;
}

namespace {

// How many records in use a file must begin with, each of a kind this program writes, to be taken
// for a pulse file: enough that other bytes are not taken by chance (a random kind word is one of
// these six about once in 700 million), few enough that a large file is judged at once.
constexpr int kProbedRecords = 16;

// Compares the whole word, so it is stricter than isPulse: kind 2 has a zero high byte and passes
// there, but is refused here.
bool IsRecordKind(std::uint32_t kind)
{
    switch (kind) {
    case CESPulse::kPulse:
    case CESPulse::kMark:
    case CESPulse::kRuler:
    case CESPulse::kRange:
    case CESPulse::kSettings:
    case CESPulse::kFileInfo: return true;
    default: return false;
    }
}

} // namespace

// Reads up to kProbedRecords records and stops at the first that decides. An empty file gives
// NoRecords, one of 300 bytes NotRecords, and one of 1000 bytes Records if its first 512 are a
// known kind and the rest is the cut record.
CFathomixDoc::PulseFileContent CFathomixDoc::ProbePulseFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return PulseFileContent::Unreadable;
    CESPulse record;
    int inUse = 0;
    for (; inUse < kProbedRecords; ++inUse) {
        in.read(reinterpret_cast<char*>(record.data()), CESPulse::kSize);
        const std::streamsize got = in.gcount();
        // The size is tested first because a short read leaves bytes of the previous record in the
        // buffer. The zero test must precede the kind test, which would refuse kind 0 and with it
        // the unused rest of a recording.
        if (got == 0 || (got == std::streamsize(CESPulse::kSize) && record.isEmpty()))
            break;
        // A last record cut short, as a crash may leave it, ends a file of records; alone it is none.
        if (got < std::streamsize(CESPulse::kSize))
            return inUse > 0 ? PulseFileContent::Records : PulseFileContent::NotRecords;
        if (!IsRecordKind(record.kind()))
            return PulseFileContent::NotRecords;
    }
    return inUse > 0 ? PulseFileContent::Records : PulseFileContent::NoRecords;
}

bool CFathomixDoc::OpenForReplay(const std::filesystem::path& path)
{
    CloseRecordFile();
    if (!m_store.Open(path, false))
        return false;
    m_path = path;
    m_echo.SetParamLogFile(companionLog(path), false);
    // Millions of records take seconds to read: the index is built while the window is up.
    m_indexer.Start(path, 0, m_store.GetCount());
    if (const CESPulse* first = m_store.GetRecord(0)) {
        // Both bits of kFileInfo must be set: a mark, 0x81000000, shares just the top one and
        // fails. The lower bits may differ.
        if ((first->kind() & CESPulse::kFileInfo) == CESPulse::kFileInfo)
            MarkNumber::instance().SetFromName(first->text(kFileInfoMarkAt, kFileInfoMarkSize));
    }
    // CloseRecordFile may have left m_current null; this points it at m_live again.
    SetRunState(kIdle);
    return true;
}

// Also called before a file is opened, so it must work with none open; the index is then cleared
// all the same.
void CFathomixDoc::CloseRecordFile()
{
    // A recording gets the mark number reached by now written into record 0, so a later replay can
    // restore it. A file opened for replay is left unchanged.
    if (m_store.IsOpen() && m_store.IsWritable()) {
        if (const CESPulse* first = m_store.GetRecord(0); first && first->kind() == CESPulse::kFileInfo) {
            CESPulse info = *first;
            info.setText(kFileInfoMarkAt, kFileInfoMarkSize, MarkNumber::instance().Format());
            m_store.Rewrite(0, info);
        }
    }
    const bool wasOpen = m_store.IsOpen();
    // The indexer fills m_index, so it has to stop before the index is cleared, and before the
    // store closes.
    m_indexer.Stop();
    m_store.Close();
    m_index.Clear();
    // The pointer may lead into the store just closed. A pointer to m_live stays good and is kept.
    if (m_current != &m_live)
        m_current = nullptr;
    if (wasOpen)
        m_echo.FlushParamLog();
}

// Walks the whole store and gathers the marks in the writer; the target is named only at commit,
// so a record that cannot be read ends the export before that.
bool CFathomixDoc::ExportMarks(const std::filesystem::path& target, std::string* error)
{
    platform::TextFileWriter writer;
    const std::int64_t count = m_store.GetCount();
    for (std::int64_t i = 0; i < count; ++i) {
        const CESPulse* r = m_store.GetRecord(i);
        if (!r) {
            if (error)
                *error = m_store.LastError();
            return false;
        }
        if (r->kind() != CESPulse::kMark)
            continue;
        std::string text = r->text(4, CESPulse::kSize - 4);
        // The writer ends each line itself, so a mark stored as "12" plus CR LF is cut to "12" to
        // avoid an empty line after it.
        if (auto cr = text.find('\r'); cr != std::string::npos)
            text.resize(cr);
        writer.line(platform::gbkToUtf8(text));
    }
    if (!writer.commit(target)) {
        // The cause in the language the program speaks.
        const int cause = errno;
        if (error)
            *error = target.string() + ": " + (ChineseStrings() ? platform::fileErrorText(cause) : std::strerror(cause));
        return false;
    }
    return true;
}

// tm_year counts from 1900, so 124 gives "24", and tm_mon from 0, hence the + 1. The name stops at
// minutes: two calls within the same minute give the same name.
std::string CFathomixDoc::MakeRecordFileName(std::time_t when)
{
    std::tm local{};
    ::localtime_r(&when, &local);
    return format("%02d%02d%02d_%02d%02d", local.tm_year % 100, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                  local.tm_min);
}

// Depths of 0.5 or less are ignored. The first accepted depth sets both ends; otherwise the
// minimum would stay at the 0.0 of ResetDepthRange.
void CFathomixDoc::NoteDepth(double depth)
{
    if (depth <= 0.5)
        return;
    if (!m_depthValid) {
        m_depthValid = true;
        m_depthMin = m_depthMax = depth;
        return;
    }
    m_depthMax = std::max(m_depthMax, depth);
    m_depthMin = std::min(m_depthMin, depth);
}

void CFathomixDoc::SelectRange(int stepIndex)
{
    // A stored index outside 0 to 6 falls back to 3, which is grade 4. Grades run from 1 to 7, as
    // 0 means automatic.
    if (stepIndex < 0 || stepIndex > 6)
        stepIndex = 3;
    const int grade = stepIndex + 1;
    // SelectedGrade is what the range buttons and GoDeeper and GoShallower go by, so it must
    // change along with the grade sent.
    m_echo.SelectedGrade = std::uint8_t(grade);
    m_echo.SetGrade(grade);
    DepthPara().SelectGrade(grade);
}

bool CFathomixDoc::CanGoDeeper() const { return DeeperEnabled(m_echo.SelectedGrade); }
bool CFathomixDoc::CanGoShallower() const { return ShallowerEnabled(m_echo.SelectedGrade); }

void CFathomixDoc::GoDeeper()
{
    if (CanGoDeeper())
        SelectRange(m_echo.SelectedGrade); // the next grade: StepIndex = grade - 1
}

// From grade 5, SelectRange(3) gives grade 4. In automatic range, grade 0, neither branch applies
// and nothing is sent.
void CFathomixDoc::GoShallower()
{
    const int grade = m_echo.SelectedGrade;
    if (grade == 1)
        SelectRange(0);
    else if (grade > 1 && grade <= 7)
        SelectRange(grade - 2);
}

// DepthPara is not told, and SwitchMode reads its StepIndex when it goes to manual.
void CFathomixDoc::SelectAutoRange()
{
    m_echo.SelectedGrade = 0;
    m_echo.SetGrade(0);
}

// Asking for the mode that already runs stops the sounder; asking for the other one switches
// without the opening commands. With manual running, false therefore gives Stopped and true gives
// Switched, or Failed if the command does not succeed.
CFathomixDoc::ModeResult CFathomixDoc::SwitchMode(bool automatic)
{
    m_echo.ClearData();
    const bool sameMode = m_sounderRunning && (m_echo.AutoMode == 1) == automatic;
    if (sameMode) {
        for (int i = 0; i < 3; ++i)
            m_echo.SendStop(false);
        m_echo.AutoMode = 0;
        m_sounderRunning = 0;
        return ModeResult::Stopped;
    }
    // Kept in a local because m_sounderRunning may be set below, and the result must tell Started
    // from Switched.
    const bool wasRunning = m_sounderRunning != 0;
    if (!wasRunning) {
        m_echo.ClearData();
        m_echo.SendOpen(false);
        m_echo.SetSurvey(false);
    }
    const bool ok = automatic ? m_echo.SendAuto(true) == 1 : m_echo.SendManual(true) == 1;
    // On failure m_sounderRunning keeps its value, so a sounder that ran before still counts as
    // running.
    if (ok) {
        m_sounderRunning = 1;
        if (automatic)
            SelectAutoRange();
    }
    // Manual mode sends its filter, transmit and sensitivity settings, and later its range, even
    // if the mode command failed.
    if (!automatic) {
        m_echo.SetFilter(false);
        m_echo.SetTransmit(false);
        m_echo.SetSensitivity(false);
    }
    // Skipped only after a failed automatic command. The answer in info is not used here.
    if (ok || !automatic) {
        SounderInfo info;
        m_echo.QueryDeviceInfo(info, false);
    }
    if (!automatic)
        SelectRange(DepthPara().StepIndex);
    if (!ok)
        return ModeResult::Failed;
    return wasRunning ? ModeResult::Switched : ModeResult::Started;
}

} // namespace sounder
