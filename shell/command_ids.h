#pragma once
// Kestrova's menu commands: identifiers, texts and the main menu's arrangement. The identifiers are
// fixed (accelerators, the toolbar and the update rules refer to them).
#include <span>
#include <string_view>

#include "project/project_session.h"

namespace shell::cmd {

inline constexpr int ID_APP_ABOUT = 57664;
inline constexpr int ID_APP_EXIT = 57665;

// Project menu (the project's own commands are named beside the project session).
using project::ID_NEW_PROJECT;
using project::ID_OPEN_PROJECT;
using project::ID_MODIFY_PROJECT;
inline constexpr int ID_SAVE_GRAPHICS = 32798;
inline constexpr int ID_IMPORT_GRAPHICS = 32888;
inline constexpr int ID_EXPORT_GRAPHICS = 32889;
inline constexpr int ID_IMPORT_XYZ = 32910;
inline constexpr int ID_IMPORT_BRAXE_DATA = 32947;
inline constexpr int ID_TRACK_EXPORT = 32960;

// Survey menu.
inline constexpr int ID_CONNECT = 32891;
inline constexpr int ID_START_SURVEY = 32804;
inline constexpr int ID_PAUSE_SURVEY = 32809;
inline constexpr int ID_STOP_SURVEY = 32805;
inline constexpr int ID_STOP_RECORD = 32909;
inline constexpr int ID_NEW_RECORD_FILE = 32892;
inline constexpr int ID_SELECT_LINE = 32869;
inline constexpr int ID_LINE_LOCK = 32875;
inline constexpr int ID_REVERSE_LINE = 32873;
inline constexpr int ID_AUTO_LINE_CHANGE = 32942;
inline constexpr int ID_POINT_LAYOUT = 32867;
inline constexpr int ID_PICK_STAKEOUT_POINT = 32870;
inline constexpr int ID_INPUT_COMPASS = 32850;
inline constexpr int ID_LOG_NOTE = 32890;
inline constexpr int ID_POINT_SCAN = 32894;
inline constexpr int ID_CLEAR_SECTION = 32951;
inline constexpr int ID_NET_CONNECT = 32955;
inline constexpr int ID_NET_DISCONNECT = 32956;
inline constexpr int ID_REHANDSHAKE = 32958;

// View menu.
inline constexpr int ID_ZOOM_IN = 32771;
inline constexpr int ID_ZOOM_OUT = 32772;
inline constexpr int ID_ZOOM_WINDOW = 32774;
inline constexpr int ID_ZOOM_ALL = 32773;
inline constexpr int ID_ZOOM_ONE_TO_ONE = 32911;
inline constexpr int ID_PAN = 32780;
inline constexpr int ID_SHOW_WORK_AREA = 32901;
inline constexpr int ID_BOAT_CENTRED = 32915;
inline constexpr int ID_HEADING_UP = 40006;
inline constexpr int ID_SHOW_GRID = 32916;
inline constexpr int ID_SHOW_POINT_NUMBER = 32946;
inline constexpr int ID_NODES_ON = 32921;
inline constexpr int ID_NODES_OFF = 32922;
// The node display's two commands carry radio marks: one of them is always the state.
inline constexpr int kNodeDisplayCommands[] = {ID_NODES_ON, ID_NODES_OFF};
inline constexpr int ID_SHOW_TRACK_POINTS = 32908;
inline constexpr int ID_SHOW_TRACK_LINE = 32952;
inline constexpr int ID_POINT_FILTER = 32957;
inline constexpr int ID_TRACK_SELECT = 32893;
inline constexpr int ID_WORK_RANGE = 32900;
inline constexpr int ID_SHOW_INFO_VIEW = 32944;
inline constexpr int ID_SHOW_DATA_VIEW = 32945;
inline constexpr int ID_SHOW_DEPTH_BAR = 40002;
inline constexpr int ID_INFO_LIST = 32849;
inline constexpr int ID_SPEED_KMH = 32924;
inline constexpr int ID_SPEED_KNOTS = 32925;
inline constexpr int ID_SPEED_MS = 32926;

// Graphics menu.
inline constexpr int ID_DRAW_REF_POINT = 32783;
inline constexpr int ID_DRAW_LINE = 32784;
inline constexpr int ID_DRAW_POLYLINE = 32785;
inline constexpr int ID_DRAW_ARC = 32786;
inline constexpr int ID_DRAW_NOTE = 32787;
inline constexpr int ID_PLOT_REF_POINTS = 40047;
inline constexpr int ID_SNAP_REF_POINT = 32802;
inline constexpr int ID_PROPERTIES = 32794;
inline constexpr int ID_MOVE_ONE = 32856;
inline constexpr int ID_DELETE_ONE = 32859;
inline constexpr int ID_DELETE_AREA = 32860;
inline constexpr int ID_DELETE_ALL = 32855;
inline constexpr int ID_AZIMUTH_DISTANCE = 32898;
inline constexpr int ID_LAYOUT_CHANNEL = 32833;
inline constexpr int ID_LAYOUT_AREA = 32834;
inline constexpr int ID_LAYOUT_LINE_PARALLEL = 32830;
inline constexpr int ID_LAYOUT_PARALLEL = 32831;
inline constexpr int ID_LAYOUT_PERPENDICULAR = 32832;
inline constexpr int ID_LAYOUT_FAN = 32820;
inline constexpr int ID_BOAT_DESIGN = 32810;
inline constexpr int ID_MAP_ROTATE = 40019;

// Settings menu.
inline constexpr int ID_COORD_SYSTEM_SETUP = 32779;
inline constexpr int ID_PORT_ASSIGN = 32903;
inline constexpr int ID_GPS1_SETUP = 32823;
inline constexpr int ID_GPS2_SETUP = 32824;
inline constexpr int ID_SOUNDER_SETUP = 32814;
inline constexpr int ID_COMPASS_SETUP = 32815;
inline constexpr int ID_FIXBOX_SETUP = 32836;
inline constexpr int ID_SLOPE_SETUP = 32949;
inline constexpr int ID_OFFSETS = 32829;
inline constexpr int ID_ANTENNA_HEIGHTS = 32897;
inline constexpr int ID_DRAFT_SETUP = 40013;
inline constexpr int ID_COMPASS_CORRECTION = 32913;
inline constexpr int ID_DELAY_SETUP = 32914;
inline constexpr int ID_TIME_ZONE = 32919;
inline constexpr int ID_GPS_FORWARD = 32839;
inline constexpr int ID_USER_STRING = 32920;
inline constexpr int ID_BASE_SETUP = 32828;
inline constexpr int ID_BASE_INFO = 32887;
inline constexpr int ID_DIFF_FORMAT = 32904;
inline constexpr int ID_BEACON_AUTO = 32933;
inline constexpr int ID_BEACON_STATION_SELECT = 32936;
inline constexpr int ID_DATA_SAVE = 32827;
inline constexpr int ID_STORAGE = 32848;
inline constexpr int ID_SYSTEM_SETUP = 32935;

// Tools menu.
inline constexpr int ID_ADJUST_WIZARD = 32789;
inline constexpr int ID_SOLVE_PARAMETERS = 32812;
inline constexpr int ID_BROWSE_PARAMETERS = 32813;
inline constexpr int ID_COORD_LIB = 32778;
inline constexpr int ID_BLH_COORD_LIB = 32811;
inline constexpr int ID_COORD_CONVERT = 32879;
inline constexpr int ID_SATELLITE_VIEW = 32886;
inline constexpr int ID_COGO_FORWARD = 32876;
inline constexpr int ID_COGO_INVERSE = 32880;
inline constexpr int ID_COGO_ANGLE_OFFSET = 32881;
inline constexpr int ID_COGO_OFFSET_POINT = 32882;
inline constexpr int ID_COGO_INTERSECTION = 32883;
inline constexpr int ID_COGO_SIDE_INTERSECTION = 32884;
inline constexpr int ID_COGO_SPACE_DISTANCE = 32885;

// Post-processing menu.
inline constexpr int ID_DEAL_DEEP = 32819;
inline constexpr int ID_TIDE_INPUT = 32818;
inline constexpr int ID_RESULT_OUTPUT = 32842;
inline constexpr int ID_MERGE_RESULT_DATA = 32843;
inline constexpr int ID_MERGE_RAW_DATA = 32943;
inline constexpr int ID_DEAL_WIZARD = 32844;
inline constexpr int ID_DUAL_FREQ_OPTIMIZE = 32939;
inline constexpr int ID_REC_TO_ORG = 40015;

// Commands outside the main menu: the smoothing settings and the dredging cross-section design.
inline constexpr int ID_SMOOTH_SETUP = 32954;
inline constexpr int ID_DREDGE_SECTION = 32950;

// Items the frame takes out of the main menu when it is created; their handlers stay.
inline constexpr int kRemovedMenuItems[] = {ID_REC_TO_ORG, ID_LAYOUT_LINE_PARALLEL, ID_SLOPE_SETUP, ID_IMPORT_XYZ,
                                            ID_IMPORT_BRAXE_DATA};

struct MenuItem {
    int id; // 0: a separator, or a submenu when `items` holds its entries
    std::string_view text;
    std::span<const MenuItem> items{};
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
