// ewfmgr: reports and switches the write protection of the system disk (the overlay root).
#include <QCoreApplication>
#include <cstdio>

#include "ewftool/ewfmgr_cli.h"

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    std::string out;
    const int code = ewftool::runEwfmgr(QCoreApplication::arguments().mid(1), QCoreApplication::applicationFilePath(), out);
    std::fwrite(out.data(), 1, out.size(), code == ewftool::kEwfmgrUsage ? stderr : stdout);
    return code;
}
