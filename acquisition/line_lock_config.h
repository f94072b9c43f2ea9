#pragma once
// The line-lock settings of a project: whether the chart locks the nearest line by itself and
// within which distance. Kept in the file "LineLockConfig" (no extension) in the project folder, a
// section-and-key file: "[LineLockConfig]", bAutoSelLine (integer), dLockDis (three decimals).
#include <filesystem>
#include <string>
#include <string_view>

namespace acquisition {

inline constexpr const char* kLineLockConfigName = "LineLockConfig";
inline constexpr std::string_view kWriteConfigFailed = "写配置参数文件错误";

struct LineLockSettings {
    int bAutoSelLine = 1;
    double dLockDis = 5.0;
};

// The file's layout, walked by the writer and the reader alike.
template <class Visitor>
void VisitLineLockConfig(Visitor& v, LineLockSettings& s)
{
    v.section(kLineLockConfigName);
    v.integer("bAutoSelLine", s.bAutoSelLine);
    v.fixed("dLockDis", s.dLockDis, 3);
}

// Replaces <folder>/LineLockConfig; false (error says why) when it could not be written.
bool WriteLineLockConfig(const std::filesystem::path& folder, LineLockSettings settings, std::string* error);
// Reads it; false when there is no such file (settings untouched). A missing key keeps its value.
bool ReadLineLockConfig(const std::filesystem::path& folder, LineLockSettings& settings);

} // namespace acquisition
