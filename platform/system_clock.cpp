#include "platform/system_clock.h"

#include <cstdlib>
#include <mutex>
#include <string_view>
#include <utility>

namespace platform {
namespace {

std::mutex g_mutex;
CurrentTimeHook g_currentTime;
SetClockHook g_setClock;

} // namespace

std::time_t currentTime()
{
    CurrentTimeHook hook;
    {
        std::lock_guard lock(g_mutex);
        hook = g_currentTime;
    }
    return hook ? hook() : std::time(nullptr);
}

bool setSystemClock(std::time_t when)
{
    SetClockHook hook;
    {
        std::lock_guard lock(g_mutex);
        hook = g_setClock;
    }
    if (hook)
        return hook(when);
    // SURVEY_NO_CLOCK_SET=1 makes the program refuse to set the clock, as a user without the right
    // would: test runs start the real programs as root with fake receiver data, and those must
    // never move the machine's time.
    if (const char* refuse = std::getenv("SURVEY_NO_CLOCK_SET"); refuse && *refuse && std::string_view(refuse) != "0")
        return false;
    timespec ts{};
    ts.tv_sec = when;
    return ::clock_settime(CLOCK_REALTIME, &ts) == 0;
}

CurrentTimeHook setCurrentTimeHook(CurrentTimeHook hook)
{
    std::lock_guard lock(g_mutex);
    return std::exchange(g_currentTime, std::move(hook));
}

SetClockHook setSystemClockHook(SetClockHook hook)
{
    std::lock_guard lock(g_mutex);
    return std::exchange(g_setClock, std::move(hook));
}

} // namespace platform
