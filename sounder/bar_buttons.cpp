#include "sounder/bar_buttons.h"

#include <array>
#include <string_view>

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

constexpr std::array<ToolBarLayout, 3> kBars{{
    {0xE800, ids::FileBarTitle, kFileButtons},
    {0xE804, ids::ControlBarTitle, kControlButtons},
    {0xE805, ids::ReplayBarTitle, kReplayButtons},
}};

struct Prompt {
    unsigned id;
    std::string_view english;
    std::string_view chinese;
};

// The prompts of the bar commands. The menus keep their own item texts in the string table; these
// are the longer status texts with the bar's short name behind the line feed.
constexpr Prompt kPrompts[] = {
    {cmd::Open, "Open an existing pulse file.\nOpen", "打开一个脉冲文件\n打开"},
    {cmd::Auto, "Auto survey.\nAuto", "自动测量\n自动"},
    {cmd::Manual, "Manual survey.\nManual", "手动测量\n手动"},
    {cmd::Mark, "Add mark.\nMark", "添加标记\n打标"},
    {cmd::Record, "Pushed button means of recording the pulse.\nRecord", "按下表示正在记录脉冲\n记录"},
    {cmd::Deeper, "Bottom to be deep,500 meters max.\nDeep", "量程加深，最大500米\n加深"},
    {cmd::Shallower, "Bottom to be shallowed,1 meter min.\nShallow", "量程变浅，最小1米\n变浅"},
    {cmd::ViewUp, "Graphic to be up.\nUp", "图像上移\n上移"},
    {cmd::ViewDown, "Graphic to be down.\nDown", "图像下移\n下移"},
    {cmd::Denser, "Ruler to be dense,the min step is 1 meter.\nDenser", "标尺加密，最小间隔1米\n加密"},
    {cmd::Sparser, "Ruler to be sparse,the max step is 100 meters.\nSparser", "标尺稀疏，最大间隔100米\n稀疏"},
    {cmd::DefaultView, "Default view setting.\nDefault", "默认显示设置\n默认"},
    {cmd::Pause, "Pause or go on with the replaying process.\nPause", "暂停或继续回放\n暂停"},
    {cmd::Speed2, "Replay at twice the speed.\n2X", "2倍速回放\n2X"},
    {cmd::Speed4, "Replay at four times the speed.\n4X", "4倍速回放\n4X"},
    {cmd::EndReplay, "End the replaying process.\nEnd", "结束回放\n结束"},
    {cmd::Cycle, "Cycled the replaying process.\nCyc", "循环回放\n循环"},
    {cmd::Restore, "Restore the control operation.\nRestore", "恢复控制操作\n恢复"},
    {cmd::Jump, "Jump to a place of the pulse file.\nJump", "跳转到脉冲文件的某处\n跳转"},
};

} // namespace

std::span<const ToolBarLayout> ToolBarLayouts() { return kBars; }

std::string CommandPrompt(unsigned id)
{
    for (const Prompt& p : kPrompts)
        if (p.id == id)
            return std::string(ChineseStrings() ? p.chinese : p.english);
    return {};
}

std::string ButtonTextOf(const std::string& commandString)
{
    const auto lf = commandString.rfind('\n');
    std::string text = lf == std::string::npos ? commandString : commandString.substr(lf + 1);
    return text.empty() ? std::string(" ") : text;
}

std::string BarButtonText(unsigned id) { return ButtonTextOf(CommandPrompt(id)); }

} // namespace sounder
