/*
 * Routes a beep through one process-wide hook; while that is empty, frequency and length are
 * dropped for Qt's bell.
 */
#include "platform/ui/beep.h"

#include <QApplication>
#include <utility>

namespace platform {
namespace {
BeepHook g_hook; // user-interface thread only
} // namespace

void beep(int frequencyHz, int durationMs)
{
    if (g_hook)
        g_hook(frequencyHz, durationMs);
    else
        QApplication::beep();
}

BeepHook setBeepHook(BeepHook hook)
{
    return std::exchange(g_hook, std::move(hook));
}

} // namespace platform
