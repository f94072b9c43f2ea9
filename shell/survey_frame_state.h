#pragma once
// The parts of the main frame that the survey works on, as plain structures the frame is built from.
// The survey is handed these structures whole, never their members one by one, so it cannot be wired
// to the wrong member; and it needs no window to run, so tests and the benchmark build the same
// structures without a frame.
#include <string>
#include <unordered_map>
#include <vector>

#include "devices/communication.h"
#include "devices/fix_feed.h"
#include "devices/multichn_data_manager.h"
#include "platform/messages.h"
#include "shell/guidance_info.h"

namespace shell {

// The frame's serial ports, closed until acquisition opens them.
struct InstrumentPorts {
    CCommunication m_portGps1;
    CCommunication m_portGps2;
    CCommunication m_portCompass;
    CCommunication m_portPressure;
    CCommunication m_portInclinometer;
    CCommunication m_portMarkOut;
    CCommunication m_portGpsForward;
    CCommunication m_portUserString;
    CCommunication m_portSpare;
};

// The survey's state that the frame keeps and shows: the windows it informs, its flags, the depths
// from the echo-sounder side, the live values and the guidance switches and records.
struct SurveyFrameState {
    // The windows that draw the survey (none while absent).
    platform::HWND m_pChartView{};
    platform::HWND m_hDataView{};
    platform::HWND m_hLayoutWnd{};
    platform::HWND m_hNavWnd{};
    platform::HWND m_hDepthTraceWnd{};
    // What the satellite view shows while it is open.
    int m_nFixDialogMode = 0;

    // Every processed fix goes to the fix listeners; in fix-dialog mode 1 only to the fix dialog's
    // feed. The depth-trace panel's feed gets the fix after the listeners'.
    devices::FixFeed m_arrFixListeners;
    devices::FixFeed m_FixDialog;
    devices::FixFeed m_DepthTraceFix;
    // Listeners of the compass record and of the tilt angle.
    platform::ReceiverList m_arrTiltListeners;
    platform::ReceiverList m_arrCompassListeners;

    int m_bConnected = 0;
    int m_bSurveying = 0;
    int m_bPaused = 0;
    int m_bRecordStopped = 0;
    // A survey was started (and not stopped since); the instruments were asked for by connect or
    // start. Nothing decides by them: they record the session's course.
    int m_bSurveyStarted = 0;
    int m_bPortsRequested = 0;
    // The next fix is recorded as a survey point (the space key).
    int m_bManualRecord = 0;

    // The frame's date (the PC's local date when the frame was built).
    int m_nYear = 0;
    int m_nMonth = 0;
    int m_nDay = 0;

    // Depths from the echo-sounder side: arrived at all, latest value, high and low frequency, and
    // the samples since the previous fix (per fix, high, low).
    int m_bDepthReceived = 0;
    double m_dCurrentDepth = 0.0;
    float m_fDepthHigh = 0.0f;
    float m_fDepthLow = 0.0f;
    std::vector<double> m_arrPendingDepths;
    std::vector<double> m_arrPendingDepthsHigh;
    std::vector<double> m_arrPendingDepthsLow;
    // Per-channel depths of the multi-channel sounder; kept for the whole run.
    devices::MultiChnDataManager m_MultiChnData;

    std::unordered_map<std::string, std::string> m_mapLiveValues; // display text by row title

    // How speeds are shown: 1 km/h, 2 knots, otherwise m/s.
    int m_nSpeedUnit = 1;
    // Guidance switches: point stake-out instead of line guidance, line guidance shown, the locked
    // line or arc run from its end to its start.
    int m_bPointLayoutOn = 0;
    int m_bLineGuideOn = 1;
    int m_bReverseLine = 0;
    // The line-lock settings: automatic line selection and its lock distance (metres).
    int bAutoSelLine = 1;
    double dLockDis = 5.0;
    // The helmsman's guidance: acquisition fills the records and sends them to the pages.
    LineLockInfo m_NavInfo;
    StakeoutInfo m_LayoutInfo;
};

} // namespace shell
