#include "fathomix_window.h"

#include <QCoreApplication>

#include "sounder/ui/fathomix_app.h"

namespace fathomix {

MainWindow ComposeMainWindow(sounder::CFathomixApp& app, const QStringList& arguments)
{
    // The sounder information dialog names the program by it.
    QCoreApplication::setApplicationName(QStringLiteral("Fathomix"));
    if (!app.InitInstance(arguments))
        return {};
    return {app.Frame(), app.Doc()};
}

} // namespace fathomix
