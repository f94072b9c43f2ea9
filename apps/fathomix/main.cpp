// Fathomix, the control program of the dual-frequency echo sounder.
#include <QApplication>

#include "sounder/ui/fathomix_app.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Fathomix"));
    sounder::CFathomixApp fathomix;
    if (!fathomix.InitInstance(QApplication::arguments()))
        return 0;
    return app.exec();
}
