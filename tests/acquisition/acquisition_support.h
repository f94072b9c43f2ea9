#pragma once
// A kestrova frame with a project in a temporary folder and the survey attached, the computer's
// clock replaced (records may set it), and a host that keeps what the survey said.
#include <QCoreApplication>
#include <QElapsedTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "acquisition/survey_acquisition.h"
#include "acquisition/ui/survey_module.h"
#include "platform/message_ids.h"
#include "platform/system_clock.h"
#include "platform/text.h"
#include "shell/frame_fixture.h"
#include "pty_pair.h"

namespace acqtest {

// What the survey tells the window.
class RecordingHost : public acquisition::SurveyHost {
public:
    void Prompt(std::string_view text, int level) override { prompts.emplace_back(text); }
    void MessageBox(std::string_view text, std::string_view) override { boxes.emplace_back(text); }
    void SetStatusPane(std::string_view text) override { status = text; }
    void SendMarkToSounderApp(std::string_view mark) override
    {
        if (keepMarks)
            marks.emplace_back(mark);
    }
    std::vector<std::string> prompts, boxes, marks;
    bool keepMarks = true; // off where the test must not allocate itself
    std::string status;
};

// A fix listener: the broadcast fixes and their recorded flags, while it follows a frame.
class FixListener {
public:
    void follow(CMainFrame& frame)
    {
        m_subscription = frame.AddFixListener([this](const OutGpsData& fix, bool recordedFix) {
            fixes.push_back(fix);
            recorded.push_back(recordedFix ? 1 : 0);
        });
    }
    void stop() { m_subscription.reset(); }
    std::vector<OutGpsData> fixes;
    std::vector<int> recorded;

private:
    devices::FixSubscription m_subscription;
};

// The computer's clock stands still at 2019-04-12 12:00:00 UTC; setting it is only noted.
class FixedClock {
public:
    FixedClock()
    {
        m_oldNow = platform::setCurrentTimeHook([] { return std::time_t(1555070400); });
        m_oldSet = platform::setSystemClockHook([this](std::time_t t) {
            setTo.push_back(t);
            return true;
        });
    }
    ~FixedClock()
    {
        platform::setCurrentTimeHook(m_oldNow);
        platform::setSystemClockHook(m_oldSet);
    }
    std::vector<std::time_t> setTo;

private:
    platform::CurrentTimeHook m_oldNow;
    platform::SetClockHook m_oldSet;
};

// Local time is UTC in these tests, so the project's time zone alone moves the fix times.
inline void useUtc()
{
    ::setenv("TZ", "UTC", 1);
    ::tzset();
}

// GPS1 an NMEA receiver at 115200 baud in zone +12, records by time into files "T<n>.org".
inline void useNmeaReceiver(project::ProjectSettings& s)
{
    s.nGPS1Use = 1;
    s.nGPS1Type = 1;
    s.nGPS1Format = 0;
    s.nGps1Bandrate = 115200;
    s.nGps1Bytesize = 8;
    s.dGMTTime = 12;
    s.SaveConfig.strSaveFileName = "T";
    s.SaveConfig.GPS1Condition = 0;
    s.SaveConfig.GPS1Mode = 0;
    s.SaveConfig.bUnlimitSave = 1;
}

// The lines of the receiver log (a real receiver's output), without comments and line ends.
inline std::vector<std::string> receiverLogLines()
{
    std::ifstream in(std::string(SURVEY_SHARED_DIR) + "/data/nmea/ublox-zed-f9p-nmea.log", std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line[0] != '#')
            lines.push_back(line);
    }
    return lines;
}

// A frame with a new project "survey" in its own folder.
struct ProjectFrame {
    FrameFolder folder;
    std::unique_ptr<TestFrame> frame;
    std::filesystem::path project;

