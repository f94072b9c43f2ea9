#pragma once
// The echo-sounder link wired into the main frame: link frames go to the link peer, sounder port
// lines to the depth intake, fix marks from the survey to the peer, and a found peer places both
// windows side by side (each program places itself; the peer is told its rectangle over the link).
#include <memory>

#include "acquisition/depth_intake.h"
#include "acquisition/sounder_link_peer.h"
#include "acquisition/ui/survey_module.h"

namespace acquisition::ui {

class CSounderLinkModule : public CFrameModule {
public:
    CSounderLinkModule(CMainFrame& frame, CSurveyModule& survey);

    bool OnFrameMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam,
                        platform::LRESULT* result) override;
    bool OnLinkFrame(quint32 code, const QByteArray& bytes, qint64 senderPid) override;
    void OnSounderLinked() override;

    // Places this frame and the peer side by side over the work area of the frame's screen.
    void ArrangeWithSounderWindow();

    CDepthIntake& Intake() { return *m_intake; }
    CSounderLinkPeer& Peer() { return *m_peer; }

private:
    CMainFrame& m_frame;
    std::unique_ptr<CDepthIntake> m_intake;
    std::unique_ptr<CSounderLinkPeer> m_peer;
};

// Attaches the survey and the sounder link beside it (once, when the program starts).
CSurveyAcquisition& AttachSurveyAndSounderLink(CMainFrame& frame);

} // namespace acquisition::ui
