#pragma once
// The computer's clock: reading it and setting it. Setting needs the right to change the system
// time (CAP_SYS_TIME); without it the call fails, which callers take as a refusal, not an error.
// Tests replace both through hooks.
#include <ctime>
#include <functional>

namespace platform {

// Seconds since the epoch, as time() gives them.
std::time_t currentTime();

// Sets the system clock (CLOCK_REALTIME) to the given second; false when the system refused, or
// when the environment variable SURVEY_NO_CLOCK_SET is set (and not "0"): then the program never
// touches the clock, whatever rights it has.
bool setSystemClock(std::time_t when);

// Replacements for tests; an empty function goes back to the system. Each returns the previous hook.
using CurrentTimeHook = std::function<std::time_t()>;
using SetClockHook = std::function<bool(std::time_t)>;
CurrentTimeHook setCurrentTimeHook(CurrentTimeHook hook);
SetClockHook setSystemClockHook(SetClockHook hook);

} // namespace platform
