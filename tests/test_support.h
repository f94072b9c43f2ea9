#pragma once
// Small helpers shared by the test suites.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <filesystem>

namespace testsupport {

// Where ../shared lies for this build.
inline std::filesystem::path sharedDir() { return SURVEY_SHARED_DIR; }

// Runs the event loop until pred() holds or timeoutMs passes; returns pred().
template <class Pred>
bool waitFor(Pred pred, int timeoutMs = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!pred()) {
        if (timer.elapsed() > timeoutMs)
            return pred();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

} // namespace testsupport
