#pragma once
// Fathomix's main window as the program runs it: the application object starts (one running copy,
// the language, the document and the frame with its views, links and ports) and the frame is shown.
// main() builds the window with this one function, and so do the tests that drive the program the
// way a crew does, so that a hook or switch the program needs is set here or in the modules it
// starts, and nowhere else.
#include <QStringList>

namespace sounder {
class CFathomixApp;
class CFathomixDoc;
class CMainFrame;
} // namespace sounder

namespace fathomix {

struct MainWindow {
    sounder::CMainFrame* frame = nullptr; // null: start-up ended (another copy runs)
    sounder::CFathomixDoc* doc = nullptr;
};

// Starts the application object with the program's arguments; the object owns the frame.
MainWindow ComposeMainWindow(sounder::CFathomixApp& app, const QStringList& arguments);

} // namespace fathomix
