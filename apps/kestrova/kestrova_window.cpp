/*
 * Starts the application object, then attaches the survey, settings, post-processing, boat design
 * and planning modules to its frame, in that order, and hands back the frame and the survey.
 */
#include "kestrova_window.h"

#include <QStringList>

#include "acquisition/survey_acquisition.h"
#include "acquisition/ui/boat_design_module.h"
#include "acquisition/ui/settings_commands.h"
#include "acquisition/ui/sounder_link_module.h"
#include "planning/ui/cogo_commands.h"
#include "planning/ui/plan_commands.h"
#include "postprocess/ui/postprocess_commands.h"
#include "shell/ui/kestrova_app.h"
#include "shell/ui/main_frame.h"

namespace kestrova {

MainWindow ComposeMainWindow(CKestrovaApp& app, const QStringList& arguments)
{
    if (!app.InitInstance(arguments))
        return {};
    CMainFrame& frame = *app.MainFrame();
    // The survey and the echo-sounder link attach themselves to the frame; the shell knows nothing of them.
    acquisition::CSurveyAcquisition& survey = acquisition::ui::AttachSurveyAndSounderLink(frame);
    // Needs the survey attached first, for its device tables.
    acquisition::ui::AttachSettingsCommands(frame, survey.m_DeviceTables);
    postprocess::ui::AttachPostprocessCommands(frame);
    acquisition::ui::AttachBoatDesign(frame);
    planning::ui::AttachCogoCommands(frame);
    planning::ui::AttachLayoutCommands(frame);
    // Both pointers are borrowed: they hold only as long as app, which owns the frame.
    return {&frame, &survey};
}

} // namespace kestrova
