#include "acquisition/ui/survey_module.h"

#include <QAction>
#include <QLabel>
#include <QMessageBox>

#include "platform/message_ids.h"

namespace acquisition::ui {

namespace {

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

SurveyFrameRefs FrameRefs(CMainFrame& f)
{
    return SurveyFrameRefs{
        f, f.m_SurveyFileSave, f.m_szProjectFileName, f.m_szAdjustFolder, f.m_szControlPointFile,
        f.m_szUserFileFolder, f.m_ConvertPar, f.m_mapLiveValues, f.m_arrFixListeners, f.m_hFixDialog,
        f.m_nFixDialogMode, f.m_hDepthTraceWnd, f.m_portGps1, f.m_portGps2, f.m_portGpsForward,
        f.m_portUserString, f.m_portMarkOut, f.m_bConnected, f.m_bSurveying, f.m_bPaused, f.m_bRecordStopped,
        f.m_bManualRecord, f.m_dCurrentDepth, f.m_fDepthHigh, f.m_fDepthLow, f.m_bDepthReceived,
        f.m_arrPendingDepths, f.m_arrPendingDepthsHigh, f.m_arrPendingDepthsLow, f.m_nYear, f.m_nMonth, f.m_nDay};
}

namespace {

constexpr int kSurveyCommands[] = {ID_CONNECT, ID_START_SURVEY, ID_PAUSE_SURVEY, ID_STOP_SURVEY, ID_STOP_RECORD};

} // namespace

CSurveyModule::CSurveyModule(CMainFrame& frame)
    : m_frame(frame), m_engine(std::make_unique<CSurveyAcquisition>(FrameRefs(frame), *this))
{
    const std::pair<int, void (CSurveyAcquisition::*)()> commands[] = {
        {ID_CONNECT, &CSurveyAcquisition::OnConnect},       {ID_START_SURVEY, &CSurveyAcquisition::OnStartSurvey},
        {ID_PAUSE_SURVEY, &CSurveyAcquisition::OnPauseSurvey}, {ID_STOP_SURVEY, &CSurveyAcquisition::OnStopSurvey},
        {ID_STOP_RECORD, &CSurveyAcquisition::OnStopRecord},
    };
    for (const auto& [id, handler] : commands) {
        // The menu item and the toolbar button are separate actions of the same command.
        for (QAction* action : frame.findChildren<QAction*>()) {
            if (action->property("commandId").toInt() != id)
                continue;
            QObject::connect(action, &QAction::triggered, action,
                             [engine = m_engine.get(), handler = handler] { (engine->*handler)(); });
        }
    }
    SurveyStateChanged();
}

CSurveyModule::~CSurveyModule() = default;

bool CSurveyModule::OnFrameStopSurvey()
{
    m_engine->OnStopSurvey();
    return true;
}

void CSurveyModule::OnFrameDestroy()
{
    m_engine->m_watchdog.stop();
}

void CSurveyModule::MessageBox(std::string_view text, std::string_view caption)
{
    QMessageBox::information(&m_frame, fromUtf8(caption), fromUtf8(text));
}

void CSurveyModule::SetStatusPane(std::string_view text)
{
    if (QLabel* pane = m_frame.m_wndStatusPanes[2]) {
        pane->setText(fromUtf8(text));
        pane->repaint();
    }
}

void CSurveyModule::SurveyStateChanged()
{
    for (QAction* action : m_frame.findChildren<QAction*>()) {
        const int id = action->property("commandId").toInt();
        for (int command : kSurveyCommands)
            if (id == command)
                action->setEnabled(m_engine->IsCommandEnabled(id));
    }
}

void CSurveyModule::SendViewCommand(int command)
{
    if (m_frame.m_pChartView)
        platform::sendMessage(m_frame.m_pChartView, platform::msg::WM_VIEW_COMMAND, command, 0);
}

void CSurveyModule::SendMarkToSounderApp(std::string_view mark)
{
    if (m_markSender)
        m_markSender(mark);
}

bool StartSurveyUnattended(CMainFrame& frame, const std::filesystem::path& projectFile)
{
    // No project dialog after the handshake: the project is given.
    frame.m_SounderLink.m_bProjectDialogPending = 0;
    if (!frame.OpenProject(projectFile))
        return false;
    for (int command : {ID_CONNECT, ID_START_SURVEY})
        if (QAction* action = frame.CommandAction(command); action && action->isEnabled())
            action->trigger();
    return frame.m_bSurveying != 0;
}

CSurveyAcquisition& AttachSurvey(CMainFrame& frame)
{
    auto module = std::make_unique<CSurveyModule>(frame);
    CSurveyAcquisition& engine = module->Acquisition();
    frame.AttachModule(std::move(module));
    return engine;
}

} // namespace acquisition::ui
