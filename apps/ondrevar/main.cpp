// Ondrevar, the echo-sounder simulator: it plays the sounder on a serial line for the sounder
// program. The skin kit of the Windows program does not exist here; the dialog runs unskinned.
#include <QApplication>

#include "simulator/ui/ondrevar_dlg.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ondrevar"));
    simulator::COndrevarDlg dialog;
    dialog.exec();
    return 0;
}
