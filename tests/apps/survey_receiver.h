#pragma once
// A receiver for the window a crew starts: GPS1 of the open project on the COM port a pseudo-terminal
// stands in for, and the sentences it sends for a position.
#include <cmath>
#include <cstdio>
#include <string>

#include "../acquisition/acquisition_support.h"
#include "composed_kestrova.h"
#include "pty_pair.h"
#include "shell/ui/main_frame.h"

namespace apptest {

// What the crew sets in "GPS1设置", "数据采集设置" and "时区设置": an NMEA receiver (GGA) on the
// pseudo-terminal's COM port, a record a second into files "T<n>.org", local time UTC+8.
inline void useReceiverOn(CMainFrame& frame, const testsupport::PtyPair& pty)
{
    project::ProjectSettings& s = frame.m_ProjectSettings;
    acqtest::useNmeaReceiver(s);
    s.nGps1Port = pty.port();
    s.SaveConfig.GPS1Time = 1000;
    s.dGMTTime = 8;
}

// A fixed-solution GGA at 12:00 plus `second`, at a northern latitude and eastern longitude in
// degrees and an ellipsoidal height (no geoid separation).
inline std::string ggaAt(int second, double latDeg, double lonDeg, double height)
{
    const double latMin = (latDeg - std::floor(latDeg)) * 60.0, lonMin = (lonDeg - std::floor(lonDeg)) * 60.0;
    char body[200];
    std::snprintf(body, sizeof body, "GPGGA,12%02d%05.2f,%02d%08.5f,N,%03d%08.5f,E,4,12,0.8,%.3f,M,0.0,M,,",
                  second / 60, double(second % 60), int(latDeg), latMin, int(lonDeg), lonMin, height);
    return acqtest::withChecksum(body) + "\r\n";
}

// The window a crew starts with a new project open and its receiver on a pseudo-terminal at COM
// `port`; the computer's clock stands still (records may set it). Check ok() first.
struct SurveyingKestrova {
    SurveyingKestrova(const QString& project, int port) : pty(port)
    {
        if (kestrova.ok() && pty.ok() && kestrova.createProject(modals, project))
            useReceiverOn(kestrova.frame(), pty);
    }
    bool ok() const { return kestrova.ok() && pty.ok() && kestrova.frame().IsProjectOpen(); }
    CMainFrame& frame() const { return kestrova.frame(); }
    // Closes as the close button does, answering the exit question; true when the program ended.
    bool close()
    {
        modals.answerBox(QString::fromUtf8("确认退出系统?"), QMessageBox::Yes);
        return kestrova.close();
    }

    acqtest::FixedClock clock;
    ComposedKestrova kestrova;
    ModalWindows modals;
    // Made after the program, whose start-up reads the port map.
    testsupport::PtyPair pty;
};

} // namespace apptest
