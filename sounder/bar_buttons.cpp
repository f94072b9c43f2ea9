/*
 * Holds the tool bars as constant tables of command ids and derives each button's text from its
 * command's prompt. The order in a table is the order in the bar, and a command may stand in
 * several bars, as Deeper does.
 */
#include "sounder/bar_buttons.h"

#include <array>

#include "sounder/string_table.h"
#include "sounder/view_commands.h"

namespace sounder {
namespace {

constexpr unsigned kFileButtons[] = {cmd::Open, cmd::Auto, cmd::Manual, cmd::Mark, cmd::Record, cmd::Deeper,
                                     cmd::Shallower};
constexpr unsigned kControlButtons[] = {cmd::Deeper, cmd::Shallower, cmd::ViewUp, cmd::ViewDown, cmd::Denser,
                                        cmd::Sparser, cmd::DefaultView};
constexpr unsigned kReplayButtons[] = {cmd::Pause, cmd::Speed2, cmd::Speed4, cmd::EndReplay, cmd::Cycle,
                                       cmd::Restore, cmd::Jump, cmd::Deeper, cmd::Shallower};

// The layouts hold spans into the static arrays above, so what ToolBarLayouts returns stays valid
// for the whole run.
constexpr std::array<ToolBarLayout, 3> kBars{{
    {0xE800, ids::FileBarTitle, kFileButtons},
    {0xE804, ids::ControlBarTitle, kControlButtons},
    {0xE805, ids::ReplayBarTitle, kReplayButtons},
}};

} // namespace

std::span<const ToolBarLayout> ToolBarLayouts() { return kBars; }

// For example, "Open a file\nOpen" gives "Open", while a string ending in a line feed gives " ".
std::string ButtonTextOf(const std::string& commandString)
{
    const auto lf = commandString.rfind('\n');
    std::string text = lf == std::string::npos ? commandString : commandString.substr(lf + 1);
    return text.empty() ? std::string(" ") : text;
}

std::string BarButtonText(unsigned id) { return ButtonTextOf(LoadPrompt(int(id))); }

} // namespace sounder
