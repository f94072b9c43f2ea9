#pragma once
// Texts of Kestrova's string table that the coordinate engine and its records use, by their
// string-table numbers. The texts are the program's own and must stay byte for byte as they are.
#include <string_view>

namespace kestrova::strings {

inline constexpr std::string_view k61497 = "北京-54";        // default ellipsoid name, table row 0
inline constexpr std::string_view k61498 = "国家-80";        // ellipsoid table row 2
inline constexpr std::string_view k61499 = "用户自定义";     // user-defined ellipsoid, table row 45
inline constexpr std::string_view k61525 = "北京54坐标系统"; // default coordinate-system name

// The project flow: new/open dialog, wizard, template choice, folder selection.
inline constexpr std::string_view k61480 = "请首先选择一个文件夹";
inline constexpr std::string_view k61481 = "我的电脑";
inline constexpr std::string_view k61653 = "水上工程(tak)野测通(par,cp)Velmar98(spj)|*.spj;*.tak;*.par;*.cp;|";
inline constexpr std::string_view k61681 = "其他位置(双击打开)...";
inline constexpr std::string_view k61682 = "项目文件 (*.tak)|*.tak||";
inline constexpr std::string_view k61683 = "打开工程";
inline constexpr std::string_view k61684 = "该工程在列表中已经存在！";
inline constexpr std::string_view k61685 = "工程名不能为空，请输入工程名称！";
inline constexpr std::string_view k61686 = "没有选择打开的工程，请在列表中选择需要打开的工程！";
inline constexpr std::string_view k61687 = "基本信息\r\n\r\n    设置工程名称、施工日期和工程负责人等信息。";
inline constexpr std::string_view k61688 = "投影参数\r\n\r\n    设置椭球、投影参数。";
inline constexpr std::string_view k61689 = "转换参数\r\n\r\n    设置七参数、四参数和校正参数。";
inline constexpr std::string_view k61690 = "仪器选择\r\n\r\n    选择GPS和测深仪的仪器型号连接端口配置。";
inline constexpr std::string_view k61691 = "数据采集\r\n\r\n    设置数据采集条件和记录数据的文件名称。";
inline constexpr std::string_view k61692 = "工程名不能为空，请输入工程名称！";
inline constexpr std::string_view k61693 = "该工程已经存在，请重新输入工程名称！";
inline constexpr std::string_view k63927 = "修改工程";

} // namespace kestrova::strings
