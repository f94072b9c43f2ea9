// Kestrova, the survey and navigation program.
#include <QApplication>

#include "shell/ui/kestrova_app.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    CKestrovaApp kestrova;
    if (!kestrova.InitInstance(app.arguments()))
        return 0;
    return app.exec();
}
