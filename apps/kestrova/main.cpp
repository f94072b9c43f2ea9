// Kestrova, the survey and navigation program.
#include <QApplication>

#include "acquisition/ui/survey_module.h"
#include "shell/ui/kestrova_app.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    CKestrovaApp kestrova;
    if (!kestrova.InitInstance(app.arguments()))
        return 0;
    // The survey attaches itself to the frame; the shell knows nothing of it.
    acquisition::ui::AttachSurvey(*kestrova.MainFrame());
    return app.exec();
}
