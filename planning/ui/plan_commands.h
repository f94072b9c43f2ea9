#pragma once
// The chart's layout commands that this folder answers: "扇形布线" (32820) and, where the menu holds
// it, "直线平行布线" (32830), and the chart's context menu of the point-list layouts (区域布线,
// 复合线平行布线, 垂直布线, 航道布线). The parallel and point-list dialogs are modeless and kept for the
// program's run, so their numbers stay between uses.
class CMainFrame;

namespace planning::ui {

void AttachLayoutCommands(CMainFrame& frame);

} // namespace planning::ui
