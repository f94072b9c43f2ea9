// The survey's other instruments: the heading sensor, the pressure sensor, the inclinometer and the
// fix-mark output. Each port delivers to the survey on the user-interface thread; the handlers turn
// what arrives into live values and messages to the listening windows.
#include "acquisition/survey_acquisition.h"

#include <cstdio>

#include "acquisition/string_table.h"
#include "platform/c_number.h"
#include "platform/message_ids.h"

namespace acquisition {

namespace {

// The pressure sensor's set-up, one command per timer tick.
constexpr std::string_view kPressureCommands[] = {"#028;\r\n", "#020;M\r\n", "#013;VALEPORT\r\n", "#028;\r\n"};

// Inclinometer command frames: binary or text output, then start.
constexpr int kTiltBinaryOutput = 0xF1;
constexpr int kTiltTextOutput = 0xF0;
constexpr int kTiltStart = 0xA1;

const char* lineOf(platform::WPARAM wParam)
{
    const char* text = reinterpret_cast<const char*>(wParam);
    return text ? text : "";
}

} // namespace

int CSurveyAcquisition::OpenCompassPort()
{
    const auto& s = settings();
    CCommunication& port = m_frame.ports.m_portCompass;
    if (port.IsThreadAlive())
        return 1;
    if (!openInstrumentPort(port, platform::msg::WM_PORT_COMPASS, true, ACQ_PORT_LINE(s, Compass))) {
        m_host.MessageBox(PortRefusal(kestrova::strings::k61515, port), text::kCaption);
        return 0;
    }
    if (s.nCompassType == devices::kCompassVector) {
        port.SendCommand("$JASC,HEHDT,1\r\n");
        port.SendCommand("$JSAVE\r\n");
    }
    return 1;
}

// The record goes to every listener; the heading computation reads it at the next GPS1 fix.
platform::LRESULT CSurveyAcquisition::OnCompassData(platform::WPARAM wParam, platform::LPARAM)
{
    m_CompassRecord = m_compassData.ParseHeading(settings().nCompassType, lineOf(wParam));
    m_frame.state.m_arrCompassListeners.sendToAll(platform::msg::WM_COMPASS_DATA,
                                                  reinterpret_cast<platform::WPARAM>(&m_CompassRecord), 0);
    return 1;
}

void CSurveyAcquisition::OpenPressurePort()
{
    CCommunication& port = m_frame.ports.m_portPressure;
    if (port.IsThreadAlive())
        return;
    // The sensor is optional: a port that does not open is not worth a box.
    if (!openInstrumentPort(port, platform::msg::WM_PORT_PRESSURE, true, ACQ_PORT_LINE(settings(), MiniLPS)))
        return;
    m_nPressureStep = 0;
    m_pressureCommands.start(kPressureCommandGapMs);
}

void CSurveyAcquisition::sendNextPressureCommand()
{
    if (!m_frame.ports.m_portPressure.IsThreadAlive() || m_nPressureStep >= int(std::size(kPressureCommands))) {
        m_pressureCommands.stop();
        return;
    }
    m_frame.ports.m_portPressure.SendCommand(kPressureCommands[m_nPressureStep++]);
    if (m_nPressureStep >= int(std::size(kPressureCommands)))
        m_pressureCommands.stop();
}

// The sensor ends its value with a unit letter: the last character is dropped before reading.
platform::LRESULT CSurveyAcquisition::OnPressureData(platform::WPARAM wParam, platform::LPARAM)
{
    std::string_view line = lineOf(wParam);
    if (!line.empty())
        line.remove_suffix(1);
    setLiveF(text::kWaterLevel, "%.3f", platform::parseLeadingDouble(line));
    return 1;
}

void CSurveyAcquisition::OpenTiltPort()
{
    const auto& s = settings();
    CCommunication& port = m_frame.ports.m_portInclinometer;
    if (port.IsThreadAlive())
        return;
    const bool binary = s.nSlopeType == 1;
    if (!openInstrumentPort(port, platform::msg::WM_PORT_TILT, !binary, ACQ_PORT_LINE(s, Height))) {
        m_host.MessageBox(PortRefusal(text::kTiltPortError, port), text::kCaption);
        return;
    }
    port.SendFrameCommand(binary ? kTiltBinaryOutput : kTiltTextOutput);
    port.SendFrameCommand(kTiltStart);
}

platform::LRESULT CSurveyAcquisition::OnTiltData(platform::WPARAM wParam, platform::LPARAM)
{
    const int axis = settings().nSlopeOutput;
    double angle;
    if (m_frame.ports.m_portInclinometer.IsLineMode()) {
        angle = devices::TiltFromLine(lineOf(wParam), axis);
    } else {
        const std::optional<double> complete = m_tiltFrames.PushByte(static_cast<unsigned char>(wParam), axis);
        if (!complete)
            return 1;
        angle = *complete;
    }
    m_dTiltAngle = angle;
    double shown = angle;
    if (shown < 0.000001)
        shown += 360.0;
    if (shown > 360.0)
        shown -= 360.0;
    setLiveF(text::kTiltAngle, "%.4f", shown);
    m_frame.state.m_arrTiltListeners.sendToAll(platform::msg::WM_TILT_DATA, reinterpret_cast<platform::WPARAM>(&angle),
                                               0);
    return 1;
}

bool CSurveyAcquisition::OpenMarkOutputPort()
{
    CCommunication& port = m_frame.ports.m_portMarkOut;
    if (port.IsThreadAlive())
        return true;
    return openInstrumentPort(port, platform::msg::WM_PORT_MARKOUT, true, ACQ_PORT_LINE(settings(), Fixbox));
}

} // namespace acquisition
