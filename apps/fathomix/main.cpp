// Fathomix, the control program of the dual-frequency echo sounder.
#include <QApplication>

#include "fathomix_window.h"
#include "sounder/ui/fathomix_app.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    sounder::CFathomixApp fathomix;
    if (!fathomix::ComposeMainWindow(fathomix, QApplication::arguments()).frame)
        return 0;
    return app.exec();
}
