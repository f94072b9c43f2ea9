// Quellbay, the boat PC's maintenance tool: the system disk's write protection, the network
// settings, typed commands and a restart that asks first.
#include <QApplication>

#include "ewftool/ui/quellbay_dlg.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quellbay"));
    ewftool::QuellbayOptions options;
    options.ewfmgrProgram = QApplication::applicationDirPath() + QStringLiteral("/ewfmgr");
    ewftool::CQuellbayDlg dialog(options);
    dialog.exec();
    return 0;
}
