#pragma once
// Kestrova's main window as the program runs it: the application object's frame with every module
// beside it (the survey and the echo-sounder link, the settings commands, post-processing, the vessel
// design, the COGO calculator and the line layouts). main() builds the window with this one function,
// and so do the tests that drive the program the way a crew does, so that a hook or switch the
// program needs is set here and nowhere else.
#include <QStringList>

class CKestrovaApp;
class CMainFrame;

namespace acquisition {
class CSurveyAcquisition;
}

namespace kestrova {

struct MainWindow {
    CMainFrame* frame = nullptr; // null: start-up ended (another copy runs, or no frame could be made)
    acquisition::CSurveyAcquisition* survey = nullptr;
};

// Starts the application object and attaches the modules to its frame; the object owns the frame.
MainWindow ComposeMainWindow(CKestrovaApp& app, const QStringList& arguments);

} // namespace kestrova
