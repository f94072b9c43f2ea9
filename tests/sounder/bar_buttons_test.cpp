// The main window's tool bar table: which commands each bar carries, in which order, and the short
// name each button shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sounder/bar_buttons.h"
#include "sounder/string_table.h"
#include "sounder/view_commands.h"

using namespace sounder;

namespace {

TEST(ToolBarTable, ButtonTextIsThePartAfterTheLastLineFeed)
{
    const struct {
        const char* command;
        const char* text;
    } cases[] = {
        {"Pushed button means of recording the pulse.\nRecord", "Record"},
        {"Record", "Record"},       // no line feed: the whole string
        {"Long help\n", " "},      // nothing after it: one blank
        {"", " "},
        {"a\nb\nc", "c"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ButtonTextOf(c.command), c.text) << c.command;
}

struct Button {
    unsigned id;
    const char* text;
};

TEST(ToolBarTable, BarsCarryTheirCommandsInOrderUnderTheirShortNames)
{
    struct Bar {
        const char* name;
        int controlId;
        int titleId;
        std::vector<Button> buttons;
    };
    const Bar expected[] = {
        {"file bar", 59392, ids::FileBarTitle,
         {{cmd::Open, "Open"}, {cmd::Auto, "Auto"}, {cmd::Manual, "Manual"}, {cmd::Mark, "Mark"},
          {cmd::Record, "Record"}, {cmd::Deeper, "Deep"}, {cmd::Shallower, "Shallow"}}},
        {"control bar", 59396, ids::ControlBarTitle,
         {{cmd::Deeper, "Deep"}, {cmd::Shallower, "Shallow"}, {cmd::ViewUp, "Up"}, {cmd::ViewDown, "Down"},
          {cmd::Denser, "Denser"}, {cmd::Sparser, "Sparser"}, {cmd::DefaultView, "Default"}}},
        {"replay bar", 59397, ids::ReplayBarTitle,
         {{cmd::Pause, "Pause"}, {cmd::Speed2, "2X"}, {cmd::Speed4, "4X"}, {cmd::EndReplay, "End"},
          {cmd::Cycle, "Cyc"}, {cmd::Restore, "Restore"}, {cmd::Jump, "Jump"}, {cmd::Deeper, "Deep"},
          {cmd::Shallower, "Shallow"}}},
    };
    SetChineseStrings(false);
    const auto layouts = ToolBarLayouts();
    ASSERT_EQ(layouts.size(), std::size(expected));
    for (std::size_t b = 0; b < layouts.size(); ++b) {
        const Bar& bar = expected[b];
        EXPECT_EQ(layouts[b].controlId, bar.controlId) << bar.name;
        EXPECT_EQ(layouts[b].titleId, bar.titleId) << bar.name;
        ASSERT_EQ(layouts[b].buttons.size(), bar.buttons.size()) << bar.name;
        for (std::size_t i = 0; i < bar.buttons.size(); ++i) {
            EXPECT_EQ(layouts[b].buttons[i], bar.buttons[i].id) << bar.name << " button " << i;
            EXPECT_EQ(BarButtonText(layouts[b].buttons[i]), bar.buttons[i].text) << bar.name << " button " << i;
        }
    }
    EXPECT_EQ(LoadString(ids::FileBarTitle), "Filebar");
    EXPECT_EQ(LoadString(ids::ControlBarTitle, true), "控制工具栏");
    EXPECT_EQ(LoadString(ids::ReplayBarTitle), "ReplayBar");
}

TEST(ToolBarTable, EveryButtonIsANamedCommandInBothLanguages)
{
    for (const bool chinese : {false, true}) {
        SetChineseStrings(chinese);
        for (const ToolBarLayout& bar : ToolBarLayouts()) {
            EXPECT_FALSE(LoadString(bar.titleId).empty()) << bar.controlId;
            for (const unsigned id : bar.buttons) {
                // A command of the program: it has its menu or button text and a prompt whose short
                // name is not the blank of a missing one.
                EXPECT_TRUE(HasString(int(id))) << id;
                const std::string prompt = LoadPrompt(int(id));
                EXPECT_NE(prompt.find('\n'), std::string::npos) << id << " chinese " << chinese;
                EXPECT_NE(BarButtonText(id), " ") << id << " chinese " << chinese;
            }
        }
    }
    SetChineseStrings(false);
    // A command without a prompt gets the one-blank text.
    EXPECT_EQ(BarButtonText(cmd::Replay), " ");
    EXPECT_EQ(LoadPrompt(int(cmd::Replay)), "");
}

} // namespace
