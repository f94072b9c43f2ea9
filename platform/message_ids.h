#pragma once
// Message numbers shared between the subsystems of the survey program. The numbers are fixed: the
// two programs, stored settings and the peers rely on them. One message between the same windows
// has one name. Two numbers serve two messages each, and each of those goes to a different window,
// named beside it: 1035 (chart view, main frame) and 2041 (main frame, depth listeners).
#include "platform/messages.h"

namespace platform::msg {

inline constexpr UINT WM_USER = 0x0400;

// Chart view commands, and network rover data to the main frame.
inline constexpr UINT WM_VIEW_COMMAND = WM_USER + 11; // 1035, to the chart view
inline constexpr UINT WM_NET_DATA = 1035;             // to the main frame
inline constexpr UINT WM_DATAVIEW_COMMAND = 1036;
inline constexpr UINT WM_VIEW_SHOWROUTE = 24;
inline constexpr UINT WM_VIEW_TRACKEXPORT = 25;

// Vessel shape list editing.
inline constexpr UINT WM_BOATLIST_ITEM = WM_USER + 200;   // 1224
inline constexpr UINT WM_BOATLIST_EDITED = WM_USER + 201; // 1225

// Post-processing progress.
inline constexpr UINT WM_RESULT_PROGRESS = 1405;
inline constexpr UINT WM_WIZARD_PROGRESS = 1406;

// Port data to the main frame: wParam the line text (or the byte in byte mode), lParam the port's
// received-byte count.
inline constexpr UINT WM_PORT_GPS1 = 2024;
inline constexpr UINT WM_PORT_GPS2 = 2030;
inline constexpr UINT WM_PORT_SOUNDER = 2032;
inline constexpr UINT WM_PORT_COMPASS = 2034;
inline constexpr UINT WM_PORT_MARKOUT = 2036;
inline constexpr UINT WM_PORT_TEST_BYTE = 2038; // single bytes to the port page's monitor
inline constexpr UINT WM_PORT_TEST_LINE = 2039; // CR-ended lines to the baud probe and beacon dialog
inline constexpr UINT WM_PORT_PRESSURE = 2041; // to the survey, as the pressure port's owner message
inline constexpr UINT WM_PORT_TILT = 2044;

// From acquisition to subscribed windows.
inline constexpr UINT WM_PROMPT_MESSAGE = 2026;
inline constexpr UINT WM_LAYOUT_INFO = 2028;
inline constexpr UINT WM_NAV_INFO = 2029;
inline constexpr UINT WM_MULTICHN_DATA = 2033;
inline constexpr UINT WM_COMPASS_DATA = 2035;
inline constexpr UINT WM_DEPTH_DATA = 2041; // to the chart view, the data view and the depth trace
inline constexpr UINT WM_TILT_DATA = 2045;

// Line planning picks on the chart.
inline constexpr UINT WM_PLAN_PICKLINE = 2049;
inline constexpr UINT WM_PLAN_PICKPLINE = 2050;
inline constexpr UINT WM_PLAN_PICKCROSSLINE = 2051;
inline constexpr UINT WM_PLAN_PICKCROSSPLINE = 2052;
inline constexpr UINT WM_PLAN_PICKAREA = 2053;

inline constexpr UINT WM_COGO_RESULT = 3001;
inline constexpr UINT WM_POINT_RECORDED = 3004;
inline constexpr UINT WM_PROGRESS_STEP = 3005;
inline constexpr UINT WM_VIEW_TRACKSTEP = 3007;
// After new depths, to the depth-trace panel, which repaints.
inline constexpr UINT WM_DOCK_REDRAW = 3024;

// The owner message of a port that delivers nothing.
inline constexpr UINT kNoDelivery = 11023;
// A port's device went away or came back at its path (lParam, CCommunication::PortState); wParam is
// the port's owner message, which tells an owner of several ports which one it is.
inline constexpr UINT WM_PORT_STATE = 11024;

} // namespace platform::msg
