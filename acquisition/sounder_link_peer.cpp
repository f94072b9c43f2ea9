/*
 * Handles frames from the echo-sounder program and sends it marks and placements. An announcement
 * or identity frame stores the peer's identity in m_hSounderWnd, and the other frames are refused
 * until that is set and matches the sending process. Depth and raw texts then go to the depth
 * intake, while version results and unclaimed depth texts go to the hooks. SetSelf has to run
 * before the first announcement arrives, because the answer carries m_self.
 */
#include "acquisition/sounder_link_peer.h"

#include "platform/local_link.h"

namespace acquisition {

namespace sl = platform::survey_link;

CSounderLinkPeer::CSounderLinkPeer(shell::SounderOtherSetting& link, CSurveyAcquisition& survey, CDepthIntake& intake,
                                   SurveyFrameRefs frame, Hooks hooks)
    : m_link(link), m_survey(survey), m_intake(intake), m_frame(frame), m_hooks(std::move(hooks))
{
}

std::uint32_t CSounderLinkPeer::AnnounceCode()
{
    // The function-local static registers the message name once, on first use, and later calls
    // reuse the code.
    static const std::uint32_t code = platform::link::registerMessage(sl::kMessageName);
    return code;
}

void CSounderLinkPeer::OnSounderAppHwnd(const QString& peer)
{
    // The peer is stored before the answer goes out, so frames it sends in response already pass
    // the linked-peer test.
    m_link.m_hSounderWnd = peer.toStdString();
    const QByteArray self = m_self.toUtf8();
    platform::link::sendTo(peer, sl::LINK_CD_HWND, std::string_view(self.constData(), size_t(self.size())),
                           sl::kSurveySendTimeoutMs);
}

bool CSounderLinkPeer::OnFrame(std::uint32_t code, const QByteArray& bytes, qint64 senderPid)
{
    // Length and code are checked before any payload is read, so the branches below can take text
    // or a number from it directly.
    if (!sl::PayloadValid(code, bytes, AnnounceCode()))
        return false;
    if (code == AnnounceCode() || code == sl::LINK_CD_HWND) {
        const QString peer = QString::fromUtf8(sl::PayloadText(bytes));
        if (peer == m_self || !platform::link::identityBelongsTo(peer, senderPid))
            return false;
        // Only an announcement is answered. An identity frame is just recorded; answering it too
        // could make two programs that both do so reply to each other without end.
        if (code == AnnounceCode())
            OnSounderAppHwnd(peer);
        else
            m_link.m_hSounderWnd = peer.toStdString();
        return true;
    }
    // Everything else only from the linked peer.
    if (m_link.m_hSounderWnd.empty() ||
        !platform::link::identityBelongsTo(QString::fromStdString(m_link.m_hSounderWnd), senderPid))
        return false;
    const project::ProjectSettings& s = m_frame.data.m_ProjectSettings;
    switch (code) {
    case sl::LINK_CD_DEPTH: {
        const std::string text = sl::PayloadText(bytes);
        // Depths enter the intake only while surveying or connected with the sounder in use;
        // otherwise the text goes to the monitor hook, if one is set. Either way the frame counts
        // as accepted.
        if ((m_frame.state.m_bSurveying || m_frame.state.m_bConnected) && s.nSounderUse) {
            // The parser takes no argument, so the text is put in place before it is called.
            m_intake.m_strSounderText = text;
            m_survey.m_nSounderNoDataSec = 0;
            m_survey.m_nSounderBytes += int(bytes.size());
            m_intake.NoteDataSeen();
            m_intake.ParseSounderDepthText();
        } else if (m_hooks.monitorText) {
            m_hooks.monitorText(text);
        }
        return true;
    }
    case sl::LINK_CD_VERSION:
    case sl::LINK_CD_VERSION_KIND0:
    case sl::LINK_CD_VERSION_KIND1: {
        // Kind 1 is stored as type 1; the plain version frame and kind 0 both give type 0.
        m_survey.m_nAnnouncedSounderType = code == sl::LINK_CD_VERSION_KIND1 ? 1 : 0;
        const int reply = sl::PayloadU32(bytes) == sl::LINK_VERSION ? 1 : 2;
        if (m_hooks.versionReply)
            m_hooks.versionReply(reply);
        return true;
    }
    case sl::LINK_CD_BINARY:
        m_intake.m_strSounderText = sl::PayloadText(bytes);
        m_intake.ParseSounderData();
        return true;
    default: return false;
    }
}

void CSounderLinkPeer::SendMarkToSounderApp(std::string_view mark) const
{
    if (!m_frame.data.m_ProjectSettings.nSounderUse || m_link.m_hSounderWnd.empty())
        return;
    // The copy guarantees a terminating zero, which a string_view does not, and size() + 1 sends
    // it along: the mark "A1" goes out as three bytes.
    std::string text(mark);
    platform::link::sendTo(QString::fromStdString(m_link.m_hSounderWnd), sl::LINK_CD_MARK,
                           std::string_view(text.c_str(), text.size() + 1), sl::kMarkSendTimeoutMs);
}

void CSounderLinkPeer::SendPlacement(const sl::Rect& rect) const
{
    if (m_link.m_hSounderWnd.empty())
        return;
    platform::link::sendTo(QString::fromStdString(m_link.m_hSounderWnd), sl::LINK_CD_PLACE, sl::RectPayload(rect),
                           sl::kSurveySendTimeoutMs);
}

} // namespace acquisition
