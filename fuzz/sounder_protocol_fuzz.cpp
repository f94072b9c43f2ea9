// What the sounder program reads from its ports and from the survey program's link; the first byte
// picks which:
//  - the sounder's line: text replies and depths ("$ESDEPT", "$ESSURV", ...) and pulse messages, text
//    or binary ("$ESPULS#," with its length and check word), cut as they arrive in two deliveries;
//  - the mark input: ESMARK sentences, then the same bytes as binary marks (0x06 ... 0x04);
//  - the heave sensor (in each of its input types) and the tide gauge;
//  - link frames from the survey program: records of a code byte, a length byte and that many
//    payload bytes (its identity taken first, as the handshake does).
// Every depth and value taken is finite.
#include "fuzz/fuzz_support.h"
#include "platform/survey_link.h"
#include "sounder/aux_devices.h"
#include "sounder/echo_device_ctrl.h"
#include "sounder/es_pulse.h"
#include "sounder/mark_ctrl.h"
#include "sounder/pulse_file_index.h"
#include "sounder/survey_app_link.h"

#include <QCoreApplication>
#include <array>

namespace {

using namespace sounder;
namespace sl = platform::survey_link;

constexpr qint64 kPeerPid = 4242;

// The bytes as a port delivers them: in two parts, each part's messages handled as it comes.
void Deliver(CDeviceCtrl& device, std::string_view bytes)
{
    const std::size_t half = bytes.size() / 2;
    for (std::string_view part : {bytes.substr(0, half), bytes.substr(half)}) {
        device.OnGetData(part.data(), part.size());
        device.ApartMsg();
    }
}

void SounderLine(std::string_view bytes)
{
    CEchoDeviceCtrl echo;
    Deliver(echo, bytes);
    fuzz::RequireFinite(echo.GetDepth(), "sounder depth");
    CESPulse record;
    float depth = 0.0f;
    while (echo.TakePulse(record, depth)) {
        fuzz::RequireFinite(depth, "pulse depth");
        float top = 0.0f, peak = 0.0f;
        FindBottomEcho(record, 0.5f, &top, &peak);
    }
    SounderParams params;
    echo.GetParams(params);
    for (float v : {params.draft, params.soundSpeed, params.minDepth, params.pulseWidth, params.clearWidth,
                    params.limitation})
        fuzz::RequireFinite(v, "sounder parameter");
    std::string text;
    echo.DescribeSurvey(text);
    echo.DescribeTransmit(text);
    echo.DescribeSensitivity(text);
    echo.DescribeFilter(text);
}

void MarkInput(std::string_view bytes)
{
    for (int type : {1, 0}) {
        CMarkCtrl marks(false);
        marks.MarkType = type;
        Deliver(marks, bytes);
        MarkText(*marks.GetMarkRecord());
    }
    MarkNumber::instance().Format();
    MarkNumber::instance().Reset();
}

void AuxDevices(std::string_view bytes)
{
    for (int type : {0, 1, 2}) {
        CHeaveSensorCtrl heave;
        heave.SetInputType(type);
        Deliver(heave, bytes);
    }
    CWaterLevelCtrl tide;
    Deliver(tide, bytes);
    fuzz::RequireFinite(tide.GetTideLevel(), "tide level");
}

void LinkFrames(std::string_view bytes)
{
    CMarkCtrl pipe(true);
    CSurveyAppLink::Hooks hooks;
    hooks.marksWanted = [] { return true; };
    hooks.takeRecord = [](const CESPulse* record) { MarkText(*record); };
    hooks.place = [](const sl::Rect&) {};
    CSurveyAppLink link(pipe, hooks);
    link.SetSelf(QStringLiteral("fathomix-1.sock"));
    link.OnFrame(sl::LINK_CD_HWND, QByteArray("kestrova-4242.sock"), kPeerPid);
    const std::array<std::uint32_t, 9> codes{sl::LINK_CD_DEPTH,   sl::LINK_CD_MARK,    sl::LINK_CD_HWND,
                                             sl::LINK_CD_VERSION, sl::LINK_CD_VERSION_KIND0,
                                             sl::LINK_CD_VERSION_KIND1, sl::LINK_CD_BINARY, sl::LINK_CD_PLACE,
                                             CSurveyAppLink::AnnounceCode()};
    while (bytes.size() >= 2) {
        const auto code = static_cast<unsigned char>(bytes[0]);
        const std::size_t length = std::min<std::size_t>(static_cast<unsigned char>(bytes[1]), bytes.size() - 2);
        const QByteArray payload(bytes.data() + 2, qsizetype(length));
        link.OnFrame(code < codes.size() ? codes[code] : code, payload, code % 7 == 6 ? kPeerPid + 1 : kPeerPid);
        bytes.remove_prefix(2 + length);
    }
    MarkNumber::instance().Reset();
}

constexpr std::array kReaders{SounderLine, MarkInput, AuxDevices, LinkFrames};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_sounder_protocol";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    fuzz::KeepLinkInSideFolder();
    return fuzz::RunPicked(kReaders, data, size);
}
