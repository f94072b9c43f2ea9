#pragma once
// The survey program's side of the link with the echo-sounder program: the answer to the peer's
// announcement, the copy-data frames (depths, identity, version), and the fix marks sent to it.
//
// Frames are checked before use: the payload's length must fit its code, an identity is taken only
// from the process it names, and depths and raw data only from the linked peer.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "acquisition/depth_intake.h"
#include "shell/sounder_link.h"

namespace acquisition {

class CSounderLinkPeer {
public:
    struct Hooks {
        // The reply to the link thread's wait: 1 right version, 2 a mismatch.
        std::function<void(int reply)> versionReply;
        // A depth text while neither connecting nor surveying, for an open sounder settings dialog.
        std::function<void(const std::string& text)> monitorText;
    };

    CSounderLinkPeer(shell::SounderOtherSetting& link, CSurveyAcquisition& survey, CDepthIntake& intake,
                     SurveyFrameRefs frame, Hooks hooks);

    void SetSelf(const QString& identity) { m_self = identity; }
    const QString& Self() const { return m_self; }

    // A frame from a peer of the same user; false when it was refused.
    bool OnFrame(std::uint32_t code, const QByteArray& bytes, qint64 senderPid);

    // The fix mark of a survey point; sent once the peer is known.
    void SendMarkToSounderApp(std::string_view mark) const;
    // Asks the peer to take this rectangle.
    void SendPlacement(const platform::survey_link::Rect& rect) const;

    static std::uint32_t AnnounceCode();

private:
    void OnSounderAppHwnd(const QString& peer);

    shell::SounderOtherSetting& m_link;
    CSurveyAcquisition& m_survey;
    CDepthIntake& m_intake;
    SurveyFrameRefs m_frame;
    Hooks m_hooks;
    QString m_self;
};

} // namespace acquisition
