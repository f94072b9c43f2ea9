/*
 * Sends log lines to the message panel as a window message that returns once handled, and supplies
 * the colour, image and time stamp for showing them.
 */
#include "shell/prompt_message.h"

#include <cstdio>

#include "platform/message_ids.h"

std::atomic<platform::HWND> g_hPromptWnd{};

void ShowPromptMessage(std::string_view text, int level)
{
    ShowPromptMessage(text, level, nullptr);
}

void ShowPromptMessage(std::string_view text, int level, platform::SendCanceller* canceller)
{
    // Loaded once, so the test and the send use the same handle even if another thread sets it
    // meanwhile.
    const platform::HWND panel = g_hPromptWnd.load();
    if (!panel)
        return;
    // The panel copies the text during the call, so a local copy with its terminating zero is enough.
    const std::string copy(text);
    platform::sendMessage(panel, platform::msg::WM_PROMPT_MESSAGE, reinterpret_cast<platform::WPARAM>(copy.c_str()),
                          static_cast<platform::LPARAM>(level), canceller);
}

namespace shell {

PromptLevelStyle PromptStyleForLevel(int level)
{
    switch (level) {
    case 0: return {0x00FF00, 5};
    case 1: return {0xFF0000, 1};
    case 2: return {0x0000FF, 3};
    case 3: return {0x000000, 5};
    // An unknown level is black and serves as its own image number: level 7 gives image 7.
    default: return {0x000000, level};
    }
}

std::string FormatPromptLine(std::string_view text, const std::tm& local)
{
    char stamp[64];
    // std::tm counts years from 1900 and months from 0, so 124 and 0 print as 2024 and 01.
    std::snprintf(stamp, sizeof stamp, "%02d:%02d:%02d %d-%02d-%02d: ", local.tm_hour, local.tm_min, local.tm_sec,
                  local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return stamp + std::string(text);
}

} // namespace shell
