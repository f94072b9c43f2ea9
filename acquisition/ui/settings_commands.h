#pragma once
// The frame's instrument settings commands (GPS1, GPS2, gyro compass, Fixbox, inclinometer; the
// pressure sensor for the port assignment dialog): each loads the instrument's sheet from the
// project settings, runs it, and on OK stores the values and writes the project settings file.
// Cancel (or closing the sheet) stores and writes nothing. No command opens or closes the
// instruments' own ports: new settings take effect when acquisition next opens them.
#include "acquisition/offset_points.h"
#include "acquisition/port_assignment.h"
#include "devices/device_tables.h"
#include "devices/ui/receiver_setup_host.h"
#include "project/instrument_ports.h"
#include "shell/program_settings.h"

#include <QDialog>
#include <filesystem>
#include <functional>

class CMainFrame;

namespace acquisition::ui {

// What the commands need of the program around them; the frame provides it, tests make their own.
struct SettingsCommandHost {
    project::ProjectSettings* settings = nullptr;
    CDeviceTables* tables = nullptr;
    std::filesystem::path deviceFolder; // where gps.def lives
    std::function<bool()> projectOpen;
    std::function<void()> writeProjectSettings;
    std::function<int(QDialog&)> runDialog = [](QDialog& d) { return d.exec(); };
    DialogServices services = DialogServices::standard();
    QWidget* parent = nullptr;
    // The vessel's named offset points for the offsets dialog (the frame's, from the vessel shape).
    std::function<std::vector<OffsetPoint>()> offsetPoints;
};

// The message shown instead of writing when no project is open.
inline constexpr const char* kNoProjectOpen = "没有打开的工程,设置没有保存到文件";

// Runs the sheet of the instrument; true when the user confirmed and the values were stored.
bool RunInstrumentSheet(project::Instrument instrument, SettingsCommandHost& host);

// The forwarding commands ("GPS数据转发", "自定义字符串转发"); true when OK stored the values.
bool RunGpsDataForward(SettingsCommandHost& host);
bool RunUserStringSend(SettingsCommandHost& host);

// The recording commands ("数据采集设置", "存储设置").
bool RunDataSaveSetup(SettingsCommandHost& host);
bool RunStorageSetup(SettingsCommandHost& host);

// "偏移设置" and "天线高设置"; true when OK stored the values.
bool RunOffsetSetup(SettingsCommandHost& host);
bool RunAntennaHeightSetup(SettingsCommandHost& host);

// "输入罗经值" (the typed heading) and "电罗经改正设置"; true when OK stored the values.
bool RunInputCompass(SettingsCommandHost& host);
bool RunCompassCorrection(SettingsCommandHost& host);

// "端口分配": the ports and use flags of every instrument; rowSettings runs a row's own settings
// (the frame runs the instrument's sheet or the sounder dialog). Cancel puts back the ports and use
// flags of the moment the dialog opened; the project settings are written in either case.
bool RunPortAssignment(SettingsCommandHost& host, const std::function<void(PortRow)>& rowSettings);

// "平滑设置", "时区设置" and "工作区域框"; true when OK stored the values (the work area's caller then
// shows the area).
bool RunSmoothSetup(SettingsCommandHost& host);
bool RunTimeZoneSetup(SettingsCommandHost& host);
bool RunWorkRangeSetup(SettingsCommandHost& host);
// "系统设置": the chart colours and depth-text size of the program settings; on OK writeProgram
// writes the program settings file (no project is needed). True when OK stored the values.
bool RunSystemSetup(SettingsCommandHost& host, shell::ProgramSettings& program,
                    const std::function<void()>& writeProgram);

// A display switch of the settings: 0 becomes 1, anything else 0; then the settings are written.
void ToggleDisplaySwitch(int& value, SettingsCommandHost& host);

// Writes the project settings after a confirmed command, or says that no project is open.
void FinishSettingsCommand(SettingsCommandHost& host);

// Wires the commands into the frame's menus; `tables` are the survey's receiver models.
void AttachSettingsCommands(CMainFrame& frame, CDeviceTables& tables);

} // namespace acquisition::ui
