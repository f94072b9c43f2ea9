#include "acquisition/ui/sounder_link_module.h"

#include "acquisition/ui/sounder_settings_dlg.h"

#include <QAction>
#include <QDebug>
#include <QGuiApplication>
#include <QScreen>

#include "acquisition/ui/file_tools_module.h"
#include "platform/message_ids.h"
#include "platform/ui/window_placement.h"
#include "shell/command_ids.h"

namespace acquisition::ui {

namespace sl = platform::survey_link;

using shell::cmd::ID_REHANDSHAKE;

CSounderLinkModule::CSounderLinkModule(CMainFrame& frame, CSurveyModule& survey) : m_frame(frame)
{
    CSurveyAcquisition& engine = survey.Acquisition();
    m_intake = std::make_unique<CDepthIntake>(FrameRefs(frame), engine, survey, frame.m_arrMultiChnListeners);
    CSounderLinkPeer::Hooks hooks;
    hooks.versionReply = [&frame](int reply) { frame.SounderLinkThread().SetVersionReply(reply); };
    hooks.monitorText = [](const std::string& text) {
        if (SounderConfigOther* dialog = SounderConfigOther::Current())
            dialog->AppendMonitorText(text);
    };
    m_peer = std::make_unique<CSounderLinkPeer>(frame.m_SounderLink, engine, *m_intake, FrameRefs(frame), std::move(hooks));
    m_peer->SetSelf(frame.LinkIdentity());
    survey.SetMarkSender([peer = m_peer.get()](std::string_view mark) { peer->SendMarkToSounderApp(mark); });
    for (QAction* action : frame.findChildren<QAction*>())
        if (action->property("commandId").toInt() == ID_REHANDSHAKE)
            QObject::connect(action, &QAction::triggered, action, [&frame] { frame.StartSounderLinkThread(); });
}

bool CSounderLinkModule::OnFrameMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam,
                                        platform::LRESULT* result)
{
    if (msg != platform::msg::WM_PORT_SOUNDER)
        return false;
    m_intake->SelectSounderFormat();
    *result = m_intake->OnSounderPortData(wParam, lParam);
    return true;
}

bool CSounderLinkModule::OnLinkFrame(quint32 code, const QByteArray& bytes, qint64 senderPid)
{
    return m_peer->OnFrame(code, bytes, senderPid);
}

void CSounderLinkModule::OnSounderLinked()
{
    // The message log says so too; this line is for runs without a screen (scripts, the end-to-end
    // test), which wait for the link before the receiver speaks.
    qInfo("Kestrova: linked with the echo-sounder program");
    ArrangeWithSounderWindow();
    // The first handshake would open the new-or-open project dialog; the flag is cleared so a
    // second handshake does not ask again.
    m_frame.m_SounderLink.m_bProjectDialogPending = 0;
}

void CSounderLinkModule::ArrangeWithSounderWindow()
{
    QScreen* screen = m_frame.screen() ? m_frame.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    sl::Rect survey, sounder;
    sl::SplitWorkArea({area.x(), area.y(), area.width(), area.height()}, m_frame.m_SounderLink.dFathomixScrRate,
                      &survey, &sounder);
    // A desktop that does not let a program place itself leaves the window where it is.
    m_frame.showNormal();
    platform::ui::PlaceWindowFrame(m_frame, QRect(survey.x, survey.y, survey.width, survey.height));
    m_peer->SendPlacement(sounder);
}

CSurveyAcquisition& AttachSurveyAndSounderLink(CMainFrame& frame)
{
    auto survey = std::make_unique<CSurveyModule>(frame);
    CSurveyModule& module = *survey;
    frame.AttachModule(std::move(survey));
    frame.AttachModule(std::make_unique<CSounderLinkModule>(frame, module));
    AttachFileTools(frame, module.Acquisition());
    return module.Acquisition();
}

} // namespace acquisition::ui
