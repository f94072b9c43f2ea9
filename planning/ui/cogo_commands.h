#pragma once
// Kestrova's menu "工具(&T)" › "坐标计算工具": the six calculator pages and the space distance.
class CMainFrame;

namespace planning::ui {

struct CogoContext;

// Enables the frame's calculator commands and opens each page modally when chosen.
void AttachCogoCommands(CMainFrame& frame);

// The context of a page opened from the frame: the project's library file, the library pickers and
// plain message boxes.
CogoContext FrameCogoContext(const CMainFrame& frame);

} // namespace planning::ui
