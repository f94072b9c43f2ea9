// What kestrova reads from its heading, tilt and pressure sensors' ports, as a survey takes it; the
// first byte picks which:
//  - compass lines: the next byte picks the compass type (gyro, electronic, magnetic, heading
//    receiver), the rest is the port's lines (LF apart), each taken as the port delivers it, then a
//    GPS1 fix that reads the heading;
//  - the inclinometer's text lines, both axes, alone and through the survey;
//  - the inclinometer's binary frames, byte by byte, both axes;
//  - the pressure sensor's water-level lines.
// Every heading and angle taken is finite.
#include "devices/compass_data.h"
#include "devices/tilt_sensor.h"
#include "fuzz/survey_members.h"

#include <array>
#include <string>

namespace {

constexpr int kCompassTypes = 4;
constexpr const char kGga[] = "$GPGGA,120000.00,3030.00000,N,11415.00000,E,4,12,0.8,10.0,M,0.0,M,1,0001*50";

struct Survey {
    fuzz::SurveyMembers m{fuzz::FreshFolder()};
    fuzz::QuietHost host;
    acquisition::CSurveyAcquisition survey{m.refs(), host};
};

template <class Take>
void EachLine(std::string_view bytes, Take take)
{
    while (!bytes.empty()) {
        const std::size_t lf = bytes.find('\n');
        take(std::string(bytes.substr(0, lf))); // the port hands NUL-ended lines
        bytes.remove_prefix(lf == std::string_view::npos ? bytes.size() : lf + 1);
    }
}

platform::WPARAM Line(const std::string& line)
{
    return reinterpret_cast<platform::WPARAM>(line.c_str());
}

void CompassLines(std::string_view bytes)
{
    if (bytes.empty())
        return;
    const int type = static_cast<unsigned char>(bytes[0]) % kCompassTypes;
    bytes.remove_prefix(1);
    devices::CCompassData alone;
    Survey s;
    s.m.m_ProjectSettings.nCompassUse = 1;
    s.m.m_ProjectSettings.nCompassType = type;
    EachLine(bytes, [&](const std::string& line) {
        fuzz::RequireFinite(alone.ParseHeading(type, line).dHeading, "heading");
        s.survey.OnCompassData(Line(line), platform::LPARAM(line.size()));
    });
    const std::string fix = kGga;
    s.survey.OnGps1Data(Line(fix), platform::LPARAM(fix.size()));
}

void TiltLines(std::string_view bytes)
{
    Survey s;
    for (int axis : {devices::kTiltAxisX, devices::kTiltAxisY}) {
        s.m.m_ProjectSettings.nSlopeOutput = axis;
        EachLine(bytes, [&](const std::string& line) {
            fuzz::RequireFinite(devices::TiltFromLine(line, axis), "tilt angle");
            s.survey.OnTiltData(Line(line), platform::LPARAM(line.size()));
        });
    }
}

void TiltFrames(std::string_view bytes)
{
    for (int axis : {devices::kTiltAxisX, devices::kTiltAxisY}) {
        devices::CTiltFrameAssembler frames;
        for (unsigned char b : bytes)
            if (const std::optional<double> angle = frames.PushByte(b, axis))
                fuzz::RequireFinite(*angle, "tilt angle");
    }
}

void PressureLines(std::string_view bytes)
{
    Survey s;
    EachLine(bytes, [&](const std::string& line) { s.survey.OnPressureData(Line(line), platform::LPARAM(line.size())); });
}

constexpr std::array kReaders{CompassLines, TiltLines, TiltFrames, PressureLines};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::StartSurveyProcess();
    return fuzz::RunPicked(kReaders, data, size);
}
