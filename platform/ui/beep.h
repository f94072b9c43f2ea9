#pragma once
// A short tone for alerts (the stake-out approach alarm). The window system's bell stands in for
// the PC speaker, which a desktop session does not let programs drive; frequency and length are
// passed on for a hook that can honour them. Tests replace it through the hook, so that they can
// count the beeps and a test run stays quiet.
//
// Threads: user-interface thread only (the bell is a window-system call).
#include <functional>

namespace platform {

void beep(int frequencyHz, int durationMs);

// Replacement for tests; an empty function goes back to the window system. Returns the previous.
using BeepHook = std::function<void(int frequencyHz, int durationMs)>;
BeepHook setBeepHook(BeepHook hook);

} // namespace platform
