#pragma once
// The sounder's settings, calibration and information commands of the main window's menus: each
// opens its dialog over the document's devices.
class QMenu;
class QWidget;

namespace sounder {

class CFathomixDoc;
class CMainFrame;

// Adds New to `file`; the settings, information, cabinet and ruler-increment entries to `setting`;
// the help index to `help`.
void AddSounderCommands(CMainFrame& frame, CFathomixDoc& doc, QMenu* file, QMenu* setting, QMenu* help);

// The dialogs, as the commands open them (tests call them directly).
void OpenSurveySettings(CMainFrame& frame, CFathomixDoc& doc);
void OpenDeviceSettings(CMainFrame& frame, CFathomixDoc& doc);
void OpenSystemSettings(CMainFrame& frame, CFathomixDoc& doc);
void OpenDiskInformation(CFathomixDoc& doc);

} // namespace sounder
