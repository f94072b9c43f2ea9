// What kestrova reads from its sounder port and from the sounder program's link, as a survey takes
// it; the first byte picks which:
//  - sounder port lines: the next byte picks the sounder format (the built-in ones: the program's own
//    sentences, the multichannel records, the scaled and tagged fields, the byte frames), the rest
//    is the port's lines (LF apart; the byte-frame format byte by byte);
//  - link frames: records of a code byte, a length byte and that many payload bytes, from the linked
//    sounder program (its identity is taken first, as the link's handshake does);
//  - multichannel records, as the multichannel format cuts them from its lines.
// Every depth taken is finite.
#include "acquisition/depth_intake.h"
#include "acquisition/sounder_link_peer.h"
#include "fuzz/survey_members.h"
#include "platform/survey_link.h"

#include <array>
#include <string>

namespace {

namespace sl = platform::survey_link;

constexpr int kMultiChannelType = 2;
constexpr int kByteFrameType = 18;
constexpr qint64 kPeerPid = 4242;

struct Survey {
    fuzz::SurveyMembers m{fuzz::FreshFolder()};
    fuzz::QuietHost host;
    platform::ReceiverList multiChnListeners;
    acquisition::CSurveyAcquisition survey{m.refs(), host};
    acquisition::CDepthIntake intake{m.refs(), survey, host, multiChnListeners};

    explicit Survey(int sounderType)
    {
        m.m_ProjectSettings.nSounderUse = 1;
        m.m_ProjectSettings.nSounderType = sounderType;
        m.m_bConnected = 1;
        intake.SelectSounderFormat();
    }
    void requireFiniteDepths() const
    {
        fuzz::RequireFinite(m.m_dCurrentDepth, "current depth");
        fuzz::RequireFinite(m.m_fDepthHigh, "high-frequency depth");
        fuzz::RequireFinite(m.m_fDepthLow, "low-frequency depth");
        for (const auto* list : {&m.m_arrPendingDepths, &m.m_arrPendingDepthsHigh, &m.m_arrPendingDepthsLow})
            for (double d : *list)
                fuzz::RequireFinite(d, "pending depth");
    }
};

void PortLines(std::string_view bytes)
{
    if (bytes.empty())
        return;
    const int builtin = [] {
        CDeviceTables tables;
        tables.BuildDeviceTables();
        return tables.SounderCount();
    }();
    Survey s(static_cast<unsigned char>(bytes[0]) % builtin);
    bytes.remove_prefix(1);
    if (s.m.m_ProjectSettings.nSounderType == kByteFrameType) {
        for (unsigned char b : bytes)
            s.intake.OnSounderPortData(b, 1);
    } else {
        while (!bytes.empty()) {
            const std::size_t lf = bytes.find('\n');
            const std::string line(bytes.substr(0, lf)); // the port hands NUL-ended lines
            s.intake.OnSounderPortData(reinterpret_cast<platform::WPARAM>(line.c_str()), platform::LPARAM(line.size()));
            bytes.remove_prefix(lf == std::string_view::npos ? bytes.size() : lf + 1);
        }
    }
    s.requireFiniteDepths();
}

// The multichannel sounder's records as its format cuts them: a channel switch line ("101"), then
// "channel,depth" lines.
void MultiChannelRecords(std::string_view bytes)
{
    Survey s(kMultiChannelType);
    s.intake.m_CurrentSounderFormat.nDepthStart = 1;
    s.intake.m_CurrentSounderFormat.nDepthLen = 20;
    s.intake.m_CurrentSounderFormat.chInvalid = '?';
    while (!bytes.empty()) {
        const std::size_t lf = bytes.find('\n');
        s.intake.m_strSounderText = std::string(bytes.substr(0, lf));
        s.intake.ParseSounderData();
        bytes.remove_prefix(lf == std::string_view::npos ? bytes.size() : lf + 1);
    }
    s.m.m_MultiChnData.CommitChannels();
    s.requireFiniteDepths();
}

void LinkFrames(std::string_view bytes)
{
    Survey s(0);
    shell::SounderOtherSetting link;
    acquisition::CSounderLinkPeer peer(link, s.survey, s.intake, s.m.refs(), {});
    peer.SetSelf(QStringLiteral("kestrova-1.sock"));
    peer.OnFrame(sl::LINK_CD_HWND, QByteArray("fathomix-4242.sock"), kPeerPid);
    const std::array<std::uint32_t, 9> codes{sl::LINK_CD_DEPTH,   sl::LINK_CD_MARK,    sl::LINK_CD_HWND,
                                             sl::LINK_CD_VERSION, sl::LINK_CD_VERSION_KIND0,
                                             sl::LINK_CD_VERSION_KIND1, sl::LINK_CD_BINARY, sl::LINK_CD_PLACE,
                                             acquisition::CSounderLinkPeer::AnnounceCode()};
    while (bytes.size() >= 2) {
        const auto code = static_cast<unsigned char>(bytes[0]);
        const std::size_t length = std::min<std::size_t>(static_cast<unsigned char>(bytes[1]), bytes.size() - 2);
        const QByteArray payload(bytes.data() + 2, qsizetype(length));
        // Codes past the known ones stand for themselves (unknown codes).
        peer.OnFrame(code < codes.size() ? codes[code] : code, payload, code % 7 == 6 ? kPeerPid + 1 : kPeerPid);
        bytes.remove_prefix(2 + length);
    }
    s.requireFiniteDepths();
}

constexpr std::array kReaders{PortLines, LinkFrames, MultiChannelRecords};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::StartSurveyProcess();
    return fuzz::RunPicked(kReaders, data, size);
}
