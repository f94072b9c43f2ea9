#pragma once
// Texts of Kestrova's string table that the coordinate engine and its records use, by their
// string-table numbers. The texts are the program's own and must stay byte for byte as they are.
#include <string_view>

namespace kestrova::strings {

inline constexpr std::string_view k61497 = "北京-54";        // default ellipsoid name, table row 0
inline constexpr std::string_view k61498 = "国家-80";        // ellipsoid table row 2
inline constexpr std::string_view k61499 = "用户自定义";     // user-defined ellipsoid, table row 45
inline constexpr std::string_view k61525 = "北京54坐标系统"; // default coordinate-system name

} // namespace kestrova::strings
