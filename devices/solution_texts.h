#pragma once
// The solution texts stored beside a best-position type code (shown to the user as they stand).
#include <string_view>

namespace devices::solution_text {

inline constexpr std::string_view kInvalid = "无效解";
inline constexpr std::string_view kBase = "基站状态";
inline constexpr std::string_view kSingle = "单点解";
inline constexpr std::string_view kDifferential = "差分解";
inline constexpr std::string_view kFloat = "浮点解";
inline constexpr std::string_view kFixed = "固定解";
inline constexpr std::string_view kL1Float = "单频浮点";
inline constexpr std::string_view kL1Fixed = "单频固定";

} // namespace devices::solution_text
