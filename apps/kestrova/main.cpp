// Kestrova, the survey and navigation program.
#include <QApplication>

#include "acquisition/survey_acquisition.h"
#include "acquisition/ui/boat_design_module.h"
#include "acquisition/ui/settings_commands.h"
#include "acquisition/ui/sounder_link_module.h"
#include "planning/ui/cogo_commands.h"
#include "planning/ui/plan_commands.h"
#include "postprocess/ui/postprocess_commands.h"
#include "shell/ui/kestrova_app.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    CKestrovaApp kestrova;
    if (!kestrova.InitInstance(app.arguments()))
        return 0;
    // The survey and the echo-sounder link attach themselves to the frame; the shell knows nothing of them.
    acquisition::CSurveyAcquisition& survey = acquisition::ui::AttachSurveyAndSounderLink(*kestrova.MainFrame());
    acquisition::ui::AttachSettingsCommands(*kestrova.MainFrame(), survey.m_DeviceTables);
    postprocess::ui::AttachPostprocessCommands(*kestrova.MainFrame());
    acquisition::ui::AttachBoatDesign(*kestrova.MainFrame());
    planning::ui::AttachCogoCommands(*kestrova.MainFrame());
    planning::ui::AttachLayoutCommands(*kestrova.MainFrame());
    // KESTROVA_AUTO_SURVEY=<project file>: a run without a person opens that project and starts
    // surveying at once.
    if (const QString project = qEnvironmentVariable("KESTROVA_AUTO_SURVEY"); !project.isEmpty() &&
        !acquisition::ui::StartSurveyUnattended(*kestrova.MainFrame(), project.toStdString()))
        qWarning("Kestrova: the survey of %s did not start", qPrintable(project));
    return app.exec();
}
