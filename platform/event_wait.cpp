/*
 * Runs a nested event loop that a single-shot timer ends after ms milliseconds.
 */
#include "platform/event_wait.h"

#include <QEventLoop>
#include <QTimer>

namespace platform {

void pauseOnEventLoop(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace platform