    ProjectFrame()
    {
        useUtc();
        frame = folder.makeFrame();
        project = folder.root() / "projects" / "survey";
        std::filesystem::create_directories(project / "Data");
        std::filesystem::create_directories(project / "Adjust");
        frame->m_szProjectFolder = project;
        frame->m_szDataFolder = project / "Data";
        frame->m_szAdjustFolder = project / "Adjust";
        frame->m_szControlPointFile = project / "survey.adt";
        frame->m_szProjectFileName = "survey.tak";
        auto& s = frame->m_ProjectSettings;
        useNmeaReceiver(s);
        s.nSounderUse = 0;
        s.nSounderType = 3;
        s.GPS1Anth = 1.5;
        s.SaveConfig.nGPS1PtNo = 0;
        s.SaveConfig.GPS1Time = 2000;
        s.nPosSmooth = 0;
        s.nHeadingSmooth = 0;
        // Gauss-Krueger on WGS-84 about the receiver's meridian.
        ConvertPar& p = frame->m_ConvertPar;
        p.dDa = 6378137.0;
        p.dDf = 298.257223563;
        p.nTMode = 0;
        p.dTCenter = 171.0;
        p.dTK = 1.0;
        p.dTx = 0;
        p.dTy = 500000;
        p.nUseSeven = p.nUseFour = p.nUseCorrection = p.nUseNihe = 0;
    }
};

// Runs the event loop until the condition holds or the time is out.
inline bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 20000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Runs the event loop until count() reaches target, for as long as it keeps growing: a program
// still working through a backlog is waited for however loaded the machine is; one that has stopped
// fails once nothing has come for stallMs.
inline bool pumpWhileGrowing(const std::function<int()>& count, int target, int stallMs = 20000)
{
    QElapsedTimer sinceGrowth;
    sinceGrowth.start();
    for (int last = count(); last < target;) {
        if (sinceGrowth.elapsed() > stallMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (const int now = count(); now > last)
            last = now, sinceGrowth.restart();
    }
    return true;
}

// The records of a record file, each split at its commas (35 columns and the empty rest).
inline std::vector<std::vector<std::string>> readRecords(const std::filesystem::path& file)
{
    std::string bytes;
    platform::readFileBytes(file, bytes);
    std::vector<std::vector<std::string>> out;
    const std::string text = platform::gbkToUtf8(bytes);
    for (std::string_view line : platform::splitLines(text)) {
        if (line.empty())
            continue;
        std::vector<std::string> cols;
        std::size_t start = 0;
        while (true) {
            const std::size_t comma = line.find(',', start);
            if (comma == std::string_view::npos)
                break;
            cols.emplace_back(line.substr(start, comma - start));
            start = comma + 1;
        }
        out.push_back(std::move(cols));
    }
    return out;
}

inline std::string withChecksum(const std::string& body)
{
    unsigned char sum = 0;
    for (char c : body)
        sum ^= static_cast<unsigned char>(c);
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X", sum);
    return "$" + body + tail;
}

// A GGA at hh:mm:ss with the position moved north by `north` metres (about), quality q.
inline std::string gga(int hh, int mm, double ss, double minutesNorth = 0, int quality = 1, const std::string& alt = "10.0")
{
    char body[200];
    std::snprintf(body, sizeof body, "GPGGA,%02d%02d%05.2f,%010.5f,N,11415.00000,E,%d,10,0.9,%s,M,0.0,M,,", hh, mm, ss,
                  3030.0 + minutesNorth, quality, alt.c_str());
    return withChecksum(body);
}

struct Engine {
    FixedClock clock;
    ProjectFrame pf;
    RecordingHost host;
    acquisition::CSurveyAcquisition survey{acquisition::ui::FrameRefs(*pf.frame), host};
    FixListener listener;

    Engine()
    {
        pf.frame->m_ConvertPar.dTCenter = 114.0;
        listener.follow(*pf.frame);
    }
    project::ProjectSettings& settings() { return pf.frame->m_ProjectSettings; }
    void feed(const std::string& line) { survey.OnGps1Data(reinterpret_cast<platform::WPARAM>(line.c_str()), 1); }
    // Starts recording into a new file without a port.
    void startRecording()
    {
        survey.m_bNewRecordFile = 1;
        pf.frame->m_bSurveying = 1;
        survey.m_strRecordFile = pf.project / "Data" / "direct.org";
    }
};

// The running frame of the end-to-end surveys: a project, the survey attached with its commands,
// GPS1 on a pseudo-terminal at COM `port`, and a listener of every fix. Check pty.ok() first.
struct FrameSurvey {
    explicit FrameSurvey(int port) : pty(port)
    {
        frame.m_ProjectSettings.nGps1Port = port;
        survey.SetScriptSleep([](int) {});
        listener.follow(frame);
    }

    FixedClock clock;
    ProjectFrame pf;
    CMainFrame& frame = *pf.frame;
    testsupport::PtyPair pty;
    acquisition::CSurveyAcquisition& survey = acquisition::ui::AttachSurvey(frame);
    FixListener listener;
};

} // namespace acqtest
