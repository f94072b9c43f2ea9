#pragma once
// Decisions of the main frame that need no window: where projects live and what to ask at close.
#include <filesystem>
#include <string_view>

namespace shell {

// The projects root: the data root (the Windows programs' drive D:) followed by the projects folder;
// it also holds the recent list and the user device files.
std::filesystem::path ProjectsRoot();

// What the chart view is doing while the user closes the program.
struct ChartLoadState {
    bool loadingRecords = false;  // survey record files are read as tracks
    bool loadingDxf = false;      // a DXF file is imported
    bool loadingGraphics = false; // the graphics data are reloaded
};

// Whether to offer saving changed graphics: not while the chart still loads them.
bool ShouldAskSaveGraphics(bool graphicsChanged, const ChartLoadState& chart);

// The question asked before the program ends with a project open.
std::string_view ExitQuestion(const ChartLoadState& chart);

inline constexpr std::string_view kExitWhileLoadingRecords = "正在读取ORG文件，确定要退出吗？";
inline constexpr std::string_view kExitWhileLoadingDxf = "正在读取DXF文件，确定要退出吗？";
inline constexpr std::string_view kExitWhileLoadingGraphics = "正在读取图形数据，确定要退出吗？";

} // namespace shell
