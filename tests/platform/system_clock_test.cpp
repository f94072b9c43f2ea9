// The clock setter's refusal switch: test runs start the real programs as root and must never move
// the machine's time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "platform/system_clock.h"

TEST(SystemClock, TheRefusalSwitchKeepsTheClock)
{
    const auto hook = platform::setSystemClockHook({});
    ::setenv("SURVEY_NO_CLOCK_SET", "1", 1);
    // Were the switch ignored, the clock would only be set to the second it already shows.
    EXPECT_FALSE(platform::setSystemClock(std::time(nullptr)));
    ::unsetenv("SURVEY_NO_CLOCK_SET");
    // A hook still sees every request: the in-process tests keep working with the switch set.
    int calls = 0;
    platform::setSystemClockHook([&](std::time_t) { return ++calls, true; });
    ::setenv("SURVEY_NO_CLOCK_SET", "1", 1);
    EXPECT_TRUE(platform::setSystemClock(1555070400));
    EXPECT_EQ(calls, 1);
    ::unsetenv("SURVEY_NO_CLOCK_SET");
    platform::setSystemClockHook(hook);
}
