#pragma once
// The main window's three tool bars as data: which bar holds which commands, in which order, and
// what each button says. A button is only a command id (view_commands.h); its enabled and ticked
// states come from the same rules as the menus (RuleOf), and its text from the command's prompt.
// The frame builds its bars from this table alone, so a bar cannot name a command twice over.
#include <span>
#include <string>

namespace sounder {

// A separator in a bar's button list.
inline constexpr unsigned kBarSeparator = 0;

struct ToolBarLayout {
    int controlId;                       // the bar's own id, also its View menu command
    int titleId;                         // string of the floating bar's caption
    std::span<const unsigned> buttons;   // command ids, kBarSeparator between groups
};

// File bar (59392), control bar (59396), replay bar (59397), in this order.
std::span<const ToolBarLayout> ToolBarLayouts();

// A button's text from a command string: what follows its last line feed (the whole string when it
// has none); " " when that is empty.
std::string ButtonTextOf(const std::string& commandString);

// The text under a bar button: the short name of the command's prompt (LoadPrompt), " " when it
// has none.
std::string BarButtonText(unsigned id);

} // namespace sounder
