// Kestrova, the survey and navigation program.
#include <QApplication>

#include "acquisition/ui/survey_module.h"
#include "kestrova_window.h"
#include "shell/ui/kestrova_app.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    CKestrovaApp kestrova;
    const kestrova::MainWindow window = kestrova::ComposeMainWindow(kestrova, app.arguments());
    if (!window.frame)
        return 0;
    // KESTROVA_AUTO_SURVEY=<project file>: a run without a person opens that project and starts
    // surveying at once.
    if (const QString project = qEnvironmentVariable("KESTROVA_AUTO_SURVEY"); !project.isEmpty() &&
        !acquisition::ui::StartSurveyUnattended(*window.frame, project.toStdString()))
        qWarning("Kestrova: the survey of %s did not start", qPrintable(project));
    return app.exec();
}
