/*
 * Handles the frames exchanged with the survey program. A frame must pass the payload check before
 * anything else; identity frames then set the peer in m_pipe, and that stored peer decides whose
 * marks and placements are accepted. Replies go to the same stored peer, so it has to be set
 * before sending. The own identity must be set before Announce, which otherwise sends nothing.
 */
#include "sounder/survey_app_link.h"

#include "platform/local_link.h"
#include "sounder/mark_ctrl.h"

namespace sounder {

namespace sl = platform::survey_link;

namespace {
// At most this many marks between two depth sentences: the survey program cannot flood the file.
constexpr int kMaxPendingMarks = 4;
} // namespace

CSurveyAppLink::CSurveyAppLink(CMarkCtrl& pipe, Hooks hooks) : m_pipe(pipe), m_hooks(std::move(hooks)) {}

std::uint32_t CSurveyAppLink::AnnounceCode()
{
    static const std::uint32_t code = platform::link::registerMessage(sl::kMessageName);
    return code;
}

void CSurveyAppLink::Announce() const
{
    if (m_self.isEmpty())
        return;
    const QByteArray self = m_self.toUtf8();
    platform::link::broadcast(AnnounceCode(), std::string_view(self.constData(), size_t(self.size())), m_self,
                              sl::kAnnounceTimeoutMs);
}

void CSurveyAppLink::send(std::uint32_t code, std::string_view bytes) const
{
    platform::link::sendTo(m_pipe.PeerWindow, code, bytes, sl::kSounderSendTimeoutMs);
}

// The peer is stored first because send() takes its destination from m_pipe.PeerWindow.
void CSurveyAppLink::OnSurveyAppHwnd(const QString& peer)
{
    m_pipe.PeerWindow = peer;
    const QByteArray self = m_self.toUtf8();
    send(sl::LINK_CD_HWND, std::string_view(self.constData(), size_t(self.size())));
    send(sl::LINK_CD_VERSION, sl::U32Payload(sl::LINK_VERSION));
}

void CSurveyAppLink::OnFrame(std::uint32_t code, const QByteArray& bytes, qint64 senderPid)
{
    if (!sl::PayloadValid(code, bytes, AnnounceCode()))
        return;
    // Judged against the peer known before this frame; without a stored peer, marks and placements
    // are dropped.
    const bool fromPeer = !m_pipe.PeerWindow.isEmpty() &&
                          platform::link::identityBelongsTo(m_pipe.PeerWindow, senderPid);
    if (code == AnnounceCode() || code == sl::LINK_CD_HWND) {
        const QString peer = QString::fromUtf8(sl::PayloadText(bytes));
        // A peer announces itself only: an identity of another process is not taken.
        if (peer == m_self || !platform::link::identityBelongsTo(peer, senderPid))
            return;
        if (code == AnnounceCode()) {
            OnSurveyAppHwnd(peer);
        } else {
            m_pipe.PeerWindow = peer;
            const QByteArray self = m_self.toUtf8();
            send(sl::LINK_CD_HWND, std::string_view(self.constData(), size_t(self.size())));
        }
        return;
    }
    if (!fromPeer)
        return;
    if (code == sl::LINK_CD_MARK) {
        // With three marks pending a fourth is taken; at four, further ones are dropped until the
        // count is lowered outside this class.
        if (!(m_hooks.marksWanted && m_hooks.marksWanted()) || m_pipe.MarkType != 1 ||
            m_pipe.PendingMarks >= kMaxPendingMarks)
            return;
        ++m_pipe.PendingMarks;
        m_pipe.ParseESMark(bytes.constData(), size_t(bytes.size()));
        if (m_hooks.takeRecord)
            m_hooks.takeRecord(m_pipe.GetMarkRecord());
        // The record is cleared as soon as the hook returns, so takeRecord must not rely on its
        // contents later.
        m_pipe.ClearMarkRecord();
    } else if (code == sl::LINK_CD_PLACE && m_hooks.place) {
        m_hooks.place(sl::PayloadRect(bytes));
    }
}

} // namespace sounder
