#pragma once
// The enabled and checked states of the frame's commands, decided from the frame's state without a
// window. The frame applies them to its menu and toolbar actions whenever a menu opens and on a
// short timer, the way the states of a Windows frame follow it when the program is idle.
#include <optional>

#include "shell/frame_rules.h"

namespace shell {

// What the update rules look at.
struct FrameCommandState {
    // Survey session.
    bool surveying = false, paused = false, connected = false, recordStopped = false;
    bool projectOpen = false;
    ChartLoadState chart;
    // Chart.
    int operateMode = 0; // the chart's mouse operation (1 local zoom, 2 pan, 3 reference point ...)
    bool graphicsChanged = false;
    // Switches.
    bool refPointSnap = false, boatCentred = false, showGrid = true, headingUp = false;
    bool showPointNumber = true, showNodes = true, reverseLine = false, lineLocked = false;
    bool showInfoView = true, showDataView = true, depthBarVisible = true;
    int speedUnit = 1; // 1 km/h, 2 knots, 3 m/s
    bool pointLayoutOn = false;
    // Project settings.
    int gps1Type = 0, sounderType = 0;
    bool showTrack = false, showTrackLine = false, filter = false, netSend = false;

    bool idle() const { return !surveying && !connected && !paused; }
    bool noChartLoad() const { return !chart.loadingDxf && !chart.loadingGraphics; }
    bool noChartLoadAtAll() const { return noChartLoad() && !chart.loadingRecords; }
    bool sessionActive() const { return connected || surveying || paused; }
};

struct CommandState {
    bool enabled = true;
    bool checkable = false;
    bool checked = false;
};

// The state of a command, or nothing when the frame keeps no rule for it (it stays as it is).
std::optional<CommandState> CommandUpdateRule(int id, const FrameCommandState& state);

// Chart commands the frame forwards to the chart view: the code sent with WM_VIEW_COMMAND, or 0.
int ChartCommandCode(int id);

// Codes of WM_VIEW_COMMAND that the frame itself sends.
namespace vc {
inline constexpr int VC_PAN_1 = 1, VC_PAN_2 = 2, VC_PAN_3 = 3, VC_PAN_4 = 4;
inline constexpr int VC_ZOOM_IN = 5, VC_ZOOM_OUT = 6;
inline constexpr int VC_LAYER_CHANGED = 18, VC_DELETE = 19;
inline constexpr int VC_INVALIDATE = 35;
inline constexpr int VC_ROTATE_AT_CENTRE = 54;
} // namespace vc

// What a key pressed in the frame asks of the chart view.
struct KeyAction {
    int viewCode = 0;          // WM_VIEW_COMMAND code to send, 0 for none
    bool manualRecord = false; // record the next fix
};
// key: a Qt key code (the plus and minus of the numeric pad and of the main keyboard alike).
KeyAction FrameKeyAction(int key);

} // namespace shell
