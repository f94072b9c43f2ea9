#pragma once
// The message log: every subsystem reports events for the user as one line with a level (0 to 3,
// shown green, blue, red and black). The lines go to the message-log panel; there is no log file.
#include <atomic>
#include <ctime>
#include <string>
#include <string_view>

#include "platform/messages.h"

// The message-log panel's window; null until the panel exists, and then never cleared (a message to
// a panel that is gone is dropped by the message layer).
extern std::atomic<platform::HWND> g_hPromptWnd;

// Hands the text to the panel and waits until it is shown; from another thread the caller waits for
// the user-interface thread. Dropped while there is no panel. The caller must not hold a lock that
// the user-interface thread needs.
void ShowPromptMessage(std::string_view text, int level);
// The same for a worker that must be releasable at shut-down: cancelling releases the wait.
void ShowPromptMessage(std::string_view text, int level, platform::SendCanceller* canceller);

namespace shell {

// Colour (COLORREF, 0x00BBGGRR) and image of a level.
struct PromptLevelStyle {
    unsigned colour;
    int image;
};
PromptLevelStyle PromptStyleForLevel(int level);

// "hh:mm:ss yyyy-mm-dd: text" with the given local time.
std::string FormatPromptLine(std::string_view text, const std::tm& local);

} // namespace shell
