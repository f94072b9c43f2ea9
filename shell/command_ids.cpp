/*
 * Describes the main menu, the shortcut keys and the toolbar as constant tables, and hands them
 * out as spans. The tables hold only command ids and texts; nothing here creates a widget or runs
 * a command. The command id ties the three together, so one command can stand in a menu, own a key
 * and have a toolbar place. A new command needs an entry in each table where it is to appear.
 */
#include "shell/command_ids.h"

namespace shell::cmd {
namespace {

// An entry with id 0 and empty text separates groups. The & marks the letter that picks an entry
// from the keyboard.
constexpr MenuItem kProjectMenu[] = {
    {ID_NEW_PROJECT, "新建工程(&N)"}, {ID_OPEN_PROJECT, "打开工程(&O)"}, {ID_MODIFY_PROJECT, "修改工程(&M)"}, {0, ""},
    {ID_SAVE_GRAPHICS, "保存图形(&S)"}, {ID_IMPORT_GRAPHICS, "导入图形(&I)"}, {ID_EXPORT_GRAPHICS, "导出图形(&X)"},
    {ID_IMPORT_XYZ, "导入XYZ文件(&P)"}, {ID_IMPORT_BRAXE_DATA, "导入Braxe数据(&W)"}, {ID_TRACK_EXPORT, "轨迹导出(&K)"}, {0, ""},
    {ID_APP_EXIT, "退出(&X)"},
};

// The text after a tab names the shortcut, and kAccelerators lists the key again, so the two must
// change together. ID_CLEAR_SECTION and ID_REHANDSHAKE have Ctrl+F1 and Ctrl+L there, although
// their texts here name no key.
constexpr MenuItem kSurveyMenu[] = {
    {ID_CONNECT, "连接仪器\tF5"}, {ID_START_SURVEY, "开始测量\tF6"}, {ID_PAUSE_SURVEY, "暂停测量\tF7"},
    {ID_STOP_SURVEY, "停止测量\tF8"}, {ID_STOP_RECORD, "停止记录\tF11"}, {ID_NEW_RECORD_FILE, "快速换线\tF9"}, {0, ""},
    {ID_SELECT_LINE, "选择测线\tF1"}, {ID_LINE_LOCK, "测线锁定"}, {ID_REVERSE_LINE, "测线翻转"}, {ID_AUTO_LINE_CHANGE, "自动换线"},
    {ID_POINT_LAYOUT, "点放样"}, {ID_PICK_STAKEOUT_POINT, "选择放样点"}, {0, ""},
    {ID_INPUT_COMPASS, "输入罗经值\tF10"}, {ID_LOG_NOTE, "日志注释"}, {ID_POINT_SCAN, "查看测量点"}, {ID_CLEAR_SECTION, "清空断面"},
    {0, ""},
    {ID_NET_CONNECT, "网络连接"}, {ID_NET_DISCONNECT, "网络断开"}, {ID_REHANDSHAKE, "重新握手(&L)"},
};

// Ctrl+S belongs to ID_ZOOM_OUT here and is not free for saving. Of the three speed units, only
// ID_SPEED_KNOTS has no key.
constexpr MenuItem kViewMenu[] = {
    {ID_ZOOM_IN, "放大\tCtrl+B"}, {ID_ZOOM_OUT, "缩小\tCtrl+S"}, {ID_ZOOM_WINDOW, "局部缩放\tCtrl+W"},
    {ID_ZOOM_ALL, "全局缩放 \tCtrl+A"}, {ID_ZOOM_ONE_TO_ONE, "1:1显示"}, {ID_PAN, "屏幕移动"}, {ID_SHOW_WORK_AREA, "全图显示工作区域"},
    {0, ""},
    {ID_BOAT_CENTRED, "船位居中"}, {ID_HEADING_UP, "船艏向上"}, {ID_SHOW_GRID, "显示网格"}, {ID_SHOW_POINT_NUMBER, "测量点号显示"},
    {ID_NODES_ON, "节点开"}, {ID_NODES_OFF, "节点关"},
    {ID_SHOW_TRACK_POINTS, "显示轨迹点"}, {ID_SHOW_TRACK_LINE, "轨迹线显示"}, {ID_POINT_FILTER, "点位过滤"},
    {ID_TRACK_SELECT, "轨迹显示列表\tCtrl+F3"}, {ID_WORK_RANGE, "工作区域框"}, {0, ""},
    {ID_SHOW_INFO_VIEW, "辅助信息\tCtrl+Y"}, {ID_SHOW_DATA_VIEW, "数据显示\tCtrl+P"}, {ID_SHOW_DEPTH_BAR, "水深曲线"},
    {ID_INFO_LIST, "信息列表"}, {0, ""},
    {ID_SPEED_KMH, "公里/小时\tShift+F5"}, {ID_SPEED_KNOTS, "节"}, {ID_SPEED_MS, "米/秒\tAlt+F5"},
};

// These entries carry neither a letter nor a key, and none of their ids stands in kAccelerators.
constexpr MenuItem kDesignMenu[] = {
    {ID_DRAW_REF_POINT, "画参考点"}, {ID_DRAW_LINE, "画直线"}, {ID_DRAW_POLYLINE, "画折线"}, {ID_DRAW_ARC, "画圆弧"},
    {ID_DRAW_NOTE, "文字注释"}, {ID_PLOT_REF_POINTS, "展参考点"}, {ID_SNAP_REF_POINT, "参考点捕捉"}, {0, ""},
    {ID_PROPERTIES, "属性查看"}, {ID_MOVE_ONE, "单个移动"}, {ID_DELETE_ONE, "单个删除"}, {ID_DELETE_AREA, "区域删除"},
    {ID_DELETE_ALL, "全部删除"}, {ID_AZIMUTH_DISTANCE, "方位角距离"}, {0, ""},
    {ID_LAYOUT_CHANNEL, "航道布线"}, {ID_LAYOUT_AREA, "区域布线"}, {ID_LAYOUT_LINE_PARALLEL, "直线平行布线"},
    {ID_LAYOUT_PARALLEL, "平行布线"}, {ID_LAYOUT_PERPENDICULAR, "垂直布线"}, {ID_LAYOUT_FAN, "扇形布线"}, {0, ""},
    {ID_BOAT_DESIGN, "船形设计"}, {ID_MAP_ROTATE, "底图旋转设置"},
};

constexpr MenuItem kSettingsMenu[] = {
    {ID_COORD_SYSTEM_SETUP, "坐标系统设置"}, {ID_PORT_ASSIGN, "端口分配"}, {ID_GPS1_SETUP, "GPS1设置"}, {ID_GPS2_SETUP, "GPS2设置"},
    {ID_SOUNDER_SETUP, "测深仪设置"}, {ID_COMPASS_SETUP, "电罗经设置"}, {ID_FIXBOX_SETUP, "Fixbox设置"},
    {ID_SLOPE_SETUP, "倾斜仪设置"}, {ID_OFFSETS, "偏移设置"}, {ID_ANTENNA_HEIGHTS, "天线高设置"}, {ID_DRAFT_SETUP, "吃水深度设置"},
    {ID_COMPASS_CORRECTION, "电罗经改正设置"}, {ID_DELAY_SETUP, "水深延迟改正设置"}, {ID_TIME_ZONE, "时区设置"}, {0, ""},
    {ID_GPS_FORWARD, "GPS数据转发"}, {ID_USER_STRING, "自定义字符串转发"}, {ID_BASE_SETUP, "基准站设置"}, {ID_BASE_INFO, "基准站信息"},
    {ID_DIFF_FORMAT, "差分数据格式"}, {ID_BEACON_AUTO, "信标信息"}, {ID_BEACON_STATION_SELECT, "信标台选择"}, {0, ""},
    {ID_DATA_SAVE, "数据采集设置"}, {ID_STORAGE, "存储设置"}, {ID_SYSTEM_SETUP, "系统设置"},
};

// Defined before kToolsMenu, which refers to it; kMainMenu does not list it, so it appears as a
// submenu only.
constexpr MenuItem kCogoMenu[] = {
    {ID_COGO_FORWARD, "坐标正算"}, {ID_COGO_INVERSE, "坐标反算"}, {ID_COGO_ANGLE_OFFSET, "偏角偏距计算"},
    {ID_COGO_OFFSET_POINT, "偏点计算"}, {ID_COGO_INTERSECTION, "交会计算"}, {ID_COGO_SIDE_INTERSECTION, "测边交会"},
    {0, ""}, {ID_COGO_SPACE_DISTANCE, "空间距离"},
};

// The last entry also has id 0, but with a text and a submenu. Code that walks the tables must
// therefore not take id 0 alone for a separator.
constexpr MenuItem kToolsMenu[] = {
    {ID_ADJUST_WIZARD, "校正向导(固定偏差)"}, {ID_SOLVE_PARAMETERS, "求转换参数"}, {ID_BROWSE_PARAMETERS, "转换参数浏览"}, {0, ""},
    {ID_COORD_LIB, "坐标管理库"}, {ID_BLH_COORD_LIB, "经纬度库"}, {ID_COORD_CONVERT, "坐标转换"}, {ID_SATELLITE_VIEW, "卫星分布图"},
    {0, ""},
    {0, "坐标计算工具", kCogoMenu},
};

// The letters in brackets all differ; a new entry needs an unused one, or the letter no longer
// picks a single entry.
constexpr MenuItem kPostprocessMenu[] = {
    {ID_DEAL_DEEP, "采集水深取样(&S)"}, {ID_TIDE_INPUT, "验潮站数据输入(&T)"}, {ID_RESULT_OUTPUT, "综合改正输出(&O)"},
    {ID_MERGE_RESULT_DATA, "成果数据合并(&C)"}, {ID_MERGE_RAW_DATA, "原始数据合并(&G)"}, {ID_DEAL_WIZARD, "综合后处理向导(&W)"},
    {ID_DUAL_FREQ_OPTIMIZE, "双频水深优化(&Q)"}, {ID_REC_TO_ORG, "REC转ORG(&Z)"},
};

constexpr MenuItem kHelpMenu[] = {
    {ID_APP_ABOUT, "关于 Kestrova(&A)..."},
};

// Refers to the tables above, so each must be defined before this one. The array order is the
// order in which MainMenu() gives the menus.
constexpr Menu kMainMenu[] = {
    {"工程(&F)", kProjectMenu},   {"测量(&C)", kSurveyMenu},   {"视图(&V)", kViewMenu},
    {"设计", kDesignMenu},  {"设置(&S)", kSettingsMenu}, {"工具(&T)", kToolsMenu},
    {"后处理(&D)", kPostprocessMenu}, {"帮助(&H)", kHelpMenu},
};

// Each key and each command stands here once; a key given twice would not say which command it
// runs. F5, Shift+F5 and Alt+F5 count as three different keys.
constexpr Accelerator kAccelerators[] = {
    {ID_ZOOM_ALL, "Ctrl+A"}, {ID_ZOOM_IN, "Ctrl+B"}, {ID_ZOOM_OUT, "Ctrl+S"}, {ID_ZOOM_WINDOW, "Ctrl+W"},
    {ID_SHOW_DATA_VIEW, "Ctrl+P"}, {ID_SHOW_INFO_VIEW, "Ctrl+Y"}, {ID_REHANDSHAKE, "Ctrl+L"},
    {ID_CLEAR_SECTION, "Ctrl+F1"}, {ID_TRACK_SELECT, "Ctrl+F3"}, {ID_SELECT_LINE, "F1"}, {ID_CONNECT, "F5"},
    {ID_START_SURVEY, "F6"}, {ID_PAUSE_SURVEY, "F7"}, {ID_STOP_SURVEY, "F8"}, {ID_NEW_RECORD_FILE, "F9"},
    {ID_INPUT_COMPASS, "F10"}, {ID_STOP_RECORD, "F11"}, {ID_SPEED_KMH, "Shift+F5"}, {ID_SPEED_MS, "Alt+F5"},
};

// A 0 separates groups, as in the menus. Each command here also stands in a menu table.
constexpr int kToolbar[] = {ID_NEW_PROJECT, ID_OPEN_PROJECT, 0,
                            ID_CONNECT, ID_START_SURVEY, ID_PAUSE_SURVEY, ID_STOP_SURVEY, 0,
                            ID_ZOOM_IN, ID_ZOOM_OUT, ID_ZOOM_ALL, ID_ZOOM_WINDOW, ID_PAN, 0,
                            ID_APP_ABOUT};

} // namespace

// The tables have static storage, so the spans stay valid for the whole run. A span takes its
// length from the array, so adding a row needs no count changed.
std::span<const Menu> MainMenu() { return kMainMenu; }
std::span<const Accelerator> Accelerators() { return kAccelerators; }
std::span<const int> ToolbarCommands() { return kToolbar; }

} // namespace shell::cmd
