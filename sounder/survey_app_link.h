#pragma once
// The sounder program's side of the link with the survey program: it announces itself once, answers
// the survey program's announcement with its identity and link version, keeps the peer's identity
// in the link's depth-output device and takes the fix marks the survey program sends.
//
// Only frames that pass the payload rules are used; identities are taken only when they belong to
// the process that sent them, and marks and placements only from the linked peer.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>

#include "platform/survey_link.h"

namespace sounder {

class CESPulse;
class CMarkCtrl;

class CSurveyAppLink {
public:
    struct Hooks {
        // True while a mark from the survey program may be taken (recording, Record button enabled).
        std::function<bool()> marksWanted;
        // Stores and draws a mark record.
        std::function<void(const CESPulse*)> takeRecord;
        // Places the own window where the survey program asks.
        std::function<void(const platform::survey_link::Rect&)> place;
    };

    // `pipe`: the link's depth-output device, which keeps the peer and the pending marks.
    CSurveyAppLink(CMarkCtrl& pipe, Hooks hooks);

    // The own link identity (the listener's); empty while the link does not listen.
    void SetSelf(const QString& identity) { m_self = identity; }
    // The one announcement at start.
    void Announce() const;

    // A frame from a peer of the same user.
    void OnFrame(std::uint32_t code, const QByteArray& bytes, qint64 senderPid);

    static std::uint32_t AnnounceCode();

private:
    void OnSurveyAppHwnd(const QString& peer);
    void send(std::uint32_t code, std::string_view bytes) const;

    CMarkCtrl& m_pipe;
    Hooks m_hooks;
    QString m_self;
};

} // namespace sounder
