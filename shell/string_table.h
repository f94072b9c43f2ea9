#pragma once
// Texts of Kestrova's string table that the application shell uses, by their string-table numbers.
// The texts are the program's own and must stay byte for byte as they are. (The coordinate engine
// keeps its few entries in geodesy/string_table.h, in the same namespace.)
#include <string_view>

namespace kestrova::strings {

inline constexpr std::string_view k128 = "Kestrova\n\nSurvey\n\n\nKestrova.Document\nSurvey Document";
inline constexpr std::string_view k61209 = "水上工程－Kestrova";    // main title
inline constexpr std::string_view k61210 = "公司网址";
inline constexpr std::string_view k61211 = "技术邮箱";
inline constexpr std::string_view k61212 = "软件版本";
inline constexpr std::string_view k61219 = "坐标";
inline constexpr std::string_view k61220 = "信息提示";
inline constexpr std::string_view k61221 = "导航信息";
inline constexpr std::string_view k61222 = "放样信息";
inline constexpr std::string_view k61223 = "信息提示栏";
inline constexpr std::string_view k61224 = "BraxeKestrova测量数据";
inline constexpr std::string_view k61225 = "宋体";
inline constexpr std::string_view k61256 = "提示";
inline constexpr std::string_view k61411 = "确认退出系统?";
inline constexpr std::string_view k61484 = "*****Kestrova启动*****"; // the message log's first line
inline constexpr std::string_view k61500 = "图形已经修改,是否保存?";
// The information-list menu item: what the live data panel turns into when it is chosen.
inline constexpr std::string_view k61657 = "水深视图";
inline constexpr std::string_view k61658 = "信息列表";
// The maker's web and support addresses of the About box.
inline constexpr std::string_view k63922 = "https://www.example.com/kestrova";
inline constexpr std::string_view k63923 = "support@example.com";

} // namespace kestrova::strings
