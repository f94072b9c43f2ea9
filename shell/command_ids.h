#pragma once
// Kestrova's menu commands: identifiers, texts and the main menu's arrangement. The identifiers are
// fixed (accelerators, the toolbar and the update rules refer to them).
#include <span>
#include <string_view>

namespace shell::cmd {

inline constexpr int ID_APP_ABOUT = 57664;
inline constexpr int ID_APP_EXIT = 57665;

// Coordinate commands of the settings and tools menus.
inline constexpr int ID_COORD_LIB = 32778;
inline constexpr int ID_COORD_SYSTEM_SETUP = 32779;
inline constexpr int ID_ADJUST_WIZARD = 32789;
inline constexpr int ID_BLH_COORD_LIB = 32811;
inline constexpr int ID_SOLVE_PARAMETERS = 32812;
inline constexpr int ID_BROWSE_PARAMETERS = 32813;
inline constexpr int ID_COORD_CONVERT = 32879;

// Items the frame takes out of the main menu when it is created; their handlers stay.
inline constexpr int kRemovedMenuItems[] = {40015, 32830, 32949, 32910, 32947};

struct MenuItem {
    int id; // 0: a separator
    std::string_view text;
};

struct Menu {
    std::string_view title;
    std::span<const MenuItem> items;
};

// The main menu, left to right.
std::span<const Menu> MainMenu();

// Keyboard accelerators of the main menu ("Ctrl+B" and the like, in Qt's key-sequence form).
struct Accelerator {
    int id;
    std::string_view keys;
};
std::span<const Accelerator> Accelerators();

// Toolbar buttons, left to right (0: a separator).
std::span<const int> ToolbarCommands();

} // namespace shell::cmd
