// The definition files of kestrova's devices; the first byte picks which:
//  - gps.def, the user receiver models: read into the device tables and into the receiver page's
//    model list, every model's formats listed and its command lines prepared as a set-up sends them,
//    then written back and read again;
//  - sounder.def, the user sounder formats: read as a survey reads it, and every user format used to
//    cut depths out of a few sounder lines; every depth taken is finite;
//  - serial-ports.ini, the user's COM port map: read, every COM number looked up and listed, written
//    back.
#include "acquisition/depth_intake.h"
#include "devices/device_tables.h"
#include "devices/gps_page_model.h"
#include "devices/script_line.h"
#include "fuzz/survey_members.h"
#include "platform/serial_port.h"
#include "platform/text.h"

#include <array>
#include <string>

namespace {

constexpr int kHighestComNumber = 40;

void GpsDef(std::string_view bytes)
{
    const auto folder = fuzz::WriteFile("gps.def", bytes).parent_path();
    CDeviceTables tables;
    tables.BuildDeviceTables();
    tables.LoadGpsDefFile(folder);
    for (int i = 0; i <= tables.GpsDeviceCount(); ++i)
        if (const GPSDevice* model = tables.GpsDeviceAt(i))
            for (const std::string& line : model->arrCommand) {
                unsigned char buffer[devices::kScriptBufferSize];
                int count = 0;
                PrepareScriptLine(line, buffer, sizeof buffer, count, [](int) {});
            }
    CGpsPageModel page(tables.m_arrGpsDevice, folder);
    page.LoadUserModels();
    page.ModelNames();
    for (int m = 0; m < page.ModelCount(); ++m)
        page.FormatNames(m);
    std::string error;
    if (page.Save(&error)) {
        CGpsPageModel again(tables.m_arrGpsDevice, folder);
        again.LoadUserModels();
    }
}

void SounderDef(std::string_view bytes)
{
    const auto folder = fuzz::WriteFile(CDeviceTables::kSounderDefFile, bytes).parent_path();
    fuzz::SurveyMembers m(folder);
    fuzz::QuietHost host;
    platform::ReceiverList multiChnListeners;
    acquisition::CSurveyAcquisition survey(m.refs(), host);
    acquisition::CDepthIntake intake(m.refs(), survey, host, multiChnListeners);
    const CDeviceTables& tables = survey.m_DeviceTables;
    m.m_ProjectSettings.nSounderUse = 1;
    m.m_bConnected = 1;
    const int builtin = int(tables.m_arrSounder.size());
    for (int type = builtin; type < tables.SounderCount(); ++type) {
        const DefineSounder* format = tables.SounderAt(type);
        m.m_ProjectSettings.nSounderType = type;
        intake.SelectSounderFormat();
        for (std::string line : {format->strHeader + " 001234001570", format->strHeader + ",12.34,M,15.70,M",
                                 "xx" + format->strHeader + "9e99999", std::string("DT 001234")}) {
            intake.OnSounderPortData(reinterpret_cast<platform::WPARAM>(line.c_str()), platform::LPARAM(line.size()));
            fuzz::RequireFinite(m.m_dCurrentDepth, "current depth");
            fuzz::RequireFinite(m.m_fDepthHigh, "high-frequency depth");
            fuzz::RequireFinite(m.m_fDepthLow, "low-frequency depth");
        }
    }
}

void SerialPorts(std::string_view bytes)
{
    const auto path = fuzz::WriteFile("serial-ports.ini", bytes);
    platform::SerialPortMap& map = platform::SerialPortMap::instance();
    map.load(path);
    for (int port = -1; port <= kHighestComNumber; ++port) {
        map.devicePath(port);
        map.describe(port);
    }
    map.save(path.parent_path() / "again.ini");
    for (int port = -1; port <= kHighestComNumber; ++port)
        map.clear(port); // the next input starts from the defaults
}

constexpr std::array kReaders{GpsDef, SounderDef, SerialPorts};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::StartSurveyProcess();
    return fuzz::RunPicked(kReaders, data, size);
}
